#pragma once
// The entry names of a zip file as an independent reader (libzip) lists
// them, to check what our writer put into an output.
#include <filesystem>
#include <string>
#include <vector>

namespace dorvane::testing {

// Empty when the file cannot be opened as a zip.
std::vector<std::string> EntryNamesOf(const std::filesystem::path& file);

}  // namespace dorvane::testing
