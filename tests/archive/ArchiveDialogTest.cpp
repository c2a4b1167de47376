// The archive browser driven as the instructor drives it: fields typed, buttons clicked, found by
// their accessible names, on real archive files in a temporary program folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>

#include "ArchiveFixture.h"
#include "XlsReadBack.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ArchiveDialog.h"
#include "archive/ArchiveExport.h"
#include "archive/ArchiveOutbox.h"
#include "archive/ArchiveGrid.h"
#include "archive/ArchiveResultView.h"
#include "archive/RowCodec.h"
#include "config/ServerAddress.h"
#include "config/Settings.h"
#include "support/PdfPages.h"
#include "support/PgServer.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/ShotReviewPanel.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"
#include "ui/GridWidget.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// One archive row to insert. The defaults give every row the same group, date, empty comment,
// grade 5 and total 88.5, so a test spells out only the fields it compares.
struct Stored {
    std::string name, group = "1 взвод", date = "05.09.24   14:07:33", comment = "";
    int grade = 5;
    double total = 88.5;
};

// Each test gets a fresh temporary home, a recorder of the messages shown and, once Open runs, one
// browser. Settings and the target type list are built before any dialog opens, since the browser
// draws targets from that list.
struct BrowserFixture : ::testing::Test {
    BrowserFixture() {
        SetDefaultSettings(g_settings);
        BuildTargetTypeList();
    }
    // g_settings is global: a server address set by one test would otherwise send the next test's
    // browser to the server.
    ~BrowserFixture() override { g_settings.ArchiveServer.clear(); }

    // Inserts all rows in one batch into the archive at ArchivePath. Later rows are newer, and the
    // grid lists them first.
    void Store(const std::vector<Stored>& rows) {
        CSQLiteDatabase db(ArchivePath());
        db.BeginBatch();
        for (const Stored& s : rows) {
            ShooterResult r = test::MakeResult(3, s.name, s.group, s.comment, s.grade);
            r.startText = s.date;
            r.totalScore = s.total;
            // An ASSERT in a helper returns only from the helper; the test goes on but is marked
            // failed, with the database's own error text.
            ASSERT_EQ(db.Insert(r, test::MakeExercise()), 0) << db.LastError();
        }
        db.EndBatch();
    }
    void StoreMany(int n) {
        std::vector<Stored> rows;
        // Names run "Стрелок 1" to "Стрелок n" in insertion order, so the newest row carries the
        // highest number and, as the first test shows, the same code.
        for (int i = 1; i <= n; ++i) rows.push_back({"Стрелок " + std::to_string(i)});
        Store(rows);
    }

    // Opens the browser and waits until its grid is filled.
    CDialogArchive1& Open() {
        // The callback is called where the print dialog would be shown. It counts each call, and
        // returns false (cancelled) while no PDF path is set. Otherwise it points the printer at
        // that PDF file and returns true.
        dialog = std::make_unique<CDialogArchive1>(nullptr, [this](QPrinter& printer) {
            ++printDialogs;
            if (!pdf) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(*pdf));
            return true;
        });
        dialog->show();
        // The grid fills while the browser reports Busy, so assertions made before this wait could
        // see a partly filled table.
        WaitIdle();
        return *dialog;
    }
    // The bound is generous. EXPECT rather than ASSERT lets a timeout fail the test without
    // stopping it.
    void WaitIdle() { EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Busy(); }, 60000)); }

    // A control as assistive technology finds it: by its accessible name.
    template <typename W>
    W* Control(const QString& name) {
        // A control is found through its accessibility interface, by the same name a screen reader
        // gets. If there is none, the failure is recorded and nullptr returned, and the callers
        // then ASSERT on it.
        for (W* w : dialog->findChildren<W*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (a && a->text(QAccessible::Name) == name) return w;
        }
        ADD_FAILURE() << "no control named " << name.toStdString();
        return nullptr;
    }
    void Click(const char* caption) {
        QPushButton* b = Control<QPushButton>(QString::fromUtf8(caption));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Type(const char* caption, const std::string& text) {
        QLineEdit* e = Control<QLineEdit>(QString::fromUtf8(caption));
        ASSERT_TRUE(e);
        // setText alone starts no search; only a click on "Поиск" or Enter in a field does.
        e->setText(QString::fromStdString(text));
    }

    CGridWidget& Grid() { return dialog->Grid(); }
    std::string Cell(int row, int column) { return Grid().Model().Cell(row, column); }
    // Reads a whole column top to bottom, as the grid currently orders it.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int r = 0; r < Grid().Model().rowCount(); ++r) out.push_back(Cell(r, column));
        return out;
    }
    void ClickHeader(int column) {
        QHeaderView* h = Grid().horizontalHeader();
        // Scrolling first is needed: sectionViewportPosition is relative to the visible part, so a
        // column scrolled out of view would get a point outside the header. The click lands in the
        // middle of the section.
        Grid().scrollTo(Grid().Model().index(0, column));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    }

    TempHome home;
    test::RecordingMessageSink messages;
    std::unique_ptr<CDialogArchive1> dialog;
    std::optional<std::string> pdf;
    int printDialogs = 0;
};

}  // namespace

TEST_F(BrowserFixture, OpensOnTheNewest2001RowsUnderTheArchiveHeaders) {
    // 2500 rows against a grid that shows 2001. The newest, code 2500, sits at row 0, and row 2000
    // holds 2500 − 2000 = 500.
    StoreMany(2500);
    Open();
    ASSERT_EQ(Grid().Model().rowCount(), 2001);
    EXPECT_EQ(Cell(0, 0), "2500");
    EXPECT_EQ(Cell(0, 1), "Стрелок 2500");
    EXPECT_EQ(Cell(2000, 0), "500");
    for (int c = 0; c < kArchiveColumns; ++c)
        EXPECT_EQ(Grid().Model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                  ArchiveHeaders()[size_t(c)]);
    EXPECT_EQ(Grid().CurrentRow(), 0) << "the newest row is the current one";
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(dialog->findChild<QProgressBar*>()->isVisible()) << "no busy bar once filled";

    // Widths as shares of the client width: row numbers 0.03, "Фамилия И.О." 0.2, "Комментарий" 0.09.
    const double client = Grid().verticalHeader()->width() + Grid().viewport()->width();
    // The client width includes the row-number header. Each width is allowed one pixel of
    // rounding.
    EXPECT_NEAR(Grid().verticalHeader()->width(), 0.03 * client, 1.0);
    EXPECT_NEAR(Grid().columnWidth(1), 0.2 * client, 1.0);
    EXPECT_NEAR(Grid().columnWidth(20), 0.09 * client, 1.0);

    // Assistive technology counts the rows and reads a cell.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Grid());
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->tableInterface()->rowCount(), 2001);
    // Row 1, column 1 is the second-newest name: 2500 − 1 = 2499.
    EXPECT_EQ(table->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), "Стрелок 2499");

    // Every control by its caption; the edits by the caption of their label.
    for (const char* caption : {"Фамилия: ", "Группа: ", "Дата стрельбы: ", "Оценка: ", "Комментарий: "}) {
        QLineEdit* edit = Control<QLineEdit>(QString::fromUtf8(caption));
        ASSERT_TRUE(edit);
        bool labelled = false;
        // Passes only if a label with exactly this caption has this edit as its buddy.
        for (QLabel* l : dialog->findChildren<QLabel*>()) labelled |= l->buddy() == edit && l->text() == caption;
        EXPECT_TRUE(labelled) << caption;
    }
    for (const char* caption : {"Поиск", "Распечатать таблицу", "Сохранить в файл Office Excel", "Показать мишень",
                                "Распечатать мишень", "Выход"}) {
        QPushButton* b = Control<QPushButton>(QString::fromUtf8(caption));
        ASSERT_TRUE(b);
        // Tests the TabFocus bit, so StrongFocus also passes.
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << caption << " is reached by Tab";
    }
    EXPECT_TRUE(Grid().focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(Grid().tabKeyNavigation()) << "Tab leaves the table";
    dialog->grab().save(QString::fromStdString(test::TestOutputDir() + "/archive-browser.png"));
}

TEST_F(BrowserFixture, SearchFindsRowsMatchingEveryFilledField) {
    // Codes follow insertion order, 1 to 4. The date years and the quotes in the last row exercise
    // the cases below.
    Store({{"Иванов И.И.", "1 взвод", "05.09.24   10:00:00", "", 5},
           {"Иванов И.И.", "2 взвод", "06.09.24   10:00:00", "", 4},
           {"Петров П.П.", "1 взвод", "05.09.23   11:00:00", "", 5},
           {"О'Нил Д.", "1 взвод", "07.09.24   12:00:00", "ветер 'порывы'", 3}});
    Open();
    ASSERT_EQ(Grid().Model().rowCount(), 4);

    // The fields to type, and the codes expected in column 0 from top to bottom, newest first.
    struct Case {
        std::vector<std::pair<const char*, std::string>> fields;
        std::vector<std::string> codes;
    } cases[] = {
        {{{"Фамилия: ", "Иванов И.И."}, {"Оценка: ", "5"}}, {"1"}},
        {{{"Фамилия: ", "Иванов И.И."}}, {"2", "1"}},
        {{{"Фамилия: ", "О'Нил Д."}}, {"4"}},                 // a quote is a character like any other
        {{{"Комментарий: ", "ветер 'порывы'"}}, {"4"}},
        {{{"Дата стрельбы: ", "05.09"}}, {"3", "1"}},         // any part of the date, any year
        {{{"Группа: ", "1 взвод"}, {"Оценка: ", "5"}}, {"3", "1"}},
        {{{"Фамилия: ", "Иванов"}}, {}},                      // names match whole
        {{}, {"4", "3", "2", "1"}},                           // nothing typed: every row
    };
    for (const Case& c : cases) {
        // Every field is emptied before each case, so text from an earlier case cannot narrow the
        // next search.
        for (const char* caption : {"Фамилия: ", "Группа: ", "Дата стрельбы: ", "Оценка: ", "Комментарий: "})
            Type(caption, "");
        std::string trace;
        for (const auto& [caption, text] : c.fields) {
            Type(caption, text);
            trace += std::string(caption) + text + "; ";
        }
        SCOPED_TRACE(trace);
        Click("Поиск");
        WaitIdle();
        // For the first case, "Иванов И.И." with grade 5 matches row 1 only; row 2 has the same
        // name but grade 4.
        EXPECT_EQ(Column(0), c.codes);
    }

    // Enter in a field searches too.
    Type("Фамилия: ", "Петров П.П.");
    // Enter in the surname field alone must start the search; only row 3 matches.
    QTest::keyClick(Control<QLineEdit>("Фамилия: "), Qt::Key_Return);
    WaitIdle();
    EXPECT_EQ(Column(0), std::vector<std::string>{"3"});
}

TEST_F(BrowserFixture, HeaderClicksSortDatesByCalendarAndFiguresAsNumbers) {
    // As text, "01.01.10" would sort first and "9.0" after "88.5". By calendar and by value they
    // fall last and first, which is what the checks below require.
    Store({{"А", "г", "01.01.10   00:00:00", "", 5, 100.0},
           {"Б", "г", "31.12.09   23:59:00", "", 4, 9.0},
           {"В", "г", "15.06.09   08:30:00", "", 3, 88.5},
           {"Г", "г", "31.12.09   08:00:00", "", 2, 10.0}});
    Open();
    ClickHeader(3);  // "Дата/время"
    EXPECT_EQ(Column(3), (std::vector<std::string>{"15.06.09   08:30:00", "31.12.09   08:00:00", "31.12.09   23:59:00",
                                                   "01.01.10   00:00:00"}));
    // The vertical header still reads 1 for the top row after the sort.
    EXPECT_EQ(Grid().Model().headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1) << "rows renumbered in place";
    ClickHeader(3);
    // Descending by date: А (2010), then Б at 23:59, then Г at 08:00 on the same day, then В from
    // June.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"А", "Б", "Г", "В"})) << "a second click reverses";
    ClickHeader(19);  // "Сумма"
    EXPECT_EQ(Column(19), (std::vector<std::string>{"9.0", "10.0", "88.5", "100.0"}));
    ClickHeader(0);  // "N"
    // Column "N" also sorts as numbers, ascending after one click.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(BrowserFixture, ShowTargetDrawsEveryStoredShotAndJudgesTheMissesAgain) {
    ShooterResult r = test::MakeResult(0, "Сидоров С.С.");
    // One score of 9, three shots stored with -1 far from the centre, and a 10. The stored miss
    // codes are all 0, and the browser must work out the codes in the next line again.
    const ShotRecord shots[] = {{10, -20, 9, 0}, {-150, 30, -1, 0}, {40, 160, -1, 0}, {130, -140, -1, 0}, {0, 0, 10, 0}};
    const int32_t codes[] = {0, 1, 5, 8, 0};
    r.shots = 5;
    std::copy(std::begin(shots), std::end(shots), r.shotList);
    ExerciseDescription e = test::MakeExercise();
    // The target type of the stored exercise, which the shown target must take.
    e.TargetTypes[1] = kTargetNo8Large;
    e.NumShoots = 6;
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.Insert(r, e), 0);
    }
    // Two newer rows push Сидоров down to row 2.
    StoreMany(2);  // newer rows above it
    Open();
    Grid().SelectRow(2);
    ASSERT_EQ(Cell(2, 1), "Сидоров С.С.");
    Click("Показать мишень");

    CArchiveResultView* view = dialog->ResultView();
    ASSERT_TRUE(view && view->isVisible());
    CTargetWnd* target = view->Target();
    ASSERT_TRUE(target && target->isVisible());
    EXPECT_EQ(target->Type(), kTargetNo8Large) << "the target of the stored exercise";
    // All five stored positions are drawn, unchanged.
    ASSERT_EQ(target->ShotCount(0), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(target->ShotAt(0, i).x, shots[i].x);
        EXPECT_DOUBLE_EQ(target->ShotAt(0, i).y, shots[i].y);
    }
    EXPECT_LE(target->height() - CTargetWnd::kCaptionHeight, dialog->height()) << "no higher than the browser";
    // The target keeps at most three quarters of the browser's width, and its height without the
    // caption fits the browser's height.
    EXPECT_LE(target->width(), dialog->width() * 3 / 4);

    CExerciseStatisticWindow* statistics = view->Statistics();
    ASSERT_TRUE(statistics && statistics->isVisible());
    EXPECT_EQ(statistics->windowTitle(), "Результаты стрельбы");
    EXPECT_EQ(statistics->DisplayMode(), StatisticMode::Review);
    const ShooterResult shown = statistics->Figures();
    EXPECT_EQ(shown.shooterName, "Сидоров С.С.");
    EXPECT_EQ(shown.shots, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown.shotList[i].missCode, codes[i]) << "shot " << i + 1;

    // The review panel beside the figures steps through the stored shots.
    CShotReviewPanel* review = view->Review();
    ASSERT_TRUE(review && review->isVisible());
    // The review starts at shot 1, so "previous" is disabled and "next" enabled.
    EXPECT_EQ(review->text->text(), "Красным цветом выделен выстрел N 1");
    EXPECT_FALSE(review->shooter1->isVisible()) << "one shooter per stored result";
    ASSERT_TRUE(review->next->isEnabled());
    EXPECT_FALSE(review->previous->isEnabled());
    // Four steps from shot 1 reach shot 5, the last, where "next" goes grey. ShotIndex counts from
    // zero, so stepping back to shot 4 gives 3.
    for (int i = 0; i < 4; ++i) QTest::mouseClick(review->next, Qt::LeftButton);
    EXPECT_EQ(review->text->text(), "Красным цветом выделен выстрел N 5");
    EXPECT_FALSE(review->next->isEnabled());
    QTest::mouseClick(review->previous, Qt::LeftButton);
    EXPECT_EQ(review->ShotIndex(), 3);
    EXPECT_EQ(statistics->DisplayMode(), StatisticMode::Review);
    // Lets pending paints finish before the grab.
    QTest::qWait(50);
    view->grab().save(QString::fromStdString(test::TestOutputDir() + "/archive-show-target.png"));

    // Another row replaces what is shown, on a target of its own type.
    Grid().SelectRow(0);
    Click("Показать мишень");
    // Row 0 is now "Стрелок 2", the newest, stored with the plain test exercise whose target type
    // is 7.
    EXPECT_EQ(view->Target()->Type(), 7);
    EXPECT_EQ(view->Statistics()->Figures().shooterName, "Стрелок 2");
    EXPECT_TRUE(messages.Messages().empty());

    dialog->close();
    // Closing the browser hides the result view along with it.
    EXPECT_FALSE(view->isVisible()) << "the result goes with the browser";
}

TEST_F(BrowserFixture, PrintTargetPrintsTheStoredRowAsItIsKept) {
    ShooterResult r = test::MakeResult(30, "Долгов Д.Д.", "3 взвод", "ветер", 4);
    // Even shots score 10 at the centre; odd shots are stored as -1 at 150. Of the 20 kept, the
    // first is a 10 and the 20th (index 19, odd) prints as "пр".
    for (int i = 0; i < 30; ++i) r.shotList[i] = {i % 2 ? 150.0 : 0.0, 0, i % 2 ? -1.0 : 10.0, 0};
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.Insert(r, test::MakeExercise()), 0);
    }
    StoreMany(1);
    Open();
    Grid().SelectRow(1);
    Click("Распечатать мишень");
    // No PDF path yet, so the callback cancels: one dialog is counted and nothing is printed.
    EXPECT_EQ(printDialogs, 1) << "cancelled: nothing printed";

    pdf = home.File("target.pdf");
    Click("Распечатать мишень");
    const std::vector<test::PdfPage> pages = test::ReadPdfPages(*pdf);
    ASSERT_EQ(pages.size(), 1u);
    const test::PdfPage& page = pages[0];
    for (const char* word : {"Долгов", "3", "взвод", "ветер", "05.09.24"}) EXPECT_NE(page.Find(word), nullptr) << word;
    // Reads the last word on the same line as the label, which is its value.
    EXPECT_EQ(page.Line(page.Find("Выстрелов:")->yMin).back().text, "30");
    EXPECT_EQ(page.Line(page.Find("Оценка:")->yMin).back().text, "4");
    // The row keeps the first 20 of 30 shots: ten circles stay empty rather than show a "0".
    const std::vector<std::string> row = page.WordsBetween("Выстрелы:", "Комментарий:");
    ASSERT_EQ(row.size(), 20u);
    EXPECT_EQ(row.front(), "10");
    EXPECT_EQ(row.back(), "пр");
    EXPECT_TRUE(messages.Messages().empty());
    test::PdfPageToPng(*pdf, test::TestOutputDir() + "/archive-print-target");
}

TEST_F(BrowserFixture, KeysTypedIntoTheGridChangeNoRowTheTargetButtonsActOn) {
    // "Второй В.В." is newer, so it is row 0.
    Store({{"Первый П.П."}, {"Второй В.В."}});
    Open();
    Grid().SelectRow(0);
    ASSERT_EQ(Cell(0, 1), "Второй В.В.");
    const std::string code = Cell(0, 0);
    const std::string other = Cell(1, 0);
    // The other row's code typed into column "N" of the selected row, in place and by F2.
    Grid().setFocus();
    Grid().setCurrentIndex(Grid().Model().index(0, 0));
    // The other row's code is typed over the cell both directly and after F2. The cell must keep
    // its own code, so "Показать мишень" still opens Второй's result.
    QTest::keyClicks(&Grid(), QString::fromStdString(other));
    QTest::keyClick(&Grid(), Qt::Key_Return);
    QTest::keyClick(&Grid(), Qt::Key_F2);
    QTest::keyClicks(&Grid(), QString::fromStdString(other));
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_EQ(Cell(0, 0), code);
    Grid().SelectRow(0);
    Click("Показать мишень");
    ASSERT_TRUE(dialog->ResultView());
    EXPECT_EQ(dialog->ResultView()->Statistics()->Figures().shooterName, "Второй В.В.");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(BrowserFixture, ShownScoresTheRowDoesNotKeepStayBlankAsOnPaper) {
    ShooterResult r = test::MakeResult(30, "Долгов Д.Д.");
    for (int i = 0; i < 30; ++i) r.shotList[i] = {0, 0, 9, 0};
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.Insert(r, test::MakeExercise()), 0);
    }
    Open();
    Grid().SelectRow(0);
    Click("Показать мишень");
    ASSERT_TRUE(dialog->ResultView());
    CExerciseStatisticWindow* statistics = dialog->ResultView()->Statistics();
    // The strip of 30 circles: the first 20 scores the row keeps, then ten empty circles.
    const QStringList strip = statistics->ShownTexts().section('\n', 0, 0).split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(strip, QStringList(20, "9")) << statistics->ShownTexts().toStdString();
    // Stepping to a shot the row does not keep shows no score for it.
    CShotReviewPanel* review = dialog->ResultView()->Review();
    EXPECT_EQ(review->ShotsHeld(), 20) << "the shot analysis measures the group over these only";
    // 24 steps from index 0 reach index 24, beyond the 20 shots the row keeps.
    for (int i = 0; i < 24; ++i) QTest::mouseClick(review->next, Qt::LeftButton);
    EXPECT_EQ(review->ShotIndex(), 24);
    const QString texts = statistics->ShownTexts();
    // \s+ allows any spacing before a 0 score.
    EXPECT_FALSE(QRegularExpression("Результат выстрела\\s+0").match(texts).hasMatch()) << texts.toStdString();
}

TEST_F(BrowserFixture, ShowTargetOfARowNoLongerInTheArchiveSaysSo) {
    StoreMany(1);
    Open();
    // The code cell now holds "abc", and no stored row has that code.
    Grid().Model().setData(Grid().Model().index(0, 0), "abc", Qt::EditRole);  // edited in place
    Click("Показать мишень");
    EXPECT_FALSE(dialog->ResultView());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "В архиве нет записи N abc.");
    Click("Распечатать мишень");
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, "В архиве нет записи N abc.");
    // Both buttons report the missing row before any print dialog is asked for.
    EXPECT_EQ(printDialogs, 0) << "no page for a row that is not there";
}

TEST_F(BrowserFixture, ExportWritesTheWholeArchiveWhateverTheSearchShows) {
    StoreMany(30);
    // The 31st and newest row, the only one the search below leaves in the grid.
    Store({{"Пустой", "г", "01.01.10   00:00:00", ""}});
    Open();
    Type("Фамилия: ", "Пустой");
    Click("Поиск");
    WaitIdle();
    ASSERT_EQ(Grid().Model().rowCount(), 1);

    Click("Сохранить в файл Office Excel");
    // The export runs in the background, so the browser is Busy straight after the click.
    EXPECT_TRUE(dialog->Busy());
    WaitIdle();
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The count is 31, the whole archive, not the single row the search shows.
    EXPECT_EQ(messages.Messages()[0].text, "Архив сохранен в файл " + home.File("Qor.xls") + ".\nЗаписано результатов: 31.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Info);

    const test::ReadWorkbook book = test::ReadXls(home.File("Qor.xls"));
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 1u);
    const test::ReadSheet& sheet = book.sheets[0];
    // Row 0 holds the headers and the data runs from row 1 to row 31: "Пустой" (the newest) comes
    // first and code 1 comes last.
    EXPECT_EQ(sheet.rows, 31 + 2);
    EXPECT_EQ(sheet.cells.at({0, 1}).text, "Фамилия И.О.");
    EXPECT_EQ(sheet.cells.at({1, 1}).text, "Пустой");
    EXPECT_EQ(sheet.cells.at({1, 20}).text, "   ") << "an empty comment as three blanks";
    EXPECT_EQ(sheet.cells.at({31, 0}).text, "1");
}

TEST_F(BrowserFixture, ExportThatCannotWriteItsFileSaysWhy) {
    StoreMany(3);
    // A directory at the workbook's path, so the file cannot be written.
    std::filesystem::create_directory(home.File("Qor.xls"));  // no file can take its place
    Open();
    Click("Сохранить в файл Office Excel");
    WaitIdle();
    ASSERT_EQ(messages.Messages().size(), 1u);
    // rfind(…, 0) == 0 holds only when the text begins with this prefix; the cause follows after
    // the line break.
    EXPECT_EQ(messages.Messages()[0].text.rfind("Не удается сохранить архив в файл " + home.File("Qor.xls") + ":\n", 0),
              0u)
        << messages.Messages()[0].text;
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    // After the failure the button is enabled again.
    EXPECT_TRUE(Control<QPushButton>("Сохранить в файл Office Excel")->isEnabled()) << "ready to try again";
}

// One bad page: the browser shows the rows it could read and says the archive is damaged; the
// export refuses and the earlier workbook stays.
TEST_F(BrowserFixture, ADamagedArchiveIsToldAndTheEarlierWorkbookStays) {
    // Enough rows to span several database pages, so damaging one in the middle leaves rows
    // readable on either side.
    StoreMany(600);
    home.Write("Qor.xls", "the earlier workbook");
    test::DamagePageInTheMiddle(home.File("Qorw.db"));
    Open();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text.rfind("Архив прочитан не полностью: файл поврежден.\n", 0), 0u)
        << messages.Messages()[0].text;
    EXPECT_GT(Grid().Model().rowCount(), 0);
    Click("Сохранить в файл Office Excel");
    WaitIdle();
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text.rfind("Архив не удается прочитать целиком; файл " + home.File("Qor.xls") +
                                                    " не изменен:\n",
                                                0),
              0u)
        << messages.Messages()[1].text;
    // The export refused to overwrite; the earlier contents are byte for byte the same.
    EXPECT_EQ(home.Read("Qor.xls"), "the earlier workbook");
}

TEST_F(BrowserFixture, AnArchiveThatCannotBeOpenedGivesSQLitesWordsAndAnEmptyBrowser) {
    // 4096 bytes of 'x' have no SQLite header. The message shown is SQLite's own text.
    home.Write("Qorw.db", std::string(4096, 'x'));
    Open();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "file is not a database");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(Grid().Model().rowCount(), 0);
    EXPECT_TRUE(dialog->isVisible()) << "the browser stays";

    Click("Сохранить в файл Office Excel");
    WaitIdle();
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, "file is not a database");
    EXPECT_FALSE(std::filesystem::exists(home.File("Qor.xls")));

    // The grid has no rows, so there is nothing to select.
    Click("Показать мишень");  // an empty table has no row to show
    ASSERT_EQ(messages.Messages().size(), 3u);
    EXPECT_EQ(messages.Messages()[2].text, "Выберите строку таблицы.");
}

TEST_F(BrowserFixture, TablePrintsWithPageFootersOnEveryPage) {
    StoreMany(120);
    Open();
    Click("Распечатать таблицу");
    // The callback cancels here, so no file is written.
    EXPECT_EQ(printDialogs, 1) << "cancelled: nothing printed";

    pdf = home.File("table.pdf");
    Click("Распечатать таблицу");
    // The button is greyed while the table prints and comes back when Busy ends.
    EXPECT_FALSE(Control<QPushButton>("Распечатать таблицу")->isEnabled()) << "one printout at a time";
    WaitIdle();
    std::vector<std::string> pages;
    for (const test::PdfPage& page : test::ReadPdfPages(*pdf)) pages.push_back(page.Text());
    ASSERT_GE(pages.size(), 2u);
    // Each page must carry its own number and the true page total.
    const std::string total = std::to_string(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1) + " of " + total), std::string::npos) << pages[p];
        EXPECT_NE(pages[p].find("Фамилия И.О."), std::string::npos) << "headers on page " << p + 1;
    }
    EXPECT_NE(pages[0].find("Стрелок 120"), std::string::npos) << "newest first";
    EXPECT_NE(pages[0].find("05.09.24 14:07:33"), std::string::npos) << "a date too wide for its column is set smaller, not cut";
    // The trailing space keeps "Стрелок 10" to "Стрелок 120" from matching. The oldest row is on
    // the last page.
    EXPECT_NE(pages.back().find("Стрелок 1 "), std::string::npos);
    EXPECT_TRUE(messages.Messages().empty());
    test::PdfPageToPng(*pdf, test::TestOutputDir() + "/archive-table-page-1");
}

// On a server the browser shows what any console stored, says plainly when the server cannot be
// reached, and sends the results that waited here as it opens again.
TEST_F(BrowserFixture, OnAServerListsEveryConsolesResultsAndSaysWhenTheServerIsAway) {
    test::PgServer& server = test::PgServer::Shared();
    // Without a reachable PostgreSQL server the test is skipped, not failed.
    if (!server.Available()) GTEST_SKIP() << server.WhyNot();
    // A fresh database on the shared server, so rows from other tests do not show.
    g_settings.ArchiveServer = server.NewDatabase();
    ASSERT_EQ(StoreInArchive(test::MakeResult(3, "С другого пульта"), test::MakeExercise(), g_settings.ArchiveServer).kind,
              StoreOutcome::Stored);
    Open();
    EXPECT_EQ(Column(1), std::vector<std::string>{"С другого пульта"});
    EXPECT_TRUE(messages.Messages().empty());
    // Destroying the browser makes the next Open build a new one that reads again.
    dialog.reset();

    ASSERT_TRUE(server.Stop());
    // With the server stopped, the result is queued locally instead of stored.
    ASSERT_EQ(StoreInArchive(test::MakeResult(2, "Ждал связи"), test::MakeExercise(), g_settings.ArchiveServer).kind,
              StoreOutcome::Queued);
    Open();
    // No rows, and one error whose text begins with the server being unreachable.
    EXPECT_EQ(Grid().Model().rowCount(), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text.rfind("Сервер архива недоступен: ", 0), 0u) << messages.Messages()[0].text;
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    dialog.reset();

    ASSERT_TRUE(server.Start());
    Open();
    // On reopening, the queued result reaches the server and is listed above the older one. The
    // message count stays at 1.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Ждал связи", "С другого пульта"}));
    EXPECT_EQ(messages.Messages().size(), 1u) << "nothing more to say";
}

namespace {
// The browser on a server database of its own that holds one result, of "Сидоров".
class ServerBrowserFixture : public BrowserFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body as well.
        if (!test::PgServer::Shared().Available()) GTEST_SKIP() << test::PgServer::Shared().WhyNot();
        address = test::PgServer::Shared().NewDatabase();
        g_settings.ArchiveServer = address;
        // The fixture's single row, stored on the server through the same path the program uses.
        ASSERT_EQ(StoreInArchive(test::MakeResult(3, "Сидоров"), test::MakeExercise(), address).kind, StoreOutcome::Stored);
    }
    std::string address;
};
}  // namespace

// A server that fails a read is not a damaged file: the messages name the server, and never
// its password.
TEST_F(ServerBrowserFixture, OnAServerAFailedReadNamesTheServerNotAFile) {
    test::PgServer& server = test::PgServer::Shared();
    // The password joins the connection string so the test can check that no message repeats it.
    g_settings.ArchiveServer = address + " password=секрет";
    Open();
    ASSERT_EQ(Column(1), std::vector<std::string>{"Сидоров"});
    // A column gone from the table: the server refuses every read of the rows.
    ASSERT_TRUE(server.Exec(address, "ALTER TABLE \"Shooters\" RENAME COLUMN \"Mark\" TO \"Grade\""));
    Grid().SelectRow(0);
    // The first message comes from this click; reopening the browser below gives the second.
    Click("Показать мишень");
    dialog.reset();
    Open();
    const auto told = messages.Messages();
    ASSERT_EQ(told.size(), 2u);
    const std::string shown = WithoutPassword(g_settings.ArchiveServer);
    // The shown address still carries dbname=, so the message names the server.
    ASSERT_NE(shown.find("dbname="), std::string::npos) << shown;
    const std::string prefixes[] = {"Запись не удается прочитать: ошибка сервера архива " + shown + ".\n",
                                    "Архив прочитан не полностью: ошибка сервера архива " + shown + ".\n"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& text = told[i].text;
        EXPECT_EQ(text.rfind(prefixes[i], 0), 0u) << text;
        EXPECT_EQ(text.find("секрет"), std::string::npos) << text;
        EXPECT_EQ(told[i].icon, MsgIcon::Error);
    }
}

// Results waiting in an outbox that cannot be read are not passed over in silence: the browser
// lists the server's rows and says that the waiting ones could not be sent.
TEST_F(ServerBrowserFixture, OnAServerAnUnreadableOutboxIsTold) {
    // Outbox is created in the local archive file with only the columns Id and Name1. Reading the
    // waiting results from it fails, while the server read still succeeds.
    ASSERT_TRUE(test::RawExec(ArchivePath(), "CREATE TABLE Outbox (Id INTEGER PRIMARY KEY, Name1 TEXT);"));
    Open();
    EXPECT_EQ(Column(1), std::vector<std::string>{"Сидоров"});
    const auto told = messages.Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text.rfind("Результаты не отправлены на сервер архива.\n", 0), 0u) << told[0].text;
    EXPECT_NE(told[0].text.find("ждущие отправки"), std::string::npos) << told[0].text;
    EXPECT_EQ(told[0].icon, MsgIcon::Error);
}
