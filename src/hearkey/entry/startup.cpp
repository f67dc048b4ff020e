#include "hearkey/entry/startup.h"

#include <QDate>
#include <QRegularExpression>

namespace hearkey::entry {

QString commandLineOf(const QStringList& arguments) {
  // A launcher passes one argument; several are read as the one line a shell would show.
  return arguments.join(u' ');
}

CommandLine parseCommandLine(const QString& line) {
  CommandLine c;
  c.fields = QStringList(kCommandLineFields, QString());
  if (line.isEmpty()) return c;
  if (line == kLaunchWord) {
    c.kind = StartKind::LaunchWord;
    return c;
  }
  const QStringList all = line.split(u',');
  for (int i = 0; i < all.size(); ++i) {
    if (i < kCommandLineFields) c.fields[i] = all[i];
    else if (!all[i].isEmpty()) c.overflow = true;
  }
  if (all.size() < 3) {
    c.kind = StartKind::Handoff;
  } else if (all.size() == 3 && all[2] == u"123") {
    // The scorer's return line with a test-number reset: a record and a score file, not
    // an examinee called "record".
    c.kind = StartKind::Handoff;
    c.resetTestNumber = true;
  } else {
    c.kind = StartKind::Data;
    c.resetTestNumber = all[2] == u"123";
  }
  return c;
}

BirthdayParts birthdayParts(const QString& text) {
  const QString t = text.trimmed();
  QDate d;
  static const QRegularExpression dayCount(QStringLiteral("^\\d{1,7}$"));
  static const QRegularExpression ymd(QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,2})$"));
  if (dayCount.match(t).hasMatch()) {
    d = QDate(1899, 12, 30).addDays(t.toLongLong());
  } else if (const auto m = ymd.match(t); m.hasMatch()) {
    d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  }
  if (!d.isValid() || d.year() > 9999) return {text, text, text};
  return {QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')),
          QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')),
          QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'))};
}

}  // namespace hearkey::entry
