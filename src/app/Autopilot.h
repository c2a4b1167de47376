#pragma once
// The unattended check of a whole installation: one series of the loaded exercise, shot by
// whatever the trainer sends, its results stored in the archive, a picture of the main window
// saved, one line per stored result printed.
#include <cstdio>

namespace qorw {

class CMainFrame;

// Seconds after which a series without a time limit is stopped.
constexpr int kAutopilotLimitS = 120;

// Returns the exit status: 0, or 1 when no target in use had a live link.
int RunAutopilot(CMainFrame& frame, std::FILE* out);

}  // namespace qorw
