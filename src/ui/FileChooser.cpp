/*
 * Runs Qt's file dialog for a FileRequest. For saves confined to one folder, it loops until the
 * user picks a name there whose target file is new or whose replacement the user approves. Folders
 * are compared after normalizing, so trailing slashes, dot segments and symlinks do not cause
 * false refusals.
 */
#include "ui/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <filesystem>

#include "platform/MessageSink.h"

namespace fs = std::filesystem;

namespace qorw {

namespace {

// Resolves the part of the path that exists, and keeps the raw text on error. Trailing slashes are
// cut except a lone root: "/data/out/" becomes "/data/out", while "/" stays.
std::string Normal(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) p = fs::path(folder);
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::optional<std::string> ChooseFileWithQt(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, QString(), QString::fromStdString(request.folder), QString::fromStdString(request.filter));
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (request.onlyInFolder) {
        // Qt's own dialog, whose folder can be held: a platform's dialog would let the user go
        // anywhere. Its question about replacing sees only exact names; the caller asks instead.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QString folder = QString::fromStdString(request.folder);
        // Each time the user enters another directory, the dialog is sent back to the requested
        // folder. Capturing the dialog by reference holds because the connection's context is the
        // dialog itself.
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, folder](const QString& entered) {
            if (QDir(entered) != QDir(folder)) dialog.setDirectory(folder);
        });
    }
    if (!request.defaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> ChooseFileToSaveIn(FileChooser& chooser, QWidget* owner, FileRequest request,
                                              const std::function<std::string(const std::string&)>& targetOf) {
    request.save = true;
    request.onlyInFolder = true;
    const std::string folder = Normal(request.folder);
    for (;;) {
        const std::optional<std::string> chosen = chooser.ChooseFile(owner, request);
        if (!chosen) return std::nullopt;
        // The returned path is checked again, because the dialog's result is not trusted to lie in
        // the folder.
        if (Normal(fs::path(*chosen).parent_path().string()) != folder) {
            ShowMessage("Файл можно сохранить только в папке\n" + request.folder, kAppTitle, MsgIcon::Warning);
            continue;
        }
        const std::string target = targetOf(*chosen);
        std::error_code ec;
        // An error from exists counts as absent, so no question is asked. Answering anything but
        // Yes reopens the dialog rather than giving up.
        if (fs::exists(target, ec) &&
            ShowMessage("Файл " + fs::path(target).filename().string() + " уже существует.\nЗаменить его?", kAppTitle,
                        MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
            continue;
        return target;
    }
}

}  // namespace qorw
