/*
 * Reads the order file into a map from path to layer and room, gathers the source files below the
 * folder in a sorted set, then scans them line by line for includes. The place of the including
 * file is compared with the place of the file its include resolves to. Findings add up instead of
 * ending the check at the first, except that an unreadable order file returns at once, since
 * nothing can be placed without it.
 */
#include "layer_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace qo::testing {
namespace {

namespace fs = std::filesystem;

// Layers count up from 0 at the lowest line. Rooms restart at 0 on each line, so they compare only
// within one layer.
struct Place {
  int layer = 0;
  int room = 0;
};

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kExt = {".h", ".hpp", ".cpp", ".cc", ".inc"};
  return kExt.contains(p.extension().string());
}

// The entry of the order file that holds rel: the longest one that is rel or a folder above it.
const std::pair<const std::string, Place>* PlaceOf(const std::map<std::string, Place>& places, const std::string& rel) {
  // Cuts one path part a turn: low/up/u.h is tried first, then low/up, then low. A nested entry
  // therefore overrides the folder around it.
  for (std::string key = rel;;) {
    if (auto it = places.find(key); it != places.end()) return &*it;
    const std::size_t slash = key.rfind('/');
    if (slash == std::string::npos) return nullptr;
    key.resize(slash);
  }
}

}  // namespace

std::vector<std::string> CheckLayers(const std::string& appDir) {
  std::vector<std::string> findings;
  const fs::path app(appDir);

  std::map<std::string, Place> places;
  std::ifstream order(app / "layers.txt");
  if (!order) return {"app/layers.txt: cannot be read"};
  int layer = 0;
  int lineNo = 0;
  for (std::string line; std::getline(order, line);) {
    ++lineNo;
    line = line.substr(0, line.find('#'));
    // Blank and comment lines must not raise the layer number.
    if (line.find_first_not_of(" \t\r|") == std::string::npos) continue;
    int room = 0;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      if (w == "|") {
        ++room;
        continue;
      }
      while (!w.empty() && w.back() == '/') w.pop_back();
      // The first mention keeps its place. Trailing slashes are gone by now because PlaceOf looks
      // up keys without them.
      if (!places.emplace(w, Place{layer, room}).second) {
        findings.push_back("app/layers.txt:" + std::to_string(lineNo) + ": " + w + " is named twice");
      }
    }
    ++layer;
  }

  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(app)) {
    // Generic form gives forward slashes on any platform, as PlaceOf needs.
    if (e.is_regular_file() && IsSource(e.path())) files.insert(e.path().lexically_relative(app).generic_string());
  }
  // The file an include names: beside the includer, from app/, or under one of app/'s include
  // folders (a unique file whose path ends with the include's). Others are not app/'s.
  const auto resolve = [&files](const std::string& from, const std::string& inc) -> std::string {
    // Normalising folds ../a.h seen from low/up/z.cpp into low/a.h, the form the set holds.
    const std::string beside = (fs::path(from).parent_path() / inc).lexically_normal().generic_string();
    if (files.contains(beside)) return beside;
    const std::string fromApp = fs::path(inc).lexically_normal().generic_string();
    if (files.contains(fromApp)) return fromApp;
    std::string found;
    for (const std::string& f : files) {
      if (f.size() > inc.size() && f.ends_with("/" + inc)) {
        // A second match makes the name ambiguous, so it counts as outside the tree.
        if (!found.empty()) return {};
        found = f;
      }
    }
    return found;
  };

  // Anchored at the line start, so an include behind // does not match.
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  for (const std::string& rel : files) {
    const auto* from = PlaceOf(places, rel);
    if (from == nullptr) {
      findings.push_back("app/" + rel + ": in no layer of app/layers.txt");
      continue;
    }
    std::ifstream in(app / rel);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string target = resolve(rel, m[1].str());
      const auto* to = target.empty() ? nullptr : PlaceOf(places, target);
      // A target in no layer is passed over here, as it gets its own finding when the loop reaches
      // it.
      if (to == nullptr || to->first == from->first) continue;
      const std::string where = "app/" + rel + ":" + std::to_string(n) + ": includes " + m[1].str();
      if (to->second.layer > from->second.layer) {
        findings.push_back(where + " of a higher layer (" + to->first + ") from " + from->first);
      } else if (to->second.layer == from->second.layer && to->second.room != from->second.room) {
        findings.push_back(where + " across rooms of one layer (" + to->first + ") from " + from->first);
      }
    }
  }
  return findings;
}

}  // namespace qo::testing
