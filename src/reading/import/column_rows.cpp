// The general binary layout stored by columns (DTED tiles, 4096-byte header and trailing-data
// grids). Rows are assembled in bands: the stored bytes of a band of rows are gathered from
// the column records, a group of neighbouring columns per read, and each row is decoded when
// it is delivered. No value costs a call of its own, and memory stays one band of stored
// values (a whole 3601-post tile at 2 bytes a post fits in one in a 64-bit process, in two
// halves in a 32-bit one).
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/file.hpp"
#include "reading/import/row_source.hpp"
#include "reading/import/stored_values.hpp"
#include "reading/import/value_rules.hpp"
#include "zoradid32/failure.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::reading::import {
namespace {

// Most stored bytes of a band of rows, and bytes of a single read of neighbouring column records.
// A 32-bit process gives a block this large back to the system when it is freed, so that each
// import pays for fresh pages, and a host's address space may have no larger free run left:
// there a band is half as large, and a whole tile is read in two passes.
constexpr int64_t band_bytes = (sizeof(void*) == 4 ? int64_t{16} : int64_t{32}) << 20;
constexpr int64_t read_bytes = int64_t{1} << 20;

// |v|, defined for every code a caller may pass (the lowest one has no positive twin).
int32_t magnitude(int32_t v) {
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : (v < 0 ? -v : v);
}

// Rows of each band: the fewest bands of at most band_bytes (or one row), all but the last of
// the same number of rows.
int32_t even_band_rows(int32_t rows, int64_t row_bytes) {
    const int64_t most = std::clamp<int64_t>(band_bytes / row_bytes, 1, rows);
    const int64_t bands = (rows + most - 1) / most;
    return static_cast<int32_t>((rows + bands - 1) / bands);
}

bool is_elevation_tile(int32_t code) { return code == format_elevation_tile || code == format_elevation_tile_alt; }

// DTED heights: sign and magnitude, most significant byte first; FFFF marks a void.
void decode_elevations(const std::byte* stored, std::span<float> out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto high = std::to_integer<uint32_t>(stored[2 * i]);
        const auto low = std::to_integer<uint32_t>(stored[2 * i + 1]);
        const uint32_t word = (high << 8) | low;
        const uint32_t m = word & 0x7FFFu;
        float v = static_cast<float>(static_cast<int16_t>(word));
        if ((word & 0x8000u) != 0 && m <= 16000u) v = -static_cast<float>(m);
        if (word == 0xFFFFu) v = null_value;
        out[i] = v;
    }
}

// Copies value r of each column record in [block, block + count x stride) to row r of the band.
template <std::size_t width>
void gather(const std::byte* block, int64_t stride, std::size_t count, std::size_t rows, std::byte* band,
            std::size_t row_bytes) {
    for (std::size_t r = 0; r < rows; ++r) {
        std::byte* to = band + r * row_bytes;
        const std::byte* from = block + r * width;
        for (std::size_t c = 0; c < count; ++c)
            std::memcpy(to + c * width, from + static_cast<std::size_t>(stride) * c, width);
    }
}

class ColumnRows final : public RowSource {
public:
    ColumnRows(const std::string& name, const Descriptor<float>& d)
        : file_(platform::File::open_or_fail(name)),
          igr_(d.ints),
          width_(magnitude(d.ints.value_type)),
          elevation_(is_elevation_tile(d.ints.format_code)),
          null_(d.reals.file_null),
          scaling_(Scaling::of(d.reals)),
          eastern_first_(stored_order(d.ints).eastern_first) {
        if (igr_.format_code == format_k_grid) fail(status::failed);
        if (width_ != 1 && width_ != 2 && width_ != 4 && width_ != 8) fail(status::failed);
        if (elevation_ && width_ != 2) fail(status::failed);
        file_size_ = file_.size();
        stride_ = int64_t{width_} * igr_.rows + (elevation_ ? int64_t{igr_.red_band} + igr_.green_band : 0);
        prefix_ = elevation_ ? igr_.red_band : 0;
        if (stride_ <= 0 || prefix_ < 0 || stride_ < prefix_ + int64_t{width_} * igr_.rows) fail(status::failed);
        // Every column's values must lie in the file before anything is sized by the counts.
        const int64_t columns = igr_.columns;
        const int64_t last_value_end = prefix_ + int64_t{width_} * igr_.rows;
        if (igr_.data_offset < 0 || file_size_ - igr_.data_offset < (columns - 1) * stride_ + last_value_end)
            fail(import_status::column_read_failed);
        row_bytes_ = buffer_length<std::byte>(columns * width_);
        band_rows_ = even_band_rows(igr_.rows, columns * width_);
        group_ = static_cast<int32_t>(std::clamp<int64_t>(read_bytes / stride_, 1, columns));
        // Left uninitialised: every band is written whole before its rows are read, and
        // clearing a tile's worth of fresh memory first would cost as much again.
        band_ = std::make_unique_for_overwrite<std::byte[]>(static_cast<std::size_t>(band_rows_) * row_bytes_);
    }

    bool passes_rows() const override { return false; }

    void read_row(int32_t row, bool kept, std::span<float> values) override {
        if (!kept) return;
        if (row < first_ || row >= first_ + held_) load_band(row);
        const std::byte* stored = band_.get() + static_cast<std::size_t>(row - first_) * row_bytes_;
        if (elevation_) {
            decode_elevations(stored, values);
        } else {
            const bool big = igr_.sign_class == 1 && igr_.format_code != format_geosoft;
            const ByteOrder order = big ? ByteOrder::big : ByteOrder::little;
            if (width_ == 8) {
                widen<double>(stored, order, values);
            } else if (width_ == 4 && igr_.sign_class == floating) {
                widen<float>(stored, order, values);
                null_non_finite(values);
            } else {
                widen_integers(stored, width_, igr_.sign_class != unsigned_integer, order, values);
            }
        }
        if (eastern_first_) reverse_row(values);
        const int32_t code = igr_.format_code;
        const bool tested = !elevation_ && (code == format_tool || code == format_surfer6 || code == format_surfer7 ||
                                            code == format_trailing_data || igr_.sign_class != floating);
        if (tested) loose_null_match(null_).apply(values);
        scaling_.apply(values);
    }

private:
    // Gathers the stored values of rows row .. row + held - 1 (file order) of every column.
    void load_band(int32_t row) {
        first_ = row;
        held_ = std::min(band_rows_, igr_.rows - row + 1);
        const auto rows = static_cast<std::size_t>(held_);
        const int64_t value_bytes = int64_t{held_} * width_;
        for (int32_t c0 = 0; c0 < igr_.columns; c0 += group_) {
            const int32_t count = std::min(group_, igr_.columns - c0);
            const int64_t offset = igr_.data_offset + int64_t{c0} * stride_ + prefix_ + int64_t{row - 1} * width_;
            const int64_t length = int64_t{count - 1} * stride_ + value_bytes;
            block_.resize(static_cast<std::size_t>(length));
            if (file_.read_some(offset, block_, import_status::column_read_failed) != block_.size())
                fail(import_status::column_read_failed);
            std::byte* to = band_.get() + static_cast<std::size_t>(c0) * static_cast<std::size_t>(width_);
            const auto n = static_cast<std::size_t>(count);
            switch (width_) {
                case 1:
                    gather<1>(block_.data(), stride_, n, rows, to, row_bytes_);
                    break;
                case 2:
                    gather<2>(block_.data(), stride_, n, rows, to, row_bytes_);
                    break;
                case 4:
                    gather<4>(block_.data(), stride_, n, rows, to, row_bytes_);
                    break;
                default:
                    gather<8>(block_.data(), stride_, n, rows, to, row_bytes_);
                    break;
            }
        }
    }

    platform::File file_;
    GridIntegers igr_;
    int32_t width_;
    bool elevation_;
    float null_;
    Scaling scaling_;
    bool eastern_first_;
    int64_t file_size_ = 0;
    int64_t stride_ = 0;  // bytes from one column record to the next
    int64_t prefix_ = 0;  // bytes before the values of a column record
    std::size_t row_bytes_ = 0;
    int32_t band_rows_ = 1;
    int32_t group_ = 1;  // column records per read
    int32_t first_ = 0;  // first row held, in file order
    int32_t held_ = 0;
    std::unique_ptr<std::byte[]> band_;  // stored values of the held rows, each row west to east
    std::vector<std::byte> block_;
};

}  // namespace

std::unique_ptr<RowSource> open_column_rows(const std::string& data_name, const Descriptor<float>& descriptor) {
    return std::make_unique<ColumnRows>(data_name, descriptor);
}

}  // namespace zoradid::reading::import
