// Headers of the Geosoft binary grid (code 2) and the record binary grid (code 8).
#include <string>

#include "writing/geosoft_header.hpp"
#include "writing/header_writer.hpp"

namespace zoradid::writing {

// Fields not set here keep the defaults of GeosoftHeader: 4-byte floating point values, a valid
// count of 0, and the null value for median, mean and variance.
void write_geosoft_grid_header(platform::BufferedWriter& out, const HeaderRequest& request) {
    const OutputGeometry& w = request.window;
    GeosoftHeader header;
    header.columns = w.nx;
    header.rows = w.ny;
    header.orientation = rows_from_south;  // the rows follow from the south
    header.cell_x = w.dx;
    header.cell_y = w.dy;
    header.x_origin = w.x_min;
    header.y_origin = w.y_min;
    header.minimum = request.shown_minimum();
    header.maximum = request.shown_maximum();
    out.write(geosoft_header_bytes(header).bytes());
}

// Four records with payloads of 72, 44, 80 and 52 bytes, each between two 4-byte lengths, make 80
// + 52 + 88 + 60 = 280 bytes. Changing a payload means changing both of its lengths, every later
// offset and the total.
void write_record_grid_header(platform::BufferedWriter& out, const HeaderRequest& request) {
    const OutputGeometry& w = request.window;
    ByteRecord header(280);
    // Each record: its length, its payload, its length again.
    header.little<int32_t>(0, 72);
    header.text(4, "$$BINARY");
    header.little<int32_t>(12, w.nx);
    header.little<int32_t>(16, w.ny);
    header.little<int32_t>(20, 0);
    header.little<int32_t>(24, 1);
    header.little<int32_t>(28, 1);
    header.little<int32_t>(32, 3);
    header.text(36, std::string(12, ' '));
    // Seven zero floats, the last at 72, fill the payload up to its closing length at 76.
    for (std::size_t at = 48; at < 76; at += 4) header.little<float>(at, 0.0f);
    header.little<int32_t>(76, 72);

    header.little<int32_t>(80, 44);
    header.text(84, "????    Z   ");
    header.little<int32_t>(96, 2);
    header.little<int32_t>(100, 0);
    header.little<float>(104, w.x_min);
    // The corners go in as x, y, 0 triples, north-west first and south-east second, hence y_max
    // before y_min.
    header.little<float>(108, w.y_max);
    header.little<float>(112, 0.0f);
    header.little<float>(116, w.x_max);
    header.little<float>(120, w.y_min);
    header.little<float>(124, 0.0f);
    header.little<int32_t>(128, 44);

    header.little<int32_t>(132, 80);
    header.text(136, std::string(80, ' '));
    header.little<int32_t>(216, 80);

    header.little<int32_t>(220, 52);
    header.little<float>(224, w.dx);
    header.little<float>(228, w.dy);
    header.little<float>(232, 0.0f);
    header.little<float>(236, 0.0f);
    header.text(240, "M   ");
    header.little<float>(244, request.shown_minimum());
    header.little<float>(248, request.shown_maximum());
    // One mark and 19 blanks take 20 bytes, 252 to 271, so the null value follows directly at 272.
    header.text(252, "?" + std::string(19, ' '));
    header.little<float>(272, request.z_null);
    header.little<int32_t>(276, 52);
    out.write(header.bytes());
}

}  // namespace zoradid::writing
