// Entries deflated in blocks on other threads: every size around the
// block boundaries reads back whole, the bytes do not depend on how the
// data was handed over, and the blocks compress as well as one stream.

#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <random>

#include "automation/embedded/package/ZipWriter.h"

using dorvane::embedded::ZipWriter;

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 18;

// A report-like text: repetitive markup with numbers that change.
std::string ReportText(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "<w:tc><w:p><w:r><w:t>" + std::to_string(i * 7919 % 100003) + ".5</w:t></w:r></w:p></w:tc>";
    text.resize(size);
    return text;
}

// The archive of the entries given, each handed over in pieces of
// `piece` bytes.
std::string Archive(const std::vector<std::string>& entries, std::size_t piece) {
    std::string bytes;
    ZipWriter zip([&bytes](std::string_view part) { bytes.append(part); });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        zip.BeginEntry("part" + std::to_string(i) + ".xml");
        std::string_view rest = entries[i];
        while (!rest.empty()) {
            zip.Write(rest.substr(0, piece));
            rest.remove_prefix(std::min(piece, rest.size()));
        }
        zip.EndEntry();
    }
    zip.Finish();
    return bytes;
}

// The entries of an archive as libzip reads them (checking each CRC).
std::vector<std::string> ReadBack(const std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    std::vector<std::string> out;
    if (!zip) {
        if (source) zip_source_free(source);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, i, 0, &stat);
        std::string data(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, i, 0);
        zip_int64_t read = file ? zip_fread(file, data.data(), data.size()) : -1;
        // Reading past the end makes libzip check the entry's CRC.
        char extra;
        bool crcOk = file && zip_fread(file, &extra, 1) == 0;
        if (file) zip_fclose(file);
        out.push_back(read == static_cast<zip_int64_t>(data.size()) && crcOk ? data : "(unreadable)");
    }
    zip_close(zip);
    return out;
}

std::size_t OneStreamSize(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 6);
    return size;
}

}  // namespace

TEST(ZipWriter, EntriesOfEverySizeAroundTheBlocksReadBackWhole) {
    std::vector<std::string> entries = {"",
                                        "<x/>",
                                        ReportText(kBlock - 1),
                                        ReportText(kBlock),
                                        ReportText(kBlock + 1),
                                        ReportText(3 * kBlock),
                                        ReportText(9 * kBlock + 12345)};
    EXPECT_EQ(ReadBack(Archive(entries, 4096)), entries);
}

TEST(ZipWriter, TheBytesDoNotDependOnThePiecesTheDataCameIn) {
    std::vector<std::string> entries = {ReportText(5 * kBlock + 777), "<Types/>"};
    const std::string whole = Archive(entries, std::string::npos);
    EXPECT_EQ(Archive(entries, 1000), whole);
    EXPECT_EQ(Archive(entries, kBlock + 3), whole);
}

TEST(ZipWriter, BlocksCompressAboutAsWellAsOneStream) {
    // 16 KiB of noise over and over: one stream refers back to it. Each
    // block starts from the text before it; a block deflated without it
    // would store the noise again.
    std::mt19937 random(17);
    std::string noise(16384, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string text;
    while (text.size() < 12 * kBlock) text += noise;
    const std::string archive = Archive({text}, 65536);
    EXPECT_LT(archive.size(), OneStreamSize(text) * 12 / 10);
}
