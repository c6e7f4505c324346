#pragma once
#include <string>
#include <string_view>

namespace qo::testconfig {

// Writes the contents to a temporary file beside path, flushes it to disk and renames it
// over path. On failure path is untouched, the temporary file is gone and error says why.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

}  // namespace qo::testconfig
