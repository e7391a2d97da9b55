/*
 * Adapts the document clean-up utilities to the format tool's operation table. Each operation runs
 * one utility on the open Word application, keeps its count in the document's record and returns a
 * translated summary. Utilities that end with a message box get a port that swallows messages and
 * window calls, so the batch never waits on a user. CleanupOperations lists the flags in the order
 * the help shows them. ValidateCleanupArguments checks the body-text number fields up front, and
 * only when --format-body is named.
 */
#include "tools/format/CleanupOptions.h"

#include <string>

#include "formatting/FieldDescriptions.h"
#include "platform/TextNumber.h"
#include "platform/Translation.h"
#include "platform/UserPort.h"
#include "tools/format/DocumentOperations.h"
#include "tools/format/FormatArguments.h"
#include "tools/format/RunReport.h"
#include "utilities/ConvertEmbeddedSheets.h"
#include "utilities/FormatBodyText.h"
#include "utilities/RemoveEmptyRows.h"
#include "utilities/RemoveSectionBreaks.h"
#include "utilities/UnlinkFields.h"

namespace dorvane::tools {
namespace {

using platform::Tr;
using platform::TrNoop;

// The clean-ups close with a message box that says what they did; the
// tool's summary line says it instead.
class SummaryOnlyPort : public UserPort {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    void HideMainWindow() override {}
    void ShowMainWindow() override {}
    // The tool shows no table window, so the answer is false.
    bool SingleTableWindowShowing() const override { return false; }
};

std::string FormatBody(OperationContext& ctx) {
    SummaryOnlyPort port;
    // The utility gets the application and the shared settings, not ctx.document, so it works on
    // what Word has open.
    int count = utilities::FormatBodyText(ctx.app, ctx.arguments.settings, port);
    return Tr("body paragraphs formatted {1}", {std::to_string(count)});
}

// Not ten at a time as the button does: until no embedded worksheet is
// left at the front of the document.
std::string ConvertEmbeddedSheets(OperationContext& ctx) {
    int count = utilities::ConvertAllEmbeddedSheets(ctx.app);
    // The count goes into the record so the report can show it per document.
    ctx.record.worksheetsConverted = count;
    const std::string converted = std::to_string(count);
    // The turns stop at an embedded worksheet that cannot be opened or
    // copied (a damaged one): it and what follows it stay as they were,
    // which the line says rather than passing over it.
    if (utilities::FirstInlineShapeKind(ctx.app) == utilities::FirstInlineShape::EmbeddedWorksheet)
        return Tr("embedded worksheets converted {1}; the embedded worksheet now first in the "
                  "document could not be read and was left as it was",
                  {converted});
    return Tr("embedded worksheets converted {1}", {converted});
}

std::string RemoveEmptyRows(OperationContext& ctx) {
    SummaryOnlyPort port;
    // The empty-row clean-up reports its deletions through the port, which drops the message; the
    // returned count replaces it.
    int count = utilities::RemoveEmptyRows(ctx.app, port);
    ctx.record.rowsDeleted = count;
    return Tr("empty rows deleted {1}", {std::to_string(count)});
}

std::string UnlinkFields(OperationContext& ctx) {
    SummaryOnlyPort port;
    int count = utilities::UnlinkFields(ctx.app, port);
    ctx.record.fieldsUnlinked = count;
    return Tr("fields unlinked {1}", {std::to_string(count)});
}

std::string RemoveSectionBreaks(OperationContext& ctx) {
    // The utility may give no count; the record then keeps the empty optional and the line says
    // uncounted.
    auto count = utilities::RemoveSectionBreaks(ctx.app);
    ctx.record.sectionBreaksRemoved = count;
    return Tr("section breaks removed {1}",
              {count ? std::to_string(*count) : std::string(Tr("(uncounted)"))});
}

// True when the flag was named on the command line, matched by its exact text.
bool Names(const FormatArguments& arguments, std::string_view flag) {
    for (const DocumentOperation* op : arguments.operations)
        if (op->flag == flag) return true;
    return false;
}

}  // namespace

// The table is built once, on first call, and lives for the whole program, so DocumentOperations
// can copy its entries.
const std::vector<DocumentOperation>& CleanupOperations() {
    static const std::vector<DocumentOperation> operations = {
        {"--format-body",
         TrNoop("lay out the paragraphs outside tables that are not centred, with the --body-* "
                "options (the fields Combo14..Combo20)"),
         FormatBody},
        {"--convert-embedded-sheets",
         TrNoop("replace the embedded Excel worksheets at the front of the document by Word "
                "tables, until none is left there"),
         ConvertEmbeddedSheets},
        {"--remove-empty-rows",
         TrNoop("delete the rows of nothing but spaces from row 3 down in every table, except "
                "rows with merged cells"),
         RemoveEmptyRows},
        {"--unlink-fields", TrNoop("replace every field by its current result"), UnlinkFields},
        {"--remove-section-breaks", TrNoop("remove every section break"), RemoveSectionBreaks},
    };
    return operations;
}

void ValidateCleanupArguments(const FormatArguments& arguments) {
    // Without --format-body the body fields are never used, so their values are not checked.
    if (!Names(arguments, "--format-body")) return;
    // Each of these fields must hold the unchanged marker or a number ParseSingle reads; e.g.
    // Combo19=abc fails with a usage error that names the field's window label.
    for (std::string_view name : {"Combo19", "Combo15", "Combo20", "Combo16"}) {
        std::string text = *arguments.settings.Get(name);
        if (text != formatting::kUnchanged && !platform::ParseSingle(text))
            throw UsageError(Tr("{1} ({2}) must be 不变 or a number, not \"{3}\"",
                                {name, formatting::FindFieldDescription(name)->label, text}));
    }
}

}  // namespace dorvane::tools
