#include "reading/import/number_stream.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/number_syntax.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::import {
namespace {

constexpr std::size_t piece_size = std::size_t{1} << 20;

constexpr bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }
constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that doubles hold exactly.
constexpr std::array<double, 23> exact_powers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Powers of ten that floats hold exactly.
constexpr std::array<float, 11> exact_float_powers{1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A number of the form [-]digits[.digits] with at most 15 digits: the integer of its digits
// and the power of ten are both exact, so one division gives the correctly rounded value.
struct PlainDecimal {
    uint64_t digits = 0;       // all its digits, as one integer
    std::size_t fraction = 0;  // how many of them follow the point
    bool negative = false;

    // Below 2^31 the digits convert from 32 bits, which the 32-bit target does inline.
    double whole() const {
        return digits < (uint64_t{1} << 31) ? static_cast<double>(static_cast<int32_t>(digits))
                                            : static_cast<double>(digits);
    }
    double value() const {
        const double magnitude = whole() / exact_powers[fraction];
        return negative ? -magnitude : magnitude;
    }
};

// The digits from q on appended to `value`; returns where they end.
template <class Integer>
const char* add_digits(const char* q, const char* limit, Integer& value) {
    for (; q < limit && is_digit(*q); ++q) value = value * 10 + static_cast<Integer>(*q - '0');
    return q;
}

// Scans a plain decimal that starts at p (before limit): where it ends, or nullptr when none
// starts there. The digits are gathered in 32 bits, which hold nine of them: on the 32-bit
// target a 64-bit product per digit is a longer sequence. A longer number, which is rare, is
// gathered again in 64 bits.
inline const char* scan_plain_decimal(const char* p, const char* limit, PlainDecimal& d) {
    const char* q = p;
    d.negative = q < limit && *q == '-';
    if (d.negative) ++q;
    const char* const integer_start = q;
    uint32_t digits = 0;
    const char* const integer_end = add_digits(q, limit, digits);
    if (integer_end == integer_start) return nullptr;
    const char* fraction_start = integer_end;
    const char* fraction_end = integer_end;
    if (integer_end < limit && *integer_end == '.') {
        fraction_start = integer_end + 1;
        fraction_end = add_digits(fraction_start, limit, digits);
        if (fraction_end == fraction_start) return nullptr;
    }
    d.fraction = static_cast<std::size_t>(fraction_end - fraction_start);
    const auto count = static_cast<std::size_t>(integer_end - integer_start) + d.fraction;
    if (count > 15) return nullptr;
    d.digits = digits;
    if (count > 9) {
        uint64_t wide = 0;
        add_digits(integer_start, integer_end, wide);
        add_digits(fraction_start, fraction_end, wide);
        d.digits = wide;
    }
    return fraction_end;
}

// Whether a plain decimal that ended at q is a whole token held in the buffer.
inline bool ends_token(const char* q, const char* limit) {
    return q != nullptr && q < limit && (is_separator(*q) || is_line_end(*q));
}

}  // namespace

NumberStream::NumberStream(platform::File file) : file_(std::move(file)), buffer_(piece_size) {}

bool NumberStream::refill() {
    if (at_end_) return false;
    const std::size_t kept = end_ - next_;
    if (next_ > 0) std::memmove(buffer_.data(), buffer_.data() + next_, kept);
    next_ = 0;
    end_ = kept;
    const std::size_t got = file_.read_some(
        file_position_, std::as_writable_bytes(std::span(buffer_.data() + end_, buffer_.size() - end_)));
    if (got == 0) {
        at_end_ = true;
        return false;
    }
    file_position_ += static_cast<int64_t>(got);
    end_ += got;
    return true;
}

void NumberStream::consume_line_end() {
    const char ending = buffer_[next_++];
    if (ending == '\r') {
        if (next_ == end_) refill();
        if (next_ < end_ && buffer_[next_] == '\n') ++next_;
    }
    line_start_ = true;
}

bool NumberStream::next_line(std::string_view& line) {
    // The line is read past piece by piece, so no line, however long, is held whole.
    line_.clear();
    bool any = false;
    for (;;) {
        if (next_ == end_ && !refill()) {
            if (!any) return false;
            line_start_ = true;
            line = line_;
            return true;
        }
        any = true;
        const char* begin = buffer_.data() + next_;
        const char* found = std::find_if(begin, static_cast<const char*>(buffer_.data() + end_), is_line_end);
        const auto length = static_cast<std::size_t>(found - begin);
        line_.append(begin, std::min(length, header_line_prefix - line_.size()));
        next_ += length;
        if (next_ == end_) continue;
        consume_line_end();
        line = line_;
        return true;
    }
}

void NumberStream::skip_rest_of_line() {
    if (line_start_) return;
    std::string_view ignored;
    next_line(ignored);
}

NumberStream::Outcome NumberStream::next_number(double& value) {
    for (;;) {
        while (next_ < end_ && is_separator(buffer_[next_])) ++next_;
        if (next_ == end_) {
            if (!refill()) return Outcome::end_of_file;
            continue;
        }
        if (is_line_end(buffer_[next_])) {
            consume_line_end();
            continue;
        }
        break;
    }
    // Most tokens are plain decimals held whole in the buffer: convert them as they are scanned.
    {
        const char* const limit = buffer_.data() + end_;
        PlainDecimal d;
        const char* const q = scan_plain_decimal(buffer_.data() + next_, limit, d);
        if (ends_token(q, limit)) {
            value = d.value();
            next_ = static_cast<std::size_t>(q - buffer_.data());
            line_start_ = false;
            return Outcome::ok;
        }
    }
    std::size_t stop = next_;
    for (;;) {
        while (stop < end_ && !is_separator(buffer_[stop]) && !is_line_end(buffer_[stop])) ++stop;
        if (stop < end_ || at_end_) break;
        const std::size_t scanned = stop - next_;
        // A token that fills the whole buffer is no number: refused, not held by growing it.
        if (scanned == buffer_.size()) return Outcome::bad_number;
        const bool more = refill();  // moves the token to the front of the buffer
        stop = next_ + scanned;
        if (!more) break;
    }
    const std::string_view token(buffer_.data() + next_, stop - next_);
    next_ = stop;
    line_start_ = false;
    PlainDecimal d;
    if (scan_plain_decimal(token.data(), token.data() + token.size(), d) == token.data() + token.size()) {
        value = d.value();
        return Outcome::ok;
    }
    const auto number = platform::parse_real_token(token);
    if (!number) return Outcome::bad_number;
    value = (*number != *number) ? static_cast<double>(null_value) : *number;
    return Outcome::ok;
}

NumberStream::Outcome NumberStream::read_numbers(std::span<float> values) {
    std::size_t i = 0;
    while (i < values.size()) {
        // The common case, held in locals: separators, LF line ends and plain decimals that
        // end before the buffer does. Anything else goes through next_number.
        const char* p = buffer_.data() + next_;
        const char* const limit = buffer_.data() + end_;
        for (; i < values.size(); ++i) {
            while (p < limit && (is_separator(*p) || *p == '\n')) {
                if (*p == '\n') line_start_ = true;
                ++p;
            }
            PlainDecimal d;
            const char* const q = scan_plain_decimal(p, limit, d);
            if (!ends_token(q, limit)) break;
            float v;
            if (d.digits < (uint64_t{1} << 24) && d.fraction <= 10) {
                // Both operands are exact floats: a single-precision division rounds as the
                // double one followed by rounding to single precision would.
                v = static_cast<float>(static_cast<int32_t>(d.digits)) / exact_float_powers[d.fraction];
            } else {
                v = to_single(d.whole() / exact_powers[d.fraction]);
            }
            values[i] = d.negative ? -v : v;
            line_start_ = false;
            p = q;
        }
        next_ = static_cast<std::size_t>(p - buffer_.data());
        if (i == values.size()) break;
        double number = 0;
        const Outcome outcome = next_number(number);
        if (outcome != Outcome::ok) return outcome;
        values[i++] = to_single(number);
    }
    return Outcome::ok;
}

}  // namespace zoradid::reading::import
