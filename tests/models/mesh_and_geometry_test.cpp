// The trapezoid mesh routines and the oblique-section geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model_fixture.hpp"
#include "models/oblique_section.hpp"

namespace zoradid::testing {
namespace {

// A mesh of unit squares, 4 x 4 cells from (0, 0), not turned.
struct SquareMesh : TestMesh {
    SquareMesh() : TestMesh(grid(), 0.0) {}
    static TestModel& grid() {
        static TestModel model(4, 4, 1, 0, 1, 0, 1, 0, 1);
        return model;
    }
    int32_t inside(double s, double t, int32_t ix, int32_t iy) {
        return INTRAPEZOID(&s, &t, &ix, &iy, &MX, &MY, xrange.data(), yrange.data(), nodes.data(), coeff.data(), &srot,
                           &crot, &eps);
    }
    std::pair<int32_t, int32_t> find(double s, double t, int32_t ix, int32_t iy) {
        FINDTRAPEZOID(&s, &t, &ix, &iy, &MX, &MY, xrange.data(), yrange.data(), nodes.data(), coeff.data(), &srot,
                      &crot, &eps);
        return {ix, iy};
    }
    double& node(int32_t i, int32_t j, int32_t plane) {
        return nodes[static_cast<std::size_t>(i - 1) + 5 * static_cast<std::size_t>(j - 1) +
                     25 * static_cast<std::size_t>(plane - 1)];
    }
    double line(int32_t i, int32_t j, int32_t edge, int32_t term) const {
        return coeff[static_cast<std::size_t>(i - 1) + 5 * static_cast<std::size_t>(j - 1) +
                     25 * static_cast<std::size_t>(edge - 1 + 2 * (term - 1))];
    }
};

TEST(TrapezoidMesh, FindsCellsWithTheCachedOneFirst) {
    SquareMesh mesh;
    EXPECT_EQ(mesh.find(2.5, 1.5, 0, 0), std::make_pair(3, 2));  // builds the table
    EXPECT_GT(mesh.eps, 0.0);
    EXPECT_EQ(mesh.line(1, 1, 2, 1), 1.0);  // the column edge (1, 1) points up: inside to its right
    // A point on the edge shared by cells (2, 3) and (3, 3).
    EXPECT_EQ(mesh.find(2.0, 2.5, 0, 0), std::make_pair(2, 3));
    EXPECT_EQ(mesh.find(2.0, 2.5, 3, 3), std::make_pair(3, 3));
    // From a cached cell far away, and from one beyond the mesh.
    EXPECT_EQ(mesh.find(0.5, 3.5, 4, 1), std::make_pair(1, 4));
    EXPECT_EQ(mesh.find(0.5, 3.5, 9, 9), std::make_pair(1, 4));
    // The ends of the ranges are inside; beyond them one index alone becomes -1.
    EXPECT_EQ(mesh.find(0.0, 0.5, 0, 0), std::make_pair(1, 1));
    EXPECT_EQ(mesh.find(-0.5, 0.5, 2, 2), std::make_pair(-1, 2));
    EXPECT_EQ(mesh.find(0.5, 4.5, 2, 2), std::make_pair(2, -1));
}

TEST(TrapezoidMesh, InsideTest) {
    SquareMesh mesh;
    double eps = 0.0;
    CNVTRAPEZOID(&mesh.MX, &mesh.MY, mesh.nodes.data(), mesh.coeff.data(), &eps);
    mesh.eps = 0.0;
    EXPECT_EQ(mesh.inside(1.0, 1.5, 1, 2), -1);  // on an edge with EPS 0
    EXPECT_EQ(mesh.inside(1.5, 1.5, 1, 2), 0);
    EXPECT_EQ(mesh.inside(0.5, 0.5, 0, 1), 0);  // a cell outside the mesh
    EXPECT_EQ(mesh.inside(0.5, 0.5, 5, 1), 0);
}

TEST(TrapezoidMesh, ClockwiseCellsHoldNothing) {
    SquareMesh mesh;
    for (int32_t j = 1; j <= 5; ++j)
        for (int32_t i = 1; i <= 5; ++i) mesh.node(i, j, 2) = -(j - 1.0);
    for (std::size_t j = 0; j < 5; ++j) {
        mesh.yrange[j + 10] = -4.0;
        mesh.yrange[j + 15] = 0.0;
    }
    EXPECT_EQ(mesh.find(1.5, -1.5, 0, 0), std::make_pair(-1, -1));
}

TEST(TrapezoidMesh, ToleranceAndEdgesOfNoLength) {
    struct Case {
        double corner;
        double low, high;
    };
    const Case cases[] = {{1000, 1e-14, 1e-12},
                          {1e6, 1e-11, 1e-9},
                          {1e20, 1000, 1000},
                          {0, std::numeric_limits<double>::denorm_min(), 1e-322}};
    for (const Case& c : cases) {
        SquareMesh mesh;
        mesh.node(1, 1, 1) = mesh.node(1, 1, 2) = 0;
        mesh.node(5, 5, 1) = c.corner;
        mesh.node(5, 5, 2) = 0;
        CNVTRAPEZOID(&mesh.MX, &mesh.MY, mesh.nodes.data(), mesh.coeff.data(), &mesh.eps);
        EXPECT_GE(mesh.eps, c.low) << c.corner;
        EXPECT_LE(mesh.eps, c.high) << c.corner;
    }
    // Coincident nodes (1, 1) and (2, 1): that row edge has no line, and its entries keep what
    // the caller's table held; every other edge gets its line.
    SquareMesh mesh;
    for (double& v : mesh.coeff) v = 7.0;
    mesh.node(2, 1, 1) = 0.0;
    CNVTRAPEZOID(&mesh.MX, &mesh.MY, mesh.nodes.data(), mesh.coeff.data(), &mesh.eps);
    for (int32_t term = 1; term <= 3; ++term) EXPECT_EQ(mesh.line(1, 1, 1, term), 7.0);
    EXPECT_EQ(mesh.line(2, 1, 1, 1), 0.0);  // row edge (2, 1) runs east: a = 0, b = -1, c = 0
    EXPECT_EQ(mesh.line(2, 1, 1, 2), -1.0);
    EXPECT_EQ(mesh.line(1, 1, 2, 1), 1.0);
    EXPECT_EQ(mesh.find(0.5, 1.5, 0, 0), std::make_pair(1, 2));
}

// A mesh section whose first mesh cell has a bottom edge of no length: the fractions over it
// are 0, so the node is carried to the corner of the model cell rather than to no number.
TEST(TrapezoidMesh, SectionOverAnEdgeOfNoLength) {
    TestModel model(4, 4, 2, 0, 1, 0, 1, 0, 1);
    model.fill([](double x, double y, double) { return 10 * x + y; });
    model.topography([](double, double) { return 0.0; });
    TestMesh mesh(model, 0.0);
    mesh.nodes[1] = 0.0;                    // node (2, 1) onto node (1, 1)
    for (double& v : mesh.coeff) v = -7.0;  // what that edge keeps: it holds no line
    SectionCall call(model);
    call.ITRAP = 1;
    call.mesh = &mesh;
    call.ISECT = 2;
    call.IZPOS = 1;
    call.ISMTH = 1;
    call.NX = 1;
    call.NY = 1;
    call.XMIN = 0.2f;
    call.XCELL = 0.2f;
    call.YMAX = 0.6f;
    call.YCELL = 0.2f;
    EXPECT_EQ(call.run(), 99);
    EXPECT_EQ(call.IXPOS, 1);
    EXPECT_EQ(call.IYPOS, 1);
    EXPECT_NEAR(call.node(1, 1), 0.0, 1e-4);  // the field extrapolated to the corner (0, 0)
}

TEST(ObliqueGeometry, RoundTripAndIdentity) {
    models::ObliquePlane plane;
    plane.start = {100, 200, 50};
    const double a = 0.7, b = -0.4;
    plane.direction = {40, 0, std::sin(a), std::sin(b), std::cos(a), std::cos(b)};
    models::Point3 p{130, 170, 20};
    models::TRANSFORM_OBLIQUE_COORD_POINT(1, p, plane);
    for (const int32_t back : {0, 2, -1}) {
        models::Point3 q = p;
        models::TRANSFORM_OBLIQUE_COORD_POINT(back, q, plane);
        EXPECT_NEAR(q.x, 130, 1e-9);
        EXPECT_NEAR(q.y, 170, 1e-9);
        EXPECT_NEAR(q.z, 20, 1e-9);
    }
    models::ObliquePlane flat;
    flat.start = {1, 2, 3};
    models::Point3 r{5, 7, 11};
    models::TRANSFORM_OBLIQUE_COORD_POINT(1, r, flat);
    EXPECT_EQ(r.x, 4);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.z, 8);
}

models::BlockModel plan_view(TestModel& m) {
    models::BlockModel b;
    b.MX = m.MX;
    b.MY = m.MY;
    b.MZ = m.MZ;
    b.XNODE = m.xnode;
    b.YNODE = m.ynode;
    b.TOPO = m.topo;
    return b;
}

TEST(ObliqueGeometry, DrapingAndTheCrossingWithTheTopography) {
    TestModel m(4, 4, 1, 0, 10, 0, 10, 0, 10);
    m.topography([](double x, double y) { return 100 + 0.5 * x + 0.25 * y; });
    const models::BlockModel b = plan_view(m);
    models::ObliquePlane plane;
    plane.start = {20, 20, 60};
    // Beyond the last node the topography is extrapolated from the last cell.
    primitives::SearchHint hx, hy;
    models::Point3 s{30, 0, 0};
    const models::Point3 draped = models::PROJECT_OBLIQUE_POINT_TO_TOPO(s, b, plane, hx, hy);
    EXPECT_NEAR(draped.z, 100 + 0.5 * 50 + 0.25 * 20, 1e-9);
    // A dip of 0: the topography under the line at once.
    const auto vertical = models::CALCULATE_OBLIQUE_TOPO(-5, 3, b, plane, -50, 50);
    EXPECT_NEAR(vertical.model.z, 100 + 0.5 * 15 + 0.25 * 23, 1e-9);
    // A dipping plane meets the topography where its w puts the line on it.
    const double dip = 0.5;
    plane.direction = {0, 180 * dip / std::acos(-1.0), 0, std::sin(dip), 1, std::cos(dip)};
    const auto crossing = models::CALCULATE_OBLIQUE_TOPO(5, 2, b, plane, -100, 100);
    EXPECT_LT(std::fabs(crossing.section.y - 2), 0.5);
    EXPECT_NEAR(crossing.model.z, 100 + 0.5 * crossing.model.x + 0.25 * crossing.model.y, 1e-9);
    // A reversed range whose ends lie on either side of the topography is bisected as a
    // forward one is; one whose ends lie on the same side gives the draped start.
    const auto backwards = models::CALCULATE_OBLIQUE_TOPO(5, 2, b, plane, 100, -100);
    EXPECT_LT(std::fabs(backwards.section.y - 2), 0.5);
    EXPECT_LT(std::fabs(backwards.section.z - crossing.section.z), 2.0);
    EXPECT_NEAR(backwards.model.z, 100 + 0.5 * backwards.model.x + 0.25 * backwards.model.y, 1e-9);
    const auto reversed = models::CALCULATE_OBLIQUE_TOPO(5, 2, b, plane, 300, 200);
    models::Point3 start{5, 2, 300};
    const models::Point3 expected = models::PROJECT_OBLIQUE_POINT_TO_TOPO(start, b, plane, hx, hy);
    EXPECT_EQ(reversed.model.x, expected.x);
    EXPECT_EQ(reversed.model.z, expected.z);
    // A dip within one degree of 90: the draped end, no search.
    plane.direction = {0, 89.5, 0, 1, 1, 0};
    const auto steep = models::CALCULATE_OBLIQUE_TOPO(5, 2, b, plane, -100, 100);
    models::Point3 end{5, 2, 100};
    const models::Point3 end_draped = models::PROJECT_OBLIQUE_POINT_TO_TOPO(end, b, plane, hx, hy);
    EXPECT_EQ(steep.model.x, end_draped.x);
    EXPECT_EQ(steep.model.y, end_draped.y);
}

}  // namespace
}  // namespace zoradid::testing

namespace zoradid::testing {
namespace {

// Counts beyond any array the host can hold are refused, not used to index.
TEST(TrapezoidMesh, HugeCountsAreRefused) {
    SquareMesh mesh;
    const int32_t huge = 2147483647;
    int32_t ix = 1, iy = 1;
    const double s = 0.5, t = 0.5;
    FINDTRAPEZOID(&s, &t, &ix, &iy, &huge, &huge, mesh.xrange.data(), mesh.yrange.data(), mesh.nodes.data(),
                  mesh.coeff.data(), &mesh.srot, &mesh.crot, &mesh.eps);
    EXPECT_EQ(ix, -1);
    EXPECT_EQ(iy, -1);
    EXPECT_EQ(INTRAPEZOID(&s, &t, &ix, &iy, &huge, &huge, mesh.xrange.data(), mesh.yrange.data(), mesh.nodes.data(),
                          mesh.coeff.data(), &mesh.srot, &mesh.crot, &mesh.eps),
              0);
    TestModel model(2, 2, 2, 0, 1, 0, 1, 0, 1);
    model.MX = huge;
    SectionCall call(model);
    EXPECT_EQ(call.run(), -1);
}

}  // namespace
}  // namespace zoradid::testing
