#include "platform/net/transfer.h"

#include <curl/curl.h>

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"

namespace platform::net {
namespace {

// libcurl and the TLS, LDAP and Kerberos libraries behind it are a third of a program's
// libraries; they are loaded with the first transfer instead of at every start.
struct CurlApi {
  bool ok = false;
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_socket_action)(CURLM*, curl_socket_t, int, int*) = nullptr;
  CURLMcode (*multi_socket_all)(CURLM*, int*) = nullptr;
};

const CurlApi& curl() {
  static const CurlApi api = [] {
    CurlApi a;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return a;
    auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    a.ok = get(a.global_init, "curl_global_init") && get(a.easy_init, "curl_easy_init") &&
           get(a.easy_cleanup, "curl_easy_cleanup") && get(a.easy_reset, "curl_easy_reset") &&
           get(a.easy_setopt, "curl_easy_setopt") && get(a.easy_getinfo, "curl_easy_getinfo") &&
           get(a.easy_strerror, "curl_easy_strerror") && get(a.multi_init, "curl_multi_init") &&
           get(a.multi_cleanup, "curl_multi_cleanup") && get(a.multi_add_handle, "curl_multi_add_handle") &&
           get(a.multi_remove_handle, "curl_multi_remove_handle") &&
           get(a.multi_setopt, "curl_multi_setopt") && get(a.multi_info_read, "curl_multi_info_read") &&
           get(a.multi_socket_action, "curl_multi_socket_action") &&
           get(a.multi_socket_all, "curl_multi_socket_all");
    if (a.ok) a.global_init(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return api;
}

enum class Op { None, FtpCd, FtpList, FtpSize, FtpGet, HttpGet };

// libcurl's codes become our numbers once, here; the library's own detail text follows the
// cause, with the password (if any) blotted out.
NetError translateCurl(CURLcode rc, long status, const QString& detail, const QString& where,
                       const QString& password) {
  auto make = [&](int n, const QString& cause) {
    QString text = cause + QStringLiteral(" (") + where + QLatin1Char(')');
    QString extra = detail.trimmed();
    if (!password.isEmpty()) extra.replace(password, QStringLiteral("***"));
    if (!extra.isEmpty()) text += QStringLiteral(": ") + extra;
    return NetError{n, text};
  };
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return make(TransferError::CannotConnect, QStringLiteral("Host not found"));
    case CURLE_COULDNT_CONNECT:
      return make(TransferError::CannotConnect, QStringLiteral("Cannot connect to the host"));
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_WEIRD_PASS_REPLY:
      return make(TransferError::LoginFailed, QStringLiteral("Log-in refused"));
    case CURLE_REMOTE_ACCESS_DENIED:
      return make(TransferError::NotFound, QStringLiteral("Remote folder missing or not accessible"));
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return make(TransferError::NotFound, QStringLiteral("Remote file not found"));
    case CURLE_HTTP_RETURNED_ERROR:
      if (status == 404 || status == 410)
        return make(TransferError::NotFound, QStringLiteral("Page not found, HTTP status %1").arg(status));
      return make(TransferError::HttpStatus, QStringLiteral("HTTP status %1").arg(status));
    case CURLE_PARTIAL_FILE:
      return make(TransferError::ShortTransfer, QStringLiteral("Transfer ended short"));
    case CURLE_OPERATION_TIMEDOUT:
      return make(TransferError::TimedOut, QStringLiteral("Timed out"));
    case CURLE_WRITE_ERROR:
      return make(TransferError::LocalFile, QStringLiteral("Cannot write the received data"));
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return make(TransferError::BadRequest, QStringLiteral("Unusable address"));
    case CURLE_ABORTED_BY_CALLBACK:
      return make(TransferError::Cancelled, QStringLiteral("Cancelled"));
    default:
      return make(TransferError::Protocol, QString::fromUtf8(curl().easy_strerror(rc)));
  }
}

// A host as it may stand in a URL: no user part, path, query or blanks sneak in through it.
bool usableHost(const QString& host) {
  static const QRegularExpression bad(QStringLiteral("[\\s/\\\\@?#]"));
  return !host.isEmpty() && !host.contains(bad);
}

}  // namespace

struct Transfer::Impl {
  explicit Impl(Transfer* owner) : q(owner) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, q, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
  }

  // The library and the handles come with the first operation; false when it cannot be loaded.
  bool ensureHandles() {
    if (easy) return true;
    if (!curl().ok) return false;
    multi = curl().multi_init();
    easy = curl().easy_init();
    curl().multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
    curl().multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl().multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
    curl().multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    return true;
  }

  ~Impl() {
    if (running) curl().multi_remove_handle(multi, easy);
    // An FTP session still open in the connection cache is ended with QUIT, and libcurl waits
    // for the answer without returning to the event loop: up to its response time-out when
    // the server is gone, and for good when the peer needs this thread to answer. Shut down,
    // the sockets fail the QUIT at once and the session just closes.
    for (curl_socket_t s : std::as_const(sockets)) ::shutdown(s, SHUT_RDWR);
    if (easy) curl().easy_cleanup(easy);
    if (multi) curl().multi_cleanup(multi);
    // The notifiers are children of the transfer and go with it; none may fire on its own
    // after this point, the sockets they watched being closed.
    for (const Watch& w : std::as_const(watches)) {
      if (w.read) w.read->setEnabled(false);
      if (w.write) w.write->setEnabled(false);
    }
  }

  struct Watch {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
  };

  Transfer* q;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  QTimer timer;
  QHash<curl_socket_t, Watch> watches;
  QSet<curl_socket_t> sockets;  // every socket libcurl holds open for this transfer

  // The FTP session.
  QString host;
  int port = 21;
  QString user;
  QString password;
  QStringList folder;         // parts below the home folder; "/" first means from the root
  QStringList pendingFolder;  // the folder a running "CD" goes to

  // The running or last operation.
  Op op = Op::None;
  bool running = false;
  quint64 generation = 0;
  int state = None;
  bool connectedReported = false;
  NetError error;
  QByteArray body;
  QString pattern;
  qint64 size = -1;
  long status = 0;
  std::unique_ptr<QSaveFile> file;
  QString fileError;
  QString where;
  QString secret;  // the password of the running operation, for blotting it out of messages
  qint64 limit = 0;
  bool capReached = false;
  int connectMs = 20000;
  int totalMs = 0;
  char errbuf[CURL_ERROR_SIZE] = {};

  static int onSocket(CURL*, curl_socket_t s, int what, void* userp, void*) {
    auto* d = static_cast<Impl*>(userp);
    if (what == CURL_POLL_REMOVE) {
      d->unwatch(s);
      return 0;
    }
    Watch& w = d->watches[s];
    d->want(w.read, s, QSocketNotifier::Read, CURL_CSELECT_IN, what & CURL_POLL_IN);
    d->want(w.write, s, QSocketNotifier::Write, CURL_CSELECT_OUT, what & CURL_POLL_OUT);
    return 0;
  }

  static int onSocketOpened(void* userp, curl_socket_t s, curlsocktype) {
    static_cast<Impl*>(userp)->sockets.insert(s);
    return CURL_SOCKOPT_OK;
  }

  static int onSocketClosing(void* userp, curl_socket_t s) {
    static_cast<Impl*>(userp)->sockets.remove(s);
    return ::close(s);
  }

  static int onTimer(CURLM*, long ms, void* userp) {
    auto* d = static_cast<Impl*>(userp);
    if (ms < 0) d->timer.stop();
    else d->timer.start(static_cast<int>(ms));
    return 0;
  }

  static size_t onWrite(char* ptr, size_t size, size_t n, void* userp) {
    auto* d = static_cast<Impl*>(userp);
    const qint64 len = static_cast<qint64>(size * n);
    if (d->file) {
      if (d->file->write(ptr, len) != len) {
        d->fileError = d->file->errorString();
        return 0;
      }
      return static_cast<size_t>(len);
    }
    if (d->limit > 0 && d->body.size() + len > d->limit) {
      d->body.append(ptr, d->limit - d->body.size());
      d->capReached = true;
      return 0;  // ends the transfer; the cut body counts as complete
    }
    d->body.append(ptr, len);
    return static_cast<size_t>(len);
  }

  void want(QSocketNotifier*& n, curl_socket_t s, QSocketNotifier::Type type, int flag, bool on) {
    if (on && !n) {
      n = new QSocketNotifier(s, type, q);
      QObject::connect(n, &QSocketNotifier::activated, q, [this, s, flag] { act(s, flag); });
    }
    if (n) n->setEnabled(on);
  }

  void unwatch(curl_socket_t s) {
    Watch w = watches.take(s);
    // The notifier may be the one whose signal is being handled.
    for (QSocketNotifier* n : {w.read, w.write}) {
      if (!n) continue;
      n->setEnabled(false);
      n->deleteLater();
    }
  }

  bool watchingAnySocket() const {
    for (const Watch& w : watches) {
      if ((w.read && w.read->isEnabled()) || (w.write && w.write->isEnabled())) return true;
    }
    return false;
  }

  void act(curl_socket_t s, int flags) {
    int still = 0;
    curl().multi_socket_action(multi, s, flags, &still);
    // libcurl before 8.4 can park an FTP transfer with nothing to wait for: when the server's
    // passive-mode reply is read in the same call that sent EPSV/PASV (a busy machine makes
    // that likely), the data connection is only planned, no socket is handed out and the only
    // timer left is the connect time-out, so the transfer fails after it. A running transfer
    // without a socket to watch is therefore driven once more; that starts the data
    // connection and hands out its socket. Where nothing was stalled the extra pass is idle.
    if (running && still > 0 && !watchingAnySocket()) {
      CURL_IGNORE_DEPRECATION(curl().multi_socket_all(multi, &still);)
    }
    afterAction();
  }

  // Events are sent only here, never from inside a libcurl callback, so a handler may cancel
  // or start the next operation.
  void afterAction() {
    QPointer<Transfer> guard(q);
    if (running && !connectedReported) {
      curl_off_t connectTime = 0;
      curl().easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
      if (connectTime > 0) {
        connectedReported = true;
        setState(Connected);
        if (!guard) return;
      }
    }
    int left = 0;
    while (CURLMsg* m = curl().multi_info_read(multi, &left)) {
      if (m->msg == CURLMSG_DONE && m->easy_handle == easy && running) {
        complete(m->data.result);
        return;
      }
    }
  }

  void setState(int s) {
    state = s;
    emit q->stateChanged(s);
  }

  void complete(CURLcode rc) {
    curl().multi_remove_handle(multi, easy);
    running = false;
    long code = 0;
    curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    status = op == Op::HttpGet ? code : 0;
    if (rc == CURLE_WRITE_ERROR && capReached) rc = CURLE_OK;

    NetError e;
    if (!fileError.isEmpty()) {
      e = {TransferError::LocalFile, QStringLiteral("Cannot write %1: %2").arg(file ? file->fileName() : QString(), fileError)};
    } else if (rc != CURLE_OK) {
      e = translateCurl(rc, code, QString::fromUtf8(errbuf), where, secret);
    } else if (op == Op::HttpGet && (code < 200 || code > 299)) {
      e = translateCurl(CURLE_HTTP_RETURNED_ERROR, code, {}, where, secret);
    }
    if (e.ok()) {
      if (op == Op::FtpCd) folder = pendingFolder;
      if (op == Op::FtpSize) {
        curl_off_t len = -1;
        curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        size = len;
      }
      if (op == Op::FtpList) body = filterListing(body);
    }
    if (file) {
      if (e.ok() && !file->commit())
        e = {TransferError::LocalFile, QStringLiteral("Cannot write %1: %2").arg(file->fileName(), file->errorString())};
      else if (!e.ok()) file->cancelWriting();
      file.reset();  // an uncommitted temporary file is removed here
    }
    if (!e.ok()) body.clear();
    error = e;
    secret.clear();

    QPointer<Transfer> guard(q);
    if (e.ok() && !connectedReported) {
      connectedReported = true;
      setState(Connected);
      if (!guard) return;
    }
    setState(e.ok() ? ResponseCompleted : ErrorState);
    if (!guard) return;
    emit q->finished(error);
  }

  // Keeps the names that match the pattern, with their bytes as the server sent them.
  QByteArray filterListing(const QByteArray& raw) const {
    QByteArray out;
    for (QByteArray line : raw.split('\n')) {
      if (line.endsWith('\r')) line.chop(1);
      if (line.isEmpty()) continue;
      if (!pattern.isEmpty() && !fs::wildcardMatch(pattern, text::fromCp950(line))) continue;
      out += line + "\r\n";
    }
    return out;
  }

  bool refuse(int number, const QString& cause) {
    error = {number, cause};
    return false;
  }

  // Common start of every operation; `setup` adds the operation's own options.
  bool start(Op o, const QByteArray& url, const QString& displayWhere, const QString& pass,
             const std::function<void()>& setup) {
    op = o;
    where = displayWhere;
    secret = pass;
    body.clear();
    size = -1;
    status = 0;
    capReached = false;
    fileError.clear();
    connectedReported = false;
    error = {};
    errbuf[0] = '\0';

    if (!ensureHandles())
      return refuse(TransferError::Protocol, QStringLiteral("The transfer library (libcurl) cannot be loaded"));
    curl().easy_reset(easy);
    curl().easy_setopt(easy, CURLOPT_URL, url.constData());
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
    curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs));
    curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Impl::onSocketOpened);
    curl().easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl().easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Impl::onSocketClosing);
    curl().easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    setup();

    running = true;
    const quint64 gen = ++generation;
    state = Connecting;
    curl().multi_add_handle(multi, easy);
    // The start is reported from the event loop, like every other event.
    QTimer::singleShot(0, q, [this, gen] {
      if (gen == generation && running && !connectedReported) setState(Connecting);
    });
    return true;
  }

  bool startFtp(Op o, const QStringList& parts, const QString& name, const std::function<void()>& setup) {
    if (running) return refuse(TransferError::Busy, QStringLiteral("Another transfer is still running"));
    if (!usableHost(host) || port < 1 || port > 65535)
      return refuse(TransferError::BadRequest, QStringLiteral("Unusable FTP host or port (%1:%2)").arg(host).arg(port));
    QByteArray path = "/";
    QString shown = QStringLiteral("/");
    for (const QString& p : parts) {
      path += (p == QStringLiteral("/") ? QByteArray("%2F") : QUrl::toPercentEncoding(p)) + '/';
      if (p != QStringLiteral("/")) shown += p + QLatin1Char('/');
    }
    if (!name.isEmpty()) {
      path += QUrl::toPercentEncoding(name);
      shown += name;
    }
    const QString hostPart = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    const QString base = QStringLiteral("ftp://%1:%2").arg(hostPart).arg(port);
    return start(o, base.toUtf8() + path, base + shown, password, [&] {
      curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
      curl().easy_setopt(easy, CURLOPT_USERNAME, user.toUtf8().constData());
      curl().easy_setopt(easy, CURLOPT_PASSWORD, password.toUtf8().constData());
      setup();
    });
  }

  bool startHttp(const QString& address, const std::function<void()>& setup) {
    if (running) return refuse(TransferError::Busy, QStringLiteral("Another transfer is still running"));
    QUrl u(address.trimmed());
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || u.host().isEmpty())
      return refuse(TransferError::BadRequest, QStringLiteral("Unusable web address (%1)")
                                                   .arg(u.toDisplayString(QUrl::RemoveUserInfo)));
    return start(Op::HttpGet, u.toEncoded(), u.toDisplayString(QUrl::RemoveUserInfo), u.password(), [&] {
      curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
      curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
      // An error status ends the transfer before its body is written anywhere.
      curl().easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
      setup();
    });
  }

  bool openTarget(const QString& localPath) {
    file = std::make_unique<QSaveFile>(localPath);
    if (file->open(QIODevice::WriteOnly)) return true;
    error = {TransferError::LocalFile, QStringLiteral("Cannot write %1: %2").arg(localPath, file->errorString())};
    file.reset();
    return false;
  }

  void cancel(bool quiet) {
    if (!running) return;
    curl().multi_remove_handle(multi, easy);
    running = false;
    if (file) {
      file->cancelWriting();
      file.reset();
    }
    body.clear();
    secret.clear();
    error = {TransferError::Cancelled, QStringLiteral("Cancelled (%1)").arg(where)};
    state = ErrorState;
    if (quiet) return;
    const quint64 gen = generation;
    QTimer::singleShot(0, q, [this, gen] {
      if (gen != generation) return;
      QPointer<Transfer> guard(q);
      emit q->stateChanged(ErrorState);
      if (guard) emit q->finished(error);
    });
  }
};

Transfer::Transfer(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>(this)) {}

Transfer::~Transfer() { d_->cancel(true); }

void Transfer::setFtpLogin(const QString& host, int port, const QString& user, const QString& password) {
  d_->host = host.trimmed();
  d_->port = port;
  d_->user = user;
  d_->password = password;
  d_->folder.clear();
}

bool Transfer::ftpChangeFolder(const QString& folder) {
  static const QRegularExpression sep(QStringLiteral("[\\\\/]"));
  QStringList next = d_->folder;
  if (folder.startsWith(QLatin1Char('/')) || folder.startsWith(QLatin1Char('\\'))) next = {QStringLiteral("/")};
  for (const QString& p : folder.split(sep, Qt::SkipEmptyParts)) {
    if (p == QStringLiteral(".")) continue;
    if (p == QStringLiteral("..")) {
      if (!next.isEmpty() && next.last() != QStringLiteral("/")) next.removeLast();
      continue;
    }
    next << p;
  }
  d_->pendingFolder = next;
  return d_->startFtp(Op::FtpCd, next, {}, [this] { curl().easy_setopt(d_->easy, CURLOPT_NOBODY, 1L); });
}

bool Transfer::ftpList(const QString& pattern) {
  d_->pattern = pattern.trimmed();
  return d_->startFtp(Op::FtpList, d_->folder, {}, [this] { curl().easy_setopt(d_->easy, CURLOPT_DIRLISTONLY, 1L); });
}

bool Transfer::ftpSize(const QString& remoteName) {
  if (!fs::isPlainName(remoteName)) return d_->refuse(TransferError::BadRequest, QStringLiteral("Not a plain file name: %1").arg(remoteName));
  return d_->startFtp(Op::FtpSize, d_->folder, remoteName, [this] { curl().easy_setopt(d_->easy, CURLOPT_NOBODY, 1L); });
}

bool Transfer::ftpGet(const QString& remoteName, const QString& localPath) {
  if (d_->running) return d_->refuse(TransferError::Busy, QStringLiteral("Another transfer is still running"));
  if (!fs::isPlainName(remoteName)) return d_->refuse(TransferError::BadRequest, QStringLiteral("Not a plain file name: %1").arg(remoteName));
  if (!d_->openTarget(localPath)) return false;
  if (d_->startFtp(Op::FtpGet, d_->folder, remoteName, [] {})) return true;
  d_->file.reset();
  return false;
}

bool Transfer::httpGet(const QString& url) { return d_->startHttp(url, [] {}); }

bool Transfer::httpGetToFile(const QString& url, const QString& localPath) {
  if (d_->running) return d_->refuse(TransferError::Busy, QStringLiteral("Another transfer is still running"));
  if (!d_->openTarget(localPath)) return false;
  if (d_->startHttp(url, [] {})) return true;
  d_->file.reset();
  return false;
}

void Transfer::cancel() { d_->cancel(false); }

bool Transfer::busy() const { return d_->running; }
int Transfer::state() const { return d_->state; }
const NetError& Transfer::error() const { return d_->error; }
QByteArray Transfer::response() const { return d_->running ? QByteArray() : d_->body; }
QString Transfer::responseText() const { return text::fromCp950(response()); }
qint64 Transfer::remoteSize() const { return d_->size; }
int Transfer::httpStatus() const { return static_cast<int>(d_->status); }

QString Transfer::currentFolder() const {
  QStringList parts = d_->folder;
  const bool rooted = !parts.isEmpty() && parts.first() == QStringLiteral("/");
  if (rooted) parts.removeFirst();
  return (rooted ? QStringLiteral("/") : QString()) + parts.join(QLatin1Char('/'));
}

void Transfer::setConnectTimeoutMs(int ms) { d_->connectMs = ms; }
void Transfer::setTotalTimeoutMs(int ms) { d_->totalMs = ms; }
void Transfer::setResponseLimit(qint64 bytes) { d_->limit = bytes; }

}  // namespace platform::net
