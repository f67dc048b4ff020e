#pragma once
// The per-user settings store: application / section / value name, texts only. The
// registration record ("Zelto" / "Tovk") and remembered destinations live here. One INI
// file per application in the user's configuration folder; texts are stored as UTF-8.
#include <QList>
#include <QPair>
#include <QString>

namespace platform::sys {

QString getUserSetting(const QString& app, const QString& section, const QString& name,
                       const QString& defaultValue = {});
// Returns false (and says why) when the value did not reach the store's file. A file that
// held something else before (other bytes, a damaged text) is rewritten with the value.
bool saveUserSetting(const QString& app, const QString& section, const QString& name,
                     const QString& value, QString* error = nullptr);
// Several values of one section in one write of the store's file: a reader sees all of them
// or none (a record must never be left half old, half new). False (and why) on failure.
bool saveUserSettings(const QString& app, const QString& section,
                      const QList<QPair<QString, QString>>& values, QString* error = nullptr);
void deleteUserSetting(const QString& app, const QString& section, const QString& name = {});

// Tests keep their store in a folder of their own.
void setUserSettingsFolder(const QString& folder);

}  // namespace platform::sys
