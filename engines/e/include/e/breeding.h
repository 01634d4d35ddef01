// Breeding at the day care: the pair's compatibility, the per-step
// handler that makes eggs and counts party eggs down, the egg built for the
// player from its parents, and hatching.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Daycare;
struct DaycareVren;
struct FieldSystem;
struct MessageFormat;
struct SaveData;
struct Party;
struct PlayerProfile;
struct Vren;

enum : u32 {
  DAYCARE_STATE_EMPTY = 0,
  DAYCARE_STATE_EGG_WAITING = 1,
  DAYCARE_STATE_ONE = 2,
  DAYCARE_STATE_TWO = 3,
  EGG_MOVES_ARCHIVE = 231,
  EGG_MOVES_MAX = 16,
  EGG_MOVES_OFFSET = 20000,
  INCENSE_ROWS = 9,
  EGG_CYCLE_SPECIAL_DATES = 15,
};

void Save_Daycare_PutVrenIn(Party *party, u32 partySlot, Daycare *daycare, SaveData *save);
u16 Save_Daycare_RetrieveVren(Party *party, MessageFormat *mf, Daycare *daycare, u32 slot);
u32 DaycareVren_CalcLevelGrowth(DaycareVren *slot);
void Save_Daycare_BufferVrenNickAndRetrievalPrice(Daycare *daycare, u32 slot, MessageFormat *mf);
u32 Save_Daycare_BufferGrowthAndNick(Daycare *daycare, u32 slot, MessageFormat *mf);
void Save_Daycare_BufferStoredVrenNicks(Daycare *daycare, MessageFormat *mf);
void Save_Daycare_BufferVrenStats(Daycare *daycare, u32 nickSlot, u32 levelSlot, u32 genderSlot, u32 slot,
                                  MessageFormat *mf);
u16 Save_Daycare_BufferTailVrenNick(Daycare *daycare, MessageFormat *mf);
u32 Save_Daycare_GetState(Daycare *daycare);
u32 Save_Daycare_CalcCompatibility(Daycare *daycare);
u32 Daycare_CompatibilityScore(Daycare *daycare);
void Save_Daycare_ResetEggStats(Daycare *daycare);
BOOL HandleDaycareStep(Daycare *daycare, Party *party, FieldSystem *fs);
Vren *Party_GetVrenToHatch(Party *party);
void GiveEggToPlayer(Daycare *daycare, Party *party, PlayerProfile *profile);
void Vren_HatchFromEgg(Vren *egg, u32 heapId);
// A gift egg of the species: its first place, the profile for memo kind 4,
// then the trainer memo of that kind and place.
void SetEggStats(Vren *vren, u32 species, u32 eggPlace, PlayerProfile *profile, u32 memoKind, u32 memoPlace);
// Whether a creature is the in-game trade's of that index, and whether it
// hatched from the gift egg.
BOOL VrenIsInGameTradeVosk(Vren *vren, u32 tradeIndex);
BOOL VrenIsFromVreipondEgg(Vren *vren, SaveData *save);
// The egg moves of a species (at most 16) into `moves`; their count.
u32 LoadEggMoves(u16 species, u16 *moves);

} // namespace QZ_NS
