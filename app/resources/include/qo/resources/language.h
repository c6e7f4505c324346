#pragma once
// The user-interface languages of the program: English is built in (the source texts), the
// others are translations compiled into the program. Installing one changes what LoadString
// and every tr() text return from then on.
#include <QString>

namespace qo::resources {

inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageSimplifiedChinese = 1;

// Makes index the current language, Qt's own texts (the standard dialog buttons) with it;
// any index without a translation means English.
// False when the translation could not be loaded (English is then in force).
bool InstallLanguage(int index);
// The index of the language in force.
int InstalledLanguage();
// The compiled translation's resource path for index, or "" for English.
QString TranslationResource(int index);
// Qt's own translation file for index (installed with the system's Qt), or "" for English.
QString QtTranslationFile(int index);

}  // namespace qo::resources
