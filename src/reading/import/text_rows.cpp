// Text layouts: free-format numbers (plain GXF, ArcInfo ASCII, Surfer 6 text), compressed GXF
// rows and encoded text rows. Their rows can only be reached in sequence, so every row is read
// and decoded, kept or not.
#include <optional>
#include <string>
#include <vector>

#include "platform/text_reader.hpp"
#include "reading/headers/encoded_text_rows.hpp"
#include "reading/headers/gxf_rows.hpp"
#include "reading/import/number_stream.hpp"
#include "reading/import/row_source.hpp"
#include "reading/import/value_rules.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::import {
namespace {

// Header lines are skipped the same way on either reader: `next_line(view)` gives the next
// line (its first `header_line_prefix` characters), or false at the end of the file.

// Reads past `count` lines; the file ending first gives `code`.
template <class NextLine>
void skip_lines(NextLine&& next_line, int64_t count, int32_t code) {
    std::string_view line;
    for (int64_t i = 0; i < count; ++i)
        if (!next_line(line)) fail(code);
}

// The values of a GXF grid begin on the line after its "#GRID" keyword line, found as the
// header reader finds it: past every other keyword's value line.
template <class NextLine>
void skip_gxf_header(NextLine&& next_line) {
    std::string_view line;
    for (;;) {
        if (!next_line(line)) fail(import_status::gxf_without_grid);
        const headers::GxfLine kind = headers::gxf_line_kind(line);
        if (kind == headers::GxfLine::grid) return;
        if (kind == headers::GxfLine::keyword && !next_line(line)) fail(import_status::gxf_without_grid);
    }
}

// GXF rows are stored by rows, with a compression of at most four characters per code.
void check_gxf(const GridIntegers& igr) {
    if (igr.value_type < 0 || igr.value_type > 4 || !stores_rows(igr.orientation)) fail(import_status::refused_format);
}

// The header's row count is held against the bytes after the header before anything is
// written: `rows_held` is how many rows those bytes can hold at the fewest bytes a row takes.
// A source that promises more fails as reading its first missing row would.
void check_row_count(int32_t rows, int64_t rows_held, int32_t (*status_of_row)(int64_t)) {
    if (rows > rows_held) fail(status_of_row(rows_held + 1));
}

bool reversed(const GridIntegers& igr) { return igr.format_code == format_gxf && stored_order(igr).eastern_first; }

class FreeFormatRows final : public RowSource {
public:
    FreeFormatRows(const std::string& name, const Descriptor<float>& d)
        : stream_(platform::File::open_or_fail(name)),
          null_match_(loose_null_match(d.reals.file_null)),
          scaling_(Scaling::of(d.reals)),
          eastern_first_(reversed(d.ints)) {
        const GridIntegers& igr = d.ints;
        const auto next_line = [this](std::string_view& line) { return stream_.next_line(line); };
        if (igr.format_code == format_gxf) {
            check_gxf(igr);
            skip_gxf_header(next_line);
        } else if (igr.format_code == format_surfer6) {
            skip_lines(next_line, 5, import_status::header_lines_ended);
        } else {
            skip_lines(next_line, std::max(igr.data_offset, 0), import_status::header_lines_ended);
        }
        // Each row begins on a line of its own, and each value takes a character and a
        // separator (the last one of the file none).
        const int64_t fewest_row_bytes = 2 * int64_t{igr.columns};
        check_row_count(igr.rows, (stream_.bytes_left() + 1) / fewest_row_bytes, import_status::row_read_status);
    }

    void read_row(int32_t row, bool kept, std::span<float> values) override {
        (void)kept;  // every row is read to reach the next
        stream_.skip_rest_of_line();
        if (stream_.read_numbers(values) != NumberStream::Outcome::ok) fail(import_status::row_read_status(row));
        null_match_.apply(values);
        if (eastern_first_) reverse_row(values);
        scaling_.apply(values);
    }

private:
    NumberStream stream_;
    NullMatch null_match_;
    Scaling scaling_;
    bool eastern_first_;
};

platform::TextReader open_reader(const std::string& name) {
    auto reader = platform::TextReader::open(name);
    if (!reader) fail(status::failed);
    return std::move(*reader);
}

// Compressed GXF rows and encoded text rows, through their row decoders.
class CodedRows final : public RowSource {
public:
    CodedRows(const std::string& name, const Descriptor<float>& d)
        : reader_(open_reader(name)),
          igr_(d.ints),
          scaling_(d.ints.format_code == format_gxf ? Scaling::of(d.reals) : Scaling{}),
          eastern_first_(reversed(d.ints)),
          // Encoded codes are decoded with the range that the header gave.
          scale_{d.reals.data_min, d.reals.data_max, d.reals.divisor} {
        const auto columns = static_cast<std::size_t>(igr_.columns);
        std::string held;
        const auto next_line = [&](std::string_view& line) {
            if (!reader_.next_line(held, header_line_prefix)) return false;
            line = held;
            return true;
        };
        if (igr_.format_code == format_gxf) {
            check_gxf(igr_);
            skip_gxf_header(next_line);
            codes_.resize(columns);
        } else {
            if (igr_.value_type < 1 || igr_.value_type > 3 || !(scale_.steps > 0)) fail(status::failed);
            // Two lines, the free lines, then the line of cell sizes and range.
            const int64_t free_lines = std::max(igr_.orientation, 0);
            skip_lines(next_line, 2 + free_lines + 1, import_status::header_lines_ended);
            characters_.resize(columns * static_cast<std::size_t>(igr_.value_type));
        }
        // Every row begins on a line of its own, and a line takes at least a byte.
        const int64_t fewest_row_lines =
            igr_.format_code == format_gxf
                ? 1
                : headers::encoded_row_lines(igr_.data_offset, igr_.value_type, igr_.columns);
        check_row_count(igr_.rows, reader_.bytes_left() / fewest_row_lines, [](int64_t) { return status::failed; });
    }

    void read_row(int32_t row, bool kept, std::span<float> values) override {
        (void)row;
        (void)kept;  // every row is read to reach the next
        if (igr_.format_code == format_gxf) {
            if (!headers::GXFCMP(reader_, igr_.value_type, codes_)) fail(status::failed);
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = codes_[i] < 0 ? null_value : static_cast<float>(codes_[i]);
            if (eastern_first_) reverse_row(values);
            scaling_.apply(values);
            return;
        }
        if (!headers::DDGRID(reader_, igr_.data_offset, igr_.value_type, characters_)) fail(status::failed);
        headers::decode_encoded_codes(characters_, igr_.value_type, scale_, values);
    }

private:
    platform::TextReader reader_;
    GridIntegers igr_;
    Scaling scaling_;
    bool eastern_first_;
    headers::EncodedScale scale_;
    std::vector<int32_t> codes_;
    std::vector<char> characters_;
};

}  // namespace

std::unique_ptr<RowSource> open_text_rows(const std::string& data_name, const Descriptor<float>& descriptor) {
    const GridIntegers& igr = descriptor.ints;
    const bool coded = igr.format_code == format_encoded_text || (igr.format_code == format_gxf && igr.value_type != 0);
    if (coded) return std::make_unique<CodedRows>(data_name, descriptor);
    return std::make_unique<FreeFormatRows>(data_name, descriptor);
}

}  // namespace zoradid::reading::import
