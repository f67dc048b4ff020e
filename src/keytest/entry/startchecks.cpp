/*
 * Checks, in a fixed order, what the entry window holds when start is pressed. It writes each
 * value to StartValues as its step passes and stops at the first refusal with a beep, a warning
 * and a focus target. The name, ID and birthday checks apply only outside launcher mode; the
 * answer minutes are always checked. The ticked destinations, the input method, the link tests,
 * the question file, the settlement mode and, before the first run, the input-mode check follow in
 * that order. Only the final step sets start.
 */
#include "keytest/entry/startchecks.h"

#include <algorithm>

#include "keytest/entry/entryrules.h"
#include "keytest/results/delivery.h"
#include "launcher/settings/powerini.h"
#include "platform/sys/inputmethods.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"

namespace keytest {

namespace Msg = platform::sys::Msg;

StartOutcome startChecks(const StartFields& in, StartValues& out, const StartServices& services) {
  const TextSource& text = services.text;
  const QString title = text(10098, QString());
  StartOutcome outcome;
  // Shows text key or its fallback and moves the focus unless told Unchanged, then returns the
  // outcome as it stands, so a focus already set, such as the input-method field, stays in place.
  const auto refuse = [&](int key, const char16_t* fallback, StartFocus focus) {
    platform::sys::beep();
    platform::sys::msgBox(text(key, QString::fromUtf16(fallback)), Msg::Ok | Msg::Exclamation, title);
    if (focus != StartFocus::Unchanged) outcome.focus = focus;
    return outcome;
  };
  const bool standAlone = !in.launcherMode;
  if (standAlone && in.name.trimmed().isEmpty()) return refuse(10223, u"輸入姓名錯誤.", StartFocus::Text1);
  out.YourName = in.name;
  if (standAlone && PowerIni::Number(PowerIni::Key::IdRequired) == 1 && in.id.trimmed().isEmpty())
    return refuse(10224, u"你的身份証號碼尚未輸入，請繼續...", StartFocus::Text2);
  // The ID number check applies in launcher mode too; answering No stops without a beep, while Yes
  // goes on with the ID as typed.
  if (PowerIni::Number(PowerIni::Key::IdNumberCheck) == 1 && !idVerify(in.id)) {
    if (platform::sys::msgBox(text(10225, QStringLiteral("身份証號碼有誤,你確定是否要繼續?")), Msg::YesNo | Msg::Question,
                              title) == Msg::AnsNo) {
      outcome.focus = StartFocus::Text2;
      return outcome;
    }
  }
  out.YourNo = in.id;
  if (standAlone) {
    if (in.year.isEmpty() || in.month.isEmpty() || in.day.isEmpty())
      return refuse(10226, u"你的生日尚未輸入，請繼續...", StartFocus::Text4);
    if (in.year.size() != 4) return refuse(10227, u"西元『年』的格式心須為四位數之數字...", StartFocus::Text4);
    if (!isValidDate(in.year, in.month, in.day))
      return refuse(10228, u"你的生日日期格式錯誤，請重新依照西元『年／月／日』的格式輸入...", StartFocus::Text4);
  }
  // The birthday is joined even in launcher mode, where its parts went unchecked; 1990, 5 and 7
  // give "1990/5/7".
  out.YourBirth = in.year + u'/' + in.month + u'/' + in.day;
  // Only values above 60 are refused: 60 passes, 61 stops the start with the focus on the minutes
  // field.
  if (static_cast<long long>(leadingNumber(in.minutes)) > 60)
    return refuse(10229, u"輸入時間錯誤(超過1小時)", StartFocus::Text3);
  const struct {
    bool ticked;
    const QString& value;
    int key;
    const char16_t* fallback;
    StartFocus button;
  } destinations[] = {
      {in.folderTicked, in.folder, 10230, u"測驗路徑尚未指定，請繼續...", StartFocus::cmdPath},
      {in.hostTicked, in.host, 10231, u"測驗成績主機IP位址尚未指定，請繼續...", StartFocus::cmdServer},
      {in.webTicked, in.webAddress, 10232, u"測驗成績主機WWW位址尚未指定，請繼續...", StartFocus::cmdWWW},
  };
  // Folder, host, then web: the first destination that is ticked but empty refuses and sends the
  // focus to its ".." button.
  for (const auto& d : destinations)
    if (d.ticked && d.value.isEmpty()) return refuse(d.key, d.fallback, d.button);
  // The input-method test's field; from here on a refusal leaves the focus there.
  outcome.focus = standAlone ? StartFocus::Text1 : StartFocus::Text3;
  if (PowerIni::Number(PowerIni::Key::RefuseImeAtStart) == 1) {
    // Asked at the press: the examinee may have switched the method off a moment ago.
    for (const auto& method : platform::sys::inputMethods().listNow())
      if (method.isCurrent && method.isIme)
        return refuse(10233,
                      u"您目的預設的中文輸入法為開啟狀態,請點選文字盒後,再按下「Ctrl+空白」鍵關閉輸入法後再繼續.",
                      StartFocus::Unchanged);
  }
  // Each link test first checks every ticked destination's form, so a malformed one stops
  // the start before any peer is asked.
  for (int kind = 0; kind < 2; ++kind) {
    const bool ticked = kind == 0 ? in.hostTicked : in.webTicked;
    const QString& address = kind == 0 ? in.host : in.webAddress;
    if (!ticked || address.isEmpty()) continue;
    if (!startChk(in.hostTicked, in.host, in.webTicked, in.webAddress, text)) return outcome;
    // A failed link keeps the focus on the input-method field set earlier, since the refusal
    // passes Unchanged.
    if (!services.linkTest(kind, address))
      return kind == 0 ? refuse(10235, u"測驗主機IP位址連線失敗，請變更成績儲存路徑，或將主機及參數檔案設定好再繼續...",
                                StartFocus::Unchanged)
                       : refuse(10236, u"測驗主機WWW網址連線失敗，請變更成績儲存路徑，或將主機及參數檔案設定好再繼續...",
                                StartFocus::Unchanged);
  }
  if (in.randomChoice) {
    const auto count = static_cast<int>(in.questionFiles.size());
    // The index is count times r, truncated and capped at count - 1: five files with r = 0.73 give
    // index 3. With no files it is -1 and the name stays empty.
    const int index = std::min(count - 1, static_cast<int>(static_cast<float>(count) * services.random()));
    out.tstFileName = index >= 0 ? in.questionFiles.at(index) : QString();
  } else {
    out.tstFileName = in.selectedFile;
  }
  out.TestFile = in.programFolder + QStringLiteral("Data/") + out.tstFileName;
  if (in.randomChoice)
    platform::sys::msgBox(text(10237, QStringLiteral("目前隨機選取的題目為：")) + out.tstFileName +
                              QStringLiteral("\r\n\r\n請按確定鈕繼續...\r\n"),
                          Msg::Information, title);
  // Index 0 gives 1, index 1 gives 2, and any other index gives 3; when the combo is closed, the
  // value written earlier stays.
  if (in.settlementOpen) out.isAvgSunMax = in.settlementIndex == 0 ? 1 : in.settlementIndex == 1 ? 2 : 3;
  // Set before the input-mode check, so a start refused there still closes the settlement
  // controls.
  outcome.settlementClosed = true;
  // Only runs numbered below 2 are checked; a failed check returns without start and shows no
  // message from here.
  if (in.runNumber < 2 && !services.inputModeCheck()) return outcome;
  outcome.start = true;
  return outcome;
}

}  // namespace keytest
