#include "link/LinkSetup.h"

#include <algorithm>

#include "config/Settings.h"
#include "link/FrameCodec.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/LinkTexts.h"
#include "platform/MessageSink.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"

namespace qorw {

namespace {

constexpr int kSearchCycles = 10;
constexpr int kSearchAddresses = 5;
constexpr int kDetectCycles = 10;
constexpr int kDetectAddresses = 6;
constexpr int kChannel2WaitMs = 3;
constexpr int kCyclePauseMs = 20;
constexpr int kCheckAddresses = 16;
constexpr uint8_t kNoChannel2Data = 0x7B;

// One attempt of the search at one address: the first byte may carry the address itself or
// the address + 1; the rest comes byte by byte.
bool SearchAnswer(int address) {
    if (!WriteByte(uint8_t(kPollCode + address))) return false;
    Frame f;
    if (ReadBytes(f, 1) != 1) return false;
    const int sender = f[0] & kSenderMask;
    if (sender != address && sender != address + 1) return false;
    for (size_t i = 1; i < kFrameSize; ++i)
        if (ReadBytes(f + i, 1) != 1) return false;
    return ChecksumOk(f);
}

bool SearchPort(int number) {
    for (int cycle = 0; cycle < kSearchCycles; ++cycle)
        for (int a = 0; a < kSearchAddresses; ++a)
            if (SearchAnswer(a)) return true;
    return false;
}

// The channel-2 request tells an extended unit (it answers) from a basic one (it does not),
// and a one-channel extended target (bytes 1..7 all 0x7B) from a two-channel one.
void DetectKind(int a) {
    SleepMs(kChannel2WaitMs);
    WriteByte(uint8_t(kChannel2Code + a));  // a failed write leaves the state as it is
    WriteByte(kChannel2Poll);
    Frame f;
    if (ReadBytes(f, kFrameSize) == kFrameSize) {
        const bool noData = std::all_of(f + 1, f + 8, [](uint8_t b) { return b == kNoChannel2Data; });
        g_linkState[a] = noData ? kLinkExtendedOne : kLinkExtendedTwo;
    } else if (g_linkState[a] < kLinkExtendedOne) {
        g_linkState[a] = kLinkBasic;
    }
}

// One poll of address a: the link state it shows, basic when a good frame came back.
int PollAddress(ByteChannel& line, int a) {
    if (!line.WriteByte(uint8_t(kPollCode + a))) return kLinkPortError;
    Frame f;
    if (line.Read(f, kFrameSize) < kFrameSize) return kLinkNoReply;
    if ((f[0] & kSenderMask) != a + 1) return kLinkWrongAddress;
    if (!ChecksumOk(f)) return kLinkChecksumError;
    return kLinkBasic;
}

// Returns true when the address answered with a good frame.
bool DetectAddress(int a) {
    if (g_linkState[a] < kLinkBasic) {
        g_linkState[a] = PollAddress(PortChannel(), a);
        if (g_linkState[a] < kLinkBasic) return false;
    }
    DetectKind(a);
    return true;
}

}  // namespace

int SearchTrainer(std::string& portName, std::string* refused) {
    for (int p : EnumeratePorts()) {
        ClosePort();
        if (OpenPort(p, false) != 0) {
            if (refused)
                *refused += PortRefusalText(PortDisplayName(p), ComDevicePath(p), PortOpenError(), RefusalForm::searchLine);
            continue;
        }
        const bool found = SearchPort(p);
        ClosePort();
        if (found) {
            portName = ComPortName(p);
            return p + 1;
        }
    }
    return 0;
}

int DetectTargets() {
    ClosePort();
    if (OpenPort(g_settings.SerialPort, true) != 0) {
        for (int t = 0; t < kTargetCount; ++t) g_linkState[t] = kLinkPortError;
        return 1;
    }
    for (int t = 0; t < kTargetCount; ++t) g_linkState[t] = kLinkUnknown;
    bool anyPassed = false;
    for (int cycle = 0; cycle < kDetectCycles; ++cycle) {
        for (int a = 0; a < kDetectAddresses; ++a) anyPassed = DetectAddress(a) || anyPassed;
        SleepMs(kCyclePauseMs);
    }
    ClosePort();
    bool anyLive = false, extended = false;
    for (int a = 0; a < kTargetCount; ++a) anyLive = anyLive || g_linkState[a] >= kLinkBasic;
    for (int a = 0; a <= kTargetCount; ++a) extended = extended || g_linkState[a] > kLinkBasic;
    // Extended units answer at addresses 1..5: target index i is address i+1.
    if (extended)
        for (int t = 0; t < kTargetCount; ++t) g_linkState[t] = g_linkState[t + 1];
    g_linkState[kTargetCount] = kLinkUnknown;
    return anyPassed || anyLive ? 0 : 1;
}

bool UnitAnswersOn(const std::string& device) {
    // Under the port lock: the console's own open waits for the look instead of finding the
    // device busy.
    std::lock_guard lock(PortLock());
    SerialPort port;
    if (!port.Open(device)) return false;
    LineChannel line(port);
    for (int a = 0; a < kDetectAddresses; ++a)
        if (PollAddress(line, a) == kLinkBasic) return true;
    return false;
}

int CheckLink() {
    if (!PortIsOpen()) OpenPort(g_settings.SerialPort, true);
    bool anyPassed = false;
    for (int a = 0; a < kCheckAddresses; ++a) {
        std::lock_guard lock(g_queueLock);
        if (!WriteByte(uint8_t(kPollCode + a))) continue;
        Frame f;
        if (ReadBytes(f, kFrameSize) < kFrameSize) continue;
        if ((f[0] & kSenderMask) != a + 1 || !ChecksumOk(f)) continue;  // address 15 never passes
        anyPassed = true;
        if (f[0] & kBasicShotBit) WriteByte(uint8_t(a));
    }
    if (!anyPassed) {
        if (g_messagesAllowed.exchange(false))
            ShowMessage(kLinkCheckNoDataText, kCaptionTransferError, MsgIcon::Error);
        ClosePort();
        return 1;
    }
    g_messagesAllowed = true;
    ClosePort();
    return 0;
}

int ConnectAtStartup(const std::function<void(const std::string&)>& progress) {
    progress(kSearchingText);
    std::string portName = ComPortName(g_settings.SerialPort);
    std::string failure;
    if (g_settings.FlagAutoFindPort) {
        std::string refused;
        const int found = SearchTrainer(portName, &refused);
        if (found) {
            progress(FormatFoundOn(portName));
            g_settings.SerialPort = found - 1;
        } else {
            failure = refused.empty() ? std::string(kTrainerNotFoundText) : FormatTrainerNotFoundWithRefused(refused);
        }
    }
    if (failure.empty()) {
        progress(FormatSearchingTargets(portName));
        if (DetectTargets() == 0) {
            g_messagesAllowed = true;
            progress(DetectionStatusText());
            return 0;
        }
        failure = kNoTargetDataText;
    }
    if (g_messagesAllowed.exchange(false)) ShowMessage(failure, kCaptionError, MsgIcon::Error);
    return 1;
}

}  // namespace qorw
