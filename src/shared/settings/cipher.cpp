/*
 * Encodes text as a 17-character random header followed by the text's code page 950 bytes written
 * as 6-bit groups in one of 32 alphabets, and decodes it again. The header itself picks the
 * alphabet: EncryptText makes a header and sets the current table index to HeaderTableIndex of
 * that header before encoding the body. DecryptText works out the same index from the first 17
 * characters. The alphabets and the current index live in one process-wide State, loaded on first
 * use.
 */
#include "shared/settings/cipher.h"

#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <cstdlib>

#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/encoding6.h"

namespace encryption {
namespace {

constexpr int kAlphabetCount = 32;
// Length of the header in front of every message; DecryptText treats any shorter message as empty.
constexpr int kHeaderLength = 17;

// The table of the exam-server transfer encoding: 32 arrangements of the same 64 printable
// characters. The exam server and score receiver read messages with this very table, so a
// change here is a change of the wire format.
constexpr std::array<const char*, kAlphabetCount> kTransferEncodingAlphabets = {
    "aPe3u9cmWLQNrBwHxEM6hvUtyzZCD0JVRkqjbg7l8Y1OdXIFA2n_ofpsK45GST-i",  // 0
    "lmkAriCo1pebSD60E4JzBTHY2n8-KG7VhgxUjIL5Owd_fu9QX3FvWNMyqcZasRPt",  // 1
    "9vYVD6o0paukEH5d3cxWJReIKGg4MnZ2FbsUNjhT8wBLO_yCm7l-SAQfri1zXqPt",  // 2
    "0WRl4mM7z86rui_9cYNxPSJQ-aIgAsLCkBt5ThvyEoejpDKdXVGUbwFHO1q2nZ3f",  // 3
    "N2_vfnLi0YqtWxXaogkVeuFbcyCKrO4SlBG8QpEsw931Um6JDHdIAM-zPTj5hZR7",  // 4
    "VHPKw6Ehgl-IoTeFJNrW8bLSYD1X32d5a0znCUvOG_7qZkMjtyiucf4xpms9QRBA",  // 5
    "d9WMuqDNQj2JekoPz5Z_1anYUyT-FctGpviw3gmOhsbHRKx4LlBEAV76Cr8I0SfX",  // 6
    "HlPUtVmxik5cCXhf71N6a9wWMbzES_g0-qArFQ4d3pDGoJn2sveBRyLIOK8ZYjTu",  // 7
    "bF8v_nqpIeKBZT-O6lYDtoQRzhN432xf5wcsd9g7PuCjrJSyMmGEL0Xi1AVaWUHk",  // 8
    "lX2nohD-7U8KSN6kyZdsVjIr_eGw5F1vYupOL3aJCQmxtH4BgfbqEMiWPz9TcA0R",  // 9
    "U8fC9gbeDxKVX7SFqmwA6TIPOcMjJZEsyBoHlRpz4_rYu23dk1a-hiQt5n0NvGWL",  // 10
    "ifQaDpZ3RXEynzlOocVMUjSxqC-PNJb19WeGr0BwgsTIF75v24LYK_AtdH8humk6",  // 11
    "2YTjHr1WbxFlVu3sAX-7IopKUghtdame849SwGZPyDC5L6B0QvnJNcf_REqMiOzk",  // 12
    "_2TQidS0gp3PjrDlKXWJcsyn6-oFZuHaCMkGfxA9v4eIt1mLEbNO58Yzwhq7URVB",  // 13
    "gabMVULlf_YmoAHJdxEsqQ6yPDWK-XNZzTjRS8c73kFpti4hBO2w5nC1ureG0Iv9",  // 14
    "VWQDOiEPhXykm2xIfdqpGoK_7jJZ4s-BUnLMtg8Fzelbcr5Y1ANCu06a39HTwvRS",  // 15
    "Qg8cEawRqbe1KC2rvBdjI9NJOy0VXWHUfMFY6A7ospk-nzS_ZtPlhx3u4iDG5mTL",  // 16
    "xMD5tjsnX6QPq8p2KHAhF1d0LcOlw_N4bTk7aUgvZuiRyfrm9SW3-JEzVYGeoCIB",  // 17
    "_GPEVbLQUuhSp4Y90eNMqacFsR1fyZKXCd-rIA3vkogtOTm2zW6BDHwj7xi58lJn",  // 18
    "k9dThy-wjIHvGD4Z286O15WJMsqRSl0fztYaXciF7CrmnoVE_BNLuUKA3ePQbpgx",  // 19
    "LItTf9EmW_qp58UCePNkihnRgBKo12MdvaXVbQyJ0wcAOF76Hz3ju-4sYDxSrGlZ",  // 20
    "bL2inXYWz16fThGgQ8C3e0B7uNqrRmyds-pA5HIVZ_lMEvDwkSca9UjF4JtPoxKO",  // 21
    "SRi2hLxg5cbEmtNOTkFfCaIqK0JZWy4GP_dnp8Av6Q-uXMDleV9sroYUj1H3w7Bz",  // 22
    "5lMXkQ2t1KICvsUd86WeOEDma_40jLSxiZTp9o-7GnuqrFV3hJzgcYyNHbfRPAwB",  // 23
    "U6tjvIVuTgD0Ni73byK4CEl-mAq1JWfwzOxXdaQ5c2S9LoGkhBRnMZseY_rH8FPp",  // 24
    "CP4SfhxKbQJ9MlWiAXN8H-umY71q6REvVGwLy3rUnsTzIj5DtepB2kaZOgco_dF0",  // 25
    "e3ldRf_pvbSy1z0GToqOtIgc4rj8YPk9nh7HsAKFVDa2uQBNXEiWZM5wLm6CxUJ-",  // 26
    "9KAxFjdrfuVbviTIa37_DXs0MoQC1P6e2gcYRqt4BlkNnH5OGwShpW-zEUmy8ZLJ",  // 27
    "BL9PgMimV1SZFNGH6a0JcT-jxR5zYtvwE7AkXlI2fWb_spUhqeunCOoQr4Dy3K8d",  // 28
    "jQ6woe4fklg8uiqh1zPGyCbYO5x2NnZFDMTaUErs_RLBKmI-JH0AvdtpWX3V9c7S",  // 29
    "rhJN4-1Wt5nmXEUIbSQZfGoAgHL0V2pDeRwiOFuaq6dY3syTv9zc8lPjK_CBk7xM",  // 30
    "zWf5qeCR3mLJ8ZoSx_N6vcHi1-ItQMaKX2nUlAybpVPhDTgswE4GkOY0jurdB79F",  // 31
};

// Shared by every caller: the index last set by MakeCipherHeader or SetCurrentTableIndex is the
// one the next encodeBytes uses.
struct State {
  QStringList alphabets;
  std::int16_t current = 0;
};

State& state() {
  static State s;
  return s;
}

// Loads the table on first use, so TableAlphabet works without an explicit LoadCipherTables call.
const QStringList& alphabets() {
  if (state().alphabets.isEmpty()) LoadCipherTables();
  return state().alphabets;
}

// Each 6-bit group picks the character at its position in the current alphabet.
QString encodeBytes(const QByteArray& bytes) {
  const QString alphabet = TableAlphabet(state().current);
  const QList<std::uint8_t> groups = Module3::SixBitGroups(bytes);
  QString out;
  out.reserve(groups.size());
  // An index outside the table has no alphabet: each character then adds nothing.
  if (alphabet.size() != 64) return out;
  for (std::uint8_t g : groups) out += alphabet.at(g);
  return out;
}

// Spaces become "%20" before encoding, and DecryptText turns "%20" back into spaces after
// decoding.
QByteArray withEscapedBlanks(const QByteArray& bytes) {
  QByteArray out = bytes;
  out.replace(' ', "%20");
  return out;
}

}  // namespace

// Replaces any earlier table, so each call leaves the same 32 entries.
void LoadCipherTables() {
  QStringList table;
  for (const char* a : kTransferEncodingAlphabets) table << QString::fromLatin1(a);
  state().alphabets = table;
}

// An index outside 0..31 gives an empty alphabet.
QString TableAlphabet(int index) {
  const QStringList& t = alphabets();
  return (index >= 0 && index < t.size()) ? t.at(index) : QString();
}

std::int16_t CurrentTableIndex() { return state().current; }
void SetCurrentTableIndex(std::int16_t index) { state().current = index; }

QString MakeCipherHeader() {
  QRandomGenerator& rng = *QRandomGenerator::global();
  // Thirty random code page characters: a code above 255 is a double-byte character, high
  // byte first. Only their encoding matters, and 30 characters always give 40 or more.
  QByteArray noise;
  for (int i = 0; i < 30; ++i) {
    // Codes run from 0 to 65535; a code of 0..255 adds one byte and a larger one adds two, so the
    // noise is 30 to 60 bytes long.
    auto code = static_cast<int>(platform::text::roundHalfEven(rng.generateDouble() * 65535.0));
    if (code > 255) noise += static_cast<char>(code >> 8);
    noise += static_cast<char>(code & 0xFF);
  }
  // This random index only encodes the header; EncryptText replaces it before the body is encoded.
  state().current = static_cast<std::int16_t>(rng.bounded(kAlphabetCount));
  // Only the first 17 encoded characters are kept as the header.
  return encodeBytes(withEscapedBlanks(noise)).left(kHeaderLength);
}

// Example: "AB" sums 65 + 66 = 131, and 131 % 32 gives index 3.
std::int32_t HeaderTableIndex(const QString& text) {
  const QByteArray bytes = platform::text::toCp950(text);
  std::int32_t sum = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    // A lead byte (0x81..0xFE in the code page) forms one 16-bit code with its trail byte,
    // negative as a signed value.
    if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
      auto code = static_cast<std::uint16_t>((b << 8) | static_cast<unsigned char>(bytes[i + 1]));
      // Example: the bytes 0xA4 0x40 form 0xA440, which as an int16 is -23488.
      sum += static_cast<std::int16_t>(code);
      ++i;
    } else {
      sum += b;
    }
  }
  // The C++ remainder keeps the sign of sum, so abs maps a negative sum into 0..31: a sum of
  // -23423 gives -31 and then index 31.
  return std::abs(sum % kAlphabetCount);
}

QString EncodeWithTable(const QString& text) {
  // Empty text gives an empty body, so EncryptText then returns the header alone.
  if (text.isEmpty()) return {};
  return encodeBytes(withEscapedBlanks(platform::text::toCp950(text)));
}

QString DecryptText(const QString& message) {
  // A shorter message has no complete header and decodes to empty.
  if (message.size() < kHeaderLength) return {};
  const QString alphabet = TableAlphabet(HeaderTableIndex(message.left(kHeaderLength)));
  QList<std::uint8_t> groups;
  // Characters that are not in the chosen alphabet are skipped instead of failing the decode.
  for (QChar c : message.mid(kHeaderLength)) {
    qsizetype pos = alphabet.indexOf(c);
    if (pos >= 0) groups << static_cast<std::uint8_t>(pos);
  }
  return Module3::TextFromSixBitGroups(groups).replace(QStringLiteral("%20"), QStringLiteral(" "));
}

}  // namespace encryption

namespace SystemIni {

QString EncryptText(const QString& text) {
  const QString header = encryption::MakeCipherHeader();
  // The body must use the index the header yields rather than MakeCipherHeader's random one, or
  // DecryptText would pick a different alphabet.
  encryption::SetCurrentTableIndex(static_cast<std::int16_t>(encryption::HeaderTableIndex(header)));
  return header + encryption::EncodeWithTable(text);
}

}  // namespace SystemIni
