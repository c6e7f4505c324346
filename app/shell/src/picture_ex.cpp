/*
 * Plays a list of pixmaps in a loop on a label: Load shows the first frame, Start runs the timer,
 * and each tick shows the next frame.
 */
#include "qo/shell/picture_ex.h"

#include "qo/shell/timing.h"

namespace qo::shell {

CPictureEx::CPictureEx(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&timer_, &QTimer::timeout, this, &CPictureEx::ShowNextFrame);
}

void CPictureEx::Load(const QList<QPixmap>& frames) {
  frames_ = frames;
  current_ = 0;
  if (frames_.isEmpty()) {
    clear();
    Stop();
    return;
  }
  setPixmap(frames_.front());
  resize(frames_.front().size());
}

void CPictureEx::Start() {
  // With one frame or none there is nothing to animate, so Start needs a prior Load.
  if (frames_.size() > 1) timer_.start(static_cast<int>(Timing::kPictureFrame.Ms()));
}

void CPictureEx::Stop() { timer_.stop(); }

void CPictureEx::ShowNextFrame() {
  if (frames_.isEmpty()) return;
  // With three frames the index runs 0, 1, 2, 0.
  current_ = (current_ + 1) % frames_.size();
  setPixmap(frames_[current_]);
}

}  // namespace qo::shell
