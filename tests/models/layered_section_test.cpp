// LYR2GRD: dipping layers at every heading, the column walk, the two section modes and the
// palette indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model_fixture.hpp"

namespace zoradid::testing {
namespace {

// A layered model on a grid of cell-centred nodes, arrays (0:NX, 0:NY, 0:NLAYER).
struct Layered {
    float xmin, dx;
    int32_t nx;
    float ymin, dy;
    int32_t ny, nlayer;
    std::vector<int32_t> flags, index;
    std::vector<float> depth, parameter, basement;

    Layered(float x0, float d, int32_t n, float y0, int32_t m, int32_t layers)
        : xmin(x0), dx(d), nx(n), ymin(y0), dy(d), ny(m), nlayer(layers) {
        const std::size_t plane = static_cast<std::size_t>(n + 1) * (m + 1);
        flags.assign(plane * (layers + 1), 1);
        index.assign(plane * (layers + 1), 0);
        depth.assign(plane * (layers + 1), 0.0f);
        parameter.assign(static_cast<std::size_t>(layers) + 1, 0.0f);
        basement.assign(plane, 0.0f);
    }
    std::size_t at(int32_t i, int32_t j, int32_t k = 0) const {
        return static_cast<std::size_t>(i) +
               static_cast<std::size_t>(nx + 1) * (j + static_cast<std::size_t>(ny + 1) * k);
    }
    double x(int32_t i) const { return xmin + (i - 0.5) * dx; }
    double y(int32_t j) const { return ymin + (j - 0.5) * dy; }
    void interfaces(const std::function<double(int32_t, double, double)>& z) {
        for (int32_t k = 1; k <= nlayer; ++k)
            for (int32_t j = 1; j <= ny; ++j)
                for (int32_t i = 1; i <= nx; ++i) depth[at(i, j, k)] = static_cast<float>(z(k, x(i), y(j)));
    }
    // The parameter vector of an input model.
    std::vector<float> pars(bool model, bool base, bool layer) const {
        return {model ? 1.0f : 0.0f,
                base ? 1.0f : 0.0f,
                layer ? 1.0f : 0.0f,
                static_cast<float>(nx),
                static_cast<float>(ny),
                xmin,
                dx,
                ymin,
                dy,
                static_cast<float>(nlayer)};
    }
};

Layered no_model() { return Layered(0, 0, 0, 0, 0, 0); }

struct LayeredCall {
    int32_t IMODE = 0, ISTART = 1, IEND = 20, IINC = 1, NX = 20, NY = 80;
    float CELL = 5, DX = 0, DY = 1, XS = 0, YS = 0, ZE = 0;
    Layered local = no_model(), regional = no_model(), output = no_model();
    std::vector<float> loc_pars = no_model().pars(false, false, false), reg_pars = loc_pars;
    float basement_xmin = 0, basement_dx = 0, basement_ymin = 0, basement_dy = 0;
    int32_t basement_nx = 0, basement_ny = 0;
    // Spline, background flag, colour scheme, stretch, output-model section, surface,
    // background density, ramp minimum and maximum.
    std::vector<float> gen_pars = {0, 0, 0, 1, 0, 0, 1.5f, 1, 4, 0};
    int32_t MODEL_NLAYER = 10;
    std::vector<float> value;
    std::vector<int16_t> index;
    int32_t ierr = 99;

    void run() {
        const std::size_t cells = static_cast<std::size_t>(NX + 1) * (NY + 1);
        value.assign(cells, 9.0f);
        index.assign(cells, 99);
        ierr = 99;
        Layered& o = output;
        LYR2GRD(&IMODE, &ISTART, &IEND, &IINC, &NX, &NY, &CELL, &DX, &DY, &XS, &YS, &ZE, loc_pars.data(),
                local.flags.data(), local.index.data(), local.depth.data(), local.parameter.data(),
                local.basement.data(), reg_pars.data(), regional.flags.data(), regional.index.data(),
                regional.depth.data(), regional.parameter.data(), regional.basement.data(), &o.xmin, &o.dx, &o.nx,
                &o.ymin, &o.dy, &o.ny, &o.nlayer, o.flags.data(), o.index.data(), o.depth.data(), o.parameter.data(),
                o.basement.data(), &basement_xmin, &basement_dx, &basement_nx, &basement_ymin, &basement_dy,
                &basement_ny, gen_pars.data(), &MODEL_NLAYER, value.data(), index.data(), &ierr);
    }
    float v(int32_t I, int32_t J) const {
        return value[static_cast<std::size_t>(I) + static_cast<std::size_t>(NX + 1) * J];
    }
    int16_t c(int32_t I, int32_t J) const {
        return index[static_cast<std::size_t>(I) + static_cast<std::size_t>(NX + 1) * J];
    }
    float xsec(int32_t I) const { return XS + (static_cast<float>(I) - 0.5f) * DY * CELL; }
    float ysec(int32_t I) const { return YS - (static_cast<float>(I) - 0.5f) * DX * CELL; }
    float zsec(int32_t J) const { return ZE - (static_cast<float>(J) - 0.5f) * CELL / gen_pars[3]; }
};

// Three planar interfaces dipping towards -x and -y; densities 2.0, 2.3 and 2.7 below them.
double plane(int32_t k, double x, double y) { return -100.0 * k + 0.2 * x + 0.1 * y; }

Layered dipping_model() {
    Layered m(-150, 10, 30, -150, 30, 3);
    m.interfaces(plane);
    m.parameter = {0.0f, 2.0f, 2.3f, 2.7f};
    return m;
}

// The layer a cell belongs to, given the interface elevations at its column: 0 above the top,
// or the parameter index; nothing when the cell lies within `margin` of an interface.
int32_t expected_layer(double z, const double (&iface)[4], double margin) {
    for (int32_t k = 1; k <= 3; ++k)
        if (std::fabs(z - iface[k]) < margin) return -1;
    if (z > iface[1]) return 0;
    if (z >= iface[2]) return 1;
    if (z >= iface[3]) return 2;
    return 3;
}

TEST(LayeredSection, DippingLayersAtEveryHeading) {
    for (const bool spline : {true, false}) {
        for (int32_t heading = 0; heading < 360; heading += 30) {
            SCOPED_TRACE(::testing::Message() << "heading " << heading << (spline ? " with splines" : ""));
            LayeredCall call;
            call.regional = dipping_model();
            call.reg_pars = call.regional.pars(true, false, true);
            const double a = heading * std::acos(-1.0) / 180;
            call.DY = static_cast<float>(std::cos(a));
            call.DX = static_cast<float>(-std::sin(a));
            call.gen_pars[0] = spline ? 1.0f : 0.0f;
            call.gen_pars[5] = 50;  // the surface where no model gives one
            call.run();
            EXPECT_EQ(call.ierr, spline ? 0 : 99);
            int32_t checked = 0;
            for (int32_t I = 1; I <= call.NX; ++I) {
                const double x = call.xsec(I), y = call.ysec(I);
                double iface[4] = {0, 0, 0, 0};
                for (int32_t k = 1; k <= 3; ++k) {
                    if (spline) {
                        iface[k] = plane(k, x, y);
                    } else {
                        const auto col =
                            static_cast<int32_t>((call.xsec(I) - call.regional.xmin) / call.regional.dx) + 1;
                        const auto row =
                            static_cast<int32_t>((call.ysec(I) - call.regional.ymin) / call.regional.dy) + 1;
                        iface[k] = plane(k, call.regional.x(col), call.regional.y(row));
                    }
                }
                for (int32_t J = 1; J <= call.NY; ++J) {
                    const int32_t layer = expected_layer(call.zsec(J), iface, 0.05);
                    if (layer < 0) continue;
                    if (layer == 0) {
                        ASSERT_EQ(call.v(I, J), null_value) << I << ", " << J;
                        ASSERT_EQ(call.c(I, J), 0);
                    } else {
                        ASSERT_EQ(call.v(I, J), call.regional.parameter[static_cast<std::size_t>(layer)])
                            << I << ", " << J;
                        ASSERT_EQ(call.c(I, J), layer + 1);
                    }
                    ++checked;
                }
                EXPECT_EQ(call.v(I, 0), 9.0f);  // row 0 is not written
            }
            EXPECT_GT(checked, 1500);
        }
    }
}

TEST(LayeredSection, ColumnsOfTheCall) {
    struct Case {
        int32_t start, end, step;
        std::vector<int32_t> written;
    };
    const Case cases[] = {
        {3, 9, 3, {3, 6, 9}}, {3, 8, 3, {3, 6}},  {9, 3, 1, {}},
        {3, 9, 0, {}},        {-4, 2, 2, {0, 2}}, {22, 17, -2, {20, 18}},
    };
    for (const Case& c : cases) {
        LayeredCall call;
        call.ISTART = c.start;
        call.IEND = c.end;
        call.IINC = c.step;
        call.gen_pars[5] = -12;  // GRAVITY_ZSURF
        call.run();
        for (int32_t I = 0; I <= call.NX; ++I) {
            const bool written = std::find(c.written.begin(), c.written.end(), I) != c.written.end();
            // Outside every model: null above the surface, background below it.
            EXPECT_EQ(call.v(I, 2), written ? null_value : 9.0f) << c.start << " " << I;
            EXPECT_EQ(call.c(I, 3), written ? 1 : 99) << c.start << " " << I;
            EXPECT_EQ(call.v(I, 80), written ? 1.5f : 9.0f);
        }
        EXPECT_EQ(call.ierr, 99);
    }
}

// The parameter vectors: counts rounded, the interface count truncated, switches on for any
// value but 0.
TEST(LayeredSection, ParameterVectors) {
    for (const float columns : {2.5f, 2.49f}) {
        LayeredCall call;
        call.local = Layered(0, 10, 3, 0, 1, 2);
        call.local.interfaces([](int32_t k, double, double) { return -10.0 * k; });
        call.local.parameter = {0.0f, 2.2f, 2.9f};
        call.loc_pars = call.local.pars(true, false, true);
        call.loc_pars[3] = columns;
        call.loc_pars[9] = 2.9f;
        call.XS = 25;  // column 3 of the local grid
        call.YS = 5;
        call.DX = -0.0f;
        call.DY = 1;
        call.ISTART = call.IEND = 0;
        call.CELL = 1;
        call.run();
        EXPECT_EQ(call.v(0, 15), columns == 2.5f ? 2.2f : 1.5f) << columns;
    }
    for (const float on : {-0.0f, 1e-30f}) {
        LayeredCall call;
        call.local = Layered(0, 10, 3, 0, 1, 2);
        call.local.interfaces([](int32_t k, double, double) { return -10.0 * k; });
        call.local.parameter = {0.0f, 2.2f, 2.9f};
        call.loc_pars = call.local.pars(true, false, true);
        call.loc_pars[0] = on;
        call.XS = 25;
        call.YS = 5;
        call.ISTART = call.IEND = 0;
        call.CELL = 1;
        call.run();
        EXPECT_EQ(call.v(0, 15), on == 0.0f ? 1.5f : 2.2f) << on;
    }
}

TEST(LayeredSection, OutputModelSectionAndBasementGrid) {
    LayeredCall call;
    call.output = Layered(0, 10, 4, 0, 4, 2);
    call.output.interfaces([](int32_t k, double, double) { return k == 1 ? -5.0 : -40.0; });
    call.output.parameter = {0.0f, 2.1f, 2.6f};
    for (std::size_t n = 0; n < call.output.basement.size(); ++n) call.output.basement[n] = 3.1f;
    // Layers take cells where the output flags are 1 (columns 1 and 2 of the grid).
    for (int32_t j = 0; j <= 4; ++j)
        for (int32_t i = 3; i <= 4; ++i) call.output.flags[call.output.at(i, j)] = 0;
    call.loc_pars = no_model().pars(true, false, true);  // the switches count, though the model has no grid
    call.basement_dx = call.basement_dy = 10;
    call.basement_nx = 3;
    call.basement_ny = 4;
    call.gen_pars[4] = 1;  // output-model section
    call.gen_pars[2] = 1;  // palette by density
    call.XS = 0;
    call.YS = 15;
    call.CELL = 2;
    call.gen_pars[3] = 0.5f;  // rows of 4
    call.NY = 20;
    call.run();
    // Column 3 (x = 5): the output layers down to the basement interface at -40.
    EXPECT_EQ(call.v(3, 3), 2.1f);         // z -10
    EXPECT_EQ(call.v(3, 7), 2.1f);         // z -26
    EXPECT_EQ(call.v(3, 12), 2.6f);        // z -46: at or below the basement interface, its parameter
    EXPECT_EQ(call.v(3, 1), null_value);   // z -2, above the top at -5
    EXPECT_EQ(call.c(3, 3), 10 + 1 + 81);  // step 81 of the density ramp over 1..4
    // Column 13 (x = 25, flags 0): the basement grid's density fills from the surface down.
    EXPECT_EQ(call.v(13, 1), null_value);
    EXPECT_EQ(call.v(13, 2), 3.1f);
    EXPECT_EQ(call.v(13, 20), 3.1f);
    EXPECT_EQ(call.c(13, 20), 10 + 1 + 154);
    // Beyond the basement grid, with no layer: the background.
    EXPECT_EQ(call.v(20, 1), null_value);
    EXPECT_EQ(call.c(20, 20), 1);
}

// LAYER_OUTPUT_BASEMENT is (0:LAYER_OUTPUT_NX, 0:LAYER_OUTPUT_NY), addressed by the cells of
// a basement grid that may be larger: the cells beyond it have no density, and nothing past
// the array is read (the array below is exactly that size).
TEST(LayeredSection, BasementCellsBeyondTheOutputArrayHaveNoDensity) {
    LayeredCall call;
    call.output = Layered(0, 0, 2, 0, 2, 1);  // 2 x 2 nodes, no grid of its own (DX 0)
    for (int32_t j = 0; j <= 2; ++j)
        for (int32_t i = 0; i <= 2; ++i)
            call.output.basement[call.output.at(i, j)] = 2.0f + 0.25f * static_cast<float>(i + 3 * j);
    ASSERT_EQ(call.output.basement.size(), 9u);
    call.basement_dx = call.basement_dy = 10;  // 6 x 6 cells of 10 from (0, 0)
    call.basement_nx = call.basement_ny = 6;
    call.gen_pars[4] = 1;  // output-model section
    call.gen_pars[7] = 2;  // ramp 2..4
    call.CELL = 10;
    call.NX = 6;
    call.ISTART = 1;
    call.IEND = 6;
    call.NY = 3;
    for (const int32_t row : {1, 2, 5}) {
        call.YS = 10.0f * static_cast<float>(row) - 5.0f;  // column I lies in basement cell (I, row)
        call.run();
        for (int32_t I = 1; I <= 6; ++I) {
            if (I <= 2 && row <= 2) {
                const float density = 2.0f + 0.25f * static_cast<float>(I + 3 * row);
                EXPECT_EQ(call.v(I, 1), density) << I << " " << row;
                EXPECT_EQ(call.c(I, 3), 10 + 1 + static_cast<int32_t>((density - 2.0f) / 2.0f * 219.0f + 1.0f));
            } else {
                EXPECT_EQ(call.v(I, 1), 1.5f) << I << " " << row;  // the background
                EXPECT_EQ(call.c(I, 3), 1) << I << " " << row;
            }
        }
    }
}

TEST(LayeredSection, RampStepsAndLayerIndices) {
    struct Case {
        float density, low, high;
        int32_t step;
    };
    const Case cases[] = {{1.0f, 1, 4, 1},   {0.5f, 1, 4, 1}, {4.0f, 1, 4, 220},
                          {2.5f, 1, 4, 110}, {2.0f, 3, 3, 1}, {3.5f, 3, 3, 220}};
    for (const Case& c : cases) {
        LayeredCall call;
        call.regional = Layered(0, 10, 2, 0, 2, 1);
        call.regional.interfaces([](int32_t, double, double) { return -10.0; });
        call.regional.parameter = {0.0f, 9.0f};
        call.reg_pars = call.regional.pars(false, false, false);
        for (float& b : call.regional.basement) b = c.density;
        call.gen_pars[7] = c.low;
        call.gen_pars[8] = c.high;
        call.XS = 5;
        call.YS = 5;
        call.IEND = 1;
        call.run();
        // The regional basement fills below the surface whatever its switches say.
        EXPECT_EQ(call.v(1, 5), c.density);
        EXPECT_EQ(call.c(1, 5), 10 + 1 + c.step) << c.density << " in " << c.low << ".." << c.high;
    }
    // Layer indices from LAYER_INDEX, the interface count held to the model.
    LayeredCall call;
    call.IMODE = 1;
    call.regional = Layered(0, 10, 2, 0, 2, 2);
    call.regional.interfaces([](int32_t k, double, double) { return -10.0 * k; });
    call.regional.parameter = {5.0f, 6.0f, 7.0f};
    for (int32_t j = 1; j <= 2; ++j)
        for (int32_t i = 1; i <= 2; ++i) {
            call.regional.index[call.regional.at(i, j, 0)] = 99;
            call.regional.index[call.regional.at(i, j, 1)] = 0;
            call.regional.index[call.regional.at(i, j, 2)] = -4;
        }
    call.reg_pars = call.regional.pars(true, false, true);
    call.XS = 5;
    call.YS = 5;
    call.IEND = 1;
    call.CELL = 1;
    call.run();
    EXPECT_EQ(call.v(1, 5), null_value);  // z -4.5 above the top at -10
    EXPECT_EQ(call.v(1, 15), 5.0f);       // layer 1 has index 0
    EXPECT_EQ(call.c(1, 15), 1);
    EXPECT_EQ(call.v(1, 25), 7.0f);  // below the second interface: the deepest layer's density
}

// The input-model section with the local model on: outside the local grid but inside the
// basement grid, the local basement density of node (1, 1); a regional cell exactly on its
// basement interface belongs to the layer above.
TEST(LayeredSection, InputModelSectionBasements) {
    LayeredCall call;
    call.local = Layered(100, 10, 2, 100, 2, 1);
    call.local.basement[call.local.at(1, 1)] = 2.75f;
    call.loc_pars = call.local.pars(true, true, true);
    call.regional = Layered(0, 10, 3, 0, 3, 2);
    call.regional.interfaces([](int32_t k, double, double) { return k == 1 ? 0.0 : -10.0; });
    call.regional.parameter = {0.0f, 2.4f, 2.9f};
    call.reg_pars = call.regional.pars(true, true, false);
    call.basement_dx = call.basement_dy = 10;
    call.basement_nx = call.basement_ny = 1;
    call.XS = 0;
    call.YS = 5;
    call.CELL = 2;
    call.IEND = 15;
    call.run();
    EXPECT_EQ(call.v(3, 1), 2.75f);  // x 5: in the basement grid
    EXPECT_EQ(call.v(3, 20), 2.75f);
    // x 15: the regional model; row 5 at z -9 is in layer 1, a row at -10 exactly too.
    EXPECT_EQ(call.v(8, 5), 2.4f);
    // With the layers continuing below the basement, a cell on the basement interface is in
    // the layer above it, one below it has the basement's parameter.
    call.reg_pars = call.regional.pars(true, false, true);
    call.CELL = 1;
    call.ZE = -9.5f;
    call.run();
    EXPECT_EQ(call.v(15, 1), 2.4f);  // x 14.5, z -10
    EXPECT_EQ(call.v(15, 2), 2.9f);
}

// The regional model's switches in the two section modes, on one column: a row between the
// surface and the regional top, one in layer 1 and one below the basement interface. The
// input-model section takes the regional layers above the basement whatever USEREG_LAYER
// says and fills with the regional basement; the output-model section takes them only with
// USEREG_LAYER and fills with the background.
TEST(LayeredSection, RegionalSwitchesInBothSectionModes) {
    constexpr float null = null_value, background = 1.5f, basement = 3.3f;
    struct Case {
        bool output_section, model, base, layer;
        float above_top, in_layer, below_basement;
    };
    const Case cases[] = {
        {false, false, false, true, basement, basement, basement},
        {false, true, false, false, null, 2.4f, basement},
        {false, true, false, true, null, 2.4f, 2.9f},
        {false, true, true, false, null, 2.4f, basement},
        {false, true, true, true, null, 2.4f, basement},
        {true, false, false, true, background, background, background},
        {true, true, false, false, null, background, background},
        {true, true, false, true, null, 2.4f, 2.9f},
        {true, true, true, true, null, 2.4f, background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.output_section ? "output" : "input") << " section, switches " << c.model
                                          << c.base << c.layer);
        LayeredCall call;
        call.regional = Layered(0, 10, 2, 0, 2, 2);
        call.regional.interfaces([](int32_t k, double, double) { return k == 1 ? -10.0 : -30.0; });
        call.regional.parameter = {0.0f, 2.4f, 2.9f};
        for (float& b : call.regional.basement) b = basement;
        call.reg_pars = call.regional.pars(c.model, c.base, c.layer);
        call.gen_pars[4] = c.output_section ? 1.0f : 0.0f;
        call.XS = 5;
        call.YS = 5;
        call.IEND = 1;
        call.CELL = 1;
        call.run();
        EXPECT_EQ(call.v(1, 6), c.above_top);  // z -5.5
        EXPECT_EQ(call.v(1, 21), c.in_layer);  // z -20.5
        EXPECT_EQ(call.v(1, 41), c.below_basement);
        if (c.in_layer == 2.4f) {
            EXPECT_EQ(call.c(1, 21), 2);  // palette by layer: index + 1
        }
        if (c.below_basement == background) {
            EXPECT_EQ(call.c(1, 41), 1);
        }
    }
}

// Grid counts beyond any array make the model take no part; positions far beyond a grid are
// outside it.
TEST(LayeredSection, HugeCountsAndFarPositions) {
    LayeredCall call;
    call.local = Layered(0, 10, 2, 0, 2, 1);
    call.loc_pars = call.local.pars(true, true, true);
    call.loc_pars[3] = 3.0e9f;
    call.loc_pars[9] = 3.0e9f;
    call.regional = Layered(0, 1e-30f, 2, 0, 2, 1);
    call.reg_pars = call.regional.pars(true, false, true);
    call.gen_pars[0] = 1;
    call.XS = 1e30f;
    call.run();
    EXPECT_EQ(call.ierr, 0);
    EXPECT_EQ(call.c(3, 80), 1);  // background
}

}  // namespace
}  // namespace zoradid::testing
