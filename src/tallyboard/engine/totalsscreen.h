#pragma once
// Rules of the totals screen that need no window: the command line's fields, the grade
// comment by speed, the identity rows of the field layout, and the caption part of a
// "label|caption" setting.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tallyboard {

// The command line cut at every "," into at most 11 fields (no quoting); field 0 is the
// hand-off record's path. Commas beyond the tenth stay in field 10.
QStringList SplitCommandLine(const QString& commandLine);

// The grade comment for a speed: UI text 12404 (fastest) to 12410 (slowest) by the
// thresholds of a listening-typing total (`listening`) or a typing total.
int GradeTextKey(double speed, bool listening);
inline constexpr int kLowestGrade = 12410;

// The identity rows of the totals screen ordered by an 8-digit field layout (key 915).
// Rows: 0 name, 1 birthday, 2 ID, 3 seat/class. A row the layout does not name is not
// moved (no entry).
struct IdentityRow {
  int top = 0;         // twips
  bool visible = true;
};
struct IdentityLayout {
  std::array<std::optional<IdentityRow>, 4> rows;
  int frameHeight = 0;  // Frame1's height: the final top
};
// Nothing when the layout is not exactly 8 characters (rows stay as designed).
std::optional<IdentityLayout> Magic(const QString& layout915);

// The part of `text` after its last "|" (mode 1) or before it (other modes); "" when the
// text holds no "|".
QString FrmShowCol(const QString& text, int mode);

}  // namespace tallyboard
