// The creature a gift card carries, made when its delivery person hands it
// over: what the card leaves open comes from the player or from chance.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;

enum : u32 {
  GIFT_VSK_RIBBONS = 15,
  GIFT_VSK_MAX_SPECIES = 649,
  GIFT_VSK_MAX_ITEM = 626,
  GIFT_VSK_MOVE_LIMIT = 560,
};

// A new party creature on `heap`, or none when the card can't make one.
PartyVsk *Mystery_CreateGiftVoskel(const void *card, HeapID heap, GameData *gd);
PartyVsk *GiftCard_CreateVoskel(const void *card, HeapID heap, GameData *gd);

}  // namespace QZ_NS
