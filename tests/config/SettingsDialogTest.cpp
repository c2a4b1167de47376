/*
 * Tests the settings dialog over a ProgramSettings record. The edits are filled from the record
 * when the dialog is built. Сохранить converts the texts back into the record and accepts, while
 * Выйти rejects and leaves the record as it was. Further checks cover accessible names taken from
 * labels, the port edit greyed during automatic search, and the server check, which runs
 * asynchronously and reports through the ServerChecked signal.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "config/SettingsDialog.h"
#include "support/PgServer.h"
#include "support/TempHome.h"

using namespace qorw;

namespace {
// Finds a button by its visible text, giving null when none matches.
QPushButton* Button(QDialog& d, const QString& text) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
// Asks the accessibility layer for the name, so names supplied through labels count as well as
// names set directly.
QString AccessibleName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
}  // namespace

TEST(SettingsDialog, ShowsTheRecordAndSavesPlainConversions) {
    ProgramSettings s = DefaultSettings();
    s.LastExerciseName = "/ex/a.exc";
    s.FlagAutoFindPort = 1;
    s.SerialPort = 4;
    // The second argument is the total shot count shown in the totalShots label.
    CDialogSettings d(s, 1234);
    EXPECT_EQ(d.windowTitle(), "Настройки");
    d.adjustSize();
    d.grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "settings-dialog.png"));
    EXPECT_EQ(d.postShootTime->text(), "100");
    EXPECT_EQ(d.traceLength->text(), "1000");
    EXPECT_EQ(d.port->text(), "4");
    EXPECT_EQ(d.findChild<QLabel*>("totalShots")->text(), "1234");
    EXPECT_FALSE(d.port->isEnabled()) << "automatic search greys the port from the start";
    EXPECT_FALSE(d.comLabel->isEnabled());
    d.autoFindPort->setChecked(false);
    EXPECT_TRUE(d.port->isEnabled());
    EXPECT_TRUE(d.portLabel->isEnabled());

    // A blank port converts to 0, and LastExerciseName, which has no edit here, must pass through
    // unchanged.
    d.port->setText("");
    d.roundGun->setText("7");
    d.autoLoad->setChecked(true);
    Button(d, "Сохранить")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.SerialPort, 0) << "a blank port is 0";
    EXPECT_EQ(s.RoundGun, 7u);
    EXPECT_EQ(s.AutoLoadExercise, 1u);
    EXPECT_EQ(s.FlagAutoFindPort, 0u);
    EXPECT_EQ(s.LastExerciseName, "/ex/a.exc");
}

TEST(SettingsDialog, LeavingChangesNothing) {
    ProgramSettings s = DefaultSettings();
    // The formatted text taken before editing serves as a comparison for the whole record.
    const std::string before = FormatSettings(s);
    CDialogSettings d(s, 0);
    d.roundGun->setText("9");
    d.defaultPrinter->setChecked(true);
    Button(d, "Выйти")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(FormatSettings(s), before);
}

// Assistive technology finds every edit by the text of its own label, each name once.
TEST(SettingsDialog, EveryEditIsNamedByItsOwnLabel) {
    ProgramSettings s = DefaultSettings();
    CDialogSettings d(s, 0);
    // Each label text must name exactly one edit, the one beside it.
    const std::pair<const char*, QLineEdit*> cases[] = {
        {"Интервал \"срыва курка\", мс", d.postShootTime},
        {"Длина траектории прицеливания, мс", d.traceLength},
        {"Толщина траектории прицеливания", d.traceWidth},
        {"Усреднение точки прицеливания", d.roundGun},
        {"Интервал обновления:", d.redrawInterval},
        {"Номер последовательного порта: ", d.port},
    };
    for (auto [name, edit] : cases) {
        std::vector<QLineEdit*> found;
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            if (AccessibleName(e) == QString::fromUtf8(name)) found.push_back(e);
        EXPECT_EQ(found, std::vector<QLineEdit*>{edit}) << name;
    }
    // Each checkbox must be named by its own text.
    for (QCheckBox* box : d.findChildren<QCheckBox*>()) EXPECT_EQ(AccessibleName(box), box->text());
}

// "Проверить" connects to the address as typed and says what it found; "Сохранить" keeps the
// address (the file gets it without a password).
TEST(SettingsDialog, CheckSaysWhatTheServerAddressLeadsTo) {
    test::PgServer& server = test::PgServer::Shared();
    // The test is skipped when the shared test server is unavailable.
    if (!server.Available()) GTEST_SKIP() << server.WhyNot();
    qorw::test::TempHome home;
    const std::string address = server.NewDatabase();
    ProgramSettings s = DefaultSettings();
    CDialogSettings d(s, 0);
    EXPECT_EQ(AccessibleName(d.archiveServer), "Сервер архива:");
    // Types an address, clicks Проверить and waits up to 30 s for ServerChecked; the button stays
    // disabled while the check runs.
    const auto check = [&d](const std::string& typed) {
        d.archiveServer->setText(QString::fromStdString(typed));
        QSignalSpy answered(&d, &CDialogSettings::ServerChecked);
        Button(d, "Проверить")->click();
        EXPECT_FALSE(d.checkServer->isEnabled()) << "one check at a time";
        EXPECT_TRUE(answered.wait(30000));
        EXPECT_TRUE(d.checkServer->isEnabled());
        return d.serverState->text().toStdString();
    };
    const std::string found = check(address);
    EXPECT_NE(found.find("Соединение установлено: PostgreSQL"), std::string::npos) << found;
    EXPECT_NE(found.find("записей в архиве: 0"), std::string::npos) << found;
    // A database name that does not exist is reported as an unreachable server.
    const std::string away = check(address + "_none");
    EXPECT_NE(away.find("Сервер архива недоступен"), std::string::npos) << away;
    // An empty address means the archive file in the program folder.
    const std::string file = check("");
    EXPECT_NE(file.find("Архив в файле " + home.File("Qorw.db")), std::string::npos) << file;
    // Trailing junk makes the connection string malformed, and the message carries detail after
    // the colon.
    const std::string malformed = check(address + " password=secret junk");
    EXPECT_NE(malformed.find("Сервер архива недоступен: "), std::string::npos) << malformed;
    Button(d, "Сохранить")->click();
    EXPECT_EQ(s.ArchiveServer, address + " password=secret junk") << "kept as typed, for the user to mend";
    // FormatSettings leaves the password out of the text it writes.
    EXPECT_EQ(FormatSettings(s).find("secret"), std::string::npos);

    // Blanks around the address are trimmed on save, but the password stays in the record.
    d.archiveServer->setText(QString::fromStdString(" " + address + " password=secret "));
    Button(d, "Сохранить")->click();
    EXPECT_EQ(s.ArchiveServer, address + " password=secret") << "the console uses what was typed";
    EXPECT_EQ(FormatSettings(s).find("secret"), std::string::npos);
}
