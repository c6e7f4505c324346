#pragma once
// The About box of the Help menu: the program's icon, name and version, and a short notice.
#include <QDialog>

class QLabel;

namespace qo::shell {

inline constexpr char kProgramVersionText[] = "QoApps-2544-Kd v1.3v004";

class CAboutDlg final : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  QLabel* VersionLabel() const { return version_; }
  QLabel* NoticeLabel() const { return notice_; }

 private:
  QLabel* version_;
  QLabel* notice_;
};

}  // namespace qo::shell
