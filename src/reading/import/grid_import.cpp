#include "reading/import/grid_import.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/file.hpp"
#include "reading/headers/encoded_text_rows.hpp"
#include "reading/import/row_source.hpp"
#include "reading/native_grid.hpp"
#include "reading/text/toolkit.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading {
namespace {

using import::RowSource;

bool blank_or_nul_first(std::string_view text) {
    return text.empty() || text.front() == '\0' || text.find_first_not_of(' ') == std::string_view::npos;
}

// A name up to its first NUL, or up to its last non-blank character when it has none; a
// trimmed name of one character is refused.
std::string name_of(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) return std::string(text.substr(0, nul));
    const std::string_view name = without_trailing_blanks(text);
    if (name.size() < 2) fail(status::failed);
    return std::string(name);
}

// Kept nodes along one axis: first and last (from 1) and their count.
struct AxisWindow {
    int32_t first;
    int32_t last;
    int32_t count;
    float low;   // coordinate of the first kept node
    float high;  // coordinate of the last kept node
};

// The node at or before each limit; a thousandth of a cell of tolerance at the grid's edges.
AxisWindow axis_window(double low, double high, int32_t skip, double origin, double end, double cell, int32_t nodes) {
    AxisWindow w{};
    w.first = low <= origin + 0.001 * cell ? 1 : truncated((low - origin) / cell + 1);
    w.last = high >= end - 0.001 * cell ? nodes : truncated((high - origin) / cell + 1);
    w.first = std::clamp(w.first, 1, nodes);
    w.last = std::clamp(w.last, w.first, nodes);
    if (skip > 1) w.last -= (w.last - w.first) % skip;
    w.count = (w.last - w.first) / skip + 1;
    w.low = to_single((w.first - 1) * cell + origin);
    w.high = to_single((w.last - 1) * cell + origin);
    return w;
}

// Sources whose repeat codes let a row hold more values than it has bytes: compressed GXF and
// the compressed row lines of the encoded text grid.
bool has_repeat_codes(const GridIntegers& igr) {
    return (igr.format_code == format_gxf && igr.value_type != 0) ||
           (igr.format_code == format_encoded_text && igr.data_offset != headers::encoded_plain_layout);
}

// Native rows that follow each other (northwards or southwards), gathered into one write.
class RowBatch {
public:
    RowBatch(NativeGridWriter& writer, int32_t columns, int32_t step)
        : writer_(writer),
          columns_(static_cast<std::size_t>(columns)),
          capacity_(std::clamp<std::size_t>((std::size_t{1} << 20) / (4 * columns_), 1, 4096)),
          step_(step),
          buffer_(capacity_ * columns_) {}

    // Where the next row goes; it joins the batch once committed.
    std::span<float> next_slot() {
        if (count_ == capacity_) flush();
        const std::size_t slot = step_ > 0 ? count_ : capacity_ - 1 - count_;
        return std::span<float>(buffer_).subspan(slot * columns_, columns_);
    }
    void commit(int32_t row) {
        if (count_ == 0) first_ = row;
        ++count_;
    }
    void flush() {
        if (count_ == 0) return;
        const std::size_t from = step_ > 0 ? 0 : capacity_ - count_;
        const int32_t lowest = step_ > 0 ? first_ : first_ - static_cast<int32_t>(count_ - 1);
        const auto rows = std::span<const float>(buffer_).subspan(from * columns_, count_ * columns_);
        count_ = 0;
        writer_.write_rows(lowest, rows);
    }

private:
    NativeGridWriter& writer_;
    std::size_t columns_;
    std::size_t capacity_;
    int32_t step_;
    std::vector<float> buffer_;
    std::size_t count_ = 0;
    int32_t first_ = 0;
};

// Calls that name no importable grid or window, refused before any file is opened.
void refuse_unimportable(std::string_view source, const Descriptor<float>& descriptor, const ImportWindow& window) {
    const GridIntegers& igr = descriptor.ints;
    const GridReals<float>& rgr = descriptor.reals;
    if (blank_or_nul_first(source)) fail(status::failed);
    const int32_t code = igr.format_code;
    if (code == format_pcidsk || code == format_esri_bil || code == format_esri_bip) fail(status::failed);
    if (window.x_min >= rgr.x_max || window.x_max <= rgr.x_min || window.y_min >= rgr.y_max ||
        window.y_max <= rgr.y_min)
        fail(status::failed);
    // Windows and descriptors that name no grid.
    if (window.x_skip < 1 || window.y_skip < 1 || !(rgr.cell_x > 0) || !(rgr.cell_y > 0) ||
        !(window.x_min <= window.x_max) || !(window.y_min <= window.y_max) || igr.columns < 1 || igr.rows < 1)
        fail(status::failed);
}

// Counts are checked against the file before they size anything: every value of a row takes
// at least a byte, but for repeat codes. (Each source holds the row count against it.)
void check_columns_against_file(const std::string& data_name, const GridIntegers& igr) {
    const auto data = platform::File::open_or_fail(data_name);
    const int64_t size = data.size();
    if (igr.columns > import::max_row_cells || (!has_repeat_codes(igr) && igr.columns > size)) fail(status::failed);
}

// Reads the source's rows in file order and writes the kept ones, kept columns only, into
// their native rows; `statistics` takes every value written. On a failure the rows read so
// far stay written.
void copy_kept_rows(RowSource& rows, const GridIntegers& igr, const ImportWindow& window, const AxisWindow& xs,
                    const AxisWindow& ys, NativeGridWriter& writer, GridStatistics& statistics) {
    std::vector<float> values(static_cast<std::size_t>(igr.columns));
    const bool northern_first = import::stored_order(igr).northern_first;
    int32_t next_row = northern_first ? 1 : ys.count;  // native row of the next kept row
    const int32_t step = northern_first ? 1 : -1;
    const bool selecting = xs.first > 1 || window.x_skip > 1;
    const bool whole_rows = !selecting && xs.count == igr.columns;
    RowBatch batch(writer, xs.count, step);
    // Stored rows from the window's first to its last, or all of them for a source that must
    // pass every row: a header's row count never costs a turn per row outside the window.
    const int32_t first_stored = rows.passes_rows() ? 1 : northern_first ? igr.rows - ys.last + 1 : ys.first;
    const int32_t last_stored = rows.passes_rows() ? igr.rows : northern_first ? igr.rows - ys.first + 1 : ys.last;
    try {
        for (int32_t j = first_stored; j <= last_stored; ++j) {
            const int32_t from_south = northern_first ? igr.rows - j + 1 : j;
            const bool kept = from_south >= ys.first && from_south <= ys.last &&
                              (window.y_skip == 1 || (from_south - ys.first) % window.y_skip == 0);
            if (!kept) {
                rows.read_row(j, false, values);
                continue;
            }
            // Rows kept whole are decoded straight into their place in the batch.
            const std::span<float> slot = batch.next_slot();
            if (!whole_rows) {
                rows.read_row(j, true, values);
                for (std::size_t i = 0; i < slot.size(); ++i)
                    slot[i] =
                        values[i * static_cast<std::size_t>(window.x_skip) + static_cast<std::size_t>(xs.first - 1)];
            } else {
                rows.read_row(j, true, slot);
            }
            statistics.add(slot);
            batch.commit(next_row);
            next_row += step;
        }
        batch.flush();
    } catch (...) {
        // The first failure is the one reported.
        try {
            batch.flush();
        } catch (const Failure&) {
            // A later failure does not replace the first.
        }
        throw;
    }
}

// The descriptor of the native grid written: its geometry, null value and statistics.
void describe_native_grid(Descriptor<float>& descriptor, const AxisWindow& xs, const AxisWindow& ys,
                          const NativeGeometry& geometry, const GridStatistics& statistics) {
    GridIntegers& igr = descriptor.ints;
    GridReals<float>& rgr = descriptor.reals;
    if (statistics.count() > 0) {
        rgr.mean = to_single(statistics.mean());
        rgr.deviation = to_single(std::sqrt(statistics.variance()));
    }
    igr.columns = xs.count;
    igr.rows = ys.count;
    rgr.x_min = xs.low;
    rgr.x_max = xs.high;
    rgr.y_min = ys.low;
    rgr.y_max = ys.high;
    rgr.cell_x = to_single(geometry.cell_x);
    rgr.cell_y = to_single(geometry.cell_y);
    rgr.file_null = null_value;
    rgr.data_min = rgr.display_min = statistics.minimum();
    rgr.data_max = rgr.display_max = statistics.maximum();
}

}  // namespace

void GRDRDG(std::string_view source, std::string_view target, Descriptor<float>& descriptor,
            const ImportWindow& window) {
    GridIntegers& igr = descriptor.ints;
    GridReals<float>& rgr = descriptor.reals;
    refuse_unimportable(source, descriptor, window);
    const AxisWindow xs =
        axis_window(window.x_min, window.x_max, window.x_skip, rgr.x_min, rgr.x_max, rgr.cell_x, igr.columns);
    const AxisWindow ys =
        axis_window(window.y_min, window.y_max, window.y_skip, rgr.y_min, rgr.y_max, rgr.cell_y, igr.rows);

    if (blank_or_nul_first(target)) fail(status::failed);
    const std::string source_name = name_of(source);
    const std::string data_name = import::data_file_name(source_name, igr);
    check_columns_against_file(data_name, igr);
    const std::unique_ptr<RowSource> rows = import::open_row_source(data_name, descriptor);

    const std::string target_name = name_of(target);
    if (platform::same_file(target_name, source_name) || platform::same_file(target_name, data_name))
        fail(status::failed);

    const NativeGeometry geometry{xs.count,
                                  ys.count,
                                  window.x_skip * static_cast<double>(rgr.cell_x),
                                  window.y_skip * static_cast<double>(rgr.cell_y),
                                  xs.low,
                                  ys.low};
    NativeGridWriter writer(target_name, geometry);

    if (!(rgr.data_min < rgr.data_max)) {
        rgr.data_min = -null_value;
        rgr.data_max = null_value;
    }
    GridStatistics statistics;
    try {
        copy_kept_rows(*rows, igr, window, xs, ys, writer, statistics);
        writer.finish(statistics);
    } catch (...) {
        // The running extremes stay in the display range of the caller's descriptor.
        rgr.display_min = statistics.minimum();
        rgr.display_max = statistics.maximum();
        throw;
    }
    describe_native_grid(descriptor, xs, ys, geometry, statistics);
}

}  // namespace zoradid::reading
