#include "unpack/results.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace cellfit {
namespace {

TEST(GzipBound, IsZlibsBoundAndGzipsFraming) {
    constexpr std::size_t gzipFraming = 18;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{16384},
          std::size_t{1} << 22U, (std::size_t{1} << 22U) + 1, std::size_t{1} << 25U}) {
        EXPECT_EQ(gzipBound(size), compressBound(static_cast<uLong>(size)) + gzipFraming)
            << size << " bytes";
    }
}

} // namespace
} // namespace cellfit
