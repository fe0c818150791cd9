// The keyword header of the ArcInfo ASCII grid (code 9, in the grid file) and of the ESRI
// float grid (code 18, in its companion ".hdr").
#include <array>
#include <optional>

#include "platform/number_syntax.hpp"
#include "reading/headers/binary_fields.hpp"
#include "reading/headers/header_lines.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

enum class Field { columns, rows, cell_size, x_centre, y_centre, x_corner, y_corner, null, cell_x, cell_y };

struct Keyword {
    std::string_view fragment;  // found anywhere in the upper-cased line
    Field field;
};

// Tested in this order; the first fragment found decides. Where cells are not square, writers
// such as GDAL's give DX and DY in place of CELLSIZE.
constexpr std::array keywords{
    Keyword{"NCOLS", Field::columns},   Keyword{"NROWS", Field::rows},      Keyword{"CELLSIZE", Field::cell_size},
    Keyword{"XLLCEN", Field::x_centre}, Keyword{"YLLCEN", Field::y_centre}, Keyword{"XLLCOR", Field::x_corner},
    Keyword{"YLLCOR", Field::y_corner}, Keyword{"NODATA", Field::null},     Keyword{"DX", Field::cell_x},
    Keyword{"DY", Field::cell_y},
};

// The last origin line of an axis: its value, and whether it names a cell centre.
template <class Real>
struct Origin {
    Real value = 0;
    bool centre = false;
};

// The value of a keyword line: the text after its first blank or TAB.
std::string_view value_text(std::string_view line) {
    const auto blank = line.find_first_of(" \t");
    return blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
}

template <class Real>
void scan(HeaderContext<Real>& context) {
    require(context.source != nullptr);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    const bool float_grid = ints.format_code == format_esri_float;
    ints.bands = 1;
    ints.band = 1;
    ints.data_offset = 0;
    ints.value_type = 2;
    ints.orientation = float_grid ? rows_from_north : rows_from_south;
    ints.sign_class = float_grid ? unsigned_integer : signed_integer;
    r.file_null = 0;
    std::optional<Origin<Real>> x_origin;
    std::optional<Origin<Real>> y_origin;

    HeaderLine<512> line;
    const platform::Handle handle = context.source->handle();
    for (;;) {
        if (!line.read(handle)) fail(header_status::bad_arcinfo);  // an empty line or the end
        line.clean();
        ++ints.data_offset;
        const std::string_view text = line.text();
        const Keyword* keyword = nullptr;
        for (const Keyword& candidate : keywords)
            if (text.find(candidate.fragment) != std::string_view::npos) {
                keyword = &candidate;
                break;
            }
        if (keyword == nullptr) {
            if (text.empty()) continue;  // a line of blanks
            break;                       // the first line that is not the header's
        }
        const std::string_view value = value_text(text);
        const auto real = [&] { return stored<Real>(platform::parse_c_real(value)); };
        switch (keyword->field) {
            case Field::columns:
                ints.columns = platform::parse_c_integer(value);
                break;
            case Field::rows:
                ints.rows = platform::parse_c_integer(value);
                break;
            case Field::cell_size:
                r.cell_x = r.cell_y = real();
                break;
            case Field::cell_x:
                r.cell_x = real();
                break;
            case Field::cell_y:
                r.cell_y = real();
                break;
            case Field::x_centre:
                x_origin = Origin<Real>{real(), true};
                break;
            case Field::y_centre:
                y_origin = Origin<Real>{real(), true};
                break;
            case Field::x_corner:
                x_origin = Origin<Real>{real(), false};
                break;
            case Field::y_corner:
                y_origin = Origin<Real>{real(), false};
                break;
            case Field::null:
                r.file_null = real();
                break;
        }
    }

    // Corners are kept as they stand; a centre moves half a cell to the corner.
    if (x_origin) r.x_min = x_origin->centre ? x_origin->value - r.cell_x / 2 : x_origin->value;
    if (y_origin) r.y_min = y_origin->centre ? y_origin->value - r.cell_y / 2 : y_origin->value;
    ints.value_type = 0;
    extents_from_cells(context.descriptor);
    if (float_grid) {
        ints.data_offset = 0;
        // Values stored most significant byte first.
        if (line.text().find("MSBFIRST") != std::string_view::npos) ints.value_type = -1;
    } else {
        --ints.data_offset;  // the lines before the first line of values
    }
    if (!(ints.columns > 0 && ints.rows > 0 && r.cell_x > 0 && r.cell_y > 0)) fail(header_status::bad_arcinfo);
}

}  // namespace

void parse_arcinfo(HeaderContext<float>& context) { scan(context); }
void parse_arcinfo(HeaderContext<double>& context) { scan(context); }

}  // namespace zoradid::reading::headers
