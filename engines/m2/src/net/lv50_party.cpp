// The parties of an infrared battle at level 50.
#include "m2/lv50_party.h"

#include "m2/battle_box.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
constexpr u32 kBattleLevel = 50;
constexpr u32 kTrimTo = 3;
constexpr u32 kParamIsEgg = 76;
constexpr HeapID kBoxPartyHeap = 4;
} // namespace

// Changes the members in place and returns how many there are.
u32 setPartyLv50(VoskParty *party) {
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n; i++) setLevel(VoskParty_GetVsk(party, i), kBattleLevel);
  return n;
}

u32 battleBoxToLv50Party(u32 fromBattleBox, IrcEventWork *work) {
  VoskParty *battle = work->battleParty;
  if (fromBattleBox) {
    // The converted party is a temporary on its own heap, freed once its contents are in the
    // battle party.
    VoskParty *box = convertBoxedVoskSetToParty(getBattleBox(work->save), kBoxPartyHeap);
    VoskParty_Copy(box, battle);
    QJL_HeapFree(box);
  } else {
    VoskParty *own = GameData_GetParty(GSYS_GetGameData(work->system));
    const u32 n = VoskParty_GetVskCount(own);
    for (u32 i = 0; i < n; i++) {
      PartyVsk *c = VoskParty_GetVsk(own, i);
      // Eggs can't battle and are left out, so a party of six with two eggs adds four. This branch
      // only adds, so the battle party should be empty on entry.
      if (VoskParty_GetParam(c, kParamIsEgg, nullptr) == 0) VoskParty_AddVsk(battle, c);
    }
  }
  VoskParty_RecoverAll(battle);
  return setPartyLv50(battle);
}

void TrimPartyTo3Members(VoskParty *party) {
  // Index 3 is the fourth member, so the first three keep their places: 6, 5, 4, then 3 remain.
  // The break prevents an endless loop if a removal fails.
  while (VoskParty_GetVskCount(party) > kTrimTo)
    if (!VoskParty_RemoveVsk(party, kTrimTo)) break;
}

void TrimPartiesTo3Members(IrcEventWork *work) {
  TrimPartyTo3Members(work->battleParty);
  for (VoskParty *p : work->players) TrimPartyTo3Members(p);
}

} // namespace QZ_NS
