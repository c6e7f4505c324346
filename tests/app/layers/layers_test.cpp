// The layers of app/ as app/layers.txt writes them: the real tree keeps them, and the check
// finds an include that breaks them, in a scratch copy of the tree and in a small tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layer_check.h"
#include "temp_folder.h"

namespace qo::testing {
namespace {

namespace fs = std::filesystem;
using util::testing::TempFolder;

// Puts each finding on its own line, so a failed assertion prints the whole list.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Counts a last line without a newline too. After an include is appended, the count is that
// include's line number.
int LineCount(const std::string& file) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// Runs on the real tree that QO_APP_DIR names; a failure lists the findings with file and line.
TEST(AppLayers, EveryIncludeRunsDownward) {
  const std::vector<std::string> findings = CheckLayers(QO_APP_DIR);
  EXPECT_TRUE(findings.empty()) << Joined(findings);
}

// A scratch copy of app/ with one include added at the end of a file: the check names that
// file and line, and nothing else.
struct AddedInclude {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* file;
  const char* include;
};

class AppCopy : public ::testing::TestWithParam<AddedInclude> {};

// Expects exactly one finding, so the unchanged tree must already keep the rules; otherwise older
// findings would be counted as well.
TEST_P(AppCopy, NamesTheAddedInclude) {
  TempFolder scratch;
  const fs::path app = fs::path(scratch.Path()) / "app";
  fs::copy(QO_APP_DIR, app, fs::copy_options::recursive);
  const std::string file = (app / GetParam().file).string();
  // Opening for append would create a missing file, so a stale path in the table has to be caught
  // first.
  ASSERT_TRUE(fs::exists(file));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // check reads it. The file must already end in a newline, or the include would join its last
  // line.
  std::ofstream(file, std::ios::app) << "#include \"" << GetParam().include << "\"\n";

  const std::vector<std::string> findings = CheckLayers(app.string());
  ASSERT_EQ(findings.size(), 1u) << Joined(findings);
  const std::string where = "app/" + std::string(GetParam().file) + ":" + std::to_string(LineCount(file)) + ": ";
  // Searching backwards from position 0 matches only at the start, which makes this a prefix test.
  EXPECT_EQ(findings[0].rfind(where, 0), 0u) << findings[0];
}

// Each include must resolve to exactly one file of the copy. A missing or ambiguous name is passed
// over by the check, and the test would then see no finding.
INSTANTIATE_TEST_SUITE_P(
    UpwardOrAcross, AppCopy,
    ::testing::Values(AddedInclude{"StateToView", "state/shared_test_data.h", "view/qt/main_view.h"},
                      AddedInclude{"StoreToEngine", "results/store/result_store.h", "engine/test_engine.h"},
                      AddedInclude{"PageToView", "ports/qt/remap_page.cpp", "view/server_event_decoder.h"},
                      AddedInclude{"ModelToShellKit", "model/src/address.cpp", "grid/grid_ctrl.h"},
                      AddedInclude{"EngineAcrossToTestConfig", "engine/waiter.cpp", "qo/testconfig/config_data.h"}),
    [](const ::testing::TestParamInfo<AddedInclude>& param) { return std::string(param.param.name); });

// A small tree and order file: which includes the rules let through and which they name.
class SmallTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives low layer 0, mid and side layer 1 in rooms 0 and 1, top layer 2 and low/up layer 3.
    // The comment line takes no number, and low/up ranks highest although its folder lies inside
    // the lowest.
    folder_.Write("app/layers.txt",
                  "# lowest first\n"
                  "low\n"
                  "mid | side  # two rooms\n"
                  "top\n"
                  "low/up\n");
    folder_.Write("app/low/a.h", "#pragma once\n");
    // Included as qo/low/b.h, this file is found only by the search for a unique path ending.
    folder_.Write("app/low/include/qo/low/b.h", "#pragma once\n");
    folder_.Write("app/low/up/u.h", "#pragma once\n");
    folder_.Write("app/mid/m.h", "#pragma once\n");
    folder_.Write("app/mid/m2.h", "#pragma once\n");
    folder_.Write("app/side/s.h", "#pragma once\n");
    folder_.Write("app/top/t.h", "#pragma once\n");
  }
  // Checks the whole tree after writing one file. Files from earlier calls in the same test stay,
  // so their findings would show up again.
  std::vector<std::string> With(const std::string& file, const std::string& text) {
    folder_.Write("app/" + file, text);
    return CheckLayers(folder_.File("app"));
  }
  TempFolder folder_;
};

TEST_F(SmallTree, LetsThroughDownwardSameFolderAndOutsideIncludes) {
  // The last include is found beside the includer, while vector and qoapi.h resolve to nothing in
  // the tree and are ignored.
  EXPECT_TRUE(With("top/x.cpp",
                   "#include \"mid/m.h\"\n#include \"side/s.h\"\n#include \"low/a.h\"\n#include <vector>\n"
                   "#include \"qoapi.h\"\n#include \"t.h\"\n")
                  .empty());
  // Spaces around the # are accepted. The commented-out include would run from layer 1 up to layer
  // 2 if it were read.
  EXPECT_TRUE(With("mid/y.cpp", "  #  include \"m2.h\"\n#include \"qo/low/b.h\"\n// #include \"top/t.h\"\n").empty());
  // From layer 3 even top lies below, so both includes run downward.
  EXPECT_TRUE(With("low/up/z.cpp", "#include \"../a.h\"\n#include \"top/t.h\"\n").empty());
}

TEST_F(SmallTree, NamesFileAndLineOfEachBrokenRule) {
  struct Case {
    const char* file;
    const char* text;
    const char* finding;
  };
  const Case cases[] = {
      {"low/x.cpp", "#include <cstdint>\n#include \"mid/m.h\"\n", "app/low/x.cpp:2: includes mid/m.h of a higher layer"},
      {"low/x.h", "#include \"qo/low/b.h\"\n#include \"low/up/u.h\"\n",
       "app/low/x.h:2: includes low/up/u.h of a higher layer (low/up) from low"},
      {"mid/x.h", "#include \"side/s.h\"\n", "app/mid/x.h:1: includes side/s.h across rooms of one layer (side)"},
      {"mid/x.h", "#include <top/t.h>\n", "app/mid/x.h:1: includes top/t.h of a higher layer (top)"},
      {"other/x.h", "\n", "app/other/x.h: in no layer of app/layers.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    folder_.Write("app/" + std::string(c.file), c.text);
    const std::vector<std::string> findings = CheckLayers(folder_.File("app"));
    ASSERT_EQ(findings.size(), 1u) << Joined(findings);
    EXPECT_EQ(findings[0].rfind(c.finding, 0), 0u) << findings[0];
    // Without the removal the next case would see this file's finding too and fail the count of
    // one.
    fs::remove(folder_.File("app/" + std::string(c.file)));
  }
}

// With this order file side and top are in no layer and add findings of their own. Faults of the
// order file come first, so only the first entry is compared.
TEST_F(SmallTree, NamesAFolderListedTwice) {
  folder_.Write("app/layers.txt", "low\nmid low\n");
  const std::vector<std::string> findings = CheckLayers(folder_.File("app"));
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0], "app/layers.txt:2: low is named twice");
}

}  // namespace
}  // namespace qo::testing
