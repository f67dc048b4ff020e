#include "shared/windows/localefonts.h"

#include "platform/sys/userlocale.h"
#include "shared/settings/systemini.h"

namespace SystemIni {
namespace {

struct LocaleRow {
  int lcid;
  int charset;
  const char16_t* face;
  const char* code;  // stored in key 105
};

// The Japanese face is eight characters: full-width M, S, an ASCII blank, full-width P
// and four katakana.
const LocaleRow kRows[] = {
    {1028, platform::ui::Charset::Big5, u"細明體", "0"},
    {2052, platform::ui::Charset::Gb2312, u"宋体", "1"},
    {1041, platform::ui::Charset::ShiftJis, u"ＭＳ Ｐゴシック", "5"},
    {1042, platform::ui::Charset::Hangul, u"굴림", "4"},
};

// The face is settled on a copy and shown once: each step shown would re-polish the control.
void setFont(platform::ui::Font& target, Key faceKey) {
  platform::ui::Font font(target);
  if (AutoSetTing(Key::LocaleCode).toInt() == 9) {
    font.setCharset(platform::ui::Charset::Default);
    font.setName(QString());
  } else {
    const int lcid = platform::sys::userDefaultLcid();
    const LocaleRow* row = nullptr;
    for (const LocaleRow& r : kRows)
      if (r.lcid == lcid) row = &r;
    font.setCharset(row ? row->charset : platform::ui::Charset::Default);
    font.setName(row ? QString::fromUtf16(row->face) : QString());
    AutoSetTing(Key::LocaleCode, QString::fromLatin1(row ? row->code : "2"));
  }
  const QString face = AutoSetTing(faceKey).toText();
  if (face.size() >= 2) font.setName(face);
  target = font;
}

}  // namespace

void SetLocaleFont(platform::ui::Font& font) { setFont(font, Key::LocaleFace); }
void SetTypingFont(platform::ui::Font& font) { setFont(font, Key::TypingFace); }

}  // namespace SystemIni
