// The programme as a list: reading, writing, showing and editing it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "active/SmartTarget.h"
#include "config/ProgramFolder.h"
#include "config/TextFile.h"
#include "platform/MessageSink.h"

namespace qorw {

namespace {

// Caps the pieces cut from a file, since blank pieces are skipped and do not count towards Load's
// 100-line limit.
constexpr size_t kMaxLinesRead = 10001;

// Cuts text as a reader with a 50-byte line buffer does: a piece ends after a line feed or
// after 49 characters, whichever comes first, so an overlong line becomes several pieces.
std::vector<std::string> LineBufferPieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < text.size() && pieces.size() < kMaxLinesRead) {
        const size_t lf = text.find('\n', pos);
        // A 60-character line with a line feed becomes a 49-character piece without one, then an
        // 11-character piece ending in the line feed.
        const size_t end = std::min(lf == std::string::npos ? text.size() : lf + 1, pos + kProgrammeLineChars);
        pieces.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

std::string FromText(const std::string& text) {
    // Files written on the platform the programmes come from end their lines in CR LF.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

int Command(const std::string& line) {
    unsigned c;
    // Non-numbers and numbers above 100 give -1, which no case handles. "%u" also takes "-1",
    // which wraps far above 100.
    return std::sscanf(line.c_str(), "%u", &c) == 1 && c <= 100 ? int(c) : -1;
}

std::string Format(const char* fmt, auto... args) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

std::string DescribeProgrammeLine(const std::string& line) {
    unsigned c, a, b;
    double s;
    const char* p = line.c_str();
    switch (Command(line)) {
        case 1:
            // Targets are shown 1-based: "1 0" shows мишени 1.
            if (std::sscanf(p, "%u%u", &c, &a) == 2) return Format("    включить подсветку мишени %u", a + 1);
            break;
        case 2:
            if (std::sscanf(p, "%u%u", &c, &a) == 2) return Format("    выключить подсветку мишени %u", a + 1);
            break;
        case 3:
            // For example, "3 2.5" shows "Через 2.5 сек:".
            if (std::sscanf(p, "%u%lf", &c, &s) == 2) return Format("Через %3.1f сек:", s);
            break;
        case 4:
            if (std::sscanf(p, "%u%u%u", &c, &a, &b) == 3) return Format("    выстрелы %u мишени %u шт", a + 1, b);
            break;
        case 5:
            if (std::sscanf(p, "%u%u%u", &c, &a, &b) == 3)
                return Format("    случайное зажигание мишеней 1-%u на %u сек.", a + 1, b);
            break;
        // The stop needs no arguments; any text after "10" is ignored.
        case 10: return "Стоп";
    }
    // Also reached for a known command whose arguments do not scan, and for numbers such as 6 that
    // have no case.
    return "  !нераспознанная команда!";
}

int CSmartTarget::Load(const std::string& name) {
    // Cleared first, so a failed read leaves an empty programme.
    lines_.clear();
    times_.clear();
    std::optional<std::string> text = ReadTextFile(ProgramPath(name + ".act"));
    if (!text) {
        ShowMessage("Не найден файл активных мишеней!", kAppTitle, MsgIcon::Warning);
        return 0;
    }
    for (const std::string& piece : LineBufferPieces(FromText(*text))) {
        // Empty pieces, blank lines and pieces starting with a backspace are dropped. The tail of
        // a cut overlong line is kept as a line of its own.
        if (piece.empty() || piece[0] == '\n' || piece[0] == '\b') continue;
        // A wait that would be run at once is refused with its programme instead of run wrong.
        unsigned c;
        double seconds;
        // Only a wait whose seconds scan is checked; a bare "3" passes and adds no delay when run.
        if (Command(piece) == 3 && std::sscanf(piece.c_str(), "%u%lf", &c, &seconds) == 2 && !ValidWaitSeconds(seconds)) {
            // This is a 1-based count of kept lines, not of file lines, since skipped pieces are
            // not counted.
            const size_t line = lines_.size() + 1;
            lines_.clear();
            ShowMessage("Ошибка в программе активных мишеней " + name + ": строка " + std::to_string(line) +
                            ", неверное время ожидания.",
                        kAppTitle, MsgIcon::Error);
            return 0;
        }
        lines_.push_back(piece);
        // Anything after the hundredth kept line is ignored.
        if (int(lines_.size()) == kMaxProgrammeLines) break;
    }
    return 1;
}

bool CSmartTarget::Save(const std::string& path) const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        // A line feed is added only where one is missing. Lines read from a file keep theirs, and
        // lines inserted by the editor have none.
        if (line.empty() || line.back() != '\n') text += '\n';
    }
    return WriteFileBytes(path, text);
}

std::vector<std::string> CSmartTarget::Describe() const {
    std::vector<std::string> shown{"Начало упражнения"};
    for (const std::string& line : lines_) shown.push_back(DescribeProgrammeLine(line));
    return shown;
}

int CSmartTarget::Insert(int position, const std::string& line) {
    // Nothing is inserted here, yet 100 is returned, just as when the programme is full.
    if (position > kMaxProgrammeLines) return kMaxProgrammeLines;
    if (int(lines_.size()) >= kMaxProgrammeLines) return int(lines_.size());
    position = std::clamp(position, 0, int(lines_.size()));
    // Cut to 49 characters, as reading the file back would cut it.
    lines_.insert(lines_.begin() + position, line.substr(0, kProgrammeLineChars));
    return int(lines_.size());
}

void CSmartTarget::Remove(int position) {
    // Position 0 (the header) and positions past the last command remove nothing.
    if (position < 1 || position > int(lines_.size())) return;
    lines_.erase(lines_.begin() + (position - 1));
}

void CSmartTarget::SelectFor(int target, const CSmartTarget& mainList) {
    lines_.clear();
    times_.clear();
    for (const std::string& line : mainList.lines_) {
        unsigned c, t;
        const int command = Command(line);
        // Every runner keeps the waits and the stop, so its start times add up as the main list's
        // do; only the main runner keeps random lighting.
        bool keep = command == 3 || command == 10 || (command == 5 && target == kMainRunner);
        // A light or return-fire command whose target does not scan is dropped, as is every
        // unknown command.
        if ((command == 1 || command == 2 || command == 4) && std::sscanf(line.c_str(), "%u%u", &c, &t) == 2)
            keep = int(t) == target;
        if (keep) lines_.push_back(line);
    }
}

int CSmartTarget::Count() const { return int(lines_.size()); }

}  // namespace qorw
