#include "reading/headers/identification.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "platform/file.hpp"
#include "reading/headers/binary_fields.hpp"
#include "reading/headers/format_table.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

// How an elevation tile's code follows from its size.
enum class SizeTest { none, srtm, dted };

struct Extension {
    std::string_view lower;  // the last four characters, all lower case
    std::string_view upper;  // or all upper case; no other spelling matches
    int32_t code;
    SizeTest size_test;
};

constexpr std::array extensions{
    Extension{".ers", ".ERS", format_er_mapper, SizeTest::none},
    Extension{".gxf", ".GXF", format_gxf, SizeTest::none},
    Extension{".pix", ".PIX", format_pcidsk, SizeTest::none},
    Extension{".bil", ".BIL", format_esri_bil, SizeTest::none},
    Extension{".bip", ".BIP", format_esri_bip, SizeTest::none},
    Extension{".bgd", ".BGD", format_bgd, SizeTest::none},
    Extension{".arc", ".ARC", format_arcinfo_ascii, SizeTest::none},
    Extension{".asc", ".ASC", format_arcinfo_ascii, SizeTest::none},
    Extension{".hgt", ".HGT", format_elevation_tile, SizeTest::srtm},
    Extension{".dt1", ".DT1", format_elevation_tile, SizeTest::dted},
    Extension{".dt2", ".DT2", format_elevation_tile, SizeTest::dted},
    Extension{".flt", ".FLT", format_esri_float, SizeTest::none},
};

constexpr int32_t srtm_small_posts = 1201;
constexpr int32_t srtm_large_posts = 3601;

// The code of an elevation tile of `size` bytes; sets its data offset.
int32_t tile_code(SizeTest test, int64_t size, GridIntegers& ints) {
    if (test == SizeTest::srtm) {
        // Posts per side of a square of 16-bit posts.
        const int32_t posts = truncated(std::sqrt(static_cast<double>(size) / 2.0));
        if (posts != srtm_small_posts && posts != srtm_large_posts) fail(header_status::not_identified);
        ints.data_offset = 0;
        return posts == srtm_small_posts ? format_elevation_tile : format_elevation_tile_alt;
    }
    // Posts of the whole tile, columns framed by 12 bytes each, beyond the DTED headers.
    const int64_t posts = (size - dted_data_offset) / 2;
    int32_t code = 0;
    if (posts / 3601 > 1000)
        code = format_elevation_tile_alt;
    else if (posts / 1201 > 600)
        code = format_elevation_tile;
    else
        fail(header_status::not_identified);
    ints.data_offset = dted_data_offset;
    return code;
}

// The content tests look at the buffer and may leave values in the descriptor.
template <class Real>
struct Probe {
    const platform::File& file;
    Bytes buffer;
    Descriptor<Real>& descriptor;
};

template <class Real>
struct ContentTest {
    int32_t code;
    std::string_view signature;    // the bytes the file begins with; empty when `holds` decides
    std::string_view alternative;  // a second signature, or empty
    bool (*holds)(Probe<Real>&);
};

constexpr double vulcan_tolerance = static_cast<double>(0.1f);

// A Vulcan 32-bit grid: positive counts, then a geometry that makes sense. The geometry is
// written whenever the counts look right.
template <class Real>
bool vulcan32_geometry(Probe<Real>& p) {
    const ByteView& b = p.buffer;
    auto& ints = p.descriptor.ints;
    auto& r = p.descriptor.reals;
    if (!(b.little<int32_t>(8) == 0 && b.little<int32_t>(12) == 0 && b.little<int32_t>(0) > 0 &&
          b.little<int32_t>(4) > 0))
        return false;
    r.x_min = stored<Real>(double_at(b, 12));
    r.x_max = stored<Real>(double_at(b, 20));
    r.y_min = stored<Real>(double_at(b, 28));
    r.y_max = stored<Real>(double_at(b, 36));
    r.cell_x = stored<Real>(double_at(b, 60));
    r.cell_y = stored<Real>(double_at(b, 68));
    if (!(r.cell_y > 0 && r.cell_x > 0 && r.x_min < r.x_max && r.y_min < r.y_max)) return false;
    ints.columns = b.little<int32_t>(0);
    ints.rows = b.little<int32_t>(4);
    return true;
}

// A Geosoft binary grid: an element size of 1, 2, 4 or 8 bytes (3 too, as ever) and a storage
// type of 0 to 3. The two fields stay in IGR(8) and IGR(9) when the test fails.
template <class Real>
bool geosoft_binary(Probe<Real>& p) {
    const ByteView& b = p.buffer;
    auto& ints = p.descriptor.ints;
    ints.columns = signed_byte(b.byte(0));
    ints.rows = b.little<int32_t>(4);
    const bool element_size = (ints.columns >= 1 && ints.columns <= 4) || ints.columns == 8;
    if (!(element_size && ints.rows >= 0 && ints.rows <= 3)) return false;
    ints.bands = 0;
    ints.columns = ints.rows = 0;
    return true;
}

// A big-endian framed grid: a header record of 28 bytes between its length markers.
template <class Real>
bool framed(Probe<Real>& p) {
    constexpr int32_t record_length = 28;
    const ByteView& b = p.buffer;
    if (!(b.big<int32_t>(0) == record_length && b.big<int32_t>(32) == record_length)) return false;
    auto& ints = p.descriptor.ints;
    ints.bands = 1;
    ints.sign_class = 1;
    ints.columns = ints.rows = 0;
    return true;
}

template <class Real>
bool k_grid(Probe<Real>& p) {
    const ByteView& b = p.buffer;
    return b.byte(0) == 'K' && b.little<float>(2) > 0 && b.little<float>(6) > 0;
}

template <class Real>
bool header_4096(Probe<Real>& p) {
    const ByteView& b = p.buffer;
    if (!(b.little<float>(20) == 0 && b.little<float>(8) > 0 && b.little<float>(0) > 0 && b.little<float>(4) > 0))
        return false;
    p.descriptor.ints.columns = p.descriptor.ints.rows = 0;
    return true;
}

// A Vulcan 64-bit grid: positive counts and spacings that agree with the extents. The test is
// one-sided, as the format's files have always been recognised.
template <class Real>
bool vulcan64(Probe<Real>& p) {
    std::array<double, 8> v{};
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = double_at(p.buffer, 8 * k);
    if (!(v[0] > 0 && v[1] > 0 && v[2] > 0 && v[3] > 0)) return false;
    if (!((v[5] - v[4]) / v[2] + 1 - v[0] < vulcan_tolerance && (v[7] - v[6]) / v[3] + 1 - v[1] < vulcan_tolerance))
        return false;
    p.descriptor.ints.columns = p.descriptor.ints.rows = 0;
    return true;
}

// A trailing-data grid, tested on the 120 bytes from offset 5, which then stay in the buffer.
template <class Real>
bool trailing_data(Probe<Real>& p) {
    constexpr int64_t start = 5;
    std::vector<std::byte> again(identification_size);
    (void)p.file.read_some(start, again, header_status::short_header);
    p.buffer = Bytes(std::move(again), status::failed);
    const ByteView& c = p.buffer;
    const bool holds = c.little<float>(0) > 0 && c.little<float>(4) > 0 && c.little<int16_t>(8) > 0 &&
                       c.little<int16_t>(10) > 0 && c.little<float>(36) > 0 && c.little<float>(40) > 0 &&
                       c.little<float>(44) > 0 && c.little<float>(48) > 0;
    if (holds) p.descriptor.ints.columns = p.descriptor.ints.rows = 0;
    return holds;
}

// In the order they are made; the first that holds decides.
template <class Real>
constexpr std::array<ContentTest<Real>, 17> content_tests{{
    {format_gxf, "#", "", nullptr},
    {format_pcidsk, "PCIDSK  ", "", nullptr},
    {format_encoded_text, "$$GRID$$", "", nullptr},
    {format_bgd, "$$BGD", "", nullptr},
    {format_tool, "TOOL", "", nullptr},
    {format_surfer6, "DSAA", "", nullptr},
    {format_surfer6, "DSBB", "", nullptr},
    {format_surfer7, "DSRB", "", nullptr},
    {format_netcdf, "CDF", "", nullptr},
    {format_arcinfo_ascii, "ncols", "NCOLS", nullptr},
    {format_k_grid, "", "", k_grid<Real>},
    {format_vulcan32, "", "", vulcan32_geometry<Real>},
    {format_geosoft, "", "", geosoft_binary<Real>},
    {format_geosoft, "", "", framed<Real>},
    {format_header_4096, "", "", header_4096<Real>},
    {format_vulcan64, "", "", vulcan64<Real>},
    {format_trailing_data, "", "", trailing_data<Real>},
}};

bool begins_with(const ByteView& buffer, std::string_view signature) {
    return !signature.empty() && buffer.text(0, signature.size()) == signature;
}

template <class Real>
Identification by_content(std::string_view name, Descriptor<Real>& descriptor) {
    auto file = platform::File::open(name);
    if (!file) fail(header_status::no_file);
    std::vector<std::byte> first(identification_size);
    if (file->read_some(0, first, header_status::short_header) < identification_size) fail(header_status::short_header);
    Probe<Real> probe{*file, Bytes(std::move(first), status::failed), descriptor};

    const auto& tests = content_tests<Real>;
    for (std::size_t k = 0; k < tests.size(); ++k) {
        const ContentTest<Real>& test = tests[k];
        const bool holds = test.holds != nullptr ? test.holds(probe)
                                                 : begins_with(probe.buffer, test.signature) ||
                                                       begins_with(probe.buffer, test.alternative);
        if (!holds) continue;
        descriptor.ints.format_code = test.code;
        Identification found{std::move(probe.buffer), {}, static_cast<int32_t>(k + 1)};
        if (test.code == format_surfer6) found.surfer_tag = test.signature;
        return found;
    }
    if (descriptor.ints.format_code == format_unknown) fail(header_status::not_identified);
    return Identification{std::move(probe.buffer), {}, 0};
}

}  // namespace

template <class Real>
Identification identify(std::string_view name, Descriptor<Real>& descriptor) {
    if (name.size() >= 5) {
        const std::string_view last = name.substr(name.size() - 4);
        for (const Extension& extension : extensions) {
            if (last != extension.lower && last != extension.upper) continue;
            int32_t code = extension.code;
            if (extension.size_test != SizeTest::none) {
                auto file = platform::File::open(name);
                if (!file) fail(header_status::no_file);
                code = tile_code(extension.size_test, file->size(header_status::no_file), descriptor.ints);
            }
            descriptor.ints.format_code = code;
            return {};
        }
    }
    return by_content(name, descriptor);
}

template Identification identify<float>(std::string_view, Descriptor<float>&);
template Identification identify<double>(std::string_view, Descriptor<double>&);

}  // namespace zoradid::reading::headers
