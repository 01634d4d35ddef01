// The parties of an infrared battle at level 50: the battle party from the
// battle box or the player's party, healed and levelled, and parties cut
// down to three.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskParty;
struct IrcEventWork;

u32 setPartyLv50(VoskParty *party);
u32 battleBoxToLv50Party(u32 fromBattleBox, IrcEventWork *work);
void TrimPartyTo3Members(VoskParty *party);
void TrimPartiesTo3Members(IrcEventWork *work);

} // namespace QZ_NS
