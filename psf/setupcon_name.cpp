#include "psf/setupcon_name.h"

#include <cstring>

namespace cellfit {
namespace {

constexpr const char* fontEndings[] = {".psfu", ".psf", ""};
constexpr const char* packedEndings[] = {".gz", ".bz2", ".xz", ".zst", ""};

// No console font is past this a side; a longer number is no size.
constexpr std::size_t maxSide = 999;

bool endsWith(const char* text, std::size_t length, const char* ending) {
    const std::size_t size = std::strlen(ending);
    return size <= length && std::memcmp(text + length - size, ending, size) == 0;
}

// The length of `fileName` without a packing's ending, then a font file's.
std::size_t stemAndSizeLength(const char* fileName) {
    std::size_t length = std::strlen(fileName);
    for (const char* packed : packedEndings) {
        // cppcheck-suppress useStlAlgorithm ; a plain loop reads as plainly here
        if (endsWith(fileName, length, packed)) {
            length -= std::strlen(packed);
            break;
        }
    }
    for (const char* ending : fontEndings) {
        // cppcheck-suppress useStlAlgorithm ; a plain loop reads as plainly here
        if (endsWith(fileName, length, ending)) {
            return length - std::strlen(ending);
        }
    }
    return length;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number whose digits end at `end` (before it), from `start` on; where its digits begin
// into `first`. False for no digits, a leading 0, or a number past maxSide.
bool readSideBackwards(const char* start, const char* end, std::size_t& side, const char*& first) {
    first = end;
    while (first > start && isDigit(first[-1])) {
        --first;
    }
    if (first == end || *first == '0' || end - first > 3) {
        return false;
    }
    side = 0;
    for (const char* at = first; at != end; ++at) {
        side = side * 10 + static_cast<std::size_t>(*at - '0');
    }
    return side <= maxSide;
}

} // namespace

bool readSetupconName(const char* fileName, SetupconName& name) {
    const char* end = fileName + stemAndSizeLength(fileName);
    const char* first = nullptr;
    std::size_t last = 0;
    if (!readSideBackwards(fileName, end, last, first)) {
        return false;
    }
    name.height = last;
    name.width = 8;
    if (first > fileName && first[-1] == 'x') {
        const char* widthStart = first;
        if (readSideBackwards(fileName, first - 1, name.height, first)) {
            name.width = last;
        } else {
            first = widthStart; // "Facex16": the x is the face's
        }
    }
    // CODESET-FACE: a dash with text on both sides, the face ending in no digit
    const char* dash = std::strchr(fileName, '-');
    if (dash == nullptr || dash == fileName || dash + 1 >= first || isDigit(first[-1])) {
        return false;
    }
    name.stemLength = static_cast<std::size_t>(first - fileName);
    return true;
}

} // namespace cellfit
