// Opening a .docx: the package, its main document part and the checks that
// refuse what is no Word document.

#include <system_error>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/word/ApplicationState.h"
#include "automation/embedded/word/Relationships.h"
#include "automation/embedded/word/Xml.h"

namespace dorvane::embedded::word {

namespace {

// Each AutomationError raised while opening names this member, so every failure is reported
// against Documents.Open.
constexpr const char* kMember = "Documents.Open";

// The main document part: the package relationship of type
// officeDocument, else the customary word/document.xml.
std::string MainPartOf(Package& package, const std::string& file) {
    auto rel = FindRelationship(ReadRelationships(package, ""), kRelOfficeDocument);
    // The relationship wins only when it names a part the package really holds; a relationship
    // with an empty or dangling target falls through to the customary part name.
    if (rel && !rel->part.empty() && package.HasPart(rel->part)) return rel->part;
    if (package.HasPart("word/document.xml")) return "word/document.xml";
    throw AutomationError(kMember, file + ": the package holds no Word document (no main document part)", usertext::NotAWordDocument(file));
}

// Turns away a main part that is not a w:document in the transitional or strict WordprocessingML
// namespace, or one without a w:body. Both faults give the user the same NotAWordDocument text.
void CheckMainPart(Package& package, const std::string& mainPart, const std::string& file) {
    pugi::xml_node root = package.Xml(mainPart).document_element();
    Names names(root);
    bool word = names.Declares(kWordMain) || names.Declares(kWordStrict);
    // `!root` covers a part with no document element; the message then shows the root as "<>".
    if (!root || !word || !names.Is(root, "document"))
        throw AutomationError(kMember, file + ": part " + mainPart + " is not a Word document (its root is <" +
                                           std::string(root ? root.name() : "") + ">)", usertext::NotAWordDocument(file));
    if (!names.Child(root, "body"))
        throw AutomationError(kMember, file + ": part " + mainPart + " has no document body", usertext::NotAWordDocument(file));
}

}  // namespace

// The checks run in order: the file exists, it is a regular file, the package opens, a main part
// is found, and that part is a Word document. DocumentData is built only after all of them pass,
// so a rejected file never leaves a half-made document.
std::shared_ptr<DocumentData> OpenDocumentData(const std::filesystem::path& file,
                                               std::weak_ptr<ApplicationState> application) {
    const std::string name = file.string();
    // Because of ec, a filesystem error makes exists or is_regular_file return false instead of
    // throwing. An unreadable path is therefore reported as missing or as not a file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw AutomationError(kMember, name + ": the file does not exist", usertext::FileNotFound(name));
    if (!std::filesystem::is_regular_file(file, ec)) throw AutomationError(kMember, name + ": is not a file", usertext::NotAFile(name));
    std::unique_ptr<Package> package = Package::Open(file, kMember);
    std::string mainPart = MainPartOf(*package, name);
    CheckMainPart(*package, mainPart, name);
    return std::make_shared<DocumentData>(std::move(package), mainPart, file, std::move(application));
}

}  // namespace dorvane::embedded::word
