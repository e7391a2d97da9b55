// Opens the input as a .docx, runs every clean-up and the table run on
// it, and saves it.

#include <exception>

#include "automation/Instances.h"
#include "automation/word/Word.h"
#include "formatting/FormatSettings.h"
#include "formatting/FormatTables.h"
#include "fuzz/FuzzInput.h"
#include "platform/UserPort.h"
#include "utilities/ConvertEmbeddedSheets.h"
#include "utilities/FormatBodyText.h"
#include "utilities/RemoveEmptyRows.h"
#include "utilities/RemoveSectionBreaks.h"
#include "utilities/UnlinkFields.h"

namespace {

// Runs one step and swallows any std::exception it throws, so a clean-up that refuses the document
// does not keep the later ones from running.
template <typename Step>
void Tolerated(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // A clean-up that refuses a damaged document stops with a message.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dorvane;
    // Created once and reused across inputs.
    static auto app = CreateWordApplication();
    const std::string file = fuzz::WriteInput(data, size, "input.docx");
    word::Ref<word::Document> document;
    try {
        document = app->Documents()->Open(file);
    } catch (const std::exception&) {
        // An input Word will not open ends this run; nothing else is tried.
        return 0;
    }
    dorvane::SilentPort port;
    // Font, line spacing and type size read by FormatBodyText; every other field keeps its
    // default.
    formatting::FormatSettings settings;
    settings.Combo14 = "宋体";
    settings.Combo15 = "1.5";
    settings.Combo17 = "小四";
    Tolerated([&] { utilities::FormatBodyText(*app, settings, port); });
    Tolerated([&] { utilities::ConvertAllEmbeddedSheets(*app); });
    Tolerated([&] { utilities::RemoveEmptyRows(*app, port); });
    Tolerated([&] { utilities::UnlinkFields(*app, port); });
    Tolerated([&] { utilities::RemoveSectionBreaks(*app); });
    Tolerated([&] {
        formatting::FormatRunState state;
        // Gets a default FormatSettings rather than the one filled in above, and a run state that
        // is new for this input.
        formatting::FormatTables(*app, formatting::FormatSettings(), state, port);
    });
    // Saved beside the input with ".out.docx" appended, so the saving path runs on whatever the
    // steps left.
    Tolerated([&] { document->SaveAs(file + ".out.docx"); });
    document->Close();
    return 0;
}
