#include "qo/testconfig/xml_cursor.h"

#include <algorithm>
#include <utility>
#include <fstream>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

namespace qo::testconfig {

namespace {

// The element children of one element, with their positions by name, so that a forward
// search costs a lookup instead of a walk even in a hostile file.
struct Level {
  pugi::xml_node element;
  std::vector<pugi::xml_node> children;
  std::unordered_map<std::string_view, std::vector<int>> positions;
  int current = -1;  // index of the current child, -1 none

  explicit Level(pugi::xml_node e) : element(e) {
    for (pugi::xml_node child = e.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      positions[child.name()].push_back(static_cast<int>(children.size()));
      children.push_back(child);
    }
  }
};

}  // namespace

struct XmlCursor::State {
  pugi::xml_document document;
  std::vector<Level> levels;  // levels.back() holds the current element
  std::vector<Level> left;    // the level last left, kept for entering the same element again
};

XmlCursor::XmlCursor() : state_(std::make_unique<State>()) {}
XmlCursor::~XmlCursor() = default;

bool XmlCursor::SetDoc(std::string_view text) {
  state_ = std::make_unique<State>();
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result = state_->document.load_buffer(text.data(), text.size(), options);
  if (!result) {
    state_->document.reset();  // a damaged file counts as no document, not as half of one
    return false;
  }
  return true;
}

bool XmlCursor::Load(const std::string& path, std::size_t maxBytes) {
  state_ = std::make_unique<State>();
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string text;
  char buffer[65536];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (text.size() > maxBytes) return false;
  }
  return SetDoc(text);
}

bool XmlCursor::FindElem(std::string_view name) {
  for (pugi::xml_node node = state_->document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && name == node.name()) {
      state_->levels.clear();
      state_->left.clear();
      state_->levels.emplace_back(node);
      return true;
    }
  }
  return false;
}

bool XmlCursor::FindChildElem(std::string_view name) {
  if (state_->levels.empty()) return false;
  Level& level = state_->levels.back();
  const auto found = level.positions.find(name);
  if (found == level.positions.end()) return false;
  const std::vector<int>& positions = found->second;
  const auto next = std::upper_bound(positions.begin(), positions.end(), level.current);
  if (next == positions.end()) return false;
  level.current = *next;
  return true;
}

std::string XmlCursor::GetChildData() const {
  if (state_->levels.empty()) return {};
  const Level& level = state_->levels.back();
  if (level.current < 0) return {};
  std::string text;
  for (pugi::xml_node node : level.children[static_cast<std::size_t>(level.current)].children()) {
    if (node.type() == pugi::node_element) return {};
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
  }
  return text;
}

bool XmlCursor::IntoElem() {
  if (state_->levels.empty()) return false;
  const Level& level = state_->levels.back();
  if (level.current < 0) return false;
  const pugi::xml_node child = level.children[static_cast<std::size_t>(level.current)];
  if (!state_->left.empty() && state_->left.back().element == child) {
    // Re-reading one element (a file short of elements) costs no new index.
    state_->levels.push_back(std::move(state_->left.back()));
    state_->left.clear();
    state_->levels.back().current = -1;
  } else {
    state_->levels.emplace_back(child);
  }
  return true;
}

bool XmlCursor::OutOfElem() {
  if (state_->levels.size() < 2) return false;
  state_->left.clear();
  state_->left.push_back(std::move(state_->levels.back()));
  state_->levels.pop_back();
  return true;
}

}  // namespace qo::testconfig
