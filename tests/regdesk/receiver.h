#pragma once
// An exam server and score receiver on 127.0.0.1 as the launcher meets it: a greeting on
// every connection, "Complete" to the probe "Test", and `questionReply` to a question-set
// request. Replies leave a moment after the request, as over a network, so a greeting and a
// reply reach a client that keeps up as two messages.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace regdesk_test {

class Receiver : public QObject {
 public:
  // `probeFirst`: the first connection is the launcher's probe of the remembered receiver,
  // made before it asks for anything, and gets no greeting, as a receiver answers a probe. A
  // launcher in another process on a busy machine may read a greeting and the "Complete"
  // behind it as one message, which no probe takes for "Complete".
  explicit Receiver(QByteArray questionReply, bool probeFirst = false)
      : reply_(std::move(questionReply)), ungreeted_(probeFirst ? 1 : 0) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        s->setParent(this);
        if (ungreeted_ > 0) --ungreeted_;
        else s->write("WELCOME");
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
  int ungreeted_;  // connections still to come that get no greeting
};

}  // namespace regdesk_test
