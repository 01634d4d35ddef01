// The SDK's own formatter (not the host runtime's): the console's exact
// output for the engines' request texts and file names.
#pragma once
#include <cstdarg>
#include <cstddef>

#include "base/qz_types.h"

extern "C" {
// Write at most size bytes, terminator included; return the length of the
// complete text whether or not it fitted. Conversions: d i u o x X p c s n %,
// flags space - 0 (and + right after a space), width and precision as digits
// or *, lengths hh h l ll. Anything else is copied as text.
int STD_TVSNPrintf(char *dst, size_t size, const char *fmt, va_list args);
int STD_TSNPrintf(char *dst, size_t size, const char *fmt, ...);
// The same with the size 0x7FFFFFFF.
int STD_TVSPrintf(char *dst, const char *fmt, va_list args);
int STD_TSPrintf(char *dst, const char *fmt, ...);
}
