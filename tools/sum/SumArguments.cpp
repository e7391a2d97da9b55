/*
 * Builds dorvane-sum's help text and parses its command line. SumUsage joins separately translated
 * blocks, so each block is translated on its own. ParseSumArguments walks the arguments once: each
 * option that takes a value stores the argument after it, and one bare argument is the result
 * workbook. After the walk it checks that result, sheet and range are present. The first problem
 * found sets error, and the function then returns nothing.
 */
#include "tools/sum/SumArguments.h"

#include "platform/Translation.h"

namespace dorvane::tools {

using platform::Tr;

std::string SumUsage() {
    std::string usage = Tr("usage: dorvane-sum RESULT --sheet K --range A1:D10[,F1:F10] [-o OUTPUT] [--audit FILE]");
    usage += "\n\n";
    usage += Tr("Adds up, cell by cell, the range of sheet K of every workbook in the folder\n"
                "\"自动汇总\" beside RESULT (files whose extension begins with x: .xlsx, .xls)\n"
                "and writes the sums as plain numbers into the same range of RESULT. The\n"
                "sources' sheet is the one at the position of sheet K among RESULT's sheets.\n");
    usage += "\n";
    usage += Tr("  --sheet K      the sheet of RESULT: the sheet named K; when no sheet has\n"
                "                 that name and K is a whole number, the K-th sheet (from 1,\n"
                "                 in tab order, chart sheets counted)\n"
                "  --range R      the region, as an address; areas separated by commas\n"
                "  -o OUTPUT      save the result as OUTPUT (.xls content when its name\n"
                "                 ends in .xls, else .xlsx) instead of saving over RESULT;\n"
                "                 RESULT (an .xls result stays .xls) is replaced atomically\n");
    usage += Tr("  --audit FILE   after a successful run, write FILE (CSV, UTF-8; a workbook\n"
                "                 when FILE ends in .xlsx): for each source its file name,\n"
                "                 size in bytes, modification time (ISO 8601, local),\n"
                "                 SHA-256, the sheet used, its subtotal over the range and\n"
                "                 its count of non-empty cells; a last row holds the grand\n"
                "                 total. The figures are the values the summation added.\n"
                "                 When the run stops, no audit is written\n");
    usage += Tr("  --help         this text\n"
                "  --version      the program's version\n");
    usage += "\n";
    usage += Tr("On success one line on standard output says how many workbooks were added\n"
                "and where the result was written; other messages go to standard error.\n"
                "Exit status: 0 when every source was added and the result saved; 1 when\n"
                "the summation stopped (a cell that is not a number, with its row and\n"
                "column; a source with too few worksheets or that cannot be read; a missing\n"
                "folder) or the result could not be saved, in which case nothing is written\n"
                "(nor the audit), or the audit could not be written after the result was\n"
                "saved; 2 on bad arguments (including a RESULT that cannot be opened, an\n"
                "unknown sheet or a bad range).\n");
    return usage;
}

std::optional<SumArguments> ParseSumArguments(const std::vector<std::string>& args,
                                              std::string& error) {
    SumArguments parsed;
    // Stores the argument after args[i] into `into` and moves i past it. It fails when there is no
    // next argument, when that argument is empty, or when the option already has a value: --sheet
    // A --sheet B reports "--sheet is given twice". The next argument is taken even if it starts
    // with '-', so --sheet -1 sets sheet to "-1".
    auto value = [&](std::size_t& i, std::string& into) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = Tr("{1} needs a value", {args[i]});
            return false;
        }
        if (!into.empty()) {
            error = Tr("{1} is given twice", {args[i]});
            return false;
        }
        into = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help and version return at once and ignore what follows. So "--bogus --help" fails on
        // --bogus, while "--help --bogus" shows the help.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (arg == "--version") {
            parsed.version = true;
            return parsed;
        }
        if (arg == "--sheet") {
            if (!value(i, parsed.sheet)) return std::nullopt;
        } else if (arg == "--range") {
            if (!value(i, parsed.range)) return std::nullopt;
        } else if (arg == "--audit") {
            if (!value(i, parsed.audit)) return std::nullopt;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(i, parsed.output)) return std::nullopt;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = Tr("unknown option \"{1}\"", {arg});
            return std::nullopt;
        } else if (parsed.result.empty()) {
            parsed.result = arg;
        } else {
            error = Tr("more than one result workbook: {1}", {arg});
            return std::nullopt;
        }
    }
    // Only the first missing requirement is reported, checked in the order result, sheet, range.
    if (parsed.result.empty()) error = Tr("no result workbook given");
    else if (parsed.sheet.empty()) error = Tr("--sheet is missing");
    else if (parsed.range.empty()) error = Tr("--range is missing");
    // error itself is tested here, so it must be empty on entry, as main passes it.
    if (!error.empty()) return std::nullopt;
    return parsed;
}

}  // namespace dorvane::tools
