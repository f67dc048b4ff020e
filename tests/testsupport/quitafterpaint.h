#pragma once
// For the test drives built into whole programs: ends the program right after the first paint
// of the window the start-up benchmark times. Header only, so a drive links nothing that the
// program itself does not (testsupport brings the network and test libraries).
//
// When HK_SCREENSHOT_DIR names a folder, a picture of that window as it was first painted is
// saved there first, for a person to compare one build's first window with another's.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <utility>

namespace testsupport {

class QuitAfterPaint : public QObject {
 public:
  // `window` names the window whose paint ends the program, or null while it does not exist.
  QuitAfterPaint(std::function<QWidget*()> window, QString pictureName, QObject* parent)
      : QObject(parent), window_(std::move(window)), pictureName_(std::move(pictureName)) {}

  // Watches every paint of the program from now on.
  static void install(std::function<QWidget*()> window, const QString& pictureName) {
    qApp->installEventFilter(new QuitAfterPaint(std::move(window), pictureName, qApp));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || !o->isWidgetType() || painted_) return false;
    QWidget* target = window_();
    if (!target || static_cast<QWidget*>(o)->window() != target) return false;
    // Ahead of whatever else the paint queued: work the program does after its window is on
    // the screen is not part of the time to it.
    painted_ = target;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    return false;
  }

  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    const QString folder = qEnvironmentVariable("HK_SCREENSHOT_DIR");
    if (!folder.isEmpty() && painted_) painted_->grab().save(QDir(folder).filePath(pictureName_));
    // _Exit: the figure is the time to a painted window, not the time to tear it down.
    std::_Exit(0);
  }

 private:
  std::function<QWidget*()> window_;
  QString pictureName_;
  QWidget* painted_ = nullptr;
};

}  // namespace testsupport
