#pragma once

// A picture of the embedded Excel's workbook window holding a result
// workbook whose region has just been summed, the region selected.

#include <QDir>
#include <QString>

namespace dorvane::shell::screenshots {

// Renders "<name>.png" into `folder`. The workbook is built in a temporary
// folder. False when it cannot be built, opened or the picture written;
// the reason is printed.
bool RenderSummedWorkbook(const QDir& folder, const QString& name);

}  // namespace dorvane::shell::screenshots
