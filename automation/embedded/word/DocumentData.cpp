/*
 * Holds one open Word document's state over its package: the main part's names and body, a story
 * map, and caches built on demand (styles, one grid per table node, the settings part).
 * FormatChanged, TextChanged, TableStructureChanged and LayoutChanged mark the main part changed,
 * clear saved_ and drop the caches each one affects. Node handles are checked by generation:
 * NodesRemoved stamps removed elements with a new generation, and Alive rejects a handle taken
 * before that stamp, before a reload, or after the document closed.
 */
#include "automation/embedded/word/DocumentData.h"

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/word/Relationships.h"
#include "automation/embedded/word/UndoHistory.h"

namespace dorvane::embedded::word {

namespace {

constexpr const char* kSettingsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
constexpr const char* kSettingsContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";

}  // namespace

DocumentData::DocumentData(std::unique_ptr<Package> package, std::string mainPart, std::filesystem::path file,
                           std::weak_ptr<ApplicationState> application)
    : package_(std::move(package)),
      mainPart_(std::move(mainPart)),
      file_(std::move(file)),
      application_(std::move(application)) {
    // names_ is built from this root before body_ is looked up, since Child resolves names through
    // it.
    pugi::xml_node root = package_->Xml(mainPart_).document_element();
    names_ = Names(root);
    body_ = names_.Child(root, "body");
    story_ = std::make_unique<StoryMap>(names_, body_);
}

DocumentData::~DocumentData() = default;

void DocumentData::CheckOpen(const char* member) const {
    if (closed_) throw AutomationError(member, "the document has been closed", usertext::DocumentClosed());
}

const Styles& DocumentData::StylesOf() {
    if (!styles_) {
        auto rels = ReadRelationships(*package_, mainPart_);
        auto styles = FindRelationship(rels, kRelStyles);
        auto theme = FindRelationship(rels, kRelTheme);
        std::string lang;
        // Settings are only read here, never created; the eastAsia attribute stays empty when
        // absent.
        if (pugi::xml_node settings = Settings(false))
            if (pugi::xml_node themeLang = settingsNames_.Child(settings, "themeFontLang"))
                lang = settingsNames_.Attr(themeLang, "eastAsia").value();
        // A missing styles or theme relationship passes an empty part name.
        styles_ = std::make_unique<Styles>(*package_, styles ? styles->part : std::string(),
                                           theme ? theme->part : std::string(), lang);
    }
    return *styles_;
}

const TableGrid& DocumentData::Grid(pugi::xml_node table) {
    // Keyed by pugixml's internal node pointer; operator[] inserts an empty slot, filled on first
    // use.
    auto& slot = grids_[table.internal_object()];
    if (!slot) slot = std::make_unique<TableGrid>(names_, table);
    return *slot;
}

pugi::xml_node DocumentData::Settings(bool create) {
    // The relationship is looked up once; one whose part is absent leaves settingsPart_ empty.
    if (!settingsLooked_) {
        auto rel = FindRelationship(ReadRelationships(*package_, mainPart_), kRelSettings);
        if (rel && package_->HasPart(rel->part)) settingsPart_ = rel->part;
        settingsLooked_ = true;
    }
    if (settingsPart_.empty() && create) {
        std::string part = "word/settings.xml";
        // If word/settings.xml exists, word/settings2.xml is tried, then word/settings3.xml, until
        // a free name is found.
        for (int i = 2; package_->HasPart(part); ++i) part = "word/settings" + std::to_string(i) + ".xml";
        std::string prefix = names_.W("settings");
        auto colon = prefix.find(':');
        // A prefixed name such as "w:settings" gives "xmlns:w"; an unprefixed one declares the
        // default namespace.
        std::string ns = colon == std::string::npos ? "xmlns" : "xmlns:" + prefix.substr(0, colon);
        package_->SetRawPart(part, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<" + prefix + " " +
                                       ns + "=\"" + (names_.Strict() ? kWordStrict : kWordMain) + "\"/>");
        // The relationship target is relative to the main part's folder, so only the file name
        // after the last '/' is kept.
        std::string target = part.substr(part.rfind('/') + 1);
        AddRelationship(*package_, mainPart_, kSettingsType, target);
        AddContentTypeOverride(*package_, part, kSettingsContentType);
        settingsPart_ = part;
    }
    if (settingsPart_.empty()) return {};
    pugi::xml_node root = package_->Xml(settingsPart_).document_element();
    // The settings root may use other prefixes than the main part, so its names are read from it,
    // once.
    if (!settingsNamesRead_) {
        settingsNames_ = Names(root);
        settingsNamesRead_ = true;
    }
    return root;
}

void DocumentData::SettingsChanged() {
    if (!settingsPart_.empty()) package_->MarkChanged(settingsPart_);
    saved_ = false;
}

void DocumentData::NodesRemoved(pugi::xml_node subtree) {
    ++generation_;
    struct Recorder : pugi::xml_tree_walker {
        DocumentData* doc;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) return true;
            // Every element below the subtree gets the same stamp, and any grid cached for it is
            // dropped.
            doc->removed_[node.internal_object()] = doc->generation_;
            doc->grids_.erase(node.internal_object());
            return true;
        }
    } recorder;
    recorder.doc = this;
    // The subtree's own node is recorded here because the walker visits only its descendants.
    removed_[subtree.internal_object()] = generation_;
    grids_.erase(subtree.internal_object());
    subtree.traverse(recorder);
}

bool DocumentData::Alive(pugi::xml_node node, unsigned long since, NodeKind kind) const {
    // A handle taken before the last reload is dead, since the reload cleared removed_.
    if (!node || closed_ || since < reloaded_) return false;
    auto it = removed_.find(node.internal_object());
    // Only a removal stamped after the handle was taken kills it.
    if (it != removed_.end() && it->second > since) return false;
    // paragraphsGone_ and runsGone_ kill every handle of that kind at once, without per-node
    // stamps.
    if (kind == NodeKind::Paragraph && paragraphsGone_ > since) return false;
    if (kind == NodeKind::Run && runsGone_ > since) return false;
    return true;
}

void DocumentData::RequireAlive(pugi::xml_node node, unsigned long since, NodeKind kind, const char* member) const {
    CheckOpen(member);
    if (!Alive(node, since, kind)) throw AutomationError(member, "the object has been deleted");
}

void DocumentData::FormatChanged() {
    ++changes_;
    package_->MarkChanged(mainPart_);
    saved_ = false;
}

void DocumentData::TextChanged(pugi::xml_node inside) {
    FormatChanged();
    story_->ParagraphChanged(inside);
}

void DocumentData::TableStructureChanged(pugi::xml_node table) {
    FormatChanged();
    grids_.erase(table.internal_object());
    // A nested table changes the grids of the tables around it only in
    // their content, not in their structure.
    story_->BlockChanged(table);
}

void DocumentData::ReloadFromPackage() {
    pugi::xml_node root = package_->Xml(mainPart_).document_element();
    names_ = Names(root);
    body_ = names_.Child(root, "body");
    story_ = std::make_unique<StoryMap>(names_, body_);
    styles_.reset();
    grids_.clear();
    removed_.clear();
    settingsPart_.clear();
    settingsLooked_ = false;
    settingsNamesRead_ = false;
    // A fresh generation makes every earlier handle fail Alive, which is why clearing removed_
    // above loses nothing.
    reloaded_ = ++generation_;
    ++changes_;
    fields.Forget();
}

void DocumentData::LayoutChanged() {
    FormatChanged();
    // Unlike TableStructureChanged, which drops one table's grid, a layout change drops them all
    // and resets the story map.
    grids_.clear();
    story_->Reset();
}

}  // namespace dorvane::embedded::word
