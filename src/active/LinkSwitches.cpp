/*
 * Each runner command goes to the observer first and is then sent as switching bytes; before a
 * run, every target's light can be switched off once.
 */
#include "active/LinkSwitches.h"

#include "link/LinkState.h"
#include "link/Reader.h"

namespace qorw {

void LinkSwitches::Send(SwitchCommand command, int target) {
    if (observer_) observer_(command, target);
    SendSwitchingCommand(command, target);
}

void AllLightsOffOnce() {
    for (int t = 0; t < kTargetCount; ++t) {
        const SwitchBytes bytes = SwitchingBytes(SwitchCommand::LightOff, t, g_linkState[t]);
        // A target whose bytes have no repeats gets nothing sent, but its lit bit is cleared
        // anyway.
        if (bytes.times > 0) SendSwitchingByte(bytes.byte);
        g_litWord[t].fetch_and(~kLitOn);
    }
}

}  // namespace qorw
