/*
 * Runs a report save from the type choice to the closing status line. SaveReport asks for type and
 * path, takes a snapshot and starts a worker thread that writes the files through RunReportWorker,
 * while the GUI thread pumps events until the worker signals its end. WorkerStatus carries the
 * writers' status calls to the GUI thread and blocks the worker for each one, so the worker
 * advances only while that thread pumps. The outcome is left in a local result that is read after
 * the join; FinishSave then shows it, updates the shared test data and emits saveFinished.
 */
#include "reports/qt/report_save.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "qo/resources/string_table.h"
#include "qo/shell/debug_log.h"
#include "qo/shell/timing.h"
#include "qo/shell/wait_with_pump.h"
#include "reports/xls_report.h"

namespace qo::reports {

namespace {

constexpr int kTextProcessing = 3072;
constexpr int kTextSavingCompleted = 3080;

// The context name must match the one in the QT_TRANSLATE_NOOP entries below, or their
// translations are not found.
QString Tr(const char* text) { return QCoreApplication::translate("CRFC2544ReportSaver", text); }

// The view status texts of the report kinds, looked up by value.
[[maybe_unused]] const char* const kViewStatusTexts[] = {
    QT_TRANSLATE_NOOP("CRFC2544ReportSaver", "Saving PDF report......"),
    QT_TRANSLATE_NOOP("CRFC2544ReportSaver", "Saving XLS report......"),
    QT_TRANSLATE_NOOP("CRFC2544ReportSaver", "Saving report file......"),
};

// The writers' status calls, run on the GUI thread; the worker waits for each.
class WorkerStatus final : public ReportStatus {
 public:
  WorkerStatus(QObject& gui, const ReportStatusWindow& window) : gui_(gui), window_(window) {}
  void AddString(const std::string& text) override {
    Run([this, t = QString::fromStdString(text)] {
      // Each window call may be unset, and calling an empty std::function throws, so all three are
      // tested first.
      if (window_.addString) window_.addString(t);
    });
  }
  void EditLastString(const std::string& text) override {
    Run([this, t = QString::fromStdString(text)] {
      if (window_.editLastString) window_.editLastString(t);
    });
  }
  void SetProgressPos(int percent) override {
    Run([this, percent] {
      if (window_.setProgressPos) window_.setProgressPos(percent);
    });
  }

 private:
  template <class F>
  void Run(F f) {
    // A blocking queued call from the GUI thread to itself would never return, so f runs directly
    // there. From the worker, the blocking call also keeps status lines in the order they were
    // issued.
    if (QThread::currentThread() == gui_.thread()) {
      f();
    } else {
      QMetaObject::invokeMethod(&gui_, f, Qt::BlockingQueuedConnection);
    }
  }

  QObject& gui_;
  const ReportStatusWindow& window_;
};

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

void Sleep(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

}  // namespace

CSaveRptFileType::CSaveRptFileType(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QCoreApplication::translate("CSaveRptFileType", "Select Report Type"));
  auto* layout = new QVBoxLayout(this);
  pdf_ = new QRadioButton(QCoreApplication::translate("CSaveRptFileType", "PDF"), this);
  excel_ = new QRadioButton(QCoreApplication::translate("CSaveRptFileType", "Excel"), this);
  both_ = new QRadioButton(QCoreApplication::translate("CSaveRptFileType", "Both PDF and Excel"), this);
  layout->addWidget(pdf_);
  layout->addWidget(excel_);
  layout->addWidget(both_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSaveRptFileType::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSaveRptFileType::reject);
  both_->setChecked(true);
  // Kept equal to the button checked above, so the field is already valid before accept runs.
  ReportFileType = kReportBoth;
}

void CSaveRptFileType::accept() {
  // Radio buttons under one parent exclude each other, so at most one test holds; with none
  // checked the type is -1.
  ReportFileType = pdf_->isChecked() ? kReportPdf : excel_->isChecked() ? kReportXls : both_->isChecked() ? kReportBoth : -1;
  shell::LogPrintf("(SaveRptFileType) file type: %d\n", ReportFileType);
  QDialog::accept();
}

CRFC2544ReportSaver::CRFC2544ReportSaver(ReportSaveParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  // Defaults fill only the parts the caller left empty. The dialog lambdas read parts_ when
  // called, so a dialogParent changed later through Parts() still takes effect.
  if (!parts_.chooseType) {
    parts_.chooseType = [this]() -> std::optional<int> {
      CSaveRptFileType dialog(parts_.dialogParent);
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      return dialog.ReportFileType;
    };
  }
  if (!parts_.now) parts_.now = LocalNow;
  if (!parts_.choosePath) {
    parts_.choosePath = [this](const std::string& proposed, const ReportKindRow& row) -> std::optional<std::string> {
      QFileDialog dialog(parts_.dialogParent);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setDefaultSuffix(QString::fromLatin1(row.defaultExtension));
      dialog.setNameFilter(QString::fromLatin1(row.filter));
      dialog.selectFile(QString::fromStdString(proposed));
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
      return dialog.selectedFiles().front().toStdString();
    };
  }
  if (!parts_.pause) parts_.pause = Sleep;
}

CRFC2544ReportSaver::~CRFC2544ReportSaver() = default;

// Cancelling either dialog, or a type without a kind row, returns before the status window opens
// and before any shared status changes. Only reportFileType_ may have been updated by then.
void CRFC2544ReportSaver::SaveReport() {
  const std::optional<int> type = parts_.chooseType();
  if (!type) return;
  const ReportKindRow* row = ReportKindOf(*type);
  if (row == nullptr) return;
  reportFileType_ = *type;
  view::SharedTestData& data = *parts_.data;
  const std::string name = ProposedReportName(data.DemoMode.load() != 0, data.TesterName, data.DutName, parts_.now());
  const std::optional<std::string> chosen = parts_.choosePath((std::filesystem::path(data.ReportPath) / name).string(), *row);
  if (!chosen) return;
  reportPath_ = ReportBasePath(*chosen);

  // A write past the file-size limit fails with its error instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  ReportStatusWindow& window = parts_.status;
  if (window.start) window.start(resources::LoadString(kTextProcessing));
  if (window.setAccelerators) window.setAccelerators();
  if (window.addString) window.addString(resources::LoadString(row->statusLineId));
  data.SetStatusText(Tr(row->viewStatus).toStdString(), 0);

  // Files are written in English from the snapshot; status lines stay in the interface language.
  const ReportSnapshot snapshot = parts_.snapshot ? parts_.snapshot() : ReportSnapshot{};
  const int kind = *type;
  std::atomic<std::uint8_t>& done = done_[static_cast<std::size_t>(kind)];
  // Cleared before the thread starts, so Done cannot report an earlier save of the same kind.
  done.store(0, std::memory_order_relaxed);
  std::atomic<bool> running{true};
  ReportSaveResult result;
  WorkerStatus status(*this, window);
  ReportPictures* pictures = parts_.pictures;
  // The worker uses this function's locals by reference, so SaveReport must not return before the
  // join below. The base path is the exception and is copied.
  std::thread worker([&, base = reportPath_] {
    struct NoPictures final : ReportPictures {
      std::string ResultChartPicture(int, int, int, int) override { return {}; }
      std::string SummaryChartPicture(int, int, int, bool) override { return {}; }
    } none;
    // Without a picture source the writers get empty picture paths, so they need no null check.
    ReportPictures& drawn = pictures != nullptr ? *pictures : none;
    const ReportFileWriter pdf = [&](const std::string& path, std::string& error) {
      if (!parts_.pdf) {
        error = "no PDF writer";
        return false;
      }
      return parts_.pdf(snapshot, drawn, status, path, error);
    };
    const ReportFileWriter xls = [&](const std::string& path, std::string& error) {
      CXlsReport report(snapshot, drawn, status);
      report.path = path;
      report.pause = parts_.pause;
      const bool ok = report.SaveXLS();
      // Fetched whether or not the save succeeded; ok alone decides the result.
      error = report.Error();
      return ok;
    };
    result = RunReportWorker(kind, base, pdf, xls, parts_.pause);
    // Set after a failed save too: the flag says that the worker has ended, not that files were
    // written.
    done.store(1, std::memory_order_release);
    // Stored after result is complete; the release pairs with the acquire in the wait loop, so the
    // GUI thread sees the finished result.
    running.store(false, std::memory_order_release);
    // Wakes the GUI thread's wait at once.
    QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
  });
  // The wait is repeated because one round may end by timeout with the worker still busy. Joining
  // here instead would deadlock: the worker could be blocked on a status call that only this
  // thread can run.
  while (running.load(std::memory_order_acquire)) {
    shell::WaitWithPump(shell::Timing::kReportSavePoll.Ms(), &running);
  }
  worker.join();
  if (!result.ok) shell::LogPrintf("Report saving failed: %s\n", result.error.c_str());
  FinishSave(kind, result);
}

// Runs on the GUI thread after the join. The order matters to the user and to listeners: the
// result line stays up for the pause, then the window closes, and saveFinished comes last, when
// ReportSaved and the status text are already final.
void CRFC2544ReportSaver::FinishSave(int kind, const ReportSaveResult& result) {
  ReportStatusWindow& window = parts_.status;
  const QString line = result.ok ? resources::LoadString(kTextSavingCompleted) : QCoreApplication::translate("CRFC2544ReportSaver", "File saving failed!");
  if (window.addString) {
    window.addString(line);
    // A failure shows two lines, the general message and then the writer's own error.
    if (!result.ok) window.addString(QString::fromStdString(result.error));
  }
  parts_.data->SetStatusText(line.toStdString(), 0);
  // Pumping instead of sleeping keeps the interface painting while the last line can be read.
  shell::WaitWithPump(shell::Timing::kReportFinishPause.Ms());
  if (window.close) window.close();
  // A failed save leaves the flag as it was, so an earlier successful save still counts.
  if (result.ok) parts_.data->ReportSaved = 1;
  parts_.data->SetStatusText(QCoreApplication::translate("CRFC2544ReportSaver", "Ready.").toStdString(), 0);
  emit saveFinished(kind, result.ok, QString::fromStdString(result.error));
}

}  // namespace qo::reports
