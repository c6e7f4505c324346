/*
 * Lets the user choose the report and the configuration folder, each through a FolderRow with a
 * path field, a default box and a browse button. The row's current member holds the pending
 * choice, which the box and the browse button change. Only OnApply hands both choices to the
 * settings, so Cancel leaves the stored folders alone.
 */
#include "qo/shell/set_save_path_dlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qo/shell/registry_settings.h"
#include "qo/shell/save_path.h"

namespace qo::shell {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CSetSavePath", text); }

QString BrowseFolders(QWidget* owner, const QString& start) {
  return QFileDialog::getExistingDirectory(owner, QString(), start, QFileDialog::ShowDirsOnly);
}

// Read-only edits keep a white background, also while disabled.
void PaintWhite(QLineEdit* edit) {
  QPalette palette = edit->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, Qt::white);
  edit->setPalette(palette);
}

}  // namespace

// A caller may pass its own folder picker; an empty one is replaced by the standard Qt dialog. The
// picker reports a cancelled choice as an empty string.
CSetSavePath::CSetSavePath(QWidget* parent, const QString& reportFolder, const QString& configFolder,
                           FolderBrowser browse)
    : QDialog(parent), browser_(browse ? std::move(browse) : FolderBrowser(&BrowseFolders)) {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("CSetSavePath", "Set Save Path")));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(Tr(QT_TRANSLATE_NOOP("CSetSavePath", "Please choose the report and config file path saving.")), this),
                    0, 0, 1, 3);
  const char* labels[] = {QT_TRANSLATE_NOOP("CSetSavePath", "Report File Path:"),
                          QT_TRANSLATE_NOOP("CSetSavePath", "Config File Path:")};
  FolderRow* rows[] = {&report_, &config_};
  for (int i = 0; i < 2; ++i) {
    // The reference is bound to the member report_ or config_, not to the local array, so the
    // lambdas below may keep it after the constructor returns.
    FolderRow& row = *rows[i];
    row.edit = new QLineEdit(this);
    row.edit->setReadOnly(true);
    row.edit->setMinimumWidth(360);
    PaintWhite(row.edit);
    row.useDefault = new QCheckBox(Tr(QT_TRANSLATE_NOOP("CSetSavePath", "Use Default Path")), this);
    row.browse = new QPushButton(QStringLiteral("..."), this);
    const int line = 1 + 2 * i;
    layout->addWidget(new QLabel(Tr(labels[i]), this), line, 0);
    layout->addWidget(row.useDefault, line, 1, 1, 2, Qt::AlignRight);
    layout->addWidget(row.edit, line + 1, 0, 1, 2);
    layout->addWidget(row.browse, line + 1, 2);
    connect(row.useDefault, &QCheckBox::toggled, this, [this, &row](bool checked) { OnUseDefault(row, checked); });
    connect(row.browse, &QPushButton::clicked, this, [this, &row] { OnBrowse(row); });
  }
  apply_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("CSetSavePath", "Apply")), this);
  auto* cancel = new QPushButton(Tr(QT_TRANSLATE_NOOP("CSetSavePath", "Cancel")), this);
  apply_->setDefault(true);
  layout->addWidget(apply_, 5, 1, Qt::AlignRight);
  layout->addWidget(cancel, 5, 2);
  connect(apply_, &QPushButton::clicked, this, &CSetSavePath::OnApply);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Runs after the connections are made, because ticking the box in InitRow relies on OnUseDefault
  // to disable the controls.
  InitRow(report_, kReportFolderValue, reportFolder);
  InitRow(config_, kConfigFolderValue, configFolder);
}

void CSetSavePath::InitRow(FolderRow& row, const char* type, const QString& current) {
  row.type = type;
  // Worked out once when the dialog opens; OnUseDefault compares with it and falls back to it.
  row.defaultFolder = DefaultSaveFolder(QString::fromLatin1(type));
  row.current = current;
  row.edit->setText(current);
  const QString stored = RegGetSavePath(type);
  // Only an unset value ticks the box, and that replaces the folder passed in by the default one
  // if they differ.
  if (stored.isEmpty() || stored == QLatin1String(kNoSetting)) {
    row.useDefault->setChecked(true);  // runs OnUseDefault
  }
}

void CSetSavePath::OnUseDefault(FolderRow& row, bool checked) {
  row.browse->setEnabled(!checked);
  // Clearing the box does not bring back an earlier folder: the default stays as the current
  // choice, and browsing starts from it.
  if (checked && row.current != row.defaultFolder) {
    row.current = row.defaultFolder;
    row.edit->setText(row.current);
  }
  row.edit->setEnabled(!checked);
}

void CSetSavePath::OnBrowse(FolderRow& row) {
  const QString picked = browser_(this, row.current);
  if (picked.isEmpty()) return;
  // Cleaned so that the path has the same form as other cleaned paths, without a trailing slash or
  // "..".
  row.current = QDir::cleanPath(picked);
  row.edit->setText(row.current);
}

void CSetSavePath::OnApply() {
  // The setters store the default folder as unset, so a user who browses to that very folder finds
  // the box ticked next time.
  SetReportFolder(report_.current);
  SetConfigFolder(config_.current);
  accept();
}

}  // namespace qo::shell
