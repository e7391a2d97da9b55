#pragma once

// Reading one stream out of a compound file (the container of Excel 5 to
// Excel 97-2003 workbooks): header, sector allocation table, directory, and
// the mini stream that holds streams under 4096 bytes.
//
// Every count and chain comes from the file and is checked against it: the
// allocation table has no more sectors than the file, no chain visits a
// sector twice, and no chain reaches past the file's end. A stream is never
// longer than the file that holds it.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace dorvane::embedded::excel {

// The bytes of the first stream among `names` (tried in that order,
// compared without regard to ASCII case) that the file holds, or nothing
// when it holds none of them. Throws std::runtime_error naming what is
// damaged when the container's structure is inconsistent.
std::optional<std::string> ReadCompoundStream(std::string_view file, std::initializer_list<std::u16string_view> names);

}  // namespace dorvane::embedded::excel
