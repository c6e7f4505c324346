#pragma once
// The "Set Save Path" dialog of the File menu: the report and configuration folders, each
// either the default folder or one picked in a folder browser. Apply stores both choices and
// ends the dialog with OK; Cancel changes nothing. Applying never creates a folder.
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qo::shell {

// Picks a folder, starting at start; empty when the user cancels.
using FolderBrowser = std::function<QString(QWidget* owner, const QString& start)>;

class CSetSavePath final : public QDialog {
 public:
  // The folders the view uses now; browse defaults to the platform's folder dialog.
  CSetSavePath(QWidget* parent, const QString& reportFolder, const QString& configFolder, FolderBrowser browse = {});

  // The folders chosen (valid after Apply).
  QString ReportFolder() const { return report_.current; }
  QString ConfigFolder() const { return config_.current; }

  QLineEdit* ReportEdit() const { return report_.edit; }
  QLineEdit* ConfigEdit() const { return config_.edit; }
  QCheckBox* ReportDefaultBox() const { return report_.useDefault; }
  QCheckBox* ConfigDefaultBox() const { return config_.useDefault; }
  QPushButton* ReportBrowseButton() const { return report_.browse; }
  QPushButton* ConfigBrowseButton() const { return config_.browse; }
  QPushButton* ApplyButton() const { return apply_; }

 private:
  struct FolderRow {
    const char* type = nullptr;
    QString defaultFolder;
    QString current;
    QLineEdit* edit = nullptr;
    QCheckBox* useDefault = nullptr;
    QPushButton* browse = nullptr;
  };

  void InitRow(FolderRow& row, const char* type, const QString& current);
  void OnUseDefault(FolderRow& row, bool checked);
  void OnBrowse(FolderRow& row);
  void OnApply();

  FolderBrowser browser_;
  FolderRow report_;
  FolderRow config_;
  QPushButton* apply_;
};

}  // namespace qo::shell
