#pragma once

// SHA-256 of bytes and of files, as lowercase hexadecimal: the fingerprint
// an audit gives of each file it read, to show later that it is unchanged.

#include <filesystem>
#include <string>
#include <string_view>

namespace dorvane::platform {

std::string Sha256Hex(std::string_view bytes);

// Throws std::runtime_error when the file cannot be read.
std::string FileSha256Hex(const std::filesystem::path& file);

}  // namespace dorvane::platform
