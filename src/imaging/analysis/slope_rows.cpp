#include "imaging/analysis/slope_rows.hpp"

#include "imaging/vector_width.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zoradid::imaging {
namespace {

// Neighbourhood bits of a cell: rows previous (J-1), current, next (J+1) by columns I-1, I, I+1.
enum : int32_t {
    next_east = 1,
    here_east = 2,
    previous_east = 4,
    next_here = 8,
    centre = 16,
    previous_here = 32,
    next_west = 64,
    here_west = 128,
    previous_west = 256,
    cross = here_east | next_here | centre | previous_here | here_west,
    east_next = next_east | here_east | next_here | centre,
    east_previous = here_east | previous_east | centre | previous_here,
    west_next = next_here | centre | next_west | here_west,
    west_previous = centre | previous_here | here_west | previous_west,
};

// The first zero among flags[from, count), or count. Blocks of flags are tested whole in a
// loop the compiler vectorises, and only the block that holds a zero is searched flag by flag:
// the C library's memchr is a byte loop on the 32-bit Windows target.
ZORADID_VECTOR_LOOP std::size_t next_zero(const uint8_t* __restrict__ flags, std::size_t from, std::size_t count) {
    constexpr std::size_t block = 32;
    std::size_t k = from;
    for (; k + block <= count; k += block) {
        uint8_t zeros = 0;
        for (std::size_t i = 0; i < block; ++i) zeros |= flags[k + i] == 0 ? 1 : 0;
        if (zeros != 0) break;
    }
    while (k < count && flags[k] != 0) ++k;
    return k;
}

}  // namespace

ZORADID_VECTOR_LOOP void SlopeRows::load(int32_t r) {
    WindowRow& row = window(r);
    std::fill(row.valid.begin(), row.valid.end(), uint8_t{0});
    std::fill(row.three_valid.begin(), row.three_valid.end(), uint8_t{0});
    if (r < 1 || r > rows_) return;
    const float* __restrict__ values = band_.record(r).data();
    double* __restrict__ z = row.z.data() + 1;
    uint8_t* __restrict__ ok = row.valid.data() + 1;
    const std::size_t count = columns_;
    for (std::size_t i = 0; i < count; ++i) z[i] = static_cast<double>(values[i]);
    const float low = null_values_.low();
    const float high = null_values_.high();
    for (std::size_t i = 0; i < count; ++i) ok[i] = (values[i] < low) | (values[i] > high);
    // Cell k's western neighbour is z[k - 1]: indexed from the row's padded start, so that no
    // unsigned index runs below 0.
    const double* padded_z = z - 1;
    const uint8_t* padded_ok = ok - 1;
    double* __restrict__ along = row.along.data();
    uint8_t* __restrict__ three = row.three_valid.data();
    for (std::size_t k = 0; k < count; ++k) {
        along[k] = padded_z[k + 2] - padded_z[k];
        three[k] = padded_ok[k] & padded_ok[k + 1] & padded_ok[k + 2];
    }
}

bool SlopeRows::one_sided(const WindowRow& p, const WindowRow& c, const WindowRow& n, std::size_t k, double& x,
                          double& y) const {
    const std::size_t i = k + 1;
    const int32_t mask = n.valid[i + 1] | c.valid[i + 1] << 1 | p.valid[i + 1] << 2 | n.valid[i] << 3 |
                         c.valid[i] << 4 | p.valid[i] << 5 | n.valid[i - 1] << 6 | c.valid[i - 1] << 7 |
                         p.valid[i - 1] << 8;
    const auto& pz = p.z;
    const auto& cz = c.z;
    const auto& nz = n.z;
    if ((mask & cross) == cross) {
        x = (cz[i + 1] - cz[i - 1]) * x_half_;
        y = (pz[i] - nz[i]) * y_half_;
    } else if ((mask & east_next) == east_next) {
        x = (cz[i + 1] - cz[i]) * x_one_;
        y = (cz[i] - nz[i]) * y_one_;
    } else if ((mask & east_previous) == east_previous) {
        x = (cz[i + 1] - cz[i]) * x_one_;
        y = (pz[i] - cz[i]) * y_one_;
    } else if ((mask & west_next) == west_next) {
        x = (cz[i] - cz[i - 1]) * x_one_;
        y = (cz[i] - nz[i]) * y_one_;
    } else if ((mask & west_previous) == west_previous) {
        x = (cz[i] - cz[i - 1]) * x_one_;
        y = (pz[i] - cz[i]) * y_one_;
    } else {
        return false;
    }
    return true;
}

void SlopeRows::compute(int32_t row) {
    vectorised([&]() ZORADID_INLINE_LAMBDA { compute_row(row); });
}

ZORADID_VECTOR_LOOP void SlopeRows::compute_row(int32_t row) {
    if (row == 1) {
        load(0);
        load(1);
    }
    load(row + 1);
    const WindowRow& p = window(row - 1);
    const WindowRow& c = window(row);
    const WindowRow& n = window(row + 1);
    const std::size_t count = columns_;
    const auto null = static_cast<float>(null_);
    constexpr float largest_finite = std::numeric_limits<float>::max();
    const auto finite = [](float v) { return std::fabs(v) <= largest_finite; };
    // Every cell whose whole 3 x 3 block holds values, in flat loops the compiler vectorises;
    // the differences along the rows are formed once per row and shared by three rows. A
    // zero cell size or infinite values give no slope.
    uint8_t* __restrict__ full = full_.data();
    {
        const uint8_t* __restrict__ p3 = p.three_valid.data();
        const uint8_t* __restrict__ c3 = c.three_valid.data();
        const uint8_t* __restrict__ n3 = n.three_valid.data();
        for (std::size_t k = 0; k < count; ++k) full[k] = p3[k] & c3[k] & n3[k];
    }
    {
        const double* __restrict__ pa = p.along.data();
        const double* __restrict__ ca = c.along.data();
        const double* __restrict__ na = n.along.data();
        const double* __restrict__ pz = p.z.data();
        const double* __restrict__ nz = n.z.data();
        float* __restrict__ out_x = slope_x.data();
        float* __restrict__ out_y = slope_y.data();
        uint8_t* __restrict__ has = has_slope.data();
        const double fx = x_full_;
        const double fy = y_full_;
        for (std::size_t k = 0; k < count; ++k) {
            out_x[k] = static_cast<float>(((pa[k] + ca[k]) + na[k]) * fx);
            const double down = ((pz[k] - nz[k]) + (pz[k + 1] - nz[k + 1])) + (pz[k + 2] - nz[k + 2]);
            out_y[k] = static_cast<float>(down * fy);
        }
        // Apart, since the compiler does not vectorise flags and doubles in one loop.
        for (std::size_t k = 0; k < count; ++k) {
            const float x = out_x[k];
            const float y = out_y[k];
            const bool finite_x = finite(x);
            const bool finite_y = finite(y);
            const bool kept = (full[k] != 0) & finite_x & finite_y;
            has[k] = kept ? 1 : 0;
            out_x[k] = kept ? x : null;
            out_y[k] = kept ? y : null;
        }
    }
    // The cells beside nulls and at the edges take the first case whose cells hold values;
    // they are found by a search for the next zero among the flags.
    for (std::size_t k = next_zero(full, 0, count); k < count; k = next_zero(full, k + 1, count)) {
        double x = 0;
        double y = 0;
        const bool sided = one_sided(p, c, n, k, x, y);
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        const bool kept = sided && finite(fx) && finite(fy);
        has_slope[k] = kept ? 1 : 0;
        slope_x[k] = kept ? fx : null;
        slope_y[k] = kept ? fy : null;
    }
}

}  // namespace zoradid::imaging
