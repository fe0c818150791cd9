/*
 * Zoradid32: grid routines for mapping hosts.
 *
 * The one public header, plain C99. Every argument is passed by address, except the length
 * of each text argument, which follows that text at once as a 32-bit integer by value.
 * Texts are blank-padded to their length. On 32-bit Windows every routine uses the stdcall
 * convention and is exported both as NAME and as _NAME@BYTES; on Linux as NAME.
 *
 * File handles: on Windows the values that _lopen and _lcreat return; on Linux file
 * descriptors. The library never closes a handle that the caller passed.
 *
 * Descriptor: IGR is 15 32-bit integers, RGR 22 32-bit reals (22 doubles in
 * READ_GRID_HEADER only), PIXSTR 16 texts of 512 characters. Elements are numbered from 1
 * below, as hosts index them. Statuses: 0 success, negative failure.
 */
#ifndef ZORADID32_H
#define ZORADID32_H

#include <stdint.h>

#if defined(_WIN32)
#define ZORADID_CALL __stdcall
#else
#define ZORADID_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------
 * Grid reading
 * ------------------------------------------------------------------------------------- */

/*
 * DECODE_VULCAN_BINARY: the IEEE 754 binary64 value of eight stored bytes.
 *   BVAL   in  text; bytes 1..8 are the stored value, whatever BVAL_length says.
 *   IORD   in  1: the bytes are most significant first; any other value: least first.
 * Returns the value exactly, infinities and NaNs included. No status; never fails.
 */
double ZORADID_CALL DECODE_VULCAN_BINARY(const char* BVAL, int32_t BVAL_length, const int32_t* IORD);

/* -- end of grid reading -- */

/* ---------------------------------------------------------------------------------------
 * Numerical and colour primitives
 * ------------------------------------------------------------------------------------- */

/* -- end of primitives -- */

/* ---------------------------------------------------------------------------------------
 * Grid writing
 * ------------------------------------------------------------------------------------- */

/* -- end of grid writing -- */

/* ---------------------------------------------------------------------------------------
 * Grid analysis and imaging
 * ------------------------------------------------------------------------------------- */

/* -- end of imaging -- */

/* ---------------------------------------------------------------------------------------
 * Contouring
 * ------------------------------------------------------------------------------------- */

/* -- end of contouring -- */

/* ---------------------------------------------------------------------------------------
 * Model sections
 * ------------------------------------------------------------------------------------- */

/* -- end of model sections -- */

#ifdef __cplusplus
}
#endif

#endif /* ZORADID32_H */
