// The VRML 2.0 scene (code 12): a head with six viewpoints, then a light, four compass labels
// and the grid as an IndexedFaceSet. The point, colour and face lists are each made in a sweep
// of their own over the rows, so that the scene streams without scratch files.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "reading/text/toolkit.hpp"
#include "writing/header_writer.hpp"
#include "writing/number_text.hpp"
#include "writing/palette_index.hpp"
#include "writing/vrml_scene.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::writing {
namespace {

// A name inside a VRML string: backslashes and double quotes escaped.
std::string escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string coordinate(float v) { return std::string(real_text(v, 12, 1).view()); }

struct Viewpoint {
    std::string_view node;
    float x, y, z;
    std::string_view orientation;
    std::string_view description;
};

// Writes a line up to its last non-blank character.
void trimmed_line(platform::BufferedWriter& out, std::string_view text) {
    put_line(out, reading::without_trailing_blanks(text));
}

void blanks_line(platform::BufferedWriter& out, int blanks, std::string_view text) {
    out.put(std::string(static_cast<std::size_t>(blanks), ' '));
    put_line(out, text);
}

}  // namespace

void write_vrml_head(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view name) {
    const OutputGeometry& w = request.window;
    const std::string title = escaped(reading::without_trailing_blanks(name));
    put_line(out, "#VRML V2.0 utf8");
    put_line(out, " ");
    put_line(out, "WorldInfo {");
    put_line(out, "  title \"" + title + "\"");
    put_line(out, "  info  [ \"File created by Morvane\" ]");
    put_line(out, "}");
    put_line(out, " ");
    put_line(out, "NavigationInfo {");
    put_line(out, "  type \"EXAMINE\"");
    put_line(out, "  speed 50");
    put_line(out, "}");
    put_line(out, " ");

    float d = w.x_max - w.x_min;
    if (w.y_max - w.y_min > d) d = w.y_max - w.y_min;
    if (request.z_max - request.z_min > d) d = request.z_max - request.z_min;
    if (d < 10.0f) d = 10.0f;
    d = d * 0.75f;
    const float xc = (w.x_min + w.x_max) / 2.0f;
    const float yc = (w.y_min + w.y_max) / 2.0f;
    const float zc = (request.z_min + request.z_max) / 2.0f;
    const std::array<Viewpoint, 6> views = {{
        {"VP1", xc, w.y_max + d, zc, "  orientation 0 0.707107 0.707107 3.1415926", " Looking South"},
        {"VP2", xc, w.y_min - d, zc, "  orientation 1 0 0 1.5707", " Looking North"},
        {"VP3", w.x_max + d, yc, zc, "  orientation .577350 .577350 .577350 2.094395", " Looking West"},
        {"VP4", w.x_min - d, yc, zc, "  orientation -.577350 .577350 .577350 -2.094395", " Looking East"},
        {"VP4", xc, yc, request.z_max + d, "  orientation 0 0 1 0", " From Above"},
        {"VP5", xc, yc, request.z_min - d, "  orientation 1 0 0 3.1415926", " From Below"},
    }};
    for (const Viewpoint& v : views) {
        put_line(out, "DEF " + std::string(v.node) + " Viewpoint {");
        put_line(out, "  position " + coordinate(v.x) + " " + coordinate(v.y) + " " + coordinate(v.z));
        put_line(out, v.orientation);
        put_line(out, "  fieldOfView 0.7853982");
        put_line(out, "  description \"" + title + std::string(v.description) + "\" ");
        put_line(out, "}");
        put_line(out, " ");
    }
}

namespace {

// Lines of fixed text, each after its count of blanks.
void fixed_lines(platform::BufferedWriter& out, std::initializer_list<std::pair<int, std::string_view>> lines) {
    for (const auto& [blanks, text] : lines) blanks_line(out, blanks, text);
}

// Entries of a list, one per line, separated by commas or not: each is written once the next
// one is known, so that the last one goes without.
class EntryList {
public:
    EntryList(platform::BufferedWriter& out, bool commas) : out_(out), commas_(commas) {}
    void add(std::string&& text) {
        if (!pending_.empty()) trimmed_line(out_, commas_ ? pending_ + "," : pending_);
        pending_ = std::move(text);
    }
    void finish() {
        if (!pending_.empty()) trimmed_line(out_, pending_);
        pending_.clear();
    }

private:
    platform::BufferedWriter& out_;
    bool commas_;
    std::string pending_;
};

// One sweep over the output rows from the south: each row built for the pass, then handed on
// with its number (from 0).
class RowSweep {
public:
    RowSweep(const SceneBody& scene, RowGenerator& rows, OutputRow& row) : scene_(scene), rows_(rows), row_(row) {}
    template <class EachRow>
    void operator()(EachRow&& each_row) const {
        const OutputGeometry& w = scene_.window;
        for (int32_t j = 0; j < std::max(w.ny, 0); ++j) {
            const float y = w.y_min + static_cast<float>(j) * w.dy;
            if (scene_.intensity) {
                rows_.intensities(y, row_);
            } else {
                rows_.values(y, row_);
            }
            each_row(j, y);
        }
    }

private:
    const SceneBody& scene_;
    RowGenerator& rows_;
    OutputRow& row_;
};

// The four compass labels around the grid, 5 % of the plot scale high.
void write_labels(platform::BufferedWriter& out, const SceneBody& scene, float plot_scale) {
    const OutputGeometry& w = scene.window;
    const float size = plot_scale * 5.0f / 100.0f;
    const float cx = (w.x_min + w.x_max) / 2.0f;
    const float cy = (w.y_min + w.y_max) / 2.0f;
    const float cz = (scene.z_min + scene.z_max) / 2.0f;
    struct Label {
        std::string_view name;
        float x, y;
    };
    const std::array<Label, 4> labels = {{
        {"North", cx - 2.0f * size, w.y_max + 2.0f * size},
        {"South", cx - 2.0f * size, w.y_min - 3.0f * size},
        {"East", w.x_max + 2.0f * size, cy - size / 2.0f},
        {"West", w.x_min - 6.0f * size, cy - size / 2.0f},
    }};
    for (const Label& label : labels) {
        blanks_line(out, 4, "Transform {");
        blanks_line(out, 6, "translation " + coordinate(label.x) + " " + coordinate(label.y) + " " + coordinate(cz));
        blanks_line(out, 6, "children [");
        blanks_line(out, 8, "DEF TNorth Shape {");
        blanks_line(out, 10, "geometry Text {");
        blanks_line(out, 12, "string  \"" + std::string(label.name) + "\"");
        blanks_line(out, 12, "fontStyle FontStyle {");
        blanks_line(out, 14, "size " + coordinate(size));
        fixed_lines(out, {{12, "}"}, {10, "}"}, {8, "}"}, {6, "]"}, {4, "}"}});
    }
}

// Entries of the three lists start after 11 blanks.
constexpr std::string_view entry_lead = "           ";

// The point list: every node, the draped height under style 6.
void write_points(platform::BufferedWriter& out, const SceneBody& scene, const RowSweep& sweep, const OutputRow& row) {
    const OutputGeometry& w = scene.window;
    const bool drape = scene.style == primitives::image_style::drape;
    std::vector<std::string> x_texts(static_cast<std::size_t>(std::max(w.nx, 0)));
    for (std::size_t i = 0; i < x_texts.size(); ++i) x_texts[i] = coordinate(w.x_min + static_cast<float>(i) * w.dx);
    EntryList points(out, true);
    sweep([&](int32_t, float y) {
        const std::string y_text = coordinate(y);
        for (std::size_t i = 0; i < x_texts.size(); ++i) {
            const float z = drape ? row.drape[i] : row.values[i];
            std::string point(entry_lead);
            point += x_texts[i];
            point += ' ';
            point += y_text;
            point += ' ';
            point += coordinate(z);
            points.add(std::move(point));
        }
    });
    points.finish();
}

// The colour list: one colour per node from the palette of kind `kind`, black without a value.
void write_colours(platform::BufferedWriter& out, const RowSweep& sweep, const OutputRow& row, int32_t kind,
                   const SceneColours& colours) {
    // One text per palette row (row 0: black), made on first use.
    std::array<std::string, primitives::palette_rows + 1> colour_texts;
    const auto colour_text = [&](int32_t index) -> const std::string& {
        int32_t palette_row = palette_row_of(kind, colours.palette_count, index);
        if (palette_row < 1 || palette_row > primitives::palette_rows) palette_row = 0;
        std::string& text = colour_texts[static_cast<std::size_t>(palette_row)];
        if (text.empty()) {
            const Rgb c = palette_row == 0 ? Rgb{0, 0, 0}
                                           : CONVERT_INDEX_TO_RGB(kind, colours.palette_count, colours.palette, index);
            text = std::string(entry_lead);
            for (const float component : {c.red, c.green, c.blue}) text += real_text(component, 12, 4).view();
        }
        return text;
    };
    std::string black(entry_lead);
    for (int component = 0; component < 3; ++component) black += real_text(0.0f, 12, 4).view();
    const float step = colours.dz_hist;
    EntryList entries(out, false);
    sweep([&](int32_t, float) {
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            if (!(step > 0.0f) || row.cells[i] != 0) {
                entries.add(std::string(black));
                continue;
            }
            const float v = row.values[i];
            int32_t level = 0;
            if (v < colours.grid_minimum) {
                level = 0;
            } else if (v > colours.grid_maximum) {
                level = colour_levels;
            } else {
                level = truncated((v - colours.grid_minimum) / step);
            }
            // Level 0 and the top of the scale stay as they are; the levels between are equalised.
            if (level <= 0) {
                level = 0;
            } else if (level >= colour_levels) {
                level = colour_levels - 1;
            } else if (colours.equalise == 2 && static_cast<std::size_t>(level) <= colours.equalisation.size()) {
                level = colours.equalisation[static_cast<std::size_t>(level - 1)] - 1;
            }
            const int32_t index = colours.reverse == 2 ? colour_levels - 1 - level : level;
            entries.add(std::string(colour_text(index)));
        }
    });
    entries.finish();
}

// The face list: a face for each quad whose four corners have values; under style 6 a corner
// also needs a height from the draped grid.
void write_faces(platform::BufferedWriter& out, const SceneBody& scene, const RowSweep& sweep, const OutputRow& row) {
    const int32_t nx = std::max(scene.window.nx, 0);
    const bool drape = scene.style == primitives::image_style::drape;
    std::vector<char> south(static_cast<std::size_t>(nx)), north(south.size());
    EntryList faces(out, true);
    sweep([&](int32_t j, float) {
        std::swap(south, north);
        for (std::size_t i = 0; i < north.size(); ++i) {
            north[i] = row.cells[i] == 0 && (!drape || row.drape[i] != scene.z_null) ? 1 : 0;
        }
        if (j == 0) return;
        for (int32_t i = 0; i + 1 < nx; ++i) {
            const auto a = static_cast<std::size_t>(i);
            if (!(south[a] && south[a + 1] && north[a] && north[a + 1])) continue;
            const int64_t sw = int64_t{j - 1} * nx + i;
            const int64_t nw = int64_t{j} * nx + i;
            std::string text(entry_lead);
            for (const int64_t p : {sw, sw + 1, nw + 1, nw}) {
                text += std::string(integer_text(static_cast<int32_t>(p)).view());
                text += ' ';
            }
            text += "-1";
            faces.add(std::move(text));
        }
    });
    faces.finish();
}

}  // namespace

void write_vrml_body(platform::BufferedWriter& out, const SceneBody& scene, RowGenerator& rows, SceneColours& colours) {
    fixed_lines(out, {{0, "Transform {"}, {2, "children ["}, {4, "DirectionalLight { }"}});
    write_labels(out, scene, colours.plot_scale);
    fixed_lines(out, {{4, "DEF XYZ Shape {"},
                      {6, "appearance Appearance {"},
                      {8, "material Material {"},
                      {10, "ambientIntensity 0.9"},
                      {10, "diffuseColor 1.0 1.0 1.0"},
                      {10, "specularColor 0 0 0"},
                      {10, "emissiveColor 0 0 0"},
                      {10, "shininess 0.5"},
                      {10, "transparency 0"},
                      {8, "}"},
                      {8, "texture NULL"},
                      {8, "textureTransform NULL"},
                      {6, "}"},
                      {6, "geometry IndexedFaceSet {"},
                      {8, "coord Coordinate {"},
                      {10, "point ["}});

    // The palette of the scene's style, unless the caller holds it already.
    const int32_t kind = scene.style == primitives::image_style::drape ? primitives::image_style::colour : scene.style;
    if (scene.style == primitives::image_style::drape || scene.style != colours.current_palette) {
        colours.palette_count =
            primitives::COLORMAP(kind, scene.azimuth, scene.inclination, colours.packed_colours, colours.table,
                                 std::max(colours.palette_count, 2) - 2, colours.palette);
    }

    // Each list is made in a sweep of its own over the rows.
    OutputRow row(std::max(scene.window.nx, 0));
    const RowSweep sweep(scene, rows, row);
    write_points(out, scene, sweep, row);
    fixed_lines(out, {{10, "]"}, {8, "}"}, {8, "color Color {"}, {10, "color ["}});
    write_colours(out, sweep, row, kind, colours);
    fixed_lines(out, {{10, "]"}, {8, "}"}, {8, "coordIndex ["}});
    write_faces(out, scene, sweep, row);
    fixed_lines(out, {{6, "]"},
                      {6, "colorIndex []"},
                      {6, "normal NULL"},
                      {6, "creaseAngle 0"},
                      {6, "solid TRUE"},
                      {6, "}"},
                      {4, "}"},
                      {2, "]"},
                      {0, "}"}});
}

}  // namespace zoradid::writing
