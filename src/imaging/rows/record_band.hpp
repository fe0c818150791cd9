// Fixed-length records of a file read a band of them at a time, so that a pass over the rows
// of a grid or a derivative file costs one read per band rather than per row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::imaging {

inline constexpr std::size_t record_band_bytes = std::size_t{1} << 18;  // bytes read at once by default, at most

// `records` records of `record_values` values of T, record 1 at byte `start`. A record outside
// the band is read with its neighbours in the direction of travel: the records after it when
// the passes go forwards, those before it when they go backwards. Throws -1 when the file
// does not hold a band it needs.
template <class T>
class RecordBand {
public:
    RecordBand(platform::Handle handle, int64_t start, std::size_t record_values, int32_t records,
               std::size_t band_bytes = record_band_bytes)
        : handle_(handle),
          start_(start),
          record_values_(record_values),
          records_(records),
          band_records_(static_cast<int32_t>(
              std::clamp<std::size_t>(band_bytes / std::max<std::size_t>(record_values * sizeof(T), 1), 1,
                                      static_cast<std::size_t>(std::max(records, 1))))),
          band_(static_cast<std::size_t>(band_records_) * record_values) {}

    // The values of record `record` (1..records).
    std::span<const T> record(int32_t record) {
        require(record >= 1 && record <= records_);
        if (record < first_ || record > last_) load(record);
        const auto at = static_cast<std::size_t>(record - first_) * record_values_;
        return std::span<const T>(band_).subspan(at, record_values_);
    }

private:
    void load(int32_t record) {
        const bool backwards = record < first_;
        first_ = backwards ? std::max(1, record - band_records_ + 1) : record;
        last_ =
            backwards ? record : static_cast<int32_t>(std::min<int64_t>(records_, int64_t{record} + band_records_ - 1));
        const auto values = std::span<T>(band_).first(static_cast<std::size_t>(last_ - first_ + 1) * record_values_);
        const auto bytes = std::as_writable_bytes(values);
        const int64_t offset = start_ + int64_t{first_ - 1} * static_cast<int64_t>(record_values_ * sizeof(T));
        require(handle_.read_at(offset, bytes) == static_cast<int64_t>(bytes.size()));
    }

    platform::Handle handle_;
    int64_t start_;
    std::size_t record_values_;
    int32_t records_;
    int32_t band_records_;
    int32_t first_ = 1;  // records held: first_..last_ (none at first)
    int32_t last_ = 0;
    std::vector<T> band_;
};

}  // namespace zoradid::imaging
