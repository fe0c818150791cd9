// The argument harness's pieces: the input read as a host's arguments, arrays of exactly the
// documented size, and the files every call may name.
//
// Every argument takes a selector byte: 0 gives the argument of a valid call, other values the
// arguments a hostile host passes (0, -1, the int32 limits, small values in and outside the
// lists, NaN, infinities, huge reals, raw bits). Bytes past the input's end read as 0, so an
// input of one byte is a valid call of the routine it names.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zoradid::fuzzing::calls {

// Thrown when the counts drawn ask for more array or output than a call may have.
struct Skip {};

// Total bytes of a call's arrays, and of an output sized by counts alone.
constexpr int64_t array_budget = int64_t{4} << 20;
constexpr int64_t output_budget = int64_t{4} << 20;

// The product of `factors`, a negative one counting as 0; -1 when it passes 2^62.
int64_t product(std::initializer_list<int64_t> factors);
// |v| in 64 bits.
inline int64_t magnitude(int32_t v) { return v < 0 ? -int64_t{v} : int64_t{v}; }
// Skips the call when an output of `bytes` (as -1 from product: beyond measure) is too big.
void bound_output(int64_t bytes);

class Draw {
public:
    Draw(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : uint8_t{0}; }
    int32_t raw32();
    int64_t raw64();
    // A count, index, code or switch.
    int32_t integer(int32_t valid);
    int16_t integer16(int16_t valid);
    float real(float valid);
    double real8(double valid);

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The storage of the call's arrays, kept until its properties have been checked.
std::vector<std::shared_ptr<void>>& arena();

// An array of exactly `count` elements, so that a read or write past it is seen.
template <class T>
class Array {
public:
    explicit Array(int64_t count, T fill = T{});
    Array(std::initializer_list<T> values) : Array(static_cast<int64_t>(values.size())) {
        std::size_t k = 0;
        for (const T& v : values) data_[k++] = v;
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t k) { return data_[k]; }
    const T& operator[](std::size_t k) const { return data_[k]; }

private:
    std::shared_ptr<T[]> data_;
    std::size_t size_;
};

// A text argument: exactly its length of characters.
struct Text {
    Array<char> chars;
    int32_t length() const { return static_cast<int32_t>(chars.size()); }
    char* data() { return chars.data(); }
};
Text text_of(const std::string& s);

// The files a call may name, made once in a private folder; `edit_*` are copies remade before
// every call for the routines that change their input in place.
struct Files {
    std::string folder;
    std::string grid, derivative, contours, bitmap, bitmap8, raster, missing;
    std::string edit_grid, edit_bitmap;
    std::vector<int32_t> grid_igr, raster_igr;
    std::vector<float> grid_rgr, raster_rgr;
    std::string raster_pixstr;
};
const Files& files();

// One call being decoded: its arguments, and the copies of the read-only ones.
class Call {
public:
    explicit Call(Draw& in) : in_(in) {}
    Draw& in() { return in_; }

    int32_t integer(int32_t valid) { return in_.integer(valid); }
    float real(float valid) { return in_.real(valid); }
    double real8(double valid) { return in_.real8(valid); }

    // Changes a few elements (or all, by a mode) of an array, by the input.
    template <class T>
    void patch(Array<T>& a);
    // A read-only argument: copied now, compared after the call.
    template <class T>
    const T* in(const Array<T>& a) {
        kept_.push_back({a.data(), std::string(reinterpret_cast<const char*>(a.data()), a.size() * sizeof(T))});
        return a.data();
    }
    const char* in(const Text& t) { return in(t.chars); }
    // The first read-only argument that changed, or -1.
    int changed() const;

    // Names of existing or new files, and of names that are no name.
    Text input_name(const std::string& valid);
    Text output_name(const std::string& valid, const std::string& input = {});
    // Names each followed by a carriage return, as image composition and export take them.
    Text name_list(const std::vector<std::string>& valid);
    // A handle: the valid one, or one that names no file or the wrong one.
    int32_t handle(int32_t valid, int32_t other);
    // The files the call was given to read.
    const std::set<std::string>& inputs() const { return inputs_; }
    // For a call whose selection leaves its named files unread.
    void forget_inputs() { inputs_.clear(); }
    void forget_input(const std::string& name) { inputs_.erase(name); }

private:
    Draw& in_;
    std::set<std::string> inputs_;
    std::vector<std::pair<const void*, std::string>> kept_;
};

// The routines, by the first byte of the input.
struct Routine {
    const char* name;
    void (*call)(Call&);
};
extern const std::vector<Routine> routines;

}  // namespace zoradid::fuzzing::calls
