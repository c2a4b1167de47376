#pragma once
// Qt's own dialogs (print, file, message box buttons) speak the console's language: Russian.

namespace qorw {

// Loads Qt's Russian texts into the running application; without them installed Qt stays in
// English. Call once after creating the application.
void InstallQtRussianTexts();

}  // namespace qorw
