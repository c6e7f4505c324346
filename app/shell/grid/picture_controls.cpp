#include "grid/picture_controls.h"

#include <QPainter>

#include "grid/pictures.h"

namespace qo::shell {

namespace {
const char kMissingPicture[] = "ERROR!";
}  // namespace

CPictureCtrlT::CPictureCtrlT(QWidget* parent) : QWidget(parent) {}

void CPictureCtrlT::SetBitmapID(int id) {
  id_ = id;
  update();
}

void CPictureCtrlT::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const QImage picture = LoadBitmapResource(id_);
  if (!picture.isNull()) painter.drawImage(QPoint(0, 0), WithTransparentColor(picture, kTransparentRed));
}

CTransparentPic::CTransparentPic(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
}

void CTransparentPic::SetBitmapID(int id) {
  if (id == id_) return;
  id_ = id;
  update();
}

void CTransparentPic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage picture = LoadBitmapResource(id_);
  if (picture.isNull()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(1, 1, width() - 1, height() - 1), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromLatin1(kMissingPicture));
    return;
  }
  painter.drawImage(QPoint(0, 0), WithTransparentColor(picture, kTransparentRed));
}

}  // namespace qo::shell
