// Interval searches that start from the interval found last: steps that double away from it
// until the abscissa is bracketed, then bisection.
#include "primitives/interval_search.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace zoradid::primitives {
namespace {

// The outcome of a search over positions 1..count that ascend.
enum class Place { before, inside, past };
struct Found {
    Place place;
    int64_t position;
};

// `below(k)` tells whether the abscissa is strictly below the knot at position k; every
// comparison is that test, so an abscissa that compares with nothing (NaN) is past the end.
template <class Below>
Found search(int64_t count, int64_t& kept, Below below) {
    int64_t lo = kept < 1 ? 1 : kept;
    int64_t hi = lo + 1;
    auto done = [&](Place place, int64_t position) {
        kept = lo;
        return Found{place, position};
    };
    if (hi >= count) {
        // A kept interval beyond the end of this list: start from its last interval.
        if (!below(count)) return done(Place::past, count);
        if (count <= 1) return done(Place::before, 1);
        lo = count - 1;
        hi = count;
    }
    if (!below(hi)) {
        // Upward, in doubling steps.
        int64_t step = 1;
        bool bracketed = false;
        while (!bracketed) {
            lo = hi;
            hi = lo + step;
            if (hi >= count) break;
            bracketed = below(hi);
            step *= 2;
        }
        if (!bracketed) {
            if (!below(count)) return done(Place::past, count);
            hi = count;
        }
    } else if (!below(lo)) {
        return done(Place::inside, lo);
    } else {
        // Downward, in doubling steps.
        int64_t step = 1;
        bool bracketed = false;
        while (!bracketed) {
            hi = lo;
            lo = hi - step;
            if (lo <= 1) break;
            bracketed = !below(lo);
            step *= 2;
        }
        if (!bracketed) {
            lo = 1;
            if (below(1)) return done(Place::before, 1);
        }
    }
    // Bisection with knot(lo) <= x < knot(hi).
    for (int64_t middle = (lo + hi) / 2; middle != lo; middle = (lo + hi) / 2) {
        if (below(middle))
            hi = middle;
        else
            lo = middle;
    }
    return done(Place::inside, lo);
}

int32_t narrow(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

template <class Real>
Interval INTERV(std::span<const Real> XT, Real X, SearchHint& hint) {
    const auto count = static_cast<int64_t>(std::min<std::size_t>(XT.size(), std::numeric_limits<int32_t>::max()));
    if (count < 1) return {1, -1};
    int64_t kept = hint.ILO;
    const Found found = search(count, kept, [&](int64_t k) { return X < XT[static_cast<std::size_t>(k - 1)]; });
    hint.ILO = narrow(kept);
    switch (found.place) {
        case Place::before:
            return {1, -1};
        case Place::past:
            return {narrow(count), 1};
        default:
            return {narrow(found.position), 0};
    }
}

template <class Real>
Interval RINTERV(std::span<const Real> XT, Real X, SearchHint& hint) {
    const auto count = static_cast<int64_t>(std::min<std::size_t>(XT.size(), std::numeric_limits<int32_t>::max()));
    if (count < 1) return {1, -1};
    // Position p stands for the knot XT(count + 1 - p): the list read from its end ascends.
    int64_t kept = hint.ILO;
    const Found found = search(count, kept, [&](int64_t p) { return X < XT[static_cast<std::size_t>(count - p)]; });
    hint.ILO = narrow(kept);
    switch (found.place) {
        case Place::before:
            return {narrow(count), 1};
        case Place::past:
            return {1, -1};
        default:
            return {narrow(count - found.position), 0};
    }
}

template Interval INTERV<float>(std::span<const float>, float, SearchHint&);
template Interval INTERV<double>(std::span<const double>, double, SearchHint&);
template Interval RINTERV<float>(std::span<const float>, float, SearchHint&);
template Interval RINTERV<double>(std::span<const double>, double, SearchHint&);

}  // namespace zoradid::primitives
