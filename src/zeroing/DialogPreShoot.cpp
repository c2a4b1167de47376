/*
 * Builds and drives the zeroing dialog's form: target radios, a list of target types, five
 * direction buttons, channel radios, a status label and the save and exit buttons. Each change
 * goes to session_, and RefreshStatus then redraws the target captions and the status from it. The
 * save buttons stay off until EnableSaving sets savingReady_, and SetControlsEnabled turns the
 * form off for a series and back on afterwards. Every close passes through closeEvent, where
 * closing_ says whether a button already saved or restored; otherwise the session's backup is
 * restored.
 */
#include "zeroing/DialogPreShoot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/ProgramFolder.h"
#include "link/LinkState.h"
#include "platform/MessageSink.h"
#include "targets/TargetType.h"
#include "ui/FontMapping.h"
#include "zeroing/DialogControls.h"
#include "zeroing/DialogEditCoeffs.h"
#include "zeroing/ZeroingDialogs.h"

namespace qorw {

namespace {

// Offered as the name in the save dialog while the session has no file name.
const char* const kAskName = "Введите название пристрелки";

QGroupBox* Group(const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setAccessibleName(caption);
    return group;
}

}  // namespace

CDialogPreShoot::CDialogPreShoot(QWidget* workspace, ZeroingDialogs* dialogs, QWidget* parent)
    : QDialog(parent), workspace_(workspace), dialogs_(dialogs) {
    // Without injected dialogs, the dialog owns a ZeroingDialogs of its own, kept alive by
    // ownDialogs_ for as long as dialogs_ points at it.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<ZeroingDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    InstallFontSubstitutions();  // the coefficient view asks for Courier New
    setWindowTitle(QStringLiteral("Пристрелка"));
    setAccessibleName(windowTitle());
    setModal(false);
    BuildForm();
    // These stay off until savingReady_ is set; EnableSaving turns them on.
    saveToFile_->setEnabled(false);
    saveAndClose_->setEnabled(false);
    // Checks the first target's radio, picks channel 1 and draws the first status, so this must
    // follow BuildForm, which creates those widgets.
    SelectTarget(0);
    SetFileName({});
}

CDialogPreShoot::~CDialogPreShoot() { CloseSeriesWindows(); }

void CDialogPreShoot::BuildForm() {
    auto* layout = new QVBoxLayout(this);

    QGroupBox* targetGroup = Group(QStringLiteral("1) Выберите мишень для пристрелки"), this);
    auto* targetRows = new QVBoxLayout(targetGroup);
    for (int t = 0; t < kZeroingTargets; ++t) {
        // The radios get no text here; RefreshStatus writes each caption, with its modified mark.
        targets_[t] = new QRadioButton(targetGroup);
        targetRows->addWidget(targets_[t]);
        connect(targets_[t], &QRadioButton::toggled, this, [this, t](bool checked) {
            if (checked) SelectTarget(t);
        });
    }
    layout->addWidget(targetGroup);

    types_ = new QListWidget(this);
    // Entry 0 of g_targetTypes is left out, so list rows start at type 1; SelectedType does the
    // mapping.
    for (size_t i = 1; i < g_targetTypes.size(); ++i) types_->addItem(QString::fromStdString(g_targetTypes[i]));
    types_->setCurrentRow(0);
    types_->setMaximumHeight(6 * types_->fontMetrics().height());
    layout->addWidget(BuddyLabel(QStringLiteral("2) Выберите тип мишени"), types_, this));
    layout->addWidget(types_);

    // The buttons stand where the shooter aims: the edges around the centre.
    QGroupBox* directionGroup = Group(QStringLiteral("3) Выберите направление пристрелки"), this);
    auto* cross = new QGridLayout(directionGroup);
    static const char* const kDirections[5] = {"Центр мишени", "Левый край", "Правый край", "Верхний край",
                                               "Нижний край"};
    // Grid row and column for each button in kDirections order: centre in the middle, left and
    // right beside it, top above and bottom below.
    static const int kCell[5][2] = {{1, 1}, {1, 0}, {1, 2}, {0, 1}, {2, 1}};
    for (int i = 0; i < 5; ++i) {
        directions_[i] = CaptionedButton(QString::fromUtf8(kDirections[i]), directionGroup);
        cross->addWidget(directions_[i], kCell[i][0], kCell[i][1]);
        // Directions are numbered from 1 in kDirections order, so the centre is 1 and the bottom
        // edge is 5.
        connect(directions_[i], &QPushButton::clicked, this, [this, i] { RunSeries(ZeroDirection(i + 1)); });
    }
    // Tab goes centre, left, right, top, bottom: the order of the direction numbers.
    for (int i = 1; i < 5; ++i) setTabOrder(directions_[i - 1], directions_[i]);
    layout->addWidget(directionGroup);

    QGroupBox* channelGroup = Group(QStringLiteral("Канал (только для ЗЛР-4):"), this);
    auto* channelRow = new QHBoxLayout(channelGroup);
    // Ids 0 and 1 are the channel indices. idClicked fires only on a click, so setChecked from
    // SelectChannel does not call back.
    channelGroup_ = new QButtonGroup(this);
    for (int c = 0; c < 2; ++c) {
        channels_[c] = new QRadioButton(QString::number(c + 1), channelGroup);
        channels_[c]->setAccessibleName(channels_[c]->text());
        channelGroup_->addButton(channels_[c], c);
        channelRow->addWidget(channels_[c]);
    }
    channels_[0]->setChecked(true);
    connect(channelGroup_, &QButtonGroup::idClicked, this, [this](int id) { SelectChannel(id); });
    layout->addWidget(channelGroup);

    showCoefficients_ = new QCheckBox(QStringLiteral("Показывать коэффициенты"), this);
    showCoefficients_->setAccessibleName(showCoefficients_->text());
    connect(showCoefficients_, &QCheckBox::toggled, this, [this] { RefreshStatus(); });
    layout->addWidget(showCoefficients_);
    edit_ = CaptionedButton(QStringLiteral("Редактировать коэфф."), this);
    connect(edit_, &QPushButton::clicked, this, &CDialogPreShoot::EditCoefficients);
    layout->addWidget(edit_);
    reset_ = CaptionedButton(QStringLiteral("Сбросить пристрелку"), this);
    reset_->hide();  // kept for service work; the coefficient editor resets too
    connect(reset_, &QPushButton::clicked, this, &CDialogPreShoot::ResetTarget);
    layout->addWidget(reset_);

    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setAccessibleName(QStringLiteral("Состояние пристрелки"));
    QFont mono(QStringLiteral("Courier New"), font().pointSize());
    // Room for the widest of the texts, so the dialog does not jump as they change.
    const QFontMetrics metrics(mono);
    // The width comes from the third line of the default record's coefficient text plus 8 pixels,
    // and the height is five lines.
    status_->setMinimumSize(metrics.horizontalAdvance(QString::fromStdString(CoefficientText(ZeroingCoeffs{}))
                                                          .section('\n', 2, 2)) +
                                8,
                            5 * metrics.lineSpacing());
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    fileLine_ = new QLabel(this);
    fileLine_->setTextFormat(Qt::PlainText);
    layout->addWidget(fileLine_);

    auto* bottom = new QHBoxLayout;
    saveToFile_ = CaptionedButton(QStringLiteral("Сохранить в файл"), this);
    saveAndClose_ = CaptionedButton(QStringLiteral("Сохранить и выйти"), this);
    closeWithoutSaving_ = CaptionedButton(QStringLiteral("Выход без сохранения"), this);
    for (QPushButton* b : {saveToFile_, saveAndClose_, closeWithoutSaving_}) bottom->addWidget(b);
    connect(saveToFile_, &QPushButton::clicked, this, &CDialogPreShoot::SaveToFile);
    connect(saveAndClose_, &QPushButton::clicked, this, &CDialogPreShoot::SaveAndClose);
    connect(closeWithoutSaving_, &QPushButton::clicked, this, &CDialogPreShoot::CloseWithoutSaving);
    layout->addLayout(bottom);
}

void CDialogPreShoot::SetFileName(const std::string& name) {
    session_.SetFileName(name);
    fileLine_->setText(QString::fromStdString(FileLineText(name)));
    fileLine_->setAccessibleName(fileLine_->text());
}

int CDialogPreShoot::SelectedType() const {
    // currentRow is -1 with no selection and is then taken as row 0. Rows 0, 1, 2 and 4 give types
    // 1, 2, 3 and 5, and row 3 gives 3, as row 2 does.
    const int row = std::max(0, types_->currentRow());
    // The second list entry (No. 8 at half size) zeroes on the full-size face: the marks must
    // sit at the sheet's edges.
    return row == 3 ? 3 : row + 1;
}

QString CDialogPreShoot::StatusText() const { return status_->text(); }

void CDialogPreShoot::SelectTarget(int target) {
    // target_ is set first, so the nested SelectTarget call that the toggle brings sees the same
    // target.
    target_ = target;
    targets_[target]->setChecked(true);  // toggles back into here once, with nothing left to do
    // A one-channel target zeroes channel 1 only; the copies follow whenever the channel does.
    SelectChannel(0);
    // The channel radios are usable only outside a series and only when this target's link state
    // is kLinkExtendedTwo.
    for (QRadioButton* c : channels_) c->setEnabled(!inSeries_ && g_linkState[target] == kLinkExtendedTwo);
}

void CDialogPreShoot::SelectChannel(int channel) {
    // The session is told only of a real change. The radio is then set from the session's channel,
    // so the buttons show what the session holds.
    if (channel != session_.Channel()) session_.SelectChannel(channel);
    channels_[session_.Channel()]->setChecked(true);
    RefreshStatus();
}

void CDialogPreShoot::ShowStatus(const std::string& text, const QFont& font) {
    status_->setFont(font);
    status_->setText(QString::fromStdString(text));
    // The accessible description mirrors the status text, so a screen reader reads the current
    // status.
    status_->setAccessibleDescription(status_->text());
}

void CDialogPreShoot::RefreshStatus() {
    const int channel = session_.Channel();
    for (int t = 0; t < kZeroingTargets; ++t) {
        // The captions mark the targets that the session reports as modified on the current
        // channel.
        const QString caption = session_.Modified(t, channel) ? QStringLiteral("Мишень %1 (изм.)").arg(t + 1)
                                                              : QStringLiteral("Мишень %1").arg(t + 1);
        targets_[t]->setText(caption);
        targets_[t]->setAccessibleName(caption);
    }
    // The coefficient view shows this target's live record for the current channel in Courier New;
    // otherwise the summary of the session's done bits is shown in the dialog font.
    if (showCoefficients_->isChecked())
        ShowStatus(CoefficientText(g_zeroingTable[target_][channel]),
                   QFont(QStringLiteral("Courier New"), font().pointSize()));
    else
        ShowStatus(SummaryText(target_, session_.DoneBits(target_)), font());
}

void CDialogPreShoot::SetControlsEnabled(bool enabled) {
    // During a series nothing may change what it works on: only Space and Escape count.
    for (QRadioButton* r : targets_) r->setEnabled(enabled);
    types_->setEnabled(enabled);
    for (QPushButton* b : directions_) b->setEnabled(enabled);
    for (QRadioButton* c : channels_) c->setEnabled(enabled && g_linkState[target_] == kLinkExtendedTwo);
    for (QWidget* w : std::initializer_list<QWidget*>{showCoefficients_, edit_, reset_, closeWithoutSaving_})
        w->setEnabled(enabled);
    // The save buttons come back only when the form is enabled and a series, reset or editor OK
    // has made saving ready.
    const bool saving = enabled && savingReady_;
    saveToFile_->setEnabled(saving);
    saveAndClose_->setEnabled(saving);
}

void CDialogPreShoot::EnableSaving() {
    savingReady_ = true;
    // During a series the buttons stay off, and SetControlsEnabled(true) turns them on afterwards
    // because savingReady_ is now set.
    saveToFile_->setEnabled(!inSeries_);
    saveAndClose_->setEnabled(!inSeries_);
}

void CDialogPreShoot::EditCoefficients() {
    CDialogEditCoeffs editor(session_.FileName(), target_, this);
    // The editor runs modally through dialogs_, so the injected ZeroingDialogs decides how it is
    // shown.
    const bool ok = dialogs_->RunModal(editor) == QDialog::Accepted;
    // OK put its records into the live table; a file chosen in it was loaded even on cancel.
    session_.RefreshWorking();
    if (ok) {
        // OK may have changed any target, so all of them are marked modified.
        session_.MarkAllModified();
        EnableSaving();
    }
    RefreshStatus();
}

void CDialogPreShoot::ResetTarget() {
    session_.Reset(target_);
    RefreshStatus();
    // This runs after RefreshStatus, so the reset text replaces the status it drew while the
    // captions keep their new marks.
    ShowStatus(ResetText(target_), font());
    EnableSaving();
}

void CDialogPreShoot::SaveToFile() {
    // When no file is set, kAskName is offered as the name.
    const std::string initial = session_.FileName().empty() ? kAskName : session_.FileName();
    const auto path = dialogs_->SaveZeroingFile(this, initial, ProgramFolder());
    // A cancelled save dialog returns nothing and leaves everything as it was.
    if (!path) return;
    if (!session_.Save(*path)) ShowMessage(SaveFailedText(*path), "Ошибка", MsgIcon::Warning);
    RefreshStatus();
}

void CDialogPreShoot::SaveAndClose() {
    // A name is asked for only when the session has none, and cancelling keeps the dialog open.
    if (session_.FileName().empty()) {
        const auto path = dialogs_->SaveZeroingFile(this, kAskName, ProgramFolder());
        if (!path) return;
        SetFileName(*path);
    }
    if (!session_.Save(session_.FilePath())) {
        // The records stay marked and the dialog open: nothing computed is lost.
        ShowMessage(SaveFailedText(session_.FilePath()), "Ошибка", MsgIcon::Warning);
        RefreshStatus();
        return;
    }
    // closing_ is set first, so closeEvent does not restore the backup over what was just saved.
    closing_ = true;
    close();
}

void CDialogPreShoot::CloseWithoutSaving() {
    // The backup is restored here and closing_ is set, so closeEvent does not restore it a second
    // time.
    session_.RestoreBackup();
    closing_ = true;
    close();
}

void CDialogPreShoot::reject() {
    // Goes through close() and therefore through closeEvent; during a series nothing happens.
    if (!inSeries_) close();
}

void CDialogPreShoot::closeEvent(QCloseEvent* event) {
    if (inSeries_) {  // a series ends by Space or Escape only
        event->ignore();
        return;
    }
    // Only a close that the save or exit buttons did not start restores the backup.
    if (!closing_) session_.RestoreBackup();  // the close box: as "Выход без сохранения"
    closing_ = true;
    CloseSeriesWindows();
    event->accept();
    // Emitted only after the series windows are closed.
    emit Closed();
}

void CDialogPreShoot::keyPressEvent(QKeyEvent* event) {
    // Escape would close the dialog and throw away the series' results; the keys of the series
    // are read from the key table, never as widget input.
    switch (event->key()) {
        case Qt::Key_Escape:
            // Escape is swallowed always, whether a series is running or not.
            event->accept();
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F12:
            // Outside a series these keys reach QDialog's default handling.
            if (inSeries_) {
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace qorw
