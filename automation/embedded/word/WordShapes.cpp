// Fields, inline shapes and embedded OLE objects of the main text.

#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/Instances.h"
#include "automation/embedded/excel/EmbeddedExcel.h"
#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/word/Handles.h"
#include "automation/embedded/word/InlineShapeScan.h"
#include "automation/embedded/word/ObjectParts.h"
#include "automation/embedded/word/Relationships.h"
#include "automation/embedded/wordtext/FieldMarkup.h"
#include "automation/excel/Excel.h"
#include "platform/Paths.h"

namespace dorvane::embedded::word {

namespace {

// ---- Fields ---------------------------------------------------------------

class FieldImpl : public w::Field {
public:
    // Holds a reference to one field. Code and Result re-check, on each call, that the field is
    // still in the document.
    FieldImpl(DocPtr doc, wordtext::FieldRef field) : doc_(std::move(doc)), field_(std::move(field)) {}

    std::string Code() const override {
        Check("Field.Code");
        return wordtext::FieldCode(field_);
    }
    std::string Result() const override {
        Check("Field.Result");
        return wordtext::FieldResult(field_);
    }
    // Only checks that the document is open. A runtime_error from the field list is rethrown as an
    // AutomationError that names Field.Unlink, and other exception types pass through unchanged.
    void Unlink() override {
        doc_->CheckOpen("Field.Unlink");
        try {
            doc_->fields.Unlink(*doc_, field_);
        } catch (const std::runtime_error& e) {
            throw AutomationError("Field.Unlink", e.what());
        }
    }

private:
    void Check(const char* member) const {
        doc_->CheckOpen(member);
        // A field removed since this object was made throws here with the user-facing FieldGone
        // text instead of reading a dangling reference.
        if (!doc_->fields.Contains(*doc_, field_))
            throw AutomationError(member, "the field is no longer in the document", usertext::FieldGone());
    }

    DocPtr doc_;
    wordtext::FieldRef field_;
};

class FieldsImpl : public w::Fields {
public:
    // The field list is taken once at construction. Count and Item describe that snapshot, and
    // fields added or removed later are not reflected until a new Fields object is made.
    explicit FieldsImpl(DocPtr doc) : doc_(std::move(doc)), fields_(doc_->fields.Current(*doc_)) {}

    int Count() const override {
        doc_->CheckOpen("Fields.Count");
        return static_cast<int>(fields_.size());
    }
    w::Ref<w::Field> Item(int index) override {
        doc_->CheckOpen("Fields.Item");
        // Indexes are 1-based. For example, index 1 maps to fields_[0], and 0 or anything past the
        // snapshot's size throws.
        if (index < 1 || index > static_cast<int>(fields_.size()))
            throw AutomationError("Fields.Item", "the requested member of the collection does not exist");
        return std::make_shared<FieldImpl>(doc_, fields_[static_cast<std::size_t>(index - 1)]);
    }

private:
    DocPtr doc_;
    std::vector<wordtext::FieldRef> fields_;
};

// ---- OLE objects ---------------------------------------------------------

// The folder of the copies of embedded objects handed to Excel. The
// copies hold the document's data (a whole workbook, hidden sheets and
// all): only the user may read them, and they go when the program ends.
class ObjectFolder {
public:
    // A function-local static, so the folder is created on the first call. Its destructor runs at
    // static destruction when the program exits.
    static const std::filesystem::path& Path() {
        static ObjectFolder folder;
        return folder.path_;
    }

private:
    ObjectFolder()
        : path_(std::filesystem::temp_directory_path() / ("dorvane-embedded-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
        // Replacing the permissions with owner_all leaves read, write and execute to the owner
        // only.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    }
    ~ObjectFolder() {
        // Removal errors are collected into the error_code and ignored, so a failure to delete
        // never throws from a static destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
};

// Each call makes a new numbered subfolder, so two objects with the same file name never overwrite
// each other. For example, the first call gives 0/name and the second 1/name. The atomic counter
// keeps concurrent callers from getting the same number.
std::filesystem::path FreshFile(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    auto folder = ObjectFolder::Path() / std::to_string(counter++);
    std::filesystem::create_directories(folder);
    return folder / name;
}

// Reuses a running Excel when one is found. Otherwise it creates an embedded one and registers it
// as running, so the next call finds that same instance.
std::shared_ptr<dorvane::excel::Application> RunningExcel() {
    try {
        return GetRunningExcelApplication();
    } catch (const AutomationError&) {
        auto excel = CreateEmbeddedExcelApplication();
        excel->RegisterAsRunning();
        return excel;
    }
}

class OLEFormatImpl : public w::OLEFormat {
public:
    // since_ records the generation at construction. Live() and the selection set by Edit both
    // measure staleness from it.
    OLEFormatImpl(DocPtr doc, ShapeInfo shape) : doc_(std::move(doc)), shape_(shape), since_(doc_->Generation()) {}

    std::string ProgID() const override {
        Live("OLEFormat.ProgID");
        const Names& n = doc_->N();
        pugi::xml_node ole = OleElementOf(n, shape_.content);
        // An element with local name OLEObject carries ProgID as a plain attribute. Any other
        // element that OleElementOf returns is read through Names::Attr with "progId".
        if (LocalName(ole) == "OLEObject") return ole.attribute("ProgID").value();
        return n.Attr(ole, "progId").value();
    }

    // The order matters: the copy is written, then opened in Excel, and only then is the selection
    // moved. A failure while writing or opening leaves the selection unchanged.
    void Edit() override {
        Live("OLEFormat.Edit");
        std::filesystem::path file = WriteObject();
        RunningExcel()->Workbooks()->Open(file.string());
        Target selected = Target::Of(Target::Kind::Object, shape_.run);
        // Uses since_ rather than the current generation. The selection therefore fails its checks
        // if the shape's run has changed since this object was taken.
        selected.generation = since_;
        doc_->selection = selected;
    }

private:
    void Live(const char* member) const { doc_->RequireAlive(shape_.run, since_, NodeKind::Run, member); }

    // Writes the embedded package to a file of its own for the server.
    std::filesystem::path WriteObject() {
        // Follows the OLE element's relationship id through the main part's relationships to the
        // package part that holds the embedded data.
        std::string id = RelationshipAttr(OleElementOf(doc_->N(), shape_.content), "id");
        auto rel = FindRelationshipById(ReadRelationships(doc_->Pkg(), doc_->MainPart()), id);
        // Missing relationships, empty targets and parts absent from the package all give the same
        // EmbeddedDataMissing error.
        if (!rel || rel->part.empty() || !doc_->Pkg().HasPart(rel->part))
            throw AutomationError("OLEFormat.Edit", "the embedded object's data is missing from the document", usertext::EmbeddedDataMissing());
        // Takes the text after the last slash and then after the last dot. For example,
        // "/word/embeddings/a.xlsx" gives name "a.xlsx" and extension "xlsx". A name without a dot
        // makes rfind return npos, npos + 1 wraps to 0, and the whole name becomes the extension,
        // which fails the check below.
        std::string name = rel->part.substr(rel->part.rfind('/') + 1);
        std::string extension = name.substr(name.rfind('.') + 1);
        if (extension != "xlsx" && extension != "xls" && extension != "xlsm")
            throw AutomationError("OLEFormat.Edit", "the embedded object (" + name + ") is no workbook Excel can open", usertext::EmbeddedObjectNotWorkbook());
        // Any standard exception from making the folder or writing the file becomes an
        // AutomationError naming OLEFormat.Edit.
        try {
            std::filesystem::path file = FreshFile(name);
            platform::WriteFileAtomically(file, doc_->Pkg().RawPart(rel->part));
            return file;
        } catch (const std::exception& e) {
            throw AutomationError("OLEFormat.Edit", e.what());
        }
    }

    DocPtr doc_;
    ShapeInfo shape_;
    unsigned long since_;
};

class InlineShapeImpl : public w::InlineShape {
public:
    InlineShapeImpl(DocPtr doc, ShapeInfo shape) : doc_(std::move(doc)), shape_(shape), since_(doc_->Generation()) {}

    int Type() const override {
        Live("InlineShape.Type");
        // The type comes from the scan that produced this shape and is not re-read. Live only
        // confirms that the run still exists.
        return shape_.type;
    }
    w::Ref<w::Range> Range() override {
        Live("InlineShape.Range");
        Target t = Target::Of(Target::Kind::Object, shape_.run);
        t.generation = since_;
        return MakeRange(doc_, t);
    }
    w::Ref<w::OLEFormat> OLEFormat() override {
        Live("InlineShape.OLEFormat");
        // Only embedded or linked OLE shapes get an OLEFormat. Pictures and other types throw.
        if (shape_.type != w::wdInlineShapeEmbeddedOLEObject && shape_.type != w::wdInlineShapeLinkedOLEObject)
            throw AutomationError("InlineShape.OLEFormat", "the shape is not an OLE object");
        return std::make_shared<OLEFormatImpl>(doc_, shape_);
    }

private:
    void Live(const char* member) const { doc_->RequireAlive(shape_.run, since_, NodeKind::Run, member); }

    DocPtr doc_;
    ShapeInfo shape_;
    unsigned long since_;
};

class InlineShapesImpl : public w::InlineShapes {
public:
    explicit InlineShapesImpl(DocPtr doc) : doc_(std::move(doc)) {}

    int Count() const override {
        doc_->CheckOpen("InlineShapes.Count");
        // Count passes the largest std::size_t, where Item passes the requested index. The
        // document is scanned anew on every call.
        return static_cast<int>(InlineShapesOf(*doc_, static_cast<std::size_t>(-1)).size());
    }
    w::Ref<w::InlineShape> Item(int index) override {
        doc_->CheckOpen("InlineShapes.Item");
        // An index below 1 gets an empty list instead of being cast to a huge unsigned size, so
        // the check below throws for 0 and for negative indexes. Shapes are re-scanned on each
        // Item call, not taken from a snapshot.
        auto shapes = index >= 1 ? InlineShapesOf(*doc_, static_cast<std::size_t>(index)) : std::vector<ShapeInfo>{};
        if (index < 1 || index > static_cast<int>(shapes.size()))
            throw AutomationError("InlineShapes.Item", "the requested member of the collection does not exist");
        return std::make_shared<InlineShapeImpl>(doc_, shapes[static_cast<std::size_t>(index - 1)]);
    }

private:
    DocPtr doc_;
};

}  // namespace

w::Ref<w::Fields> MakeFields(DocPtr doc) { return std::make_shared<FieldsImpl>(std::move(doc)); }
w::Ref<w::InlineShapes> MakeInlineShapes(DocPtr doc) { return std::make_shared<InlineShapesImpl>(std::move(doc)); }

}  // namespace dorvane::embedded::word
