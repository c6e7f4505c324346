#pragma once
// A PDF canvas that keeps every drawing call in order, with the page it went to.
#include <string>
#include <vector>

#include "reports/pdf_canvas.h"
#include "reports/report_snapshot.h"

namespace qo::reports::testing {

// One record serves all kinds of call; fields a kind doesn't use keep their defaults. A table has
// no right or bottom, for instance, and a text doesn't carry its font, which is in the last "font"
// call before it.
struct CanvasCall {
  std::string op;  // "page", "font", "text", "image", "cover", "fill", "table"
  int page = 0;    // 0 the cover
  bool landscape = false;
  double x = 0, y = 0, right = 0, bottom = 0;
  std::string text;  // text box text, image path
  PdfFont font = PdfFont::Text;
  double size = 0;
  PdfTable table;
};

inline CanvasCall Call(const char* op) {
  CanvasCall call;
  call.op = op;
  return call;
}

class RecordingCanvas final : public PdfCanvas {
 public:
  int PageWidth() const override { return landscape_ ? 842 : 595; }
  int PageHeight() const override { return landscape_ ? 595 : 842; }
  void NewPage(bool landscape) override {
    // Orientation and page number change before the call is added, so a "page" record already
    // bears the page it opens. Calls made before the first NewPage stay on page 0.
    landscape_ = landscape;
    ++page_;
    Add(Call("page"));
  }
  void SelectFont(PdfFont font, double size) override {
    CanvasCall c = Call("font");
    c.font = font;
    c.size = size;
    Add(c);
  }
  void TextBox(double left, double top, double right, double bottom, const std::string& text) override {
    CanvasCall c = Call("text");
    c.x = left;
    c.y = top;
    c.right = right;
    c.bottom = bottom;
    c.text = text;
    Add(c);
  }
  void DrawImage(const std::string& path, double x, double y, double width, double height) override {
    CanvasCall c = Call("image");
    c.x = x;
    c.y = y;
    // Stored as edges, as for text boxes: x 10 with width 100 gives right 110.
    c.right = x + width;
    c.bottom = y + height;
    c.text = path;
    Add(c);
  }
  void DrawCoverBackground() override { Add(Call("cover")); }
  // The colour is not kept, so tests can check only where a fill lies.
  void FillRect(double x, double y, double width, double height, unsigned) override {
    CanvasCall c = Call("fill");
    c.x = x;
    c.y = y;
    c.right = x + width;
    c.bottom = y + height;
    Add(c);
  }
  void DrawTable(const PdfTable& table, double x, double y) override {
    CanvasCall c = Call("table");
    c.x = x;
    c.y = y;
    c.table = table;
    Add(c);
  }

  std::vector<CanvasCall> Calls(const std::string& op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }
  // Tables on pages [first, last].
  std::vector<CanvasCall> Tables(int first, int last) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls) {
      if (c.op == "table" && c.page >= first && c.page <= last) out.push_back(c);
    }
    return out;
  }
  // The first page whose title bar reads title; -1 when none.
  int PageTitled(const std::string& title) const {
    for (const CanvasCall& c : calls) {
      // A title bar is known by its shape and place: a single-cell table at exactly y 40. The size
      // is tested before cells[0] is read, so an empty table is skipped.
      if (c.op == "table" && c.table.Rows() == 1 && c.table.Columns() == 1 && c.y == 40 && c.table.cells[0] == title) {
        return c.page;
      }
    }
    return -1;
  }

  std::vector<CanvasCall> calls;

 private:
  // Takes its own copy and overwrites page and landscape, so callers needn't set them.
  void Add(CanvasCall call) {
    call.page = page_;
    call.landscape = landscape_;
    calls.push_back(std::move(call));
  }
  int page_ = 0;
  bool landscape_ = false;
};

// The status window's calls.
class RecordingStatus final : public ReportStatus {
 public:
  void AddString(const std::string& text) override { lines.push_back(text); }
  void EditLastString(const std::string& text) override {
    if (!lines.empty()) lines.back() = text;
  }
  void SetProgressPos(int percent) override {
    positions.push_back(percent);
    // Added together with the position, so both lists share an index; without a canvas the count
    // is 0.
    drawnBefore.push_back(canvas != nullptr ? canvas->calls.size() : 0);
  }

  // Not owned; it must stay alive while positions are reported.
  const RecordingCanvas* canvas = nullptr;  // when set, drawnBefore tells where a position fell
  std::vector<std::string> lines;
  std::vector<int> positions;
  std::vector<std::size_t> drawnBefore;  // canvas calls made before each position
};

// Summary chart pictures by name only (nothing is drawn).
class NamedPictures final : public ReportPictures {
 public:
  std::string ResultChartPicture(int, int, int, int) override { return {}; }
  std::string SummaryChartPicture(int benchmark, int width, int height, bool forExcel) override {
    requests.push_back({benchmark, width, height, forExcel});
    // The name carries the benchmark number, so an "image" call can be traced to its chart: 2
    // gives pictures/2.jpg.
    return "pictures/" + std::to_string(benchmark) + ".jpg";
  }
  struct Request {
    int benchmark, width, height;
    bool forExcel;
  };
  std::vector<Request> requests;
};

}  // namespace qo::reports::testing
