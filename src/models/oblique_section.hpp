// Oblique sections: the frame (u along the strike, v across the plane, w within the plane
// across the strike) of a plane through a start point, and the topography seen from it.
#pragma once

#include <array>
#include <cstdint>

#include "models/block_model.hpp"
#include "primitives/interval_search.hpp"

namespace zoradid::models {

// OBLIQUE_START_POINT(3) and OBLIQUE_DIRECTION(2,3): row 1 the strike, row 2 the dip; columns
// angle in degrees, sine, cosine (column-major, as the host holds them).
struct ObliquePlane {
    std::array<double, 3> start{};
    std::array<double, 6> direction{0, 0, 0, 0, 1, 1};

    double strike_sin() const { return direction[2]; }
    double strike_cos() const { return direction[4]; }
    double dip_angle() const { return direction[1]; }
    double dip_sin() const { return direction[3]; }
    double dip_cos() const { return direction[5]; }
};

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Direction of TRANSFORM_OBLIQUE_COORD_POINT: 1 model to section, any other value back.
inline constexpr int32_t model_to_section = 1;

// TRANSFORM_OBLIQUE_COORD_POINT: the point converted in place.
void TRANSFORM_OBLIQUE_COORD_POINT(int32_t IDIR, Point3& point, const ObliquePlane& plane);

// PROJECT_OBLIQUE_POINT_TO_TOPO: the section point moved vertically onto the topography,
// extrapolated linearly beyond the plan nodes. Returns the model point; `section` becomes its
// section coordinates.
Point3 PROJECT_OBLIQUE_POINT_TO_TOPO(Point3& section, const BlockModel& model, const ObliquePlane& plane,
                                     primitives::SearchHint& x_hint, primitives::SearchHint& y_hint);

// CALCULATE_OBLIQUE_TOPO: where the section line u = GV, v = YPOS meets the topography within
// the w range [w_start, w_end], or the last point tried. A range whose ends lie on either side
// of the topography is bisected in either order; a reversed one whose ends lie on one side
// gives its draped start.
struct DrapedPoint {
    Point3 model;
    Point3 section;
};
DrapedPoint CALCULATE_OBLIQUE_TOPO(double GV, double YPOS, const BlockModel& model, const ObliquePlane& plane,
                                   double w_start, double w_end);

}  // namespace zoradid::models
