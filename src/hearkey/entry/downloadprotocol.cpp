/*
 * Builds the request texts and sorts replies by their first six characters. It also holds the
 * rules that need no window: word splitting, list matching, flag digits, channel choice, rotation
 * stepping and path building. Most functions use only their arguments; wireRequest reads a
 * setting, parseReply uses Module3::GetField, and dataPath reads the program folder.
 */
#include "hearkey/entry/downloadprotocol.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "platform/fs/paths.h"
#include "platform/text/number.h"
#include "shared/settings/cipher.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace hearkey::download {

QString questionSetRequest(const QString& subject) { return QStringLiteral("GETQUS ") + subject; }
QString definitionsRequest() { return QStringLiteral("GETDEF 027 028 029 030 031"); }
QString noticePageRequest() { return QStringLiteral("GETDEF 005"); }
QString fileSizeRequest(const QString& subject, const QString& file) {
  return QStringLiteral("FILSIZ ") + subject + QLatin1Char(' ') + file;
}
QString fileBytesRequest(const QString& subject, const QString& file) {
  return QStringLiteral("FILBIN ") + subject + QLatin1Char(' ') + file;
}

QString wireRequest(const QString& request) {
  // A setting value of 1 sends the cipher form; any other value sends the request as plain text.
  if (SystemIni::AutoSetTing(SystemIni::Key::CipherDownloadRequests).toNumber() == 1) return SystemIni::EncryptText(request);
  return request;
}

Reply parseReply(const QString& text) {
  Reply r;
  const QString head = text.left(6);
  // The rest drops the six-letter head and the character after it: "FILSIZ 1234" gives the rest
  // "1234".
  r.rest = text.mid(7);
  if (head == QLatin1String("QUSSET")) {
    // The search starts at 1 so the head at position 0 is not counted. A second head found
    // anywhere after it marks the reply as mixed.
    r.kind = text.indexOf(QLatin1String("DEFLST"), 1, Qt::CaseInsensitive) >= 0 ? ReplyKind::Mixed
                                                                                : ReplyKind::QuestionSet;
    return r;
  }
  if (head == QLatin1String("DEFLST")) {
    if (text.indexOf(QLatin1String("QUSSET"), 1, Qt::CaseInsensitive) >= 0) {
      r.kind = ReplyKind::Mixed;
    } else if (r.rest.startsWith(QLatin1String("http"))) {
      r.kind = ReplyKind::NoticeAddress;
    } else {
      r.kind = ReplyKind::Definitions;
      for (int i = 0; i < 5; ++i)
        r.fields << Module3::GetField(static_cast<std::uint8_t>(i), r.rest, QStringLiteral(","));
    }
    return r;
  }
  if (head == QLatin1String("FILSIZ")) {
    r.kind = ReplyKind::FileSize;
    // Only a count in digits is a size: a garbled reply must not announce an empty file.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d+\\s*$"));
    // " 1234 " passes this test. "-5", "12a" or an empty rest leave size unset while the kind
    // stays FileSize.
    if (!digits.match(r.rest).hasMatch()) return r;
    const double v = platform::text::roundHalfEven(platform::text::numberOfText(r.rest));
    // The upper bound is 2147483647; a longer run of digits leaves size unset.
    if (std::isfinite(v) && v >= 0 && v <= std::numeric_limits<std::int32_t>::max())
      r.size = static_cast<qint64>(v);
    return r;
  }
  if (text == QLatin1String("Not Found")) {
    r.kind = ReplyKind::NotFound;
  } else if (text == QLatin1String("Error-2") || text.left(7).toUpper() == QLatin1String("ERROR-2")) {
    r.kind = ReplyKind::Error2;
  } else if (text == QLatin1String("Error") || text.left(5).toUpper() == QLatin1String("ERROR")) {
    r.kind = ReplyKind::Error;
  }
  return r;
}

QString listedReply(const QString& text) {
  const Reply r = parseReply(text);
  if (r.kind != ReplyKind::Definitions) return text;
  // The password travels in the definition list; the traffic list must not show it.
  QStringList parts = r.rest.split(QLatin1Char(','));
  // Example: "DEFLST h,21,user,pw,dir" is listed as "DEFLST h,21,user,****,dir". An empty password
  // stays empty, so the list shows that none was sent.
  if (parts.size() > 3 && !parts[3].isEmpty()) parts[3] = QStringLiteral("****");
  return text.left(7) + parts.join(QLatin1Char(','));
}

QString DivisionWordS(int n, const QString& text) {
  int counter = 0;
  QString word;
  for (const QChar c : text) {
    if (c == QLatin1Char(' ') || c == QLatin1Char(',')) {
      // Example with "a,,b": word 1 is the empty text between the two commas, and word 2 is "b",
      // returned after the loop because the counter equals n at the end.
      if (counter == n) return word;
      word.clear();
      if (++counter > 255) return {};
    } else {
      word += c;
    }
  }
  return counter == n ? word : QString();
}

QString CheckListBox(const QStringList& items, const QString& text) {
  const QString want = text.toUpper();
  for (const QString& item : items) {
    // Both sides are compared in upper case and the match is returned in upper case: items
    // "q1.dat" with text "Q1" give "Q1.DAT".
    if (item.left(want.size()).toUpper() == want) return item.toUpper();
  }
  return {};
}

QStringList FillListFromText(const QString& text) {
  QStringList out;
  for (const QString& piece : text.split(QStringLiteral("\r\n"))) {
    if (!piece.isEmpty()) out << piece;
  }
  return out;
}

int flagDigit(const QString& flagString, int position) {
  // Positions outside 1 to size and characters that are not digits both give -1. A caller testing
  // for 0 therefore treats a missing flag the same as a non-zero one.
  if (position < 1 || position > flagString.size()) return -1;
  const QChar c = flagString.at(position - 1);
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.digitValue() : -1;
}

int channelDigit(const QString& flagString) { return flagDigit(flagString, 13); }

ChannelChoice chooseChannel(int digit, int rotationChannel) {
  switch (digit) {
    case 0: return {Channel::Ftp, true};
    case 1: return {Channel::Http, false};
    case 2: return {Channel::Tcp, false};
    case 9:
      switch (rotationChannel) {
        case 1: return {Channel::Ftp, true};
        case 2: return {Channel::Http, false};
        case 3: return {Channel::Tcp, false};
        default: return {Channel::None, false};
      }
    // A missing digit (-1) also ends up here, so it chooses FTP without the listing check.
    default: return {Channel::Ftp, false};
  }
}

bool Rotation::step(const QString& order, QString* logLine) {
  if (logLine) logLine->clear();
  // Pair index 1 reads its letter at position 1 and its count at position 2; index 2 reads
  // positions 3 and 4.
  const int letterAt = 2 * index - 1;  // 1-based
  const QChar letter = letterAt <= order.size() ? order.at(letterAt - 1) : QChar();
  int newChannel = 0;
  if (letter == QLatin1Char('A')) newChannel = 1;
  if (letter == QLatin1Char('B')) newChannel = 2;
  if (letter == QLatin1Char('C')) newChannel = 3;
  if (newChannel) {
    channel = newChannel;
    if (logLine) *logLine = QString(letter) + QLatin1Char('>') + QString::number(count);
  }
  int n = flagDigit(order, 2 * index);
  if (n < 0) n = 0;
  // Example "C2A1": the first step sets channel 3 and raises count to 2. The second step logs
  // "C>2", resets count and moves to index 2. The third step sets channel 1, logs "A>1", wraps
  // index to 1 and returns true.
  if (count < n) {
    ++count;
    return false;
  }
  count = 1;
  // An odd length rounds half to even: 5 characters give 2 pairs and 7 give 4. In the 7-character
  // case the last pair reads no count digit, so its count is 0.
  const int pairs = static_cast<int>(platform::text::roundHalfEven(order.size() / 2.0));
  if (index < pairs) {
    ++index;
    return false;
  }
  index = 1;
  return true;
}

QString httpAddress(const QString& host, const QString& folder, const QString& subject, const QString& file) {
  return QStringLiteral("http://") + host + QLatin1Char('/') + folder + QLatin1Char('/') + subject +
         QLatin1Char('/') + file;
}

QString ftpFolder(const QString& folder, const QString& subject) {
  return folder + QLatin1Char('\\') + subject;
}

QString dataPath(const QString& name) {
  return platform::fs::localPath(Module3::AppPath() + QStringLiteral("Data")) + QLatin1Char('/') + name;
}

QString encodedCopyName(const QString& path) {
  if (path.size() < 2) return path;
  QString out = path;
  // Example: "Q1.DAT" becomes "Q1.DTT". A path shorter than two characters is returned unchanged.
  out[out.size() - 2] = QLatin1Char('T');
  return out;
}

}  // namespace hearkey::download
