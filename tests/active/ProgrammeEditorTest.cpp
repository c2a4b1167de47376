/*
 * Tests the non-window side of programme editing. DelayLine and ActionLine turn form fields into
 * programme lines or refuse them. ProgrammeEditor inserts, removes, loads and saves those lines.
 * ProgrammeFiles maps names to paths and lists the folder. Editor tests run in a TempHome folder
 * with messages caught by RecordingMessageSink, and Saved() checks a programme through the file
 * SaveAs writes, so order and format are checked as stored.
 */
#include <gtest/gtest.h>

#include "active/ProgrammeEditor.h"
#include "active/ProgrammeFiles.h"
#include "active/SmartTarget.h"
#include "support/Recorders.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::RecordingMessageSink;
using qorw::test::TempHome;

namespace {

// The message expected for any refused field.
const char kInputError[] = "Ошибка ввода! Проверьте данные!";

// Form input for one action; the delay defaults to "0", which adds no delay line.
ProgrammeInput Action(ProgrammeAction action, std::string delay = "0") {
    ProgrammeInput in;
    in.action = action;
    in.delay = std::move(delay);
    return in;
}

// The programme as the editor saves it.
std::string Saved(const ProgrammeEditor& editor, TempHome& home) {
    // Each call overwrites Проба.act, so the text read back is the current programme.
    EXPECT_TRUE(editor.SaveAs("Проба"));
    return home.Read("Проба.act");
}

}  // namespace

TEST(ProgrammeLines, DelayAndActionLinesWithTheirChecks) {
    const std::string tooLong(60, '9');
    struct DelayCase {
        const char* text;
        std::optional<std::string> line;
    };
    // An empty string means no delay line, and nullopt means an input error. Delays round to one
    // decimal, so 2.26 gives "3 2.3". A comma counts as the decimal point and surrounding spaces
    // are ignored. 0.01 adds no line while 0.02 gives "3 0.0", and 36000 is the largest delay
    // accepted.
    const DelayCase delays[] = {
        {"5", "3 5.0"},     {"2.26", "3 2.3"},   {"2,5", "3 2.5"}, {" 0.5 ", "3 0.5"},
        {"0", ""},          {"0.01", ""},        {"0.02", "3 0.0"}, {"-1", std::nullopt},
        {"", std::nullopt}, {"2.5с", std::nullopt}, {"1.2.3", std::nullopt},
        {tooLong.c_str(), std::nullopt},  // longer than a programme line
        {"36000", "3 36000.0"}, {"36000.1", std::nullopt}, {"99999999999", std::nullopt},  // past any series
    };
    for (const DelayCase& c : delays) EXPECT_EQ(DelayLine(c.text), c.line) << c.text;

    struct ActionCase {
        ProgrammeAction action;
        const char* a;  // the target, or the highest target of random lighting
        const char* b;  // count, or seconds
        std::optional<std::string> line;
    };
    using A = ProgrammeAction;
    // Targets are typed from 1 and stored one lower: LightOn "2" gives "1 1", and random lighting
    // up to 5 gives "5 4 1". Target 0 and a shots count of 0 are refused, while 0 random seconds
    // is accepted.
    const ActionCase actions[] = {
        {A::LightOn, "2", "", "1 1"},          {A::LightOff, "5", "", "2 4"},
        {A::LightOn, "7", "", "1 6"},          {A::LightOn, "0", "", std::nullopt},
        {A::LightOff, "", "", std::nullopt},   {A::TargetShots, "3", "2", "4 2 2"},
        {A::TargetShots, "3", "0", std::nullopt}, {A::TargetShots, "0", "2", std::nullopt},
        {A::RandomLighting, "5", "1", "5 4 1"}, {A::RandomLighting, "3", "0", "5 2 0"},
        {A::RandomLighting, "", "1", std::nullopt}, {A::RandomLighting, "5", "", std::nullopt},
        {A::Stop, "", "", "10"},               {A::LightOn, "99999999999", "", std::nullopt},
    };
    for (const ActionCase& c : actions) {
        ProgrammeInput in = Action(c.action);
        // Every target field gets the same text, so whichever field the action reads sees c.a.
        in.lightOnTarget = in.lightOffTarget = in.shotsTarget = in.randomHighest = c.a;
        in.shotsCount = in.randomSeconds = c.b;
        EXPECT_EQ(ActionLine(in), c.line) << int(c.action) << " " << c.a << " " << c.b;
    }
}

TEST(ProgrammeEditor, AddsAtTheInsertionPositionAndStopsAtAnInputError) {
    TempHome home;
    RecordingMessageSink messages;
    ProgrammeEditor editor;
    EXPECT_EQ(editor.Shown(), std::vector<std::string>{"Начало упражнения"});

    // Delay 0 and light on target 2: only "1 1".
    ProgrammeInput on = Action(ProgrammeAction::LightOn);
    on.lightOnTarget = "2";
    EXPECT_TRUE(editor.Add(on));
    EXPECT_EQ(Saved(editor, home), "1 1\n");
    // Position counts shown rows with "Начало упражнения" as row 0, so one line puts it at 1.
    EXPECT_EQ(editor.Position(), 1);

    // Delay 2.26 and target shots of target 3 with count 0: the delay line, then the error.
    ProgrammeInput shots = Action(ProgrammeAction::TargetShots, "2.26");
    shots.shotsTarget = "3";
    shots.shotsCount = "0";
    EXPECT_FALSE(editor.Add(shots));
    // The delay line stays even though its action was refused.
    EXPECT_EQ(Saved(editor, home), "1 1\n3 2.3\n");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, kInputError);
    EXPECT_EQ(messages.Messages()[0].caption, kAppTitle);

    // With the second line selected the new lines follow it.
    editor.Select(1);
    EXPECT_TRUE(editor.Add(Action(ProgrammeAction::Stop, "1")));
    // Lines go in after row 1, "1 1", so the new delay and stop come before the older "3 2.3".
    EXPECT_EQ(Saved(editor, home), "1 1\n3 1.0\n10\n3 2.3\n");
    EXPECT_EQ(editor.Position(), 3);
    EXPECT_EQ(editor.Shown(), (std::vector<std::string>{"Начало упражнения", "    включить подсветку мишени 2",
                                                        "Через 1.0 сек:", "Стоп", "Через 2.3 сек:"}));

    // A delay that is no number adds nothing at all.
    EXPECT_FALSE(editor.Add(Action(ProgrammeAction::Stop, "-2")));
    // A negative delay is refused before any line is added: one more message, and still four
    // lines.
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(editor.Programme().Count(), 4);
}

TEST(ProgrammeEditor, RemovingTakesTheSelectedLineAndNeverTheFirst) {
    TempHome home;
    ProgrammeEditor editor;
    for (const char* t : {"1", "2", "3"}) {
        ProgrammeInput on = Action(ProgrammeAction::LightOn);
        on.lightOnTarget = t;
        editor.Add(on);
    }
    editor.Select(0);
    editor.Remove();
    EXPECT_EQ(editor.Programme().Count(), 3) << "\"Начало упражнения\" is not a command";

    editor.Select(2);
    editor.Remove();
    // Row 2 is the second programme line, "1 1", and removing it moves the position back by one.
    EXPECT_EQ(editor.Position(), 1);
    EXPECT_EQ(Saved(editor, home), "1 0\n1 2\n");
    editor.Remove();
    editor.Remove();
    // Two more removals leave one of the three lines, with the position on the start row.
    EXPECT_EQ(editor.Programme().Count(), 1);
    EXPECT_EQ(editor.Position(), 0);
}

TEST(ProgrammeEditor, LoadedProgrammeTakesNewLinesBeforeItsStop) {
    TempHome home;
    RecordingMessageSink messages;
    home.Write("Пример.act", "3 2.0\r\n1 0\r\n10\r\n");
    ProgrammeEditor editor;
    editor.Load("Пример");
    // Position 2 places new lines before "10", the third line.
    EXPECT_EQ(editor.Position(), 2);
    editor.Add(Action(ProgrammeAction::LightOff));
    EXPECT_EQ(Saved(editor, home), "3 2.0\n1 0\n2 0\n10\n");

    home.Write("Без стопа.act", "1 0\n");
    editor.Load("Без стопа");
    EXPECT_EQ(editor.Position(), 1) << "no stop: new lines go at the end";

    editor.Load("Нет такой");
    // A missing file leaves an empty programme and exactly one message.
    EXPECT_EQ(editor.Programme().Count(), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Не найден файл активных мишеней!");
}

TEST(ProgrammeEditor, AFullProgrammeTakesNoMoreLinesAndSaysSo) {
    TempHome home;
    RecordingMessageSink messages;
    ProgrammeEditor editor;
    // Delay "0" adds no delay line, so 99 stops make exactly 99 lines.
    for (int i = 0; i < 99; ++i) editor.Add(Action(ProgrammeAction::Stop));
    EXPECT_TRUE(messages.Messages().empty());
    // Room for the delay line only.
    EXPECT_FALSE(editor.Add(Action(ProgrammeAction::Stop, "3")));
    EXPECT_EQ(editor.Programme().Count(), 100);
    EXPECT_EQ(editor.Programme().Lines().back(), "3 3.0");
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The message mentions the limit of 100.
    EXPECT_NE(messages.Messages()[0].text.find("100"), std::string::npos);
    EXPECT_EQ(editor.Position(), 100);
}

TEST(ProgrammeFiles, NamesPathsListingAndAWriteThatFails) {
    TempHome home;
    RecordingMessageSink messages;
    // The folder and an .act suffix in either case are removed, so "../x" leaves just "x".
    EXPECT_EQ(ProgrammeName("/elsewhere/Бегущие.act"), "Бегущие");
    EXPECT_EQ(ProgrammeName("Старый.ACT"), "Старый");
    EXPECT_EQ(ProgrammeName("../x"), "x");
    EXPECT_EQ(ProgrammePath("Бегущие"), home.File("Бегущие.act"));
    home.Write("б.act", "10\n");
    home.Write("А.ACT", "1 0\n");
    home.Write("Sounds/в.act", "");
    // Only files directly in the folder count, with either suffix case; the file in Sounds is left
    // out.
    EXPECT_EQ(ListProgrammes(), (std::vector<std::string>{"А", "б"}));
    EXPECT_EQ(DescribeProgrammeFile("А"), (std::vector<std::string>{"Начало упражнения", "    включить подсветку мишени 1"}));

    ProgrammeEditor editor;
    // A name inside a folder that does not exist cannot be written, and one message reports it.
    EXPECT_FALSE(editor.SaveAs("Нет папки/Проба"));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Не удается записать файл!");
}
