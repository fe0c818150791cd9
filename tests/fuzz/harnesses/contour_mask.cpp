// CONTMSK: byte 0 gives the mode and the polygon's vertex count, the vertices follow as
// pairs of floats, and the rest is the contour file. An output that was written must copy
// again, unchanged.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harnesses/harnesses.hpp"
#include "fuzz/harnesses/scratch.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing {
namespace {

constexpr int32_t copy_mode = 0;

int32_t mask(const std::string& from, const std::string& to, int32_t mode, int32_t ncorn,
             const std::vector<double>& polcof) {
    const std::string in = text(from), out = text(to);
    const float eps = 0.01f;
    int32_t ierr = 99;
    CONTMSK(in.data(), length(in), out.data(), length(out), &mode, &ncorn, polcof.data(), &eps, &ierr);
    return ierr;
}

}  // namespace

int contour_mask(const uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    if (size < 1) return 0;
    const int32_t mode = data[0] & 3;
    const int32_t vertices = 3 + (data[0] >> 2) % 8;
    const std::size_t polygon_bytes = static_cast<std::size_t>(vertices) * 2 * sizeof(float);
    if (size < 1 + polygon_bytes) return 0;
    std::vector<float> x(static_cast<std::size_t>(vertices)), y(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::memcpy(&x[k], data + 1 + 8 * k, 4);
        std::memcpy(&y[k], data + 5 + 8 * k, 4);
    }
    int32_t ncorn = (data[0] & 0x80) != 0 ? -vertices : vertices;
    std::vector<double> polcof(5 * static_cast<std::size_t>(vertices + 1));
    const float eps = 0.01f;
    CNVPOL(&ncorn, polcof.data(), x.data(), y.data(), &eps);

    scratch.clear();
    const std::string lines = scratch.write(
        "lines.cnt",
        std::string_view(reinterpret_cast<const char*>(data) + 1 + polygon_bytes, size - 1 - polygon_bytes));
    const FileSnapshot inputs({lines});
    const int64_t handles = open_handles();

    const int32_t ierr = mask(lines, scratch.file("masked.cnt"), mode, ncorn, polcof);
    check(ierr == 0 || ierr == -1, "CONTMSK status other than 0 and -1");
    if (ierr == 0) {
        check(mask(scratch.file("masked.cnt"), scratch.file("copy.cnt"), copy_mode, ncorn, polcof) == 0,
              "CONTMSK cannot read its own output");
        check(file_content(scratch.file("copy.cnt")) == file_content(scratch.file("masked.cnt")),
              "a copy of CONTMSK's output differs from it");
    }

    check(open_handles() == handles, "a handle is left open");
    check(inputs.changed().empty(), "the input contour file was changed");
    return 0;
}

}  // namespace zoradid::fuzzing
