#pragma once

class QCoreApplication;

// The English texts' plural forms ("1 second", "2 seconds"). Qt's translation
// machinery picks the form for a count (tr() with %n) from a translation of
// the English texts into English that holds only their plural forms
// (translations/farlook_en.ts). main() installs it, and so does every test
// main, so a count reads the same in tests as in the app. A new counted text
// joins the file with `cmake --build build --target update_translations`,
// its two forms then written by hand; the plural_forms test fails until they
// are.
namespace EnglishPlurals
{

// Installs that translation on `app` for its whole run; false, and the
// texts read as written, when the build has none.
bool install(QCoreApplication &app);

} // namespace EnglishPlurals
