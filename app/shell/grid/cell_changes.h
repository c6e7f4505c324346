#pragma once
// Changes of drop-list and check-box cells with their notifications in the order the
// pages rely on, and the all-rows row 0 that hands a choice on to the shown rows.
#include <QString>

#include <vector>

#include "grid/grid_model.h"
#include "grid/grid_notify.h"

namespace qo::shell {

// Notifies the choice first; the cell takes the text only when the grid accepts it.
bool SelectDropListChoice(GridModel& model, GridNotify& notify, int column, int row,
                          const QString& choice);
// Sets the box first, then notifies the change.
void SetCheckBoxState(GridModel& model, GridNotify& notify, int column, int row, bool state);

// Rows below row 0 that are shown (height above 0).
std::vector<int> ShownRows(const GridModel& model);

// Row 0 of a drop-list column: every listed row whose cell is an editable drop list that
// offers the choice goes through the selection notification and then shows the choice,
// whatever the notification answered. Row 0 itself is left unchanged.
void FanOutDropListChoice(GridModel& model, GridNotify& notify, int column,
                          const QString& choice, const std::vector<int>& rows);
// Row 0 of a check-box column: every listed row whose box differs takes the state and is
// notified as if its own box had changed.
void FanOutCheckState(GridModel& model, GridNotify& notify, int column, bool state,
                      const std::vector<int>& rows);

}  // namespace qo::shell
