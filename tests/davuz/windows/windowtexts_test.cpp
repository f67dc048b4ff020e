// The start-up and run windows' texts by form code, and a picture of the start-up window.
#include <QFile>
#include <QImage>

#include "davuz/report/reportfixture.h"
#include "davuz/windows/runwindow.h"
#include "davuz/windows/startwindow.h"
#include "testsupport/screenshots.h"

namespace davuz_report_test {
namespace {

using platform::ui::formInstance;


class FormTexts : public ReportFixture {};

TEST_F(FormTexts, StartAndRunWindows) {
  settings({{"12300", "輸入資料"}, {"12301", "答案資料"}, {"12305", "結束"}, {"11701", "評分中"}, {"199", "0"}});
  auto& start = formInstance<輸入資料>();
  EXPECT_EQ(QStringLiteral("輸入資料"), start.caption());
  EXPECT_EQ(QStringLiteral("答案資料"), start.Command1.caption());
  EXPECT_EQ(QStringLiteral("結束"), start.Command8.caption());
  EXPECT_EQ(QString(), start.Command7.caption());

  // The run window loads with an empty record box: one missing-file box.
  prompter.answer(platform::sys::Msg::AnsOk);
  auto& f = formInstance<Form3>();
  EXPECT_EQ(QString(), f.caption());  // 11700 is no UI text of the store
}

class StartWindowPicture : public ReportFixture {};

TEST_F(StartWindowPicture, GrabbedOffscreen) {
  QByteArray tmpBefore = qgetenv("TMP");
  testsupport::TempFolder tmp;
  qputenv("TMP", tmp.path().toLocal8Bit());
  tmp.write(QStringLiteral("~T0001.txt"), cp950Lines({QStringLiteral("[測驗檔名]=C:\\Data\\T1.TXT"),
                                                      QStringLiteral("[檢定姓名]=王小明"),
                                                      QStringLiteral("[檢定編號]=A123456789"),
                                                      QStringLiteral("[測驗次數]=1"), QStringLiteral("ABC")}));
  dir.write(QStringLiteral("hearkey.Ini"), shippedSettings({{"199", "0"}}));
  SystemIni::ResetStore();
  Module3::ResetOptions();
  auto& w = platform::ui::formInstance<輸入資料>();
  ASSERT_TRUE(w.visible());
  EXPECT_EQ(QStringLiteral("執行評分"), w.Command7.caption());
  const QImage picture = w.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  testsupport::saveScreenshot(w, QStringLiteral("davuz-start.png"));
  qputenv("TMP", tmpBefore);
}

}  // namespace
}  // namespace davuz_report_test
