#pragma once

// --jobs N: the documents of a run shared among N worker processes, each
// with a Word of its own (one Word is never used from two threads). A
// worker takes the next document not yet taken, so a long document does
// not hold up the others; it prints the document's lines whole and sends
// its record back to the parent.

#include <ostream>
#include <vector>

#include "tools/format/FormatArguments.h"
#include "tools/format/RunProgress.h"
#include "tools/format/RunReport.h"

namespace dorvane::tools {

// Runs every document of `arguments` in `jobs` worker processes. Returns
// the records in input order; a document whose worker ended without
// reporting it (a crash) is recorded as failed.
std::vector<DocumentRecord> RunInWorkers(const FormatArguments& arguments, int jobs,
                                         RunProgress& progress);

}  // namespace dorvane::tools
