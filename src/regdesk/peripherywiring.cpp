#include "regdesk/peripherywiring.h"

#include "platform/ui/form.h"
#include "regdesk/periphery/about.h"
#include "regdesk/periphery/netinternet.h"
#include "regdesk/periphery/operation.h"
#include "regdesk/periphery/registrationmail.h"
#include "regdesk/periphery/setupform.h"
#include "regdesk/periphery/stationwindow.h"
#include "regdesk/registration.h"
#include "regdesk/requestclient.h"
#include "regdesk/savepath.h"

using namespace platform::ui;

namespace regdesk {

namespace {

void sendMail(Form& owner) {
  auto& f = static_cast<frmInput&>(owner);
  const RegistrationMail::Fields fields{f.T[1].text(),
                                        f.DateOut(f.T2C1.text(), f.T2C2.text(), f.T2C3.text(), 0),
                                        f.T[3].text(),
                                        f.T4C1.text() + f.T4C2.text() + f.T[4].text(),
                                        f.T[5].text(),
                                        f.T[6].text()};
  // The exchange outlives the click; its progress goes to the window as it is then, if any.
  RegistrationMail::sendRegistration(fields, [](const QString& s) {
    if (isFormLoaded<frmInput>()) formInstance<frmInput>().Label8.setCaption(s);
  });
}

}  // namespace

QStringList requestLines(const QString& host, int port, const QStringList& lines, Form* owner) {
  frmClient& c = formInstance<frmClient>();
  c.RemoteHost.setText(host);
  c.RemotePort.setText(QString::number(port));
  c.List1.clear();
  c.List2.clear();
  c.Text3.setText(QString());
  c.DovAtt = frmClient::Lines;
  for (const QString& l : lines) c.List1.addItem(l);
  c.DovStart = true;
  c.show(ShowMode::Modal, owner);
  QStringList replies;
  if (!isFormLoaded<frmClient>()) return replies;
  for (int i = 0; i < c.List2.listCount(); ++i) replies << c.List2.list(i);
  return replies;
}

void installPeriphery() {
  setHooks({
      .about = [](Form& owner) { formInstance<frmAbout>().show(ShowMode::Modal, &owner); },
      .help = [](Form& owner) { formInstance<frmOperation>().show(ShowMode::Modal, &owner); },
      .mail = sendMail,
      .fetchNews = &NetInternet::DownloadWriteFile2,
  });
  ControlStation::setRequestClient(requestLines,
                                   [] { return isFormLoaded<frmClient>() && formInstance<frmClient>().visible(); });
  Periphery::setPathEntry(askDestination);
}

}  // namespace regdesk
