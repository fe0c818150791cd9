// Two-stage spline profiles. With the section closer to the x axis (|DY| >= |DX|) each grid
// column is fitted along y and evaluated where the section crosses it, and those crossings are
// fitted along the section; otherwise the same with rows and columns exchanged. Knots that
// run backwards (a section heading the other way, or a grid stored the other way) are turned
// round with their values, since the fit needs ascending knots.
#include "models/interface_profiles.hpp"

#include <algorithm>
#include <cmath>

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

}  // namespace

void interface_profiles(const LayeredModel& m, const LayeredSectionLine& line, std::span<const int32_t> columns,
                        SplineWork& work, std::span<float> profile) {
    const LayeredGrid& g = m.grid;
    const auto layers = static_cast<std::size_t>(m.NLAYER);
    const bool y_first = std::fabs(line.DY) >= std::fabs(line.DX);
    // Along the first axis: `across` nodes per fit, `lines` fits (one per grid line crossed).
    const int32_t lines = y_first ? g.NX : g.NY;
    const int32_t across = y_first ? g.NY : g.NX;
    for (int32_t L = 1; L <= m.NLAYER; ++L) {
        for (int32_t n = 1; n <= lines; ++n) {
            Fit fit(work, static_cast<std::size_t>(across));
            for (int32_t k = 1; k <= across; ++k) {
                const auto s = static_cast<std::size_t>(k - 1);
                fit.knot(s) = y_first ? centre(g.YMIN, g.DY, k) : centre(g.XMIN, g.DX, k);
                fit.value(s) = y_first ? m.depth(n, k, L) : m.depth(k, n, L);
            }
            fit.solve();
            float T = 0.0f;  // distance along the section to grid line n
            if (y_first) {
                T = (centre(g.XMIN, g.DX, n) - line.XS) / line.DY;
                work.crossings[static_cast<std::size_t>(n - 1)] = fit.at(line.YS - T * line.DX);
            } else {
                T = -(centre(g.YMIN, g.DY, n) - line.YS) / line.DX;
                work.crossings[static_cast<std::size_t>(n - 1)] = fit.at(line.XS + T * line.DY);
            }
        }
        Fit along(work, static_cast<std::size_t>(lines));
        for (int32_t n = 1; n <= lines; ++n) {
            const auto s = static_cast<std::size_t>(n - 1);
            along.value(s) = work.crossings[s];
            along.knot(s) = y_first ? (centre(g.XMIN, g.DX, n) - line.XS) / line.DY
                                    : -(centre(g.YMIN, g.DY, n) - line.YS) / line.DX;
        }
        along.solve();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            float v = along.at((static_cast<float>(columns[c]) - 0.5f) * line.CELL);
            if (L >= 2) v = std::min(v, profile[c * layers + static_cast<std::size_t>(L - 2)]);
            profile[c * layers + static_cast<std::size_t>(L - 1)] = v;
        }
    }
}

}  // namespace zoradid::models
