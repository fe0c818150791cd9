// The order of the work: the file's opening records, the pre-scan, then the levels. Levels
// are independent of one another, so one reading of the grid serves a group of them: the
// first level of a group goes straight to the file, the others wait in memory in their
// order; when the waiting output outgrows its budget, the last levels of the group are
// left for the next reading.
#include "contour/contour_driver.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "contour/contour_file.hpp"
#include "contour/grid_prescan.hpp"
#include "contour/level_label.hpp"
#include "contour/level_sweep.hpp"
#include "contour/progress_log.hpp"
#include "platform/file.hpp"
#include "reading/native_grid.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::contour {
namespace {

constexpr std::size_t state_budget = 8u << 20;     // per-level windows and crossing state
constexpr std::size_t waiting_budget = 12u << 20;  // output of later levels, and fragments
constexpr std::size_t most_levels_per_pass = 64;
constexpr std::size_t drain_size = 1u << 20;

struct Level {
    float value;
    Label label;
};

// The levels CONTGRID traces: ascending from the first, up to the first beyond the data.
std::vector<Level> levels_to_trace(std::span<const float> levels, const GridScan& scan) {
    std::vector<Level> out;
    if (levels.empty()) return out;
    const float first = levels[0];
    const float lowest = first - 0.1f * std::fabs(first) - 1.0f;
    for (const float v : levels) {
        if (v > scan.high) break;
        if (!(v > lowest && v >= scan.low)) continue;  // out of order, below the data, or not a number
        Level level{v, {}};
        int32_t length = 0;
        ENCLAB(v, level.label, length);
        out.push_back(level);
    }
    return out;
}

class Contouring {
public:
    Contouring(platform::Handle grid, const ContourGrid& geometry, const GridScan& scan, platform::BufferedWriter& out)
        : grid_(grid), geometry_(geometry), scan_(scan), out_(out) {
        marker_ = std::isfinite(geometry.null) ? geometry.null : null_value;
        frame_ = {geometry.view, geometry.cell_x, geometry.cell_y};
    }

    void run(const std::vector<Level>& levels, const ProgressLog& log) {
        const std::size_t per_level = 26 * (static_cast<std::size_t>(scan_.columns) + 2) + 4096;
        const std::size_t group_size = std::clamp<std::size_t>(state_budget / per_level, 1, most_levels_per_pass);
        std::size_t next = 0;
        while (next < levels.size()) {
            const std::size_t end = std::min(levels.size(), next + group_size);
            next += pass(std::span<const Level>(levels.data() + next, end - next), log);
        }
    }

private:
    // One reading of the grid for `group`; returns how many of its levels were written.
    std::size_t pass(std::span<const Level> group, const ProgressLog& log) {
        std::vector<std::unique_ptr<LevelSweep>> sweeps;
        for (const Level& level : group)
            sweeps.push_back(std::make_unique<LevelSweep>(scan_, frame_, marker_, level.value, level.label));
        log.level(group[0].label);
        RowRing ring(grid_, scan_.columns, scan_.rows, geometry_.null, marker_);
        for (const int32_t J : scan_.strip_rows()) {
            ring.load(J);
            for (auto& sweep : sweeps) sweep->sweep_row(J, ring);
            drain(*sweeps.front());
            while (sweeps.size() > 1 && waiting_bytes(sweeps) > waiting_budget) sweeps.pop_back();
        }
        for (std::size_t k = 0; k < sweeps.size(); ++k) {
            sweeps[k]->finish();
            if (k > 0) log.level(group[k].label);
            drain(*sweeps[k], 0);
            sweeps[k].reset();
        }
        return sweeps.size();
    }

    void drain(LevelSweep& sweep, std::size_t above = drain_size) {
        RecordBytes& bytes = sweep.output();
        if (bytes.size() < above || bytes.size() == 0) return;
        out_.write(bytes.bytes());
        bytes.clear();
    }

    static std::size_t waiting_bytes(const std::vector<std::unique_ptr<LevelSweep>>& sweeps) {
        std::size_t n = 0;
        for (const auto& s : sweeps) n += s->bytes();
        return n;
    }

    platform::Handle grid_;
    ContourGrid geometry_;
    const GridScan& scan_;
    platform::BufferedWriter& out_;
    float marker_;
    MapFrame frame_{};
};

}  // namespace

void CONTGRID(std::string_view grid_name, const ContourGrid& grid, std::string_view contour_name, int32_t level_count,
              std::span<const float> levels) {
    require(!grid_name.empty() && grid_name.front() != '\0');
    require(!platform::same_file(grid_name, contour_name));
    platform::File contour = platform::File::create_or_fail(contour_name);
    {
        RecordBytes start;
        put_file_start(start, grid.view);
        contour.write_all(0, start.bytes());
    }
    platform::File file = platform::File::open_or_fail(grid_name);
    if (grid.columns > 0 && grid.rows > 0) {
        const int64_t needed = reading::native_row_offset(static_cast<int64_t>(grid.rows) + 1, grid.columns);
        require(file.size() >= needed);
    }
    const GridScan scan = GRDPTR(file.handle(), grid.columns, grid.rows, grid.null, table_capacity);
    const ProgressLog log(level_count);
    const std::vector<Level> traced = levels_to_trace(levels, scan);

    platform::BufferedWriter out(contour.handle(), static_cast<int64_t>(file_start_size));
    Contouring(file.handle(), grid, scan, out).run(traced, log);
    RecordBytes end;
    put_file_end(end);
    out.write(end.bytes());
    out.finish();
    require(contour.close());
}

}  // namespace zoradid::contour
