#pragma once
// The dialogs the zeroing dialog opens on its own, behind one small interface so that tests
// answer them without blocking. The defaults are the Qt save dialog and the coefficient editor;
// the main frame's dialogs (FrameDialogs) are these too.
#include <optional>
#include <string>

class QWidget;

namespace qorw {

class ZeroingDialogs {
public:
    virtual ~ZeroingDialogs() = default;
    // Full path chosen for a zeroing file (filter "Файлы пристрелки (*.pr)", default extension
    // "pr"), or nothing on cancel.
    virtual std::optional<std::string> SaveZeroingFile(QWidget* owner, const std::string& initialName,
                                                       const std::string& folder);
    // The coefficient editor, modal; true on its OK.
    virtual bool EditCoefficients(QWidget* owner, const std::string& fileName, int target);
};

}  // namespace qorw
