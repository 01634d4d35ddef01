// The SDK's own scanner.
#pragma once
#include <cstdarg>

#include "base/qz_types.h"

extern "C" {
// Returns the number of values assigned, or -1 when reading stopped at the
// end of the input before any conversion took place. Conversions: d i o u x X
// p s c [ n, with * (no assignment), a width and the lengths hh h l ll. %s
// and %[ without a width write as far as the input goes.
int STD_TVSScanf(const char *src, const char *fmt, va_list args);
int STD_TSScanf(const char *src, const char *fmt, ...);
}
