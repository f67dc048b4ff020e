#include "platform/sys/pluginlibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform::sys {

QString pluginFile(const char* name, const QString& overrideFile) {
  if (!overrideFile.isEmpty()) return overrideFile;
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(name);
}

PluginLibrary loadPluginLibrary(const QString& file, const QString& kind, std::initializer_list<const char*> entries) {
  PluginLibrary p;
  p.file = file;
  QLibrary lib(file);
  if (!lib.load()) {
    p.failure = QFileInfo::exists(file)
                    ? QStringLiteral("The %1 library %2 could not be loaded (%3)").arg(kind, file, lib.errorString())
                    : QStringLiteral("The %1 library %2 is missing").arg(kind, file);
    return p;
  }
  for (const char* entry : entries) {
    const QFunctionPointer found = lib.resolve(entry);
    if (!found) {
      p.entries.clear();
      p.failure = QStringLiteral("The %1 library %2 is not usable: %3").arg(kind, file, lib.errorString());
      return p;
    }
    p.entries.push_back(found);
  }
  return p;
}

}  // namespace platform::sys
