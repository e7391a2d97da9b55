#pragma once

// The name a zip entry is kept under as a part of a package. A part name
// is a path inside the package; an entry named as a path outside it
// ("../../x", "/tmp/x", "C:\x") is no part of the document and would be
// carried on to whatever unpacks a file we write, so it is dropped.
// Backslashes are taken as separators (some writers store
// "xl\workbook.xml"), and the part is kept under the name with slashes.

#include <optional>
#include <string>
#include <string_view>

namespace dorvane::embedded {

// The part name for the entry `entryName`, or nothing when the entry
// names a path outside the package: absolute (a leading slash or
// backslash), with a drive letter ("C:"), or with a ".." segment.
std::optional<std::string> PartNameOfEntry(std::string_view entryName);

}  // namespace dorvane::embedded
