/*
 * Checks how versions are formatted and ordered, and how a card type's minimum versions decide
 * whether a module is accepted. Formatting and comparison are tested on CVer alone first, since
 * the validity checks depend on that ordering. The table test then ties the lookup functions, the
 * card type list and the table index together, so a card type added in one place but not the
 * others makes it fail.
 */
#include "qo/model/module_version.h"

#include <gtest/gtest.h>

#include "qo/model/card_types.h"

namespace qo::model {
namespace {

TEST(ModuleVersion, ToStringModes) {
  const CVer v(1, 1, 124, 9);
  // Mode 0 leaves out the fourth part, and modes 1 to 3 differ only in their separator. A mode
  // outside 0 to 6 gives an empty string.
  const std::pair<int, const char*> cases[] = {
      {0, "v1.1b124"}, {1, "1 1 124 9"}, {2, "1,1,124,9"}, {3, "1.1.124.9"},
      {4, "v1.1b124 9"}, {5, "v1"},      {6, "MP01"},      {7, ""},
      {-1, ""},
  };
  for (const auto& [mode, text] : cases) EXPECT_EQ(v.ToString(mode), text) << mode;
  // The third part is padded to at least three digits, so 30 becomes b030, while 65535 is printed
  // whole.
  EXPECT_EQ(CVer(0, 9, 30).ToString(0), "v0.9b030");
  EXPECT_EQ(CVer(65535, 65535, 65535).ToString(0), "v65535.65535b65535");
  EXPECT_EQ(CVer(12, 0, 0).ToString(6), "MP12");
}

TEST(ModuleVersion, ComparisonTakesTheFirstDifferingPart) {
  // Leaving out the fourth part means 0, so both spellings are equal.
  EXPECT_EQ(CVer(1, 7, 3), CVer(1, 7, 3, 0));
  EXPECT_NE(CVer(1, 7, 3, 1), CVer(1, 7, 3));
  EXPECT_GT(CVer(1, 8, 0), CVer(1, 7, 300));
  // The first part decides alone, however large the later parts of the other version are.
  EXPECT_GT(CVer(2, 0, 0), CVer(1, 65535, 65535, 65535));
  EXPECT_GT(CVer(1, 7, 3, 1), CVer(1, 7, 3));
  EXPECT_TRUE(CVer(1, 7, 3).AtLeast(CVer(1, 7, 3)));
  EXPECT_FALSE(CVer(1, 7, 2, 9).AtLeast(CVer(1, 7, 3)));
}

TEST(ModuleVersion, CardType66AgainstItsMinimums) {
  // FPGA 3.1.34, firmware 1.7.3, PROM 1.6.1.
  struct Case {
    ModuleVersions versions;
    bool valid;
  };
  // Each failing row is one step below a single minimum, so each of the three versions is shown to
  // be able to reject the module by itself.
  const Case cases[] = {
      {{{3, 1, 34}, {1, 7, 3}, {1, 6, 1}}, true},
      {{{3, 1, 34}, {1, 7, 2}, {1, 6, 1}}, false},
      {{{3, 1, 34}, {1, 8, 0}, {1, 6, 1}}, true},  // minor 8 beats 7 before the build counts
      {{{3, 1, 33}, {1, 7, 3}, {1, 6, 1}}, false},
      {{{3, 1, 34}, {1, 7, 3}, {1, 6, 0}}, false},
      {{{9, 0, 0}, {9, 0, 0}, {9, 0, 0}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidModuleVersion(66, c.versions), c.valid) << c.versions.firmware.ToString(3);
    EXPECT_EQ(CheckMinVersions(66, c.versions.firmware, c.versions.fpga, c.versions.prom), c.valid);
  }
}

TEST(ModuleVersion, UnlistedCardTypesAlwaysFail) {
  // These versions are high enough to pass a listed type, as the check on type 52 shows, so a
  // refusal can only come from the missing table entry.
  const ModuleVersions high{{99, 65535, 65535}, {99, 65535, 65535}, {99, 65535, 65535}};
  for (std::uint16_t type : {57, 48, 200, 0}) {
    EXPECT_FALSE(IsValidModuleVersion(type, high)) << type;
    EXPECT_EQ(GetMinFirmwareVer(type), kNoMinimumVersion) << type;
  }
  EXPECT_TRUE(IsValidModuleVersion(52, high));
}

TEST(ModuleVersion, MinimumTablesByCardType) {
  struct Row {
    std::uint16_t type;
    CVer fpga, firmware, prom;
  };
  const Row rows[] = {
      {66, {3, 1, 34}, {1, 7, 3}, {1, 6, 1}},    {67, {3, 1, 34}, {1, 7, 3}, {1, 6, 1}},
      {68, {3, 1, 24}, {1, 7, 3}, {1, 6, 1}},    {55, {3, 0, 3}, {1, 7, 3}, {1, 6, 1}},
      {54, {4, 0, 6}, {1, 7, 3}, {1, 6, 1}},     {52, {4, 0, 6}, {1, 7, 3}, {1, 6, 1}},
      {53, {4, 0, 6}, {1, 7, 3}, {1, 6, 1}},     {87, {1, 4, 14}, {0, 9, 30}, {1, 6, 1}},
      {88, {1, 4, 14}, {0, 9, 30}, {1, 6, 1}},   {89, {1, 4, 14}, {0, 9, 30}, {1, 6, 1}},
      {84, {1, 4, 8}, {0, 9, 30}, {1, 6, 1}},    {147, {2, 2, 24}, {1, 1, 124}, {1, 6, 42}},
      {148, {2, 2, 24}, {1, 1, 124}, {1, 6, 42}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(GetMinFpgaVer(r.type), r.fpga) << r.type;
    EXPECT_EQ(GetMinFirmwareVer(r.type), r.firmware) << r.type;
    EXPECT_EQ(GetMinPromVer(r.type), r.prom) << r.type;
  }
  int listed = 0;
  // Counting the types with a firmware minimum guards against one being added to the card list
  // without a row above.
  for (const CardTypeInfo& info : CardTypes()) listed += info.minFirmware != kNoMinimumVersion ? 1 : 0;
  EXPECT_EQ(listed, 13);
  // The rows above are in table order; every other card type is the barrier row 13.
  int index = 0;
  // The expected index rises with each row, so reordering the rows here or in the table breaks
  // this check.
  for (const Row& r : rows) EXPECT_EQ(GetVerTableIndex(r.type), index++) << r.type;
  for (std::uint16_t type : {0, 48, 57, 95, 149, 65535}) EXPECT_EQ(GetVerTableIndex(type), 13) << type;
}

}  // namespace
}  // namespace qo::model
