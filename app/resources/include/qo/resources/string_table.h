#pragma once
// The program's string table: every user-visible text that code takes by number. The English
// source texts live in string_table.cpp; the translations in translations/*.ts, compiled into
// the program at build time. LoadString looks a text up through Qt's translation machinery,
// so that installing another language (InstallLanguage) changes what it returns.
#include <QString>
#include <span>

namespace qo::resources {

// Translation context of the table; each entry's disambiguation is its number as text.
inline constexpr char kStringTableContext[] = "StringTable";

struct StringTableEntry {
  int id;
  struct {
    const char* source;  // English source text
    const char* number;  // the id as text, the entry's translation key
  } text;
};

// Every entry, sorted by id.
std::span<const StringTableEntry> StringTable();

// The text of id in the current language; an empty text when the table has no such id.
QString LoadString(int id);
bool HasString(int id);

}  // namespace qo::resources
