/*
 * Builds the control-station window and wires it to the station server and the installed request
 * client. The server's callbacks drive the window: a test adds the reporting station to the
 * station list, a run-now sets the receiver host and polls at once, and a run-at sets the host and
 * the time boxes. A poll sends one "GETQUS" line per poll code to the receiver and lists the
 * replies; while armed, the timer polls when the clock reaches the set time.
 */
#include "regdesk/periphery/stationwindow.h"

#include "launcher/windows/localefont.h"
#include "platform/net/tcpsocket.h"
#include "platform/sys/clock.h"
#include "regdesk/periphery/launchertexts.h"

using namespace platform::ui;

namespace ControlStation {

namespace {
// Both hooks stay empty until setRequestClient; with no runner every request returns no replies,
// and with no busy test every poll goes through.
RequestRun& runHook() {
  static RequestRun r;
  return r;
}
RequestBusy& busyHook() {
  static RequestBusy b;
  return b;
}
}  // namespace

void setRequestClient(RequestRun run, RequestBusy busy) {
  runHook() = std::move(run);
  busyHook() = std::move(busy);
}

}  // namespace ControlStation

namespace {
// Every request goes to the station port, whatever the host.
QStringList runRequests(const QString& host, const QStringList& lines, Form* owner) {
  const auto& run = ControlStation::runHook();
  return run ? run(host, ControlStation::kPort, lines, owner) : QStringList{};
}
// E.g. " 7" becomes "07" and "" becomes "00"; a longer text is kept whole.
QString twoDigits(const QString& t) { return t.trimmed().rightJustified(2, u'0'); }
}  // namespace

Form2::Form2() {
  setCaption(QStringLiteral("Form2"));
  setBorderStyle(BorderStyle::FixedSingle);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(7200, 5400);

  Label1.move(120, 150, 1800, 300);
  Label1.setCaption(QStringLiteral("成績接收器的IP:"));
  Text1.move(1920, 120, 2160, 330);
  Label2.move(120, 570, 1800, 300);
  Label2.setCaption(QStringLiteral("總部控制站的IP:"));
  Text2.move(1920, 540, 2160, 330);
  Label3.move(4320, 150, 1200, 300);
  Label3.setCaption(QStringLiteral("本機IP:"));
  Label4.move(5400, 150, 1680, 300);
  Label4.setCaption(QStringLiteral("255.255.255.255"));
  Label5.move(120, 990, 1800, 300);
  Label5.setCaption(QStringLiteral("設定時間:"));
  TH.move(1920, 960, 480, 330);
  TM.move(2520, 960, 480, 330);
  TS.move(3120, 960, 480, 330);
  for (TextBox* t : {&TH, &TM, &TS}) t->setText(QStringLiteral("00"));
  L_Time.move(4320, 990, 1200, 300);
  L_Time.setCaption(QStringLiteral("00:00:00"));
  List1.move(120, 1440, 3960, 3240);
  Frame1.move(4320, 1380, 2760, 3300);
  Frame1.setCaption(QStringLiteral("總部控制站"));
  Text3.move(120, 300, 2520, 330);
  List2.move(120, 720, 2520, 1560);
  Command3.move(120, 2400, 1200, 375);
  Command3.setCaption(QStringLiteral("Start Auto"));
  Command7.move(1440, 2400, 1200, 375);
  Command7.setCaption(QStringLiteral("Time Auto"));
  Command4.move(120, 2820, 1200, 375);
  Command4.setCaption(QStringLiteral("Stop"));
  Command6.move(120, 4860, 1320, 375);
  Command6.setCaption(QStringLiteral("測試/中心"));
  Command5.move(1560, 4860, 1320, 375);
  Command5.setCaption(QStringLiteral("Start_2"));
  Command2.move(3000, 4860, 1320, 375);
  Command2.setCaption(QStringLiteral("Start_1"));
  Command1.move(5760, 4860, 1320, 375);
  Command1.setCaption(QStringLiteral("End"));
  Timer1.setInterval(1000);

  Command1.Click.connect(this, &Form2::Command1_Click);
  Command2.Click.connect(this, &Form2::Command2_Click);
  Command3.Click.connect(this, &Form2::Command3_Click);
  Command5.Click.connect(this, &Form2::Command5_Click);
  Command6.Click.connect(this, &Form2::Command6_Click);
  Command7.Click.connect(this, &Form2::Command7_Click);
  Timer1.Tick.connect(this, &Form2::Timer1_Timer);

  server_.onTest = [this](const QString& ip) { List2.addItem(ip); };
  server_.onRunNow = [this](const QString& host) {
    Text1.setText(host);
    AAA();
  };
  // A run-at only sets the boxes; the timer fires the poll, and only while the timed poll is
  // armed.
  server_.onRunAt = [this](const QString& host, const QTime& at) {
    Text1.setText(host);
    TH.setText(at.toString(QStringLiteral("HH")));
    TM.setText(at.toString(QStringLiteral("mm")));
    TS.setText(at.toString(QStringLiteral("ss")));
  };
}

// The headquarters frame starts disabled and the timed poll unarmed; the server starts with the
// settings' station switch (on only when it is 1), headquarters address and listenPort.
void Form2::Form_Load() {
  PowerIni::SetLocaleFont(font());
  Label4.setCaption(platform::net::TcpSocket().localIp());
  timedPollArmed_ = false;
  Frame1.setEnabled(false);
  ControlStation::Settings s;
  s.enabled = Periphery::option(Periphery::Key::StationOn).toInt() == 1;
  s.headquarters = Periphery::option(Periphery::Key::StationHeadquarters);
  s.port = listenPort;
  Text2.setText(s.headquarters);
  server_.start(s);
}

void Form2::Command1_Click() { endProgram(); }

// E.g. boxes "7", "5" and "" give "07:05:00", the form of the clock label, so the two compare as
// text.
QString Form2::setTime() const {
  return twoDigits(TH.text()) + u':' + twoDigits(TM.text()) + u':' + twoDigits(TS.text());
}

void Form2::Timer1_Timer() {
  const QTime now = platform::sys::clockService().now().time();
  L_Time.setCaption(now.toString(QStringLiteral("HH:mm:ss")));
  // Fires only on a tick whose clock text equals the set time.
  if (timedPollArmed_ && now.toString(QStringLiteral("HH:mm:ss")) == setTime()) AAA();
}

// No poll while the request window is up. All lines go in one run to the host in Text1, and each
// reply is appended to List1.
void Form2::AAA() {
  const auto& busy = ControlStation::busyHook();
  if (busy && busy()) return;
  QStringList lines;
  for (const QString& code : ControlStation::pollCodes()) lines << QStringLiteral("GETQUS ") + code;
  for (const QString& reply : runRequests(Text1.text(), lines, this)) List1.addItem(reply);
}

// Does nothing while the code box is empty; each listed station gets the line in a run of its own,
// and replies are dropped.
void Form2::commandStations(const QString& line) {
  if (Text3.text().isEmpty()) return;
  QStringList stations;
  for (int i = 0; i < List2.listCount(); ++i) stations << List2.list(i);
  for (const QString& host : stations) runRequests(host, {line}, this);
}

// The time goes as typed in the boxes, not padded.
void Form2::Command7_Click() {
  commandStations(QStringLiteral("CRSRUNAUT2 ") + Text3.text() + u' ' + TH.text() + u':' + TM.text() + u':' +
                  TS.text());
}

// The caption names what the next click does.
void Form2::Command5_Click() {
  timedPollArmed_ = !timedPollArmed_;
  Command5.setCaption(timedPollArmed_ ? QStringLiteral("Stop") : QStringLiteral("Start"));
}

// With no headquarters address this station is the headquarters, so the frame that commands
// stations opens; otherwise TEST and TIME go to the headquarters in one run.
void Form2::Command6_Click() {
  if (Text2.text().isEmpty()) {
    Frame1.setEnabled(true);
    return;
  }
  runRequests(Text2.text(), {QStringLiteral("TEST"), QStringLiteral("TIME")}, this);
}
