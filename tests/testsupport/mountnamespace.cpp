#include "testsupport/mountnamespace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <iostream>

namespace testsupport {
namespace {

// The child's environment: set when it must enter the namespace, and while it runs in it.
constexpr char kAsk[] = "HK_TEST_MOUNT_NAMESPACE";
constexpr char kInside[] = "HK_TEST_IN_MOUNT_NAMESPACE";
// The child's exit when it could not enter: the parent then runs the test itself.
constexpr int kNoNamespace = 77;

bool writeProcFile(const char* path, const char* text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const auto length = static_cast<ssize_t>(std::strlen(text));
  const bool ok = ::write(fd, text, static_cast<size_t>(length)) == length;
  ::close(fd);
  return ok;
}

// Root needs only a mount namespace of its own and stays root; anyone else gets a user
// namespace too, mapped so that its own user is root there.
const char* enter() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "unshare";
    char map[64];
    std::snprintf(map, sizeof map, "0 %u 1\n", static_cast<unsigned>(uid));
    if (!writeProcFile("/proc/self/uid_map", map)) return "uid_map";
    // Without this the group map may not be written by an unprivileged user.
    writeProcFile("/proc/self/setgroups", "deny");
    std::snprintf(map, sizeof map, "0 %u 1\n", static_cast<unsigned>(gid));
    if (!writeProcFile("/proc/self/gid_map", map)) return "gid_map";
  }
  // Nothing mounted here shows outside, and nothing outside changes what the test sees.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "private mounts";
  return nullptr;
}

}  // namespace

void enterMountNamespaceIfAsked() {
  if (!std::getenv(kAsk)) return;
  ::unsetenv(kAsk);
  if (const char* step = enter()) {
    std::fprintf(stderr, "no private mount namespace: %s: %s\n", step, std::strerror(errno));
    std::fflush(stderr);
    std::_Exit(kNoNamespace);
  }
  ::setenv(kInside, "1", 1);
}

bool ranInMountNamespace() {
  if (std::getenv(kInside)) return false;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return false;
  const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kAsk), QStringLiteral("1"));
  // The child runs this one test once, and writes no report over the parent's.
  for (const char* v : {"GTEST_OUTPUT", "GTEST_REPEAT", "GTEST_SHUFFLE", "GTEST_FILTER", "GTEST_TOTAL_SHARDS",
                        "GTEST_SHARD_INDEX", "GTEST_BREAK_ON_FAILURE"})
    env.remove(QString::fromLatin1(v));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_color=no")});
  if (!child.waitForStarted(30000)) {
    ADD_FAILURE() << "the test could not be started again for its mount namespace: "
                  << child.errorString().toStdString();
    return true;
  }
  const bool finished = child.waitForFinished(240000);
  if (!finished) child.kill();
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoNamespace) {
    std::cout << "[   NOTE   ] " << output.trimmed().toStdString() << "; the test runs without one\n";
    return false;
  }
  if (!finished) {
    ADD_FAILURE() << "the test did not end in its mount namespace:\n" << output.toStdString();
  } else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
    ADD_FAILURE() << "in its mount namespace the test failed:\n" << output.toStdString();
  } else if (output.contains(QStringLiteral("[  SKIPPED ] 1 test"))) {
    [&output] { GTEST_SKIP() << "in its mount namespace the test was skipped:\n" << output.toStdString(); }();
  } else if (!output.contains(QStringLiteral("[  PASSED  ] 1 test."))) {
    ADD_FAILURE() << "in its mount namespace no test ran:\n" << output.toStdString();
  } else {
    std::cout << "[   NOTE   ] ran in a private mount namespace\n";
  }
  return true;
}

}  // namespace testsupport
