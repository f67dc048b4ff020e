/*
 * Loads a question file and pages through it. load reads and checks every line before it changes
 * any state. It then stores the lines with their paragraph numbers and builds the audio-name
 * template. showPage first saves the answer rows under the current page top, then moves pageTop_
 * by the page code, then redraws the locked question rows, the editable answer rows and the hints.
 * lineParagraph and audioFileName read what load and showPage left behind.
 */
#include "hearkey/testwindow/questionbook.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "platform/fs/paths.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/textroutines.h"

namespace hearkey {
namespace {

const QChar kFullWidthBlank(0x3000);

// A paragraph starts at a line that begins with an ASCII blank or an ideographic blank, U+3000.
bool startsParagraph(const QString& line) {
  return !line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == kFullWidthBlank);
}

// A character no question text holds: a control character other than the tab and the
// page and line breaks a text file may carry, or the end-of-file mark ^Z.
bool isForeignControl(QChar c) {
  const char16_t u = c.unicode();
  if (u == u'\t' || u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x1A) return false;
  return u < 0x20 || u == 0x7F;
}

}  // namespace

bool QuestionBook::isEncodedName(const QString& path) { return Module3::IsEncodedName(path); }

bool QuestionBook::load(const QString& path, const QuestionLoadOptions& options, QString* error) {
  QByteArray bytes;
  const QString local = platform::fs::localPath(path);
  auto res = platform::fs::readFile(local, bytes);
  if (!res.ok) {
    if (error) *error = res.message;
    return false;
  }

  // The lines are read first, so a file that is no question leaves the loaded test as it was.
  const bool encoded = isEncodedName(path);
  QStringList lines;
  qsizetype pos = 0;
  // Reading stops after kSlots (241) lines; later lines are neither stored nor checked. A final LF
  // yields no extra empty line, because pos then equals the size.
  while (pos < bytes.size() && lines.size() < kSlots) {
    qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0) end = bytes.size();
    QByteArray raw = bytes.mid(pos, end - pos);
    pos = end + 1;
    if (raw.endsWith('\r')) raw.chop(1);
    // Encoded files are read one byte per character so the decoder sees the raw bytes; plain files
    // are read as code page 950. Trailing blanks are cut before decoding.
    QString line = platform::text::trimTrailingBlanks(encoded ? QString::fromLatin1(raw) : platform::text::fromCp950(raw));
    if (encoded) line = Module3::DecodeLine6(line);
    // A binary file (a picture, a program, a word-processor document) would give a test
    // that the scorer cannot compare: refused here, before the test starts.
    if (std::any_of(line.cbegin(), line.cend(), isForeignControl)) {
      if (error) *error = QStringLiteral("not a text file: control characters in line %1").arg(lines.size() + 1);
      return false;
    }
    lines << line;
  }

  // From here on the previous test is replaced.
  questions_.fill(QString());
  answers_.fill(QString());
  paragraphs_.fill(0);
  questionPath_ = path;
  lineCount_ = 0;
  paragraphCount_ = 0;
  questionsHidden_ = false;
  pageTop_ = 0;
  // The step is rounded half to even: 2.5 gives 2, 1.5 gives 2, and 0.4 gives 0, which the next
  // line raises to 1.
  rowStep_ = options.rowStep > 0 ? static_cast<int>(platform::text::roundHalfEven(options.rowStep)) : 1;
  if (rowStep_ < 1) rowStep_ = 1;

  for (const QString& line : lines) {
    questions_[lineCount_] = line;
    // Each line carries the number of the latest paragraph start, capped at 255 to fit a byte.
    // Lines before the first start carry 0.
    if (startsParagraph(line) && paragraphCount_ < 255) ++paragraphCount_;
    paragraphs_[lineCount_] = static_cast<std::uint8_t>(paragraphCount_);
    // A 241st line is stored in slot 240 but not counted, so lineCount_ never exceeds 240.
    if (lineCount_ == kMaxLineCount) break;
    ++lineCount_;
  }

  audioTemplate_.clear();
  if (options.audioMode > 0) {
    const QString base = platform::fs::withoutExtension(path);
    // For the base "Q1" and the letter "A", the template is "Q1A-." followed by an extension, and
    // the first paragraph's name is "Q1A-01.".
    audioTemplate_ = base + options.speedLetter + QStringLiteral("-.");
    const QString first = base + options.speedLetter + QStringLiteral("-01.");
    if (options.audioExtension.size() > 2) {
      audioTemplate_ += options.audioExtension;
    } else {
      // The extension of paragraph 1's file names every paragraph.
      const QString localFirst = platform::fs::localPath(first);
      QFileInfo fi(localFirst);
      // Looks for files whose names begin with the first paragraph's name and takes the extension
      // of the first one found. The stored template and then "wma" are the fallbacks.
      QStringList found = platform::fs::listFiles(fi.path(), fi.fileName() + QLatin1Char('*'));
      if (!found.isEmpty()) {
        audioTemplate_ = platform::fs::withoutExtension(audioTemplate_) + platform::fs::extension(found.first());
      } else if (!options.storedTemplate.isEmpty()) {
        audioTemplate_ = options.storedTemplate;
      } else {
        audioTemplate_ += QStringLiteral("wma");
      }
    }
  }
  return true;
}

// In layout mode 1 the offset is 8, so rows 0–7 hold the answers and rows 8–15 the matching
// questions, and a page move is 7 lines. In mode 0 all 16 rows are used, and a page move is 16
// lines.
void QuestionBook::showPage(std::uint8_t code, PageRows& rows, const PageOptions& options) {
  const int size = pageSize(options.layoutMode);
  const int offset = rowOffset(options.layoutMode);
  const int rowCount = 16 - offset;

  for (int r = 0; r < rowCount; ++r) {
    const int slot = pageTop_ + r;
    // Rows past the last slot show nothing and keep nothing.
    if (slot < kSlots) answers_[slot] = rows.rowText(r);
  }

  // Once PageFreeze arrives, paging stops and the question rows stay hidden until the next load.
  if (code == PageFreeze) questionsHidden_ = true;
  if (!questionsHidden_) {
    switch (code) {
      case PageLineUp: pageTop_ = std::max(0, pageTop_ - rowStep_); break;
      // Moving down stops at lineCount_. For example, with 20 lines, a top of 18 and a step of 5
      // the top becomes 20, so the page shows only empty rows.
      case PageLineDown: pageTop_ = std::min(lineCount_, pageTop_ + rowStep_); break;
      // Moving up by 7 from a top of 14 gives 7; from a top of 5 it gives 0.
      case PageUp: pageTop_ = pageTop_ < size ? 0 : pageTop_ - size; break;
      case PageDown: pageTop_ = std::min(lineCount_, pageTop_ + size); break;
      default: break;
    }
  }

  for (int r = 0; r < rowCount; ++r) {
    const int slot = pageTop_ + r;
    const QString question = slot < kSlots ? questions_[slot] : QString();
    const int q = offset + r;
    rows.setRowText(q, question);
    rows.setRowLocked(q, true);
    if (questionsHidden_) rows.setRowVisible(q, false);
    rows.setRowText(r, slot < kSlots ? answers_[slot] : QString());
    rows.setRowLocked(r, false);

    QString hint;
    // A paragraph-start line takes the paragraph hint. Otherwise every line takes the line hint.
    // When both lengths are 0, the empty hint clears whatever hint the row had before.
    if (options.paragraphHintLength > 0 && startsParagraph(question)) {
      hint = question.left(options.paragraphHintLength);
    } else if (options.lineHintLength > 0) {
      hint = question.left(options.lineHintLength);
    }
    rows.setHint(q, hint);
  }
}

// Returns 0 outside the slots and for lines before the first paragraph start.
int QuestionBook::lineParagraph(int row) const {
  const int slot = pageTop_ + row;
  return slot >= 0 && slot < kSlots ? paragraphs_[slot] : 0;
}

QString QuestionBook::audioFileName(int paragraph, int audioMode) const {
  if (audioMode <= 0) return {};
  // The paragraph must lie between 1 and paragraphCount_; 0 and any larger number get kNoAudio.
  if (paragraph <= 0 || paragraph > paragraphCount_) return QString::fromLatin1(kNoAudio);
  // The paragraph number, formatted with the pattern "00", goes between the template's stem and
  // its extension.
  return platform::fs::withoutExtension(audioTemplate_) + platform::text::format(paragraph, QStringLiteral("00")) +
         platform::fs::extension(audioTemplate_);
}

}  // namespace hearkey
