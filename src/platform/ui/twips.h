#pragma once
// Window geometry is written in twips (1/1440 inch). The screen is taken at 96 dots per
// inch, 15 twips to a pixel, so a layout rule's numbers map to whole pixels the same way
// on every machine and tests can read the twips back exactly.
#include <QtGlobal>

namespace platform::ui {

inline constexpr int kTwipsPerPixel = 15;

inline int toPixels(int twips) { return qRound(twips / double(kTwipsPerPixel)); }
inline int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace platform::ui
