#pragma once
// A program folder with the shipped settings file, a clock that lets real 127.0.0.1 peers
// answer while it passes waits in moments, scripted prompts, recorded URL opens and beeps,
// and a stand-in for the exam server that speaks the question-download exchange.
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "shared/settings/cipher.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace entry_test {

// The fake clock, but each step of a wait first lets the event loop run until it has been
// quiet for a few real milliseconds, so a peer on 127.0.0.1 that answers at once is heard
// before the waited time passes. A silent peer costs a fraction of a real second per 20 s.
class PacedClock : public testsupport::FakeClock {
 public:
  void pump(int ms, const std::function<bool()>& done) override {
    const qint64 end = monotonicMs() + ms;
    for (;;) {
      QElapsedTimer quiet;
      quiet.start();
      while (quiet.elapsed() < 3) {
        if (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) quiet.restart();
        if (done && done()) return;
      }
      if (monotonicMs() >= end) return;
      advance(std::min<qint64>(200, end - monotonicMs()));
    }
  }
};

// What the exam-server double sends for one request.
struct Answer {
  QList<QByteArray> parts;  // each part one send; none: silence
  int pauseMs = 0;          // real milliseconds between parts (a split reply)
  bool close = false;       // close the connection after the last part
};

class ExamServer : public QObject {
 public:
  ExamServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++connections;
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
          const QByteArray bytes = s->readAll();
          raw << bytes;
          QString text = platform::text::fromCp950(bytes);
          if (SystemIni::AutoSetTing(5951).toNumber() == 1) text = encryption::DecryptText(text);
          requests << text;
          if (!answer) return;
          reply(s, answer(text), 0);
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }

  std::function<Answer(const QString& request)> answer;
  QStringList requests;
  QList<QByteArray> raw;
  int connections = 0;

 private:
  void reply(QTcpSocket* s, Answer a, int index) {
    if (index >= a.parts.size()) {
      if (a.close) s->disconnectFromHost();
      return;
    }
    s->write(a.parts[index]);
    s->flush();
    if (index + 1 >= a.parts.size() && !a.close) return;
    if (a.pauseMs > 0) {
      QTimer::singleShot(a.pauseMs, s, [this, s, a, index] { reply(s, a, index + 1); });
    } else {
      reply(s, a, index + 1);
    }
  }
  QTcpServer server_;
};

inline Answer say(const QByteArray& text) { return Answer{{text}}; }
inline Answer silence() { return Answer{}; }

class EntryFixture : public ::testing::Test {
 protected:
  PacedClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  platform::sys::ProcessHooks hooks;
  QStringList opened;
  int beeps = 0;

  // The shipped settings file when there is one, then `extra` settings lines.
  void setUpProgram(const QString& extra = {}) {
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    QByteArray ini;
    QFile shipped(QStringLiteral(HK_DIST_DIR "/hearkey.Ini"));
    if (shipped.open(QIODevice::ReadOnly)) ini = shipped.readAll();
    ini += "\r\n" + platform::text::toCp950(extra);
    dir.write(QStringLiteral("hearkey.Ini"), ini);
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::OptReturnProgram(QString());
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    hooks.open = [this](const QString& a) {
      opened << a;
      return true;
    };
    hooks.start = [](const QString&, const QStringList&) { return true; };
    hooks.beep = [this] { ++beeps; };
    platform::sys::setProcessHooks(&hooks);
  }

  void TearDown() override {
    platform::ui::resetForms();
    platform::sys::setProcessHooks(nullptr);
    platform::fs::setAppPath(QString());
  }

  QString text(int key) const { return SystemIni::text(static_cast<std::int16_t>(key)); }
  // Files of the program folder outside Data and the settings and log files.
  QStringList strayFiles() const {
    QStringList out;
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (f != QLatin1String("Data") && f != QLatin1String("hearkey.Ini") && f != QLatin1String("JexError.Txt"))
        out << f;
    }
    return out;
  }
};

}  // namespace entry_test
