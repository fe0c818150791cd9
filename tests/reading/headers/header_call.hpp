// Runs the header readers as a host does: blank-padded name, descriptor arrays, 16 band texts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {

template <class Real>
struct HeaderCall {
    int32_t status = 1;
    std::array<int32_t, integer_elements> igr{};
    std::array<Real, real_elements> rgr{};
    std::string pixstr = std::string(band_texts * band_text_length, '*');  // marks texts left alone

    Descriptor<Real> descriptor() const { return Descriptor<Real>::load(igr.data(), rgr.data()); }
    // Band text b (from 1) without its trailing blanks.
    std::string band_text(int b) const {
        const std::string text = pixstr.substr(static_cast<std::size_t>(b - 1) * band_text_length, band_text_length);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

// GRDRDH for float, READ_GRID_HEADER for double; `call` carries the descriptor passed in.
template <class Real>
HeaderCall<Real> read_header(const std::string& name, HeaderCall<Real> call = {}) {
    const std::string grid = name + std::string(8, ' ');
    const auto length = static_cast<int32_t>(grid.size());
    const auto texts = static_cast<int32_t>(band_text_length);
    if constexpr (sizeof(Real) == sizeof(float))
        GRDRDH(grid.data(), length, call.igr.data(), call.rgr.data(), call.pixstr.data(), texts, &call.status);
    else
        READ_GRID_HEADER(grid.data(), length, call.igr.data(), call.rgr.data(), call.pixstr.data(), texts,
                         &call.status);
    return call;
}

// Lines joined with CR LF, as the library's own writers end them.
inline std::string crlf_lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const auto line : lines) text.append(line).append("\r\n");
    return text;
}

// Whether a Linux tool can be run here (it cannot under wine).
inline bool tool_available(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace zoradid::testing
