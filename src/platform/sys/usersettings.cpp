#include "platform/sys/usersettings.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QSettings>

#include <optional>

namespace platform::sys {
namespace {
QString& folderOverride() {
  static QString f;
  return f;
}

constexpr auto kOrganisation = "TypingExamSuite";

QString key(const QString& section, const QString& name) {
  return name.isEmpty() ? section : section + u'/' + name;
}

// Keys and section names as the store's INI file spells them: "%XX" and "%UXXXX" for
// other characters, a backslash for "/".
QString unescapedKey(QByteArrayView escaped) {
  const QString text = QString::fromUtf8(escaped);
  QString out;
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text.at(i);
    if (c == u'\\') {
      out += u'/';
      ++i;
      continue;
    }
    if (c == u'%' && i + 1 < text.size()) {
      const qsizetype digits = text.at(i + 1) == u'U' ? 4 : 2;
      const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
      bool ok = false;
      const ushort code = first + digits <= text.size() ? QStringView(text).mid(first, digits).toUShort(&ok, 16) : 0;
      if (ok) {
        out += QChar(code);
        i = first + digits;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One text value as the store writes it: UTF-8, backslash escapes, quotes around texts with
// separators or edge blanks, "@@" for a leading "@". Nothing for a list or another type,
// which no text written here turns into.
std::optional<QString> unescapedText(QByteArrayView raw) {
  QString out;
  qsizetype i = 0;
  qsizetype keep = 0;  // blanks before this point stay: they were escaped or quoted
  bool quoted = false;
  bool wasQuoted = false;
  auto skipBlanks = [&] {
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
  };
  skipBlanks();
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '\\') {
      if (++i >= raw.size()) break;
      const char e = raw[i++];
      static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},   {'\'', '\''}, {'\\', '\\'}};
      bool simple = false;
      for (const auto& [code, meaning] : kEscapes)
        if (e == code) {
          out += QLatin1Char(meaning);
          simple = true;
        }
      if (!simple) {
        // "\x" with no hex digit after it stands for nothing.
        if ((e == 'x' && i < raw.size() && hexDigit(raw[i]) >= 0) || (e >= '0' && e <= '7')) {
          const int base = e == 'x' ? 16 : 8;
          char16_t code = e == 'x' ? 0 : static_cast<char16_t>(e - '0');
          for (int d; i < raw.size() && (d = hexDigit(raw[i])) >= 0 && d < base; ++i)
            code = static_cast<char16_t>(code * base + d);
          out += QChar(code);
        } else if ((e == '\n' || e == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
          ++i;  // a line continued after CR LF or LF CR
        }
      }
      keep = out.size();
    } else if (c == '"') {
      ++i;
      quoted = !quoted;
      wasQuoted = true;
      if (!quoted) skipBlanks();
    } else if (c == ',' && !quoted) {
      return std::nullopt;
    } else {
      qsizetype j = i + 1;
      while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') ++j;
      out += QString::fromUtf8(raw.sliced(i, j - i));
      i = j;
    }
  }
  if (!wasQuoted)
    while (out.size() > keep && (out.back() == u' ' || out.back() == u'\t')) out.chop(1);
  if (!out.startsWith(u'@')) return out;
  if (out.startsWith(QLatin1String("@@"))) return out.mid(1);
  if (out.startsWith(QLatin1String("@String(")) && out.endsWith(u')')) return out.mid(8).chopped(1);
  if (out == QLatin1String("@Invalid()")) return QString();
  return std::nullopt;
}

// The next line of an INI text from `pos`: blank lines and ";" comments are passed over, a
// quoted part or an escaped line end does not end a line, and `equals` is the first "="
// outside quotes (-1 when none).
bool nextIniLine(QByteArrayView data, qsizetype& pos, QByteArrayView& line, qsizetype& equals) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (;;) {
    while (pos < data.size() && blank(data[pos])) ++pos;
    if (pos >= data.size()) return false;
    if (data[pos] != ';') break;
    while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') ++pos;
  }
  const qsizetype start = pos;
  bool quoted = false;
  equals = -1;
  while (pos < data.size()) {
    const char c = data[pos];
    if (!quoted && (c == '\n' || c == '\r' || c == ';')) break;
    ++pos;
    if (c == '=' && !quoted && equals < 0) {
      equals = pos - 1 - start;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '\\' && pos < data.size()) {
      const char next = data[pos++];
      if (pos < data.size() && ((next == '\n' && data[pos] == '\r') || (next == '\r' && data[pos] == '\n'))) ++pos;
    }
  }
  line = data.sliced(start, pos - start);
  return true;
}

// "a//b/" and "a/b" name the same value in the store.
QString normalizedKey(const QString& key) {
  return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// True when the store's file holds every value. The file's own bytes are parsed here rather
// than through a second QSettings: all QSettings objects of one file name share a cache that
// keeps the values a failed write could not store, so they would read back as written.
bool readsBack(const QString& file, const QString& section, const QList<QPair<QString, QString>>& values) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;

  QHash<QString, std::optional<QString>> found;
  for (const auto& [name, value] : values) found.insert(normalizedKey(key(section, name)), std::nullopt);

  QByteArrayView data(bytes);
  if (data.startsWith("\xef\xbb\xbf")) data = data.sliced(3);
  QString current;  // the section's prefix, "" for the general one
  qsizetype pos = 0;
  QByteArrayView line;
  qsizetype equals = 0;
  while (nextIniLine(data, pos, line, equals)) {
    if (line.startsWith('[')) {
      const qsizetype close = line.indexOf(']');
      const QByteArrayView name = line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed();
      if (name.compare("general", Qt::CaseInsensitive) == 0)
        current.clear();
      else if (name.compare("%general", Qt::CaseInsensitive) == 0)
        current = QString::fromLatin1(name.sliced(1)) + u'/';
      else
        current = unescapedKey(name) + u'/';
      continue;
    }
    if (equals < 0) continue;
    const QString name = current + unescapedKey(line.first(equals).trimmed());
    const auto it = found.find(name);
    // A later line of the same name wins, as it does for the store.
    if (it != found.end()) *it = unescapedText(line.sliced(equals + 1));
  }
  for (const auto& [name, value] : values)
    if (found.value(normalizedKey(key(section, name))) != value) return false;
  return true;
}
}  // namespace

void setUserSettingsFolder(const QString& folder) {
  folderOverride() = folder;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

QString getUserSetting(const QString& app, const QString& section, const QString& name,
                       const QString& defaultValue) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), app);
  return s.value(key(section, name), defaultValue).toString();
}

bool saveUserSetting(const QString& app, const QString& section, const QString& name,
                     const QString& value, QString* error) {
  return saveUserSettings(app, section, {{name, value}}, error);
}

bool saveUserSettings(const QString& app, const QString& section,
                      const QList<QPair<QString, QString>>& values, QString* error) {
  QString file;
  bool refused = false;
  {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), app);
    for (const auto& [name, value] : values) s.setValue(key(section, name), value);
    // QSettings replaces its file through a temporary file and a rename in sync().
    s.sync();
    file = s.fileName();
    refused = s.status() == QSettings::AccessError;
  }
  // A file that held other bytes before the write reports a format error even once it has
  // been rewritten whole, and that error then hides a failed write; so a write counts when
  // its values read back from the file.
  if (!refused && readsBack(file, section, values)) return true;
  if (error) *error = QStringLiteral("cannot write %1").arg(file);
  return false;
}

void deleteUserSetting(const QString& app, const QString& section, const QString& name) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), app);
  s.remove(key(section, name));
  s.sync();
}

}  // namespace platform::sys
