// The 512-byte header of a Geosoft binary grid, as the grid exports and the Geosoft grid
// writers produce it.
#pragma once

#include <cstdint>

#include "zoradid32/byte_view.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::writing {

inline constexpr std::size_t geosoft_header_size = 512;
inline constexpr std::size_t geosoft_valid_count_at = 156;
inline constexpr std::size_t geosoft_minimum_at = 160;
inline constexpr std::size_t geosoft_maximum_at = 164;

struct GeosoftHeader {
    int32_t element_size = 4;               // ES: bytes per value
    int32_t storage = 2;                    // SF: 2 floating point, 1 signed integer
    int32_t columns = 0;                    // NE
    int32_t rows = 0;                       // NV
    int32_t orientation = rows_from_south;  // KX
    double cell_x = 0;
    double cell_y = 0;
    double x_origin = 0;  // x of the first column node
    double y_origin = 0;  // y of the southern row node
    int32_t valid_count = 0;
    float minimum = 0;
    float maximum = 0;
    float median = null_value;
    float mean = null_value;
    double variance = static_cast<double>(null_value);
};

ByteRecord geosoft_header_bytes(const GeosoftHeader& header);

}  // namespace zoradid::writing
