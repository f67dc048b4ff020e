// The start of each program against a bare Qt window's, side by side on this machine. Each
// program (the tests' build of it, whose drive ends it right after its first window is
// painted) and the bare window are started offscreen, alternately, in one program folder of
// the shipped files. The figures are the process's CPU time (user + system, from wait4) and
// its peak resident memory; each case reports the ratios of the medians, and a table of all
// cases closes the run. CPU time moves less than wall time when other work shares the
// machine, but it still moves: take the table on a quiet machine (see uptime), or raise the
// pairs. Run by hand, not by ctest:
//
//   build/testbin/hearkey_startup_bench                       # every case, 21 pairs each
//   build/testbin/hearkey_startup_bench --benchmark_filter=keytest
//   HK_BENCH_PROGRAMS=/tmp/old build/testbin/hearkey_startup_bench   # another build's test
//                     programs (copies of *_testdrive and libhk_*.so from its testbin)
//   HK_BENCH_PAIRS=41 build/testbin/hearkey_startup_bench    # more pairs on a busy machine
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shared/scorefile/davuzrecord.h"
#include "platform/text/codepage.h"
#include "testsupport/programfolder.h"

extern char** environ;

namespace {

int pairs() {
  const int n = qEnvironmentVariableIntValue("HK_BENCH_PAIRS");
  return n > 0 ? n : 21;
}

struct Run {
  double cpuMs = 0;
  double wallMs = 0;
  double peakMiB = 0;
};

// One program's start: the executable in the program folder, its arguments, the variable
// that asks its drive to end after the first paint, and what must be put back before each
// start (a file the program changed at its last one).
struct Case {
  std::string name;
  std::string exe;
  std::vector<std::string> args;
  std::string quitVariable;
  std::function<void()> reset;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

// The shipped program folder with every program's test build under its shipped name, no
// exam server, and TMP and the user's settings inside the folder, as the end-to-end tests
// start them.
class Programs {
 public:
  Programs() : folder_(QStringLiteral(HK_DIST_DIR)) {
    const QString app = folder_.app;
    const QString other = qEnvironmentVariable("HK_BENCH_PROGRAMS");
    auto install = [&](const char* built, const QString& name) {
      const QString exe = QString::fromUtf8(built);
      folder_.install(other.isEmpty() ? exe : QDir(other).filePath(QFileInfo(exe).fileName()), name);
    };
    install(HEARKEY_TESTDRIVE_EXE, QStringLiteral("hearkey"));
    install(DAVUZ_TESTDRIVE_EXE, QStringLiteral("davuz"));
    install(TALLYBOARD_TESTDRIVE_EXE, QStringLiteral("tallyboard"));
    install(REGDESK_TESTDRIVE_EXE, QStringLiteral("regdesk"));
    install(KEYTEST_TESTDRIVE_EXE, QStringLiteral("keytest"));
    folder_.appendSettings(QStringLiteral("\r\n989,local=4310000001010\r\n"));

    // The totals of three tests, as the test program's exit starts them.
    scoreFile_ = app + QStringLiteral("A123456789.R01");
    for (std::int16_t n = 1; n <= 3; ++n) {
      Module7::DavuzRecord r;
      r.sequence = n;
      r.name = Module7::DavuzRecord::fixedText(QStringLiteral("王小明"), Module7::DavuzRecord::kNameWidth);
      r.idNumber = Module7::DavuzRecord::fixedText(QStringLiteral("A123456789"), Module7::DavuzRecord::kIdWidth);
      r.birthday = Module7::DavuzRecord::fixedText(QStringLiteral("1990/05/03"), Module7::DavuzRecord::kBirthdayWidth);
      r.dateTime =
          Module7::DavuzRecord::fixedText(QStringLiteral("2026/12/12 09:00:00"), Module7::DavuzRecord::kDateTimeWidth);
      r.test = Module7::DavuzRecord::fixedText(QStringLiteral("聽打測驗"), Module7::DavuzRecord::kTestWidth);
      r.duration = Module7::DavuzRecord::fixedText(QStringLiteral("01:00"), Module7::DavuzRecord::kDurationWidth);
      r.totalCorrect = 100.0f * n;
      r.netScore = 90.0f * n;
      r.accuracy = 95;
      r.speed = 20.0f * n;
      scores_ += r.toBytes();
    }
    record_ = folder_.tmp + QStringLiteral("/~T0003.txt");
    recordBytes_ = testsupport::cp950Lines(
          {QStringLiteral("[TESTNAME]=") + app + QStringLiteral("Data/T001.txt"), QStringLiteral("[USERNAME]=王小明"),
           QStringLiteral("[BIRTHDAY]=1990/05/03"), QStringLiteral("[IDENTITY]=A123456789"),
           QStringLiteral("[STARTIME]=031755"), QStringLiteral("[END_TIME]=031855"), QStringLiteral("[TESTNUMB]=3"),
           QStringLiteral("[TESTTIME]=1"), QStringLiteral("[SCORNAME]=") + scoreFile_,
           QStringLiteral("[SYST_VER]=1.0"), QStringLiteral("清晨的公園")});

    const QProcessEnvironment env = folder_.environment();
    for (const QString& k : env.keys()) env_.push_back((k + u'=' + env.value(k)).toStdString());

    const std::string a = app.toStdString();
    cases_ = {
        {"hearkey", a + "hearkey", {}, "HEARKEY_TEST_QUIT_AFTER_PAINT=1", {}},
        {"davuz", a + "davuz", {}, "DAVUZ_TEST_QUIT_AFTER_PAINT=1", {}},
        {"tallyboard", a + "tallyboard", {(record_ + u',' + app + QStringLiteral("hearkey")).toStdString()},
         "TALLYBOARD_TEST_QUIT_AFTER_PAINT=1", [this] { restoreScores(); }},
        {"regdesk", a + "regdesk", {}, "REGDESK_TEST_QUIT_AFTER_PAINT=splash", {}},
        {"regdesk_registration", a + "regdesk", {}, "REGDESK_TEST_QUIT_AFTER_PAINT=registration", {}},
        {"keytest", a + "keytest", {}, "KEYTEST_TEST_QUIT_AFTER_PAINT=1", {}},
    };
    bare_ = {"bare window", BARE_WINDOW_EXE, {}, {}, {}};
  }

  const std::vector<Case>& cases() const { return cases_; }
  const Case& bare() const { return bare_; }

  // Starts one case and waits for it; false when it did not end cleanly after its paint.
  bool run(const Case& c, Run& out) const {
    if (c.reset) c.reset();
    std::vector<std::string> args{c.exe};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (const std::string& v : args) argv.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = env_;
    if (!c.quitVariable.empty()) env.push_back(c.quitVariable);
    std::vector<char*> envp;
    for (const std::string& v : env) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The programs' chatter (the offscreen platform's notes) would bury the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, c.exe.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    out.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out.cpuMs = (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1000;
    out.peakMiB = usage.ru_maxrss / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  // The totals program takes the hand-off record away, appends its totals record and writes
  // the Sco file before its screen is painted, and its drive leaves the one-instance lock
  // behind: each start finds what the first found.
  void restoreScores() const {
    QFile r(record_);
    if (r.open(QIODevice::WriteOnly)) r.write(recordBytes_);
    r.close();
    QFile f(scoreFile_);
    if (f.open(QIODevice::WriteOnly)) f.write(scores_);
    f.close();
    QFile::remove(folder_.tmp + QStringLiteral("/tallyboard.lock"));
    QDir app(folder_.app);
    for (const QString& sco : app.entryList({QStringLiteral("*.Sco")}, QDir::Files)) app.remove(sco);
  }

  testsupport::ProgramFolder folder_;
  QString record_;
  QByteArray recordBytes_;
  QString scoreFile_;
  QByteArray scores_;
  std::vector<std::string> env_;
  std::vector<Case> cases_;
  Case bare_;
};

const Programs& programs() {
  static Programs p;
  return p;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
  std::string name;
  double cpuRatio, memoryRatio, wallRatio, cpuMs, bareCpuMs, mib, bareMiB;
};
std::vector<Row>& table() {
  static std::vector<Row> rows;
  return rows;
}

// Alternating the program and the bare window keeps a busy machine from favouring either.
void sideBySide(benchmark::State& state, const Case& c) {
  std::vector<double> cpu, bareCpu, wall, bareWall, mib, bareMib;
  for (auto _ : state) {
    Run bare, prog;
    if (!programs().run(programs().bare(), bare) || !programs().run(c, prog)) {
      state.SkipWithError("a program did not end after its first paint");
      return;
    }
    state.SetIterationTime((bare.cpuMs + prog.cpuMs) / 1000);
    cpu.push_back(prog.cpuMs);
    bareCpu.push_back(bare.cpuMs);
    wall.push_back(prog.wallMs);
    bareWall.push_back(bare.wallMs);
    mib.push_back(prog.peakMiB);
    bareMib.push_back(bare.peakMiB);
  }
  const Row row{c.name,           median(cpu) / median(bareCpu), median(mib) / median(bareMib),
                median(wall) / median(bareWall), median(cpu), median(bareCpu), median(mib), median(bareMib)};
  state.counters["cpu_ratio"] = row.cpuRatio;
  state.counters["memory_ratio"] = row.memoryRatio;
  state.counters["wall_ratio"] = row.wallRatio;
  state.counters["cpu_ms"] = row.cpuMs;
  state.counters["bare_cpu_ms"] = row.bareCpuMs;
  state.counters["MiB"] = row.mib;
  state.counters["bare_MiB"] = row.bareMiB;
  table().push_back(row);
}

void registerCases() {
  for (const Case& c : programs().cases()) {
    benchmark::RegisterBenchmark(("SideBySide/" + c.name).c_str(),
                                 [&c](benchmark::State& s) { sideBySide(s, c); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(pairs());
  }
}

void printTable() {
  if (table().empty()) return;
  std::printf("\n| first window | CPU time | peak memory | wall time | program CPU | bare CPU | program | bare |\n"
              "|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : table()) {
    std::printf("| %s | %.2f x | %.2f x | %.2f x | %.1f ms | %.1f ms | %.1f MiB | %.1f MiB |\n", r.name.c_str(),
                r.cpuRatio, r.memoryRatio, r.wallRatio, r.cpuMs, r.bareCpuMs, r.mib, r.bareMiB);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  registerCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  return 0;
}
