// CONTMSK on a contour file, with a polygon and options from the input. The contour file is
// either the input's own bytes, or one that CONTGRID traced from a small grid the input
// describes, then masked as traced, with bytes of it changed, or cut short.
//
// Input: byte 0 the flags (bits 0-1 the mode, bit 2 the complement, bits 3-4 the route, bit 5
// vertices as raw floats, bits 6-7 the tolerance); byte 1 the vertex count (3 + b % 29); the
// vertices (two floats each, or two bytes each placed over the contour window). A traced
// route goes on with the grid: columns, rows, magnification code, level count, cell sizes, null
// kind, then one byte per level and one per node (255 the null, 254 NaN); missing bytes are 0.
// The rest is the contour file (raw route), byte patches of 16-bit place and value (patched),
// or the 16-bit length to cut the file to (cut).
//
// Properties: statuses 0 or -1, no handle left open, inputs unchanged; CONTGRID traces every
// such grid; masking its file succeeds, keeps only the points on the kept side (a copy mode
// gives the file unchanged); and masking an output again with the same mode changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harnesses/harnesses.hpp"
#include "fuzz/harnesses/scratch.hpp"
#include "support/working_folder.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing {
namespace {

enum class Route { raw, traced, patched, cut };

// The input, read front to back; bytes past its end read as 0.
class Bytes {
public:
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t next() { return at_ < size_ ? data_[at_++] : uint8_t{0}; }
    float next_float() {
        std::array<uint8_t, 4> b{next(), next(), next(), next()};
        float v;
        std::memcpy(&v, b.data(), 4);
        return v;
    }
    int32_t next_u16() { return next() | (next() << 8); }
    std::string_view rest() const {
        return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_) + at_, size_ - at_)
                           : std::string_view();
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Window {
    float x_min, x_max, y_min, y_max;
};

// A native grid for CONTGRID: its descriptor and its nodes, northern row first.
struct TracedGrid {
    int32_t columns = 0, rows = 0;
    float cell_x = 1, cell_y = 1, null = -1.0e32f;
    std::vector<float> nodes;
    std::vector<float> levels;
    Window window() const {
        const float x0 = 1000, y0 = 5000;
        return {x0, x0 + static_cast<float>(columns - 1) * cell_x, y0, y0 + static_cast<float>(rows - 1) * cell_y};
    }
};

// The grid the input describes: small nodes from bytes, magnified by bilinear steps, so that
// long lines (cut into several point records) are reached too.
TracedGrid grid_of(Bytes& in) {
    const int32_t columns = 2 + in.next() % 31, rows = 2 + in.next() % 31;
    // Mostly small grids, for speed; now and then one with lines of a thousand points.
    constexpr std::array<int32_t, 16> magnifications{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 4, 6, 8, 12};
    const int32_t magnify = magnifications[in.next() % magnifications.size()];
    const int32_t level_count = in.next() % 17;
    TracedGrid g;
    g.cell_x = static_cast<float>(1 + in.next() % 40) / 4;
    g.cell_y = static_cast<float>(1 + in.next() % 40) / 4;
    switch (in.next() % 4) {
        case 0:
            g.null = -1.0e32f;
            break;
        case 1:
            g.null = 0;
            break;  // a node of value 0 holds no data
        case 2:
            g.null = std::numeric_limits<float>::quiet_NaN();
            break;
        default:
            g.null = std::numeric_limits<float>::infinity();
            break;
    }
    for (int32_t k = 0; k < level_count; ++k) g.levels.push_back(-5.0f + 265.0f * static_cast<float>(in.next()) / 255);
    const float null_node = std::isfinite(g.null) ? g.null : -1.0e32f;
    std::vector<float> small;
    for (int32_t k = 0; k < columns * rows; ++k) {
        const uint8_t b = in.next();
        small.push_back(b == 255 ? null_node : b == 254 ? std::numeric_limits<float>::quiet_NaN() : b);
    }
    g.columns = (columns - 1) * magnify + 1;
    g.rows = (rows - 1) * magnify + 1;
    g.nodes.resize(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows));
    const auto at = [&](int32_t c, int32_t r) {
        return small[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
    };
    const auto holds = [&](float v) { return std::isfinite(v) && v != null_node; };
    for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t c = 0; c < g.columns; ++c) {
            const int32_t c0 = std::min(c / magnify, columns - 2), r0 = std::min(r / magnify, rows - 2);
            const float u = static_cast<float>(c - c0 * magnify) / static_cast<float>(magnify);
            const float v = static_cast<float>(r - r0 * magnify) / static_cast<float>(magnify);
            const float a = at(c0, r0), b = at(c0 + 1, r0), d = at(c0, r0 + 1), e = at(c0 + 1, r0 + 1);
            float value;
            if (u == 0 && v == 0) {
                value = a;
            } else if (holds(a) && holds(b) && holds(d) && holds(e)) {
                value = (1 - v) * ((1 - u) * a + u * b) + v * ((1 - u) * d + u * e);
            } else {
                value = null_node;
            }
            g.nodes[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(c)] =
                value;
        }
    }
    return g;
}

int32_t trace(const Scratch& scratch, const TracedGrid& g, const std::string& to) {
    std::string bytes(512, '\0');
    bytes.append(reinterpret_cast<const char*>(g.nodes.data()), g.nodes.size() * sizeof(float));
    const std::string grid = scratch.write("traced.grd", bytes);
    const FileSnapshot inputs({grid});
    const int64_t handles = open_handles();
    std::array<int32_t, 15> igr{};
    igr[7] = g.columns;
    igr[8] = g.rows;
    const Window w = g.window();
    const std::array<float, 22> rgr{w.x_min, w.x_max, w.y_min, w.y_max, g.cell_x, g.cell_y, g.null};
    const std::string in = text(grid), out = text(to);
    const auto count = static_cast<int32_t>(g.levels.size());
    int32_t status = 0;
    {
        const testing::WorkingFolder folder(std::filesystem::path(scratch.file("")));
        status =
            CONTGRID(in.data(), length(in), igr.data(), rgr.data(), out.data(), length(out), &count, g.levels.data());
    }
    check(open_handles() == handles, "CONTGRID leaves a handle open");
    check(inputs.changed().empty(), "CONTGRID changes its grid");
    check(!std::filesystem::exists(scratch.file("cont.log")), "CONTGRID leaves its log behind");
    return status;
}

int32_t mask(const std::string& from, const std::string& to, int32_t mode, int32_t ncorn,
             const std::vector<double>& polcof, float eps) {
    const std::string in = text(from), out = text(to);
    int32_t ierr = 99;
    CONTMSK(in.data(), length(in), out.data(), length(out), &mode, &ncorn, polcof.data(), &eps, &ierr);
    return ierr;
}

struct LinePoint {
    float x, y, g;
};

// The points of a contour file that CONTMSK wrote from a traced one: a header record with its
// view, lines (header and points), an end record. Breaks when the file is otherwise.
std::vector<LinePoint> points_of(const std::string& file) {
    std::size_t at = 0;
    const auto int_at = [&] {
        check(at + 4 <= file.size(), "a masked contour file ends inside a record");
        int32_t v;
        std::memcpy(&v, file.data() + at, 4);
        at += 4;
        return v;
    };
    std::vector<LinePoint> points;
    bool ended = false;
    while (at < file.size()) {
        check(!ended, "a masked contour file goes on after its end record");
        check(int_at() == 22, "a masked contour file has a line header of another length");
        (void)int_at();
        const int32_t count = int_at();
        (void)int_at();
        at += 10;
        check(int_at() == 22, "a masked contour file has a line header of another length");
        if (count == 0) {
            check(int_at() == 16, "a masked contour file has a view of another length");
            at += 16;
            check(int_at() == 16, "a masked contour file has a view of another length");
        } else if (count < 0) {
            ended = true;
        } else {
            check(int_at() == 12 * count, "a masked point record has another length than its count");
            for (int32_t k = 0; k < count; ++k) {
                check(at + 12 <= file.size(), "a masked contour file ends inside a record");
                LinePoint p;
                std::memcpy(&p, file.data() + at, 12);
                at += 12;
                points.push_back(p);
            }
            check(int_at() == 12 * count, "a masked point record has another length than its count");
        }
    }
    check(ended, "a masked contour file has no end record");
    return points;
}

}  // namespace

int contour_mask(const uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    if (size < 2) return 0;
    Bytes in(data, size);
    const uint8_t flags = in.next();
    const int32_t mode = flags & 3;
    const bool complement = (flags & 4) != 0;
    const auto route = static_cast<Route>((flags >> 3) & 3);
    const bool float_vertices = (flags & 0x20) != 0;
    const int32_t vertices = 3 + in.next() % 29;

    // Vertices as bytes land over the contour window, a quarter of it beyond on every side.
    std::vector<std::array<uint8_t, 2>> vertex_bytes;
    std::vector<float> x, y;
    for (int32_t k = 0; k < vertices; ++k) {
        if (float_vertices) {
            x.push_back(in.next_float());
            y.push_back(in.next_float());
        } else {
            vertex_bytes.push_back({in.next(), in.next()});
        }
    }
    TracedGrid grid;
    Window window{100, 210, 500, 610};
    if (route != Route::raw) {
        grid = grid_of(in);
        window = grid.window();
    }
    const float cell = route == Route::raw ? 10.0f : std::min(grid.cell_x, grid.cell_y);
    const std::array<float, 4> tolerances{0.01f, 0.0f, cell / 2, 5 * cell};
    const float eps = tolerances[flags >> 6];
    for (const auto& [bx, by] : vertex_bytes) {
        const float w = window.x_max - window.x_min, h = window.y_max - window.y_min;
        x.push_back(window.x_min - w / 4 + 1.5f * w * static_cast<float>(bx) / 255);
        y.push_back(window.y_min - h / 4 + 1.5f * h * static_cast<float>(by) / 255);
    }
    int32_t ncorn = complement ? -vertices : vertices;
    std::vector<double> polcof(5 * static_cast<std::size_t>(vertices + 1));
    CNVPOL(&ncorn, polcof.data(), x.data(), y.data(), &eps);

    scratch.clear();
    const std::string lines = scratch.file("lines.cnt");
    if (route == Route::raw) {
        scratch.write("lines.cnt", in.rest());
    } else {
        check(trace(scratch, grid, lines) == 0, "CONTGRID cannot trace a grid that is all there");
        std::string traced = file_content(lines);
        if (route == Route::patched) {
            const std::string_view patches = in.rest();
            for (std::size_t k = 0; k + 3 <= patches.size(); k += 3) {
                const std::size_t place = (static_cast<uint8_t>(patches[k]) |
                                           (static_cast<std::size_t>(static_cast<uint8_t>(patches[k + 1])) << 8)) %
                                          traced.size();
                traced[place] = patches[k + 2];
            }
        } else if (route == Route::cut) {
            traced.resize(static_cast<std::size_t>(in.next_u16()) % traced.size());
        }
        scratch.write("lines.cnt", traced);
    }
    const FileSnapshot inputs({lines});
    const int64_t handles = open_handles();

    const std::string masked = scratch.file("masked.cnt");
    const int32_t ierr = mask(lines, masked, mode, ncorn, polcof, eps);
    check(ierr == 0 || ierr == -1, "CONTMSK status other than 0 and -1");
    if (route == Route::traced) {
        check(ierr == 0, "CONTMSK refuses a contour file that CONTGRID wrote");
        const std::string output = file_content(masked);
        if (mode == 1 || mode == 2) {
            for (const LinePoint& p : points_of(output)) {
                const bool inside = INPOLY(&p.x, &p.y, &ncorn, polcof.data(), &eps) != 0;
                check(inside == (mode == 1), "CONTMSK keeps a point on the side it removes");
            }
        } else {
            check(output == file_content(lines), "CONTMSK's copy differs from its input");
        }
    }
    if (ierr == 0) {
        const std::string again = scratch.file("again.cnt");
        check(mask(masked, again, mode, ncorn, polcof, eps) == 0, "CONTMSK cannot read its own output");
        check(file_content(again) == file_content(masked), "masking CONTMSK's output again changes it");
    }

    check(open_handles() == handles, "a handle is left open");
    check(inputs.changed().empty(), "the input contour file was changed");
    return 0;
}

}  // namespace zoradid::fuzzing
