// The field status record.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/field_status.h"
#include "m1/heap.h"

namespace QZ_NS {

// Allocates and frees the field status record and gives access to its fields. The setters store
// what they are given without any check, and the getters hand it back unchanged, so flags are not
// reduced to 0 or 1.
QZ_MACHDATA char field_status_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_status_sFileName", field_status_sFileName, "u8")

FieldStatus *FieldStatus_Create(HeapID heap) {
  // The caller owns the record and returns it through FieldStatus_Free. The name buffer and line
  // number go along with the request to the heap.
  return (FieldStatus *)QJL_HeapAllocate(heap, sizeof(FieldStatus), TRUE, field_status_sFileName, __LINE__);
}
void FieldStatus_Free(FieldStatus *status) { QJL_HeapFree(status); }
u32 FieldStatus_GetInLinkedWorld(const FieldStatus *status) { return status->inLinkedWorld; }
void FieldStatus_SetInLinkedWorld(FieldStatus *status, u32 value) { status->inLinkedWorld = value; }
void FieldStatus_SetNewLoadFlag(FieldStatus *status, u8 flag) { status->newLoad = flag; }
u8 FieldStatus_GetNewLoadFlag(const FieldStatus *status) { return status->newLoad; }
void FieldStatus_SetContinueFlag(FieldStatus *status, u8 flag) { status->continued = flag; }
u8 FieldStatus_CheckContinueFlag(const FieldStatus *status) { return status->continued; }
void FieldStatus_SetFlashUsed(FieldStatus *status, u8 flag) { status->flashUsed = flag; }
u8 FieldStatus_CheckFlashUsed(const FieldStatus *status) { return status->flashUsed; }
void FieldStatus_SetFlashPerms(FieldStatus *status, u16 perms) { status->flashPerms = perms; }
u16 FieldStatus_GetFlashPerms(const FieldStatus *status) { return status->flashPerms; }
void FieldStatus_ReserveScript(FieldStatus *status, u16 script) { status->reservedScript = script; }
u16 FieldStatus_GetReserveScript(const FieldStatus *status) { return status->reservedScript; }
// Returns the flag as it was before the call, so a caller can tell whether it was already set or
// put it back later. Setting 1 twice from 0 returns 0, then 1.
u8 FieldStatus_SetBusyFlag(FieldStatus *status, u8 flag) {
  // Must be read before the store below, or the old value is lost.
  u8 was = status->busy;
  status->busy = flag;
  return was;
}
u8 FieldStatus_GetBusyFlag(const FieldStatus *status) { return status->busy; }

} // namespace QZ_NS
