#pragma once
// The PDF report as a file: the pages drawn with QPdfWriter (A4, 72 dpi, no margins) into
// memory, then written under a temporary name in the target folder and renamed when complete.
// Any thread; the summary chart pictures are drawn on the GUI thread (ReportPictures).
#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>
#include <string>

#include "reports/pdf_canvas.h"
#include "reports/report_snapshot.h"

namespace qo::reports {

// The report fonts: Liberation Serif, Carlito and DejaVu Serif stand for the title, text and
// heading faces.
QFont PdfQFont(PdfFont font, double size);

class QtPdfCanvas final : public PdfCanvas {
 public:
  QtPdfCanvas();
  ~QtPdfCanvas() override;

  int PageWidth() const override;
  int PageHeight() const override;
  void NewPage(bool landscape) override;
  void SelectFont(PdfFont font, double size) override;
  void TextBox(double left, double top, double right, double bottom, const std::string& text) override;
  void DrawImage(const std::string& path, double x, double y, double width, double height) override;
  void DrawCoverBackground() override;
  void FillRect(double x, double y, double width, double height, unsigned rgb) override;
  void DrawTable(const PdfTable& table, double x, double y) override;

  // Ends the document; its bytes, or nothing when drawing failed.
  bool Finish(QByteArray& document);

  // The box a text box's text is clipped to: the box given, taller where the selected font's
  // line (its descent included) needs more.
  QRectF TextBoxClip(double left, double top, double right, double bottom) const;
  // A cell's text broken into lines no wider than width in the font: at its line breaks, then
  // between words; a single word wider than width breaks inside.
  QStringList WrapCellText(const QFont& font, const QString& text, double width) const;

 private:
  // The size a cell's text is drawn at: the table's own when it fits the room, else smaller
  // down to a floor, and wrapped there when even that is too wide.
  struct CellFit {
    double size = 8;
    bool wrap = false;
  };
  CellFit FitCellText(PdfFont font, double size, const QString& text, const QSizeF& room) const;

  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  QFont font_;
};

// Writes the report to path. False (with error) when the file could not be written; then no
// file of that name was created or changed and no temporary is left. The progress goes from 0
// to 100 on success and stops before 100 on failure.
bool SavePdfReport(const std::string& path, const ReportSnapshot& snapshot, ReportPictures& pictures,
                   ReportStatus& status, std::string& error, ReportProgress::Pause pause = {});

}  // namespace qo::reports
