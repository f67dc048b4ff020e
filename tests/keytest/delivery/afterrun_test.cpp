// What follows a scored run, through the real hand-off: the result window with one delivery
// per showing (launcher mode through the upload window, stand-alone through the destination
// dialog, the score page over HTTP), then the result and record files with their copies and
// the disk-error boxes, then the printout; and the entry window's destination dialog and
// link tests.
#include <QTimer>

#include <functional>

#include "keytest/delivery/afterrun.h"
#include "keytest/delivery/destinationdialog.h"
#include "keytest/delivery/resultwindow.h"
#include "keytest/delivery/uploadclient.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/results/delivery.h"
#include "keytest/typing/background.h"
#include "platform/fs/drives.h"
#include "platform/print/printer.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"
#include "testsupport/smalldisk.h"
#include "typingfixture.h"

namespace {

using keytest::frmInput;
using keytest::frmMain;
using keytest::frmMsg;
using platform::ui::formInstance;
using platform::ui::isFormLoaded;
namespace Msg = platform::sys::Msg;

const QString kResultName = QStringLiteral("A123456789'王小明.S01");
const QString kRecordName = QStringLiteral("A123456789'王小明'01.sco");

QString fileText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return platform::text::fromCp950(f.readAll());
}

class AfterRun : public keytest_test::KeytestFixture {
 protected:
  testsupport::TempFolder store;
  QTimer desk;  // the examinee and the clock while the windows wait
  int showings = 0;
  std::vector<int> afterContinue;  // answers for the boxes that follow the result window

  void SetUp() override {
    KeytestFixture::SetUp();
    platform::sys::setUserSettingsFolder(store.path());
    platform::print::setSystemPrinterAllowed(false);
    keytest::installAfterRun();
    auto& m = formInstance<frmMain>();
    m.nowdir = dir.path() + u'/';
    m.YourName = QStringLiteral("王小明");
    m.YourNo = QStringLiteral("A123456789");
    m.YourBirth = QStringLiteral("1990/5/17");
    auto& in = formInstance<frmInput>();
    in.Text3.setText(QStringLiteral("1"));
    for (auto* box : {&in.Check1, &in.Check4, &in.Check5, &in.Check6, &in.Check7}) box->setValue(0);
    // While a delivery waits the clock moves on in small steps (a peer on 127.0.0.1 answers
    // long before the next tick); the result window is confirmed once its deliveries end.
    QObject::connect(&desk, &QTimer::timeout, [this] {
      static bool busy = false;
      if (busy) return;
      busy = true;
      const bool waiting = (isFormLoaded<keytest::frmProcess>() && formInstance<keytest::frmProcess>().isModalShown()) ||
                           (isFormLoaded<keytest::frmClient>() && formInstance<keytest::frmClient>().visible());
      if (waiting) {
        clock.advance(100);
      } else if (isFormLoaded<frmMsg>() && formInstance<frmMsg>().isModalShown()) {
        ++showings;
        prompter.answer(Msg::AnsOk);
        for (int a : afterContinue) prompter.answer(a);
        afterContinue.clear();
        formInstance<frmMsg>().Command1.click();
      }
      busy = false;
    });
    desk.start(2);
  }
  void TearDown() override {
    desk.stop();
    keytest::runScored = {};
    frmInput::destinationDialog = {};
    frmInput::linkTest = {};
    frmInput::inputModePassed = {};
    keytest::setReceiverPort(keytest::LinkExchange::kReceiverPort);
    KeytestFixture::TearDown();
    platform::sys::setUserSettingsFolder(QString());
  }

  // A one-minute run typed as "The first line." against two model lines, scored and handed on.
  void scoreRun(int runNumber = 1) {
    keytest::FinishedRun run;
    run.runNumber = runNumber;
    run.typedText = QStringLiteral("The first line.\r\nThe secnd line.");
    run.modelLines = {QStringLiteral("The first line."), QStringLiteral("The second line.")};
    run.questionFile = QStringLiteral("E001.TXT");
    run.testMinutes = 1;
    run.usedMinutes = 1;
    auto& m = formInstance<frmMain>();
    m.TestTime = runNumber;
    keytest::scoreAndHandOn(m, run);
  }
  void tick(std::initializer_list<platform::ui::CheckBox*> boxes) {
    for (auto* b : boxes) b->setValue(1);
  }
  // The score page answers the query of each run with its text of success (served before
  // the result window asks for it).
  void answerScorePages(testsupport::HttpPeer& web) {
    keytest::runScored = [&web, showAndSave = keytest::runScored](frmMain& m, const keytest::ScoredRun& s) {
      const QString url = keytest::webScoreQuery(
          m.SetSaveWWW, keytest::runValues(s, formInstance<frmInput>().Text3.text()), keytest::currentExaminee());
      web.serve(url.mid(url.indexOf(QStringLiteral("/s/"))), platform::text::toCp950(QStringLiteral("<p>資料更新成功</p>")));
      showAndSave(m, s);
    };
  }
  frmInput& in() { return formInstance<frmInput>(); }
  frmMain& main() { return formInstance<frmMain>(); }
};

TEST_F(AfterRun, StandAloneRunIsShownWrittenAndDeliveredOncePerShowing) {
  testsupport::TcpPeer receiver;
  receiver.send("101").expectAny().send("Complete");
  testsupport::HttpPeer web;
  keytest::setReceiverPort(receiver.port());
  main().SetSaveServer1 = receiver.host();
  main().SetSaveWWW = web.url(QStringLiteral("/s/"));
  tick({&in().Check6, &in().Check7});
  // The page the score query must ask for, byte for byte: every value percent-encoded
  // from its code page 950 bytes ("王小明" is A4FD A470 A9FA).
  const QString query = QStringLiteral(
      "/s/PhysicExm.asp?exmID=Wexlot__&exmSubject=%AD%5E%A4%E5%A5%B4%A6r%C0%CB%A9w&TestFile=E001.TXT"
      "&YourName=%A4%FD%A4p%A9%FA&YourNo=1990%2F5%2F17&YourID=A123456789&totDavuz=0&CDavuz=");
  answerScorePages(web);
  scoreRun();
  ASSERT_EQ(showings, 1);
  ASSERT_EQ(receiver.connections(), 1);
  ASSERT_EQ(web.requests().size(), 1);
  EXPECT_TRUE(web.requests().first().startsWith(query)) << web.requests().first().toStdString();
  EXPECT_TRUE(web.requests().first().contains(QStringLiteral("&useTime=01%3A00&TestTime=1&isFraud=%A7_&stTimes=1&")))
      << web.requests().first().toStdString();

  // The files by field: the result text, and the record the receiver got (its date and
  // time taken a moment later).
  EXPECT_EQ(fileText(dir.file(kResultName)), formInstance<frmMsg>().Text1.text() + QStringLiteral("\r\n"));
  // Every line of the result text ends with CR LF, and the file adds one more.
  EXPECT_TRUE(fileText(dir.file(kResultName)).endsWith(QStringLiteral(")\r\n\r\n")))
      << fileText(dir.file(kResultName)).right(40).toStdString();
  const QStringList record = fileText(dir.file(kRecordName)).chopped(2).split(u'|');
  const QStringList sent = platform::text::fromCp950(receiver.received(0)).split(u'|');
  ASSERT_EQ(record.size(), 19);
  ASSERT_EQ(sent.size(), 19);
  EXPECT_EQ(record.mid(0, 18), sent.mid(0, 18));
  EXPECT_EQ(record.mid(0, 16),
            (QStringList{"Wexlot__", "英文打字檢定", "E001.TXT", "王小明", "A123456789", "1990/5/17", "0",
                         record[7], "01:00", "1", "否", "1", record[12], record[13], record[14], record[15]}));
  EXPECT_TRUE(formInstance<frmMsg>().Text1.text().contains(QStringLiteral("王小明")));
  EXPECT_FALSE(formInstance<keytest::frmProcess>().visible());
  EXPECT_FALSE(formInstance<frmMsg>().receiverDelivered());

  // The next run's showing delivers again.
  scoreRun(2);
  EXPECT_EQ(receiver.connections(), 2);
  EXPECT_EQ(web.requests().size(), 2);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("A123456789'王小明'02.sco"))));
}

TEST_F(AfterRun, RefusedReceiverAsksAndNoTellsTheFailureButTheFilesAreWritten) {
  keytest::setReceiverPort(testsupport::unusedPort());
  main().SetSaveServer1 = QStringLiteral("127.0.0.1");
  tick({&in().Check6});
  prompter.answer(Msg::AnsNo);  // try again?
  prompter.answer(Msg::AnsOk);  // the failure
  scoreRun();
  EXPECT_EQ(prompter.texts().mid(0, 2),
            (QStringList{"無法與主機連線，是否重試?",
                         "測驗主機IP位址連線失敗，請變更成績儲存路徑，或將主機及參數檔案設定好再繼續..."}));
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(QFile::exists(dir.file(kRecordName)));
}

TEST_F(AfterRun, LauncherModeUploadsTheTwentySixFieldRecordThroughTheUploadWindow) {
  main().xx3 = 1;
  for (int i = 1; i <= 9; ++i)
    platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L%1").arg(i),
                                   QStringLiteral("v%1").arg(i));
  testsupport::TcpPeer receiver;
  receiver.expectAny().send("Complete").close();
  keytest::setReceiverPort(receiver.port());
  main().SetSaveServer1 = receiver.host();
  tick({&in().Check6});
  scoreRun();
  ASSERT_EQ(receiver.connections(), 1);
  auto& client = formInstance<keytest::frmClient>();
  EXPECT_FALSE(client.visible());
  EXPECT_EQ(client.List1.listCount(), 26);
  const QString line = fileText(dir.file(kRecordName));
  ASSERT_TRUE(line.endsWith(QStringLiteral("|否|English (American)|\r\n"))) << line.toStdString();
  const QStringList record = line.chopped(3).split(u'|');
  const QStringList sent = platform::text::fromCp950(receiver.received(0)).chopped(1).split(u'|');
  ASSERT_EQ(record.size(), 26);
  EXPECT_EQ(record.mid(0, 21), sent.mid(0, 21));
  EXPECT_EQ(record.mid(0, 14), (QStringList{"Wexlot__", "英文打字檢定", "E001.TXT", "v1", "v2", "v3", "v4", "v5", "v6",
                                            "v7", "v8", "v9", "01:00", "1"}));
  EXPECT_EQ(record[20], QStringLiteral("1"));  // answer minutes as typed
  EXPECT_TRUE(prompter.prompts().size() == 1) << prompter.texts().join(u'\n').toStdString();  // the continue question
}

TEST_F(AfterRun, CopiesAndDiskErrorsByFaultInjection) {
  RUN_IN_MOUNT_NAMESPACE();
  struct Case {
    const char* what;
    bool readOnly;
    std::vector<int> answers;  // OK or Cancel, one per box
    QString box;
    bool resultCopied, recordCopied;
  } cases[] = {
      {"full disk, cancel", false, {Msg::AnsCancel}, QStringLiteral("磁碟己滿,請插入一塊新的磁片，確定儲存請按下「確定」鈕？"),
       false, false},
      {"full disk, OK twice retries, the third skips", false, {Msg::AnsOk, Msg::AnsOk, Msg::AnsOk, Msg::AnsOk},
       QStringLiteral("磁碟己滿,請插入一塊新的磁片，確定儲存請按下「確定」鈕？"), false, false},
      {"read-only folder, cancel", true, {Msg::AnsCancel},
       QStringLiteral("寫到有防寫保護的磁碟，或存取了遭鎖住的檔案；請重新檢查，確定儲存請按下「確定」鈕？"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder mountPoint;
    testsupport::SmallDisk disk(mountPoint.file(QStringLiteral("disk")), 256);
    REQUIRE_SMALL_DISK(disk);
    ASSERT_TRUE(c.readOnly ? disk.setReadOnly(true) : disk.fill());
    main().SetSavePath1 = disk.path() + u'/';
    tick({&in().Check5});
    prompter.clear();
    afterContinue = c.answers;
    scoreRun();
    const QStringList boxes = prompter.texts().mid(1);  // after the continue question
    ASSERT_EQ(boxes.size(), static_cast<int>(c.answers.size()));
    for (const QString& b : boxes) EXPECT_EQ(b, c.box);
    // The program folder's files are written before any copy.
    EXPECT_TRUE(QFile::exists(dir.file(kResultName)));
    EXPECT_TRUE(QFile::exists(dir.file(kRecordName)));
    EXPECT_EQ(QFile::exists(disk.path() + u'/' + kResultName), c.resultCopied);
    EXPECT_EQ(QFile::exists(disk.path() + QStringLiteral("/12'") + kRecordName), c.recordCopied);
    if (c.readOnly) disk.setReadOnly(false);
    else disk.unfill();
  }
}

TEST_F(AfterRun, FolderCopiesAndThePrintoutWithoutAPrinter) {
  testsupport::TempFolder save;
  main().SetSavePath1 = save.path() + u'/';
  tick({&in().Check5, &in().Check1});
  scoreRun();
  EXPECT_EQ(fileText(save.file(kResultName)), fileText(dir.file(kResultName)));
  EXPECT_EQ(fileText(save.file(QStringLiteral("12'") + kRecordName)), fileText(dir.file(kRecordName)));
  // No printer here: the pages go to a PDF beside the result file.
  QFile pdf(dir.file(kResultName + QStringLiteral(".pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// A registered name longer than a file name may be: every file of the run and each copy is
// written under the cut name, and the texts and records keep the whole name.
TEST_F(AfterRun, LongNameWritesEveryFileOfTheRunAndItsCopies) {
  const QString some = QStringLiteral("王小明陳大文李美玲張志豪林");
  QString name;
  while (name.size() < 90) name += some;
  name.truncate(90);
  main().YourName = name;
  testsupport::TempFolder floppy, save;
  platform::fs::setDriveFolder(u'A', floppy.path().chopped(1));
  main().SetSavePath1 = save.path();
  tick({&in().Check1, &in().Check4, &in().Check5});
  scoreRun();
  platform::fs::setDriveFolder(u'A', QString());
  EXPECT_EQ(prompter.texts(), QStringList{"確定已記錄成績?"});  // no disk-error box

  auto filesIn = [](const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files);
  };
  const QStringList result = filesIn(dir.path(), QStringLiteral("A123456789'*.S01"));
  const QStringList record = filesIn(dir.path(), QStringLiteral("A123456789'*'01.sco"));
  ASSERT_EQ(result.size(), 1);
  ASSERT_EQ(record.size(), 1);
  const QString cut = result[0].mid(11).chopped(4);
  EXPECT_TRUE(name.startsWith(cut));
  EXPECT_GT(cut.size(), 70);
  EXPECT_TRUE(fileText(dir.file(result[0])).startsWith(QStringLiteral("姓　　名:") + name + QStringLiteral("\r\n")));
  EXPECT_EQ(fileText(dir.file(record[0])).split(u'|').value(3), name);
  EXPECT_EQ(filesIn(dir.path(), QStringLiteral("E*'作答暫存01.TMP")).size(), 1);
  EXPECT_EQ(filesIn(dir.path(), QStringLiteral("A123456789'*.S01.pdf")).size(), 1);
  EXPECT_EQ(filesIn(floppy.path(), QStringLiteral("*'") + result[0]).size(), 1);
  EXPECT_EQ(fileText(floppy.file(QStringLiteral("12'") + record[0])), fileText(dir.file(record[0])));
  EXPECT_EQ(fileText(save.file(result[0])), fileText(dir.file(result[0])));
  EXPECT_EQ(fileText(save.file(QStringLiteral("12'") + record[0])), fileText(dir.file(record[0])));
}

TEST_F(AfterRun, PrinterErrorsAreToldOnlyForTheGeneralError) {
  const QString unwritable = dir.file(QStringLiteral("missing/folder/x.pdf"));
  keytest::prnFile(QStringLiteral("text"), unwritable);  // printing not asked for
  EXPECT_TRUE(prompter.prompts().isEmpty());
  tick({&in().Check1});
  prompter.answer(Msg::AnsOk);
  keytest::prnFile(QStringLiteral("text"), unwritable);
  EXPECT_EQ(prompter.texts(), QStringList{"印表機錯誤 482"});
  EXPECT_EQ(prompter.prompts().first().style, Msg::Ok | Msg::Exclamation);
  // No printer and nowhere for the pages (484): printing ends without a word.
  keytest::prnFile(QStringLiteral("text"), QString());
  EXPECT_EQ(prompter.texts(), QStringList{"印表機錯誤 482"});
}

TEST_F(AfterRun, DestinationDialogChecksWhatItAccepts) {
  auto& dialog = formInstance<keytest::digPath>();
  const QString folder = QDir(dir.path()).absolutePath();
  dir.write(QStringLiteral("kept.txt"), "x");
  struct Case {
    int kind;
    QString typed;
    bool accepted;
    QString value;
  } cases[] = {
      {keytest::digPath::Host, QStringLiteral("10.0.0.255"), false, {}},
      {keytest::digPath::Host, QStringLiteral("10.0.0.254"), true, QStringLiteral("10.0.0.254")},
      {keytest::digPath::WebAddress, QStringLiteral("HTTP://h/score"), true, QStringLiteral("HTTP://h/score/")},
      {keytest::digPath::WebAddress, QStringLiteral("https://h/"), false, {}},
      {keytest::digPath::Folder, folder, true, folder + u'\\'},
      {keytest::digPath::Folder, dir.file(QStringLiteral("missing")), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    prompter.clear();
    if (!c.accepted) prompter.answer(Msg::AnsOk);
    QTimer::singleShot(0, [&] {
      dialog.Text1.setText(c.typed);
      dialog.OKButton.click();
      if (dialog.visible()) dialog.CancelButton.click();
    });
    const auto chosen = frmInput::destinationDialog(c.kind, QStringLiteral("caption"), QStringLiteral("hint"), QString());
    EXPECT_EQ(chosen.has_value(), c.accepted);
    if (c.accepted) EXPECT_EQ(*chosen, c.value);
    else EXPECT_EQ(prompter.texts(), QStringList{"路徑不存在!"});
  }
}

TEST_F(AfterRun, LinkTestsOfTheStartWaitForTheGreetingOrThePageText) {
  desk.stop();
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (isFormLoaded<keytest::frmProcess>() && formInstance<keytest::frmProcess>().isModalShown()) clock.advance(100);
  });
  ticks.start(2);
  testsupport::TcpPeer receiver;
  receiver.send("101 ready");
  keytest::setReceiverPort(receiver.port());
  EXPECT_TRUE(frmInput::linkTest(0, receiver.host()));
  EXPECT_TRUE(receiver.received().isEmpty());

  testsupport::HttpPeer web;
  web.serve(QStringLiteral("/s/LinkStatus.htm"), platform::text::toCp950(QStringLiteral("連線成功")));
  EXPECT_TRUE(frmInput::linkTest(1, web.url(QStringLiteral("/s/"))));
  EXPECT_EQ(web.requests(), QStringList{"/s/LinkStatus.htm"});

  // Silence: the question after twenty ticks; No fails the test and the wait is over.
  testsupport::TcpPeer silent;
  keytest::setReceiverPort(silent.port());
  prompter.answer(Msg::AnsNo);
  EXPECT_FALSE(frmInput::linkTest(0, silent.host()));
  EXPECT_EQ(prompter.texts(), QStringList{"無法與主機連線，是否重試?"});
  EXPECT_FALSE(formInstance<keytest::frmProcess>().visible());
}

TEST_F(AfterRun, ScreenshotsWithTheShippedTexts) {
  loadShippedSettings();
  desk.stop();
  auto& msg = formInstance<frmMsg>();
  QTimer::singleShot(0, [&] {
    testsupport::saveScreenshot(msg, QStringLiteral("keytest-result.png"));
    EXPECT_EQ(msg.caption(), QStringLiteral("測驗結果"));
    EXPECT_EQ(msg.Command1.caption(), QStringLiteral("繼續[&C]"));
    prompter.answer(Msg::AnsOk);
    msg.Command1.click();
  });
  scoreRun();
  auto& dialog = formInstance<keytest::digPath>();
  QTimer::singleShot(0, [&] {
    dialog.Text1.setText(QStringLiteral("192.168.1.10"));
    testsupport::saveScreenshot(dialog, QStringLiteral("keytest-destination.png"));
    dialog.CancelButton.click();
  });
  in().cmdServer_Click();
  EXPECT_EQ(dialog.caption(), QStringLiteral("輸入指定儲存主機名稱或IP位址"));
  EXPECT_EQ(dialog.Label1.caption(), QStringLiteral("例：192.168.1.10 或 score-server"));
}

// Behind the result window the typing window shows the text as it was scored: the line
// that ran the two model lines together is split by its marker, the trailing blanks are gone.
TEST_F(AfterRun, TypingWindowBehindTheResultShowsTheScoredText) {
  loadShippedSettings();
  desk.stop();
  auto& m = main();
  m.show();
  keytest::FinishedRun run;
  run.runNumber = 1;
  run.typedText = QStringLiteral("The first line. The second line.\r\nThe third lin  \r\n");
  run.modelLines = {QStringLiteral("The first line."), QStringLiteral("The second line."),
                    QStringLiteral("The third line.")};
  run.questionFile = QStringLiteral("E001.TXT");
  run.testMinutes = 1;
  run.usedMinutes = 1;
  m.RichTextBox1.setText(run.typedText);
  auto& msg = formInstance<frmMsg>();
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(msg.isModalShown());
    EXPECT_TRUE(m.visible());
    EXPECT_EQ(m.RichTextBox1.text(), QStringLiteral("The first line.*  The second line.\r\nThe third lin"));
    testsupport::saveScreenshot(m, QStringLiteral("keytest-typing-behind-result.png"));
    testsupport::saveScreenshot(msg, QStringLiteral("keytest-result-split.png"));
    prompter.answer(Msg::AnsOk);
    msg.Command1.click();
  });
  keytest::scoreAndHandOn(m, run);
  EXPECT_EQ(showings, 0);
}

}  // namespace
