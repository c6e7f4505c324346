#pragma once
// Writes a test configuration as its XML file.
#include <string>

#include "qo/testconfig/config_data.h"

namespace qo::testconfig {

// The whole document: declaration, CR LF, then the root with one element per line.
std::string BuildConfigDocument(const ConfigSnapshot& snapshot);

struct SaveResult {
  bool ok = false;
  std::string error;  // why the file was not stored
};

// Stores the document under path, replacing any file there only once the new one is
// complete: a failed save leaves the old file as it was.
SaveResult WriteConfigFile(const std::string& path, const ConfigSnapshot& snapshot);

// The message for a save that failed.
std::string SaveFailedMessage(const std::string& path, const SaveResult& result);

}  // namespace qo::testconfig
