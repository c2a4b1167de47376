#pragma once
// File dialogs behind one small interface, so that tests answer them without blocking.
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace qorw {

struct FileRequest {
    bool save = false;
    std::string filter;         // as Qt writes it: "Active targets data file (*.act)"
    std::string defaultSuffix;  // added to a name typed without one ("act")
    std::string initialName;    // the name the dialog starts with
    std::string folder;         // where it starts
    // The file can only go into folder (see ChooseFileToSaveIn): the dialog keeps the user
    // there and leaves the question about replacing a file to the caller.
    bool onlyInFolder = false;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The full path chosen, or nothing on cancel.
    virtual std::optional<std::string> ChooseFile(QWidget* owner, const FileRequest& request) = 0;
};

// Qt's file dialog for the request.
std::optional<std::string> ChooseFileWithQt(QWidget* owner, const FileRequest& request);

// Asks for a new file in request.folder, where the caller's list looks for its files. A name in
// another folder is refused with a message and asked for again. targetOf turns the chosen path
// into the file to write, whose name the folder matches ignoring case; when that file exists the
// user is asked before it is replaced, and "No" asks for another name. The file to write, or
// nothing when the user gave up.
std::optional<std::string> ChooseFileToSaveIn(FileChooser& chooser, QWidget* owner, FileRequest request,
                                              const std::function<std::string(const std::string&)>& targetOf);

}  // namespace qorw
