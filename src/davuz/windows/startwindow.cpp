/*
 * The start-up window 輸入資料 picks the three files for a run and opens Form3, and the Module7
 * helpers here split the command line and label pending records. Form_Load takes one of two paths.
 * With a command line, TFILE and the return program come from its fields, and Form3 opens at once
 * while this window stays disabled. Without one, startByHand either offers a page and ends the
 * program, or lists ~T*.txt records from the TMP folder (else the application folder) into Combo1.
 * pendingPaths_ runs parallel to Combo1's items so that Combo1_Click can put the chosen path into
 * TFILE.
 */
#include "davuz/windows/startwindow.h"

#include <QFileInfo>

#include "davuz/engine/commandline.h"
#include "davuz/engine/resultfiles.h"
#include "davuz/engine/scoringrun.h"
#include "davuz/report/formtexts.h"
#include "davuz/windows/runwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/filepicker.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/ui/keys.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/windows/backdrop.h"
#include "shared/windows/credits.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {

// The five buttons take UI texts 12301 to 12305, in the order Command1, 2, 3, 7, 8.
const B::FormTextsRow startWindowRow{B::CodeStartWindow, [] {
  輸入資料& f = formInstance<輸入資料>();
  A::LocaleFonts(f, {&f.Command1, &f.Command2, &f.Command3, &f.Command7, &f.Command8});
  f.setCaption(A::UiText(12300));
  CommandButton* buttons[] = {&f.Command1, &f.Command2, &f.Command3, &f.Command7, &f.Command8};
  for (int i = 0; i < 5; ++i) buttons[i]->setCaption(A::UiText(12301 + i));
}};

}  // namespace

namespace Module7 {

// Fields past the eleventh are dropped, leaving indices 0 to 10; a line with no comma gives one
// field, and an empty line gives one empty field.
QStringList CommandLineFields(const QString& line) {
  QStringList fields = line.split(u',');
  while (fields.size() > 11) fields.removeLast();
  return fields;
}

// Key texts come from UI texts, and a later line with the same key overwrites an earlier one. For
// the name, only the part after the last backslash is kept: "C:\rec\T01.txt" gives "T01.txt", and
// with no backslash lastIndexOf gives -1, so the whole value stays.
QString PendingRecordItem(const QStringList& recordLines, const QString& name) {
  QString f[5];
  const QString keyName = SystemIni::text(13901);
  const QString keyUser = SystemIni::text(13904);
  const QString keyBirthday = SystemIni::text(13905);
  const QString keyId = SystemIni::text(13906);
  const QString keyId2 = SystemIni::text(13907);
  const QString keyNumber = SystemIni::text(13911);
  for (const QString& raw : recordLines) {
    const QString line = platform::text::trimTrailingBlanks(raw);
    // Only keys of exactly four characters count here: "[" key "]=" value.
    if (!line.startsWith(u'[') || line.mid(5, 2) != u"]=") continue;
    // For example, "[ABCD]=12" gives key "ABCD" (indices 1 to 4) and value "12" (from index 7).
    const QString key = line.mid(1, 4);
    const QString value = line.mid(7);
    if (key == keyName) {
      const qsizetype cut = value.lastIndexOf(u'\\');
      f[0] = value.mid(cut + 1);
    } else if (key == keyUser) {
      f[1] = value;
    } else if (key == keyBirthday) {
      f[2] = value;
    } else if (key == keyId || key == keyId2) {
      f[3] = value;
    } else if (key == keyNumber) {
      // Read as a number and written back as general text, so the number field takes one form.
      f[4] = platform::text::generalText(platform::text::numberOfText(value));
    }
  }
  // Keys that are absent leave empty parts, so a record with none of them gives "-----" followed
  // by the name.
  return f[0] + u'-' + f[1] + u'-' + f[2] + u'-' + f[3] + u'-' + f[4] + u'-' + name;
}

}  // namespace Module7

輸入資料::輸入資料() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setCaption(QStringLiteral("輸入資料"));
  setClientSize(7080, 3240);
  Combo1.setStyle(2);
  Combo1.move(240, 240, 6600, 315);
  Command1.move(240, 840, 1455, 375);
  Command1.setCaption(QStringLiteral("答案資料"));
  SFILE.move(1800, 840, 5040, 375);
  Command2.move(240, 1320, 1455, 375);
  Command2.setCaption(QStringLiteral("使用資料"));
  TFILE.move(1800, 1320, 5040, 375);
  Command3.move(240, 1800, 1455, 375);
  Command3.setCaption(QStringLiteral("成績檔案"));
  FFILE.move(1800, 1800, 5040, 375);
  Command7.move(3600, 2520, 1455, 495);
  Command7.setCaption(QStringLiteral("執行評分"));
  Command8.move(5385, 2520, 1455, 495);
  Command8.setCaption(QStringLiteral("結束"));
  TEXT1.move(240, 2520, 1455, 375);
  TEXT1.setVisible(false);

  Combo1.Click.connect(this, &輸入資料::Combo1_Click);
  Command1.Click.connect(this, &輸入資料::Command1_Click);
  Command2.Click.connect(this, &輸入資料::Command2_Click);
  Command3.Click.connect(this, &輸入資料::Command3_Click);
  Command7.Click.connect(this, &輸入資料::Command7_Click);
  Command8.Click.connect(this, &輸入資料::Command8_Click);
  // F12 shows the credits box from the boxes and buttons; in TFILE it is F11.
  for (Control* c : std::initializer_list<Control*>{&SFILE, &FFILE, &Command1, &Command2, &Command3})
    c->KeyDown.connect([this](int& keyCode, int) { hiddenKey(keyCode, Key::F12); });
  TFILE.KeyDown.connect([this](int& keyCode, int) { hiddenKey(keyCode, Key::F11); });
}

// Only the exact key wanted opens the credits box, modeless; other keys are left alone.
void 輸入資料::hiddenKey(int keyCode, int wanted) {
  if (keyCode == wanted) formInstance<我是誰>().show(ShowMode::Modeless);
}

void 輸入資料::Form_KeyDown(int& keyCode, int) { hiddenKey(keyCode, Key::F12); }

void 輸入資料::Form_Load() {
  // Installed before either path, command line or by hand.
  Module7::InstallCleanUpKeeper();
  const QString line = Davuz::commandLine();
  // A non-empty command line skips startByHand entirely, including its page offer.
  if (!line.isEmpty()) {
    startFromCommandLine(line);
  } else if (startByHand()) {
    // The backdrop goes first so that it stays behind this window.
    commonEnd();
    setEnabled(true);
    show();
    // The error log is created only on the manual path, after the window shows.
    Module3::CreateErrorLog();
  }
}

void 輸入資料::startFromCommandLine(const QString& line) {
  const QStringList fields = Module7::CommandLineFields(line);
  // Disabled first; it stays disabled while Form3 runs, and Form3 re-enables it if the read fails.
  setEnabled(false);
  // Field 0 goes to TFILE and field 1 to the return program; value() gives an empty string when
  // the line has fewer fields.
  TFILE.setText(fields.value(0));
  Module3::OptReturnProgram(fields.value(1));
  // Settings are read after the return program is set, and MustEnd ends the program before any
  // window shows.
  if (Module3::InitSettings() == Module3::InitResult::MustEnd) {
    endProgram(0);
    return;
  }
  // The run window goes on top of the backdrop and of this window, which stays disabled.
  commonEnd();
  show();
  formInstance<Form3>().show();
}

bool 輸入資料::startByHand() {
  if (Module3::InitSettings() == Module3::InitResult::MustEnd) {
    endProgram(0);
    return false;
  }
  // A setting of 1 ends the manual path whatever the answer: the page is only offered, and the
  // program ends either way.
  if (SystemIni::AutoSetTing(SystemIni::Key::OfferPageWithoutCommandLine).toNumber() == 1) {
    namespace Msg = platform::sys::Msg;
    const int answer = platform::sys::msgBox(
        SystemIni::text(12306) + QStringLiteral("\r\n") + SystemIni::text(12307),
        Msg::YesNo | Msg::Exclamation, SystemIni::text(12308));
    if (answer == Msg::AnsYes) {
      // The address is opened as an address, never handed to a command interpreter.
      QString error;
      if (!platform::sys::openUrl(SystemIni::text(SystemIni::Key::OfferedPage), &error))
        Module3::WriteErrorLog(QStringLiteral("openUrl>") + error);
      platform::sys::beep();
    }
    endProgram(0);
    return false;
  }

  // The TMP folder is used only when it exists and holds a matching record; otherwise the
  // application folder is searched.
  const QString tmp = platform::fs::tmpFolder().value_or(QString());
  const QString recordPattern = QStringLiteral("~T*.txt");
  QString pattern;
  if (!tmp.isEmpty() && !platform::fs::listFiles(tmp, recordPattern).isEmpty()) {
    pattern = tmp + u'/' + recordPattern;
    // ListPendingRecords rewrites pattern to the last file it lists, so TFILE gets that file's
    // path rather than the wildcard.
    ListPendingRecords(pattern);
    TFILE.setText(pattern);
  } else {
    QString app = Module3::AppPath();
    while (app.endsWith(u'/') || app.endsWith(u'\\')) app.chop(1);
    const QStringList found = platform::fs::listFiles(app, recordPattern);
    if (!found.isEmpty()) {
      // TFILE gets the first match before the list is built, and the list still covers every
      // match.
      pattern = app + u'/' + found.first();
      TFILE.setText(pattern);
      ListPendingRecords(pattern);
    }
  }
  // True in both folder cases, even when nothing matched.
  return true;
}

void 輸入資料::commonEnd() {
  auto& backdrop = formInstance<全螢幕黑景>();
  backdrop.setEnabled(false);
  // Shown first, so it stays behind; painted after the window the examinee looks at.
  backdrop.showPaintingLast();
  std::int16_t code = 23;
  B::ApplyFormTexts(code);
}

// Each path is folder plus name with no separator added; an empty local folder means the current
// one.
void 輸入資料::ListPendingRecords(QString& pattern) {
  const QString folder = platform::fs::folderOf(pattern);
  const QString filePattern = platform::fs::fileName(pattern);
  QString localFolder = platform::fs::localPath(folder);
  if (localFolder.isEmpty()) localFolder = QStringLiteral(".");
  for (const QString& name : platform::fs::listFiles(localFolder, filePattern)) {
    pattern = folder + name;
    AddPendingRecord(pattern, name);
  }
}

void 輸入資料::AddPendingRecord(const QString& path, const QString& name) {
  QByteArray bytes;
  // A record that cannot be read is still listed, with empty fields.
  platform::fs::readFile(platform::fs::localPath(path), bytes);
  // Decoded as code page 950. CRLF is replaced before lone CR, so one CRLF gives one line break
  // rather than two and no empty lines appear.
  QString text = platform::text::fromCp950(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  Combo1.addItem(Module7::PendingRecordItem(text.split(u'\n'), name));
  // Appended in step with Combo1.addItem, so index i of both names the same record.
  pendingPaths_ << path;
}

void 輸入資料::Combo1_Click() {
  const int i = Combo1.listIndex();
  // A negative or out-of-range index, as with no selection, leaves TFILE unchanged.
  if (i >= 0 && i < pendingPaths_.size()) TFILE.setText(pendingPaths_.at(i));
}

// A cancelled picker puts openedWith back. For Command1 and Command3 that is empty, so cancelling
// clears the box; for Command2 the current TFILE text stays.
void 輸入資料::pick(TextBox& box, const QString& openedWith, std::int16_t titleText) {
  const auto chosen = platform::sys::pickOpenFile(openedWith, SystemIni::text(titleText));
  box.setText(chosen.value_or(openedWith));
}

void 輸入資料::Command1_Click() { pick(SFILE, {}, 12309); }
void 輸入資料::Command2_Click() { pick(TFILE, TFILE.text(), 12310); }
void 輸入資料::Command3_Click() { pick(FFILE, {}, 12311); }

void 輸入資料::Command7_Click() {
  auto exists = [](const QString& path) {
    return !path.isEmpty() && QFileInfo(platform::fs::localPath(path)).isFile();
  };
  // All three paths must be non-empty and name regular files; otherwise the click does nothing and
  // shows no message.
  if (!exists(SFILE.text()) || !exists(TFILE.text()) || !exists(FFILE.text())) return;
  // Hidden, not disabled; Form3 shows it again when it goes back.
  hide();
  formInstance<Form3>().show();
}

void 輸入資料::Command8_Click() { endProgram(0); }

void 輸入資料::Form_QueryUnload(int&, int unloadMode) {
  // Closed by its close box the window goes as its end button goes; the backdrop alone would
  // leave the examinee a screen with nothing to press.
  if (unloadMode == FormControlMenu) Command8_Click();
}
