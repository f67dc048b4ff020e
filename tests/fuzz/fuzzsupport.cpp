/*
 * Prepares each fuzz process once and hands targets their input as text or as a scratch file.
 * setUp returns at once when the file-scope folder pointer is already set; otherwise it creates an
 * offscreen QCoreApplication and a QTemporaryDir, exports its tmp subfolder as TMP, points the
 * program path and user-settings folder into it, and installs a prompter that answers without
 * waiting. scratch and writeScratch read that pointer, so setUp must run before them.
 */
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"

namespace fuzz {
namespace {
// Any box a reader raises is answered at once: a fuzz run has nobody to click.
class SilentPrompter : public platform::sys::Prompter {
 public:
  int message(const QString&, int style, const QString&) override {
    // The low four bits of the style select the button set: an Ok-only box gets AnsOk, and every
    // other style gets AnsCancel.
    return (style & 0x0F) == platform::sys::Msg::Ok ? platform::sys::Msg::AnsOk : platform::sys::Msg::AnsCancel;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

QTemporaryDir* folder = nullptr;
}  // namespace

void setUp() {
  if (folder) return;
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QCoreApplication(argc, argv);
  folder = new QTemporaryDir;
  QDir().mkpath(folder->filePath(QStringLiteral("tmp")));
  qputenv("TMP", folder->filePath(QStringLiteral("tmp")).toLocal8Bit());
  platform::fs::setAppPath(folder->path());
  platform::sys::setUserSettingsFolder(folder->filePath(QStringLiteral("config")));
  static SilentPrompter silent;
  platform::sys::setPrompter(&silent);
}

QString scratch() { return folder->path() + QLatin1Char('/'); }

QString text(const uint8_t* data, size_t size) { return platform::text::fromCp950(bytes(data, size)); }

QString writeScratch(const QString& name, const QByteArray& content) {
  QString p = scratch() + name;
  QFile f(p);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
  return p;
}
}  // namespace fuzz
