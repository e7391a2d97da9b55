#include "tools/sum/SumAudit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/Paths.h"
#include "platform/Sha256.h"

namespace dorvane::tools {
namespace {

namespace fs = std::filesystem;

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Shortest text that reads back as the same double.
std::string Figure(double value) {
    char text[32];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// Local time, ISO 8601 with its offset from UTC: 2026-12-13T14:05:09+08:00.
std::string ModificationTime(const fs::path& file) {
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(written);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso = text;
    if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
    return iso;
}

std::string SourceRow(const summary::SourceContribution& source, const fs::path& folder) {
    const fs::path file = folder / source.file;
    return CsvField(source.file) + "," + std::to_string(fs::file_size(file)) + "," +
           ModificationTime(file) + "," + platform::FileSha256Hex(file) + "," +
           CsvField(source.sheet) + "," + Figure(source.subtotal) + "," +
           std::to_string(source.nonEmptyCells) + "\r\n";
}

}  // namespace

std::string FormatSumAudit(const summary::SumResult& result, const fs::path& folder) {
    std::string out = "\xEF\xBB\xBF文件,大小（字节）,修改时间,SHA-256,工作表,小计,非空单元格数\r\n";
    double total = 0;
    int cells = 0;
    for (const auto& source : result.contributions) {
        out += SourceRow(source, folder);
        total += source.subtotal;
        cells += source.nonEmptyCells;
    }
    out += "合计（" + std::to_string(result.contributions.size()) + " 个工作簿）,,,,," + Figure(total) +
           "," + std::to_string(cells) + "\r\n";
    return out;
}

void WriteSumAudit(const fs::path& file, const summary::SumResult& result, const fs::path& folder) {
    try {
        platform::WriteFileAtomically(file, FormatSumAudit(result, folder));
    } catch (const std::exception& e) {
        throw std::runtime_error("无法写入核对清单 " + file.string() + ": " + e.what());
    }
}

}  // namespace dorvane::tools
