/*
 * Window-free rules of the totals screen: command-line fields, a grade text key by speed,
 * identity-row tops from a layout, and "label|caption" halves.
 */
#include "tallyboard/engine/totalsscreen.h"

namespace tallyboard {

QStringList SplitCommandLine(const QString& commandLine) {
  constexpr int kFields = 11;
  QStringList fields{QString()};
  for (QChar c : commandLine) {
    if (c == u',' && fields.size() < kFields)
      fields << QString();
    else
      fields.last().append(c);
  }
  return fields;
}

int GradeTextKey(double speed, bool listening) {
  static constexpr double kListening[] = {90, 75, 60, 45, 30, 10};
  static constexpr double kTyping[] = {150, 120, 90, 60, 30, 12};
  const double* thresholds = listening ? kListening : kTyping;
  // Thresholds fall, so the first one met wins: a typing speed of 95 passes 90 at i = 2 and gives
  // 12406.
  for (int i = 0; i < 6; ++i)
    if (speed >= thresholds[i]) return 12404 + i;
  return kLowestGrade;
}

std::optional<IdentityLayout> Magic(const QString& layout915) {
  if (layout915.size() != 8) return std::nullopt;
  IdentityLayout out;
  int top = 150;
  // Only a row shown as "1" pushes the next row down 250: "12341100" puts rows 0 and 1 at 150 and
  // 400, and hides rows 2 and 3 at 650, giving a frame height of 650.
  for (int i = 0; i < 4; ++i) {
    const QChar code = layout915.at(i);
    const QChar shown = layout915.at(i + 4);
    if (code < u'1' || code > u'4') continue;
    IdentityRow row;
    row.top = top;
    row.visible = shown != u'0';
    if (shown == u'1') top += 250;
    out.rows[static_cast<size_t>(code.unicode() - u'1')] = row;
  }
  out.frameHeight = top;
  return out;
}

QString FrmShowCol(const QString& text, int mode) {
  const qsizetype bar = text.lastIndexOf(u'|');
  if (bar < 0) return {};
  return mode == 1 ? text.mid(bar + 1) : text.left(bar);
}

}  // namespace tallyboard
