/*
 * Sizes and writes uncompressed BMP files of 8 or 24 bits per pixel. A BmpLayout settles stride,
 * pixel offset and file size once; BmpWriter keeps a copy, sends the header built from it first
 * and then cuts each row to its stride. Rows are not counted here, so the caller must write
 * exactly height() of them for the file to match its header, and then call finish().
 */
#include "imaging/bmp/bmp_file.hpp"

#include "zoradid32/byte_view.hpp"

namespace zoradid::imaging {

// file_size_ is worked out through pixel_offset(), which reads palette_entries_, so that member
// must stay declared before it. For rgb(5, 2) the stride is 16 and the file size 54 + 2 * 16 = 86.
BmpLayout::BmpLayout(int32_t width, int32_t height, int32_t bits, int32_t entries, int64_t stride)
    : width_(width),
      height_(height),
      bits_(bits),
      palette_entries_(entries),
      row_bytes_(buffer_length<std::byte>(stride)),
      file_size_(size_sum(pixel_offset(), size_product(stride, height))) {
    require(width >= 0 && height >= 0 && entries >= 0 && entries <= 256);
    // Keeps the narrowing of the file size to 32 bits in header_bytes() exact.
    require(file_size_ <= bmp_largest_file);
}

BmpLayout BmpLayout::indexed(int32_t width, int32_t height, int32_t palette_entries) {
    return {width, height, 8, palette_entries, bmp_row_stride(width, 8)};
}

BmpLayout BmpLayout::rgb(int32_t width, int32_t height) { return {width, height, 24, 0, bmp_row_stride(width, 24)}; }

BmpLayout BmpLayout::rgb_with_stride(int32_t width, int32_t height, int64_t row_stride) {
    return {width, height, 24, 0, row_stride};
}

std::vector<std::byte> BmpLayout::header_bytes(std::span<const Rgb> palette) const {
    require(palette.size() == static_cast<std::size_t>(palette_entries_));
    ByteRecord record(static_cast<std::size_t>(pixel_offset()));
    record.text(0, "BM");
    record.little<int32_t>(2, static_cast<int32_t>(file_size()));
    record.little<int16_t>(6, 0);
    record.little<int16_t>(8, 0);
    record.little<int32_t>(10, static_cast<int32_t>(pixel_offset()));
    record.little<int32_t>(14, 40);
    record.little<int32_t>(18, width_);
    record.little<int32_t>(22, height_);
    record.little<int16_t>(26, 1);
    record.little<int16_t>(28, static_cast<int16_t>(bits_));
    record.little<int32_t>(30, 0);
    record.little<int32_t>(34, 0);
    record.little<int32_t>(38, bmp_pixels_per_metre);
    record.little<int32_t>(42, bmp_pixels_per_metre);
    record.little<int32_t>(46, palette_entries_);
    record.little<int32_t>(50, palette_entries_);
    auto bytes = record.bytes();
    for (std::size_t e = 0; e < palette.size(); ++e) {
        std::byte* entry = bytes.data() + bmp_header_size + 4 * e;
        entry[0] = static_cast<std::byte>(palette[e].blue & 0xFF);
        entry[1] = static_cast<std::byte>(palette[e].green & 0xFF);
        entry[2] = static_cast<std::byte>(palette[e].red & 0xFF);
        entry[3] = std::byte{0};
    }
    return {bytes.begin(), bytes.end()};
}

BmpWriter::BmpWriter(std::string_view name, const BmpLayout& layout, std::span<const Rgb> palette)
    : layout_(layout), file_(platform::File::create_or_fail(name)) {
    const auto header = layout_.header_bytes(palette);
    out_.emplace(file_.handle(), 0, std::size_t{1} << 18);
    out_->write(header);
}

void BmpWriter::write_row(std::span<const std::byte> row) {
    require(row.size() >= layout_.row_stride());
    out_->write(row.first(layout_.row_stride()));
}

void BmpWriter::write_row(std::span<const std::byte> row, int32_t times) {
    // A count of zero or less writes nothing.
    for (int32_t n = 0; n < times; ++n) write_row(row);
}

void BmpWriter::finish() {
    // The buffer goes first, since it writes through the handle that close() gives up.
    out_->finish();
    require(file_.close());
}

int64_t bmp_pixel_offset(const platform::File& file) {
    // The view starts at file byte 10, hence index 0.
    const auto header = file.read_bytes(10, 4);
    return header.little<int32_t>(0);
}

}  // namespace zoradid::imaging
