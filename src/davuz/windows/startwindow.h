#pragma once
// The scorer's start-up window `輸入資料`: takes the scorer command line and hands the
// record to the run window at once, or (when the settings allow it) offers a manual run
// over the hand-off records waiting in the TMP folder.
#include <QString>
#include <QStringList>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 輸入資料 : public platform::ui::Form {
 public:
  輸入資料();

  platform::ui::ComboBox UI_CONTROL(Combo1);
  platform::ui::TextBox UI_CONTROL(SFILE);
  platform::ui::TextBox UI_CONTROL(TFILE);
  platform::ui::TextBox UI_CONTROL(FFILE);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command7);
  platform::ui::CommandButton UI_CONTROL(Command8);
  platform::ui::TextBox UI_CONTROL(TEXT1);

  // Full path of each pending-record item of Combo1, by index.
  const QStringList& pendingPaths() const { return pendingPaths_; }

  void Combo1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command7_Click();
  void Command8_Click();

  // Module7.ListPendingRecords / AddPendingRecord: one item per record matching the
  // pattern (a folder and a file pattern); the pattern becomes the last file listed.
  void ListPendingRecords(QString& pattern);
  void AddPendingRecord(const QString& path, const QString& name);

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void Form_KeyDown(int& keyCode, int shift) override;

 private:
  void startFromCommandLine(const QString& line);
  bool startByHand();
  void commonEnd();
  void pick(platform::ui::TextBox& box, const QString& openedWith, std::int16_t titleText);
  void hiddenKey(int keyCode, int wanted);
  QStringList pendingPaths_;
};

namespace Module7 {
// The item of one pending record: f0 "-" f1 "-" f2 "-" f3 "-" f4 "-" name, from header
// lines with four-character keys (UI texts 13901, 13904, 13905, 13906/13907, 13911).
QString PendingRecordItem(const QStringList& recordLines, const QString& name);
// The scorer command line cut at every ",": at most 11 fields (0 to 10).
QStringList CommandLineFields(const QString& line);
}  // namespace Module7
