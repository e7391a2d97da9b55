/*
 * Builds and writes the audit of a summation. AuditRows makes one table of cell values: a heading
 * row, then a row per source in the order the result lists them, then a total row. Each source's
 * size, modification time and SHA-256 are read from its file in `folder` at the time of the call.
 * FormatSumAudit renders that table as CSV. WriteSumAudit writes either that CSV or, for an .xlsx
 * name, a new workbook through an embedded Excel, and turns any failure into a runtime_error
 * naming the audit file.
 */
#include "tools/sum/SumAudit.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "automation/embedded/excel/EmbeddedExcel.h"
#include "platform/Paths.h"
#include "platform/Sha256.h"
#include "platform/Translation.h"

namespace dorvane::tools {
namespace {

namespace fs = std::filesystem;
using excel::CellValue;
using platform::Tr;

using AuditRow = std::vector<CellValue>;

// Quotes text that holds a comma, quote or line break, doubling each quote; other text is returned
// unchanged.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Shortest text that reads back as the same double.
std::string Figure(double value) {
    char text[32];
    // Tries 15, 16 and then 17 significant digits, keeping the first that parses back to the same
    // double. For example, 0.1 stops at 15 digits as "0.1". 17 digits always read back exactly.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// Local time, ISO 8601 with its offset from UTC: 2026-12-13T14:05:09+08:00.
std::string ModificationTime(const fs::path& file) {
    // The file-clock time is converted to the system clock, so it can become a time_t for
    // localtime_r.
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(written);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso = text;
    // strftime's %z gives +0800; a colon inserted before its last two digits makes it +08:00.
    if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
    return iso;
}

AuditRow Headings() {
    AuditRow row;
    // SHA-256 is left untranslated. The seven headings fix the column order that SourceRow and the
    // total row follow.
    for (const char* heading : {Tr("file"), Tr("size (bytes)"), Tr("modification time"), "SHA-256",
                                Tr("sheet"), Tr("subtotal"), Tr("non-empty cells")})
        row.push_back(CellValue::Text(heading));
    return row;
}

AuditRow SourceRow(const summary::SourceContribution& source, const fs::path& folder) {
    const fs::path file = folder / source.file;
    // Size, time and hash are read from disk now; fs::file_size throws when the file is missing.
    return {CellValue::Text(source.file),
            CellValue::Number(static_cast<double>(fs::file_size(file))),
            CellValue::Text(ModificationTime(file)),
            CellValue::Text(platform::FileSha256Hex(file)),
            CellValue::Text(source.sheet),
            CellValue::Number(source.subtotal),
            CellValue::Number(source.nonEmptyCells)};
}

// The headings, a row per source and the grand total.
std::vector<AuditRow> AuditRows(const summary::SumResult& result, const fs::path& folder) {
    std::vector<AuditRow> rows = {Headings()};
    double total = 0;
    int cells = 0;
    for (const auto& source : result.contributions) {
        rows.push_back(SourceRow(source, folder));
        total += source.subtotal;
        cells += source.nonEmptyCells;
    }
    // Seven cells, to match the headings. Only the label, the subtotal and the cell count are set;
    // the rest stay empty and come out as empty CSV fields or untouched cells.
    AuditRow last(7);
    const std::size_t sources = result.contributions.size();
    last[0] = CellValue::Text(platform::TrPlural("total ({1} workbook)", "total ({1} workbooks)", sources,
                                                 {std::to_string(sources)}));
    // total adds the subtotals in source order: subtotals of 10.5 and 4 give 14.5.
    last[5] = CellValue::Number(total);
    last[6] = CellValue::Number(cells);
    rows.push_back(last);
    return rows;
}

std::string CsvCell(const CellValue& value) {
    if (value.IsEmpty()) return {};
    // Numbers are written unquoted through Figure; text goes through CsvField.
    if (value.kind() == CellValue::Kind::Number) return Figure(value.AsNumber());
    return CsvField(value.AsText());
}

bool EndsInXlsx(const fs::path& file) {
    std::string extension = file.extension().string();
    // The extension is lowered first, so Audit.XLSX also gives a workbook.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xlsx";
}

// The audit as the first sheet of a new workbook, written through an
// embedded Excel of its own.
void WriteWorkbook(const fs::path& file, const std::vector<AuditRow>& rows) {
    // Quit runs on success, and in the catch before the exception is rethrown, so the embedded
    // Excel is closed on both paths.
    auto app = embedded::CreateEmbeddedExcelApplication();
    try {
        auto sheet = app->Workbooks()->Add()->Sheets()->Item(1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].IsEmpty())
                    sheet->Cells(static_cast<int>(r + 1), static_cast<int>(c + 1))->SetValue(rows[r][c]);
        // The active workbook is the one just added; it is saved under the absolute form of the
        // path.
        app->ActiveWorkbook()->SaveAs(fs::absolute(file).string());
    } catch (...) {
        app->Quit();
        throw;
    }
    app->Quit();
}

}  // namespace

std::string FormatSumAudit(const summary::SumResult& result, const fs::path& folder) {
    std::string out = "\xEF\xBB\xBF";
    for (const AuditRow& row : AuditRows(result, folder)) {
        // Cells are joined by commas, and each row ends in CRLF after the byte-order mark that
        // starts the text.
        for (std::size_t c = 0; c < row.size(); ++c) out += (c ? "," : "") + CsvCell(row[c]);
        out += "\r\n";
    }
    return out;
}

void WriteSumAudit(const fs::path& file, const summary::SumResult& result, const fs::path& folder) {
    try {
        // Both branches build the rows from disk, so filesystem failures also reach the catch
        // below.
        if (EndsInXlsx(file))
            WriteWorkbook(file, AuditRows(result, folder));
        else
            platform::WriteFileAtomically(file, FormatSumAudit(result, folder));
    } catch (const std::exception& e) {
        // The original message is kept after the file name.
        throw std::runtime_error(Tr("cannot write the audit {1}: {2}", {file.string(), e.what()}));
    }
}

}  // namespace dorvane::tools
