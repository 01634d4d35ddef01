// The field status: plain stores and loads, each kept to its field's width.
#include "m2/field_status.h"

namespace QZ_NS {

// Keeps a few values about the field in one heap block, which is created here, passed to each
// accessor and freed with FieldStatus_Free.
FieldStatus *FieldStatus_Create(HeapID heap) { return (FieldStatus *)QJL_HeapAlloc(heap, sizeof(FieldStatus), TRUE); }
void FieldStatus_Free(FieldStatus *status) { QJL_HeapFree(status); }

s32 FieldStatus_GetInLinkedWorld(const FieldStatus *s) { return s->inLinkedWorld; }
void FieldStatus_SetInLinkedWorld(FieldStatus *s, s32 value) { s->inLinkedWorld = value; }
// The u32 is cut to eight bits, so 1 stays 1 but 256 would be stored as 0 and read back as unset.
void FieldStatus_SetNewLoadFlag(FieldStatus *s, u32 value) { s->newLoad = (u8)value; }
u8 FieldStatus_GetNewLoadFlag(const FieldStatus *s) { return s->newLoad; }
void FieldStatus_SetContinueFlag(FieldStatus *s, u32 value) { s->continueFlag = (u8)value; }
u8 FieldStatus_CheckContinueFlag(const FieldStatus *s) { return s->continueFlag; }
void FieldStatus_SetFlashUsed(FieldStatus *s, u32 value) { s->flashUsed = (u8)value; }
u8 FieldStatus_CheckFlashUsed(const FieldStatus *s) { return s->flashUsed; }
void FieldStatus_SetFlashPerms(FieldStatus *s, u32 value) { s->flashPerms = (u16)value; }
u16 FieldStatus_GetFlashPerms(const FieldStatus *s) { return s->flashPerms; }
// Sixteen bits are kept: 0x12345 would be stored as 0x2345.
void FieldStatus_ReserveScript(FieldStatus *s, u32 script) { s->reservedScript = (u16)script; }
u16 FieldStatus_GetReserveScript(const FieldStatus *s) { return s->reservedScript; }

// Returns the old value, so a caller can put it back when it is done.
u8 FieldStatus_SetBusyFlag(FieldStatus *s, u32 value) {
  u8 previous = s->busy;
  s->busy = (u8)value;
  return previous;
}

u8 FieldStatus_GetBusyFlag(const FieldStatus *s) { return s->busy; }

} // namespace QZ_NS
