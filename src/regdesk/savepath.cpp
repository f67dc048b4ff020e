/*
 * Asks modally for one score destination and reports whether it was accepted. askDestination sets
 * the caption, label and hint for the mode, fills in the current value and shows the dialog.
 * Command1 accepts by hiding it with chkSure set, and Command2 rejects by unloading it.
 * askDestination returns the text only from a dialog that is still loaded and accepted.
 */
#include "regdesk/savepath.h"

#include "regdesk/store.h"

using namespace platform::ui;

namespace regdesk {

frmSavePath::frmSavePath() {
  setBorderStyle(BorderStyle::FixedDialog);
  setControlBox(false);
  setStartUpPosition(StartUpPosition::CenterOwner);
  setCaption(QStringLiteral("儲存成績的輸入路徑或連線"));
  setClientSize(6600, 1500);
  Label1.move(120, 180, 1500, 300);
  Label1.setAlignment(Alignment::RightJustify);
  Text1.move(1680, 150, 4680, 330);
  Label2.move(120, 600, 6300, 300);
  Command1.move(3600, 1000, 1300, 375);
  Command1.setDefault(true);
  Command2.move(5040, 1000, 1300, 375);
  Command2.setCancel(true);
  Command1.Click.connect(this, &frmSavePath::Command1_Click);
  Command2.Click.connect(this, &frmSavePath::Command2_Click);
  Text1.GotFocus.connect(this, &frmSavePath::Text1_GotFocus);
}

void frmSavePath::Form_Load() {
  for (Font* f : {&font(), &Label1.font(), &Label2.font(), &Command1.font(), &Command2.font(), &Text1.font()})
    store::setLocaleFont(*f);
  Command1.setCaption(store::text(14011, QStringLiteral("確定[&O]")));
  Command2.setCaption(store::text(14014, QStringLiteral("取消[&C]")));
}

void frmSavePath::Command1_Click() {
  // The hint is saved before any message replaces it, so Text1_GotFocus can put it back.
  if (hint_.isEmpty()) hint_ = Label2.caption();
  const QString entry = Text1.text();
  if (entry.isEmpty()) {
    Label2.setCaption(store::text(13199, QStringLiteral("不可以空白,未輸入指定儲存資料")));
    return;
  }
  // Only a shared folder is checked, for existence; a host or web address is taken as typed, and
  // any other mode leaves the dialog open with no message.
  if (chkPathOrServer == 2) {
    if (!store::folderExists(entry)) {
      Label2.setCaption(store::text(13195, QStringLiteral("指定路徑無法使用")));
      return;
    }
    Label2.setCaption(store::text(13194, QStringLiteral("指定路徑連線正常")));
  } else if (chkPathOrServer != 3 && chkPathOrServer != 4) {
    return;
  }
  // The dialog is hidden rather than unloaded, so askDestination can still read Text1.
  hint_.clear();
  chkSure = true;
  hide();
}

void frmSavePath::Command2_Click() {
  hint_.clear();
  chkSure = false;
  // Unloading makes isFormLoaded false, which askDestination treats as a cancel.
  unload();
}

void frmSavePath::Text1_GotFocus() {
  if (!hint_.isEmpty()) Label2.setCaption(hint_);
}

std::optional<QString> askDestination(int mode, const QString& current, Form* owner) {
  struct Texts {
    int captionKey;
    const char *caption, *label, *hint;
  };
  static const Texts texts[] = {
      {13121, "請輸入指定路徑", "資源分享:", "例:  \\\\server\\davuz    (由監考老師指定的資源分享資料夾)"},
      {13131, "輸入指定儲存 主機名稱 或 IP位址", "IP或主機名稱:",
       "例:  192.168.1.10 或 examhost   (成績收集器的IP或主機名稱)"},
      {13141, "請輸入指定網址", "URL:", "例:  http://exam.example/davuz   (成績收集器所在之URL位置)"},
  };
  // The mode picks a row: mode 3 gives texts[1], with store keys 13131, 13132 and 13133 for the
  // caption, label and hint.
  if (mode < 2 || mode > 4) return std::nullopt;
  const Texts& t = texts[mode - 2];
  frmSavePath& d = formInstance<frmSavePath>();
  d.setCaption(store::text(t.captionKey, QString::fromUtf8(t.caption)));
  d.Label1.setCaption(store::text(t.captionKey + 1, QString::fromUtf8(t.label)));
  d.Label2.setCaption(store::text(t.captionKey + 2, QString::fromUtf8(t.hint)));
  d.chkPathOrServer = static_cast<std::int16_t>(mode);
  d.Text1.setText(current);
  d.chkSure = false;
  d.show(ShowMode::Modal, owner);
  if (!isFormLoaded<frmSavePath>() || !d.chkSure) return std::nullopt;
  return d.Text1.text();
}

}  // namespace regdesk
