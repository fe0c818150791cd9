// Block models and section calls made by the tests: uniform cells, values from a field at
// the cell centres, and MOD2GRD with every argument named.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zoradid32/zoradid32.h"

namespace zoradid::testing {

inline constexpr float null_value = -1.0E32f;

struct TestModel {
    int32_t MX, MY, MZ;
    std::vector<double> xnode, ynode, znode, znode_rev, xmid, ymid, zmid;
    std::vector<float> sus, topo;
    int32_t pad[6] = {0, 0, 0, 0, 0, 0};  // MXMIN, MXMAX, MYMIN, MYMAX, MZMIN, MZMAX

    // Cells of sizes dx, dy, dz from (x0, y0) and down from the top ztop.
    TestModel(int32_t mx, int32_t my, int32_t mz, double x0, double dx, double y0, double dy, double ztop, double dz)
        : MX(mx), MY(my), MZ(mz) {
        for (int32_t i = 0; i <= mx; ++i) xnode.push_back(x0 + i * dx);
        for (int32_t j = 0; j <= my; ++j) ynode.push_back(y0 + j * dy);
        for (int32_t k = 0; k <= mz; ++k) znode.push_back(ztop - k * dz);
        for (int32_t i = 0; i <= mx; ++i) xmid.push_back(x0 + (i + 0.5) * dx);
        for (int32_t j = 0; j <= my; ++j) ymid.push_back(y0 + (j + 0.5) * dy);
        for (int32_t k = 0; k <= mz; ++k) zmid.push_back(ztop - (k + 0.5) * dz);
        znode_rev.assign(znode.rbegin(), znode.rend());
        sus.assign(static_cast<std::size_t>(mx) * my * mz, 0.0f);
        topo.assign(static_cast<std::size_t>(mx + 1) * (my + 1), 0.0f);
    }
    float& cell(int32_t i, int32_t j, int32_t k) {
        return sus[static_cast<std::size_t>(i - 1) +
                   static_cast<std::size_t>(MX) * ((j - 1) + static_cast<std::size_t>(MY) * (k - 1))];
    }
    // Every cell takes f at its centre.
    void fill(const std::function<double(double, double, double)>& f) {
        for (int32_t k = 1; k <= MZ; ++k)
            for (int32_t j = 1; j <= MY; ++j)
                for (int32_t i = 1; i <= MX; ++i)
                    cell(i, j, k) = static_cast<float>(f(xmid[i - 1], ymid[j - 1], zmid[k - 1]));
    }
    void topography(const std::function<double(double, double)>& f) {
        for (int32_t j = 0; j <= MY; ++j)
            for (int32_t i = 0; i <= MX; ++i)
                topo[static_cast<std::size_t>(i) + static_cast<std::size_t>(MX + 1) * j] =
                    static_cast<float>(f(xnode[i], ynode[j]));
    }
};

// A trapezoid mesh laid over a model: node (i, j) at the model's plan node turned by `angle`
// (radians) about the origin, with the bracketing tables of the turned frame.
struct TestMesh {
    int32_t MX, MY;
    std::vector<double> nodes, coeff, xrange, yrange;
    double srot, crot, eps = 0.0;

    TestMesh(const TestModel& m, double angle) : MX(m.MX), MY(m.MY) {
        const std::size_t n = static_cast<std::size_t>(MX + 1) * (MY + 1);
        nodes.assign(2 * n, 0.0);
        coeff.assign(10 * n, 0.0);  // five planes, as MOD2GRD declares it
        const double c = std::cos(angle), s = std::sin(angle);
        for (int32_t j = 0; j <= MY; ++j)
            for (int32_t i = 0; i <= MX; ++i) {
                const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(MX + 1) * j;
                nodes[at] = m.xnode[i] * c - m.ynode[j] * s;
                nodes[at + n] = m.xnode[i] * s + m.ynode[j] * c;
            }
        // U, V: the frame turned back, relative to node (1, 1).
        srot = -s;
        crot = c;
        xrange.assign(4 * static_cast<std::size_t>(MX + 1), 0.0);
        yrange.assign(4 * static_cast<std::size_t>(MY + 1), 0.0);
        for (int32_t i = 0; i <= MX; ++i) {
            xrange[i + 2 * static_cast<std::size_t>(MX + 1)] = m.xnode[i] - m.xnode[0] - 1e-9;
            xrange[i + 3 * static_cast<std::size_t>(MX + 1)] = m.xnode[i] - m.xnode[0] + 1e-9;
        }
        for (int32_t j = 0; j <= MY; ++j) {
            yrange[j + 2 * static_cast<std::size_t>(MY + 1)] = m.ynode[j] - m.ynode[0] - 1e-9;
            yrange[j + 3 * static_cast<std::size_t>(MY + 1)] = m.ynode[j] - m.ynode[0] + 1e-9;
        }
    }
};

// MOD2GRD with its arguments as fields; run() fills gval, vmin, vmax and returns IERR.
struct SectionCall {
    TestModel& model;
    int32_t NX = 10, NY = 10;
    float XMIN = 0, XMAX = 0, XCELL = 1, YMIN = 0, YMAX = 10, YCELL = 1;
    int32_t ISECT = 2, ISMTH = 0, INTMETH = 1, IBICUBIC = 0, IXPOS = 1, IYPOS = 1, IZPOS = 1;
    float TOPOBASE = 0, TOPODIST = 0, TOPOSTRETCHBOTTOM = 0, TOPOSTRETCHRANGE = 0;
    int32_t ITRAP = 0;
    TestMesh* mesh = nullptr;
    double start[3] = {0, 0, 0};
    double direction[6] = {0, 0, 0, 0, 1, 1};  // strike and dip angle, sine, cosine
    float vmin = 7, vmax = 7;
    std::vector<float> gval;
    std::string name = " ";
    int32_t ierr = 99;

    explicit SectionCall(TestModel& m) : model(m) {}

    void oblique(double strike_degrees, double dip_degrees) {
        const double pi = std::acos(-1.0);
        const double a = strike_degrees * pi / 180, b = dip_degrees * pi / 180;
        direction[0] = strike_degrees;
        direction[1] = dip_degrees;
        direction[2] = std::sin(a);
        direction[3] = std::sin(b);
        direction[4] = std::cos(a);
        direction[5] = std::cos(b);
    }
    int32_t run() {
        gval.assign(static_cast<std::size_t>(NX) * NY, 5.0f);
        return run_keeping();
    }
    // Runs with gval as it stands.
    int32_t run_keeping() {
        ierr = 99;
        const float unused = 0;
        double none[1] = {0};
        double eps_none = 0;
        double* nodes = mesh ? mesh->nodes.data() : none;
        double* coeff = mesh ? mesh->coeff.data() : none;
        double* xr = mesh ? mesh->xrange.data() : none;
        double* yr = mesh ? mesh->yrange.data() : none;
        const double srot = mesh ? mesh->srot : 0, crot = mesh ? mesh->crot : 1;
        double* eps = mesh ? &mesh->eps : &eps_none;
        TestModel& m = model;
        MOD2GRD(&NX, &NY, &XMIN, &XMAX, &XCELL, &YMIN, &YMAX, &YCELL, &m.MX, &m.MY, &m.MZ, m.xnode.data(),
                m.ynode.data(), m.znode.data(), m.znode_rev.data(), m.xmid.data(), m.ymid.data(), m.zmid.data(),
                m.sus.data(), m.topo.data(), &ISECT, &ISMTH, &INTMETH, &IBICUBIC, &IXPOS, &IYPOS, &IZPOS, &m.pad[0],
                &m.pad[1], &m.pad[2], &m.pad[3], &m.pad[4], &m.pad[5], &TOPOBASE, &unused, &unused, &TOPODIST, &unused,
                &TOPOSTRETCHBOTTOM, &TOPOSTRETCHRANGE, &ITRAP, xr, yr, nodes, coeff, &srot, &crot, eps, start,
                direction, &vmin, &vmax, gval.data(), name.data(), static_cast<int32_t>(name.size()), &ierr);
        return ierr;
    }
    // The value of node (I, J) as scanned: column I from the left, row J from the top.
    float node(int32_t I, int32_t J) const {
        return gval[static_cast<std::size_t>(I - 1) + static_cast<std::size_t>(NX) * (NY - J)];
    }
    double xsec(int32_t I) const { return static_cast<double>(XMIN) + (I - 0.5) * static_cast<double>(XCELL); }
    double ysec(int32_t J) const { return static_cast<double>(YMAX) - (J - 0.5) * static_cast<double>(YCELL); }
};

}  // namespace zoradid::testing
