#pragma once
// The control-station window: serves the control-station protocol when the settings turn it
// on, reports this station to the headquarters or acts as the headquarters, and polls the
// score receiver for question sets at once or at a set time. Its requests go through the
// registration launcher's request client, which the launcher installs.
#include <QStringList>

#include <functional>

#include "platform/ui/controls.h"
#include "regdesk/periphery/controlstation.h"

namespace ControlStation {

// One run of the request client: connects to host:port, sends the lines in order and returns
// the replies it collected (nothing when it failed or was cancelled). `owner` is the window
// the client shows modally over.
using RequestRun = std::function<QStringList(const QString& host, int port, const QStringList& lines,
                                             platform::ui::Form* owner)>;
// Whether a run is in progress (the request client's window is up).
using RequestBusy = std::function<bool()>;
void setRequestClient(RequestRun run, RequestBusy busy = {});

}  // namespace ControlStation

class Form2 : public platform::ui::Form {
 public:
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::TextBox UI_CONTROL(TH);
  platform::ui::TextBox UI_CONTROL(TM);
  platform::ui::TextBox UI_CONTROL(TS);
  platform::ui::Label UI_CONTROL(L_Time);
  platform::ui::ListBox UI_CONTROL(List1);
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, Text3);
  platform::ui::ListBox UI_CONTROL_IN(Frame1, List2);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, Command3);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, Command7);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, Command4);
  platform::ui::CommandButton UI_CONTROL(Command6);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::Timer UI_CONTROL(Timer1);

  // The port the station listens on (tests pick a free one with 0).
  static inline quint16 listenPort = ControlStation::kPort;

  Form2();

  void Command1_Click();
  void Command2_Click() { AAA(); }
  void Command3_Click() { commandStations(QStringLiteral("CRSRUNAUTO ") + Text3.text()); }
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Timer1_Timer();
  // The question-set poll.
  void AAA();

  bool timedPollArmed() const { return timedPollArmed_; }
  ControlStation::Server& server() { return server_; }

 protected:
  void Form_Load() override;

 private:
  void commandStations(const QString& line);
  QString setTime() const;

  bool timedPollArmed_ = false;
  ControlStation::Server server_;
};
