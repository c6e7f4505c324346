#pragma once
// The workbook as the Excel writer sees it: sheets taking texts, numbers, sizes, merged
// ranges, pictures and a frozen heading row. The real book writes an .xlsx file through
// libxlsxwriter; tests put a recording book in its place.
#include <memory>
#include <string>

namespace qo::reports {

// Colours are indices of the default Excel palette (see XlsPaletteColour).
inline constexpr int kXlsBorderGrey = 22;
inline constexpr int kXlsFillPeriwinkle = 24;
inline constexpr int kXlsFillSky = 44;
// Built-in number formats: two decimals with thousands separators, percent with two decimals.
inline constexpr int kXlsNumberTwoDecimals = 4;
inline constexpr int kXlsNumberPercent = 10;

enum class XlsAlign { None, Left, Centre, Right };

// A cell format by value; equal values are one format in the file.
struct XlsFormat {
  bool heading = false;   // bold, solid fill, thin border in kXlsBorderGrey on all sides
  int fillColour = 0;     // palette index of the heading fill
  XlsAlign align = XlsAlign::None;
  int numberFormat = 0;   // 0: general
  bool wrap = false;
  bool operator==(const XlsFormat&) const = default;
};

// RGB of a palette index the writer uses (0 for others).
unsigned XlsPaletteColour(int index);

class XlsSheet {
 public:
  virtual ~XlsSheet() = default;
  // format null: the cell has none.
  virtual void WriteText(int row, int column, const std::string& text, const XlsFormat* format) = 0;
  virtual void WriteNumber(int row, int column, double value, const XlsFormat* format) = 0;
  virtual void SetColumnWidth(int firstColumn, int lastColumn, double width) = 0;
  virtual void SetRowHeight(int row, double height) = 0;
  // Joins the range; what the top-left cell holds is shown across it.
  virtual void Merge(int firstRow, int lastRow, int firstColumn, int lastColumn) = 0;
  // A JPEG (its bytes) with its top-left corner in the cell, at its own size.
  virtual void InsertPicture(int row, int column, const std::string& jpeg) = 0;
  // Freezes the rows above `row` and the columns left of `column`.
  virtual void Split(int row, int column) = 0;
};

class XlsBook {
 public:
  virtual ~XlsBook() = default;
  // The new sheet, or null when the book gives none (the writer then skips it).
  virtual XlsSheet* AddSheet(const std::string& name) = 0;
  // Writes the file; false with error when it could not be written completely.
  virtual bool Close(std::string& error) = 0;
};

// An .xlsx book to be written to `path` on Close; null when the library gives none.
std::unique_ptr<XlsBook> CreateXlsxBook(const std::string& path);

// The JPEG with its JFIF density set to 96 dots per inch (pictures keep their pixel size in
// the sheet); other data unchanged.
std::string JpegAt96Dpi(std::string jpeg);

}  // namespace qo::reports
