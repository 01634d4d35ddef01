/*
 * Basic operations on zero-terminated byte strings: length, copy, append, search and compare. Only
 * the two size-limited copies bound their writes; the others rely on the caller for room.
 */
#include "std/std_string.h"

int STD_GetStringLength(const char *s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

char *STD_CopyString(char *dst, const char *src) {
  char *d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

int STD_CopyLString(char *dst, const char *src, int size) {
  int i = 0;
  for (; i < size - 1; ++i) {
    dst[i] = src[i];
    if (src[i] == 0) break;
  }
  // i reaches size - 1 only if no terminator was copied before; with size 1 this writes the
  // terminator alone.
  if (size > 0 && i == size - 1) dst[i] = 0;
  return STD_GetStringLength(src);
}

int STD_CopyLStringZeroFill(char *dst, const char *src, int size) {
  int len = STD_GetStringLength(src);
  for (int i = 0; i < size - 1; ++i) dst[i] = i < len ? src[i] : 0;
  if (size > 0) dst[size - 1] = 0;
  return len;
}

char *STD_ConcatenateString(char *dst, const char *src) {
  STD_CopyString(dst + STD_GetStringLength(dst), src);
  return dst;
}

char *STD_SearchString(const char *s, const char *pattern) {
  // Stops at the end of s before trying the pattern, so an empty s gives null even for an empty
  // pattern.
  for (const char *p = s; *p; ++p) {
    int i = 0;
    while (pattern[i] && p[i] == pattern[i]) ++i;
    if (!pattern[i]) return (char *)p;
  }
  return nullptr;
}

int STD_CompareString(const char *a, const char *b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  // Signed: 0x82 counts as -126 and sorts below 'A'.
  return (int)(s8)*a - (int)(s8)*b;
}

int STD_CompareNString(const char *a, const char *b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[i] != b[i]) return (int)(u8)a[i] - (int)(u8)b[i];
  return 0;
}

int STD_CompareLString(const char *a, const char *b, int n) {
  for (; n > 0 && *b; --n, ++a, ++b)
    if (*a != *b) return (int)(u8)*a - (int)(u8)*b;
  return (u8)*a;
}
