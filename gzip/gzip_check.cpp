#include "gzip/gzip_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace cellfit {
namespace {

constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crc32Table = crcTable();

constexpr std::size_t windowSize = 32768;
constexpr int maxCodeBits = 15;
constexpr int literalCodes = 288;
constexpr int distanceCodes = 30;
constexpr int endOfBlock = 256;

// Where the check has got to: the input, a bit at a time from the least significant, and
// the output, of which only the last 32 KiB are kept for back-references.
struct Inflate {
    const unsigned char* in;
    std::size_t size;
    std::size_t at;
    unsigned bits; // bits held, from in[at - 1] and before
    int bitCount;
    std::uint64_t out; // bytes unpacked in this member
    std::uint32_t crc;
    bool failed;
    unsigned char window[windowSize];
};

Inflate state;

unsigned takeBits(Inflate& s, int count) {
    while (s.bitCount < count) {
        if (s.at == s.size) {
            s.failed = true;
            return 0;
        }
        s.bits |= static_cast<unsigned>(s.in[s.at++]) << static_cast<unsigned>(s.bitCount);
        s.bitCount += 8;
    }
    const unsigned value = s.bits & ((1U << static_cast<unsigned>(count)) - 1U);
    s.bits >>= static_cast<unsigned>(count);
    s.bitCount -= count;
    return value;
}

void put(Inflate& s, unsigned char byte) {
    s.window[s.out % windowSize] = byte;
    ++s.out;
    s.crc = crc32Table[(s.crc ^ byte) & 0xFFU] ^ (s.crc >> 8U);
}

// A canonical Huffman code: how many codes there are of each length, and the symbols in
// the order of their codes.
struct Huffman {
    std::uint16_t count[maxCodeBits + 1];
    std::uint16_t symbol[literalCodes];
};

// Builds the code for `n` lengths. As zlib does, a code that has more codes than its
// lengths allow is refused, and so is one with fewer, but for a single code of one bit
// among the literal and distance codes.
bool buildHuffman(Huffman& h, const unsigned char* lengths, int n, bool lengthCodes = false) {
    std::fill(std::begin(h.count), std::end(h.count), 0);
    for (int symbol = 0; symbol < n; ++symbol) {
        ++h.count[lengths[symbol]];
    }
    int left = 1;
    int longest = 0;
    for (int length = 1; length <= maxCodeBits; ++length) {
        left = left * 2 - h.count[length];
        if (left < 0) {
            return false;
        }
        longest = h.count[length] != 0 ? length : longest;
    }
    // No code at all is no error until a symbol is read with it, as a block of literals
    // alone has no distance codes.
    if (left > 0 && (lengthCodes || longest > 1)) {
        return false;
    }
    std::uint16_t offsets[maxCodeBits + 2] = {};
    for (int length = 1; length <= maxCodeBits; ++length) {
        offsets[length + 1] = static_cast<std::uint16_t>(offsets[length] + h.count[length]);
    }
    for (int symbol = 0; symbol < n; ++symbol) {
        if (lengths[symbol] != 0) {
            h.symbol[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
        }
    }
    return true;
}

// The next symbol, its code read a bit at a time, most significant first; -1 when the
// bits are no code.
int decode(Inflate& s, const Huffman& h) {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= maxCodeBits; ++length) {
        code |= static_cast<int>(takeBits(s, 1));
        if (s.failed) {
            return -1;
        }
        const int count = h.count[length];
        if (code - first < count) {
            return h.symbol[index + code - first];
        }
        index += count;
        first = (first + count) << 1U;
        code <<= 1U;
    }
    return -1;
}

constexpr std::uint16_t lengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned char lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t distanceBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr unsigned char distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The symbols of one block, to its end.
bool inflateCodes(Inflate& s, const Huffman& literals, const Huffman& distances) {
    for (;;) {
        const int symbol = decode(s, literals);
        if (symbol < 0) {
            return false;
        }
        if (symbol < endOfBlock) {
            put(s, static_cast<unsigned char>(symbol));
            continue;
        }
        if (symbol == endOfBlock) {
            return true;
        }
        const int lengthCode = symbol - endOfBlock - 1;
        if (lengthCode >= static_cast<int>(sizeof lengthBase / sizeof lengthBase[0])) {
            return false;
        }
        const unsigned length = lengthBase[lengthCode] + takeBits(s, lengthExtra[lengthCode]);
        const int distanceCode = decode(s, distances);
        if (distanceCode < 0 || distanceCode >= distanceCodes) {
            return false;
        }
        const unsigned distance =
            distanceBase[distanceCode] + takeBits(s, distanceExtra[distanceCode]);
        if (s.failed || distance > s.out) {
            return false;
        }
        for (unsigned i = 0; i < length; ++i) {
            put(s, s.window[(s.out - distance) % windowSize]);
        }
    }
}

bool inflateStored(Inflate& s) {
    s.bits = 0;
    s.bitCount = 0; // to the next byte
    if (s.size - s.at < 4) {
        return false;
    }
    const unsigned length = s.in[s.at] | static_cast<unsigned>(s.in[s.at + 1]) << 8U;
    const unsigned complement = s.in[s.at + 2] | static_cast<unsigned>(s.in[s.at + 3]) << 8U;
    s.at += 4;
    if ((length ^ 0xFFFFU) != complement || s.size - s.at < length) {
        return false;
    }
    for (unsigned i = 0; i < length; ++i) {
        put(s, s.in[s.at++]);
    }
    return true;
}

bool inflateFixed(Inflate& s) {
    unsigned char lengths[literalCodes];
    for (int symbol = 0; symbol < literalCodes; ++symbol) {
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    static Huffman literals;
    static Huffman distances;
    (void)buildHuffman(literals, lengths, literalCodes);
    // All 32 five-bit codes, so that the code is complete; 30 and 31 are refused when read.
    constexpr int fixedDistanceCodes = 32;
    for (int symbol = 0; symbol < fixedDistanceCodes; ++symbol) {
        lengths[symbol] = 5;
    }
    (void)buildHuffman(distances, lengths, fixedDistanceCodes);
    return inflateCodes(s, literals, distances);
}

bool inflateDynamic(Inflate& s) {
    static constexpr unsigned char order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    const int literalCount = static_cast<int>(takeBits(s, 5)) + 257;
    const int distanceCount = static_cast<int>(takeBits(s, 5)) + 1;
    const int lengthCount = static_cast<int>(takeBits(s, 4)) + 4;
    if (s.failed || literalCount > 286 || distanceCount > distanceCodes) {
        return false;
    }
    unsigned char lengths[literalCodes + distanceCodes] = {};
    for (int i = 0; i < lengthCount; ++i) {
        lengths[order[i]] = static_cast<unsigned char>(takeBits(s, 3));
    }
    static Huffman lengthCode;
    if (s.failed || !buildHuffman(lengthCode, lengths, 19, true)) {
        return false;
    }
    const int total = literalCount + distanceCount;
    for (int i = 0; i < total;) {
        const int symbol = decode(s, lengthCode);
        if (symbol < 0) {
            return false;
        }
        if (symbol < 16) {
            lengths[i++] = static_cast<unsigned char>(symbol);
            continue;
        }
        unsigned char repeated = 0;
        unsigned times = 0;
        if (symbol == 16) {
            if (i == 0) {
                return false;
            }
            repeated = lengths[i - 1];
            times = 3 + takeBits(s, 2);
        } else if (symbol == 17) {
            times = 3 + takeBits(s, 3);
        } else {
            times = 11 + takeBits(s, 7);
        }
        if (s.failed || i + static_cast<int>(times) > total) {
            return false;
        }
        for (unsigned k = 0; k < times; ++k) {
            lengths[i++] = repeated;
        }
    }
    if (lengths[endOfBlock] == 0) {
        return false; // a block that cannot end
    }
    static Huffman literals;
    static Huffman distances;
    return buildHuffman(literals, lengths, literalCount) &&
           buildHuffman(distances, lengths + literalCount, distanceCount) &&
           inflateCodes(s, literals, distances);
}

// The deflate data at s.at, to its last block; s.at is then at the byte after it.
bool inflateData(Inflate& s) {
    bool last = false;
    while (!last) {
        last = takeBits(s, 1) == 1;
        const unsigned type = takeBits(s, 2);
        if (s.failed) {
            return false;
        }
        const bool done = type == 0   ? inflateStored(s)
                          : type == 1 ? inflateFixed(s)
                          : type == 2 ? inflateDynamic(s)
                                      : false;
        if (!done || s.failed) {
            return false;
        }
    }
    s.bits = 0;
    s.bitCount = 0;
    return true;
}

std::uint32_t little32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8U |
           static_cast<std::uint32_t>(bytes[2]) << 16U |
           static_cast<std::uint32_t>(bytes[3]) << 24U;
}

// A zero-ended field of the header, skipped.
bool skipText(Inflate& s) {
    while (s.at < s.size) {
        if (s.in[s.at++] == 0) {
            return true;
        }
    }
    return false;
}

// The header of the member at s.at, skipped; false when it is none.
bool skipHeader(Inflate& s) {
    constexpr unsigned textFlag = 0x01;
    constexpr unsigned headerCrcFlag = 0x02;
    constexpr unsigned extraFlag = 0x04;
    constexpr unsigned nameFlag = 0x08;
    constexpr unsigned commentFlag = 0x10;
    constexpr std::size_t fixedBytes = 10;
    if (s.size - s.at < fixedBytes || s.in[s.at] != 0x1F || s.in[s.at + 1] != 0x8B ||
        s.in[s.at + 2] != 8) {
        return false;
    }
    const unsigned flags = s.in[s.at + 3];
    const std::size_t start = s.at;
    if ((flags & ~(textFlag | headerCrcFlag | extraFlag | nameFlag | commentFlag)) != 0) {
        return false;
    }
    s.at += fixedBytes;
    if ((flags & extraFlag) != 0) {
        if (s.size - s.at < 2) {
            return false;
        }
        const std::size_t extra = s.in[s.at] | static_cast<std::size_t>(s.in[s.at + 1]) << 8U;
        s.at += 2;
        if (s.size - s.at < extra) {
            return false;
        }
        s.at += extra;
    }
    if (((flags & nameFlag) != 0 && !skipText(s)) || ((flags & commentFlag) != 0 && !skipText(s))) {
        return false;
    }
    if ((flags & headerCrcFlag) != 0) {
        // the low 16 bits of the CRC-32 of the header before it
        std::uint32_t crc = 0xFFFFFFFFU;
        for (std::size_t i = start; i < s.at; ++i) {
            crc = crc32Table[(crc ^ s.in[i]) & 0xFFU] ^ (crc >> 8U);
        }
        if (s.size - s.at < 2 || (s.in[s.at] | static_cast<unsigned>(s.in[s.at + 1]) << 8U) !=
                                     ((crc ^ 0xFFFFFFFFU) & 0xFFFFU)) {
            return false;
        }
        s.at += 2;
    }
    return true;
}

bool wholeMember(Inflate& s) {
    s.out = 0;
    s.crc = 0xFFFFFFFFU;
    if (!skipHeader(s) || !inflateData(s) || s.size - s.at < 8) {
        return false;
    }
    const std::uint32_t crc = little32(s.in + s.at);
    const std::uint32_t length = little32(s.in + s.at + 4);
    s.at += 8;
    return crc == (s.crc ^ 0xFFFFFFFFU) && length == static_cast<std::uint32_t>(s.out);
}

} // namespace

bool isWholeGzip(const unsigned char* bytes, std::size_t size) {
    Inflate& s = state;
    s.in = bytes;
    s.size = size;
    s.at = 0;
    s.bits = 0;
    s.bitCount = 0;
    s.failed = false;
    do {
        if (!wholeMember(s)) {
            return false;
        }
    } while (s.at < s.size);
    return true;
}

} // namespace cellfit
