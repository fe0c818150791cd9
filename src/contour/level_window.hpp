// The level window and the strip state. Window row k (1..4) of cell row J holds grid row
// J - 2 + k: the row above the cell row, its top and bottom node rows, the row below. Its
// values are the nodes minus the level (a difference of exactly 0 becomes the tolerance),
// and null places hold the null marker until an extrapolated value is filled in.
//
// The grid rows themselves are held once for all levels of a pass (RowRing); each level
// keeps only what differs between levels: its filled values, which move with their rows as
// the window moves down and vanish when a row is read afresh, and its crossing state.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.hpp"

namespace zoradid::contour {

// Grid rows J - 1 .. J + 2 as stored, with a null pad column on either side; rows outside
// the grid are null throughout. Null and non-finite nodes hold the null marker.
class RowRing {
public:
    RowRing(platform::Handle grid, int32_t columns, int32_t rows, float null, float marker);
    // Makes grid rows J - 1 .. J + 2 available; throws Failure{-1} when a row cannot be read.
    void load(int32_t J);
    // Window row k (1..4) of cell row J, as loaded; index 0 .. columns + 1.
    const float* row(int32_t J, int k) const;

private:
    platform::Handle grid_;
    int32_t columns_, rows_;
    float null_, marker_;
    std::size_t stride_;
    std::vector<float> storage_;  // four rows, then the null row
    std::array<int32_t, 4> held_{0, 0, 0, 0};
    std::vector<float> read_buffer_;
};

// Values filled into the null places of one window row, with the columns that were written.
class FillLayer {
public:
    FillLayer(std::size_t size, float marker) : values_(size, marker), marker_(marker) {}
    float* data() { return values_.data(); }
    void set(int32_t column, float value) {
        values_[static_cast<std::size_t>(column)] = value;
        written_.push_back(column);
    }
    void clear() {
        for (const int32_t c : written_) values_[static_cast<std::size_t>(c)] = marker_;
        written_.clear();
    }
    std::size_t bytes() const { return values_.capacity() * sizeof(float) + written_.capacity() * sizeof(int32_t); }

private:
    std::vector<float> values_;
    std::vector<int32_t> written_;
    float marker_;
};

// One level's view of the window.
class LevelWindow {
public:
    LevelWindow(int32_t columns, float level, float tolerance, float marker);

    // Window value of node column c (0 .. columns + 1) in window row k (1..4).
    float at(int k, int32_t c) const {
        const float raw = raw_[k][c];
        if (raw == marker_) return fill_[k][c];
        const float d = raw - level_;
        return d == 0.0f ? tolerance_ : d;
    }
    // Stores `value` at a null place of row k that holds no filled value yet.
    void fill(int k, int32_t c, double value) {
        if (raw_[k][c] == marker_ && fill_[k][c] == marker_) layers_[slot_[k]].set(c, static_cast<float>(value));
    }
    // Moves the window down by d cell rows: rows still covered keep their filled values.
    void advance(int32_t d);
    void attach(const RowRing& ring, int32_t J) {
        for (int k = 1; k <= 4; ++k) raw_[k] = ring.row(J, k);
    }
    float level() const { return level_; }
    float tolerance() const { return tolerance_; }
    std::size_t bytes() const;

private:
    void point_fills() {
        for (int k = 1; k <= 4; ++k) fill_[k] = layers_[slot_[k]].data();
    }
    float level_, tolerance_, marker_;
    std::array<const float*, 5> raw_{};
    std::array<float*, 5> fill_{};
    std::array<int, 5> slot_{0, 0, 1, 2, 3};
    std::vector<FillLayer> layers_;
};

// The two grid lines of the cell row.
inline constexpr int top_line = 1, bottom_line = 2;

// What a grid line holds at a cell column (NVAL).
enum CrossingState : int8_t {
    untraced = 0,  // no trace has passed there
    placed = 1,    // a trace placed the crossing; the piece that meets it there takes its position
    traced = -1,   // a trace passed there: none starts there
};

// Crossing state of the two grid lines of the cell row, per cell column: NVAL and XVAL.
class CrossingLines {
public:
    explicit CrossingLines(int32_t columns);
    int8_t state(int line, int32_t c) const { return lines_[index_[line]].state[static_cast<std::size_t>(c)]; }
    float position(int line, int32_t c) const { return lines_[index_[line]].position[static_cast<std::size_t>(c)]; }
    void set(int line, int32_t c, int8_t state, float position) {
        Line& l = lines_[index_[line]];
        l.state[static_cast<std::size_t>(c)] = state;
        l.position[static_cast<std::size_t>(c)] = position;
        l.written.push_back(c);
    }
    void set_state(int line, int32_t c, int8_t state) {
        Line& l = lines_[index_[line]];
        l.state[static_cast<std::size_t>(c)] = state;
        l.written.push_back(c);
    }
    // One cell row down: the bottom line becomes the top line; the new bottom line is clear.
    void shift();
    void clear();
    std::size_t bytes() const;

private:
    struct Line {
        std::vector<int8_t> state;
        std::vector<float> position;
        std::vector<int32_t> written;
        void clear();
    };
    std::array<Line, 2> lines_;
    std::array<int, 3> index_{0, 0, 1};
};

}  // namespace zoradid::contour
