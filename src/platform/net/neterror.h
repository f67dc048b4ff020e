#pragma once
// The one error value of the network layer. Socket and libcurl errors are translated into it
// here, so callers see a number they can test and a cause they can show or log; a password
// never appears in it.
#include <QMetaType>
#include <QString>

namespace platform::net {

struct NetError {
  int number = 0;       // 0 when there was no error
  QString description;  // readable cause, e.g. "Connection refused by 127.0.0.1:5566"

  bool ok() const { return number == 0; }
};

// Socket error numbers as message boxes, traffic lines and logs carry them; they are fixed
// so a log keeps its meaning.
namespace SocketError {
inline constexpr int InvalidArgument = 380;     // bad port or empty host
inline constexpr int WrongState = 40006;        // send or read while not connected
inline constexpr int AccessDenied = 10013;
inline constexpr int AddressInUse = 10048;
inline constexpr int AddressNotAvailable = 10049;
inline constexpr int NetworkUnreachable = 10051;
inline constexpr int ConnectionAborted = 10053;
inline constexpr int ConnectionReset = 10054;
inline constexpr int TimedOut = 10060;
inline constexpr int ConnectionRefused = 10061;
inline constexpr int HostNotFound = 11001;
inline constexpr int Other = 40020;
}  // namespace SocketError

// Transfer (FTP/HTTP) error numbers. CannotConnect is the one the download window shows with
// its short message.
namespace TransferError {
inline constexpr int CannotConnect = 35754;     // host not found or connection refused
inline constexpr int LoginFailed = 35755;       // FTP account or password refused
inline constexpr int NotFound = 35756;          // remote folder or file missing, HTTP 404/410
inline constexpr int HttpStatus = 35757;        // any other status outside 2xx
inline constexpr int ShortTransfer = 35758;     // the peer ended before the announced size
inline constexpr int LocalFile = 35759;         // the target file could not be written
inline constexpr int Cancelled = 35760;
inline constexpr int TimedOut = 35761;
inline constexpr int Busy = 35762;              // a request while the last one still runs
inline constexpr int BadRequest = 35763;        // unusable address, scheme or remote name
inline constexpr int Protocol = 35764;          // anything else the peer or the library reported
}  // namespace TransferError

}  // namespace platform::net

Q_DECLARE_METATYPE(platform::net::NetError)
