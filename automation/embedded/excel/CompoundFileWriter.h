#pragma once

// Writing a compound file (version 3, 512-byte sectors): the streams of a
// directory laid out anew, those under 4096 bytes in the mini stream,
// with the allocation tables (and their DIFAT chain past 109 sectors)
// that describe them.

#include <string>

#include "automation/embedded/excel/CompoundFile.h"

namespace dorvane::embedded::excel {

// The file's bytes. Each entry keeps its 128 bytes but for the place and
// size of its stream (the root entry's: the mini stream's).
std::string WriteCompoundFile(const CompoundDirectory& directory);

// A directory of one root storage holding `streams` (name, bytes) in a
// balanced tree, for a new file.
CompoundDirectory NewCompoundDirectory(const std::vector<std::pair<std::u16string, std::string>>& streams);

}  // namespace dorvane::embedded::excel
