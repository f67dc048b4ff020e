// hearkey's start against the bare Qt window's, side by side on this machine: each program is
// started offscreen and ends right after its first window is painted (hearkey: the entry
// window, through its test drive). The figures are the wall time from start to that paint and
// the process's peak resident memory; the side-by-side case alternates the two and reports
// the ratios of the medians. Run by hand, not by ctest.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "testsupport/programfolder.h"
#include "testsupport/tempfolder.h"

extern char** environ;

namespace {

struct Run {
  double ms = 0;
  long peakKiB = 0;
};

// The shipped program folder with the drive's build as its hearkey and no exam server; TMP
// and the user's settings inside the folder too, as the end-to-end tests start it.
class ProgramFolder {
 public:
  ProgramFolder() {
    const QString app = dir_.path() + QStringLiteral("app");
    testsupport::copyTree(QStringLiteral(HK_DIST_DIR), app);
    testsupport::copyProgram(QStringLiteral(HEARKEY_TESTDRIVE_EXE), app + QStringLiteral("/hearkey"));
    QFile ini(app + QStringLiteral("/hearkey.Ini"));
    QByteArray text;
    if (ini.open(QIODevice::ReadOnly)) text = ini.readAll();
    ini.close();
    text += platform::text::toCp950(QStringLiteral("\r\n989,local=4310000001010\r\n"));
    dir_.write(QStringLiteral("app/hearkey.Ini"), text);
    QDir().mkpath(dir_.path() + QStringLiteral("tmp"));
    QFile::setPermissions(dir_.path() + QStringLiteral("tmp"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    hearkey_ = (app + QStringLiteral("/hearkey")).toStdString();
    env_ = {"QT_QPA_PLATFORM=offscreen", "HEARKEY_TEST_QUIT_AFTER_PAINT=1",
            "TMP=" + (dir_.path() + QStringLiteral("tmp")).toStdString(),
            "XDG_CONFIG_HOME=" + (dir_.path() + QStringLiteral("config")).toStdString()};
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.starts_with("QT_QPA_PLATFORM=") || v.starts_with("TMP=") || v.starts_with("XDG_CONFIG_HOME="))
        continue;
      env_.push_back(v);
    }
  }

  const std::string& hearkey() const { return hearkey_; }

  // Starts `exe` and waits for it; a program that does not end cleanly stops the benchmark.
  bool run(const std::string& exe, Run& out) const {
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& v : env_) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out.peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  testsupport::TempFolder dir_;
  std::string hearkey_;
  std::vector<std::string> env_;
};

const ProgramFolder& folder() {
  static ProgramFolder f;
  return f;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void startOne(benchmark::State& state, const std::string& exe) {
  long peak = 0;
  for (auto _ : state) {
    Run r;
    if (!folder().run(exe, r)) {
      state.SkipWithError("the program did not end after its first paint");
      return;
    }
    state.SetIterationTime(r.ms / 1000);
    peak = std::max(peak, r.peakKiB);
  }
  state.counters["peak_MiB"] = peak / 1024.0;
}

void BM_BareWindow(benchmark::State& state) { startOne(state, BARE_WINDOW_EXE); }
void BM_Hearkey(benchmark::State& state) { startOne(state, folder().hearkey()); }

// Alternating the two keeps a busy machine from favouring either; the ratios are the goal's.
void BM_SideBySide(benchmark::State& state) {
  std::vector<double> bareMs, hearkeyMs, bareMiB, hearkeyMiB;
  for (auto _ : state) {
    Run bare, hk;
    if (!folder().run(BARE_WINDOW_EXE, bare) || !folder().run(folder().hearkey(), hk)) {
      state.SkipWithError("a program did not end after its first paint");
      return;
    }
    state.SetIterationTime((bare.ms + hk.ms) / 1000);
    bareMs.push_back(bare.ms);
    hearkeyMs.push_back(hk.ms);
    bareMiB.push_back(bare.peakKiB / 1024.0);
    hearkeyMiB.push_back(hk.peakKiB / 1024.0);
  }
  state.counters["bare_ms"] = median(bareMs);
  state.counters["hearkey_ms"] = median(hearkeyMs);
  state.counters["time_ratio"] = median(hearkeyMs) / median(bareMs);
  state.counters["bare_MiB"] = median(bareMiB);
  state.counters["hearkey_MiB"] = median(hearkeyMiB);
  state.counters["memory_ratio"] = median(hearkeyMiB) / median(bareMiB);
}

BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Hearkey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
