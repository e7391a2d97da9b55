/*
 * Turns any exception into the Chinese text a user reads, and keeps `what()` as the technical
 * detail for the log. UserMessageOf tests the dynamic type of the failure. An AutomationError
 * shows its own user text or, failing that, a sentence built from the concern of the refused
 * member, found by ConcernOf in two lookup tables. A UserFacingError is shown as it is.
 * Out-of-memory and file-system errors get texts of their own, and anything else gets the generic
 * internal-error text. FailureInMessageLanguage picks between the user text and `what()` through
 * platform::ChineseMessages().
 */
#include "automation/FailureMessages.h"

#include <array>
#include <filesystem>
#include <new>
#include <string_view>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/UserFacingError.h"
#include "automation/UserTexts.h"
#include "platform/Translation.h"

namespace dorvane {
namespace {

// What a member of the object model stands for, by the name before its
// first dot ("Rows.Item" is a row); full names that differ from their
// family come first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMembers = {{
    {"Range.Value", "单元格"},
    {"Range.ClearContents", "单元格"},
    {"Range.Copy", "单元格区域"},
    {"Range.AutoFit", "列宽"},
    {"Range.Cells", "单元格区域"},
    {"Cells.Item", "单元格"},
    {"Application.ActiveWorkbook", "工作簿"},
    {"Application.Selection", "所选区域"},
    {"Workbooks.Open", "文件"},
    {"Documents.Open", "文件"},
    {"Workbook.Save", "工作簿"},
    {"Workbook.SaveAs", "工作簿"},
}};

// Matched exactly against the part of a member name before its first dot, so "Rows.Item" and a
// bare "Rows" both land on the row entry.
constexpr std::array<std::pair<std::string_view, std::string_view>, 37> kFamilies = {{
    {"Tables", "表格"},           {"Table", "表格"},
    {"Rows", "表格的行"},         {"Row", "表格的行"},
    {"Columns", "表格的列"},      {"Column", "表格的列"},
    {"Cell", "单元格"},           {"Cells", "单元格"},
    {"Range", "文档内容"},        {"Selection", "所选内容"},
    {"Font", "字体"},             {"ParagraphFormat", "段落格式"},
    {"Paragraphs", "段落"},       {"Paragraph", "段落"},
    {"Borders", "表格边框"},      {"Border", "表格边框"},
    {"Find", "查找和替换"},       {"Fields", "域（链接）"},
    {"Field", "域（链接）"},      {"InlineShapes", "内嵌对象"},
    {"InlineShape", "内嵌对象"},  {"OLEFormat", "内嵌工作表"},
    {"PasteAndFormat", "粘贴的表格"}, {"Sections", "分节"},
    {"DefaultTabStop", "制表位"}, {"Documents", "文档"},
    {"Document", "文档"},         {"ActiveDocument", "文档"},
    {"SaveAs", "文档"},           {"Save", "文档"},
    {"Workbooks", "工作簿"},      {"Workbook", "工作簿"},
    {"Sheets", "工作表"},         {"Sheet", "工作表"},
    {"ActiveSheet", "工作表"},    {"GetObject", "Excel"},
    {"Word.application", "Word"},
}};

// Exact names in kMembers are checked first, so "Range.Value" reads as a cell instead of the
// "Range" family's document content. A name without a dot is compared whole, because `find`
// returns npos and `substr` then keeps everything: "GetObject" maps to Excel. An unknown member
// gives an empty view.
std::string_view ConcernOf(std::string_view member) {
    for (const auto& [name, concern] : kMembers)
        if (member == name) return concern;
    const std::string_view family = member.substr(0, member.find('.'));
    for (const auto& [name, concern] : kFamilies)
        if (family == name) return concern;
    if (family == "excel.application" || family == "Excel.Application") return "Excel";
    return {};
}

// The throw site's own text always wins. Otherwise "Rows.Item" yields the sentence built around
// the row concern, and a member found in neither table yields the plain generic sentence.
std::string AutomationMessage(const AutomationError& failure) {
    if (!failure.UserMessage().empty()) return failure.UserMessage();
    const std::string_view concern = ConcernOf(failure.Member());
    if (concern.empty()) return "这一步操作无法完成。";
    return "对" + std::string(concern) + "的这一步操作无法完成。";
}

}  // namespace

// Anything matched by none of the casts, including a plain std::runtime_error, gets the generic
// internal-error text, so technical wording never reaches the user.
std::string UserMessageOf(const std::exception& failure) {
    if (const auto* automation = dynamic_cast<const AutomationError*>(&failure))
        return AutomationMessage(*automation);
    if (dynamic_cast<const UserFacingError*>(&failure)) return failure.what();
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return "内存不足，这一步操作无法完成。";
    // Only the first path of the error is named; an error that carries no path shows empty quotes.
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&failure))
        return "无法访问文件" + usertext::QuotedFileName(file->path1().string()) + "。";
    return "程序内部出错，这一步操作无法完成。";
}

std::string DetailsOf(const std::exception& failure) { return failure.what(); }

std::string FailureInMessageLanguage(const std::exception& failure) {
    // When ChineseMessages() is false the English technical message is returned unchanged.
    return platform::ChineseMessages() ? UserMessageOf(failure) : failure.what();
}

std::string UnknownFailureMessage() { return "程序内部出错，这一步操作无法完成。"; }

}  // namespace dorvane
