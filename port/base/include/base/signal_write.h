// Output for signal handlers: whole lines through write(2), numbers
// formatted by hand (no stdio, no locks, no allocation).
#pragma once
#include <cstddef>
#include <cstdint>

struct SigLine {
  char text[320];
  size_t n = 0;

  SigLine &Str(const char *s) {
    while (s && *s && n < sizeof text) text[n++] = *s++;
    return *this;
  }
  // Lower-case hexadecimal, at least `digits` wide (zero-padded).
  SigLine &Hex(uint64_t v, int digits = 1) {
    char tmp[16];
    int k = 0;
    do {
      tmp[k++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v && k < 16);
    while (k < digits && k < 16) tmp[k++] = '0';
    while (k > 0 && n < sizeof text) text[n++] = tmp[--k];
    return *this;
  }
  // Decimal, left-justified in `width` characters.
  SigLine &Dec(int64_t v, int width = 0) {
    char tmp[24];
    int k = 0;
    uint64_t u = v < 0 ? 0 - (uint64_t)v : (uint64_t)v;
    do {
      tmp[k++] = (char)('0' + u % 10);
      u /= 10;
    } while (u);
    int len = k + (v < 0);
    if (v < 0 && n < sizeof text) text[n++] = '-';
    while (k > 0 && n < sizeof text) text[n++] = tmp[--k];
    for (; len < width && n < sizeof text; len++) text[n++] = ' ';
    return *this;
  }
  // Writes the line to standard error and empties it.
  void Flush();
};
