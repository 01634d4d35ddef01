// The event variable stack. A frame runs from the slot after its mark (or
// slot 0) to the first empty slot; the stack pointer indexes its first slot.
#include "m1/btl_event_var.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"

#include "m1/assert.h"

namespace QZ_NS {

namespace {
enum : u16 { LABEL_EMPTY = 0, LABEL_FRAME_MARK = 1 };
enum : u32 { PUSH_LAST = 95, REFUSED_NONE = 0 };
} // namespace

QZ_OVLBSS(0093) static BattleEventVarStack sStack;
// Pushes refused because the stack was full: their pops pop nothing.
QZ_OVLBSS(0093) static u32 sRefusedPushes;

namespace {

// The slot a set writes: the first empty one or the one with the label.
// None (-1) when the frame reaches the stack's end.
s32 FindSetIndex(u16 label) {
  for (u32 i = sStack.stackPointer; i < BTL_EVENTVAR_SLOTS; i++)
    if (sStack.label[i] == LABEL_EMPTY || sStack.label[i] == label) return (s32)i;
  return -1;
}

s32 FindIndex(u16 label) {
  for (u32 i = sStack.stackPointer; i < BTL_EVENTVAR_SLOTS && sStack.label[i] != LABEL_EMPTY; i++)
    if (sStack.label[i] == label) return (s32)i;
  return -1;
}

void Set(u16 label, s64 value, u8 attribute, s32 lower, s32 upper) {
  // Labels 0 and 1 are the stack's own marks. A full frame refuses the set
  // rather than overwriting slot 0, which belongs to the outermost frame.
  if (label <= LABEL_FRAME_MARK) return;
  const s32 i = FindSetIndex(label);
  if (i < 0) return;
  sStack.label[i] = label;
  sStack.value[i] = value;
  sStack.lowerLimit[i] = lower;
  sStack.upperLimit[i] = upper;
  sStack.attribute[i] = attribute;
}

s64 ClampValue(s64 value, s32 lower, s32 upper) {
  if (lower == 0 && upper == 0) return value;
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

} // namespace

void BattleEventVar_Init(void) {
  std::memset(sStack.label, 0, sizeof(sStack.label));
  sStack.stackPointer = 0;
  sRefusedPushes = REFUSED_NONE;
}

void BattleEventVar_CheckReset(void) {
  if (sStack.stackPointer != 0 || sRefusedPushes != REFUSED_NONE) BattleEventVar_Init();
}

void BattleEventVar_Push(u32) {
  u32 sp = sStack.stackPointer;
  while (sp < BTL_EVENTVAR_SLOTS && sStack.label[sp] != LABEL_EMPTY) sp++;
  if (sp >= PUSH_LAST) {
    QJL_DebugAssertFail("", 0, "");
    sRefusedPushes++;
    return;
  }
  sStack.label[sp] = LABEL_FRAME_MARK;
  sStack.stackPointer = sp + 1;
}

void BattleEventVar_Pop(u32) {
  // The pop that matches a refused push leaves the enclosing frame alone.
  if (sRefusedPushes != REFUSED_NONE) {
    sRefusedPushes--;
    return;
  }
  u32 sp = sStack.stackPointer;
  if (sp == 0) return;
  for (u32 i = sp; i < BTL_EVENTVAR_SLOTS && sStack.label[i] != LABEL_EMPTY; i++) sStack.label[i] = LABEL_EMPTY;
  sp--;
  sStack.label[sp] = LABEL_EMPTY;
  while (sp > 0 && sStack.label[sp - 1] != LABEL_FRAME_MARK) sp--;
  sStack.stackPointer = sp;
}

void BattleEventVar_SetValue(u16 label, s64 value) { Set(label, value, BTL_EVENTVAR_FREE, 0, 0); }
void BattleEventVar_SetConstValue(u16 label, s64 value) { Set(label, value, BTL_EVENTVAR_CONST, 0, 0); }
void BattleEventVar_SetRewriteOnceValue(u16 label, s64 value) { Set(label, value, BTL_EVENTVAR_REWRITE_ONCE, 0, 0); }
void BattleEventVar_SetMulValue(u16 label, s64 value, s32 lower, s32 upper) {
  Set(label, value, BTL_EVENTVAR_MUL, lower, upper);
}

BOOL BattleEventVar_RewriteValue(u16 label, s64 value) {
  const s32 i = FindIndex(label);
  if (i < 0 || sStack.attribute[i] >= BTL_EVENTVAR_REWRITTEN) return FALSE;
  sStack.value[i] = value;
  if (sStack.attribute[i] == BTL_EVENTVAR_REWRITE_ONCE) sStack.attribute[i] = BTL_EVENTVAR_REWRITTEN;
  return TRUE;
}

void BattleEventVar_MulValue(u16 label, s32 factor) {
  const s32 i = FindIndex(label);
  if (i < 0 || sStack.attribute[i] != BTL_EVENTVAR_MUL) return;
  const s64 product = FX_MulFunc((s32)sStack.value[i], factor);
  sStack.value[i] = ClampValue(product, sStack.lowerLimit[i], sStack.upperLimit[i]);
}

s64 BattleEventVar_GetValue(u16 label) {
  const s32 i = FindIndex(label);
  return i < 0 ? 0 : sStack.value[i];
}

BOOL BattleEventVar_GetValueIfExist(u16 label, s32 *out) {
  const s32 i = FindIndex(label);
  if (i < 0) return FALSE;
  *out = (s32)sStack.value[i];
  return TRUE;
}

} // namespace QZ_NS
