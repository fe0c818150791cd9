/*
 * Runs GRDDRV on small grids and reads back the file of slope codes it writes: a 512-byte header,
 * then for each row the x codes followed by the y codes. derive() makes the call and Codes finds a
 * code by row and column. The expected codes come from slope_code_table and slope_code_entry,
 * which are tested first, so a failure there explains failures further down. The last test
 * compares NearValues with the plain tolerance formula it stands for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "imaging/analysis/derivative_file.hpp"
#include "imaging/analysis/near_values.hpp"
#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// ierr starts at 7, which no test expects, so a call that didn't set it would be noticed.
int32_t derive(const std::string& grid, const GridDescriptor& d, const std::string& out) {
    int32_t ierr = 7;
    GRDDRV(grid.data(), static_cast<int32_t>(grid.size()), d.igr.data(), d.rgr.data(), out.data(),
           static_cast<int32_t>(out.size()), &ierr);
    return ierr;
}

// Codes of a derivative file: x codes of stored row j (from 1) and column i (from 1).
struct Codes {
    // The whole file, header included. A row takes 4 bytes per column, half for x and half for y:
    // with 4 columns, row 2 has its x codes from byte 528 and its y codes from byte 536.
    std::string bytes;
    int32_t columns;
    int16_t at(std::size_t offset) const {
        int16_t v;
        std::memcpy(&v, bytes.data() + offset, 2);
        return v;
    }
    int16_t x(int32_t j, int32_t i) const {
        return at(512 + static_cast<std::size_t>((j - 1) * 4 * columns + 2 * (i - 1)));
    }
    int16_t y(int32_t j, int32_t i) const {
        return at(512 + static_cast<std::size_t>((j - 1) * 4 * columns + 2 * (columns + i - 1)));
    }
};

TEST(SlopeCodes, TableRunsFromSteepUpToSteepDown) {
    const auto table = imaging::slope_code_table();
    EXPECT_EQ(table[0], 246);
    EXPECT_EQ(table[2047], 129);
    // The codes step from 129 to 126 between these entries. Flat ground is entry 2048, and entries
    // count from 1, so it is table[2047], code 129. This is why a lookup subtracts 1 from
    // slope_code_entry.
    EXPECT_EQ(table[2048], 126);
    EXPECT_EQ(table[4095], 9);
    EXPECT_TRUE(std::is_sorted(table.rbegin(), table.rend()));
    EXPECT_EQ(imaging::slope_code_entry(-1.0f), 1);
    EXPECT_EQ(imaging::slope_code_entry(0.0f), 2048);
    EXPECT_EQ(imaging::slope_code_entry(1.0f), 4095);
    EXPECT_EQ(imaging::slope_code_entry(7.0f), 4095);
}

TEST(GrdDrv, ConstantGridIsFlatEverywhereWithTheHeaderMarked) {
    TempDir dir;
    const auto grid = write_grid(dir, "c.grd", 4, 3, std::vector<float>(12, 5.0f));
    GridDescriptor d(4, 3);
    d.rgr[4] = 10.0f;
    ASSERT_EQ(derive(grid, d, dir.file("c.drv")), 0);
    const Codes c{TempDir::read(dir.file("c.drv")), 4};
    const std::string source = TempDir::read(grid);
    ASSERT_EQ(c.bytes.size(), 512u + 4 * 4 * 3);
    const Bitmap h(dir.file("c.drv"));  // field reader
    EXPECT_EQ(h.field<int32_t>(0), 2);
    EXPECT_EQ(h.field<int32_t>(4), 0);
    // Twice the 4 columns, as a row holds both an x and a y code for each.
    EXPECT_EQ(h.field<int32_t>(8), 8);
    EXPECT_EQ(h.field<int32_t>(12), 3);
    // Stays 0.5 although rgr[4] was set to 10.
    EXPECT_EQ(h.field<double>(20), 0.5);
    EXPECT_EQ(c.bytes.substr(28, 484), source.substr(28, 484));
    for (int32_t j = 1; j <= 3; ++j) {
        for (int32_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(c.x(j, i), 129);
            EXPECT_EQ(c.y(j, i), 129);
        }
    }
}

TEST(GrdDrv, PlanesRisingEastAndNorthGiveLowCodesEverywhere) {
    TempDir dir;
    const auto table = imaging::slope_code_table();
    // The planes rise by 2 and by 3 a cell, yet both are expected at 0.8 of the code range: slopes
    // are scaled by those of the grid itself, not by a fixed amount.
    const int16_t steep = table[static_cast<std::size_t>(imaging::slope_code_entry(0.8f) - 1)];
    for (const bool east : {true, false}) {
        std::vector<float> values;
        for (int32_t j = 1; j <= 5; ++j) {
            // Rows are stored from the north, so 6 - j falls as j grows and the second plane rises
            // northward.
            for (int32_t i = 1; i <= 6; ++i)
                values.push_back(east ? 2.0f * static_cast<float>(i) : 3.0f * static_cast<float>(6 - j));
        }
        const auto grid = write_grid(dir, "p.grd", 6, 5, values);
        ASSERT_EQ(derive(grid, GridDescriptor(6, 5), dir.file("p.drv")), 0);
        const Codes c{TempDir::read(dir.file("p.drv")), 6};
        for (int32_t j = 1; j <= 5; ++j) {
            for (int32_t i = 1; i <= 6; ++i) {  // edges and corners take the one-sided slopes
                EXPECT_EQ(c.x(j, i), east ? steep : 129) << j << " " << i;
                EXPECT_EQ(c.y(j, i), east ? 129 : steep) << j << " " << i;
            }
        }
    }
}

TEST(GrdDrv, GentleSlopesSetTheClipSoCliffsTakeTheEndCodes) {
    TempDir dir;
    std::vector<float> values;
    for (int32_t j = 1; j <= 10; ++j) {  // a cliff under columns 148 and 149: 2 of 300 slopes per row
        for (int32_t i = 1; i <= 150; ++i) values.push_back(0.01f * static_cast<float>(i) + (i > 148 ? 500.0f : 0.0f));
    }
    const auto grid = write_grid(dir, "g.grd", 150, 10, values);
    ASSERT_EQ(derive(grid, GridDescriptor(150, 10), dir.file("g.drv")), 0);
    const Codes c{TempDir::read(dir.file("g.drv")), 150};
    EXPECT_EQ(c.x(5, 149), 9);   // the cliff
    // A scale set by the jump of 500 would leave steps of 0.01 all but indistinguishable from the
    // flat code 129.
    EXPECT_LT(c.x(5, 10), 129);  // the gentle plane still shows
    EXPECT_GT(c.x(5, 10), 9);
}

TEST(GrdDrv, CellsWithoutSlopeAndGridsWithoutAny) {
    TempDir dir;
    const float n = -1.0e32f;
    // A lone value and a line of values have no matching neighbourhood.
    const auto grid = write_grid(dir, "s.grd", 4, 3, {1, n, n, n, n, n, 2, 3, n, n, n, n});
    ASSERT_EQ(derive(grid, GridDescriptor(4, 3), dir.file("s.drv")), 0);
    // Success with only the header: a grid without any slope is not an error, but no codes follow.
    EXPECT_EQ(TempDir::read(dir.file("s.drv")).size(), 512u);

    const auto flat = write_grid(dir, "f.grd", 3, 3, std::vector<float>(9, 1.0f));
    GridDescriptor zero(3, 3);
    zero.rgr[4] = 0.0f;  // infinite x slopes: no slope anywhere
    ASSERT_EQ(derive(flat, zero, dir.file("z.drv")), 0);
    const std::string z = TempDir::read(dir.file("z.drv"));
    EXPECT_EQ(z.size(), 512u);
    EXPECT_EQ(Bitmap(dir.file("z.drv")).field<int32_t>(8), 6);

    // Two blocks: a valid 2 x 2 block gets slopes, the nulls around keep 0.
    const auto part = write_grid(dir, "p.grd", 3, 3, {n, n, n, n, 1, 2, n, 3, 4});
    ASSERT_EQ(derive(part, GridDescriptor(3, 3), dir.file("p.drv")), 0);
    const Codes c{TempDir::read(dir.file("p.drv")), 3};
    // 0 lies outside the table's range of 9 to 246, so it can't be mistaken for a slope.
    EXPECT_EQ(c.x(1, 1), 0);
    EXPECT_EQ(c.y(2, 1), 0);
    EXPECT_NE(c.x(2, 2), 0);
    EXPECT_NE(c.y(3, 3), 0);
}

TEST(GrdDrv, Refusals) {
    TempDir dir;
    const auto grid = write_grid(dir, "r.grd", 3, 3, std::vector<float>(9, 1.0f));
    EXPECT_EQ(derive(" ", GridDescriptor(3, 3), dir.file("a.drv")), -1);
    GridDescriptor raster(3, 3);
    raster.igr[0] = 6;
    // A descriptor of another kind is passed over, with code 0 and no file, whereas the other
    // cases here are errors.
    EXPECT_EQ(derive(grid, raster, dir.file("b.drv")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.drv")));
    EXPECT_EQ(derive(grid, GridDescriptor(3, 3), grid), -1);
    // The grid named as its own output keeps its header and its nine floats.
    EXPECT_EQ(TempDir::read(grid).size(), 512u + 36);
    EXPECT_EQ(derive(dir.file("none.grd"), GridDescriptor(3, 3), dir.file("c.drv")), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.drv")));
    EXPECT_EQ(derive(grid, GridDescriptor(3, 4), dir.file("d.drv")), -1);  // a row short
}

// The bounds answer as the tolerance test itself for values at and around them, for the null
// values a host may pass: the usual one, zero, tiny and huge ones, infinities and NaN.
TEST(NearValues, BoundsAnswerAsTheTolerance) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float centre : {-1.0e32f, 0.0f, 1.0e-6f, -3.5f, 3.0e38f, infinity, -infinity, nan}) {
        for (const double tolerance : {1.0e-4, 0.1}) {
            const imaging::NearValues near(centre, tolerance);
            // The reference formula. A NaN difference compares false, so a NaN value is not
            // outside, nor is an infinity around the same infinity. Around -1.0e32 neighbouring
            // floats are far more than the tolerance apart, which leaves only the centre itself
            // inside.
            const auto outside = [&](float f) { return std::fabs(static_cast<double>(f) - centre) > tolerance; };
            std::vector<float> probes{0.0f, -0.0f, 1.0f, -1.0f, infinity, -infinity, nan, centre};
            for (const float bound : {near.low(), near.high()}) {
                float below = bound;
                float above = bound;
                // The three floats on either side of each bound are probed, since a bound rounded
                // the wrong way would be off by a single float.
                for (int32_t k = 0; k < 3; ++k) {
                    probes.push_back(below = std::nextafter(below, -infinity));
                    probes.push_back(above = std::nextafter(above, infinity));
                }
                probes.push_back(bound);
            }
            for (const float f : probes)
                EXPECT_EQ(near.outside(f), outside(f)) << centre << " " << tolerance << " " << f;
        }
    }
}

}  // namespace
}  // namespace zoradid::testing
