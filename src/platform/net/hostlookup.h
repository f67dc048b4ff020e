#pragma once
// Host names resolved off the UI thread: the system's resolver can wait many seconds for a
// name server that does not answer, and the windows, timers and sockets must go on meanwhile.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QObject;

namespace platform::net {

// An address literal as its bytes: 4 for IPv4, 16 for IPv6, and an IPv4 address inside
// IPv6 ("::ffff:10.1.2.3") as the IPv4 one, so both spellings of one station compare
// equal. A zone ("%eth0") is ignored. Empty when `text` is no address literal.
QByteArray addressBytes(const QString& text);

using HostAddresses = QList<QByteArray>;  // each as addressBytes gives it, no repeats

// Resolves `host`, a name or an address literal, and calls `done` with its addresses (none
// when it cannot be resolved) on the UI thread, from the event loop, never inside this
// call. A literal needs no resolver. Nothing is called once `context` is gone.
void lookupHost(const QString& host, QObject* context, std::function<void(const HostAddresses&)> done);

// Tests: the resolver that runs off the UI thread in place of the system's (empty: the
// system's again). It may block, as a silent name server does.
void setHostResolverForTesting(std::function<HostAddresses(const QString& host)> resolver);

}  // namespace platform::net
