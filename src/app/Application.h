#pragma once
// What the console does around its windows: program folder, locale, start-up data.
#include <string>

namespace qorw {

// Qt sets the process locale from the environment when the application object is created;
// the console's files are written and scanned with the C library's number formats, which must
// never follow the user's locale. Call right after creating the application object.
void RestoreNumericLocale();

// Start-up data of the program folder: settings over their defaults, zeroing table, target
// types, sounds, the working description, and the shot counter.
void LoadStartupData();

}  // namespace qorw
