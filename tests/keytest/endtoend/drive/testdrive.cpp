#include "keytest/endtoend/drive/testdrive.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "keytest/delivery/afterrun.h"
#include "keytest/delivery/resultwindow.h"
#include "keytest/delivery/uploadclient.h"
#include "keytest/delivery/totalscreen.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/typing/background.h"
#include "keytest/typing/inputmodecheck.h"
#include "keytest/typing/typingscreen.h"
#include "platform/fs/paths.h"
#include "platform/print/printer.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "testsupport/fastclock.h"
#include "testsupport/quitafterpaint.h"

namespace keytest::testdrive {

namespace {

void sendKey(QWidget* target, QChar c) {
  const bool enter = c == u'\n';
  const bool space = c == u' ';
  const int key = enter ? Qt::Key_Return : space ? Qt::Key_Space : (c.isLetterOrNumber() ? c.toUpper().unicode() : 0);
  const QString text = enter ? QStringLiteral("\r") : QString(c);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void typeInto(platform::ui::Control& c, const QString& text) {
  c.setFocus();
  for (QChar ch : text) sendKey(c.widget(), ch);
}

// Answers every box with its first button and says what it showed. With KEYTEST_TEST_EXIT_NO
// the first question of the exit button is the program's own dialog, and its No is clicked.
class ReportingPrompter : public platform::sys::Prompter {
 public:
  bool exitNoPending = qEnvironmentVariableIsSet("KEYTEST_TEST_EXIT_NO");
  bool exitNoGiven = false;
  int shown = 0;

  int message(const QString& prompt, int style, const QString& title) override {
    std::fprintf(stderr, "BOX: %s\n", platform::sys::boxText(prompt).toUtf8().constData());
    std::fflush(stderr);
    ++shown;
    if (exitNoPending && prompt == QStringLiteral(" 你確定要結束測驗嗎?")) {
      exitNoPending = false;
      const std::unique_ptr<QMessageBox> box = platform::sys::makeMessageBox(prompt, style, title);
      QTimer::singleShot(0, box.get(), [b = box.get()] { b->button(QMessageBox::No)->click(); });
      box->exec();
      exitNoGiven = true;
      return platform::sys::Msg::AnsNo;
    }
    switch (style & 7) {
      case platform::sys::Msg::YesNo:
      case platform::sys::Msg::YesNoCancel: return platform::sys::Msg::AnsYes;
      case platform::sys::Msg::RetryCancel: return platform::sys::Msg::AnsRetry;
      case platform::sys::Msg::AbortRetryIgnore: return platform::sys::Msg::AnsAbort;
      default: return platform::sys::Msg::AnsOk;
    }
  }
  // The destination dialog's folder, when the drive was given one.
  std::optional<QString> input(const QString&, const QString&, const QString&) override {
    const QString folder = qEnvironmentVariable("KEYTEST_TEST_SAVEFOLDER");
    if (folder.isEmpty()) return std::nullopt;
    return folder;
  }
};

}  // namespace

bool installTestDrive() {
  if (qEnvironmentVariableIsSet("KEYTEST_TEST_QUIT_AFTER_PAINT")) {
    testsupport::QuitAfterPaint::install(
        []() -> QWidget* {
          using platform::ui::formInstance;
          return platform::ui::isFormLoaded<frmInput>() ? &formInstance<frmInput>() : nullptr;
        },
        QStringLiteral("keytest-first-window.png"));
    return true;
  }
  const QString script = qEnvironmentVariable("KEYTEST_TEST_SCRIPT");
  if (script.isEmpty()) return false;
  QByteArray bytes;
  platform::fs::readFile(script, bytes);
  QString keys = QString::fromUtf8(bytes);
  keys.remove(u'\r');
  const QStringList examinee = qEnvironmentVariable("KEYTEST_TEST_EXAMINEE").split(u',');
  const int speed = std::max(1, qEnvironmentVariableIntValue("KEYTEST_TEST_SPEED"));
  const int runs = std::max(1, qEnvironmentVariableIntValue("KEYTEST_TEST_RUNS"));
  static testsupport::FastClock clock(qEnvironmentVariableIsSet("KEYTEST_TEST_SPEED") ? speed : 60);
  platform::sys::setClock(&clock);
  static ReportingPrompter prompter;
  platform::sys::setPrompter(&prompter);
  // Printouts go to PDF files in the program folder, never to a printer of the machine.
  platform::print::setSystemPrinterAllowed(false);
  // "host:port" of a score receiver to deliver each run to.
  const QString receiver = qEnvironmentVariable("KEYTEST_TEST_RECEIVER");
  if (!receiver.isEmpty()) keytest::setReceiverPort(receiver.section(u':', 1).toInt());

  constexpr int kTickMs = 5;
  auto* driver = new QTimer(qApp);
  auto phase = std::make_shared<int>(0);
  auto next = std::make_shared<qsizetype>(0);
  auto confirming = std::make_shared<bool>(false);
  auto boxesBeforeStart = std::make_shared<int>(-1);
  QObject::connect(driver, &QTimer::timeout, driver,
                   [phase, next, confirming, boxesBeforeStart, keys, examinee, runs, receiver] {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    if (!isFormLoaded<frmInput>() || !isFormLoaded<frmMain>()) return;
    auto& entry = formInstance<frmInput>();
    auto& typing = formInstance<frmMain>();
    // The result window: once its deliveries have ended, Continue (the question is answered OK).
    if (isFormLoaded<frmMsg>() && formInstance<frmMsg>().visible()) {
      const bool delivering = (isFormLoaded<frmProcess>() && formInstance<frmProcess>().visible()) ||
                              (isFormLoaded<frmClient>() && formInstance<frmClient>().visible());
      if (delivering || *confirming) return;
      *confirming = true;
      auto& msg = formInstance<frmMsg>();
      QTimer::singleShot(0, &msg, [&msg, confirming] {
        msg.Command1.click();
        *confirming = false;
      });
      return;
    }
    switch (*phase) {
      case 0:
        if (!entry.visible()) return;
        *phase = 1;
        if (examinee.size() == 5) {
          typeInto(entry.Text1, examinee[0]);
          typeInto(entry.Text2, examinee[1]);
          typeInto(entry.Text4, examinee[2]);
          typeInto(entry.Text5, examinee[3]);
          typeInto(entry.Text6, examinee[4]);
        }
        if (!receiver.isEmpty()) {
          typing.SetSaveServer1 = receiver.section(u':', 0, 0);
          if (entry.Check6.value() != 1) typeInto(entry.Check6, QStringLiteral(" "));
        }
        if (entry.Check6.value() == 1 && typing.SetSaveServer1.isEmpty()) typeInto(entry.Check6, QStringLiteral(" "));
        if (qEnvironmentVariableIsSet("KEYTEST_TEST_SAVEFOLDER")) {
          // As the destination dialog keeps a folder it accepted: with its final separator.
          QString folder = qEnvironmentVariable("KEYTEST_TEST_SAVEFOLDER");
          if (!folder.endsWith(u'/')) folder += u'/';
          typing.SetSavePath1 = folder;
          if (entry.Check5.value() == 0) typeInto(entry.Check5, QStringLiteral(" "));
        }
        // A modal window opened from inside this tick would stop the drive's own ticks.
        QTimer::singleShot(0, &entry, [&entry, boxesBeforeStart] {
          *boxesBeforeStart = prompter.shown;
          entry.cmdStart.click();
        });
        return;
      case 1: {
        if (!isFormLoaded<FrmTest>() || !formInstance<FrmTest>().visible()) {
          // A start refused with a message leaves the entry window up: the session ends
          // by its exit button.
          const bool linking = isFormLoaded<frmProcess>() && formInstance<frmProcess>().visible();
          if (*boxesBeforeStart >= 0 && prompter.shown > *boxesBeforeStart && entry.visible() && !linking) {
            *phase = 4;
            QTimer::singleShot(0, &entry, [&entry] { entry.Command1.click(); });
          }
          return;
        }
        auto& check = formInstance<FrmTest>();
        *phase = 2;
        // The test's time starts behind this box; from here until the script is typed the
        // clock only moves with the keys, each by what a tick takes when the machine keeps
        // up, so a busy machine that delays the ticks cannot end the test under the drive.
        // The typing window counts its time in timer ticks: those wait too.
        clock.hold(true);
        typeInto(check.ABCDEFGHIJ, QStringLiteral("a"));
        QTimer::singleShot(0, &check, [&check] { check.cmdOk.click(); });
        return;
      }
      case 2:
        if (!typing.visible() || !typing.Timer1.enabled()) return;
        if (*next >= keys.size()) {
          *phase = 3;
          clock.release();
          return;
        }
        // A later run has no input-mode check: the clock waits for its keys from the first.
        if (*next == 0) clock.hold(true);
        clock.step(kTickMs * clock.speed());
        if (!typing.RichTextBox1.hasFocus()) typing.RichTextBox1.setFocus();
        sendKey(typing.RichTextBox1.editor(), keys.at((*next)++));
        return;
      case 3:
        if (!entry.visible() || typing.TestTime < 2) return;
        if (typing.TestTime <= runs) {
          // The next run: the entry window keeps the examinee's fields.
          *phase = 2;
          *next = 0;
          QTimer::singleShot(0, &entry, [&entry] { entry.cmdStart.click(); });
          return;
        }
        *phase = 4;
        QTimer::singleShot(0, &entry, [&entry] { entry.Command1.click(); });
        return;
      default:
        // After No on the exit question the entry window stays; its exit is pressed again.
        if (prompter.exitNoGiven && entry.visible()) {
          prompter.exitNoGiven = false;
          QTimer::singleShot(0, &entry, [&entry] { entry.Command1.click(); });
          return;
        }
        // The total-score screen and the closing dialog are left by their buttons.
        if (isFormLoaded<keytest::Display>() && formInstance<keytest::Display>().visible()) {
          QTimer::singleShot(0, [] { formInstance<keytest::Display>().Command1.click(); });
        } else if (isFormLoaded<FrmEnd>() && formInstance<FrmEnd>().visible()) {
          QTimer::singleShot(0, [] { formInstance<FrmEnd>().Command1.click(); });
        }
        return;
    }
  });
  driver->start(kTickMs);
  return true;
}

}  // namespace keytest::testdrive
