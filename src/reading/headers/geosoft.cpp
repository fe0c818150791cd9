// Grid format code 2: the Geosoft binary grid (IGR(2) = 0), the layout of the native grid
// file too, and the big-endian framed grid (any other IGR(2)).
#include <array>
#include <cmath>

#include "reading/headers/binary_fields.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr std::size_t geosoft_fields_end = 168;  // the fields read end with the data maximum
constexpr int32_t geosoft_data_offset = 512;
constexpr std::size_t framed_header_size = 36;

// Orientations in which a stored vector is a column: counts and spacings are exchanged.
constexpr bool stores_columns(int32_t orientation) {
    return orientation == -1 || orientation == 2 || orientation == 4 || orientation == -3;
}

// Null value and value range of the integer cell types, by bytes per cell.
struct IntegerType {
    int32_t bytes;
    double unsigned_null;  // the largest value
    double signed_null;    // the smallest value plus one
    int64_t signed_lowest;
    int64_t unsigned_highest;
};
constexpr std::array integer_types{
    IntegerType{1, 255.0, -127.0, -128, 255},
    IntegerType{2, 65535.0, -32767.0, -32768, 65535},
    IntegerType{4, 4294967295.0, -2147483647.0, INT32_MIN, UINT32_MAX},
};

const IntegerType* integer_type(int32_t bytes) {
    for (const auto& type : integer_types)
        if (type.bytes == bytes) return &type;
    return nullptr;
}

bool fits(const IntegerType& type, int32_t sign_class, int32_t value) {
    if (sign_class == unsigned_integer) return value >= 0 && value <= type.unsigned_highest;
    return value >= type.signed_lowest && value <= -type.signed_lowest - 1;
}

// The data range of the header, scaled, or the null value when the header marks none.
template <class Real>
void data_range(const ByteView& header, Descriptor<Real>& descriptor) {
    auto& r = descriptor.reals;
    const auto& ints = descriptor.ints;
    const int32_t bytes = ints.value_type < 0 ? -ints.value_type : ints.value_type;
    const IntegerType* type = integer_type(bytes);
    const int32_t low_integer = header.little<int32_t>(160);
    const int32_t high_integer = header.little<int32_t>(164);

    // The library writes the range of its 1- and 2-byte grids as floats: a pair that cannot
    // be values of the cell type is read so.
    const bool as_floats = ints.sign_class == floating ||
                           (type != nullptr && bytes <= 2 &&
                            !(fits(*type, ints.sign_class, low_integer) && fits(*type, ints.sign_class, high_integer)));
    constexpr int32_t no_range_mark = -32768;  // bytes 00 80 FF FF
    bool available = low_integer != no_range_mark;
    Real low = 0;
    Real high = 0;
    if (available && as_floats) {
        const float low_float = header.little<float>(160);
        available = std::isfinite(low_float) && !(low_float < null_threshold);
        low = static_cast<Real>(low_float);
        high = static_cast<Real>(header.little<float>(164));
    } else if (available) {
        available = !(type != nullptr && low_integer == static_cast<int32_t>(type->signed_null));
        // An unsigned grid's range is stored as values of its own type.
        const bool unsigned_range = ints.sign_class == unsigned_integer;
        low = unsigned_range ? static_cast<Real>(static_cast<uint32_t>(low_integer)) : static_cast<Real>(low_integer);
        high =
            unsigned_range ? static_cast<Real>(static_cast<uint32_t>(high_integer)) : static_cast<Real>(high_integer);
    }
    if (!available) {
        range_null(r);
        return;
    }
    r.data_min = low / r.divisor + r.offset;
    r.data_max = high / r.divisor + r.offset;
}

template <class Real>
void geosoft_binary(HeaderContext<Real>& context) {
    const Bytes header = context.source->read_bytes(0, geosoft_fields_end, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;

    ints.data_offset = geosoft_data_offset;
    // Element size: byte 0 the bytes per value; byte 1 marks a compressed grid.
    ints.value_type = signed_byte(header.byte(0));
    if (signed_byte(header.byte(1)) > 0) ints.value_type = -ints.value_type;
    ints.orientation = header.little<int32_t>(16);
    ints.sign_class = header.little<int32_t>(4);
    if (ints.sign_class == 3)
        ints.sign_class = floating;
    else if (header.byte(0) == 2 && ints.sign_class == floating)
        ints.sign_class = signed_integer;  // 2-byte cells marked as floats hold integers
    ints.columns = header.little<int32_t>(8);
    ints.rows = header.little<int32_t>(12);
    r.cell_x = stored<Real>(double_at(header, 20));
    r.cell_y = stored<Real>(double_at(header, 28));
    if (stores_columns(ints.orientation)) {
        std::swap(ints.columns, ints.rows);
        std::swap(r.cell_x, r.cell_y);
    }
    // The origin is the western column and the southern row whatever the orientation.
    r.x_min = stored<Real>(double_at(header, 36));
    r.y_min = stored<Real>(double_at(header, 44));
    extents_from_cells(context.descriptor);
    r.offset = stored<Real>(double_at(header, 60));
    r.divisor = stored<Real>(double_at(header, 68));

    const int32_t bytes = ints.value_type < 0 ? -ints.value_type : ints.value_type;
    if (ints.sign_class == floating) {
        r.file_null = constant<Real>(null_value);
    } else if (const IntegerType* type = integer_type(bytes)) {
        r.file_null = stored<Real>(ints.sign_class == unsigned_integer ? type->unsigned_null : type->signed_null);
    }
    // Every value is divided by the multiplier: without one the grid has no values.
    if (r.divisor == 0) fail(header_status::not_identified);
    data_range(header, context.descriptor);
    mean_and_deviation_null(r);
}

template <class Real>
void framed(HeaderContext<Real>& context) {
    const Bytes header = context.source->read_bytes(0, framed_header_size, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;

    ints.data_offset = static_cast<int32_t>(framed_header_size);
    ints.value_type = 4;
    ints.orientation = rows_from_south;
    ints.sign_class = floating;
    // Words 2 to 8 of the header record, in this order.
    const std::array<Real*, 7> fields{&r.x_min, &r.x_max, &r.y_min, &r.y_max, &r.cell_x, &r.cell_y, &r.file_null};
    for (std::size_t k = 0; k < fields.size(); ++k) *fields[k] = static_cast<Real>(header.big<float>(4 + 4 * k));
    range_null(r);
    if (r.cell_x == 0 || r.cell_y == 0) fail(header_status::not_identified);
    // 1.1 rather than 1: an extent a hair short of whole cells keeps its last column.
    const Real one_and_margin = constant<Real>(1.1f);
    ints.columns = truncated((r.x_max - r.x_min) / r.cell_x + one_and_margin);
    ints.rows = truncated((r.y_max - r.y_min) / r.cell_y + one_and_margin);
    mean_and_deviation_null(r);
}

template <class Real>
void parse(HeaderContext<Real>& context) {
    require(context.source != nullptr);
    if (context.descriptor.ints.bands == 0)
        geosoft_binary(context);
    else
        framed(context);
}

}  // namespace

void parse_geosoft(HeaderContext<float>& context) { parse(context); }
void parse_geosoft(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers
