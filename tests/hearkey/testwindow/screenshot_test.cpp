// The test window as the examinee sees it, with the shipped settings file: nothing typed
// or shown may be cut off. With HK_SCREENSHOT_DIR set the pictures are also saved there.
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/twips.h"
#include "testsupport/screenshots.h"
#include "windowfixture.h"

using namespace testwindow_test;
using platform::ui::formInstance;

namespace {

void saveShot(QWidget& w, const QString& name) { testsupport::saveScreenshot(w, name); }

// Every row shows its whole text inside the box.
void expectRowsUnclipped(正式測驗& w) {
  for (int i = 0; i < 16; ++i) {
    if (!w.TB[i].visible()) continue;
    auto* edit = qobject_cast<QLineEdit*>(w.TB[i].widget());
    ASSERT_NE(nullptr, edit);
    const QFontMetrics fm(edit->font());
    const QRect inner = edit->contentsRect();
    EXPECT_LE(fm.horizontalAdvance(edit->text()) + 8, inner.width()) << "row " << i << " " << edit->text().toStdString();
    EXPECT_LE(fm.height(), inner.height() + 2) << "row " << i;
  }
}

}  // namespace

class Screenshot : public WindowFixture {};

TEST_F(Screenshot, TestWindowWithTypedTextShowsEveryRowWhole) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "0"}, {"215", "1"}, {"906", "2"}});
  const QString shipped = QStringLiteral(HK_DIST_DIR "/hearkey.Ini");
  if (QFile::exists(shipped)) {
    // The shipped texts and options, then the few this picture needs.
    QFile::remove(dir.file(QStringLiteral("hearkey.Ini")));
    QFile::copy(shipped, dir.file(QStringLiteral("hearkey.Ini")));
    SystemIni::ResetStore();
    Module3::ResetOptions();
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
    Module3::OptWaitForPlay(0);
  }
  auto& w = startTest();
  type(QStringLiteral("　中文打字測驗的第一段文字，"));
  key(Qt::Key_Return);
  type(QStringLiteral("第二行：共三十個字以內的內容ABC與標點符號！"));
  key(Qt::Key_Down);
  type(QString(30, QChar(0x5B57)));
  clock.advance(65000);
  saveShot(w, QStringLiteral("h8-testwindow-timeup.png"));

  // The listening layout: player, volume and end buttons, paragraph and audio labels.
  Module2::Reset();
  platform::ui::resetForms();
  players.setup = [](testsupport::FakePlayer& p) { p.setDefaultLength(65000); };
  Module3::OptAudioMode(1);
  Module3::OptShowParagraphLabels(1);
  Module3::OptShowAudioLabels(1);
  Module3::OptAudioExtension(QStringLiteral("wav"));
  SystemIni::AutoSetTing(215, QStringLiteral("1"));
  auto& again = startTest();
  type(QStringLiteral("　中文打字測驗的第一段文字，"));
  key(Qt::Key_Return);
  type(QStringLiteral("第二行：共三十個字以內的內容ABC與標點符號！"));
  key(Qt::Key_Down);
  type(QString(30, QChar(0x5B57)));
  key(Qt::Key_Down);
  type(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
  clock.advance(12000);
  QApplication::processEvents();
  expectRowsUnclipped(again);
  for (auto* c : std::initializer_list<platform::ui::Control*>{&again.Command1, &again.Command2, &again.MMControl1,
                                                               &again.Label4, &again.Label5}) {
    EXPECT_TRUE(c->visible()) << c->name().toStdString();
    EXPECT_LE(c->top() + c->height(), again.StatusBar1.top()) << c->name().toStdString();
    EXPECT_LE(c->left() + c->width(), again.scaleWidth()) << c->name().toStdString();
  }
  EXPECT_EQ(30, again.TB[2].text().size());
  // The audio label names the paragraph's file within its width, however deep its folder.
  const QString audio = again.Label1.caption();
  EXPECT_EQ(QStringLiteral("T002-01.wav"), audio);
  EXPECT_LE(QFontMetrics(again.Label1.widget()->font()).horizontalAdvance(audio),
            platform::ui::toPixels(again.Label1.width()));
  saveShot(again, QStringLiteral("h8-testwindow.png"));

  again.Command2.click();
  auto& dialog = formInstance<是否暫離>();
  QApplication::processEvents();
  saveShot(dialog, QStringLiteral("h8-endtest.png"));
  dialog.Command1.click();
  clock.advance(3000);
  saveShot(formInstance<處理下>(), QStringLiteral("h8-saving.png"));
  clock.advance(20000);
}
