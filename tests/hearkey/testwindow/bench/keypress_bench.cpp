// One key press in a typing row of the test window with 240 lines already typed: the
// whole path a real key takes (key down, the character, key up, the monitor, the caret
// report), which must cost the same however much was typed before.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "fakerows.h"
#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/testwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "platform/ui/screen.h"
#include "shared/settings/hotkeys.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "testsupport/fakeclock.h"
#include "testsupport/fakeinputmethods.h"
#include "testsupport/media/fakeplayer.h"

namespace {

QTemporaryDir* folder = nullptr;

QString typedLine(int i) { return QStringLiteral("第%1行已經打好的文字abcdefghij").arg(i).left(28); }

void prepareProgram() {
  folder = new QTemporaryDir;
  platform::sys::setUserSettingsFolder(folder->filePath(QStringLiteral("config")));
  qputenv("TMP", folder->filePath(QStringLiteral("tmp")).toLocal8Bit());
  QDir().mkpath(folder->filePath(QStringLiteral("tmp")));
  platform::fs::setAppPath(folder->path() + QLatin1Char('/'));
  QFile ini(folder->filePath(QStringLiteral("hearkey.Ini")));
  ini.open(QIODevice::WriteOnly);
  ini.write(platform::text::toCp950(QStringLiteral("208,x=0\r\n705,x=0\r\n181,x=0\r\n211,x=0\r\n212,x=0\r\n7499,x=100\r\n")));
  ini.close();
  (void)Module3::InitSettings();
  QString q;
  for (int i = 0; i < 241; ++i) q += QStringLiteral("題目第%1行\r\n").arg(i + 1);
  QFile qf(folder->filePath(QStringLiteral("T001.txt")));
  qf.open(QIODevice::WriteOnly);
  qf.write(platform::text::toCp950(q));
  qf.close();
  Module2::LoadQuestionFile(qf.fileName());
  hearkey::entryFieldStore().setText(hearkey::EntryBox::Text4, QStringLiteral("60"));
}

void BM_KeyPressInTestWindow(benchmark::State& state) {
  testsupport::FakeClock clock;
  testsupport::FakeInputMethods ims;
  testsupport::FakePlayerFactory players;
  platform::sys::ProcessHooks hooks;
  hooks.beep = [] {};
  platform::sys::setProcessHooks(&hooks);
  Module3::OptTestState(0);
  auto& w = platform::ui::formInstance<正式測驗>();
  w.show(platform::ui::ShowMode::Modeless);
  QApplication::processEvents();
  // 240 typed lines: the first 224 stored by paging through them, the rest in the rows.
  for (int page = 0; page < 15; ++page) {
    for (int r = 0; r < 16; ++r) w.TB[r].setText(typedLine(page * 16 + r));
    w.ShowQuestionPage(hearkey::PageDown);
  }
  for (int r = 0; r < 16; ++r) w.TB[r].setText(typedLine(224 + r));
  w.TB[5].setFocus();
  QWidget* row = w.TB[5].widget();
  const QString start = QStringLiteral("abcdefghij");
  // The clock stands still, so the test never times out while the keys are counted; the
  // monitor still samples every key but is set never to react (threshold 100).
  for (auto _ : state) {
    state.PauseTiming();
    w.TB[5].setText(start);
    w.TB[5].setSelStart(static_cast<int>(start.size()));
    state.ResumeTiming();
    QTest::keyClick(row, Qt::Key_K);
  }
  if (w.TB[5].text() != start + QLatin1Char('k')) state.SkipWithError("the key did not reach the row");
  platform::ui::resetForms();
  platform::sys::setProcessHooks(nullptr);
}
BENCHMARK(BM_KeyPressInTestWindow)->Unit(benchmark::kMicrosecond);

// The row rules alone, without widgets.
void BM_KeyPressRowRules(benchmark::State& state) {
  testwindow_test::FakeRows rows;
  hearkey::TypingLines lines(rows, hearkey::TypingHooks{
                                       {}, [](const QString&) {}, [](int) {}, {}, [](int) {},
                                       [&rows](std::uint8_t c) { Module2::Book().showPage(c, rows, Module2::CurrentPageOptions()); },
                                       [](int r) { return Module2::GetAbsoluteLine(r); },
                                       [](int s, int k) { return Module3::GetHotkeyText(static_cast<std::int16_t>(s), static_cast<std::int16_t>(k)); },
                                       [] {}, [] { return true; }, [] { return 0.0; }, {}, {}});
  rows.lines = &lines;
  lines.setLayoutMode(0);
  for (int r = 0; r < 16; ++r) rows.texts[r] = typedLine(r);
  rows.focused = 5;
  for (auto _ : state) {
    rows.texts[5] = QStringLiteral("abcdefghij");
    rows.carets[5] = 10;
    rows.key('K', 0, 'k');
  }
}
BENCHMARK(BM_KeyPressRowRules);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::ui::setScreenSizeForTests(19200, 14400);
  prepareProgram();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete folder;
  return 0;
}
