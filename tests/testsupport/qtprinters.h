/*
 * GoogleTest prints these values this way: a QString in double quotes, a byte array with each byte
 * outside printable ASCII as \xHH, a list in braces with quoted items.
 */
#pragma once
// Readable failure messages for Qt values in GoogleTest assertions (included in every test).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '"';
  for (char c : b) {
    auto u = static_cast<unsigned char>(c);
    // Bytes 32 to 126 print as they are; byte 10 prints as \x0A, high nibble then low nibble.
    if (u >= 32 && u < 127) *os << c;
    else {
      static const char* hex = "0123456789ABCDEF";
      *os << "\\x" << hex[u >> 4] << hex[u & 15];
    }
  }
  *os << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (int i = 0; i < l.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(l[i], os);
  }
  *os << '}';
}
