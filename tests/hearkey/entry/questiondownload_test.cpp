// The question download with no window at all: the engine against the exam-server double
// on 127.0.0.1, observed only through its signals and state.
#include <QTimer>

#include "entryfixture.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/questiondownload.h"
#include "platform/ui/form.h"
#include "testsupport/netpeers.h"

using namespace entry_test;
using hearkey::QuestionDownload;

namespace {

// Turns text into code page 950 bytes, the encoding the exam-server double decodes each request
// from.
QByteArray cp(const QString& s) { return platform::text::toCp950(s); }

class QuestionDownloadTest : public EntryFixture {
 public:
  ExamServer server;
  QuestionDownload engine;
  // Files the double serves by name; a size request for a name missing here is answered "Not
  // Found".
  QHash<QString, QByteArray> files;
  const QByteArray question = cp(QStringLiteral("　第一段題目\r\n"));
  // What a window would have shown.
  QStringList statuses, traffic;
  QList<bool> busy;
  int hides = 0;

  void SetUp() override {
    // Setting 5951 at 1 would make the double decrypt each request before recording it, so 0 keeps
    // the recorded requests as the plain text the tests compare.
    setUpProgram(QStringLiteral("181,x=0\r\n5951,x=0\r\n"));
    files.insert(QStringLiteral("T001.TXT"), question);
    // The scripted exchange: the subject's question set, the two definition lists, then size and
    // bytes per file; any other request gets silence, which the engine has to outwait.
    server.answer = [this](const QString& r) -> Answer {
      if (r == QLatin1String("GETQUS Qabrul__")) return say("QUSSET T001.TXT");
      if (r == QLatin1String("GETDEF 027 028 029 030 031")) return say("DEFLST 127.0.0.1,21,exam,secret,q");
      if (r == QLatin1String("GETDEF 005")) return say("DEFLST http://127.0.0.1/ad.htm");
      if (r.startsWith(QLatin1String("FILSIZ Qabrul__ "))) {
        // "FILSIZ Qabrul__ " is 6 + 1 + 8 + 1 = 16 characters, so mid(16) leaves just the file
        // name.
        const QString name = r.mid(16);
        return files.contains(name) ? say("FILSIZ " + QByteArray::number(files.value(name).size())) : say("Not Found");
      }
      // The bytes go out as one send; an unknown name yields one empty part.
      if (r.startsWith(QLatin1String("FILBIN Qabrul__ "))) return Answer{{files.value(r.mid(16))}};
      return silence();
    };
    // These lists stand in for a window, so the engine is judged only by what it emits.
    QObject::connect(&engine, &QuestionDownload::statusChanged, [this](const QString& s) { statuses << s; });
    QObject::connect(&engine, &QuestionDownload::trafficAdded, [this](const QString& s) { traffic << s; });
    QObject::connect(&engine, &QuestionDownload::busyChanged, [this](bool b) { busy << b; });
    QObject::connect(&engine, &QuestionDownload::hideRequested, [this] { ++hides; });
    engine.UserSetData = QStringLiteral("4302000001012");  // TCP channel, nothing hides
    engine.in.subject = QStringLiteral("Qabrul__");
    engine.in.serverHost = QStringLiteral("127.0.0.1");
    engine.in.serverPort = QString::number(server.port());
  }

  QString data(const QString& name) const { return dir.file(QStringLiteral("Data/") + name); }
};

TEST_F(QuestionDownloadTest, AssignedDownloadRunsWithoutAnyWindow) {
  engine.runAssigned();
  // The request order is the engine's sequence: question set, definitions, notice address, then
  // size before bytes for the file.
  EXPECT_EQ(server.requests, (QStringList{"GETQUS Qabrul__", "GETDEF 027 028 029 030 031", "GETDEF 005",
                                          "FILSIZ Qabrul__ T001.TXT", "FILBIN Qabrul__ T001.TXT"}));
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001.TXT")), question);
  EXPECT_EQ(engine.questionPath, data(QStringLiteral("T001.TXT")));
  EXPECT_EQ(engine.def.password, QStringLiteral("secret"));
  EXPECT_EQ(engine.noticeAddress, QStringLiteral("http://127.0.0.1/ad.htm"));
  EXPECT_EQ(engine.NetLinkStatus, 0);
  EXPECT_EQ(busy, (QList<bool>{true, false}));
  EXPECT_EQ(statuses.last(), text(10611));
  EXPECT_TRUE(traffic.contains(QStringLiteral("Winsock>T001.TXT")));
  // The password from the definitions reply reaches engine.def but must never appear in the
  // traffic log.
  EXPECT_FALSE(traffic.join('\n').contains(QStringLiteral("secret")));
  EXPECT_EQ(hides, 0);
  EXPECT_FALSE(platform::ui::isFormLoaded<FrmDownload3>());
}

TEST_F(QuestionDownloadTest, FailuresEndTheJobAndLeaveNoFile) {
  struct Case {
    const char* name;
    std::function<void(QuestionDownloadTest&)> arrange;
    bool errorBox = false;  // the failure is told in a box
  };
  const Case cases[] = {
      {"server never answers", [](QuestionDownloadTest& t) { t.server.answer = nullptr; }},
      {"short file then close",
       [](QuestionDownloadTest& t) {
         // Wraps the working exchange and overrides only the file replies: it claims 100 bytes,
         // sends 40, then closes.
         auto exam = t.server.answer;
         t.server.answer = [exam](const QString& r) {
           if (r.startsWith(QLatin1String("FILSIZ"))) return say("FILSIZ 100");
           if (r.startsWith(QLatin1String("FILBIN"))) return Answer{{QByteArray(40, 'x')}, 0, true};
           return exam(r);
         };
       }},
      {"port is no number", [](QuestionDownloadTest& t) { t.engine.in.serverPort = QStringLiteral("x"); }, true},
  };
  // Every case runs on the same engine and folder, so the previous case's results must not leak
  // into the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved here and restored after the checks, so each case starts from the working exchange
    // rather than from the previous case's override.
    const auto exam = server.answer;
    busy.clear();
    c.arrange(*this);
    // Only the bad-port case shows a box, so only it queues an OK for the scripted prompter.
    if (c.errorBox) prompter.answer(platform::sys::Msg::AnsOk);
    engine.runAssigned();
    // 5 marks a failed job, as 0 marks the successful one in the other tests.
    EXPECT_EQ(engine.NetLinkStatus, 5);
    EXPECT_EQ(engine.questionPath, QString());
    EXPECT_EQ(statuses.last(), text(10612));
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_FALSE(busy.last());  // the buttons come back
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("Data"))).isEmpty());
    server.answer = exam;
    // The bad-port case overwrote the port, so it is set back for the next case.
    engine.in.serverPort = QString::number(server.port());
  }
}

TEST_F(QuestionDownloadTest, BackgroundJobFetchesTheAudioPartsAndAsksToHide) {
  files.insert(QStringLiteral("T001-01.wma"), "RIFF1");
  files.insert(QStringLiteral("T001-02.wma"), "RIFF2");
  engine.runAssigned();
  ASSERT_EQ(engine.NetLinkStatus, 0);
  // The job must first succeed through runAssigned before activate is called with UserSw set to 7.
  engine.UserSw = 7;
  engine.activate();
  clock.pump(100, {});
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001-01.wma")), QByteArray("RIFF1"));
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001-02.wma")), QByteArray("RIFF2"));
  // Only two parts exist, yet exactly 40 size queries for T001- names are expected.
  EXPECT_EQ(server.requests.filter(QStringLiteral("FILSIZ Qabrul__ T001-")).size(), 40);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(engine.NetLinkStatus, 0);
  EXPECT_FALSE(busy.last());
}

}  // namespace
