// The header of an uncompressed little-endian RGB TIFF, one row per strip; the pixels follow
// the strip tables and are written elsewhere.
#include <algorithm>

#include "writing/header_writer.hpp"
#include "zoradid32/byte_view.hpp"

namespace zoradid::writing {
namespace {

constexpr int64_t tables_at = 152;  // after the directory and the sample sizes
enum FieldType : uint16_t { short_field = 3, long_field = 4 };

}  // namespace

int64_t tiff_pixel_start(int32_t rows) { return tables_at + int64_t{8} * rows; }

void write_tiff_header(platform::BufferedWriter& out, int32_t columns, int32_t rows) {
    const auto row_bytes = static_cast<uint32_t>(3 * columns);
    const auto offsets_at = static_cast<uint32_t>(tables_at + int64_t{4} * rows);
    ByteRecord head(static_cast<std::size_t>(tables_at));
    head.text(0, "II");
    head.little<uint16_t>(2, 42);
    head.little<uint32_t>(4, 8);
    head.little<uint16_t>(8, 11);
    std::size_t at = 10;
    const auto entry = [&](uint16_t tag, FieldType type, uint32_t count, uint32_t value) {
        head.little<uint16_t>(at, tag);
        head.little<uint16_t>(at + 2, type);
        head.little<uint32_t>(at + 4, count);
        if (type == short_field && count == 1) {
            head.little<uint16_t>(at + 8, static_cast<uint16_t>(value));
            head.little<uint16_t>(at + 10, 0);
        } else {
            head.little<uint32_t>(at + 8, value);
        }
        at += 12;
    };
    const auto strips = static_cast<uint32_t>(rows);
    entry(254, long_field, 1, 0);                                // NewSubfileType
    entry(256, short_field, 1, static_cast<uint32_t>(columns));  // ImageWidth
    entry(257, short_field, 1, strips);                          // ImageLength
    entry(258, short_field, 3, 146);                             // BitsPerSample
    entry(259, short_field, 1, 1);                               // Compression: none
    entry(262, short_field, 1, 2);                               // PhotometricInterpretation: RGB
    entry(273, long_field, strips, rows == 1 ? static_cast<uint32_t>(tiff_pixel_start(1)) : offsets_at);
    entry(277, short_field, 1, 3);  // SamplesPerPixel
    entry(278, long_field, 1, 1);   // RowsPerStrip
    entry(279, long_field, strips, rows == 1 ? row_bytes : static_cast<uint32_t>(tables_at));
    entry(284, short_field, 1, 1);  // PlanarConfiguration: contiguous
    head.little<uint32_t>(142, 0);  // no further directory
    for (std::size_t sample = 0; sample < 3; ++sample) head.little<uint16_t>(146 + 2 * sample, 8);
    out.write(head.bytes());
    // The strip byte counts, then the strip offsets.
    ByteRecord tables(static_cast<std::size_t>(8) * static_cast<std::size_t>(std::max(rows, 0)));
    auto offset = static_cast<uint32_t>(tiff_pixel_start(rows));
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(rows, 0)); ++i, offset += row_bytes) {
        tables.little<uint32_t>(4 * i, row_bytes);
        tables.little<uint32_t>(4 * (i + static_cast<std::size_t>(rows)), offset);
    }
    out.write(tables.bytes());
}

}  // namespace zoradid::writing
