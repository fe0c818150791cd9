// Text grids read under a locale whose decimal separator is a comma give the descriptor and
// the native grid of the C locale: numbers never go through the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "support/comma_locale.hpp"

namespace zoradid::testing {
namespace {

// Header and import of an ArcInfo ASCII grid and a GXF grid, with fractions, exponents and
// nulls: the descriptors and native grids, by file.
std::map<std::string, std::string> text_reads(const TempDir& dir) {
    dir.write("in.asc",
              "ncols 3\nnrows 2\nxllcorner 1000.25\nyllcorner -20.5\ncellsize 2.5\nnodata_value -9999.5\n"
              "1.5 -2.25 3.125e2\n-9999.5 5.75 6.0D-1\n");
    dir.write("in.gxf", crlf_lines({"#POINTS", "3", "#ROWS", "2", "#PTSEPARATION", "10.5", "#RWSEPARATION", "20.25",
                                    "#XORIGIN", "100.75", "#YORIGIN", "-200.5", "#DUMMY", "-1.5", "#GRID",
                                    "1.25 2.5 3.75", "-1.5 5.125 6.5"}));
    std::map<std::string, std::string> out;
    for (const std::string leaf : {"in.asc", "in.gxf"}) {
        const auto header = read_header<double>(dir.file(leaf));
        EXPECT_EQ(header.status, 0) << leaf;
        out[leaf + " wide descriptor"] =
            std::string(reinterpret_cast<const char*>(header.rgr.data()), header.rgr.size() * sizeof(double));
        auto d = read_header<float>(dir.file(leaf)).descriptor();
        EXPECT_EQ(run_import(dir.file(leaf), dir.file("work.grd"), d), 0) << leaf;
        out[leaf + " descriptor"] = std::string(reinterpret_cast<const char*>(&d), sizeof d);
        out[leaf + " native grid"] = TempDir::read(dir.file("work.grd"));
    }
    return out;
}

TEST(DecimalCommaLocale, TextGridsReadAsInTheCLocale) {
    CommaLocale comma;
    if (!comma.name()) GTEST_SKIP() << "no locale with a decimal comma here, and none can be made";
    TempDir dir;
    std::setlocale(LC_ALL, "C");
    const auto in_c = text_reads(dir);
    comma.enter();
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    const auto in_comma = text_reads(dir);
    // The fractions were read as such: a cell size of 2.5, not 2.
    const auto d = read_header<float>(dir.file("in.asc")).descriptor();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(d.reals.cell_x, 2.5f);
    EXPECT_EQ(d.reals.file_null, -9999.5f);
    for (const auto& [what, bytes] : in_c) EXPECT_EQ(in_comma.at(what), bytes) << what << " under " << *comma.name();
}

}  // namespace
}  // namespace zoradid::testing
