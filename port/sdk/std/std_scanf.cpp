/*
 * Reads values from a string under a scanf-like format. STD_TVSScanf moves one pointer through the
 * format and one through the input until the format ends or something fails to match; STD_TSScanf
 * forwards its arguments to it. Numbers are stored through StoreInt, text goes straight into the
 * caller's buffer.
 */
#include "std/std_scanf.h"

#include <cstring>

#include "std/std_sjis.h"

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// 99 lies above every base used, so one comparison with the base ends a number.
static int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Stores v in 8, 16, 64 or 32 bits by the length (-2 hh, -1 h, 2 ll, else 32).
static void StoreInt(void *p, int len, u64 v) {
  if (len == -2) *(u8 *)p = (u8)v;
  else if (len == -1) *(u16 *)p = (u16)v;
  else if (len == 2) *(u64 *)p = v;
  else *(u32 *)p = (u32)v;
}

int STD_TVSScanf(const char *src, const char *fmt, va_list args) {
  const char *s = src, *f = fmt;
  int assigned = 0;
  bool converted = false;
  while (*f) {
    if (IsBlank(*f)) {
      while (IsBlank(*f)) ++f;
      while (IsBlank(*s)) ++s;
      continue;
    }
    if (*f != '%') {
      if (STD_IsSjisLeadByte((u8)*f) && f[1]) {
        // The second byte is compared only if the first matched, which keeps the read within the
        // input's terminator.
        if (f[0] != s[0] || f[1] != s[1]) break;
        f += 2;
        s += 2;
      } else {
        if (*f != *s) break;
        ++f;
        ++s;
      }
      continue;
    }
    ++f;
    if (*f == '%') {
      if (*s != '%') break;
      ++f;
      ++s;
      continue;
    }
    bool suppress = *f == '*';
    if (suppress) ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    int len = 0;
    if (*f == 'h') {
      len = f[1] == 'h' ? -2 : -1;
      f += len == -2 ? 2 : 1;
    } else if (*f == 'l') {
      len = f[1] == 'l' ? 2 : 0;
      f += len == 2 ? 2 : 1;
    }
    char conv = *f++;
    // 0 means not a number, -1 lets the input's prefix decide.
    int base = 0;
    switch (conv) {
    case 'd':
    case 'u': base = 10; break;
    case 'o': base = 8; break;
    case 'x':
    case 'X':
    case 'p': base = 16; break;
    case 'i': base = -1; break;  // from the text
    default: break;
    }
    if (base != 0) {
      while (IsBlank(*s)) ++s;
      // Takes a whole run of signs; one '-' anywhere in it negates, so "+-9" is -9.
      bool neg = false;
      while (*s == '+' || *s == '-') neg |= *s++ == '-';
      bool hexPrefix = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
      if (base == -1) base = hexPrefix ? 16 : s[0] == '0' ? 8 : 10;
      if (base == 16 && hexPrefix) s += 2;
      u64 v = 0;
      int digits = 0;
      // The width counts digits alone, not signs or a 0x prefix.
      while ((width == 0 || digits < width) && DigitValue(*s) < base) {
        v = v * (u64)base + (u64)DigitValue(*s++);
        ++digits;
      }
      // Blanks and signs stay consumed, so "   " under %d ends at the terminator and returns -1.
      if (digits == 0) break;
      if (neg) v = 0 - v;
      if (!suppress) {
        StoreInt(va_arg(args, void *), len, v);
        ++assigned;
      }
      converted = true;
      continue;
    }
    if (conv == 's' || conv == 'c' || conv == '[') {
      bool set[256] = {};
      if (conv == '[') {
        bool invert = *f == '^';
        if (invert) ++f;
        const char *first = f;
        // A ']' in first place is a member. A '-' before the closing ']' or in a falling range is
        // one too: "c-a" means 'c', '-' and 'a'.
        for (; *f && (*f != ']' || f == first); ++f) {
          u8 a = (u8)*f;
          if (f[1] == '-' && f[2] && f[2] != ']' && (u8)f[2] >= a) {
            // An int counter, because a u8 would wrap at 0xFF and never end the loop.
            for (int c = a; c <= (u8)f[2]; ++c) set[c] = true;
            f += 2;
          } else {
            set[a] = true;
          }
        }
        if (*f == ']') ++f;
        if (invert)
          for (bool &b : set) b = !b;
        set[0] = false;
      } else if (conv == 's') {
        while (IsBlank(*s)) ++s;
      }
      char *out = suppress ? nullptr : va_arg(args, char *);
      int limit = width ? width : conv == 'c' ? 1 : 0x7FFFFFFF;
      int n = 0;
      for (; n < limit && *s; ++n, ++s) {
        if (conv == 's' && IsBlank(*s)) break;
        if (conv == '[' && !set[(u8)*s]) break;
        if (out) out[n] = *s;
      }
      // %c gets a terminator only when the input ran short; %s and %[ get one always, so a width
      // of 5 needs 6 bytes.
      if (out && (conv != 'c' || n < limit)) out[n] = 0;
      // Counts even when nothing was read: "%s %s" on "abc" returns 2.
      if (!suppress) ++assigned;
      converted = true;
      continue;
    }
    if (conv == 'n') {
      // Stores the input offset without raising the count.
      if (!suppress) StoreInt(va_arg(args, void *), len, (u64)(s - src));
      converted = true;
      continue;
    }
    break;  // not a conversion: reading stops
  }
  return *s == 0 && !converted ? -1 : assigned;
}

int STD_TSScanf(const char *src, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = STD_TVSScanf(src, fmt, args);
  va_end(args);
  return n;
}
