// Integer division by zero as on the handheld: the quotient is the dividend,
// the remainder 0, and the program goes on.
#pragma once
#include "base/qz_types.h"

// Decodes the instruction at `code`: its length when it is an unsigned or
// signed integer division with a register or memory operand (the operand
// size in bytes goes to *operandSize), else 0.
int PORT_DivDecode(const u8 *code, int *operandSize);

// Gives a faulting division in the signal context `ucontext` its result
// and skips it; false when the instruction is not a division.
bool DivHandler(void *ucontext);

// Installs the arithmetic-fault handler (on the alternate signal stack);
// faults that are not divisions go on to the crash report.
void DivInit(void);

extern "C" {
// Low 32 bits quotient, high 32 bits remainder; a zero divisor (and
// INT_MIN / -1) gives the dividend and 0.
u64 _s32_div_f(s32 dividend, s32 divisor);
u64 _u32_div_f(u32 dividend, u32 divisor);
}
