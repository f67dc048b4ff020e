#pragma once
// A program folder with a small settings file and question, the fake clock, scripted
// prompts, fake input methods and process hooks standing in for the scorer.
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "hearkey/testwindow/endtestdialog.h"
#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/imechooser.h"
#include "hearkey/testwindow/imecounter.h"
#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/savingwindow.h"
#include "hearkey/testwindow/testwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/screen.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "testsupport/fakeclock.h"
#include "testsupport/fakeinputmethods.h"
#include "testsupport/media/fakeplayer.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace testwindow_test {

struct Started {
  QString program;
  QStringList args;
};

class WindowFixture : public ::testing::Test {
 protected:
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  testsupport::FakeInputMethods ims;
  testsupport::FakePlayerFactory players;
  platform::sys::ProcessHooks hooks;
  QList<Started> started;
  int beeps = 0;
  bool startFails = false;
  int ended = 0;
  QString questionPath;
  QString recordPath;

  // Settings lines on top of the built-in defaults, e.g. {"208", "0"}.
  void setUpProgram(const QList<QPair<QString, QString>>& settings, int questionLines = 20) {
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    QString ini;
    const QList<QPair<QString, QString>> texts = {
        {"10209", "正式測驗"}, {"10210", "段落："}, {"10215", "音量調整"}, {"10228", "結束測驗"},
        {"10226", "大寫"}, {"10227", "插入"}, {"11200", "暫離"}, {"11201", "結束"}, {"11202", "繼續"},
        {"11203", "確定要結束測驗嗎？"}, {"11204", "結束後不能再回到測驗"}, {"11400", "處理中"},
        {"11401", "請稍候"}, {"11402", "成績處理中"}, {"11403", "已啟動評分程式"}, {"11404", "資料儲存中，請稍候"},
        {"14001", "注意"}, {"14002", "發生錯誤："}, {"14003", "錯誤碼："}, {"14004", "請通知監考人員"},
        {"14006", "找不到檔案"}, {"14007", "請檢查"}, {"10219", "警告"}, {"10220", "偵測到"},
        {"10221", "不正常的輸入"}, {"10222", "本列已清除"}, {"997", "聽打測驗"}};
    for (const auto& [k, v] : texts + settings) ini += k + QStringLiteral(",x=") + v + QStringLiteral("\r\n");
    dir.writeCp950(QStringLiteral("hearkey.Ini"), ini);
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::OptReturnProgram(QString());
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
    Module2::Reset();
    hearkey::imeCounter().reset();
    hearkey::entryFieldStore() = hearkey::EntryFieldStore();

    QDir().mkpath(dir.file(QStringLiteral("Data")));
    QString q;
    for (int i = 0; i < questionLines; ++i) {
      q += (i % 4 == 0 ? QStringLiteral("　第%1段").arg(i / 4 + 1) : QStringLiteral("題目第%1行").arg(i + 1)) + QStringLiteral("\r\n");
    }
    questionPath = dir.writeCp950(QStringLiteral("Data/T002.txt"), q);

    auto& e = hearkey::entryFieldStore();
    e.setText(hearkey::EntryBox::Text1, QStringLiteral("王小明"));
    e.setText(hearkey::EntryBox::Text2, QStringLiteral("A123456789"));
    e.setText(hearkey::EntryBox::Text3, questionPath);
    e.setText(hearkey::EntryBox::Text4, QStringLiteral("1"));
    e.setText(hearkey::EntryBox::Text5, QStringLiteral("1"));
    e.setText(hearkey::EntryBox::Text6A, QStringLiteral("1990"));
    e.setText(hearkey::EntryBox::Text6B, QStringLiteral("05"));
    e.setText(hearkey::EntryBox::Text6C, QStringLiteral("03"));

    hooks.start = [this](const QString& program, const QStringList& args) {
      started.append({program, args});
      return !startFails;
    };
    hooks.beep = [this] { ++beeps; };
    platform::sys::setProcessHooks(&hooks);
    platform::ui::setEndProgramHook([this](int) { ++ended; });
    recordPath = platform::fs::tmpFolder().value() + QStringLiteral("/~T032400.txt");
    // The TMP folder is the process's; no record of an earlier case may stand in.
    for (const QString& f : QDir(platform::fs::tmpFolder().value()).entryList({QStringLiteral("~T*")}, QDir::Files))
      QFile::remove(platform::fs::tmpFolder().value() + QLatin1Char('/') + f);
  }

  void TearDown() override {
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    platform::sys::setProcessHooks(nullptr);
    platform::fs::setAppPath(QString());
    platform::ui::setScreenSizeForTests(0, 0);
    EXPECT_EQ(0, prompter.unanswered());
  }

  // The entry window's Start: question loaded, names given to the saving window, the test
  // window shown.
  正式測驗& startTest(const QString& record = {}) {
    EXPECT_TRUE(Module2::LoadQuestionFile(questionPath));
    auto& saving = platform::ui::formInstance<處理下>();
    saving.Text1.setText(record.isEmpty() ? recordPath : record);
    saving.Text2.setText(dir.file(QStringLiteral("A123456789.S00")));
    Module3::OptTestState(0);
    auto& w = platform::ui::formInstance<正式測驗>();
    w.show(platform::ui::ShowMode::Modeless);
    QApplication::processEvents();
    return w;
  }

  // Keys go where the examinee's keyboard would send them: to the row with the caret, and
  // the release to the row that has it after the press.
  static QWidget* focused() { return QApplication::focusWidget(); }
  static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    ASSERT_NE(nullptr, focused());
    QTest::keyPress(focused(), k, m);
    QTest::keyRelease(focused(), k, m);
  }
  // ASCII arrives as key presses, anything else as text committed by an input method.
  // Each character a human moment after the last, as the typing monitor expects.
  void type(const QString& text) {
    for (QChar c : text) {
      clock.advance(130);
      QWidget* f = focused();
      ASSERT_NE(nullptr, f);
      if (c.unicode() < 128) {
        QTest::keyPress(f, c.toLatin1());
        QTest::keyRelease(focused(), c.toLatin1());
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(f, &commit);
      }
    }
  }
  int focusedRow(正式測驗& w) {
    for (int i = 0; i < 16; ++i)
      if (w.TB[i].widget()->hasFocus()) return i;
    return -1;
  }
};

}  // namespace testwindow_test
