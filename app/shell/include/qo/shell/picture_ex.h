#pragma once
// An animated picture: shows a list of frames in turn. Stands for the tool bars' and the
// status bar's animated pictures.
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>

namespace qo::shell {

class CPictureEx : public QLabel {
  Q_OBJECT

 public:
  explicit CPictureEx(QWidget* parent = nullptr);

  // Replaces the frames and shows the first; an empty list leaves the picture empty.
  void Load(const QList<QPixmap>& frames);
  // Starts or stops the animation (a single frame never moves).
  void Start();
  void Stop();
  bool IsRunning() const { return timer_.isActive(); }
  qsizetype FrameCount() const { return frames_.size(); }
  qsizetype CurrentFrame() const { return current_; }

 private:
  void ShowNextFrame();

  QList<QPixmap> frames_;
  qsizetype current_ = 0;
  QTimer timer_;
};

}  // namespace qo::shell
