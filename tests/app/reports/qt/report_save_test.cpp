#include "reports/qt/report_save.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "grid/grid_model.h"
#include "qo/platform/timing.h"
#include "qo/resources/language.h"
#include "qo/resources/string_table.h"
#include "reports/qt/snapshot_builder.h"

namespace qo::reports {
namespace {

namespace fs = std::filesystem;

// A fixed time, so that proposed names can be compared whole. tm counts years from 1900 and months
// from 0, so 121 and 10 give 2021_11 in DEMO_2021_11_05_14_03_09.
std::tm Clock() {
  std::tm t{};
  t.tm_year = 121;
  t.tm_mon = 10;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 9;
  return t;
}

// The lambdas made by Parts capture this fixture and the saver gets a pointer to data_, so a saver
// must not outlive the test body that made it.
class ReportSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeScale(0.01);
    // Process id and test name keep test processes running at the same time out of each other's
    // folder. It is emptied first, because a process id can come round again after a run that
    // never reached TearDown.
    folder_ = fs::temp_directory_path() /
              ("report_save_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    data_.ReportPath = folder_.string() + "/";
    data_.DemoMode = 1;
  }
  void TearDown() override {
    // The installed language is shared by the whole process, so a test that switches it would
    // otherwise change the texts the next test compares.
    resources::InstallLanguage(resources::kLanguageEnglish);
    fs::remove_all(folder_);
  }

  // An empty type or path plays the user pressing Cancel in that dialog. The path is returned just
  // as given, as if typed, so adding or changing a suffix is left to the saver.
  ReportSaveParts Parts(std::optional<int> type, std::optional<std::string> path) {
    ReportSaveParts parts;
    parts.data = &data_;
    parts.snapshot = [this] {
      ++snapshots_;
      ReportSnapshot s;
      s.testerName = "NewTester";
      return s;
    };
    parts.chooseType = [this, type] {
      events_.push_back("type");
      return type;
    };
    parts.now = Clock;
    parts.choosePath = [this, path](const std::string& proposed, const ReportKindRow& row) {
      proposed_ = proposed;
      extension_ = row.defaultExtension;
      return path;
    };
    parts.status.start = [this](const QString& t) { lines_.push_back("start " + t.toStdString()); };
    parts.status.addString = [this](const QString& t) { lines_.push_back(t.toStdString()); };
    // Replaces the last line as the status window would, so HasLine finds only the final wording
    // of an edited line.
    parts.status.editLastString = [this](const QString& t) {
      if (!lines_.empty()) lines_.back() = t.toStdString();
    };
    parts.status.setProgressPos = [this](int p) { position_ = p; };
    parts.status.close = [this] { lines_.push_back("close"); };
    // Leaves a real file behind so that Files can see it, and notes the name exactly as the saver
    // passed it.
    parts.pdf = [this](const ReportSnapshot&, ReportPictures&, ReportStatus&, const std::string& file,
                       std::string&) {
      pdfFiles_.push_back(file);
      std::ofstream(file) << "%PDF";
      return true;
    };
    parts.pause = [](double) {};
    return parts;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool HasLine(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }

  view::SharedTestData data_;
  fs::path folder_;
  int snapshots_ = 0;
  std::vector<std::string> events_;
  std::vector<std::string> lines_;
  std::vector<std::string> pdfFiles_;
  std::string proposed_;
  std::string extension_;
  // Starts outside the percent range, so a final 100 proves that the position was set.
  int position_ = -1;
};

TEST(SaveRptFileTypeTest, StartsOnBothAndTakesTheCheckedButtonOnOk) {
  CSaveRptFileType dialog;
  EXPECT_EQ(dialog.ReportFileType, kReportBoth);
  EXPECT_TRUE(dialog.BothButton()->isChecked());
  const std::pair<QRadioButton* (CSaveRptFileType::*)() const, int> cases[] = {
      {&CSaveRptFileType::PdfButton, kReportPdf},
      {&CSaveRptFileType::ExcelButton, kReportXls},
      {&CSaveRptFileType::BothButton, kReportBoth}};
  // One dialog serves all three cases. Both comes last, after Excel, so its result must come from
  // the button and not from the starting value.
  for (const auto& [button, type] : cases) {
    (dialog.*button)()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.ReportFileType, type);
  }
}

TEST_F(ReportSaveTest, CancelInEitherDialogOpensAndWritesNothing) {
  CRFC2544ReportSaver typeCancelled(Parts(std::nullopt, folder_.string() + "/r.pdf"));
  typeCancelled.SaveReport();
  CRFC2544ReportSaver pathCancelled(Parts(kReportBoth, std::nullopt));
  pathCancelled.SaveReport();
  // A type of -1 must end like a cancel even though a path is ready.
  CRFC2544ReportSaver invalid(Parts(-1, folder_.string() + "/r.pdf"));
  invalid.SaveReport();
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(snapshots_, 0);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(data_.ReportSaved, 0);
}

TEST_F(ReportSaveTest, BothFromATypedWorkbookNameWritesPdfAndXlsxAndFinishesWithTheKind) {
  CRFC2544ReportSaver saver(Parts(kReportBoth, folder_.string() + "/report.xls"));
  QSignalSpy finished(&saver, &CRFC2544ReportSaver::saveFinished);
  saver.SaveReport();
  EXPECT_EQ(proposed_, folder_.string() + "/DEMO_2021_11_05_14_03_09");
  EXPECT_EQ(extension_, "");
  // Both files are written from a single snapshot, so they can't show different states of the
  // test.
  EXPECT_EQ(snapshots_, 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"report.pdf", "report.xlsx"}));
  // Must be an ASSERT: front() on an empty spy is undefined.
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.front().at(0).toInt(), kReportBoth);
  EXPECT_TRUE(finished.front().at(1).toBool());
  EXPECT_TRUE(saver.Done(kReportBoth));
  EXPECT_EQ(lines_.front(), "start Processing...");
  EXPECT_TRUE(HasLine("Wait for saving PDF and XLS file ..."));
  EXPECT_TRUE(HasLine("saving XLS file completed!"));
  EXPECT_TRUE(HasLine("File saving completed!"));
  EXPECT_EQ(lines_.back(), "close");
  EXPECT_EQ(position_, 100);
  EXPECT_EQ(data_.ReportSaved, 1);
  EXPECT_EQ(data_.StatusTextCopy(), "Ready.");
}

TEST_F(ReportSaveTest, ProposedNameLiesInTheReportFolderWithOrWithoutItsSeparator) {
  for (const std::string& reportPath : {folder_.string(), folder_.string() + "/"}) {
    data_.ReportPath = reportPath;
    CRFC2544ReportSaver saver(Parts(kReportPdf, std::nullopt));
    saver.SaveReport();
    EXPECT_EQ(proposed_, (folder_ / "DEMO_2021_11_05_14_03_09").string()) << reportPath;
  }
}

TEST_F(ReportSaveTest, PdfNameKeepsItsFolderAndAnUpperCaseSuffix) {
  // The folder's own name contains .pdf, so cutting the name at the first match would spoil the
  // path. The suffix comparison minds case: run.pdf stays as it is, while Report.PDF becomes
  // Report.PDF.pdf.
  fs::create_directories(folder_ / "a.pdf.d");
  CRFC2544ReportSaver inFolder(Parts(kReportPdf, (folder_ / "a.pdf.d" / "run.pdf").string()));
  inFolder.SaveReport();
  CRFC2544ReportSaver upper(Parts(kReportPdf, (folder_ / "Report.PDF").string()));
  upper.SaveReport();
  EXPECT_EQ(pdfFiles_, (std::vector<std::string>{(folder_ / "a.pdf.d" / "run.pdf").string(),
                                                 (folder_ / "Report.PDF.pdf").string()}));
  EXPECT_EQ(extension_, "pdf");
}

TEST_F(ReportSaveTest, FailedWorkbookShowsTheFailureAndLeavesReportSavedClear) {
  // A regular file stands where the path needs a folder, so the workbook can't be created,
  // whatever rights the test runs with.
  std::ofstream(folder_ / "plain") << "x";
  CRFC2544ReportSaver saver(Parts(kReportXls, (folder_ / "plain" / "run.xlsx").string()));
  QSignalSpy finished(&saver, &CRFC2544ReportSaver::saveFinished);
  saver.SaveReport();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.front().at(0).toInt(), kReportXls);
  EXPECT_FALSE(finished.front().at(1).toBool());
  EXPECT_TRUE(HasLine("File saving failed!"));
  EXPECT_FALSE(HasLine("File saving completed!"));
  EXPECT_EQ(data_.ReportSaved, 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"plain"});
}

// The folder settings give the report folder without a trailing separator, and the default
// folder may not exist yet: names go inside it, and a save makes it for the chart pictures.
TEST_F(ReportSaveTest, ReportFolderWithoutSeparatorIsJoinedAndMadeForThePictures) {
  const fs::path pictures = folder_ / "Report";
  data_.ReportPath = pictures.string();
  CRFC2544ReportSaver cancelled(Parts(kReportPdf, std::nullopt));
  cancelled.SaveReport();
  EXPECT_EQ(proposed_, pictures.string() + "/DEMO_2021_11_05_14_03_09");
  EXPECT_FALSE(fs::exists(pictures));  // Cancel makes nothing

  // The PDF goes beside the pictures folder and not into it, so the folder can only appear because
  // the save makes it for the pictures.
  CRFC2544ReportSaver saver(Parts(kReportPdf, (folder_ / "run.pdf").string()));
  saver.SaveReport();
  EXPECT_TRUE(fs::is_directory(pictures));
  EXPECT_EQ(pdfFiles_, std::vector<std::string>{(folder_ / "run.pdf").string()});

  SnapshotSources sources;
  sources.reportFolder = pictures.string();
  EXPECT_EQ(BuildReportSnapshot(sources).reportFolder, pictures.string() + "/");
  sources.reportFolder = pictures.string() + "/";
  EXPECT_EQ(BuildReportSnapshot(sources).reportFolder, pictures.string() + "/");
}

TEST_F(ReportSaveTest, WriterThrowingFailsTheSaveAndTheProgramGoesOn) {
  ReportSaveParts parts = Parts(kReportPdf, (folder_ / "run.pdf").string());
  // Replaces the stub writer with one that throws. The exception has to be caught inside
  // SaveReport: the finished signal still comes, with false, and the status window is still
  // closed.
  parts.pdf = [](const ReportSnapshot&, ReportPictures&, ReportStatus&, const std::string&, std::string&) -> bool {
    throw std::bad_alloc();
  };
  CRFC2544ReportSaver saver(std::move(parts));
  QSignalSpy finished(&saver, &CRFC2544ReportSaver::saveFinished);
  saver.SaveReport();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_FALSE(finished.front().at(1).toBool());
  EXPECT_TRUE(HasLine("File saving failed!"));
  EXPECT_EQ(lines_.back(), "close");
  EXPECT_EQ(data_.ReportSaved, 0);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ReportSaveTest, ChineseInterfaceGetsChineseStatusLinesAndEnglishSnapshotHeadings) {
  ASSERT_TRUE(resources::InstallLanguage(resources::kLanguageSimplifiedChinese));
  shell::GridModel grid;
  grid.SetNumberCols(2);
  grid.SetNumberRows(1);
  const QString shown = QCoreApplication::translate("ReportGrid", "QoApps-2544-Kd  Throughput Test Result");
  // Guards the test itself: were the translation not loaded, the heading would already be English
  // and the checks below would pass without any mapping back.
  ASSERT_NE(shown.toStdString(), "QoApps-2544-Kd  Throughput Test Result");
  grid.QuickSetText(0, 0, shown);
  // Row -1 holds the column headings, which must be mapped back to English like the cells.
  grid.QuickSetText(0, -1, resources::LoadString(3082));
  grid.QuickSetText(1, 0, "64");
  SnapshotSources sources;
  sources.resultGrids[0] = &grid;
  const ReportSnapshot s = BuildReportSnapshot(sources);
  EXPECT_EQ(s.benchmarks[0].grid.At(0, 0), "QoApps-2544-Kd  Throughput Test Result");
  EXPECT_EQ(s.benchmarks[0].grid.At(0, -1), "Frame Size\n(Bytes)");
  EXPECT_EQ(s.benchmarks[0].grid.At(1, 0), "64");
  // Status texts stay in the interface language, unlike the grid's texts.
  EXPECT_EQ(s.status.savingXls, resources::LoadString(3096).toStdString());
  EXPECT_NE(s.status.savingXls, "saving XLS file ...");

  // The path has no suffix, so the saver must add .xlsx itself.
  CRFC2544ReportSaver saver(Parts(kReportXls, (folder_ / "zh").string()));
  saver.SaveReport();
  EXPECT_TRUE(HasLine(resources::LoadString(3092).toStdString()));
  EXPECT_TRUE(HasLine(resources::LoadString(3080).toStdString()));
  EXPECT_EQ(Files(), std::vector<std::string>{"zh.xlsx"});
  EXPECT_EQ(resources::InstalledLanguage(), resources::kLanguageSimplifiedChinese);  // never switched
}

}  // namespace
}  // namespace qo::reports

namespace qo::reports {
namespace {

// The byte element stands for a carriage return, so it has to be decoded before texts can match. A
// translation also matches as the start of a longer text, with the rest kept: "S 3" becomes "Slot
// 3". Text without a translation, such as "64", comes back unchanged.
TEST(EnglishTextsTest, TranslationsMapBackToTheirSourcesAlsoAtTheStartOfALongerText) {
  const auto texts = EnglishTexts::FromTs(
      "<TS><context><name>x</name><message><source>A<byte value=\"xd\"/>\nB</source>"
      "<translation>C<byte value=\"xd\"/>\nD</translation></message>"
      "<message><source>Slot</source><translation>S</translation></message></context></TS>");
  EXPECT_EQ(texts->ToEnglish("C\r\nD"), "A\r\nB");
  EXPECT_EQ(texts->ToEnglish("S 3"), "Slot 3");
  EXPECT_EQ(texts->ToEnglish("64"), "64");
}

}  // namespace
}  // namespace qo::reports
