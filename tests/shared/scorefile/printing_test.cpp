// Printing without a printer, the removable-drive finder and the disk-error boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "platform/fs/drives.h"
#include "platform/print/printer.h"
#include "platform/text/codepage.h"
#include "shared/scorefile/printing.h"
#include "shared/settings/systemini.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

using namespace Module7;

namespace {

namespace Msg = platform::sys::Msg;

// Each test gets a scripted prompter, an output folder and a private TMP folder. SetUp points TMP
// at that folder, disallows the system printer so printing has to end in a PDF, and resets the
// settings store. TearDown unmaps drives A and B, allows the printer again and restores TMP.
class Printing : public ::testing::Test {
 protected:
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  testsupport::TempFolder tmp;  // the private TMP folder the work files go to
  // TMP as it was before SetUp, so TearDown can put it back.
  QByteArray savedTmp;

  void SetUp() override {
    savedTmp = qgetenv("TMP");
    qputenv("TMP", tmp.path().toLocal8Bit());
    platform::print::setSystemPrinterAllowed(false);
    SystemIni::ResetStore();
  }
  void TearDown() override {
    // Drives A and B are given an empty folder again, since a test may have pointed them at
    // temporary folders that are gone once it ends.
    platform::fs::setDriveFolder(u'A', QString());
    platform::fs::setDriveFolder(u'B', QString());
    platform::print::setSystemPrinterAllowed(true);
    qputenv("TMP", savedTmp);
  }
  // True when the private TMP folder still holds any file, hidden ones included; printing must
  // leave none there whether it succeeds or fails.
  bool workFilesLeft() const { return !QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }
};

TEST_F(Printing, WithoutAPrinterTheReportBecomesThePdfThroughAWorkFile) {
  const QString pdf = dir.file(QStringLiteral("A123456789.pdf"));
  // The text goes in as code page 950 bytes with CR LF line ends and is printed in the named font.
  const auto printed = PrintTextLines(platform::text::toCp950(QStringLiteral("第一行\r\n第二行\r\n")), pdf,
                                      QStringLiteral("新細明體"));
  ASSERT_TRUE(printed.ok) << printed.message.toStdString();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  EXPECT_FALSE(workFilesLeft());

  const QString card = dir.file(QStringLiteral("card.pdf"));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(PrintPicture(picture, card).ok);
  EXPECT_GT(QFileInfo(card).size(), 0);
  EXPECT_FALSE(workFilesLeft());
}

TEST_F(Printing, APdfNameHeldByALinkIsReplacedNotFollowed) {
  testsupport::TempFolder elsewhere;
  const QString target = elsewhere.write(QStringLiteral("target"), "not to be overwritten");
  const QString pdf = dir.file(QStringLiteral("r.S02.pdf"));
  // The PDF name is made a symbolic link to a file in another folder; printing must put a real
  // file in its place and leave the link's target unchanged.
  ASSERT_TRUE(QFile::link(target, pdf));
  ASSERT_TRUE(PrintTextLines("line\r\n", pdf).ok);
  const QFileInfo placed(pdf);
  EXPECT_TRUE(placed.isFile() && !placed.isSymLink() && placed.size() > 0);
  EXPECT_EQ(QByteArray("not to be overwritten"), elsewhere.read(QStringLiteral("target")));
}

TEST_F(Printing, APdfThatCannotBePlacedIsAPrinterErrorAndLeavesNoWorkFile) {
  // The PDF's folder does not exist, so placing the PDF fails: the result carries the general
  // printer error and the work file is still removed.
  const auto printed = PrintTextLines("line\r\n", dir.file(QStringLiteral("no such folder/x.pdf")));
  EXPECT_FALSE(printed.ok);
  EXPECT_EQ(platform::print::PrinterErrorGeneral, printed.errorNumber);
  EXPECT_FALSE(workFilesLeft());
}

TEST_F(Printing, SecondDriveIsOnlyTriedAfterRetry) {
  testsupport::TempFolder disk;
  platform::fs::setDriveFolder(u'A', disk.path());
  EXPECT_EQ(QStringLiteral("A:\\"), FindRemovableDrive(0));
  EXPECT_EQ(QString(), FindRemovableDrive(1));
  testsupport::TempFolder second;
  platform::fs::setDriveFolder(u'B', second.path());
  EXPECT_EQ(QStringLiteral("B:\\"), FindRemovableDrive(1));
  EXPECT_FALSE(QFileInfo::exists(second.file(QStringLiteral("Err")))) << "the write test leaves nothing";
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(Printing, DiskMessagesByErrorNumber) {
  struct Case {
    int number;
    int text;
    int icon;
  };
  // Each error number is paired with the settings key of its text and the icon expected; only 5
  // lies outside the disk errors listed.
  const Case cases[] = {{61, 13965, Msg::Information}, {68, 13966, Msg::Question}, {70, 13967, Msg::Information},
                        {71, 13968, Msg::Question},    {57, 13969, Msg::Information}, {5, 13970, Msg::Exclamation}};
  for (const Case& c : cases)
    SystemIni::AutoSetTing(static_cast<std::int16_t>(c.text), QStringLiteral("text %1").arg(c.text));
  SystemIni::AutoSetTing(14001, QStringLiteral("訊息"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    prompter.clear();
    prompter.answer(Msg::AnsOk);
    ShowDiskError(c.number);
    ASSERT_EQ(1, prompter.prompts().size());
    // Only the last case's text gets the number appended: number 5 with key 13970 gives "text
    // 13970 5".
    const QString expected = QStringLiteral("text %1").arg(c.text) + (c.text == 13970 ? QStringLiteral(" 5") : QString());
    EXPECT_EQ(expected, prompter.prompts()[0].text);
    // Only the 0x70 bits of the style are compared with the case's icon.
    EXPECT_EQ(c.icon, prompter.prompts()[0].style & 0x70);
    EXPECT_EQ(QStringLiteral("訊息"), prompter.prompts()[0].title);
  }
}

}  // namespace
