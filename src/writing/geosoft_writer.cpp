#include "writing/geosoft_writer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "reading/text/toolkit.hpp"
#include "writing/geosoft_header.hpp"
#include "writing/header_writer.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::writing {
namespace {

constexpr float e_single = 2.7182817f;                     // the single-precision value nearest e
constexpr float no_minimum = 1.0e7f;                       // the range reported when no value was written
constexpr uint64_t band_cells = uint64_t{16} << 20;        // a band of a column-ordered file: 32 MiB of 16-bit values
constexpr std::size_t piece_cells = std::size_t{1} << 16;  // a row is handled in pieces of this size

// What differs between the float and the 16-bit grids.
template <class Value>
struct Kind;

template <>
struct Kind<float> {
    static constexpr int32_t element_size = 4, storage = 2;
    static constexpr float null = null_value;
    static float transformed(float v, GeosoftTransform transform) {
        switch (transform) {
            case GeosoftTransform::exponential:
                return std::pow(e_single, v);
            case GeosoftTransform::signed_exponential:
                if (v > 1.0f) return std::pow(e_single, v - 1.0f);
                if (v < -1.0f) return -std::pow(e_single, -v - 1.0f);
                return v;
            default:
                return v;
        }
    }
};

template <>
struct Kind<int16_t> {
    static constexpr int32_t element_size = 2, storage = 1;
    static constexpr int16_t null = -32767;
    // e to an integer power, truncated and held to the 16-bit range above the null.
    static int16_t held(float v) { return static_cast<int16_t>(std::clamp(truncated(v), -32766, 32767)); }
    static int16_t transformed(int16_t v, GeosoftTransform transform) {
        const auto power = [](int32_t n) { return std::pow(e_single, static_cast<float>(n)); };
        switch (transform) {
            case GeosoftTransform::exponential:
                return held(power(v));
            case GeosoftTransform::signed_exponential:
                if (v >= 2) return held(power(v - 1));
                if (v <= -2) return held(-power(-v - 1));
                return v;
            default:
                return v;
        }
    }
};

// Delivers the rows of the grid, row 1 (southern) first, in pieces of consecutive cells.
template <class Value>
class RowSource {
public:
    RowSource(const GeosoftGeometry& g, const GeosoftInput<Value>& input)
        : columns_(static_cast<uint64_t>(g.columns)), rows_(static_cast<uint64_t>(g.rows)), input_(input) {
        const uint64_t cells = columns_ * rows_;
        if (input.source == GeosoftSource::file_rows || input.source == GeosoftSource::file_columns) {
            require(input.file.seek(0) == 0);
        } else {
            require(input.array.size() >= cells);
        }
    }

    // Cells first.. of row j (from 1) into `piece`; returns how many of them the source holds.
    // A file is read in order, so the cells it lacks end the piece: they are set to the null.
    // The pieces of a row are taken in order, and the rows in order.
    std::size_t take(int64_t j, uint64_t first, std::span<Value> piece) {
        const auto row = static_cast<uint64_t>(j - 1);
        switch (input_.source) {
            case GeosoftSource::rows:
                copy_array(row * columns_ + first, 1, piece);
                return piece.size();
            case GeosoftSource::reversed_rows:
                copy_array((rows_ - 1 - row) * columns_ + first, 1, piece);
                return piece.size();
            case GeosoftSource::columns:
                copy_array(first * rows_ + row, rows_, piece);
                return piece.size();
            case GeosoftSource::file_rows: {
                const int64_t got = input_.file.read(std::as_writable_bytes(piece));
                require(got >= 0);
                const auto whole = got > 0 ? static_cast<std::size_t>(got) / sizeof(Value) : 0;
                std::fill(piece.begin() + static_cast<std::ptrdiff_t>(whole), piece.end(), Kind<Value>::null);
                return whole;
            }
            case GeosoftSource::file_columns: {
                // Value i of row j is the j-th value of column i: the file holds it when it
                // lies before the file's end.
                if (!band_holds(row, first, piece.size())) load_band(row, first);
                const uint64_t at_row = row - band_.first_row;
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    const uint64_t column = first + i - band_.first_column;
                    piece[i] = band_.values[static_cast<std::size_t>(column * band_.rows + at_row)];
                }
                const uint64_t first_value = first * rows_ + row;
                if (first_value >= file_end_) return 0;
                return static_cast<std::size_t>(
                    std::min<uint64_t>(piece.size(), (file_end_ - first_value - 1) / rows_ + 1));
            }
        }
        return 0;
    }

private:
    // Elements start, start + stride, ... of the caller's array.
    void copy_array(uint64_t start, uint64_t stride, std::span<Value> piece) const {
        for (std::size_t i = 0; i < piece.size(); ++i)
            piece[i] = input_.array[static_cast<std::size_t>(start + i * stride)];
    }

    // A column-ordered file is read in bands: rows first_row.. of columns first_column..,
    // one read per column, at most band_cells values; a small grid is one band.
    struct Band {
        uint64_t first_row = 0, rows = 0, first_column = 0, columns = 0;
        std::vector<Value> values;  // column by column
    };

    bool band_holds(uint64_t row, uint64_t first, std::size_t count) const {
        return row >= band_.first_row && row < band_.first_row + band_.rows && first >= band_.first_column &&
               first + count <= band_.first_column + band_.columns;
    }

    void load_band(uint64_t row, uint64_t first) {
        band_.first_row = row;
        band_.first_column = first;
        band_.columns = std::min(columns_ - first, band_cells);
        band_.rows = std::min(rows_ - row, std::max<uint64_t>(1, band_cells / band_.columns));
        band_.values.assign(static_cast<std::size_t>(band_.columns * band_.rows), Kind<Value>::null);
        for (uint64_t c = 0; c < band_.columns; ++c) {
            const std::span<Value> run(band_.values.data() + c * band_.rows, static_cast<std::size_t>(band_.rows));
            const auto at = static_cast<int64_t>(((first + c) * rows_ + row) * sizeof(Value));
            // A failed read is no short file: it fails the grid rather than nulling it.
            const int64_t got = input_.file.read_at(at, std::as_writable_bytes(run));
            require(got >= 0);
            const auto delivered = static_cast<std::size_t>(got) / sizeof(Value);
            std::fill(run.begin() + static_cast<std::ptrdiff_t>(delivered), run.end(), Kind<Value>::null);
            if (delivered < run.size()) file_end_ = std::min(file_end_, (first + c) * rows_ + row + delivered);
        }
    }

    uint64_t columns_, rows_;
    GeosoftInput<Value> input_;
    Band band_;
    uint64_t file_end_ = UINT64_MAX;  // values of a column-ordered file, once a read came up short
};

template <class Value>
ValueRange write_grid(std::string_view name, const GeosoftGeometry& g, const GeosoftInput<Value>& input,
                      const GeosoftOptions& options, Value marker) {
    require(g.columns >= 0 && g.rows >= 0);
    // A column-ordered file has its rows stored in order.
    const bool in_order = options.first_row_first || input.source == GeosoftSource::file_columns;
    RowSource<Value> source(g, input);

    GeosoftHeader header;
    header.element_size = Kind<Value>::element_size;
    header.storage = Kind<Value>::storage;
    header.columns = g.columns;
    header.rows = g.rows;
    header.orientation = in_order ? rows_from_south : rows_from_north;
    header.cell_x = g.cell_x;
    header.cell_y = g.cell_y;
    header.x_origin = g.x_origin;
    header.y_origin = g.y_origin;
    header.minimum = 1.0e30f;
    header.maximum = -1.0e30f;
    header.median = static_cast<float>(Kind<Value>::null);
    header.mean = header.median;
    header.variance = static_cast<double>(header.median);

    OutputFiles files;
    platform::File file = files.create(std::string(name));
    ByteRecord bytes = geosoft_header_bytes(header);
    file.write_all(0, bytes.bytes());

    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    // Storage for one piece of a row, whatever the row's length.
    const auto columns = static_cast<uint64_t>(g.columns);
    std::vector<Value> buffer(static_cast<std::size_t>(std::min<uint64_t>(columns, piece_cells)));
    const int64_t row_bytes = int64_t{g.columns} * static_cast<int64_t>(sizeof(Value));
    // Rows without columns hold nothing to write, however many the host counts.
    const int64_t rows = columns > 0 ? g.rows : 0;
    for (int64_t j = 1; j <= rows; ++j) {
        const int64_t place = in_order ? j - 1 : rows - j;
        for (uint64_t first = 0; first < columns; first += buffer.size()) {
            const std::span<Value> piece(buffer.data(),
                                         static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), columns - first)));
            // Cells the source lacks stay null under every transform and outside the range.
            const std::size_t held = source.take(j, first, piece);
            for (Value& v : piece.first(held)) {
                if (v == marker) {
                    v = Kind<Value>::null;
                    continue;
                }
                v = Kind<Value>::transformed(v, options.transform);
                const auto f = static_cast<float>(v);
                minimum = std::min(minimum, f);
                maximum = std::max(maximum, f);
            }
            const int64_t at = static_cast<int64_t>(geosoft_header_size) + place * row_bytes +
                               static_cast<int64_t>(first * sizeof(Value));
            file.write_all(at, std::as_bytes(piece));
        }
    }
    // The true extremes; 1.0E7 and -1.0E7 only when nothing was written.
    const ValueRange range = minimum <= maximum ? ValueRange{minimum, maximum} : ValueRange{no_minimum, -no_minimum};
    ByteRecord extremes(8);
    extremes.little<float>(0, range.minimum);
    extremes.little<float>(4, range.maximum);
    file.write_all(static_cast<int64_t>(geosoft_minimum_at), extremes.bytes());
    require(file.close());
    files.keep();
    return range;
}

}  // namespace

ValueRange write_geosoft_grid(std::string_view name, const GeosoftGeometry& geometry, const GeosoftInput<float>& input,
                              const GeosoftOptions& options, float marker) {
    return write_grid(name, geometry, input, options, marker);
}

ValueRange write_geosoft_grid(std::string_view name, const GeosoftGeometry& geometry,
                              const GeosoftInput<int16_t>& input, const GeosoftOptions& options, int16_t marker) {
    return write_grid(name, geometry, input, options, marker);
}

std::string geosoft_file_name(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos && nul >= 1) return std::string(text.substr(0, nul));
    if (nul == 0) text = {};
    const std::string_view name = reading::without_trailing_blanks(text);
    if (name.size() <= 1) return "outfile.grd";
    return std::string(name);
}

}  // namespace zoradid::writing
