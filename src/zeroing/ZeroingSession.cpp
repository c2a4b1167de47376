/*
 * Keeps one zeroing session's state per channel and turns a series of shots into calibration
 * coefficients, along with the texts shown around it. ComputeSeries only writes into a working
 * record, reading the current offsets from the live record it is given. ZeroingSession holds
 * working and backup copies of one channel's records taken from g_zeroingTable. Accept and Reset
 * write the working record back into that live table at once, so a centre series feeds the next
 * edge series. Bit masks track which directions are done and which records are modified, and Save
 * writes only the marked records, clearing each mark that reached the file.
 */
#include "zeroing/ZeroingSession.h"

#include <cmath>
#include <cstdio>

#include "config/ProgramFolder.h"

namespace qorw {

namespace {

// kZeroingTargets bounds every per-target array, so each public method taking a target checks it
// here before indexing.
bool ValidTarget(int target) { return target >= 0 && target < kZeroingTargets; }
// One bit per target or per direction. Direction bits are int(direction) - 1, so Centre is bit 0
// and Bottom is bit 4.
unsigned Bit(int i) { return 1u << unsigned(i); }

// Formats one double into a 64-byte buffer, and snprintf truncates a longer result instead of
// overflowing it.
std::string Format(const char* format, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

}  // namespace

SeriesOutcome ComputeSeries(ZeroDirection direction, const SeriesSums& sums, const ZeroingCoeffs& live,
                            ZeroingCoeffs& working) {
    // With no shots, working is left untouched, and the divisions by n below never see zero.
    if (sums.n <= 0) return SeriesOutcome::Unchanged;
    // Means are scaled by 100, the same units as the ±100 edges. For example, n=4 and sumX=-2 give
    // mx=-50.
    const double mx = 100 * sums.sumX / sums.n;
    const double my = 100 * sums.sumY / sums.n;
    double s = 0;
    double* field = nullptr;
    switch (direction) {
        case ZeroDirection::Centre:
            // The offsets are the negated mean, so a later reading equal to this mean lands on
            // zero. The centre case never reads live and stores whenever n > 0.
            working.offsetX = -mx;
            working.offsetY = -my;
            return SeriesOutcome::Stored;
        case ZeroDirection::Left:
            // Example: live.offsetX=-3 and mx=-47 give -100/(-50)=2, so the shifted mean times the
            // scale reaches -100 exactly. A mean to the right of centre gives a negative scale
            // instead.
            s = -100 / (live.offsetX + mx);
            field = &working.scaleLeft;
            break;
        case ZeroDirection::Right:
            s = 100 / (live.offsetX + mx);
            field = &working.scaleRight;
            break;
        case ZeroDirection::Top:
            s = -100 / (live.offsetY + my);
            field = &working.scaleTop;
            break;
        case ZeroDirection::Bottom:
            s = 100 / (live.offsetY + my);
            field = &working.scaleBottom;
            break;
    }
    // A mean on the wrong side of the centre would turn that half of the face inside out; one
    // right on it gives no finite scale at all.
    if (!field || !(s > 0) || !std::isfinite(s)) return SeriesOutcome::EdgeError;
    *field = s;
    // Only an accepted edge scale reaches this point; an edge error leaves the working field as it
    // was.
    return SeriesOutcome::Stored;
}

ZeroingSession::ZeroingSession() { TakeCopies(); }

void ZeroingSession::TakeCopies() {
    // Both copies start out equal. backup_ then stays as taken until the next SelectChannel, so
    // RestoreBackup returns to that moment.
    for (int t = 0; t < kZeroingTargets; ++t) working_[t] = backup_[t] = g_zeroingTable[t][channel_];
}

void ZeroingSession::SelectChannel(int channel) {
    // Any value other than 1 selects channel 0, so the arrays indexed by channel_ are never read
    // out of range.
    channel_ = channel == 1 ? 1 : 0;
    TakeCopies();
}

void ZeroingSession::RefreshWorking() {
    for (int t = 0; t < kZeroingTargets; ++t) working_[t] = g_zeroingTable[t][channel_];
}

SeriesOutcome ZeroingSession::Accept(int target, ZeroDirection direction, const SeriesSums& sums) {
    if (!ValidTarget(target) || sums.n <= 0) return SeriesOutcome::Unchanged;
    // The direction and target are marked before computing, so an edge error still counts as done
    // and modified.
    done_[target] |= Bit(int(direction) - 1);
    modified_[channel_] |= Bit(target);
    // The live record is passed before the working copy overwrites it. Edge scales therefore use
    // the offsets in force now, including those a centre series stored in an earlier Accept.
    const SeriesOutcome outcome = ComputeSeries(direction, sums, g_zeroingTable[target][channel_], working_[target]);
    g_zeroingTable[target][channel_] = working_[target];
    return outcome;
}

void ZeroingSession::Reset(int target) {
    if (!ValidTarget(target)) return;
    // Reset marks the target modified but leaves its done bits as they were.
    ResetZeroingRecord(working_[target]);
    g_zeroingTable[target][channel_] = working_[target];
    modified_[channel_] |= Bit(target);
}

void ZeroingSession::RestoreBackup() {
    // Only the live table changes here; working_ and the done and modified marks keep their
    // values.
    for (int t = 0; t < kZeroingTargets; ++t) g_zeroingTable[t][channel_] = backup_[t];
}

void ZeroingSession::MarkAllModified() {
    // Bit(kZeroingTargets) - 1 sets the low kZeroingTargets bits, one per target, in both
    // channels.
    for (unsigned& bits : modified_) bits = Bit(kZeroingTargets) - 1;
}

bool ZeroingSession::Modified(int target, int channel) const {
    // A channel other than 1 reads channel 0, in the same way as SelectChannel.
    return ValidTarget(target) && (modified_[channel == 1 ? 1 : 0] & Bit(target));
}

bool ZeroingSession::AnyModified() const { return modified_[0] || modified_[1]; }

// An out-of-range target reports no directions done instead of reading past done_.
unsigned ZeroingSession::DoneBits(int target) const { return ValidTarget(target) ? done_[target] : 0; }

bool ZeroingSession::Save(const std::string& path) {
    bool all = true;
    for (int channel = 0; channel < kZeroingChannels; ++channel) {
        for (int t = 0; t < kZeroingTargets; ++t) {
            // Records go in channel 0 then channel 1 order, each by target, and the number passed
            // to SaveZeroingRecords is channel * 50 + t. For example, channel 1, target 2 gives
            // 52.
            if (!(modified_[channel] & Bit(t))) continue;
            // Kept marked when the line did not reach the file: the record still needs saving.
            if (SaveZeroingRecords(path, channel * 50 + t) == 0) modified_[channel] &= ~Bit(t);
            else all = false;
        }
    }
    // Also true when no record was marked.
    return all;
}

std::string ZeroingSession::FilePath() const {
    // An empty name stays empty, and a name starting with '/' is used as given; any other name
    // goes through ProgramPath.
    if (fileName_.empty() || fileName_[0] == '/') return fileName_;
    return ProgramPath(fileName_);
}

std::string SummaryText(int target, unsigned doneBits) {
    auto state = [doneBits](ZeroDirection d) {
        // The "done" text is padded to the fourteen characters of "не произведена", so the second
        // column lines up.
        return doneBits & Bit(int(d) - 1) ? "произведена   " : "не произведена";
    };
    return "Пристрелка мишени N" + std::to_string(target + 1) + "\n" + "центр:        " +
           state(ZeroDirection::Centre) + "\n" + "левый край:   " + state(ZeroDirection::Left) + ";  " +
           "правый край:  " + state(ZeroDirection::Right) + "\n" + "верхний край: " + state(ZeroDirection::Top) +
           ";  " + "нижний край:  " + state(ZeroDirection::Bottom);
}

std::string CoefficientText(const ZeroingCoeffs& c) {
    char centre[96];
    // The centre shows both offsets on one line, while each edge scale uses the same %8.5lf field
    // through Format.
    std::snprintf(centre, sizeof centre, " X=%8.5lf  Y=%8.5lf", c.offsetX, c.offsetY);
    const char* value = " %8.5lf";
    return std::string("Калибровочные коэффициенты") + "\n" + "центр:        " + centre + "\n" + "левый край:   " +
           Format(value, c.scaleLeft) + ";  " + "правый край:  " + Format(value, c.scaleRight) + "\n" +
           "верхний край: " + Format(value, c.scaleTop) + ";  " + "нижний край:  " + Format(value, c.scaleBottom);
}

std::string DirectionText(ZeroDirection direction) {
    static const char* const kWhere[] = {"в центр мишени", "в левый край мишени", "в правый край мишени",
                                         "в верхний край мишени", "в нижний край мишени"};
    const int i = int(direction) - 1;
    // An out-of-range direction falls back to the centre text rather than reading past kWhere.
    return kWhere[i >= 0 && i < 5 ? i : 0];
}

std::string SeriesText(ZeroDirection direction) {
    return "Произведите выстрелы " + DirectionText(direction) + ".\n" + "\n" +
           "Для завершения пристрелки выбранного направления нажмите клавишу 'пробел'. Для отмены нажмите "
           "клавишу 'ESC'.";
}

std::string ResetText(int target) { return "Пристрелка сброшена для мишени N" + std::to_string(target + 1); }

std::string FileLineText(const std::string& fileName) {
    return "Файл пристрелки: " + (fileName.empty() ? std::string("нет") : "\"" + fileName + "\"");
}

const char* const kEdgeErrorText =
    "Ошибка в пристрелке! Возможно перепутаны направления пристрелки или слишком неточная стрельба.";
const char* const kEdgeErrorCaption = "Ошибка";
const char* const kSeriesLostText = "Связь с тренажером потеряна: серия прервана, коэффициенты не изменены.";

std::string SaveFailedText(const std::string& path) {
    return "Не удалось записать файл пристрелки " + path + ".\nКоэффициенты не сохранены.";
}

}  // namespace qorw
