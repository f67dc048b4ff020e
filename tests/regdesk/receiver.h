#pragma once
// An exam server and score receiver on 127.0.0.1 as the launcher meets it: a greeting on
// every connection, "Complete" to the probe "Test", and `questionReply` to a question-set
// request. Replies leave a moment after the request, as over a network, so a greeting and a
// reply never reach the client as one message.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace regdesk_test {

class Receiver : public QObject {
 public:
  explicit Receiver(QByteArray questionReply) : reply_(std::move(questionReply)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        s->setParent(this);
        s->write("WELCOME");
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
          const QByteArray got = s->readAll();
          requests << got;
          QByteArray answer;
          if (got == "Test") answer = "Complete";
          else if (got.startsWith("GETQUS ")) answer = reply_;
          if (answer.isEmpty()) return;
          QTimer::singleShot(20, s, [s, answer] { s->write(answer); });
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  QList<QByteArray> requests;

 private:
  QTcpServer server_;
  QByteArray reply_;
};

}  // namespace regdesk_test
