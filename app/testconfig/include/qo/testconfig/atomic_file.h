#pragma once
// The configuration file's atomic save is the shell's (shared with the report files).
#include "qo/shell/atomic_file.h"

namespace qo::testconfig {

using shell::WriteFileAtomically;

}  // namespace qo::testconfig
