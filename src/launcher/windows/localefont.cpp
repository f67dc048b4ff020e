#include "launcher/windows/localefont.h"

#include "launcher/settings/launcherkeys.h"
#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/sys/userlocale.h"

namespace PowerIni {
namespace {

struct LocaleFace {
  int lcid;
  int charset;
  const char16_t* face;
};

// The Japanese face is eight characters: full-width M, S, an ASCII blank, full-width P and
// four katakana.
const LocaleFace kLocaleFaces[] = {
    {1028, platform::ui::Charset::Big5, u"新細明體"},
    {2052, platform::ui::Charset::Gb2312, u"宋体"},
    {1041, platform::ui::Charset::ShiftJis, u"ＭＳ Ｐゴシック"},
    {1042, platform::ui::Charset::Hangul, u"굴림"},
};

const LocaleFace* localeFace() {
  const int lcid = platform::sys::userDefaultLcid();
  for (const LocaleFace& r : kLocaleFaces)
    if (r.lcid == lcid) return &r;
  return nullptr;
}

}  // namespace

void SetLocaleFont(platform::ui::Font& target) {
  // Settled on a copy and shown once: each step shown would re-polish the control.
  platform::ui::Font font(target);
  if (Number(Key::Language) == 9) {
    font.setCharset(platform::ui::Charset::Default);
    font.setName(QString());
  } else {
    const LocaleFace* row = localeFace();
    font.setCharset(row ? row->charset : platform::ui::Charset::Default);
    font.setName(row ? QString::fromUtf16(row->face) : QString());
    LanguageFromLocale();
  }
  const QString face = AutoSetTing(Key::LocaleFace).toText();
  if (face.size() >= 2) font.setName(face);
  target = font;
}

}  // namespace PowerIni
