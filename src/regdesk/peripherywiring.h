#pragma once
// Connects the registration launcher to the windows and services around it: the about box,
// the help viewer, the registration mail, the news page fetch, and the control station's and
// set-up form's use of the launcher's request client and entry dialog. A program calls it
// once before the first window loads.
#include <QString>
#include <QStringList>

#include "platform/ui/form.h"

namespace regdesk {

void installPeriphery();

// One run of the launcher's request window: connects to host:port, sends the lines in order
// and returns the replies it collected (none when it failed or was cancelled). The control
// station asks through it.
QStringList requestLines(const QString& host, int port, const QStringList& lines, platform::ui::Form* owner);

}  // namespace regdesk
