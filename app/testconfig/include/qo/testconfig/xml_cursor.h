#pragma once
// A forward-only element cursor over a parsed XML document. The configuration loader relies
// on exactly these rules:
// - FindChildElem searches the children of the current element forward, starting after
//   the current child; on failure nothing moves. There is no wrap-around.
// - GetChildData gives the text of the current child: empty when there is none or when the
//   child holds elements of its own. So a value read without checking the find yields the
//   text of the last child found, or an empty text.
// - IntoElem makes the current child the current element (no current child yet);
//   OutOfElem returns to the parent, with the element left as its current child.
#include <memory>
#include <string>
#include <string_view>

namespace qo::testconfig {

class XmlCursor {
 public:
  XmlCursor();
  ~XmlCursor();
  XmlCursor(const XmlCursor&) = delete;
  XmlCursor& operator=(const XmlCursor&) = delete;

  // Parses a whole document; a document that does not parse leaves the cursor empty.
  bool SetDoc(std::string_view text);
  // Reads and parses a file of at most maxBytes; an unreadable file leaves the cursor empty.
  bool Load(const std::string& path, std::size_t maxBytes);

  // Finds the top-level element of that name and makes it current, with no current child.
  bool FindElem(std::string_view name);
  bool FindChildElem(std::string_view name);
  std::string GetChildData() const;
  bool IntoElem();
  bool OutOfElem();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qo::testconfig
