/* The public header compiles as strict C99 (and, with the MinGW compiler, with stdcall), and as C++. */
#include <zoradid32/zoradid32.h>

/* Calls one routine so that the unit holds a definition and the prototypes are used. */
double header_check_decode(const char bytes[8]);
double header_check_decode(const char bytes[8]) {
    const int32_t order = 1;
    return DECODE_VULCAN_BINARY(bytes, 8, &order);
}
