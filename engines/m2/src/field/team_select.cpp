// The choice between the party and the battle box before a battle under a
// regulation: the party select list over the party and a copy of the box.
#include "m2/field_regulation.h"

#include "m2/battle_box.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/party_select_list.h"
#include "m2/save_control.h"
#include "m2/services.h"

namespace QZ_NS {

// Lets the player choose between two teams and writes the choice through a result pointer.
// TeamSelectEvent_Create turns the stored box into a party copy and keeps it in the event's work;
// the callback opens the list in its first step, polls it, then stores the answer and frees the
// copy. The result variable must outlive the event, since it is written at the very end.
enum : u16 { TEAM_CHOSEN_CANCEL = 2, TEAM_CHOSEN_FAILS = 3 };

struct TeamSelectEventWork {
  GameSystem *system;
  Field *field;
  VoskParty *box;
  PartySelectList *list;
  u16 *result;
  u32 heap;
  u8 partyFails;
  u8 boxFails;
};

static BOOL TeamSelectEvent_Callback(GameEvent *, int *seq, void *data) {
  TeamSelectEventWork *w = (TeamSelectEventWork *)data;
  switch (*seq) {
  case 0: {
    VoskParty *party = GameData_GetParty(GSYS_GetGameData(w->system));
    w->list = PartySelectList_Create(w->field, party, w->box, w->partyFails, w->boxFails, (HeapID)w->heap);
    (*seq)++;
    return FALSE;
  }
  default: {
    // A list that could not be made counts as a cancel instead of being polled.
    if (w->list && !PartySelectList_Main(w->list)) return FALSE;
    BOOL fails = FALSE;
    s32 row = w->list ? PartySelectList_Delete(w->list, &fails) : TEAM_CHOSEN_CANCEL;
    // Rows outside 0 to 2 become a cancel; a failing team then overrides the row with 3.
    if (row < 0 || row > TEAM_CHOSEN_CANCEL) row = TEAM_CHOSEN_CANCEL;
    *w->result = fails ? (u16)TEAM_CHOSEN_FAILS : (u16)row;
    QJL_HeapFree(w->box);
    return TRUE;
  }
  }
}

BOOL Regulation_CheckTeams(GameSystem *system, u32 entryMode, Regulation *regulation, HeapID heap) {
  // The flags and the result are thrown away here; the caller gets just the return value.
  BOOL partyFails = FALSE, boxFails = FALSE;
  u16 result = 0;
  return TeamSelect_CheckTeams(system, entryMode, regulation, &partyFails, &boxFails, &result, heap);
}

GameEvent *TeamSelectEvent_Create(GameSystem *system, BOOL partyFails, BOOL boxFails, u16 *result, HeapID heap) {
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(GSYS_GetGameData(system)));
  // With an empty box there is no event, and the result stays unwritten.
  if (!BattleBoxSave_HasVsk(box)) return nullptr;
  GameEvent *event = GameEvent_Create(system, nullptr, TeamSelectEvent_Callback, sizeof(TeamSelectEventWork));
  TeamSelectEventWork *w = (TeamSelectEventWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = GSYS_GetField(system);
  w->box = convertBoxedVoskSetToParty(box, heap);
  w->list = nullptr;
  w->result = result;
  w->heap = heap;
  w->partyFails = partyFails ? 1 : 0;
  w->boxFails = boxFails ? 1 : 0;
  return event;
}

} // namespace QZ_NS
