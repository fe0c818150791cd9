#include "reading/rows/row_access.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "reading/native_grid.hpp"
#include "zoradid32/byte_view.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::reading {
namespace {

constexpr int64_t derivative_header_size = 512;
constexpr int64_t max_record_bytes = 81920;  // longest byte raster record of the interface

// A row the file does not hold is a failure while it lies within the rows the descriptor
// counts; beyond them it is read as far as the file goes and passes.
int32_t short_row_status(const GridIntegers& igr, int32_t line) {
    return line <= igr.file_rows ? status::failed : status::ok;
}

// The outcome of one positioned read of `bytes` bytes.
int32_t read_status(int64_t got, std::size_t bytes, const GridIntegers& igr, int32_t line) {
    if (got < 0) return status::failed;
    if (static_cast<std::size_t>(got) < bytes) return short_row_status(igr, line);
    return status::ok;
}

template <class T>
void from_little_endian(std::span<T> values) {
    if constexpr (std::endian::native == std::endian::big)
        for (T& v : values) v = byte_swapped(v);
}

// Keeps the first failure of a call.
void keep_first(int32_t& ierr, int32_t status) {
    if (ierr == status::ok) ierr = status;
}

// The IGR(14) values of a native grid row, or nothing with IERR -1 when the row number or
// length cannot be served; an empty row is served by doing nothing.
template <class T>
std::optional<std::span<T>> native_row(const GridIntegers& igr, int32_t line, std::span<T> row, int32_t& ierr) {
    ierr = status::ok;
    const int32_t n = igr.file_columns;
    if (line < 1 || n < 0 || static_cast<std::size_t>(n) > row.size()) {
        ierr = status::failed;
        return std::nullopt;
    }
    if (n == 0) return std::nullopt;
    return row.first(static_cast<std::size_t>(n));
}

}  // namespace

void GRDRDL(platform::Handle handle, const GridIntegers& igr, int32_t line, std::span<float> row, int32_t& ierr) {
    const auto kept = native_row(igr, line, row, ierr);
    if (!kept) return;
    const std::span<float> values = *kept;
    const int32_t n = igr.file_columns;
    const auto bytes = std::as_writable_bytes(values);
    ierr = read_status(handle.read_at(native_row_offset(line, n), bytes), bytes.size(), igr, line);
    from_little_endian(values);
}

void GRDWRL(platform::Handle handle, const GridIntegers& igr, int32_t line, std::span<const float> row, int32_t& ierr) {
    const auto kept = native_row(igr, line, row, ierr);
    if (!kept) return;
    const std::span<const float> values = *kept;
    const int32_t n = igr.file_columns;
    int64_t written;
    if constexpr (std::endian::native == std::endian::big) {
        std::vector<float> little(values.begin(), values.end());
        for (float& v : little) v = byte_swapped(v);
        written = handle.write_at(native_row_offset(line, n), std::as_bytes(std::span(little)));
    } else {
        written = handle.write_at(native_row_offset(line, n), std::as_bytes(values));
    }
    if (written != static_cast<int64_t>(values.size_bytes())) ierr = status::failed;
}

void DRVRDL(platform::Handle handle, const GridIntegers& igr, int32_t line, std::span<int16_t> slopes_x,
            std::span<int16_t> slopes_y, int32_t& ierr) {
    ierr = status::ok;
    const int32_t n = igr.file_columns;
    if (line < 1 || n < 0 || static_cast<std::size_t>(n) > slopes_x.size() ||
        static_cast<std::size_t>(n) > slopes_y.size()) {
        ierr = status::failed;
        return;
    }
    // A header, when present, begins with the 32-bit values 2 and 0.
    // A failed read is no missing header: it would turn the header's bytes into codes.
    std::array<std::byte, 8> start{};
    const int64_t got = handle.read_at(0, std::span(start));
    if (got < 0) {
        ierr = status::failed;
        return;
    }
    const bool has_header =
        got == 8 && ByteView(start).little<int32_t>(0) == 2 && ByteView(start).little<int32_t>(4) == 0;
    if (n == 0) return;
    const auto xs = slopes_x.first(static_cast<std::size_t>(n));
    const auto ys = slopes_y.first(static_cast<std::size_t>(n));
    const int64_t offset = (has_header ? derivative_header_size : 0) + int64_t{line - 1} * 4 * n;
    // The file of a grid without slopes is its header alone: every code is 0.
    const int64_t size = has_header ? handle.size() : 0;
    if (size < 0) {
        ierr = status::failed;
        return;
    }
    if (has_header && size == derivative_header_size) {
        std::fill(xs.begin(), xs.end(), int16_t{0});
        std::fill(ys.begin(), ys.end(), int16_t{0});
        return;
    }
    keep_first(ierr, read_status(handle.read_at(offset, xs), xs.size_bytes(), igr, line));
    keep_first(ierr, read_status(handle.read_at(offset + 2 * int64_t{n}, ys), ys.size_bytes(), igr, line));
    from_little_endian(xs);
    from_little_endian(ys);
}

namespace {

// One line of a byte raster as BYTRDL reads it: records read as far as the file holds them,
// their bytes unpacked into 16-bit outputs. A short record keeps the first failure in IERR.
class ByteLine {
public:
    ByteLine(platform::Handle handle, const GridIntegers& igr, int32_t line, int64_t file_size, int32_t& ierr)
        : handle_(handle),
          igr_(igr),
          line_(line),
          count_(static_cast<std::size_t>(igr.file_columns)),
          file_size_(file_size),
          ierr_(ierr) {}

    bool wanted(int32_t band) const { return band >= 1 && band <= igr_.bands; }

    // PCIDSK band file: the handle is one band's own file, and only LINEX is written.
    void band_file(const ByteBands& bands) {
        const int64_t n = igr_.file_columns;
        read_record(record_offset(igr_.data_offset, line_ - 1, n), n);
        unpack(bands.line_x, 0, 1);
    }

    // PCIDSK band interleave: every band asked for is a record of its own.
    void band_interleaved(const ByteBands& bands) {
        const int64_t n = igr_.file_columns;
        const std::array<std::pair<int32_t, std::span<int16_t>>, 3> outputs{
            {{bands.x, bands.line_x}, {bands.y, bands.line_y}, {bands.z, bands.line_z}}};
        for (const auto& [b, out] : outputs) {
            if (!wanted(b)) continue;
            // Bands follow each other, each of IGR(15) records.
            const int64_t index = (b - 1) * int64_t{std::max(igr_.file_rows, 0)} + (line_ - 1);
            read_record(record_offset(igr_.data_offset, index, n), n);
            unpack(out, 0, 1);
        }
    }

    // Line (BIL) or pixel (BIP) interleave: one record holds every band; a band asked for
    // twice is copied.
    void interleaved(const ByteBands& bands, bool pixel, int64_t record_length) {
        const int64_t n = igr_.file_columns;
        const int64_t band_count = igr_.bands;
        // Only the part of the record that holds the wanted bands is read.
        int32_t last_band = 0;
        for (const int32_t b : {bands.x, bands.y, bands.z})
            if (wanted(b)) last_band = std::max(last_band, b);
        if (last_band == 0 || n == 0) return;
        const int64_t needed = pixel ? (n - 1) * band_count + last_band : last_band * n;
        read_record(record_offset(igr_.data_offset, line_ - 1, record_length), needed);
        const auto place = [&](int32_t b, std::span<int16_t> out) {
            if (pixel)
                unpack(out, static_cast<std::size_t>(b - 1), static_cast<std::size_t>(band_count));
            else
                unpack(out, static_cast<std::size_t>(b - 1) * count_, 1);
        };
        if (wanted(bands.x)) place(bands.x, bands.line_x);
        if (wanted(bands.y)) {
            if (bands.y == bands.x)
                std::copy_n(bands.line_x.begin(), count_, bands.line_y.begin());
            else
                place(bands.y, bands.line_y);
        }
        if (wanted(bands.z)) {
            if (bands.z == bands.x)
                std::copy_n(bands.line_x.begin(), count_, bands.line_z.begin());
            else if (bands.z == bands.y)
                std::copy_n(bands.line_y.begin(), count_, bands.line_z.begin());
            else
                place(bands.z, bands.line_z);
        }
    }

private:
    // Reads `length` bytes at `offset`, as far as the file holds them.
    void read_record(int64_t offset, int64_t length) {
        const int64_t held = std::clamp<int64_t>(file_size_ - offset, 0, length);
        record_.assign(static_cast<std::size_t>(held), std::byte{0});
        if (held < length) keep_first(ierr_, short_row_status(igr_, line_));
        if (held > 0 && handle_.read_at(offset, std::span(record_)) != held) keep_first(ierr_, status::failed);
    }

    // Output i := byte first + i x step of the record, for the bytes the record holds.
    void unpack(std::span<int16_t> out, std::size_t first, std::size_t step) const {
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t at = first + i * step;
            if (at >= record_.size()) break;
            out[i] = static_cast<int16_t>(std::to_integer<uint8_t>(record_[at]));
        }
    }

    platform::Handle handle_;
    const GridIntegers& igr_;
    int32_t line_;
    std::size_t count_;
    int64_t file_size_;
    int32_t& ierr_;
    std::vector<std::byte> record_;
};

}  // namespace

bool byte_raster_accepted(const GridIntegers& igr) {
    switch (igr.format_code) {
        case format_er_mapper:
            return igr.value_type == 4 || igr.value_type == -4;
        case format_esri_bil:
        case format_esri_bip:
            return igr.value_type <= 8;
        default:
            return true;
    }
}

void BYTRDL(platform::Handle handle, const GridIntegers& igr, int32_t line, const ByteBands& bands, int32_t& ierr) {
    ierr = status::ok;
    const int32_t code = igr.format_code;
    const int64_t n = igr.file_columns;
    const int64_t band_count = igr.bands;
    const bool pcidsk = code == format_pcidsk;
    const int32_t interleave = igr.value_type;
    const bool known =
        code == format_esri_bil || code == format_esri_bip || (pcidsk && interleave >= 0 && interleave <= 3);
    const auto fits = [&](int32_t b, std::span<int16_t> out) {
        return !(b >= 1 && b <= band_count) || static_cast<int64_t>(out.size()) >= n;
    };
    // Records beyond the interface's buffer are refused, so no count sizes a large one.
    const bool one_band_records = pcidsk && (interleave == 2 || interleave == 3);
    const int64_t record_bytes = one_band_records ? n : n * band_count;
    if (line < 1 || !known || !byte_raster_accepted(igr) || n < 0 || band_count < 0 ||
        record_bytes > max_record_bytes || igr.data_offset < 0 || !fits(bands.x, bands.line_x) ||
        !fits(bands.y, bands.line_y) || !fits(bands.z, bands.line_z) ||
        (pcidsk && interleave == 3 && static_cast<int64_t>(bands.line_x.size()) < n)) {
        ierr = status::failed;
        return;
    }
    const auto size = handle.size();
    if (size < 0) {
        ierr = status::failed;
        return;
    }
    ByteLine reader(handle, igr, line, size, ierr);
    if (pcidsk && interleave == 3) {
        reader.band_file(bands);
    } else if (pcidsk && interleave == 2) {
        reader.band_interleaved(bands);
    } else {
        const bool pixel = code == format_esri_bip || (pcidsk && interleave == 0);
        int64_t record_length = n * band_count;
        if (pcidsk && interleave == 0) record_length = (record_length + 511) / 512 * 512;  // padded to blocks
        reader.interleaved(bands, pixel, record_length);
    }
}

}  // namespace zoradid::reading
