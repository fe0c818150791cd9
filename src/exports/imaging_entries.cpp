// Entry points of grid analysis and imaging: each converts its arguments and calls the core.
#include <cstdint>
#include <span>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "imaging/bmp/bmp_file.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

extern "C" {}  // extern "C"
