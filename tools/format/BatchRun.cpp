/*
 * Drives the format tool's batch: each input document is opened in a Word application, run through
 * the chosen operations in order, saved in place or to its output path, and closed, which yields
 * one DocumentRecord. RunBatch without an application picks between worker processes
 * (RunInWorkers) and one Word in this process. An in-process run shares one HeadlessPort and one
 * FormatRunState across all its documents and reports progress per record. Conclude turns the
 * records into the exit status and writes the report. A failure in one document is recorded and
 * printed, and the loop goes on.
 */
#include "tools/format/BatchRun.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "automation/AutomationError.h"
#include "automation/FailureMessages.h"
#include "automation/Instances.h"
#include "automation/embedded/word/EmbeddedWord.h"
#include "formatting/FormatTables.h"
#include "platform/Translation.h"
#include "tools/format/DocumentOperations.h"
#include "tools/format/HeadlessPort.h"
#include "tools/format/ParallelRun.h"
#include "tools/format/RunProgress.h"
#include "tools/format/RunReport.h"

namespace dorvane::tools {
namespace {

namespace fs = std::filesystem;
using platform::Tr;

// Compares by file identity when both exist, so a link or another spelling of the same file counts
// as the same. When either is missing, as an output not yet written is, it compares their
// weakly_canonical forms instead.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Runs the operations on one open document and, unless the run is dry,
// writes it. Returns the summaries, or throws.
std::string ProcessDocument(OperationContext& ctx, const std::string& input,
                            const fs::path& output) {
    std::string summary;
    // Summaries are joined with "; " in the order the operations were named, e.g. two operations
    // give "A; B".
    for (const DocumentOperation* op : ctx.arguments.operations) {
        if (!summary.empty()) summary += "; ";
        summary += op->run(ctx);
    }
    // A dry run returns before any save, so nothing on disk changes.
    if (ctx.arguments.dryRun) return summary;
    // Saving in place is chosen only when the output is the input itself; otherwise SaveAs leaves
    // the input untouched.
    if (SameFile(input, output)) {
        ctx.document.Save();  // atomically, in place
    } else {
        // Creates the output's folders first, because an --out-dir run with --recursive may name
        // subfolders that do not exist yet.
        if (output.has_parent_path()) fs::create_directories(output.parent_path());
        ctx.document.SaveAs(output.string());
    }
    return summary;
}

// Says which entries of the input were left out because their names are
// paths outside the document (they are not written to the output).
void ReportDroppedEntries(word::Document& document, const std::string& input, std::ostream& err) {
    std::vector<std::string> dropped;
    try {
        dropped = embedded::word::DroppedEntries(document);
    } catch (const AutomationError&) {
        return;  // not the embedded Word: it reads the file itself
    }
    if (dropped.empty()) return;
    std::string names;
    for (const auto& name : dropped) {
        // Each name is quoted and the names are joined with a translated separator, e.g. "a", "b".
        if (!names.empty()) names += Tr(", ");
        names += '"' + name + '"';
    }
    // TrPlural picks the sentence by the count; {2} is the count and {3} the joined names.
    err << platform::TrPlural(
               "{1}: {2} zip entry of the file is named outside the document; it was dropped and "
               "is not written to the output: {3}",
               "{1}: {2} zip entries of the file are named outside the document; they were dropped "
               "and are not written to the output: {3}",
               dropped.size(), {input, std::to_string(dropped.size()), names})
        << '\n';
}

// Says on `err` that a document failed, with the technical detail beside a
// Chinese text that leaves it out.
void ReportFailure(const std::string& input, const std::string& message,
                   const std::exception& failure, std::ostream& err) {
    // The message line always names the input.
    err << Tr("{1}: {2}", {input, message}) << '\n';
    // The details line is added only for Chinese messages, and only when the message does not
    // already contain the exception's own text.
    if (platform::ChineseMessages() && message.find(failure.what()) == std::string::npos)
        err << "  " << Tr("details: {1}", {failure.what()}) << '\n';
}

}  // namespace

// -o wins over --out-dir. Under --out-dir the input's relative path is kept, e.g. DIR/sub/a.docx.
// With neither, the path is empty, which CheckInputsAndOutputs allows only for a dry run.
fs::path OutputPath(const FormatArguments& a, const InputDocument& input) {
    if (a.output) return *a.output;
    if (a.outputDir) return fs::path(*a.outputDir) / input.relative;
    return {};
}

DocumentRecord RunDocument(word::Application& app, const FormatArguments& arguments,
                           const InputDocument& input, HeadlessPort& port,
                           formatting::FormatRunState& state, std::ostream& out,
                           std::ostream& err) {
    DocumentRecord record;
    record.input = input.path;
    // record.output is filled before anything can fail, so the record names the destination even
    // for a failed or dry-run document.
    fs::path output = OutputPath(arguments, input);
    record.output = output.string();
    port.SetDocumentName(input.path);
    word::Ref<word::Document> document;
    try {
        document = app.Documents()->Open(input.path);
    } catch (const std::exception& e) {
        // An unreadable document returns at once, with nothing to close and its message in the
        // record.
        record.message = Tr("cannot be read: {1}", {FailureInMessageLanguage(e)});
        ReportFailure(input.path, record.message, e, err);
        return record;
    }
    // Dropped zip entries are only reported and do not stop the document.
    ReportDroppedEntries(*document, input.path, err);
    try {
        OperationContext ctx{app, *document, arguments, port, state, record};
        std::string summary = ProcessDocument(ctx, input.path, output);
        // The status is set only after every operation and the save have returned, so a throw
        // anywhere skips it.
        record.status = arguments.dryRun ? DocumentStatus::DryRun : DocumentStatus::Written;
        const std::string written =
            arguments.dryRun ? std::string(Tr("(dry run, not written)")) : output.string();
        out << Tr("{1} -> {2}: {3}", {input.path, written, summary}) << '\n';
    } catch (const std::exception& e) {
        record.message = Tr("not written: {1}", {FailureInMessageLanguage(e)});
        ReportFailure(input.path, record.message, e, err);
    }
    // The document is closed after success and failure alike, so a failed document is not left
    // open in the shared application.
    try {
        document->Close();
    } catch (const std::exception&) {
        // Closing only drops the document from memory.
    }
    return record;
}

namespace {

std::vector<DocumentRecord> RunHere(word::Application& app, const FormatArguments& arguments,
                                    std::ostream& out, std::ostream& err,
                                    RunProgress* progress) {
    // One port and one format state serve every document of the run, so the state carries over
    // from one document to the next.
    HeadlessPort port(out);
    formatting::FormatRunState state;
    std::vector<DocumentRecord> records;
    for (const InputDocument& input : arguments.documents) {
        records.push_back(RunDocument(app, arguments, input, port, state, out, err));
        // Progress moves on after each document, whatever its outcome.
        if (progress) progress->Done(records.back());
    }
    return records;
}

// Writes the report when asked; returns the exit status.
int Conclude(const FormatArguments& arguments, const std::vector<DocumentRecord>& records,
             std::ostream& err) {
    int status = 0;
    // Any failed record makes the status 1; dry-run and written records leave it at 0.
    for (const auto& record : records)
        if (record.status == DocumentStatus::Failed) status = 1;
    // The report is written even when documents failed; failing to write it also gives status 1.
    if (arguments.report) {
        try {
            WriteReport(*arguments.report, records);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            status = 1;
        }
    }
    return status;
}

}  // namespace

int RunBatch(word::Application& app, const FormatArguments& arguments, std::ostream& out,
             std::ostream& err) {
    // Runs in the caller's application, with no progress display.
    return Conclude(arguments, RunHere(app, arguments, out, err, nullptr), err);
}

int RunBatch(const FormatArguments& arguments, std::ostream& out, std::ostream& err) {
    // Progress is drawn for a terminal only when stderr is one.
    RunProgress progress(arguments.documents.size(), err, ::isatty(STDERR_FILENO) == 1);
    // Jobs never exceed the number of documents, e.g. --jobs 8 over 3 documents gives 3 workers;
    // with one document or --jobs 1 the run stays in this process.
    std::size_t jobs = std::min<std::size_t>(arguments.JobCount(), arguments.documents.size());
    std::vector<DocumentRecord> records;
    if (jobs > 1) {
        records = RunInWorkers(arguments, static_cast<int>(jobs), progress);
    } else {
        auto app = CreateWordApplication();
        records = RunHere(*app, arguments, out, err, &progress);
        // Quit ends the Word this run created, once its last document is done.
        app->Quit();
    }
    progress.Finish();
    int status = Conclude(arguments, records, err);
    // The summary line comes after the report, on out.
    out << progress.Summary(records, arguments.dryRun) << '\n';
    return status;
}

}  // namespace dorvane::tools
