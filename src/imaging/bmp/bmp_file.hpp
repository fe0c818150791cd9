// The BMP file as the library writes it: the 14-byte file header and the 40-byte information
// header, an optional palette, then uncompressed rows from the bottom (southern) row up.
// Every renderer writes through this; image composition reads the pixel offset back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/file.hpp"
#include "zoradid32/failure.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::imaging {

// One colour, components 0..255 (only their low 8 bits reach the file).
struct Rgb {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int64_t bmp_header_size = 54;           // file header + information header
inline constexpr int32_t bmp_pixels_per_metre = 4096;    // both resolutions
inline constexpr int64_t bmp_largest_file = 0x7FFFFFFF;  // the size field is a signed 32-bit integer

// Bytes per stored row: the pixel bytes rounded up to a multiple of 4.
constexpr int64_t bmp_row_stride(int64_t width, int32_t bits_per_pixel) {
    return (width * (bits_per_pixel / 8) + 3) / 4 * 4;
}

// The fields that vary between the files the library writes.
class BmpLayout {
public:
    // 8 bits per pixel with `palette_entries` palette entries (0..256). Throws -1 when the
    // sizes are negative, the file would not fit the signed 32-bit size field, or a row would
    // not fit a work buffer.
    static BmpLayout indexed(int32_t width, int32_t height, int32_t palette_entries);
    // 24 bits per pixel, no palette.
    static BmpLayout rgb(int32_t width, int32_t height);
    // The same with a row length that the caller owns (the file size then follows it).
    static BmpLayout rgb_with_stride(int32_t width, int32_t height, int64_t row_stride);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t bits_per_pixel() const { return bits_; }
    int32_t palette_entries() const { return palette_entries_; }
    std::size_t row_stride() const { return row_bytes_; }
    int64_t pixel_offset() const { return bmp_header_size + 4 * int64_t{palette_entries_}; }
    int64_t file_size() const { return file_size_; }

    // The header and palette bytes: `palette` holds palette_entries() colours, written as
    // blue, green, red, 0.
    std::vector<std::byte> header_bytes(std::span<const Rgb> palette = {}) const;

private:
    BmpLayout(int32_t width, int32_t height, int32_t bits, int32_t entries, int64_t stride);
    int32_t width_;
    int32_t height_;
    int32_t bits_;
    int32_t palette_entries_;
    std::size_t row_bytes_;  // bytes per stored row
    int64_t file_size_;
};

// The reserved-white rule of 24-bit files: pure white marks cells without data, so a data
// colour of pure white becomes 254, 254, 254 and pure black is lifted to 1, 1, 1 (compared
// on the full integer values).
constexpr Rgb clear_of_white(Rgb colour) {
    if (colour == Rgb{255, 255, 255}) return {254, 254, 254};
    if (colour == Rgb{0, 0, 0}) return {1, 1, 1};
    return colour;
}

// Puts `colour` as blue, green, red at pixel `index` of a 24-bit row.
inline void put_rgb(std::span<std::byte> row, std::size_t index, Rgb colour) {
    std::byte* pixel = row.data() + 3 * index;
    pixel[0] = static_cast<std::byte>(colour.blue & 0xFF);
    pixel[1] = static_cast<std::byte>(colour.green & 0xFF);
    pixel[2] = static_cast<std::byte>(colour.red & 0xFF);
}

// Creates (or empties) a BMP file and writes its header and palette; rows follow in order,
// bottom row first. Failures of create, write and close throw -1; finish() must be called
// for the file to count as written.
class BmpWriter {
public:
    BmpWriter(std::string_view name, const BmpLayout& layout, std::span<const Rgb> palette = {});
    BmpWriter(const BmpWriter&) = delete;
    BmpWriter& operator=(const BmpWriter&) = delete;

    const BmpLayout& layout() const { return layout_; }
    // Appends one stored row; `row` holds at least row_stride() bytes (the rest is ignored).
    void write_row(std::span<const std::byte> row);
    // Appends the same row `times` times.
    void write_row(std::span<const std::byte> row, int32_t times);
    // Flushes and closes; throws -1 if any write or the close failed.
    void finish();

private:
    BmpLayout layout_;
    platform::File file_;
    std::optional<platform::BufferedWriter> out_;
};

// The pixel offset of an existing BMP file (bytes 10..13); throws -1 when it is too short.
int64_t bmp_pixel_offset(const platform::File& file);

}  // namespace zoradid::imaging
