// Friendship changes by events and items, the creature virus in the party,
// and the files of an item's icon.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct VoskParty;
struct PartyVsk;
struct BoxVsk;

enum : u32 {
  FRIENDSHIP_EVENTS = 8,
  ITEM_GRAPHICS_COUNT = 640,
};

struct ItemGraphics {
  u16 chars;
  u16 palette;
};

void FriendshipManagerCalc(PartyVsk *creature, u32 event, u32 zone, HeapID heap);
void FriendshipManagerCalcItem(PartyVsk *creature, u16 item, u32 zone, HeapID heap);
void FriendshipManagerCalcParty(VoskParty *party, u32 zone, HeapID heap);
void happinessAdd(PartyVsk *creature, u32 zone, HeapID heap);
void voskrusSpread(VoskParty *party);
void voskrusDecay(VoskParty *party, s32 days);
u32 voskrusBitmaskForPartyVSK(VoskParty *party);
BOOL doesVoskrusHaveDuration(BoxVsk *creature);
BOOL voskrusDuration(PartyVsk *creature);
BOOL doesVoskHaveVoskrus(BoxVsk *creature);
BOOL voskHasVskr(PartyVsk *creature);
u32 GetItemGraphicsDatID(u16 item, u32 kind);

} // namespace QZ_NS
