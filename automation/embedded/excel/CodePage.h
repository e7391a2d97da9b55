#pragma once

// The text of byte strings in workbooks from before Excel 97 (Excel 2 to
// Excel 95): their characters are in the code page the workbook's CODEPAGE
// record names (1252 for Western Europe, 936 for simplified Chinese, ...).

#include <string>
#include <string_view>

namespace dorvane::embedded::excel {

class CodePage {
public:
    explicit CodePage(unsigned id = 1252);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    // Switches to code page `id`; one the system cannot convert reads as 1252.
    void Set(unsigned id);
    // The bytes as UTF-8; a byte that is no character of the code page
    // becomes U+FFFD.
    std::string Decode(std::string_view bytes) const;

private:
    void* converter_ = nullptr;  // iconv_t, or null: Latin-1
};

}  // namespace dorvane::embedded::excel
