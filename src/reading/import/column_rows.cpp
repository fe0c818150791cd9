// The general binary layout stored by columns (DTED tiles, 4096-byte header and trailing-data
// grids): columns are read in bands of rows, one read per column and band, and transposed,
// so that no value costs a call of its own and memory stays a band of rows.
#include <algorithm>
#include <vector>

#include "platform/file.hpp"
#include "reading/import/row_source.hpp"
#include "reading/import/stored_values.hpp"
#include "reading/import/value_rules.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::import {
namespace {

// Bytes of decoded rows held at once.
constexpr int64_t band_bytes = int64_t{8} << 20;

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

bool is_elevation_tile(int32_t code) { return code == format_elevation_tile || code == format_elevation_tile_alt; }

// A DTED height: sign and magnitude, most significant byte first; FFFF marks a void.
inline float elevation_word(const std::byte* at) {
    const auto high = static_cast<uint32_t>(at[0]);
    const auto low = static_cast<uint32_t>(at[1]);
    const uint32_t word = (high << 8) | low;
    if (word == 0xFFFFu) return null_value;
    const uint32_t m = word & 0x7FFFu;
    if ((word & 0x8000u) != 0 && m <= 16000u) return -static_cast<float>(m);
    return static_cast<float>(static_cast<int16_t>(word));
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
        if (stride_ <= 0 || prefix_ < 0) fail(status::failed);
        // Each column record must lie in the file before anything is sized by the counts.
        const int64_t columns = igr_.columns;
        if (igr_.data_offset < 0 || (file_size_ - igr_.data_offset) / stride_ < columns)
            fail(import_status::column_read_failed);
        band_rows_ = static_cast<int32_t>(std::clamp<int64_t>(band_bytes / (4 * columns), 1, igr_.rows));
        band_.resize(static_cast<std::size_t>(band_rows_) * static_cast<std::size_t>(columns));
        chunk_.resize(static_cast<std::size_t>(band_rows_) * static_cast<std::size_t>(width_));
    }

    void read_row(int32_t row, bool kept, std::span<float> values) override {
        if (!kept) return;
        if (row < first_ || row >= first_ + held_) load_band(row);
        const std::size_t columns = values.size();
        const auto from = band_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row - first_) * columns);
        std::copy_n(from, columns, values.begin());
        if (eastern_first_) reverse_row(values);
        const int32_t code = igr_.format_code;
        const bool tested = !elevation_ && (code == format_tool || code == format_surfer6 || code == format_surfer7 ||
                                            code == format_trailing_data || igr_.sign_class != 2);
        if (tested) loose_null_match(null_).apply(values);
        scaling_.apply(values);
    }

private:
    void load_band(int32_t row) {
        first_ = row;
        held_ = std::min(band_rows_, igr_.rows - row + 1);
        const auto count = static_cast<std::size_t>(held_);
        const auto columns = static_cast<std::size_t>(igr_.columns);
        const auto bytes = std::span(chunk_.data(), count * static_cast<std::size_t>(width_));
        const bool big = igr_.sign_class == 1 && igr_.format_code != format_geosoft;
        const ByteOrder order = big ? ByteOrder::big : ByteOrder::little;
        const bool is_signed = igr_.sign_class != 0;
        std::vector<float>& column = column_;
        column.resize(count);
        for (std::size_t c = 0; c < columns; ++c) {
            const int64_t offset =
                igr_.data_offset + static_cast<int64_t>(c) * stride_ + prefix_ + static_cast<int64_t>(row - 1) * width_;
            if (file_.read_some(offset, bytes, import_status::column_read_failed) != bytes.size())
                fail(import_status::column_read_failed);
            if (elevation_) {
                for (std::size_t r = 0; r < count; ++r) band_[r * columns + c] = elevation_word(chunk_.data() + 2 * r);
                continue;
            }
            if (width_ == 8) {
                widen<double>(chunk_.data(), order, column);
            } else if (width_ == 4 && igr_.sign_class == 2) {
                widen<float>(chunk_.data(), order, column);
                null_non_finite(column);
            } else {
                widen_integers(chunk_.data(), width_, is_signed, order, column);
            }
            for (std::size_t r = 0; r < count; ++r) band_[r * columns + c] = column[r];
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
    int32_t band_rows_ = 1;
    int32_t first_ = 0;  // first row held, in file order
    int32_t held_ = 0;
    std::vector<float> band_;  // held rows, each west to east as stored
    std::vector<std::byte> chunk_;
    std::vector<float> column_;
};

}  // namespace

std::unique_ptr<RowSource> open_column_rows(const std::string& data_name, const Descriptor<float>& descriptor) {
    return std::make_unique<ColumnRows>(data_name, descriptor);
}

}  // namespace zoradid::reading::import
