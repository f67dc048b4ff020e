#include "platform/sys/usersettings.h"

#include <QSettings>
#include <QStandardPaths>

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
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), app);
  s.setValue(key(section, name), value);
  s.sync();
  if (s.status() != QSettings::NoError) {
    if (error) *error = QStringLiteral("cannot write %1").arg(s.fileName());
    return false;
  }
  return true;
}

bool saveUserSettings(const QString& app, const QString& section,
                      const QList<QPair<QString, QString>>& values, QString* error) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), app);
  for (const auto& [name, value] : values) s.setValue(key(section, name), value);
  // QSettings replaces its file through a temporary file and a rename in sync().
  s.sync();
  if (s.status() != QSettings::NoError) {
    if (error) *error = QStringLiteral("cannot write %1").arg(s.fileName());
    return false;
  }
  return true;
}

void deleteUserSetting(const QString& app, const QString& section, const QString& name) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), app);
  s.remove(key(section, name));
  s.sync();
}

}  // namespace platform::sys
