#include "gzip/gzip_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>
#include <zlib.h>

namespace cellfit {
namespace {

using Bytes = std::vector<unsigned char>;

// `plain` packed by zlib as gzip data, at `level` with `strategy`, with the header's
// optional fields when `header` is given.
Bytes packed(const Bytes& plain, int level, int strategy = Z_DEFAULT_STRATEGY,
             gz_header* header = nullptr) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, strategy), Z_OK);
    if (header != nullptr) {
        EXPECT_EQ(deflateSetHeader(&stream, header), Z_OK);
    }
    Bytes out(deflateBound(&stream, plain.size()) + 64);
    stream.next_in = const_cast<Bytef*>(plain.data()); // zlib's interface is older than const
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A font-like text: runs, repeats and noise, so that every kind of block and code occurs.
Bytes sample(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned kind = (i / 512) % 3;
        bytes[i] = kind == 0   ? static_cast<unsigned char>(i % 16 == 0 ? 0x18 : 0)
                   : kind == 1 ? static_cast<unsigned char>(random() % 4 * 0x11)
                               : static_cast<unsigned char>(random());
    }
    return bytes;
}

bool gzipData(const Bytes& bytes) {
    return isGzipData(bytes.data(), bytes.size());
}

TEST(IsGzipData, TakesWhatZlibPacks) {
    for (const int level : {0, 1, 6, 9}) {
        for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
            for (const std::size_t size :
                 {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{70000}}) {
                EXPECT_TRUE(gzipData(packed(sample(size, 7), level, strategy)))
                    << "level " << level << ", strategy " << strategy << ", " << size << " bytes";
            }
        }
    }
    // every optional field of the header, its own CRC among them
    unsigned char extra[] = {'C', 'F', 2, 0, 1, 2};
    char name[] = "font.psf";
    char comment[] = "a comment";
    gz_header header{};
    header.text = 1;
    header.extra = extra;
    header.extra_len = sizeof extra;
    header.name = reinterpret_cast<Bytef*>(name);       // NOLINT: zlib's interface
    header.comment = reinterpret_cast<Bytef*>(comment); // NOLINT: zlib's interface
    header.hcrc = 1;
    const Bytes flagged = packed(sample(3000, 3), 9, Z_DEFAULT_STRATEGY, &header);
    EXPECT_TRUE(gzipData(flagged));
    // two members, as gzip writes files joined
    Bytes joined = packed(sample(100, 1), 9);
    const Bytes second = packed(sample(200, 2), 1);
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_TRUE(gzipData(joined));
}

TEST(IsGzipData, RefusesWhatZlibFindsCorrupt) {
    const Bytes good = packed(sample(5000, 5), 9);
    ASSERT_TRUE(gzipData(good));
    const auto with = [&](std::size_t at, unsigned char byte) {
        Bytes bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    EXPECT_FALSE(gzipData(Bytes{}));
    EXPECT_FALSE(gzipData(Bytes{0x1F}));
    EXPECT_FALSE(gzipData(with(2, 7)));    // a method other than deflate
    EXPECT_FALSE(gzipData(with(3, 0x20))); // a reserved flag
    EXPECT_FALSE(gzipData(with(good.size() - 8, good[good.size() - 8] ^ 1U))); // the CRC
    EXPECT_FALSE(gzipData(with(good.size() - 4, good[good.size() - 4] ^ 1U))); // the length
    // a fault zlib finds only past the first 32 KiB it unpacks: 65,536 zero bytes, their CRC
    // wrong
    Bytes zeros = packed(Bytes(65536, 0), 9);
    zeros[zeros.size() - 8] ^= 1U;
    EXPECT_FALSE(gzipData(zeros));
    // a headerless font that begins as gzip data does
    Bytes font(16 * 256, 0);
    font[0] = 0x1F;
    font[1] = 0x8B;
    font[2] = 8;
    EXPECT_FALSE(gzipData(font));
    // every byte of the deflate data turned, one at a time: what zlib refuses, so does this
    for (std::size_t at = 10; at + 8 < good.size(); at += 7) {
        Bytes bytes = with(at, static_cast<unsigned char>(good[at] ^ 0x5AU));
        z_stream stream{};
        ASSERT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
        Bytes out(6000);
        stream.next_in = bytes.data();
        stream.avail_in = static_cast<uInt>(bytes.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const bool zlibRefuses = inflate(&stream, Z_FINISH) == Z_DATA_ERROR;
        inflateEnd(&stream);
        EXPECT_EQ(gzipData(bytes), !zlibRefuses) << "byte " << at << " turned";
    }
}

// What gzip -dc reads as gzip data, though not as one whole member to the last byte.
TEST(IsGzipData, TakesWhatGzipReadsBeyondWholeMembers) {
    const Bytes good = packed(sample(5000, 5), 9);
    // cut short anywhere, in the header too
    for (std::size_t size = 2; size < good.size(); ++size) {
        EXPECT_TRUE(gzipData(Bytes(good.begin(), good.begin() + static_cast<long>(size))))
            << "cut to " << size << " bytes";
    }
    // padded with zero bytes, as a block device or a fixed-size record pads it
    for (const std::size_t zeros : {std::size_t{1}, std::size_t{8}, std::size_t{3000}}) {
        Bytes padded = good;
        padded.resize(good.size() + zeros, 0);
        EXPECT_TRUE(gzipData(padded)) << zeros << " zero bytes after it";
    }
    // a whole member, then a corrupt one or other bytes: gzip -dc unpacks the first
    Bytes more = good;
    more.insert(more.end(), good.begin(), good.begin() + 40);
    more.push_back(0xFF);
    EXPECT_TRUE(gzipData(more));
}

} // namespace
} // namespace cellfit
