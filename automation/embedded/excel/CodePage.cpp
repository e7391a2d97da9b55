/*
 * Turns byte strings in a code page into UTF-8 through iconv. Set picks a converter by code page
 * number, falling back to CP1252 and then to none. Decode returns pure ASCII unchanged and widens
 * each byte as Latin-1 when there is no converter. Otherwise it converts through a 1024-byte
 * buffer and puts U+FFFD in place of each byte iconv cannot convert.
 */
#include "automation/embedded/excel/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "automation/embedded/excel/BiffRecords.h"

namespace dorvane::embedded::excel {

namespace {

const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

// Code pages 10000 and 32768 map to MACINTOSH, and 367, 1200 and 32769 read as CP1252; any other
// id n becomes "CPn", so 936 gives "CP936".
std::string ConverterName(unsigned id) {
    switch (id) {
        case 10000:
        case 32768: return "MACINTOSH";
        case 1361: return "JOHAB";
        case 367:    // US-ASCII
        case 1200:   // UTF-16: BIFF8 strings are Unicode anyway
        case 32769: return "CP1252";
        default: return "CP" + std::to_string(id);
    }
}

const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

CodePage::CodePage(unsigned id) { Set(id); }

CodePage::~CodePage() {
    if (converter_) iconv_close(static_cast<iconv_t>(converter_));
}

void CodePage::Set(unsigned id) {
    if (converter_) iconv_close(static_cast<iconv_t>(converter_));
    converter_ = nullptr;
    iconv_t converter = iconv_open("UTF-8", ConverterName(id).c_str());
    if (converter == kNone) converter = iconv_open("UTF-8", "CP1252");
    if (converter != kNone) converter_ = converter;
}

std::string CodePage::Decode(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(bytes);
    if (!converter_) {
        for (char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
        return out;
    }
    iconv_t converter = static_cast<iconv_t>(converter_);
    // Resets the converter's shift state so that each call starts fresh in a multibyte code page.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[1024];
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
        // E2BIG only means the buffer filled, and the loop goes on with an empty one; any other
        // failure leaves `in` at a byte iconv could not convert.
        const bool stuck = done == static_cast<std::size_t>(-1) && errno != E2BIG;
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (stuck) {
            // A byte that starts no character here (or a character cut off
            // at the end): one replacement, and on after it.
            out += kReplacement;
            ++in;
            --inLeft;
            // After skipping the bad byte, the shift state is reset again so the rest converts
            // from a clean start.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

}  // namespace dorvane::embedded::excel
