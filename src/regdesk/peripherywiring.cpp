/*
 * Installs the request window and the destination dialog as the hooks of the station window and
 * the set-up form.
 */
#include "regdesk/peripherywiring.h"

#include "platform/ui/form.h"
#include "regdesk/periphery/setupform.h"
#include "regdesk/periphery/stationwindow.h"
#include "regdesk/requestclient.h"
#include "regdesk/savepath.h"

using namespace platform::ui;

namespace regdesk {

// Clears and fills the shared request window, shows it modally, then reads its replies; if it was
// unloaded meanwhile, none are returned.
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
  // Busy only while the request window is loaded and visible.
  ControlStation::setRequestClient(requestLines,
                                   [] { return isFormLoaded<frmClient>() && formInstance<frmClient>().visible(); });
  Periphery::setPathEntry(askDestination);
}

}  // namespace regdesk
