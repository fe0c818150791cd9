#include "reading/headers/header_reader.hpp"

#include <array>
#include <optional>
#include <string>

#include "platform/file.hpp"
#include "reading/headers/binary_fields.hpp"
#include "reading/headers/format_table.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"
#include "reading/headers/identification.hpp"
#include "reading/text/toolkit.hpp"

namespace zoradid::reading::headers {
namespace {

// The file name GRID holds: up to its first NUL as it stands, else up to its last non-blank.
// Clears the record and band fields once the name is not blank.
std::string_view grid_file_name(std::string_view grid, GridIntegers& ints) {
    if (grid.empty() || grid.front() == '\0' || grid.find_first_not_of(' ') == std::string_view::npos)
        fail(header_status::blank_name);
    ints.red_band = ints.green_band = ints.blue_band = ints.fourth_band = 0;
    std::string_view name;
    if (const auto nul = grid.find('\0'); nul != std::string_view::npos) {
        name = grid.substr(0, nul);
    } else {
        name = without_trailing_blanks(grid);
        if (name.size() <= 1) fail(header_status::bad_name);
    }
    if (name.size() > longest_name) fail(header_status::bad_name);
    return name;
}

// The companion header: the name with ".hdr" in place of its last four characters, or with
// ".HDR", so that a case-sensitive file system finds what Windows finds.
platform::File open_companion(std::string_view name, std::string& companion) {
    const std::string_view stem = name.substr(0, name.size() - std::min<std::size_t>(4, name.size()));
    for (const std::string_view extension : {std::string_view(".hdr"), std::string_view(".HDR")}) {
        companion.assign(stem).append(extension);
        if (!platform::file_exists(companion)) continue;
        if (auto file = platform::File::open(companion)) return std::move(*file);
    }
    fail(header_status::no_companion);
}

template <class Real>
void common_defaults(GridReals<Real>& r) {
    const Real null = constant<Real>(null_value);
    r.offset = 0;
    r.divisor = 1;
    r.data_min = r.data_max = r.mean = r.deviation = r.display_min = r.display_max = null;
}

template <class Real>
void read_header(std::string_view grid, Descriptor<Real>& descriptor, std::span<char> band_texts) {
    const std::string_view name = grid_file_name(grid, descriptor.ints);
    if (!platform::file_exists(name)) fail(header_status::no_file);
    Identification found = identify(name, descriptor);

    const FormatEntry<Real>* format = find_format<Real>(descriptor.ints.format_code);
    std::optional<platform::File> source;
    std::string source_name(name);
    if (format != nullptr) {
        const bool srtm = format->source == HeaderSource::tile && descriptor.ints.data_offset != dted_data_offset;
        if (format->source == HeaderSource::companion) {
            source = open_companion(name, source_name);
        } else if (!srtm) {
            source = platform::File::open(name);
            if (!source) fail(header_status::no_file);
        }
    }
    common_defaults(descriptor.reals);
    if (format == nullptr) return;  // a preset code without a parser: the defaults alone

    HeaderContext<Real> context{
        name,       source_name, source ? &*source : nullptr, found.buffer.bytes(), found.surfer_tag,
        descriptor, band_texts,  found.content_test};
    format->parse(context);
}

// Run on every return: the file geometry copies the current one, and statistics that are not
// available take the file's own null value when it has one.
template <class Real>
void apply_exit_rules(Descriptor<Real>& descriptor) {
    auto& r = descriptor.reals;
    auto& ints = descriptor.ints;
    r.file_x_min = r.x_min;
    r.file_x_max = r.x_max;
    r.file_y_min = r.y_min;
    r.file_y_max = r.y_max;
    r.file_cell_x = r.cell_x;
    r.file_cell_y = r.cell_y;
    ints.file_columns = ints.columns;
    ints.file_rows = ints.rows;
    if (!(r.file_null > constant<Real>(null_value))) return;
    const Real threshold = constant<Real>(null_threshold);
    for (Real* statistic : {&r.data_min, &r.data_max, &r.mean, &r.deviation, &r.display_min, &r.display_max})
        if (*statistic <= threshold) *statistic = r.file_null;
}

}  // namespace

template <class Real>
int32_t read_grid_header(std::string_view grid, Descriptor<Real>& descriptor, std::span<char> band_texts) {
    int32_t result = status::ok;
    try {
        read_header(grid, descriptor, band_texts);  // files close on the way out
    } catch (const Failure& failure) {
        result = failure.status;
    } catch (...) {
        result = status::failed;
    }
    apply_exit_rules(descriptor);
    return result;
}

template int32_t read_grid_header<float>(std::string_view, Descriptor<float>&, std::span<char>);
template int32_t read_grid_header<double>(std::string_view, Descriptor<double>&, std::span<char>);

}  // namespace zoradid::reading::headers
