/*
 * Builds the news-and-contact box and the credits box. The constructors set the design geometry in
 * twips. Form_Load applies locale fonts and captions, then layout widens and stretches the box so
 * the measured texts fit. Clicking a link label opens the address through mailLink or webLink. An
 * F12 key-up with Ctrl alone opens the credits modally, but only after an F12 key-down reached
 * this box. The credits box closes itself on Ctrl+F12.
 */
#include "regdesk/periphery/about.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QUrl>

#include "launcher/windows/localefont.h"
#include "platform/sys/process.h"
#include "platform/text/number.h"
#include "platform/ui/keys.h"
#include "regdesk/periphery/launchertexts.h"

using namespace platform::ui;

namespace Periphery {

int textWidthTwips(const Font& font, double points, const QString& text) {
  Font f(font);
  f.setSize(points);
  // Pixels become twips at 15 per pixel. For example, 100 pixels give 1500 twips.
  return QFontMetrics(f.toQFont()).horizontalAdvance(text) * 15;
}

QString mailLink(const QString& address, const QString& shortName, const QString& version) {
  const QString a = address.trimmed();
  // An empty address, or one that contains a line break, gives no link.
  if (a.isEmpty() || a.contains(u'\r') || a.contains(u'\n')) return {};
  QString subject = shortName;
  // For example, "Reg Desk" with "1.0.0" gives the subject "RegDesk[1.0.0]".
  subject.remove(u' ');
  subject += u'[' + version + u']';
  // "@" and "+" stay literal in the address. The subject is fully encoded, so "RegDesk[1.0.0]"
  // becomes "RegDesk%5B1.0.0%5D".
  return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(a, "@+")) +
         QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

QString webLink(const QString& address) {
  QString a = address.trimmed();
  if (a.contains(u'\r') || a.contains(u'\n')) return {};
  if (a.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) a.prepend(QStringLiteral("http://"));
  const QUrl url(a, QUrl::TolerantMode);
  // An address that parses without a host, such as "http:foo", gives nothing.
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString scheme = url.scheme().toLower();
  // Schemes such as mailto, file or javascript give nothing.
  if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return {};
  return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

}  // namespace Periphery

namespace {

using Periphery::text;

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int even(double v) { return static_cast<int>(platform::text::roundHalfEven(v)); }

const QColor kLinkBlue(0, 0, 255);



void linkLook(Label& l) {
  l.setForeColor(kLinkBlue);
  l.font().setUnderline(true);
  l.widget()->setCursor(Qt::PointingHandCursor);
}

void openLink(const QString& link) {
  // An address that is not a plain mail or web address opens nothing; the beep still tells
  // the user the click arrived.
  if (!link.isEmpty()) platform::sys::openUrl(link);
  platform::sys::beep();
}

}  // namespace

frmAbout::frmAbout() {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6400, 4635);

  Frame1.move(200, 60, 5900, 2000);
  Label3.move(100, 240, 4335, 400);
  Label1.move(600, 700, 3255, 200);
  Label4.move(100, 1200, 4335, 400);
  Label2.move(600, 1600, 3375, 200);
  Label5.move(360, 2400, 255, 255);
  Label9.move(360, 3050, 255, 255);
  Label10.move(360, 3500, 255, 255);
  Label6.move(600, 2400, 4695, 550);
  Label7.move(600, 3050, 4935, 345);
  Label8.move(600, 3500, 4695, 345);
  Command1.move(2160, 4080, 1455, 495);
  // Only the long texts wrap; the link labels stay on one line.
  for (Label* l : {&Label3, &Label4, &Label6, &Label7, &Label8}) l->setWordWrap(true);
  linkLook(Label1);
  linkLook(Label2);

  Command1.Click.connect(this, &frmAbout::Command1_Click);
  Command1.KeyDown.connect(this, &frmAbout::Command1_KeyDown);
  Command1.KeyUp.connect(this, &frmAbout::Command1_KeyUp);
  Label1.Click.connect(this, &frmAbout::Label1_Click);
  Label2.Click.connect(this, &frmAbout::Label2_Click);
}

void frmAbout::Form_Load() {
  // Fonts are set before the captions and before layout, because layout measures the captions.
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  for (Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10})
    PowerIni::SetLocaleFont(l->font());

  setCaption(text(10700, "最新消息..."));
  Label3.setCaption(text(10701, "感謝您對本軟體的愛用，使用本軟體如有任何問題或建議，請與我們聯絡："));
  Label1.setCaption(text(10702, "service@example.com"));
  Label4.setCaption(text(10703, "欲知最新Tovk測驗資訊，請上網查詢，網址為："));
  Label2.setCaption(text(10704, "http://www.example.com/"));
  Label6.setCaption(text(10705, "本軟體中提及之作業系統及辦公室軟體名稱，均為其所屬公司之註冊商標，僅作說明之用。"));
  Label7.setCaption(text(10706, "Tovk為本軟體之測驗品牌，受商標法保護。"));
  Label8.setCaption(text(10707, "其他產品及公司名稱均為其所有者之商標。"));
  for (Label* l : {&Label5, &Label9, &Label10}) l->setCaption(text(10708, "◎"));
  Command1.setCaption(text(14019, "關閉[&E]"));
  layout();
}

// The content width g is the widest estimate of what a wrapped text needs. Each estimate is half
// its one-line width (a third for Label6) plus 6 twips per character. Widths are measured in the
// form's font at 12 or 9 points. For example, a 6000-twip line of 40 characters gives 3000 + 240 =
// 3240.
void frmAbout::layout() {
  const Font& m = font();
  const auto tw = [&](Label& l, double pt) { return Periphery::textWidthTwips(m, pt, l.caption()); };
  const auto chars = [](Label& l) { return 6 * static_cast<int>(l.caption().size()); };

  int g = 0;
  for (Label* l : {&Label1, &Label2, &Label3, &Label4}) g = std::max(g, even(tw(*l, 12) / 2.0 + chars(*l)));
  g = std::max(g, even(tw(Label6, 9) / 3.0 + chars(Label6)));
  g = std::max(g, even(tw(Label7, 9) / 2.0 + chars(Label7)));
  g_ = g;

  Label3.setWidth(even(tw(Label3, 12) / 2.0 + chars(Label3)));
  // If g is wider than Label4's whole line, the line fits on one row. Label4 then gets that width
  // plus padding and a height of 250, and Label2 moves up 250 to close the gap.
  if (g > tw(Label4, 12)) {
    Label4.move(Label4.left(), Label4.top(), tw(Label4, 12) + chars(Label4), 250);
    Label2.setTop(Label2.top() - 250);
    oneLinePointer_ = true;
  } else {
    Label4.setWidth(even(tw(Label4, 12) / 2.0 + chars(Label4)));
  }
  Label6.setWidth(even(tw(Label6, 9) / 3.0 + chars(Label6)));
  for (Label* l : {&Label7, &Label8})
    l->setWidth(g > tw(*l, 9) ? tw(*l, 9) + chars(*l) : even(tw(*l, 9) / 2.0 + chars(*l)));
  // A long address would be cut off by its design width; the links always show whole.
  for (Label* l : {&Label1, &Label2})
    l->setWidth(std::max(l->width(), Periphery::textWidthTwips(l->font(), l->font().size(), l->caption()) + 60));

  Frame1.setWidth(g + 300);
  // The frame is 300 twips and the form 800 twips wider than g. With g = 4000 the form is 4800
  // wide, and the button's left is even(2400 - 727.5) = 1672.
  setWidth(g + 800);
  Command1.setLeft(even(width() / 2.0 - Command1.width() / 2.0));

  // The design's rows are shorter than a wrapped line of the face in use; the rows spread
  // apart by the factor the most crowded wrapped label needs, so no line is cut off.
  lineScale_ = 1.0;
  for (Label* l : {&Label3, &Label4, &Label6, &Label7, &Label8}) {
    // heightForWidth works in pixels, so the width is divided by 15 and the result multiplied
    // back. A 400-twip label that needs 600 gives a scale of 1.5.
    const int needed = l->widget()->heightForWidth(l->width() / 15) * 15;
    lineScale_ = std::max(lineScale_, needed / static_cast<double>(l->height()));
  }
  if (lineScale_ > 1.0) {
    const auto down = [this](Control& c) {
      // Only tops and heights scale; lefts and widths stay.
      c.move(c.left(), even(c.top() * lineScale_), c.width(), even(c.height() * lineScale_));
    };
    for (Control* c : std::initializer_list<Control*>{&Frame1, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6,
                                                       &Label7, &Label8, &Label9, &Label10, &Command1})
      down(*c);
    // The client height is the design's 4635 twips scaled, and the width is set again to g + 800
    // after the client size changes.
    setClientSize(scaleWidth(), even(4635 * lineScale_));
    setWidth(g + 800);
  }
}

void frmAbout::Label1_Click() {
  QString version = QCoreApplication::applicationVersion();
  // When the application sets no version, "1.0.0" goes into the subject.
  if (version.isEmpty()) version = QStringLiteral("1.0.0");
  openLink(Periphery::mailLink(Label1.caption(), QString::fromLatin1(kShortName), version));
}

void frmAbout::Label2_Click() { openLink(Periphery::webLink(Label2.caption())); }

// frmAbout does not turn on key preview, so the focused button's keys are passed to the form's
// handlers here.
void frmAbout::Command1_KeyUp(int& keyCode, int shift) { Form_KeyUp(keyCode, shift); }

void frmAbout::Command1_KeyDown(int& keyCode, int shift) { Form_KeyDown(keyCode, shift); }

void frmAbout::Form_KeyDown(int& keyCode, int) {
  // The key-down is remembered whatever modifiers are held.
  if (keyCode == Key::F12) f12Down_ = true;
}

// Ctrl+F12 closes the credits on its key-down there; its key-up then lands here and must not
// open them again, so only a key pressed here opens them.
void frmAbout::Form_KeyUp(int& keyCode, int shift) {
  if (keyCode != Key::F12) return;
  // Every F12 key-up clears the flag. The credits open only when the flag was set and the shift
  // state is exactly Ctrl (2); Ctrl+Shift gives 3 and opens nothing.
  if (!std::exchange(f12Down_, false) || shift != ShiftMask::Ctrl) return;
  // The credits box opens modally, owned by this box.
  formInstance<frmCopyright>().show(ShowMode::Modal, this);
}

frmCopyright::frmCopyright() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  // Key preview lets Ctrl+F12 reach Form_KeyDown even while the button has focus.
  setKeyPreview(true);
  setBackColor(Qt::white);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6570, 2535);

  Image1.setStretch(true);
  Image1.move(0, 0, 2325, 735);
  Label2.move(2400, 240, 4140, 495);
  Label4.move(400, 1080, 4080, 375);
  Label3.move(3600, 1890, 1815, 255);
  Label5.move(90, 2220, 5415, 255);
  Command1.move(5670, 1650, 795, 825);
  Command1.setCaption(QStringLiteral("Exit"));
  // The labels are painted white to match the form's background.
  for (Label* l : {&Label2, &Label3, &Label4, &Label5}) l->setBackColor(Qt::white);

  Command1.Click.connect(this, &frmCopyright::Command1_Click);
}

void frmCopyright::Form_Load() {
  PowerIni::SetLocaleFont(font());
  for (Label* l : {&Label2, &Label3, &Label4, &Label5}) {
    PowerIni::SetLocaleFont(l->font());
    l->font().setBold(true);
  }
  // The size is set after bold so that Label2 keeps both.
  Label2.font().setSize(18);
  setCaption(text(10800, "版權聲明"));
  Label2.setCaption(text(10801, "打字測驗研發小組"));
  Label4.setCaption(text(10802, "本軟體著作權屬打字測驗研發小組所有"));
  Label3.setCaption(text(10803, "修改版 2003.5.1"));
  Label5.setCaption(text(10804, "(C) Typing Test Team. All rights reserved."));
  // A bold line of the face in use is taller than the design's rows.
  for (Label* l : {&Label3, &Label4, &Label5})
    l->setHeight(std::max(l->height(), QFontMetrics(l->font().toQFont()).height() * 15));
  // The logo is the splash window's picture when the settings name one.
  const QString logo = Periphery::option(Periphery::Key::SplashLogo);
  if (!logo.isEmpty()) Image1.loadPicture(Periphery::appPath() + logo);
}

void frmCopyright::Form_KeyDown(int& keyCode, int shift) {
  // Only Ctrl with F12 closes the box; any other shift state leaves it open.
  if (keyCode == Key::F12 && shift == ShiftMask::Ctrl) unload();
}
