/*
 * Turns a GeosoftHeader into the 512 bytes that open a Geosoft grid, each field at a fixed offset
 * in little-endian order. Fields without a member in the struct get constants here. The grid
 * writer stores these bytes before it knows the range and later overwrites only the extremes, so
 * the named offsets must match this layout.
 */
#include "writing/geosoft_header.hpp"

#include <string>

namespace zoradid::writing {

ByteRecord geosoft_header_bytes(const GeosoftHeader& header) {
    ByteRecord bytes(geosoft_header_size);
    bytes.little<int32_t>(0, header.element_size);
    bytes.little<int32_t>(4, header.storage);
    bytes.little<int32_t>(8, header.columns);
    bytes.little<int32_t>(12, header.rows);
    bytes.little<int32_t>(16, header.orientation);
    // Five 4-byte fields end at 20, so the doubles are not on multiples of 8 and the struct could
    // not be written out as it stands in memory.
    bytes.little<double>(20, header.cell_x);
    bytes.little<double>(28, header.cell_y);
    bytes.little<double>(36, header.x_origin);
    bytes.little<double>(44, header.y_origin);
    bytes.little<double>(52, 0.0);                                                                  // rotation
    bytes.little<double>(60, 0.0);                                                                  // value base
    bytes.little<double>(68, 1.0);                                                                  // value multiplier
    bytes.text(76, std::string(48, ' '));                                                           // label
    bytes.text(124, std::string(16, ' '));                                                          // map number
    for (std::size_t at = 140; at < geosoft_valid_count_at; at += 4) bytes.little<int32_t>(at, 0);  // projection, units
    bytes.little<int32_t>(geosoft_valid_count_at, header.valid_count);
    // Minimum and maximum must stay adjacent, because the grid writer replaces both with one
    // 8-byte write at the minimum's offset.
    bytes.little<float>(geosoft_minimum_at, header.minimum);
    bytes.little<float>(geosoft_maximum_at, header.maximum);
    bytes.little<float>(168, header.median);
    bytes.little<float>(172, header.mean);
    bytes.little<double>(176, header.variance);
    bytes.little<int32_t>(184, 0);  // compression
    bytes.text(188, std::string(geosoft_header_size - 188, ' '));
    return bytes;
}

}  // namespace zoradid::writing
