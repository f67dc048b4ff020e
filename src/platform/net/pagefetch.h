#pragma once
// The one-shot page fetch: read a web address once, up to a size cap, as text. The window
// stays drawn while it runs (its timers and sockets are served, user input waits), and the
// call returns when the page is in, the cap is reached, or the time runs out.
#include <QByteArray>
#include <QString>

#include "platform/net/neterror.h"

namespace platform::net {

// The body of an http/https address, read to its end or to `maxBytes`, whichever comes first
// (the system's proxy variables apply). Empty, with `error` set, when the address is
// unusable, the server cannot be reached, the status is not 2xx, or `timeoutMs` passes.
QByteArray fetchPageBytes(const QString& url, qint64 maxBytes, int timeoutMs = 20000,
                          NetError* error = nullptr);

// The same decoded from code page 950 with the blanks at both ends removed (line breaks at
// the ends stay); a page of blanks only is the empty text.
QString fetchPage(const QString& url, qint64 maxBytes, int timeoutMs = 20000, NetError* error = nullptr);

}  // namespace platform::net
