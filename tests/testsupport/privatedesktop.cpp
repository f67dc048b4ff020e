/*
 * Starts a test's own throw-away desktop processes and ties their lifetime to the object. The
 * constructor first checks that each needed program is on PATH. If any is lacking, it only fills
 * missing_ and starts nothing. Otherwise it starts dbus-daemon, then either Xvfb followed by
 * fcitx5, or ibus-daemon; each step runs only when the one before it succeeded, and a failing step
 * records its reason in failure_. The daemons run with environment(), which points them at the
 * private bus, display and home. The destructor stops them in the reverse order of starting.
 */
#include "testsupport/privatedesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace testsupport {
namespace {
// A daemon on a fresh home needs a moment to come up; an answer ends the wait at once.
constexpr int kStartMs = 15000;

// Reads standard output until a newline arrives, the process stops running or the single kStartMs
// deadline runs out, then returns the text before the first newline, trimmed.
QString firstLine(QProcess& p) {
  QDeadlineTimer deadline(kStartMs);
  QByteArray out;
  if (!p.waitForStarted(kStartMs)) return {};
  while (!out.contains('\n') && !deadline.hasExpired() && p.state() == QProcess::Running) {
    // The wait is bounded by the time left on the shared deadline, so several short reads together
    // never exceed kStartMs; each return loops back to recheck for a newline.
    p.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    out += p.readAllStandardOutput();
  }
  return QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

// Does nothing for a null or already ended process; otherwise asks it to end, allows 3 s, then
// kills it and waits at most 1 s more.
void stop(std::unique_ptr<QProcess>& p) {
  if (!p || p->state() == QProcess::NotRunning) return;
  p->terminate();
  if (!p->waitForFinished(3000)) {
    p->kill();
    p->waitForFinished(1000);
  }
}
}  // namespace

PrivateDesktop::PrivateDesktop(Framework framework) {
  QStringList tools = {QStringLiteral("dbus-daemon")};
  // fcitx5 needs an X display here, so Xvfb is checked up front too.
  if (framework == Framework::Fcitx) tools << QStringLiteral("Xvfb") << QStringLiteral("fcitx5");
  if (framework == Framework::Ibus) tools << QStringLiteral("ibus-daemon");
  QStringList lacking;
  for (const QString& t : tools)
    if (QStandardPaths::findExecutable(t).isEmpty()) lacking << t;
  // Both missing_ and failure_ can be read after this; with tools lacking, failure_ stays empty
  // and missing_ reads like "Xvfb, fcitx5".
  if (!lacking.isEmpty()) {
    missing_ = lacking.join(QStringLiteral(", "));
    return;
  }
  if (!startBus()) return;
  // fcitx5 is started only once a display number came back.
  if (framework == Framework::Fcitx && startDisplay()) startFcitx();
  if (framework == Framework::Ibus) startIbus();
}

// The input-method daemons go first, then the X server and bus they were using.
PrivateDesktop::~PrivateDesktop() {
  stop(ibus_);
  stop(fcitx_);
  stop(x_);
  stop(bus_);
}

// --nofork keeps the daemon as the QProcess child so stop() can end it, and --print-address=1
// writes the address to standard output for firstLine.
bool PrivateDesktop::startBus() {
  bus_ = std::make_unique<QProcess>();
  bus_->setStandardErrorFile(QProcess::nullDevice());
  // The usual session set-up, so a service the bus could start on request is there too.
  bus_->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
  address_ = firstLine(*bus_);
  if (address_.isEmpty()) failure_ = QStringLiteral("dbus-daemon gave no address");
  return failure_.isEmpty();
}

bool PrivateDesktop::startDisplay() {
  x_ = std::make_unique<QProcess>();
  x_->setStandardErrorFile(QProcess::nullDevice());
  // The server picks a free display and writes its number to standard output.
  x_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("1024x768x24")});
  const QString number = firstLine(*x_);
  if (number.isEmpty()) failure_ = QStringLiteral("Xvfb gave no display");
  display_ = QLatin1Char(':') + number;
  return failure_.isEmpty();
}

// Bus, display, home and XDG folders all point into the test's own places; the removed variables
// could otherwise lead a daemon to the session of the user running the tests.
QProcessEnvironment PrivateDesktop::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
  if (!display_.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("HOME"), home_.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.file(QStringLiteral(".config")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.file(QStringLiteral(".cache")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home_.file(QStringLiteral(".local/share")));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.remove(QStringLiteral("IBUS_ADDRESS"));
  return env;
}

bool PrivateDesktop::startFcitx() {
  fcitx_ = std::make_unique<QProcess>();
  fcitx_->setProcessEnvironment(environment());
  fcitx_->setStandardOutputFile(QProcess::nullDevice());
  fcitx_->setStandardErrorFile(QProcess::nullDevice());
  fcitx_->start(QStringLiteral("fcitx5"), {QStringLiteral("--disable=wayland,waylandim")});
  fcitx_->waitForStarted(kStartMs);

  // Up once its controller answers.
  const QString name = QStringLiteral("privatedesktop-wait");
  bool up = false;
  {
    // A named connection to the private bus; the block ends this local object before
    // disconnectFromBus releases the name below.
    QDBusConnection bus = QDBusConnection::connectToBus(address_, name);
    QDeadlineTimer deadline(kStartMs);
    while (!up && !deadline.hasExpired() && fcitx_->state() != QProcess::NotRunning) {
      QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                                                      QStringLiteral("org.fcitx.Fcitx.Controller1"),
                                                      QStringLiteral("CurrentInputMethodGroup"));
      // Only the already running fcitx5 may answer; the bus must not start a service to do so.
      m.setAutoStartService(false);
      // Each try waits at most 1000 ms; an error reply counts as not up, and the loop also ends as
      // soon as fcitx5 exits.
      up = bus.call(m, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
      if (!up) QThread::msleep(20);
    }
  }
  QDBusConnection::disconnectFromBus(name);
  if (!up) failure_ = QStringLiteral("fcitx5 did not come up on the private bus");
  return up;
}

bool PrivateDesktop::startIbus() {
  ibus_ = std::make_unique<QProcess>();
  ibus_->setProcessEnvironment(environment());
  ibus_->setStandardOutputFile(QProcess::nullDevice());
  ibus_->setStandardErrorFile(QProcess::nullDevice());
  // Its own process group: on the way out the daemon signals its whole group.
  ibus_->setChildProcessModifier([] { setsid(); });
  // The socket lies in home_, whose short /tmp path leaves room in the socket address.
  const QString address = QStringLiteral("unix:path=") + home_.file(QStringLiteral("ibus-bus"));
  ibus_->start(QStringLiteral("ibus-daemon"),
               {QStringLiteral("--panel=disable"), QStringLiteral("--emoji-extension=disable"),
                QStringLiteral("--config=disable"), QStringLiteral("--cache=none"), QStringLiteral("--address=") + address});
  ibus_->waitForStarted(kStartMs);

  // Up once its bus answers.
  const QString name = QStringLiteral("privatedesktop-wait-ibus");
  bool up = false;
  QDeadlineTimer deadline(kStartMs);
  while (!up && !deadline.hasExpired() && ibus_->state() != QProcess::NotRunning) {
    // Qt hands back an existing connection of the same name, so each try disconnects afterwards to
    // make the next try a fresh connect.
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    up = bus.isConnected();
    QDBusConnection::disconnectFromBus(name);
    if (!up) QThread::msleep(20);
  }
  if (!up) failure_ = QStringLiteral("ibus-daemon did not come up");
  // Set even when the daemon did not come up.
  ibusAddress_ = address;
  return up;
}

}  // namespace testsupport
