#pragma once
// Pictures of windows for a person to look at. A test run writes them only when
// HK_SCREENSHOT_DIR names a folder; otherwise nothing is written anywhere.
#include <QString>

class QWidget;

namespace testsupport {

// Saves a picture of `w` as HK_SCREENSHOT_DIR/`name` (a plain file name ending in .png);
// true when one was written.
bool saveScreenshot(QWidget& w, const QString& name);

}  // namespace testsupport
