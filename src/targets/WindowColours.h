#pragma once
// The window and window-text colours of the console's own windows. Fixed rather than taken from
// the desktop theme: instructors read these windows from a distance and the figures must look the
// same on every machine.
#include <QColor>

namespace qorw {

inline QColor WindowColour() { return QColor(255, 255, 255); }
inline QColor WindowTextColour() { return QColor(0, 0, 0); }

}  // namespace qorw
