// File faults in the output engine and the Geosoft grid writers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "faults/fault_sweep.hpp"
#include "platform/file.hpp"
#include "writing/export_fixture.hpp"

namespace zoradid::testing {
namespace {

// Builds the cases that put the grid export GRDWRG and the Geosoft array writers under file
// faults, and passes each to run_fault_sweep. Export cases make a native grid and a derivative
// file in their preparation and keep the grid behind a shared pointer for the call. The Geosoft
// cases mostly need no input, since their calls build the array themselves; the last one reads its
// rows through a handle that its preparation opened. Each call returns a status, or no_status
// where the routine has none, with the bytes of its outputs.
constexpr int32_t columns = 5, rows = 4;

// Rows differ by 100 and columns by 0.25, so no two cells of the 5 x 4 grid share a value: column
// 2 of row 3 gives 300.5. Counted from 1, the values run from 100.25 to 401.25, with one null at
// column 3, row 2.
float value_at(int32_t i, int32_t j) {
    return i == 3 && j == 2 ? null_value : 100.0f * static_cast<float>(j) + 0.25f * static_cast<float>(i);
}

// The derivative file of the grid: its header marker, then per row the x and the y codes.
void write_derivative(const TempDir& dir) {
    std::vector<unsigned char> bytes(512, 0);
    bytes[0] = 2;
    // 5 x 4 cells with two codes each make 40 codes, so the file has 512 + 80 bytes.
    for (int32_t k = 0; k < 2 * columns * rows; ++k) {
        // Codes stay between 120 and 136, so each fits the low byte, which comes first, and the
        // high byte is 0. The cycle of 17 does not divide a row's 10 codes, so successive rows
        // differ.
        bytes.push_back(static_cast<unsigned char>(120 + k % 17));
        bytes.push_back(0);
    }
    dir.write("in.drv", bytes);
}

// GRDWRG exporting the grid in output format `format`; with `intensity` 2 the derivative file
// gives the intensities too, with 1 it gives them alone and no grid file is named or made.
FaultCase export_case(const std::string& what, int32_t format, int32_t intensity = 0) {
    // The call needs the grid that the preparation made, and both run after this function has
    // returned, so they share it by pointer.
    auto grid = std::make_shared<NativeGrid>();
    const bool values = intensity != 1;
    return {"GRDWRG " + what,
            [grid, values](const TempDir& dir) {
                *grid = make_native_grid(dir, "in.grd", columns, rows, 500000, 7000000, 25, value_at);
                if (!values) {
                    // The grid is made first and its file then removed, because the call still
                    // takes its window from the remaining fields. The name is cleared last, as the
                    // removal needs it.
                    std::filesystem::remove(grid->name);
                    grid->name.clear();
                }
                // Written for every case, also with intensity 0, since the call names in.drv each
                // time.
                write_derivative(dir);
            },
            [grid, format, intensity](const TempDir& dir) {
                ExportCall call;
                call.output = dir.file("out");
                call.format = format;
                call.intensity = intensity;
                call.use(1, *grid, dir.file("in.drv"));
                call.window_of(*grid);
                // The range 0 to 500 holds all values of value_at, 100.25 to 401.25, so none falls
                // outside it.
                call.zmin = 0;
                call.zmax = 500;
                call.znull = -9999;
                const int32_t status = call.run();
                // The handles and the colours are compared with the status, so output that changes
                // without an error shows.
                return CallResult{status, bytes_of(call.image_handle, call.deriv_handle, call.colour_rgb)};
            },
            values ? std::vector<std::string>{"in.grd", "in.drv"} : std::vector<std::string>{"in.drv"}};
}

// GRDWRG draping a second grid over the first (image style 6), both read in each row, with
// the intensities of both after the values.
FaultCase two_grid_case() {
    // One shared array holds both grids, so the two lambdas see the same pair. Both grids have the
    // same size, origin and cell.
    auto grids = std::make_shared<std::array<NativeGrid, 2>>();
    return {"GRDWRG two grids draped and intensities",
            [grids](const TempDir& dir) {
                (*grids)[0] = make_native_grid(dir, "in.grd", columns, rows, 500000, 7000000, 25, value_at);
                (*grids)[1] = make_native_grid(
                    dir, "top.grd", columns, rows, 500000, 7000000, 25,
                    [](int32_t i, int32_t j) { return i == j ? null_value : 3.0f * static_cast<float>(i); });
                // One derivative file serves both grids, and the call passes it to each use.
                write_derivative(dir);
            },
            [grids](const TempDir& dir) {
                ExportCall call;
                call.output = dir.file("out");
                call.format = 2;
                call.intensity = 2;
                call.style = 6;
                call.use(1, (*grids)[0], dir.file("in.drv"));
                call.use(2, (*grids)[1], dir.file("in.drv"));
                // The window comes from the first grid and fits the second as well, because their
                // geometry is the same.
                call.window_of((*grids)[0]);
                const int32_t status = call.run();
                return CallResult{status, bytes_of(call.image_handle, call.deriv_handle)};
            },
            {"in.grd", "top.grd", "in.drv"}};
}

// Columns run fastest, from 1: the null at column 3 of row 2 is element 7 of the 20, counted from
// 0.
std::vector<float> grid_values() {
    std::vector<float> g;
    for (int32_t j = 1; j <= rows; ++j)
        for (int32_t i = 1; i <= columns; ++i) g.push_back(value_at(i, j));
    return g;
}

// The four Geosoft grid writers from an array, and GEOOUT from the caller's open file.
std::vector<FaultCase> geosoft_cases() {
    std::vector<FaultCase> cases;
    // The writers take low and high by pointer. Calls start them at 3 and 4, so a result that
    // still holds these shows that the routine did not set them.
    const auto extremes = [](float low, float high) { return bytes_of(std::array{low, high}); };
    cases.push_back({"GEOOUT",
                     [](const TempDir&) {},
                     [extremes](const TempDir& dir) {
                         // The name's length is passed by value straight after its pointer, while
                         // the other arguments go by pointer.
                         const std::string name = padded(dir.file("g.grd"), 300);
                         // With igrid 0 the rows come from g. The last case puts an open file's
                         // handle in this same argument.
                         const int32_t igrid = 0, nc = columns, nr = rows, iglog = 1, idir = 1;
                         const float zs = 0, xo = 10, yo = 20, dx = 5, dy = 5, dval = -9999;
                         float low = 3, high = 4;
                         const auto g = grid_values();
                         GEOOUT(&igrid, name.data(), static_cast<int32_t>(name.size()), &zs, &nc, &nr, g.data(), &xo,
                                &yo, &dx, &dy, &iglog, &idir, &dval, &low, &high);
                         return CallResult{no_status, extremes(low, high)};
                     },
                     {}});
    cases.push_back({"GEOSOFT_OUT",
                     [](const TempDir&) {},
                     [extremes](const TempDir& dir) {
                         const std::string name = padded(dir.file("g.grd"), 300);
                         const int32_t igrid = -1, nc = columns, nr = rows, iglog = 2, idir = 2;
                         const float zs = 0, dval = -9999;
                         // Origin and cell size are doubles here but floats in GEOOUT. They go by
                         // pointer, so a variable of the wrong type would not compile.
                         const double xo = 10, yo = 20, dx = 5, dy = 5;
                         float low = 3, high = 4;
                         auto g = grid_values();
                         // Ordinary values shrink, 401.25 to 4.0125. Anything at or below -1.0e30
                         // stays exactly as it was, because a null marker that was divided would
                         // no longer match.
                         for (float& v : g) v = v > -1.0e30f ? v / 100 : v;
                         GEOSOFT_OUT(&igrid, name.data(), static_cast<int32_t>(name.size()), &zs, &nc, &nr, g.data(),
                                     &xo, &yo, &dx, &dy, &iglog, &idir, &dval, &low, &high);
                         return CallResult{no_status, extremes(low, high)};
                     },
                     {}});
    const auto integers = [] {
        std::vector<int16_t> ig;
        // The 20 values run from -300 to 403 in steps of 37, well inside the range of int16_t.
        for (int32_t k = 0; k < columns * rows; ++k) ig.push_back(static_cast<int16_t>(k * 37 - 300));
        return ig;
    };
    cases.push_back({"GEOOUTI2",
                     [](const TempDir&) {},
                     [extremes, integers](const TempDir& dir) {
                         const std::string name = padded(dir.file("g.grd"), 300);
                         const int32_t igrid = -2, nc = columns, nr = rows, iglog = 1, idir = 1;
                         const float xo = 10, yo = 20, dx = 5, dy = 5;
                         // Equals the first element of integers(), so the array holds exactly one
                         // cell with this value.
                         const int16_t dval = -300;
                         float low = 3, high = 4;
                         const auto ig = integers();
                         GEOOUTI2(&igrid, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, ig.data(), &xo, &yo,
                                  &dx, &dy, &iglog, &idir, &dval, &low, &high);
                         return CallResult{no_status, extremes(low, high)};
                     },
                     {}});
    cases.push_back({"GEOSOFT_OUTI2",
                     [](const TempDir&) {},
                     [extremes, integers](const TempDir& dir) {
                         const std::string name = padded(dir.file("g.grd"), 300);
                         const int32_t igrid = 0, nc = columns, nr = rows, iglog = 1, idir = 1;
                         const double xo = 10, yo = 20, dx = 5, dy = 5;
                         const int16_t dval = -300;
                         float low = 3, high = 4;
                         const auto ig = integers();
                         GEOSOFT_OUTI2(&igrid, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, ig.data(), &xo,
                                       &yo, &dx, &dy, &iglog, &idir, &dval, &low, &high);
                         return CallResult{no_status, extremes(low, high)};
                     },
                     {}});
    // Rows from the caller's file: the handle is opened before and stays open after the call.
    auto source = std::make_shared<std::optional<platform::File>>();
    cases.push_back({"GEOOUT from a handle",
                     [source](const TempDir& dir) {
                         // Closes the handle of an earlier preparation before rows.bin is written
                         // again.
                         source->reset();
                         std::string rows_bytes;
                         // The file is the bare values as they lie in memory, 4 bytes each and 80
                         // in all, with no header before the first row.
                         for (const float v : grid_values()) rows_bytes.append(reinterpret_cast<const char*>(&v), 4);
                         *source = platform::File::open(dir.write("rows.bin", rows_bytes));
                     },
                     [source, extremes](const TempDir& dir) {
                         const std::string name = padded(dir.file("g.grd"), 300);
                         // The handle stands where the other cases pass 0 or a negative number.
                         // The preparation must have opened the file, since the optional is not
                         // checked.
                         const int32_t igrid = (*source)->handle().value(), nc = columns, nr = rows, iglog = 1,
                                       idir = 1;
                         const float zs = 0, xo = 10, yo = 20, dx = 5, dy = 5, dval = -9999;
                         float low = 3, high = 4;
                         // The array has the full size but holds only zeros, unlike the file's
                         // values from 100.25 to 401.25, so rows taken from the wrong source would
                         // differ.
                         const std::vector<float> g(static_cast<std::size_t>(columns * rows), 0.0f);
                         GEOOUT(&igrid, name.data(), static_cast<int32_t>(name.size()), &zs, &nc, &nr, g.data(), &xo,
                                &yo, &dx, &dy, &iglog, &idir, &dval, &low, &high);
                         return CallResult{no_status, extremes(low, high)};
                     },
                     {"rows.bin"}});
    return cases;
}

std::vector<FaultCase> writing_cases() {
    std::vector<FaultCase> cases{
        export_case("ER Mapper", 1),
        export_case("Geosoft grid", 2),
        export_case("GXF", 3),
        export_case("one-line header text grid", 4),
        export_case("BIL companions", 5),
        export_case("RGB TIFF companions", 6),
        export_case("encoded text grid", 7),
        export_case("record binary grid", 8),
        export_case("ArcInfo ASCII", 9),
        export_case("XYZ points", 10),
        export_case("BMP companions", 11),
        export_case("VRML scene", 12),
        export_case("Geosoft grid and intensities", 2, 2),
        export_case("ER Mapper and intensities", 1, 2),
        export_case("Geosoft intensities only", 2, 1),
        export_case("ER Mapper intensities only", 1, 1),
        export_case("XYZ intensities only", 10, 1),
        export_case("VRML intensities only", 12, 1),
    };
    cases.push_back(two_grid_case());
    // The range loop keeps the returned vector alive to its end, so its cases can be moved out.
    // They follow the 18 exports and the two grid case, which makes 24.
    for (auto& c : geosoft_cases()) cases.push_back(std::move(c));
    return cases;
}

class WritingFaults : public ::testing::TestWithParam<FaultCase> {};

// Pass or fail is decided inside the sweep; the body only records the number it returns.
TEST_P(WritingFaults, EveryFileCallFailingIsReported) {
    RecordProperty("file_calls", std::to_string(run_fault_sweep(GetParam())));
}

// GoogleTest rejects a suite where two cases get the same name, so fault_case_name must yield a
// different one for each case.
INSTANTIATE_TEST_SUITE_P(Exports, WritingFaults, ::testing::ValuesIn(writing_cases()), fault_case_name);

}  // namespace
}  // namespace zoradid::testing
