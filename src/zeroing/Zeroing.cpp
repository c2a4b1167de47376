#include "zeroing/Zeroing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "config/ProgramFolder.h"
#include "config/TextFile.h"

namespace qorw {

ZeroingCoeffs g_zeroingTable[kZeroingTargets][kZeroingChannels];
std::atomic<bool> zeroingReady{false};

namespace {

constexpr int kMaxLines = 1001;
constexpr int kLineBuffer = 256;

bool ValidTarget(int target) { return target >= 0 && target < kZeroingTargets; }

// The file holds the left scale before the right one.
double* FileOrderField(ZeroingCoeffs& c, int i) {
    double* fields[10] = {&c.offsetX,     &c.offsetY,     &c.scaleLeft,   &c.scaleRight,  &c.scaleTop,
                          &c.scaleBottom, &c.reserved[0], &c.reserved[1], &c.reserved[2], &c.reserved[3]};
    return fields[i];
}

// What the reader takes from one line (or piece of a long line): the loader and the rewriter
// both go by it, so a rewritten file is judged exactly as it will be read.
struct RecordPiece {
    int number = 0;  // 1..5: channel 0 of target number - 1; 51..55: channel 1; 0: no record of the table
    int fields = 0;  // how many fields scanned, in file order, up to the first that does not
    double values[10] = {};

    // Every field set: the earlier lines of the number no longer matter.
    bool Full() const { return fields == 10; }
    void ApplyTo(ZeroingCoeffs& c) const {
        for (int i = 0; i < fields; ++i) *FileOrderField(c, i) = values[i];
    }
};

RecordPiece ReadRecordPiece(const char* line) {
    RecordPiece r;
    if (line[0] != ':') return r;
    char mark;
    int number;
    double* v = r.values;
    const int got = std::sscanf(line, "%c%i%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf", &mark, &number, &v[0], &v[1], &v[2],
                                &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
    if (got < 2 || (!ValidTarget(number - 1) && !ValidTarget(number - 51))) return r;
    r.number = number;
    r.fields = got - 2;
    return r;
}

// A hand-edited zeroing file may hold any number: a point far off the sheet stays far off it
// but within what the windows can turn into pixels, and a point that is no number (NaN) is a
// point without position.
double Bounded(double v) { return BoundedFigure(v, kNoTargetPosition); }

}  // namespace

void ResetZeroingRecord(ZeroingCoeffs& record) { record = ZeroingCoeffs{}; }

void InitZeroingTable() {
    const std::string path = ProgramPath(kDefaultZeroingFile);
    for (int t = 0; t < kZeroingTargets; ++t) {
        for (ZeroingCoeffs& c : g_zeroingTable[t]) ResetZeroingRecord(c);
        LoadZeroingFile(path, t);
    }
    zeroingReady = true;
}

int LoadZeroingFile(const std::string& path, int target) {
    if (!ValidTarget(target)) return 1;
    // An exercise may name anything as its zeroing file: only a file is read (a pipe would wait).
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return 1;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 1;
    // A line longer than the buffer comes in pieces, each taken as a line of its own.
    char line[kLineBuffer];
    for (int n = 0; n < kMaxLines && std::fgets(line, sizeof line, f); ++n) {
        const RecordPiece r = ReadRecordPiece(line);
        if (r.number == target + 1) r.ApplyTo(g_zeroingTable[target][0]);
        else if (r.number == target + 51) r.ApplyTo(g_zeroingTable[target][1]);
    }
    std::fclose(f);
    return 0;
}

void LoadZeroingFileAllTargets(const std::string& path) {
    for (int t = 0; t < kZeroingTargets; ++t) LoadZeroingFile(path, t);
}

std::string FormatZeroingRecord(int number, const ZeroingCoeffs& c) {
    char buf[512];
    std::snprintf(buf, sizeof buf, ":%i %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf\n",
                  number, c.offsetX, c.offsetY, c.scaleLeft, c.scaleRight, c.scaleTop, c.scaleBottom,
                  c.reserved[0], c.reserved[1], c.reserved[2], c.reserved[3]);
    return buf;
}

namespace {

// The file as the reader meets it: pieces of at most kLineBuffer - 1 bytes, each ending at its
// line end or where fgets stops, and only the first kMaxLines of them.
std::vector<std::string_view> ReadPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t at = 0;
    while (at < text.size() && pieces.size() < size_t(kMaxLines)) {
        const size_t room = std::min(text.size() - at, size_t(kLineBuffer - 1));
        const size_t end = text.substr(at, room).find('\n');
        const size_t length = end == std::string_view::npos ? room : end + 1;
        pieces.push_back(text.substr(at, length));
        at += length;
    }
    return pieces;
}

RecordPiece ReadRecordPiece(std::string_view piece) { return ReadRecordPiece(std::string(piece).c_str()); }

// The file as the reader sees it, with the given records in place of their numbers' lines: the
// latest record of every other number is kept where it stands, lines that a later full line of
// their number overrides go, numbers the file lacks are added at the end in order, and any other
// line the reader reaches stays as it is. Lines past the reader's limit (kMaxLines pieces), which
// no reading ever sees, are dropped.
std::string RewriteZeroingText(const std::string& old, const std::map<int, ZeroingCoeffs>& records) {
    const std::vector<std::string_view> pieces = ReadPieces(old);
    std::map<int, size_t> lastFull;
    std::vector<int> numbers(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const RecordPiece r = ReadRecordPiece(pieces[i]);
        numbers[i] = r.number;
        if (r.number && r.Full()) lastFull[r.number] = i;
    }
    std::string text;
    std::map<int, bool> written;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int number = numbers[i];
        const auto replaced = records.find(number);
        if (number && replaced != records.end()) {
            // The new record takes the place of the number's first line; its other lines go.
            if (!written[number]) text += FormatZeroingRecord(number, replaced->second);
            written[number] = true;
            continue;
        }
        // A line that a later full line of its number overrides is never seen.
        const auto full = lastFull.find(number);
        if (number && full != lastFull.end() && i < full->second) continue;
        text += pieces[i];
    }
    // A last line without its line end would swallow the first record added after it.
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const auto& [number, record] : records)
        if (!written[number]) text += FormatZeroingRecord(number, record);
    return text;
}

// Whether the reader of text ends with exactly these records: each one's last counted line is
// the line written for it.
bool ReaderSees(const std::string& text, const std::map<int, ZeroingCoeffs>& records) {
    std::map<int, std::string_view> last;
    for (std::string_view piece : ReadPieces(text))
        if (const int number = ReadRecordPiece(piece).number) last[number] = piece;
    for (const auto& [number, record] : records)
        if (last[number] != FormatZeroingRecord(number, record)) return false;
    return true;
}

}  // namespace

int SaveZeroingRecords(const std::string& path, int which) {
    std::map<int, ZeroingCoeffs> records;
    if (which == kSaveAllZeroing) {
        for (int t = 0; t < kZeroingTargets; ++t) records[t + 1] = g_zeroingTable[t][0];
    } else if (ValidTarget(which)) {
        records[which + 1] = g_zeroingTable[which][0];
    } else if (ValidTarget(which - 50)) {
        records[which + 1] = g_zeroingTable[which - 50][1];
    } else {
        return 1;  // there is no such record
    }
    // Even an appended record rewrites the whole file: a kill in the middle of an append would
    // leave a cut last line, whose first numbers would then be read as a record.
    std::string old;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        const std::optional<std::string> bytes = ReadFileBytes(path);
        if (!bytes) return 1;
        old = *bytes;
    }
    std::string text;
    if (which != kSaveAllZeroing) {
        // The record goes after the file's lines, which stay as they are.
        text = old;
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += FormatZeroingRecord(records.begin()->first, records.begin()->second);
    }
    // A full file (the reader stops at line 1001 and would never see an appended record) keeps
    // the latest record of every number instead; the editor's OK replaces the channel-0 records
    // and keeps the rest of what the reader sees. Both drop the lines past the reader's limit.
    if (!ReaderSees(text, records)) text = RewriteZeroingText(old, records);
    // A save that the next reading would not see is no save: the caller says it failed.
    if (!ReaderSees(text, records)) return 1;
    return WriteFileBytes(path, text) ? 0 : 1;
}

std::string ZeroingFilePath(const std::string& name) {
    // A name comes from a box or an exercise file; it names a file of the program folder, never
    // one elsewhere ("../x", "/etc/x").
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return {};
    return ProgramPath(name + ".pr");
}

void ToTargetCoords(int target, int channel, double rawX, double rawY, double& X, double& Y) {
    if (!zeroingReady || !ValidTarget(target)) return;
    const ZeroingCoeffs& c = g_zeroingTable[target][channel == 1 ? 1 : 0];
    // The side is chosen on the offset value, before scaling: 0 takes the right (bottom) factor.
    const double x = 100 * rawX + c.offsetX;
    const double y = 100 * rawY + c.offsetY;
    X = Bounded(x >= 0 ? x * c.scaleRight : x * c.scaleLeft);
    Y = Bounded(y >= 0 ? y * c.scaleBottom : y * c.scaleTop);
}

}  // namespace qorw
