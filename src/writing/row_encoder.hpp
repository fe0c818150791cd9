// The row encoder: one output row in the encoding of its format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file.hpp"
#include "writing/header_writer.hpp"
#include "writing/number_text.hpp"

namespace zoradid::writing {

struct EncoderSettings {
    OutputFormat format = OutputFormat::geosoft;
    bool intensity = false;
    OutputGeometry window;  // x of the cells; y of the rows (XYZ)
    float z_null = 0;
    float z_min = 0, z_max = 0;  // value range of the encoded text grid
    float dz_hist = 0;           // value step of one code level
    CellType cell = CellType::real4;
    bool big_endian = false;  // ER Mapper cells most significant byte first
    bool clip_null = false;   // XYZ: leave cells without data out
};

// The three characters of level 0..262143 of the encoded text grid.
std::array<char, 3> encode_level(int32_t level);

class RowEncoder {
public:
    RowEncoder(const EncoderSettings& settings, platform::BufferedWriter& out);
    // Writes `row` (nx cells) at height `y` as row `number` (from 1) in writing order.
    void write(std::span<const float> row, float y, int32_t number);
    // Cells that differ from the null value, over every row written.
    int64_t valid_count() const { return valid_; }

private:
    void write_text_values(std::span<const float> row);
    void write_encoded(std::span<const float> row, int32_t number);
    void write_points(std::span<const float> row, float y);
    void write_er_mapper(std::span<const float> row);
    bool is_null(float v) const { return v == settings_.z_null || v != v; }

    EncoderSettings settings_;
    platform::BufferedWriter& out_;
    int64_t valid_ = 0;
    NumberText null_text_;             // (14, 6) text of the null value
    std::vector<NumberText> x_texts_;  // XYZ: text of each column's x, made once
    std::size_t widest_x_text_ = 0;    // XYZ: the longest of them
    bool exact_y_ = false;             // XYZ: y written exactly (the fixed form would misplace rows)
    std::vector<std::byte> bytes_;     // one encoded binary row
    std::vector<char> text_;           // one row of text lines
};

}  // namespace zoradid::writing
