// File faults in the header readers, the import and the row access routines.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "faults/fault_sweep.hpp"
#include "platform/file.hpp"
#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "support/format_samples.hpp"

namespace zoradid::testing {
namespace {

// Builds the cases that put the grid readers under file faults, and hands each to run_fault_sweep
// as one parameterized test. A case holds a preparation, which puts its input files in a temporary
// directory, and a call, which returns a status with the bytes of its outputs. The format samples
// give header and import cases, and the row access routines follow on small files of 4 x 3 cells.
// What a preparation leaves for its call, such as a descriptor or an open handle, passes through a
// shared pointer, so the preparation must run first.
void write_sample(const TempDir& dir, const FormatSample& sample) {
    dir.write(sample.grid.leaf, sample.grid.bytes);
    for (const auto& companion : sample.companions) dir.write(companion.leaf, companion.bytes);
}

// The names are leaves, not paths, with the grid first and its companions after it, as
// write_sample writes them.
std::vector<std::string> sample_files(const FormatSample& sample) {
    std::vector<std::string> leaves{sample.grid.leaf};
    for (const auto& companion : sample.companions) leaves.push_back(companion.leaf);
    return leaves;
}

// A handle the caller opened, kept open across the call, closed by the next preparation.
struct HostHandle {
    // Empty until open has run. value() dereferences it without a check, so a call may use the
    // handle only after its preparation.
    std::optional<platform::File> file;
    int32_t value() const { return file->handle().value(); }
    void open(const std::string& name) {
        // Closes the previous file first. The assignment alone would open the new file while the
        // old handle was still held.
        file.reset();
        file = platform::File::open(name, platform::Access::read_write);
    }
};

// Row buffers have this length whatever the grid's width, so a row of 4 cells fills only the start
// of one.
constexpr std::size_t row_cells = 20480;

// A header reader's status and descriptor.
template <class Real>
CallResult header_result(const std::string& name) {
    const auto call = read_header<Real>(name);
    // The descriptor arrays go into the result beside the status, so a changed descriptor shows
    // even when the status stays the same.
    return {call.status, bytes_of(call.igr, call.rgr, call.pixstr)};
}

// A native grid of 4 x 3 values, as the import writes them.
std::string native_grid_bytes() {
    ByteRecord header(512);
    header.little<int32_t>(0, 4);
    header.little<int32_t>(4, 2);
    // The 4 and 3 at offsets 8 and 12 must agree with the float_rows(4, 3) that follow the header.
    header.little<int32_t>(8, 4);
    header.little<int32_t>(12, 3);
    header.little<int32_t>(16, -2);
    return samples::text_of(header) + samples::float_rows(4, 3);
}

// A derivative file of 4 x 3 cells: its header, then per row the x and the y codes.
std::string derivative_bytes() {
    ByteRecord header(512);
    header.little<int32_t>(0, 2);
    header.little<int32_t>(4, 0);
    std::string file = samples::text_of(header);
    // 4 x 3 cells with two codes each make 24 codes, 100 to 123. The third row takes k from 16 to
    // 23, which is codes 116 to 123.
    for (int16_t k = 0; k < 24; ++k) samples::put_little<int16_t>(file, static_cast<int16_t>(100 + k));
    return file;
}

std::vector<FaultCase> reading_cases() {
    std::vector<FaultCase> cases;
    for (const FormatSample& sample : format_samples()) {
        // The lambdas hold their own copy of the sample, because they run after this loop and its
        // variable are gone.
        cases.push_back({"GRDRDH " + sample.what, [sample](const TempDir& dir) { write_sample(dir, sample); },
                         [sample](const TempDir& dir) { return header_result<float>(dir.file(sample.grid.leaf)); },
                         sample_files(sample)});
        // A whole SRTM tile is imported by the same row reader as the small DTED tile.
        if (!sample.importable || sample.grid.bytes.size() > (2u << 20)) continue;
        // Both lambdas of the case point to this one descriptor. The preparation fills it, so
        // reading the header is not part of the import call being tested.
        auto descriptor = std::make_shared<Descriptor<float>>();
        cases.push_back({"GRDRDG " + sample.what,
                         [sample, descriptor](const TempDir& dir) {
                             // The files must exist before read_header opens the grid on the next
                             // line.
                             write_sample(dir, sample);
                             *descriptor = read_header<float>(dir.file(sample.grid.leaf)).descriptor();
                         },
                         [sample, descriptor](const TempDir& dir) {
                             // The import gets a copy, whose state afterwards goes into the
                             // result. The prepared descriptor stays as the header reader left it.
                             auto d = *descriptor;
                             const int32_t status = run_import(dir.file(sample.grid.leaf), dir.file("work.grd"), d);
                             return CallResult{status, bytes_of(std::array{d})};
                         },
                         sample_files(sample)});
    }
    const FormatSample er_mapper = samples::er_mapper();
    cases.push_back({"READ_GRID_HEADER ER Mapper", [er_mapper](const TempDir& dir) { write_sample(dir, er_mapper); },
                     [er_mapper](const TempDir& dir) { return header_result<double>(dir.file(er_mapper.grid.leaf)); },
                     sample_files(er_mapper)});

    // Row access on the caller's handles.
    auto handle = std::make_shared<HostHandle>();
    // Sets just the column and row counts and leaves the other elements zero. The counts must
    // match the file behind the handle, here 4 and 3.
    const auto file_geometry = [](int32_t columns, int32_t rows) {
        std::array<int32_t, integer_elements> igr{};
        igr[13] = columns;
        igr[14] = rows;
        return igr;
    };
    cases.push_back({"GRDRDL",
                     [handle](const TempDir& dir) { handle->open(dir.write("native.grd", native_grid_bytes())); },
                     [handle, file_geometry](const TempDir&) {
                         const auto igr = file_geometry(4, 3);
                         std::array<float, real_elements> rgr{};
                         std::vector<float> row(row_cells);
                         const int32_t line = 2, unit = handle->value();
                         // 99 is a starting mark: if the routine never writes its status, the
                         // result carries 99 instead of an undefined value.
                         int32_t ierr = 99;
                         GRDRDL(&unit, igr.data(), rgr.data(), &line, row.data(), &ierr);
                         // The whole buffer is compared, not just the 4 cells of the row, so a
                         // write past the row's end changes the result too.
                         return CallResult{ierr, bytes_of(row)};
                     },
                     {"native.grd"}});
    cases.push_back({"GRDWRL",
                     [handle](const TempDir& dir) { handle->open(dir.write("native.grd", native_grid_bytes())); },
                     [handle, file_geometry](const TempDir&) {
                         const auto igr = file_geometry(4, 3);
                         std::array<float, real_elements> rgr{};
                         // Every cell of the long buffer is 7.5, so the values are defined however
                         // much of it the routine reads.
                         std::vector<float> row(row_cells, 7.5f);
                         const int32_t line = 3, unit = handle->value();
                         int32_t ierr = 99;
                         GRDWRL(&unit, igr.data(), rgr.data(), &line, row.data(), &ierr);
                         return CallResult{ierr, {}};
                     },
                     {}});
    cases.push_back({"DRVRDL",
                     [handle](const TempDir& dir) { handle->open(dir.write("slopes.drv", derivative_bytes())); },
                     [handle, file_geometry](const TempDir&) {
                         const auto igr = file_geometry(4, 3);
                         std::array<float, real_elements> rgr{};
                         std::vector<int16_t> x(row_cells), y(row_cells);
                         const int32_t line = 3, unit = handle->value();
                         int32_t ierr = 99;
                         DRVRDL(&unit, igr.data(), rgr.data(), &line, x.data(), y.data(), &ierr);
                         // Both code buffers go into the result, x before y, at their full length.
                         return CallResult{ierr, bytes_of(x, y)};
                     },
                     {"slopes.drv"}});
    const FormatSample bil = samples::esri_raster(false);
    auto raster = std::make_shared<HeaderCall<float>>();
    cases.push_back({"BYTRDL",
                     [handle, raster, bil](const TempDir& dir) {
                         // The sample comes first, since the header reader and the handle both
                         // open what it writes. The header fills the arrays that BYTRDL receives,
                         // in place of file_geometry.
                         write_sample(dir, bil);
                         *raster = read_header<float>(dir.file(bil.grid.leaf));
                         handle->open(dir.file(bil.grid.leaf));
                     },
                     [handle, raster](const TempDir&) {
                         std::vector<int16_t> x(row_cells), y(row_cells), z(row_cells);
                         const int32_t line = 2, red = 1, green = 2, blue = 1, unit = handle->value();
                         int32_t ierr = 99;
                         BYTRDL(&unit, raster->igr.data(), raster->rgr.data(), &line, &red, &green, &blue, x.data(),
                                y.data(), z.data(), &ierr);
                         return CallResult{ierr, bytes_of(x, y, z)};
                     },
                     sample_files(bil)});
    return cases;
}

class ReadingFaults : public ::testing::TestWithParam<FaultCase> {};

// The body has no assertion of its own. It stores the number that the sweep returns as a property
// in the test report.
TEST_P(ReadingFaults, EveryFileCallFailingIsReported) {
    RecordProperty("file_calls", std::to_string(run_fault_sweep(GetParam())));
}

// ValuesIn copies the cases, but the copied lambdas still point to the same shared descriptors and
// handle.
INSTANTIATE_TEST_SUITE_P(Exports, ReadingFaults, ::testing::ValuesIn(reading_cases()), fault_case_name);

}  // namespace
}  // namespace zoradid::testing
