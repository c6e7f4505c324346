#pragma once
// The program's report and configuration folders in the test process's own home: by default
// they lie beside the executable, where test processes running side by side would share them.
// Call with the application object made and before the program starts up.
#include <QDir>
#include <QString>

#include "own_home.h"
#include "qo/shell/save_path.h"

namespace qo::test {

inline QString OwnReportFolder() { return QDir(QString::fromStdString(OwnHome())).filePath(shell::kReportSubfolder); }
inline QString OwnConfigFolder() { return QDir(QString::fromStdString(OwnHome())).filePath(shell::kConfigSubfolder); }

inline void UseOwnSaveFolders() {
  shell::SetReportFolder(OwnReportFolder());
  shell::SetConfigFolder(OwnConfigFolder());
}

}  // namespace qo::test
