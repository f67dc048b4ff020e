#pragma once
// The table encoding of requests and score records sent to the exam server: a 17-character
// random header, then the text in the 6-bit encoding written through one of 32 fixed
// 64-character alphabets, the one the header selects. It is a transfer encoding, not a
// secret: the alphabets are data that the exam server and score receiver share with us.
#include <QString>

#include <cstdint>

namespace encryption {

// Builds the alphabet table (idempotent; the other routines build it on first use too).
void LoadCipherTables();

// A random header; leaves a random alphabet index current.
QString MakeCipherHeader();

// The alphabet index (0..31) that a text selects: the sum of its code page codes, each a
// signed 16-bit value, taken modulo 32 without sign.
std::int32_t HeaderTableIndex(const QString& text);

// `text` with every blank as "%20", in the 6-bit encoding through the current alphabet.
QString EncodeWithTable(const QString& text);

// The alphabet index the next EncodeWithTable uses.
std::int16_t CurrentTableIndex();
void SetCurrentTableIndex(std::int16_t index);

// Alphabet `index` (0..31) of the table; "" outside it.
QString TableAlphabet(int index);

// The reading side, as the exam server does it: header, body in the header's alphabet,
// "%20" as a blank. For peers that stand in for the server (tests) and for diagnostics.
QString DecryptText(const QString& message);

}  // namespace encryption

namespace SystemIni {

// The message to send for `text`: header followed by the encoded body.
QString EncryptText(const QString& text);

}  // namespace SystemIni
