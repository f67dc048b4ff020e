#include "platform/text/codepage.h"

#include <QDebug>
#include <QSet>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform::text {
namespace {

std::mutex& reportLock() {
  static std::mutex m;
  return m;
}

// Opens a conversion; a failure is said on stderr once per pair of names, since without
// it every text read or written would silently come out empty.
iconv_t openConversion(const char* to, const char* from, QString* error) {
  iconv_t cd = iconv_open(to, from);
  if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
  const int err = errno;
  const QString why = QStringLiteral("no text conversion from %1 to %2 on this system (%3): texts in that direction "
                                     "cannot be read or written")
                          .arg(QLatin1String(from), QLatin1String(to), QString::fromLocal8Bit(std::strerror(err)));
  if (error) *error = why;
  std::lock_guard guard(reportLock());
  static QSet<QString> reported;
  const QString key = QLatin1String(from) + u'>' + QLatin1String(to);
  if (!reported.contains(key)) {
    reported.insert(key);
    qCritical().noquote() << why;
  }
  return cd;
}

// iconv descriptors are costly to open; one per direction serves the single UI thread,
// and the mutex keeps a stray worker (e.g. a test helper) from sharing one mid-call.
struct Converter {
  iconv_t cd;
  QString error;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(openConversion(to, from, &error)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

Converter& toCp() {
  static Converter c("CP950", "UTF-16LE");
  return c;
}
Converter& fromCp() {
  static Converter c("UTF-16LE", "CP950");
  return c;
}

// Converts `in`; on an invalid or unconvertible sequence writes `replacement`, skips
// `skipUnit` bytes and carries on.
QByteArray convert(Converter& conv, const QByteArray& in, const QByteArray& replacement,
                   int skipUnit) {
  std::lock_guard guard(conv.lock);
  QByteArray out;
  if (conv.cd == reinterpret_cast<iconv_t>(-1)) return out;
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  out.reserve(in.size() * 2 + 8);
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = static_cast<size_t>(in.size());
  char buf[4096];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<qsizetype>(dst - buf));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (truncated sequence at the end): replace one unit and go on.
      out.append(replacement);
      size_t skip = std::min<size_t>(static_cast<size_t>(skipUnit), srcLeft);
      // A UTF-16 surrogate pair is one character: skip both halves.
      if (skipUnit == 2 && srcLeft >= 4) {
        auto hi = static_cast<unsigned char>(src[1]);
        if (hi >= 0xD8 && hi <= 0xDB) skip = 4;
      }
      src += skip;
      srcLeft -= skip;
    }
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(conv.cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, static_cast<qsizetype>(dst - buf));
  return out;
}

}  // namespace

QString codePageError() { return !toCp().error.isEmpty() ? toCp().error : fromCp().error; }

namespace detail {
QString checkConversion(const char* to, const char* from) {
  QString error;
  iconv_t cd = openConversion(to, from, &error);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return error;
}
}  // namespace detail

QByteArray toCp950(const QString& text) {
  if (text.isEmpty()) return {};
  QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return convert(toCp(), utf16, QByteArray("?"), 2);
}

QString fromCp950(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  static const QByteArray question("?\0", 2);
  QByteArray utf16 = convert(fromCp(), bytes, question, 1);
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

int cp950Length(const QString& text) { return static_cast<int>(toCp950(text).size()); }

QString leftBytes(const QString& text, int maxBytes) {
  if (maxBytes <= 0) return {};
  int used = 0;
  int i = 0;
  while (i < text.size()) {
    int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    int w = cp950Length(text.mid(i, len));
    if (used + w > maxBytes) break;
    used += w;
    i += len;
  }
  return text.left(i);
}

QByteArray fixedField(const QString& text, int width) {
  QByteArray out = toCp950(leftBytes(text, width));
  if (out.size() < width) out.append(QByteArray(width - out.size(), ' '));
  return out;
}

}  // namespace platform::text
