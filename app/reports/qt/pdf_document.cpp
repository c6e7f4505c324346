/*
 * Draws the PDF report into memory with QPainter on a QPdfWriter and stores the finished bytes as
 * a file. SavePdfReport drives it: CPdfReport paints through the canvas, Finish closes the
 * document and hands over its bytes, and only then is the target path written. SelectFont sets the
 * font that TextBox draws with and TextBoxClip measures, while tables bring their own font. Row
 * heights and column widths are fixed by the table, so DrawTable shrinks and then wraps text to
 * suit them. All drawing must come before Finish, which ends the painter and releases the writer.
 */
#include "reports/qt/pdf_document.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>

#include <algorithm>
#include <exception>

#include "qo/shell/atomic_file.h"
#include "reports/pdf_report.h"

namespace qo::reports {
namespace {

// At 72 dots per inch one canvas unit is one point, so coordinates and font sizes share a scale.
constexpr int kResolution = 72;
constexpr double kCellPadding = 2;
// A cell's text that does not fit its width is drawn smaller, in these steps down to the floor;
// below that it wraps inside the row, between words where it can. A digit is never cut.
constexpr double kCellFontStep = 0.25;
constexpr double kCellFontFloor = 4;

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPageLayout A4(bool landscape) {
  return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Every case centers vertically; an alignment other than Center or Right falls to the left.
Qt::Alignment ToQt(PdfAlign alignment) {
  switch (alignment) {
    case PdfAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case PdfAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

QFont PdfQFont(PdfFont font, double size) {
  QFont q;
  switch (font) {
    case PdfFont::Title:
      q.setFamily(QStringLiteral("Liberation Serif"));
      q.setBold(true);
      break;
    case PdfFont::Heading:
      q.setFamily(QStringLiteral("DejaVu Serif"));
      q.setItalic(true);
      break;
    default: q.setFamily(QStringLiteral("Carlito")); break;
  }
  // Qt rejects a point size of zero or less, so such a size becomes 1.
  q.setPointSizeF(size > 0 ? size : 1);
  // No ligatures: a reader copying or searching the text gets the letters as written.
  q.setStyleStrategy(QFont::PreferNoShaping);
  return q;
}

// The buffer must be open before the writer uses it, and the page layout is set before the painter
// begins because begin starts the first page.
QtPdfCanvas::QtPdfCanvas() : font_(PdfQFont(PdfFont::Text, 12)) {
  buffer_.open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(&buffer_);
  writer_->setResolution(kResolution);
  writer_->setPageLayout(A4(false));
  writer_->setCreator(QStringLiteral("QoApps-2544-Kd"));
  writer_->setTitle(QStringLiteral("QoApps-2544-Kd Test Report"));
  painter_.begin(writer_.get());
  painter_.setFont(font_);
}

// Covers a canvas dropped without Finish, for example when drawing throws: the painter has to end
// while its writer still exists.
QtPdfCanvas::~QtPdfCanvas() {
  if (painter_.isActive()) painter_.end();
}

int QtPdfCanvas::PageWidth() const { return writer_->width(); }
int QtPdfCanvas::PageHeight() const { return writer_->height(); }

void QtPdfCanvas::NewPage(bool landscape) {
  // The layout applies to the page that newPage starts, so it has to be set first.
  writer_->setPageLayout(A4(landscape));
  writer_->newPage();
}

void QtPdfCanvas::SelectFont(PdfFont font, double size) {
  // The font is kept here as well as in the painter because TextBoxClip measures with font_; the
  // two must stay the same.
  font_ = PdfQFont(font, size);
  painter_.setFont(font_);
}

QRectF QtPdfCanvas::TextBoxClip(double left, double top, double right, double bottom) const {
  const QFontMetricsF metrics(font_, writer_.get());
  // The box grows downward only. With an ascent of 11 and a descent of 3, a box 10 high becomes 14
  // high, and one 20 high stays as it is.
  return QRectF(left, top, right - left, std::max(bottom - top, metrics.ascent() + metrics.descent()));
}

void QtPdfCanvas::TextBox(double left, double top, double right, double bottom, const std::string& text) {
  const QRectF box = TextBoxClip(left, top, right, bottom);
  painter_.save();
  painter_.setClipRect(box);
  painter_.setPen(Qt::black);
  painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop, Text(text));
  painter_.restore();
}

void QtPdfCanvas::DrawImage(const std::string& path, double x, double y, double width, double height) {
  const QImage image(Text(path));
  // A picture that cannot be loaded leaves its place blank and the report continues.
  if (image.isNull()) return;
  painter_.drawImage(QRectF(x, y, width, height), image);
}

void QtPdfCanvas::DrawCoverBackground() {
  const double w = PageWidth();
  const double h = PageHeight();
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(0xF4, 0xF8, 0xFC));
  sky.setColorAt(1, QColor(0xD6, 0xE4, 0xF0));
  // The gradient goes down first, since each later fill paints over what is already there.
  painter_.fillRect(QRectF(0, 0, w, h), sky);
  painter_.fillRect(QRectF(0, 0, w, 150), QColor(0x22, 0x98, 0xC0));
  painter_.fillRect(QRectF(0, 150, w, 6), QColor(0x44, 0x55, 0x66));
  painter_.fillRect(QRectF(120, 250, 4, 300), QColor(0x22, 0x98, 0xC0));
  painter_.fillRect(QRectF(0, h - 60, w, 60), QColor(0x22, 0x98, 0xC0));
}

void QtPdfCanvas::FillRect(double x, double y, double width, double height, unsigned rgb) {
  // The color is packed as 0xRRGGBB: 0x2298C0 gives red 0x22, green 0x98 and blue 0xC0.
  painter_.fillRect(QRectF(x, y, width, height),
                    QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                           static_cast<int>(rgb & 0xFF)));
}

// Tries sizes from the table's own downward and takes the first at which each line fits the width
// and all lines together fit the height. From size 8 it tries 8, 7.75, 7.5 and so on to 4. If none
// fits, the text is drawn at 4 and wrapped; a table size already below 4 skips the loop and is
// wrapped at its own size.
QtPdfCanvas::CellFit QtPdfCanvas::FitCellText(PdfFont font, double size, const QString& text, const QSizeF& room) const {
  const QStringList lines = text.split('\n');
  const auto fits = [&](double points) {
    const QFontMetricsF metrics(PdfQFont(font, points), writer_.get());
    for (const QString& line : lines) {
      if (metrics.horizontalAdvance(line.trimmed()) > room.width()) return false;
    }
    // Half a unit of tolerance keeps a tiny excess in line spacing from forcing a smaller font.
    return metrics.lineSpacing() * static_cast<double>(lines.size()) <= room.height() + 0.5;
  };
  for (double points = size; points >= kCellFontFloor; points -= kCellFontStep) {
    if (fits(points)) return {points, false};
  }
  return {std::min(size, kCellFontFloor), true};
}

QStringList QtPdfCanvas::WrapCellText(const QFont& font, const QString& text, double width) const {
  QStringList lines;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, font, writer_.get());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The layout decides how many characters a line holds only once its width is set, so
      // textStart and textLength are read afterwards.
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

void QtPdfCanvas::DrawTable(const PdfTable& table, double x, double y) {
  painter_.save();
  // The table font goes to the painter only, not to font_; the outer restore brings the selected
  // font back for later text boxes.
  painter_.setFont(PdfQFont(table.font, table.size));
  painter_.setPen(QPen(Qt::black, 0.5));
  double top = y;
  for (int r = 0; r < table.Rows(); ++r) {
    const double height = table.heights[static_cast<std::size_t>(r)];
    double left = x;
    for (int c = 0; c < table.Columns(); ++c) {
      const double width = table.widths[static_cast<std::size_t>(c)];
      const QRectF cell(left, top, width, height);
      painter_.drawRect(cell);
      // Padding is taken from the sides only, so a low row keeps its whole height for text.
      const QRectF inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
      const QString text = Text(table.Cell(c, r));
      const CellFit fit = FitCellText(table.font, table.size, text, inner.size());
      const QFont font = PdfQFont(table.font, fit.size);
      painter_.save();
      painter_.setFont(font);
      // Text that is still too tall after wrapping is cut at the cell border. The inner save and
      // restore confine this clip to one cell; otherwise it would carry over to the next.
      painter_.setClipRect(cell);
      // The alignment flags hold no word wrap, so the painter breaks lines only at the newlines
      // joined in here.
      const QString drawn = fit.wrap ? WrapCellText(font, text, inner.width()).join('\n') : text;
      painter_.drawText(inner, static_cast<int>(ToQt(table.Alignment(c, r))), drawn);
      painter_.restore();
      left += width;
    }
    top += height;
  }
  painter_.restore();
}

bool QtPdfCanvas::Finish(QByteArray& document) {
  if (!painter_.isActive()) return false;
  // Ending the painter writes the closing part of the PDF, so the buffer is read only after this.
  // A second Finish returns false because the painter is no longer active.
  if (!painter_.end()) return false;
  writer_.reset();
  document = buffer_.data();
  return !document.isEmpty();
}

bool SavePdfReport(const std::string& path, const ReportSnapshot& snapshot, ReportPictures& pictures,
                   ReportStatus& status, std::string& error, ReportProgress::Pause pause) {
  ReportProgress progress(status, snapshot.status.savingPdf, snapshot.status.savingPdfDone, std::move(pause));
  // Declared outside the try block so that the bytes outlive the canvas, whose buffer is gone by
  // the time the file is written.
  QByteArray document;
  try {
    QtPdfCanvas canvas;
    CPdfReport report(snapshot, pictures, progress);
    report.WriteReport(canvas);
    if (!canvas.Finish(document)) {
      error = "cannot draw the document";
      return false;
    }
  } catch (const std::exception& e) {
    // Out of memory while drawing: the save fails, the program goes on.
    error = std::string("cannot draw the document: ") + e.what();
    return false;
  }
  if (!shell::WriteFileAtomically(path, std::string_view(document.constData(), static_cast<std::size_t>(document.size())), error)) {
    return false;
  }
  // Reached only after the file has been written, so 100 stands for a saved report and not just a
  // drawn one.
  progress.Set(100);
  return true;
}

}  // namespace qo::reports
