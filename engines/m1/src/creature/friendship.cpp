// Friendship: the three-band amounts of an event or an item applied with
// the ball, place and held-item bonuses and the pass power, kept to 0-255.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/std.h"
#include "m1/pass_power.h"
#include "m1/vsk.h"
#include "m1/zone_data.h"

namespace QZ_NS {

enum : u32 {
  FRIENDSHIP_EVENTS = 8,
  BALL_FRIENDLY = 11,
  ITEM_HOLD_EFFECT = 1,
  HOLD_EFFECT_FRIENDSHIP = 53,
  ITEM_FRIENDSHIP_AMOUNTS = 60,
  FRIENDSHIP_MAX = 255,
};

// The change while friendship is 0-99, 100-199 and 200-255, per event.
QZ_MACHDATA static s8 sFriendshipEvents[FRIENDSHIP_EVENTS][3];
QZ_ASSET(QZ_GAME_CODE, "friendship_sFriendshipEvents", sFriendshipEvents, "s8")

static u32 Get(PartyVsk *r, u32 id) { return VoskParty_GetParam(r, id, nullptr); }

void happinessIncrement(PartyVsk *r, const s8 *amounts, u32 zone, HeapID heap) {
  const u32 place = ZoneData_GetPlaceNameID(zone);
  const u32 species = Get(r, 171);
  if (species == 0 || species == SPECIES_EGG) return;
  s32 f = (s32)Get(r, 9);
  s32 a = amounts[(f >= 100) + (f >= 200)];
  if (a > 0) {
    if (Get(r, 152) == BALL_FRIENDLY) a++;
    if (place != 0 && place == Get(r, 150)) a++;
    if (GetItemParam(Get(r, 6), ITEM_HOLD_EFFECT, heap) == HOLD_EFFECT_FRIENDSHIP) a = a * 150 / 100;
  }
  f += PassPower_ApplyBefriend(a);
  VoskParty_SetParam(r, 9, f < 0 ? 0 : f > (s32)FRIENDSHIP_MAX ? FRIENDSHIP_MAX : (u32)f);
}

void FriendshipManagerCalc(PartyVsk *r, u32 event, u32 zone, HeapID heap) {
  // Event numbers past the table change nothing.
  if (event < FRIENDSHIP_EVENTS) happinessIncrement(r, sFriendshipEvents[event], zone, heap);
}

void FriendshipManagerCalcItem(PartyVsk *r, u32 item, u32 zone, HeapID heap) {
  s8 amounts[3];
  for (u32 i = 0; i < 3; i++) amounts[i] = (s8)GetItemParam(item, ITEM_FRIENDSHIP_AMOUNTS + i, heap);
  happinessIncrement(r, amounts, zone, heap);
}

void FriendshipManagerCalcParty(VoskParty *party, u32 zone, HeapID heap) {
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) FriendshipManagerCalc(VoskParty_GetVsk(party, i), 0, zone, heap);
}

void happinessAdd(PartyVsk *r, u32 zone, HeapID heap) {
  if (QJL_RandomMTRange(2) & 1) return;
  FriendshipManagerCalc(r, 0, zone, heap);
}

} // namespace QZ_NS
