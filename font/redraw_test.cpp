#include "font/redraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cellfit {
namespace {

// A glyph drawn as rows of '#' (lit) and '.', one byte a line for up to 8 pixels, two beyond.
struct Picture {
    std::size_t width;
    std::size_t height;
    std::vector<unsigned char> bytes;
};

Picture pictureOf(const std::vector<std::string>& rows) {
    Picture picture{rows[0].size(), rows.size(), {}};
    const std::size_t lineBytes = (picture.width + 7) / 8;
    picture.bytes.assign(picture.height * lineBytes, 0);
    for (std::size_t y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < picture.width; ++x) {
            if (rows[y][x] == '#') {
                picture.bytes[y * lineBytes + x / 8] |=
                    static_cast<unsigned char>(0x80U >> (x % 8));
            }
        }
    }
    return picture;
}

std::vector<std::string> rowsOf(const unsigned char* cell, std::size_t width, std::size_t height) {
    const std::size_t lineBytes = (width + 7) / 8;
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (((cell[y * lineBytes + x / 8] >> (7 - x % 8)) & 1U) != 0) {
                rows[y][x] = '#';
            }
        }
    }
    return rows;
}

std::vector<std::string> redrawn(const Picture& picture, std::size_t width, std::size_t height,
                                 StrokeWeight weight, GlyphKind kind = GlyphKind::Letter) {
    const GlyphCells cells{picture.bytes.data(), 1, picture.width, (picture.width + 7) / 8,
                           picture.height};
    const RedrawAxis across{picture.width, width,
                            static_cast<long>(width) / 2 - static_cast<long>(picture.width) / 2,
                            typicalStroke(cells, true)};
    const RedrawAxis down{picture.height, height,
                          static_cast<long>(height) / 2 - static_cast<long>(picture.height) / 2,
                          typicalStroke(cells, false)};
    std::vector<unsigned char> out(height * ((width + 7) / 8), 0xAA);
    redrawCells(cells, across, down, weight, &kind, out.data());
    return rowsOf(out.data(), width, height);
}

// The widths of the lit runs of a row.
std::vector<std::size_t> runsOf(const std::string& row) {
    std::vector<std::size_t> runs;
    std::size_t run = 0;
    for (const char pixel : row + ".") {
        if (pixel == '#') {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// How many parts of lit pixels, each pixel joined to its eight neighbours.
std::size_t partsOf(std::vector<std::string> rows) {
    std::size_t parts = 0;
    const long height = static_cast<long>(rows.size());
    const long width = static_cast<long>(rows[0].size());
    std::vector<std::pair<long, long>> stack;
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            if (rows[y][x] != '#') {
                continue;
            }
            ++parts;
            stack.emplace_back(x, y);
            rows[y][x] = '.';
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                for (long dy = -1; dy <= 1; ++dy) {
                    for (long dx = -1; dx <= 1; ++dx) {
                        const long nx = px + dx;
                        const long ny = py + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                            rows[ny][nx] == '#') {
                            rows[ny][nx] = '.';
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
        }
    }
    return parts;
}

const Picture letterH = pictureOf({
    "........",
    ".#....#.",
    ".#....#.",
    ".#....#.",
    ".######.",
    ".#....#.",
    ".#....#.",
    "........",
});

TEST(Redraw, AOnePixelStrokeStaysOnePixelAtOneAndAHalfAndTwiceTheSize) {
    for (const StrokeWeight weight : {StrokeWeight::Thin, StrokeWeight::Drawn}) {
        for (const std::size_t side : {12, 16}) {
            const std::vector<std::string> rows = redrawn(letterH, side, side, weight);
            for (std::size_t y = 0; y < side; ++y) {
                for (const std::size_t run : runsOf(rows[y])) {
                    if (run != 1) {
                        // the crossbar, the one row drawn across
                        EXPECT_GT(run, side / 2) << side << " row " << y;
                    }
                }
            }
            EXPECT_EQ(partsOf(rows), 1U) << side;
        }
    }
}

TEST(Redraw, TheDrawnWeightGrowsAPixelForEvery14Lines) {
    const std::vector<std::string> rows = redrawn(letterH, 16, 28, StrokeWeight::Drawn);
    EXPECT_EQ(runsOf(rows[12]), (std::vector<std::size_t>{2, 2}));
}

TEST(Redraw, ATwoPixelStrokeScales) {
    const Picture stem = pictureOf({
        "........",
        "..##....",
        "..##....",
        "..##....",
        "..##....",
        "..##....",
        "..##....",
        "........",
    });
    for (const StrokeWeight weight :
         {StrokeWeight::Thin, StrokeWeight::Drawn, StrokeWeight::Scaled}) {
        const std::vector<std::string> rows = redrawn(stem, 16, 16, weight);
        EXPECT_EQ(rows[8], "....####........");
    }
}

TEST(Redraw, ScaledMakesEveryPixelABlock) {
    const std::vector<std::string> rows = redrawn(letterH, 16, 16, StrokeWeight::Scaled);
    EXPECT_EQ(rows[4], "..##........##..");
    EXPECT_EQ(rows[8], "..############..");
    EXPECT_EQ(rows[9], "..############..");
}

TEST(Redraw, ADiagonalStaysJoinedAndThin) {
    const Picture slash = pictureOf({
        ".......#",
        "......#.",
        ".....#..",
        "....#...",
        "...#....",
        "..#.....",
        ".#......",
        "#.......",
    });
    for (const std::size_t side : {12, 16, 20, 24, 40}) {
        const std::vector<std::string> rows = redrawn(slash, side, side, StrokeWeight::Thin);
        EXPECT_EQ(partsOf(rows), 1U) << side;
        EXPECT_EQ(rows[0][side - 1], '#') << side;
        EXPECT_EQ(rows[side - 1][0], '#') << side;
        for (std::size_t y = 0; y < side; ++y) {
            for (const std::size_t run : runsOf(rows[y])) {
                EXPECT_LE(run, (side + 7) / 8) << side << " row " << y;
            }
        }
    }
}

TEST(Redraw, TheSameCellChangesNothing) {
    std::vector<unsigned char> bytes(3 * 16 * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    const GlyphCells cells{bytes.data(), 3, 10, 2, 16};
    std::vector<unsigned char> out(bytes.size(), 0);
    redrawCells(cells, RedrawAxis{10, 10, 0, 1}, RedrawAxis{16, 16, 0, 1}, StrokeWeight::Drawn,
                nullptr, out.data());
    EXPECT_EQ(out, bytes);
}

TEST(Redraw, ASmallStepIsPadding) {
    const std::vector<std::string> rows = redrawn(letterH, 10, 10, StrokeWeight::Drawn);
    EXPECT_EQ(rows[0], "..........");
    EXPECT_EQ(rows[1], "..........");
    EXPECT_EQ(rows[2], "..#....#..");
    EXPECT_EQ(rows[5], "..######..");
    EXPECT_EQ(rows[9], "..........");
}

TEST(Redraw, NoLitGlyphComesOutBlankEvenAtTheSmallestCell) {
    for (std::size_t x = 0; x < 8; ++x) {
        for (std::size_t y = 0; y < 16; ++y) {
            std::vector<std::string> rows(16, std::string(8, '.'));
            rows[y][x] = '#';
            const std::vector<std::string> out =
                redrawn(pictureOf(rows), 4, 4, StrokeWeight::Drawn);
            EXPECT_EQ(partsOf(out), 1U) << x << "," << y;
        }
    }
}

TEST(Redraw, LinesReachTheEdgesOfTheNewCellAndBlocksFillIt) {
    const Picture cross = pictureOf({
        "...#....",
        "...#....",
        "...#....",
        "########",
        "...#....",
        "...#....",
        "...#....",
        "...#....",
    });
    for (const std::size_t side : {9, 12, 16}) {
        const std::vector<std::string> rows =
            redrawn(cross, side, side, StrokeWeight::Drawn, GlyphKind::Lines);
        EXPECT_NE(rows[0].find('#'), std::string::npos) << side;
        EXPECT_NE(rows[side - 1].find('#'), std::string::npos) << side;
        EXPECT_EQ(partsOf(rows), 1U) << side;
        bool across = false;
        for (const std::string& row : rows) {
            across = across || row == std::string(side, '#');
        }
        EXPECT_TRUE(across) << side;
    }
    const Picture lowerHalf = pictureOf({
        "........",
        "........",
        "........",
        "........",
        "########",
        "########",
        "########",
        "########",
    });
    const Picture upperHalf = pictureOf({
        "########",
        "########",
        "########",
        "########",
        "........",
        "........",
        "........",
        "........",
    });
    for (const std::size_t side : {12, 16, 20}) {
        const std::vector<std::string> lower =
            redrawn(lowerHalf, side, side, StrokeWeight::Drawn, GlyphKind::Block);
        const std::vector<std::string> upper =
            redrawn(upperHalf, side, side, StrokeWeight::Drawn, GlyphKind::Block);
        for (std::size_t y = 0; y < side; ++y) {
            // the two halves make the whole cell, each line once
            EXPECT_NE(lower[y] == std::string(side, '#'), upper[y] == std::string(side, '#'))
                << side << " line " << y;
        }
    }
}

TEST(Redraw, AShadeRepeatsItsPattern) {
    const Picture shade = pictureOf({
        "#...#...",
        "..#...#.",
        "#...#...",
        "..#...#.",
        "#...#...",
        "..#...#.",
        "#...#...",
        "..#...#.",
    });
    const std::vector<std::string> rows =
        redrawn(shade, 12, 12, StrokeWeight::Drawn, GlyphKind::Shade);
    EXPECT_EQ(rows[0], "#...#...#...");
    EXPECT_EQ(rows[1], "..#...#...#.");
    EXPECT_EQ(rows[10], "#...#...#...");
}

TEST(Redraw, TheTypicalStrokeIsTheCommonestShortRun) {
    const GlyphCells cells{letterH.bytes.data(), 1, 8, 1, 8};
    EXPECT_EQ(typicalStroke(cells, true), 1U);
    EXPECT_EQ(typicalStroke(cells, false), 1U);
}

} // namespace
} // namespace cellfit
