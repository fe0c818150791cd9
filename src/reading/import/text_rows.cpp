// Text layouts: free-format numbers (plain GXF, ArcInfo ASCII, Surfer 6 text), compressed GXF
// rows and encoded text rows. Their rows can only be reached in sequence, so every row is read
// and decoded, kept or not.
#include <string>
#include <vector>

#include "platform/text_reader.hpp"
#include "reading/headers/encoded_text_rows.hpp"
#include "reading/headers/gxf_rows.hpp"
#include "reading/import/row_source.hpp"
#include "reading/import/value_rules.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::import {
namespace {

enum class Layout { free_format, compressed_gxf, encoded_text };

platform::TextReader open_reader(const std::string& name) {
    auto reader = platform::TextReader::open(name);
    if (!reader) fail(status::failed);
    return std::move(*reader);
}

// Reads past `count` lines; the file ending first gives `code`.
void skip_lines(platform::TextReader& reader, int64_t count, int32_t code) {
    std::string line;
    for (int64_t i = 0; i < count; ++i)
        if (!reader.next_line(line)) fail(code);
}

// The values of a GXF grid begin on the line after the one that holds "#GRID" (as written,
// in upper case, within its first 512 characters).
void skip_gxf_header(platform::TextReader& reader) {
    std::string line;
    for (;;) {
        if (!reader.next_line(line)) fail(import_status::gxf_without_grid);
        if (std::string_view(line).substr(0, 512).find("#GRID") != std::string_view::npos) return;
    }
}

class TextRows final : public RowSource {
public:
    TextRows(const std::string& name, const Descriptor<float>& d)
        : reader_(open_reader(name)),
          igr_(d.ints),
          null_match_(loose_null_match(d.reals.file_null)),
          scaling_(Scaling::of(d.reals)),
          eastern_first_(d.ints.format_code == format_gxf && stored_order(d.ints).eastern_first),
          // Encoded codes are decoded with the range that the header gave.
          scale_{d.reals.data_min, d.reals.data_max, d.reals.divisor} {
        const int32_t code = igr_.format_code;
        if (code == format_gxf) {
            if (igr_.value_type < 0 || igr_.value_type > 4 || !stores_rows(igr_.orientation))
                fail(import_status::refused_format);
            layout_ = igr_.value_type == 0 ? Layout::free_format : Layout::compressed_gxf;
            skip_gxf_header(reader_);
        } else if (code == format_encoded_text) {
            layout_ = Layout::encoded_text;
            if (igr_.value_type < 1 || igr_.value_type > 3) fail(status::failed);
            skip_lines(reader_, 2 + int64_t{std::max(igr_.orientation, 0)} + 1, import_status::header_lines_ended);
        } else if (code == format_surfer6) {
            skip_lines(reader_, 5, import_status::header_lines_ended);
        } else {
            skip_lines(reader_, std::max(igr_.data_offset, 0), import_status::header_lines_ended);
        }
        const auto columns = static_cast<std::size_t>(igr_.columns);
        if (layout_ == Layout::compressed_gxf) codes_.resize(columns);
        if (layout_ == Layout::encoded_text) characters_.resize(columns * static_cast<std::size_t>(igr_.value_type));
    }

    void read_row(int32_t row, bool kept, std::span<float> values) override {
        (void)kept;  // every row is read to reach the next
        switch (layout_) {
            case Layout::free_format:
                reader_.skip_rest_of_line();
                if (reader_.read_numbers(values) != platform::TextReader::Outcome::ok)
                    fail(import_status::row_read_failed - row);
                null_match_.apply(values);
                break;
            case Layout::compressed_gxf:
                if (!headers::GXFCMP(reader_, igr_.value_type, codes_)) fail(status::failed);
                for (std::size_t i = 0; i < values.size(); ++i)
                    values[i] = codes_[i] < 0 ? null_value : static_cast<float>(codes_[i]);
                break;
            case Layout::encoded_text:
                if (!headers::DDGRID(reader_, igr_.data_offset, igr_.value_type, characters_)) fail(status::failed);
                headers::decode_encoded_codes(characters_, igr_.value_type, scale_, values);
                return;
        }
        if (eastern_first_) reverse_row(values);
        scaling_.apply(values);
    }

private:
    platform::TextReader reader_;
    GridIntegers igr_;
    NullMatch null_match_;
    Scaling scaling_;
    bool eastern_first_;
    headers::EncodedScale scale_;
    Layout layout_ = Layout::free_format;
    std::vector<int32_t> codes_;
    std::vector<char> characters_;
};

}  // namespace

std::unique_ptr<RowSource> open_text_rows(const std::string& data_name, const Descriptor<float>& descriptor) {
    return std::make_unique<TextRows>(data_name, descriptor);
}

}  // namespace zoradid::reading::import
