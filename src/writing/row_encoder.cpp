/*
 * Turns rows of values into the bytes or text of the chosen output format and passes them to a
 * buffered writer. The constructor prepares what stays the same for all rows: the null text and,
 * for XYZ, the x coordinates. write then picks the encoding by format and is called once per row,
 * with the row's height for XYZ and its number for encoded text. Text and byte buffers are
 * members, so their storage is reused from row to row.
 */
#include "writing/row_encoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "reading/text/number_format.hpp"
#include "writing/number_text.hpp"
#include "zoradid32/byte_view.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::writing {
namespace {

constexpr int32_t values_per_line = 5;
constexpr int32_t codes_per_line = 41;
// The largest number that three base-64 digits can hold, 262143.
constexpr int32_t highest_level = 64 * 64 * 64 - 1;

// Whether the fixed layout, read back, lands within the tolerance of the value. A NaN does not, as
// its comparison is false.
bool fixed_text_places(float value, int32_t width, int32_t decimals, double tolerance) {
    return std::fabs(static_cast<double>(read_back(real_text(value, width, decimals).view())) -
                     static_cast<double>(value)) <= tolerance;
}

// separate is set for y alone, whose text write_points puts directly after that of x with no blank
// of its own between them.
NumberText coordinate_text(float value, bool exact, bool separate) {
    if (!exact) return real_text(value, 12, 2);
    return placed_text(value, 12, 2, -1.0, separate);
}

// A short text copied as one block of 16, 32 or 64 bytes, a few vector moves: on the 32-bit
// target a call to memmove for each text of a line costs more than the text. The block lies
// within the text's storage, and the destination has room for it.
char* put_short(const NumberText& text, char* to) {
    // Copying may run past the text, but the result advances by its true length, so the next text
    // overwrites the surplus: a text of 14 characters copies 16, and the next starts at 14.
    const std::size_t length = text.length;
    static_assert(sizeof text.chars == 64);
    if (length <= 16) {
        std::memcpy(to, text.chars.data(), 16);
    } else if (length <= 32) {
        std::memcpy(to, text.chars.data(), 32);
    } else {
        std::memcpy(to, text.chars.data(), 64);
    }
    return to + length;
}

// Room after a row's text for the last block put_short writes.
constexpr std::size_t block_room = 64;

// Swaps only when the wanted byte order differs from the machine's. The bytes are copied, so the
// position needs no alignment, but the vector must already be large enough.
template <class T>
void put_scalar(std::vector<std::byte>& bytes, std::size_t at, T value, bool big_endian) {
    if (big_endian != (std::endian::native == std::endian::big)) value = byte_swapped(value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

// Writes the level as three base-64 digits, highest first, each shifted by 58. Level 5000 is 1, 14
// and 8, giving characters 59, 72 and 66. Digits end at 121, the letter y, so the zzz used for
// null cannot be mistaken for a level.
std::array<char, 3> encode_level(int32_t level) {
    level = std::clamp(level, 0, highest_level);
    return {static_cast<char>(58 + level / 4096), static_cast<char>(58 + (level / 64) % 64),
            static_cast<char>(58 + level % 64)};
}

RowEncoder::RowEncoder(const EncoderSettings& settings, platform::BufferedWriter& out)
    : settings_(settings), out_(out), null_text_(real_text(settings.z_null, 14, 6)) {
    // Only XYZ writes coordinates; the other formats need nothing beyond the null text.
    if (settings_.format != OutputFormat::xyz) return;
    const OutputGeometry& w = settings_.window;
    const auto nx = static_cast<std::size_t>(std::max(w.nx, 0));
    std::vector<float> xs(nx);
    for (std::size_t i = 0; i < nx; ++i) xs[i] = w.x_min + static_cast<float>(i) * w.dx;
    // Two decimals serve unless they would move a node by more than 1 % of a cell.
    const double x_tolerance = 0.01 * std::fabs(static_cast<double>(w.dx));
    // One x that two decimals cannot place switches the whole column to the exact form, so the x
    // texts share one form. For a dx of 0.1 the limit is 0.001.
    const bool exact_x =
        std::any_of(xs.begin(), xs.end(), [&](float x) { return !fixed_text_places(x, 12, 2, x_tolerance); });
    const double y_tolerance = 0.01 * std::fabs(static_cast<double>(w.dy));
    // Stops at the first height that needs the exact form, since one is enough to decide for all
    // rows.
    for (int32_t j = 0; j < w.ny && !exact_y_; ++j) {
        exact_y_ = !fixed_text_places(w.y_min + static_cast<float>(j) * w.dy, 12, 2, y_tolerance);
    }
    x_texts_.reserve(nx);
    for (const float x : xs) {
        x_texts_.push_back(coordinate_text(x, exact_x, false));
        // The widest text sets the buffer size in write_points.
        widest_x_text_ = std::max(widest_x_text_, x_texts_.back().length);
    }
}

void RowEncoder::write(std::span<const float> row, float y, int32_t number) {
    switch (settings_.format) {
        case OutputFormat::er_mapper:
            write_er_mapper(row);
            break;
        case OutputFormat::geosoft:
            // Counts the values that differ from z_null itself, an exact comparison unlike the
            // is_null test of the text formats.
            for (const float v : row) valid_ += v != settings_.z_null ? 1 : 0;
            out_.write(std::as_bytes(row));
            break;
        case OutputFormat::record_binary: {
            // The row's length in bytes is written both before and after it: 100 values are framed
            // by 400 on each side.
            const auto length = static_cast<int32_t>(4 * row.size());
            bytes_.resize(4);
            put_scalar(bytes_, 0, length, false);
            out_.write(bytes_);
            out_.write(std::as_bytes(row));
            out_.write(bytes_);
            break;
        }
        case OutputFormat::gxf:
        case OutputFormat::one_line_text:
        case OutputFormat::arcinfo_ascii:
            write_text_values(row);
            break;
        case OutputFormat::encoded_text:
            write_encoded(row, number);
            break;
        case OutputFormat::xyz:
            write_points(row, y);
            break;
        // Formats without an encoding here write nothing.
        default:
            break;
    }
}

void RowEncoder::write_text_values(std::span<const float> row) {
    // The row's lines are assembled whole and handed over at once.
    const std::size_t lines = (row.size() + values_per_line - 1) / values_per_line;
    // Room for the longest text of each value, two characters per line end, and the last block
    // copy. Twelve values take three lines and so 6 characters of line ends. The pointer below
    // writes without checks and relies on this.
    text_.resize(row.size() * reading::real_text_capacity + 2 * lines + block_room);
    char* at = text_.data();
    std::size_t in_line = 0;
    for (const float v : row) {
        if (is_null(v)) {
            at = put_short(null_text_, at);
        } else {
            at += reading::format_real(v, 14, 6,
                                       std::span<char, reading::real_text_capacity>(at, reading::real_text_capacity));
        }
        if (++in_line == values_per_line) {
            *at++ = '\r';
            *at++ = '\n';
            in_line = 0;
        }
    }
    // Closes a part-filled last line, so that each row starts on a new one; a full last line has
    // been closed already.
    if (in_line != 0) {
        *at++ = '\r';
        *at++ = '\n';
    }
    out_.put(std::string_view(text_.data(), static_cast<std::size_t>(at - text_.data())));
}

void RowEncoder::write_encoded(std::span<const float> row, int32_t number) {
    // The row number, held to four characters, is repeated at the start of each line of the row.
    const NumberText label_text = real_text(static_cast<float>(number), 4, 0);
    const std::string_view label = label_text.view().substr(0, 4);
    const float step = settings_.dz_hist;
    // Values are held to the range the header declares: the intensities' 0..1 in that pass.
    const float low = settings_.intensity ? 0.0f : settings_.z_min;
    const float high = settings_.intensity ? 1.0f : settings_.z_max;
    std::size_t in_line = 0;
    for (const float v : row) {
        if (in_line == 0) out_.put(label);
        if (is_null(v)) {
            out_.put("zzz");
        } else {
            int32_t level = 0;
            // A step of zero leaves level 0 for all values instead of dividing by it.
            if (step != 0.0f) {
                const float held = std::min(std::max(v, low), high);
                // Levels count steps up from low: with low 0 and step 0.5, the value 10.2 gives
                // 20.4 and so level 20, written as ::N.
                level = truncated((held - low) / step);
            }
            const auto code = encode_level(level);
            out_.put(std::string_view(code.data(), code.size()));
        }
        // A full line is the label and 41 codes, 4 + 123 = 127 characters before its line end.
        if (++in_line == codes_per_line) {
            out_.put("\r\n");
            in_line = 0;
        }
    }
    if (in_line != 0) out_.put("\r\n");
}

void RowEncoder::write_points(std::span<const float> row, float y) {
    const NumberText y_text = coordinate_text(y, exact_y_, true);
    // The row's lines are assembled whole and handed over at once.
    text_.resize(row.size() * (widest_x_text_ + y_text.length + reading::real_text_capacity + 2) + block_room);
    char* at = text_.data();
    for (std::size_t i = 0; i < row.size(); ++i) {
        const float v = row[i];
        const bool null = is_null(v);
        // Skipping a point leaves i in step with the x texts, so the remaining points keep their
        // own coordinates. The row must not be longer than the window's nx, for which those texts
        // were made.
        if (null && settings_.clip_null) continue;
        at = put_short(x_texts_[i], at);
        at = put_short(y_text, at);
        if (null) {
            at = put_short(null_text_, at);
        } else {
            at += reading::format_real(v, 14, 6,
                                       std::span<char, reading::real_text_capacity>(at, reading::real_text_capacity));
        }
        *at++ = '\r';
        *at++ = '\n';
    }
    out_.put(std::string_view(text_.data(), static_cast<std::size_t>(at - text_.data())));
}

void RowEncoder::write_er_mapper(std::span<const float> row) {
    const bool big = settings_.big_endian;
    switch (settings_.cell) {
        case CellType::byte:
            bytes_.resize(row.size());
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Decimals are cut before the limits apply: 300.7 becomes 255 and -3 becomes 0.
                bytes_[i] = static_cast<std::byte>(std::clamp(truncated(row[i]), 0, 255));
            }
            break;
        case CellType::integer2:
            // Held to the 16-bit range: a wrapped value would read back as another number.
            bytes_.resize(2 * row.size());
            for (std::size_t i = 0; i < row.size(); ++i) put_scalar(bytes_, 2 * i, truncated<int16_t>(row[i]), big);
            break;
        case CellType::real4:
            if (!big) {
                // The values go out directly from the row, without a copy into bytes_, hence the
                // return before the shared write at the end.
                out_.write(std::as_bytes(row));
                return;
            }
            bytes_.resize(4 * row.size());
            for (std::size_t i = 0; i < row.size(); ++i) put_scalar(bytes_, 4 * i, row[i], true);
            break;
    }
    out_.write(bytes_);
}

}  // namespace zoradid::writing
