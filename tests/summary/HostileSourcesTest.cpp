// Each hostile .xls of ../shared/hostile (beside the corpus; the test skips
// without it) as the one source of a summation by dorvane-sum, run as a
// program under a 2 GB address-space limit with a time guard: it ends with
// status 0, 1 or 2, and a source it cannot read is named in a message.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/summary/SumWorkspace.h"

namespace dorvane::testing {
namespace {

std::vector<std::filesystem::path> HostileWorkbooks() {
    std::vector<std::filesystem::path> files;
    const auto folder = std::filesystem::path(DORVANE_CORPUS_DIR).parent_path() / "hostile";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".xls") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(HostileSources, EverySummationEndsWithAStatusAndAMessage) {
#ifndef DORVANE_SUM_TOOL
    GTEST_SKIP() << "dorvane-sum is not built";
#else
    const auto files = HostileWorkbooks();
    if (files.empty()) GTEST_SKIP() << "no hostile workbooks beside the corpus";
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        SumWorkspace ws;
        ws.Result({{"数据", {{"A1", excel::CellValue::Number(1)}}}});
        std::filesystem::copy_file(file, ws.Folder() / "来源.xls");
        const auto err = ws.Dir() / "tool.err";
        std::string command = "ulimit -v 2000000; timeout 60 " + ShellQuote(DORVANE_SUM_TOOL) + " " +
                              ShellQuote(ws.ResultFile().string()) + " --sheet 1 --range A1:B2 -o " +
                              ShellQuote((ws.Dir() / "out.xlsx").string()) + " >/dev/null 2>" + ShellQuote(err.string());
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        const int status = WEXITSTATUS(raw);
        EXPECT_TRUE(status == 0 || status == 1 || status == 2) << status;
        if (status == 0) continue;
        const std::string message = platform::ReadFile(err);
        EXPECT_NE(message.find("无法打开或读取正在被汇总的文件\"来源.xls\""), std::string::npos) << message;
    }
#endif
}

}  // namespace
}  // namespace dorvane::testing
