// Field-wide flags that the game data creates with itself and the field's
// parts set and read.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// A small record of field-wide flags, reached through getters and setters so that the field's
// parts need not know its layout. Its size is fixed at 20 bytes.
struct FieldStatus {
  s32 inLinkedWorld;
  u8 newLoad;
  u8 continueFlag;
  u8 flashUsed;
  // Aligned to two bytes, so one byte of padding follows the three flags and this sits at offset
  // 8.
  u16 flashPerms;
  u8 busy;
  u16 reservedScript;
  // Starts at offset 14 and fills the record to 20; without it the size would be 16 and the
  // assertion below would fail.
  u8 reserved[6];
};
static_assert(sizeof(FieldStatus) == 20, "the field status record");

FieldStatus *FieldStatus_Create(HeapID heap);
void FieldStatus_Free(FieldStatus *status);
s32 FieldStatus_GetInLinkedWorld(const FieldStatus *status);
void FieldStatus_SetInLinkedWorld(FieldStatus *status, s32 value);
// The setters take 32 bits but the flag has eight, so keep values within 0 to 255.
void FieldStatus_SetNewLoadFlag(FieldStatus *status, u32 value);
u8 FieldStatus_GetNewLoadFlag(const FieldStatus *status);
void FieldStatus_SetContinueFlag(FieldStatus *status, u32 value);
u8 FieldStatus_CheckContinueFlag(const FieldStatus *status);
void FieldStatus_SetFlashUsed(FieldStatus *status, u32 value);
u8 FieldStatus_CheckFlashUsed(const FieldStatus *status);
void FieldStatus_SetFlashPerms(FieldStatus *status, u32 value);
u16 FieldStatus_GetFlashPerms(const FieldStatus *status);
void FieldStatus_ReserveScript(FieldStatus *status, u32 script);
u16 FieldStatus_GetReserveScript(const FieldStatus *status);
u8 FieldStatus_SetBusyFlag(FieldStatus *status, u32 value);
u8 FieldStatus_GetBusyFlag(const FieldStatus *status);

} // namespace QZ_NS
