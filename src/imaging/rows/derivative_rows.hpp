// The records of a derivative file read directly, a band at a time: record k holds the x
// and then the y slope codes of stored grid row k.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/rows/record_band.hpp"
#include "platform/file.hpp"

namespace zoradid::imaging {

class DerivativeRows {
public:
    // The file's records start after its 512-byte header when it begins with the 32-bit values
    // 2 and 0, else at byte 0; a file of the header alone reads as codes 0. Throws -1 when the
    // file cannot be read or does not hold a record asked for.
    DerivativeRows(platform::Handle handle, int32_t columns, int32_t rows);

    // The `columns` x codes, then the `columns` y codes, of record `row` (1..rows).
    std::span<const int16_t> record(int32_t row);

private:
    std::optional<RecordBand<int16_t>> band_;  // none for a file of the header alone
    std::vector<int16_t> zeros_;
};

}  // namespace zoradid::imaging
