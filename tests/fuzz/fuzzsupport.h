#pragma once
// What every fuzz target shares: one quiet application object, a private program folder,
// and the input as code-page text.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {
// Creates the application and a private program folder / TMP once per process.
void setUp();
// A writable scratch folder with a trailing "/".
QString scratch();
inline QByteArray bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
QString text(const uint8_t* data, size_t size);  // code page 950 -> QString
// Writes the bytes to a scratch file and returns its path.
QString writeScratch(const QString& name, const QByteArray& content);
}  // namespace fuzz
