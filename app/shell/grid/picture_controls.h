#pragma once
// Picture controls: CPictureCtrlT draws its picture on the button-face colour,
// CTransparentPic over whatever lies behind it (or "ERROR!" when the picture is missing).
// Both treat pure red as transparent.
#include <QImage>
#include <QWidget>

namespace qo::shell {

// A widget that shows the picture of a resource number (0 after construction).
class PictureControlBase : public QWidget {
  Q_OBJECT

 public:
  int BitmapID() const { return id_; }

 protected:
  explicit PictureControlBase(QWidget* parent);
  // True when the number changed.
  bool StoreBitmapID(int id);
  // The picture with its pure red made transparent; null when it cannot be loaded.
  QImage KeyedPicture() const;

 private:
  int id_ = 0;
};

class CPictureCtrlT : public PictureControlBase {
  Q_OBJECT

 public:
  explicit CPictureCtrlT(QWidget* parent = nullptr);
  void SetBitmapID(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CTransparentPic : public PictureControlBase {
  Q_OBJECT

 public:
  explicit CTransparentPic(QWidget* parent = nullptr);
  // Redraws only when the number changes.
  void SetBitmapID(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qo::shell
