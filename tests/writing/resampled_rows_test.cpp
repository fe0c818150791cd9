// The resampling route of the row generator: biquadratic where the 3x3 neighbourhood is
// complete, planar and linear fallbacks around missing nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "export_fixture.hpp"
#include "platform/file.hpp"
#include "writing/resampled_rows.hpp"

namespace zoradid::testing {
namespace {

constexpr int32_t n = 9;
constexpr double origin = 100.0;  // x of column 1 and y of the southern row

// A 9 x 9 grid of unit cells written from f, with null at the nodes where hole is true. The slot
// carries the handle of the file member, so the fixture must outlive the reads made through it.
struct Fixture {
    TempDir dir;
    NativeGrid grid;
    std::optional<platform::File> file;
    writing::GridSlot slot;

    explicit Fixture(
        const std::function<float(double, double)>& f,
        const std::function<bool(int32_t, int32_t)>& hole = [](int32_t, int32_t) { return false; }) {
        grid = make_native_grid(dir, "g.grd", n, n, 100.0f, 100.0f, 1.0f, [&](int32_t i, int32_t j) {
            if (hole(i, j)) return null_value;
            // Columns count from the west but rows from the north: j = 1 is y = 108 and j = 9 is y
            // = 100.
            return static_cast<float>(f(origin + (i - 1), origin + (n - j)));
        });
        // The file can only be opened once the grid is written, hence the optional filled in the
        // body.
        file = platform::File::open(grid.name);
        slot.used = true;
        slot.grid = file->handle();
        slot.descriptor = grid.descriptor;
    }
};

double plane(double x, double y) { return 2.0 * x - 3.0 * y + 5.0; }

TEST(ResampledRows, NodesOnInputNodesTakeTheirValues) {
    Fixture f(plane, [](int32_t i, int32_t j) { return i == 5 && j == 5; });
    writing::ResampledRows rows(f.slot);
    std::vector<float> out(n);
    for (int32_t j = 1; j <= n; ++j) {
        const float y = 100.0f + static_cast<float>(n - j);
        // The fourth argument is what a cell without value receives. Here it is -1, which the
        // plane cannot produce: its nodes run from -119 to -79.
        rows.row(y, 100.0f, 1.0f, -1.0f, out);
        for (int32_t i = 1; i <= n; ++i) {
            const float expected = i == 5 && j == 5 ? -1.0f : static_cast<float>(plane(origin + (i - 1), y));
            EXPECT_EQ(out[static_cast<std::size_t>(i - 1)], expected) << i << "," << j;
        }
    }
}

// Whichever fallback a hole causes, a plane must come back as the same plane; cells may be null
// but not wrong.
TEST(ResampledRows, PlanesAreKeptAroundMissingNodes) {
    const auto hole = [](int32_t i, int32_t j) { return (i + 2 * j) % 7 == 0 || (i == 2 && j > 5); };
    Fixture f(plane, hole);
    writing::ResampledRows rows(f.slot);
    std::vector<float> out(30);
    int valued = 0;
    // Rows and columns start and end about half a cell outside the nodes, so the edges are sampled
    // too.
    for (float y = 99.6f; y <= 108.4f; y += 0.29f) {
        rows.row(y, 99.55f, 0.31f, null_value, out);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == null_value) continue;
            ++valued;
            const double x = static_cast<double>(99.55f + static_cast<float>(i) * 0.31f);
            // Within the 0.01-cell snapping and single-precision rounding.
            EXPECT_NEAR(out[i], plane(x, y), 0.06) << x << "," << y;
        }
    }
    // Null cells are skipped above, so this keeps the test from passing on an empty result; 31
    // rows of 30 cells are asked for.
    EXPECT_GT(valued, 500);
}

TEST(ResampledRows, CompleteNeighbourhoodsAreBiquadratic) {
    const auto quadratic = [](double x, double y) {
        const double u = x - origin, v = y - origin;
        return 0.5 * u * u - 0.25 * v * v + u - 2 * v + 3;
    };
    Fixture f(quadratic);
    writing::ResampledRows rows(f.slot);
    std::vector<float> out(5);
    // The samples run from x = 102.2 to 106.88, nearest to columns 3 to 8 and row 6, so no
    // neighbourhood crosses the edge of the grid.
    rows.row(103.3f, 102.2f, 1.17f, null_value, out);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i],
                    quadratic(static_cast<double>(102.2f + static_cast<float>(i) * 1.17f), static_cast<double>(103.3f)),
                    1e-3)
            << i;
    }
}

TEST(ResampledRows, TheWindowIsLoadedOncePerCentreRow) {
    Fixture f(plane);
    writing::ResampledRows rows(f.slot);
    std::vector<float> out(3);
    rows.row(110.0f, 100.0f, 1.0f, null_value, out);  // north of the grid
    EXPECT_EQ(out, std::vector<float>(3, null_value));
    EXPECT_EQ(rows.rows_read(), 0);
    EXPECT_EQ(rows.centre_row(), -999);
    // Both 104.1 and 103.9 are nearest to y = 104, which is row 9 - 4 = 5, so the second call
    // reuses rows 4 to 6.
    rows.row(104.1f, 100.0f, 1.0f, null_value, out);
    rows.row(103.9f, 100.0f, 1.0f, null_value, out);
    EXPECT_EQ(rows.rows_read(), 3);
    EXPECT_EQ(rows.centre_row(), 5);
    // Here y = 103 is nearest, row 6. Rows 5 and 6 were already loaded, yet the count rises by
    // three, not one.
    rows.row(103.4f, 100.0f, 1.0f, null_value, out);  // the next row: all three read again
    EXPECT_EQ(rows.rows_read(), 6);
}

TEST(ResampledRows, TooFewOrCollinearNeighboursGiveNull) {
    // Only a vertical line of nodes in column 5.
    Fixture f(plane, [](int32_t i, int32_t) { return i != 5; });
    writing::ResampledRows rows(f.slot);
    std::vector<float> out(1);
    // This cell lies exactly on a node worth -99, and still the result is null: a valued centre is
    // not enough without neighbours that span a plane.
    rows.row(104.0f, 104.0f, 1.0f, null_value, out);
    EXPECT_EQ(out[0], null_value);  // N, C, S on one line
    rows.row(104.0f, 103.0f, 1.0f, null_value, out);
    EXPECT_EQ(out[0], null_value);  // no centre node
}

}  // namespace
}  // namespace zoradid::testing
