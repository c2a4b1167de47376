/*
 * Tests reading and writing the console's settings file. Reading goes line by line through "key =
 * value" text, laid over DefaultSettings, so keys missing from the file keep their defaults.
 * Writing always gives the same ten lines in a fixed order, whatever order the file had. After
 * those ten lines, a TraceKeepBefore line follows only when its value differs from the default,
 * and an ArchiveServer line follows only when an address is set; the address is written without
 * its password. ReadSettings and WriteSettings work through the global g_settings and are expected
 * to use the qorw.cfg in the TempHome folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/Settings.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::TempHome;
using namespace std::string_literals;

namespace {
// The exact bytes FormatSettings must give for the defaults, key spelling included; an empty
// LastExerciseName still keeps the blank after "=".
const char kDefaultFile[] =
    "SerialPort = 1\n"
    "RedrawInterval = 1\n"
    "AutoLoadExercise = 0\n"
    "LastExerciseName = \n"
    "RoundGun = 2\n"
    "PostShootTime = 100\n"
    "TraceLenght = 1000\n"
    "TraceLineWidth = 0\n"
    "FlagDefaultPrinter = 0\n"
    "FlagAutoFindPort = 0\n";

// Each call gets its own TempHome, so no case sees another's file, and it starts from
// DefaultSettings, so only the keys in fileText can change anything.
ProgramSettings Read(const std::string& fileText) {
    TempHome home;
    home.Write("qorw.cfg", fileText);
    ProgramSettings s = DefaultSettings();
    ReadSettingsFile(home.File("qorw.cfg"), s);
    return s;
}
}  // namespace

TEST(Settings, MissingFileKeepsTheDefaultsAndWritesTheTenLinesByteForByte) {
    TempHome home;
    // Resetting to a value-initialised struct first means the checked values can only come from
    // SetDefaultSettings, since ReadSettings finds no file to change them.
    g_settings = ProgramSettings{};
    SetDefaultSettings(g_settings);
    ReadSettings();
    const ProgramSettings& s = g_settings;
    EXPECT_EQ(s.SerialPort, 1);
    EXPECT_EQ(s.RedrawInterval, 1u);
    EXPECT_EQ(s.RoundGun, 2u);
    EXPECT_EQ(s.PostShootTime, 100u);
    EXPECT_EQ(s.TraceLenght, 1000u);
    EXPECT_EQ(s.TraceLineWidth, 0u);
    // These flags are compared as unsigned values, and the sum is zero only when each flag is
    // zero.
    EXPECT_EQ(s.AutoLoadExercise + s.FlagDefaultPrinter + s.FlagAutoFindPort, 0u);
    EXPECT_EQ(s.LastExerciseName, "");
    // No file existed, so this write creates it and must produce kDefaultFile exactly.
    WriteSettings();
    EXPECT_EQ(home.Read("qorw.cfg"), kDefaultFile);
}

TEST(Settings, LinesAreReadOneByOne) {
    struct Case {
        const char* what;
        std::string file;
        std::function<bool(const ProgramSettings&)> holds;
    };
    // Each case reads its own file. For example, "LastExerciseName =  /home/..." has two blanks
    // after "="; only the first is dropped, so the value keeps one leading blank.
    const std::vector<Case> cases = {
        {"path with inner blanks loses only the blank after the separator",
         "LastExerciseName =  /home/a b/Стрельба  лёжа.exc\n",
         [](auto& s) { return s.LastExerciseName == " /home/a b/Стрельба  лёжа.exc"; }},
        {"nothing after the separator leaves the value", "LastExerciseName = x\nLastExerciseName =\n",
         [](auto& s) { return s.LastExerciseName == "x"; }},
        {"a single blank after the separator gives an empty value", "LastExerciseName = x\nLastExerciseName = \n",
         [](auto& s) { return s.LastExerciseName.empty(); }},
        {"the separator is not checked", "RoundGun : 5\n", [](auto& s) { return s.RoundGun == 5u; }},
        {"the ignored key changes nothing", "CT-unused-RoundWeight = 77\n",
         [](auto& s) { return s.RoundGun == 2u && s.RedrawInterval == 1u; }},
        {"later line wins", "SerialPort = 3\nSerialPort = 4\n", [](auto& s) { return s.SerialPort == 4; }},
        {"CR LF read like LF, no CR kept", "LastExerciseName = /a/b.exc\r\nSerialPort = 7\r\n",
         [](auto& s) { return s.LastExerciseName == "/a/b.exc" && s.SerialPort == 7; }},
        {"keys match exactly", "serialport = 9\nSerialPort9 = 9\n", [](auto& s) { return s.SerialPort == 1; }},
        {"a value that does not scan is ignored", "TraceLenght = abc\nPostShootTime = \n",
         [](auto& s) { return s.TraceLenght == 1000u && s.PostShootTime == 100u; }},
        {"the port scans as %i", "SerialPort = -2\n", [](auto& s) { return s.SerialPort == -2; }},
        {"leading blanks before the key", "   RedrawInterval = 4\n", [](auto& s) { return s.RedrawInterval == 4u; }},
        {"binary garbage and NULs are skipped",
         "\x01\xff\xfe garbage\n\0\0\0\nTraceLineWidth = 3\n"s,
         [](auto& s) { return s.TraceLineWidth == 3u; }},
        {"a trace wider than any window is read as the widest", "TraceLineWidth = 2147483647\n",
         [](auto& s) { return s.TraceLineWidth == kMaxTraceLineWidth; }},
        {"the widest trace stays", "TraceLineWidth = 100\n", [](auto& s) { return s.TraceLineWidth == 100u; }},
    };
    // The case's text names the row that failed.
    for (const Case& c : cases) EXPECT_TRUE(c.holds(Read(c.file))) << c.what;
}

TEST(Settings, ReadingStopsAfterLine1001) {
    std::string file;
    for (int i = 0; i < 1000; ++i) file += "unknown = 1\n";
    EXPECT_EQ(Read(file + "RoundGun = 7\n").RoundGun, 7u);
    EXPECT_EQ(Read(file + "x\nRoundGun = 7\n").RoundGun, 2u);
}

TEST(Settings, WriterKeepsItsOrderWhateverTheFileHadAndRoundTrips) {
    // The keys come in a jumbled order with one ignored key; the output below follows the writer's
    // fixed order, fills unset keys with defaults and drops the ignored key.
    const ProgramSettings s = Read(
        "FlagAutoFindPort = 1\nTraceLineWidth = 2\nLastExerciseName = /ex/Пять стрелков.exc\n"
        "CT-unused-RoundWeight = 4\nSerialPort = 3\nAutoLoadExercise = 1\n");
    const std::string text = FormatSettings(s);
    EXPECT_EQ(text,
              "SerialPort = 3\nRedrawInterval = 1\nAutoLoadExercise = 1\n"
              "LastExerciseName = /ex/Пять стрелков.exc\nRoundGun = 2\nPostShootTime = 100\n"
              "TraceLenght = 1000\nTraceLineWidth = 2\nFlagDefaultPrinter = 0\nFlagAutoFindPort = 1\n");
    // Reading the written text and formatting it again must give the same bytes, so nothing
    // changes on a second save.
    const ProgramSettings back = Read(text);
    EXPECT_EQ(FormatSettings(back), text);
}

TEST(Settings, TraceKeepingIsWrittenAfterTheOtherKeysOnlyWhenChanged) {
    // A console that never changes it writes the file an older copy wrote; 0 (off) is a change.
    const struct {
        const char* line;
        uint32_t value;
        std::string written;
    } cases[] = {
        {"", 4000, kDefaultFile},
        {"TraceKeepBefore = 4000\n", 4000, kDefaultFile},
        {"TraceKeepBefore = 0\n", 0, kDefaultFile + "TraceKeepBefore = 0\n"s},
        {"TraceKeepBefore = 2500\n", 2500, kDefaultFile + "TraceKeepBefore = 2500\n"s},
    };
    for (const auto& c : cases) {
        // The row's line is appended after the ten default lines. The first two rows read 4000 and
        // write no extra line; 0 and 2500 are written back after the ten lines.
        const ProgramSettings s = Read(kDefaultFile + std::string(c.line));
        EXPECT_EQ(s.TraceKeepBefore, c.value) << c.line;
        EXPECT_EQ(FormatSettings(s), c.written) << c.line;
        // Reading back what was written gives the same value, so an omitted line still reads as
        // the default.
        EXPECT_EQ(Read(FormatSettings(s)).TraceKeepBefore, c.value) << c.line;
    }
    // A value-initialised struct already holds the default, not only DefaultSettings.
    EXPECT_EQ(ProgramSettings{}.TraceKeepBefore, kDefaultTraceKeepBefore);
}

TEST(Settings, AVeryLongPathIsKeptWhole) {
    std::string path = "/";
    for (int i = 0; i < 40; ++i) path += "Папка номер " + std::to_string(i) + "/";
    path += "упражнение.exc";
    // More than 600 bytes, many of them multi-byte letters, so any length limit in reading or
    // writing would cut the path.
    ASSERT_GT(path.size(), 600u);
    ProgramSettings s = DefaultSettings();
    s.LastExerciseName = path;
    EXPECT_EQ(Read(FormatSettings(s)).LastExerciseName, path);
}

TEST(Settings, AnOlderWindows1251FileKeepsItsRussian) {
    // "LastExerciseName = C:\Упр.exc" as an older installation wrote it.
    EXPECT_EQ(Read("LastExerciseName = C:\\\xD3\xEF\xF0.exc\r\n").LastExerciseName, "C:\\Упр.exc");
}

TEST(Settings, AFileThatCannotBeWrittenIsSkippedSilently) {
    // The write reports failure through its result; the test expects false, with no exception and
    // no file.
    EXPECT_FALSE(WriteSettingsFile("/nonexistent-folder/qorw.cfg", DefaultSettings()));
}

// The archive server's address is written after the ten lines, only by a console that has one,
// and never with a password in it, whichever way the user typed it, even when libpq cannot
// parse it (the dialog keeps such an address and its check reports why it fails).
TEST(Settings, ArchiveServerIsWrittenLastAndWithoutItsPassword) {
    // A marker for rows that must produce no ArchiveServer line at all; such rows expect exactly
    // kDefaultFile.
    const std::string kNotWritten = "-";
    const struct {
        std::string typed;
        std::string written;  // "" when the address is written as typed
    } cases[] = {
        {"host=db.range.local dbname=qorw user=instructor", ""},
        {"postgresql://instructor@db.range.local:5433/qorw", ""},
        {"host=db dbname=qorw user=i password=secret", "user='i' dbname='qorw' host='db'"},
        {"host=db password='se cr\\'et' dbname=qorw", "dbname='qorw' host='db'"},
        {"postgresql://i:secret@db/qorw?sslmode=require", "user='i' dbname='qorw' host='db' sslmode='require'"},
        {"postgresql://db/qorw?password=secret", "dbname='qorw' host='db'"},
        // Malformed: the password parts go, the rest stays as typed.
        {"host=db password=secret junk", "host=db junk"},
        {"PASSWORD=secret host=db", "host=db"},
        {"host=db dbname=qorw password='se cr\\'et", "host=db dbname=qorw"},
        {"host=db  password = secret\\ x dbname=qorw hots=x", "host=db dbname=qorw hots=x"},
        {"postgresql://i:secret@db/qorw?nonsense=1", "postgresql://i@db/qorw?nonsense=1"},
        {"POSTGRESQL://i:secret@db/qorw", "POSTGRESQL://i@db/qorw"},
        {"postgresql://i:se@cret@db/qorw?x=1&password=secret&pass%77ord=secret", "postgresql://i@db/qorw?x=1"},
        // Malformed, and where the password ends cannot be told: nothing is written.
        {"host=db password secret", kNotWritten},
        {"host=db i:secret@db", kNotWritten},
        {"postgresql://i:se/cret@db/qorw?x=1", kNotWritten},
    };
    for (const auto& c : cases) {
        ProgramSettings s = DefaultSettings();
        s.ArchiveServer = c.typed;
        const std::string text = FormatSettings(s);
        SCOPED_TRACE(text);
        if (c.written == kNotWritten) {
            EXPECT_EQ(text, kDefaultFile);
            continue;
        }
        // An empty expected field means the address is written exactly as typed.
        const std::string expected = c.written.empty() ? c.typed : c.written;
        EXPECT_EQ(text, kDefaultFile + ("ArchiveServer = " + expected + "\n"));
        // The password fragments must be absent from the whole text, not only from the
        // ArchiveServer line.
        EXPECT_EQ(text.find("secret"), std::string::npos);
        EXPECT_EQ(text.find("se cr"), std::string::npos);
        // Reading back gives the written form, so the saved address has no password in it.
        EXPECT_EQ(Read(text).ArchiveServer, expected) << "read back as written";
    }
    EXPECT_EQ(FormatSettings(DefaultSettings()), kDefaultFile) << "no server: the file of every console";
}
