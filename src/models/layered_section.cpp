// Layered-model cross-sections. Each column of the call is located in the local, regional
// and output models and the basement grid by the grid cell under it; each row then decides
// whether the cell lies above the surface, in a layer of one model, or in a basement or the
// background, which fills the rest of the column.
#include "models/layered_section.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "models/block_model.hpp"
#include "models/interface_profiles.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::models {
namespace {

constexpr int32_t ramp_steps = 220;
constexpr int16_t above_surface_index = 0;
constexpr int16_t background_index = 1;

// Where a section column falls in one grid.
struct GridCell {
    bool inside = false;
    int32_t col = 1, row = 1;
};

GridCell locate(const LayeredGrid& g, float x, float y) {
    GridCell cell;
    if (!(g.DX > 0.0f)) return cell;
    const float qx = (x - g.XMIN) / g.DX;
    const float qy = (y - g.YMIN) / g.DY;
    if (std::isnan(qx) || std::isnan(qy)) return cell;
    // Quotients far beyond the grid are held just beyond it before they become indices.
    const int64_t col = truncated<int64_t>(std::clamp(static_cast<double>(qx), -2.0, g.NX + 2.0)) + 1;
    const int64_t row = truncated<int64_t>(std::clamp(static_cast<double>(qy), -2.0, g.NY + 2.0)) + 1;
    if (row >= 1 && row <= g.NY && col >= 1 && col <= g.NX) {
        cell.inside = true;
        cell.col = static_cast<int32_t>(col);
        cell.row = static_cast<int32_t>(row);
    }
    return cell;
}

// The step of the density ramp for a density.
int32_t ramp_step(float v, float low, float high) {
    if (v <= low) return 1;
    if (v >= high) return ramp_steps;
    return truncated<int32_t>((v - low) / (high - low) * 219.0f + 1.0f);
}

int16_t palette_index(int64_t value) { return static_cast<int16_t>(value); }  // as stored: 16 bits

// One model at the current column: its cell, whether the column is inside it, its interface
// count, and where its interface elevations come from.
struct ModelColumn {
    const LayeredModel* model = nullptr;
    GridCell cell;
    int32_t count = 1;               // interfaces at the cell (kept from column to column)
    std::span<const float> profile;  // the column's row of the spline profile, when used

    float iface(int32_t k) const {
        if (!profile.empty()) return profile[static_cast<std::size_t>(k - 1)];
        return model->depth(cell.col, cell.row, k);
    }
};

class SectionColumns {
public:
    SectionColumns(const LayeredSectionLine& line, const LayeredSettings& settings, std::span<float> values,
                   std::span<int16_t> indices)
        : line_(line), s_(settings), values_(values), indices_(indices) {}

    // The layer cell of model m at row J; `at_or_below` is the basement test.
    void layer_cell(int32_t I, int32_t J, const ModelColumn& m, float zsec, float depth_basement, bool at_or_below) {
        const LayeredModel& model = *m.model;
        int32_t indl = model.NLAYER;
        const bool in_basement = at_or_below ? zsec <= depth_basement : zsec < depth_basement;
        if (!in_basement) {
            int32_t level = 1;
            while (level < m.count && m.iface(level + 1) > zsec) ++level;
            indl = s_.IMODE == 0
                       ? level
                       : std::clamp(model.layer_index(m.cell.col, m.cell.row, level), int32_t{0}, model.NLAYER);
        }
        const float value = model.PARAMETER[static_cast<std::size_t>(indl)];
        const int64_t index = s_.colour_scheme == 0 ? int64_t{indl} + 1 : ramp_index(value);
        store(I, J, value, palette_index(index));
    }
    void above_surface(int32_t I, int32_t J) { store(I, J, null_value, above_surface_index); }
    // Rows J..NY of column I take one density and index: the column is finished.
    void fill(int32_t I, int32_t J, float density, int16_t index) {
        for (int32_t row = J; row <= line_.NY; ++row) store(I, row, density, index);
    }
    void fill_basement(int32_t I, int32_t J, float density) { fill(I, J, density, palette_index(ramp_index(density))); }
    void fill_background(int32_t I, int32_t J) { fill(I, J, s_.background_density, background_index); }

private:
    int64_t ramp_index(float density) const {
        return int64_t{s_.palette_layers} + 1 + ramp_step(density, s_.colour_min, s_.colour_max);
    }
    void store(int32_t I, int32_t J, float value, int16_t index) {
        const std::size_t at =
            static_cast<std::size_t>(I) + (static_cast<std::size_t>(line_.NX) + 1) * static_cast<std::size_t>(J);
        values_[at] = value;
        indices_[at] = index;
    }
    const LayeredSectionLine& line_;
    const LayeredSettings& s_;
    std::span<float> values_;
    std::span<int16_t> indices_;
};

// The columns of the call that lie within the output arrays, in call order.
std::vector<int32_t> call_columns(const LayeredSectionLine& line) {
    std::vector<int32_t> columns;
    if (line.IINC == 0 || line.NX < 0) return columns;
    const int64_t step = line.IINC;
    const int64_t count = (int64_t{line.IEND} - line.ISTART + step) / step;
    if (count <= 0) return columns;
    // Only the steps n with 0 <= ISTART + n IINC <= NX; the rest are skipped.
    auto floor_div = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); };
    auto ceil_div = [&](int64_t a, int64_t b) { return -floor_div(-a, b); };
    int64_t first = 0, last = count - 1;
    if (step > 0) {
        first = std::max(first, ceil_div(-int64_t{line.ISTART}, step));
        last = std::min(last, floor_div(int64_t{line.NX} - line.ISTART, step));
    } else {
        first = std::max(first, ceil_div(int64_t{line.NX} - line.ISTART, step));
        last = std::min(last, floor_div(-int64_t{line.ISTART}, step));
    }
    for (int64_t n = first; n <= last; ++n) columns.push_back(static_cast<int32_t>(line.ISTART + n * step));
    return columns;
}

// The models at the current column: each one's cell and interfaces, and the basement grid's
// cell, with whether the output model has a basement density for it.
struct ColumnModels {
    const ModelColumn &local, &regional, &output;
    GridCell basement;
    bool basement_density;
};

// The rows of one column, from the top down, in the two section modes. The surface and
// basement elevations carry from row to row; the column ends at its first basement or
// background fill.
class SectionRows {
public:
    SectionRows(SectionColumns& out, const LayeredSectionLine& line, const LayeredSettings& settings,
                ModelUse local_use, ModelUse regional_use, bool local_on)
        : out_(out),
          line_(line),
          s_(settings),
          local_use_(local_use),
          regional_use_(regional_use),
          local_on_(local_on) {}

    // The output model and the basement grid's densities, the regional model where neither
    // takes the cell.
    void output_model_section(int32_t I, const ColumnModels& c) {
        const ModelUse lu = local_use_, ru = regional_use_;
        const LayeredModel& output = *c.output.model;
        const LayeredModel& regional = *c.regional.model;
        float depth_topo = s_.surface;
        float depth_basement = null_value;
        for (int32_t J = 1; J <= line_.NY; ++J) {
            const float zsec = row_elevation(J);
            bool use_layer = false, use_base = false, first_model = false;
            if (c.output.cell.inside) {
                depth_topo = c.output.iface(1);
                depth_basement = c.output.iface(c.output.count);
                if (((lu.model && lu.layer) || (ru.model && ru.layer)) &&
                    output.FLAGS[output.at(c.output.cell.col, c.output.cell.row)] == 1 &&
                    (zsec > depth_basement || (lu.layer && !lu.base) || (ru.layer && !ru.base))) {
                    use_layer = first_model = true;
                }
            }
            if (c.basement_density && !use_layer) use_base = first_model = true;
            if (ru.model && !first_model && c.regional.cell.inside) {
                depth_topo = c.regional.iface(1);
                depth_basement = c.regional.iface(c.regional.count);
                if (regional.FLAGS[regional.at(c.regional.cell.col, c.regional.cell.row)] == 1 && ru.layer &&
                    (zsec > depth_basement || !ru.base))
                    use_layer = true;
            }
            if (zsec > depth_topo) {
                out_.above_surface(I, J);
            } else if (use_layer) {
                out_.layer_cell(I, J, first_model ? c.output : c.regional, zsec, depth_basement, true);
            } else {
                if (use_base)
                    out_.fill_basement(I, J, output.BASEMENT[output.at(c.basement.col, c.basement.row)]);
                else
                    out_.fill_background(I, J);
                return;
            }
        }
    }

    // The local model, the regional model where the local one does not take the cell.
    void input_model_section(int32_t I, const ColumnModels& c) {
        const ModelUse lu = local_use_, ru = regional_use_;
        const LayeredModel& local = *c.local.model;
        const LayeredModel& regional = *c.regional.model;
        float depth_topo = s_.surface;
        float depth_basement = null_value;
        for (int32_t J = 1; J <= line_.NY; ++J) {
            const float zsec = row_elevation(J);
            bool use_layer = false, first_model = false;
            if (local_on_) {
                if (c.local.cell.inside && lu.layer) {
                    depth_topo = c.local.iface(1);
                    depth_basement = c.local.iface(c.local.count);
                    if (local.FLAGS[local.at(c.local.cell.col, c.local.cell.row)] == 1 &&
                        (!lu.base || zsec > depth_basement))
                        use_layer = first_model = true;
                }
                if (c.basement.inside && !use_layer) first_model = true;
            }
            if (ru.model && !first_model && c.regional.cell.inside) {
                depth_topo = c.regional.iface(1);
                depth_basement = c.regional.iface(c.regional.count);
                if (regional.FLAGS[regional.at(c.regional.cell.col, c.regional.cell.row)] == 1 &&
                    (zsec > depth_basement || (ru.layer && !ru.base)))
                    use_layer = true;
            }
            if (zsec > depth_topo) {
                out_.above_surface(I, J);
            } else if (use_layer) {
                // The regional layers reach down to the basement interface itself.
                if (first_model)
                    out_.layer_cell(I, J, c.local, zsec, depth_basement, true);
                else
                    out_.layer_cell(I, J, c.regional, zsec, depth_basement, false);
            } else {
                // Outside the local grid its cell is node (1, 1).
                if (first_model)
                    out_.fill_basement(I, J, local.BASEMENT[local.at(c.local.cell.col, c.local.cell.row)]);
                else if (c.regional.cell.inside)
                    out_.fill_basement(I, J, regional.BASEMENT[regional.at(c.regional.cell.col, c.regional.cell.row)]);
                else
                    out_.fill_background(I, J);
                return;
            }
        }
    }

private:
    float row_elevation(int32_t J) const {
        return line_.ZE - (static_cast<float>(J) - 0.5f) * line_.CELL / s_.depth_stretch;
    }

    SectionColumns& out_;
    const LayeredSectionLine& line_;
    const LayeredSettings& s_;
    ModelUse local_use_, regional_use_;
    bool local_on_;  // the local model is switched on and has nodes
};

}  // namespace

std::optional<int32_t> LYR2GRD_INT(const LayeredSectionLine& line, const LayeredModel& local, ModelUse local_use,
                                   const LayeredModel& regional, ModelUse regional_use, const LayeredModel& output,
                                   const LayeredGrid& basement, const LayeredSettings& settings,
                                   std::span<float> LAYER_GRID_VALUE, std::span<int16_t> LAYER_GRID_INDEX) {
    std::optional<int32_t> status;
    const auto cells = element_count({int64_t{line.NX} + 1, int64_t{line.NY} + 1});
    const bool writable = line.NX >= 0 && line.NY >= 0 && cells.has_value() && LAYER_GRID_VALUE.size() >= *cells &&
                          LAYER_GRID_INDEX.size() >= *cells;

    std::vector<int32_t> columns;
    const LayeredModel* models[3] = {&local, &regional, &output};
    // With spline interfaces: each usable model's fits along the section, and the elevations
    // of its interfaces at the current column.
    std::optional<InterfaceProfiles> profiles[3];
    std::vector<float> elevations[3];
    try {
        columns = writable ? call_columns(line) : std::vector<int32_t>{};
        if (settings.spline_interfaces) {
            std::size_t largest = 0;
            for (const LayeredModel* m : models)
                if (m->usable())
                    largest =
                        std::max({largest, static_cast<std::size_t>(m->grid.NX), static_cast<std::size_t>(m->grid.NY)});
            SplineWork work(largest);
            for (int k = 0; k < 3; ++k) {
                if (!models[k]->usable() || columns.empty()) continue;
                profiles[k].emplace(*models[k], line, work);
                elevations[k].resize(static_cast<std::size_t>(models[k]->NLAYER));
            }
            status = 0;
        }
    } catch (const std::bad_alloc&) {
        return 1;
    } catch (const std::length_error&) {
        return 1;
    }
    if (!writable) return status;

    SectionColumns out(line, settings, LAYER_GRID_VALUE, LAYER_GRID_INDEX);
    // A model without nodes or interfaces takes no part.
    SectionRows rows(out, line, settings, local_use, regional_use, local_use.model && local.has_nodes());
    ModelColumn loc, reg, outm;
    loc.model = &local;
    reg.model = &regional;
    outm.model = &output;
    for (const int32_t I : columns) {
        const float offset = static_cast<float>(I) - 0.5f;
        const float xsec = line.XS + offset * line.DY * line.CELL;
        const float ysec = line.YS - offset * line.DX * line.CELL;
        ModelColumn* columns_of[3] = {&loc, &reg, &outm};
        for (int k = 0; k < 3; ++k) {
            ModelColumn& m = *columns_of[k];
            m.cell = models[k]->usable() ? locate(models[k]->grid, xsec, ysec) : GridCell{};
            if (m.cell.inside) {
                m.count = settings.IMODE == 0 ? models[k]->NLAYER
                                              : std::clamp(models[k]->layer_index(m.cell.col, m.cell.row, 0),
                                                           int32_t{1}, models[k]->NLAYER);
            }
            if (profiles[k]) {
                profiles[k]->at_column(I, elevations[k]);
                m.profile = elevations[k];
            }
        }
        const GridCell base = locate(basement, xsec, ysec);
        // The output model's basement densities are addressed by the basement grid's cells.
        const bool base_density = base.inside && base.col <= output.grid.NX && base.row <= output.grid.NY &&
                                  !output.BASEMENT.empty() && output.BASEMENT.size() >= output.plane();

        const ColumnModels at_column{loc, reg, outm, base, base_density};
        if (settings.output_model_section)
            rows.output_model_section(I, at_column);
        else
            rows.input_model_section(I, at_column);
    }
    return status;
}

}  // namespace zoradid::models
