// The libFuzzer program of one harness.
#include "fuzz/harnesses/harnesses.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return zoradid::fuzzing::arguments(data, size);
}
