#pragma once
// "Запись и печать": the instructor enters or corrects the shooter, group, comment and grade of
// a result before it is printed or stored in the archive. The shooter box offers the shooters
// of the group typed in the group box, read again whenever the shooter box takes the focus.
#include <QDialog>
#include <string>

#include "engine/ShooterResult.h"
#include "targets/ResultPrinting.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorw {

class CQorPrint : public QDialog {
    Q_OBJECT
public:
    // result: the result whose texts the boxes show, or null (the current time is shown then);
    // secondShooter: the state of "Второй стрелок", kept by the caller between openings.
    CQorPrint(int targetIndex, const ShooterResult* result, bool secondShooter, QWidget* parent = nullptr);

    // What was taken from the boxes on OK.
    struct Entry {
        std::string group, shooter, comment;
        int grade = 0;
    };
    const Entry& Entered() const { return entry_; }
    // Changes with the check box at once, whether the dialog ends with OK or not.
    bool SecondShooter() const { return secondShooter_; }
    // Writes the entered group, shooter, comment and grade into a result.
    void CopyInto(ShooterResult& result) const;

    // Prints `result`; with copyDialogFields the entered texts go into it first.
    int PrintResult(const ExerciseDescription& exercise, ShooterResult* result, bool useDefaultPrinter,
                    bool copyDialogFields, const PrinterChooser& choose);

    QLabel* date = nullptr;
    QLabel* time = nullptr;
    QComboBox* group = nullptr;
    QComboBox* shooter = nullptr;
    QComboBox* comment = nullptr;
    QLineEdit* grade = nullptr;
    QCheckBox* second = nullptr;
    QCheckBox* analysis = nullptr;  // "Анализ выстрелов": the hold analysis page after the result's
    QPushButton* ok = nullptr;
    QPushButton* exit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefillShooters();
    void Confirm();

    Entry entry_;
    bool secondShooter_;
};

}  // namespace qorw
