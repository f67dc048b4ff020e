#pragma once
// The UploadRecord's line, as every program that delivers one to the score receiver or keeps
// it in a Sco file writes it: fields each followed by "|", the first the test-subject code.
// Which fields a record holds is its program's: the scorer's test record, the totals. The
// layout (plain, or with the registration record's values) follows the upload mode of key 293.
#include <QString>
#include <QStringList>

namespace Module7 {

// Upload mode 10..15 (field 0 of key 293, rounded; not a number counts as 0): the layout
// with the registration record's values.
bool RegistryLayout(const QString& networkValues);

// A field value as it may enter the record: a "|" or a line end inside it would shift the
// receiver's fields, so each becomes "｜" (a CR LF pair one "｜").
QString UploadFieldText(const QString& value);

// Each field followed by "|".
QString JoinUploadRecord(const QStringList& fields);

}  // namespace Module7
