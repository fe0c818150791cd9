#include "reading/vulcan_decoder.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace zoradid::reading {

double DECODE_VULCAN_BINARY(std::span<const std::byte, 8> bytes, int32_t order) {
    // Placing the bytes in machine order and reinterpreting them is exact for every pattern.
    std::array<std::byte, 8> machine{};
    std::copy(bytes.begin(), bytes.end(), machine.begin());
    const bool stored_big = order == most_significant_first;
    const bool machine_big = std::endian::native == std::endian::big;
    if (stored_big != machine_big) std::reverse(machine.begin(), machine.end());
    return std::bit_cast<double>(machine);
}

}  // namespace zoradid::reading
