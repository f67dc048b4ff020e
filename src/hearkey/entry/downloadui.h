#pragma once
// What the source files of the download window share: its UI texts, the colours of its
// status lines and the clock its waits run on.
#include <QColor>
#include <QString>

#include <cstdint>

#include "platform/sys/clock.h"
#include "shared/settings/systemini.h"

namespace hearkey::download::ui {

inline QString t(std::int16_t key) { return SystemIni::text(key); }

inline const QColor kRed(255, 0, 0);
inline const QColor kMagenta(255, 0, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kBlack(0, 0, 0);
inline const QColor kYellow(255, 255, 0);

inline platform::sys::Clock& sysClock() { return platform::sys::clockService(); }

}  // namespace hearkey::download::ui
