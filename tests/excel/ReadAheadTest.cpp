// Workbooks announced with OpenAhead: Open answers exactly as without the
// announcement, whatever happens to the files meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"

using namespace dorvane;
using dorvane::testing::TempDir;
using dorvane::testing::XlsxFixture;

namespace {

// Writes a one-sheet workbook whose A1 holds a1. std::to_string gives six decimals, so 22.5 is
// written as 22.500000 and reads back exactly.
std::filesystem::path Book(const TempDir& dir, const std::string& name, double a1) {
    return XlsxFixture()
        .Sheet("S", R"(<row r="1"><c r="A1"><v>)" + std::to_string(a1) + R"(</v></c></row>)")
        .Write(dir / name);
}

// Closes the workbook without saving after reading A1, so each call leaves the workbook count as
// it found it.
double OpenAndRead(excel::Application& app, const std::filesystem::path& file) {
    auto book = app.Workbooks()->Open(file.string());
    double value = book->Sheets()->Item(1)->Cells(1, 1)->Value().AsNumber();
    book->Close(false);
    return value;
}

// Returns the message of the AutomationError that Open throws, or "(opened)" when Open succeeds.
std::string FailureOpening(excel::Application& app, const std::filesystem::path& file) {
    try {
        app.Workbooks()->Open(file.string());
    } catch (const AutomationError& e) {
        return e.what();
    }
    return "(opened)";
}

}  // namespace

TEST(ExcelReadAhead, OpensTheAnnouncedFilesWithTheirOwnFailures) {
    TempDir dir;
    auto a = Book(dir, "a.xlsx", 1);
    auto damaged = dir / "b.xlsx";
    // The file begins like a zip archive but holds no valid one, so opening it fails for damage
    // rather than absence.
    std::ofstream(damaged, std::ios::binary) << "PK\x03\x04 not really a zip";
    auto missing = dir / "gone.xlsx";
    auto c = Book(dir, "c.xlsx", 3);
    auto app = CreateExcelApplication();
    app->Workbooks()->OpenAhead({a.string(), damaged.string(), missing.string(), c.string()});

    EXPECT_EQ(OpenAndRead(*app, a), 1);
    auto plain = CreateExcelApplication();
    // A second instance that was told of nothing supplies the expected messages. The announced
    // instance must fail with the same text, word for word.
    const std::string expected = FailureOpening(*plain, damaged);
    ASSERT_NE(expected, "(opened)");
    EXPECT_EQ(FailureOpening(*app, damaged), expected);
    EXPECT_EQ(FailureOpening(*app, missing), FailureOpening(*plain, missing));
    EXPECT_EQ(OpenAndRead(*app, c), 3);
    // Each successful open closed its workbook and the failed ones added none.
    EXPECT_EQ(app->Workbooks()->Count(), 0);
}

TEST(ExcelReadAhead, AFileChangedSinceItWasReadIsOpenedAsItIsNow) {
    TempDir dir;
    auto a = Book(dir, "a.xlsx", 1);
    auto b = Book(dir, "b.xlsx", 2);
    auto app = CreateExcelApplication();
    app->Workbooks()->OpenAhead({a.string(), b.string()});
    EXPECT_EQ(OpenAndRead(*app, a), 1);
    // Time for b to be read ahead: the test holds whether it was or not.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Book(dir, "b.xlsx", 22.5);
    // Moving the modification time two seconds on makes the rewrite visible even where file times
    // are coarse, so a copy read before it cannot pass as current.
    std::filesystem::last_write_time(b, std::filesystem::last_write_time(b) + std::chrono::seconds(2));
    EXPECT_EQ(OpenAndRead(*app, b), 22.5);
}

TEST(ExcelReadAhead, OpeningOutOfOrderOrWithdrawingOpensTheFilesThemselves) {
    TempDir dir;
    auto a = Book(dir, "a.xlsx", 1);
    auto b = Book(dir, "b.xlsx", 2);
    auto c = Book(dir, "c.xlsx", 3);
    auto app = CreateExcelApplication();
    app->Workbooks()->OpenAhead({a.string(), b.string()});
    // c was never announced and b is opened before a, against the announced order; each must still
    // give its own value.
    EXPECT_EQ(OpenAndRead(*app, c), 3);
    EXPECT_EQ(OpenAndRead(*app, b), 2);
    EXPECT_EQ(OpenAndRead(*app, a), 1);
    app->Workbooks()->OpenAhead({a.string(), b.string()});
    // An empty announcement withdraws the previous one; a still opens from the file.
    app->Workbooks()->OpenAhead({});
    EXPECT_EQ(OpenAndRead(*app, a), 1);
    // An announcement outlives neither a quit nor the instance.
    app->Workbooks()->OpenAhead({a.string(), b.string(), c.string()});
    app->Quit();
    EXPECT_THROW(app->Workbooks(), AutomationError);
}
