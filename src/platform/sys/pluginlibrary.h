#pragma once
// Libraries that carry a heavy part of Qt (sockets, printing, sound) live beside the programs
// as plugins, loaded the first time a program needs them, so a start never pays for them.
#include <QFunctionPointer>
#include <QString>
#include <initializer_list>
#include <vector>

namespace platform::sys {

struct PluginLibrary {
  QString file;
  // The entry points in the order asked for: all of them, or none when one is missing.
  std::vector<QFunctionPointer> entries;
  // Empty when every entry was found; otherwise a sentence naming the file.
  QString failure;
};

// `name` beside the program, unless a test set `overrideFile`.
QString pluginFile(const char* name, const QString& overrideFile = {});

// Loads `file` once and never unloads it: what it makes may outlive any owner. `kind` names
// the library in the failure ("network", "print").
PluginLibrary loadPluginLibrary(const QString& file, const QString& kind, std::initializer_list<const char*> entries);

}  // namespace platform::sys
