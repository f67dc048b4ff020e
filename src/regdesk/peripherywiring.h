#pragma once
// Lends the launcher's request client and entry dialog to the control station and the set-up
// form, which sit below the launcher's windows. A program calls it once before the first
// window loads.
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
