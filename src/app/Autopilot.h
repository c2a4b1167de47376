#pragma once
// The unattended check of a whole installation: one series of the loaded exercise, shot by
// whatever the trainer sends, its results stored in the archive, a picture of the main window
// saved, one line per stored result printed.
#include <cstdint>
#include <cstdio>

namespace qorw {

class CMainFrame;

// Seconds after which a series without a time limit is stopped.
constexpr int kAutopilotLimitS = 120;

// Exit statuses besides 0: no target in use answered during the series (no exercise with
// targets is loaded, none of its targets had a live link, or the link was lost before the series
// started) or the link was lost during it; a result could not be stored in the archive.
constexpr int kAutopilotNoLink = 1;
constexpr int kAutopilotNotStored = 3;

// The watchdog's delay: one second past the time limit, or kAutopilotLimitS without one; a limit
// of years is a limit of as long as a timer can wait.
int AutopilotWatchdogMs(int32_t timeLimitS);

// Returns the exit status.
int RunAutopilot(CMainFrame& frame, std::FILE* out);

}  // namespace qorw
