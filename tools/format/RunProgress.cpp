#include "tools/format/RunProgress.h"

#include <cstdio>

namespace dorvane::tools {

RunProgress::RunProgress(std::size_t total, std::ostream& err, bool show)
    : total_(total), err_(err), show_(show) {}

void RunProgress::Done(const DocumentRecord& record) {
    ++done_;
    if (!show_) return;
    // Carriage return and erase-line: the line is redrawn in place.
    err_ << "\r\033[K已处理 " << done_ << '/' << total_ << "：" << record.input << std::flush;
}

void RunProgress::Finish() {
    if (show_ && done_ > 0) err_ << "\r\033[K" << std::flush;
}

std::string RunProgress::Summary(const std::vector<DocumentRecord>& records) const {
    int written = 0, dry = 0, failed = 0;
    for (const auto& record : records) {
        written += record.status == DocumentStatus::Written;
        dry += record.status == DocumentStatus::DryRun;
        failed += record.status == DocumentStatus::Failed;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    std::string summary = "共 " + std::to_string(records.size()) + " 个文档：";
    if (dry > 0)
        summary += "演练 " + std::to_string(dry) + "（未写入）";
    else
        summary += "已写入 " + std::to_string(written);
    return summary + "，失败 " + std::to_string(failed) + "，用时 " + time + " 秒";
}

}  // namespace dorvane::tools
