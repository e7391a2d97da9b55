#pragma once

// The WordprocessingML schema checker beside the corpus (ooxml/check.py,
// run by python3), which reads a .docx as strictly as Word: child order,
// unknown children, attribute values, relationships. Absent in a user's
// clone, where the tests that need it skip.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dorvane::testing {

// The checker's script, or nothing when it or python3 is absent.
std::optional<std::filesystem::path> SchemaChecker();

// One violation as the checker words it: "part location: kind: detail".
using Violations = std::vector<std::string>;

// Checks every file with the checker in `processes` processes at once and
// returns the violations of each. Throws std::runtime_error when the
// checker did not report on every file.
std::map<std::filesystem::path, Violations> CheckSchema(const std::filesystem::path& checker,
                                                        const std::vector<std::filesystem::path>& files,
                                                        int processes = 2);

// The violations of `after` that `before` does not have, repeats counted.
// Locations are compared without their element indices, which an operation
// that removes a row or a paragraph shifts.
Violations AddedViolations(const Violations& before, const Violations& after);

}  // namespace dorvane::testing
