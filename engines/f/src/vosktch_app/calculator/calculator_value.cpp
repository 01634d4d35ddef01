// The calculator's numbers: every digit in one integer with a count of
// decimals, so that decimal fractions add and divide exactly; a result
// that does not fit the display fails its check instead of wrapping.
#include "f/calculator.h"

#include <limits>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

// 10^k for k = 0-11, from the ROM.
QZ_MACHDATA static u64 powersOfTen[12];
// Each power is stored as two 32-bit words, as 10^10 and 10^11 don't fit in one.
QZ_ASSET(QZ_GAME_CODE, "calculator_value_powersOfTen", powersOfTen, "u32*2")

namespace {

// Stands for a number that overflowed. With no decimals its 20 digits are too many for a ten-cell
// display.
constexpr u64 kTooLong = std::numeric_limits<u64>::max();

// x / 10^k and x * 10^k past the table's last power; a product that
// overflows reads as a number too long for any display.
u64 DropDigits(u64 x, u32 k) {
  // For k = 13 this divides by 10^11 and then by 10^2. Dropped digits are cut off, not rounded.
  for (; k > 11; k -= 11) x /= powersOfTen[11];
  return x / powersOfTen[k];
}

// For k = 15 this multiplies by 10^11 and then by 10^4; k = 0 returns x as it is.
u64 Scale(u64 x, u32 k) {
  for (; k; k = k > 11 ? k - 11 : 0)
    if (__builtin_mul_overflow(x, powersOfTen[k > 11 ? 11 : k], &x)) return kTooLong;
  return x;
}

// Stops one past `limit`, so limit + 1 means "too long" and not the true count. Zero counts as one
// digit.
u32 DigitCount(u64 digits, u32 limit) {
  u32 n = 1;
  while (digits >= 10 && n <= limit) digits /= 10, n++;
  return n;
}

// Counts the minus sign, and at least one digit: 0.05 is held as digits 5 with 2 decimals and
// still needs its leading 0.
u32 GetLengthLeftOfDecimal(const CalculatorValue *v) {
  const u32 count = DigitCount(v->digits, v->maxChars);
  return (count > v->decimals ? count - v->decimals : 1) + (v->negative ? 1 : 0);
}

// The point takes a place only when there are decimals: -12.5 gives 3 + 1 + 1 = 5.
u32 GetLength(const CalculatorValue *v) { return GetLengthLeftOfDecimal(v) + (v->decimals ? v->decimals + 1u : 0u); }

// Drops trailing zero decimals first, so 2.50 becomes 2.5, and then cuts decimals that don't fit.
// With maxChars 10, 3.1234567891 is 12 long, so two decimals go and 3.12345678 is left.
void Simplify(CalculatorValue *v) {
  while (v->decimals > 0 && v->digits % 10 == 0) v->digits /= 10, v->decimals--;
  const u32 length = GetLength(v);
  // A whole number that is too long is left alone; cutting its digits would change its size, and
  // CalculatorValue_CanBeDisplayed can then refuse it.
  if (v->decimals == 0 || length <= v->maxChars) return;
  const u32 excess = length - v->maxChars;
  if (v->decimals < excess) return;
  v->digits = DropDigits(v->digits, excess);
  v->decimals = (u8)(v->decimals - excess);
}

// Gives both numbers the same count of decimals, working on copies: 1.5 and 0.25 become 150 and 25
// with 2 decimals. Their digits can then be added, compared or divided as integers.
void AlignDecimalPoints(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *a2, CalculatorValue *b2) {
  *a2 = *a;
  *b2 = *b;
  // With equal decimals this picks b2 and scales it by 10^0, which changes nothing.
  CalculatorValue *fewer = a2->decimals < b2->decimals ? a2 : b2;
  const u8 decimals = a2->decimals < b2->decimals ? b2->decimals : a2->decimals;
  fewer->digits = Scale(fewer->digits, (u32)(decimals - fewer->decimals));
  fewer->decimals = decimals;
}

BOOL IsEqual(const CalculatorValue *a, const CalculatorValue *b) {
  // Zero matches zero whatever the signs.
  return a->digits == b->digits && a->decimals == b->decimals && (a->negative == b->negative || a->digits == 0);
}

// Sets everything but maxChars, which `out` must already hold, since Simplify trims to it.
void SetResult(CalculatorValue *out, u64 digits, u8 decimals, BOOL negative) {
  out->digits = digits;
  out->decimals = decimals;
  out->negative = negative ? 1 : 0;
  out->invalid = 0;
  Simplify(out);
}

CalculatorValue Flipped(const CalculatorValue *v) {
  CalculatorValue f = *v;
  f.negative = !f.negative;
  return f;
}

} // namespace

// On failure the slot holds null. maxChars is set here and kept by CalculatorValue_Clear.
BOOL CalculatorValue_New(CalculatorValue **slot, u8 maxChars) {
  auto *v = (CalculatorValue *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(CalculatorValue));
  *slot = v;
  if (!v) return FALSE;
  v->maxChars = maxChars;
  CalculatorValue_Clear(v);
  return TRUE;
}

void CalculatorValue_Free(CalculatorValue *value) {
  if (value) Heap_Free(value);
}

void CalculatorValue_Clear(CalculatorValue *value) {
  value->digits = 0;
  value->decimals = 0;
  value->negative = 0;
  value->invalid = 0;
}

// Copies the whole value, not a pointer, so the destination also takes over the source's maxChars.
void CalculatorValue_CopyPointer(CalculatorValue *destination, const CalculatorValue *source) { *destination = *source; }

// Different signs become a subtraction of two positives: 5 + -3 and -3 + 5 both turn into 5 - 3.
// Subtract then has equal signs and does not call back here. `out` may be one of the operands, as
// they are read before it is written.
void CalculatorValue_Add(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out) {
  if (a->negative != b->negative) {
    const CalculatorValue positive = Flipped(a->negative ? a : b);
    if (b->negative) CalculatorValue_Subtract(a, &positive, out);
    else CalculatorValue_Subtract(b, &positive, out);
    return;
  }
  CalculatorValue a2, b2;
  AlignDecimalPoints(a, b, &a2, &b2);
  u64 sum;
  if (__builtin_add_overflow(a2.digits, b2.digits, &sum)) sum = kTooLong;
  SetResult(out, sum, a2.decimals, a2.negative);
}

void CalculatorValue_Subtract(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out) {
  // 5 - -3 becomes 5 + 3, and Add then sees equal signs.
  if (a->negative != b->negative) {
    const CalculatorValue flipped = Flipped(b);
    CalculatorValue_Add(a, &flipped, out);
    return;
  }
  // Handled apart so that 5 - 5 gives a plain 0; the sign rule below would mark it negative.
  if (IsEqual(a, b)) {
    CalculatorValue_Clear(out);
    return;
  }
  CalculatorValue a2, b2;
  AlignDecimalPoints(a, b, &a2, &b2);
  // For 3 - 5 this is false, the magnitude is 2 and the result negative; for -5 - -3 it is true,
  // and the result is again -2.
  const BOOL aLarger = a2.digits > b2.digits;
  const u64 magnitude = aLarger ? a2.digits - b2.digits : b2.digits - a2.digits;
  // Same signs: a - b is negative when |a| < |b| for positives, |a| > |b| for negatives.
  const BOOL negative = a2.negative ? aLarger : !aLarger;
  SetResult(out, magnitude, a2.decimals, negative);
}

void CalculatorValue_Multiply(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out) {
  u64 product;
  // Decimals add up: 1.5 * 0.25 is 15 * 25 = 375 with 3 decimals, or 0.375.
  u32 decimals = (u32)a->decimals + b->decimals;
  // The decimals go to 0 as well, or Simplify could trim the overflowed number into one that fits.
  if (__builtin_mul_overflow(a->digits, b->digits, &product)) product = kTooLong, decimals = 0;
  SetResult(out, product, (u8)decimals, a->negative != b->negative);
}

void CalculatorValue_Divide(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out) {
  // Only the flag is set; the digits in `out` keep their old value and must not be read as a
  // result.
  if (b->digits == 0) {
    out->invalid = 1;
    return;
  }
  CalculatorValue a2, b2;
  // With equal decimals the scales cancel, so dividing the integers gives the true whole part.
  AlignDecimalPoints(a, b, &a2, &b2);
  out->negative = a2.negative != b2.negative;
  out->invalid = 0;
  out->digits = a2.digits / b2.digits;
  out->decimals = 0;
  // The remainder stays below the divisor, so ten times it fits in 128 bits.
  unsigned __int128 remainder = a2.digits % b2.digits;
  // Long division, one decimal a turn, until it comes out even or the display is full. 1 / 8 goes
  // through remainders 1, 2, 4 and 0 and gives 125 with 3 decimals; 1 / 3 with maxChars 10 stops
  // at 0.33333333.
  while (remainder != 0 && GetLengthLeftOfDecimal(out) + out->decimals + 1u < out->maxChars) {
    remainder *= 10;
    u64 next;
    if (__builtin_mul_overflow(out->digits, (u64)10, &next)) break;
    out->digits = next + (u64)(remainder / b2.digits);
    out->decimals++;
    remainder %= b2.digits;
  }
  Simplify(out);
}

BOOL CalculatorValue_AppendDigit(CalculatorValue *value, u32 digit) {
  if (GetLength(value) >= value->maxChars) return FALSE;
  // A value that already has decimals is left unchanged, yet TRUE is returned. A leading 0
  // disappears by itself: 0 * 10 + 5 is 5.
  if (value->decimals == 0) value->digits = value->digits * 10 + digit;
  return TRUE;
}

BOOL CalculatorValue_AppendDecimalDigit(CalculatorValue *value, u32 digit) {
  const u32 length = GetLength(value);
  if (length >= value->maxChars) return FALSE;
  // The first decimal brings the point with it and so needs two free places.
  if (value->decimals == 0 && length == value->maxChars - 1u) return FALSE;
  value->digits = value->digits * 10 + digit;
  value->decimals++;
  return TRUE;
}

BOOL CalculatorValue_CanBeDisplayed(const CalculatorValue *value, u32 width) {
  return !value->invalid && GetLength(value) <= width;
}

// `symbols` needs room for CALCULATOR_MAX_CHARS + 1 entries. On FALSE nothing has been written to
// it.
BOOL CalculatorValue_GetDisplaySymbols(const CalculatorValue *value, u8 *symbols) {
  if (value->invalid) return FALSE;
  u32 at = 0;
  // Keeps the zeros typed after the point, so 0.00 shows in full, and shows no sign.
  if (value->digits == 0) {
    symbols[at++] = 0;
    if (value->decimals) {
      symbols[at++] = CALCULATOR_SYMBOL_POINT;
      for (u32 k = 0; k < value->decimals && at < CALCULATOR_MAX_CHARS; k++) symbols[at++] = 0;
    }
    symbols[at] = CALCULATOR_SYMBOL_END;
    return TRUE;
  }
  const s32 count = (s32)DigitCount(value->digits, 20);
  // Negative when there are digits before the point; otherwise the number of zeros between the
  // point and the first digit. 12.5 gives 1 - 3 = -2 and four characters; 0.05 gives 2 - 1 = 1,
  // also four.
  const s32 n = (s32)value->decimals - count;
  const s32 chars = n < 0 ? count + (value->decimals ? 1 : 0) : value->decimals + 2;
  const u32 sign = value->negative ? 1u : 0u;
  if ((u32)chars + sign > value->maxChars || (u32)chars + sign > CALCULATOR_MAX_CHARS) return FALSE;
  if (sign) symbols[at++] = CALCULATOR_SYMBOL_MINUS;
  // The digits from the most significant, then the point where it falls.
  u8 digits[20];
  u64 rest = value->digits;
  for (s32 k = count - 1; k >= 0; k--) digits[k] = (u8)(rest % 10), rest /= 10;
  s32 next = 0;
  if (n < 0) {
    for (; next < count - value->decimals; next++) symbols[at++] = digits[next];
    if (value->decimals) symbols[at++] = CALCULATOR_SYMBOL_POINT;
  } else {
    symbols[at++] = 0;
    symbols[at++] = CALCULATOR_SYMBOL_POINT;
    for (s32 k = 0; k < n; k++) symbols[at++] = 0;
  }
  while (next < count && at < (u32)chars + sign) symbols[at++] = digits[next++];
  symbols[at] = CALCULATOR_SYMBOL_END;
  return TRUE;
}

// Cuts towards zero, so -2.9 gives -2, and holds larger numbers at 0x7FFFFFFF or its negative.
s32 CalculatorValue_GetSignedInt(const CalculatorValue *value) {
  const u64 whole = DropDigits(value->digits, value->decimals);
  const s32 n = whole > 0x7FFFFFFF ? 0x7FFFFFFF : (s32)whole;
  return value->negative ? -n : n;
}

} // namespace QZ_NS
