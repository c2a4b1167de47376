// The key/value reader as the settings file meets it: every line through the key table and the
// scanners, then the writer over what was read, and the read of what was written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/KeyValueFile.h"
#include "config/Settings.h"
#include "config/TextFile.h"

using namespace qorw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    ProgramSettings s = DefaultSettings();
    for (const std::string& line : SplitLines(text, 1001)) {
        ApplySettingsLine(line, s);
        int32_t i;
        uint32_t u;
        double d;
        std::string t;
        ScanInt(line, i);
        ScanUnsigned(line, u);
        ScanDouble(line, d);
        ScanText(line, t);
        FirstWord(line);
    }
    // What the writer writes reads back to the same record.
    ProgramSettings back = DefaultSettings();
    for (const std::string& line : SplitLines(FormatSettings(s))) ApplySettingsLine(line, back);
    if (FormatSettings(back) != FormatSettings(s)) std::abort();
    return 0;
}
