#pragma once
// The exchanges of the destination dialog, without its window: a link test or a delivery,
// over TCP to the score receiver (greeting "101", then the stand-alone record, then
// "Complete" or "Error"; a DovClient does the talking) or over HTTP (the page must hold a
// given text). One wait serves both: a timer on the clock service ticks 100 ms after the
// start and then every 3 s, moves the progress and, after 20 ticks without an end, asks
// whether to try again.
//
//   LinkExchange x(texts);
//   connect(&x, &LinkExchange::progressChanged, bar, ...);
//   connect(&x, &LinkExchange::ended, ...);     // true: finished, false: the user gave up
//   x.startTcp(LinkExchange::Purpose::Deliver, host, record);
#include <QObject>
#include <QString>

#include "keytest/results/savesteps.h"
#include "platform/net/tcpsocket.h"
#include "platform/net/transfer.h"
#include "shared/receiver/dovclient.h"

namespace keytest {

class LinkExchange : public QObject {
  Q_OBJECT
 public:
  enum class Purpose { LinkTest = 1, Deliver = 2 };
  static constexpr int kReceiverPort = 5566;
  static constexpr int kFirstTickMs = 100;
  static constexpr int kTickMs = 3000;
  static constexpr int kTicksBeforeQuestion = 20;
  static constexpr int kBadPagesBeforeRetry = 3;
  // The most of a page that is read: a page without end must not fill the memory, and
  // the text looked for stands at its beginning.
  static constexpr int kPageReadLimit = 15000;

  explicit LinkExchange(TextSource text, QObject* parent = nullptr);
  ~LinkExchange() override;

  // The receiver's port (tests use a free one).
  void setReceiverPort(int port) { client_.port = port; }
  // The pages without the expected text are counted over the whole program run, across
  // exchanges; a test starts its own count from none.
  static void resetBadPages();

  void startTcp(Purpose purpose, const QString& host, const QString& record = {});
  void startHttp(Purpose purpose, const QString& url);

  bool running() const { return timerId_ != 0 || asking_; }
  // The outcome of the last exchange: true once it finished, false when the user gave up.
  bool sure() const { return sure_; }
  int ticks() const { return ticks_; }
  int progress() const { return progress_; }
  // The reply or page that ends the exchange has come; the next tick ends it.
  bool answered() const { return done_; }
  // The record went out this many times (a second greeting sends it again).
  int recordsSent() const { return client_.recordsSent(); }

  // The machine's own address and name, as records carry them.
  QString localIp() const { return client_.socket().localIp(); }
  static QString localHostName() { return platform::net::TcpSocket::localHostName(); }

 signals:
  void progressChanged(int percent);
  void ended(bool sure);

 private:
  void startTimer(int firstMs);
  void stopTimer();
  void tick();
  void askAgain();
  bool requestAgain();
  void finish(bool sure);
  void setProgress(int percent);
  void onSocketError();
  void onPage();

  TextSource text_;
  receiver::DovClient client_;
  platform::net::Transfer transfer_;
  Purpose purpose_ = Purpose::LinkTest;
  bool http_ = false;
  QString url_;
  int timerId_ = 0;
  bool firstTick_ = false;
  int ticks_ = 0;
  bool done_ = false;  // the reply or page that ends the exchange came
  bool sure_ = false;
  bool asking_ = false;
  int progress_ = 0;
};

}  // namespace keytest
