#include "reading/text/fields.hpp"

#include <algorithm>
#include <array>

#include "platform/number_syntax.hpp"

namespace zoradid::reading {
namespace {

constexpr std::size_t array_columns = 255;  // the real parsers look no further

constexpr bool is_separator(char c) { return c == ' ' || c == ','; }
constexpr bool ends_field(char c) { return c == ' ' || c == ',' || c == '\0'; }

// A field is converted whole, up to a NUL that may stand in its last column.
std::string_view convertible(std::string_view field) { return field.substr(0, field.find('\0')); }

// Walks the fields of `line` as the array parsers do. A field must begin before column
// `columns` (1-based) and within the line; one still running at column `columns` - 1 runs
// through column `columns`. Calls take(field) for each, up to `wanted`; returns the count.
template <class Take>
std::size_t walk_fields(std::string_view line, std::size_t columns, std::size_t wanted, Take take) {
    const std::size_t length = line.size();
    std::size_t end = 0;  // column that ended the previous field
    std::size_t found = 0;
    while (found < wanted && end < columns) {
        std::size_t start = end + 1;
        while (start < columns && start <= length && is_separator(line[start - 1])) ++start;
        if (start >= columns || start > length) break;
        const std::size_t scan_last = std::min(columns - 1, length);
        std::size_t stop = start + 1;
        while (stop <= scan_last && !ends_field(line[stop - 1])) ++stop;
        if (stop <= scan_last) {
            take(line.substr(start - 1, stop - start));
            end = stop;
        } else {
            take(line.substr(start - 1, std::min(columns, length) - start + 1));
            end = columns;
        }
        ++found;
    }
    return found;
}

template <class Real>
void parse_reals(std::string_view line, std::span<Real> values, int32_t& ierr) {
    std::size_t i = 0;
    const auto found = walk_fields(line, array_columns, values.size(), [&](std::string_view field) {
        values[i++] = static_cast<Real>(platform::parse_c_real(convertible(field)));
    });
    if (found < values.size()) ierr = -1;
}

}  // namespace

void FDCRARR(std::string_view line, std::span<float> values, int32_t& ierr) { parse_reals(line, values, ierr); }

void FDCDARR(std::string_view line, std::span<double> values, int32_t& ierr) { parse_reals(line, values, ierr); }

void FDCIARR(std::string_view line, std::span<int32_t> values, int32_t& ierr) {
    std::size_t i = 0;
    const auto found = walk_fields(line, line.size(), values.size(), [&](std::string_view field) {
        values[i++] = platform::parse_c_integer(convertible(field));
    });
    if (found < values.size()) ierr = -1;
}

void FDCCARR(std::string_view line, std::span<std::string> tokens, std::size_t element_length, int32_t& count,
             int32_t& ierr) {
    ierr = -1;
    const std::size_t length = line.size();
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : tokens.size();
    std::size_t stored = 0;
    std::size_t end = 0;  // column that ended the previous token
    while (end < length && count >= 0 && stored < wanted && stored < tokens.size()) {
        std::size_t start = end + 1;
        while (start < length && is_separator(line[start - 1])) ++start;
        if (start == length && is_separator(line[start - 1])) break;
        std::size_t stop = start;
        while (stop < length && !ends_field(line[stop - 1])) ++stop;
        const bool text_ended = !ends_field(line[stop - 1]);
        const std::size_t token_length = text_ended ? stop - start + 1 : stop - start;
        std::string token(line.substr(start - 1, token_length));
        token.resize(element_length, ' ');
        tokens[stored++] = std::move(token);
        end = stop;
    }
    if (count > 0 && stored == static_cast<std::size_t>(count)) ierr = 0;
    if (count == 0) {
        count = static_cast<int32_t>(stored);
        ierr = 0;
    }
}

void GETFLD(std::span<char> line, float& value) {
    std::size_t start = 0;
    while (start < line.size() && start + 1 < array_columns && is_separator(line[start])) ++start;
    if (start >= line.size() || start + 1 >= array_columns) {
        std::fill(line.begin(), line.end(), ' ');
        return;
    }
    const std::size_t last = std::min(array_columns, line.size());
    std::size_t stop = start;
    while (stop < last && !is_separator(line[stop])) ++stop;
    value = static_cast<float>(platform::parse_c_real(std::string_view(line.data() + start, stop - start)));
    // What follows the field and the character that ended it, cut to 255 and blank-padded.
    const std::size_t rest = std::min(stop + 1, line.size());
    std::array<char, array_columns> kept{};
    const std::size_t n = std::min(line.size() - rest, array_columns);
    std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(rest), n, kept.begin());
    std::fill(line.begin(), line.end(), ' ');
    std::copy_n(kept.begin(), std::min(n, line.size()), line.begin());
}

void RDFLD(platform::Handle handle, float& value, int32_t& ierr) {
    ierr = 0;
    constexpr auto separator = [](char c) {
        return c == ',' || c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\0';
    };
    char c = 0;
    auto next = [&] { return handle.read(std::as_writable_bytes(std::span(&c, 1))) == 1; };
    do {
        if (!next()) {
            ierr = -1;
            return;
        }
    } while (separator(c));
    std::array<char, 64> field{};
    std::size_t stored = 0;
    while (!separator(c) && stored < field.size()) {
        field[stored++] = c;
        if (!next()) {
            ierr = -1;
            return;
        }
    }
    if (stored == 0) {
        ierr = -1;
        return;
    }
    value = static_cast<float>(platform::parse_c_real(std::string_view(field.data(), stored)));
}

}  // namespace zoradid::reading
