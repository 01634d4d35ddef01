// Battle regulations seen from the field: the caught species a regulation
// marks, and the check of the player's two teams before a special battle.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct GameEvent;
struct GameSystem;
struct QJL_WordSet;
struct Regulation;

// The species 0-685 marked in the regulation's species set and caught, in
// order and at most 32, in a 64-byte block on the heap's tail.
u16 *Regulation_ListCaughtSpecies(Regulation *regulation, GameData *gd, u32 *count, HeapID heap);
// Loads regulation `number`, names its caught species in slots 0, 1, ...
// (the word set's 28 at most) and answers how many there are.
u32 Regulation_SetCaughtSpeciesWords(GameData *gd, QJL_WordSet *words, u32 number, HeapID heap);
// Writes 3, then checks the party and, when the battle box holds creatures,
// the box: TRUE when the player must choose between them; otherwise the
// result is final (0 the party passed, 3 not).
BOOL TeamSelect_CheckTeams(GameSystem *system, u32 entryMode, Regulation *regulation, BOOL *partyFails,
                           BOOL *boxFails, u16 *result, HeapID heap);
// The same answer with the results left out.
BOOL Regulation_CheckTeams(GameSystem *system, u32 entryMode, Regulation *regulation, HeapID heap);
// The team-selection event when a choice is needed, else none with the
// result written. The caller starts the event and frees the regulation.
GameEvent *Regulation_CreatePartyCheckTask(GameSystem *system, u32 entryMode, Regulation *regulation, u16 *result,
                                           HeapID heap);
// The party and the battle box side by side; writes 0 for the party, 1 for
// the box, 3 when the chosen team fails.
GameEvent *TeamSelectEvent_Create(GameSystem *system, BOOL partyFails, BOOL boxFails, u16 *result, HeapID heap);

} // namespace QZ_NS
