#pragma once
// Libraries that carry a heavy part of Qt (sockets, printing, sound) live beside the programs
// as plugins, loaded the first time a program needs them, so a start never pays for them.
#include <QFunctionPointer>
#include <QString>
#include <initializer_list>
#include <vector>

namespace platform::sys {

class PluginLibrary {
 public:
  // `name`: the file beside the program; `kind` names it in failures ("network", "print").
  PluginLibrary(const char* name, QString kind, std::initializer_list<const char*> entries);

  // Entry point `index` in the order given, loading the library on first use; null when the
  // library or any of its entries is missing (then failure() says why).
  template <typename Function>
  Function entry(std::size_t index) {
    load();
    return index < found_.size() ? reinterpret_cast<Function>(found_[index]) : nullptr;
  }
  // A sentence naming the file, or "failed" when it loaded but the caller's call failed.
  QString failure();

  // Tests: load from `file` instead (empty: the one beside the program again).
  void setFileForTesting(const QString& file) { override_ = file; }

 private:
  void load();

  QString name_, kind_, override_;
  std::vector<const char*> entries_;
  QString loaded_;  // the file the entries below came from; empty until the first load
  std::vector<QFunctionPointer> found_;
  QString failure_;
};

}  // namespace platform::sys
