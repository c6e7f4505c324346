#pragma once
// Stand-ins for the view's pages that do not exist yet: a plain report page. Each goes when
// its real page lands (see
// CQoApps2544KdView::InstallPage).
#include <QLabel>
#include <QWidget>
#include <atomic>

#include "grid/grid_ctrl.h"
#include "view/qt/language_texts.h"
#include "view/port_settings_page.h"
#include "view/standins.h"
#include "view/startup/port_lists.h"
#include "view/startup/startup_services.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTreeWidget;

namespace qo::view {

// A grid kit control written cell by cell.
class GridText final : public InfoGrid {
 public:
  explicit GridText(shell::GridCtrl& grid) : grid_(grid) {}
  void SetText(int column, int row, const std::string& text) override;

 private:
  shell::GridCtrl& grid_;
};

// Page 4 until its page exists: a title only (a string-table number, or 0 for
// the program's name).
class TitlePageStandIn final : public QLabel, public LanguageTexts {
 public:
  explicit TitlePageStandIn(int titleId);
  void ReText() override;

 private:
  int titleId_;
};

}  // namespace qo::view
