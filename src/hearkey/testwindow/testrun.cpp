/*
 * Carries one test run from its settings to the scorer. A single State holds the question book,
 * the scorer name, the record path and the test times, and Reset replaces it as a whole. At the
 * start, ReadHandoffRecord can take a previous record back into the entry fields, the settings and
 * the State. LoadQuestionFile gathers the options and loads the book. At the end,
 * SaveHandoffRecord shows the chooser, folds the entry choices into the options, normalizes the
 * save targets and writes the record, plain or encoded, with an optional plain copy. StartScorer
 * then launches davuz on that record.
 */
#include "hearkey/testwindow/testrun.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/handoffrecord.h"
#include "hearkey/testwindow/imecounter.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/usersettings.h"
#include "platform/text/number.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/nextprogram.h"
#include "shared/settings/savetargets.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

using hearkey::EntryBox;
using hearkey::EntryChoice;
using hearkey::entryFields;
using platform::text::numberOfText;

namespace Module2 {
namespace {

struct State {
  hearkey::QuestionBook book;
  QString davuzName;
  QString recordPath;
  double testStart = 0;
  double testEnd = 0;
};
// A function-local static, built on its first use.
State& s() {
  static State st;
  return st;
}

const QString kZelto = QStringLiteral("Zelto");
const QString kTovk = QStringLiteral("Tovk");

// Falls back to "1.0.0" when the application version is empty.
QString programVersion() {
  QString v = QCoreApplication::applicationVersion();
  return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

// Whole number of a text, or nothing when it does not fit.
std::optional<long long> whole(const QString& text, long long lo, long long hi) {
  return platform::text::toWhole(numberOfText(text), lo, hi);
}

// Reduces a target mode to its class. Modes 4, 5, 14 and 15 give 4; modes 2, 3, 12 and 13 give 2;
// any other mode gives 0. NormalizeSaveTargets then adds the chosen flag back, so mode 13 with
// Check2 chosen becomes 3, or 13 under launcher mode 1.
int targetClass(int mode) {
  if (mode == 4 || mode == 5 || mode == 14 || mode == 15) return 4;
  if (mode == 2 || mode == 3 || mode == 12 || mode == 13) return 2;
  return 0;
}

}  // namespace

hearkey::QuestionBook& Book() { return s().book; }

// When the load fails, the book is left unchanged and nothing is logged.
bool LoadQuestionFile(const QString& path, QString* error) {
  hearkey::QuestionLoadOptions o;
  o.rowStep = SystemIni::AutoSetTing(SystemIni::Key::PagingStep).toNumber();
  o.audioMode = Module3::OptAudioMode();
  // Option5 selects the speed letter "A" and Option6 the letter "B". With neither chosen, the
  // letter stays empty.
  if (entryFields().isChosen(EntryChoice::Option5)) o.speedLetter = QStringLiteral("A");
  else if (entryFields().isChosen(EntryChoice::Option6)) o.speedLetter = QStringLiteral("B");
  o.audioExtension = Module3::OptAudioExtension();
  o.storedTemplate = SystemIni::text(SystemIni::Key::AudioFileNaming);
  if (!s().book.load(path, o, error)) return false;
  if (o.audioMode > 0) Module3::WriteErrorLog(QStringLiteral("7>") + s().book.audioTemplate());
  return true;
}

hearkey::PageOptions CurrentPageOptions() {
  hearkey::PageOptions p;
  p.layoutMode = Module3::OptLayoutMode();
  p.paragraphHintLength = Module3::OptParagraphHintLength();
  p.lineHintLength = Module3::OptLineHintLength();
  return p;
}

QString GetAudioFileName(int paragraph) { return s().book.audioFileName(paragraph, Module3::OptAudioMode()); }
int GetAbsoluteLine(int row) { return s().book.absoluteLine(row); }
int GetLineParagraph(int row) { return s().book.lineParagraph(row); }

void StoreTestTimes(double start, double end) {
  s().testStart = start;
  s().testEnd = end;
}
double TestStartTime() { return s().testStart; }
double TestEndTime() { return s().testEnd; }

// An empty argument only reads the name; any other argument replaces it.
QString OptDavuzName(const QString& value) {
  if (!value.isEmpty()) s().davuzName = value;
  return s().davuzName;
}

QString RecordPath() { return s().recordPath; }

platform::fs::FileResult WriteHandoffRecord(const QString& path, const HandoffNames& names) {
  auto& e = entryFields();
  // Any empty part of the birthday is filled from today's date. The fill is written into the entry
  // fields, so it remains after the record is written.
  const QDate today = platform::sys::clockService().now().date();
  if (e.text(EntryBox::Text6A).isEmpty()) e.setText(EntryBox::Text6A, today.toString(QStringLiteral("yyyy")));
  if (e.text(EntryBox::Text6B).isEmpty()) e.setText(EntryBox::Text6B, today.toString(QStringLiteral("MM")));
  if (e.text(EntryBox::Text6C).isEmpty()) e.setText(EntryBox::Text6C, today.toString(QStringLiteral("dd")));
  auto num = [](const QString& t) { return platform::text::generalText(numberOfText(t), 15); };
  const QString birthday = num(e.text(EntryBox::Text6A)) + QLatin1Char('/') + num(e.text(EntryBox::Text6B)) +
                           QLatin1Char('/') + num(e.text(EntryBox::Text6C));

  // For a test number of 1 or less, the scorer name comes from the report path with its
  // third-to-last character set to "R", so "S01.DTA" gives "S01.RTA". A path shorter than three
  // characters gives an empty name.
  if (numberOfText(e.text(EntryBox::Text5)) <= 1) {
    QString score = names.reportPath;
    if (score.size() >= 3) score[score.size() - 3] = QLatin1Char('R');
    else score.clear();
    s().davuzName = score;
  }

  // When the most-used method differs from the registered one, the record carries that name with
  // "(Err)" and the result is registered. Registered "X" with used "Y" gives "Y(Err)". On the next
  // run "Y" still differs from "Y(Err)", so the "(Err)" text repeats. An empty used name also
  // counts as a difference.
  const QString registered = platform::sys::getUserSetting(kZelto, kTovk, QStringLiteral("L10")).trimmed();
  const QString used = hearkey::imeCounter().mostUsed().trimmed();
  QString ime = registered;
  if (used != registered) {
    ime = used + QStringLiteral("(Err)");
    platform::sys::saveUserSetting(kZelto, kTovk, QStringLiteral("L10"), ime);
  }

  // Eight fields, in the order ApplySystemAttributes reads them back. Field 5 is the clock mode
  // and field 7 the paragraph delay.
  const QString attributes = QStringList{
      SystemIni::text(SystemIni::Key::SystemAttributes),
      QString::number(Module3::OptTextDisplay()),
      QString::number(Module3::OptVoiceSpeed()),
      QString::number(Module3::OptLayoutMode()),
      QString::number(Module3::OptAudioMode()),
      QString::number(Module3::OptClockMode()),
      QString::number(Module3::OptWaitForPlay()),
      QString::number(Module3::OptParagraphDelay()),
  }.join(QLatin1Char(','));

  // SYST_VER must stay the last header, because the parser ends the header block at that line.
  hearkey::RecordHeaders h;
  h.append({QStringLiteral("TESTNAME"), e.text(EntryBox::Text3)});
  h.append({QStringLiteral("USERFILE"), names.recordPath});
  h.append({QStringLiteral("DTATNAME"), names.reportPath});
  h.append({QStringLiteral("SCORNAME"), s().davuzName});
  h.append({QStringLiteral("USERNAME"), e.text(EntryBox::Text1)});
  h.append({QStringLiteral("BIRTHDAY"), birthday});
  h.append({QStringLiteral("IDENTITY"), e.text(EntryBox::Text2)});
  // CLASSDAT is written only when it is filled.
  if (!e.text(EntryBox::Text6).isEmpty()) h.append({QStringLiteral("CLASSDAT"), e.text(EntryBox::Text6)});
  h.append({QStringLiteral("STARTIME"), hearkey::sixDigitTime(s().testStart)});
  h.append({QStringLiteral("END_TIME"), hearkey::sixDigitTime(s().testEnd)});
  h.append({QStringLiteral("TESTNUMB"), e.text(EntryBox::Text5)});
  h.append({QStringLiteral("TESTTIME"), e.text(EntryBox::Text4)});
  h.append({QStringLiteral("IME_MODE"), ime});
  h.append({QStringLiteral("PATHFILE"), SystemIni::text(SystemIni::Key::PathValues)});
  h.append({QStringLiteral("NET_WORK"), SystemIni::text(SystemIni::Key::NetworkValues)});
  h.append({QStringLiteral("SYST_ATT"), attributes});
  h.append({QStringLiteral("SYST_VER"), Module3::GetAppTitle() + QLatin1Char('[') + programVersion() + QLatin1Char(']')});

  QStringList typed;
  int last = -1;
  // Empty answer lines are dropped, and the others keep their order.
  for (int i = 0; i < hearkey::QuestionBook::kSlots; ++i) {
    if (!s().book.answerLine(i).isEmpty()) last = i;
  }
  for (int i = 0; i <= last; ++i) {
    if (!s().book.answerLine(i).isEmpty()) typed << s().book.answerLine(i);
  }

  auto res = platform::fs::writeFileAtomic(platform::fs::localPath(path), hearkey::formatHandoffRecord(h, typed));
  if (res.ok) Module3::WriteErrorLog(QStringLiteral("儲存所有資料,準備往處理成績..."));
  return res;
}

// Only the first eight fields are read. A field that is no whole number, or is out of range, is
// skipped and leaves its option as it was. For "12,1,2,1,0,-5,1,300", the clock mode becomes -5,
// the delay 300 and the system attributes "12".
void ApplySystemAttributes(const QString& value) {
  const QStringList fields = value.split(QLatin1Char(','));
  for (int i = 0; i < fields.size() && i < 8; ++i) {
    const QString& f = fields[i];
    // The clock mode and the paragraph delay are 16-bit options; the rest are bytes.
    if (i == 5 || i == 7) {
      auto v = whole(f, -32768, 32767);
      if (!v) continue;
      if (i == 5) Module3::OptClockMode(static_cast<std::int16_t>(*v));
      else Module3::OptParagraphDelay(static_cast<std::int16_t>(*v));
      continue;
    }
    // Field 0 is kept only when it is a whole number from 0 to 255. It is stored as its text, not
    // as the byte.
    auto b = whole(f, 0, 255);
    if (!b) continue;
    const auto byte = static_cast<std::uint8_t>(*b);
    switch (i) {
      case 0: SystemIni::AutoSetTing(SystemIni::Key::SystemAttributes, f); break;
      case 1: Module3::OptTextDisplay(byte); break;
      case 2: Module3::OptVoiceSpeed(byte); break;
      case 3: Module3::OptLayoutMode(byte); break;
      case 4: Module3::OptAudioMode(byte); break;
      case 6: Module3::OptWaitForPlay(byte); break;
      default: break;
    }
  }
}

// A read failure returns before any state is touched. Otherwise the headers are applied in file
// order, so a repeated key ends with its last value. USERFILE, DTATNAME and SYST_VER are not taken
// back.
platform::fs::FileResult ReadHandoffRecord(const QString& path) {
  QByteArray bytes;
  auto res = platform::fs::readFile(platform::fs::localPath(path), bytes);
  if (!res.ok) return res;
  s().recordPath = path;
  const hearkey::ParsedRecord rec = hearkey::parseHandoffRecord(bytes, hearkey::QuestionBook::isEncodedName(path));
  auto& e = entryFields();
  for (const auto& header : rec.headers) {
    const QString& key = header.first;
    const QString& value = header.second;
    auto is = [&key](const char* en, const char* zh = nullptr) {
      return key == QLatin1String(en) || (zh && key == QString::fromUtf8(zh));
    };
    if (is("TESTNAME", "測驗檔名")) {
      e.setText(EntryBox::Text3, value);
      s().book.setQuestionPath(value);
    } else if (is("SCORNAME", "成績檔案")) {
      if (!value.trimmed().isEmpty()) s().davuzName = value;
    } else if (is("USERNAME", "檢定姓名")) {
      e.setText(EntryBox::Text1, value);
    } else if (is("BIRTHDAY", "檢定生日")) {
      // The birthday may be separated by "/", "." or "-". Anything other than a valid date leaves
      // the three fields as they were.
      const QStringList p = value.trimmed().split(QRegularExpression(QStringLiteral("[/.-]")));
      const QDate d = p.size() == 3 ? QDate(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QDate();
      if (d.isValid()) {
        e.setText(EntryBox::Text6A, d.toString(QStringLiteral("yyyy")));
        e.setText(EntryBox::Text6B, d.toString(QStringLiteral("MM")));
        e.setText(EntryBox::Text6C, d.toString(QStringLiteral("dd")));
      }
    } else if (is("IDENTITY", "身分證號")) {
      e.setText(EntryBox::Text2, value);
    } else if (is("CLASSDAT", "班級座號")) {
      e.setText(EntryBox::Text6, value);
    } else if (is("STARTIME", "開始時間")) {
      s().testStart = numberOfText(value);
    } else if (is("END_TIME", "終止時間")) {
      s().testEnd = numberOfText(value);
    } else if (is("TESTNUMB", "測驗次數")) {
      // The test number becomes the recorded number plus one: "3" gives 4, while "255" gives 256,
      // which is out of range and leaves the number unchanged.
      if (auto n = platform::text::toWhole(numberOfText(value) + 1, 0, 255)) {
        Module3::OptTestNumber(static_cast<std::uint8_t>(*n));
      }
    } else if (is("TESTTIME", "測驗時間")) {
      e.setText(EntryBox::Text4, value);
    } else if (is("IME_MODE", "指輸入法")) {
      SystemIni::AutoSetTing(SystemIni::Key::PreferredInputMethod, value);
    } else if (is("PATHFILE", "指定路徑")) {
      SystemIni::AutoSetTing(SystemIni::Key::PathValues, value);
    } else if (is("NET_WORK", "指定主機")) {
      SystemIni::AutoSetTing(SystemIni::Key::NetworkValues, value);
    } else if (is("SYST_ATT", "系統屬性")) {
      ApplySystemAttributes(value);
    }
  }
  return res;
}

// The entry window's choice overrides the text display only when the current mode is 1 or 2.
void TakeTextDisplayOption() {
  const int m = Module3::OptTextDisplay();
  if (m != 1 && m != 2) return;
  if (entryFields().isChosen(EntryChoice::Option1)) Module3::OptTextDisplay(1);
  else if (entryFields().isChosen(EntryChoice::Option2)) Module3::OptTextDisplay(2);
}

// The entry window's choice overrides the voice speed only when the current speed is between 1 and
// 3.
void TakeVoiceSpeedOption() {
  const int m = Module3::OptVoiceSpeed();
  if (m < 1 || m > 3) return;
  if (entryFields().isChosen(EntryChoice::Option5)) Module3::OptVoiceSpeed(1);
  else if (entryFields().isChosen(EntryChoice::Option6)) Module3::OptVoiceSpeed(2);
  else if (entryFields().isChosen(EntryChoice::Option7)) Module3::OptVoiceSpeed(3);
}

void NormalizeSaveTargets() {
  auto& e = entryFields();
  using Module3::SaveTargetMode;
  const int disk = targetClass(SaveTargetMode(SystemIni::Key::SystemAttributes));
  // The system attributes become this single number, with any earlier text after it dropped. The
  // path and network values keep their folder or host after the comma.
  SystemIni::AutoSetTing(SystemIni::Key::SystemAttributes, QString::number(disk + (e.isChosen(EntryChoice::Option4) ? 1 : 0)));
  const int folder = targetClass(SaveTargetMode(SystemIni::Key::PathValues)) + (e.isChosen(EntryChoice::Check1) ? 1 : 0);
  SystemIni::AutoSetTing(SystemIni::Key::PathValues, QString::number(folder) + QLatin1Char(',') + Module3::OptRemoteFolder());
  int receiver = targetClass(SaveTargetMode(SystemIni::Key::NetworkValues)) + (e.isChosen(EntryChoice::Check2) ? 1 : 0);
  // Launcher mode 1 adds 10 to the receiver's class.
  if (SystemIni::number(SystemIni::Key::LauncherMode) == 1) receiver += 10;
  SystemIni::AutoSetTing(SystemIni::Key::NetworkValues, QString::number(receiver) + QLatin1Char(',') + Module3::OptServerHost());
}

platform::fs::FileResult SaveHandoffRecord(const HandoffNames& names, const std::function<void()>& showImeChooser) {
  // The chooser comes first so the counter is up to date, and the options are settled before
  // WriteHandoffRecord reads them into SYST_ATT.
  if (Module3::OptSkipImeDetect() == 0 && showImeChooser) showImeChooser();
  TakeTextDisplayOption();
  TakeVoiceSpeedOption();
  NormalizeSaveTargets();

  const QString path = names.recordPath;
  const int encoding = SystemIni::number(SystemIni::Key::FileEncoding);
  platform::fs::FileResult res;
  if (encoding == 2 || encoding == 3) {
    // The plain record goes to a work name first; the encoded file replaces the record
    // only once it is complete, and only then does the work file go.
    QString work = path;
    // The work name sets the second-to-last character to "X", so "R01.ttt" becomes "R01.tXt".
    // isEncodedName therefore does not take the work file for an encoded one.
    if (work.size() >= 2) work[work.size() - 2] = QLatin1Char('X');
    res = WriteHandoffRecord(work, names);
    if (!res.ok) return res;
    QByteArray plain;
    res = platform::fs::readFile(platform::fs::localPath(work), plain);
    if (!res.ok) return res;
    res = platform::fs::writeFileAtomic(platform::fs::localPath(path), hearkey::encodeRecordLines(plain));
    if (!res.ok) return res;
    platform::fs::removeFile(platform::fs::localPath(work));
  } else {
    res = WriteHandoffRecord(path, names);
    if (!res.ok) return res;
  }

  // The copy is written afresh by WriteHandoffRecord, so it is always plain, even when the record
  // itself is encoded.
  if (SystemIni::number(SystemIni::Key::PlainRecordCopy) == 1) {
    // A copy for the score folder; its failures never hold up the scorer.
    const QString folder = platform::fs::localPath(Module3::OptDavuzFolder());
    if (!folder.isEmpty()) {
      QDir().mkpath(folder);
      const auto copy = WriteHandoffRecord(QDir(folder).filePath(platform::fs::fileName(path)), names);
      if (!copy.ok) Module3::WriteErrorLog(QStringLiteral("copy>") + copy.message);
    }
  }
  return res;
}

QString ProgramName() { return platform::fs::programName(); }

bool StartScorer(const QString& recordPath, QString* error) {
  const QString program = platform::fs::appPath() + QStringLiteral("davuz");
  // Passes one argument: the record path and this program's path, joined by a comma.
  const QString argument = recordPath + QLatin1Char(',') + platform::fs::appPath() + ProgramName();
  return platform::sys::startProgram(program, {argument}, error);
}

// The record path here is the one ReadHandoffRecord stored. The scorer name is the latest value
// kept in the State.
void StartNextProgram(int kind) { Module2::StartNextProgram(kind, s().recordPath, s().davuzName); }

// Replaces the whole State, including the question book and both times.
void Reset() { s() = State(); }

}  // namespace Module2
