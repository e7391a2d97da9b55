/*
 * Builds the operation table that the command line and the help are drawn from, with the table run
 * first and then the clean-up operations in their own order, and implements the table run itself.
 * FindDocumentOperation returns a pointer into that static table, which stays valid for the whole
 * program.
 */
#include "tools/format/DocumentOperations.h"

#include "automation/UserFacingError.h"
#include "formatting/FormatTables.h"
#include "platform/Translation.h"
#include "tools/format/CleanupOptions.h"
#include "tools/format/FormatArguments.h"
#include "tools/format/HeadlessPort.h"
#include "tools/format/RunReport.h"

namespace dorvane::tools {

using platform::Tr;

const std::vector<DocumentOperation>& DocumentOperations() {
    // The lambda runs once, on first use, as a function-local static initialiser.
    static const std::vector<DocumentOperation> operations = [] {
        std::vector<DocumentOperation> ops = {
            {"--tables", platform::TrNoop("format the tables (with --table N only table N)"),
             RunTablesOperation},
        };
        for (const auto& op : CleanupOperations()) ops.push_back(op);
        return ops;
    }();
    return operations;
}

const DocumentOperation* FindDocumentOperation(std::string_view flag) {
    for (const auto& op : DocumentOperations())
        if (op.flag == flag) return &op;
    return nullptr;
}

std::string RunTablesOperation(OperationContext& ctx) {
    const auto& table = ctx.arguments.table;
    if (table) {
        int count = ctx.document.Tables()->Count();
        // Table numbers are 1-based, and the parser already refuses 0. E.g. --table 4 on a
        // document with 3 tables throws a message naming both numbers, and the document is then
        // not written.
        if (*table > count)
            throw UserFacingError(Tr("there is no table {1} (the document has {2})",
                                     {std::to_string(*table), std::to_string(count)}));
        // Selecting the table whole is what the single-table mode takes as its target.
        ctx.document.Tables()->Item(*table)->Select();
    }
    ctx.port.SetSingleTableMode(table.has_value());
    auto report = formatting::FormatTables(ctx.app, ctx.arguments.settings, ctx.state, ctx.port);
    // Single-table mode is switched off again so the next document starts from the default.
    ctx.port.SetSingleTableMode(false);
    ctx.record.tablesVisited = report.visited;
    ctx.record.tablesFormatted = report.formatted;
    ctx.record.tablesSkipped = report.skipped;
    return Tr("tables visited {1}, formatted {2}, skipped {3}",
              {std::to_string(report.visited), std::to_string(report.formatted),
               std::to_string(report.skipped)});
}

}  // namespace dorvane::tools
