// Two-stage spline profiles. With the section closer to the x axis (|DY| >= |DX|) each grid
// column is fitted along y and evaluated where the section crosses it, and those crossings are
// fitted along the section; otherwise the same with rows and columns exchanged. Knots that
// run backwards (a section heading the other way, or a grid stored the other way) are turned
// round with their values, since the fit needs ascending knots.
#include "models/interface_profiles.hpp"

#include <algorithm>
#include <cmath>
#include <new>

#include "models/block_model.hpp"
#include "primitives/cubic_spline.hpp"
#include "primitives/interval_search.hpp"

namespace zoradid::models {
namespace {

float centre(float edge, float cell, int32_t n) { return edge + (static_cast<float>(n) - 0.5f) * cell; }

// A fit through the first n knots and the values in row 1 of the coefficients.
class Fit {
public:
    Fit(SplineWork& work, std::size_t n) : work_(work), n_(n) {}
    float& knot(std::size_t k) { return work_.knots[k]; }
    float& value(std::size_t k) { return work_.coefficients[4 * k]; }
    void solve() {
        if (n_ >= 2 && work_.knots[0] > work_.knots[n_ - 1]) {
            for (std::size_t a = 0, b = n_ - 1; a < b; ++a, --b) {
                std::swap(work_.knots[a], work_.knots[b]);
                std::swap(work_.coefficients[4 * a], work_.coefficients[4 * b]);
            }
        }
        primitives::CUBSPL<float>(knots(), coefficients(), primitives::spline_end::not_a_knot,
                                  primitives::spline_end::not_a_knot);
    }
    float at(float x) { return primitives::CUBVAL<float>(knots(), coefficients(), x, hint_); }

private:
    std::span<const float> knots() const { return std::span<const float>(work_.knots).first(n_); }
    std::span<float> coefficients() { return std::span<float>(work_.coefficients).first(4 * n_); }
    SplineWork& work_;
    std::size_t n_;
    primitives::SearchHint hint_;
};

// The distance along the section at which it crosses grid line n of the second stage.
float crossing(const LayeredGrid& g, const LayeredSectionLine& line, bool y_first, int32_t n) {
    return y_first ? (centre(g.XMIN, g.DX, n) - line.XS) / line.DY : -(centre(g.YMIN, g.DY, n) - line.YS) / line.DX;
}

}  // namespace

InterfaceProfiles::InterfaceProfiles(const LayeredModel& m, const LayeredSectionLine& line, SplineWork& work)
    : CELL_(line.CELL) {
    const LayeredGrid& g = m.grid;
    const bool y_first = std::fabs(line.DY) >= std::fabs(line.DX);
    // Along the first axis: `across` nodes per fit, `lines` fits (one per grid line crossed).
    const int32_t lines = y_first ? g.NX : g.NY;
    const int32_t across = y_first ? g.NY : g.NX;
    lines_ = static_cast<std::size_t>(lines);
    const auto table = element_count({int64_t{m.NLAYER}, int64_t{lines}, 4});
    if (!table) throw std::bad_alloc();
    knots_.resize(lines_);
    coefficients_.resize(*table);

    for (int32_t n = 1; n <= lines; ++n) knots_[static_cast<std::size_t>(n - 1)] = crossing(g, line, y_first, n);
    // Knots that run backwards are turned round, each fit's values with them.
    const bool reversed = lines_ >= 2 && knots_.front() > knots_.back();
    if (reversed) std::reverse(knots_.begin(), knots_.end());

    for (int32_t L = 1; L <= m.NLAYER; ++L) {
        for (int32_t n = 1; n <= lines; ++n) {
            Fit fit(work, static_cast<std::size_t>(across));
            for (int32_t k = 1; k <= across; ++k) {
                const auto s = static_cast<std::size_t>(k - 1);
                fit.knot(s) = y_first ? centre(g.YMIN, g.DY, k) : centre(g.XMIN, g.DX, k);
                fit.value(s) = y_first ? m.depth(n, k, L) : m.depth(k, n, L);
            }
            fit.solve();
            const float T = crossing(g, line, y_first, n);  // distance along the section to grid line n
            work.crossings[static_cast<std::size_t>(n - 1)] =
                y_first ? fit.at(line.YS - T * line.DX) : fit.at(line.XS + T * line.DY);
        }
        const std::span<float> C = interface_table(L);
        for (std::size_t n = 0; n < lines_; ++n) C[4 * n] = work.crossings[reversed ? lines_ - 1 - n : n];
        primitives::CUBSPL<float>(knots_, C, primitives::spline_end::not_a_knot, primitives::spline_end::not_a_knot);
    }
}

void InterfaceProfiles::at_column(int32_t I, std::span<float> elevations) {
    const float s = (static_cast<float>(I) - 0.5f) * CELL_;
    for (std::size_t L = 0; L < elevations.size(); ++L) {
        float v = primitives::CUBVAL<float>(knots_, interface_table(static_cast<int32_t>(L) + 1), s, hint_);
        if (L >= 1) v = std::min(v, elevations[L - 1]);
        elevations[L] = v;
    }
}

std::span<float> InterfaceProfiles::interface_table(int32_t L) {
    return std::span<float>(coefficients_).subspan(4 * lines_ * static_cast<std::size_t>(L - 1), 4 * lines_);
}

}  // namespace zoradid::models
