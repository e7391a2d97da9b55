#pragma once

// What dorvane-format says while and after it runs: a progress line on
// standard error while it is a terminal (done/total and the document just
// done), and a one-line summary at the end.

#include <chrono>
#include <ostream>
#include <vector>

#include "tools/format/RunReport.h"

namespace dorvane::tools {

class RunProgress {
public:
    // `show`: whether the progress line is drawn (standard error is a terminal).
    RunProgress(std::size_t total, std::ostream& err, bool show);

    void Done(const DocumentRecord& record);
    // Clears the progress line.
    void Finish();

    // "3 documents: 2 written, 1 failed, 1.2 s" (in Chinese "共 3 个文档：已写入 2，失败 1，用时 1.2 秒")
    // A dry run counts the documents run without writing, never "written".
    std::string Summary(const std::vector<DocumentRecord>& records, bool dryRun) const;

private:
    std::size_t total_;
    std::size_t done_ = 0;
    std::ostream& err_;
    bool show_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace dorvane::tools
