/*
 * Loads the picture of a stored resource number afresh on each paint, keeping no copy, so a setter
 * only stores the number and schedules a repaint. The shared base loads and colour-keys the
 * picture; the two widgets differ in their background and in what they show for a null picture.
 */
#include "grid/picture_controls.h"

#include <QPainter>

#include "grid/pictures.h"

namespace qo::shell {

namespace {
const char kMissingPicture[] = "ERROR!";
}  // namespace

PictureControlBase::PictureControlBase(QWidget* parent) : QWidget(parent) {}

bool PictureControlBase::StoreBitmapID(int id) {
  if (id == id_) return false;
  id_ = id;
  return true;
}

QImage PictureControlBase::KeyedPicture() const {
  const QImage picture = LoadBitmapResource(id_);
  return picture.isNull() ? picture : WithTransparentColor(picture, kTransparentRed);
}

CPictureCtrlT::CPictureCtrlT(QWidget* parent) : PictureControlBase(parent) {}

void CPictureCtrlT::SetBitmapID(int id) {
  // The result is ignored, so setting the same number again also repaints and reloads the picture.
  StoreBitmapID(id);
  update();
}

void CPictureCtrlT::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  if (const QImage picture = KeyedPicture(); !picture.isNull()) painter.drawImage(QPoint(0, 0), picture);
}

CTransparentPic::CTransparentPic(QWidget* parent) : PictureControlBase(parent) {
  // Keeps Qt from filling the background before paintEvent, so the keyed pixels do not show a
  // fill.
  setAttribute(Qt::WA_NoSystemBackground);
}

void CTransparentPic::SetBitmapID(int id) {
  if (StoreBitmapID(id)) update();
}

void CTransparentPic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage picture = KeyedPicture();
  if (!picture.isNull()) {
    painter.drawImage(QPoint(0, 0), picture);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(1, 1, width() - 1, height() - 1), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(kMissingPicture));
}

}  // namespace qo::shell
