/*
 * Reports a run's progress and its end. Done counts each finished document and, when drawing is
 * on, redraws one status line on the error stream. Finish erases that line. Summary counts the
 * records by status and adds the time since the object was built, so the clock starts at
 * construction. Finish is meant to come before the summary is printed, so the summary does not
 * share the half-drawn line.
 */
#include "tools/format/RunProgress.h"

#include <cstdio>

#include "platform/Translation.h"

namespace dorvane::tools {

RunProgress::RunProgress(std::size_t total, std::ostream& err, bool show)
    : total_(total), err_(err), show_(show) {}

// done_ is counted before the show_ check, so Finish can tell whether any line was drawn.
void RunProgress::Done(const DocumentRecord& record) {
    ++done_;
    if (!show_) return;
    // Carriage return and erase-line: the line is redrawn in place.
    err_ << "\r\033[K"
         << platform::Tr("done {1}/{2}: {3}",
                         {std::to_string(done_), std::to_string(total_), record.input})
         << std::flush;
}

void RunProgress::Finish() {
    // Nothing was drawn when show_ is off or no document finished, so there is nothing to erase.
    if (show_ && done_ > 0) err_ << "\r\033[K" << std::flush;
}

std::string RunProgress::Summary(const std::vector<DocumentRecord>& records, bool dryRun) const {
    // Each comparison adds 1 or 0, so a record counts toward exactly one of the three totals.
    int written = 0, dry = 0, failed = 0;
    for (const auto& record : records) {
        written += record.status == DocumentStatus::Written;
        dry += record.status == DocumentStatus::DryRun;
        failed += record.status == DocumentStatus::Failed;
    }
    // Seconds since construction, printed to one decimal: 1.26 becomes "1.3".
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    const std::string documents = std::to_string(records.size());
    // The plural form follows records.size(), not total_. A dry run reports the DryRun count in
    // place of Written.
    if (dryRun)
        return platform::TrPlural("{1} document: {2} run without writing, {3} failed, {4} s",
                                  "{1} documents: {2} run without writing, {3} failed, {4} s",
                                  records.size(),
                                  {documents, std::to_string(dry), std::to_string(failed), time});
    return platform::TrPlural("{1} document: {2} written, {3} failed, {4} s",
                              "{1} documents: {2} written, {3} failed, {4} s", records.size(),
                              {documents, std::to_string(written), std::to_string(failed), time});
}

}  // namespace dorvane::tools
