#pragma once

// The line a window's status bar shows after an operation: what the
// operation did, counted, so that an operation that shows no message
// still tells the user whether anything happened.

#include <QString>
#include <optional>

#include "formatting/FormatTables.h"
#include "summary/Summation.h"
#include "utilities/ConvertEmbeddedSheets.h"

namespace dorvane::shell {

// `removed` is nothing when the document could not count its breaks.
QString SectionBreaksStatus(std::optional<int> removed);
// `first` is what stood first in the document when nothing was converted.
QString EmbeddedSheetsStatus(int converted, utilities::FirstInlineShape first);
QString TablesStatus(const formatting::FormatTablesReport& report);
// The run of the table context menu: one table, formatted or left alone.
QString SelectedTableStatus(const formatting::FormatTablesReport& report);
QString BodyTextStatus(int paragraphs);
QString EmptyRowsStatus(int rows);
QString FieldsStatus(int fields);
QString SummationStatus(const summary::SumResult& result);
// An operation that stopped with a failure (the failure has its message).
QString UnfinishedStatus(const char* caption);

}  // namespace dorvane::shell
