/*
 * Keeps the grid rows around a cell row for all levels of a pass, and beside them one level's
 * filled values and crossing state. A cell row must be loaded before a window attaches to it. The
 * window then reads the ring through pointers, so loading a later cell row can change what they
 * show until it is attached again.
 */
#include "contour/level_window.hpp"

#include <algorithm>
#include <cmath>

#include "reading/native_grid.hpp"

namespace zoradid::contour {

RowRing::RowRing(platform::Handle grid, int32_t columns, int32_t rows, float null, float marker)
    : grid_(grid),
      columns_(columns),
      rows_(rows),
      null_(null),
      marker_(marker),
      stride_(static_cast<std::size_t>(columns) + 2),
      storage_(5 * stride_, marker),
      read_buffer_(static_cast<std::size_t>(columns)) {}

void RowRing::load(int32_t J) {
    const reading::NativeGridReader reader(grid_, columns_);
    for (int32_t g = std::max(J - 1, 1); g <= std::min(J + 2, rows_); ++g) {
        // Row g goes to slot g modulo 4, so four neighbouring rows never collide: moving from cell
        // row 5 to 6 keeps rows 5 to 7 and puts row 8 where row 4 was.
        const auto slot = static_cast<std::size_t>(g & 3);
        if (held_[slot] == g) continue;
        reader.read_row(g, read_buffer_);
        float* out = storage_.data() + slot * stride_;
        out[0] = marker_;
        out[columns_ + 1] = marker_;
        for (std::size_t i = 0; i < read_buffer_.size(); ++i) {
            const float v = read_buffer_[i];
            out[i + 1] = (v == null_ || !std::isfinite(v)) ? marker_ : v;
        }
        // Set last, so that a row whose read throws is not taken as held.
        held_[slot] = g;
    }
}

const float* RowRing::row(int32_t J, int k) const {
    const int32_t g = J - 2 + k;
    if (g < 1 || g > rows_) return storage_.data() + 4 * stride_;
    return storage_.data() + static_cast<std::size_t>(g & 3) * stride_;
}

LevelWindow::LevelWindow(int32_t columns, float level, float tolerance, float marker)
    : level_(level), tolerance_(tolerance), marker_(marker) {
    const auto size = static_cast<std::size_t>(columns) + 2;
    layers_.reserve(4);
    for (int i = 0; i < 4; ++i) layers_.emplace_back(size, marker);
    point_fills();
}

void LevelWindow::advance(int32_t d) {
    if (d <= 0) return;
    const int moved = d >= 4 ? 0 : 4 - d;
    std::array<int, 5> next{};
    // Slots rotate instead of values being copied. For d = 1, moved is 3: new row 1 takes old row
    // 2's slot, and new row 4 takes old row 1's slot, which is cleared below.
    for (int k = 1; k <= 4; ++k) next[k] = slot_[(k - 1 + (4 - moved)) % 4 + 1];
    // Rows k = moved + 1 .. 4 are read afresh: their filled values go.
    for (int k = moved + 1; k <= 4; ++k) layers_[next[k]].clear();
    slot_ = next;
    point_fills();
}

std::size_t LevelWindow::bytes() const {
    std::size_t n = 0;
    for (const auto& l : layers_) n += l.bytes();
    return n;
}

CrossingLines::CrossingLines(int32_t columns) {
    const auto size = static_cast<std::size_t>(columns) + 2;
    for (Line& l : lines_) {
        l.state.assign(size, untraced);
        l.position.assign(size, 0.0f);
    }
}

void CrossingLines::Line::clear() {
    // Only touched columns are reset; a column listed twice does no harm.
    for (const int32_t c : written) {
        state[static_cast<std::size_t>(c)] = untraced;
        position[static_cast<std::size_t>(c)] = 0.0f;
    }
    written.clear();
}

void CrossingLines::shift() {
    std::swap(index_[1], index_[2]);
    lines_[index_[bottom_line]].clear();
}

void CrossingLines::clear() {
    lines_[0].clear();
    lines_[1].clear();
}

std::size_t CrossingLines::bytes() const {
    std::size_t n = 0;
    for (const Line& l : lines_) n += l.state.capacity() + l.position.capacity() * 4 + l.written.capacity() * 4;
    return n;
}

}  // namespace zoradid::contour
