#pragma once
// A small SMTP server on 127.0.0.1 for the registration mail's tests.
#include <QByteArray>
#include <QHash>

#include "testsupport/netpeers.h"

namespace regdesk_test {

// Answers SMTP commands line by line; `codes` replaces the answer of a command word
// ("helo", "mail", "rcpt", "data", "." for the end of the data, "quit"); "" stays silent.
struct SmtpPeer {
  testsupport::TcpPeer tcp;
  QByteArray pending;
  bool inData = false;
  QHash<QByteArray, QByteArray> codes{{"helo", "250 hello"}, {"mail", "250 ok"},  {"rcpt", "250 ok"},
                                      {"data", "354 go on"}, {".", "250 queued"}, {"quit", "221 bye"}};

  explicit SmtpPeer(const QByteArray& greeting = "220 test peer ready") {
    tcp.send(greeting + "\r\n").respond([this](const QByteArray& got) {
      pending += got;
      QByteArray out;
      qsizetype nl;
      while ((nl = pending.indexOf("\r\n")) >= 0) {
        const QByteArray line = pending.left(nl);
        pending.remove(0, nl + 2);
        QByteArray word;
        if (inData) {
          if (line != ".") continue;
          inData = false;
          word = ".";
        } else {
          word = line.split(' ').value(0).toLower();
          if (word == "data") inData = true;
        }
        const QByteArray reply = codes.value(word, "500 what");
        if (!reply.isEmpty()) out += reply + "\r\n";
      }
      return out;
    });
  }
};

}  // namespace regdesk_test
