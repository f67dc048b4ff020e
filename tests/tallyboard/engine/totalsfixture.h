/*
 * Shared fixture and record builders for the totals-engine tests. TotalsTest points the program
 * folder at a temporary folder and writes the settings before each test. TearDown undoes the path
 * and drive maps and resets the engine's store and settings, which are global and would otherwise
 * carry into the next test. Tests change settings through writeSettings before loading score files
 * through load, because writeSettings also clears the records.
 */
#pragma once
// A program folder with a settings file of the totals texts, a fixed clock (5 March) and
// scripted message boxes; helpers to write score files of made-up tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "shared/scorefile/davuzrecord.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "shared/settings/systemini.h"
#include "tallyboard/engine/recordstore.h"
#include "tallyboard/engine/totals.h"
#include "tallyboard/engine/totalssettings.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace tallytest {

using Module7::DavuzRecord;
namespace Msg = platform::sys::Msg;
namespace Module1 = tallyboard::Module1;
namespace Module2 = tallyboard::Module2;

// A test record: results in the order total correct, deduction, net score, accuracy,
// error rate, speed.
inline DavuzRecord testRecord(int sequence, const QString& name, const QString& time,
                              std::array<float, 6> r = {}, const QString& title = QStringLiteral("T01.TXT")) {
  // Text fields are padded to their fixed widths, and every record carries the same ID number
  // unless a test changes it.
  DavuzRecord d;
  d.sequence = static_cast<std::int16_t>(sequence);
  d.name = DavuzRecord::fixedText(name, DavuzRecord::kNameWidth);
  d.idNumber = DavuzRecord::fixedText(QStringLiteral("A123456789"), DavuzRecord::kIdWidth);
  d.test = DavuzRecord::fixedText(title, DavuzRecord::kTestWidth);
  d.duration = DavuzRecord::fixedText(time, DavuzRecord::kDurationWidth);
  d.totalCorrect = r[0];
  d.deduction = r[1];
  d.netScore = r[2];
  d.accuracy = r[3];
  d.errorRate = r[4];
  d.speed = r[5];
  return d;
}

inline DavuzRecord totalsRecord() {
  // Sequence 0 and the default totals caption of setting 12701 make this the record that a load
  // skips.
  return testRecord(0, QStringLiteral("王小明"), QStringLiteral("0"), {}, QStringLiteral("總成績"));
}

inline QByteArray records(std::initializer_list<DavuzRecord> list) {
  QByteArray out;
  // Records are laid end to end with no header, as a score file holds them.
  for (const DavuzRecord& r : list) out += r.toBytes();
  return out;
}

class TotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::fs::setAppPath(dir.path());
    writeSettings({});
  }
  void TearDown() override {
    platform::fs::setAppPath(QString());
    platform::fs::setDriveFolder(u'A', QString());
    platform::fs::setDriveFolder(u'B', QString());
    Module1::ResetStore();
    Module2::ResetSettings();
  }

  // hearkey.Ini with the texts the totals use, plus `extra` lines "key,label=value".
  void writeSettings(std::initializer_list<std::pair<const char*, QString>> extra) {
    // Every test gets these keys, and `extra` lines are appended after them, so a key given again
    // appears twice.
    QString text = QStringLiteral(
        "12701,totals=總成績\r\n12702,sel=擇優\r\n12703,avg=平均\r\n12704,sum=加總\r\n"
        "12705,unit=分\r\n12710,pct=%\r\n12711,speed=字/分\r\n14001,title=訊息\r\n"
        "14006,a=找不到\r\n14007,b=檔案\r\n13965,full=磁碟已滿\r\n13967,ro=防寫\r\n294,t=[期末考]\r\n");
    for (const auto& [key, value] : extra) text += QString::fromUtf8(key) + QStringLiteral(",x=") + value + QStringLiteral("\r\n");
    dir.writeCp950(QStringLiteral("hearkey.Ini"), text);
    // Settings must load as Ready, and the store is cleared afterwards, so records loaded before a
    // settings change are gone.
    ASSERT_EQ(Module2::InitResult::Ready, Module2::InitSettings());
    Module1::ClearRecords();
  }

  // Writes the score file and loads it into a cleared store.
  QString load(const QByteArray& bytes, const QString& name = QStringLiteral("A12345678.R03")) {
    const QString path = dir.write(name, bytes);
    // Clearing first keeps records of an earlier load from mixing in.
    Module1::ClearRecords();
    Module1::OptDavuzName(path);
    EXPECT_EQ(Module1::LoadResult::Loaded, Module1::LoadDavuzFile());
    return path;
  }

  QStringList names(bool working) const {
    QStringList out;
    const auto& s = Module1::Store();
    // Slot 0 holds the totals, so names run from slot 1 to count.
    for (int i = 1; i <= s.count; ++i)
      out << (working ? s.working : s.display)[static_cast<size_t>(i)].name.trimmed();
    return out;
  }

  testsupport::TempFolder dir;
  // The fixed clock lets the times in captions and log lines be compared exactly.
  testsupport::FakeClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 30, 0))};
  // Answers are queued with answer(), and the boxes shown are kept in prompts().
  testsupport::ScriptedPrompter prompter;
};

}  // namespace tallytest
