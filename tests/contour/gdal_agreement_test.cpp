// On a rolling terrain the lines agree with those of GDAL's gdal_contour to within a cell,
// both ways: every point of ours lies near one of its lines, and every point of its lies
// near one of ours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "contour_fixture.hpp"

namespace zoradid::contour::testing {
namespace {

struct Segment {
    double x0, y0, x1, y1;
};

// Projects the point on the segment's line and clamps to the ends: for (0,0)-(10,0) and the point
// (13,4), t is 1.3, clamped to 1, and the distance is 5. A segment of zero length keeps t at 0,
// which avoids dividing by zero.
double distance(const Segment& s, double x, double y) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(s.x0 + t * dx - x, s.y0 + t * dy - y);
}

// Segments of one level, bucketed by cell of `size` for nearest-segment queries.
class Segments {
public:
    explicit Segments(double size) : size_(size) {}
    void add(const Segment& s) {
        const std::size_t k = all_.size();
        all_.push_back(s);
        // A segment is filed under the buckets of its two ends only, so it must be short against
        // the bucket size to be found from its middle. With both ends in one bucket it is listed
        // twice, which doesn't change a minimum.
        for (auto key : {key_of(s.x0, s.y0), key_of(s.x1, s.y1)}) buckets_[key].push_back(k);
    }
    // Searches the 5 by 5 buckets around the point. A segment no longer than a cell diagonal that
    // passes within one `size` has an end at most about 1.71 sizes away, so it is among them. With
    // nothing there the result is 1e300, which fails the caller's limit.
    double nearest(double x, double y) const {
        double best = 1e300;
        const auto [i, j] = key_of(x, y);
        for (int64_t a = i - 2; a <= i + 2; ++a)
            for (int64_t b = j - 2; b <= j + 2; ++b) {
                const auto it = buckets_.find({a, b});
                if (it == buckets_.end()) continue;
                for (const std::size_t k : it->second) best = std::min(best, distance(all_[k], x, y));
            }
        return best;
    }
    std::size_t size() const { return all_.size(); }

private:
    // Floor keeps buckets equally wide across zero: -0.5 goes to -1, where a plain cast would put
    // it in 0 together with 0.5.
    std::pair<int64_t, int64_t> key_of(double x, double y) const {
        return {static_cast<int64_t>(std::floor(x / size_)), static_cast<int64_t>(std::floor(y / size_))};
    }
    double size_;
    std::vector<Segment> all_;
    std::map<std::pair<int64_t, int64_t>, std::vector<std::size_t>> buckets_;
};

TEST(ContourAgreement, TerrainLinesLieWithinACellOfGdalContour) {
#if defined(_WIN32)
    GTEST_SKIP() << "gdal_contour is a Linux tool";
#else
    if (std::system("command -v gdal_contour >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdal_contour is not installed";
    TempDir dir;
    const Grid grid(160, 130, [](int32_t c, int32_t r) {
        const double x = c / 160.0, y = r / 130.0;
        return static_cast<float>(300 * std::sin(5.1 * x + 0.3) * std::cos(3.7 * y - 0.4) +
                                  120 * std::sin(13.0 * x * y) + 40 * std::cos(17.0 * x - 9.0 * y));
    });
    const std::vector<float> levels{-250.0f, -125.0f, -40.0f, 0.0f, 35.5f, 110.0f, 200.0f, 290.0f};
    const ContourFile ours = contour(dir, grid, levels);
    ASSERT_TRUE(ours.valid);

    // The same nodes as an ArcInfo ASCII grid, whose cell centres are our nodes.
    const std::string asc = dir.file("grid.asc");
    {
        // The enclosing block closes the stream, so the whole grid is on disk before gdal_contour
        // starts.
        std::ofstream out(asc);
        // Nine significant digits bring every float back exactly, so both programs contour the
        // same values.
        out.precision(9);
        // The header wants the outer corner of the corner cell, half a cell from its centre: 95
        // for a first node at 100.
        out << "ncols " << grid.columns << "\nnrows " << grid.rows << "\nxllcorner " << grid.x0 - grid.cell / 2
            << "\nyllcorner " << grid.y0 - grid.cell / 2 << "\ncellsize " << grid.cell << "\n";
        // at() is not const, so the values are read through a copy.
        Grid copy = grid;
        for (int32_t r = 1; r <= grid.rows; ++r) {
            for (int32_t c = 1; c <= grid.columns; ++c) out << copy.at(c, r) << ' ';
            out << '\n';
        }
    }
    std::string command = "gdal_contour -q -a elev -f CSV -lco GEOMETRY=AS_WKT -fl";
    for (const float v : levels) command += " " + std::to_string(v);
    const std::string csv = dir.file("gdal.csv");
    ASSERT_EQ(std::system((command + " " + asc + " " + csv + " >/dev/null 2>&1").c_str()), 0);

    // Their lines by level: "LINESTRING (x y,x y,...)",id,elev
    std::map<long, Segments> theirs;
    std::map<long, std::vector<std::pair<double, double>>> their_points;
    std::ifstream in(csv);
    std::string text;
    // Drops the line of column names.
    std::getline(in, text);
    while (std::getline(in, text)) {
        const auto open = text.find('('), close = text.find(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // The level is the last column, so searching from the end passes over the commas inside
        // the geometry.
        const double elev = std::stod(text.substr(text.rfind(',') + 1));
        // Tenths as an integer give both sides the same map key without comparing floats: 35.5
        // becomes 355 here and from our label alike. Levels must therefore differ by at least a
        // tenth.
        const long key = std::lround(elev * 10);
        std::stringstream coords(text.substr(open + 1, close - open - 1));
        std::vector<std::pair<double, double>> pts;
        std::string pair;
        while (std::getline(coords, pair, ',')) {
            std::stringstream p(pair);
            double x, y;
            p >> x >> y;
            pts.emplace_back(x, y);
        }
        // A level may come as several lines; the first creates its entry and later ones add to it.
        auto& segments = theirs.try_emplace(key, grid.cell).first->second;
        for (std::size_t k = 1; k < pts.size(); ++k)
            segments.add({pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second});
        their_points[key].insert(their_points[key].end(), pts.begin(), pts.end());
    }

    std::map<long, Segments> mine;
    std::size_t checked = 0;
    for (const Line& line : ours.lines) {
        const long key = std::lround(std::stod(line.label) * 10);
        // Stops the test on a level GDAL did not trace, before at() would throw.
        ASSERT_TRUE(theirs.count(key)) << line.label;
        auto& segments = mine.try_emplace(key, grid.cell).first->second;
        for (std::size_t k = 0; k < line.points.size(); ++k) {
            const auto& p = line.points[k];
            EXPECT_LE(theirs.at(key).nearest(p[0], p[1]), grid.cell) << line.label;
            ++checked;
            // Our own segments are gathered in the same pass, for the opposite check below.
            if (k > 0) segments.add({line.points[k - 1][0], line.points[k - 1][1], p[0], p[1]});
        }
    }
    // Guards against passing on an output with few or no points to compare.
    EXPECT_GT(checked, 2000u);
    // The reverse direction catches lines missing from our output, which the loop above cannot
    // notice.
    for (const auto& [key, pts] : their_points) {
        ASSERT_TRUE(mine.count(key)) << key;
        for (const auto& [x, y] : pts) EXPECT_LE(mine.at(key).nearest(x, y), grid.cell) << key;
    }
#endif
}

}  // namespace
}  // namespace zoradid::contour::testing
