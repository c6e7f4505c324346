#include "view/qt/main_view.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "qo/resources/string_table.h"

namespace qo::view {

CQoApps2544KdView* G_mParent = nullptr;

namespace {

constexpr int kNavigationWidth = 220;
constexpr int kCaptionFontHeight = 16;
constexpr int kSwallowedKeys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Up,
                                  Qt::Key_Down};

}  // namespace

CQoApps2544KdView::CQoApps2544KdView(shell::CMainFrame& frame)
    : QFrame(&frame),
      windows_(frame),
      decoder_(data_, ViewServices{log_, testPage_, portSettings_, windows_, liveMonitor_}),
      navigation_(*this, *this),
      statusBridge_(data_, frame) {
  G_mParent = this;
  pump_ = std::make_unique<ServerEventPump>(decoder_);
  LogPrintfStamped(log_, "Qo_SYS_Init");
  BuildControls();
  qApp->installEventFilter(this);
}

CQoApps2544KdView::~CQoApps2544KdView() {
  qApp->removeEventFilter(this);
  pump_.reset();
  if (G_mParent == this) G_mParent = nullptr;
}

void CQoApps2544KdView::BuildControls() {
  navTree_ = new QTreeWidget(this);
  navTree_->setHeaderHidden(true);
  reportTree_ = new QTreeWidget(this);
  reportTree_->setHeaderHidden(true);
  reportTree_->hide();

  caption_ = new QLabel(QStringLiteral("Title"), this);
  QFont captionFont(QStringLiteral("Times New Roman"));
  captionFont.setPixelSize(kCaptionFontHeight);
  captionFont.setWeight(QFont::Black);
  caption_->setFont(captionFont);
  auto* descriptionLabel = new QLabel(QStringLiteral("Description"), this);
  description_ = new QTextEdit(this);
  description_->setReadOnly(true);
  picture_ = new QLabel(this);

  auto* elapsedBox = new QFrame(this);
  elapsedBox->setFrameShape(QFrame::Box);
  auto* elapsedLabel = new QLabel(QStringLiteral("Elapsed\nTime"), elapsedBox);
  auto* separator = new QFrame(elapsedBox);
  separator->setFrameShape(QFrame::VLine);
  elapsed_ = new QLabel(QStringLiteral("00:00:00"), elapsedBox);
  auto* elapsedLayout = new QHBoxLayout(elapsedBox);
  elapsedLayout->addWidget(elapsedLabel);
  elapsedLayout->addWidget(separator);
  elapsedLayout->addWidget(elapsed_, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(navTree_, 3);
  left->addWidget(reportTree_, 3);
  left->addWidget(caption_);
  left->addWidget(descriptionLabel);
  left->addWidget(picture_);
  left->addWidget(description_, 2);
  left->addWidget(elapsedBox);
  auto* leftPanel = new QWidget(this);
  leftPanel->setLayout(left);
  leftPanel->setFixedWidth(kNavigationWidth);

  // The pages place themselves in the page area (PlacePage), as a form view's children do.
  pageArea_ = new QWidget(this);
  for (int p = 0; p < kPageCount; ++p) {
    pages_[static_cast<std::size_t>(p)] = new QWidget(pageArea_);
    pages_[static_cast<std::size_t>(p)]->hide();
  }
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(leftPanel);
  layout->addWidget(pageArea_, 1);
}

QWidget* CQoApps2544KdView::Page(int page) const {
  return page >= 0 && page < kPageCount ? pages_[static_cast<std::size_t>(page)] : nullptr;
}

bool CQoApps2544KdView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget != this && isAncestorOf(widget)) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      for (int swallowed : kSwallowedKeys) {
        if (key == swallowed) return event->type() == QEvent::KeyPress;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

void CQoApps2544KdView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const QRect area = pageArea_->rect();
  navigation_.SetPageRect({area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  if (QWidget* shown = Page(navigation_.CurrentPage())) shown->setGeometry(area);
}

void CQoApps2544KdView::PlacePage(int page, const PageRect& rect) {
  if (QWidget* w = Page(page)) {
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    w->update();
  }
}

void CQoApps2544KdView::SetPageVisible(int page, bool visible) {
  if (QWidget* w = Page(page)) w->setVisible(visible);
}

void CQoApps2544KdView::ShowDescription(int textStringId, int bitmapId, const std::string& caption) {
  pictureId_ = bitmapId;  // the benchmark pictures are not drawn yet
  description_->setPlainText(resources::LoadString(textStringId));
  caption_->setText(QString::fromStdString(caption));
}

}  // namespace qo::view
