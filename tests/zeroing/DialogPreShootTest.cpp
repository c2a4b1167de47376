// The zeroing dialog in-process against the simulated unit: series through Space and Escape
// with scripted readings and keys, the error box, leaving without saving, the channel radios,
// saving, and what the coefficient editor's OK leaves behind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "AccessibleFind.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/SimLink.h"
#include "platform/KeyState.h"
#include "platform/Ticks.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"
#include "zeroing/DialogPreShoot.h"
#include "zeroing/ZeroingDialogs.h"

namespace qorw {
namespace {

using sim::Reading;
using sim::TrainerUnit;
using sim::UnitKind;
using test::Accessible;

const ZeroingCoeffs kDefault{};

// Answers the save dialog, and hands the coefficient editor to `modal`, which fills it in and
// closes it.
struct ScriptedDialogs : ZeroingDialogs {
    std::optional<std::string> SaveZeroingFile(QWidget*, const std::string& initialName,
                                               const std::string& folder) override {
        saveInitial = initialName;
        saveFolder = folder;
        return saveAnswer;
    }
    int RunModal(QDialog& dialog) override { return modal ? modal(dialog) : QDialog::Rejected; }
    std::optional<std::string> saveAnswer;
    std::string saveInitial, saveFolder;
    std::function<int(QDialog&)> modal;
};

// Steps run by a timer on the GUI thread while the dialog's series pumps events: each waits for
// its condition, then acts. A script stuck for 30 s fails and ends the series with Escape.
class Script {
public:
    Script() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Then(std::function<bool()> ready, std::function<void()> act = [] {}) {
        steps_.push_back({std::move(ready), std::move(act)});
    }
    void Do(std::function<void()> act) { Then([] { return true; }, std::move(act)); }
    void Start() {
        start_ = SteadyTicks();
        timer_.start();
    }
    bool Done() const { return steps_.empty() && !stuck_; }

private:
    void Tick() {
        if (!stuck_ && SteadyTicks() - start_ > 30000) {
            stuck_ = true;
            ADD_FAILURE() << "script stuck with " << steps_.size() << " steps left";
            steps_.clear();
            Do([] { keys::SetDown(Key::Escape, true); });
            Do([] { keys::SetDown(Key::Escape, false); });
        }
        if (steps_.empty() || !steps_.front().ready()) return;
        const auto act = steps_.front().act;
        steps_.pop_front();
        act();
    }
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    QTimer timer_;
    std::deque<Step> steps_;
    uint32_t start_ = 0;
    bool stuck_ = false;
};

struct ZeroingRange {
    explicit ZeroingRange(UnitKind kind, const std::string& targets = "1,2,3,4,5") : link(test::UnitConfig(kind, targets)) {
        InitZeroingTable();
        BuildTargetTypeList();
        EXPECT_EQ(DetectTargets(), 0);
        g_settings.RoundGun = 0;  // the sums are then the readings themselves
        g_settings.RedrawInterval = 5;
        keys::Clear();
        workspace.resize(1100, 700);
        workspace.show();
    }
    ~ZeroingRange() { keys::Clear(); }

    std::unique_ptr<CDialogPreShoot> Open() {
        auto d = std::make_unique<CDialogPreShoot>(&workspace, &dialogs);
        d->SetShotSound("Выстрел_ПМ.WAV");
        d->show();
        return d;
    }
    int Polls(int t) { return link.sim.WithUnit([t](TrainerUnit& u) { return u.Polls(t + 1); }); }
    bool Lit(int t) { return link.sim.WithUnit([t](TrainerUnit& u) { return u.Lit(t + 1); }); }

    // One series on the dialog: each reading held until polled, then fired (or F12 pressed
    // for it), then `last` and the end key pressed and released (Key::Count: none, the series
    // has to end by itself).
    struct Shot {
        Reading reading;
        bool byF12 = false;
    };
    void Series(CDialogPreShoot& d, const QString& button, std::vector<Shot> shots, Key end = Key::Space,
                int channel = 1, std::function<void(Script&)> first = {}, std::function<void(Script&)> last = {}) {
        const int t = d.SelectedTarget();
        Script script;
        if (first) first(script);
        script.Then([this, t] { return Lit(t); });
        auto mark = std::make_shared<int>(0);
        for (size_t i = 0; i < shots.size(); ++i) {
            const Shot s = shots[i];
            script.Do([this, t, channel, s, mark] {
                link.sim.WithUnit([&](TrainerUnit& u) { u.SetReading(t + 1, channel, s.reading); });
                *mark = Polls(t);
            });
            script.Then([this, t, mark] { return Polls(t) >= *mark + 3; },
                        [this, t, channel, s] {
                            if (s.byF12) keys::SetDown(Key::F12, true);
                            else link.sim.WithUnit([&](TrainerUnit& u) { u.RaiseShot(t + 1, channel); });
                        });
            script.Then([&d, i] { return d.SeriesShots() == int(i + 1); }, [] { keys::SetDown(Key::F12, false); });
        }
        if (last) last(script);
        if (end != Key::Count) {
            script.Do([end] { keys::SetDown(end, true); });
            script.Do([end] { keys::SetDown(end, false); });
        }
        script.Start();
        Accessible<QPushButton>(d, button)->click();
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(d.SeriesRunning());
    }

    test::SimLink link;
    test::RecordingSoundPlayer sounds;
    ScriptedDialogs dialogs;
    QWidget workspace;
};

QString Caption(CDialogPreShoot& d, int t) {
    for (QRadioButton* r : d.findChildren<QRadioButton*>())
        if (r->text().startsWith(QStringLiteral("Мишень %1").arg(t))) return r->text();
    return {};
}

void SavePicture(QWidget& w, const std::string& name) {
    w.grab().save(QString::fromStdString(test::TestOutputDir() + name));
}

}  // namespace

TEST(DialogPreShoot, OpensOnTarget1WithItsTextsAndEveryControlNamed) {
    ZeroingRange range(UnitKind::basic);
    auto d = range.Open();
    EXPECT_EQ(d->windowTitle(), "Пристрелка");
    EXPECT_EQ(d->StatusText().toStdString(), SummaryText(0, 0));
    EXPECT_NE(Accessible<QLabel>(*d, "Файл пристрелки: нет"), nullptr);
    for (int t = 1; t <= 5; ++t) EXPECT_NE(Accessible<QRadioButton>(*d, QStringLiteral("Мишень %1").arg(t)), nullptr);
    for (const char* name : {"Центр мишени", "Левый край", "Правый край", "Верхний край", "Нижний край",
                             "Редактировать коэфф.", "Выход без сохранения"})
        EXPECT_TRUE(Accessible<QPushButton>(*d, name)->isEnabled()) << name;
    for (const char* name : {"Сохранить в файл", "Сохранить и выйти"})
        EXPECT_FALSE(Accessible<QPushButton>(*d, name)->isEnabled()) << name << ": nothing to save yet";
    EXPECT_FALSE(Accessible<QPushButton>(*d, "Сбросить пристрелку")->isVisible());
    for (const char* name : {"1", "2"})
        EXPECT_FALSE(Accessible<QRadioButton>(*d, name)->isEnabled()) << "no two-channel target";
    EXPECT_TRUE(Accessible<QRadioButton>(*d, "1")->isChecked());
    EXPECT_NE(Accessible<QCheckBox>(*d, "Показывать коэффициенты"), nullptr);

    // The type list starts at the second entry; its fourth line zeroes on the full-size No. 8.
    auto* types = Accessible<QListWidget>(*d, "2) Выберите тип мишени");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->count(), int(g_targetTypes.size()) - 1);
    EXPECT_EQ(types->item(0)->text().toStdString(), g_targetTypes[1]);
    for (auto [row, type] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 3}}) {
        types->setCurrentRow(row);
        EXPECT_EQ(d->SelectedType(), type) << row;
    }

    Accessible<QCheckBox>(*d, "Показывать коэффициенты")->setChecked(true);
    EXPECT_EQ(d->StatusText().toStdString(), CoefficientText(kDefault));
    EXPECT_EQ(Accessible<QLabel>(*d, "Состояние пристрелки")->font().family(), "Courier New");
    d->adjustSize();
    SavePicture(*d, "zeroing-dialog.png");
}

TEST(DialogPreShoot, CentreThenLeftEdgeThroughSpaceWithAHeldKeyAndF12) {
    ZeroingRange range(UnitKind::basic);
    auto d = range.Open();
    Accessible<QRadioButton>(*d, "Мишень 2")->click();
    Accessible<QListWidget>(*d, "2) Выберите тип мишени")->setCurrentRow(1);
    ASSERT_EQ(d->SelectedTarget(), 1);

    // Space still held from pressing the button must neither end the series nor count later.
    Accessible<QPushButton>(*d, "Центр мишени")->setFocus();
    keys::SetDown(Key::Space, true);
    range.Series(*d, "Центр мишени", {{Reading{40, 0, 4000}}, {Reading{120, -40, 4000}}}, Key::Space, 1,
                 [](Script& s) { s.Do([] { keys::SetDown(Key::Space, false); }); });
    EXPECT_NEAR(g_zeroingTable[1][0].offsetX, -2, 1e-9);
    EXPECT_NEAR(g_zeroingTable[1][0].offsetY, 0.5, 1e-9);
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_EQ(d->StatusText().toStdString(), SummaryText(1, 0b1));
    EXPECT_EQ(Caption(*d, 2), "Мишень 2 (изм.)");
    EXPECT_EQ(Caption(*d, 1), "Мишень 1");
    EXPECT_TRUE(Accessible<QPushButton>(*d, "Сохранить в файл")->isEnabled());
    EXPECT_TRUE(Accessible<QPushButton>(*d, "Центр мишени")->isEnabled());
    EXPECT_EQ(d->focusWidget(), Accessible<QPushButton>(*d, "Центр мишени")) << "the keyboard goes on where it was";
    EXPECT_FALSE(g_readerRunning) << "the dialog started the reader and stopped it";
    ASSERT_EQ(range.sounds.Calls().size(), 2u);
    EXPECT_EQ(range.sounds.Calls()[0].path, ProgramPath("Sounds/Выстрел_ПМ.WAV"));
    EXPECT_EQ(range.sounds.Calls()[0].mode, PlayMode::Async);

    CTargetWnd* target = d->SeriesTarget();
    CExerciseStatisticWindow* statistics = d->SeriesStatistics();
    ASSERT_TRUE(target && statistics);
    EXPECT_EQ(target->windowTitle(), "Мишень N2");
    EXPECT_EQ(target->Type(), kTargetSport);
    EXPECT_EQ(target->ShotCount(0), 2);
    EXPECT_NEAR(target->ShotAt(0, 1).x, 12, 1e-6) << "the hole at the converted point";
    EXPECT_EQ(statistics->windowTitle(), "N2");
    EXPECT_EQ(statistics->DisplayMode(), StatisticMode::CounterOnly);
    EXPECT_EQ(statistics->Figures().shots, 2);
    EXPECT_EQ(statistics->Figures().level[0], 4000);
    EXPECT_EQ(statistics->Scale().maximum, 8000);
    EXPECT_EQ(statistics->Scale().low, 1200);
    EXPECT_EQ(statistics->Scale().high, 6400);

    // The edge uses the centre just found: mean raw x -0.27 gives 100 / 29. One shot is F12's.
    range.Series(*d, "Левый край", {{Reading{-1080, 0, 4000}}, {Reading{-1080, 0, 4000}, true}});
    EXPECT_NEAR(g_zeroingTable[1][0].scaleLeft, 100.0 / 29, 1e-9);
    EXPECT_NEAR(g_zeroingTable[1][0].offsetX, -2, 1e-9);
    EXPECT_EQ(d->StatusText().toStdString(), SummaryText(1, 0b11));
    ASSERT_NE(d->SeriesTarget(), target) << "each series has windows of its own";
    target = d->SeriesTarget();
    SavePicture(*target, "zeroing-left-edge-series.png");
    SavePicture(*d->SeriesStatistics(), "zeroing-statistics.png");

    // The mark at the middle of the left edge outlives a resize of the window.
    const auto red = [&] {
        return target->Snapshot().pixelColor(target->ToPixel(-100, -10)) == QColor(255, 0, 0);
    };
    EXPECT_TRUE(red());
    target->resize(target->width() - 40, target->height() - 40);
    EXPECT_TRUE(red());
}

TEST(DialogPreShoot, WrongSideEdgeShowsTheErrorEscapeChangesNothingAndLeavingRestores) {
    ZeroingRange range(UnitKind::basic, "1");
    auto d = range.Open();
    bool closed = false;
    QObject::connect(d.get(), &CDialogPreShoot::Closed, [&] { closed = true; });

    // Space without a shot: nothing changes, but saving is open from now on.
    range.Series(*d, "Центр мишени", {});
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_EQ(d->StatusText().toStdString(), SummaryText(0, 0));
    EXPECT_TRUE(Accessible<QPushButton>(*d, "Сохранить и выйти")->isEnabled());

    range.Series(*d, "Центр мишени", {{Reading{400, 400, 4000}}});
    EXPECT_NEAR(g_zeroingTable[0][0].offsetX, -10, 1e-9);

    // The right edge shot on the left of the centre: the box, the scale kept, the edge done.
    range.Series(*d, "Правый край", {{Reading{-400, 0, 4000}}});
    ASSERT_EQ(range.link.messages.Messages().size(), 1u);
    const Message box = range.link.messages.Messages()[0];
    EXPECT_EQ(box.text, kEdgeErrorText);
    EXPECT_EQ(box.caption, "Ошибка");
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(g_zeroingTable[0][0].scaleRight, 4);
    EXPECT_EQ(d->StatusText().toStdString(), SummaryText(0, 0b101));

    // Escape after a shot throws the series away.
    range.Series(*d, "Центр мишени", {{Reading{800, 800, 4000}}}, Key::Escape);
    EXPECT_NEAR(g_zeroingTable[0][0].offsetX, -10, 1e-9);

    // Escape outside a series does not close the dialog; "Выход без сохранения" does, and
    // gives the table back as it was when the dialog opened.
    QPointer<CTargetWnd> target = d->SeriesTarget();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    Accessible<QPushButton>(*d, "Выход без сохранения")->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_TRUE(target.isNull()) << "the series windows go with the dialog";
}

// The line goes away after the first shot: the series ends by itself, the shot taken changes
// nothing, and the dialog says why. The reader's box told it once already.
TEST(DialogPreShoot, ALostLineEndsTheSeriesAndChangesNothing) {
    ZeroingRange range(UnitKind::basic, "1");
    auto d = range.Open();
    range.Series(*d, "Центр мишени", {{Reading{400, 400, 4000}}}, Key::Count, 1, {},
                 [&](Script& s) { s.Do([&] { range.link.sim.Stop(); }); });
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_EQ(d->StatusText().toStdString(), kSeriesLostText);
    EXPECT_EQ(Caption(*d, 1), "Мишень 1");
    ASSERT_EQ(range.link.messages.Messages().size(), 1u);
    EXPECT_EQ(range.link.messages.Messages()[0].caption, "Ошибка передачи данных!");
    EXPECT_TRUE(Accessible<QPushButton>(*d, "Центр мишени")->isEnabled());
    SavePicture(*d, "zeroing-line-lost.png");
}

TEST(DialogPreShoot, ChannelRadiosFollowTheLinkStateAndChannelTwoHasItsOwnRecords) {
    ZeroingRange range(UnitKind::extendedTwo, "1,2");
    g_linkState[1] = kLinkExtendedOne;  // target 2 answers as a one-channel target
    auto d = range.Open();
    auto* one = Accessible<QRadioButton>(*d, "1");
    auto* two = Accessible<QRadioButton>(*d, "2");
    EXPECT_TRUE(one->isEnabled() && two->isEnabled());
    EXPECT_TRUE(one->isChecked());

    two->click();
    EXPECT_EQ(d->Session().Channel(), 1);
    range.link.sim.WithUnit([](TrainerUnit& u) { u.SetReading(1, 1, Reading{1600, 1600, 8000}); });
    range.Series(*d, "Центр мишени", {{Reading{800, -400, 8000}}}, Key::Space, 2);
    EXPECT_NEAR(g_zeroingTable[0][1].offsetX, -10, 1e-9);
    EXPECT_NEAR(g_zeroingTable[0][1].offsetY, 5, 1e-9);
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_EQ(Caption(*d, 1), "Мишень 1 (изм.)");
    EXPECT_EQ(d->SeriesStatistics()->Scale().maximum, 16000);

    // A one-channel target: the radios are greyed, "1" is checked and the copies are channel 1's.
    Accessible<QRadioButton>(*d, "Мишень 2")->click();
    EXPECT_FALSE(one->isEnabled() || two->isEnabled());
    EXPECT_TRUE(one->isChecked());
    EXPECT_EQ(d->Session().Channel(), 0);
    EXPECT_EQ(Caption(*d, 1), "Мишень 1") << "channel 1 of target 1 is unchanged";
    range.Series(*d, "Центр мишени", {{Reading{400, 0, 8000}}});
    EXPECT_NEAR(g_zeroingTable[1][0].offsetX, -5, 1e-9);
    EXPECT_EQ(g_zeroingTable[1][1], kDefault);
}

TEST(DialogPreShoot, SavingAppendsModifiedRecordsAndTheEditorsOkMarksEveryTarget) {
    ZeroingRange range(UnitKind::basic, "1,2,3");
    test::TempHome& home = range.link.home;
    auto d = range.Open();
    d->SetFileName("Тир.pr");
    EXPECT_NE(Accessible<QLabel>(*d, "Файл пристрелки: \"Тир.pr\""), nullptr);

    // The hidden reset still works.
    g_zeroingTable[1][0].offsetX = 5;
    Accessible<QRadioButton>(*d, "Мишень 2")->click();
    Accessible<QPushButton>(*d, "Сбросить пристрелку")->click();
    EXPECT_EQ(g_zeroingTable[1][0], kDefault);
    EXPECT_EQ(d->StatusText(), "Пристрелка сброшена для мишени N2");
    EXPECT_TRUE(Accessible<QPushButton>(*d, "Сохранить в файл")->isEnabled());

    // The editor's OK changes the live table: every target counts as modified, and a later
    // series keeps what the editor set.
    home.Write("Тир.pr", "");
    range.dialogs.modal = [](QDialog& editor) {
        EXPECT_EQ(Accessible<QComboBox>(editor, "Файл:  ")->currentText(), "Тир") << "the current file";
        EXPECT_TRUE(Accessible<QRadioButton>(editor, "Мишень 3")->isChecked()) << "the selected target";
        Accessible<QLineEdit>(editor, "Масштаб слева: ")->setText("2.5");
        Accessible<QPushButton>(editor, "Сохранить и выйти")->click();
        return editor.result();
    };
    Accessible<QRadioButton>(*d, "Мишень 3")->click();
    Accessible<QPushButton>(*d, "Редактировать коэфф.")->click();
    EXPECT_EQ(home.Read("Тир.pr"), "") << "no file chosen or typed in the editor: nothing written";
    for (int t = 1; t <= 5; ++t) EXPECT_EQ(Caption(*d, t), QStringLiteral("Мишень %1 (изм.)").arg(t));
    range.Series(*d, "Центр мишени", {{Reading{40, 40, 4000}}});
    EXPECT_EQ(g_zeroingTable[2][0].scaleLeft, 2.5);
    EXPECT_NEAR(g_zeroingTable[2][0].offsetX, -1, 1e-9);

    // "Сохранить в файл" asks every time and leaves the current file and the dialog as they are.
    range.dialogs.saveAnswer = home.File("Копия.pr");
    Accessible<QPushButton>(*d, "Сохранить в файл")->click();
    EXPECT_EQ(range.dialogs.saveInitial, "Тир.pr");
    EXPECT_EQ(range.dialogs.saveFolder, ProgramFolder());
    std::string all;
    for (int t = 0; t < 5; ++t) all += FormatZeroingRecord(t + 1, g_zeroingTable[t][0]);
    for (int t = 0; t < 5; ++t) all += FormatZeroingRecord(t + 51, g_zeroingTable[t][1]);
    EXPECT_EQ(home.Read("Копия.pr"), all);
    EXPECT_EQ(Caption(*d, 3), "Мишень 3");
    EXPECT_EQ(d->Session().FileName(), "Тир.pr");
    EXPECT_TRUE(d->isVisible());

    // A file that cannot be written: the box, the marks kept, the dialog open.
    range.Series(*d, "Центр мишени", {{Reading{80, 0, 4000}}});
    home.Write("Папка.pr/x", "");
    d->SetFileName("Папка.pr");
    Accessible<QPushButton>(*d, "Сохранить и выйти")->click();
    ASSERT_EQ(range.link.messages.Messages().size(), 1u);
    EXPECT_EQ(range.link.messages.Messages()[0].text, SaveFailedText(home.File("Папка.pr")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Caption(*d, 3), "Мишень 3 (изм.)");

    // "Сохранить и выйти" appends to the current file and closes.
    d->SetFileName("Тир.pr");
    Accessible<QPushButton>(*d, "Сохранить и выйти")->click();
    EXPECT_EQ(home.Read("Тир.pr"), FormatZeroingRecord(3, g_zeroingTable[2][0]));
    EXPECT_FALSE(d->isVisible());
}

TEST(DialogPreShoot, SaveAndCloseWithoutAFileAsksForOneAndStaysOpenOnCancel) {
    ZeroingRange range(UnitKind::basic, "1");
    auto d = range.Open();
    Accessible<QPushButton>(*d, "Сбросить пристрелку")->click();
    Accessible<QPushButton>(*d, "Сохранить и выйти")->click();
    EXPECT_EQ(range.dialogs.saveInitial, "Введите название пристрелки");
    EXPECT_TRUE(d->isVisible()) << "no file, no closing";

    range.dialogs.saveAnswer = range.link.home.File("Новая.pr");
    Accessible<QPushButton>(*d, "Сохранить и выйти")->click();
    EXPECT_EQ(range.link.home.Read("Новая.pr"), FormatZeroingRecord(1, kDefault));
    EXPECT_FALSE(d->isVisible());
}

}  // namespace qorw
