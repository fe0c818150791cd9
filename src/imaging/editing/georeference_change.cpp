#include "imaging/editing/georeference_change.hpp"

#include <cstddef>
#include <cstdint>

#include "platform/file.hpp"
#include "reading/native_grid.hpp"
#include "zoradid32/byte_view.hpp"

namespace zoradid::imaging {
namespace {

// The header's cell sizes and origin: DE, DV, X0, Y0, four doubles from byte 20.
constexpr int64_t georeference_offset = 20;
constexpr std::size_t georeference_size = 32;

}  // namespace

void GRDMODIFY(std::string_view name, double x_min, double cell_x, double y_min, double cell_y) {
    require(!name.empty());
    auto file = platform::File::open_or_fail(name, status::failed, platform::Access::read_write);
    require(file.size() >= reading::native_header_size);
    // The header's order: both cell sizes, then both origins.
    ByteRecord fields(georeference_size);
    fields.little<double>(0, cell_x);
    fields.little<double>(8, cell_y);
    fields.little<double>(16, x_min);
    fields.little<double>(24, y_min);
    file.write_all(georeference_offset, fields.bytes());
    require(file.close());
}

}  // namespace zoradid::imaging
