/*
 * Applies a user's choice or check state to one cell, or fans it out from row 0 over a list of
 * rows. ShownRows builds such a list, and the fan-outs pass over rows whose cell type doesn't
 * match.
 */
#include "grid/cell_changes.h"

namespace qo::shell {

bool SelectDropListChoice(GridModel& model, GridNotify& notify, int column, int row,
                          const QString& choice) {
  if (!model.IsCell(column, row)) return false;
  // An answer of 0 refuses the choice and leaves the cell's text as it was.
  if (notify.OnCellTypeNotify(kCellTypeDropList, column, row, kDropListSelect, choice) == 0)
    return false;
  return model.QuickSetText(column, row, choice);
}

void SetCheckBoxState(GridModel& model, GridNotify& notify, int column, int row, bool state) {
  if (!model.IsCell(column, row)) return;
  // Starting from the stored cell keeps its other properties when the whole cell is written back;
  // a cell not found starts from defaults.
  GridCell changed = model.FindCell(column, row).value_or(GridCell{});
  changed.checked = state;
  model.SetCell(column, row, changed);
  notify.OnCellTypeNotify(kCellTypeCheckBox, column, row, kCheckBoxChanged, state);
}

std::vector<int> ShownRows(const GridModel& model) {
  std::vector<int> rows;
  // Heights 20, 20, 0, 20 for rows 0 to 3 give rows 1 and 3.
  for (int row = 1; row < model.GetNumberRows(); ++row)
    if (model.GetRowHeight(row) > 0) rows.push_back(row);
  return rows;
}

void FanOutDropListChoice(GridModel& model, GridNotify& notify, int column,
                          const QString& choice, const std::vector<int>& rows) {
  for (int row : rows) {
    const GridCell cell = model.GetCell(column, row);
    if (cell.Type() != kCellTypeDropList || cell.IsReadOnly()) continue;
    if (!cell.choices.contains(choice)) continue;
    notify.OnCellTypeNotify(kCellTypeDropList, column, row, kDropListSelect, choice);
    model.QuickSetText(column, row, choice);
  }
}

void FanOutCheckState(GridModel& model, GridNotify& notify, int column, bool state,
                      const std::vector<int>& rows) {
  for (int row : rows) {
    const GridCell cell = model.GetCell(column, row);
    if (cell.Type() != kCellTypeCheckBox || cell.checked == state) continue;
    SetCheckBoxState(model, notify, column, row, state);
  }
}

}  // namespace qo::shell
