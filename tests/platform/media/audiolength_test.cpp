#include <gtest/gtest.h>

#include <QtEndian>

#include "platform/media/audiolength.h"

using platform::media::audioLengthMs;

namespace {

void putLe32(QByteArray& b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}
void putLe16(QByteArray& b, quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}
void putLe64(QByteArray& b, quint64 v) {
  char c[8];
  qToLittleEndian(v, c);
  b.append(c, 8);
}

// 16-bit mono PCM; `claimed` overrides the data size written in the header.
QByteArray wav(int rate, int samples, qint64 claimed = -1, bool withFmt = true) {
  QByteArray data(samples * 2, '\0');
  QByteArray b("RIFF");
  putLe32(b, 36 + data.size());
  b += "WAVE";
  if (withFmt) {
    b += "fmt ";
    putLe32(b, 16);
    putLe16(b, 1);
    putLe16(b, 1);
    putLe32(b, rate);
    putLe32(b, rate * 2);
    putLe16(b, 2);
    putLe16(b, 16);
  }
  b += "LIST";  // an odd-sized chunk before the data must be skipped with its pad byte
  putLe32(b, 3);
  b += QByteArray("abc\0", 4);
  b += "data";
  putLe32(b, claimed >= 0 ? quint32(claimed) : quint32(data.size()));
  return b + data;
}

// MPEG 1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417-byte frames of 1152 samples.
QByteArray mp3Frames(int n) {
  QByteArray frame("\xFF\xFB\x90\x00", 4);
  frame += QByteArray(417 - 4, '\0');
  QByteArray b;
  for (int i = 0; i < n; ++i) b += frame;
  return b;
}

QByteArray withId3(const QByteArray& audio) {
  QByteArray tag("ID3\x03\x00\x00", 6);
  tag += QByteArray("\x00\x00\x01\x10", 4);  // syncsafe 0x90 = 144 bytes
  tag += QByteArray(144, '\xFF');               // junk that looks like sync bytes
  return tag + audio;
}

QByteArray xingMp3(quint32 frames) {
  QByteArray first("\xFF\xFB\x90\x00", 4);
  first += QByteArray(32, '\0');
  first += "Xing";
  first += QByteArray("\x00\x00\x00\x01", 4);
  char c[4];
  qToBigEndian(frames, c);
  first += QByteArray(c, 4);
  first += QByteArray(417 - first.size(), '\0');
  return first + mp3Frames(3);
}

// `otherSize` is the size field of the object in front of the file properties.
QByteArray asf(quint64 play100ns, quint64 prerollMs, quint64 otherSize = 24 + 8) {
  QByteArray props("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  putLe64(props, 24 + 80);
  props += QByteArray(16 + 8 + 8 + 8, '\0');  // file id, file size, creation date, packets
  putLe64(props, play100ns);
  putLe64(props, 0);  // send duration
  putLe64(props, prerollMs);
  props += QByteArray(80 - 64, '\0');
  QByteArray other(16, '\x11');  // an object before it that must be stepped over
  putLe64(other, otherSize);
  other += QByteArray(8, '\0');
  QByteArray b("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  putLe64(b, 30 + other.size() + props.size());
  putLe32(b, 2);
  b += QByteArray("\x01\x02", 2);
  return b + other + props;
}

}  // namespace

TEST(AudioLength, ReadsEachKnownKindFromItsHeaders) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<qint64> ms;
  } cases[] = {
      {"wav 800 samples at 8 kHz", wav(8000, 800), 100},
      {"wav whose size field runs past the end", wav(8000, 800, 0xFFFFFFFF), 100},
      {"wav without a format chunk", wav(8000, 800, -1, false), std::nullopt},
      {"mp3 of 100 frames", mp3Frames(100), 2612},
      {"mp3 behind an id3 tag full of 0xFF", withId3(mp3Frames(100)), 2612},
      {"mp3 with a VBR frame count", xingMp3(500), 13061},
      {"wma of 5 s with 3 s preroll", asf(50000000, 3000), 2000},
      {"wma whose first object claims nearly 2^63 bytes", asf(50000000, 3000, 0x7FFFFFFFFFFFFFF0ULL), std::nullopt},
      {"text file", QByteArray("just some text\r\n"), std::nullopt},
      {"empty file", QByteArray(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ms, audioLengthMs(c.bytes));
  }
}
