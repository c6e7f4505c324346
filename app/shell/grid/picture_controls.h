#pragma once
// Picture controls: CPictureCtrlT draws its picture on the button-face colour,
// CTransparentPic over whatever lies behind it (or "ERROR!" when the picture is missing).
// Both treat pure red as transparent.
#include <QWidget>

namespace qo::shell {

class CPictureCtrlT : public QWidget {
  Q_OBJECT

 public:
  explicit CPictureCtrlT(QWidget* parent = nullptr);
  void SetBitmapID(int id);
  int BitmapID() const { return id_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int id_ = 0;
};

class CTransparentPic : public QWidget {
  Q_OBJECT

 public:
  explicit CTransparentPic(QWidget* parent = nullptr);
  // Redraws only when the number changes.
  void SetBitmapID(int id);
  int BitmapID() const { return id_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int id_ = 0;
};

}  // namespace qo::shell
