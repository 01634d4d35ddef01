// Zero-terminated byte strings.
#pragma once
#include "base/qz_types.h"

extern "C" {
int STD_GetStringLength(const char *s);
// Copies src with its terminator; returns dst.
char *STD_CopyString(char *dst, const char *src);
// Copies at most size - 1 characters (the terminator among them); when the
// limit stopped it, a terminator follows. Returns the length of src.
int STD_CopyLString(char *dst, const char *src, int size);
// Writes exactly size - 1 bytes (src, then zeros) and a terminator at
// size - 1. Returns the length of src.
int STD_CopyLStringZeroFill(char *dst, const char *src, int size);
// Appends src at dst's terminator; returns dst.
char *STD_ConcatenateString(char *dst, const char *src);
// The first occurrence of pattern, or null. An empty pattern is found at the
// start of a non-empty string; an empty string gives null.
char *STD_SearchString(const char *s, const char *pattern);
// 0 when equal, else the difference of the first differing characters as
// signed bytes.
int STD_CompareString(const char *a, const char *b);
// Exactly n bytes, terminators included; the difference as unsigned bytes.
int STD_CompareNString(const char *a, const char *b, int n);
// Compares while n lasts and b has not ended; at a difference returns it
// (unsigned bytes), else the byte of a where it stopped (0 when a ends there
// too).
int STD_CompareLString(const char *a, const char *b, int n);
}
