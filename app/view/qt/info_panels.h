#pragma once
// The view's two fixed pages: the welcome panel (two pictures and a line about the program)
// and the system information panel (a heading and the management board's table). The
// system panel also keeps the module information grid, which the module information dialog
// borrows while it runs.
#include <QLabel>
#include <QWidget>

#include "grid/grid_ctrl.h"
#include "state/language_texts.h"
#include "view/qt/grid_text.h"
#include "state/shared_test_data.h"
#include "view/startup/startup_services.h"

namespace qo::view {

class CSloganDlg final : public QWidget, public LanguageTexts {
 public:
  static constexpr QPoint kMarkStart{500, 480};
  static constexpr QPoint kTitleStart{110, 220};

  explicit CSloganDlg(const SharedTestData& data);
  // The line about the program, then the layout again.
  void ReText() override;

  QPoint MarkPosition() const { return markAt_; }
  QPoint TitlePosition() const { return titleAt_; }
  QLabel* Slogan() const { return slogan_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The pictures follow the size only once the start-up has completed.
  void Relayout();

  const SharedTestData& data_;
  QPixmap mark_;
  QPixmap title_;
  QPoint markAt_ = kMarkStart;
  QPoint titleAt_ = kTitleStart;
  QLabel* slogan_;
};

class CSystemInfoDlg final : public QWidget, public LanguageTexts {
 public:
  explicit CSystemInfoDlg(const SharedTestData& data);
  // Row counts, sizes and headings of both grids.
  void BuildGrids();
  // The heading and the side headings of the system table, the module grid's headings.
  void ReText() override;
  void ReTextModuleGrid();

  void ShowChassisId(int chassis);
  void SetModuleNameCell(int row, const std::string& text, StartupPages::ModuleMark mark);
  void SetModuleRowsHidden(int firstRow, int lastRow);

  InfoGrid& SystemText() { return systemText_; }
  InfoGrid& ModuleText() { return moduleText_; }
  shell::GridCtrl& SystemGrid() { return *systemGrid_; }
  shell::GridCtrl& ModuleGrid() { return *moduleGrid_; }
  QLabel* Heading() const { return heading_; }
  // Takes the module grid back after a dialog showed it (hidden, parked here).
  void ParkModuleGrid();

 private:
  const SharedTestData& data_;
  shell::GridCtrl* systemGrid_ = new shell::GridCtrl;
  shell::GridCtrl* moduleGrid_ = new shell::GridCtrl;
  GridText systemText_{*systemGrid_};
  GridText moduleText_{*moduleGrid_};
  QLabel* heading_;
};

}  // namespace qo::view
