// The watch's calculator app: exact decimal numbers of up to ten
// characters, four operations chained left to right, a repeating equals
// key and an error display.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/vosktch.h"

namespace QZ_NS {

// Keeps numbers as integer digits with a separate decimal count and sign, and runs a keypad
// calculator over them. The calculator holds the record of key, operator and operands by value,
// while the drawing side has only a const pointer to such a record, so it reads the numbers
// without owning them. Arithmetic leaves its inputs const and writes into a value the caller
// supplies.
struct VosktchSystem;

enum : u32 {
  CALCULATOR_MAX_CHARS = 10,
  CALCULATOR_KEY_COUNT = 17,
  CALCULATOR_KEY_POINT = 10,
  CALCULATOR_KEY_MINUS = 11,
  CALCULATOR_KEY_PLUS = 12,
  CALCULATOR_KEY_TIMES = 13,
  CALCULATOR_KEY_DIVIDE = 14,
  CALCULATOR_KEY_EQUALS = 15,
  CALCULATOR_KEY_CLEAR = 16,
  // Equal to the key count, one past the last key, so it must be ruled out before indexing a
  // per-key array such as savedKeyTiles.
  CALCULATOR_NO_KEY = 17,
  CALCULATOR_LAYER = 6,
  // display symbols
  CALCULATOR_SYMBOL_POINT = 10,
  CALCULATOR_SYMBOL_MINUS = 11,
  // Keys and symbols agree only on 10 and 11: 12 is plus as a key but the error sign here.
  CALCULATOR_SYMBOL_ERROR = 12,
  CALCULATOR_SYMBOL_END = 13,
  CALCULATOR_KEY_TILES = 32,
};

struct CalculatorValue {
  // Ten digits overflow 32 bits: 9999999999 is above 4294967295.
  u64 digits;
  u8 decimals;
  u8 negative;
  u8 maxChars;
  u8 invalid;
};

BOOL CalculatorValue_New(CalculatorValue **slot, u8 maxChars);
void CalculatorValue_Free(CalculatorValue *value);
void CalculatorValue_Clear(CalculatorValue *value);
void CalculatorValue_CopyPointer(CalculatorValue *destination, const CalculatorValue *source);
void CalculatorValue_Add(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out);
void CalculatorValue_Subtract(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out);
void CalculatorValue_Multiply(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out);
void CalculatorValue_Divide(const CalculatorValue *a, const CalculatorValue *b, CalculatorValue *out);
BOOL CalculatorValue_AppendDigit(CalculatorValue *value, u32 digit);
BOOL CalculatorValue_AppendDecimalDigit(CalculatorValue *value, u32 digit);
BOOL CalculatorValue_CanBeDisplayed(const CalculatorValue *value, u32 width);
// Takes no buffer length, so the caller must bring enough room; the graphics' own buffer has 11
// bytes, one more than a full display.
BOOL CalculatorValue_GetDisplaySymbols(const CalculatorValue *value, u8 *symbols);
s32 CalculatorValue_GetSignedInt(const CalculatorValue *value);

// What the graphics tasks read, from `pressedKey` on.
struct CalculatorShown {
  u16 pressedKey;
  u16 op;
  CalculatorValue *operand1;
  CalculatorValue *operand2;
  CalculatorValue *result;
};

struct CalculatorGraphics {
  const CalculatorShown *constData;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  u8 symbols[CALCULATOR_MAX_CHARS + 1];
  u16 savedKeyTiles[CALCULATOR_KEY_COUNT][CALCULATOR_KEY_TILES];
};

struct Calculator {
  u8 state;
  u8 subState;
  u8 nextState;
  u8 exitRequested;
  u8 decimalMode;
  u16 key;
  s32 displayTask;
  VosktchButtonManager *buttonManager;
  VosktchSystem *system;
  CalculatorGraphics *graphics;
  CalculatorShown shown;
};

BOOL CalculatorGraphics_New(CalculatorGraphics **slot, const CalculatorShown *constData, BgConfig *bgConfig);
void CalculatorGraphics_Free(CalculatorGraphics *graphics);
void CalculatorGraphics_StartTask(CalculatorGraphics *graphics, u32 id);
BOOL CalculatorGraphics_TaskIsNotActive(CalculatorGraphics *graphics, u32 id);
BOOL CalculatorGraphics_NoActiveTasks(CalculatorGraphics *graphics);

} // namespace QZ_NS
