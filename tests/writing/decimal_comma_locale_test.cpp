// Text grids written under a locale whose decimal separator is a comma are the same bytes as
// under the C locale: numbers never go through the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

#include "export_fixture.hpp"
#include "support/comma_locale.hpp"

namespace zoradid::testing {
namespace {

// Values with fractions, negatives and a null, north first.
float value_at(int32_t i, int32_t j) {
    return i == 2 && j == 3 ? null_value : 1234.5f * static_cast<float>(j) - 0.125f * static_cast<float>(i * i) - 7;
}

// Every text output format from a grid of fractional values and extents, by file.
std::map<std::string, std::string> text_outputs(const TempDir& dir) {
    std::map<std::string, std::string> out;
    const NativeGrid grid = make_native_grid(dir, "values.grd", 4, 3, 500000.5f, 7000000.25f, 12.5f, value_at);
    struct Output {
        int32_t format;
        std::string leaf;
    };
    for (const Output& o : {Output{1, "out.ers"}, Output{3, "out.gxf"}, Output{4, "out.grd"}, Output{7, "out.grd"},
                            Output{9, "out.asc"}, Output{10, "out.xyz"}}) {
        ExportCall call;
        call.output = dir.file("out");
        call.format = o.format;
        call.use(1, grid);
        call.window_of(grid);
        call.zmin = -10.75f;
        call.zmax = 3700.5f;
        call.znull = -9999.5f;
        EXPECT_EQ(call.run(), 0) << o.format;
        out[std::to_string(o.format) + " " + o.leaf] = TempDir::read(dir.file(o.leaf));
    }
    return out;
}

TEST(DecimalCommaLocale, TextOutputsAreTheBytesOfTheCLocale) {
    CommaLocale comma;
    if (!comma.name()) GTEST_SKIP() << "no locale with a decimal comma here, and none can be made";
    TempDir dir;
    std::setlocale(LC_ALL, "C");
    const auto in_c = text_outputs(dir);
    comma.enter();
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    const auto in_comma = text_outputs(dir);
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(in_c.size(), in_comma.size());
    for (const auto& [what, bytes] : in_c) {
        EXPECT_FALSE(bytes.empty()) << what;
        EXPECT_EQ(in_comma.at(what), bytes) << what << " under " << *comma.name();
    }
    // The numbers carry points, never the locale's comma.
    EXPECT_NE(in_comma.at("9 out.asc").find("500000.5"), std::string::npos);
    EXPECT_EQ(in_comma.at("9 out.asc").find(','), std::string::npos);
}

}  // namespace
}  // namespace zoradid::testing
