#include "keytest/results/linkexchange.h"

#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"

namespace keytest {

namespace {

namespace Msg = platform::sys::Msg;

// Pages without the expected text, over every exchange of the run: each third one sends
// the request again.
int badPages = 0;

// The receiver greets with a text that begins "101"; each greeting is answered with the
// record (a link test sends none), and "Error" ends the exchange as "Complete" does. The
// dialog's own wait, shared with the pages, decides when to ask again, so the client keeps
// no ticks.
receiver::Protocol receiverProtocol() {
  receiver::Protocol p;
  p.greeting = receiver::Protocol::Greeting::Prefix;
  p.greetingPrefix = QStringLiteral("101");
  p.tickMs = 0;
  p.errorEnds = true;
  return p;
}

}  // namespace

LinkExchange::LinkExchange(TextSource text, QObject* parent)
    : QObject(parent), text_(std::move(text)), client_(receiverProtocol()) {
  client_.port = kReceiverPort;
  // The transfer ends at the limit and what was read counts as the page.
  transfer_.setResponseLimit(kPageReadLimit);
  connect(&client_, &receiver::DovClient::refused, this, [this] {
    platform::sys::msgBox(text_(10305, QStringLiteral("連線發生錯誤,成績無法輸入到伺服器, 請向監考老師告知")),
                          Msg::Ok | Msg::Critical, text_(10098, QString()));
  });
  connect(&client_, &receiver::DovClient::ended, this, [this] { done_ = true; });
  connect(&client_, &receiver::DovClient::socketFailed, this, [this] { onSocketError(); });
  connect(&transfer_, &platform::net::Transfer::finished, this, [this](const platform::net::NetError& e) {
    // A request stopped on purpose brings no page.
    if (e.number != platform::net::TransferError::Cancelled) onPage();
  });
}

LinkExchange::~LinkExchange() { stopTimer(); }

void LinkExchange::resetBadPages() { badPages = 0; }

void LinkExchange::startTcp(Purpose purpose, const QString& host, const QString& record) {
  purpose_ = purpose;
  http_ = false;
  client_.host = host;
  // A link test asks for nothing but the greeting.
  client_.request = purpose == Purpose::LinkTest ? receiver::DovClient::Request::Lines
                                                 : receiver::DovClient::Request::Record;
  client_.lines.clear();
  client_.record = record;
  client_.resetAttempts();
  done_ = false;
  sure_ = false;
  ticks_ = 0;
  setProgress(0);
  startTimer(kFirstTickMs);
  client_.DovDeliver();
}

void LinkExchange::startHttp(Purpose purpose, const QString& url) {
  purpose_ = purpose;
  http_ = true;
  url_ = url;
  done_ = false;
  sure_ = false;
  ticks_ = 0;
  setProgress(0);
  startTimer(kFirstTickMs);
  requestAgain();
}

void LinkExchange::startTimer(int firstMs) {
  stopTimer();
  firstTick_ = firstMs != kTickMs;
  timerId_ = platform::sys::clockService().addTimer(firstMs, [this] { tick(); });
}

void LinkExchange::stopTimer() {
  if (timerId_ != 0) platform::sys::clockService().removeTimer(timerId_);
  timerId_ = 0;
}

void LinkExchange::setProgress(int percent) {
  progress_ = percent;
  emit progressChanged(percent);
}

void LinkExchange::tick() {
  if (firstTick_) startTimer(kTickMs);
  if (ticks_ > kTicksBeforeQuestion) ticks_ = kTicksBeforeQuestion;
  setProgress(ticks_ * 100 / kTicksBeforeQuestion);
  if (ticks_ < kTicksBeforeQuestion) {
    ++ticks_;
    if (done_) {
      setProgress(100);
      stopTimer();
      finish(true);
    }
    return;
  }
  ticks_ = 0;
  stopTimer();
  askAgain();
}

void LinkExchange::askAgain() {
  asking_ = true;
  const int answer = platform::sys::msgBox(text_(10304, QStringLiteral("無法與主機連線，是否重試?")),
                                           Msg::YesNo | Msg::Question, text_(10098, QString()));
  asking_ = false;
  if (answer != Msg::AnsYes) {
    if (!http_) client_.cancel();
    // A request still running is stopped too, so nothing of it arrives later.
    if (http_ && transfer_.busy()) transfer_.cancel();
    setProgress(0);
    finish(false);
    return;
  }
  if (http_) {
    // A request that cannot even start would leave the wait without an end: it counts as
    // giving up.
    if (!requestAgain()) {
      setProgress(0);
      finish(false);
      return;
    }
  } else {
    client_.DovDeliver();
  }
  startTimer(kTickMs);
  setProgress(0);
}

bool LinkExchange::requestAgain() {
  // A request still running would make the new one fail and leave the wait without an
  // end; it is stopped first.
  if (transfer_.busy()) transfer_.cancel();
  return transfer_.httpGet(url_);
}

void LinkExchange::finish(bool sure) {
  sure_ = sure;
  emit ended(sure);
}

void LinkExchange::onSocketError() {
  if (done_ || asking_ || timerId_ == 0) return;
  ticks_ = 0;
  stopTimer();
  askAgain();
}

void LinkExchange::onPage() {
  if (done_ || timerId_ == 0) return;
  const QString page = transfer_.responseText();
  const QString expected = purpose_ == Purpose::LinkTest ? text_(10301, QStringLiteral("連線成功"))
                                                         : text_(10302, QStringLiteral("資料更新成功"));
  if (page.contains(expected)) {
    done_ = true;
    return;
  }
  if (++badPages >= kBadPagesBeforeRetry) {
    badPages = 0;
    requestAgain();
  }
}

}  // namespace keytest
