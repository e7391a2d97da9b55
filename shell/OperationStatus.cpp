/*
 * Turns the counts returned by the formatting, clean-up and summing operations into one status
 * line each. The functions are independent. Only SelectedTableStatus reads other data: it looks up
 * the Check3 field description, so that its hint names the switch by its caption in the main
 * window.
 */
#include "shell/OperationStatus.h"

#include "formatting/FieldDescriptions.h"

namespace dorvane::shell {

namespace {

// The caption of the switch that includes special tables, as the main
// window shows it.
QString SpecialTablesCaption() {
    // With no description for Check3, the hint is built with an empty name between the quotes.
    const formatting::FieldDescription* field = formatting::FindFieldDescription("Check3");
    if (!field) return {};
    // The caption is copied by its size, so it needs no terminating null; trimmed() drops the
    // spaces around it.
    return QString::fromUtf8(field->caption.data(), static_cast<qsizetype>(field->caption.size())).trimmed();
}

}  // namespace

QString SectionBreaksStatus(std::optional<int> removed) {
    // An empty optional gives a message with no count, zero says nothing changed, and 3 gives "已删除
    // 3 个分节符".
    if (!removed) return QString::fromUtf8("已删除分节符");
    if (*removed == 0) return QString::fromUtf8("文档中没有分节符，未作更改");
    return QString::fromUtf8("已删除 %1 个分节符").arg(*removed);
}

QString EmbeddedSheetsStatus(int converted, utilities::FirstInlineShape first) {
    // Any positive count wins whatever `first` holds; only when nothing was converted does the
    // first inline shape explain why.
    if (converted > 0) return QString::fromUtf8("已转换 %1 个内嵌工作表").arg(converted);
    switch (first) {
        case utilities::FirstInlineShape::None: return QString::fromUtf8("未转换：文档中没有内嵌对象");
        case utilities::FirstInlineShape::Picture: return QString::fromUtf8("未转换：第一个内嵌对象是图片");
        case utilities::FirstInlineShape::OtherObject:
            return QString::fromUtf8("未转换：第一个内嵌对象不是 Excel 工作表");
        case utilities::FirstInlineShape::EmbeddedWorksheet:
            return QString::fromUtf8("未转换：第一个内嵌工作表未能打开或复制");
    }
    // This is reached only for a value outside the four enumerators, and it yields an empty line.
    return {};
}

QString TablesStatus(const formatting::FormatTablesReport& report) {
    // A zero `visited` separates "no tables" from tables that were all skipped; formatted 4 and
    // skipped 2 give "已排版 4 个表格，跳过 2 个".
    if (report.visited == 0) return QString::fromUtf8("文档中没有表格");
    QString text = QString::fromUtf8("已排版 %1 个表格").arg(report.formatted);
    if (report.skipped > 0) text += QString::fromUtf8("，跳过 %1 个").arg(report.skipped);
    return text;
}

QString SelectedTableStatus(const formatting::FormatTablesReport& report) {
    // Any skipped table means the single selected table was a special one and was left alone.
    if (report.skipped > 0)
        return QString::fromUtf8("未排版：此表格为特殊表格（无左框线和上框线），已跳过；要排版这类表格，请勾选“%1”")
            .arg(SpecialTablesCaption());
    return QString::fromUtf8("已排版此表格");
}

QString BodyTextStatus(int paragraphs) {
    return QString::fromUtf8("已排版 %1 段表外文字").arg(paragraphs);
}

QString EmptyRowsStatus(int rows) { return QString::fromUtf8("已删除 %1 个表格空行").arg(rows); }

QString FieldsStatus(int fields) {
    return QString::fromUtf8("已删除 %1 处链接（域已换为其结果）").arg(fields);
}

QString SummationStatus(const summary::SumResult& result) {
    // Both branches report sourcesAdded; only the outcome chooses the wording.
    if (result.outcome == summary::SumOutcome::Done)
        return QString::fromUtf8("已汇总 %1 个工作簿").arg(result.sourcesAdded);
    return QString::fromUtf8("汇总未完成：已加入 %1 个工作簿").arg(result.sourcesAdded);
}

QString UnfinishedStatus(const char* caption) {
    return QString::fromUtf8("“%1”未完成").arg(QString::fromUtf8(caption));
}

}  // namespace dorvane::shell
