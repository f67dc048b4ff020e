/*
 * Reads a question file as code page 950 text, turns CR LF and lone CR into LF, drops one final
 * line break and splits the rest into lines. An empty or unreadable file gives no lines.
 */
#include "keytest/typing/questionfile.h"

#include <QByteArray>

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"

namespace keytest {

QStringList readQuestionFile(const QString& path) {
  QByteArray bytes;
  if (!platform::fs::readFile(path, bytes).ok) return {};
  QString text = platform::text::fromCp950(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.isEmpty()) return {};
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

}  // namespace keytest
