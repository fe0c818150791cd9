// BGD grid header: 512 bytes of big-endian fields; the extents name the outer cell edges.
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t cut_short = -1006;
constexpr std::size_t fields_end = 236;  // the last field used ends here
constexpr int32_t bgd_data_offset = 512;

template <class Real>
void parse(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    auto& reals = context.descriptor.reals;
    ints.data_offset = bgd_data_offset;
    ints.value_type = 4;
    ints.sign_class = signed_integer;

    // Only the part up to the end of the null value, 232 + 4 bytes, is read, although the data
    // start at 512.
    const Bytes header = context.source->read_bytes(0, fields_end, cut_short);
    // Reals are stored as 4-byte floats, so the double version widens them and gains no precision.
    const auto real = [&](std::size_t offset) { return static_cast<Real>(header.big<float>(offset)); };
    reals.x_min = real(88);
    reals.x_max = real(92);
    reals.y_min = real(96);
    reals.y_max = real(100);
    ints.rows = header.big<int32_t>(112);
    ints.columns = header.big<int32_t>(116);
    reals.cell_x = real(120);
    reals.cell_y = real(124);
    reals.data_min = real(144);
    reals.data_max = real(148);
    // Moves each outer edge half a cell inward to the nodes, so the cell sizes must be read first.
    // Edges 0 and 100 with cells of 10 become 5 and 95, the extents of 10 columns.
    reals.x_min = reals.x_min + reals.cell_x / 2;
    reals.x_max = reals.x_max - reals.cell_x / 2;
    reals.y_min = reals.y_min + reals.cell_y / 2;
    reals.y_max = reals.y_max - reals.cell_y / 2;
    reals.rotation = real(216);
    reals.file_null = real(232);
    // No mean or deviation is taken from the header, so both hold the null value, which must
    // already be set.
    reals.mean = reals.deviation = reals.file_null;
    // Tested last, so the descriptor is already filled in when this fails.
    if (reals.cell_x == 0 || reals.cell_y == 0) fail(header_status::not_identified);  // no spacing of nodes
}

}  // namespace

void parse_bgd(HeaderContext<float>& context) { parse(context); }
void parse_bgd(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers
