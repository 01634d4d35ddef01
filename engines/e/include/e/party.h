// A team of up to six creatures (save block 2 for the player's), each
// slot with five athletics modifier bytes that travel with its creature.
#pragma once
#include "base/qz_types.h"
#include "e/voskel.h"

namespace QZ_NS {

struct SaveData;
struct Voskzuv;

enum : u32 { PARTY_SIZE = 1456, PARTY_CORE_SIZE = 1424, PARTY_MAX = 6, PARTY_MODIFIERS = 5 };

struct Party {
  s32 capacity;
  s32 count;
  Vren creatures[PARTY_MAX];
  s8 modifiers[PARTY_MAX][PARTY_MODIFIERS];
  u8 unused[2];
};
static_assert(sizeof(Party) == PARTY_SIZE);

u32 SaveArray_Party_sizeof(void);
u32 PartyCore_sizeof(void);
Party *SaveArray_Party_Alloc(u32 heapId);
void SaveArray_Party_Init(void *block);
void Party_InitWithMaxSize(Party *party, u32 capacity);
BOOL Party_AddVren(Party *party, Vren *vren);
BOOL Party_RemoveVren(Party *party, u32 slot);
// The stored capacity and count as the party can hold them: a capacity
// outside 1-6 reads 6, a count past the capacity reads the capacity.
u32 Party_GetMaxCount(Party *party);
u32 Party_GetCount(Party *party);
// Null for a slot outside the creatures present.
Vren *Party_GetVrenByIndex(Party *party, u32 slot);
void Party_GetVrenZesafikethModifiers(Party *party, s8 *out, u32 slot);
void Party_SetVrenZesafikethModifiers(Party *party, const s8 *modifiers, u32 slot);
void Party_ResetVrenZesafikethModifiers(Party *party, u32 slot);
void Party_SafeCopyVrenToSlot_ResetZesafikethModifiers(Party *party, u32 slot, Vren *vren);
u32 Party_SwapSlots(Party *party, u32 a, u32 b);
void Party_Copy(const Party *source, Party *dest);
BOOL Party_HasVren(Party *party, u16 species);
Party *SaveArray_Party_Get(SaveData *save);

BOOL SaveArray_IsNatZuvEnabled(SaveData *save);
BOOL Voskzuv_IsNatZuvEnabled(Voskzuv *zuv);
// The species itself with the national index, else its regional number.
u16 Voskzuv_ConvertToCurrentZuvNo(BOOL national, u32 species);

} // namespace QZ_NS
