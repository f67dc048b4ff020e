#pragma once
// FTP and HTTP transfers for the download windows: an FTP session (log-in, change of folder,
// name listing, size, get to a file) and HTTP GETs, one operation at a time, each reported
// through state-change events and busy() while it runs. libcurl does the work inside the UI
// thread's event loop (its sockets watched by QSocketNotifiers, its timeouts by a QTimer), so
// the window never blocks; a caller that must wait pumps events, e.g.
// clockService().pump(ms, [&] { return !t.busy(); }).
//
// Files are written to a temporary name beside the target and renamed at the end: a transfer
// that fails, is cancelled or ends short never replaces an existing file. An HTTP transfer
// succeeds only with a 2xx status. The password is kept for the log-in only: no getter, no
// log line and no error text shows it.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/net/neterror.h"

namespace platform::net {

class Transfer : public QObject {
  Q_OBJECT
 public:
  // Transfer states 0 to 12 as stateChanged reports them; the download window's status line
  // names 0 to 11. A transfer reports Connecting when it starts, Connected once its
  // connection stands, then ResponseCompleted or ErrorState at its end.
  enum StateNumber {
    None = 0,
    ResolvingHost = 1,
    HostResolved = 2,
    Connecting = 3,
    Connected = 4,
    Requesting = 5,
    RequestSent = 6,
    ReceivingResponse = 7,
    ResponseReceived = 8,
    Disconnecting = 9,
    Disconnected = 10,
    ErrorState = 11,
    ResponseCompleted = 12,
  };

  explicit Transfer(QObject* parent = nullptr);
  ~Transfer() override;  // a running operation is cancelled

  // The FTP session's host, port, account and password. Starts a new session: the current
  // folder goes back to the account's home folder.
  void setFtpLogin(const QString& host, int port, const QString& user, const QString& password);

  // Each operation below starts at once and returns true; it returns false, with error() set
  // and no events, when another operation still runs or its arguments are unusable.

  // "CD": changes the session's folder, relative to the current one ("\" or "/" separate
  // parts; a leading one starts from the home folder). Fails when the folder is missing.
  bool ftpChangeFolder(const QString& folder);
  // "dir pattern": the names in the current folder that match the pattern ("*", "?", letter
  // case ignored; empty = all), each followed by CR LF, in response().
  bool ftpList(const QString& pattern);
  // "size name": the file's size in remoteSize().
  bool ftpSize(const QString& remoteName);
  // "get name path": fetches a plain file name of the current folder into `localPath`.
  bool ftpGet(const QString& remoteName, const QString& localPath);

  // GET of a whole http/https address into response().
  bool httpGet(const QString& url);
  // GET into a file.
  bool httpGetToFile(const QString& url, const QString& localPath);

  // Stops the running operation; error() becomes Cancelled and its end events follow from the
  // event loop.
  void cancel();

  // True from the start of an operation until its end.
  bool busy() const;
  int state() const;
  // The outcome of the last operation (ok() when it succeeded).
  const NetError& error() const;
  QByteArray response() const;
  QString responseText() const;  // response() decoded from code page 950
  qint64 remoteSize() const;     // from ftpSize, else -1
  int httpStatus() const;        // of the last HTTP operation, 0 when none came
  QString currentFolder() const; // the session's folder, "/"-separated, empty at home

  // Limits: time to connect (default 20 s), time for a whole operation (default 0 = none;
  // a stalled transfer still ends after 60 s without data), and a response() size beyond
  // which the body is cut and counts as complete (default 0 = none).
  void setConnectTimeoutMs(int ms);
  void setTotalTimeoutMs(int ms);
  void setResponseLimit(qint64 bytes);

 signals:
  void stateChanged(int state);
  void finished(const platform::net::NetError& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform::net
