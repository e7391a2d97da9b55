/*
 * Opens a workbook package and reads from it the workbook part, found through the package
 * relationships, along with that part's namespace prefix, date system, active tab, styles, shared
 * strings and sheet list. Load reads the workbook's relationships before styles, shared strings
 * and sheets, because all three are found through them. The edit methods keep the package XML,
 * relationships_ and the content types in step, marking each part they change. The calculation
 * object is created on first use.
 */
#include "automation/embedded/excel/WorkbookDocument.h"

#include <algorithm>
#include <cctype>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/WorkbookCalculation.h"

namespace dorvane::embedded::excel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kContentTypesPart = "[Content_Types].xml";
constexpr const char* kRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string Slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Also lowercases the name and drops one leading slash, so "/XL\Workbook.xml" and
// "xl/workbook.xml" compare equal.
std::string Normalised(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.empty() && name.front() == '/') name.erase(name.begin());
    return name;
}

}  // namespace

// Load throws AutomationError when the file is not a usable workbook, so only a fully loaded
// document is returned.
std::unique_ptr<WorkbookDocument> WorkbookDocument::Open(const fs::path& file, const std::string& member) {
    auto document = std::unique_ptr<WorkbookDocument>(new WorkbookDocument());
    document->package_ = Package::Open(file, member);
    document->Load(member);
    return document;
}

std::string WorkbookDocument::FindPart(const std::string& name) const {
    // Tries the exact name first, then the first part whose normalised name matches; returns empty
    // when none does.
    if (package_->HasPart(name)) return name;
    // Some writers store "xl\workbook.xml" or "[content_types].xml".
    std::string wanted = Normalised(name);
    for (const auto& part : package_->PartNames())
        if (Normalised(part) == wanted) return part;
    return {};
}

pugi::xml_node WorkbookDocument::WorkbookRoot() { return package_->Xml(workbookPart_).document_element(); }

void WorkbookDocument::Load(const std::string& member) {
    const std::string file = package_->File().string();
    auto fail = [&](const std::string& reason) { throw AutomationError(member, file + ": " + reason, usertext::DamagedFile(file)); };

    std::string rootRels = FindPart("_rels/.rels");
    if (!rootRels.empty()) {
        pugi::xml_node root = package_->Xml(rootRels).document_element();
        // The officeDocument target is resolved from the package root; if there are several, the
        // last one found wins. Without one, the conventional xl/workbook.xml is tried.
        for (pugi::xml_node rel = root.first_child(); rel; rel = rel.next_sibling())
            if (EndsWith(rel.attribute("Type").value(), "/officeDocument"))
                workbookPart_ = FindPart(Package::ResolveTarget("", rel.attribute("Target").value()));
    }
    if (workbookPart_.empty()) workbookPart_ = FindPart("xl/workbook.xml");
    if (workbookPart_.empty()) fail("is not a workbook (it has no workbook part)");
    pugi::xml_node root = WorkbookRoot();
    names_ = Names::OfPart(root);
    // The root must be <workbook> under the prefix read from the root itself; otherwise the file
    // is rejected.
    if (!names_.Is(root, "workbook")) fail("is not a workbook (its main part is " + workbookPart_ + ")");

    ReadRelationships(member);
    pugi::xml_node workbookPr = names_.Child(root, "workbookPr");
    // A missing workbookPr or a missing date1904 attribute gives false.
    context_.date1904 = IsTrue(workbookPr.attribute("date1904"));
    pugi::xml_node view = names_.Child(names_.Child(root, "bookViews"), "workbookView");
    activeTab_ = view.attribute("activeTab").as_int(0);

    // A default-constructed Styles is kept when there is no styles relationship, and with several
    // the last one wins; EnsureStyles adds a part later if one is needed.
    styles_ = std::make_unique<Styles>();
    for (const auto& rel : relationships_)
        if (EndsWith(rel.type, "/styles") && !rel.part.empty()) styles_ = std::make_unique<Styles>(*package_, rel.part);
    context_.styles = styles_.get();
    ReadSharedStrings();
    context_.sharedStrings = &sharedStrings_;
    ReadSheets(member);
    if (sheets_.empty()) fail("is not a workbook (it lists no sheet)");
    // An activeTab outside the sheet list, for example 5 in a two-sheet workbook, falls back to
    // the first sheet.
    if (activeTab_ < 0 || activeTab_ >= static_cast<int>(sheets_.size())) activeTab_ = 0;
}

void WorkbookDocument::ReadRelationships(const std::string& member) {
    relationships_.clear();
    std::string relsPart = FindPart(Package::RelsPartName(Slashed(workbookPart_)));
    if (relsPart.empty()) return;
    pugi::xml_node root = package_->Xml(relsPart).document_element();
    for (pugi::xml_node rel = root.first_child(); rel; rel = rel.next_sibling()) {
        if (LocalName(rel.name()) != "Relationship") continue;
        // External targets are not parts of the package and are skipped. A target that matches no
        // part is kept with an empty part, which callers check.
        if (std::string_view(rel.attribute("TargetMode").value()) == "External") continue;
        std::string part = FindPart(Package::ResolveTarget(Slashed(workbookPart_), rel.attribute("Target").value()));
        relationships_.push_back({rel.attribute("Id").value(), rel.attribute("Type").value(), part});
    }
}

void WorkbookDocument::ReadSheets(const std::string& member) {
    pugi::xml_node sheetsNode = names_.Child(WorkbookRoot(), "sheets");
    for (pugi::xml_node node = sheetsNode.first_child(); node; node = node.next_sibling()) {
        if (!names_.Is(node, "sheet")) continue;
        SheetEntry entry;
        entry.name = node.attribute("name").value();
        std::string_view state = node.attribute("state").value();
        entry.hidden = state == "hidden" || state == "veryHidden";
        // The id attribute uses whatever prefix declares the relationships namespace, or "r:" when
        // none is declared; a default declaration gives a plain "id".
        std::string idAttribute =
            PrefixFor(node, kRelationshipsNamespace, kStrictRelationshipsNamespace).value_or("r:") + "id";
        std::string id = node.attribute(idAttribute.c_str()).value();
        auto rel = std::find_if(relationships_.begin(), relationships_.end(),
                                [&](const Relationship& r) { return r.id == id; });
        if (rel == relationships_.end() || rel->part.empty())
            throw AutomationError(member, package_->File().string() + ": the part of sheet \"" + entry.name +
                                              "\" is missing", usertext::DamagedFile(package_->File().string()));
        entry.part = rel->part;
        entry.worksheet = EndsWith(rel->type, "/worksheet");
        // Only worksheet relationships get cells; other sheets keep a null cells pointer, which
        // callers test.
        if (entry.worksheet) entry.cells = std::make_unique<WorksheetXml>(*package_, entry.part, member);
        // A sheet's position in sheets_, which follows the order of <sheets>, is the sheet number
        // used everywhere else, including in localSheetId.
        sheets_.push_back(std::move(entry));
    }
}

void WorkbookDocument::ReadSharedStrings() {
    sharedStrings_.clear();
    for (const auto& rel : relationships_) {
        if (!EndsWith(rel.type, "/sharedStrings") || rel.part.empty()) continue;
        pugi::xml_node root = package_->Xml(rel.part).document_element();
        Names names = Names::OfPart(root);
        for (pugi::xml_node si = root.first_child(); si; si = si.next_sibling())
            if (names.Is(si, "si")) sharedStrings_.push_back(StringItemText(si, names));
    }
}

bool WorkbookDocument::PrecisionAsDisplayed() const {
    // WorkbookRoot is not const, hence the cast; only reads follow.
    auto* self = const_cast<WorkbookDocument*>(this);
    pugi::xml_attribute full = names_.Child(self->WorkbookRoot(), "calcPr").attribute("fullPrecision");
    std::string_view value = full.value();
    // Full precision unless fullPrecision is present and set to "0" or "false".
    return full && (value == "0" || value == "false");
}

pugi::xml_node WorkbookDocument::EnsureCalcPr() {
    pugi::xml_node root = WorkbookRoot();
    if (pugi::xml_node calcPr = names_.Child(root, "calcPr")) return calcPr;
    // calcPr follows sheets and the elements that may come after them.
    pugi::xml_node after;
    // The names are tried from the latest allowed position backwards, so the first one present
    // wins. With both sheets and definedNames, calcPr goes after definedNames; with none of them,
    // it is appended.
    for (const char* before : {"definedNames", "externalReferences", "functionGroups", "sheets"})
        if ((after = names_.Child(root, before))) break;
    return after ? root.insert_child_after(names_("calcPr").c_str(), after)
                 : root.append_child(names_("calcPr").c_str());
}

void WorkbookDocument::SetPrecisionAsDisplayedFlag(bool on) {
    // When nothing changes, nothing is written, so calcPr is not created just to hold a default.
    // Turning the flag off removes the attribute, since an absent attribute means full precision.
    if (on == PrecisionAsDisplayed()) return;
    pugi::xml_node calcPr = EnsureCalcPr();
    if (on) {
        if (!calcPr.attribute("fullPrecision")) calcPr.append_attribute("fullPrecision");
        calcPr.attribute("fullPrecision") = "0";
    } else {
        calcPr.remove_attribute("fullPrecision");
    }
    package_->MarkChanged(workbookPart_);
}

void WorkbookDocument::CellsChanged(bool formulaRemoved) {
    // Removing a formula drops the calc chain, at most once per document.
    if (formulaRemoved) RemoveCalcChain();
    // fullCalcOnLoad is written once per document, and only if some sheet holds formulas, so a
    // file without formulas keeps its workbook part untouched.
    if (calcOnLoadSet_) return;
    bool formulas = std::any_of(sheets_.begin(), sheets_.end(),
                                [](const SheetEntry& s) { return s.cells && s.cells->HasFormulas(); });
    if (!formulas) return;
    pugi::xml_node calcPr = EnsureCalcPr();
    if (!calcPr.attribute("fullCalcOnLoad")) calcPr.append_attribute("fullCalcOnLoad");
    calcPr.attribute("fullCalcOnLoad") = "1";
    package_->MarkChanged(workbookPart_);
    calcOnLoadSet_ = true;
}

void WorkbookDocument::RemoveCalcChain() {
    if (calcChainRemoved_) return;
    // The latch is set before any check, so a workbook without a calc chain is searched only once.
    calcChainRemoved_ = true;
    std::string relsPart = FindPart(Package::RelsPartName(Slashed(workbookPart_)));
    auto rel = std::find_if(relationships_.begin(), relationships_.end(),
                            [](const Relationship& r) { return EndsWith(r.type, "/calcChain"); });
    if (rel == relationships_.end() || relsPart.empty()) return;
    // Copied here because erasing the relationship below invalidates rel.
    std::string part = rel->part, id = rel->id;
    pugi::xml_node root = package_->Xml(relsPart).document_element();
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling())
        if (id == node.attribute("Id").value()) {
            root.remove_child(node);
            break;
        }
    package_->MarkChanged(relsPart);
    relationships_.erase(rel);
    if (part.empty()) return;
    package_->RemovePart(part);
    if (std::string types = FindPart(kContentTypesPart); !types.empty()) {
        pugi::xml_node typesRoot = package_->Xml(types).document_element();
        for (pugi::xml_node node = typesRoot.first_child(); node; node = node.next_sibling())
            if (Normalised(node.attribute("PartName").value()) == Normalised(part)) {
                typesRoot.remove_child(node);
                package_->MarkChanged(types);
                break;
            }
    }
}

void WorkbookDocument::AddRelationship(const std::string& type, const std::string& target) {
    std::string relsPart = FindPart(Package::RelsPartName(Slashed(workbookPart_)));
    if (relsPart.empty()) {
        relsPart = Package::RelsPartName(Slashed(workbookPart_));
        package_->SetRawPart(relsPart, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                                   "<Relationships xmlns=\"") +
                                           kPackageRelationshipsNamespace + "\"/>");
    }
    pugi::xml_node root = package_->Xml(relsPart).document_element();
    int n = 1;
    // Picks the smallest free rId number among relationships_: with rId1, rId2 and rId4 taken, the
    // result is rId3.
    auto taken = [&](const std::string& id) {
        return std::any_of(relationships_.begin(), relationships_.end(), [&](const Relationship& r) { return r.id == id; });
    };
    while (taken("rId" + std::to_string(n))) ++n;
    std::string id = "rId" + std::to_string(n);
    std::string_view rootName = root.name();
    // Takes the root's own prefix, for example "x:" for <x:Relationships>, so the new element is
    // in the same namespace.
    std::string prefix(rootName.substr(0, rootName.size() - LocalName(rootName).size()));
    pugi::xml_node rel = root.append_child((prefix + "Relationship").c_str());
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = (kRelationshipType + type).c_str();
    rel.append_attribute("Target") = target.c_str();
    package_->MarkChanged(relsPart);
    // The short type is appended to the common relationship URI, and the stored part is the target
    // resolved against the workbook part.
    relationships_.push_back({id, kRelationshipType + type, Package::ResolveTarget(Slashed(workbookPart_), target)});
}

void WorkbookDocument::AddContentType(const std::string& part, const std::string& contentType) {
    std::string types = FindPart(kContentTypesPart);
    // Without a content types part, nothing is recorded.
    if (types.empty()) return;
    pugi::xml_node root = package_->Xml(types).document_element();
    pugi::xml_node node = root.append_child("Override");
    node.append_attribute("PartName") = ("/" + part).c_str();
    node.append_attribute("ContentType") = contentType.c_str();
    package_->MarkChanged(types);
}

void WorkbookDocument::EnsureStyles() {
    if (styles_->HasPart()) return;
    // The workbook's folder with its trailing slash: "xl/workbook.xml" gives "xl/". A workbook at
    // the package root gives "", because rfind's npos plus one wraps to 0.
    std::string folder = Slashed(workbookPart_).substr(0, Slashed(workbookPart_).rfind('/') + 1);
    std::string part = folder + "styles.xml";
    // styles1.xml is used when styles.xml is already a part.
    if (package_->HasPart(part)) part = folder + "styles1.xml";
    package_->SetRawPart(part, Styles::MinimalPartXml());
    AddRelationship("styles", part.substr(folder.size()));
    AddContentType(part, "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    styles_ = std::make_unique<Styles>(*package_, part);
    // context_.styles must point to the new object, because the old one is destroyed by the
    // assignment above.
    context_.styles = styles_.get();
}

WorkbookDocument::WorkbookDocument() = default;
WorkbookDocument::~WorkbookDocument() = default;

WorkbookCalculation& WorkbookDocument::Calculation() {
    // Created on first use and kept for the document's lifetime.
    if (!calculation_) calculation_ = std::make_unique<WorkbookCalculation>(*this);
    return *calculation_;
}

std::vector<DefinedName> WorkbookDocument::DefinedNames() {
    std::vector<DefinedName> list;
    if (!package_ || workbookPart_.empty()) return list;
    pugi::xml_node definedNames = names_.Child(WorkbookRoot(), "definedNames");
    for (pugi::xml_node node = definedNames.first_child(); node; node = node.next_sibling()) {
        if (!names_.Is(node, "definedName")) continue;
        pugi::xml_attribute local = node.attribute("localSheetId");
        // localSheetId is the sheet's position; a missing attribute gives -1, the workbook-wide
        // scope.
        list.push_back({node.attribute("name").value(), local ? local.as_int(-1) : -1, node.text().get()});
    }
    return list;
}

void WorkbookDocument::SaveAs(const fs::path& file) { package_->SaveAs(file); }

}  // namespace dorvane::embedded::excel
