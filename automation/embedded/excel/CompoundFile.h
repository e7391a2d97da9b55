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
#include <vector>

namespace dorvane::embedded::excel {

// The bytes of the first stream among `names` (tried in that order,
// compared without regard to ASCII case) that the file holds, or nothing
// when it holds none of them. Throws std::runtime_error naming what is
// damaged when the container's structure is inconsistent.
std::optional<std::string> ReadCompoundStream(std::string_view file, std::initializer_list<std::u16string_view> names);

// A whole compound file: its directory entries as stored (128 bytes each,
// the root entry first) and the bytes of each stream entry (empty for
// storages and unused entries). Rewriting a file keeps its storages,
// names, class ids and times; only the places of the streams change.
struct CompoundDirectory {
    std::vector<std::string> entries;
    std::vector<std::string> streams;
    // The first entry of a stream named `name` (ASCII case ignored), the
    // one ReadCompoundStream reads; -1 when none.
    int Find(std::u16string_view name) const;
};

// Reads every stream. The streams together are never longer than the
// file (each sector belongs to one stream), so a damaged directory cannot
// make one file read as many times its size. Throws std::runtime_error.
CompoundDirectory ReadCompoundDirectory(std::string_view file);

}  // namespace dorvane::embedded::excel
