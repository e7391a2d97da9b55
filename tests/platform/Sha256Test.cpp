/*
 * Checks Sha256Hex against published digests and at lengths where SHA-256 padding needs one or two
 * 64-byte blocks. It also checks that FileSha256Hex of a file equals Sha256Hex of the file's
 * bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Sha256.h"
#include "tests/common/TestSupport.h"

using namespace dorvane::platform;

// The standard test vectors, and messages whose padding spills into a second
// block (55, 56 and 64 bytes) or spans many blocks.
TEST(Sha256, StandardVectorsAndBlockBoundaries) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
                        "klmnopqrlmnopqrsmnopqrstnopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // 55 bytes leave room in one block for the 0x80 byte and the 8-byte length. At 56 bytes they
    // no longer fit, so a second block is added. 64 bytes fill a block exactly, and the padding
    // takes a whole block of its own.
    EXPECT_EQ(Sha256Hex(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(Sha256Hex(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(Sha256Hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(Sha256, FileHashEqualsTheHashOfItsBytesAndAMissingFileThrows) {
    dorvane::testing::TempDir dir;
    std::string bytes;
    // Since 7 is odd, i * 7 walks through all 256 byte values, zero included, so the file holds
    // every byte value.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
    std::ofstream(dir / "f.bin", std::ios::binary) << bytes;
    EXPECT_EQ(FileSha256Hex(dir / "f.bin"), Sha256Hex(bytes));
    // A missing file throws rather than yielding the hash of nothing.
    EXPECT_THROW(FileSha256Hex(dir / "missing.bin"), std::runtime_error);
}
