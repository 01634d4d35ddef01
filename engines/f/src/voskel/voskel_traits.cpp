// A creature's traits: nature, gender, shininess and ability from the
// stored numbers, and the virus that spreads through the party.
#include "f/voskel_traits.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/met_data.h"
#include "f/item.h"
#include "f/math_util.h"
#include "f/player.h"
#include "f/string.h"
#include "f/varc.h"
#include "f/voskel_create.h"
#include "f/party.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SYSTEM = 0,
  // Together with the three free low bits, these 13 bits make up a 16-bit half of the personality
  // in Voskel_FindShinyPersonality.
  SHINY_BITS = 13,
  PARTY_SLOTS = 6,
  EVENT_WALKING = 5,
  BALL_FRIENDSHIP = 11,
  BALL_RESTORING = 14,
  HOLD_EFFECT_FRIENDSHIP_UP = 53,
  // Two flag bits in one mask: either 0x80 or 0x01 alone makes Voskel_GiveHeldItem return before
  // it rolls.
  BATTLE_NO_HELD_ITEMS = 0x81,
};
} // namespace

// The ROM's tables: each nature's liking of the five flavours; the
// friendship change of each event by friendship range (three columns a
// row); the held-item chances in percent; the species the frontier bans.
QZ_MACHDATA static s8 sFlavorAffinities[NATURE_COUNT][FLAVOR_COUNT];
QZ_ASSET(QZ_GAME_CODE, "voskel_traits_sFlavorAffinities", sFlavorAffinities, "u8")
QZ_MACHDATA static s8 sFriendshipModifiers[FRIENDSHIP_TABLE_BYTES];
// A flat table read at event * 3 + column: event 2 at friendship 150 uses entry 2 * 3 + 1 = 7.
QZ_ASSET(QZ_GAME_CODE, "voskel_traits_sFriendshipModifiers", sFriendshipModifiers, "u8")
QZ_MACHDATA static u16 sHeldItemChances[HELD_ITEM_CHANCE_ROWS][2];
// The two numbers of a row are limits for one roll from 0 to 99, not separate chances: a roll
// under the first gives nothing, one under the second gives the common item, and the rest give the
// rare one.
QZ_ASSET(QZ_GAME_CODE, "voskel_traits_sHeldItemChances", sHeldItemChances, "u16")
QZ_MACHDATA static u16 sFrontierBanlist[FRONTIER_BANLIST_SIZE];
QZ_ASSET(QZ_GAME_CODE, "voskel_traits_sFrontierBanlist", sFrontierBanlist, "u16")

u8 Voskel_GetNatureOf(u32 personality) { return (u8)(personality % NATURE_COUNT); }

// The value Enter returns must reach the matching Exit, so an early return added between them
// would break the pairing.
u8 BoxVoskel_GetNature(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  return Voskel_GetNatureOf(personality);
}

u8 Voskel_GetNature(Voskel *zuz) { return BoxVoskel_GetNature(Voskel_GetBoxVoskel(zuz)); }

u8 SpeciesData_GetGenderOf(const SpeciesData *data, u32, u32 personality) {
  const u32 ratio = SpeciesData_GetValue(data, SPECIES_DATA_GENDER_RATIO);
  switch (ratio) {
  case GENDER_RATIO_MALE_ONLY: return GENDER_MALE;
  case GENDER_RATIO_FEMALE_ONLY: return GENDER_FEMALE;
  case GENDER_RATIO_NO_GENDER: return GENDER_NONE;
  // The low byte of the personality is compared with the ratio. With a ratio of 127, a low byte of
  // 126 gives female and 127 gives male.
  default: return ratio > (personality & 0xFF) ? GENDER_FEMALE : GENDER_MALE;
  }
}

u8 Voskel_GetGenderOf(u32 species, u32 personality) {
  SpeciesData *data = SpeciesData_FromVrenSpecies(species, HEAP_SYSTEM);
  // Species data that can't be loaded counts as genderless, so callers get a valid gender value on
  // that path too.
  if (!data) return GENDER_NONE;
  const u8 gender = SpeciesData_GetGenderOf(data, species, personality);
  SpeciesData_Free(data);
  return gender;
}

// Both values are read in one context, which is closed before the species data is loaded.
u8 BoxVoskel_GetGender(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  BoxVoskel_ExitDecryptionContext(box, entered);
  return Voskel_GetGenderOf(species, personality);
}

u8 Voskel_GetGender(Voskel *zuz) { return BoxVoskel_GetGender(Voskel_GetBoxVoskel(zuz)); }

// Folds the four 16-bit halves of the two numbers into one by XOR; a small result is shiny. For id
// 0x00010002 and personality 0x00030005 that is 1 ^ 2 ^ 3 ^ 5 = 5.
BOOL Voskel_InlineIsPersonalityShiny(u32 otID, u32 personality) {
  return ((otID >> 16) ^ (otID & 0xFFFF) ^ (personality >> 16) ^ (personality & 0xFFFF)) < SHINY_ODDS;
}

BOOL Voskel_IsPersonalityShiny(u32 otID, u32 personality) { return Voskel_InlineIsPersonalityShiny(otID, personality); }

BOOL BoxVoskel_IsShiny(BoxVoskel *box) {
  const u32 otID = BoxVoskel_GetValue(box, VOSKEL_VALUE_OT_ID, nullptr);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  return Voskel_IsPersonalityShiny(otID, personality);
}

BOOL Voskel_IsShiny(Voskel *zuz) { return BoxVoskel_IsShiny(Voskel_GetBoxVoskel(zuz)); }

// Builds a personality whose halves, XORed with those of the id, give at most 7. Bits 3 to 15 of
// the two halves are made to differ exactly where the id's halves differ, so they cancel out; the
// low three bits stay random.
u32 Voskel_FindShinyPersonality(u32 otID) {
  // The id's two halves differing by 0x48 gives x = 9, so bits 3 and 6 of lo and hi must differ
  // and the other upper bits must agree.
  const u32 x = ((otID >> 16) ^ (otID & 0xFFFF)) >> 3;
  u32 lo = LCRNG_Next() & 7;
  u32 hi = LCRNG_Next() & 7;
  for (u32 i = 0; i < SHINY_BITS; i++) {
    const u32 bit = 1u << (i + 3);
    // Drawn on each pass whether or not the bits must differ, so a call takes 15 random numbers in
    // total, whatever the id.
    const bool odd = LCRNG_Next() & 1;
    if (x & (1u << i)) {
      // The bit goes into just one half, and the draw picks which.
      if (odd) lo |= bit;
      else hi |= bit;
    } else if (odd) {
      lo |= bit;
      hi |= bit;
    }
  }
  return lo | hi << 16;
}

// Writes the ability again from species, form and personality, so it has to be called after a
// change to one of those three.
void BoxVoskel_CalcAbility(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 personality = BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr);
  const u32 form = BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
  const u32 a1 = SpeciesData_GetFormValue(species, form, SPECIES_DATA_ABILITY_1);
  const u32 a2 = SpeciesData_GetFormValue(species, form, SPECIES_DATA_ABILITY_2);
  // An odd personality picks the second ability, but a species whose second ability is 0 falls
  // back to the first.
  const u8 ability = (u8)(a2 != 0 && (personality & 1) ? a2 : a1);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_ABILITY, &ability);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

void Voskel_CalcAbility(Voskel *zuz) { BoxVoskel_CalcAbility(Voskel_GetBoxVoskel(zuz)); }

// ---------------------------------------------------------------- flavours and friendship

s8 Voskel_GetFlavorAffinityOf(u32 personality, u32 flavor) {
  // The flavour comes from the caller and is checked here; the nature is a remainder by
  // NATURE_COUNT and can't pass the table's end.
  if (flavor >= FLAVOR_COUNT) return 0;
  return sFlavorAffinities[Voskel_GetNatureOf(personality)][flavor];
}

s8 BoxVoskel_GetFlavorAffinity(BoxVoskel *box, u32 flavor) {
  return Voskel_GetFlavorAffinityOf(BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr), flavor);
}

s8 Voskel_GetFlavorAffinity(Voskel *zuz, u32 flavor) { return BoxVoskel_GetFlavorAffinity(Voskel_GetBoxVoskel(zuz), flavor); }

// Looks up the change for the event and the present friendship, raises a gain by up to three
// bonuses, and stores the sum held within 0 to 255. Losses skip the bonuses.
void Voskel_UpdateFriendship(Voskel *zuz, u8 event, u16 location) {
  // Half of the walking events are dropped. The short circuit means other events draw no random
  // number.
  if (event == EVENT_WALKING && (LCRNG_Next() & 1)) return;
  // This id reads 0 for an empty slot and SPECIES_EGG for eggs and for records with a failed
  // checksum, so one test leaves them all unchanged.
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  if (species == 0 || species == SPECIES_EGG) return;
  // Only the table's rows are events.
  if (event >= FRIENDSHIP_EVENTS) {
    ErrorHandling_AssertFail();
    return;
  }
  const u16 item = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_HELD_ITEM, nullptr);
  const s32 holdEffect = Item_LoadParam(item, ITEM_PARAM_HOLD_EFFECT, HEAP_SYSTEM);
  s32 friendship = (s32)Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr);
  // Friendship 99 reads column 0, 100 and 199 read column 1, and 200 upwards reads column 2.
  const u32 column = friendship < 100 ? 0 : friendship < 200 ? 1 : 2;
  s32 delta = sFriendshipModifiers[event * 3 + column];
  // The order of the bonuses matters, as the item multiplies what the ball and the location have
  // added: a gain of 3 becomes 4, then 5, then 5 * 150 / 100 = 7, with the fraction dropped.
  if (delta > 0 && Voskel_GetValue(zuz, VOSKEL_VALUE_BALL, nullptr) == BALL_FRIENDSHIP) delta++;
  if (delta > 0 && Voskel_GetValue(zuz, VOSKEL_VALUE_EGG_LOCATION, nullptr) == location) delta++;
  if (delta > 0 && holdEffect == HOLD_EFFECT_FRIENDSHIP_UP) delta = (s8)(delta * 150 / 100);
  friendship += delta;
  // The setter stores one byte, so the sum has to be brought into 0 to 255 before it gets there.
  if (friendship < 0) friendship = 0;
  if (friendship > 255) friendship = 255;
  Voskel_SetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, &friendship);
}

void Voskel_GiveHeldItem(Voskel *zuz, u32 battleFlags, u32 row) {
  if (battleFlags & BATTLE_NO_HELD_ITEMS) return;
  // Rolled before the items are compared, so the random sequence moves on by one even when both
  // items are the same.
  const u32 r = LCRNG_Next() % 100;
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
  const u16 i1 = (u16)SpeciesData_GetFormValue(species, form, SPECIES_DATA_HELD_ITEM_COMMON);
  const u16 i2 = (u16)SpeciesData_GetFormValue(species, form, SPECIES_DATA_HELD_ITEM_RARE);
  // Two equal, nonzero items mean the species surely holds that item, and the roll is ignored.
  if (i1 == i2 && i1 != 0) {
    Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &i1);
    return;
  }
  // A row past the table gives nothing.
  if (row >= HELD_ITEM_CHANCE_ROWS) {
    ErrorHandling_AssertFail();
    return;
  }
  // If a row held 45 and 95, rolls 0 to 44 would leave the held item as it was, 45 to 94 would
  // give i1 and 95 to 99 would give i2.
  if (r < sHeldItemChances[row][0]) return;
  const u16 item = r < sHeldItemChances[row][1] ? i1 : i2;
  Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &item);
}

// ---------------------------------------------------------------- capture

void InitializeBoxVoskelAfterCapture(BoxVoskel *box, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain,
                                     u32 heapId) {
  UpdateBoxVrenStatusAndTrainerInfo(box, trainer, 0, location, heapId);
  // These setters copy from the address they are given and ball and terrain are stored as single
  // bytes, so values under 256 survive the store.
  BoxVoskel_SetValue(box, VOSKEL_VALUE_ORIGIN_GAME, &gGameVersion);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_BALL, &ball);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_MET_TERRAIN, &terrain);
}

void PostCaptureBoxVoskelProcessing(BoxVoskel *box, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain,
                                    u32 heapId) {
  InitializeBoxVoskelAfterCapture(box, trainer, ball, location, terrain, heapId);
}

void Voskel_UpdateAfterCatch(Voskel *zuz, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain, u32 heapId) {
  InitializeBoxVoskelAfterCapture(Voskel_GetBoxVoskel(zuz), trainer, ball, location, terrain, heapId);
}

void Voskel_SetCatchData(Voskel *zuz, TrainerInfo *trainer, u32 ball, u32 location, u32 terrain, u32 heapId) {
  InitializeBoxVoskelAfterCapture(Voskel_GetBoxVoskel(zuz), trainer, ball, location, terrain, heapId);
  // This ball also heals: hit points go to the maximum and the status is cleared. Other balls
  // leave both as they were.
  if (ball != BALL_RESTORING) return;
  const u32 max = Voskel_GetValue(zuz, VOSKEL_VALUE_MAX_HP, nullptr);
  const u32 none = 0;
  Voskel_SetValue(zuz, VOSKEL_VALUE_CURRENT_HP, &max);
  Voskel_SetValue(zuz, VOSKEL_VALUE_STATUS, &none);
}

// A preset past the archive's member reads as an empty capsule.
BOOL Voskel_SetBallSeal(u32 preset, Voskel *zuz, u32 heapId) {
  // Presets count from 1, and 0 means none: the creature's capsule stays untouched and the caller
  // gets FALSE.
  if (preset == 0) return FALSE;
  // Starts zeroed because it is written to the creature even if the archive doesn't open or the
  // preset isn't in it.
  u8 capsule[BALL_SEAL_SIZE] = {};
  VARC *varc = VARC_ctor(VARC_BALL_SEALS, heapId);
  if (varc) {
    const u32 at = (preset - 1) * BALL_SEAL_SIZE;
    // The sum is made in 64 bits so that adding the size can't wrap round and pass the test.
    if ((u64)at + BALL_SEAL_SIZE <= VARC_GetMemberSize(varc, 0)) VARC_ReadFromMember(varc, 0, at, BALL_SEAL_SIZE, capsule);
    VARC_dtor(varc);
  }
  const u8 id = 1;
  Voskel_SetValue(zuz, VOSKEL_VALUE_BALL_CAPSULE_ID, &id);
  Voskel_SetValue(zuz, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  return TRUE;
}

void Voskel_ClearBallCapsuleData(Voskel *zuz) {
  const u8 id = 0;
  const u8 capsule[BALL_SEAL_SIZE] = {};
  Voskel_SetValue(zuz, VOSKEL_VALUE_BALL_CAPSULE_ID, &id);
  Voskel_SetValue(zuz, VOSKEL_VALUE_BALL_CAPSULE, capsule);
}

// Tells whether the record's original trainer is the given one: id, gender and name must all
// agree.
BOOL sub_0207884C(BoxVoskel *box, TrainerInfo *trainer, u32 heapId) {
  const u32 id = BoxVoskel_GetValue(box, VOSKEL_VALUE_OT_ID, nullptr);
  const u32 gender = BoxVoskel_GetValue(box, VOSKEL_VALUE_OT_GENDER, nullptr);
  String *mine = TrainerInfo_NameNewString(trainer, heapId);
  String *theirs = String_Init(VOSKEL_OT_NAME_CODES, heapId);
  BOOL same = FALSE;
  // If either string couldn't be made the answer is FALSE; the one that was made is still freed
  // below.
  if (mine && theirs) {
    BoxVoskel_GetValue(box, VOSKEL_VALUE_OT_NAME_STRING, theirs);
    same = id == TrainerInfo_ID(trainer) && gender == TrainerInfo_Gender(trainer) && String_Compare(mine, theirs) == 0;
  }
  if (mine) String_Free(mine);
  if (theirs) String_Free(theirs);
  return same;
}

// ---------------------------------------------------------------- the frontier's list

BOOL Voskel_IsOnBattleFrontierBanlist(u16 species) {
  for (u16 banned : sFrontierBanlist)
    if (banned == species) return TRUE;
  return FALSE;
}

u16 Voskel_GetBattleFrontierBanlistEntry(u32 index) {
  // An index past the list gives entry 0, so a caller walking the list must stop at
  // FRONTIER_BANLIST_SIZE by itself.
  return sFrontierBanlist[index < FRONTIER_BANLIST_SIZE ? index : 0];
}

BOOL Voskel_IsBannedFromBattleFrontier(Voskel *zuz) {
  return Voskel_IsOnBattleFrontierBanlist((u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr));
}

// ---------------------------------------------------------------- the virus

static u8 VoskrusOf(Voskel *zuz) { return (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_VOSKRUS, nullptr); }

// Rarely starts an infection in one random party member that is neither an empty slot nor an egg.
// It does nothing if that member has carried the virus before.
void Voskel_ApplyVoskrus(Party *party) {
  const u16 r = LCRNG_Next();
  // Three of the 65536 values of a u16 pass. On the others the function ends after a single draw.
  if (r != 16384 && r != 32768 && r != 49152) return;
  const u32 count = Party_GetCurrentCount(party);
  // A party of eggs alone has no member to infect: the pick would not end.
  bool any = false;
  for (u32 i = 0; i < count && !any; i++) {
    Voskel *m = Party_GetVoskelBySlotIndex(party, (s32)i);
    any = Voskel_GetValue(m, VOSKEL_VALUE_SPECIES, nullptr) != 0 && Voskel_GetValue(m, VOSKEL_VALUE_IS_EGG, nullptr) == 0;
  }
  if (!any) return;
  Voskel *zuz;
  u32 slot;
  // Draws slots until one holds a hatched creature; the scan above makes sure there is one to
  // find. A record with a failed checksum reads as an egg and is passed over.
  do {
    slot = LCRNG_Next() % count;
    zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
  } while (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0 ||
           Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) != 0);
  // The test covers the whole byte, so a cured member, whose strain is still in the high four
  // bits, isn't infected again.
  if (Voskel_HasVoskrus(party, (u8)FlagIndex(slot))) return;
  u8 strain;
  // Redrawn while the low three bits are 0, since the masking below could otherwise leave strain
  // 0, which stands for no virus.
  do strain = (u8)(LCRNG_Next() & 0xFF);
  while ((strain & 7) == 0);
  if (strain & 0xF0) strain &= 7;
  // The strain goes in the high four bits and the days left, 1 to 4, in the low four. A draw of
  // 0x5A is cut to 2 and gives 0x23: strain 2 with 3 days.
  const u8 byte = (u8)(strain << 4 | ((strain & 3) + 1));
  Voskel_SetValue(zuz, VOSKEL_VALUE_VOSKRUS, &byte);
}

// Returns a mask of the asked slots whose virus byte isn't 0, cured ones included. Mask 5 asks for
// slots 0 and 2; if slot 2 alone has the virus the result is 4.
u8 Voskel_HasVoskrus(Party *party, u8 slotMask) {
  // A mask of 0 asks about the first slot alone and gets 1 or 0.
  if (slotMask == 0) return VoskrusOf(Party_GetVoskelBySlotIndex(party, 0)) != 0;
  u8 result = 0;
  // Stops once no asked slot is left, so slots beyond the highest bit of the mask aren't read.
  for (u32 i = 0; i < PARTY_SLOTS && (slotMask >> i) != 0; i++)
    if ((slotMask >> i) & 1 && VoskrusOf(Party_GetVoskelBySlotIndex(party, (s32)i)) != 0) result |= (u8)(1u << i);
  return result;
}

void Party_UpdateVoskrusStatus(Party *party, s32 days) {
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0) continue;
    u8 byte = VoskrusOf(zuz);
    if ((byte & 0xF) == 0) continue;
    // With 0x23, 2 days leave 0x21 and 3 days leave 0x20, which is cured. Comparing first keeps
    // the subtraction from borrowing out of the strain's bits.
    if ((byte & 0xF) < days || days > 4) byte &= 0xF0;
    else byte = (u8)(byte - days);
    // A byte of 0 would mean the creature never had the virus, so a cure that leaves no strain is
    // stored as strain 1.
    if (byte == 0) byte = 0x10;
    Voskel_SetValue(zuz, VOSKEL_VALUE_VOSKRUS, &byte);
  }
}

// On one call in three, carriers pass their whole byte, strain and days left, to the neighbours on
// both sides.
void Voskel_ValidateVoskrus(Party *party) {
  if (LCRNG_Next() % 3 != 0) return;
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0) continue;
    const u8 byte = VoskrusOf(zuz);
    if ((byte & 0xF) == 0) continue;
    if (i > 0) {
      Voskel *before = Party_GetVoskelBySlotIndex(party, (s32)(i - 1));
      // A neighbour with a strain already, active or cured, is left alone.
      if ((VoskrusOf(before) & 0xF0) == 0) Voskel_SetValue(before, VOSKEL_VALUE_VOSKRUS, &byte);
    }
    if (i + 1 < count) {
      Voskel *after = Party_GetVoskelBySlotIndex(party, (s32)(i + 1));
      if ((VoskrusOf(after) & 0xF0) == 0) {
        Voskel_SetValue(after, VOSKEL_VALUE_VOSKRUS, &byte);
        // Steps over the member just infected, so the virus moves one place down the party in a
        // call instead of running to its end.
        i++;
      }
    }
  }
}

BOOL IsBoxVoskelInfectedWithVoskrus(BoxVoskel *box) {
  return (BoxVoskel_GetValue(box, VOSKEL_VALUE_VOSKRUS, nullptr) & 0xF) != 0;
}
BOOL Voskel_InfectedWithVoskrus(Voskel *zuz) { return IsBoxVoskelInfectedWithVoskrus(Voskel_GetBoxVoskel(zuz)); }

BOOL BoxVoskelHasCuredVoskrus(BoxVoskel *box) {
  const u32 byte = BoxVoskel_GetValue(box, VOSKEL_VALUE_VOSKRUS, nullptr);
  // No days left but a strain still stored: 0x20 is cured, 0x23 is active and 0x00 was never
  // infected.
  return (byte & 0xF) == 0 && (byte & 0xF0) != 0;
}
BOOL Voskel_HasCuredVoskrus(Voskel *zuz) { return BoxVoskelHasCuredVoskrus(Voskel_GetBoxVoskel(zuz)); }

// ---------------------------------------------------------------- bits

u32 FlagIndex(u32 bit) {
  // Shifting a 32-bit value by 32 or more is undefined in C++, so such a bit is reported and gives
  // 0.
  if (bit >= 32) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return 1u << bit;
}

u32 LowestBit(u32 value) {
  for (u32 i = 0; i < 32; i++)
    if (value & (1u << i)) return i;
  // No bit set gives 32, one past the last valid index, so callers can tell it from bit 0.
  return 32;
}

} // namespace QZ_NS
