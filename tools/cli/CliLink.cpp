/*
 * Sets up the serial link from the settings and an optional port override, then runs target
 * detection and prints its progress lines.
 */
#include "CliLink.h"

#include <cstdio>

#include "config/Settings.h"
#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "link/LinkTexts.h"

namespace qorw::cli {

void Say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

int LoadLinkSettings(Args& args) {
    // Defaults go in before the file is read. "--port" is applied last, so it overrides both and
    // must fall in 0..kMaxComPorts-1.
    SetDefaultSettings(g_settings);
    ReadSettings();
    if (auto port = TakeOption(args, "--port")) {
        const auto n = ParseLong(*port);
        if (!n || *n < 0 || *n >= kMaxComPorts) return UsageError("неверный номер порта: " + *port);
        g_settings.SerialPort = int32_t(*n);
    }
    return 0;
}

int Detect() {
    Say(FormatSearchingTargets(ComPortName(g_settings.SerialPort)));
    if (DetectTargets() != 0) {
        Say(kNoTargetDataText);
        return 1;
    }
    Say(DetectionStatusText());
    return 0;
}

}  // namespace qorw::cli
