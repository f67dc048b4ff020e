#pragma once
// What keytest sends where: the web score query, and the checks a typed destination
// passes before it is taken (a save folder, a receiver host, a web address).
#include <QString>

#include "keytest/results/runrecord.h"
#include "keytest/results/savesteps.h"

namespace keytest {

// The score page's address: the base address followed by the page and its query keys.
// Every value is percent-encoded from its code page 950 bytes, so a name can never add
// keys or change the address.
QString webScoreQuery(const QString& baseAddress, const RunValues& run, const Examinee& who);

// A save folder the user typed: given a final separator; accepted when it exists.
bool checkSaveFolder(QString& folder);
// A receiver host: a name without dots, or four dotted parts each below 255.
bool checkReceiverHost(const QString& host);
// A web address: "http://" in any case, given a final "/".
bool checkWebAddress(QString& address);

// The start's check of the chosen destinations before a link test, with no window: the
// receiver host when `hostTicked`, then the web address when `webTicked`, each by the rule
// the destination dialog accepts it by (the values themselves are left as they are). Each
// malformed one is told in a warning box (text 10303) and makes the result false; both
// are checked whichever link test follows.
bool startChk(bool hostTicked, const QString& host, bool webTicked, const QString& webAddress,
              const TextSource& text);

}  // namespace keytest
