// The ER Mapper header (code 1): a text file beside the data file, registered by the outer
// south-western corner of the grid.
#include <cmath>
#include <string>

#include "writing/header_writer.hpp"
#include "writing/number_text.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::writing {
namespace {

// Value type codes of the descriptor that select integer cells.
constexpr int32_t byte_values = 2;
constexpr int32_t short_values = 1;

}  // namespace

// Any code other than the two integer ones gives real cells, so an unknown value type is accepted
// and not reported.
CellType er_mapper_cell_type(const HeaderRequest& request) {
    if (request.value_type == byte_values) return CellType::byte;
    if (request.value_type == short_values) return CellType::integer2;
    return CellType::real4;
}

// The cell type is taken from the caller and not worked out again from the request, so it must be
// the type in which the data file's cells are written.
void write_er_mapper_header(platform::BufferedWriter& out, const HeaderRequest& request, CellType cell) {
    const OutputGeometry& w = request.window;
    const auto value_line = [&](std::string_view keyword, std::string_view value) {
        out.put(keyword);
        put_line(out, value);
    };
    put_line(out, "DatasetHeader Begin");
    put_line(out, "   DataSetType= ERStorage");
    put_line(out, "   HeaderOffset=0");
    put_line(out, "   DataType= Raster");
    // This describes the numbers in the data file; the header itself is text and does not depend
    // on it.
    put_line(out, request.big_endian ? "   ByteOrder       =MSBFirst" : "   ByteOrder       =LSBFirst");
    put_line(out, "   CoordinateSpace Begin");
    put_line(out, "       ProjectionType            = AMG");
    put_line(out, "       CoordinateSystem          = UTM");
    put_line(out, "       Rotation                  = 0:0:0.0");
    value_line("       Zone                      = ", integer_text(request.zone).view());
    put_line(out, "   CoordinateSpace End");
    put_line(out, "   RasterInfo Begin");
    // There is no default branch: a cell type added to the enumeration needs a case here, or the
    // header gets no CellType line.
    switch (cell) {
        case CellType::byte:
            put_line(out, "       CellType                  = Unsigned8BitInteger");
            break;
        case CellType::integer2:
            put_line(out, "       CellType                  = Signed16BitInteger");
            break;
        case CellType::real4:
            put_line(out, "       CellType                  = IEEE4ByteReal");
            break;
    }
    // 16-bit cells hold the null as the integer it becomes, so the header names that number.
    const float null_cell = cell == CellType::integer2
                                ? static_cast<float>(truncated<int16_t>(static_cast<double>(request.z_null)))
                                : request.z_null;
    // Byte and real cells name the requested null unchanged; only 16-bit cells go through the
    // integer conversion above.
    value_line("       NullCellValue             = ", placed_text(null_cell, 16, 6, 0.0).view());
    put_line(out, "       CellInfo Begin");
    // Each spacing is paired with the cell count of its own axis, dx with nx and dy with ny, since
    // the tolerance is worked out from both.
    value_line("         Xdimension              = ", placed_text(w.dx, 16, 6, spacing_tolerance(w.dx, w.nx)).view());
    value_line("         Ydimension              = ", placed_text(w.dy, 16, 6, spacing_tolerance(w.dy, w.ny)).view());
    put_line(out, "       CellInfo End");
    value_line("       NrOfLines                 = ", integer_text(w.ny).view());
    value_line("       NrOfCellsPerLine          = ", integer_text(w.nx).view());
    put_line(out, "       Origin Begin");
    // x_min and y_min are the centres of the south-western cell, so half a cell is taken off to
    // reach its outer corner: x_min 1000 with dx 50 gives 975.
    const float eastings = w.x_min - w.dx / 2.0f;
    const float northings = w.y_min - w.dy / 2.0f;
    value_line("         Eastings                = ", placed_text(eastings, 16, 6, origin_tolerance(w.dx)).view());
    value_line("         Northings               = ", placed_text(northings, 16, 6, origin_tolerance(w.dy)).view());
    put_line(out, "       Origin End");
    put_line(out, "       OriginCellX               =       0.");
    // Together with OriginCellX 0 this ties the coordinates above to the lower left corner of the
    // raster: lines count from the top, so with 200 rows the southern edge lies at 200. Origin and
    // cell position must change together, or the grid shifts by its full height.
    value_line("       OriginCellY               = ", integer_text(w.ny).view());
    put_line(out, "       NrOfBands                 = 1");
    put_line(out, "   RasterInfo End");
    put_line(out, "DatasetHeader End");
}

}  // namespace zoradid::writing
