#pragma once
// A program folder holding the shipped settings file with a test's lines after it, a fake
// clock, scripted boxes, a screen of fixed size, and no real printer, browser or editor.
#include <QFile>

#include <gtest/gtest.h>

#include "shared/scorefile/davuzrecord.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/print/printer.h"
#include "platform/sys/process.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "shared/settings/systemini.h"
#include "tallyboard/engine/recordstore.h"
#include "tallyboard/engine/totalssettings.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace tallyboard_windows_test {

// The shipped settings file with `extra` lines after it (a later line wins).
inline QByteArray shippedSettings(const QList<QPair<QString, QString>>& extra) {
  QFile f(QStringLiteral(HK_DIST_DIR "/hearkey.Ini"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray ini = f.readAll() + "\r\n";
  for (const auto& [k, v] : extra) ini += platform::text::toCp950(k + QStringLiteral(",x=") + v) + "\r\n";
  return ini;
}

class WindowsFixture : public ::testing::Test {
 public:
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  QStringList opened;                     // addresses given to the desktop's opener
  QList<QStringList> started;             // programs started: program, then arguments
  int ended = 0;
  platform::sys::ProcessHooks hooks{
      [this](const QString& p, const QStringList& a) {
        started << (QStringList{p} + a);
        return true;
      },
      [this](const QString& a) {
        opened << a;
        return true;
      },
      [] {}};

  void SetUp() override {
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    platform::fs::setCurrentFolder(dir.path());
    platform::sys::setUserSettingsFolder(dir.path() + QStringLiteral("config"));
    platform::sys::setProcessHooks(&hooks);
    platform::print::setSystemPrinterAllowed(false);
    platform::ui::setEndProgramHook([this](int) { ++ended; });
    // Drive C of the fixed sample path is a folder of the test's own.
    platform::fs::setDriveFolder(u'C', dir.path() + QStringLiteral("drive-c"));
  }
  void TearDown() override {
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    platform::sys::setProcessHooks(nullptr);
    platform::fs::setAppPath(QString());
    platform::fs::setDriveFolder(u'C', QString());
    platform::ui::setScreenSizeForTests(0, 0);
    tallyboard::Module2::ResetSettings();
    tallyboard::Module1::ResetStore();
    SystemIni::ResetStore();
    EXPECT_EQ(0, prompter.unanswered());
  }

  // The shipped settings with `extra` after them, read as the program reads them.
  void settings(const QList<QPair<QString, QString>>& extra = {}) {
    dir.write(QStringLiteral("hearkey.Ini"), shippedSettings(extra));
    tallyboard::Module2::ResetSettings();
    tallyboard::Module1::ResetStore();
    ASSERT_EQ(tallyboard::Module2::InitResult::Ready, tallyboard::Module2::InitSettings());
  }

  static QString t(int key) { return SystemIni::text(static_cast<std::int16_t>(key)); }
};

// A score-file record as the scorer writes it.
inline Module7::DavuzRecord scoredTest(std::int16_t sequence, float correct, float deduction, const QString& time,
                                       float speed) {
  using Module7::DavuzRecord;
  DavuzRecord r;
  r.sequence = sequence;
  r.name = DavuzRecord::fixedText(QStringLiteral("王小明"), DavuzRecord::kNameWidth);
  r.idNumber = DavuzRecord::fixedText(QStringLiteral("A123456789"), DavuzRecord::kIdWidth);
  r.birthday = DavuzRecord::fixedText(QStringLiteral("1990/05/03"), DavuzRecord::kBirthdayWidth);
  r.dateTime = DavuzRecord::fixedText(QStringLiteral("2026/12/12 09:0%1:00").arg(sequence), DavuzRecord::kDateTimeWidth);
  r.test = DavuzRecord::fixedText(QStringLiteral("第%1回").arg(sequence), DavuzRecord::kTestWidth);
  r.duration = DavuzRecord::fixedText(time, DavuzRecord::kDurationWidth);
  r.totalCorrect = correct;
  r.deduction = deduction;
  r.netScore = correct - deduction;
  r.accuracy = correct > 0 ? 100 * (correct - deduction) / correct : 0;
  r.errorRate = correct > 0 ? 100 * deduction / correct : 0;
  r.speed = speed;
  r.answerPath = DavuzRecord::fixedText(QStringLiteral("A123456789.S0%1").arg(sequence), DavuzRecord::kAnswerPathWidth);
  return r;
}

// The score file of `records`, in the program folder, named "A123456789.R01".
inline QString writeScoreFile(const testsupport::TempFolder& dir, const QList<Module7::DavuzRecord>& records,
                              const QString& name = QStringLiteral("A123456789.R01")) {
  QByteArray bytes;
  for (const auto& r : records) bytes += r.toBytes();
  return dir.write(name, bytes);
}

}  // namespace tallyboard_windows_test
