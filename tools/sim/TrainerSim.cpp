/*
 * Runs the simulated unit on a line. It parses the fault and target lists, then opens either a
 * pseudo-terminal with a symbolic link to its slave or a serial device, and starts one reader
 * thread. Loop polls the line and hands each byte to HandleByte, which works under mutex_: it
 * records the byte, lets the reading source bring the unit up to the byte's arrival time, and asks
 * the unit for a reply. Outside the lock the reply may be spoilt by ApplyFault, held until its due
 * time and written, with each step logged when a log is open. Stop joins the thread before it
 * closes the line, the link and the log.
 */
#include "sim/TrainerSim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/SerialPort.h"
#include "platform/ThreadName.h"
#include "platform/Ticks.h"

namespace qorw::sim {

namespace {

using Clock = std::chrono::steady_clock;
// Ten bits a byte at 57600 baud.
constexpr std::chrono::nanoseconds kByteTime{173611};
// Cap on the bytes kept for Received: past 1 MiB, further bytes are still answered but no longer
// recorded.
constexpr size_t kMaxRecorded = 1u << 20;

// The whole text must be a number in 0..1. The empty check is needed because strtod on "" consumes
// nothing yet still ends at the text's end; a NaN fails both comparisons.
bool ParseRate(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out >= 0 && out <= 1;
}

}  // namespace

// Starts from all-zero rates, so faults not named stay off and an empty list parses as no faults.
// A name given twice keeps its last rate, and each item needs name=rate with a known name.
bool ParseFaults(const std::string& list, FaultRates& out, std::string* error) {
    out = FaultRates{};
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        double rate = 0;
        double* field = name == "checksum" ? &out.checksum
                        : name == "sender" ? &out.sender
                        : name == "silence" ? &out.silence
                        : name == "garbage" ? &out.garbage
                        : name == "short"   ? &out.shortReply
                        : name == "late"    ? &out.late
                                            : nullptr;
        if (eq == std::string::npos || !field || !ParseRate(item.substr(eq + 1), rate)) {
            if (error) *error = "неверная неисправность: " + item + " (checksum|sender|silence|garbage|short|late=ДОЛЯ 0..1)";
            return false;
        }
        *field = rate;
    }
    // ApplyFault draws one number per reply and picks at most one fault by walking the rates in
    // turn, so together they may not pass 1.
    if (out.checksum + out.sender + out.silence + out.garbage + out.shortReply + out.late > 1.0) {
        if (error) *error = "сумма долей неисправностей больше 1";
        return false;
    }
    return true;
}

// Example: "1,3,5" gives {true,false,true,false,true}. A repeated number is accepted, "10" or an
// empty item is rejected, and an empty list fails with its own message.
bool ParseTargets(const std::string& list, std::array<bool, 5>& out, std::string* error) {
    out = {};
    std::istringstream in(list);
    std::string item;
    bool any = false;
    while (std::getline(in, item, ',')) {
        if (item.size() != 1 || item[0] < '1' || item[0] > '5') {
            if (error) *error = "неверный номер мишени: " + item + " (1..5)";
            return false;
        }
        out[size_t(item[0] - '1')] = any = true;
    }
    if (!any && error) *error = "не задано ни одной мишени";
    return any;
}

// A null source becomes a FixedSource, so HandleByte can call source_ without checking.
TrainerSim::TrainerSim(SimConfig config, std::unique_ptr<ReadingSource> source)
    : config_(config),
      source_(source ? std::move(source) : std::make_unique<FixedSource>()),
      unit_(config.kind, config.targets) {
    unit_.SetShotReport(config.shotReport);
}

TrainerSim::~TrainerSim() { Stop(); }

// Every failure goes through fail, which builds the message from errno before Stop closes what was
// opened so far.
bool TrainerSim::StartOnPty(const std::string& linkPath, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        Stop();
        return false;
    };
    fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) return fail("псевдотерминал");
    char name[128];
    if (ptsname_r(fd_, name, sizeof name) != 0) return fail("псевдотерминал");
    slavePath_ = name;
    // The raw line settings are applied on the slave side, which the console opens through the
    // link.
    slaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveFd_ < 0 || !ApplyRawLineSettings(slaveFd_)) return fail(slavePath_);
    struct stat st{};
    // Only an existing symbolic link is replaced; any other file at linkPath is refused with
    // EEXIST rather than deleted.
    if (::lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            return fail(linkPath);
        }
        ::unlink(linkPath.c_str());
    }
    if (::symlink(name, linkPath.c_str()) != 0) return fail(linkPath);
    linkPath_ = linkPath;
    // With an empty device, StartOnDevice keeps fd_ (here the master) and only opens the log and
    // starts the thread.
    return StartOnDevice("", error);
}

bool TrainerSim::StartOnDevice(const std::string& device, std::string* error) {
    if (!device.empty()) {
        fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0 || !ApplyRawLineSettings(fd_)) {
            if (error) *error = device + ": " + std::strerror(errno);
            Stop();
            return false;
        }
    }
    // The log is opened with "w", so each start truncates it.
    if (!config_.logPath.empty()) {
        log_ = std::fopen(config_.logPath.c_str(), "w");
        if (!log_) {
            if (error) *error = config_.logPath + ": " + std::strerror(errno);
            Stop();
            return false;
        }
    }
    // start_ and stop_ are set before the thread exists, so Loop's first time stamps and its stop
    // check see them.
    start_ = Clock::now();
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

// Stop can be called repeatedly. The thread is joined first so Loop never touches a closed
// descriptor, then every handle is reset. The link is removed only while it still points at this
// simulator's slave, so a link another instance has taken over is left alone. readlink does not
// terminate its text, hence the explicit length.
void TrainerSim::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    if (slaveFd_ >= 0) ::close(slaveFd_);
    fd_ = slaveFd_ = -1;
    if (!linkPath_.empty()) {
        char target[256] = {};
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n > 0 && slavePath_ == std::string(target, size_t(n))) ::unlink(linkPath_.c_str());
        linkPath_.clear();
    }
    if (log_) std::fclose(log_);
    log_ = nullptr;
}

std::vector<uint8_t> TrainerSim::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void TrainerSim::ClearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

double TrainerSim::MsSinceStart(Clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(t - start_).count();
}

// poll waits at most 10 ms, so stop_ is seen within about that long. A poll result without POLLIN,
// such as a hang-up on a line with no peer, sleeps 2 ms instead of reading. All bytes of one read
// share one arrival time, and a failed read (n < 0) handles nothing.
void TrainerSim::Loop() {
    NameThisThread("qorw-sim");
    UsePreciseTimers();  // paced replies should leave on time, not up to 50 us late
    uint8_t buf[64];
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, 10);
        if (r <= 0) continue;
        if (!(p.revents & POLLIN)) {
            ::usleep(2000);  // a device without a peer: wait for one
            continue;
        }
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        const Clock::time_point arrived = Clock::now();
        for (ssize_t i = 0; i < n && !stop_; ++i) HandleByte(buf[i], arrived);
    }
}

// Only the unit, the source and received_ are touched under mutex_. Faults, the wait and the write
// happen outside the lock, so WithUnit is not blocked while a paced reply waits. The source is
// updated before Receive, so the reply carries readings as of this byte's arrival.
void TrainerSim::HandleByte(uint8_t b, Clock::time_point arrived) {
    std::vector<uint8_t> reply;
    std::string event;
    int requestLength = 1;
    {
        std::lock_guard lock(mutex_);
        if (received_.size() < kMaxRecorded) received_.push_back(b);
        source_->Update(unit_, uint32_t(MsSinceStart(arrived)));
        reply = unit_.Receive(b, &event);
        requestLength = unit_.LastRequestLength();
    }
    Log(MsSinceStart(arrived), "rx", &b, 1, event);
    if (reply.empty()) return;
    std::string note;
    // A DelayNextReply value is used once: exchange clears it for later replies.
    auto due = arrived + std::chrono::milliseconds(delayNextMs_.exchange(0));
    if (!ApplyFault(reply, note, due)) {
        Log(MsSinceStart(Clock::now()), "--", nullptr, 0, "no reply (fault: silence)");
        return;
    }
    // With pacing the request and the reply share the wire: the reply is complete this long
    // after the request's first byte went out.
    if (config_.pace) due += kByteTime * long(requestLength + reply.size());
    // due is reckoned from arrived, not from now. With pacing, a 1-byte poll and a 9-byte reply
    // take 10 byte times, so the reply is due about 1.74 ms after arrival; a short fault shortens
    // the reply first, so its wait is shorter too. The steady_clock count serves as an absolute
    // CLOCK_MONOTONIC deadline, so a retry after EINTR does not lengthen the wait.
    if (due > arrived) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
        const timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    // Writes until the whole reply is out or write fails; the reply is counted and logged either
    // way.
    size_t done = 0;
    while (done < reply.size()) {
        const ssize_t w = ::write(fd_, reply.data() + done, reply.size() - done);
        if (w <= 0) break;
        done += size_t(w);
    }
    ++replies_;
    Log(MsSinceStart(Clock::now()), "tx", reply.data(), reply.size(), note);
}

// Precondition: reply is a full 9-byte frame, as PollReply gives. One uniform draw r in [0,1) is
// walked through the rates: with checksum=0.05 and sender=0.02, r=0.06 misses checksum, leaves
// 0.01 and hits sender. Returns false only for silence.
bool TrainerSim::ApplyFault(std::vector<uint8_t>& reply, std::string& note, Clock::time_point& due) {
    const FaultRates& f = config_.faults;
    double r = std::uniform_real_distribution<double>(0, 1)(random_);
    auto hit = [&r](double rate) {
        if (r < rate) return true;
        r -= rate;
        return false;
    };
    if (hit(f.checksum)) {
        reply[8] = uint8_t(reply[8] + 1);
        note = "fault: checksum";
    } else if (hit(f.sender)) {
        // Lowering the low nibble by one turns the sender (address+1) into the address. Lowering
        // the checksum by the same one keeps the frame's sum right, so only the sender is wrong;
        // for example, basic target 2 sends 0x01 instead of 0x02.
        reply[0] = uint8_t((reply[0] & 0xF0) | ((reply[0] - 1) & 0x0F));  // the address itself
        reply[8] = uint8_t(reply[8] - 1);
        note = "fault: sender";
    } else if (hit(f.silence)) {
        return false;
    } else if (hit(f.garbage)) {
        unsigned sum = 0;
        // The checksum is the sum plus 1..255, so it never matches the eight random bytes.
        for (size_t i = 0; i < 8; ++i) sum += reply[i] = uint8_t(random_());
        reply[8] = uint8_t(sum + 1 + random_() % 255);
        note = "fault: garbage";
    } else if (hit(f.shortReply)) {
        // Leaves 1 to 8 bytes, always shorter than the 9-byte frame.
        reply.resize(1 + random_() % 8);
        note = "fault: short";
    } else if (hit(f.late)) {
        // Adds 40 ms to the due time; with pacing, the wire time comes on top.
        due += std::chrono::milliseconds(40);
        note = "fault: late";
    }
    return true;
}

// Each line holds the time in ms, the direction, the bytes in hex and the note, and is flushed at
// once so the file is current while the simulator runs.
void TrainerSim::Log(double ms, const char* dir, const uint8_t* bytes, size_t n, const std::string& note) {
    if (!log_) return;
    std::string line;
    char head[48];
    std::snprintf(head, sizeof head, "%12.3f %s", ms, dir);
    line = head;
    for (size_t i = 0; i < n; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        line += hex;
    }
    if (!note.empty()) line += "  " + note;
    std::fprintf(log_, "%s\n", line.c_str());
    std::fflush(log_);
}

}  // namespace qorw::sim
