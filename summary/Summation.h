#pragma once

// The workbook summation: adds up, cell by cell, the selected region of
// every workbook in the folder "自动汇总" beside the result workbook (the
// only workbook open in the running Excel) and writes the sums, as plain
// numbers, into the selected region.

#include <string>
#include <vector>

#include "platform/UserPort.h"

namespace dorvane::summary {

enum class SumOutcome {
    Done,                // every source added; no message shown
    NoWorkbook,          // preparation failed (no Excel, no workbook, no range...)
    OtherWorkbooksOpen,  // more than one workbook open
    FolderMissing,       // no folder "自动汇总" beside the result workbook
    TooFewWorksheets,    // a source has fewer worksheets than the sheet position
    DataError,           // a cell of a source could not be added
    SourceUnreadable,    // a source failed outside its cells (cannot be opened...)
    ResultUnwritable,    // the sums could not be written into the region
};

// What one source contributed, as the run added it: the figures an audit
// traces a total back to.
struct SourceContribution {
    std::string file;       // the name in the folder "自动汇总"
    std::string sheet;      // the name of the source's sheet that was added
    double subtotal = 0;    // the sum of the source's values over the region
    int nonEmptyCells = 0;  // cells of the region holding something in the source
};

// How a run ended. Everything the user must know has already been shown
// through the UserPort; this is for callers that report in their own way.
struct SumResult {
    SumOutcome outcome = SumOutcome::Done;
    int sheetPosition = 0;    // k: position of the result sheet among all sheets
    int sourcesAdded = 0;     // sources added completely
    int row = 0, column = 0;  // the last cell visited
    std::string file;         // the source being added when the run stopped
    std::string failure;      // what failed, for logs; empty when Done
    std::vector<SourceContribution> contributions;  // the sources added completely, in order
};

// Runs the summation on the running Excel instance. Failures are reported
// to the user through `port` and in the result; nothing is thrown.
SumResult SumWorkbooks(UserPort& port);

}  // namespace dorvane::summary
