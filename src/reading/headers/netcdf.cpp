// netCDF grid header (classic format): the header is walked once from front to back, and the
// grid conventions of the two layouts are applied to what it declares.
//
// COARDS layout: a global text attribute beginning "COARDS"; the dimensions named "x" and "y"
// (else the first and the second) give columns and rows, the "actual_range" attributes of the
// variables "x" and "y" the extents, and the variable "z" holds the grid. Range layout: the
// variables "x_range", "y_range", "z_range", "spacing" and "dimension" hold the geometry as
// data, and "z" holds the grid.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/headers/header_fields.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t bad_file = -3001;      // cut short, another version, or an unknown type
constexpr int32_t no_grid = -3002;       // no grid the library can read
constexpr float netcdf_null = -1.0e30f;  // null value when "z" gives no "_FillValue"
constexpr int32_t dimension_list_tag = 10;
constexpr int32_t variable_list_tag = 11;
constexpr int32_t attribute_list_tag = 12;
constexpr std::size_t kept_text = 80;  // characters of a text attribute that are looked at
constexpr int64_t kept_name = 512;

enum NcType : int32_t { nc_byte = 1, nc_char = 2, nc_short = 3, nc_int = 4, nc_float = 5, nc_double = 6 };

int64_t type_size(int32_t type) {
    constexpr std::array<int64_t, 7> sizes{0, 1, 1, 2, 4, 4, 8};
    if (type < nc_byte || type > nc_double) fail(bad_file);
    return sizes[static_cast<std::size_t>(type)];
}

int64_t padded(int64_t bytes) { return (bytes + 3) / 4 * 4; }

// Sequential reads of the header, checked against the size of the file.
class Cursor {
public:
    explicit Cursor(const platform::File& file) : file_(file), size_(file.size(bad_file)) {}

    int64_t position() const { return position_; }
    void seek(int64_t position) { position_ = position; }
    Bytes take(int64_t count) {
        require(count >= 0 && position_ >= 0 && count <= size_ - position_, bad_file);
        Bytes bytes = file_.read_bytes(position_, static_cast<std::size_t>(count), bad_file);
        position_ += count;
        return bytes;
    }
    void skip(int64_t count) {
        require(count >= 0 && count <= size_ - position_, bad_file);
        position_ += count;
    }
    int32_t integer() { return take(4).big<int32_t>(0); }
    int32_t count() {
        const int32_t n = integer();
        require(n >= 0, bad_file);
        return n;
    }
    // A name, of which the first 512 bytes are kept: every name the conventions compare is shorter.
    std::string name() {
        const int32_t length = count();
        const Bytes bytes = take(std::min<int64_t>(length, kept_name));
        skip(padded(length) - static_cast<int64_t>(bytes.size()));
        return std::string(bytes.text(0, bytes.size()));
    }
    // A list tag: `tag` with its count, or the empty list written as two zero words.
    int32_t list(int32_t tag) {
        const int32_t found = integer();
        const int32_t n = count();
        require(found == tag || (found == 0 && n == 0), bad_file);
        return n;
    }

private:
    const platform::File& file_;
    int64_t size_;
    int64_t position_ = 0;
};

// Value `index` of a block of values of `type`, as a double; text has none.
double value_at(const ByteView& values, int32_t type, std::size_t index) {
    switch (type) {
        case nc_byte:
            return static_cast<int8_t>(values.byte(index));
        case nc_short:
            return values.big<int16_t>(2 * index);
        case nc_int:
            return values.big<int32_t>(4 * index);
        case nc_float:
            return values.big<float>(4 * index);
        case nc_double:
            return values.big<double>(8 * index);
        default:
            return 0;
    }
}

struct Attribute {
    std::string name;
    int32_t type = 0;
    std::vector<float> values;  // the first two numeric values, held at 32 bits
    std::string text;           // the first characters of a text value
};

Attribute read_attribute(Cursor& cursor) {
    Attribute attribute;
    attribute.name = cursor.name();
    attribute.type = cursor.integer();
    const int64_t size = type_size(attribute.type);
    const int32_t count = cursor.count();
    const int64_t end = cursor.position() + padded(int64_t{count} * size);
    if (attribute.type == nc_char) {
        const Bytes text = cursor.take(std::min<int64_t>(count, kept_text));
        attribute.text = text.text(0, text.size());
    } else {
        const auto kept = std::min<int32_t>(count, 2);
        const Bytes values = cursor.take(kept * size);
        for (std::size_t k = 0; k < static_cast<std::size_t>(kept); ++k) {
            // The all-ones float is the null value; other values are rounded to 32 bits.
            const bool all_ones = attribute.type == nc_float && values.big<uint32_t>(4 * k) == 0xFFFFFFFFu;
            attribute.values.push_back(all_ones ? null_value : static_cast<float>(value_at(values, attribute.type, k)));
        }
    }
    cursor.skip(end - cursor.position());
    return attribute;
}

struct Variable {
    std::string name;
    int32_t type = 0;
    int32_t size = 0;   // bytes of its data, as declared
    int32_t begin = 0;  // byte offset of its data
};

template <class Real>
class NetcdfReader {
public:
    explicit NetcdfReader(HeaderContext<Real>& context)
        : ints_(context.descriptor.ints), reals_(context.descriptor.reals), file_(*context.source), cursor_(file_) {}

    void run() {
        reals_.file_null = static_cast<Real>(netcdf_null);
        reals_.offset = 0;
        reals_.divisor = 1;
        const Bytes magic = cursor_.take(4);
        require(magic.byte(3) == 1, bad_file);  // the classic format only: 32-bit offsets
        cursor_.integer();                      // number of records
        require(cursor_.integer() == dimension_list_tag, bad_file);
        const int32_t dimensions = cursor_.count();
        if (dimensions != 2) fail(no_grid);
        for (auto& dimension : dimensions_) {
            dimension.first = cursor_.name();
            dimension.second = cursor_.integer();
        }
        for (int32_t i = cursor_.list(attribute_list_tag); i > 0; --i) global_rules(read_attribute(cursor_));
        for (int32_t i = cursor_.list(variable_list_tag); i > 0; --i) read_variable();
        complete();
    }

private:
    void global_rules(const Attribute& attribute) {
        if (attribute.type == nc_char && attribute.text.starts_with("COARDS")) {
            coards_ = true;
            // Columns run along "x" whatever order the dimensions are declared in.
            const bool named = dimensions_[0].first == "y" && dimensions_[1].first == "x";
            ints_.columns = dimensions_[named ? 1 : 0].second;
            ints_.rows = dimensions_[named ? 0 : 1].second;
        }
        if (attribute.type == nc_int && attribute.name == "node_offset" && coards_ && !attribute.values.empty())
            registration_ = truncated<int32_t>(attribute.values[0]);
    }

    void read_variable() {
        Variable variable;
        variable.name = cursor_.name();
        const int32_t dimension_ids = cursor_.count();
        cursor_.skip(int64_t{dimension_ids} * 4);
        for (int32_t j = cursor_.list(attribute_list_tag); j > 0; --j)
            variable_rules(variable.name, read_attribute(cursor_));
        variable.type = cursor_.integer();
        type_size(variable.type);
        variable.size = cursor_.integer();
        variable.begin = cursor_.integer();
        variables_.push_back(variable);
    }

    void variable_rules(const std::string& variable, const Attribute& attribute) {
        const auto& v = attribute.values;
        const bool pair = v.size() >= 2;
        const auto value = [&](std::size_t k) { return static_cast<Real>(v[k]); };
        if (coards_ && variable == "x" && attribute.name == "actual_range" && pair) {
            reals_.x_min = value(0);
            reals_.x_max = value(1);
            reals_.cell_x = cell_size(reals_.x_min, reals_.x_max, ints_.columns);
            x_range_seen_ = true;
        }
        if (coards_ && variable == "y" && attribute.name == "actual_range" && pair) {
            reals_.y_min = value(0);
            reals_.y_max = value(1);
            reals_.cell_y = cell_size(reals_.y_min, reals_.y_max, ints_.rows);
            y_range_seen_ = true;
        }
        if (variable != "z" || v.empty()) return;
        if (coards_ && attribute.name == "actual_range" && pair) {
            reals_.data_min = value(0);
            reals_.data_max = value(1);
        }
        if (attribute.name == "scale_factor") reals_.divisor = value(0);
        if (attribute.name == "add_offset") reals_.offset = value(0);
        if (attribute.name == "_FillValue")
            reals_.file_null = std::isfinite(v[0]) ? value(0) : static_cast<Real>(null_value);
        if (!coards_ && attribute.name == "node_offset") registration_ = truncated<int32_t>(v[0]);
    }

    // Node spacing of an extent; with registration 1 the extent spans whole cells.
    Real cell_size(Real low, Real high, int32_t count) const {
        const int64_t steps = registration_ == 1 ? int64_t{count} : int64_t{count} - 1;
        return steps > 0 ? (high - low) / static_cast<Real>(steps) : Real(0);
    }

    const Variable* variable(std::string_view name) const {
        for (const auto& v : variables_)
            if (v.name == name) return &v;
        return nullptr;
    }

    // The first two values of a variable's data; none when it holds fewer or is text.
    std::optional<std::array<double, 2>> first_values(const Variable* v, std::array<Real, 2>* at_width = nullptr) {
        if (v == nullptr || v->type == nc_char || v->begin < 0) return std::nullopt;
        const int64_t size = type_size(v->type);
        if (v->size < 2 * size) return std::nullopt;
        cursor_.seek(v->begin);
        const Bytes data = cursor_.take(2 * size);
        std::array<double, 2> values{value_at(data, v->type, 0), value_at(data, v->type, 1)};
        if (at_width != nullptr)
            for (std::size_t k = 0; k < 2; ++k)
                (*at_width)[k] = v->type == nc_double ? static_cast<Real>(values[k])
                                                      : static_cast<Real>(static_cast<float>(values[k]));
        return values;
    }

    // Reads a range variable into two reals; false when it is missing or unusable.
    bool range_variable(std::string_view name, Real& low, Real& high) {
        const Variable* v = variable(name);
        if (v == nullptr || (v->type != nc_float && v->type != nc_double)) return false;
        std::array<Real, 2> values{};
        if (!first_values(v, &values)) return false;
        low = values[0];
        high = values[1];
        return true;
    }

    void complete() {
        const Variable* z = variable("z");
        if (z == nullptr || z->type != nc_float) fail(no_grid);
        require(z->begin >= 0, bad_file);
        ints_.data_offset = z->begin;
        bool ascending = false;
        if (coards_) {
            if (!x_range_seen_ || !y_range_seen_) fail(no_grid);
            // Rows stored from the south when the coordinates of "y" ascend.
            const auto y = first_values(variable("y"));
            ascending = y && (*y)[1] > (*y)[0];
        } else {
            const Variable* dimension = variable("dimension");
            bool usable = range_variable("x_range", reals_.x_min, reals_.x_max) &&
                          range_variable("y_range", reals_.y_min, reals_.y_max) &&
                          range_variable("z_range", reals_.data_min, reals_.data_max) &&
                          range_variable("spacing", reals_.cell_x, reals_.cell_y) && dimension != nullptr;
            if (usable) {
                const auto counts = first_values(dimension);
                usable = counts.has_value() && dimension->type != nc_byte && dimension->type != nc_short;
                if (usable) {
                    ints_.columns = truncated<int32_t>((*counts)[0]);
                    ints_.rows = truncated<int32_t>((*counts)[1]);
                }
            }
            if (!usable) fail(no_grid);
        }
        // A record dimension has length 0 here: its grid is stored as records.
        if (dimensions_[0].second <= 0 || dimensions_[1].second <= 0) fail(no_grid);
        if (ints_.columns < 2 || ints_.rows < 2) fail(no_grid);
        if (reals_.divisor == 0 || reals_.cell_x == 0 || reals_.cell_y == 0) fail(header_status::not_identified);

        ints_.value_type = -4;
        ints_.orientation = ascending ? rows_from_south : rows_from_north;
        ints_.sign_class = floating;
        if (registration_ == 1) {
            reals_.x_min = reals_.x_min + reals_.cell_x / 2;
            reals_.x_max = reals_.x_max - reals_.cell_x / 2;
            reals_.y_min = reals_.y_min + reals_.cell_y / 2;
            reals_.y_max = reals_.y_max - reals_.cell_y / 2;
        }
    }

    GridIntegers& ints_;
    GridReals<Real>& reals_;
    const platform::File& file_;
    Cursor cursor_;
    std::array<std::pair<std::string, int32_t>, 2> dimensions_;  // names and lengths
    std::vector<Variable> variables_;
    bool coards_ = false;
    int32_t registration_ = 0;  // 1: the extents are the outer cell edges
    bool x_range_seen_ = false;
    bool y_range_seen_ = false;
};

}  // namespace

void parse_netcdf(HeaderContext<float>& context) { NetcdfReader<float>(context).run(); }
void parse_netcdf(HeaderContext<double>& context) { NetcdfReader<double>(context).run(); }

}  // namespace zoradid::reading::headers
