// MOD2GRD: every section mode on analytic models, the mesh, the entry checks and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "model_fixture.hpp"
#include "models/oblique_section.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// 10 x 8 x 6 cells of 10 m: x 0..100, y 0..80, z 100 down to 40.
TestModel uniform_model() { return TestModel(10, 8, 6, 0, 10, 0, 10, 100, 10); }

double field(double x, double y, double z) { return 1 + 0.5 * x + 0.25 * y + 2 * z; }
double terrain(double x, double y) { return 110 - 0.1 * x + 0.05 * y; }

struct Point {
    double x, y, z;
};

// The centre of the cell that holds p, where an unsmoothed section takes its value.
Point containing_centre(const Point& p) {
    // On a layer boundary a point belongs to the layer above.
    return {10 * std::floor(p.x / 10) + 5, 10 * std::floor(p.y / 10) + 5, 105 - 10 * std::ceil((100 - p.z) / 10)};
}

// The topography a mode uses at plan point (x, y): bilinear when smoothed, else the mean of
// the cell's corners (for linear terrain, its value at the cell centre).
double topography(double x, double y, bool smooth) {
    if (smooth) return terrain(x, y);
    const Point c = containing_centre({x, y, 99});
    return terrain(c.x, c.y);
}

double stretched(double e, double T) { return 100 - (T - e) / (T / 60); }

Point oblique_point(const SectionCall& call, double u, double w) {
    models::ObliquePlane plane;
    for (int k = 0; k < 3; ++k) plane.start[static_cast<std::size_t>(k)] = call.start[k];
    for (int k = 0; k < 6; ++k) plane.direction[static_cast<std::size_t>(k)] = call.direction[k];
    models::Point3 p{u, static_cast<double>(call.TOPODIST), w};
    models::TRANSFORM_OBLIQUE_COORD_POINT(-1, p, plane);
    return {p.x, p.y, p.z};
}

struct ModeCase {
    const char* name;
    std::function<void(SectionCall&)> set;
    // The model point of node (XSEC, YSEC).
    std::function<Point(const SectionCall&, double, double, bool)> point;
};

std::vector<ModeCase> mode_cases() {
    auto grid = [](SectionCall& c, float xmin, float xcell, float ymax, float ycell) {
        c.XMIN = xmin;
        c.XCELL = xcell;
        c.YMAX = ymax;
        c.YCELL = ycell;
    };
    return {
        {"slice through a layer",
         [&](SectionCall& c) {
             c.ISECT = 2;
             c.IZPOS = 3;
             grid(c, 2, 9.5f, 78, 7.5f);
         },
         [](const SectionCall&, double x, double y, bool) {
             return Point{x, y, 75};
         }},
        {"vertical along y",
         [&](SectionCall& c) {
             c.ISECT = 0;
             c.IXPOS = 4;
             grid(c, 2, 7.5f, 94, 5);
         },
         [](const SectionCall&, double s, double z, bool) {
             return Point{35, s, z};
         }},
        {"vertical along x",
         [&](SectionCall& c) {
             c.ISECT = 1;
             c.IYPOS = 5;
             grid(c, 2, 9.5f, 94, 5);
         },
         [](const SectionCall&, double s, double z, bool) {
             return Point{s, 45, z};
         }},
        {"above the topography",
         [&](SectionCall& c) {
             c.ISECT = 3;
             c.TOPODIST = -40;
             grid(c, 2, 9.5f, 78, 7.5f);
         },
         [](const SectionCall&, double x, double y, bool) {
             return Point{x, y, terrain(x, y) - 40};
         }},
        {"hung along y",
         [&](SectionCall& c) {
             c.ISECT = 10;
             c.IXPOS = 4;
             c.TOPOBASE = 100;
             grid(c, 2, 7.5f, 95, 3.5f);
         },
         [](const SectionCall&, double s, double e, bool) {
             return Point{35, s, e - terrain(35, s) + 100};
         }},
        {"hung along x",
         [&](SectionCall& c) {
             c.ISECT = 11;
             c.IYPOS = 5;
             c.TOPOBASE = 100;
             grid(c, 2, 9.5f, 95, 3.5f);
         },
         [](const SectionCall&, double s, double e, bool) {
             return Point{s, 45, e - terrain(s, 45) + 100};
         }},
        {"stretched along y",
         [&](SectionCall& c) {
             c.ISECT = 20;
             c.IXPOS = 4;
             c.TOPOSTRETCHRANGE = 60;
             grid(c, 2, 7.5f, 95, 7.5f);
         },
         [](const SectionCall&, double s, double e, bool) {
             return Point{35, s, stretched(e, terrain(35, s))};
         }},
        {"stretched along x",
         [&](SectionCall& c) {
             c.ISECT = 21;
             c.IYPOS = 5;
             c.TOPOSTRETCHRANGE = 60;
             grid(c, 2, 9.5f, 95, 7.5f);
         },
         [](const SectionCall&, double s, double e, bool) {
             return Point{s, 45, stretched(e, terrain(s, 45))};
         }},
        {"hung plan",
         [&](SectionCall& c) {
             c.ISECT = 12;
             c.TOPODIST = 80;
             c.TOPOBASE = 100;
             grid(c, 2, 9.5f, 78, 7.5f);
         },
         [](const SectionCall&, double x, double y, bool smooth) {
             return Point{x, y, 180 - topography(x, y, smooth)};
         }},
        {"stretched plan",
         [&](SectionCall& c) {
             c.ISECT = 22;
             c.TOPODIST = 60;
             c.TOPOSTRETCHRANGE = 60;
             grid(c, 2, 9.5f, 78, 7.5f);
         },
         [](const SectionCall&, double x, double y, bool smooth) {
             return Point{x, y, stretched(60, topography(x, y, smooth))};
         }},
        {"below the model top",
         [&](SectionCall& c) {
             c.ISECT = 13;
             c.TOPODIST = -33;
             grid(c, 2, 9.5f, 78, 7.5f);
         },
         [](const SectionCall&, double x, double y, bool) {
             return Point{x, y, 67};
         }},
        {"below the model top, second code",
         [&](SectionCall& c) {
             c.ISECT = 23;
             c.TOPODIST = -33;
             grid(c, 2, 9.5f, 78, 7.5f);
         },
         [](const SectionCall&, double x, double y, bool) {
             return Point{x, y, 67};
         }},
        {"oblique",
         [&](SectionCall& c) {
             c.ISECT = 4;
             c.TOPODIST = 5;
             c.start[0] = 50;
             c.start[1] = 40;
             c.start[2] = 70;
             c.oblique(30, 20);
             grid(c, -30, 6, 15, 3);
         },
         [](const SectionCall& c, double u, double w, bool) { return oblique_point(c, u, w); }},
        {"hung oblique",
         [&](SectionCall& c) {
             c.ISECT = 14;
             c.TOPODIST = 5;
             c.TOPOBASE = 100;
             c.start[0] = 50;
             c.start[1] = 40;
             c.start[2] = 70;
             c.oblique(-60, 35);
             grid(c, -30, 6, 15, 3);
         },
         [](const SectionCall& c, double u, double w, bool smooth) {
             const Point p = oblique_point(c, u, w);
             return Point{p.x, p.y, p.z - topography(p.x, p.y, smooth) + 100};
         }},
        {"stretched oblique",
         [&](SectionCall& c) {
             c.ISECT = 24;
             c.TOPODIST = -5;
             c.TOPOSTRETCHRANGE = 60;
             c.start[0] = 50;
             c.start[1] = 40;
             c.start[2] = 70;
             c.oblique(150, -25);
             grid(c, -30, 6, 15, 3);
         },
         [](const SectionCall& c, double u, double w, bool smooth) {
             const Point p = oblique_point(c, u, w);
             return Point{p.x, p.y, stretched(p.z, topography(p.x, p.y, smooth))};
         }},
    };
}

// A linear field comes back exactly where the section is interpolated, and each node takes
// the value of the cell that holds it where it is not.
TEST(BlockSection, EveryModeReproducesALinearField) {
    for (const ModeCase& mode : mode_cases()) {
        for (const bool smooth : {true, false}) {
            SCOPED_TRACE(std::string(mode.name) + (smooth ? ", interpolated" : ", cell values"));
            TestModel model = uniform_model();
            model.fill(field);
            model.topography(terrain);
            SectionCall call(model);
            mode.set(call);
            call.ISMTH = smooth ? 1 : 0;
            ASSERT_EQ(call.run(), 99);
            double low = 1e30, high = -1e30;
            for (int32_t I = 1; I <= call.NX; ++I) {
                for (int32_t J = 1; J <= call.NY; ++J) {
                    const Point p = mode.point(call, call.xsec(I), call.ysec(J), smooth);
                    ASSERT_GT(p.z, 45.0) << "the fixture keeps every node below the top centre";
                    ASSERT_LT(p.z, 95.0);
                    const Point at = smooth ? p : containing_centre(p);
                    const double expected = field(at.x, at.y, at.z);
                    ASSERT_NEAR(call.node(I, J), expected, 2e-2) << "node " << I << ", " << J;
                    low = std::min(low, static_cast<double>(call.node(I, J)));
                    high = std::max(high, static_cast<double>(call.node(I, J)));
                }
            }
            EXPECT_EQ(call.vmin, static_cast<float>(low));
            EXPECT_EQ(call.vmax, static_cast<float>(high));
        }
    }
}

// The tricubic kernel (a = -0.75) is exact for a linear field at the centres and halfway
// between them, and for a constant field anywhere.
TEST(BlockSection, TricubicAtCentresAndMidpointsAndOnConstants) {
    for (const int32_t isect : {2, 4}) {
        TestModel model = uniform_model();
        if (isect == 2)
            model.fill(field);
        else
            model.fill([](double, double, double) { return 3.5; });
        SectionCall call(model);
        call.ISECT = isect;
        call.ISMTH = 1;
        call.IBICUBIC = 1;
        call.IZPOS = 3;
        call.TOPODIST = 2;
        call.start[0] = 50;
        call.start[1] = 40;
        call.start[2] = 70;
        call.oblique(30, 20);
        call.XMIN = isect == 2 ? 22.5f : -15;
        call.XCELL = isect == 2 ? 5 : 3;
        call.YMAX = isect == 2 ? 67.5f : 10;
        call.YCELL = isect == 2 ? 5 : 2;
        ASSERT_EQ(call.run(), 99);
        for (int32_t I = 1; I <= call.NX; ++I)
            for (int32_t J = 1; J <= call.NY; ++J) {
                const double expected = isect == 2 ? field(call.xsec(I), call.ysec(J), 75) : 3.5;
                ASSERT_NEAR(call.node(I, J), expected, 2e-3) << isect << ": " << I << ", " << J;
            }
    }
}

// A section keeps state from node to node (the tricubic stencil, the trilinear axes' cells and
// pairs while a coordinate repeats); its values are those of separate calls of the interpolator
// at the same points, in plan sections and in a vertical one (x fixed, y and z varying), over
// empty and null cells.
TEST(BlockSection, SmoothedSectionsAgreeWithSeparateCalls) {
    struct Case {
        int32_t ISECT, IBICUBIC, INTMETH;
    };
    for (const Case c : {Case{2, 1, 2}, Case{2, 0, 1}, Case{2, 0, 2}, Case{0, 0, 1}, Case{0, 1, 1}}) {
        TestModel model = uniform_model();
        model.fill(
            [](double x, double y, double z) { return std::exp(0.01 * x - 0.02 * y + 0.005 * z) + std::sin(x); });
        model.cell(5, 4, 3) = null_value;
        model.cell(6, 4, 3) = 0.0f;
        model.cell(3, 2, 3) = null_value;
        model.cell(4, 6, 2) = null_value;
        const bool vertical = c.ISECT == 0;
        SectionCall call(model);
        call.ISECT = c.ISECT;
        call.IXPOS = 4;
        call.IZPOS = 3;
        call.ISMTH = 1;
        call.IBICUBIC = c.IBICUBIC;
        call.INTMETH = c.INTMETH;
        call.NX = 40;
        call.NY = 30;
        call.XMIN = 1;
        call.XCELL = vertical ? 2.0f : 2.4f;
        call.YMAX = vertical ? 99.5f : 79.0f;
        call.YCELL = vertical ? 2.0f : 2.6f;
        ASSERT_EQ(call.run(), 99);
        int32_t cells = 0;
        for (int32_t I = 1; I <= call.NX; ++I)
            for (int32_t J = 1; J <= call.NY; ++J) {
                const int32_t method = c.INTMETH, clip = 1, mx = model.MX, my = model.MY, mz = model.MZ;
                const double x = vertical ? model.xmid[3] : call.xsec(I);
                const double y = vertical ? call.xsec(I) : call.ysec(J);
                const double z = vertical ? call.ysec(J) : model.zmid[2];
                int32_t ix = 0, iy = 0, iz = 0;
                float value = 0;
                auto* routine = c.IBICUBIC == 1 ? &BICUBIC_CELL_INTERPOLATION : &BILINEAR_CELL_INTERPOLATION;
                routine(&method, &clip, &x, &y, &z, &mx, &my, &mz, model.xnode.data(), model.ynode.data(),
                        model.znode.data(), model.xmid.data(), model.ymid.data(), model.zmid.data(), model.sus.data(),
                        model.topo.data(), &model.pad[0], &model.pad[1], &model.pad[2], &model.pad[3], &model.pad[4],
                        &model.pad[5], &ix, &iy, &iz, &value);
                // The cell that holds the point (a point on a node belongs to the cell above it).
                const auto ci = static_cast<int32_t>(std::floor(x / 10)) + 1;
                const auto cj = static_cast<int32_t>(std::floor(y / 10)) + 1;
                const auto ck = static_cast<int32_t>(std::floor((100 - z) / 10)) + 1;
                if (ci > mx || cj > my || ck > mz) continue;
                const float own = model.cell(ci, cj, ck);
                if (own < -1.0E30f) {
                    ASSERT_EQ(call.node(I, J), null_value) << c.ISECT << c.IBICUBIC << c.INTMETH;
                    continue;
                }
                ASSERT_EQ(call.node(I, J), value) << c.ISECT << c.IBICUBIC << c.INTMETH << " at " << I << ", " << J;
                ++cells;
            }
        EXPECT_GT(cells, 800) << c.ISECT << c.IBICUBIC << c.INTMETH;
    }
}

TEST(BlockSection, EdgeToleranceAndPadding) {
    TestModel model = uniform_model();
    model.fill([](double x, double, double) { return x; });
    SectionCall call(model);
    call.ISECT = 2;
    call.IZPOS = 2;
    call.NX = 1;
    call.NY = 1;
    call.YMAX = 40.5f;
    call.XCELL = 0.01f;
    // A node 0.005 left of the model is in cell 1; 0.015 left of it is outside.
    call.XMIN = -0.01f;
    call.run();
    EXPECT_EQ(call.node(1, 1), 5.0f);
    EXPECT_EQ(call.IXPOS, 1);
    call.XMIN = -0.02f;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
    EXPECT_EQ(call.IXPOS, -1);
    EXPECT_EQ(call.vmin, null_value);
    EXPECT_EQ(call.vmax, null_value);
    // With one padding cell at low x, a node just short of XNODE(2) takes padding cell 1.
    model.pad[0] = 1;
    call.XMIN = 9.99f;
    call.run();
    EXPECT_EQ(call.node(1, 1), 5.0f);
    call.XMIN = 9.97f;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
}

TEST(BlockSection, VerticalTopAndLayerBoundaries) {
    // The top at 0, where the top plus the edge tolerance is the single-precision 0.01.
    TestModel model(10, 8, 6, 0, 10, 0, 10, 0, 10);
    model.fill([](double, double, double z) { return z; });
    SectionCall call(model);
    call.ISECT = 0;
    call.IXPOS = 3;
    call.NX = 1;
    call.NY = 1;
    call.XMIN = 40;
    call.YCELL = 0.0f;
    // YSEC at the top plus the tolerance is still inside in mode 0 ...
    call.YMAX = 0.01f;
    call.run();
    EXPECT_EQ(call.node(1, 1), -5.0f);
    call.YMAX = 0.0101f;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
    // ... and on a layer boundary belongs to the layer above.
    call.YMAX = -30;
    call.run();
    EXPECT_EQ(call.node(1, 1), -25.0f);
    // In mode 13 a model z at the top plus the tolerance is outside.
    call.ISECT = 13;
    call.YMAX = 40;
    call.TOPODIST = 0.01f;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
    call.TOPODIST = 0.0099f;
    call.run();
    EXPECT_EQ(call.node(1, 1), -5.0f);
    // The oblique modes have no tolerance: the top of the core is inside, anything above it
    // and the bottom of the core are outside. The plane here is the model's own frame.
    call.ISECT = 4;
    call.TOPODIST = 35;  // y
    struct {
        float z, value;
    } const oblique[] = {{0.0f, -5.0f}, {0.005f, null_value}, {-59.99f, -55.0f}, {-60.0f, null_value}};
    for (const auto& o : oblique) {
        call.YMAX = o.z;
        call.run();
        EXPECT_EQ(call.node(1, 1), o.value) << "z " << o.z;
    }
}

TEST(BlockSection, TopographyModeAndDescentPastEmptyLayers) {
    TestModel model = uniform_model();
    model.fill([](double, double, double z) { return z; });
    model.topography(terrain);
    for (int32_t k = 1; k <= 2; ++k)
        for (int32_t j = 1; j <= model.MY; ++j)
            for (int32_t i = 1; i <= model.MX; ++i) model.cell(i, j, k) = null_value;
    // Mode -1 gives the topography over empty cells, and it counts in the range.
    SectionCall call(model);
    call.ISECT = -1;
    call.XMIN = 2;
    call.XCELL = 9.5f;
    call.YMAX = 78;
    call.YCELL = 7.5f;
    call.run();
    for (int32_t I = 1; I <= call.NX; ++I)
        for (int32_t J = 1; J <= call.NY; ++J) ASSERT_NEAR(call.node(I, J), terrain(call.xsec(I), call.ysec(J)), 1e-3);
    EXPECT_NEAR(call.vmax, terrain(call.xsec(1), call.ysec(1)), 1e-3);
    // Mode 3 over two empty layers moves down to layer 3; over three it stays null.
    call.ISECT = 3;
    call.TOPODIST = -15;  // layer 1 everywhere
    call.run();
    EXPECT_EQ(call.node(3, 3), 75.0f);
    for (int32_t j = 1; j <= model.MY; ++j)
        for (int32_t i = 1; i <= model.MX; ++i) model.cell(i, j, 3) = null_value;
    call.run();
    EXPECT_EQ(call.node(3, 3), null_value);
}

TEST(BlockSection, RefusalsWriteNothing) {
    struct Refusal {
        int32_t isect, ixpos, iypos, izpos, itrap;
    };
    const Refusal refusals[] = {
        {0, 0, 1, 1, 0},  {0, 11, 1, 1, 0}, {0, -1, 1, 1, 0}, {1, 1, 0, 1, 0},   {1, 1, 9, 1, 0},
        {2, 1, 1, 0, 0},  {2, 1, 1, 7, 0},  {10, 0, 1, 1, 0}, {20, 11, 1, 1, 0}, {11, 1, 0, 1, 0},
        {21, 1, 9, 1, 0}, {13, 1, 1, 0, 1}, {23, 1, 1, 7, 1}, {3, 1, 1, 0, 1},
    };
    TestModel model = uniform_model();
    TestMesh mesh(model, 0.0);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(::testing::Message() << "mode " << r.isect << " cells " << r.ixpos << r.iypos << r.izpos);
        SectionCall call(model);
        call.ISECT = r.isect;
        call.IXPOS = r.ixpos;
        call.IYPOS = r.iypos;
        call.IZPOS = r.izpos;
        call.ITRAP = r.itrap;
        call.mesh = &mesh;
        EXPECT_EQ(call.run(), -1);
        EXPECT_EQ(call.vmin, 7.0f);
        EXPECT_EQ(call.gval[0], 5.0f);
    }
    // A negative fixed cell in a hung or stretched mode gives nulls, no error.
    SectionCall call(model);
    call.ISECT = 10;
    call.IXPOS = -1;
    EXPECT_EQ(call.run(), 99);
    EXPECT_EQ(call.gval[0], null_value);
    // Padding beyond the model, and a model without cells.
    model.pad[4] = 4;
    model.pad[5] = 3;
    EXPECT_EQ(SectionCall(model).run(), -1);
    model.pad[4] = model.pad[5] = 0;
    model.MZ = 0;
    EXPECT_EQ(SectionCall(model).run(), -1);
    // A mode that is not listed gives nulls.
    model.MZ = 6;
    call.ISECT = 7;
    EXPECT_EQ(call.run(), 99);
    EXPECT_EQ(call.vmax, null_value);
}

// A mesh that is the model's plan grid turned about the origin gives at each plan point the
// model's value at the point turned back.
TEST(BlockSection, TurnedMeshAgreesWithTheRectilinearModel) {
    const double angle = 0.5;
    const double c = std::cos(angle), s = std::sin(angle);
    for (const int32_t isect : {-1, 2, 3, 12, 13, 22, 23, 4, 14, 24}) {
        for (const bool smooth : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "mode " << isect << (smooth ? " smoothed" : ""));
            TestModel model = uniform_model();
            model.fill(field);
            model.topography(terrain);
            TestMesh mesh(model, angle);
            SectionCall call(model);
            call.ITRAP = 1;
            call.mesh = &mesh;
            call.ISECT = isect;
            call.ISMTH = smooth ? 1 : 0;
            call.IZPOS = 3;
            call.TOPODIST = isect == 3                   ? -40
                            : isect == 12                ? 80
                            : isect == 13 || isect == 23 ? -33
                            : isect == 22                ? 60
                                                         : 0;
            call.TOPOBASE = 100;
            call.TOPOSTRETCHRANGE = 60;
            call.NX = 30;
            call.NY = 30;
            call.XMIN = -40;
            call.XCELL = 4;
            call.YMAX = 110;
            call.YCELL = 4;
            call.start[0] = 10;
            call.start[1] = 60;
            call.start[2] = 70;
            call.oblique(25, 30);
            const bool oblique = isect == 4 || isect == 14 || isect == 24;
            if (oblique) {
                call.XMIN = -50;
                call.YMAX = 20;
                call.YCELL = 1.3f;
            }
            ASSERT_EQ(call.run(), 99);
            EXPECT_GT(mesh.eps, 0.0);  // the table was built
            int32_t inside = 0;
            for (int32_t I = 1; I <= call.NX; ++I) {
                for (int32_t J = 1; J <= call.NY; ++J) {
                    double px = call.xsec(I), py = call.ysec(J), pz = 0;
                    if (oblique) {
                        const Point p = oblique_point(call, px, py);
                        px = p.x;
                        py = p.y;
                        pz = p.z;
                    }
                    // Back into the model's frame.
                    const double x = px * c + py * s, y = -px * s + py * c;
                    const bool in_plan = x > 0.05 && x < 99.95 && y > 0.05 && y < 79.95;
                    if (!in_plan) {
                        if (x < -0.1 || x > 100.1 || y < -0.1 || y > 80.1) {
                            ASSERT_EQ(call.node(I, J), null_value);
                        }
                        continue;
                    }
                    if (isect == -1) {
                        // The topography, bilinear whatever the smoothing.
                        ASSERT_NEAR(call.node(I, J), terrain(x, y), 1e-3) << I << ", " << J;
                        ++inside;
                        continue;
                    }
                    const double T = topography(x, y, smooth);
                    // Modes 2, 13 and 23 slice layer 3 on the mesh.
                    double z = isect == 3    ? T - 25
                               : isect == 12 ? 180 - T
                               : isect == 22 ? stretched(60, T)
                               : isect == 14 ? pz - T + 100
                               : isect == 24 ? stretched(pz, T)
                                             : 75;
                    if (isect == 4) z = pz;
                    if (!(z > 40.01 && z < 99.99)) continue;
                    const Point at = smooth ? Point{x, y, z} : containing_centre({x, y, z});
                    if (smooth && (z >= 95 || z <= 45)) continue;
                    ASSERT_NEAR(call.node(I, J), field(at.x, at.y, at.z), 3e-2) << I << ", " << J;
                    ++inside;
                }
            }
            EXPECT_GT(inside, 40);
        }
    }
}

// The vertical modes take no notice of the mesh.
TEST(BlockSection, VerticalModesIgnoreTheMesh) {
    TestModel model = uniform_model();
    model.fill(field);
    model.topography(terrain);
    TestMesh mesh(model, 0.5);
    for (const int32_t isect : {0, 1, 10, 11, 20, 21}) {
        SCOPED_TRACE(::testing::Message() << "mode " << isect);
        SectionCall plain(model);
        plain.ISECT = isect;
        plain.IXPOS = 4;
        plain.IYPOS = 5;
        plain.ISMTH = 1;
        plain.TOPOBASE = 100;
        plain.TOPOSTRETCHRANGE = 60;
        plain.XCELL = 7.5f;
        plain.YMAX = 95;
        plain.YCELL = 5;
        SectionCall on_mesh = plain;
        on_mesh.ITRAP = 1;
        on_mesh.mesh = &mesh;
        ASSERT_EQ(plain.run(), 99);
        ASSERT_EQ(on_mesh.run(), 99);
        EXPECT_EQ(on_mesh.gval, plain.gval);
        EXPECT_GT(std::count_if(plain.gval.begin(), plain.gval.end(), [](float v) { return v > null_value; }), 20);
        EXPECT_EQ(mesh.eps, 0.0);  // no table built
    }
}

TEST(BlockSection, MeshNodeOutsideIsNullAndLeavesTheIndexNegative) {
    TestModel model = uniform_model();
    model.fill(field);
    TestMesh mesh(model, 0.0);
    SectionCall call(model);
    call.ITRAP = 1;
    call.mesh = &mesh;
    call.ISECT = 2;
    call.IZPOS = 2;
    call.NX = 1;
    call.NY = 1;
    call.XMIN = 150;
    call.YMAX = 40;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
    EXPECT_LT(std::min(call.IXPOS, call.IYPOS), 0);
    // A padding cell is sampled through the mesh; the x location would refuse it.
    model.pad[0] = 1;
    call.XMIN = 4;
    call.run();
    EXPECT_EQ(call.node(1, 1), static_cast<float>(field(5, 35, 85)));
    call.ITRAP = 0;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
    // Mode 12 on the mesh admits the padding layers; without the mesh the core test refuses
    // the surface where it runs through them.
    model.pad[0] = 0;
    model.pad[4] = 1;  // layer 1, z 90..100, is padding
    call.ISECT = 12;
    call.TOPODIST = 0;
    call.TOPOBASE = 95;  // with flat ground at 0, the surface lies at z 95
    call.ITRAP = 1;
    call.run();
    EXPECT_EQ(call.node(1, 1), static_cast<float>(field(5, 35, 95)));
    call.ITRAP = 0;
    call.run();
    EXPECT_EQ(call.node(1, 1), null_value);
}

// The written grid: header, rows from the bottom, the writer's range; and a file that
// cannot be written reports -1 with the section filled.
TEST(BlockSection, WritesTheSectionAsAGeosoftGrid) {
    TempDir dir;
    TestModel model = uniform_model();
    model.fill(field);
    SectionCall call(model);
    call.ISECT = 2;
    call.IZPOS = 1;
    call.NX = 4;
    call.NY = 3;
    call.XMIN = 10;
    call.XCELL = 20;
    call.YMIN = 10;
    call.YMAX = 70;
    call.YCELL = 20;
    call.name = dir.file("section.grd") + "   ";
    EXPECT_EQ(call.run(), 99);
    const std::string bytes = TempDir::read(dir.file("section.grd"));
    ASSERT_EQ(bytes.size(), 512u + 4 * 3 * 4);
    auto i32 = [&](std::size_t at) {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto f64 = [&](std::size_t at) {
        double v;
        std::memcpy(&v, bytes.data() + at, 8);
        return v;
    };
    auto f32 = [&](std::size_t at) {
        float v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(i32(8), 4);
    EXPECT_EQ(i32(12), 3);
    EXPECT_EQ(i32(16), 1);
    EXPECT_EQ(f64(20), 20.0);
    EXPECT_EQ(f64(36), 20.0);
    EXPECT_EQ(f64(44), 20.0);
    EXPECT_EQ(f32(512), call.gval[0]);
    EXPECT_EQ(f32(512), static_cast<float>(field(25, 25, 95)));  // bottom-left node first
    EXPECT_EQ(call.vmin, f32(160));
    EXPECT_EQ(call.vmax, f32(164));
    EXPECT_EQ(call.vmin, call.gval[0]);

    call.name = dir.file("missing/section.grd");
    EXPECT_EQ(call.run(), -1);
    EXPECT_EQ(call.gval[0], static_cast<float>(field(25, 25, 95)));
    EXPECT_EQ(call.vmin, call.gval[0]);
    EXPECT_EQ(call.vmax, call.node(4, 1));
}

}  // namespace
}  // namespace zoradid::testing
