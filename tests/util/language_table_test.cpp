/*
 * These tests look up interface texts in three steps: built-in defaults, a language file laid over
 * them through CLangMag, and the parsing rules of LanguageFileText on plain strings. The last test
 * covers which files the profile reader refuses. Files are written into a TempFolder made by each
 * test that needs one, so the tests share only the two constant tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "lang_table.h"
#include "profile.h"
#include "temp_folder.h"

namespace qo::util {
namespace {

using testing::TempFolder;

// Parallel to kDefaults: the key at an index belongs to the default at the same index. Both hold 8
// entries, the bound of the loop in DefaultsWithoutAFile, so extend all three together.
const char* const kKeys[] = {"IDS_ConnServr_DevConn",  "IDS_ConnServr_QoServer", "IDS_ConnServr_Local",
                             "IDS_ConnServr_Remote",   "IDS_ConnServr_DeviceIP", "IDS_ConnServr_Demo",
                             "IDS_ConnServr_Connect",  "IDS_ConnServr_Cancel"};
const char* const kDefaults[] = {"Device & Connection", "QoStreams QoServer", "Localhost", "Remote",
                                 "Device IP:",          "Demo",               "Connect",   "Cancel"};

TEST(LanguageTable, DefaultsWithoutAFile) {
  CLangMag table;
  TempFolder folder;
  // An empty path, a missing file and a folder must all act like no file at all, and an unknown
  // key then gives an empty text.
  for (const std::string& file : {std::string(), folder.File("missing.lng"), folder.Path()}) {
    table.SetLanguageFile(file);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table.GetString(kKeys[i]), kDefaults[i]) << file;
    EXPECT_EQ(table.GetString("IDS_Unknown"), "");
  }
}

// The file is laid over the defaults key by key: only keys with a value in the chosen section
// change, and keys unknown to the defaults can be added. The doubled backslash in the source puts
// a backslash and an n into the file, and the lookup turns the pair into a line break.
TEST(LanguageTable, TheLanguagesSectionReplacesDefaults) {
  TempFolder folder;
  CLangMag table;
  table.SetLanguageFile(folder.Write("QoAPI-HardwareCheck.lng",
                                     "[Language2]\n"
                                     "IDS_ConnServr_Connect=Wrong section\n"
                                     "[Language3]\n"
                                     "IDS_ConnServr_Connect=Verbinden\n"
                                     "IDS_ConnServr_Demo=\n"
                                     "IDS_ConnServr_Remote=Entfernt\\nServer\n"
                                     "IDS_Extra=Nur in der Datei\n"));
  table.SetLanguage(3);
  EXPECT_EQ(table.GetString("IDS_ConnServr_Connect"), "Verbinden");
  EXPECT_EQ(table.GetString("IDS_ConnServr_Remote"), "Entfernt\nServer");
  // An empty value cannot replace a default.
  EXPECT_EQ(table.GetString("IDS_ConnServr_Demo"), "Demo");
  EXPECT_EQ(table.GetString("IDS_ConnServr_Cancel"), "Cancel");
  EXPECT_EQ(table.GetString("IDS_Extra"), "Nur in der Datei");

  // Switching needs no second SetLanguageFile. Language 4 has no section, so the lookup falls back
  // to the default and not to the text of language 2 or 3.
  table.SetLanguage(2);
  EXPECT_EQ(table.GetString("IDS_ConnServr_Connect"), "Wrong section");
  table.SetLanguage(4);
  EXPECT_EQ(table.GetString("IDS_ConnServr_Connect"), "Connect");
}

TEST(LanguageTable, LanguageZeroUntilSetAndFileReadOnEveryCall) {
  TempFolder folder;
  const std::string file = folder.Write("texts.lng", "[Language0]\nIDS_ConnServr_Cancel=Abbrechen\n");
  CLangMag table;
  table.SetLanguageFile(file);
  EXPECT_EQ(table.GetString("IDS_ConnServr_Cancel"), "Abbrechen");
  // Same name and same table, with no setter called in between: a cached text would still read
  // "Abbrechen".
  folder.Write("texts.lng", "[Language0]\nIDS_ConnServr_Cancel=Annuler\n");
  EXPECT_EQ(table.GetString("IDS_ConnServr_Cancel"), "Annuler");
}

// Calls the parser directly, so no defaults step in: a key that is not found gives "" here, where
// the table would give "Demo".
TEST(LanguageTable, FileValueRules) {
  struct Case {
    const char* name;
    const char* content;
    const char* value;
  };
  const Case cases[] = {
      {"names without case, blanks trimmed", "[ language5 ]\r\n  ids_connservr_demo  =  Vorf\xC3\xBChren  \r\n",
       "Vorf\xC3\xBChren"},
      {"first match wins", "[Language5]\nIDS_ConnServr_Demo=One\nIDS_ConnServr_Demo=Two\n", "One"},
      {"a later section of the same name", "[Language5]\nX=1\n[Other]\nIDS_ConnServr_Demo=No\n[LANGUAGE5]\n"
       "IDS_ConnServr_Demo=Later\n", "Later"},
      {"comments and lines without '='", "; IDS_ConnServr_Demo=No\n[Language5]\n#IDS_ConnServr_Demo=No\nnoise\n"
       "IDS_ConnServr_Demo=Yes\n", "Yes"},
      {"byte order mark", "\xEF\xBB\xBF[Language5]\nIDS_ConnServr_Demo=Marked\n", "Marked"},
      {"keys before any section", "IDS_ConnServr_Demo=Outside\n", ""},
      {"an unclosed section", "[Language5\nIDS_ConnServr_Demo=Open\n", ""},
      {"'=' in the value", "[Language5]\nIDS_ConnServr_Demo=a=b\n", "a=b"},
      {"a backslash without n", "[Language5]\nIDS_ConnServr_Demo=C:\\\\dir\\n\\\n", "C:\\\\dir\n\\"},
      {"no final line break", "[Language5]\nIDS_ConnServr_Demo=Last", "Last"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFileText(c.content, 5, "IDS_ConnServr_Demo"), c.value) << c.name;
  }
}

// The limit of 1023 counts characters and not bytes. The 1100 three-byte characters are cut to
// 1023, which is 3069 bytes; a limit in bytes would have kept only 341 of them.
TEST(LanguageTable, LongValuesAreCutToWholeCharacters) {
  const std::string ascii(2000, 'a');
  EXPECT_EQ(LanguageFileText("[Language1]\nK=" + ascii + "\n", 1, "K"), std::string(1023, 'a'));
  std::string wide;
  for (int i = 0; i < 1100; ++i) wide += "\xE4\xB8\xAD";  // one CJK character, three bytes
  EXPECT_EQ(LanguageFileText("[Language1]\nK=" + wide + "\n", 1, "K"), wide.substr(0, 3 * 1023));
}

// The big file exceeds the limit by the 16 bytes of its first two lines. Those lines are the same
// as in the small file, which is read, so size alone makes the difference. /dev/zero never ends,
// so a reader that went on to the end of the file would not return.
TEST(ProfileFile, OversizedAndSpecialFilesAreNotRead) {
  TempFolder folder;
  const std::string big = folder.Write("big.conf", "[General]\nKey=v\n" + std::string(kMaxProfileFileSize, ';'));
  EXPECT_FALSE(ReadProfileFile(big).has_value());
  EXPECT_FALSE(ReadProfileFile(folder.Path()).has_value());
  EXPECT_FALSE(ReadProfileFile("/dev/zero").has_value());
  const std::string small = folder.Write("small.conf", "[General]\nKey=v\n");
  EXPECT_EQ(ReadProfileString(small, "general", "KEY"), "v");
}

}  // namespace
}  // namespace qo::util
