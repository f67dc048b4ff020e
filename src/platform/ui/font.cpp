/*
 * Turns a font description (face, size, style, charset) into a QFont and keeps a bound widget's
 * font in step with it. installedFace picks a fontconfig language from the charset or a CJK face
 * name and asks fontconfig which installed family matches, caching each answer. Font's setters and
 * assignment call apply, which pushes toQFont's cached result to the widget given to bindTo.
 * FontSetupAhead runs FcInit on its own thread so fontconfig's start-up cost can be paid early;
 * wait and the destructor join it.
 */
#include "platform/ui/font.h"

#include <QHash>

#include <fontconfig/fontconfig.h>

#include "platform/ui/twips.h"

namespace platform::ui {
namespace {

// Null for every other charset, and then no language is added to the fontconfig pattern.
const char* languageOf(int charset) {
  switch (charset) {
    case Charset::Big5: return "zh-tw";
    case Charset::Gb2312: return "zh-cn";
    case Charset::ShiftJis: return "ja";
    case Charset::Hangul: return "ko";
    default: return nullptr;
  }
}

// True when any character is at or above U+2E80; an empty string gives false.
bool hasHan(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x2E80) return true;
  return false;
}

}  // namespace

FontSetupAhead::FontSetupAhead() : thread_([] { FcInit(); }) {}

FontSetupAhead::~FontSetupAhead() { wait(); }

// Safe to call more than once: after the first join the thread is no longer joinable.
void FontSetupAhead::wait() {
  if (thread_.joinable()) thread_.join();
}

QString installedFace(const QString& face, int charset) {
  const char* lang = languageOf(charset);
  // A Chinese face name with no CJK set still means Chinese text.
  if (!lang && hasHan(face)) lang = "zh-tw";
  // With neither face nor language there is nothing to match, so empty is returned and nothing is
  // cached.
  if (face.isEmpty() && !lang) return {};

  // Answers are kept for the life of the process, so fonts installed later are not seen for a face
  // already looked up.
  static QHash<QString, QString> cache;
  const QString key = face + QLatin1Char('\x1f') + QLatin1String(lang ? lang : "");
  auto it = cache.constFind(key);
  if (it != cache.cend()) return *it;

  // If FcInit fails or nothing matches, the requested face comes back unchanged.
  QString result = face;
  if (FcInit()) {
    FcPattern* p = FcPatternCreate();
    if (!face.isEmpty())
      FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.toUtf8().constData()));
    if (lang) FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r = FcResultNoMatch;
    if (FcPattern* m = FcFontMatch(nullptr, p, &r)) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(m, FC_FAMILY, 0, &family) == FcResultMatch && family)
        result = QString::fromUtf8(reinterpret_cast<const char*>(family));
      FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
  }
  cache.insert(key, result);
  return result;
}

Font::Font() : name_(QStringLiteral("新細明體")) {}

// Copies the description but not the bound widget, so a copy starts unbound.
Font::Font(const Font& o)
    : name_(o.name_), size_(o.size_), bold_(o.bold_), italic_(o.italic_),
      underline_(o.underline_), charset_(o.charset_) {}

// Keeps this object's own widget and re-applies the copied description to it.
Font& Font::operator=(const Font& o) {
  if (this != &o) {
    name_ = o.name_;
    size_ = o.size_;
    bold_ = o.bold_;
    italic_ = o.italic_;
    underline_ = o.underline_;
    charset_ = o.charset_;
    apply();
  }
  return *this;
}

void Font::setName(const QString& face) { name_ = face; apply(); }
void Font::setSize(double points) { size_ = points; apply(); }
void Font::setBold(bool on) { bold_ = on; apply(); }
void Font::setItalic(bool on) { italic_ = on; apply(); }
void Font::setUnderline(bool on) { underline_ = on; apply(); }
void Font::setCharset(int charset) { charset_ = charset; apply(); }

QFont Font::toQFont() const {
  // One QFont per distinct description: every control of a window shares it, so Qt resolves
  // and rasterises each CJK face and size once instead of once per control.
  static QHash<QString, QFont> cache;
  const QString key = name_ + QLatin1Char('\x1f') + QString::number(charset_) + QLatin1Char('\x1f') +
                      QString::number(size_) + QLatin1Char(bold_ ? 'b' : '-') +
                      QLatin1Char(italic_ ? 'i' : '-') + QLatin1Char(underline_ ? 'u' : '-');
  auto it = cache.constFind(key);
  if (it != cache.cend()) return *it;
  QFont f;
  const QString face = installedFace(name_, charset_);
  if (!face.isEmpty()) f.setFamilies({face});
  // Points at 96 dpi, in whole pixels, so text fits the twips layout the same everywhere.
  f.setPixelSize(qMax(1, qRound(size_ * 96.0 / 72.0)));
  f.setBold(bold_);
  f.setItalic(italic_);
  f.setUnderline(underline_);
  cache.insert(key, f);
  return f;
}

void Font::bindTo(QWidget* w) {
  target_ = w;
  apply();
}

void Font::apply() {
  if (!target_) return;
  // Setting the same font again would only re-polish the widget and its children.
  const QFont f = toQFont();
  // Skips only when the widget has an explicitly set font equal to this one, with the same resolve
  // mask.
  if (target_->testAttribute(Qt::WA_SetFont) && target_->font() == f &&
      target_->font().resolveMask() == f.resolveMask())
    return;
  target_->setFont(f);
}

}  // namespace platform::ui
