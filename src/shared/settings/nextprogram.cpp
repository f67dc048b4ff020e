/*
 * Builds and starts the program that follows a scored test. NextProgramCommandLine picks the
 * program and its single comma-joined argument. StartNextProgram checks that the file exists, logs
 * the command, starts it and logs any start error.
 */
#include "shared/settings/nextprogram.h"

#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"

namespace Module2 {

NextProgramCommand NextProgramCommandLine(int kind, const QString& recordPath, const QString& davuzName) {
  NextProgramCommand c;
  // Kinds 1 and 2 go back to the return program; every other kind goes to tallyboard.
  const bool back = kind == 1 || kind == 2;
  c.program = back ? platform::sys::withoutExe(Module3::OptReturnProgram())
                   : platform::fs::appPath() + QStringLiteral("tallyboard");
  QString argument = recordPath + u',';
  // Example: kind 1 with "r.dat" and "x.R01" gives "r.dat,x.R01". Another kind gives "r.dat,"
  // followed by the return program.
  if (back) argument += davuzName;
  else argument += Module3::OptReturnProgram();
  if (kind == 2) argument += QStringLiteral(",123");
  c.arguments = QStringList{argument};
  return c;
}

bool StartNextProgram(int kind, const QString& recordPath, const QString& davuzName) {
  const NextProgramCommand c = NextProgramCommandLine(kind, recordPath, davuzName);
  // An empty program path, such as an unset return program, returns false before any log line.
  if (c.program.isEmpty() || !platform::fs::exists(platform::fs::localPath(c.program))) return false;
  Module3::WriteErrorLog(QStringLiteral("正在返回打字的程式>") + c.program + u' ' + c.arguments.join(u' '));
  QString error;
  if (!platform::sys::startProgram(c.program, c.arguments, &error)) {
    Module3::WriteErrorLog(QStringLiteral("StartNextProgram>") + error);
    return false;
  }
  return true;
}

}  // namespace Module2
