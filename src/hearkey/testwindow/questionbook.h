#pragma once
// The question file of one test in memory: its lines, the typed line kept beside each,
// the paragraph numbers, the paragraph audio names, and the page shown in the sixteen rows.
#include <QString>

#include <array>
#include <cstdint>

namespace hearkey {

// What the page needs of the window's rows; the test window implements it with its boxes
// and labels, tests with plain texts.
class PageRows {
 public:
  virtual ~PageRows() = default;
  virtual QString rowText(int index) const = 0;
  virtual void setRowText(int index, const QString& text) = 0;
  virtual void setRowLocked(int index, bool locked) = 0;
  virtual void setRowVisible(int index, bool visible) = 0;
  virtual void setHint(int index, const QString& caption) = 0;
};

// Page codes of ShowQuestionPage.
enum PageCode : std::uint8_t {
  PageStay = 0,
  PageLineUp = 1,
  PageLineDown = 2,
  PageUp = 3,
  PageDown = 4,
  PageFreeze = 250,
};

struct QuestionLoadOptions {
  double rowStep = 0;          // key 7402 as a number; 0 or less means 1
  int audioMode = 0;           // key 701
  QString speedLetter;         // "A", "B" or empty, from the entry window's speed choice
  QString audioExtension;      // key 707, without dot
  QString storedTemplate;      // key 4447: a complete template for audio kept elsewhere
};

struct PageOptions {
  int layoutMode = 1;          // key 208
  int paragraphHintLength = 0; // key 906
  int lineHintLength = 3;      // key 907
};

class QuestionBook {
 public:
  static constexpr int kSlots = 241;
  static constexpr int kMaxLineCount = 240;
  static constexpr const char* kNoAudio = "ZZZZZZZZ.ZZZ";

  // Reads the question file; false (with a readable cause) when it cannot be read, and
  // then nothing of the previous state is changed.
  bool load(const QString& path, const QuestionLoadOptions& options, QString* error = nullptr);

  static int pageSize(int layoutMode) { return layoutMode == 0 ? 16 : 7; }
  static int rowOffset(int layoutMode) { return layoutMode == 0 ? 0 : 8; }

  // Stores the answer rows, moves the page by `code` and redraws every row and hint.
  void showPage(std::uint8_t code, PageRows& rows, const PageOptions& options);

  int absoluteLine(int row) const { return pageTop_ + row; }
  int lineParagraph(int row) const;
  // The audio file of paragraph n, kNoAudio when there is none, empty in a typing test.
  QString audioFileName(int paragraph, int audioMode) const;

  const QString& questionPath() const { return questionPath_; }
  void setQuestionPath(const QString& p) { questionPath_ = p; }
  const QString& questionLine(int i) const { return questions_.at(i); }
  const QString& answerLine(int i) const { return answers_.at(i); }
  void setAnswerLine(int i, const QString& t) { answers_.at(i) = t; }
  int paragraphOfLine(int i) const { return paragraphs_.at(i); }
  int lineCount() const { return lineCount_; }
  int paragraphCount() const { return paragraphCount_; }
  int pageTop() const { return pageTop_; }
  bool questionsHidden() const { return questionsHidden_; }
  int rowStep() const { return rowStep_; }
  const QString& audioTemplate() const { return audioTemplate_; }

  // True when a file name says the file is stored in the printable encoding: the
  // second-to-last character is "T" or "t" (".tTt", ".ttt").
  static bool isEncodedName(const QString& path);

 private:
  QString questionPath_;
  std::array<QString, kSlots> questions_;
  std::array<QString, kSlots> answers_;
  std::array<std::uint8_t, kSlots> paragraphs_{};
  int lineCount_ = 0;
  int paragraphCount_ = 0;
  int pageTop_ = 0;
  bool questionsHidden_ = false;
  int rowStep_ = 1;
  QString audioTemplate_;
};

}  // namespace hearkey
