#pragma once
// The layer rules of app/: app/layers.txt names the layers lowest first, one a line, each a
// list of folders (or files) of app/, "|" parting a layer into rooms. Every #include of a file
// under app/ that resolves to another file under app/ must run to the same layer or a lower
// one, and not into another room of the same layer.
#include <string>
#include <vector>

namespace qo::testing {

// One finding a line, "app/<file>:<line>: ..." (or "app/<file>: ..." for a file in no layer,
// "app/layers.txt:<line>: ..." for a fault of the order file). Empty when the rules hold.
std::vector<std::string> CheckLayers(const std::string& appDir);

}  // namespace qo::testing
