// bench-cleanups: every whole-document clean-up (and the table run) on
// generated documents of n and 2n items; prints the time of each and the
// ratio of the two, which stays near 2 while the work is linear in the
// document's size. Goal: 20,000 section breaks removed in about a second.
//
//   bench-cleanups [n]   (default 20000)

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "automation/word/Word.h"
#include "formatting/FormatSettings.h"
#include "formatting/FormatTables.h"
#include "platform/UserPort.h"
#include "utilities/FormatBodyText.h"
#include "utilities/RemoveEmptyRows.h"
#include "utilities/RemoveSectionBreaks.h"
#include "utilities/UnlinkFields.h"

namespace {

namespace fs = std::filesystem;

// xml:space="preserve" keeps leading and trailing spaces in the text, so a label of two spaces
// survives into the document.
std::string Run(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }
std::string Paragraph(const std::string& text) { return "<w:p>" + Run(text) + "</w:p>"; }
std::string Cell(const std::string& text) {
    return "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>" + Paragraph(text) + "</w:tc>";
}
// Each row r gets label(r) in its first cell. The second cell is "12345.6", or a single space when
// the label is exactly two spaces. With EmptyRows' labels, row 2 reads "  " and " ", so it is a
// row of whitespace only.
std::string Table(int rows, const std::function<std::string(int)>& label) {
    std::string xml = "<w:tbl><w:tblPr><w:tblBorders>";
    // All six border sides are single lines. The left and top borders are the ones IsSpecialTable
    // in FormatTables checks, so table-run does not skip these tables.
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\"/>";
    xml += "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>";
    for (int r = 1; r <= rows; ++r) xml += "<w:tr>" + Cell(label(r)) + Cell(label(r) == "  " ? " " : "12345.6") + "</w:tr>";
    return xml + "</w:tbl>";
}

// n section breaks: runs of break paragraphs with text, every tenth
// followed by a table.
std::string SectionBreaks(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) {
        // Each paragraph carries its own sectPr in its properties, so every one of them ends a
        // section. n items give n breaks besides the body's final sectPr.
        body += "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr>" +
                Run("第" + std::to_string(i) + "节") + "</w:p>";
        // A table follows items 9, 19, 29 and so on, so n = 20000 gives 2000 two-row tables.
        if (i % 10 == 9) body += Table(2, [](int r) { return "项目" + std::to_string(r); });
    }
    return body;
}

// n fields: simple fields, complex fields and hyperlinks in turn.
std::string Fields(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) {
        // The three kinds take turns by i % 3, so n = 20000 gives 6667 simple PAGE fields, 6667
        // complex DATE fields and 6666 hyperlinks.
        switch (i % 3) {
        case 0: body += "<w:p><w:fldSimple w:instr=\" PAGE \">" + Run("1") + "</w:fldSimple></w:p>"; break;
        case 1:
            // A complex field: begin, instruction, separate, the result run, then end.
            body += "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r>"
                    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
                    Run("2020年1月1日") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
            break;
        default: body += "<w:p><w:hyperlink w:anchor=\"a\">" + Run("链接") + "</w:hyperlink></w:p>";
        }
    }
    return body;
}

// n table rows, every other one empty, in tables of 40 rows.
std::string EmptyRows(int n) {
    std::string body;
    // Steps by 40, so the number of tables is n / 40 rounded up: 20000 gives 500 tables with 20000
    // rows, and 50 gives 2 tables with 80 rows.
    for (int done = 0; done < n; done += 40) {
        body += Paragraph("表");
        body += Table(40, [](int r) { return r % 2 ? std::string("地区") : std::string("  "); });
    }
    return body;
}

std::string BodyParagraphs(int n) {
    std::string body;
    // Each paragraph mixes Chinese text with the decimal number 12345.6.
    for (int i = 0; i < n; ++i) body += Paragraph("正文第" + std::to_string(i) + "段，收入12345.6万元。");
    return body;
}

// n tables of 4 rows.
std::string Tables(int n) {
    std::string body;
    // The label ignores r, so every first cell reads the same text. A caption paragraph precedes
    // each table.
    for (int i = 0; i < n; ++i) body += Paragraph("表" + std::to_string(i)) + Table(4, [](int r) { return "项目"; });
    return body;
}

void WriteDocument(const fs::path& file, const std::string& body) {
    // The smallest package the document opens from: content types, a root relationship to
    // word/document.xml, and the body followed by a final sectPr.
    auto package = dorvane::embedded::Package::Create();
    package->SetRawPart("[Content_Types].xml",
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    package->SetRawPart("_rels/.rels",
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    package->SetRawPart("word/document.xml",
                        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                            body + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>");
    package->SaveAs(file);
}

// The name goes into the file name and the printed row. The body generator builds the XML for a
// count, and run applies the clean-up through the application once the document is open.
struct Operation {
    const char* name;
    std::function<std::string(int)> body;
    std::function<void(dorvane::word::Application&)> run;
};

// Opens the document of n items, runs the operation; the processor
// seconds the run took (on a shared machine the clock on the wall says
// more about the neighbours).
double Measure(const Operation& op, int n, const fs::path& dir) {
    const fs::path file = dir / (std::string(op.name) + "-" + std::to_string(n) + ".docx");
    WriteDocument(file, op.body(n));
    // A fresh application for every measurement, so nothing from one run carries into the next.
    auto app = dorvane::CreateWordApplication();
    auto document = app->Documents()->Open(file.string());
    // Only op.run is timed. Writing, opening, closing and quitting fall outside the clock.
    const std::clock_t start = std::clock();
    op.run(*app);
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    document->Close();
    app->Quit();
    return seconds;
}

dorvane::formatting::FormatSettings BodySettings() {
    // Only Combo14, Combo17 and Combo18 are set: the outside-text number font, font size and text
    // font. The other fields keep their defaults.
    dorvane::formatting::FormatSettings s;
    s.Combo14 = "宋体";
    s.Combo17 = "小四";
    s.Combo18 = "Times New Roman";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // std::atoi reads a non-numeric argument as 0.
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    // The process id in the folder name keeps concurrent runs apart.
    fs::path dir = fs::temp_directory_path() / ("bench-cleanups-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The lambdas below capture port by reference, so it must outlive the loop that runs them.
    dorvane::SilentPort port;
    const std::vector<Operation> operations = {
        {"section-breaks", SectionBreaks, [](auto& app) { dorvane::utilities::RemoveSectionBreaks(app); }},
        {"unlink-fields", Fields, [&](auto& app) { dorvane::utilities::UnlinkFields(app, port); }},
        {"empty-rows", EmptyRows, [&](auto& app) { dorvane::utilities::RemoveEmptyRows(app, port); }},
        {"body-text", BodyParagraphs,
         [&](auto& app) { dorvane::utilities::FormatBodyText(app, BodySettings(), port); }},
        {"table-run", [](int k) { return Tables(k / 40); },
         [&](auto& app) {
             // A fresh run state per table run. FormatTables parses Combo8, Combo1 and Combo5 into
             // it before changing anything.
             dorvane::formatting::FormatRunState state;
             dorvane::formatting::FormatTables(app, dorvane::formatting::FormatSettings(), state, port);
         }},
    };
    std::printf("%-16s %8s %10s %10s %7s\n", "operation", "n", "cpu(n) s", "cpu(2n) s", "ratio");
    for (const Operation& op : operations) {
        // n first, then 2n. Linear work gives a ratio near 2, so 0.50 s and 1.00 s print 2.00;
        // quadratic work gives about 4.
        double once = Measure(op, n, dir), twice = Measure(op, 2 * n, dir);
        std::printf("%-16s %8d %10.3f %10.3f %7.2f\n", op.name, n, once, twice, twice / once);
        // Each row is flushed as soon as it is measured, before the next operation starts.
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
