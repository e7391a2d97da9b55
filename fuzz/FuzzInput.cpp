/*
 * Writes the bytes of a fuzz input to a named file in a temporary folder owned by this process,
 * truncating what an earlier input left there.
 */
#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace dorvane::fuzz {

std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& name) {
    // Built once, on the first call; the process id in its name keeps parallel fuzzing processes
    // apart.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("dorvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file.string();
}

}  // namespace dorvane::fuzz
