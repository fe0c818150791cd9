/*
 * Builds classic netCDF files in memory and checks what the header reader takes from them.
 * NcFile::bytes writes dimensions, global attributes and variables through NcBytes in the order
 * the format sets, then adds the data and fills in its offsets. Most tests change a grid from
 * coards_grid or range_grid, write it to a temporary directory and read it back with read_header,
 * so a failure can be traced to that one change. The last test takes its file from ncgen instead,
 * which checks the reader against bytes not made here, and imports it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// The type codes of the classic format. Attributes and variables keep them as plain int32_t, so a
// test can also store a code outside this list.
enum NcType : int32_t { nc_byte = 1, nc_char = 2, nc_short = 3, nc_int = 4, nc_float = 5, nc_double = 6 };

// Big-endian values, with each block filled to a multiple of four bytes.
struct NcBytes {
    // Must begin at the start of the file when fill() is used, since the padding is worked out
    // from the size of the whole buffer.
    std::string bytes;
    template <class T>
    void put(T value) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        // Copies the value's bytes last to first, which gives big-endian order on a little-endian
        // host: 10 as int32_t becomes 00 00 00 0A.
        for (std::size_t k = sizeof(T); k > 0; --k) bytes.push_back(static_cast<char>(raw[k - 1]));
    }
    void fill() {
        while (bytes.size() % 4 != 0) bytes.push_back('\0');
    }
    // The length counts the text without its padding: "x" is written as 00 00 00 01, then 78 00 00
    // 00.
    void name(const std::string& text) {
        put(static_cast<int32_t>(text.size()));
        bytes += text;
        fill();
    }
};

// The type decides which of the two value fields is written: text for nc_char, values for the
// rest. The other one is ignored.
struct NcAttribute {
    std::string name;
    int32_t type;
    std::vector<double> values;  // numeric types
    std::string text;            // nc_char

    void write(NcBytes& out) const {
        out.name(name);
        out.put(type);
        if (type == nc_char) {
            out.put(static_cast<int32_t>(text.size()));
            out.bytes += text;
        } else {
            // The count is in elements, not bytes: three shorts give 3, though they take 6 bytes
            // and 2 of padding.
            out.put(static_cast<int32_t>(values.size()));
            for (const double v : values) {
                switch (type) {
                    case nc_byte:
                        out.put(static_cast<int8_t>(v));
                        break;
                    case nc_short:
                        out.put(static_cast<int16_t>(v));
                        break;
                    case nc_int:
                        out.put(static_cast<int32_t>(v));
                        break;
                    case nc_float:
                        out.put(static_cast<float>(v));
                        break;
                    // Takes nc_double, and also a code outside the enumeration, such as the 9 in
                    // FailureCodes.
                    default:
                        out.put(v);
                        break;
                }
            }
        }
        // Byte, short and text values can end off a four-byte boundary, and the next entry has to
        // start on one.
        out.fill();
    }
};

NcAttribute text_attribute(const std::string& name, const std::string& text) { return {name, nc_char, {}, text}; }
NcAttribute numbers(const std::string& name, int32_t type, std::vector<double> values) {
    return {name, type, std::move(values), {}};
}

struct NcVariable {
    std::string name;
    // Indexes into NcFile::dimensions, the slowest varying first: {1, 0} stores z row by row when
    // dimension 0 is x. Tests that reorder the dimensions must renumber these too.
    std::vector<int32_t> dimension_ids;
    std::vector<NcAttribute> attributes;
    int32_t type = nc_float;
    // Written as doubles for nc_double, as integers for nc_int and as floats for any other type,
    // whatever width that type really has.
    std::vector<double> data;
};

// A classic netCDF file; the variables' data follow the header in their order.
struct NcFile {
    std::vector<std::pair<std::string, int32_t>> dimensions{{"x", 4}, {"y", 3}};
    std::vector<NcAttribute> globals;
    std::vector<NcVariable> variables;
    char version = 1;
    // The tag that opens the dimension list. FailureCodes sets it to 0 to make the list look
    // absent.
    int32_t dimension_tag = 10;

    // Works in two passes, because a data offset is known only once the whole header is written:
    // the first leaves zeros in the offset fields, the second fills them in while adding the data.
    // When begins is given, it receives the data offsets in the order of the variables.
    std::string bytes(std::vector<std::size_t>* begins = nullptr) const {
        NcBytes out;
        out.bytes = std::string("CDF") + version;
        // The number of records, 0 because no variable here grows along a record dimension.
        out.put(int32_t{0});
        out.put(dimension_tag);
        out.put(static_cast<int32_t>(dimensions.size()));
        for (const auto& [name, length] : dimensions) {
            out.name(name);
            out.put(length);
        }
        // An empty list is written as tag 0 with count 0. A list with entries has tag 12 for
        // attributes and 11 for variables.
        out.put(globals.empty() ? int32_t{0} : int32_t{12});
        out.put(static_cast<int32_t>(globals.size()));
        for (const auto& a : globals) a.write(out);
        out.put(variables.empty() ? int32_t{0} : int32_t{11});
        out.put(static_cast<int32_t>(variables.size()));
        std::vector<std::size_t> begin_fields;
        for (const auto& v : variables) {
            out.name(v.name);
            out.put(static_cast<int32_t>(v.dimension_ids.size()));
            for (const int32_t id : v.dimension_ids) out.put(id);
            out.put(v.attributes.empty() ? int32_t{0} : int32_t{12});
            out.put(static_cast<int32_t>(v.attributes.size()));
            for (const auto& a : v.attributes) a.write(out);
            out.put(v.type);
            // Must agree with the widths the data loop below writes: 12 floats are 48 bytes.
            const int32_t size = static_cast<int32_t>(v.data.size()) * (v.type == nc_double ? 8 : 4);
            out.put(size);
            // Remembers where the placeholder that follows stands.
            begin_fields.push_back(out.bytes.size());
            out.put(int32_t{0});
        }
        for (std::size_t i = 0; i < variables.size(); ++i) {
            NcBytes begin;
            // The buffer now ends where this variable's data will start, so its size is the
            // offset. This has to be taken before the values are added.
            begin.put(static_cast<int32_t>(out.bytes.size()));
            // Replaces four bytes with four, so the positions already noted stay right.
            out.bytes.replace(begin_fields[i], 4, begin.bytes);
            if (begins != nullptr) begins->push_back(out.bytes.size());
            for (const double v : variables[i].data) {
                if (variables[i].type == nc_double)
                    out.put(v);
                else if (variables[i].type == nc_int)
                    out.put(static_cast<int32_t>(v));
                else
                    out.put(static_cast<float>(v));
            }
        }
        return out.bytes + std::string(120, '\0');  // never shorter than identification reads
    }
};

// A COARDS grid of 4 columns by 3 rows over x 0..30 and y -20..0, y given north first.
NcFile coards_grid() {
    NcFile f;
    // The word COARDS in an attribute's text is what marks this layout; the lower-case form is
    // refused in FailureCodes.
    f.globals = {text_attribute("Conventions", "COARDS/CF-1.0"), text_attribute("title", "test grid")};
    f.variables = {
        {"x", {0}, {numbers("actual_range", nc_double, {0, 30})}, nc_double, {0, 10, 20, 30}},
        {"y",
         {1},
         {text_attribute("units", "m"), numbers("actual_range", nc_double, {-20, 0})},
         nc_double,
         {0, -10, -20}},
        {"z",
         {1, 0},
         {numbers("_FillValue", nc_float, {-99}), numbers("actual_range", nc_float, {-5.5, 11})},
         nc_float,
         std::vector<double>(12, 1)},
    };
    return f;
}

// Spacings come from the ranges over the gaps between nodes: 30 / (4 - 1) = 10 for x and 20 / (3 -
// 1) = 10 for y.
TEST(NetcdfHeader, CoardsGrid) {
    TempDir dir;
    std::vector<std::size_t> begins;
    HeaderCall<float> in;
    // The file has no rotation, so the caller's value must come back.
    in.rgr[15] = 3;
    const auto call = read_header(dir.write("grid.nc", coards_grid().bytes(&begins)), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 21);
    EXPECT_EQ(d.ints.columns, 4);
    EXPECT_EQ(d.ints.rows, 3);
    // The offset is that of z, the third variable. The header takes 404 bytes, x 32 and y 24,
    // which puts z at 460.
    EXPECT_EQ(d.ints.data_offset, static_cast<int32_t>(begins[2]));
    EXPECT_EQ(d.ints.value_type, -4);
    EXPECT_EQ(d.ints.orientation, -2);  // y descends: the first row is the northern one
    EXPECT_EQ(d.ints.sign_class, 2);
    EXPECT_EQ(d.reals.x_min, 0);
    EXPECT_EQ(d.reals.x_max, 30);
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.reals.y_min, -20);
    EXPECT_EQ(d.reals.y_max, 0);
    EXPECT_EQ(d.reals.cell_y, 10);
    EXPECT_EQ(d.reals.file_null, -99);
    EXPECT_EQ(d.reals.data_min, -5.5f);
    EXPECT_EQ(d.reals.data_max, 11);
    // The file gives no mean, so it takes the fill value.
    EXPECT_EQ(d.reals.mean, -99);
    EXPECT_EQ(d.reals.offset, 0);
    EXPECT_EQ(d.reals.divisor, 1);
    EXPECT_EQ(d.reals.rotation, 3);
}

// The range of y stays -20 to 0 as in the descending grid, so the direction has to come from the
// stored y values. The counts must follow the dimensions themselves and not their position in the
// list.
TEST(NetcdfHeader, AscendingYAndDimensionsDeclaredYFirst) {
    TempDir dir;
    NcFile f = coards_grid();
    f.variables[1].data = {-20, -10, 0};
    f.dimensions = {{"y", 3}, {"x", 4}};
    f.variables[0].dimension_ids = {1};
    f.variables[1].dimension_ids = {0};
    f.variables[2].dimension_ids = {0, 1};
    const auto d = read_header<double>(dir.write("up.nc", f.bytes())).descriptor();
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.columns, 4);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.reals.cell_y, 10);
}

// With node_offset 1 the range covers whole cells: 10 / 10 gives a spacing of 1, and the extents
// move in by half a cell to 0.5 and 9.5. For y, 20 is divided by 3 rows and not by 2 gaps.
TEST(NetcdfHeader, PixelRegistrationAfterTheCoardsText) {
    TempDir dir;
    NcFile f = coards_grid();
    f.dimensions[0].second = 10;
    f.variables[0].attributes = {numbers("actual_range", nc_double, {0, 10})};
    f.variables[0].data.assign(10, 0);
    // Added at the end, so that a reader going through the attributes in order meets it after the
    // COARDS text.
    f.globals.push_back(numbers("node_offset", nc_int, {1}));
    const auto d = read_header<float>(dir.write("p.nc", f.bytes())).descriptor();
    EXPECT_EQ(d.reals.cell_x, 1);
    EXPECT_EQ(d.reals.x_min, 0.5);
    EXPECT_EQ(d.reals.x_max, 9.5);
    EXPECT_FLOAT_EQ(d.reals.cell_y, 20.0f / 3);
    // Before the COARDS text it counts for nothing.
    std::swap(f.globals.front(), f.globals.back());
    const auto g = read_header<float>(dir.write("p.nc", f.bytes())).descriptor();
    // Read as nodes again: 10 over 9 gaps, with the extents left at the range itself.
    EXPECT_FLOAT_EQ(g.reals.cell_x, 10.0f / 9);
    EXPECT_EQ(g.reals.x_min, 0);
}

// The file null is the fill value when single precision can hold it, and -1.0e30 when there is
// none. NaN and -1.0e300 become the library's null value instead.
TEST(NetcdfHeader, FillValuesAndScaling) {
    TempDir dir;
    struct Case {
        std::vector<NcAttribute> attributes;
        float null, statistic;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        {{}, -1.0e30f, -1.0e30f},
        {{numbers("_FillValue", nc_float, {nan})}, null_value, null_value},
        {{numbers("_FillValue", nc_double, {-1.0e300})}, null_value, null_value},
        {{numbers("_FillValue", nc_short, {-32767})}, -32767, -32767},
    };
    for (const auto& c : cases) {
        NcFile f = coards_grid();
        // This also drops actual_range, so the limits are unknown and must take the file null.
        f.variables[2].attributes = c.attributes;
        f.variables[2].attributes.push_back(numbers("scale_factor", nc_float, {0.5}));
        f.variables[2].attributes.push_back(numbers("add_offset", nc_double, {100.1}));
        const auto call = read_header<float>(dir.write("f.nc", f.bytes()));
        ASSERT_EQ(call.status, 0);
        const auto d = call.descriptor();
        EXPECT_EQ(d.reals.file_null, c.null);
        EXPECT_EQ(d.reals.data_min, c.statistic);
        EXPECT_EQ(d.reals.display_max, c.statistic);
        EXPECT_EQ(d.reals.divisor, 0.5f);
        EXPECT_EQ(d.reals.offset, 100.1f);
    }
    // A fill value stored as four bytes of FF is the null value.
    NcFile f = coards_grid();
    std::string bytes = f.bytes();
    NcBytes fill;
    fill.put(-99.0f);
    // The value -99 occurs only as the fill value, so the first match is the right place. Read as
    // a float, four bytes of FF are a NaN.
    bytes.replace(bytes.find(fill.bytes), 4, "\xff\xff\xff\xff");
    EXPECT_EQ(read_header<float>(dir.write("ff.nc", bytes)).descriptor().reals.file_null, null_value);
}

// The reader can find an entry only by stepping over the ones before it. Long names, padded byte
// and short lists and a variable without dimensions each test that step; one wrong length would
// put the later fields out of place.
TEST(NetcdfHeader, WalkStaysInStepOverEveryKindOfEntry) {
    TempDir dir;
    NcFile f = coards_grid();
    f.globals.insert(f.globals.begin(), numbers(std::string(600, 'n'), nc_short, {1, 2, 3}));
    f.globals.insert(f.globals.begin(), numbers("flags", nc_byte, {1, 2, 3, 4, 5}));
    f.globals.push_back(text_attribute(std::string(81, 'h'), "COARDS"));
    // Put first, it moves z to index 3, which is the index used for the attribute and the data
    // offset below.
    f.variables.insert(f.variables.begin(), NcVariable{"crs", {}, {}, nc_int, {7}});
    f.variables[3].attributes.push_back(text_attribute("units", "metres"));
    std::vector<std::size_t> begins;
    const auto call = read_header<float>(dir.write("s.nc", f.bytes(&begins)));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.data_offset, static_cast<int32_t>(begins[3]));
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.reals.file_null, -99);
}

// The range layout keeps its geometry in variables of its own.
NcFile range_grid(int32_t dimension_type = nc_double) {
    // The grid is 100 by 50, stored as one dimension of 5000, so the counts can come only from the
    // "dimension" variable. z has a single value because the tests read only the header of this
    // file.
    NcFile f;
    f.dimensions = {{"side", 2}, {"xysize", 5000}};
    f.globals = {text_attribute("title", "old style")};
    f.variables = {
        {"x_range", {0}, {}, nc_double, {0, 10}},
        {"y_range", {0}, {}, nc_float, {-5.5, 44.5}},
        {"z_range", {0}, {}, nc_double, {-1.25, 3}},
        {"spacing", {0}, {}, nc_double, {0.1, 1}},
        {"dimension", {0}, {}, dimension_type, {100.9, 50.2}},
        {"z", {1}, {numbers("node_offset", nc_int, {1}), numbers("_FillValue", nc_float, {-7})}, nc_float, {1}},
    };
    return f;
}

// The counts are truncated, 100.9 to 100 and 50.2 to 50. As node_offset is 1, the ranges shrink by
// half a spacing at both ends: y goes from -5.5 and 44.5 to -5 and 44.
TEST(NetcdfHeader, RangeLayout) {
    TempDir dir;
    std::vector<std::size_t> begins;
    const std::string name = dir.write("r.nc", range_grid().bytes(&begins));
    const auto wide = read_header<double>(name);
    ASSERT_EQ(wide.status, 0);
    const auto d = wide.descriptor();
    EXPECT_EQ(d.ints.columns, 100);
    EXPECT_EQ(d.ints.rows, 50);
    EXPECT_EQ(d.ints.data_offset, static_cast<int32_t>(begins[5]));
    EXPECT_EQ(d.ints.orientation, -2);
    EXPECT_EQ(d.reals.cell_x, 0.1);  // 64-bit range values keep their precision
    EXPECT_EQ(d.reals.x_min, 0.05);
    EXPECT_EQ(d.reals.x_max, 10 - 0.05);
    EXPECT_EQ(d.reals.y_min, -5);
    EXPECT_EQ(d.reals.y_max, 44);
    EXPECT_EQ(d.reals.data_min, -1.25);
    EXPECT_EQ(d.reals.file_null, -7);
    EXPECT_EQ(read_header<float>(name).descriptor().reals.cell_x, 0.1f);
    // The same counts must come out when the dimension variable holds integers.
    EXPECT_EQ(read_header<float>(dir.write("i.nc", range_grid(nc_int).bytes())).descriptor().ints.columns, 100);
}

TEST(NetcdfHeader, FailureCodes) {
    TempDir dir;
    std::vector<std::pair<NcFile, int32_t>> cases;
    // Applies one change to a grid of its own, so the cases do not affect each other. The grid is
    // coards_grid unless another is passed.
    const auto add = [&](int32_t status, auto change, NcFile f = coards_grid()) {
        change(f);
        cases.emplace_back(f, status);
    };
    // This and the next three cases have to stay first, because the loop below checks the
    // untouched starting values by index.
    add(-3002, [](NcFile& f) { f.dimensions.push_back({"t", 1}); });
    add(-3002, [](NcFile& f) { f.dimensions.pop_back(); });
    add(-3001, [](NcFile& f) { f.dimension_tag = 0; });
    add(-3001, [](NcFile& f) { f.version = 2; });
    add(-3001, [](NcFile& f) { f.variables[1].attributes[0].type = 9; });
    add(-3002, [](NcFile& f) { f.variables[2].type = nc_double; });
    add(-3002, [](NcFile& f) { f.variables[2].name = "elevation"; });
    add(-3002, [](NcFile& f) { f.dimensions[1].second = 0; });  // a record dimension
    // One column leaves no gap between nodes to work a spacing out from.
    add(-3002, [](NcFile& f) { f.dimensions[0].second = 1; });
    add(-3002, [](NcFile& f) { f.variables[0].name = "lon"; });  // no extents for the columns
    add(-3002, [](NcFile& f) { f.globals[0].text = "coards"; });
    // Removes the spacing variable, which the range layout needs.
    add(
        -3002, [](NcFile& f) { f.variables.erase(f.variables.begin() + 3); }, range_grid());
    add(
        -3002, [](NcFile& f) { f.variables[4].type = nc_short; }, range_grid());
    // A range of no width makes the spacing 0, which is refused as a bad geometry, as a separation
    // of 0 is in a GXF header.
    add(-1005, [](NcFile& f) { f.variables[0].attributes[0].values = {5, 5}; });
    for (std::size_t k = 0; k < cases.size(); ++k) {
        HeaderCall<float> in;
        // A mark among the statistics, to show that they are reset even when the read fails early.
        in.rgr[9] = 123;  // RGR(10)
        const auto call = read_header(dir.write("bad.nc", cases[k].first.bytes()), in);
        EXPECT_EQ(call.status, cases[k].second) << k;
        if (k < 4) {  // ended before any attribute: the starting values, and the statistics null
            EXPECT_EQ(call.descriptor().reals.file_null, -1.0e30f) << k;
            EXPECT_EQ(call.descriptor().reals.data_min, -1.0e30f) << k;
        }
    }
    // Cut anywhere within the header.
    const std::string whole = coards_grid().bytes();
    // Starts at 120 bytes because a shorter file already fails identification with another code.
    // The last cut, at 323, still lies inside the entry for z.
    for (std::size_t size = 120; size < 330; size += 7) {
        std::string cut = whole.substr(0, size);
        const auto call = read_header<float>(dir.write("cut.nc", cut));
        EXPECT_EQ(call.status, -3001) << size;
    }
}

TEST(NetcdfHeader, FileWrittenByNcgen) {
    if (!tool_available("ncgen")) GTEST_SKIP() << "ncgen is not available";
    TempDir dir;
    // 5 columns by 3 rows, y ascending as GMT and GDAL write it, a null and negatives.
    const std::string cdl = dir.write("grid.cdl",
                                      "netcdf grid {\n"
                                      "dimensions:\n  x = 5 ;\n  y = 3 ;\n"
                                      "variables:\n"
                                      "  double x(x) ;\n    x:actual_range = -200., 200. ;\n"
                                      "  double y(y) ;\n    y:actual_range = 1000., 1050. ;\n"
                                      "  float z(y, x) ;\n    z:_FillValue = -9999.f ;\n"
                                      "    z:actual_range = -3.5f, 14.f ;\n"
                                      ":Conventions = \"COARDS, CF-1.0\" ;\n"
                                      "data:\n"
                                      "  x = -200, -100, 0, 100, 200 ;\n  y = 1000, 1025, 1050 ;\n"
                                      "  z = -3.5, 1, 2, 3, 4,  5, _, 7, 8, 9,  10, 11, 12, 13, 14 ;\n}\n");
    const std::string nc = dir.file("grid.nc");
    // The classic kind is asked for because the reader takes version 1 files and refuses version 2
    // with -3001.
    ASSERT_EQ(std::system(("ncgen -k classic -o " + nc + " " + cdl).c_str()), 0);
    const auto call = read_header<float>(nc);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.columns, 5);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.reals.x_min, -200);
    EXPECT_EQ(d.reals.x_max, 200);
    EXPECT_EQ(d.reals.cell_x, 100);
    EXPECT_EQ(d.reals.y_min, 1000);
    EXPECT_EQ(d.reals.y_max, 1050);
    EXPECT_EQ(d.reals.cell_y, 25);
    EXPECT_EQ(d.reals.file_null, -9999);
    EXPECT_EQ(d.reals.data_min, -3.5f);
    EXPECT_EQ(d.reals.data_max, 14);
    // The first stored value, at the data offset, is the south-western one.
    const std::string bytes = TempDir::read(nc);
    // 15 floats of 4 bytes make 60. The check also keeps substr from starting past the end.
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(d.ints.data_offset) + 60);
    // These bytes are -3.5 as a big-endian float, the first value of z in the text above.
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(d.ints.data_offset), 4), std::string("\xc0\x60\x00\x00", 4));

    // Imported, the rows come northern first.
    auto imported = d;
    // The copy goes to the import, so d keeps what the header reader gave.
    ASSERT_EQ(run_import(nc, dir.file("native.grd"), imported), 0);
    const NativeFile native(dir.file("native.grd"));
    EXPECT_EQ(native.row(1), (std::vector<float>{10, 11, 12, 13, 14}));
    // The "_" in the text is stored as -9999 and must arrive as the library's null value.
    EXPECT_EQ(native.row(2), (std::vector<float>{5, null_value, 7, 8, 9}));
    EXPECT_EQ(native.row(3), (std::vector<float>{-3.5f, 1, 2, 3, 4}));
    EXPECT_EQ(imported.reals.y_max, 1050);
}

}  // namespace
}  // namespace zoradid::testing
