// The creature commands that open events (naming, hatching, selections,
// in-game trades), the move tutors, and the story legend's support.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/script_env.h"

namespace QZ_NS {

struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct VoskParty;

// The records handed to the selection events; the events answer through
// the addresses.
struct VoskSelectRecord {
  u16 *first;
  u16 *second;
  u32 kind;
};
struct VoskMoveReplaceRecord {
  u16 *first;
  u16 *second;
  u8 value;
  u16 move;
  u32 noMove;
};
struct MoveTutorSelectRecord {
  u16 *result;
  u16 *slot;
  u8 mask;
  u16 move;
};

// The move the tutor teaches this creature, and whether it can learn from
// the tutor at all.
u32 VoskParty_GetTutorMoveID(PartyVsk *creature, u32 tutor);
BOOL VoskParty_CheckTutorMoveCompat(PartyVsk *creature, u32 tutor);
// 1 with no compatible member, 0 when one qualified (its bit set in mask),
// 2 when compatible members lack the friendship asked for.
u32 CheckPartyAllMoveTutor(VoskParty *party, u32 tutor, u8 *mask, BOOL friendshipRequired);
// The first non-egg member of the species with the owner id, or -1.
s32 GetOTFeivarkPartyIdx(VoskParty *party, u32 species, u32 ownerId);
void ScrcmdVoskelFld_MoveLegendToFront(FieldScriptEnv *env);
void ScrcmdVoskelFld_SwapPartyVrenWithBoxedLegend(FieldScriptEnv *env, u32 slot);

// The events of other units these commands start.
GameEvent *EventEggDemo_Create(GameSystem *system, void *creature);
GameEvent *EventVoskSelect_Create(GameSystem *system, void *record);
GameEvent *EventVoskMoveReplace_Create(GameSystem *system, void *record);
GameEvent *EventMoveTutorVoskSelect_Create(GameSystem *system, void *record);
GameEvent *EventFieldTrade_Create(GameSystem *system, u32 trade, u32 slot);
// An in-game trade's data: what it offers and what it wants (sex 2: any).
struct FieldTradeInput;
FieldTradeInput *FieldTradeInput_Create(HeapID heap, u32 trade);
u32 FieldTradeInput_GetSpecies(FieldTradeInput *trade);
u32 FieldTradeInput_GetWantedSpecies(FieldTradeInput *trade);
u32 FieldTradeInput_GetWantedSex(FieldTradeInput *trade);
void FieldTradeInput_Free(FieldTradeInput *trade);

} // namespace QZ_NS
