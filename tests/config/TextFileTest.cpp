#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "config/Settings.h"
#include "config/TextFile.h"
#include "config/TotalShots.h"
#include "support/TempHome.h"

using namespace qorw;

TEST(TextFile, Utf8StaysAndAnythingElseIsWindows1251) {
    EXPECT_EQ(DecodeText("Пять стрелков"), "Пять стрелков");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFКлюч"), "Ключ") << "byte-order mark dropped";
    EXPECT_EQ(DecodeText("\xCF\xFF\xF2\xFC \xF1\xF2\xF0\xE5\xEB\xEA\xEE\xE2"), "Пять стрелков");
    EXPECT_EQ(DecodeText("\xA8\xB8 \xB9"), "Ёё №");
    for (const char* bad : {"\xC0\x80", "\xC1\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD0", "\xD0" "A", "\xD0\xD0",
                            "a\xE2\x82"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8E\xAF"));
    EXPECT_TRUE(IsValidUtf8("\xC2\x80 \xDF\xBF"));
    // Decoding into a string that held a longer text replaces it.
    std::string out = "прежний длинный текст";
    DecodeText("\xCF\xFF\xF2\xFC", out);
    EXPECT_EQ(out, "Пять");
    DecodeText("\xEF\xBB\xBF" "ab", out);
    EXPECT_EQ(out, "ab");
}

TEST(TextFile, LinesSplitOnLfWithCrDroppedAndALimit) {
    EXPECT_EQ(SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitLines("a\rb\n\r\nc\r"), (std::vector<std::string>{"a", "b", "", "c"})) << "CR, LF, CR LF alike";
    EXPECT_EQ(SplitLines("1\n2\n3\n", 2), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(SplitLines("").empty());

    // The lines past the limit are counted alike.
    const struct {
        const char* text;
        size_t maxLines;
        std::vector<std::string> lines;
        size_t total;
    } counted[] = {
        {"1\r\n2\r3\n4", 2, {"1", "2"}, 4},
        {"1\n2\n\n", 5, {"1", "2", ""}, 3},
        {"1\n2\n3\n", 0, {"1", "2", "3"}, 3},
        {"", 2, {}, 0},
    };
    for (const auto& c : counted) {
        size_t total = 99;
        EXPECT_EQ(SplitLines(c.text, c.maxLines, &total), c.lines) << c.text;
        EXPECT_EQ(total, c.total) << c.text;
    }
}

namespace {
std::string ReadFd(int fd) {
    std::string text(256, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? size_t(n) : 0);
    return text;
}
}  // namespace

// A file the console rewrites is replaced whole: whoever still holds the old file (as a kill in
// the middle of the write would leave it) sees the old bytes, never an emptied or half file.
TEST(TextFile, RewritesReplaceTheFileWholeAndKeepItsPermissionsAndLinks) {
    test::TempHome home;
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> write;
    };
    const Case cases[] = {
        {"plain.txt", [](const std::string& p) { return WriteFileBytes(p, "новое\n"); }},
        {"qorw.cfg", [](const std::string& p) { return WriteSettingsFile(p, DefaultSettings()); }},
        {"Qor.tsh", [](const std::string& p) { return WriteTotalShotsFile(p, 1234) == 0; }},
    };
    for (const Case& c : cases) {
        home.Write(c.name, "old contents");
        ::chmod(home.File(c.name).c_str(), 0640);
        const int old = ::open(home.File(c.name).c_str(), O_RDONLY);
        ASSERT_GE(old, 0);
        ASSERT_TRUE(c.write(home.File(c.name))) << c.name;
        EXPECT_EQ(ReadFd(old), "old contents") << c.name << ": the old file was written over in place";
        ::close(old);
        EXPECT_NE(home.Read(c.name), "old contents") << c.name;
        struct stat st{};
        ASSERT_EQ(::stat(home.File(c.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
    }
    EXPECT_EQ(home.Read("plain.txt"), "новое\n");

    // A link stays a link; the file behind it gets the bytes.
    home.Write("real/target.cfg", "old");
    ASSERT_EQ(::symlink(home.File("real/target.cfg").c_str(), home.File("link.cfg").c_str()), 0);
    ASSERT_TRUE(WriteFileBytes(home.File("link.cfg"), "через ссылку"));
    struct stat st{};
    ASSERT_EQ(::lstat(home.File("link.cfg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(home.Read("real/target.cfg"), "через ссылку");

    // Nothing is left behind: no temporary file beside the ones written, none after a failure.
    EXPECT_FALSE(WriteFileBytes(home.File("нет/такой/папки.txt"), "x"));
    EXPECT_FALSE(WriteFileBytes(home.File("real"), "a folder is not replaced"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Qor.tsh", "link.cfg", "plain.txt", "qorw.cfg", "real"}));
}

// A file name may lead to a pipe or a device (a hand-edited exercise, a link gone wrong): reading
// it must neither wait for a writer nor run on for ever.
TEST(TextFile, APipeOrADeviceIsNoFileToRead) {
    test::TempHome home;
    ASSERT_EQ(::mkfifo(home.File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileBytes(home.File("pipe")));
    EXPECT_FALSE(ReadFileBytes("/dev/zero"));
    EXPECT_FALSE(ReadTextFile(home.Path()));
}

// A writer killed before its rename leaves its hidden temporary file; the next write into the
// folder removes those of writers that are gone, and nothing else.
TEST(TextFile, TemporariesOfWritersThatAreGoneAreRemovedAtTheNextWrite) {
    test::TempHome home;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    const std::vector<std::string> stale = {".Qor.xls." + dead + "-0.tmp", ".qorw.cfg." + dead + "-17.tmp"};
    const std::vector<std::string> kept = {
        "." + alive + "-0.tmp",                  // no name before the process id: not ours
        ".Qor.xls." + alive + "-3.tmp",          // a writer still at work
        ".notes.tmp",                            // a hidden file of someone else's
        "Qor.xls." + dead + "-1.tmp",            // not hidden: not ours
        ".Qor.xls." + dead + "-x.tmp",           // no serial number
        ".Qor.xls." + dead + "-2.tmp.bak",
    };
    for (const std::string& name : stale) home.Write("Exercises/" + name, "cut");
    for (const std::string& name : kept) home.Write("Exercises/" + name, "keep");
    ASSERT_TRUE(WriteFileBytes(home.File("Exercises/new.exc"), "x"));
    std::vector<std::string> expected = kept;
    expected.push_back("new.exc");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::FolderEntries(home.File("Exercises")), expected);
}
