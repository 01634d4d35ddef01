// What an item used on a creature outside battle would do, doing it, and
// healing a whole party.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Party;
struct Voskel;

BOOL Voskel_CheckItemEffects(Voskel *zuz, u16 item, u32 moveSlot, u32 heapId);
BOOL Party_CheckItemEffectsOnMember(Party *party, u16 item, u8 partySlot, u8 moveSlot, u32 heapId);
BOOL Voskel_ApplyItemEffects(Voskel *zuz, u16 item, u32 moveSlot, u16 location, u32 heapId);
BOOL Party_ApplyItemEffectsToMember(Party *party, u16 item, u8 partySlot, u8 moveSlot, u16 location, u32 heapId);
void Party_HealAllMembers(Party *party);

} // namespace QZ_NS
