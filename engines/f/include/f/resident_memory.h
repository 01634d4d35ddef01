// Small memories that outlive the screens using them: the watch apps'
// parked state, the creature index's last species and mode, and the
// field's record that battle set-ups share.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

constexpr u32 VOSKTCH_MEMORY_SIZE = 0x3000;

void VosktchMemory_Write32(u32 appID, const void *source, u32 length);
void VosktchMemory_WriteFast(u32 appID, const void *source, u32 length);
BOOL VosktchMemory_Read32(u32 appID, void *destination, u32 length);
BOOL VosktchMemory_ReadFast(u32 appID, void *destination, u32 length);
void VosktchMemory_ResetActiveAppID(void);

struct VoskzuvMemory;
VoskzuvMemory *VoskzuvMemory_New(u32 heapId);
void VoskzuvMemory_Free(VoskzuvMemory *memory);
u32 VoskzuvMemory_GetCurrentSpecies(const VoskzuvMemory *memory);
void VoskzuvMemory_SetCurrentSpecies(VoskzuvMemory *memory, u32 species);
u32 VoskzuvMemory_GetBootMode(const VoskzuvMemory *memory);
void VoskzuvMemory_SetBootMode(VoskzuvMemory *memory, u32 mode);

struct FieldRecord;
FieldRecord *FieldRecord_New(u32 heapID);
void FieldRecord_Free(FieldRecord *record);

} // namespace QZ_NS
