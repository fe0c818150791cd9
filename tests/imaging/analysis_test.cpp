/*
 * Checks GRDSTAT, GRDHST and GRDCUMHST on grids that each test writes into its own temporary
 * folder, with expected values worked out from the node values. The two structs hold a call's
 * outputs, preset to marker values, and pass the grid name and descriptor on. Results come back
 * through those outputs and through the descriptor: rgr[9] to rgr[12] take minimum, maximum, mean
 * and deviation, and rgr[13] and rgr[14] the histogram's range. The histogram tests do not run
 * GRDSTAT first, so where the range has to come from the data they set rgr[9] and rgr[10] by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// Every output starts at 7, so a test can tell an argument the call left alone from one it wrote.
// An object used for a second call still holds the first call's results.
struct Statistics {
    float zmin = 7, zmax = 7, zmean = 7, zstd = 7;
    int32_t ndat = 7, nnull = 7, ierr = 7;
    int32_t run(const std::string& grid, GridDescriptor& d) {
        GRDSTAT(grid.data(), static_cast<int32_t>(grid.size()), d.igr.data(), d.rgr.data(), &zmin, &zmax, &zmean, &zstd,
                &ndat, &nnull, &ierr);
        return ierr;
    }
};

TEST(GrdStat, DeviationOfLargeValuesKeepsItsPrecision) {
    TempDir dir;
    std::vector<float> values(1000 * 1000);
    // Half the nodes lie 30 above 100000 and half 30 below, so the mean is 100000 and the
    // deviation exactly 30. The squares are near 1e10 and a million of them add up to about 1e16,
    // far beyond the 24 bits of a float, while the variance sought is only 900.
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = k % 2 == 0 ? 100030.0f : 99970.0f;
    const auto grid = write_grid(dir, "big.grd", 1000, 1000, values);
    GridDescriptor d(1000, 1000);
    Statistics s;
    ASSERT_EQ(s.run(grid, d), 0);
    EXPECT_NEAR(s.zstd, 30.0f, 1.0e-2f);  // single-precision sums are thousands off
    EXPECT_EQ(s.zmean, 100000.0f);
    EXPECT_EQ(s.ndat, 1000000);
    EXPECT_EQ(s.nnull, 0);
    EXPECT_EQ(d.rgr[12], s.zstd);
}

TEST(GrdStat, ValuesNullsAndEmptyGrid) {
    TempDir dir;
    const float n = -1.0e32f;
    GridDescriptor d(3, 2);
    Statistics s;
    // The null limit is taken from both sides: -1.0e30 itself counts as null, while -0.99e30 is
    // data and becomes the minimum. With -1.0e32 and the NaN that makes three nulls, and 9, 2 and
    // -0.99e30 are the three values.
    ASSERT_EQ(s.run(write_grid(dir, "a.grd", 3, 2, {n, 9.0f, -0.99e30f, -1.0e30f, 2.0f, std::nanf("")}), d), 0);
    EXPECT_EQ(s.ndat, 3);
    EXPECT_EQ(s.nnull, 3);
    EXPECT_EQ(s.zmin, -0.99e30f);
    EXPECT_EQ(s.zmax, 9.0f);
    EXPECT_EQ(d.rgr[9], -0.99e30f);
    EXPECT_EQ(d.rgr[10], 9.0f);

    // One value among nulls gives a deviation of 0, not a division by zero or a null.
    ASSERT_EQ(s.run(write_grid(dir, "b.grd", 3, 2, {n, n, 2.0f, n, n, n}), d), 0);
    EXPECT_EQ(s.zmin, 2.0f);
    EXPECT_EQ(s.zmax, 2.0f);
    EXPECT_EQ(s.zmean, 2.0f);
    EXPECT_EQ(s.zstd, 0.0f);
    EXPECT_EQ(s.ndat, 1);

    ASSERT_EQ(s.run(write_grid(dir, "c.grd", 3, 2, std::vector<float>(6, n)), d), 0);
    EXPECT_EQ(s.ndat, 0);
    EXPECT_EQ(s.nnull, 6);
    // With no data, the four statistics and their descriptor slots all take the null value, so the
    // 2s left from the grid before must be overwritten.
    for (const float v : {s.zmin, s.zmax, s.zmean, s.zstd, d.rgr[9], d.rgr[10], d.rgr[11], d.rgr[12]}) {
        EXPECT_EQ(v, -1.0e32f);
    }
}

TEST(GrdStat, RefusalsLeaveArgumentsAlone) {
    TempDir dir;
    const auto grid = write_grid(dir, "a.grd", 2, 2, {1, 2, 3, 4});
    // True when the call returns -1 and has touched neither the outputs, still 7, nor the
    // descriptor's minimum, still 0. Each case changes one thing in a fresh 2 by 2 descriptor.
    const auto refused = [&](const std::string& name, auto change) {
        GridDescriptor d(2, 2);
        change(d);
        Statistics s;
        return s.run(name, d) == -1 && s.ndat == 7 && s.zmin == 7 && d.rgr[9] == 0;
    };
    EXPECT_TRUE(refused(" ", [](GridDescriptor&) {}));
    EXPECT_TRUE(refused(grid, [](GridDescriptor& d) { d.igr[0] = 4; }));
    EXPECT_TRUE(refused(grid, [](GridDescriptor& d) { d.igr[4] = -1; }));
    EXPECT_TRUE(refused(grid, [](GridDescriptor& d) { d.igr[8] = 3; }));  // beyond the end of the file
    EXPECT_TRUE(refused(dir.file("none.grd"), [](GridDescriptor&) {}));
}

// Both tables have 4096 bins and start at -5, which no count can be, so a refused call shows as
// untouched cells. GRDHST is not given the cumulative table, which keeps its -5 after plain().
struct Histogram {
    std::vector<int32_t> cell = std::vector<int32_t>(4096, -5);
    std::vector<int32_t> cumulative = std::vector<int32_t>(4096, -5);
    int32_t ierr = 7;
    int32_t plain(const std::string& grid, GridDescriptor& d, float clip) {
        GRDHST(grid.data(), static_cast<int32_t>(grid.size()), d.igr.data(), d.rgr.data(), &clip, cell.data(), &ierr);
        return ierr;
    }
    int32_t cumulate(const std::string& grid, GridDescriptor& d, float clip) {
        GRDCUMHST(grid.data(), static_cast<int32_t>(grid.size()), d.igr.data(), d.rgr.data(), &clip, cell.data(),
                  cumulative.data(), &ierr);
        return ierr;
    }
    int64_t total() const { return std::accumulate(cell.begin(), cell.end(), int64_t{0}); }
};

TEST(GrdHst, CallersRangeIsOnePassOverSampledNodes) {
    TempDir dir;
    std::vector<float> values(1027 * 2);
    // Each value is its column number less one, and a range of 0 to 4096 makes the bins one unit
    // wide. Sampling every third column gives 0, 3, ... 1026, which is 343 values in each of the
    // two rows, so bins 0 and 3 hold 2 and bin 1 none.
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k % 1027);
    const auto grid = write_grid(dir, "a.grd", 1027, 2, values);
    GridDescriptor d(1027, 2, 0.0f, 4096.0f);
    Histogram h;
    ASSERT_EQ(h.plain(grid, d, 5.0f), 0);
    EXPECT_EQ(d.rgr[13], 0.0f);
    EXPECT_EQ(d.rgr[14], 4096.0f);
    EXPECT_EQ(h.total(), 2 * 343);  // step 3: columns 1, 4, ... 1027
    EXPECT_EQ(h.cell[0], 2);
    EXPECT_EQ(h.cell[1], 0);
    EXPECT_EQ(h.cell[3], 2);

    GridDescriptor narrow(1027, 2, 100.0f, 200.0f);  // values outside are not counted
    // The same tables are used again, so a total of 66 also shows that a call clears the counts of
    // the one before.
    ASSERT_EQ(h.plain(grid, narrow, 5.0f), 0);
    EXPECT_EQ(h.total(), 2 * 33);  // 102, 105, ... 198
}

TEST(GrdHst, NarrowsTheDataRangeAwayFromOutliers) {
    TempDir dir;
    std::vector<float> values(100 * 100);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k % 1000);
    // Five nodes in 10000 are 0.05 percent, well under the 1 percent clip, yet they stretch the
    // data range a thousandfold: the first bins are about 244 wide, and all values below 1000
    // share the lowest five.
    for (std::size_t k = 0; k < 5; ++k) values[k * 977] = 1.0e6f;
    const auto grid = write_grid(dir, "a.grd", 100, 100, values);
    for (const bool cumulative : {false, true}) {
        GridDescriptor d(100, 100, 3.0f, 3.0f);  // an empty range: start from the data range
        d.rgr[9] = 0.0f;
        d.rgr[10] = 1.0e6f;
        Histogram h;
        ASSERT_EQ(cumulative ? h.cumulate(grid, d, 1.0f) : h.plain(grid, d, 1.0f), 0);
        EXPECT_GE(d.rgr[13], 0.0f) << cumulative;
        EXPECT_LT(d.rgr[13], d.rgr[14]);
        if (cumulative) {  // three narrowings of at least a quarter each
            // Keeping a quarter three times leaves 1.0e6 / 64 = 15625, just under this bound of
            // about 16667.
            EXPECT_LT(d.rgr[14], 1.0e6f / 60);
            EXPECT_TRUE(std::is_sorted(h.cumulative.begin(), h.cumulative.end()));
            EXPECT_GE(h.cumulative.front(), 1);
            EXPECT_EQ(h.cumulative.back(), 4096);
        } else {
            EXPECT_LT(d.rgr[14], 2000.0f);
            EXPECT_GT(h.total(), 9000);
        }
    }
}

TEST(GrdHst, NoClippingKeepsTheDataRange) {
    TempDir dir;
    const auto grid = write_grid(dir, "a.grd", 3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    GridDescriptor d(3, 3, 0.0f, 0.0f);
    d.rgr[9] = 0.0f;
    d.rgr[10] = 8.0f;
    Histogram h;
    ASSERT_EQ(h.plain(grid, d, 0.0f), 0);
    EXPECT_EQ(d.rgr[13], 0.0f);
    EXPECT_EQ(d.rgr[14], 8.0f);
    EXPECT_EQ(h.total(), 9);
    EXPECT_EQ(h.cell[4095], 1);  // the top of the range falls in the last bin
}

TEST(GrdCumHst, SpikeAtTheBottomStaysInTheRange) {
    TempDir dir;
    std::vector<float> values(100 * 100, 0.0f);
    // The 100 nodes at multiples of 97 get 1 to 100 and the other 9900 stay 0. If the lower limit
    // rose above 0, the spike would drop out and at most 100 nodes would be counted, so the total
    // below must pass 9900.
    for (std::size_t k = 0; k < 100; ++k) values[k * 97] = static_cast<float>(k + 1);
    const auto grid = write_grid(dir, "a.grd", 100, 100, values);
    GridDescriptor d(100, 100, 1.0f, 1.0f);
    d.rgr[9] = 0.0f;
    d.rgr[10] = 100.0f;
    Histogram h;
    ASSERT_EQ(h.cumulate(grid, d, 2.0f), 0);
    EXPECT_LE(d.rgr[13], 0.0f);
    EXPECT_GT(h.total(), 9900);
}

TEST(GrdHst, HeavyClippingNeverInvertsTheRange) {
    TempDir dir;
    std::vector<float> values(50 * 50);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k % 50);
    const auto grid = write_grid(dir, "a.grd", 50, 50, values);
    // A lower limit above the upper one is no usable range, so the call starts from the data range
    // in rgr[9] and rgr[10]. A clip of 60 percent taken from each end would make the limits cross.
    GridDescriptor d(50, 50, 1.0f, 0.0f);
    d.rgr[9] = 0.0f;
    d.rgr[10] = 49.0f;
    Histogram h;
    ASSERT_EQ(h.plain(grid, d, 60.0f), 0);
    EXPECT_LT(d.rgr[13], d.rgr[14]);
    EXPECT_GT(h.total(), 0);
}

// A clip of more than 100 percent reaches past both tails whatever its size: the largest
// reals give what 200 percent gives.
TEST(GrdHst, ClipsBeyondEveryValueAreAllAlike) {
    TempDir dir;
    std::vector<float> values(50 * 50);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k % 50);
    const auto grid = write_grid(dir, "a.grd", 50, 50, values);
    for (const bool cumulative : {false, true}) {
        // Builds a new descriptor each time, since the call writes the narrowed range into rgr[13]
        // and rgr[14] and a second call would take that as the caller's own range.
        const auto run = [&](float clip, Histogram& h) {
            GridDescriptor d(50, 50, 1.0f, 0.0f);
            d.rgr[9] = 0.0f;
            d.rgr[10] = 49.0f;
            EXPECT_EQ(cumulative ? h.cumulate(grid, d, clip) : h.plain(grid, d, clip), 0);
            return std::pair{d.rgr[13], d.rgr[14]};
        };
        Histogram reference;
        const auto range = run(200.0f, reference);
        for (const float clip : {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
            Histogram h;
            EXPECT_EQ(run(clip, h), range) << clip;
            EXPECT_EQ(h.cell, reference.cell) << clip;
            EXPECT_EQ(h.cumulative, reference.cumulative) << clip;
        }
    }
}

TEST(GrdCumHst, EqualisationOfOneBinAndOfAnEmptyRange) {
    TempDir dir;
    const auto grid = write_grid(dir, "a.grd", 2, 2, {10.5f, 10.5f, 10.5f, -1.0e32f});
    GridDescriptor d(2, 2, 0.0f, 4096.0f);
    Histogram h;
    ASSERT_EQ(h.cumulate(grid, d, 5.0f), 0);
    EXPECT_EQ(h.cell[10], 3);
    // All three values fall in bin 10, so the table jumps there from its lowest entry, 1, to its
    // highest, 4096, and stays flat after it. The null node is not counted.
    EXPECT_EQ(h.cumulative[9], 1);
    EXPECT_EQ(h.cumulative[10], 4096);
    EXPECT_EQ(h.cumulative[4095], 4096);

    GridDescriptor equal(2, 2, 5.0f, 5.0f);  // the data range is one value: flat table, no file read
    equal.rgr[9] = equal.rgr[10] = 5.0f;
    // The file does not exist, so status 0 shows the call returned before opening it. Every bin
    // checked counts 1 and the cumulative table is a ramp: entry 17 holds 18.
    ASSERT_EQ(h.cumulate(dir.file("none.grd"), equal, 5.0f), 0);
    EXPECT_EQ(h.cell[17], 1);
    EXPECT_EQ(h.cumulative[17], 18);
    // GRDHST answers the same range differently, with a single count in bin 0. The total of 1
    // shows that the ones left by the call before are cleared.
    ASSERT_EQ(h.plain(dir.file("none.grd"), equal, 5.0f), 0);
    EXPECT_EQ(h.cell[0], 1);
    EXPECT_EQ(h.total(), 1);
}

TEST(GrdHst, Refusals) {
    TempDir dir;
    const auto grid = write_grid(dir, "a.grd", 2, 2, {1, 2, 3, 4});
    struct Case {
        int32_t columns, rows, code, type;
        float data_min;
        int32_t status;
    };
    // In order: a single column gives -2, then grid code 5, a negative igr[4] and a null data
    // minimum each give -1. The last case is the same grid with nothing wrong, so the refusals
    // come from the changed field alone.
    for (const Case c : {Case{1, 100, 2, 4, 0.0f, -2}, Case{2, 2, 5, 4, 0.0f, -1}, Case{2, 2, 2, -1, 0.0f, -1},
                         Case{2, 2, 2, 4, -1.0e32f, -1}, Case{2, 2, 2, 4, 0.0f, 0}}) {
        for (const bool cumulative : {false, true}) {
            GridDescriptor d(c.columns, c.rows, 0.0f, 0.0f);
            d.igr[0] = c.code;
            d.igr[4] = c.type;
            d.rgr[9] = c.data_min;
            d.rgr[10] = 4.0f;
            Histogram h;
            EXPECT_EQ(cumulative ? h.cumulate(grid, d, 1.0f) : h.plain(grid, d, 1.0f), c.status)
                << c.columns << " " << c.code << " " << c.data_min;
            if (c.status != 0) {
                EXPECT_EQ(h.cell[0], -5);
            }
        }
    }
    GridDescriptor d(2, 2, 0.0f, 0.0f);
    d.rgr[9] = -1.0e32f;
    Histogram h;
    EXPECT_EQ(h.plain(grid, d, 1.0f), -1);
    EXPECT_EQ(d.rgr[13], -1.0e32f);  // the unusable data range is left in place
    EXPECT_EQ(h.plain(" ", d, 1.0f), -1);
}

}  // namespace
}  // namespace zoradid::testing
