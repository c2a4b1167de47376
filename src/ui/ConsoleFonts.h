#pragma once
// The console's windows draw their text in a face and size of their own choosing, never in
// whatever default font a machine happens to have: a machine with only what scripts/deps.sh
// brings gives a monospaced face for "Sans Serif", which widens every label and squeezes the
// status bar. The face is Liberation Sans of fonts-liberation2 (a metric-compatible sans-serif
// with Cyrillic), named directly.
#include <QFont>

namespace qorw {

// The face of every window's own text: Liberation Sans at 9 points.
QFont ConsoleFont();
// The font substitutions, and ConsoleFont as the application's font (every widget class alike).
// Call right after creating the application object.
void UseConsoleFonts();

}  // namespace qorw
