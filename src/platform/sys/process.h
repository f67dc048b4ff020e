#pragma once
// Starting programs and opening addresses. Never through a shell: a program gets an
// argument list, an address goes to the desktop's opener for http, https, ftp and mailto.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::sys {

// Starts `program` detached. A name ending in ".EXE" (any case) means the program
// without it. Returns false with a readable cause when it could not be started.
bool startProgram(const QString& program, const QStringList& args, QString* error = nullptr);

// Opens an http, https, ftp or mailto address; anything else is refused.
bool openUrl(const QString& address, QString* error = nullptr);

// Opens a local file in the desktop's program for its kind: the desktop's opener, found on
// the PATH, is started with the file's absolute path as its one argument. False with a
// readable cause when there is no opener ("xdg-open?") or it could not be started.
bool openFile(const QString& path, QString* error = nullptr);

void beep();

// Tests see what would have been started or opened instead of starting it.
struct ProcessHooks {
  std::function<bool(const QString& program, const QStringList& args)> start;
  std::function<bool(const QString& address)> open;
  std::function<void()> beep;
};
void setProcessHooks(const ProcessHooks* hooks);

// "x.EXE" -> "x" (any case); other names unchanged.
QString withoutExe(const QString& program);

}  // namespace platform::sys
