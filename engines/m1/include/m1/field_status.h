// The field-wide status kept in the game data: linked world, new load and
// continue flags, flash, the script reserved for the field's start, busy.
#pragma once
#include "base/qz_types.h"

#include "m1/services.h"

namespace QZ_NS {

struct FieldStatus {
  u32 inLinkedWorld;
  u8 newLoad;
  u8 continued;
  u8 flashUsed;
  u8 pad7;
  u16 flashPerms;
  u8 unused10[7];
  u8 busy;
  u16 reservedScript;  // 0 none
};
static_assert(sizeof(FieldStatus) == 20);

extern char field_status_sFileName[32];

FieldStatus *FieldStatus_Create(HeapID heap);
void FieldStatus_Free(FieldStatus *status);
u32 FieldStatus_GetInLinkedWorld(const FieldStatus *status);
void FieldStatus_SetInLinkedWorld(FieldStatus *status, u32 value);
void FieldStatus_SetNewLoadFlag(FieldStatus *status, u8 flag);
u8 FieldStatus_GetNewLoadFlag(const FieldStatus *status);
void FieldStatus_SetContinueFlag(FieldStatus *status, u8 flag);
u8 FieldStatus_CheckContinueFlag(const FieldStatus *status);
void FieldStatus_SetFlashUsed(FieldStatus *status, u8 flag);
u8 FieldStatus_CheckFlashUsed(const FieldStatus *status);
void FieldStatus_SetFlashPerms(FieldStatus *status, u16 perms);
u16 FieldStatus_GetFlashPerms(const FieldStatus *status);
void FieldStatus_ReserveScript(FieldStatus *status, u16 script);
u16 FieldStatus_GetReserveScript(const FieldStatus *status);
u8 FieldStatus_SetBusyFlag(FieldStatus *status, u8 flag);
u8 FieldStatus_GetBusyFlag(const FieldStatus *status);

} // namespace QZ_NS
