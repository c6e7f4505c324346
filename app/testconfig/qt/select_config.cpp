/*
 * Shows a choice between two radio buttons and turns OK into one of two call sequences on the
 * host, for opening a saved configuration or for starting a new one. The OK handler also runs
 * while the dialog is hidden, so it tests isVisible() before it trusts the radio or closes
 * anything. No configuration is kept here: each branch first tells the host which mode applies,
 * and only then has a reservation released or a file loaded.
 */
#include "testconfig/qt/select_config.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qo/resources/string_table.h"

namespace qo::testconfig {
namespace {

constexpr int kTextOpen = 3006;
constexpr int kTextCreate = 3007;
constexpr int kTextExplanation = 3008;
constexpr int kTextCancel = 3009;
constexpr int kTextTitle = 3099;
constexpr int kTextOk = 3128;

}  // namespace

RFC2544SelectConfig::RFC2544SelectConfig(SelectConfigHost& host, QWidget* parent)
    : QDialog(parent),
      host_(host),
      open_(new QRadioButton(resources::LoadString(kTextOpen), this)),
      create_(new QRadioButton(resources::LoadString(kTextCreate), this)) {
  setObjectName("SelectConfig");
  setWindowTitle(resources::LoadString(kTextTitle));
  open_->setObjectName("OpenExisting");
  create_->setObjectName("CreateNew");
  open_->setChecked(true);
  auto* text = new QLabel(resources::LoadString(kTextExplanation), this);
  text->setWordWrap(true);
  auto* ok = new QPushButton(resources::LoadString(kTextOk), this);
  ok->setObjectName("Ok");
  auto* cancel = new QPushButton(resources::LoadString(kTextCancel), this);
  cancel->setObjectName("Cancel");
  // With auto-default off, Enter on a focused button travels on to keyPressEvent, so it means OK
  // even when Cancel has the focus.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(open_);
  layout->addWidget(create_);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
  // Cancel ends the dialog and leaves the configuration as it is.
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { accept(); });
}

void RFC2544SelectConfig::CloseIfShown() {
  if (isVisible()) accept();
}

void RFC2544SelectConfig::OnBnClickedOk() {
  if (host_.ServerTerminated()) {
    CloseIfShown();
    return;
  }
  // Only a shown dialog's radio counts; Ctrl+O calls this without a window.
  const bool open = (isVisible() && open_->isChecked()) || host_.OpenFromMenu();
  if (!open) {
    host_.SetConfigLoading(false);
    host_.SelectAllBenchmarks();
    // A new configuration empties the earlier pairs (true), while the open branch below passes
    // false.
    if (!host_.FirstReservation()) host_.ReleaseReservation(true);
    host_.RunReservationPage();
    // The step is read after the reservation page has run; at 0 the dialog stays up for another
    // choice.
    if (host_.ConfigPageStep() > 0) CloseIfShown();
    return;
  }
  host_.SetConfigLoading(true);
  const std::optional<std::string> path = host_.ChooseConfigFile(isVisible() ? this : parentWidget());
  if (!path) {
    host_.ClearTestPorts();
    return;
  }
  // Released only once a path is known, so cancelling the file dialog skips it.
  if (!host_.FirstReservation()) host_.ReleaseReservation(false);
  host_.LoadConfig(*path);
}

void RFC2544SelectConfig::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape, so the key is swallowed here.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    OnBnClickedOk();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qo::testconfig
