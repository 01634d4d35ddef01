// The creature a stored gift card carries, made real when the player
// collects it on the field.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;

enum : u32 {
  GIFT_CARD_SIZE = 204,
  GIFT_RIBBONS = 15,
};

// A new party creature on the heap (the caller owns it), or null when the
// card's values are out of range.
PartyVsk *CreateMysteryGiftVoskel(const void *card, HeapID heap, GameData *gd);
PartyVsk *Mystery_CreateGiftVoskel(const void *card, HeapID heap, GameData *gd);

} // namespace QZ_NS
