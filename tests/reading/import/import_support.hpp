// Fixtures of the import tests: hand-made descriptors, source files and a reader of the
// native grid files the import writes.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {

// A descriptor with the geometry of `columns` x `rows` nodes from (x0, y0) at `cell`.
inline Descriptor<float> described(int32_t code, int32_t columns, int32_t rows, float x0 = 0, float y0 = 0,
                                   float cell = 10) {
    Descriptor<float> d;
    d.ints.format_code = code;
    d.ints.band = 1;
    d.ints.bands = 1;
    d.ints.columns = d.ints.file_columns = columns;
    d.ints.rows = d.ints.file_rows = rows;
    d.reals.x_min = x0;
    d.reals.x_max = x0 + static_cast<float>(columns - 1) * cell;
    d.reals.y_min = y0;
    d.reals.y_max = y0 + static_cast<float>(rows - 1) * cell;
    d.reals.cell_x = d.reals.cell_y = cell;
    d.reals.file_null = null_value;
    d.reals.offset = 0;
    d.reals.divisor = 1;
    for (float* r = &d.reals.data_min; r <= &d.reals.display_max; ++r) *r = null_value;
    return d;
}

// A Geosoft-layout float grid (code 2): 512 bytes, then rows as `orientation` orders them.
inline Descriptor<float> geosoft_floats(int32_t columns, int32_t rows, int32_t orientation = rows_from_north) {
    auto d = described(format_geosoft, columns, rows);
    d.ints.bands = 0;
    d.ints.data_offset = 512;
    d.ints.value_type = 4;
    d.ints.orientation = orientation;
    d.ints.sign_class = 2;
    return d;
}

struct Window {
    float x_min = -1.0e9f, x_max = 1.0e9f;
    int32_t x_skip = 1;
    float y_min = -1.0e9f, y_max = 1.0e9f;
    int32_t y_skip = 1;
};

// Runs GRDRDG through its export; the descriptor comes back as the routine left it.
inline int32_t run_import(const std::string& source, const std::string& target, Descriptor<float>& d,
                          const Window& w = {}) {
    std::vector<int32_t> igr(integer_elements);
    std::vector<float> rgr(real_elements);
    d.store(igr.data(), rgr.data());
    const std::string s = padded(source, source.size() + 7);
    const std::string t = padded(target, target.size() + 3);
    int32_t ierr = 12345;
    GRDRDG(s.data(), static_cast<int32_t>(s.size()), t.data(), static_cast<int32_t>(t.size()), igr.data(), rgr.data(),
           &w.x_min, &w.x_max, &w.x_skip, &w.y_min, &w.y_max, &w.y_skip, &ierr);
    d = Descriptor<float>::load(igr.data(), rgr.data());
    return ierr;
}

// Bytes of values in file order, little- or big-endian.
template <class T>
void append(std::string& out, T value, bool big = false) {
    auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(value);
    if (big) std::reverse(bytes.begin(), bytes.end());
    out.append(bytes.data(), bytes.size());
}

// A native grid file as the import wrote it.
struct NativeFile {
    std::string bytes;

    explicit NativeFile(const std::string& name) : bytes(TempDir::read(name)) {}
    template <class T>
    T at(std::size_t offset) const {
        T value{};
        if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    int32_t columns() const { return at<int32_t>(8); }
    int32_t rows() const { return at<int32_t>(12); }
    // Value `column` of native row `row`, both from 1, row 1 northern.
    float value(int32_t row, int32_t column) const {
        return at<float>(512 + (static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns()) +
                                static_cast<std::size_t>(column - 1)) *
                                   4);
    }
    std::vector<float> row(int32_t r) const {
        std::vector<float> out;
        for (int32_t c = 1; c <= columns(); ++c) out.push_back(value(r, c));
        return out;
    }
};

}  // namespace zoradid::testing
