#include "automation/embedded/package/ZipWriter.h"

#include <zlib.h>

#include <stdexcept>
#include <system_error>

namespace dorvane::embedded {

namespace {

// 1 January 2000, 00:00, in the archive's DOS date and time fields.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (20 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kVersion = 20;  // 2.0: deflate
constexpr std::uint16_t kUtf8Name = 1u << 11;
constexpr std::uint16_t kDeflated = 8;
// An entry's bytes are deflated in blocks of this size, each primed with
// the last kWindow bytes before it; at most kInFlight blocks are on the
// way at once.
constexpr std::size_t kBlock = std::size_t{1} << 18;
constexpr std::size_t kWindow = std::size_t{1} << 15;
constexpr std::size_t kInFlight = 4;

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint64_t value) {
    Put16(out, static_cast<std::uint32_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint32_t>((value >> 16) & 0xFFFF));
}

bool IsAscii(const std::string& name) {
    for (unsigned char c : name)
        if (c >= 0x80) return false;
    return true;
}

// The fields that the local header and the central directory share.
void PutCommon(std::string& out, const std::string& name, std::uint32_t crc, std::uint64_t compressed,
               std::uint64_t size) {
    Put16(out, IsAscii(name) ? 0 : kUtf8Name);
    Put16(out, kDeflated);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, compressed);
    Put32(out, size);
    Put16(out, static_cast<std::uint32_t>(name.size()));
    Put16(out, 0);  // no extra field
}

void CheckZip32(std::uint64_t value) {
    if (value >= 0xFFFFFFFFull) throw std::runtime_error("the package is too large for a zip archive");
}

}  // namespace

namespace {

struct Block {
    int level = 6;
    std::string input;
    std::string dictionary;  // what came before, as deflate's window
    bool last = false;       // ends the stream; others end on a byte boundary
};

// Raw deflate (negative window bits: the archive holds no zlib header) of
// one block, which continues the blocks before it.
std::string DeflateBlock(const Block& block) {
    z_stream stream{};
    if (deflateInit2(&stream, block.level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start compressing the package");
    struct End {
        z_stream& stream;
        ~End() { deflateEnd(&stream); }
    } end{stream};
    if (!block.dictionary.empty() &&
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(block.dictionary.data()),
                             static_cast<uInt>(block.dictionary.size())) != Z_OK)
        throw std::runtime_error("compressing the package failed");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.input.data()));
    stream.avail_in = static_cast<uInt>(block.input.size());
    // Room for the whole block and the marker of a flush, grown if short.
    std::string out(deflateBound(&stream, static_cast<uLong>(block.input.size())) + 64, '\0');
    std::size_t produced = 0;
    const int flush = block.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        if (produced == out.size()) out.resize(out.size() * 2);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        const int status = deflate(&stream, flush);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("compressing the package failed");
        produced = out.size() - stream.avail_out;
        const bool done = block.last ? status == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0;
        if (done) break;
    }
    out.resize(produced);
    return out;
}

}  // namespace

ZipWriter::ZipWriter(Sink sink, int level) : sink_(std::move(sink)), level_(level) {}

// The blocks still on the way finish before their futures go.
ZipWriter::~ZipWriter() = default;

void ZipWriter::Emit(std::string_view bytes) {
    sink_(bytes);
    written_ += bytes.size();
}

void ZipWriter::BeginEntry(const std::string& name) {
    if (open_) throw std::logic_error("ZipWriter: an entry is still open");
    current_ = OpenEntry{};
    current_.crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    current_.pending.reserve(kBlock);
    compressed_.clear();
    entries_.push_back(Entry{name, 0, 0, 0, written_});
    open_ = true;
}

void ZipWriter::Write(std::string_view bytes) {
    if (!open_) throw std::logic_error("ZipWriter: no entry is open");
    current_.crc =
        static_cast<std::uint32_t>(crc32_z(current_.crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    current_.size += bytes.size();
    // The XML writer hands over a few kilobytes at a time: gathered into
    // blocks, they go to the compressor in larger pieces.
    while (!bytes.empty()) {
        std::string_view piece = bytes.substr(0, kBlock - current_.pending.size());
        current_.pending.append(piece);
        bytes.remove_prefix(piece.size());
        if (current_.pending.size() == kBlock) StartBlock(false);
    }
}

void ZipWriter::StartBlock(bool last) {
    auto block = std::make_shared<Block>();
    block->level = level_;
    block->input = std::move(current_.pending);
    block->dictionary = current_.window;
    block->last = last;
    current_.pending = std::string();
    current_.pending.reserve(last ? 0 : kBlock);
    if (!last) {
        std::string_view input = block->input;
        if (input.size() >= kWindow) {
            current_.window.assign(input.substr(input.size() - kWindow));
        } else {
            current_.window.append(input);
            current_.window.erase(0, current_.window.size() > kWindow ? current_.window.size() - kWindow : 0);
        }
    }
    if (current_.deflating.size() >= kInFlight) CollectOldest();
    auto job = [block] { return DeflateBlock(*block); };
    // The last block (a small part's only one) is deflated here, when
    // collected, while the blocks before it finish.
    if (last) {
        current_.deflating.push_back(std::async(std::launch::deferred, job));
        return;
    }
    try {
        current_.deflating.push_back(std::async(std::launch::async, job));
    } catch (const std::system_error&) {
        // No thread to be had: the block is deflated when collected.
        current_.deflating.push_back(std::async(std::launch::deferred, job));
    }
}

void ZipWriter::CollectOldest() {
    std::future<std::string> oldest = std::move(current_.deflating.front());
    current_.deflating.pop_front();
    compressed_ += oldest.get();
}

void ZipWriter::EndEntry() {
    if (!open_) throw std::logic_error("ZipWriter: no entry is open");
    StartBlock(true);
    while (!current_.deflating.empty()) CollectOldest();
    Entry& entry = entries_.back();
    entry.crc = current_.crc;
    entry.size = current_.size;
    entry.compressedSize = compressed_.size();
    EmitEntry(entry, compressed_);
    compressed_.clear();
    compressed_.shrink_to_fit();
    current_ = OpenEntry{};
    open_ = false;
}

void ZipWriter::CopyEntry(const std::string& name, const DeflatedEntry& data) {
    if (open_) throw std::logic_error("ZipWriter: an entry is still open");
    entries_.push_back(Entry{name, data.crc, data.data.size(), data.size, written_});
    EmitEntry(entries_.back(), data.data);
}

void ZipWriter::EmitEntry(const Entry& entry, std::string_view data) {
    CheckZip32(entry.size);
    CheckZip32(entry.compressedSize);
    CheckZip32(entry.offset);
    std::string header;
    Put32(header, 0x04034b50);
    Put16(header, kVersion);
    PutCommon(header, entry.name, entry.crc, entry.compressedSize, entry.size);
    header += entry.name;
    Emit(header);
    Emit(data);
}

void ZipWriter::Finish() {
    if (open_) throw std::logic_error("ZipWriter: an entry is still open");
    const std::uint64_t directoryOffset = written_;
    std::string directory;
    for (const Entry& entry : entries_) {
        Put32(directory, 0x02014b50);
        Put16(directory, kVersion);  // made by
        Put16(directory, kVersion);  // needed to extract
        PutCommon(directory, entry.name, entry.crc, entry.compressedSize, entry.size);
        Put16(directory, 0);  // comment length
        Put16(directory, 0);  // disk number
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, entry.offset);
        directory += entry.name;
    }
    CheckZip32(directoryOffset);
    if (entries_.size() > 0xFFFF) throw std::runtime_error("the package holds too many parts for a zip archive");
    Emit(directory);
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put32(end, directory.size());
    Put32(end, directoryOffset);
    Put16(end, 0);
    Emit(end);
}

}  // namespace dorvane::embedded
