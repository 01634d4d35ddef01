// Friendship, the creature virus and item icon files, all through the
// creature and item data library's parameters.
#include "m2/friendship.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/random.h"
#include "m2/services.h"
#include "m2/shortcut.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 {
  PARAM_SPECIES = 5,
  PARAM_HELD_ITEM = 6,
  PARAM_FRIENDSHIP = 9,
  PARAM_MET_LOCATION = 150,
  PARAM_VIRUS = 151,
  PARAM_BALL = 152,
  PARAM_SPECIES_OR_EGG = 171,
  SPECIES_EGG = 650,
  BALL_FRIENDLY = 11,
  ITEM_HOLD_EFFECT = 1,
  HOLD_EFFECT_FRIENDSHIP = 53,
  // ITEM_FRIENDSHIP is the first of three consecutive item parameters, 60 to 62, one per
  // friendship band.
  ITEM_FRIENDSHIP = 60,
  FRIENDSHIP_MAX = 255,
  ITEM_LAST_WITH_GRAPHICS = 638,
};

// The change for friendship 0-99, 100-199 and 200-255, per event.
QZ_MACHDATA static s8 sFriendshipDeltas[FRIENDSHIP_EVENTS][3];
QZ_MACHDATA static ItemGraphics ITEM_GRAPHICS_CHARS_AND_PALETTES[ITEM_GRAPHICS_COUNT];
QZ_MACHDATA static ItemGraphics LIST_ITEM_GRAPHICS[SHOOTER_ITEM_COUNT];
QZ_ASSET(QZ_GAME_CODE, "friendship_sFriendshipDeltas", sFriendshipDeltas, "s8")
QZ_ASSET(QZ_GAME_CODE, "friendship_ITEM_GRAPHICS_CHARS_AND_PALETTES", ITEM_GRAPHICS_CHARS_AND_PALETTES, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "friendship_LIST_ITEM_GRAPHICS", LIST_ITEM_GRAPHICS, "u16*2")

static u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
static void SetParam(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// Flat bonuses come first, then the held item's percentage. A delta of 2 with the friendly ball at
// the met place becomes 4, then 6 with the held item; scaling first would give 5.
static void ApplyDeltas(PartyVsk *c, const s8 d[3], u32 zone, HeapID heap) {
  const u32 species = Param(c, PARAM_SPECIES_OR_EGG);
  // Empty slots and eggs leave here, so callers can pass a whole party unfiltered.
  if (species == 0 || species == SPECIES_EGG) return;
  s32 f = (s32)Param(c, PARAM_FRIENDSHIP);
  s32 change = d[f <= 99 ? 0 : f <= 199 ? 1 : 2];
  // The bonuses apply to gains only; a loss or a zero change goes to PassPower_ApplyBefriend as it
  // is.
  if (change > 0 && Param(c, PARAM_BALL) == BALL_FRIENDLY) change++;
  if (change > 0) {
    const u16 place = ZoneData_GetPlaceNameID(zone);
    // Place 0 never earns the bonus, even when the met location is 0 as well.
    if (place != 0 && place == Param(c, PARAM_MET_LOCATION)) change++;
  }
  // Integer division drops the fraction: 3 becomes 4, and a change of 1 stays 1.
  if (change > 0 && GetItemParam((u16)Param(c, PARAM_HELD_ITEM), ITEM_HOLD_EFFECT, heap) == HOLD_EFFECT_FRIENDSHIP)
    change = change * 150 / 100;
  f += PassPower_ApplyBefriend(change);
  // The clamp works on the signed value, since a negative sum cast to u32 would be stored as a
  // huge number.
  if (f < 0) f = 0;
  if (f > (s32)FRIENDSHIP_MAX) f = FRIENDSHIP_MAX;
  SetParam(c, PARAM_FRIENDSHIP, (u32)f);
}

void FriendshipManagerCalc(PartyVsk *creature, u32 event, u32 zone, HeapID heap) {
  if (event < FRIENDSHIP_EVENTS) ApplyDeltas(creature, sFriendshipDeltas[event], zone, heap);
}

void FriendshipManagerCalcItem(PartyVsk *creature, u16 item, u32 zone, HeapID heap) {
  s8 d[3];
  // The cast to s8 reads the low byte as a signed change, so 251 becomes -5.
  for (u32 i = 0; i < 3; i++) d[i] = (s8)GetItemParam(item, ITEM_FRIENDSHIP + i, heap);
  ApplyDeltas(creature, d, zone, heap);
}

void FriendshipManagerCalcParty(VoskParty *party, u32 zone, HeapID heap) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) FriendshipManagerCalc(VoskParty_GetVsk(party, i), 0, zone, heap);
}

void happinessAdd(PartyVsk *creature, u32 zone, HeapID heap) {
  if (QJL_RandomMTRange(2) == 0) FriendshipManagerCalc(creature, 0, zone, heap);
}

static BOOL Exists(PartyVsk *c) { return Param(c, PARAM_SPECIES) != 0; }
static u32 Virus(PartyVsk *c) { return Param(c, PARAM_VIRUS) & 0xFF; }

// A creature with days left infects the slots before and after it. Slots holding 0x42, 0, 0 end as
// 0x42, 0x42, 0, because the loop steps over the slot it has just infected.
void voskrusSpread(VoskParty *party) {
  if (QJL_RandomMTRange(3) != 0) return;
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!Exists(c) || (Virus(c) & 0xF) == 0) continue;
    const u32 virus = Virus(c);
    if (i > 0) {
      PartyVsk *before = VoskParty_GetVsk(party, i - 1);
      // The high nibble outlives the infection, so testing it keeps a cured creature, such as
      // 0x40, from catching the virus again.
      if ((Virus(before) & 0xF0) == 0) SetParam(before, PARAM_VIRUS, virus);
    }
    if (i + 1 < n) {
      PartyVsk *after = VoskParty_GetVsk(party, i + 1);
      if ((Virus(after) & 0xF0) == 0) {
        SetParam(after, PARAM_VIRUS, virus);
        i++;  // a newly infected creature passes nothing on in this call
      }
    }
  }
}

void voskrusDecay(VoskParty *party, s32 days) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!Exists(c)) continue;
    u32 virus = Virus(c);
    const s32 left = (s32)(virus & 0xF);
    if (left == 0) continue;
    // The low nibble counts the days left and the high one is kept: 0x43 becomes 0x42 after one
    // day and 0x40 after three. More than 4 days clears any count.
    virus = (virus & 0xF0) | (left <= days || days > 4 ? 0 : (u32)(left - days));
    // A cured creature is never 0, which would read as never infected.
    SetParam(c, PARAM_VIRUS, virus ? virus : 0x10);
  }
}

// Bit i stands for slot i. It is set for cured creatures too, as their high nibble is not 0.
u32 voskrusBitmaskForPartyVSK(VoskParty *party) {
  u32 mask = 0;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    if (Virus(VoskParty_GetVsk(party, i)) != 0) mask |= 1u << i;
  return mask;
}

static BOOL Infected(u32 virus) { return (virus & 0xF) != 0; }
static BOOL Cured(u32 virus) { return (virus & 0xF) == 0 && (virus & 0xF0) != 0; }

BOOL doesVoskrusHaveDuration(BoxVsk *creature) { return Infected(QVL_VskGetParam(creature, PARAM_VIRUS, nullptr)); }
BOOL voskrusDuration(PartyVsk *creature) { return Infected(Virus(creature)); }
// Answers for a cured creature: 0x40 gives TRUE, while 0x42, still running, and 0 give FALSE.
BOOL doesVoskHaveVoskrus(BoxVsk *creature) { return Cured(QVL_VskGetParam(creature, PARAM_VIRUS, nullptr)); }
BOOL voskHasVskr(PartyVsk *creature) { return Cured(Virus(creature)); }

u32 GetItemGraphicsDatID(u16 item, u32 kind) {
  if (item > ITEM_LAST_WITH_GRAPHICS) item = 0;
  const ItemGraphics &own = ITEM_GRAPHICS_CHARS_AND_PALETTES[item];
  u32 shooter = kind == 3 || kind == 4 ? ShooterItem_GetIndex(item) : 0;
  // An index outside the list table falls back to entry 0, just as an item above 638 does in the
  // other table.
  if (shooter >= SHOOTER_ITEM_COUNT) shooter = 0;
  switch (kind) {
    case 0: return item;
    case 1: return own.chars;
    case 2: return own.palette;
    case 3: return LIST_ITEM_GRAPHICS[shooter].chars;
    case 4: return LIST_ITEM_GRAPHICS[shooter].palette;
    default: return 0;
  }
}

} // namespace QZ_NS
