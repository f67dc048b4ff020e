/*
 * Measures the playing time of an in-memory audio file from its headers, without decoding samples.
 * audioLengthMs tries WAV, then WMA, then MP3, and returns the first answer. WAV and WMA check
 * fixed magic bytes at offset 0. MP3 is found by scanning for a chain of two frame headers, so it
 * is tried last. The tag matcher checks bounds, but le32, le64 and be32 index without checks, so
 * every caller tests the size before reading.
 */
#include "platform/media/audiolength.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace platform::media {
namespace {

quint32 le32(const QByteArray& b, qint64 at) {
  auto u = [&](qint64 i) { return static_cast<quint32>(static_cast<quint8>(b[i])); };
  return u(at) | (u(at + 1) << 8) | (u(at + 2) << 16) | (u(at + 3) << 24);
}
quint64 le64(const QByteArray& b, qint64 at) { return le32(b, at) | (quint64(le32(b, at + 4)) << 32); }
quint32 be32(const QByteArray& b, qint64 at) {
  auto u = [&](qint64 i) { return static_cast<quint32>(static_cast<quint8>(b[i])); };
  return (u(at) << 24) | (u(at + 1) << 16) | (u(at + 2) << 8) | u(at + 3);
}
bool has(const QByteArray& b, qint64 at, const char* tag, int n) {
  return at >= 0 && at + n <= b.size() && std::memcmp(b.constData() + at, tag, n) == 0;
}

// Walks RIFF chunks from offset 12, keeping the byte rate from the fmt chunk and stopping at the
// first data chunk; the time is data bytes over bytes per second, e.g. 1,764,000 bytes at 176,400
// B/s give 10,000 ms. A data chunk before any fmt chunk gives nullopt.
std::optional<qint64> wavLength(const QByteArray& b) {
  if (!has(b, 0, "RIFF", 4) || !has(b, 8, "WAVE", 4)) return std::nullopt;
  qint64 pos = 12;
  quint32 byteRate = 0;
  while (pos + 8 <= b.size()) {
    const quint32 len = le32(b, pos + 4);
    const qint64 body = pos + 8;
    if (has(b, pos, "fmt ", 4) && len >= 16 && body + 12 <= b.size()) byteRate = le32(b, body + 8);
    if (has(b, pos, "data", 4)) {
      if (byteRate == 0) return std::nullopt;
      // Streamed or cut files carry a size beyond the end; what is there is what plays.
      const qint64 data = std::min<qint64>(len, b.size() - body);
      return data * 1000 / byteRate;
    }
    // Chunk bodies are padded to even length, so an odd len skips one extra byte.
    pos = body + len + (len & 1);
  }
  return std::nullopt;
}

struct MpegFrame {
  int bytes = 0;
  int samples = 0;
  int rate = 0;
  bool mpeg1 = false;
  bool mono = false;
};

// Decodes the 4-byte frame header at `at`: sync bits, version, layer, bitrate and sample-rate
// indices, padding and channel mode. Reserved and free-format values are rejected, so every
// returned frame has a positive size and rate.
std::optional<MpegFrame> mpegFrameAt(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 4 > b.size()) return std::nullopt;
  const auto b1 = static_cast<quint8>(b[at + 1]), b2 = static_cast<quint8>(b[at + 2]);
  if (static_cast<quint8>(b[at]) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
  const int version = (b1 >> 3) & 3;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
  const int layer = (b1 >> 1) & 3;    // 1 layer III, 2 layer II, 3 layer I
  const int bitIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3, pad = (b2 >> 1) & 1;
  if (version == 1 || layer == 0 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3) return std::nullopt;
  static const int kBitrates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 layers II, III
  };
  static const int kRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  MpegFrame f;
  f.mpeg1 = version == 3;
  f.mono = (static_cast<quint8>(b[at + 3]) >> 6) == 3;
  const int row = f.mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
  const int bitrate = kBitrates[row][bitIndex] * 1000;
  // Version 0 (MPEG 2.5) takes row 0; versions 2 and 3 take rows 1 and 2.
  f.rate = kRates[version == 0 ? 0 : version - 1][rateIndex];
  if (layer == 3) {
    f.samples = 384;
    f.bytes = (12 * bitrate / f.rate + pad) * 4;
  } else {
    f.samples = (layer == 1 && !f.mpeg1) ? 576 : 1152;
    // For MPEG 1 layer III at 128 kbit/s and 44100 Hz: 1152/8 * 128000 / 44100 = 417 bytes by
    // integer division, or 418 with padding.
    f.bytes = f.samples / 8 * bitrate / f.rate + pad;
  }
  return f;
}

std::optional<qint64> mp3Length(const QByteArray& b) {
  qint64 pos = 0;
  if (has(b, 0, "ID3", 3) && b.size() >= 10) {
    qint64 size = 0;
    // The ID3v2 size is four 7-bit bytes: 00 00 02 01 gives 2<<7 | 1 = 257, so the search starts
    // at 10 + 257 = 267, plus 10 more when flag 0x10 marks a footer.
    for (int i = 6; i < 10; ++i) size = (size << 7) | (static_cast<quint8>(b[i]) & 0x7F);
    pos = 10 + size + ((static_cast<quint8>(b[5]) & 0x10) ? 10 : 0);
  }
  // The first frame is one whose successor starts where it ends, so stray 0xFF bytes in
  // a tag or padding are not taken for audio.
  std::optional<MpegFrame> first;
  // The search for the first frame is capped at 64 KiB past the tag.
  const qint64 searchEnd = std::min<qint64>(b.size(), pos + 64 * 1024);
  for (; pos < searchEnd; ++pos) {
    first = mpegFrameAt(b, pos);
    // A frame that ends exactly at the end of the data also counts as confirmed.
    if (first && (pos + first->bytes == b.size() || mpegFrameAt(b, pos + first->bytes))) break;
    first.reset();
  }
  if (!first) return std::nullopt;

  // A VBR header in the first frame gives the frame count directly.
  const qint64 side = first->mpeg1 ? (first->mono ? 17 : 32) : (first->mono ? 9 : 17);
  // The VBR tag sits after the 4-byte header and the side information, whose size depends on the
  // version and channel mode.
  const qint64 xing = pos + 4 + side;
  // The frame count at xing + 8 is present only when bit 0 of the flags word is set; the time is
  // frames times samples per frame over the sample rate.
  if ((has(b, xing, "Xing", 4) || has(b, xing, "Info", 4)) && xing + 12 <= b.size() && (be32(b, xing + 4) & 1)) {
    return qint64(be32(b, xing + 8)) * first->samples * 1000 / first->rate;
  }
  const qint64 vbri = pos + 4 + 32;
  if (has(b, vbri, "VBRI", 4) && vbri + 18 <= b.size()) {
    return qint64(be32(b, vbri + 14)) * first->samples * 1000 / first->rate;
  }

  // Without a VBR header, every frame is summed (about 26.12 ms per 1152-sample frame at 44100 Hz)
  // until a header fails to parse or a frame would run past the data.
  double ms = 0;
  while (auto f = mpegFrameAt(b, pos)) {
    if (pos + f->bytes > b.size()) break;
    ms += f->samples * 1000.0 / f->rate;
    pos += f->bytes;
  }
  return static_cast<qint64>(ms);
}

// The header object's own size, at offset 16, bounds the object walk; the result is the play
// duration minus the preroll, read from the file properties object.
std::optional<qint64> wmaLength(const QByteArray& b) {
  static const char kHeader[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
  static const char kFileProperties[] = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
  if (!has(b, 0, kHeader, 16) || b.size() < 30) return std::nullopt;
  const qint64 end = std::min<qint64>(b.size(), static_cast<qint64>(le64(b, 16)));
  qint64 pos = 30;
  while (pos + 24 <= end) {
    const qint64 size = static_cast<qint64>(le64(b, pos + 16));
    // An object smaller than its own 24-byte header would never advance pos.
    if (size < 24) return std::nullopt;
    if (has(b, pos, kFileProperties, 16) && pos + 24 + 64 <= b.size()) {
      // Play duration is in 100-ns units at body offset 40 and preroll is in ms at offset 56; e.g.
      // 1,234,567,890 units are 123,456 ms, and a 3,000 ms preroll leaves 120,456. A preroll above
      // the duration gives 0.
      const quint64 play100ns = le64(b, pos + 24 + 40);
      const quint64 prerollMs = le64(b, pos + 24 + 56);
      const quint64 playMs = play100ns / 10000;
      return static_cast<qint64>(playMs > prerollMs ? playMs - prerollMs : 0);
    }
    if (size > end - pos) return std::nullopt;  // past the header: nothing more to find
    pos += size;
  }
  return std::nullopt;
}

}  // namespace

std::optional<qint64> audioLengthMs(const QByteArray& bytes) {
  if (auto ms = wavLength(bytes)) return ms;
  if (auto ms = wmaLength(bytes)) return ms;
  return mp3Length(bytes);
}

std::optional<qint64> audioFileLengthMs(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // The whole file is read into memory; a file that cannot be opened gives nullopt, the same as an
  // unknown format.
  return audioLengthMs(f.readAll());
}

}  // namespace platform::media
