#pragma once
// The drawing calls the PDF report is made of, in page units (1/72 inch, origin top left, y
// downwards). The document behind it is QPdfWriter; tests put a recording canvas in its place
// and read the calls.
#include <string>
#include <vector>

namespace qo::reports {

// Title "Times New Roman" bold, text "Calibri", heading "Georgia" italic (their metric
// equivalents where those are not installed).
enum class PdfFont { Title, Text, Heading };
enum class PdfAlign { Left = 0, Center = 1, Right = 2 };

struct PdfTable {
  PdfFont font = PdfFont::Text;
  double size = 8;
  std::vector<double> widths;   // one per column
  std::vector<double> heights;  // one per row
  std::vector<std::string> cells;      // row-major, columns x rows; "\n" breaks a line
  std::vector<PdfAlign> alignments;    // row-major like cells

  int Columns() const { return static_cast<int>(widths.size()); }
  int Rows() const { return static_cast<int>(heights.size()); }
  // Sets the size; every cell empty and left-aligned.
  void Resize(int columns, int rows);
  std::string& Cell(int column, int row);
  const std::string& Cell(int column, int row) const;
  PdfAlign& Alignment(int column, int row);
  PdfAlign Alignment(int column, int row) const;
  double Width() const;
};

class PdfCanvas {
 public:
  virtual ~PdfCanvas() = default;
  // Size of the current page.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // The first page exists from the start; every further one is added here.
  virtual void NewPage(bool landscape) = 0;
  virtual void SelectFont(PdfFont font, double size) = 0;
  // Text in the selected font, left and top aligned, clipped to the box; a box lower than the
  // font's line is clipped at the line's bottom, so that no descender is lost.
  virtual void TextBox(double left, double top, double right, double bottom, const std::string& text) = 0;
  // A missing or unreadable picture draws nothing.
  virtual void DrawImage(const std::string& path, double x, double y, double width, double height) = 0;
  // The cover page's background over the whole page.
  virtual void DrawCoverBackground() = 0;
  virtual void FillRect(double x, double y, double width, double height, unsigned rgb) = 0;
  // Ruled cells, the text in the table's font (smaller where it does not fit, wrapped between
  // words at the smallest size).
  virtual void DrawTable(const PdfTable& table, double x, double y) = 0;
};

}  // namespace qo::reports
