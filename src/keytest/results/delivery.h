#pragma once
// What keytest sends where: the web score query, and the checks a typed destination
// passes before it is taken (a save folder, a receiver host, a web address).
#include <QString>

#include "keytest/results/runrecord.h"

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

}  // namespace keytest
