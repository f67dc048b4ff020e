#include "platform/sys/usersettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// True when the store's file on disk holds every value. QSettings keeps the changes it could
// not write in a cache that all its objects for one file name share, so the file is read
// afresh through a copy under a name of its own.
bool readsBack(const QString& file, const QString& section, const QList<QPair<QString, QString>>& values) {
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("readback.ini"));
  if (!dir.isValid() || !QFile::copy(file, copy)) return false;
  const QSettings s(copy, QSettings::IniFormat);
  if (s.status() == QSettings::AccessError) return false;
  for (const auto& [name, value] : values)
    if (s.value(key(section, name)).toString() != value) return false;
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
