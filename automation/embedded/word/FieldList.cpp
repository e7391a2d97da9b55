#include "automation/embedded/word/FieldList.h"

#include <algorithm>
#include <stdexcept>

#include "automation/embedded/word/DocumentData.h"

namespace dorvane::embedded::word {

const std::vector<wordtext::FieldRef>& FieldList::Current(DocumentData& doc) {
    if (!known_ || changes_ != doc.Changes()) {
        scan_ = wordtext::ScanFields(doc.Body());
        known_ = true;
        changes_ = doc.Changes();
    }
    return scan_.fields;
}

std::size_t FieldList::IndexOf(DocumentData& doc, const wordtext::FieldRef& field) {
    const auto& fields = Current(doc);
    // Fields are mostly asked for in order, forward or backward: around
    // the last place first, so that going through them all stays linear.
    for (std::size_t near : {hint_, hint_ - 1, hint_ + 1}) {
        if (near < fields.size() && fields[near] == field) return hint_ = near;
    }
    const auto it = std::find(fields.rbegin(), fields.rend(), field);
    if (it == fields.rend()) return fields.size();
    return hint_ = static_cast<std::size_t>(fields.rend() - it) - 1;
}

bool FieldList::Contains(DocumentData& doc, const wordtext::FieldRef& field) {
    return IndexOf(doc, field) < Current(doc).size();
}

void FieldList::Unlink(DocumentData& doc, const wordtext::FieldRef& field) {
    const std::size_t at = IndexOf(doc, field);
    if (at == Current(doc).size()) throw std::runtime_error("the field is no longer in the document");
    // What the unlink takes out of the list, known before its nodes go.
    const std::size_t taken = wordtext::FieldsTakenByUnlink(scan_, at);
    wordtext::UnlinkListedField(doc.Body(), field);
    doc.ParagraphsReplaced();
    doc.LayoutChanged();
    if (taken == 0) {
        known_ = false;
        return;
    }
    const auto first = static_cast<std::ptrdiff_t>(at), last = static_cast<std::ptrdiff_t>(at + taken);
    scan_.fields.erase(scan_.fields.begin() + first, scan_.fields.begin() + last);
    scan_.tangled.erase(scan_.tangled.begin() + first, scan_.tangled.begin() + last);
    changes_ = doc.Changes();
}

}  // namespace dorvane::embedded::word
