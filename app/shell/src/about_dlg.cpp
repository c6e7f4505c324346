/*
 * Builds the About dialog entirely in its constructor: the icon at the left, the version text
 * above the notice in the middle, and OK at the right.
 */
#include "qo/shell/about_dlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "qo/resources/artwork.h"

namespace qo::shell {
namespace {

constexpr int kIconSize = 32;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      version_(new QLabel(QString::fromLatin1(kProgramVersionText), this)),
      notice_(new QLabel(QCoreApplication::translate(
                             "CAboutDlg", "RFC 2544 benchmarking for network interconnect devices.\n"
                                       "Copyright (C) Korvane. All rights reserved."),
                         this)) {
  setWindowTitle(QCoreApplication::translate("CAboutDlg", "About QoApps-2544-Kd"));
  version_->setObjectName("VersionLabel");
  notice_->setObjectName("NoticeLabel");
  // Both texts on the dialog's own background, in black.
  for (QLabel* label : {version_, notice_}) {
    // The palette is copied, changed and set back because palette() gives read-only access; the
    // label's other colour roles keep their values.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
  }
  auto* icon = new QLabel(this);
  icon->setPixmap(qo::resources::ProgramIcon().pixmap(kIconSize, kIconSize));
  auto* buttons = new QDialogButtonBox(this);
  // AcceptRole is what makes a click on this button raise the box's accepted signal, which ends
  // the dialog through accept().
  QPushButton* ok = buttons->addButton(QCoreApplication::translate("CAboutDlg", "OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(version_, 0, 1);
  layout->addWidget(notice_, 1, 1);
  layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
  // Must come after the layout is filled: the size hint is computed from the widgets in it, so
  // longer translated texts still fit. The size is then fixed, and a later text change would not
  // enlarge the window.
  setFixedSize(sizeHint());
}

}  // namespace qo::shell
