#pragma once
// The question-download exchange with the exam server, and the small rules of the download
// window that need no window: request texts, how a reply is told apart, the word of a
// question set, the remote file list, the channel rotation and the remote addresses.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace hearkey::download {

// Test-subject codes sent in the requests (and the remote sub-folder of the files).
inline const QString kListeningSubject = QStringLiteral("Qabrul__");
inline const QString kTypingSubject = QStringLiteral("Qabrut__");

// ---- requests ------------------------------------------------------------------------
QString questionSetRequest(const QString& subject);     // "GETQUS subject"
QString definitionsRequest();                           // "GETDEF 027 028 029 030 031"
QString noticePageRequest();                            // "GETDEF 005"
QString fileSizeRequest(const QString& subject, const QString& file);   // "FILSIZ subject file"
QString fileBytesRequest(const QString& subject, const QString& file);  // "FILBIN subject file"
// The text that goes on the wire: the request itself, or its table-cipher form when key
// 5951 asks for it.
QString wireRequest(const QString& request);

// ---- replies -------------------------------------------------------------------------
enum class ReplyKind {
  QuestionSet,      // "QUSSET ..." : the whole reply goes to Text2
  Definitions,      // "DEFLST host,port,account,password,folder"
  NoticeAddress,    // "DEFLST http..."
  Mixed,            // a question set and a definition list arrived as one text: ignored
  FileSize,         // "FILSIZ n"
  NotFound,         // exactly "Not Found"
  Error2,           // "Error-2", or anything that starts with ERROR-2 in any case
  Error,            // "Error", or anything that starts with ERROR in any case
  Other,            // only listed
};

struct Reply {
  ReplyKind kind = ReplyKind::Other;
  QString rest;        // the text after the seventh character (address, definition, size)
  QStringList fields;  // Definitions: host, port, account, password, folder (missing ones empty)
  // FileSize: the announced count; nothing when the text is no usable size (negative or
  // beyond a 32-bit count).
  std::optional<qint64> size;
};

Reply parseReply(const QString& text);

// What the traffic list shows of a reply: a definition list with its password masked.
QString listedReply(const QString& text);

// ---- question set and file lists ------------------------------------------------------
// Word `n` (from 0) of `text`, words ending at every blank or comma; two separators in a row
// make an empty word that counts. Empty when there are fewer words, or when more than 255
// separators stand before word n: a test number is one byte, so a reply that long is
// garbled and fails the download as a missing word would, instead of naming some file.
QString DivisionWordS(int n, const QString& text);

// The first item whose beginning equals `text` ignoring letter case, in upper case; empty
// when none matches. An empty text matches the first item.
QString CheckListBox(const QStringList& items, const QString& text);

// Every non-empty piece of `text` cut at CR LF.
QStringList FillListFromText(const QString& text);

// ---- channels ------------------------------------------------------------------------
enum class Channel { None = 0, Ftp = 1, Http = 2, Tcp = 3 };

// The 13th character of the flag string as a number (-1 when it is missing or no digit).
int channelDigit(const QString& flagString);
// A flag-string digit (1-based position) as a number, -1 when missing or no digit.
int flagDigit(const QString& flagString, int position);

// The channel of one attempt: digit 0 FTP (with the listing check), 1 HTTP, 2 TCP, 9 the
// rotation's channel (listing check with FTP only), any other digit FTP without listing.
struct ChannelChoice {
  Channel channel = Channel::None;
  bool listingCheck = false;
};
ChannelChoice chooseChannel(int digit, int rotationChannel);

// Position in the rotation string ("C2A2B3": letter A FTP, B HTTP, C TCP, then a count).
struct Rotation {
  int index = 1;
  int count = 1;
  int channel = 1;  // 1 FTP, 2 HTTP, 3 TCP
  void reset() { index = count = channel = 1; }
  // One step on `order`. The line for the traffic list ("C>1"), empty when the letter was
  // none of A, B, C. True when the last pair was passed: the rotation is used up.
  bool step(const QString& order, QString* logLine);
};

// "http://" host "/" folder "/" subject "/" file.
QString httpAddress(const QString& host, const QString& folder, const QString& subject, const QString& file);
// The FTP folder of the files: folder "\" subject.
QString ftpFolder(const QString& folder, const QString& subject);

// ---- local names ---------------------------------------------------------------------
// The question file's place: the program folder's Data folder and the plain name.
QString dataPath(const QString& name);
// The encoded copy of a question file: the second-to-last character becomes "T".
QString encodedCopyName(const QString& path);

}  // namespace hearkey::download
