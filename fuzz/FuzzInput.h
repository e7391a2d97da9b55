#pragma once

// The object model opens files by name: each input of a fuzz target is
// written to one file of a folder of the process's own, under the name
// (and so the extension) the target asks for.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dorvane::fuzz {

// Writes the input to <temporary folder of this process>/<name> and
// returns its path.
std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& name);

}  // namespace dorvane::fuzz
