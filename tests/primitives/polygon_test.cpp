// The polygon kit through its exports: coefficient tables, point tests, distance, clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "support/time_limit.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

constexpr bool T = true;
constexpr bool F = false;

struct Point {
    double x, y;
};

// A polygon prepared through CNVPOL8 (or CNVPOL, with the vertices in single precision).
struct Polygon {
    std::vector<Point> vertices;
    std::vector<double> table;
    int32_t ncorn = 0;
    double eps = 0.001;

    Polygon(std::vector<Point> points, double tolerance = 0.001, bool complement = false, bool single = false)
        : vertices(std::move(points)), table(5 * (vertices.size() + 1), -99.0), eps(tolerance) {
        ncorn = static_cast<int32_t>(vertices.size()) * (complement ? -1 : 1);
        if (single) {
            std::vector<float> x, y;
            for (const auto& p : vertices) {
                x.push_back(static_cast<float>(p.x));
                y.push_back(static_cast<float>(p.y));
            }
            const float e = static_cast<float>(eps);
            CNVPOL(&ncorn, table.data(), x.data(), y.data(), &e);
        } else {
            std::vector<double> x, y;
            for (const auto& p : vertices) {
                x.push_back(p.x);
                y.push_back(p.y);
            }
            CNVPOL8(&ncorn, table.data(), x.data(), y.data(), &eps);
        }
    }
    double at(int row, int column) const { return table[5 * (column - 1) + row - 1]; }
    bool inside(double s, double t) const { return INPOLY8(&s, &t, &ncorn, table.data(), &eps) == -1; }
    bool inside_single(float s, float t) const {
        const float e = static_cast<float>(eps);
        return INPOLY(&s, &t, &ncorn, table.data(), &e) == -1;
    }
    bool on(double s, double t) const { return ONPOLY8(&s, &t, &ncorn, table.data(), &eps) == -1; }
    double distance(double s, double t) const { return DSTPOLY8(&ncorn, table.data(), &s, &t); }
};

// Independent truths: even-odd ray casting on the vertices, and the distance to the nearest
// edge segment.
bool truly_inside(const std::vector<Point>& v, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) in = !in;
    }
    return in;
}

double segment_distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

double boundary_distance(const std::vector<Point>& v, Point p) {
    double d = INFINITY;
    for (std::size_t i = 0; i < v.size(); ++i) d = std::min(d, segment_distance(p, v[i], v[(i + 1) % v.size()]));
    return d;
}

const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// --- coefficient table ---

TEST(PolygonTable, SquareWithItsFirstVertexRepeated) {
    const Polygon p({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(p.ncorn, 4);
    EXPECT_EQ((std::array<double, 4>{p.at(1, 5), p.at(2, 5), p.at(3, 5), p.at(4, 5)}),
              (std::array<double, 4>{0, 10, 0, 10}));
    // Bottom and top edges are level: a = 0, b = 1, c = -height, x-range.
    EXPECT_EQ((std::array<double, 5>{p.at(1, 1), p.at(2, 1), p.at(3, 1), p.at(4, 1), p.at(5, 1)}),
              (std::array<double, 5>{0, 1, 0, 0, 10}));
    EXPECT_EQ((std::array<double, 5>{p.at(1, 3), p.at(2, 3), p.at(3, 3), p.at(4, 3), p.at(5, 3)}),
              (std::array<double, 5>{0, 1, -10, 0, 10}));
    // The right edge, upwards: normal (1, 0) to its right, line x - 10 = 0, y-range.
    EXPECT_EQ((std::array<double, 5>{p.at(1, 2), p.at(2, 2), p.at(3, 2), p.at(4, 2), p.at(5, 2)}),
              (std::array<double, 5>{1, 0, -10, 0, 10}));
}

TEST(PolygonTable, SingleAndDoubleVerticesGiveTheSameTable) {
    const std::vector<Point> v{{0.5, 0.25}, {12.75, -3}, {20, 8.5}, {4, 16}, {-2, 7.125}};
    const Polygon single(v, 0.001, false, true);
    const Polygon twin(v, 0.001, false, false);
    EXPECT_EQ(single.ncorn, twin.ncorn);
    EXPECT_EQ(single.table, twin.table);
}

TEST(PolygonTable, DegeneratePolygonsHoldNoPoint) {
    for (const auto& v :
         {std::vector<Point>{{0, 0}, {5, 5}, {5, 5}}, std::vector<Point>{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}) {
        Polygon p(v);
        EXPECT_EQ(p.ncorn, 0);
        EXPECT_FALSE(p.inside(5, 5));
        EXPECT_FALSE(p.on(0, 0));
        EXPECT_EQ(p.distance(3, 3), 0.0);
    }
    // A count of 0 does not read the table at all.
    int32_t zero = 0;
    double s = 1, t = 1, eps = 1;
    EXPECT_EQ(INPOLY8(&s, &t, &zero, nullptr, &eps), 0);
    EXPECT_EQ(DSTPOLY8(&zero, nullptr, &s, &t), 0.0);
    int32_t npts = -5;
    POLLIN8(&zero, nullptr, &eps, &s, &t, &t, &s, &npts, nullptr, nullptr);
    EXPECT_EQ(npts, 0);
}

TEST(PolygonTable, Logtst) {
    for (int32_t i : {0, 1, 1000}) EXPECT_EQ(LOGTST(&i), -1);
    for (int32_t i : {-1, -1000}) EXPECT_EQ(LOGTST(&i), 0);
}

// --- point tests ---

TEST(PointTests, SquareInBothSensesAndAsComplement) {
    struct Case {
        double s, t;
        bool ccw, cw, complement;
    } cases[] = {
        {5, 5, T, T, F},       {5, 0, T, T, F},        // on the boundary band: inside
        {5, 10.0005, F, F, T}, {10.0005, 5, T, F, F},  // in the box margin
        {-0.0005, 5, T, F, F}, {50, 50, F, F, T},      // far outside
        {10, 10, T, T, F},     {0.0009, 3, T, T, F},
    };
    const Polygon ccw(square);
    const Polygon cw({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    const Polygon complement(square, 0.001, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s << ", " << c.t);
        EXPECT_EQ(ccw.inside(c.s, c.t), c.ccw);
        EXPECT_EQ(cw.inside(c.s, c.t), c.cw);
        EXPECT_EQ(complement.inside(c.s, c.t), c.complement);
    }
}

TEST(PointTests, VertexAtThePointsHeightCountsOnce) {
    const Polygon triangle({{0, 0}, {4, 1}, {0, 2}});
    EXPECT_TRUE(triangle.inside(1, 1));
    EXPECT_TRUE(triangle.inside(3.9, 1));
    EXPECT_FALSE(triangle.inside(4.5, 1));
}

TEST(PointTests, SelfOverlapIsInsideByTheWindingRule) {
    // A five-pointed star drawn in one stroke: its centre is enclosed twice.
    std::vector<Point> star;
    for (int k = 0; k < 5; ++k) {
        const double a = std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        star.push_back({10 * std::cos(a), 10 * std::sin(a)});
    }
    const Polygon p(star);
    EXPECT_TRUE(p.inside(0, 0));
    EXPECT_TRUE(p.inside(0, 7));   // a point of the star, enclosed once
    EXPECT_FALSE(p.inside(9, 9));  // between the points
}

TEST(PointTests, NearlyLevelEdgeKeepsItsOwnLine) {
    // The first edge rises 0.5 over 100: its sine is below EPS, but it is not level.
    const Polygon p({{0, 0}, {100, 0.5}, {100, 10}, {0, 10}}, 0.01);
    EXPECT_NE(p.at(1, 1), 0.0);
    EXPECT_TRUE(p.inside(50, 0.3));
    EXPECT_TRUE(p.inside(50, 0.6));
    EXPECT_FALSE(p.inside(50, 0.2));
    EXPECT_TRUE(p.inside(50, 0.25));  // on the edge
    const Polygon single({{0, 0}, {100, 0.5}, {100, 10}, {0, 10}}, 0.01, false, true);
    EXPECT_TRUE(single.inside_single(50.0f, 0.3f));
    EXPECT_FALSE(single.inside_single(50.0f, 0.2f));
}

TEST(PointTests, NearlyLevelEdgesAtMapCoordinates) {
    // A field with a gently sloping southern edge, in metres of a projected grid.
    const std::vector<Point> v{
        {500000, 7000000}, {504000, 7000012}, {504000, 7003000}, {502000, 7002990}, {500000, 7003000}};
    const double eps = 0.01;
    const Polygon p(v, eps);
    const Polygon as_single(v, eps, false, true);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(499990, 504010), dy(-30, 30);
    int tested = 0;
    for (int i = 0; i < 4000; ++i) {
        const Point q{x(random), (i % 2 ? 7000006 : 7002995) + dy(random)};
        if (boundary_distance(v, q) <= 2 * eps) continue;
        ++tested;
        ASSERT_EQ(p.inside(q.x, q.y), truly_inside(v, q.x, q.y)) << q.x << ", " << q.y;
    }
    EXPECT_GT(tested, 3900);
    // The single-precision test on float coordinates (spaced 0.5 m here) near the edge.
    EXPECT_TRUE(as_single.inside_single(502000.0f, 7000010.0f));
    EXPECT_FALSE(as_single.inside_single(502000.0f, 7000003.0f));
}

TEST(PointTests, LevelEdgeThatRisesWithinEpsIsCountedJustAboveIt) {
    // The bottom-left edge rises 0.005 (within EPS = 0.01) and is level; the right arm reaches
    // below it, so a point of that arm at the edge's height meets an odd count.
    const std::vector<Point> v{{0, 0}, {10, 0.005}, {10, 5}, {20, 5}, {20, -5}, {30, -5}, {30, 10}, {0, 10}};
    const Polygon p(v, 0.01);
    EXPECT_EQ(p.at(1, 1), 0.0);
    EXPECT_EQ(p.at(3, 1), 0.0);  // its own height
    EXPECT_TRUE(p.inside(25, 0.003));
    EXPECT_FALSE(p.inside(15, 0.003));
    EXPECT_TRUE(p.inside(5, 0.003));  // on the level edge
    EXPECT_FALSE(p.inside(5, -0.02));
}

TEST(PointTests, BoundaryBandRunsAcrossEachEdgesLine) {
    const Polygon p({{0, 0}, {10, 1}, {10, 10}, {0, 10}}, 0.05);
    // Beyond the end of the first edge's segment but within its y-range and its line's band.
    const double y_on_line = 0.0;  // the line through (0,0) and (10,1) at x = 0
    EXPECT_TRUE(p.on(0.0, y_on_line + 0.04));
    // Within EPS of a vertex but outside the strict box: not on the boundary.
    EXPECT_FALSE(p.on(-0.01, -0.01));
    EXPECT_FALSE(p.on(5, 5));
    EXPECT_TRUE(p.on(10, 5));
}

// --- distance ---

TEST(Distance, ToTheNearestEdgeOrCorner) {
    const Polygon p(square);
    struct Case {
        double s, t, d;
    } cases[] = {{5, 5, 5}, {15, 5, 5}, {13, 14, 5}, {5, -3, 3}, {-3, -4, 5}, {10, 10, 0}, {2, 9, 1}};
    for (const auto& c : cases) EXPECT_NEAR(p.distance(c.s, c.t), c.d, 1e-12) << c.s << ", " << c.t;
    const int32_t n = p.ncorn;
    const float s = 13, t = 14;
    EXPECT_FLOAT_EQ(DSTPOLY(&n, p.table.data(), &s, &t), 5.0f);
}

TEST(Distance, MatchesTheSegmentDistanceOnAConcavePolygon) {
    const std::vector<Point> v{{0, 0}, {9, 0}, {9, 9}, {5, 9}, {5, 1}, {4, 1}, {4, 4}, {0, 4.2}};
    const Polygon p(v);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> c(-5, 14);
    for (int i = 0; i < 500; ++i) {
        const Point q{c(random), c(random)};
        ASSERT_NEAR(p.distance(q.x, q.y), boundary_distance(v, q), 1e-9) << q.x << ", " << q.y;
    }
}

// --- clipping ---

struct Pieces {
    int32_t npts = -1;
    std::vector<double> s, t;
};

Pieces clip(const Polygon& p, double s0, double t0, double s1, double t1, double eps = 0.001) {
    Pieces out;
    const std::size_t room = std::abs(p.ncorn) + 2;
    out.s.assign(room + 4, 777);
    out.t.assign(room + 4, 777);
    POLLIN8(&p.ncorn, p.table.data(), &eps, &s0, &t0, &s1, &t1, &out.npts, out.s.data(), out.t.data());
    for (std::size_t i = room; i < room + 4; ++i) EXPECT_EQ(out.s[i], 777) << "written beyond the room";
    return out;
}

std::vector<std::array<double, 4>> pieces_of(const Pieces& p) {
    std::vector<std::array<double, 4>> out;
    for (int i = 0; i + 1 < p.npts; i += 2) out.push_back({p.s[i], p.t[i], p.s[i + 1], p.t[i + 1]});
    return out;
}

void expect_pieces(const Pieces& got, const std::vector<std::array<double, 4>>& want) {
    ASSERT_EQ(got.npts, static_cast<int32_t>(2 * want.size()));
    const auto pieces = pieces_of(got);
    for (std::size_t i = 0; i < want.size(); ++i)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(pieces[i][k], want[i][k], 1e-9) << "piece " << i;
}

TEST(Clipping, SegmentsThroughTheSquare) {
    const Polygon p(square);
    const Polygon complement(square, 0.001, true);
    expect_pieces(clip(p, -5, 5, 15, 5), {{0, 5, 10, 5}});
    expect_pieces(clip(p, 5, 5, 15, 5), {{5, 5, 10, 5}});
    expect_pieces(clip(p, 2, 2, 8, 8), {{2, 2, 8, 8}});
    expect_pieces(clip(p, -5, -5, 15, 15), {{0, 0, 10, 10}});  // through two corners
    expect_pieces(clip(p, -5, 5, 5, -5), {{0, 0, 0, 0}});      // touching a corner from outside
    expect_pieces(clip(p, -5, 0, 15, 0), {{0, 0, 10, 0}});     // along the bottom edge
    expect_pieces(clip(complement, -5, 5, 15, 5), {{-5, 5, 0, 5}, {10, 5, 15, 5}});
    expect_pieces(clip(p, 1, 1, 1.0005, 1), {});  // shorter than EPS
    expect_pieces(clip(p, 11, -5, 20, 20), {});   // beside the box
}

TEST(Clipping, ComplementKeepsASegmentBesideTheBox) {
    const Polygon complement(square, 0.001, true);
    expect_pieces(clip(complement, 11, -5, 20, 20), {{11, -5, 20, 20}});
    expect_pieces(clip(complement, -3, -1, -1, -3), {{-3, -1, -1, -3}});
}

TEST(Clipping, LeavingThroughAVertexAndEnteringAgain) {
    // Two lobes joined along the bottom: the diagonal leaves the left lobe at its corner (4, 4)
    // and enters the right lobe through its left side at (5, 5).
    const Polygon p({{0, 0}, {9, 0}, {9, 9}, {5, 9}, {5, 1}, {4, 1}, {4, 4}, {0, 4}});
    expect_pieces(clip(p, 2, 2, 8, 8), {{2, 2, 4, 4}, {5, 5, 8, 8}});
    expect_pieces(clip(p, 8, 8, 2, 2), {{8, 8, 5, 5}, {4, 4, 2, 2}});
}

// Checks the pieces against ray casting at points along the segment: a point farther than
// 2 EPS from the boundary is covered by a piece exactly when it is inside.
template <class Real>
void expect_true_pieces(const std::vector<Point>& vertices, Point a, Point b, double eps, int32_t npts,
                        const std::vector<Real>& s, const std::vector<Real>& t, int32_t edges) {
    ASSERT_EQ(npts % 2, 0);
    ASSERT_LE(npts, std::abs(edges) + 2);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    std::vector<std::array<double, 2>> covered;  // distances from the start
    double last = -1;
    for (int i = 0; i + 1 < npts; i += 2) {
        const double from = std::hypot(s[i] - a.x, t[i] - a.y);
        const double to = std::hypot(s[i + 1] - a.x, t[i + 1] - a.y);
        EXPECT_GE(from, last - 1e-6 * length) << "pieces in order from the start";
        EXPECT_GE(to, from - 1e-6 * length);
        last = to;
        covered.push_back({from, to});
    }
    for (int k = 0; k <= 400; ++k) {
        const double u = k / 400.0;
        const Point q{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
        if (boundary_distance(vertices, q) <= 2 * eps) continue;
        const double at = u * length;
        bool in_piece = false;
        for (const auto& c : covered) in_piece = in_piece || (c[0] <= at && at <= c[1]);
        ASSERT_EQ(in_piece, truly_inside(vertices, q.x, q.y))
            << "at " << q.x << ", " << q.y << " of " << a.x << "," << a.y << " - " << b.x << "," << b.y;
    }
}

void expect_true_pieces(const Polygon& p, Point a, Point b) {
    const Pieces got = clip(p, a.x, a.y, b.x, b.y, p.eps);
    expect_true_pieces(p.vertices, a, b, p.eps, got.npts, got.s, got.t, p.ncorn);
}

TEST(Clipping, PiecesOfRandomSegmentsLieInsideAndCoverTheInside) {
    const Polygon lobes({{0, 0}, {9, 0}, {9, 9}, {5, 9}, {5, 1}, {4, 1}, {4, 4}, {0, 4}});
    std::vector<Point> star;
    for (int k = 0; k < 14; ++k) {
        const double r = k % 2 ? 3.0 : 10.0;
        star.push_back({r * std::cos(k * std::numbers::pi / 7), r * std::sin(k * std::numbers::pi / 7)});
    }
    const Polygon spiky(star);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> c(-12, 12);
    for (const Polygon* p : {&lobes, &spiky})
        for (int i = 0; i < 400; ++i) expect_true_pieces(*p, {c(random), c(random)}, {c(random), c(random)});
}

TEST(Clipping, AxisParallelSegmentsKeepEveryCrossing) {
    // Edges of every slope at map coordinates, where the constant coordinate of an
    // axis-parallel segment does not survive the intersection formula exactly.
    std::vector<Point> v;
    for (int k = 0; k < 11; ++k) {
        const double r = k % 2 ? 800.0 : 2000.0;
        v.push_back({512345.678 + r * std::cos(k * 2 * std::numbers::pi / 11 + 0.1),
                     7012345.123 + r * std::sin(k * 2 * std::numbers::pi / 11 + 0.1)});
    }
    const Polygon p(v, 0.001);
    for (int i = 0; i < 200; ++i) {
        const double x = 510300.0 + i * 20.3731;
        const double y = 7010300.0 + i * 20.4417;
        expect_true_pieces(p, {x, 7009000.0}, {x, 7015000.0});
        expect_true_pieces(p, {509000.0, y}, {516000.0, y});
    }
    // The single-precision routine on a small polygon with the same kind of edges.
    std::vector<float> xs, ys;
    for (int k = 0; k < 11; ++k) {
        const double r = k % 2 ? 3.0 : 7.0;
        xs.push_back(static_cast<float>(r * std::cos(k * 2 * std::numbers::pi / 11 + 0.1)));
        ys.push_back(static_cast<float>(r * std::sin(k * 2 * std::numbers::pi / 11 + 0.1)));
    }
    std::vector<Point> vs;
    for (int k = 0; k < 11; ++k) vs.push_back({xs[k], ys[k]});
    std::vector<double> table(5 * 12);
    int32_t n = 11;
    const float eps = 1e-4f;
    CNVPOL(&n, table.data(), xs.data(), ys.data(), &eps);
    for (int i = 0; i < 200; ++i) {
        const float x = -7.0f + static_cast<float>(i) * 0.0703f;
        const float y0 = -9.0f, y1 = 9.0f;
        std::vector<float> s(13), t(13);
        int32_t npts = -1;
        POLLIN(&n, table.data(), &eps, &x, &y0, &x, &y1, &npts, s.data(), t.data());
        expect_true_pieces(vs, {x, y0}, {x, y1}, 1e-4, npts, s, t, n);
        POLLIN(&n, table.data(), &eps, &y0, &x, &y1, &x, &npts, s.data(), t.data());
        expect_true_pieces(vs, {y0, x}, {y1, x}, 1e-4, npts, s, t, n);
    }
}

// Tables that no polygon gives, of 65536 edges: edges of no length with a negative EPS, and
// entries that are not numbers, whose crossings lie nowhere; one edge many times, whose equal
// crossings are ordered and tested like few. Each call returns at once.
TEST(Clipping, HostileTablesOfManyEdgesEndAtOnce) {
    constexpr int32_t n = 65536;
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::array<double, 5> edge;
        double eps;
        int32_t npts;
    };
    const Case cases[] = {
        {"edges of no length, EPS below 0", {0, 0, 0, 0, 0}, -1.0, 0},
        {"entries not a number", {nan, nan, nan, nan, nan}, 0.001, 0},
        {"one edge 65536 times", {1, 0, 0, -10, 10}, 0.001, 2},
    };
    for (const Case& c : cases) {
        std::vector<double> table(5 * (n + 1));
        for (int32_t k = 0; k < n; ++k) std::copy(c.edge.begin(), c.edge.end(), table.begin() + 5 * k);
        std::copy_n(std::array<double, 4>{-10, 10, -10, 10}.begin(), 4, table.begin() + 5 * n);
        std::vector<double> s(n + 2), t(n + 2);
        const double s0 = -5, t0 = 0.5, s1 = 5, t1 = 0.7;
        const int32_t npts = within_seconds(1.0, c.what, [&] {
            int32_t got = -1;
            POLLIN8(&n, table.data(), &c.eps, &s0, &t0, &s1, &t1, &got, s.data(), t.data());
            return got;
        });
        ASSERT_EQ(npts, c.npts) << c.what;
        std::vector<float> sf(n + 2), tf(n + 2);
        const float eps = static_cast<float>(c.eps), a0 = -5, b0 = 0.5f, a1 = 5, b1 = 0.7f;
        const int32_t npts_single = within_seconds(1.0, c.what, [&] {
            int32_t got = -1;
            POLLIN(&n, table.data(), &eps, &a0, &b0, &a1, &b1, &got, sf.data(), tf.data());
            return got;
        });
        ASSERT_EQ(npts_single, c.npts) << c.what;
        if (c.npts == 2) {  // inside on both sides of the edge: the whole segment
            EXPECT_EQ((std::array<double, 4>{s[0], t[0], s[1], t[1]}), (std::array<double, 4>{s0, t0, s1, t1}));
            EXPECT_EQ((std::array<float, 4>{sf[0], tf[0], sf[1], tf[1]}), (std::array<float, 4>{a0, b0, a1, b1}));
        }
    }
}

}  // namespace
}  // namespace zoradid::testing
