// Row access through the caller's handles: native grid rows, derivative records, byte rasters.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "platform/file.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

constexpr std::size_t row_cells = 20480;

struct Igr {
    std::array<int32_t, integer_elements> values{};
    Igr(int32_t columns, int32_t rows) {
        values[13] = columns;  // IGR(14), IGR(15): the file geometry
        values[14] = rows;
    }
};

platform::File open_handle(const std::string& name) {
    auto file = platform::File::open(name, platform::Access::read_write);
    EXPECT_TRUE(file.has_value());
    return std::move(*file);
}

TEST(NativeRows, WriteAndReadRowsAtTheirOffsets) {
    TempDir dir;
    const auto name = dir.write("n.grd", std::string(512, 'H'));
    auto file = open_handle(name);
    const int32_t handle = file.handle().value();
    Igr igr(100, 3);
    std::array<float, real_elements> rgr{};
    std::vector<float> row(row_cells, 0);
    int32_t ierr = 99;
    for (int32_t line : {3, 1, 2}) {
        std::iota(row.begin(), row.begin() + 100, static_cast<float>(1000 * line));
        GRDWRL(&handle, igr.values.data(), rgr.data(), &line, row.data(), &ierr);
        EXPECT_EQ(ierr, 0);
    }
    const std::string bytes = TempDir::read(name);
    ASSERT_EQ(bytes.size(), 512u + 1200);
    EXPECT_EQ(bytes.substr(0, 512), std::string(512, 'H'));  // the header is never touched
    float first = 0;
    std::memcpy(&first, bytes.data() + 512 + 400, 4);
    EXPECT_EQ(first, 2000);

    std::vector<float> back(row_cells, -7);
    int32_t line = 2;
    GRDRDL(&handle, igr.values.data(), rgr.data(), &line, back.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(back[0], 2000);
    EXPECT_EQ(back[99], 2099);
    EXPECT_EQ(back[100], -7);  // nothing beyond the row
}

TEST(NativeRows, RowsOutsideTheFile) {
    TempDir dir;
    std::string bytes(512, 'H');
    for (int i = 0; i < 6; ++i) bytes.append(4, static_cast<char>(i));
    const auto name = dir.write("n.grd", bytes);
    auto file = open_handle(name);
    const int32_t handle = file.handle().value();
    std::array<float, real_elements> rgr{};
    std::vector<float> row(row_cells, 0);
    struct Case {
        int32_t columns, rows, line, status;
    };
    const Case cases[] = {
        {2, 4, 4, -1},      // counted by the descriptor but not in the file
        {2, 3, 4, 0},       // past the rows the descriptor counts
        {2, 3, 0, -1},      // no row 0
        {2, 3, -5, -1},     //
        {20481, 1, 1, -1},  // longer than the interface's rows
        {-1, 1, 1, -1},    {0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        Igr igr(c.columns, c.rows);
        int32_t line = c.line, ierr = 99;
        GRDRDL(&handle, igr.values.data(), rgr.data(), &line, row.data(), &ierr);
        EXPECT_EQ(ierr, c.status) << c.columns << " " << c.line;
        ierr = 99;
        GRDWRL(&handle, igr.values.data(), rgr.data(), &line, row.data(), &ierr);
        if (c.line < 1) {
            EXPECT_EQ(ierr, -1);
        }
    }
    EXPECT_EQ(TempDir::read(name).substr(0, 512), std::string(512, 'H'));
    // A handle open for reading only cannot take a row.
    auto reading = platform::File::open(name);
    const int32_t read_only = reading->handle().value();
    Igr igr(2, 3);
    int32_t line = 1, ierr = 0;
    GRDWRL(&read_only, igr.values.data(), rgr.data(), &line, row.data(), &ierr);
    EXPECT_EQ(ierr, -1);
}

std::string derivative_records(int32_t columns, int32_t records) {
    std::string bytes;
    for (int32_t r = 1; r <= records; ++r)
        for (int32_t k = 0; k < 2 * columns; ++k) {
            const auto code = static_cast<int16_t>(r * 100 + k);  // x codes first, then y codes
            bytes.append(reinterpret_cast<const char*>(&code), 2);
        }
    return bytes;
}

TEST(DerivativeRows, WithAndWithoutHeader) {
    TempDir dir;
    std::string header(512, '\0');
    header[0] = 2;  // the 32-bit values 2 and 0
    std::array<float, real_elements> rgr{};
    for (const bool with_header : {true, false}) {
        const auto name = dir.write("d.drv", (with_header ? header : std::string()) + derivative_records(3, 2));
        auto file = open_handle(name);
        const int32_t handle = file.handle().value();
        Igr igr(3, 2);
        std::vector<int16_t> xs(row_cells), ys(row_cells);
        int32_t line = 2, ierr = 99;
        DRVRDL(&handle, igr.values.data(), rgr.data(), &line, xs.data(), ys.data(), &ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ((std::vector<int16_t>(xs.begin(), xs.begin() + 3)), (std::vector<int16_t>{200, 201, 202}));
        EXPECT_EQ((std::vector<int16_t>(ys.begin(), ys.begin() + 3)), (std::vector<int16_t>{203, 204, 205}));
        line = 3;
        DRVRDL(&handle, igr.values.data(), rgr.data(), &line, xs.data(), ys.data(), &ierr);
        EXPECT_EQ(ierr, 0);  // past the counted rows
        Igr more(3, 3);
        DRVRDL(&handle, more.values.data(), rgr.data(), &line, xs.data(), ys.data(), &ierr);
        EXPECT_EQ(ierr, -1);  // counted but missing
        line = 0;
        DRVRDL(&handle, igr.values.data(), rgr.data(), &line, xs.data(), ys.data(), &ierr);
        EXPECT_EQ(ierr, -1);
    }
    // A grid without slopes has a derivative file of its header alone: every code is 0.
    const auto name = dir.write("h.drv", header);
    auto file = open_handle(name);
    const int32_t handle = file.handle().value();
    Igr igr(3, 2);
    std::vector<int16_t> xs(row_cells, 9), ys(row_cells, 9);
    int32_t line = 1, ierr = 99;
    DRVRDL(&handle, igr.values.data(), rgr.data(), &line, xs.data(), ys.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(xs[2], 0);
    EXPECT_EQ(ys[0], 0);
    EXPECT_EQ(xs[3], 9);
}

struct Raster {
    int32_t code, bands, offset, interleave, columns, rows;
};

struct Lines {
    std::vector<int16_t> x = std::vector<int16_t>(row_cells, -1), y = x, z = x;
    int32_t ierr = 99;
};

Lines read_bytes(const std::string& name, const Raster& r, int32_t line, int32_t ix, int32_t iy, int32_t iz) {
    auto file = open_handle(name);
    const int32_t handle = file.handle().value();
    Igr igr(r.columns, r.rows);
    igr.values[0] = r.code;
    igr.values[1] = r.bands;
    igr.values[3] = r.offset;
    igr.values[4] = r.interleave;
    std::array<float, real_elements> rgr{};
    Lines out;
    BYTRDL(&handle, igr.values.data(), rgr.data(), &line, &ix, &iy, &iz, out.x.data(), out.y.data(), out.z.data(),
           &out.ierr);
    return out;
}

std::vector<int16_t> first(const std::vector<int16_t>& v, std::size_t n) {
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(ByteRows, InterleavesAndBands) {
    TempDir dir;
    // Byte k (from 0) of the file after the offset is k mod 251, so the output tells its place.
    std::string bytes(16, 'O');
    for (int k = 0; k < 3000; ++k) bytes += static_cast<char>(k % 251);
    const auto name = dir.write("r.img", bytes);
    auto at = [](int k) { return static_cast<int16_t>(k % 251); };

    // BIL, 3 bands of 10 pixels: line 2's bands are bytes 30..39, 40..49, 50..59.
    auto bil = read_bytes(name, {format_esri_bil, 3, 16, 0, 10, 5}, 2, 1, 2, 3);
    EXPECT_EQ(bil.ierr, 0);
    EXPECT_EQ(bil.x[0], at(30));
    EXPECT_EQ(bil.y[9], at(49));
    EXPECT_EQ(bil.z[0], at(50));
    EXPECT_EQ(bil.x[10], -1);

    // BIP: band b of pixel i is byte 3 i + b - 1.
    auto bip = read_bytes(name, {format_esri_bip, 3, 16, 0, 10, 5}, 1, 3, 3, 0);
    EXPECT_EQ(first(bip.x, 3), (std::vector<int16_t>{at(2), at(5), at(8)}));
    EXPECT_EQ(first(bip.y, 10), first(bip.x, 10));  // the same band, copied
    EXPECT_EQ(bip.z[0], -1);                        // band 0 leaves its output alone

    // PCIDSK pixel interleave: records of 3 x 100 bytes rounded up to 512.
    auto pix = read_bytes(name, {format_pcidsk, 3, 16, 0, 100, 5}, 2, 2, 1, 1);
    EXPECT_EQ(pix.x[0], at(512 + 1));
    EXPECT_EQ(pix.y[1], at(512 + 3));
    EXPECT_EQ(first(pix.z, 100), first(pix.y, 100));

    // PCIDSK band interleave: band b of line n at (b - 1) x rows x columns + (n - 1) x columns.
    auto band = read_bytes(name, {format_pcidsk, 3, 16, 2, 10, 5}, 3, 2, 3, 9);
    EXPECT_EQ(band.x[0], at(50 + 20));
    EXPECT_EQ(band.y[4], at(100 + 20 + 4));
    EXPECT_EQ(band.z[0], -1);

    // PCIDSK band file: the handle is the band's own file; only LINEX is written.
    auto own = read_bytes(name, {format_pcidsk, 3, 16, 3, 10, 5}, 2, 0, 0, 0);
    EXPECT_EQ(own.x[0], at(10));
    EXPECT_EQ(own.y[0], -1);

    // Values above 127 arrive unsigned.
    auto high = read_bytes(name, {format_esri_bil, 1, 16, 0, 250, 5}, 1, 1, 0, 0);
    EXPECT_EQ(high.x[200], 200);
}

TEST(ByteRows, Refusals) {
    TempDir dir;
    const auto name = dir.write("r.img", std::string(100, '\x05'));
    const struct {
        Raster raster;
        int32_t line, status;
    } cases[] = {
        {{format_esri_bil, 1, 0, 0, 10, 10}, 0, -1},   // no line 0
        {{format_geosoft, 1, 0, 0, 10, 10}, 1, -1},    // not a byte raster
        {{format_pcidsk, 1, 0, 4, 10, 10}, 1, -1},     // no such interleave
        {{format_esri_bil, 1, 0, 16, 10, 10}, 1, -1},  // samples of 16 bits (NBITS)
        {{format_esri_bip, 1, 0, 12, 10, 10}, 1, -1},
        {{format_esri_bil, 1, 0, 0, 20481, 1}, 1, -1},  // longer than the interface's lines
        {{format_esri_bip, 5, 0, 0, 20000, 1}, 1, -1},  // a record beyond the interface's 81920 bytes
        {{format_esri_bil, 1 << 30, 0, 0, 10, 1}, 1, -1},
        {{format_pcidsk, 1, -16, 1, 10, 10}, 1, -1},                // data before the file's start
        {{format_esri_bil, 8000, 0, 0, 10, 1 << 30}, 1 << 30, -1},  // far beyond the file, but counted
        {{format_esri_bil, 1, 0, 0, 10, 20}, 11, -1},               // counted but not in the file
        {{format_esri_bil, 1, 0, 0, 10, 10}, 11, 0},                // past the counted lines
    };
    for (const auto& c : cases) EXPECT_EQ(read_bytes(name, c.raster, c.line, 1, 1, 1).ierr, c.status) << c.raster.code;
    // A band-interleaved band placed beyond what 64 bits can address is beyond the file.
    const Raster huge{format_pcidsk, 1 << 30, 0, 2, 20480, 1 << 30};
    EXPECT_EQ(read_bytes(name, huge, 1 << 30, 1 << 30, 0, 0).ierr, -1);
}

}  // namespace
}  // namespace zoradid::testing
