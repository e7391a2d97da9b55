#pragma once

// Runs dorvane-format's operations over its input documents.

#include <filesystem>
#include <ostream>

#include "automation/word/Word.h"
#include "formatting/FormatRunState.h"
#include "tools/format/FormatArguments.h"
#include "tools/format/RunReport.h"

namespace dorvane::tools {

class HeadlessPort;

// Where a document is written; empty for a dry run given no output.
std::filesystem::path OutputPath(const FormatArguments& arguments, const InputDocument& input);

// Opens, processes, writes and closes one document; the record says how it
// went. Its summary line goes to `out`, its failures, named, to `err`.
DocumentRecord RunDocument(word::Application& app, const FormatArguments& arguments,
                           const InputDocument& input, HeadlessPort& port,
                           formatting::FormatRunState& state, std::ostream& out,
                           std::ostream& err);

// Opens each input, runs the operations in order, writes the output and
// prints one line per document to `out`. A document that cannot be read,
// processed or written is reported on `err` with its name and nothing is
// written for it; the others are still done. Returns the exit status:
// 0 when every document was done, 1 otherwise.
int RunBatch(word::Application& app, const FormatArguments& arguments, std::ostream& out,
             std::ostream& err);

// The full program after its arguments were parsed: runs the documents in
// this process with one Word, or in --jobs worker processes; shows progress
// on a terminal, writes the report and closes with a one-line summary.
int RunBatch(const FormatArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace dorvane::tools
