#pragma once

// Whether a text can go before a Chinese user: it holds Chinese, and no
// English sentence or technical name of the object model ("Tables.Item:",
// "no document is open").

#include <gtest/gtest.h>
#include <string>

namespace dorvane::testing {

::testing::AssertionResult ReadsAsChinese(const std::string& text);

}  // namespace dorvane::testing
