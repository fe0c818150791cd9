// Distance from a point to a polygon's boundary and clipping of a segment by a polygon, on
// the coefficient table of CNVPOL. Templates over float and double points.
#pragma once

#include <cstdint>
#include <span>

#include "primitives/polygon.hpp"

namespace zoradid::primitives {

// DSTPOLY: the unsigned distance from (S, T) to the nearest edge segment (inside and outside
// alike; the sign of NCORN plays no part), computed in double precision and returned in
// Real. An empty polygon gives 0.
template <class Real>
Real DSTPOLY(const PolygonTable& polygon, Real S, Real T);

// POLLIN: the pieces of the segment (S0, T0)-(S1, T1) that lie inside the polygon (outside,
// for a complement polygon), as pairs of points ordered from the segment's start, written
// into S and T; returns NPTS, the even number of points written. S and T need room for
// |NFACE| + 2 points; the count never exceeds that nor their size. A segment shorter than
// EPS, an empty polygon, and (for a polygon, not a complement) a segment whose box misses the
// polygon's box give 0. A segment that only touches a vertex gives a piece of zero length.
template <class Real>
int32_t POLLIN(const PolygonTable& polygon, Real EPS, Real S0, Real T0, Real S1, Real T1, std::span<Real> S,
               std::span<Real> T);

}  // namespace zoradid::primitives
