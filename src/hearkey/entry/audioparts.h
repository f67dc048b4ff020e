#pragma once
// The numbered audio parts of a listening-test question file: part n of "T001.TXT" is
// "T001-0n.wma" on the server and in the question file's folder; any extension counts as
// present locally, since a part may have been converted after it arrived.
#include <QString>

namespace hearkey::audio {

inline constexpr int kMaxParts = 40;

// Remote name of part n: the question file's name without extension, "-", two digits, ".wma".
QString partRemoteName(const QString& questionName, int n);
// Where part n goes: the folder of the local question file and the remote name.
QString partLocalTarget(const QString& localQuestion, const QString& remoteName);
// Whether some file "<question without extension>-nn.*" exists.
bool partPresent(const QString& localQuestion, int n);
// The lowest part from 1 to 40 that is not present; 41 when all are.
int firstMissingPart(const QString& localQuestion);

}  // namespace hearkey::audio
