// GRDRDG: copies a window of any importable grid, keeping every n-th column and row, into a
// native grid file, and rewrites the descriptor to describe what it wrote.
#pragma once

#include <cstdint>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::reading {

// The window of the source to import, in the units of its extents.
struct ImportWindow {
    float x_min, x_max;
    int32_t x_skip;  // keep every x_skip-th column (1 = all)
    float y_min, y_max;
    int32_t y_skip;  // keep every y_skip-th row
};

// `source` and `target` are the names as the host passed them (blank padded, or ended by a
// NUL). The descriptor comes in as the header reader left it for the source; on success its
// current geometry, null value, statistics and display range describe the native grid file,
// while its format fields and file geometry still describe the source. Throws Failure with
// the import's status; after rows were written the running extremes stay in the descriptor.
void GRDRDG(std::string_view source, std::string_view target, Descriptor<float>& descriptor,
            const ImportWindow& window);

}  // namespace zoradid::reading
