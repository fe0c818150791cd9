// Identification of a grid or raster file: by its name's extension, for elevation tiles by
// its size, otherwise by its first 120 bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "zoradid32/byte_view.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::reading::headers {

// What identification leaves for the header parser.
struct Identification {
    Bytes buffer;                 // the bytes the content tests looked at last; empty by extension
    std::string_view surfer_tag;  // "DSAA" or "DSBB" when a Surfer 6 tag was found
    int32_t content_test = 0;     // number of the content test that held; 0 otherwise
};

// Sets IGR(1) (keeping a preset code when no content test holds) and the side effects of the
// tests on the descriptor; throws the frame's status when the file cannot be identified.
template <class Real>
Identification identify(std::string_view name, Descriptor<Real>& descriptor);

extern template Identification identify<float>(std::string_view, Descriptor<float>&);
extern template Identification identify<double>(std::string_view, Descriptor<double>&);

}  // namespace zoradid::reading::headers
