// Headers of the text grids: GXF (code 3), the one-line header grid (4), the encoded text
// grid (7) and the ArcInfo ASCII grid (9). The XYZ point file (10) has none.
#include <algorithm>
#include <string>

#include "writing/header_writer.hpp"
#include "writing/number_text.hpp"

namespace zoradid::writing {
namespace {

// Places `text` into `line` from column `column` (from 1).
void place(std::string& line, std::size_t column, std::string_view text) {
    // Overwrites rather than inserts, so the columns behind keep their places as long as the text
    // fits into the line; a longer text would lengthen it.
    line.replace(column - 1, text.size(), text);
}

}  // namespace

// Each keyword has a line of its own, with its value on the next. #GRID comes last and without a
// value, because the cells follow it directly.
void write_gxf_header(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view null_text) {
    const OutputGeometry& w = request.window;
    const auto keyword = [&](std::string_view word) { put_line(out, word); };
    keyword("#POINTS ");
    put_line(out, integer_text(w.nx).view());
    keyword("#ROWS ");
    put_line(out, integer_text(w.ny).view());
    keyword("#PTSEPARATION ");
    // An error in the spacing adds up along the row, so its tolerance takes the node count as
    // well: 0.001 too much over 1000 nodes moves the last one by 0.999.
    put_line(out, placed_text(w.dx, 16, 6, spacing_tolerance(w.dx, w.nx)).view());
    keyword("#RWSEPARATION ");
    put_line(out, placed_text(w.dy, 16, 6, spacing_tolerance(w.dy, w.ny)).view());
    keyword("#ROTATION ");
    put_line(out, real_text(0.0f, 16, 6).view());
    keyword("#SENSE ");
    put_line(out, "1");  // rows from the south, values from the west
    keyword("#XORIGIN ");
    put_line(out, placed_text(w.x_min, 16, 6, origin_tolerance(w.dx)).view());
    keyword("#YORIGIN ");
    put_line(out, placed_text(w.y_min, 16, 6, origin_tolerance(w.dy)).view());
    keyword("#ZMINIMUM ");
    put_line(out, real_text(request.shown_minimum(), 16, 6).view());
    keyword("#ZMAXIMUM ");
    put_line(out, real_text(request.shown_maximum(), 16, 6).view());
    keyword("#DUMMY ");
    put_line(out, null_text);
    keyword("#GRID ");
}

void write_one_line_header(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view null_text) {
    const OutputGeometry& w = request.window;
    const double tx = origin_tolerance(w.dx);
    const double ty = origin_tolerance(w.dy);
    // The third number repeats the eastern node's x.
    const NumberText fields[] = {
        placed_text(w.x_min, 16, 6, tx),
        placed_text(w.x_max, 16, 6, tx),
        placed_text(w.x_max, 16, 6, tx),
        placed_text(w.y_min, 16, 6, ty),
        placed_text(w.y_max, 16, 6, ty),
        placed_text(w.dx, 16, 6, spacing_tolerance(w.dx, w.nx)),
        placed_text(w.dy, 16, 6, spacing_tolerance(w.dy, w.ny)),
    };
    // The seven numbers and the null text share one line: each number is followed by a blank, and
    // only put_line ends the line.
    for (const NumberText& field : fields) {
        out.put(field.view());
        out.put(' ');
    }
    put_line(out, null_text);
}

// Intensities run from 0 to 1, so their step is 1/250000; values from 0 to 500 give 0.002. Either
// way the range spans 250000 steps, which stays below the highest level, 262143. A grid of one
// single value gives a step of 0.
float encoded_text_step(const HeaderRequest& request) {
    if (request.intensity) return 4.0e-6f;
    return (request.z_max - request.z_min) / 250000.0f;
}

void write_encoded_text_header(platform::BufferedWriter& out, const HeaderRequest& request, float step) {
    const OutputGeometry& w = request.window;
    std::string line1 = "$$GRID$$           0   1   1   3";
    // The counts take columns 9..12 and 13..16. Each is cut to four characters so that it cannot
    // run into the field behind it.
    place(line1, 9, real_text(static_cast<float>(w.nx), 4, 0).view().substr(0, 4));
    place(line1, 13, real_text(static_cast<float>(w.ny), 4, 0).view().substr(0, 4));
    put_line(out, line1);

    const double tx = origin_tolerance(w.dx);
    const double ty = origin_tolerance(w.dy);
    out.put("##GN1     VN1    3   2   X   Y MAG      ");
    // The fields stand side by side without separators, so their widths must hold: x and y of the
    // north-western corner with a fixed 0.00, then the same for the south-eastern one.
    out.put(cut_text(w.x_min, 10, 2, tx).view());
    out.put(cut_text(w.y_max, 10, 2, ty).view());
    out.put("      0.00");
    out.put(cut_text(w.x_max, 10, 2, tx).view());
    out.put(cut_text(w.y_min, 10, 2, ty).view());
    put_line(out, "      0.00");
    put_line(out, " ");
    put_line(out, " ");

    // The value range must place every code within one step.
    const double range_tolerance = request.intensity ? 0.0 : static_cast<double>(step);
    // The line starts as 70 blanks because place needs its column to exist already. It is laid out
    // in tens, and the fixed text at column 21 fills two of them.
    std::string line5(70, ' ');
    place(line5, 1, cut_text(w.dx, 10, 3, spacing_tolerance(w.dx, w.nx)).view());
    place(line5, 11, cut_text(w.dy, 10, 3, spacing_tolerance(w.dy, w.ny)).view());
    place(line5, 21, "     0.000  0.0    M");
    place(line5, 41, cut_text(request.shown_minimum(), 10, 3, range_tolerance).view());
    place(line5, 51, cut_text(request.shown_maximum(), 10, 3, range_tolerance).view());
    place(line5, 61, "    -1.000");
    put_line(out, line5);
}

void write_arcinfo_header(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view null_text) {
    const OutputGeometry& w = request.window;
    out.put("ncols ");
    put_line(out, integer_text(w.nx).view());
    out.put("nrows ");
    put_line(out, integer_text(w.ny).view());
    // The corner keywords carry the south-western node itself.
    out.put("xllcorner ");
    put_line(out, placed_text(w.x_min, 16, 6, origin_tolerance(w.dx)).view());
    out.put("yllcorner ");
    put_line(out, placed_text(w.y_min, 16, 6, origin_tolerance(w.dy)).view());
    out.put("cellsize ");
    // One spacing stands for both directions, so the window needs dy equal to dx. The tolerance
    // goes by the longer side, where an error in the spacing adds up most.
    put_line(out, placed_text(w.dx, 16, 6, spacing_tolerance(w.dx, std::max(w.nx, w.ny))).view());
    out.put("nodata_value ");
    put_line(out, null_text);
}

}  // namespace zoradid::writing
