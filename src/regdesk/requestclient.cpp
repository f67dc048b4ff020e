/*
 * Runs one request exchange with the exam server in a window, through a DovClient set up by
 * requestProtocol and requestTexts, and copies its status, button rules and replies into the
 * controls as they come. Form_Load shapes the window for DovAtt and, in Record mode, builds the
 * record. Form_Activate asks for a host when there is none and starts the exchange when DovStart
 * is set or in Record mode. The window holds two views in one place: the exchange view, 1200 high
 * when collapsed or 3020 when expanded by Command3, and a retry panel at 2500. AAA switches
 * between the two views by reading the current size.
 */
#include "regdesk/requestclient.h"

#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "regdesk/launch.h"
#include "regdesk/store.h"
#include "shared/settings/textroutines.h"

using namespace platform::ui;

namespace regdesk {

namespace {
// The three buttons' captions, comma-separated: send, cancel, and the details toggle in its expand
// and collapse forms; they are the default of the store's text 13201.
const QString kButtons = QStringLiteral("成績送出,取消,詳細資料>>,<<詳細資料");
// n counts from 0 through that list: Command1 takes 0 and Command2 takes 1, while Command3 takes 2
// when collapsed and 3 when expanded. AAA and Command3_Click compare Command3's caption with these
// to learn the height in use.
QString buttonCaption(int n) { return store::field(n, store::text(13201, kButtons)); }
QString downloadCaption() { return store::text(13218, QStringLiteral("資料下傳中，請稍後勿隨意按鍵中斷！")); }
}  // namespace

// With these settings any text counts as the server's greeting, and the reply Err4 skips the
// current line instead of being kept as its answer.
receiver::Protocol requestProtocol() {
  receiver::Protocol p;
  p.greeting = receiver::Protocol::Greeting::AnyText;
  p.anyTicks = 40;
  // The server may answer at once: a reply already waiting is handled inside the step.
  p.yieldAfterStep = true;
  p.skipWord = QStringLiteral("Err4");
  return p;
}

// Each status text comes from the store under its key, with the built-in text as its default;
// Form_Load copies the set into the client before any exchange runs.
receiver::DovClient::Texts requestTexts() {
  receiver::DovClient::Texts t;
  t.connected = store::text(13205, QStringLiteral("連線起來...OK!"));
  t.sendingRecord = store::text(13206, QStringLiteral("送出成績紀錄"));
  t.done = store::text(13207, QStringLiteral("已經送出成績紀錄成功"));
  t.failed = store::text(13209, QStringLiteral("連線失敗的訊息"));
  t.unexpected = store::text(13214, QStringLiteral("不明來路!"));
  t.noRecord = store::text(13216, QStringLiteral("沒資料紀錄,不能傳送..."));
  t.sendingLine = store::text(13217, QStringLiteral("正在下載資料..."));
  return t;
}

// Lays out both views at once: the exchange controls and the retry panel (Image1, Text2, Label1,
// OKButton, CancelButton) share one area, and AAA shows one set while hiding the other. RemoteHost
// and RemotePort stay hidden and hold the address that DovDeliver passes on.
frmClient::frmClient() : exchange_(requestProtocol()) {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  // The starting width of 4815 is not the exchange width AAA looks for, so its first call, from
  // Form_Load, shows the exchange view.
  setBounds(0, 0, 4815, 3495);
  RemoteHost.move(3000, 2400, 1200, 285);
  RemoteHost.setVisible(false);
  RemotePort.move(3000, 2700, 1200, 285);
  RemotePort.setText(QString::number(kReceiverPort));
  RemotePort.setVisible(false);
  lblMessage.move(70, 60, 4500, 255);
  Command1.move(1990, 380, 1605, 345);
  Command1.setDefault(true);
  Command2.move(3670, 380, 855, 345);
  Command3.move(60, 380, 1300, 345);
  Command3.setVisible(false);
  List1.move(30, 840, 2200, 1140);
  List2.move(2300, 840, 2200, 1140);
  Text1.move(30, 2050, 4500, 285);
  Text3.setMultiLine(true);
  Text3.move(2350, 840, 2200, 1140);
  Text3.setVisible(false);
  Text4.move(30, 2400, 2800, 285);
  Image1.move(120, 240, 480, 480);
  Image1.setVisible(false);
  Text2.move(700, 240, 2700, 315);
  Text2.setVisible(false);
  Label1.move(700, 620, 3800, 1000);
  Label1.setWordWrap(true);
  Label1.setVisible(false);
  OKButton.move(1900, 1700, 1200, 375);
  OKButton.setVisible(false);
  CancelButton.move(3300, 1700, 1200, 375);
  CancelButton.setVisible(false);
  Command1.Click.connect(this, &frmClient::Command1_Click);
  Command2.Click.connect(this, &frmClient::Command2_Click);
  Command3.Click.connect(this, &frmClient::Command3_Click);
  OKButton.Click.connect(this, &frmClient::OKButton_Click);
  CancelButton.Click.connect(this, &frmClient::CancelButton_Click);

  using receiver::DovClient;
  QObject::connect(&exchange_, &DovClient::statusChanged, this, [this](const QString& s) { lblMessage.setCaption(s); });
  // showButtons copies the client's current button rules into Command1 and Command2.
  QObject::connect(&exchange_, &DovClient::buttonsChanged, this, [this] { showButtons(); });
  QObject::connect(&exchange_, &DovClient::succeeded, this,
                   [this] { setCaption(store::text(13213, QStringLiteral("成績已經紀錄成功"))); });
  // Each reply goes where callers read it, the window's lists, as it comes: a run that is
  // cancelled or gives up keeps what it got.
  QObject::connect(&exchange_, &DovClient::greeted, this, [this](const QString& g) { Text4.setText(g); });
  QObject::connect(&exchange_, &DovClient::replyKept, this, [this](const QString& r) {
    if (DovAtt == LastReply) Text3.setText(r);
    else List2.addItem(r);
  });
  // When the exchange ends, the window hides so a modal caller can read List2, unless DovTest is
  // set; both buttons come back on for another run.
  QObject::connect(&exchange_, &DovClient::ended, this, [this] {
    if (!DovTest) hide();
    Command1.setEnabled(true);
    Command2.setEnabled(true);
    setCaption(store::text(13299, QStringLiteral("運作已經停止,可以繼續操作!")));
  });
  // An Error reply only shows this box; the client goes on waiting, and the window keeps its
  // layout.
  QObject::connect(&exchange_, &DovClient::refused, this, [] {
    platform::sys::msgBox(store::text(13210, QStringLiteral("成績可能沒有輸入到伺服器，請向監考老師告知")),
                          platform::sys::Msg::Ok, store::text(14001, QStringLiteral("錯誤")));
  });
  // Only a failed connection brings up the retry panel, as AAA finds the window at an exchange
  // size and flips it; any other reason changes nothing here.
  QObject::connect(&exchange_, &DovClient::gaveUp, this, [this](DovClient::GiveUp why) {
    if (why == DovClient::GiveUp::NoConnection) AAA();
  });
}

// Runs once per load, before Form_Activate. It clears DovStart and DovTest, so a caller must set
// those flags after the window is loaded.
void frmClient::Form_Load() {
  for (Font* f : {&font(), &Command1.font(), &Command2.font(), &Command3.font(), &lblMessage.font(), &Text1.font(),
                  &Label1.font(), &OKButton.font(), &CancelButton.font(), &Text2.font()})
    store::setLocaleFont(*f);
  setCaption(store::text(13200, QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！")));
  Command1.setCaption(buttonCaption(0));
  Command2.setCaption(buttonCaption(1));
  Command3.setCaption(buttonCaption(2));
  Command1.setToolTipText(store::text(13202, QStringLiteral("成績送出")));
  Command2.setToolTipText(store::text(13203, QStringLiteral("取消")));
  Command3.setToolTipText(store::text(13204, QStringLiteral("詳細資料")));
  Label1.setCaption(store::text(13212, QStringLiteral("您指定的遠端主機或IP位址目前無法儲存成績,請告知考場負責人查明原因,"
                                                      "待伺服器可正常連線運作之後再按下[確定]鈕重新傳遞您的成績。")));
  OKButton.setCaption(store::text(14011, QStringLiteral("確定")));
  CancelButton.setCaption(store::text(14014, QStringLiteral("放棄")));
  exchange_.texts = requestTexts();
  DovStart = false;
  DovTest = false;
  // At this point the width is still 4815, so AAA shows the exchange view; the mode branches below
  // then override its caption.
  AAA();
  fillSampleData();
  // Lines shows requests and replies side by side, Record spreads List1 across the window and
  // hides both reply fields, and LastReply puts Text3 where List2 was. FixedList keeps AAA's
  // layout.
  if (DovAtt == Lines) {
    List1.setWidth(2200);
    List2.setWidth(2200);
    setCaption(downloadCaption());
    Command1.setCaption(store::text(13291, QStringLiteral("資料下載")));
  } else if (DovAtt == Record) {
    List1.setWidth(4500);
    List2.setVisible(false);
    Text4.setVisible(false);
    Command1.setCaption(store::text(13292, QStringLiteral("成績送出")));
  } else if (DovAtt == LastReply) {
    List1.setWidth(2200);
    List2.setVisible(false);
    Text3.move(2350, 840);
    Text3.setVisible(true);
    setCaption(store::text(13218, QStringLiteral("檔案下傳中，請稍後勿隨意按鍵中斷！")));
    Command1.setCaption(store::text(13293, QStringLiteral("下載")));
  }
  // Every load ends at the collapsed height 1200 with Command3 on its expand caption, the pair
  // that AAA relies on.
  setBounds(left(), top(), 4720, 1200);
  Command3.setCaption(buttonCaption(2));
  Command3.setVisible(false);
}

// Only Record and FixedList fill List1 here; in the other modes it holds what the caller put in.
void frmClient::fillSampleData() {
  if (DovAtt == Record) {
    List1.clear();
    Text1.setText(QString());
    // The Record list: three fixed head fields, then user settings L1 to L9, then fourteen fixed
    // and machine fields ending with this computer's IP address and host name. That is 26 items,
    // which DovListOut joins into Text1.
    QStringList lines{QStringLiteral("Qabrut__"), QStringLiteral("中文看打"), QStringLiteral("Data\\T001.txt")};
    for (int i = 1; i <= 9; ++i)
      lines << platform::sys::getUserSetting(kRecordApp, kRecordSection, QStringLiteral("L%1").arg(i));
    lines << QStringLiteral("600") << QStringLiteral("1") << QStringLiteral("100") << QStringLiteral("0")
          << QStringLiteral("100") << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("10")
          << QStringLiteral("10") << QStringLiteral("2001/01/01 00:00:00") << exchange_.socket().localIp()
          << platform::net::TcpSocket::localHostName() << QStringLiteral("否") << QStringLiteral("English (American)");
    for (const QString& l : lines) List1.addItem(l);
    DovListOut();
  } else if (DovAtt == FixedList) {
    // FixedList appends to List1 without clearing it first.
    for (const char* l : {"GETQUS Qabrut__", "GETQUS Qabrul__", "GETDEF 027 028 029 030 031", "GETQUS Qabeut__",
                          "GETQUS Qabeul__", "GETDEF 005", "GETQUS Qabtyp__", "GETQUS Qabkey__", "GETQUS Qabnum__",
                          "GETQUS Qabsym__", "GETQUS Qabmix__", "GETQUS Qabend__", "GETQUS Qabrut__"})
      List1.addItem(QString::fromLatin1(l));
  }
}

// Joins List1's items in their order and keeps the result in Text1, which DovDeliver sends as the
// record.
QString frmClient::DovListOut() {
  QStringList items;
  for (int i = 0; i < List1.listCount(); ++i) items << List1.list(i);
  const QString out = Module3::JoinRecordFields(items);
  Text1.setText(out);
  return out;
}

// Runs on every activation. An empty host field prompts for a host, and a cancelled or empty
// answer becomes test. Text2 mirrors the host so the retry panel can edit it.
void frmClient::Form_Activate() {
  if (RemoteHost.text().isEmpty()) {
    const auto host = platform::sys::inputBox(store::text(13208, QStringLiteral("請輸入伺服器電腦主機名稱或IP")),
                                              store::appTitle());
    RemoteHost.setText(host && !host->isEmpty() ? *host : QStringLiteral("test"));
  }
  Text2.setText(RemoteHost.text());
  // DovStart starts one exchange and is then cleared, so a later activation does not start
  // another; Record mode starts one on every activation.
  if (DovStart) {
    DovDeliver();
    DovStart = false;
  }
  if (DovAtt == Record) DovDeliver();
}

void frmClient::Form_QueryUnload(int& cancel, int unloadMode) {
  // The examinee leaves only through cancel or the end of the exchange.
  if (unloadMode == FormControlMenu) cancel = 1;
}

// LastReply is sent as Request::Lines, and only the replyKept handler routes its answers into
// Text3. FixedList becomes Request::Nothing, so its list is never sent.
void frmClient::DovDeliver() {
  using Request = receiver::DovClient::Request;
  exchange_.host = RemoteHost.text();
  exchange_.port = RemotePort.text().toInt();
  exchange_.request = DovAtt == Record ? Request::Record : DovAtt == FixedList ? Request::Nothing : Request::Lines;
  exchange_.lines.clear();
  // The lines are copied again on each attempt, so edits to List1 between attempts take effect.
  for (int i = 0; i < List1.listCount(); ++i) exchange_.lines << List1.list(i);
  exchange_.record = Text1.text();
  exchange_.DovDeliver();
}

void frmClient::showButtons() {
  Command1.setEnabled(exchange_.sendEnabled());
  Command2.setEnabled(exchange_.cancelEnabled());
}

// Chooses the view from the current size: 4720 wide and 1200 or 3020 high counts as the exchange
// view and switches to the panel at 2500, while any other size brings back the exchange view. For
// example, if the window is expanded to 3020 and the connection fails, the panel shows at 2500.
// Pressing OK or Cancel then finds 2500, and since Command3 still shows the collapse caption, the
// window returns to 3020.
void frmClient::AAA() {
  const bool normal = width() == 4720 && (height() == 1200 || height() == 3020);
  for (Control* c : std::initializer_list<Control*>{&lblMessage, &Command1, &Command2, &Command3, &List1, &List2,
                                                    &Text3, &Text1, &Text4})
    c->setVisible(!normal);
  for (Control* c : std::initializer_list<Control*>{&Image1, &Text2, &OKButton, &CancelButton, &Label1})
    c->setVisible(normal);
  if (normal) {
    setBounds(left(), top(), 4720, 2500);
    Image1.setLeft(120);
    Text2.setLeft(700);
    OKButton.setLeft(1900);
    CancelButton.setLeft(3300);
    Label1.setLeft(700);
    setCaption(store::text(13211, QStringLiteral("無法傳送(錯誤訊息)")));
  } else {
    // The details toggle shows only when DovTest is set.
    Command3.setVisible(DovTest);
    List2.setVisible(DovAtt == Lines);
    Text3.setVisible(DovAtt == LastReply);
    setBounds(left(), top(), 4720, Command3.caption() == buttonCaption(3) ? 3020 : 1200);
    setCaption(DovAtt == Record ? store::text(13200, QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！"))
                                                 : downloadCaption());
  }
}

// Starts the attempt and then sets the client's line position back to 0, so the send button counts
// lines from the first one. Retries from the panel or from Form_Activate resume an interrupted
// position instead.
void frmClient::Command1_Click() {
  DovDeliver();
  exchange_.rewind();
}

// The client stops where it is and keeps its state and line for a later attempt.
void frmClient::Command2_Click() {
  exchange_.cancel();
  hide();
}

// The caption doubles as the record of which height is in use.
void frmClient::Command3_Click() {
  if (Command3.caption() == buttonCaption(2)) {
    setBounds(left(), top(), 4720, 3020);
    Command3.setCaption(buttonCaption(3));
  } else {
    setBounds(left(), top(), 4720, 1200);
    Command3.setCaption(buttonCaption(2));
  }
}

// Takes the host as edited in the panel, returns to the exchange view and retries with that host.
void frmClient::OKButton_Click() {
  RemoteHost.setText(Text2.text());
  AAA();
  DovDeliver();
}

// Returns to the exchange view without retrying.
void frmClient::CancelButton_Click() { AAA(); }

}  // namespace regdesk
