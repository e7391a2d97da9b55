// Opens the input as a .docx and reads what the operations read: the
// text of the document, and of every table its rows, columns and cells.

#include <exception>

#include "automation/Instances.h"
#include "automation/word/Word.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto app = dorvane::CreateWordApplication();
    const std::string file = dorvane::fuzz::WriteInput(data, size, "input.docx");
    dorvane::word::Ref<dorvane::word::Document> document;
    try {
        document = app->Documents()->Open(file);
    } catch (const std::exception&) {
        return 0;  // refused with a message: fine
    }
    try {
        document->Content()->Text();
        document->Paragraphs()->Count();
        auto tables = document->Tables();
        for (int t = 1; t <= tables->Count(); ++t) {
            auto table = tables->Item(t);
            table->Range()->Text();
            auto rows = table->Rows();
            for (int r = 1; r <= rows->Count(); ++r) {
                auto cells = rows->Item(r)->Cells();
                for (int c = 1; c <= cells->Count(); ++c) cells->Item(c)->Range()->Text();
            }
            table->Columns()->Count();
        }
    } catch (const std::exception&) {
        // A refused call on a damaged document: fine.
    }
    document->Close();
    return 0;
}
