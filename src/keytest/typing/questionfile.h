#pragma once
// A question file of the English test: plain code page 950 text, one model line a line,
// empty lines kept, no header.
#include <QString>
#include <QStringList>

namespace keytest {

// The model lines of `path`; none when it is missing or unreadable (the run then has no
// model text, which the scoring counts as such).
QStringList readQuestionFile(const QString& path);

}  // namespace keytest
