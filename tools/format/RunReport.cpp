/*
 * Turns the run's records into the --report text, as CSV or JSON, and writes it. kCounts drives
 * both formats: each entry pairs a translatable CSV heading and a fixed JSON key with a pointer to
 * one optional count of DocumentRecord. CSV columns and JSON keys therefore come in the same
 * order, and an added entry adds a column to both. Statuses are translated in CSV and written as
 * fixed keys in JSON. A count that was not taken is an empty CSV field and a JSON null.
 */
#include "tools/format/RunReport.h"

#include <cstdio>
#include <stdexcept>

#include "platform/Paths.h"
#include "platform/Translation.h"

namespace dorvane::tools {
namespace {

using platform::Tr;
using platform::TrNoop;

struct Column {
    const char* heading;  // CSV, English; written translated
    const char* key;      // JSON
    std::optional<int> DocumentRecord::*count;
};

// TrNoop only marks each heading for translation; Csv translates it with Tr when writing.
const Column kCounts[] = {
    {TrNoop("tables visited"), "tablesVisited", &DocumentRecord::tablesVisited},
    {TrNoop("tables formatted"), "tablesFormatted", &DocumentRecord::tablesFormatted},
    {TrNoop("tables skipped"), "tablesSkipped", &DocumentRecord::tablesSkipped},
    {TrNoop("rows deleted"), "rowsDeleted", &DocumentRecord::rowsDeleted},
    {TrNoop("fields unlinked"), "fieldsUnlinked", &DocumentRecord::fieldsUnlinked},
    {TrNoop("section breaks removed"), "sectionBreaksRemoved", &DocumentRecord::sectionBreaksRemoved},
    {TrNoop("worksheets converted"), "worksheetsConverted", &DocumentRecord::worksheetsConverted},
};

// The status in the user's language, for the CSV. The empty return covers a value outside the
// three enumerators.
std::string StatusText(DocumentStatus status) {
    switch (status) {
        case DocumentStatus::Written: return Tr("written");
        case DocumentStatus::DryRun: return Tr("dry run, not written");
        case DocumentStatus::Failed: return Tr("failed");
    }
    return {};
}

// Fixed, untranslated keys, so the JSON does not change with the user's language.
std::string StatusKey(DocumentStatus status) {
    switch (status) {
        case DocumentStatus::Written: return "written";
        case DocumentStatus::DryRun: return "dry-run";
        case DocumentStatus::Failed: return "failed";
    }
    return {};
}

// A field quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
    // Text holding a comma, quote, CR or LF is wrapped in quotes, with each inner quote doubled:
    // say "hi", x becomes "say ""hi"", x". Any other text is returned as is.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // Bytes are read unsigned, so UTF-8 bytes of 0x80 and above reach the last branch and are
    // copied unchanged, instead of testing as below 0x20.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Csv(const std::vector<DocumentRecord>& records) {
    // The text starts with the byte-order mark, and every line ends in CRLF.
    std::string out = "\xEF\xBB\xBF" + CsvField(Tr("input")) + "," + CsvField(Tr("output")) + "," +
                      CsvField(Tr("status"));
    for (const auto& column : kCounts) out += "," + CsvField(Tr(column.heading));
    out += "," + CsvField(Tr("message")) + "\r\n";
    for (const auto& r : records) {
        out += CsvField(r.input) + "," + CsvField(r.output) + "," + CsvField(StatusText(r.status));
        for (const auto& column : kCounts) {
            const auto& count = r.*(column.count);
            // A count that was not taken leaves the field empty. Numbers are never quoted.
            out += "," + (count ? std::to_string(*count) : std::string());
        }
        out += "," + CsvField(r.message) + "\r\n";
    }
    return out;
}

std::string Json(const std::vector<DocumentRecord>& records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        // Each object starts on its own line, indented two spaces, with a comma before every
        // object but the first.
        out += i ? ",\n  {" : "\n  {";
        out += "\"input\": " + JsonString(r.input) + ", \"output\": " + JsonString(r.output) +
               ", \"status\": \"" + StatusKey(r.status) + "\"";
        for (const auto& column : kCounts) {
            const auto& count = r.*(column.count);
            out += std::string(", \"") + column.key + "\": " +
                   (count ? std::to_string(*count) : std::string("null"));
        }
        out += ", \"message\": " + JsonString(r.message) + "}";
    }
    // An empty list gives "[]" on one line; otherwise the closing bracket gets a line of its own.
    return out + (records.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::string FormatReport(const std::vector<DocumentRecord>& records, bool json) {
    return json ? Json(records) : Csv(records);
}

void WriteReport(const std::filesystem::path& file, const std::vector<DocumentRecord>& records) {
    try {
        // The extension test is case-sensitive: report.json gives JSON, while report.JSON and
        // report.csv give CSV.
        platform::WriteFileAtomically(file, FormatReport(records, file.extension() == ".json"));
    } catch (const std::exception& e) {
        // Any failure, in formatting or in writing, is rethrown as runtime_error carrying the file
        // name and the original message.
        throw std::runtime_error(Tr("cannot write the report {1}: {2}", {file.string(), e.what()}));
    }
}

}  // namespace dorvane::tools
