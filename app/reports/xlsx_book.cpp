// The workbook on libxlsxwriter.
#include <xlsxwriter.h>

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "reports/xls_sheet.h"

namespace qo::reports {

// Turns the sheet and book calls of the Excel writer into libxlsxwriter calls. CreateXlsxBook
// opens a workbook, AddSheet hands out sheets that the book owns, and each sheet refers back to
// its book for formats and picture storage. A sheet also remembers what its cells received,
// because a merge has to write the top-left cell again. Sheets, formats and pictures must all be
// added before Close, which writes the file and frees the library's workbook with everything in
// it.
unsigned XlsPaletteColour(int index) {
  switch (index) {
    case kXlsBorderGrey: return 0xC0C0C0;
    case kXlsFillPeriwinkle: return 0x9999FF;
    case kXlsFillSky: return 0x99CCFF;
    default: return 0;
  }
}

// The library scales a picture by its density, so a 525 pixel wide chart marked 72 dots per inch
// would show 525 * 96 / 72 = 700 pixels wide. The header is patched in place and the image data
// stays as it is.
std::string JpegAt96Dpi(std::string jpeg) {
  // SOI, then an APP0 "JFIF\0" segment: version (2), units (1), X and Y density (2 each).
  constexpr std::size_t kUnits = 2 + 2 + 2 + 5 + 2;
  // kUnits is 13 and the last byte written below is index 17, so at least 18 bytes are needed.
  if (jpeg.size() < kUnits + 5) return jpeg;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  if (byte(0) != 0xFF || byte(1) != 0xD8 || byte(2) != 0xFF || byte(3) != 0xE0) return jpeg;
  // The explicit length 5 keeps the closing zero byte in the comparison; built from the bare
  // literal, the string would end after four characters and never match.
  if (jpeg.compare(6, 5, std::string("JFIF\0", 5)) != 0) return jpeg;
  jpeg[kUnits] = 1;  // dots per inch
  // Densities are stored high byte first, so 96 is the pair 0, 96.
  jpeg[kUnits + 1] = 0;
  jpeg[kUnits + 2] = 96;
  jpeg[kUnits + 3] = 0;
  jpeg[kUnits + 4] = 96;
  return jpeg;
}

namespace {

// Orders formats for the map in XlsxBook. Every field of XlsFormat has to be in the tuple: two
// formats differing only in a field left out would count as one key and share the first one's
// look.
struct FormatKey {
  XlsFormat f;
  bool operator<(const FormatKey& o) const {
    const auto tie = [](const XlsFormat& x) {
      return std::tuple(x.heading, x.fillColour, static_cast<int>(x.align), x.numberFormat, x.wrap);
    };
    return tie(f) < tie(o.f);
  }
};

class XlsxBook;

class XlsxSheet final : public XlsSheet {
 public:
  XlsxSheet(XlsxBook& book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

  void WriteText(int row, int column, const std::string& text, const XlsFormat* format) override;
  void WriteNumber(int row, int column, double value, const XlsFormat* format) override;
  void SetColumnWidth(int firstColumn, int lastColumn, double width) override {
    worksheet_set_column(sheet_, static_cast<lxw_col_t>(firstColumn), static_cast<lxw_col_t>(lastColumn), width,
                         nullptr);
  }
  void SetRowHeight(int row, double height) override {
    worksheet_set_row(sheet_, static_cast<lxw_row_t>(row), height, nullptr);
  }
  void Merge(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
  void InsertPicture(int row, int column, const std::string& jpeg) override;
  void Split(int row, int column) override {
    worksheet_freeze_panes(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
  }

 private:
  struct Cell {
    bool number = false;
    std::string text;
    double value = 0;
    lxw_format* format = nullptr;
  };
  struct Range {
    int firstRow, lastRow, firstColumn, lastColumn;
  };

  XlsxBook& book_;
  lxw_worksheet* sheet_;
  std::map<std::pair<int, int>, Cell> cells_;  // what each cell last received, for merges
  // Ranges already merged on this sheet; Merge keeps them free of overlaps.
  std::vector<Range> merged_;
};

class XlsxBook final : public XlsBook {
 public:
  explicit XlsxBook(lxw_workbook* book) : book_(book) {}
  // A book dropped without Close is still closed here, which writes its file and frees the
  // workbook; an error is lost.
  ~XlsxBook() override {
    if (book_ != nullptr) {
      std::string ignored;
      Close(ignored);
    }
  }

  XlsSheet* AddSheet(const std::string& name) override {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (sheet == nullptr) return nullptr;
    // Held by pointer, so the sheet addresses given to callers stay valid while the vector grows.
    sheets_.push_back(std::make_unique<XlsxSheet>(*this, sheet));
    return sheets_.back().get();
  }

  bool Close(std::string& error) override {
    if (book_ == nullptr) {
      error = "the workbook was closed already";
      return false;
    }
    const lxw_error result = workbook_close(book_);
    // workbook_close frees the workbook even when it fails, so the pointer is cleared before the
    // result is looked at; neither a second Close nor the destructor then touches it.
    book_ = nullptr;
    if (result != LXW_NO_ERROR) {
      error = lxw_strerror(result);
      return false;
    }
    return true;
  }

  // Each distinct format is made once per book.
  lxw_format* Format(const XlsFormat* format) {
    if (format == nullptr || *format == XlsFormat{}) return nullptr;
    // One lookup both finds an existing format and reserves the place for a new one; the null
    // placeholder is replaced at the end.
    auto [it, added] = formats_.try_emplace(FormatKey{*format}, nullptr);
    if (!added) return it->second;
    lxw_format* f = workbook_add_format(book_);
    if (format->heading) {
      format_set_bold(f);
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_border(f, LXW_BORDER_THIN);
      format_set_border_color(f, XlsPaletteColour(kXlsBorderGrey));
      format_set_bg_color(f, XlsPaletteColour(format->fillColour));
    }
    switch (format->align) {
      case XlsAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
      case XlsAlign::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
      case XlsAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
      case XlsAlign::None: break;
    }
    if (format->numberFormat != 0) format_set_num_format_index(f, static_cast<std::uint8_t>(format->numberFormat));
    if (format->wrap) format_set_text_wrap(f);
    it->second = f;
    return f;
  }

  // The library reads picture buffers when the book is closed: they live until then.
  const std::string& Keep(std::string bytes) {
    pictures_.push_back(std::move(bytes));
    return pictures_.back();
  }

 private:
  lxw_workbook* book_;
  std::vector<std::unique_ptr<XlsxSheet>> sheets_;
  std::map<FormatKey, lxw_format*> formats_;
  std::deque<std::string> pictures_;
};

void XlsxSheet::WriteText(int row, int column, const std::string& text, const XlsFormat* format) {
  lxw_format* f = book_.Format(format);
  worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), text.c_str(), f);
  cells_[{row, column}] = Cell{false, text, 0, f};
}

void XlsxSheet::WriteNumber(int row, int column, double value, const XlsFormat* format) {
  lxw_format* f = book_.Format(format);
  worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, f);
  cells_[{row, column}] = Cell{true, {}, value, f};
}

void XlsxSheet::Merge(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  // A cell merged with itself stays as written; a range over one merged before stays out.
  if (firstRow == lastRow && firstColumn == lastColumn) return;
  for (const Range& m : merged_) {
    // Two ranges overlap when both their rows and their columns do: rows 0-1, columns 0-3 and rows
    // 1-2, columns 3-4 share cell (1, 3), so the later one is dropped. Excel does not accept
    // overlapping merges.
    if (firstRow <= m.lastRow && m.firstRow <= lastRow && firstColumn <= m.lastColumn && m.firstColumn <= lastColumn) {
      return;
    }
  }
  merged_.push_back({firstRow, lastRow, firstColumn, lastColumn});
  const auto it = cells_.find({firstRow, firstColumn});
  // The library's merge call writes the first cell itself, so its earlier content and format are
  // passed in again. A cell never written gives an empty text without format.
  const Cell cell = it != cells_.end() ? it->second : Cell{};
  worksheet_merge_range(sheet_, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstColumn),
                        static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastColumn),
                        cell.number ? "" : cell.text.c_str(), cell.format);
  // The merge call takes only text, so a number is merged as an empty string and then written over
  // it, staying numeric.
  if (cell.number) {
    worksheet_write_number(sheet_, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstColumn), cell.value,
                           cell.format);
  }
}

void XlsxSheet::InsertPicture(int row, int column, const std::string& jpeg) {
  if (jpeg.empty()) return;
  const std::string& kept = book_.Keep(JpegAt96Dpi(jpeg));
  worksheet_insert_image_buffer(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                reinterpret_cast<const unsigned char*>(kept.data()), kept.size());
}

}  // namespace

std::unique_ptr<XlsBook> CreateXlsxBook(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) return nullptr;
  return std::make_unique<XlsxBook>(book);
}

}  // namespace qo::reports
