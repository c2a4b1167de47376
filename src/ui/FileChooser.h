#pragma once
// File dialogs behind one small interface, so that tests answer them without blocking.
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
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The full path chosen, or nothing on cancel.
    virtual std::optional<std::string> ChooseFile(QWidget* owner, const FileRequest& request) = 0;
};

// Qt's file dialog for the request.
std::optional<std::string> ChooseFileWithQt(QWidget* owner, const FileRequest& request);

}  // namespace qorw
