/*
 * Finds a plugin library beside the program, or the file a test names, and resolves its entry
 * points in the order given, keeping them for entry(). load() works out the path on every call, so
 * changing the test file causes a new attempt and repeat calls cost nothing. A failed load or any
 * unresolved entry leaves no entries and a sentence for failure().
 */
#include "platform/sys/pluginlibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform::sys {

PluginLibrary::PluginLibrary(const char* name, QString kind, std::initializer_list<const char*> entries)
    : name_(QString::fromUtf8(name)), kind_(std::move(kind)), entries_(entries) {}

// Loaded once per file and never unloaded: what it makes may outlive any owner.
void PluginLibrary::load() {
  const QString file =
      override_.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + name_ : override_;
  // loaded_ is set before the attempt, so a file that fails is not tried again on every call.
  if (loaded_ == file) return;
  loaded_ = file;
  found_.clear();
  failure_.clear();
  QLibrary lib(file);
  if (!lib.load()) {
    failure_ = QFileInfo::exists(file)
                   ? QStringLiteral("The %1 library %2 could not be loaded (%3)").arg(kind_, file, lib.errorString())
                   : QStringLiteral("The %1 library %2 is missing").arg(kind_, file);
    return;
  }
  for (const char* entry : entries_) {
    const QFunctionPointer f = lib.resolve(entry);
    if (!f) {
      // One missing entry discards those already found, so entry() gives null for every index
      // rather than a partial set.
      found_.clear();
      failure_ = QStringLiteral("The %1 library %2 is not usable: %3").arg(kind_, file, lib.errorString());
      return;
    }
    found_.push_back(f);
  }
}

QString PluginLibrary::failure() {
  load();
  // An empty failure_ means the load succeeded, so the sentence blames the caller's own call.
  return failure_.isEmpty() ? QStringLiteral("The %1 library %2 failed").arg(kind_, loaded_) : failure_;
}

}  // namespace platform::sys
