// Entry points of grid reading.
#include <cstring>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "reading/vulcan_decoder.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

extern "C" {

double ZORADID_CALL DECODE_VULCAN_BINARY(const char* BVAL, int32_t BVAL_length, const int32_t* IORD) {
    (void)BVAL_length;  // always the first eight bytes
    std::array<std::byte, 8> bytes{};
    std::memcpy(bytes.data(), BVAL, bytes.size());
    return reading::DECODE_VULCAN_BINARY(bytes, *IORD);
}

}  // extern "C"
