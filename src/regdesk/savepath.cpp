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
  if (hint_.isEmpty()) hint_ = Label2.caption();
  const QString entry = Text1.text();
  if (entry.isEmpty()) {
    Label2.setCaption(store::text(13199, QStringLiteral("不可以空白,未輸入指定儲存資料")));
    return;
  }
  if (chkPathOrServer == 2) {
    if (!store::folderExists(entry)) {
      Label2.setCaption(store::text(13195, QStringLiteral("指定路徑無法使用")));
      return;
    }
    Label2.setCaption(store::text(13194, QStringLiteral("指定路徑連線正常")));
  } else if (chkPathOrServer != 3 && chkPathOrServer != 4) {
    return;
  }
  hint_.clear();
  chkSure = true;
  hide();
}

void frmSavePath::Command2_Click() {
  hint_.clear();
  chkSure = false;
  unload();
}

void frmSavePath::Text1_GotFocus() {
  if (!hint_.isEmpty()) Label2.setCaption(hint_);
}

}  // namespace regdesk
