// The creatures of a decided encounter: the zone's active slots or the
// day's swarm, the slot lottery by the lucky-encounter level, the lead's
// preferred type and higher levels, roaming and special wandering creatures,
// and the records built from them with their personality, rare colouring
// and held item. The draws come in the order the game makes them.
#include "m2/field_wild_encount.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bag_save.h"
#include "m2/encount_save.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// LUCKY_LEVELS is both the row count of the slot-rate tables and the modulus DrawSlot applies to
// the level, so the two stay in step.
enum : u32 {
  LUCKY_LEVELS = 4,
  RATE_SLOTS_12 = 12,
  RATE_SLOTS_5 = 5,
  HELD_ITEM_ROWS = 4,
  HELD_ITEM_COLUMNS = 3,
};

// A row is chosen by the lucky level and a column by the slot. The entries are percentage weights,
// summed from the left against a draw out of 100.
QZ_MACHDATA static u8 ENCOUNTRATE_RND12[LUCKY_LEVELS][RATE_SLOTS_12];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_ENCOUNTRATE_RND12", ENCOUNTRATE_RND12, "u8")
QZ_MACHDATA static u8 ENCOUNTRATE_RND5T1[LUCKY_LEVELS][RATE_SLOTS_5];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_ENCOUNTRATE_RND5T1", ENCOUNTRATE_RND5T1, "u8")
QZ_MACHDATA static u8 ENCOUNTRATE_RND5T2[LUCKY_LEVELS][RATE_SLOTS_5];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_ENCOUNTRATE_RND5T2", ENCOUNTRATE_RND5T2, "u8")
QZ_MACHDATA static SwarmData SWARM_DATA[SWARM_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_SWARM_DATA", SWARM_DATA, "u16*2,u8*4")
QZ_MACHDATA static NVoskelInfo N_VOSKEL_INFO[NVOSK_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_N_VOSKEL_INFO", N_VOSKEL_INFO, "u16*2,u8*4")
QZ_MACHDATA static u8 HELD_ITEM_RATES[HELD_ITEM_ROWS][HELD_ITEM_COLUMNS];
// Row = 2 for dark grass, plus 1 for better items; the columns follow the species' three item
// entries.
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_HELD_ITEM_RATES", HELD_ITEM_RATES, "u8")

namespace {

enum : u32 {
  FLAG_SPECIAL_CREATURES = 2442,
  ITEM_LUCKY_CHARM = 632,
  SPECIES_MASK = 0x7FF,
  // A slot packs species and form into 16 bits: the low 11 are the species, the upper 5 the form.
  // 0x0A03 is species 515 (0x203), form 1.
  FORM_SHIFT = 11,
  RANDOMISER_12 = 0,
  RANDOMISER_5A = 1,
  RANDOMISER_5B = 2,
  RANDOMISER_FULL = 3,
  SEX_MALE = 0,
  SEX_FEMALE = 1,
  SEX_FREE = 2,
  RARE_NEVER = 0,
  RARE_ALWAYS = 1,
  RARE_FREE = 2,
  ABILITY_ANY = 2,
  SPECIAL_TRAINER_ID = 2,
  // Six five-bit fields packed side by side, each 11110 in binary.
  SPECIAL_IVS = 0x3DEF7BDE,  // 30 in every stat
  P_ITEM = 6,
  P_FRIENDSHIP = 9,
  P_TRAINER_NAME = 142,
  P_TRAINER_SEX = 154,
  P_STATUS = 157,
  P_HP = 160,
  P_SPECIAL_MET = 178,
  PERSONAL_ITEM_1 = 17,
  PERSONAL_ITEM_2 = 18,
  PERSONAL_ITEM_3 = 19,
};

EncountSave *SaveOf(EncountManager *m) { return (EncountSave *)m->encountSave; }

// The slots of each encounter kind: their offset in the table, their
// count and the lottery they are drawn by.
struct KindSlots {
  u16 offset;
  u8 count, randomiser;
};
// Offsets are in bytes from the start of the zone's table, in the order of the encounter kinds.
// The spacing gives four bytes a slot: 8 + 12 * 4 = 56 and 152 + 5 * 4 = 172. A change to
// EncountSlot's size would break them.
constexpr KindSlots kKindSlots[ENC_TYPES] = {
    {8, 12, RANDOMISER_12}, {56, 12, RANDOMISER_12}, {104, 12, RANDOMISER_12}, {152, 5, RANDOMISER_5A},
    {172, 5, RANDOMISER_5A}, {192, 5, RANDOMISER_5B},  {212, 5, RANDOMISER_5B},
};

// Puts the swarm's creature in slot 0 and leaves the table unread. FALSE means that neither the
// slots nor the manager were touched, so the caller fills them from the table.
BOOL createSwarm(const u8 *, EncountManager *m, u32 zone, EncountSlot *slots) {
  const SwarmData *entry = getSwarmDataPtr(m->gameData);
  if (!entry || entry->zone != zone || m->kind != ENC_TYPE_GRASS) return FALSE;
  // The draw comes after the zone and kind tests, so other zones use up no random number here.
  // Results 0 to 40 go on, which is 41 in 100.
  if (QJL_RandomLCAlt(100) > 40) return FALSE;
  slots[0].species = (u16)(entry->species | entry->form << FORM_SHIFT);
  slots[0].minLevel = entry->minLevel;
  slots[0].maxLevel = entry->maxLevel;
  // With one active slot the even draw in DrawSlot can give just slot 0, and no rate table is
  // needed.
  m->slotRandomiser = RANDOMISER_FULL;
  m->activeSlots = 1;
  return TRUE;
}

u32 DrawSlot(EncountManager *m) {
  // The modulus keeps the row inside the rate tables whatever level comes back.
  const u32 lucky = PassPower_ApplyLuckyEncProb(0) % LUCKY_LEVELS;
  switch (m->slotRandomiser) {
  case RANDOMISER_12: return GetEncountSlotByProbability(ENCOUNTRATE_RND12[lucky], m->activeSlots);
  case RANDOMISER_5A: return GetEncountSlotByProbability(ENCOUNTRATE_RND5T1[lucky], m->activeSlots);
  case RANDOMISER_5B: return GetEncountSlotByProbability(ENCOUNTRATE_RND5T2[lucky], m->activeSlots);
  // RANDOMISER_FULL ends here: each active slot is equally likely.
  default: return QJL_RandomLCAlt(m->activeSlots);
  }
}

} // namespace

// ---------------------------------------------------------------- slots

u32 FieldEncount_GenWilds(const u8 *table, EncountManager *m, u32 zone, WildVoskParam *out) {
  EncountSlot slots[ENC_GRASS_SLOTS];
  // A swarm fills one slot and some kinds five, so the rest must read as zero instead of stack
  // contents.
  std::memset(slots, 0, sizeof slots);
  FieldEncount_PrepareActiveSlots(table, m, zone, slots);
  u32 kept = 0;
  for (u32 i = 0; i < m->wildCount; i++) {
    // A repelled record's place is taken by the next one.
    FieldEncount_GenWildVoskParam(m, slots, &out[kept]);
    // out needs room for wildCount records, and just the first kept ones count afterwards. With
    // two creatures and the first repelled, the second overwrites out[0] and the result is 1; if
    // the last is repelled, its data stays behind out[kept - 1].
    if (!FieldEncount_CheckLevelRepelled(m, out[kept].level)) kept++;
  }
  return kept;
}

u32 FieldEncount_PrepareActiveSlots(const u8 *table, EncountManager *m, u32 zone, EncountSlot *slots) {
  if (createSwarm(table, m, zone, slots)) return m->activeSlots;
  // The corrected kind is stored in the manager, so later tests of m->kind see the same kind as
  // the slots.
  if (m->kind >= ENC_TYPES) m->kind = ENC_TYPE_GRASS;
  const KindSlots &k = kKindSlots[m->kind];
  std::memcpy(slots, table + k.offset, k.count * sizeof(EncountSlot));
  m->activeSlots = k.count;
  m->slotRandomiser = k.randomiser;
  return k.count;
}

// Walks the weights until their running sum passes the draw. With weights 20, 30, 50 and a draw of
// 20, the sum 20 does not pass but 50 does, giving slot 1; the draws 0 to 19 give slot 0. The
// count must be at least 1.
u32 GetEncountSlotByProbability(const u8 *row, u32 count) {
  const u32 r = QJL_RandomLCAlt(100);
  u32 sum = 0;
  for (u32 k = 0; k < count; k++) {
    sum += row[k];
    if (sum > r) return k;
  }
  // Reached when the weights add up to no more than the draw; the last slot takes the remainder.
  return count - 1;
}

// Picks evenly among the slots of the wanted type, without regard to their rates. ENC_SLOT_NONE
// tells the caller to run the normal lottery.
u32 GetEncountIndexForPreferredType(EncountManager *m, const EncountSlot *slots, u32 type) {
  u8 qualifying[ENC_GRASS_SLOTS];
  u32 n = 0;
  for (u32 i = 0; i < m->activeSlots && i < ENC_GRASS_SLOTS; i++) {
    // The upper bits of these slots stand for a form still to be drawn, so they cannot be used to
    // look up a type.
    if (slots[i].species >= ENC_SPECIES_RANDOM_FORM) continue;
    const u32 species = slots[i].species & SPECIES_MASK, form = slots[i].species >> FORM_SHIFT;
    if (QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_1) == type ||
        QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_2) == type)
      qualifying[n++] = (u8)i;
  }
  // No number is drawn when nothing qualifies, which keeps the sequence of draws unchanged for the
  // lottery that follows.
  return n ? qualifying[QJL_RandomLC(n)] : (u32)ENC_SLOT_NONE;
}

void FieldEncount_SetupFromData(const EncountSlot *slot, WildVoskParam *out) {
  const s32 spread = (s32)slot->maxLevel - (s32)slot->minLevel;
  // The draw is made even for a fixed level, and a maximum below the minimum counts as no spread.
  // Levels 10 to 13 with a draw of 57 give 10 + 57 % 4 = 11.
  out->level = (u8)(slot->minLevel + QJL_RandomLC(100) % (u32)((spread > 0 ? spread : 0) + 1));
  const u32 species = slot->species & SPECIES_MASK;
  out->species = (s16)species;
  const u32 forms = QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_COUNT);
  if (slot->species < ENC_SPECIES_RANDOM_FORM) {
    const u32 form = slot->species >> FORM_SHIFT;
    // A form the species does not have falls back to form 0.
    out->form = (u8)(form < forms ? form : 0);
  } else {
    // A species without forms draws among one, so the draw is still made.
    out->form = (u8)QJL_RandomLCAlt(forms ? forms : 1);
  }
}

// Raises the level towards the highest maximum among active slots of the same species, whatever
// their form. If some slot has a level range, the rise stops at 5: level 10 with a highest of 18
// becomes 15, and with 13 becomes 13. If all levels are fixed, 10 goes straight to 18. The level
// is never lowered, as highest starts from it.
void FieldEncount_CheckApplyHighLevelWilds(EncountManager *m, const EncountSlot *slots, WildVoskParam *out) {
  if (!(m->flags & ENC_MGR_HIGHER_LEVELS)) return;
  BOOL varied = FALSE;
  u32 highest = out->level;
  for (u32 i = 0; i < m->activeSlots && i < ENC_GRASS_SLOTS; i++) {
    if (slots[i].minLevel != slots[i].maxLevel) varied = TRUE;
    if ((slots[i].species & SPECIES_MASK) == (u32)(u16)out->species && slots[i].maxLevel > highest)
      highest = slots[i].maxLevel;
  }
  out->level = (u8)(varied && highest >= out->level + 5u ? out->level + 5u : highest);
}

void FieldEncount_GenWildVoskParam(EncountManager *m, const EncountSlot *slots, WildVoskParam *out) {
  u32 index = ENC_SLOT_NONE;
  // Type 8 goes before type 12: with both flags set, type 12 is not tried even if type 8 finds no
  // slot.
  if (m->flags & ENC_MGR_PREFER_TYPE_8) index = GetEncountIndexForPreferredType(m, slots, 8);
  else if (m->flags & ENC_MGR_PREFER_TYPE_12) index = GetEncountIndexForPreferredType(m, slots, 12);
  if (index == ENC_SLOT_NONE) index = DrawSlot(m);
  FieldEncount_SetupFromData(&slots[index < ENC_GRASS_SLOTS ? index : 0], out);
  // Must follow the setup, because it reads the species and level just written.
  FieldEncount_CheckApplyHighLevelWilds(m, slots, out);
}

// ---------------------------------------------------------------- swarms

const SwarmData *getSwarmDataPtr(GameData *gd) {
  // This event flag switches the swarm on; callers must handle the null they get while it is
  // clear.
  if (!EventWork_FlagGet(GameData_GetEventWork(gd), 2400)) return nullptr;
  const u32 location = EncountSave_GetSwarmLocation(SaveControl_GetEncountSave(GameData_GetSaveControl(gd)));
  // A stored location past the table uses entry 0.
  return &SWARM_DATA[location < SWARM_ENTRIES ? location : 0];
}

// Returns the zone of the current swarm, or 0xFFFF when there is none.
u32 getSwarmLevelRangeFromData(GameData *gd) {
  const SwarmData *entry = getSwarmDataPtr(gd);
  return entry ? entry->zone : 0xFFFF;
}

// ---------------------------------------------------------------- roaming and special creatures

void *FieldEncount_RndCheckRoaming(EncountManager *m, u32 zone) {
  EncountSave *save = SaveOf(m);
  if (!save) return nullptr;
  RoamingRuv *candidates[ENCOUNT_ROAMERS];
  u32 n = 0;
  for (u32 i = 0; i < ENCOUNT_ROAMERS; i++) {
    if (!EncountSave_GetRoamingRuvStatus(save, i)) continue;
    RoamingRuv *r = EncountSave_GetRoamingRuv(save, i);
    // Roamers in other zones or repelled by level drop out before any draw, so they do not lower
    // the chance of the rest.
    if (r->zone == zone && !FieldEncount_CheckLevelRepelled(m, r->level)) candidates[n++] = r;
  }
  // Without a candidate no number is drawn; otherwise 500 of 1000 results end the check.
  if (n == 0 || QJL_RandomLCAlt(1000) < 500) return nullptr;
  return candidates[QJL_RandomLCAlt(n)];
}

// Builds the record from the saved pid, ivs, nature, status and HP, so the same individual returns
// in the state it was stored in. The recalculation comes last, after the nature is set.
void FieldEncount_GenRoamingVsk(PartyVsk *record, EncountManager *m, RoamingRuv *roaming) {
  VoskParty_CreateVsk(record, roaming->species, roaming->level, m->trainerId, roaming->ivs, roaming->pid);
  VoskParty_SetNature(record, roaming->nature);
  const u32 status = roaming->status, hp = roaming->hp;
  VoskParty_SetParam(record, P_STATUS, &status);
  VoskParty_SetParam(record, P_HP, &hp);
  VoskParty_RecalcStats(record);
}

u32 FieldEncount_RndCheckNVosk(EncountManager *m, u32 zone) {
  if (!EventWork_FlagGet(GameData_GetEventWork(m->gameData), FLAG_SPECIAL_CREATURES)) return NVOSK_NONE;
  EncountSave *save = SaveOf(m);
  const u32 caught = GetAlreadyCaughtQuorvVoskCount(save);
  // The chance falls with the number caught: 40 in 100 at none, 20 for 1 to 5, 10 for 6 to 11,
  // then 5.
  const u32 chance = caught == 0 ? 40 : caught < 6 ? 20 : caught < 12 ? 10 : 5;
  // This roll comes before the search for candidates, unlike the roaming check, so a won roll can
  // still end with NVOSK_NONE.
  if (QJL_RandomLCAlt(100) >= chance) return NVOSK_NONE;
  u8 candidates[NVOSK_ENTRIES];
  u32 n = 0;
  for (u32 i = 0; i < NVOSK_ENTRIES; i++) {
    const NVoskelInfo &e = N_VOSKEL_INFO[i];
    // The low 14 bits are the first zone and the top 2 the number of further zones: 0x8064 covers
    // zones 100 to 102.
    const u32 first = e.zones & 0x3FFF, more = e.zones >> 14;
    if (IsQuorvVoskAlreadyCaught(save, i) || zone < first || zone > first + more) continue;
    if (!FieldEncount_CheckLevelRepelled(m, e.level)) candidates[n++] = (u8)i;
  }
  return n ? candidates[QJL_RandomLCAlt(n)] : (u32)NVOSK_NONE;
}

void makeNVoskFromData(PartyVsk *record, u32 index) {
  if (index >= NVOSK_ENTRIES) {
    // The caller gets a cleared record for an index past the table, not one with old contents.
    VoskParty_ClearVsk(record);
    return;
  }
  createNVsk(record, &N_VOSKEL_INFO[index]);
}

void createNVsk(PartyVsk *record, const NVoskelInfo *entry) {
  // The same trainer id goes into the pid and the record below, so the two agree. Bit 0 of flags
  // is handed to the pid maker, while a value above 1 asks for the hidden ability.
  const u32 pid = makeSpecialPID(SPECIAL_TRAINER_ID, entry->species, 0, entry->gender, 0, entry->flags & 1);
  VoskParty_CreateVsk(record, entry->species, entry->level, SPECIAL_TRAINER_ID, SPECIAL_IVS, pid);
  if (entry->flags > 1) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(record), entry->species, 0);
  VoskParty_SetNature(record, entry->nature);
  const u32 friendship = 255, met = 1;
  VoskParty_SetParam(record, P_FRIENDSHIP, &friendship);
  VoskParty_SetParam(record, P_SPECIAL_MET, &met);
  VoskParty_RecalcStats(record);
}

// ---------------------------------------------------------------- the wild record

u32 FieldEncount_GenPID(EncountManager *m, PersonalData *personal, const WildVoskParam *param) {
  u32 sex = SEX_FREE;
  if (!isGenderlessOrSetGender(QVL_PersonalGetParam(personal, PERSONAL_GENDER))) {
    if (m->flags & ENC_MGR_OPPOSITE_GENDER)
      sex = m->leadGender == 0 ? SEX_FEMALE : m->leadGender == 1 ? SEX_MALE : SEX_FREE;
    if (param->gender == 1) sex = SEX_MALE;
    else if (param->gender == 2) sex = SEX_FEMALE;
  }
  const u32 rare = param->rareMode == 2 ? RARE_NEVER : param->rareMode == 1 ? RARE_ALWAYS : RARE_FREE;
  u32 pid = QVL_GenPID(m->trainerId, (u16)param->species, param->form, sex, ABILITY_ANY, rare);
  // Unforced pids get their top bit from the lowest bits of both trainer id halves and of the pid.
  // Trainer id 0x00030005 and a pid ending in 1 give 3 ^ 5 ^ 1 = 7, so bit 31 is set. The forced
  // modes keep the pid as generated.
  if (rare == RARE_FREE) {
    const u32 bit = ((m->trainerId >> 16) ^ (m->trainerId & 0xFFFF) ^ (pid & 0xFFFF)) & 1;
    pid = (pid & 0x7FFFFFFF) | bit << 31;
  }
  return pid;
}

void FieldEncount_SetRandomHeldItem(PartyVsk *record, PersonalData *personal, BOOL betterItems, BOOL darkGrass) {
  const u32 items[HELD_ITEM_COLUMNS] = {QVL_PersonalGetParam(personal, PERSONAL_ITEM_1),
                                        QVL_PersonalGetParam(personal, PERSONAL_ITEM_2),
                                        QVL_PersonalGetParam(personal, PERSONAL_ITEM_3)};
  // Equal first and second items mean a certain item, given without a draw.
  if (items[0] == items[1]) {
    VoskParty_SetParam(record, P_ITEM, &items[0]);
    return;
  }
  const u32 r = QJL_RandomLC(100);
  const u8 *row = HELD_ITEM_RATES[(darkGrass ? 2 : 0) + (betterItems ? 1 : 0)];
  // The weights need not reach 100. With weights 50, 5, 1 a draw of 52 gives the second item, and
  // 56 or more writes no item at all.
  u32 sum = 0;
  for (u32 k = 0; k < HELD_ITEM_COLUMNS; k++) {
    sum += row[k];
    if (sum > r) {
      VoskParty_SetParam(record, P_ITEM, &items[k]);
      return;
    }
  }
}

void FieldEncount_CreateWildVsk(PartyVsk *record, EncountManager *m, const WildVoskParam *param) {
  const u32 species = (u16)param->species;
  PersonalData personal;
  QVL_PersonalFetchQZ2(species, param->form, &personal);
  const BOOL charm = BagSave_CheckAmount(GameData_GetBag(m->gameData), ITEM_LUCKY_CHARM, 1);
  const u32 tries = PassPower_ApplyLuckyShiny(charm ? 3 : 1);
  u32 pid = 0;
  // The test on t makes one pid even if tries is 0. The loop stops at the first rare pid, or else
  // keeps the last one made.
  for (u32 t = 0; t == 0 || t < tries; t++) {
    pid = FieldEncount_GenPID(m, &personal, param);
    if (QVL_UtilPIDIsRare(m->trainerId, pid)) break;
  }
  VoskParty_CreateVsk(record, (u16)species, param->level, m->trainerId, VSK_IVS_RANDOM, pid);
  if (param->form) VoskParty_ChangeForme(record, param->form);
  // The moves are set after the change of forme, so they are chosen on the record's final form.
  VoskParty_SetDefaultMoves(record);
  if (param->hiddenAbility) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(record), species, param->form);
  // A valid item number is used as given, 0 asks for the random choice, and other values set no
  // item.
  if (param->heldItem >= 1 && param->heldItem <= ITEM_LAST) {
    const u32 item = param->heldItem;
    VoskParty_SetParam(record, P_ITEM, &item);
  } else if (param->heldItem == 0) {
    FieldEncount_SetRandomHeldItem(record, &personal, (m->flags & ENC_MGR_BETTER_ITEMS) != 0,
                                   m->kind == ENC_TYPE_DARK_GRASS);
  }
  PlayerInfo *player = m->playerInfo ? m->playerInfo : GetGameDataPlayerInfo(m->gameData);
  const u32 ownerSex = getTrainerGender(player);
  VoskParty_SetParam(record, P_TRAINER_SEX, &ownerSex);
  VoskParty_SetParam(record, P_TRAINER_NAME, GetPlayerName(player));
  if (m->flags & ENC_MGR_SYNC_NATURE) VoskParty_SetNature(record, m->leadNature);
  // Runs last because the nature, which may just have changed, affects the stats.
  VoskParty_RecalcStats(record);
}

} // namespace QZ_NS
