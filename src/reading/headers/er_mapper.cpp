// ER Mapper header (.ers): "keyword = value" lines, found by keyword wherever they stand.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "reading/headers/header_fields.hpp"
#include "reading/headers/header_lines.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t too_few_keywords = -2005;
// A header in either kind of coordinates can supply eight: null value, cell type, two cell sizes,
// two counts and two coordinates. One of them may therefore be absent. Lines are counted, not
// distinct keywords, so a repeated line counts again.
constexpr int counted_needed = 7;         // counted keyword lines that make a usable header
constexpr std::size_t value_width = 80;   // characters of a value text
constexpr std::size_t angle_width = 256;  // characters of a degrees:minutes:seconds value

// Cell types, IGR(5); negative when the most significant byte comes first.
enum CellType : int32_t { ieee4 = 1, integer32 = 2, integer16 = 3, integer8 = 4, ieee8 = 5 };

// Matches anywhere in the line, within longer words and values too, which is why the order of
// tests matters wherever one text contains another.
bool has(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// The text after the first "=", or after `keyword` when the line has none.
std::string_view after_equals(std::string_view line, std::string_view keyword) {
    // The result is a view into `line` and lasts no longer than it does.
    const auto equals = line.find('=');
    if (equals != std::string_view::npos) return line.substr(equals + 1);
    const auto at = line.find(keyword);
    return at == std::string_view::npos ? std::string_view{} : line.substr(at + keyword.size());
}

// The value text: the first 80 characters after the "=", blank-padded.
std::string value_text(std::string_view line, std::string_view keyword) {
    std::string rest(after_equals(line, keyword).substr(0, value_width));
    rest.resize(value_width, ' ');
    return rest;
}

// Datum and projection: a quoted text without its closing quote, else the value text.
std::string name_value(std::string_view line, std::string_view keyword) {
    // The cut to 80 characters comes before the last character is dropped as the closing quote. A
    // lone opening quote gives an empty name, which finish() treats as no name at all.
    const auto quote = line.find('"');
    if (quote == std::string_view::npos) return value_text(line, keyword);
    std::string_view named = without_trailing_blanks(line.substr(quote + 1).substr(0, value_width));
    if (!named.empty()) named.remove_suffix(1);
    return std::string(named);
}

// degrees:minutes:seconds. A minus sign before the degrees makes the whole angle negative,
// also when the degrees are 0.
template <class Real>
Real degrees_value(std::string_view value) {
    // Minutes and seconds are added away from zero: -12:30:36 has the fraction (30 + 36/60) / 60 =
    // 0.51 and gives -12.51. The sign is taken from the text because -0 < 0 is false, so -0:30:0
    // would otherwise come out as +0.5.
    value = value.substr(0, angle_width);
    const auto first = value.find_first_not_of(' ');
    const bool negative = first != std::string_view::npos && value[first] == '-';
    std::array<Real, 3> parts{0, 0, 0};
    for (auto& part : parts) {
        // Without a further colon the part takes all that is left, and the parts after it get an
        // empty text.
        const auto colon = std::min(value.find(':'), value.size());
        first_real(value.substr(0, colon), part);
        value = colon < value.size() ? value.substr(colon + 1) : std::string_view{};
    }
    const auto [degrees, minutes, seconds] = parts;
    const Real fraction = (minutes + seconds / Real(60)) / Real(60);
    return negative || degrees < 0 ? degrees - fraction : degrees + fraction;
}

// Writes one fixed-width slot of the flat text array, bands counting from 1. The slot is blanked
// first so that a short name leaves nothing of a longer one behind; the last call for a band wins.
void set_band_text(std::span<char> texts, int band, std::string_view text) {
    if (band < 1 || band > band_texts) return;                                     // only the first 16 bands are named
    if (texts.size() < static_cast<std::size_t>(band) * band_text_length) return;  // no room for this band
    const auto target = texts.subspan(static_cast<std::size_t>(band - 1) * band_text_length, band_text_length);
    std::ranges::fill(target, ' ');
    std::ranges::copy(text.substr(0, band_text_length), target.begin());
}

// Reads one header in a single pass and then places the grid. Keyword lines store their values
// straight into the caller's descriptor, where x_min and y_min hold the coordinates of the
// registration point until finish() turns them into the south-western node. Counters and flags are
// not reset, so each header needs a new object.
template <class Real>
class ErsReader {
public:
    explicit ErsReader(HeaderContext<Real>& context)
        : context_(context), ints_(context.descriptor.ints), reals_(context.descriptor.reals) {}

    void run() {
        // These values stand when the header does not name them; finish() sets the final
        // orientation.
        ints_.bands = 1;
        ints_.band = 1;
        ints_.data_offset = 0;
        ints_.value_type = ieee4;
        ints_.orientation = rows_from_south;
        ints_.sign_class = signed_integer;

        const platform::Handle handle = context_.source->handle();
        handle.seek(0);
        // An empty line is no end: only the end of the file or "DatasetHeader End" is.
        while (line_.read_any(handle)) {
            // The line is copied because band_name_rule() reads the next line into the same
            // buffer, while this one is still needed for the end test below.
            line_.clean(true);
            const std::string line(line_.text());
            // Inside a skipped block only its end is looked for, so keywords there cannot
            // overwrite those of the grid. The header's end still stops the loop.
            if (skipping_) {
                if (has(line, "WARPCONTROL END") || has(line, "REGIONINFO END")) skipping_ = false;
            } else if (!handle_keyword(line, handle)) {
                break;
            }
            if (has(line, "DATASETHEADER END")) break;
        }
        // Checked before finish(), which would otherwise compute extents from sizes and
        // coordinates that were never read.
        if (counted_ < counted_needed) fail(too_few_keywords);
        finish();
    }

private:
    // Handles one line outside skip mode; false when the header ends within it.
    bool handle_keyword(const std::string& line, platform::Handle handle) {
        // Each call builds a new 80-character text. In the chain below the first match takes the
        // line, and a line that matches nothing is ignored.
        const auto rest = [&](std::string_view keyword) { return value_text(line, keyword); };
        if (has(line, "HEADEROFFSET")) {
            first_integer(rest("HEADEROFFSET"), ints_.data_offset);
        } else if (has(line, "COORDINATETYPE")) {
            const std::string value = rest("COORDINATETYPE");
            // Once set, this stays set. It has to come before the latitude and longitude lines,
            // which are passed over and not counted until then.
            if (has(value, "LL") || has(value, "LATLONG")) geographic_ = true;
        } else if (has(line, "NULLCELLVALUE")) {
            ++counted_;
            null_value_rule(rest("NULLCELLVALUE"));
        } else if (has(line, "CELLTYPE")) {
            ++counted_;
            cell_type_rule(after_equals(line, "CELLTYPE"));
        } else if (has(line, "BYTEORDER")) {
            // Any value other than one with MSB means least significant byte first, as does a
            // header without this keyword.
            little_endian_ = !has(rest("BYTEORDER"), "MSB");
        } else if (has(line, "XDIMENSION")) {
            ++counted_;
            first_real(rest("XDIMENSION"), reals_.cell_x);
        } else if (has(line, "YDIMENSION")) {
            ++counted_;
            first_real(rest("YDIMENSION"), reals_.cell_y);
        } else if (has(line, "NROFLINES")) {
            ++counted_;
            first_integer(rest("NROFLINES"), ints_.rows);
        } else if (has(line, "NROFCELLSPERLINE")) {
            ++counted_;
            first_integer(rest("NROFCELLSPERLINE"), ints_.columns);
        } else if (has(line, "DATUM")) {
            datum_ = name_value(line, "DATUM");
        } else if (has(line, "PROJECTION")) {
            projection_ = name_value(line, "PROJECTION");
        } else if (has(line, "EASTINGS") || has(line, "METERSX")) {
            ++counted_;
            // Not yet the western extent: finish() shifts it by the registration cell.
            first_real(rest(has(line, "EASTINGS") ? "EASTINGS" : "METERSX"), reals_.x_min);
        } else if (has(line, "NORTHINGS") || has(line, "METERSY")) {
            ++counted_;
            first_real(rest(has(line, "NORTHINGS") ? "NORTHINGS" : "METERSY"), reals_.y_min);
        } else if ((has(line, "LATITUDE") || has(line, "LONGITUDE")) && geographic_) {
            ++counted_;
            const bool longitude = has(line, "LONGITUDE");
            const Real angle = degrees_value<Real>(after_equals(line, longitude ? "LONGITUDE" : "LATITUDE"));
            (longitude ? reals_.x_min : reals_.y_min) = angle;
        } else if (has(line, "ORIGINCELLX")) {
            // The origin and registration keywords fill the same two members, so whichever line
            // comes later decides.
            first_real(rest("ORIGINCELLX"), origin_x_);
        } else if (has(line, "ORIGINCELLY")) {
            first_real(rest("ORIGINCELLY"), origin_y_);
        } else if (has(line, "REGISTRATIONCELLX")) {
            first_real(rest("REGISTRATIONCELLX"), origin_x_);
        } else if (has(line, "REGISTRATIONCELLY")) {
            first_real(rest("REGISTRATIONCELLY"), origin_y_);
        } else if (has(line, "NROFBANDS")) {
            band_count_rule(rest("NROFBANDS"));
        } else if (has(line, "BEGIN") && has(line, "BANDID")) {
            // Uses up the next line as well, and passes on whether the header ended there.
            return band_name_rule(handle);
        } else if (has(line, "WARPCONTROL BEGIN") || has(line, "REGIONINFO BEGIN")) {
            skipping_ = true;
        }
        return true;
    }

    void null_value_rule(const std::string& rest) {
        const double null_bound = static_cast<double>(null_value);
        // Such a null lies beyond the range of a 32-bit real, so the library's own null takes its
        // place without the number being parsed.
        if (has(rest, "E+75")) {
            reals_.file_null = static_cast<Real>(null_value);
            return;
        }
        double value = 0;
        int32_t ierr = 0;
        FDCDARR(rest, std::span<double>(&value, 1), ierr);
        if (ierr != 0) return;  // no number: the caller's null value stays
        // Anything below the library's null is raised to it: -1.7E+308 becomes -1.0E32 and does
        // not overflow a 32-bit real.
        reals_.file_null = value < null_bound ? static_cast<Real>(null_value) : static_cast<Real>(value);
    }

    void cell_type_rule(std::string_view type) {
        // The sized integer names contain "INTEGER" themselves, so the bare word is tested last
        // and stands for 32 bits. A type that matches none, such as a 4-byte real, keeps the value
        // type already set.
        if (has(type, "8BYTEREAL"))
            ints_.value_type = ieee8;
        else if (has(type, "8BITINTEGER"))
            ints_.value_type = integer8;
        else if (has(type, "16BITINTEGER"))
            ints_.value_type = integer16;
        else if (has(type, "INTEGER"))
            ints_.value_type = integer32;
        // "UNSIGNED" contains "SIGNED", so only the longer word can tell the two apart.
        ints_.sign_class = has(type, "UNSIGNED") ? unsigned_integer : signed_integer;
    }

    // Default names "Band" with the number right-aligned in three characters.
    void band_count_rule(const std::string& rest) {
        // The count is stored as read, but only the first 16 bands get a name, such as "Band  1"
        // or "Band 16". With at most two digits the padding length cannot go negative. Names read
        // before this line are overwritten, and names read after it replace the defaults.
        first_integer(rest, ints_.bands);
        for (int b = 1; b <= std::min(ints_.bands, band_texts); ++b) {
            std::string name = "Band";
            const std::string number = std::to_string(b);
            name.append(3 - number.size(), ' ').append(number);
            set_band_text(context_.band_texts, b, name);
        }
    }

    // The line after a BandId block's opening line holds the quoted band name.
    bool band_name_rule(platform::Handle handle) {
        if (!line_.read_any(handle)) return false;
        line_.clean(true);
        const std::string line(line_.text());
        // Counted before the line is examined, so a block without a name still takes its number
        // and later names stay with their bands.
        ++named_bands_;
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            std::array<char, value_width> value{};
            std::ranges::fill(value, ' ');
            const std::string_view after = std::string_view(line).substr(equals + 1).substr(0, value_width);
            std::ranges::copy(after, value.begin());
            const int32_t length = FTRIM(value);
            // Takes off the first and last characters as the quotes: a length of 5 leaves 3. Below
            // 2 there is no pair to remove, and the empty name blanks the slot, default name
            // included.
            const std::string_view name = length >= 2 ? std::string_view(value.data() + 1, length - 2) : "";
            set_band_text(context_.band_texts, named_bands_, name);
        }
        // run() tests only the block's opening line, so an end found on this second line has to be
        // reported from here.
        return !has(line, "DATASETHEADER END");
    }

    // Runs once all lines are read, because cell sizes, counts, origin and byte order may come in
    // any order. With origin 0 the named point is the outer north-west corner: for x 1000 and
    // 10-unit cells the first node is at 1000 + 0.5 x 10 = 1005.
    void finish() {
        const int32_t nx = ints_.columns;
        const int32_t ny = ints_.rows;
        const Real dx = reals_.cell_x;
        const Real dy = reals_.cell_y;
        // The header names the map position of one point, in cells from the north-west corner.
        reals_.x_min = reals_.x_min - (origin_x_ - Real(0.5)) * dx;
        reals_.x_max = reals_.x_min + nodes_span(nx, dx);
        // Rows count southwards from the named point, so the last row lies ny - 0.5 cells below an
        // origin of 0: for y 2000, 50 rows and 10-unit cells, 2000 - 49.5 x 10 = 1505. The maxima
        // build on the shifted minima, so those come first.
        reals_.y_min = reals_.y_min - (static_cast<Real>(ny) - origin_y_ - Real(0.5)) * dy;
        reals_.y_max = reals_.y_min + nodes_span(ny, dy);
        ints_.orientation = rows_from_north;
        // Has to precede the sign change below, after which a most-significant-first file would no
        // longer compare equal to integer32. A null of -9999 becomes -9.999.
        if (ints_.value_type == integer32) reals_.file_null = reals_.file_null / Real(1000);
        if (!little_endian_) ints_.value_type = -ints_.value_type;
        const std::string_view datum = without_trailing_blanks(datum_);
        const std::string_view projection = without_trailing_blanks(projection_);
        // Needs both names, and replaces whatever name band 1 had, from a default or a band block.
        if (!datum.empty() && !projection.empty())
            set_band_text(context_.band_texts, 1, std::string(datum) + "/" + std::string(projection));
        if (dx == 0 || dy == 0) fail(header_status::not_identified);  // no spacing of nodes
    }

    // References into the caller's context, which must outlive the reader; results appear there as
    // they are read, even when the header is rejected later.
    HeaderContext<Real>& context_;
    GridIntegers& ints_;
    GridReals<Real>& reals_;
    HeaderLine<512> line_;
    int counted_ = 0;
    Real origin_x_ = 0;  // registration cell, from the north-west corner, x east and y south
    Real origin_y_ = 0;
    bool geographic_ = false;
    bool skipping_ = false;  // inside a WarpControl or RegionInfo block
    int named_bands_ = 0;
    bool little_endian_ = true;
    // Empty until its keyword is read; kept to the end because the label needs both texts.
    std::string datum_;
    std::string projection_;
};

}  // namespace

// A temporary reader per call gives every header fresh counters and flags.
void parse_er_mapper(HeaderContext<float>& context) { ErsReader<float>(context).run(); }
void parse_er_mapper(HeaderContext<double>& context) { ErsReader<double>(context).run(); }

}  // namespace zoradid::reading::headers
