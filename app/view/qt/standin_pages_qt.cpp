/*
 * Writes single cells into a grid's model, and shows a title-only page that can load its text
 * again.
 */
#include "view/qt/standin_pages_qt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "qo/model/card_types.h"
#include "qo/model/link_modes.h"
#include "qo/resources/string_table.h"
#include "view/startup/module_reports.h"
#include "view/view_windows.h"

namespace qo::view {

void GridText::SetText(int column, int row, const std::string& text) {
  // The text is read as UTF-8.
  grid_.Model().QuickSetText(column, row, QString::fromStdString(text));
}

TitlePageStandIn::TitlePageStandIn(int titleId) : titleId_(titleId) {
  setAlignment(Qt::AlignCenter);
  // The first text takes the same path as a later language change.
  ReText();
}

void TitlePageStandIn::ReText() {
  // Id 0 bypasses the string table, so that title is the same in every language.
  setText(titleId_ != 0 ? resources::LoadString(titleId_) : QStringLiteral("QoApps-2544-Kd"));
}

}  // namespace qo::view
