/*
 * Turns environment variables into a scripted run of the launcher. A set
 * REGDESK_TEST_QUIT_AFTER_PAINT installs only a paint hook on the splash or registration window.
 * Otherwise the REGDESK_TEST_FIELDS file is read into field pairs, a fast clock and a prompter
 * that answers OK are installed, and a 20 ms poll drives the registration window: its first
 * visible tick fills the window, and a later tick presses Command2 and ends the program. The
 * return value says whether anything was installed.
 */
#include "regdesk/testdrive/testdrive.h"

#include <QCoreApplication>
#include <QHash>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "platform/ui/form.h"
#include "regdesk/registration.h"
#include "regdesk/startwindows.h"
#include "testsupport/fastclock.h"
#include "testsupport/quitafterpaint.h"

namespace regdesk::testdrive {

namespace {

class OkPrompter : public platform::sys::Prompter {
 public:
  int message(const QString& prompt, int, const QString&) override {
    QString line = prompt;
    // CR LF becomes "|" so a message of several lines stays one "BOX:" line; the flush gets it out
    // before the program ends.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    std::fprintf(stderr, "BOX:%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    return platform::sys::Msg::AnsOk;
  }
  std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override {
    // Taking the default text means an input box never holds up the run.
    return defaultText;
  }
};

// The first item that starts with the value wins, so "2" on items "2010", "2011" picks "2010";
// with no match the value is typed into the box as it stands.
void choose(platform::ui::ComboBox& box, const QString& value) {
  for (int i = 0; i < box.listCount(); ++i) {
    if (box.list(i).startsWith(value)) {
      box.setListIndex(i);
      return;
    }
  }
  box.setText(value);
}

void fill(frmInput& w, const QHash<QString, QString>& f) {
  // Text boxes are always set, to an empty string when the field is absent; combo boxes below are
  // only touched when their key is present, so they otherwise keep the window's own choice.
  w.T[1].setText(f.value(QStringLiteral("name")));
  if (f.contains(QStringLiteral("year"))) choose(w.T2C1, f.value(QStringLiteral("year")));
  if (f.contains(QStringLiteral("month"))) choose(w.T2C2, f.value(QStringLiteral("month")));
  if (f.contains(QStringLiteral("day"))) choose(w.T2C3, f.value(QStringLiteral("day")));
  w.T[3].setText(f.value(QStringLiteral("id")));
  w.T[4].setText(f.value(QStringLiteral("school")));
  if (f.contains(QStringLiteral("group"))) choose(w.T4C1, f.value(QStringLiteral("group")));
  if (f.contains(QStringLiteral("grade"))) choose(w.T4C2, f.value(QStringLiteral("grade")));
  if (f.contains(QStringLiteral("class"))) choose(w.T4C3, f.value(QStringLiteral("class")));
  w.T[5].setText(f.value(QStringLiteral("seat")));
  w.T[6].setText(f.value(QStringLiteral("email")));
  if (f.contains(QStringLiteral("gender"))) choose(w.T4C4, f.value(QStringLiteral("gender")));
  if (f.contains(QStringLiteral("ime"))) w.T10C.setText(f.value(QStringLiteral("ime")));
}

}  // namespace

bool installTestDrive() {
  // The paint hook wins over a fields file: it returns before any clock or prompter is installed.
  if (qEnvironmentVariableIsSet("REGDESK_TEST_QUIT_AFTER_PAINT")) {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    if (qEnvironmentVariable("REGDESK_TEST_QUIT_AFTER_PAINT") == QStringLiteral("registration")) {
      testsupport::QuitAfterPaint::install(
          []() -> QWidget* { return isFormLoaded<frmInput>() ? &formInstance<frmInput>() : nullptr; },
          QStringLiteral("regdesk-registration-window.png"));
    } else {
      testsupport::QuitAfterPaint::install(
          []() -> QWidget* { return isFormLoaded<frmSplash>() ? &formInstance<frmSplash>() : nullptr; },
          QStringLiteral("regdesk-first-window.png"));
    }
    return true;
  }
  const QString file = qEnvironmentVariable("REGDESK_TEST_FIELDS");
  if (file.isEmpty()) return false;
  QByteArray bytes;
  platform::fs::readFile(file, bytes);
  QHash<QString, QString> fields;
  for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
    const qsizetype eq = line.indexOf(u'=');
    // A line with no "=" or one starting with "=" is skipped; a repeated key keeps its last value,
    // because insert replaces.
    if (eq > 0) fields.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  const int speed = qEnvironmentVariableIsSet("REGDESK_TEST_SPEED") ? qEnvironmentVariableIntValue("REGDESK_TEST_SPEED") : 10;
  // Static, because only their addresses go to the platform and they must outlive this call.
  static testsupport::FastClock clock(speed);
  platform::sys::setClock(&clock);
  static OkPrompter prompter;
  platform::sys::setPrompter(&prompter);
  if (qEnvironmentVariableIsSet("REGDESK_TEST_PORT")) frmInput::setReceiverPort(qEnvironmentVariableIntValue("REGDESK_TEST_PORT"));

  auto* poll = new QTimer(qApp);
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, fields] {
    using platform::ui::formInstance;
    // Static locals keep the fill flag and start time from one tick to the next.
    static bool filled = false;
    // The receiver's answer comes from another process; on a busy machine it may take real
    // seconds, whatever the program's fast clock says.
    static QElapsedTimer shownAt;
    if (!platform::ui::isFormLoaded<frmInput>()) return;
    frmInput& w = formInstance<frmInput>();
    if (!w.visible()) return;
    // The first visible tick only fills; the click waits at least one more 20 ms tick.
    if (!filled) {
      fill(w, fields);
      filled = true;
      shownAt.start();
      return;
    }
    const bool waitingForReceiver = w.chkSave[2].value() == 1 && !w.IPSave;
    // While chkSave[2] is 1 and IPSave is not yet set, the click waits, but for no more than 20000
    // ms of real time.
    if (waitingForReceiver && shownAt.elapsed() < 20000) return;
    // Stopping first keeps a later tick from clicking a second time.
    poll->stop();
    w.Command2.click();
    platform::ui::endProgram(0);
  });
  poll->start();
  return true;
}

}  // namespace regdesk::testdrive
