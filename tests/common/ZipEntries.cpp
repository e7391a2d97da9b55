/*
 * Opens the file read-only with libzip and collects each entry's name by index; a file libzip
 * cannot open gives an empty list, with no error reported.
 */
#include "tests/common/ZipEntries.h"

#include <zip.h>

namespace dorvane::testing {

std::vector<std::string> EntryNamesOf(const std::filesystem::path& file) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    if (!zip) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) names.push_back(zip_get_name(zip, i, 0));
    zip_close(zip);
    return names;
}

}  // namespace dorvane::testing
