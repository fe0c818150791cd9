// Rows of an 8-bit image raster as the byte raster routines read them: PCIDSK in its four
// interleaves, ESRI BIL (and ER Mapper one-byte data, laid out alike) and BIP.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.hpp"
#include "reading/rows/row_access.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

using reading::byte_raster_accepted;

// Reads stored rows (from 1, the northern) of up to four selected bands. Every band is checked
// to lie in 1..N, and the files to hold the rows asked for, before a row buffer is allocated.
class ByteRaster {
public:
    // `bands` are the band numbers of the channels read (1 to 4 of them); `pixstr` is
    // PIXSTR, whose characters 65..128 name the band files of a PCIDSK raster of interleave 3;
    // `first_row`..`last_row` the stored rows that will be read.
    ByteRaster(const GridIntegers& igr, std::string_view name, std::string_view pixstr, std::span<const int32_t> bands,
               int32_t first_row, int32_t last_row);

    // Reads stored row `row`; throws -1 when the file does not hold it.
    void read(int32_t row);
    // The byte of channel `k` (0-based) at column `column` (from 1) of the row last read.
    uint8_t at(std::size_t k, int32_t column) const {
        return buffer_[channels_[k].base + static_cast<std::size_t>(column - 1) * channels_[k].step];
    }
    // Whether the names of the files read include `name` (by identity).
    bool reads(std::string_view name) const;

private:
    enum class Layout { pixel_records, band_sequential, band_files, line_records, bil, bip };
    struct Channel {
        std::size_t file;  // index into files_
        int64_t offset;    // byte of row 1 of this channel's read (separate reads only)
        int64_t row_step;  // bytes between rows
        std::size_t base;  // place of column 1 in the buffer
        std::size_t step;  // bytes between columns in the buffer
    };
    Layout layout_;
    int32_t width_;
    std::vector<platform::File> files_;
    std::vector<std::string> names_;
    std::vector<Channel> channels_;
    int64_t whole_row_ = 0;  // bytes of one whole-row read; 0 when each channel is read alone
    int64_t row_offset_ = 0;
    int64_t row_step_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace zoradid::imaging
