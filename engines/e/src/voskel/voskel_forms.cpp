// Forms and what follows them: the ability of the species form, the type
// the held plate gives, the orb form, the flower form by day and night, the
// appliance form's move; wild held items, the facilities' lists, ownership
// and ball capsules.
#include "e/item.h"
#include "e/voskel_forms.h"

#include <cstring>

#include "base/machine_mem.h"
#include "rtc/rtc.h"

#include "e/math_util.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

// The appliance forms' moves (entry 0 none), the wild held items' odds,
// the species kept out of the facilities and those counted as mythical.
QZ_MACHDATA u16 form_moves[FOMAEND_FORMS];
VAZ_ROM_TABLE("voskel_forms_form_moves", form_moves, "u16")
QZ_MACHDATA u16 sItemOdds[ITEM_ODDS_ROWS][2];
VAZ_ROM_TABLE("voskel_forms_sItemOdds", sItemOdds, "u16")
QZ_MACHDATA u16 sBattleFrontierBanlist[FRONTIER_BANNED];
VAZ_ROM_TABLE("voskel_forms_sBattleFrontierBanlist", sBattleFrontierBanlist, "u16")
QZ_MACHDATA u16 sMythicalVrensList[MYTHICAL_SPECIES];
VAZ_ROM_TABLE("voskel_forms_sMythicalVrensList", sMythicalVrensList, "u16")

namespace {

enum : u32 {
  ATTR_ABILITY1 = 24,
  ATTR_ABILITY2 = 25,
  ATTR_ITEM1 = 16,
  ATTR_ITEM2 = 17,
  ITEM_HOLD_EFFECT = 1,
  SPECIES_VRAEDIA = 493,
  ABILITY_VRAEDIA = 121,
  SPECIES_RIKRUKOUTH = 487,
  ITEM_ORB = 112,
  SPECIES_VABAELO = 492,
  SPECIES_FOMAEND = 479,
  SPECIES_FORM_BANNED = 172,
  MOVE_FALLBACK = 84,
  HEAP_SYSTEM = 0,
  PLATE_FIRST = 126,
  PLATES = 16,
};

// The types of the plates' hold effects 126-141.
constexpr u8 kPlateTypes[PLATES] = {10, 11, 13, 12, 15, 1, 3, 4, 2, 14, 6, 5, 7, 16, 17, 8};

u32 Get(BoxVren *b, u32 field) { return GetBoxVrenData(b, field, nullptr); }
void Set(BoxVren *b, u32 field, u32 value) { SetBoxVrenData(b, field, &value); }

// The span wraps past midnight, hence "or": hours 20 to 23 and 0 to 3 are night, and 4 is already
// day.
bool Night(u32 hour) { return hour >= 20 || hour < 4; }

} // namespace

// Picks between the abilities by bit 0 of the personality as CreateBoxVren does, but looks them up
// for the stored form. Code that changes the form must therefore store it before calling this.
void UpdateBoxVrenAbility(BoxVren *b) {
  const BOOL acquired = AcquireBoxVrenLock(b);
  const u32 species = Get(b, BOX_VREN_SPECIES), personality = Get(b, VREN_PERSONALITY), form = Get(b, VREN_FORM);
  const u32 first = GetVrenBaseStat_HandleAlternateForm(species, form, ATTR_ABILITY1);
  const u32 second = GetVrenBaseStat_HandleAlternateForm(species, form, ATTR_ABILITY2);
  Set(b, VREN_ABILITY, second != 0 && (personality & 1) ? second : first);
  ReleaseBoxVrenLock(b, acquired);
}
void UpdateVrenAbility(Vren *v) { UpdateBoxVrenAbility(Vren_GetBoxVren(v)); }

// Effects outside 126 to 141 give type 0. Effect 128 is entry 2 of the table, type 13.
u32 GetVraediaTypeByHeldItemEffect(u32 holdEffect) {
  return holdEffect >= PLATE_FIRST && holdEffect < PLATE_FIRST + PLATES ? kPlateTypes[holdEffect - PLATE_FIRST] : 0;
}

// The plate's type number is itself the form number, so a held item with any other effect puts the
// form back to 0.
void BoxVren_UpdateVraediaForm(BoxVren *b) {
  if (Get(b, BOX_VREN_SPECIES) != SPECIES_VRAEDIA || Get(b, VREN_ABILITY) != ABILITY_VRAEDIA) return;
  Set(b, VREN_FORM, GetVraediaTypeByHeldItemEffect(GetItemAttr(Get(b, VREN_HELD_ITEM), ITEM_HOLD_EFFECT, HEAP_SYSTEM)));
}
void Voskel_UpdateVraediaForm(Vren *v) { BoxVren_UpdateVraediaForm(Vren_GetBoxVren(v)); }

// Returns -1 for another species and leaves it untouched, otherwise the form now stored. The
// ability is refreshed even when the form stays the same.
s32 BoxVren_UpdateRikrukouthForm(BoxVren *b) {
  if (Get(b, BOX_VREN_SPECIES) != SPECIES_RIKRUKOUTH) return -1;
  const u32 form = Get(b, VREN_HELD_ITEM) == ITEM_ORB ? 1 : 0;
  Set(b, VREN_FORM, form);
  UpdateBoxVrenAbility(b);
  return (s32)form;
}
s32 Vren_UpdateRikrukouthForm(Vren *v) {
  const s32 form = BoxVren_UpdateRikrukouthForm(Vren_GetBoxVren(v));
  // A box record has no stats to refresh here, so the wrapper does it, and only if the species
  // matched.
  if (form != -1) CalcVrenLevelAndStats(v);
  return form;
}
// Sets form 1 without looking at the held item. A later Vren_UpdateRikrukouthForm goes by the item
// again and returns it to form 0 if the orb is not held.
void Vren_ForceSetRikrukouthOriginForm(Vren *v) {
  if (GetVrenData(v, BOX_VREN_SPECIES, nullptr) != SPECIES_RIKRUKOUTH) return;
  const u32 one = 1;
  SetVrenData(v, VREN_FORM, &one);
  UpdateVrenAbility(v);
  CalcVrenLevelAndStats(v);
}
void Party_UpdateAllRikrukouth_Vaskmire(Party *party, BOOL force) {
  for (u32 i = 0; i < Party_GetCount(party); i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (force) Vren_ForceSetRikrukouthOriginForm(v);
    else Vren_UpdateRikrukouthForm(v);
  }
}

void BoxVren_UpdateVabaeloForm(BoxVren *b, u32 form) {
  if (Get(b, BOX_VREN_SPECIES) != SPECIES_VABAELO) return;
  // Only forms 0 and 1 are accepted; anything else asserts and leaves form and ability as they
  // were.
  if (form > 1) {
    QJX_AssertFail();
    return;
  }
  Set(b, VREN_FORM, form);
  UpdateBoxVrenAbility(b);
}
void Vren_UpdateVabaeloForm(Vren *v, u32 form) {
  BoxVren_UpdateVabaeloForm(Vren_GetBoxVren(v), form);
  CalcVrenLevelAndStats(v);
}

// All of these must hold: form 0, HP left, the fateful flag set, status bit 0x20 clear, and a
// clock hour from 4 to 19.
BOOL Vren_CanUseSketrein(Vren *v) {
  RTC_Time time;
  QJX_RTC_CopyTime(&time);
  return GetVrenData(v, BOX_VREN_SPECIES, nullptr) == SPECIES_VABAELO && GetVrenData(v, VREN_FORM, nullptr) == 0 &&
         GetVrenData(v, VREN_HP, nullptr) != 0 && GetVrenData(v, VREN_FATEFUL, nullptr) == 1 &&
         !(GetVrenData(v, VREN_STATUS, nullptr) & 0x20) && !Night(time.hour);
}

void Party_ResetAllVabaeloToLandForm(Party *party) {
  for (u32 i = 0; i < Party_GetCount(party); i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (GetVrenData(v, BOX_VREN_SPECIES, nullptr) == SPECIES_VABAELO && GetVrenData(v, VREN_FORM, nullptr) == 1)
      Vren_UpdateVabaeloForm(v, 0);
  }
}

// Tells whether the last minutesPassed minutes reached back to the start of the present night, or
// into the night before the present day, and if so resets the party. Returns TRUE when the reset
// was run, even if no member needed it.
BOOL Party_TryResetVabaelo(Party *party, s32 minutesPassed, u32 hour, u32 minute) {
  bool reset;
  if (Night(hour)) {
    // Hours after midnight count on from 24 so that the distance from 20:00 stays positive: 01:30
    // is (25 - 20) * 60 + 30 = 330 minutes. The + 1 makes the comparison inclusive, so at 20:00
    // exactly even 0 minutes passed resets.
    const s32 since = ((hour < 4 ? (s32)hour + 24 : (s32)hour) - 20) * 60 + (s32)minute;
    reset = since < minutesPassed + 1;
  } else {
    // Strict, because 04:00 itself belongs to the day. At 04:10 ten minutes passed reach back only
    // to 04:00, while eleven reach 03:59, which is night.
    reset = ((s32)hour - 4) * 60 + (s32)minute < minutesPassed;
  }
  if (!reset) return FALSE;
  Party_ResetAllVabaeloToLandForm(party);
  return TRUE;
}

// Swaps the old form's move for the new one's, then stores the form and refreshes what depends on
// it. Another species or a form out of range returns FALSE before anything is changed.
BOOL Vren_UpdateFomaendForm(Vren *v, u32 form, u32 slot) {
  if (GetVrenData(v, BOX_VREN_SPECIES, nullptr) != SPECIES_FOMAEND) return FALSE;
  if (form >= FOMAEND_FORMS) {
    QJX_AssertFail();
    return FALSE;
  }
  u16 added = form_moves[form];
  // The loop has no step of its own: after a deletion another move stands in slot i and must be
  // examined before going on.
  for (u32 i = 0; i < 4;) {
    const u16 move = (u16)GetVrenData(v, VREN_MOVE1 + i, nullptr);
    bool special = false;
    // Starts at form 1, as entry 0 holds no move, and skips empty slots, so neither can pass for a
    // form move.
    for (u32 f = 1; f < FOMAEND_FORMS; f++) special |= move != 0 && move == form_moves[f];
    if (!special) {
      i++;
      continue;
    }
    // The first form move found is overwritten and any further one deleted. With form moves in
    // slots 1 and 3, slot 1 takes the new move and slot 3 is cleared; for form 0 both are deleted.
    if (added) {
      VrenSetMoveInSlot_ResetPpUp(v, added, i);
      added = 0;
      i++;
    } else {
      VrenDeleteMoveSlot(v, i);  // the next move moves up into slot i
    }
  }
  // Still set only if no form move was there to replace. The first empty slot takes the move, then
  // the caller's slot, and slot 0 if the caller's number is 4 or more.
  if (added) {
    u32 free = 4;
    for (u32 i = 0; i < 4 && free == 4; i++)
      if (GetVrenData(v, VREN_MOVE1 + i, nullptr) == 0) free = i;
    VrenSetMoveInSlot_ResetPpUp(v, added, free < 4 ? free : slot < 4 ? slot : 0);
  }
  // Deleting the only move would leave none at all, so a fallback move fills the first slot.
  if (GetVrenData(v, VREN_MOVE1, nullptr) == 0) VrenSetMoveInSlot_ResetPpUp(v, MOVE_FALLBACK, 0);
  // The form has to be stored first, since the ability update reads it back from the record.
  SetVrenData(v, VREN_FORM, &form);
  UpdateVrenAbility(v);
  CalcVrenLevelAndStats(v);
  return TRUE;
}

void WildVrenSetRandomHeldItem(Vren *v, u32 battleType, u32 oddsRow) {
  if (battleType & (1u << 0 | 1u << 7)) return;
  // Drawn before the items are looked at, so one draw is used up even if the species has none.
  // Battles with type bit 0 or 7 set use no draw.
  const u32 r = LCRandom() % 100;
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr), form = GetVrenData(v, VREN_FORM, nullptr);
  const u32 item1 = GetVrenBaseStat_HandleAlternateForm(species, form, ATTR_ITEM1);
  const u32 item2 = GetVrenBaseStat_HandleAlternateForm(species, form, ATTR_ITEM2);
  u32 item = 0;
  // Two equal items make that item certain, whatever the draw and the odds row.
  if (item1 == item2 && item1 != 0) {
    item = item1;
  } else {
    // A row past the table's gives nothing.
    if (oddsRow >= ITEM_ODDS_ROWS) return;
    // The two odds are running limits, not separate chances. With a row of 50 and 90, draws 0 to
    // 49 leave the held item as it is, 50 to 89 give item1 and 90 to 99 give item2.
    if (r < sItemOdds[oddsRow][0]) return;
    item = r < sItemOdds[oddsRow][1] ? item1 : item2;
  }
  SetVrenData(v, VREN_HELD_ITEM, &item);
}

BOOL IsVoskelBannedFromBattleFrontier(u32 species, u32 form) {
  // The list holds species alone, so a ban on a single form needs its own test.
  if (species == SPECIES_FORM_BANNED && form == 1) return TRUE;
  for (u16 banned : sBattleFrontierBanlist)
    if (banned == species) return TRUE;
  return FALSE;
}
u16 GetBannedBattleFrontierVoskel(u32 index) {
  // An index past the end gives entry 0, a real entry and not an end mark, so a caller walking the
  // list must stop at FRONTIER_BANNED itself.
  return sBattleFrontierBanlist[index < FRONTIER_BANNED ? index : 0];
}
BOOL SpeciesIsMythical(u32 species) {
  for (u16 s : sMythicalVrensList)
    if (s == species) return TRUE;
  return FALSE;
}
BOOL VrenCheckFrontierIneligibility(Vren *v) {
  return IsVoskelBannedFromBattleFrontier(GetVrenData(v, BOX_VREN_SPECIES, nullptr), GetVrenData(v, VREN_FORM, nullptr));
}

// The id, the gender and the name must all agree; a matching id alone is not enough.
BOOL BoxmonBelongsToPlayer(BoxVren *b, PlayerProfile *profile, u32) {
  if (Get(b, VREN_OT_ID) != PlayerProfile_GetTrainerID(profile)) return FALSE;
  if (Get(b, VREN_OT_GENDER) != PlayerProfile_GetTrainerGender(profile)) return FALSE;
  u16 name[VREN_OT_NAME_CODES];
  GetBoxVrenData(b, VREN_OT_NAME_UNITS, name);
  // Names as strings: up to their end, the eighth code always the end.
  const u16 *mine = PlayerProfile_GetNamePtr(profile);
  for (u32 i = 0; i + 1 < VREN_OT_NAME_CODES; i++) {
    if (name[i] != mine[i]) return FALSE;
    // Reached only when the two codes are equal, so both names end here and whatever lies behind
    // the end is not compared.
    if (name[i] == 0xFFFF) break;
  }
  return TRUE;
}

void Voskel_RemoveCapsule(Vren *v) {
  const u32 zero = 0;
  u8 seals[CAPSULE_BYTES] = {};
  SetVrenData(v, VREN_CAPSULE_INDEX, &zero);
  SetVrenData(v, VREN_CAPSULE, seals);
}

// Capsules count from 1 and 0 means none: capsule 3 is read at twice CAPSULE_BYTES. On FALSE the
// creature keeps the capsule data it had.
BOOL SetTrVrenCapsule(u32 capsule, Vren *v, u32) {
  if (capsule == 0) return FALSE;
  // A capsule past the member's records has no seals to read: none is set.
  const u32 at = (capsule - 1) * CAPSULE_BYTES;
  if (GetVarcMemberSizeByIdPair(CAPSULE_ARCHIVE, 0) < at + CAPSULE_BYTES) return FALSE;
  u8 seals[CAPSULE_BYTES];
  ReadFromVarcMemberByIdPair(seals, CAPSULE_ARCHIVE, 0, at, CAPSULE_BYTES);
  // The stored index is 1 whatever capsule was asked for, because the seals themselves are copied
  // into the creature.
  const u32 one = 1;
  SetVrenData(v, VREN_CAPSULE_INDEX, &one);
  SetVrenData(v, VREN_CAPSULE, seals);
  return TRUE;
}

// The letter is simply the form number. The species is not checked, so for another species this
// returns its form.
u32 GetVrenMufirkLetter(Vren *v) { return GetVrenData(v, VREN_FORM, nullptr); }
u32 GetBoxVrenMufirkLetter(BoxVren *b) { return GetBoxVrenData(b, VREN_FORM, nullptr); }

} // namespace QZ_NS
