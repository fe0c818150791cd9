/*
 * Serves bytes of selected bands from several raster layouts through one buffer. The constructor
 * reduces each layout to file offsets, row steps and a buffer place per channel, so `read` and
 * `at` need no knowledge of the format. Interleaved layouts fetch a whole row of all bands at
 * once; the others fetch each channel separately. `at` sees the row of the latest `read`, so a
 * read must come first.
 */
#include "imaging/rasters/byte_raster.hpp"

#include <algorithm>
#include <string>

#include "reading/text/toolkit.hpp"
#include "zoradid32/failure.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::imaging {
namespace {

// Characters 65..128 of PIXSTR(band) through FTRIM: the band file of a PCIDSK raster.
std::string band_file_name(std::string_view pixstr, int32_t band) {
    constexpr std::size_t text = band_text_length;
    const std::size_t start = static_cast<std::size_t>(band - 1) * text + 64;
    // A band below 1 would make `start` wrap around, so this check must stay ahead of `substr`.
    require(band >= 1 && band <= zoradid::band_texts && pixstr.size() >= start + 64);
    std::string name(pixstr.substr(start, 64));
    const int32_t length = reading::FTRIM(name);
    require(length > 0);
    return name.substr(0, static_cast<std::size_t>(length));
}

}  // namespace

ByteRaster::ByteRaster(const GridIntegers& igr, std::string_view name, std::string_view pixstr,
                       std::span<const int32_t> bands, int32_t first_row, int32_t last_row)
    : width_(igr.columns) {
    const int64_t w = igr.columns;
    const int64_t n = igr.bands;
    const int64_t h = igr.rows;
    const int64_t o = igr.data_offset;
    require(w > 0 && h > 0 && n > 0 && o >= 0 && first_row >= 1 && last_row <= h && first_row <= last_row);
    const bool pcidsk = igr.format_code == format_pcidsk;
    if (pcidsk) {
        layout_ = igr.value_type == 0   ? Layout::pixel_records
                  : igr.value_type == 2 ? Layout::band_sequential
                  : igr.value_type == 3 ? Layout::band_files
                                        : Layout::line_records;
    } else {
        layout_ = igr.format_code == format_esri_bil || igr.format_code == format_er_mapper ? Layout::bil : Layout::bip;
    }
    // Band files are limited by the name slots in PIXSTR, not by the raster's band count.
    for (const int32_t b : bands)
        require(b >= 1 && (layout_ == Layout::band_files ? b <= zoradid::band_texts : b <= n));

    const auto open = [&](const std::string& file_name) {
        for (std::size_t k = 0; k < names_.size(); ++k) {
            if (names_[k] == file_name) return k;  // band files of one name share their handle
        }
        // The name is added only after the file has opened, which keeps `names_` and `files_` in
        // step by index.
        files_.push_back(platform::File::open_or_fail(file_name));
        names_.push_back(file_name);
        return files_.size() - 1;
    };
    std::vector<int64_t> needed;  // the furthest byte a read needs, per file
    const auto need = [&](std::size_t file, int64_t end) {
        needed.resize(std::max(needed.size(), file + 1), 0);
        needed[file] = std::max(needed[file], end);
    };
    const std::size_t count = bands.size();
    if (layout_ == Layout::pixel_records || layout_ == Layout::bil || layout_ == Layout::bip) {
        const std::size_t f = open(std::string(name));
        whole_row_ = n * w;
        // Pixel records are padded to multiples of 512 bytes: 3 bands of 200 columns take 600
        // bytes and step by 1024.
        row_step_ = layout_ == Layout::pixel_records ? (whole_row_ + 511) / 512 * 512 : whole_row_;
        row_offset_ = o;
        // The last row counts without its padding, so a file may end right after its pixels.
        need(f, record_offset(record_offset(o, last_row - 1, row_step_), 1, whole_row_));
        for (const int32_t b : bands) {
            const bool by_pixel = layout_ != Layout::bil;
            // With 3 bands of 200 columns, band 2 starts at byte 1 with step 3 when stored by
            // pixel, and at byte 200 with step 1 in BIL.
            channels_.push_back({f, 0, 0, static_cast<std::size_t>(by_pixel ? b - 1 : (b - 1) * w),
                                 static_cast<std::size_t>(by_pixel ? n : 1)});
        }
    } else {
        for (std::size_t k = 0; k < count; ++k) {
            const int64_t b = bands[k];
            // Buffer slots follow the order of `bands`, not the band numbers.
            Channel c{0, 0, w, k * static_cast<std::size_t>(w), 1};
            if (layout_ == Layout::band_files) {
                c.file = open(band_file_name(pixstr, bands[k]));
            } else {
                c.file = open(std::string(name));
                // Band-sequential data skips whole bands of h rows; line records skip single
                // lines, so a band's next row lies n * w bytes on.
                c.offset = layout_ == Layout::band_sequential ? record_offset(o, (b - 1) * h, w) : o + (b - 1) * w;
                c.row_step = layout_ == Layout::band_sequential ? w : n * w;
            }
            need(c.file, record_offset(record_offset(c.offset, last_row - 1, c.row_step), 1, w));
            channels_.push_back(c);
        }
    }
    // The row buffer only once the files are known to hold the rows it is sized by.
    for (std::size_t f = 0; f < needed.size(); ++f) require(files_[f].size() >= needed[f]);
    buffer_.resize(buffer_length<uint8_t>(whole_row_ > 0 ? whole_row_ : size_product(static_cast<int64_t>(count), w)));
}

void ByteRaster::read(int32_t row) {
    const auto bytes = std::as_writable_bytes(std::span(buffer_));
    // A nonzero `whole_row_` means that all channels share one file, so the first channel's handle
    // serves them all.
    if (whole_row_ > 0) {
        const int64_t offset = row_offset_ + int64_t{row - 1} * row_step_;
        require(files_[channels_.front().file].handle().read_at(offset, bytes) == static_cast<int64_t>(bytes.size()));
        return;
    }
    const auto w = static_cast<std::size_t>(width_);
    for (const Channel& c : channels_) {
        const auto slot = bytes.subspan(c.base, w);
        const int64_t offset = c.offset + int64_t{row - 1} * c.row_step;
        // When a later channel throws, the earlier slots already hold the new row, so the buffer
        // is then mixed.
        require(files_[c.file].handle().read_at(offset, slot) == static_cast<int64_t>(w));
    }
}

// `open` compares spellings, while this asks the platform whether two names mean the same file.
bool ByteRaster::reads(std::string_view name) const {
    for (const auto& n : names_) {
        if (platform::same_file(n, name)) return true;
    }
    return false;
}

}  // namespace zoradid::imaging
