// The party select list: which of two teams (the party, or the battle box
// or another team) goes, with a preview of the team under the cursor.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct Field;
struct PartySelectList;
struct VoskParty;

PartySelectList *PartySelectList_Create(Field *field, VoskParty *team0, VoskParty *team1, BOOL team0Fails,
                                        BOOL team1Fails, HeapID heap);
// 1 once the choice is made and the list finished.
BOOL PartySelectList_Main(PartySelectList *list);
// The chosen row (0 team 0, 1 team 1, 2 cancelled); fails is 1 when the
// chosen team fails. Frees the list.
s32 PartySelectList_Delete(PartySelectList *list, BOOL *fails);
// The icons of slot 0-5 of team 0 or 1, for the pilot and the cases: none
// for a missing creature (or a creature holding nothing).
ClActor *PartySelectList_GetIcon(PartySelectList *list, u32 team, u32 slot);
ClActor *PartySelectList_GetItemIcon(PartySelectList *list, u32 team, u32 slot);
// The preview's window while it stands, else none.
BmpWin *PartySelectList_GetPreview(PartySelectList *list);

} // namespace QZ_NS
