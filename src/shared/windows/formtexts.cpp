/*
 * Keeps a map from form code to row routine and runs the routine when a window asks for its code.
 * The FormTextsRow objects of the window files fill the map while static objects are constructed.
 * The other helpers pass the fonts of controls and numbered texts to SystemIni.
 */
#include "shared/windows/formtexts.h"

#include <map>

#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/localefonts.h"

namespace A {
namespace {

// A function-local static is built at its first call, so a row registered from another file's
// static object never finds the map unbuilt.
std::map<std::int16_t, FormTextsRoutine>& rows() {
  static std::map<std::int16_t, FormTextsRoutine> r;
  return r;
}

}  // namespace

FormTextsRow::FormTextsRow(std::int16_t formCode, FormTextsRoutine routine) { rows()[formCode] = routine; }

void ApplyFormTexts(std::int16_t formCode) {
  if (formCode < CodeEntry || formCode > CodeSaving) return;
  auto it = rows().find(formCode);
  if (it != rows().end() && it->second) it->second();
}

void LocaleFonts(platform::ui::Form& form, std::initializer_list<platform::ui::Control*> controls) {
  SystemIni::SetLocaleFont(form.font());
  LocaleFonts(controls);
}

void LocaleFonts(std::initializer_list<platform::ui::Control*> controls) {
  for (platform::ui::Control* c : controls) SystemIni::SetLocaleFont(c->font());
}

void TypingFont(platform::ui::Control& control) { SystemIni::SetTypingFont(control.font()); }

// Key 105 is written by the locale fonts, so this reads the right value only after a LocaleFonts
// call.
bool JapaneseSystem() { return SystemIni::AutoSetTing(SystemIni::Key::LocaleCode).toInt() == 5; }

QString UiText(int key) { return SystemIni::text(static_cast<std::int16_t>(key)); }

QString UiField(int key, int n) {
  return Module3::GetField(static_cast<std::uint8_t>(n), UiText(key), QStringLiteral(","));
}

}  // namespace A
