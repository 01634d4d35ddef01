/*
 * Formats text in the printf manner into a bounded buffer. STD_TVSNPrintf parses the format and
 * takes the arguments in format order; the other entry points forward to it. Numbers go through
 * Number, characters and strings through Padded, and both write to one Out, whose position keeps
 * counting after the buffer is full, so the result is the length of the complete text. What does
 * not parse as a conversion is copied as it stands.
 */
#include "std/std_printf.h"

#include "std/std_sjis.h"

namespace {

// Stores while room is left; the position always advances, so it ends as the
// length of the complete text.
struct Out {
  char *dst;
  // Counts the terminator's byte too, so text may fill the last byte; STD_TVSNPrintf overwrites it
  // at the end.
  size_t left;
  size_t pos = 0;
  void Put(char c) {
    if (left) {
      dst[pos] = c;
      --left;
    }
    ++pos;
  }
  // A negative n writes nothing, so callers pass width differences unclamped.
  void Repeat(char c, int n) {
    for (; n > 0; --n) Put(c);
  }
  void Text(const char *s, const char *end) {
    while (s < end) Put(*s++);
  }
};

struct Spec {
  bool space = false, plus = false, left = false, zero = false;
  int width = 0;
  int prec = -1;  // none
  int len = 0;    // -2 hh, -1 h, 0 plain and l, 2 ll
};

// Sign or prefix, zeros, digits and padding of one number.
static void Number(Out &o, const Spec &sp, u64 mag, bool neg, bool isSigned, int base, bool upper, const char *prefix) {
  // Enough for the longest case, a 64-bit value in octal, which takes 22 digits.
  char digits[24];
  int n = 0;
  const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Lowest digit first, printed in reverse below. Zero gives no digits: the default precision of 1
  // supplies its '0', and "%.0d" prints nothing.
  for (u64 v = mag; v; v /= base) digits[n++] = set[v % base];
  int prec = sp.prec < 0 ? 1 : sp.prec;
  char sign = 0;
  if (isSigned) {
    if (neg) sign = '-';
    else if (mag != 0 || prec != 0) sign = sp.plus ? '+' : sp.space ? ' ' : 0;
  }
  int lead = sign ? 1 : prefix ? 2 : 0;
  int zeros = prec - n;
  // A precision switches the zero flag off. "%05d" of -42 has n 2 and lead 1, so zeros becomes 2:
  // "-0042". "%08.3d" of 7 pads with spaces: "     007".
  bool zeroFlag = sp.zero && !sp.left && sp.prec < 0;
  if (zeroFlag && sp.width - n - lead > zeros) zeros = sp.width - n - lead;
  if (zeros < 0) zeros = 0;
  int spaces = sp.width - zeros - lead - n;
  if (!sp.left) o.Repeat(' ', spaces);
  if (sign) o.Put(sign);
  if (prefix) o.Text(prefix, prefix + 2);
  o.Repeat('0', zeros);
  while (n) o.Put(digits[--n]);
  if (sp.left) o.Repeat(' ', spaces);
}

// A character or string padded to the width.
static void Padded(Out &o, const Spec &sp, const char *s, int n) {
  int pad = sp.width - n;
  if (!sp.left) o.Repeat(sp.zero ? '0' : ' ', pad);
  o.Text(s, s + n);
  if (sp.left) o.Repeat(' ', pad);
}

}  // namespace

int STD_TVSNPrintf(char *dst, size_t size, const char *fmt, va_list args) {
  Out o{dst, size};
  const char *f = fmt;
  while (*f) {
    if (*f != '%') {
      // A trail byte is never taken for '%'.
      if (STD_IsSjisLeadByte((u8)*f) && f[1]) o.Put(*f++);
      o.Put(*f++);
      continue;
    }
    // Kept so that a rejected conversion can be copied from its '%'.
    const char *start = f++;
    if (*f == '%') {
      o.Put('%');
      ++f;
      continue;
    }
    Spec sp;
    for (;; ++f) {
      if (*f == ' ') {
        sp.space = true;
        // '+' counts as a flag just here, after a space; elsewhere it ends the flags and "%+d"
        // comes out as text.
        if (f[1] == '+') {
          sp.plus = true;
          ++f;
        }
      } else if (*f == '-') {
        sp.left = true;
      } else if (*f == '0') {
        sp.zero = true;
      } else {
        break;
      }
    }
    if (*f == '*') {
      sp.width = va_arg(args, int);
      if (sp.width < 0) {
        sp.left = true;
        sp.width = -sp.width;
      }
      ++f;
    } else {
      while (*f >= '0' && *f <= '9') sp.width = sp.width * 10 + (*f++ - '0');
    }
    if (*f == '.') {
      ++f;
      if (*f == '*') {
        sp.prec = va_arg(args, int);
        if (sp.prec < 0) sp.prec = -1;
        ++f;
      } else {
        sp.prec = 0;
        while (*f >= '0' && *f <= '9') sp.prec = sp.prec * 10 + (*f++ - '0');
      }
    }
    if (*f == 'h') {
      sp.len = f[1] == 'h' ? -2 : -1;
      f += sp.len == -2 ? 2 : 1;
    } else if (*f == 'l') {
      sp.len = f[1] == 'l' ? 2 : 0;
      f += sp.len == 2 ? 2 : 1;
    }
    // Must follow the width, since a negative '*' width also sets left.
    if (sp.left) sp.zero = false;
    char conv = *f;
    switch (conv) {
    case 'd':
    case 'i': {
      // Variable arguments shorter than int arrive as int, so hh and h are cut afterwards: 300
      // with hh gives 44.
      s64 v = sp.len == 2 ? va_arg(args, s64) : (s64)va_arg(args, int);
      if (sp.len == -2) v = (s8)v;
      else if (sp.len == -1) v = (s16)v;
      else if (sp.len == 0) v = (s32)v;
      // Negating as unsigned also gives the right magnitude for the lowest s64.
      Number(o, sp, v < 0 ? 0 - (u64)v : (u64)v, v < 0, true, 10, false, nullptr);
      break;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      u64 v = sp.len == 2 ? va_arg(args, u64) : (u64)va_arg(args, unsigned);
      if (sp.len == -2) v = (u8)v;
      else if (sp.len == -1) v = (u16)v;
      else if (sp.len == 0) v = (u32)v;
      int base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
      Number(o, sp, v, false, false, base, conv == 'X', nullptr);
      break;
    }
    case 'p': {
      // Prints the low 32 bits as eight digits; null gets no prefix.
      u32 v = (u32)(uintptr_t)va_arg(args, void *);
      Spec p = sp;
      p.prec = 8;
      Number(o, p, v, false, false, 16, false, v ? "0x" : nullptr);
      break;
    }
    case 'c':
      // With a precision, %c is copied as text and takes no argument.
      if (sp.prec >= 0) {
        o.Text(start, f + 1);
      } else {
        char c = (char)va_arg(args, int);
        Padded(o, sp, &c, 1);
      }
      break;
    case 's': {
      const char *s = va_arg(args, const char *);
      int n = 0;
      while ((sp.prec < 0 || n < sp.prec) && s[n]) ++n;
      Padded(o, sp, s, n);
      break;
    }
    case 'n': {
      void *p = va_arg(args, void *);
      if (sp.len == -1) *(s16 *)p = (s16)o.pos;
      else if (sp.len == 2) *(s64 *)p = (s64)o.pos;
      else if (sp.len == 0) *(int *)p = (int)o.pos;
      break;
    }
    default:
      // Not a conversion: the text so far as it stands, then go on with this
      // character (a '%' starts a new conversion).
      o.Text(start, f);
      // Skips the ++f below, so a format ending inside a conversion still stops at its terminator.
      // "%5%d" of 7 gives "%57".
      continue;
    }
    ++f;
  }
  // With size 5, "123456" is cut to "1234" and 6 is returned; size 0 leaves dst untouched.
  if (o.left) dst[o.pos] = 0;
  else if (size) dst[size - 1] = 0;
  return (int)o.pos;
}

int STD_TSNPrintf(char *dst, size_t size, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = STD_TVSNPrintf(dst, size, fmt, args);
  va_end(args);
  return n;
}

int STD_TVSPrintf(char *dst, const char *fmt, va_list args) { return STD_TVSNPrintf(dst, 0x7FFFFFFF, fmt, args); }

int STD_TSPrintf(char *dst, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = STD_TVSNPrintf(dst, 0x7FFFFFFF, fmt, args);
  va_end(args);
  return n;
}
