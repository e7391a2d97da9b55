/*
 * Keeps every formula of the workbook indexed by sheet, row and column, together with its parsed
 * tree, its depth and the areas it reads, and writes computed results back into the cells. Build
 * reads the defined names and each sheet's formulas once, lazily, and registers each formula's
 * areas with dependents_. ComputeMissing computes formulas stored without a <v>. CellsChanged
 * re-reads the changed areas, marks their dependents dirty, computes those and touches the sheets
 * it wrote. FormulaEvaluator calls back into Cell, ForEachCell, SheetIndex and DefinedName, so a
 * dirty input is computed when it is read.
 */
#include "automation/embedded/excel/WorkbookCalculation.h"

#include <algorithm>
#include <cctype>

#include "automation/embedded/excel/FormulaShift.h"
#include "automation/embedded/excel/WorkbookDocument.h"

namespace dorvane::embedded::excel {

namespace {

// How deep evaluation may recurse, counted in levels of formula trees:
// formulas computed inside one another beyond this are computed from the
// deepest one outward instead, so that a long chain of cells does not
// exhaust the stack. A single formula deeper than this is not computed.
constexpr int kMaxDepth = 4096;
// Names used inside names deeper than this are not followed; a name's
// formula deeper than kMaxNameTree levels is not read.
constexpr int kMaxNameDepth = 16;
constexpr int kMaxNameTree = 64;

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Inclusive overlap: rows 1-2 and columns 1-2 meet rows 2-3 and columns 2-3 through the one cell
// they share.
bool Meets(const CellArea& a, const CellArea& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// None, Blank and any other kind give no value, which WriteFormulaResult receives as nullopt.
std::optional<dorvane::excel::CellValue> AsCellValue(const FormulaValue& value) {
    using V = dorvane::excel::CellValue;
    switch (value.kind) {
    case FormulaValue::Kind::Number: return V::Number(value.number);
    case FormulaValue::Kind::Text: return V::Text(value.text);
    case FormulaValue::Kind::Boolean: return V::Boolean(value.boolean);
    case FormulaValue::Kind::Error: return V::Error(value.text);
    default: return std::nullopt;
    }
}

// An array formula, a data table, or a formula that is not read: no
// result of our own.
bool ComputedElsewhere(pugi::xml_node f) {
    std::string_view type = f.attribute("t").value();
    return type == "array" || type == "dataTable";
}

}  // namespace

WorksheetXml* WorkbookCalculation::Grid(int sheet) const {
    auto& sheets = document_.Sheets();
    if (sheet < 0 || sheet >= static_cast<int>(sheets.size())) return nullptr;
    return sheets[static_cast<std::size_t>(sheet)].cells.get();
}

void WorkbookCalculation::Build() {
    if (built_) return;
    // Set first, so any later call from a public method does nothing; written_ holds one flag per
    // sheet.
    built_ = true;
    written_.assign(document_.Sheets().size(), false);
    ReadNames();
    for (int sheet = 0; sheet < static_cast<int>(document_.Sheets().size()); ++sheet)
        if (WorksheetXml* grid = Grid(sheet); grid && grid->HasFormulas()) IndexSheet(sheet);
}

void WorkbookCalculation::ReadNames() {
    for (auto& name : document_.DefinedNames()) {
        auto tree = ParseFormula(name.formula);
        // A name may appear several times, once for each scope. A name that does not parse, or is
        // more than kMaxNameTree levels deep, is left out.
        if (tree && TreeDepth(*tree) <= kMaxNameTree) names_[Upper(name.name)].push_back({name.sheet, std::move(tree)});
    }
}

// Every formula of a sheet; the cells of a shared formula take the first
// cell's text moved to their own place.
void WorkbookCalculation::IndexSheet(int sheet) {
    WorksheetXml& grid = *Grid(sheet);
    const Names& names = grid.names();
    struct Master {
        int row, column;
        std::string text;
    };
    std::map<std::string, Master> shared;
    const CellArea all{1, 1, kMaxRows, kMaxColumns};
    // The first pass collects masters, meaning cells whose shared <f> has a ref and non-empty
    // text, keyed by si; emplace keeps the first one seen. Masters are collected before any
    // follower is expanded, so a follower's position relative to its master does not matter.
    grid.ForEachCellIn(all, [&](int row, int column, pugi::xml_node c) {
        pugi::xml_node f = names.Child(c, "f");
        if (f && std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref") && *f.text().get())
            shared.emplace(f.attribute("si").value(), Master{row, column, f.text().get()});
    });
    grid.ForEachCellIn(all, [&](int row, int column, pugi::xml_node c) {
        pugi::xml_node f = names.Child(c, "f");
        if (!f) return;
        std::string text = f.text().get();
        // A follower's text is the master's text shifted by the distance between them: a master at
        // row 2, column 2 and a follower at row 4, column 2 give a shift of 2 rows and 0 columns.
        // A follower whose si has no master is not indexed.
        if (text.empty() && std::string_view(f.attribute("t").value()) == "shared") {
            auto master = shared.find(f.attribute("si").value());
            if (master == shared.end()) return;
            text = ShiftFormula(master->second.text, row - master->second.row, column - master->second.column);
        }
        Index({sheet, row, column}, c, text);
    });
}

void WorkbookCalculation::Index(const Key& key, pugi::xml_node c, const std::string& text) {
    Entry entry;
    entry.text = text;
    pugi::xml_node f = document_.Sheets()[static_cast<std::size_t>(key.sheet)].cells->names().Child(c, "f");
    // Array and data-table formulas keep their text but get no tree, so they are never marked
    // dirty or recomputed; a tree deeper than kMaxDepth is dropped the same way.
    if (!ComputedElsewhere(f)) entry.tree = ParseFormula(text);
    if (entry.tree) entry.depth = TreeDepth(*entry.tree);
    if (entry.depth > kMaxDepth) entry.tree.reset();
    if (entry.tree) CollectReferences(*entry.tree, key.sheet, entry.references, 0);
    dependents_.Add(key, entry.references);
    formulas_[key] = std::move(entry);
}

void WorkbookCalculation::CollectReferences(const FormulaNode& node, int sheet, std::vector<SheetArea>& out, int depth) {
    if (node.kind == FormulaNode::Kind::Reference && !node.reference.external) {
        const FormulaReference& r = node.reference;
        // A reference without a sheet name reads the formula's own sheet. A 3D reference spans its
        // two sheets in either order, and one that names an unknown sheet adds nothing.
        int first = sheet, last = sheet;
        if (!r.firstSheet.empty()) {
            auto a = SheetIndex(r.firstSheet), b = SheetIndex(r.lastSheet);
            if (!a || !b) return;
            first = std::min(*a, *b);
            last = std::max(*a, *b);
        }
        out.push_back({first, last, r.area});
    }
    // A defined name adds the references of its own formula, looked up in the scope of this
    // formula's sheet, up to kMaxNameDepth names deep. Operands keep the caller's depth, because
    // only names count toward it.
    if (node.kind == FormulaNode::Kind::Name && depth < kMaxNameDepth)
        if (const FormulaNode* name = DefinedName(node.text, sheet)) CollectReferences(*name, sheet, out, depth + 1);
    for (const auto& operand : node.operands) CollectReferences(*operand, sheet, out, depth);
}

void WorkbookCalculation::ComputeMissing() {
    // Every formula has its result: nothing to compute, and the formulas
    // are read only once cells change.
    if (!AnyResultMissing()) return;
    Build();
    for (auto& [key, entry] : formulas_) {
        pugi::xml_node c = Grid(key.sheet)->Find(key.row, key.column);
        // Only formulas with a tree and no <v> are computed; the others stay clean, and Cell
        // returns their stored <v> when another formula reads them.
        entry.dirty = entry.tree && !Grid(key.sheet)->names().Child(c, "v");
    }
    ComputeDirty();
}

bool WorkbookCalculation::AnyResultMissing() const {
    const CellArea all{1, 1, kMaxRows, kMaxColumns};
    for (const SheetEntry& sheet : document_.Sheets()) {
        if (!sheet.cells || !sheet.cells->HasFormulas()) continue;
        const Names& names = sheet.cells->names();
        bool missing = false;
        sheet.cells->ForEachCellIn(all, [&](int, int, pugi::xml_node c) {
            missing = missing || (names.Child(c, "f") && !names.Child(c, "v"));
        });
        if (missing) return true;
    }
    return false;
}

// The formulas inside the areas are read again (set, changed or gone).
void WorkbookCalculation::Reindex(int sheet, const CellArea& area) {
    // The scan relies on formulas_ being ordered by sheet and then by row: it starts at the area's
    // first row, stops past its last row, and erases only keys whose column also lies inside the
    // area.
    auto from = formulas_.lower_bound({sheet, area.top, 0});
    while (from != formulas_.end() && from->first.sheet == sheet && from->first.row <= area.bottom) {
        if (area.Contains(from->first.row, from->first.column)) from = formulas_.erase(from);
        else ++from;
    }
    WorksheetXml& grid = *Grid(sheet);
    grid.ForEachCellIn(area, [&](int row, int column, pugi::xml_node c) {
        if (pugi::xml_node f = grid.names().Child(c, "f")) {
            Index({sheet, row, column}, c, f.text().get());
            // Every formula re-read in the area is computed again, whether or not its text
            // changed; a formula without a tree stays clean.
            formulas_[{sheet, row, column}].dirty = formulas_[{sheet, row, column}].tree != nullptr;
        }
    });
}

void WorkbookCalculation::CellsChanged(int sheet, const std::vector<CellArea>& areas, bool keepStoredResults) {
    if (!Grid(sheet)) return;
    keepStoredResults_ = keepStoredResults;
    Build();
    for (const auto& area : areas) Reindex(sheet, area);
    if (formulas_.empty()) return;
    std::vector<std::pair<int, CellArea>> changed;
    for (const auto& area : areas) changed.emplace_back(sheet, area);
    MarkDependents(std::move(changed));
    ComputeDirty();
    keepStoredResults_ = false;
    // Each sheet that received a new result is touched once, after all computation is done, and
    // its flag is cleared for the next call.
    for (std::size_t s = 0; s < written_.size(); ++s)
        if (written_[s]) {
            Grid(static_cast<int>(s))->Touch();
            written_[s] = false;
        }
}

// Marks every formula that depends on the changed cells, and on the
// formulas so marked, to be computed again.
void WorkbookCalculation::MarkDependents(std::vector<std::pair<int, CellArea>> changed) {
    // Works as a worklist, where each formula newly marked pushes its own cell as a changed area.
    // With A1 changed, B1 = A1*2 and C1 = B1+1, A1 marks B1, B1 marks C1, and C1 marks nothing. A
    // formula that is already dirty is skipped, which also ends a walk around a circle.
    while (!changed.empty()) {
        // Plain variables, not a structured binding: the lambda below
        // captures them (clang 14, the fuzz build's compiler, cannot).
        const int sheet = changed.back().first;
        const CellArea area = changed.back().second;
        changed.pop_back();
        dependents_.ForEachCandidate(sheet, area, [&](const Key& key) {
            auto formula = formulas_.find(key);
            if (formula == formulas_.end()) return;
            Entry& entry = formula->second;
            if (entry.dirty || !entry.tree) return;
            // dependents_ only narrows the search; the formula's own references decide, by their
            // sheet range and by overlapping area.
            bool depends = std::any_of(entry.references.begin(), entry.references.end(), [&](const SheetArea& r) {
                return r.firstSheet <= sheet && sheet <= r.lastSheet && Meets(r.area, area);
            });
            if (!depends) return;
            entry.dirty = true;
            changed.emplace_back(key.sheet, CellArea{key.row, key.column, key.row, key.column});
        });
    }
}

void WorkbookCalculation::ComputeDirty() {
    // Runs in key order; a formula already computed as another's input is no longer dirty, so
    // Compute returns at once.
    for (auto& [key, entry] : formulas_)
        if (entry.dirty) ComputeFrom(key);
}

// Computes one formula; when the cells it needs go too deep, the deepest
// one reached is computed first and the formula tried again.
void WorkbookCalculation::ComputeFrom(const Key& key) {
    // pending is a stack of formulas still to finish. After a TooDeep, the deeper cell is computed
    // with depth_ back at zero, because the guards have unwound it. The formula below it is then
    // retried and finds that cell clean.
    std::vector<Key> pending{key};
    while (!pending.empty()) {
        Entry& entry = formulas_.at(pending.back());
        entry.busy = false;
        try {
            Compute(pending.back(), entry);
            pending.pop_back();
            if (!pending.empty()) formulas_.at(pending.back()).busy = false;
        } catch (const TooDeep& deep) {
            entry.busy = true;  // waits for the deeper cell: a way back to it is a circle
            pending.push_back(deep.key);
        }
    }
}

void WorkbookCalculation::Compute(const Key& key, Entry& entry) {
    if (!entry.dirty) return;
    // depth_ sums the tree levels of the formulas being computed inside one another: at depth_
    // 4000, a formula of depth 100 reaches 4100, which is over 4096, so it throws TooDeep with its
    // own key.
    if (depth_ + entry.depth > kMaxDepth) throw TooDeep{key};
    // Adds entry.depth to depth_ on construction; on every exit, exceptions included, it takes
    // that depth off again and clears busy.
    struct Guard {
        Entry& entry;
        int& depth;
        ~Guard() {
            entry.busy = false;
            depth -= entry.depth;
        }
    } guard{entry, depth_ += entry.depth};
    entry.busy = true;
    FormulaValue value = FormulaEvaluator(*this, {key.sheet, key.row, key.column}).Result(*entry.tree);
    WorksheetXml& grid = *Grid(key.sheet);
    pugi::xml_node c = grid.Find(key.row, key.column);
    // Cleared whatever the outcome, so a formula that yields nothing is not tried again until it
    // is marked again.
    entry.dirty = false;
    // With keepStoredResults_, a formula that yields no value keeps the <v> it had; otherwise the
    // result, or its absence, is written.
    if (value.kind == FormulaValue::Kind::None && keepStoredResults_ && grid.names().Child(c, "v")) return;
    WriteFormulaResult(c, grid.names(), AsCellValue(value));
    written_[static_cast<std::size_t>(key.sheet)] = true;
}

FormulaValue WorkbookCalculation::Cell(int sheet, int row, int column) {
    auto formula = formulas_.find({sheet, row, column});
    if (formula != formulas_.end()) {
        if (formula->second.busy) return FormulaValue::None();  // a circular reference
        // A dirty input is computed here, inside the caller's evaluation, and this nesting is what
        // raises depth_.
        if (formula->second.dirty) Compute(formula->first, formula->second);
    }
    WorksheetXml* grid = Grid(sheet);
    if (!grid) return FormulaValue::Blank();
    pugi::xml_node c = grid->Find(row, column);
    if (!c) return FormulaValue::Blank();
    const Names& names = grid->names();
    // A formula without a <v> could not be computed, so it reads as None rather than as a blank
    // cell.
    if (names.Child(c, "f") && !names.Child(c, "v")) return FormulaValue::None();
    auto value = ReadCell(c, names, document_.Context());
    using V = dorvane::excel::CellValue::Kind;
    switch (value.kind()) {
    case V::Empty: return FormulaValue::Blank();
    case V::Number: return FormulaValue::Number(value.AsNumber());
    case V::Date: return FormulaValue::Number(value.AsNumber() - (document_.Date1904() ? k1904Offset : 0));
    case V::Text: return FormulaValue::Text(value.AsText());
    case V::Boolean: return FormulaValue::Boolean(value.AsBoolean());
    case V::Error: return FormulaValue::Error(value.AsText());
    }
    return FormulaValue::Blank();
}

void WorkbookCalculation::ForEachCell(int sheet, const CellArea& area,
                                      const std::function<void(int, int, const FormulaValue&)>& f) {
    WorksheetXml* grid = Grid(sheet);
    if (!grid) return;
    // Reports only the cells that ForEachCellIn visits, each read through Cell so that a dirty
    // formula among them is computed first.
    grid->ForEachCellIn(area, [&](int row, int column, pugi::xml_node) { f(row, column, Cell(sheet, row, column)); });
}

std::optional<CellArea> WorkbookCalculation::UsedArea(int sheet) {
    WorksheetXml* grid = Grid(sheet);
    return grid ? grid->UsedArea() : std::nullopt;
}

std::optional<int> WorkbookCalculation::SheetIndex(std::string_view name) {
    const std::string wanted = Upper(name);
    const auto& sheets = document_.Sheets();
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (Upper(sheets[i].name) == wanted) return static_cast<int>(i);
    return std::nullopt;
}

const FormulaNode* WorkbookCalculation::DefinedName(std::string_view name, int sheet) {
    auto found = names_.find(Upper(name));
    if (found == names_.end()) return nullptr;
    const FormulaNode* workbookWide = nullptr;
    // A name scoped to this sheet wins over a workbook-wide one, and among several workbook-wide
    // entries the last is kept. For example, "Rate" defined for sheet 1 and for the workbook gives
    // sheet 1 its own entry and every other sheet the workbook's entry.
    for (const auto& entry : found->second) {
        if (entry.sheet == sheet) return entry.tree.get();
        if (entry.sheet < 0) workbookWide = entry.tree.get();
    }
    return workbookWide;
}

std::string WorkbookCalculation::FormulaText(int sheet, int row, int column) {
    Build();
    auto formula = formulas_.find({sheet, row, column});
    return formula == formulas_.end() ? std::string() : formula->second.text;
}

}  // namespace dorvane::embedded::excel
