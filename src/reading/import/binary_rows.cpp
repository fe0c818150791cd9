// Row-stored binary layouts: band-interleaved records, framed rows, netCDF and Vulcan rows,
// BGD rows and the general binary layout by rows. Each kept row is found by its own
// positioning and read in one piece; rows that are not kept cost nothing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/file.hpp"
#include "reading/import/row_source.hpp"
#include "reading/import/stored_values.hpp"
#include "reading/import/value_rules.hpp"
#include "reading/vulcan_decoder.hpp"
#include "zoradid32/failure.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::reading::import {
namespace {

enum class Layout { band_interleaved, framed, netcdf, vulcan32, vulcan64, bgd, general };

Layout layout_of(const GridIntegers& igr) {
    switch (igr.format_code) {
        case format_er_mapper:
        case format_esri_float:
        case format_elevation_tile:
        case format_elevation_tile_alt:
            return Layout::band_interleaved;
        case format_geosoft:
            return igr.bands != 0 ? Layout::framed : Layout::general;
        case format_netcdf:
            return Layout::netcdf;
        case format_vulcan32:
            return Layout::vulcan32;
        case format_vulcan64:
            return Layout::vulcan64;
        case format_bgd:
            return Layout::bgd;
        default:
            return Layout::general;
    }
}

// |v|, defined for every code a caller may pass (the lowest one has no positive twin).
int32_t magnitude(int32_t v) {
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : (v < 0 ? -v : v);
}

// Bytes read at once when records follow each other.
constexpr int64_t read_ahead = int64_t{1} << 20;

// Stored elements of a K grid row of n values: one extra before each block of 64.
int64_t k_grid_elements(int64_t n) { return n + (n - 1) / 64 + 1; }

class BinaryRows final : public RowSource {
public:
    BinaryRows(const std::string& name, const Descriptor<float>& d)
        : file_(platform::File::open_or_fail(name)),
          layout_(layout_of(d.ints)),
          igr_(d.ints),
          columns_(d.ints.columns),
          width_(magnitude(d.ints.value_type)),
          null_(d.reals.file_null),
          scaling_(layout_of(d.ints) == Layout::general ? Scaling::of(d.reals) : Scaling{}),
          eastern_first_(stored_order(d.ints).eastern_first) {
        file_size_ = file_.size();
        record_length_ = record_length();
        const int64_t band = igr_.band;
        if (layout_ == Layout::band_interleaved && (band < 1 || band > std::max(igr_.bands, 1))) fail(status::failed);
        if (layout_ == Layout::general && width_ != 1 && width_ != 2 && width_ != 4 && width_ != 8)
            fail(status::failed);
        // K grid values are decoded as 16-bit integers or 32-bit floats; any other width
        // would decode more bytes than a row holds.
        if (igr_.format_code == format_k_grid && width_ != 2 && width_ != 4) fail(status::failed);
        check_row_count();
    }

    bool passes_rows() const override { return false; }

    void read_row(int32_t row, bool kept, std::span<float> values) override {
        if (!kept) return;
        const Record at = locate(row);
        read(at.offset, at.status);
        switch (layout_) {
            case Layout::band_interleaved:
                decode_band_interleaved(values);
                return;
            case Layout::framed:
                widen<float>(record_, ByteOrder::big, values);
                tight_null_match(null_).apply(values);
                return;
            case Layout::netcdf:
            case Layout::vulcan32:
                widen<float>(record_, layout_ == Layout::netcdf ? ByteOrder::big : ByteOrder::little, values);
                null_non_finite(values);
                tight_null_match(null_).apply(values);
                return;
            case Layout::vulcan64:
                decode_vulcan64(values);
                return;
            case Layout::bgd:
                widen<float>(record_, igr_.sign_class == 1 ? ByteOrder::big : ByteOrder::little, values);
                tight_null_match(null_).apply(values);
                return;
            case Layout::general:
                decode_general(values);
                return;
        }
    }

private:
    // Where source row `row` (from 1, in file order) lies, and the status when it is not there.
    struct Record {
        int64_t offset;
        int32_t status;
    };
    Record locate(int32_t row) const {
        const int64_t j = row - 1;
        const int64_t n = columns_;
        const int32_t row_failed = import_status::row_read_status(row);
        switch (layout_) {
            case Layout::band_interleaved:
                // Bands of a row follow each other (a raster that counts no band holds one). In
                // every layout, far beyond the file is where no 64 bits reach, and a start
                // before the file puts every row before it.
                return {record_offset(igr_.data_offset, j * std::max(igr_.bands, 1) + igr_.band - 1, record_length_),
                        import_status::record_read_failed};
            case Layout::framed:
                return {record_offset(int64_t{igr_.data_offset} + 4, j, (n + 2) * 4), row_failed};
            case Layout::netcdf:
            case Layout::vulcan32:
                return {record_offset(igr_.data_offset, j, 4 * n), row_failed};
            case Layout::bgd:
                return {record_offset(igr_.data_offset, j, record_length_), import_status::record_read_failed};
            case Layout::vulcan64:
            case Layout::general:
                break;
        }
        return {record_offset(igr_.data_offset, j, record_length_), row_failed};
    }

    bool in_file(const Record& at) const { return at.offset >= 0 && at.offset <= file_size_ - record_length_; }

    // The header's row count is held against the file before anything is written: a source
    // that promises more rows than it holds fails as reading its first missing row would.
    void check_row_count() const {
        if (igr_.rows < 1 || in_file(locate(igr_.rows))) return;
        int32_t low = 1;  // the first row beyond the file lies in [low, high]
        int32_t high = igr_.rows;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (in_file(locate(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        fail(locate(low).status);
    }

    int64_t record_length() const {
        const int64_t n = columns_;
        switch (layout_) {
            case Layout::band_interleaved:
                if (width_ == 5) return n * 8;
                if (width_ == 4) return n;
                if (width_ == 3) return n * 2;
                return n * 4;
            case Layout::vulcan64:
                return n * 8;
            case Layout::general:
                if (igr_.format_code == format_k_grid) return width_ * k_grid_elements(n);
                return width_ * n;
            default:
                return n * 4;
        }
    }

    // Makes record_ point at the record at `offset`. When records are read one after another,
    // the following ones are read with it, up to a piece of a mebibyte.
    void read(int64_t offset, int32_t code) {
        if (!in_file({offset, code})) fail(code);
        const int64_t held_end = held_from_ + held_size_;
        if (offset >= held_from_ && offset + record_length_ <= held_end) {
            record_ = held_.data() + (offset - held_from_);
            return;
        }
        const bool sequential = offset >= held_end && offset - held_end <= 64;  // framed rows skip 8
        const int64_t wanted = sequential ? std::max<int64_t>(record_length_, read_ahead) : record_length_;
        const int64_t length = std::min(wanted, file_size_ - offset);
        if (held_.size() < static_cast<std::size_t>(length)) held_.resize(static_cast<std::size_t>(length));
        held_from_ = offset;
        held_size_ = 0;
        const std::size_t got =
            file_.read_some(offset, std::span(held_.data(), static_cast<std::size_t>(length)), code);
        if (got < static_cast<std::size_t>(record_length_)) fail(code);
        held_size_ = static_cast<int64_t>(got);
        record_ = held_.data();
    }

    void decode_band_interleaved(std::span<float> values) {
        const ByteOrder order = igr_.value_type < 0 ? ByteOrder::big : ByteOrder::little;
        const bool is_signed = igr_.sign_class != 0;
        const std::byte* r = record_;
        constexpr double lowest = null_value;
        switch (width_) {
            case 5:
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const double v = stored_at<double>(r, i, order);
                    values[i] = v < lowest ? null_value : to_single(v);
                }
                break;
            case 4:
                widen_integers(r, 1, is_signed, order, values);
                break;
            case 3:
                widen_integers(r, 2, is_signed, order, values);
                break;
            case 2:
                // Thousandths, keeping the fraction.
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const double v = is_signed ? static_cast<double>(stored_at<int32_t>(r, i, order))
                                               : static_cast<double>(stored_at<uint32_t>(r, i, order));
                    values[i] = to_single(v) / 1000.0f;
                }
                break;
            default: {
                // Floats: not-a-number, infinite, below the null value or the file's null.
                const NullMatch match = tight_null_match(null_);
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const float v = stored_at<float>(r, i, order);
                    values[i] = !std::isfinite(v) || v < null_value || match.matches(v) ? null_value : v;
                }
                return;
            }
        }
        tight_null_match(null_).apply(values);
    }

    void decode_vulcan64(std::span<float> values) {
        const std::byte* r = record_;
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::array<std::byte, 8> bytes;
            std::memcpy(bytes.data(), r + i * 8, 8);
            const double v = DECODE_VULCAN_BINARY(bytes, igr_.sign_class);
            // Tested before rounding, so that values just above the null are kept.
            values[i] = v <= -1.0e8 ? null_value : to_single(v);
        }
    }

    void decode_general(std::span<float> values) {
        const int32_t code = igr_.format_code;
        const bool big = igr_.sign_class == 1 && code != format_geosoft;
        const ByteOrder order = big ? ByteOrder::big : ByteOrder::little;
        const bool is_signed = igr_.sign_class != 0;
        const std::byte* r = record_;
        if (code == format_k_grid) {
            // One stored element precedes each block of 64 values.
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::size_t element = i + i / 64 + 1;
                values[i] = width_ == 4 ? stored_at<float>(r, element, order)
                                        : static_cast<float>(stored_at<int16_t>(r, element, order));
            }
        } else if (width_ == 8) {
            widen<double>(r, order, values);
        } else if (width_ == 4 && igr_.sign_class == 2) {
            widen<float>(r, order, values);
            null_non_finite(values);
        } else {
            widen_integers(r, width_, is_signed, order, values);
        }
        if (eastern_first_) reverse_row(values);
        const bool tested = code == format_tool || code == format_surfer6 || code == format_surfer7 ||
                            code == format_trailing_data || igr_.sign_class != 2;
        if (tested) loose_null_match(null_).apply(values);
        scaling_.apply(values);
    }

    platform::File file_;
    Layout layout_;
    GridIntegers igr_;
    int32_t columns_;
    int32_t width_;
    float null_;
    Scaling scaling_;
    bool eastern_first_;
    int64_t file_size_ = 0;
    int64_t record_length_ = 0;
    std::vector<std::byte> held_;  // bytes of the file from held_from_
    int64_t held_from_ = -1;
    int64_t held_size_ = 0;
    const std::byte* record_ = nullptr;
};

}  // namespace

std::unique_ptr<RowSource> open_binary_rows(const std::string& data_name, const Descriptor<float>& descriptor) {
    return std::make_unique<BinaryRows>(data_name, descriptor);
}

}  // namespace zoradid::reading::import
