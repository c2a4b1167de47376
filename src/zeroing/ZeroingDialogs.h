#pragma once
// The dialogs the zeroing dialog opens on its own, behind one small interface so that tests answer
// them without blocking: the Qt save dialog, and modal dialogs run through RunModal (the
// coefficient editor). The main frame's dialogs (FrameDialogs) are these too.
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace qorw {

class ZeroingDialogs {
public:
    virtual ~ZeroingDialogs() = default;
    // Full path chosen for a zeroing file (filter "Файлы пристрелки (*.pr)", default extension
    // "pr"), or nothing on cancel.
    virtual std::optional<std::string> SaveZeroingFile(QWidget* owner, const std::string& initialName,
                                                       const std::string& folder);
    // A modal dialog: its result code.
    virtual int RunModal(QDialog& dialog);
};

}  // namespace qorw
