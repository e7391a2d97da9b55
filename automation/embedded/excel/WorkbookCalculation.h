#pragma once

// The formulas of a workbook and what they depend on. A formula stored
// without a result is computed when the workbook opens (stored results
// are kept as they are); when cells change, the formulas that depend on
// them, directly or through other formulas, are computed again. Results
// are written into the cells' <v> as a spreadsheet program stores them; a
// formula that cannot be computed (an unknown function, a link to another
// workbook, a circular reference) is left without one.

#include <compare>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "automation/embedded/excel/FormulaDependents.h"
#include "automation/embedded/excel/FormulaEvaluator.h"

namespace dorvane::embedded::excel {

class WorkbookDocument;
class WorksheetXml;

class WorkbookCalculation : private FormulaCells {
public:
    explicit WorkbookCalculation(WorkbookDocument& document) : document_(document) {}

    // Computes the formulas that have no stored result.
    void ComputeMissing();
    // Whether the workbook holds formulas (read with it or written since).
    bool HasFormulas() {
        Build();
        return !formulas_.empty();
    }
    // After cells of a sheet (0-based position) were written, cleared or
    // given formulas: computes again every formula that depends on them.
    // A formula that cannot be computed is left without a value, unless
    // `keepStoredResults` asks to leave the result it has.
    void CellsChanged(int sheet, const std::vector<CellArea>& areas, bool keepStoredResults = false);
    // A cell's formula as its own text (a shared formula moved to the
    // cell), without "="; empty when the cell has none.
    std::string FormulaText(int sheet, int row, int column);

private:
    using Key = CellKey;
    struct Entry {
        std::string text;
        std::shared_ptr<const FormulaNode> tree;  // null: cannot be computed
        std::vector<SheetArea> references;
        int depth = 0;  // levels of the tree
        bool dirty = false;
        bool busy = false;  // being computed, or waiting for a deeper cell
    };
    struct NameEntry {
        int sheet = -1;  // -1: the whole workbook
        std::unique_ptr<FormulaNode> tree;
    };
    struct TooDeep {
        Key key;
    };

    void Build();
    bool AnyResultMissing() const;
    void IndexSheet(int sheet);
    void Index(const Key& key, pugi::xml_node c, const std::string& text);
    void Reindex(int sheet, const CellArea& area);
    void ReadNames();
    void CollectReferences(const FormulaNode& node, int sheet, std::vector<SheetArea>& out, int depth);
    void MarkDependents(std::vector<std::pair<int, CellArea>> changed);
    void ComputeDirty();
    void ComputeFrom(const Key& key);
    void Compute(const Key& key, Entry& entry);
    WorksheetXml* Grid(int sheet) const;

    FormulaValue Cell(int sheet, int row, int column) override;
    void ForEachCell(int sheet, const CellArea& area,
                     const std::function<void(int, int, const FormulaValue&)>& f) override;
    std::optional<CellArea> UsedArea(int sheet) override;
    std::optional<int> SheetIndex(std::string_view name) override;
    const FormulaNode* DefinedName(std::string_view name, int sheet) override;

    WorkbookDocument& document_;
    bool built_ = false;
    std::map<Key, Entry> formulas_;
    FormulaDependents dependents_;
    std::map<std::string, std::vector<NameEntry>> names_;  // by upper-case name
    std::vector<bool> written_;                           // sheets given new results
    int depth_ = 0;
    bool keepStoredResults_ = false;
};

}  // namespace dorvane::embedded::excel
