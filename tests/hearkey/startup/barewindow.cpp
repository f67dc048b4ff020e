// The yardstick for hearkey's start: the least a Qt program with Chinese text does before
// its first window is on the screen. It ends as soon as that window has been painted.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdlib>

namespace {

class QuitAfterPaint : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    // _Exit: the figure is the time to a painted window, not the time to tear it down.
    QTimer::singleShot(0, [] { std::_Exit(0); });
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QuitAfterPaint label(QStringLiteral("今天天氣很好，請輸入考生資料。"));
  label.resize(480, 120);
  label.show();
  return app.exec();
}
