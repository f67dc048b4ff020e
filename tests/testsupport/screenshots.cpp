/*
 * Saves a grab of a widget into HK_SCREENSHOT_DIR; when it is unset or empty, nothing is written
 * and the result is false.
 */
#include "testsupport/screenshots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

bool saveScreenshot(QWidget& w, const QString& name) {
  const QString folder = qEnvironmentVariable("HK_SCREENSHOT_DIR");
  if (folder.isEmpty()) return false;
  return w.grab().save(QDir(folder).filePath(name));
}

}  // namespace testsupport
