// Surfer grids: Surfer 6 in its binary form "DSBB" and its text form "DSAA" (code 13), and
// Surfer 7, a walk of tagged sections (code 14).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/number_syntax.hpp"
#include "reading/headers/binary_fields.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr float surfer_null = 1.70141e38f;  // the blank value of both Surfer 6 forms

// Node extents and the data range given, the cell sizes computed.
template <class Real>
void surfer6_finish(Descriptor<Real>& descriptor) {
    auto& r = descriptor.reals;
    r.file_null = constant<Real>(surfer_null);
    mean_and_deviation_null(r);
    // A single column or row leaves a spacing undefined.
    if (!cells_from_extents(descriptor)) fail(header_status::not_identified);
}

template <class Real>
void surfer6_binary(HeaderContext<Real>& context) {
    require(context.source != nullptr);
    const Bytes header = context.source->read_bytes(0, 56, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.data_offset = 56;
    ints.value_type = 4;
    ints.orientation = rows_from_south;
    ints.sign_class = floating;
    ints.columns = header.little<int16_t>(4);
    ints.rows = header.little<int16_t>(6);
    const std::array<Real*, 6> fields{&r.x_min, &r.x_max, &r.y_min, &r.y_max, &r.data_min, &r.data_max};
    for (std::size_t k = 0; k < fields.size(); ++k) *fields[k] = stored<Real>(double_at(header, 8 + 8 * k));
    surfer6_finish(context.descriptor);
}

constexpr std::size_t text_header_block = 4096;  // far beyond the five short lines of the header

// The lines of a header read in one piece; a line the block cuts off is not one of them.
class HeaderLines {
public:
    HeaderLines(std::string_view block, bool whole_file) : rest_(block), whole_file_(whole_file) {}
    bool next(std::string_view& line) {
        const auto end = rest_.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            if (!whole_file_ || rest_.empty()) return false;
            line = rest_;
            rest_ = {};
            return true;
        }
        line = rest_.substr(0, end);
        const std::size_t ending = rest_.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        rest_.remove_prefix(end + ending);
        return true;
    }

private:
    std::string_view rest_;
    bool whole_file_;
};

// The next two numbers in free format, blank-, TAB- or comma-separated, running over lines
// as needed; each pair starts on a new line and the rest of its last line is dropped.
std::array<double, 2> number_pair(HeaderLines& lines) {
    std::array<double, 2> pair{};
    std::size_t found = 0;
    std::string_view line;
    while (found < pair.size()) {
        if (!lines.next(line)) fail(header_status::bad_surfer);
        for (std::size_t at = 0; found < pair.size();) {
            at = line.find_first_not_of(" \t,", at);
            if (at == std::string_view::npos) break;
            const std::size_t stop = std::min(line.find_first_of(" \t,", at), line.size());
            const auto number = platform::parse_real_token(line.substr(at, stop - at));
            if (!number) fail(header_status::bad_surfer);
            pair[found++] = std::isnan(*number) ? static_cast<double>(null_value) : *number;
            at = stop;
        }
    }
    return pair;
}

int32_t whole_count(double value) {
    if (!(value == std::trunc(value) && std::abs(value) <= std::numeric_limits<int32_t>::max()))
        fail(header_status::bad_surfer);
    return static_cast<int32_t>(value);
}

// Line 1 (anything), then counts, x extent, y extent and data range, a pair per line.
template <class Real>
void surfer6_text(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.data_offset = 5;  // header lines before the values
    ints.value_type = 1;
    ints.orientation = rows_from_south;
    ints.sign_class = floating;

    require(context.source != nullptr);
    const int64_t size = context.source->size(header_status::bad_surfer);
    const auto length = static_cast<std::size_t>(std::min<int64_t>(size, text_header_block));
    const Bytes block = context.source->read_bytes(0, length, header_status::bad_surfer);
    HeaderLines lines(block.text(0, length), length == static_cast<std::size_t>(size));
    std::string_view first_line;
    if (!lines.next(first_line)) fail(header_status::bad_surfer);
    const auto counts = number_pair(lines);
    ints.columns = whole_count(counts[0]);
    ints.rows = whole_count(counts[1]);
    const std::array<std::array<Real*, 2>, 3> pairs{
        {{&r.x_min, &r.x_max}, {&r.y_min, &r.y_max}, {&r.data_min, &r.data_max}}};
    for (const auto& targets : pairs) {
        const auto pair = number_pair(lines);
        *targets[0] = stored<Real>(pair[0]);
        *targets[1] = stored<Real>(pair[1]);
    }
    surfer6_finish(context.descriptor);
}

template <class Real>
void surfer6(HeaderContext<Real>& context) {
    // The form comes from the tag the identification found; a preset code brings none.
    if (context.surfer_tag.empty()) fail(header_status::not_identified);
    if (context.surfer_tag == "DSBB")
        surfer6_binary(context);
    else
        surfer6_text(context);
}

constexpr std::size_t section_head = 8;          // tag and length
constexpr std::size_t longest_walk = 64 * 1024;  // far beyond the sections of any Surfer 7 file
constexpr std::size_t version_body = 4;
constexpr std::size_t grid_body = 72;

template <class Real>
void grid_section(const ByteView& body, Descriptor<Real>& descriptor) {
    auto& ints = descriptor.ints;
    auto& r = descriptor.reals;
    ints.data_offset = 100;
    ints.value_type = 8;
    ints.orientation = rows_from_south;
    ints.sign_class = floating;
    r.offset = 0;
    r.divisor = 1;
    ints.rows = body.little<int32_t>(0);
    ints.columns = body.little<int32_t>(4);
    const std::array<Real*, 8> fields{&r.x_min,    &r.y_min,    &r.cell_x,   &r.cell_y,
                                      &r.data_min, &r.data_max, &r.rotation, &r.file_null};
    for (std::size_t k = 0; k < fields.size(); ++k) *fields[k] = stored<Real>(double_at(body, 8 + 8 * k));
    extents_from_cells(descriptor);
    mean_and_deviation_null(r);
}

// Sections "DSRB" (version), "GRID" (geometry) and "DATA" (the values) in that order; any
// other section before the values refuses the file.
template <class Real>
void surfer7(HeaderContext<Real>& context) {
    require(context.source != nullptr);
    const platform::File& file = *context.source;
    const auto size = static_cast<std::size_t>(std::min<int64_t>(file.size(header_status::bad_surfer), longest_walk));
    const Bytes sections = file.read_bytes(0, size, header_status::bad_surfer);
    const ByteView walk(sections.bytes(), header_status::bad_surfer);
    bool geometry = false;
    for (std::size_t at = 0;;) {
        const std::string_view tag = walk.sub(at, section_head).text(0, 4);
        at += section_head;
        if (tag == "DSRB") {
            (void)walk.sub(at, version_body);
            at += version_body;
        } else if (tag == "GRID") {
            grid_section(walk.sub(at, grid_body), context.descriptor);
            at += grid_body;
            geometry = true;
        } else if (tag == "DATA") {
            const auto& ints = context.descriptor.ints;
            if (!(geometry && ints.columns > 0 && ints.rows > 0)) fail(header_status::bad_surfer);
            // The values begin after the tag and its length: byte 100 in every usual file.
            context.descriptor.ints.data_offset = static_cast<int32_t>(at);
            return;
        } else {
            fail(header_status::bad_surfer);
        }
    }
}

}  // namespace

void parse_surfer6(HeaderContext<float>& context) { surfer6(context); }
void parse_surfer6(HeaderContext<double>& context) { surfer6(context); }
void parse_surfer7(HeaderContext<float>& context) { surfer7(context); }
void parse_surfer7(HeaderContext<double>& context) { surfer7(context); }

}  // namespace zoradid::reading::headers
