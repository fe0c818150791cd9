// The grid descriptor that every routine shares, with named elements in host order.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace zoradid {

// The null value: marks a cell without data and a statistic that is not available.
inline constexpr float null_value = -1.0e32f;
// Any value at or below this counts as null.
inline constexpr float null_threshold = -1.0e30f;

inline constexpr bool is_null(double value) { return value <= static_cast<double>(null_threshold); }

inline constexpr int integer_elements = 15;  // IGR
inline constexpr int real_elements = 22;     // RGR
inline constexpr int band_texts = 16;        // PIXSTR
inline constexpr int band_text_length = 512;
inline constexpr std::size_t band_texts_size = std::size_t{band_texts} * band_text_length;  // characters of PIXSTR

// Grid format codes, IGR(1).
enum FormatCode : int32_t {
    format_unknown = 0,
    format_er_mapper = 1,
    format_geosoft = 2,
    format_gxf = 3,
    format_pcidsk = 4,
    format_esri_bil = 5,
    format_esri_bip = 6,
    format_encoded_text = 7,
    format_bgd = 8,
    format_arcinfo_ascii = 9,
    format_header_4096 = 10,
    format_tool = 11,
    format_k_grid = 12,
    format_surfer6 = 13,
    format_surfer7 = 14,
    format_elevation_tile = 16,
    format_elevation_tile_alt = 17,
    format_esri_float = 18,
    format_trailing_data = 19,
    format_vulcan64 = 20,
    format_netcdf = 21,
    format_vulcan32 = 22,
};

// Orientation codes, IGR(6).
enum Orientation : int32_t {
    rows_from_south = 1,    // rows, first stored row southern, each from the west
    rows_from_north = -2,   // rows, first stored row northern, each from the west
    columns_from_west = -1  // columns from the west, each from south to north
};

// Sign classes, IGR(7), where it tells how values are stored.
enum SignClass : int32_t { unsigned_integer = 0, signed_integer = 1, floating = 2 };

// IGR: fifteen 32-bit integers.
struct GridIntegers {
    int32_t format_code;   // IGR(1) grid format code
    int32_t bands;         // IGR(2) bands, or the Geosoft variant for code 2
    int32_t band;          // IGR(3) band to read
    int32_t data_offset;   // IGR(4) bytes (or header lines) before the values
    int32_t value_type;    // IGR(5) storage of one value; negative: other byte order or compressed
    int32_t orientation;   // IGR(6) orientation code
    int32_t sign_class;    // IGR(7) 2 float, 1 signed, 0 unsigned
    int32_t columns;       // IGR(8) current columns
    int32_t rows;          // IGR(9) current rows
    int32_t red_band;      // IGR(10) band shown red; DTED: bytes before each stored column
    int32_t green_band;    // IGR(11) band shown green; DTED: bytes after each stored column
    int32_t blue_band;     // IGR(12) band shown blue
    int32_t fourth_band;   // IGR(13) fourth band; pixels across for the grid renderer
    int32_t file_columns;  // IGR(14) file columns
    int32_t file_rows;     // IGR(15) file rows
};
static_assert(sizeof(GridIntegers) == integer_elements * sizeof(int32_t));

// RGR: twenty-two reals, single precision except in READ_GRID_HEADER.
template <class Real>
struct GridReals {
    Real x_min;        // RGR(1) x of the western column of nodes
    Real x_max;        // RGR(2) x of the eastern column
    Real y_min;        // RGR(3) y of the southern row
    Real y_max;        // RGR(4) y of the northern row
    Real cell_x;       // RGR(5) node spacing in x
    Real cell_y;       // RGR(6) node spacing in y
    Real file_null;    // RGR(7) value marking a cell without data in the file
    Real offset;       // RGR(8) true = stored / divisor + offset
    Real divisor;      // RGR(9)
    Real data_min;     // RGR(10)
    Real data_max;     // RGR(11)
    Real mean;         // RGR(12)
    Real deviation;    // RGR(13) standard deviation
    Real display_min;  // RGR(14) lower end of the display range
    Real display_max;  // RGR(15) upper end of the display range
    Real rotation;     // RGR(16) as the header gives it; never applied
    Real file_x_min;   // RGR(17..22): file geometry, copies of RGR(1..6)
    Real file_x_max;
    Real file_y_min;
    Real file_y_max;
    Real file_cell_x;
    Real file_cell_y;
};
static_assert(sizeof(GridReals<float>) == real_elements * sizeof(float));
static_assert(sizeof(GridReals<double>) == real_elements * sizeof(double));

// A descriptor copied in from the host's arrays and copied back on request.
template <class Real = float>
struct Descriptor {
    GridIntegers ints{};
    GridReals<Real> reals{};

    static Descriptor load(const int32_t* igr, const Real* rgr) {
        Descriptor d;
        std::memcpy(&d.ints, igr, sizeof d.ints);
        std::memcpy(&d.reals, rgr, sizeof d.reals);
        return d;
    }
    void store(int32_t* igr, Real* rgr) const {
        std::memcpy(igr, &ints, sizeof ints);
        std::memcpy(rgr, &reals, sizeof reals);
    }
    // Descriptor k (from 0) of a descriptor set: one column per grid.
    static Descriptor load_column(const int32_t* igr, const Real* rgr, int k) {
        return load(igr + k * integer_elements, rgr + k * real_elements);
    }
};

}  // namespace zoradid
