// Which creatures a decided wild battle meets and how they are made: what
// the lead implies, the slot draw by fixed chances, a swarm, level and form,
// the repel, the roamers in the zone, and each creature's PID and item.
#include "m1/field_encount.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/day_care.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/main.h"
#include "m1/pass_power.h"
#include "m1/personal.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Decides what a wild battle contains and builds the creatures for it. The encounter manager is
// set up first, from the party, the save and the weather; its flags then steer the rate, the slot
// draw, the levels and the repel test. Generation copies the zone's slots, or a swarm, into a
// working list and draws small records from it. Each record is later turned into a full creature,
// while roamers are rebuilt from their saved data instead.
QZ_MACHDATA char field_wild_encount_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_sFileName", field_wild_encount_sFileName, "u8")
QZ_MACHDATA SwarmEntry field_wild_encount_SWARMS[SWARM_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_SWARMS", field_wild_encount_SWARMS, "u16*2,u8*4")
QZ_MACHDATA u8 field_wild_encount_HELD_ITEM_CHANCES[HELD_ITEM_ROWS * 3];
QZ_ASSET(QZ_GAME_CODE, "field_wild_encount_HELD_ITEM_CHANCES", field_wild_encount_HELD_ITEM_CHANCES, "u8")

namespace {

// PARAM_ ids go to the party creature's getter and setter, ROAM_ ids to the saved roamer's getter.
// The two sets number alike things differently: species is 5 in one and 4 in the other, so they
// cannot be swapped.
enum : u32 {
  FLAG_SWARMS = 2400,
  PARAM_PID = 0,
  PARAM_SPECIES = 5,
  PARAM_ITEM = 6,
  PARAM_ABILITY = 10,
  PARAM_IS_EGG = 76,
  PARAM_FORM = 111,
  PARAM_NATURE = 112,
  PARAM_TRAINER_NAME = 142,
  PARAM_TRAINER_GENDER = 154,
  PARAM_STATUS = 157,
  PARAM_LEVEL = 158,
  PARAM_HP = 160,
  PARAM_IVS = 172,
  PERSONAL_ITEM_1 = 17,
  ITEM_RATE_A = 224,
  ITEM_RATE_B = 320,
  GENDER_NONE = 2,
  ROAM_ZONE = 1,
  ROAM_IVS = 2,
  ROAM_PID = 3,
  ROAM_SPECIES = 4,
  ROAM_HP = 5,
  ROAM_LEVEL = 6,
  ROAM_STATUS = 7,
  ROAM_ACTIVE = 8,
  ROAM_NATURE = 10,
  SHINY_NEVER = 2,
  RND_12 = 0,
  RND_5T1 = 1,
  RND_5T2 = 2,
  RND_FULL = 3,
};

// Gives 0 to 99: 656 * 100 is 65600, which is past the bound of 65535, so the quotient cannot
// reach 100.
u32 Percentile() { return QJL_RandomLC(65535) / 656; }

// A draw below the running sum of the chances picks its slot.
u32 ByChances(const u8 *chances, u32 count) {
  // With chances 20, 20, 10 and so on, a draw of 45 fails against 20 and 40 and passes against 50,
  // so slot 2 is picked. If the chances add up to too little, the last slot is taken.
  const u32 d = Percentile();
  u32 sum = 0;
  for (u32 i = 0; i < count; i++) {
    sum += chances[i];
    if (d < sum) return i;
  }
  return count - 1;
}

void *EncountSaveOf(GameData *gd) { return SaveControl_GetEncountSave(GameData_GetSaveControl(gd)); }

u32 Get(PartyVsk *v, u32 id) { return VoskParty_GetParam(v, id, nullptr); }

// The manager's slots for one attempt, twelve at most.
struct ActiveSlots {
  EncountSlot slots[ENC_LAND_SLOTS];
};

// The slot count and the draw kind are set together, because each chance table fits one slot
// count. An unlisted type is treated as plain land.
const EncountSlot *SlotsOfType(const EncountTable *t, u32 type, u32 *count, u32 *randomiser) {
  switch (type) {
    case ENC_TYPE_LAND_DOUBLE: *count = ENC_LAND_SLOTS, *randomiser = RND_12; return t->landDouble;
    case ENC_TYPE_LAND_PHENOMENON: *count = ENC_LAND_SLOTS, *randomiser = RND_12; return t->landPhenomenon;
    case ENC_TYPE_SURF: *count = ENC_WATER_SLOTS, *randomiser = RND_5T1; return t->surf;
    case ENC_TYPE_SURF_PHENOMENON: *count = ENC_WATER_SLOTS, *randomiser = RND_5T1; return t->surfPhenomenon;
    case ENC_TYPE_FISH: *count = ENC_WATER_SLOTS, *randomiser = RND_5T2; return t->fish;
    case ENC_TYPE_FISH_PHENOMENON: *count = ENC_WATER_SLOTS, *randomiser = RND_5T2; return t->fishPhenomenon;
    default: *count = ENC_LAND_SLOTS, *randomiser = RND_12; return t->land;
  }
}

// A swarm replaces the zone's land slots four times in ten.
BOOL createSwarm(EncountManager *m, u32 zone, ActiveSlots *out) {
  const SwarmEntry *swarm = getSwarmDataPtr(m->gameData);
  // A swarm needs its own zone and plain land; double land, phenomena, water and fishing keep
  // their slots.
  if (!swarm || swarm->zone != zone || m->type != ENC_TYPE_LAND) return FALSE;
  if (QJL_RandomLCAlt(1000) > 400) return FALSE;
  // Packed like the zone's slots, with the species in the low 11 bits and the form above: species
  // 100 in form 2 is 100 + 4096 = 4196.
  out->slots[0] = {(u16)((swarm->species & 0x7FF) | (u32)swarm->form << 11), swarm->minLevel, swarm->maxLevel};
  // With a single slot the even draw gives 0, so the swarm is certain to be picked.
  m->randomiser = RND_FULL;
  m->slotCount = 1;
  return TRUE;
}

void FieldEncount_PrepareActiveSlots(const EncountTable *table, EncountManager *m, u32 zone, ActiveSlots *out) {
  if (createSwarm(m, zone, out)) return;
  // Types outside the known range become land, and the manager keeps the corrected type for later
  // tests.
  if ((u32)m->type >= ENC_TYPES) m->type = ENC_TYPE_LAND;
  u32 count, randomiser;
  const EncountSlot *slots = SlotsOfType(table, (u32)m->type, &count, &randomiser);
  std::memcpy(out->slots, slots, count * sizeof(EncountSlot));
  m->slotCount = (u8)count;
  m->randomiser = randomiser;
}

u32 SpeciesOf(const EncountSlot &s) { return s.speciesForm & 0x7FF; }
u32 FormFieldOf(const EncountSlot &s) { return s.speciesForm >> 11; }

// Slots of a wanted type come first for the abilities that look for it.
s32 GetEncountIndexForPreferredType(const EncountManager *m, const ActiveSlots *a, u32 wanted) {
  u8 candidates[ENC_LAND_SLOTS];
  u32 n = 0;
  for (u32 i = 0; i < m->slotCount; i++) {
    const EncountSlot &s = a->slots[i];
    // The form of such a slot is not drawn until the record is filled in, so its types cannot be
    // looked up yet.
    if (FormFieldOf(s) == ENC_FORM_RANDOM) continue;
    const u32 species = SpeciesOf(s), form = FormFieldOf(s);
    if (QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_1) == wanted ||
        QVL_PersonalGetParamSingle(species, form, PERSONAL_TYPE_2) == wanted)
      candidates[n++] = (u8)i;
  }
  // Matching slots share the draw evenly, whatever their usual chances. -1 tells the caller to
  // draw a slot the normal way.
  return n ? candidates[Percentile() % n] : -1;
}

void FieldEncount_SetupFromData(const EncountSlot &s, WildVskParam *out) {
  // Zeros carry meaning later on: no wanted gender, and a held item still to be drawn.
  std::memset(out, 0, sizeof *out);
  const s32 span = (s32)s.maxLevel - (s32)s.minLevel;
  // Levels 10 to 13 give a span of 3, so a draw of 58 is 58 % 4 = 2 and the level 12. A maximum
  // below the minimum counts as a span of 0, which gives the minimum.
  out->level = (u8)(s.minLevel + Percentile() % (u32)((span > 0 ? span : 0) + 1));
  out->species = (u16)SpeciesOf(s);
  const u32 forms = QVL_PersonalGetParamSingle(out->species, 0, PERSONAL_FORM_COUNT);
  const u32 field = FormFieldOf(s);
  if (field == ENC_FORM_RANDOM) out->form = (u8)QJL_RandomLCAlt(forms);
  else out->form = (u8)(field >= forms ? 0 : field);
}

// Raises the level towards the highest maximum among the slots of the same species. From level 10
// with a highest of 18 it goes to 15, as the rise stops at 5; with a highest of 13 it goes to 13.
// If no slot in the list has a level range, the limit of 5 is lifted and the result is 18.
void FieldEncount_CheckApplyHighLevelWilds(const EncountManager *m, const ActiveSlots *a, WildVskParam *w) {
  if (!(m->flags & ENC_MGR_HIGHER_LEVELS)) return;
  const u32 rolled = w->level;
  u32 highest = rolled;
  BOOL ranged = FALSE;
  for (u32 i = 0; i < m->slotCount; i++) {
    const EncountSlot &s = a->slots[i];
    if (s.minLevel != s.maxLevel) ranged = TRUE;
    if (SpeciesOf(s) == w->species && s.maxLevel > highest) highest = s.maxLevel;
  }
  w->level = (u8)(highest >= rolled + 5 && ranged ? rolled + 5 : highest);
}

// TRUE means that the creature stays away. Forced encounters are never repelled. For a first able
// member at level 20, the lead's ability turns away levels up to 15 and a repel levels up to 19.
// Fishing ignores the repel but not the ability. A reference level of 0 repels nothing.
BOOL FieldEncount_CheckLevelRepelled(const EncountManager *m, u32 level) {
  if (m->flags & ENC_MGR_FORCED) return FALSE;
  const u32 ref = m->firstAbleLevel;
  if ((m->flags & ENC_MGR_WEAK_REPELLED) && ref >= level + 5) return TRUE;
  return !(m->flags & ENC_MGR_FISHING) && (m->flags & ENC_MGR_REPEL) && level < ref;
}

u32 DrawSlot(const EncountManager *m) {
  switch (m->randomiser) {
    case RND_12: return EncountMakeRnd12(m->slotCount);
    case RND_5T1: return EncountMakeRnd5T1(m->slotCount);
    case RND_5T2: return EncountMakeRnd5T2(m->slotCount);
    default: return EncountMakeRndFull(m->slotCount);
  }
}

// A slot species that names no creature makes none, as if repelled.
BOOL FieldEncount_GenWildVoskParam(const EncountManager *m, const ActiveSlots *a, WildVskParam *out) {
  s32 slot = -1;
  if (m->flags & ENC_MGR_PREFER_TYPE_8) slot = GetEncountIndexForPreferredType(m, a, 8);
  else if (m->flags & ENC_MGR_PREFER_TYPE_12) slot = GetEncountIndexForPreferredType(m, a, 12);
  // Reached with -1 when no type is preferred or no slot has the preferred type.
  if (slot < 0) slot = (s32)DrawSlot(m);
  const EncountSlot &s = a->slots[slot < m->slotCount ? slot : 0];
  if (SpeciesOf(s) == 0 || SpeciesOf(s) > ENC_SPECIES_LAST) return FALSE;
  FieldEncount_SetupFromData(s, out);
  FieldEncount_CheckApplyHighLevelWilds(m, a, out);
  // The level is limited after the possible rise and before the repel test, so the test sees the
  // level the creature will really have.
  if (out->level < 1) out->level = 1;
  if (out->level > LEVEL_MAX) out->level = LEVEL_MAX;
  return !FieldEncount_CheckLevelRepelled(m, out->level);
}

void RoamerParams(void *entry, u32 *species, u32 *level) {
  *species = EncountSave_GetRoamingVskParam(entry, ROAM_SPECIES);
  *level = EncountSave_GetRoamingVskParam(entry, ROAM_LEVEL);
}

}  // namespace

// ---------------------------------------------------------------- the slot draws

u32 GetEncountSlotByProbability(void) { return Percentile(); }

u32 EncountMakeRnd12(u32) {
  // The chances add up to 100, so the fallback in ByChances is not needed: slot 0 takes draws 0 to
  // 19, and slots 10 and 11 take 98 and 99.
  static const u8 kChances[ENC_LAND_SLOTS] = {20, 20, 10, 10, 10, 10, 5, 5, 4, 4, 1, 1};
  return ByChances(kChances, ENC_LAND_SLOTS);
}
u32 EncountMakeRnd5T1(u32) {
  // Draws 0 to 59 give slot 0, 60 to 89 slot 1, and 99 alone slot 4.
  static const u8 kChances[ENC_WATER_SLOTS] = {60, 30, 5, 4, 1};
  return ByChances(kChances, ENC_WATER_SLOTS);
}
u32 EncountMakeRnd5T2(u32) {
  // Flatter than the surf chances: draws 0 to 39 give slot 0, 40 to 79 slot 1, and 80 to 94 slot
  // 2.
  static const u8 kChances[ENC_WATER_SLOTS] = {40, 40, 15, 4, 1};
  return ByChances(kChances, ENC_WATER_SLOTS);
}
// Spreads the draw evenly over the slots; the test for 0 avoids a division by zero.
u32 EncountMakeRndFull(u32 count) { return count ? Percentile() % count : 0; }

// ---------------------------------------------------------------- the manager

void SetupEncountFlagsByPartyVoskAbil(EncountManager *m, u32 weather) {
  // Abilities in this first switch act every time their condition holds, and return before any
  // chance is drawn. The fishing flag has to be set already, because two of them depend on it.
  switch (m->leadAbility) {
    case 8:
      if (weather == 3 || weather == 12) m->flags |= ENC_MGR_RATE_HALVED;
      return;
    case 1: case 73: case 95: m->flags |= ENC_MGR_RATE_HALVED; return;
    case 14: m->flags |= ENC_MGR_ITEM_BOOST; return;
    case 21: case 60:
      if (m->flags & ENC_MGR_FISHING) m->flags |= ENC_MGR_FISH_RATE_DOUBLED;
      return;
    case 35: case 71: case 99: m->flags |= ENC_MGR_RATE_DOUBLED; return;
    case 81:
      if (weather == 1 || weather == 4 || weather == 5) m->flags |= ENC_MGR_RATE_HALVED;
      return;
    default: break;
  }
  // Succeeds for draws 0 to 66, so 67 times in 100. A failure falls through to the next draw, but
  // the last switch has no case for 56.
  if (m->leadAbility == 56 && Percentile() < 67) {
    m->flags |= ENC_MGR_OPPOSITE_GENDER;
    return;
  }
  // The remaining abilities act half of the time, on draws 50 to 99.
  if (Percentile() < 50) return;
  switch (m->leadAbility) {
    case 9: m->flags |= ENC_MGR_PREFER_TYPE_12; break;
    case 22: case 51: m->flags |= ENC_MGR_WEAK_REPELLED; break;
    case 28: m->flags |= ENC_MGR_SYNC_NATURE; break;
    case 42: m->flags |= ENC_MGR_PREFER_TYPE_8; break;
    case 46: case 55: case 72: m->flags |= ENC_MGR_HIGHER_LEVELS; break;
    default: break;
  }
}

// Sets up the manager for one attempt. The steps depend on each other: the fishing flag comes
// before the lead's ability, both repel flags before the reference level, and the double flag
// before the wild count.
void CreateEncountManager(EncountManager *m, GameData *gd, u32 type, u32 kind, u32 weather) {
  std::memset(m, 0, sizeof *m);
  m->type = (s32)type;
  m->kind = (s32)kind;
  m->gameData = gd;
  m->encountSave = EncountSaveOf(gd);
  if (type == ENC_TYPE_FISH || type == ENC_TYPE_FISH_PHENOMENON) m->flags |= ENC_MGR_FISHING;
  m->player = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  m->trainerId = getTrainerID(m->player);
  auto *party = (VoskParty *)GameData_GetParty(gd);
  PartyVsk *lead = VoskParty_GetVskCount(party) > 0 ? VoskParty_GetVsk(party, 0) : nullptr;
  // An empty party is treated like an egg in the lead: no ability, item or nature is read, and the
  // gender stays at none.
  m->leadEgg = lead ? (u8)Get(lead, PARAM_IS_EGG) : 1;
  m->leadGender = GENDER_NONE;
  if (lead && !m->leadEgg) {
    m->leadSpecies = (u16)Get(lead, PARAM_SPECIES);
    m->leadItem = (u16)Get(lead, PARAM_ITEM);
    m->leadAbility = (u8)Get(lead, PARAM_ABILITY);
    m->leadGender = (u8)VoskParty_GetSex(lead);
    m->leadNature = (u8)VoskParty_GetNature(lead);
    SetupEncountFlagsByPartyVoskAbil(m, weather);
  }
  if (!EncountSave_IsRepelDepleted(m->encountSave)) m->flags |= ENC_MGR_REPEL;
  if (kind == ENC_KIND_SWEET_SCENT) {
    m->flags |= ENC_MGR_FORCED;
    // Handled as an ordinary step from here on; the forced flag is what still sets it apart.
    m->kind = ENC_KIND_STEP;
  } else if (kind == ENC_KIND_PHENOMENON) {
    m->flags |= ENC_MGR_FORCED;
  }
  m->flags &= (u16)~ENC_MGR_DOUBLE;
  // Needs two members able to fight, and then succeeds 40 times in 100.
  if (type == ENC_TYPE_LAND_DOUBLE && howManyVosksAreAbleToFight(party) >= 2 && Percentile() < 40)
    m->flags |= ENC_MGR_DOUBLE;
  if (m->flags & (ENC_MGR_WEAK_REPELLED | ENC_MGR_REPEL)) {
    const s32 first = VoskParty_GetFirstBattleReady(party);
    // Read when a level could be repelled. With nobody ready for battle it stays 0, which repels
    // nothing.
    if (first >= 0) m->firstAbleLevel = (u8)Get(VoskParty_GetVsk(party, first), PARAM_LEVEL);
  }
  m->wildCount = (m->flags & ENC_MGR_DOUBLE) ? 2 : 1;
}

u32 FieldEncount_CalcEncountRate(EncountManager *m, GameData *, u32 rate) {
  // Fishing leaves early, so neither the lead's item nor the pass power touches its rate.
  if (m->flags & ENC_MGR_FISHING) {
    if (m->flags & ENC_MGR_FISH_RATE_DOUBLED) rate *= 2;
    return rate < 100 ? rate : 100;
  }
  const u32 base = rate;
  if (m->flags & ENC_MGR_RATE_DOUBLED) rate *= 2;
  else if (m->flags & ENC_MGR_RATE_HALVED) rate /= 2;
  // Starts again from the base rate, so the item replaces the ability's effect: a rate of 30
  // doubled to 60 becomes 20, not 40.
  if (m->leadItem == ITEM_RATE_A || m->leadItem == ITEM_RATE_B) rate = 2 * base / 3;
  return PassPower_ApplyEncounter(rate < 100 ? rate : 100);
}

// ---------------------------------------------------------------- the wild records

u32 FieldEncount_GenWilds(const EncountTable *table, EncountManager *m, u32 zone, WildVskParam *out) {
  // Fills out, which must have room for two records, and returns how many are valid. Kept records
  // are packed to the front: if the first of two is repelled, the second lands in out[0]. Unused
  // records are zeroed.
  ActiveSlots active{};
  FieldEncount_PrepareActiveSlots(table, m, zone, &active);
  u32 kept = 0;
  for (u32 i = 0; i < m->wildCount && i < 2; i++)
    if (FieldEncount_GenWildVoskParam(m, &active, &out[kept])) kept++;
  for (u32 i = kept; i < 2; i++) std::memset(&out[i], 0, sizeof out[i]);
  return kept;
}

// Collects the active roamers in this zone that pass the same repel test as other wild creatures.
// Half of the time it returns null even so; otherwise each candidate has an equal chance.
void *FieldEncount_RndCheckRoaming(const EncountTable *, EncountManager *m, u32 zone) {
  void *candidates[ROAMERS];
  u32 n = 0;
  for (u32 slot = 0; slot < ROAMERS; slot++) {
    void *entry = EncountSave_GetRoamingVsk(m->encountSave, slot);
    if (!EncountSave_GetRoamingVskParam(entry, ROAM_ACTIVE)) continue;
    if (EncountSave_GetRoamingVskParam(entry, ROAM_ZONE) != zone) continue;
    if (FieldEncount_CheckLevelRepelled(m, EncountSave_GetRoamingVskParam(entry, ROAM_LEVEL))) continue;
    candidates[n++] = entry;
  }
  if (!n || QJL_RandomLCAlt(1000) < 500) return nullptr;
  return candidates[QJL_RandomLCAlt(n)];
}

// ---------------------------------------------------------------- the creatures

u32 FieldEncount_GenPID(EncountManager *m, const QVL_Personal *personal, const WildVskParam *w) {
  // GENDER_NONE asks for no particular gender. Ratios 0, 254 and 255 leave no choice between two,
  // so they keep it.
  u32 mode = GENDER_NONE;
  const u32 ratio = QVL_PersonalGetParam(personal, PERSONAL_SEX_RATIO);
  if (ratio != 0 && ratio != 254 && ratio != 255) {
    if (m->flags & ENC_MGR_OPPOSITE_GENDER) mode = m->leadGender == 0 ? 1u : m->leadGender == 1 ? 0u : (u32)GENDER_NONE;
    // A gender wanted by the record overrides the one chosen against the lead; the record counts
    // from 1, so 1 becomes 0 and 2 becomes 1.
    if (w->gender == 1) mode = 0;
    else if (w->gender == 2) mode = 1;
  }
  u32 pid = QVL_GenPID(m->trainerId, w->species, w->form, mode, 2, w->shiny == SHINY_NEVER ? 0 : 2);
  if (w->shiny != SHINY_NEVER) {
    const u32 t = m->trainerId;
    // The top bit of the PID is replaced by the xor of the lowest bits of both trainer id halves
    // and of the PID. If those are 1, 0 and 0, the bit is 1, and 0x12345678 becomes 0x92345678.
    const u32 bit = ((t >> 16) ^ (t & 0xFFFF) ^ (pid & 0xFFFF)) & 1;
    pid = (pid & 0x7FFFFFFFu) | bit << 31;
  }
  return pid;
}

void FieldEncount_SetRandomHeldItem(PartyVsk *vsk, const QVL_Personal *personal, BOOL boost, BOOL doubleLand) {
  u32 items[3];
  for (u32 i = 0; i < 3; i++) items[i] = QVL_PersonalGetParam(personal, PERSONAL_ITEM_1 + i);
  // With equal first and second items nothing is drawn: that item is certain, and two zeros mean
  // no item.
  if (items[0] == items[1]) {
    VoskParty_SetParam(vsk, PARAM_ITEM, items[0]);
    return;
  }
  // Rows are ordered plain, plain with boost, double land, double land with boost, three chances
  // each; double land with boost therefore starts at entry 9.
  const u8 *row = &field_wild_encount_HELD_ITEM_CHANCES[3 * (2 * (doubleLand ? 1 : 0) + (boost ? 1 : 0))];
  const u32 d = Percentile();
  u8 sum = 0;
  for (u32 i = 0; i < 3; i++) {
    // If the draw is not below the sum of all three chances, the loop ends without setting an
    // item.
    sum = (u8)(sum + row[i]);
    if (sum > d) {
      VoskParty_SetParam(vsk, PARAM_ITEM, items[i]);
      return;
    }
  }
}

// Turns a record into a full creature. The personal data stays loaded until the end because both
// the PID and the held item need it, and the stats are recalculated last, after form and nature
// are final.
void FieldEncount_CreateWildVsk(PartyVsk *out, EncountManager *m, const WildVskParam *w) {
  QVL_Personal *personal = QVL_PersonalLoad(w->species, w->form, 4);
  const u32 pid = FieldEncount_GenPID(m, personal, w);
  VoskParty_CreateVsk(out, w->species, w->level, m->trainerId, VSK_IVS_RANDOM, pid);
  VoskParty_ChangeForme(out, w->form);
  if (w->hiddenAbility) VoskParty_SetHiddenAbil(out, w->species, w->form);
  // An item in the valid range is given as it is, and 0 asks for a draw. A number past the range
  // does neither.
  if (w->item >= 1 && w->item <= ENC_ITEM_LAST) VoskParty_SetParam(out, PARAM_ITEM, w->item);
  else if (w->item == 0)
    FieldEncount_SetRandomHeldItem(out, personal, (m->flags & ENC_MGR_ITEM_BOOST) != 0, m->type == ENC_TYPE_LAND_DOUBLE);
  VoskParty_SetParam(out, PARAM_TRAINER_GENDER, getTrainerGender(m->player));
  VoskParty_SetParam(out, PARAM_TRAINER_NAME, (u64)(uintptr_t)GetPlayerName(m->player));
  if (m->flags & ENC_MGR_SYNC_NATURE) VoskParty_SetNature(out, m->leadNature);
  VoskParty_RecalcStats(out);
  QVL_PersonalFree(personal);
}

// The saved IVs and PID rebuild the same individual at each meeting, and its nature, status and HP
// come from the save too. No held item is drawn.
void FieldEncount_GenRoamingVsk(PartyVsk *out, EncountManager *m, void *roamer) {
  u32 species, level;
  RoamerParams(roamer, &species, &level);
  VoskParty_CreateVsk(out, species, level, m->trainerId, EncountSave_GetRoamingVskParam(roamer, ROAM_IVS),
                      EncountSave_GetRoamingVskParam(roamer, ROAM_PID));
  VoskParty_SetNature(out, EncountSave_GetRoamingVskParam(roamer, ROAM_NATURE));
  VoskParty_SetStatusCond(out, EncountSave_GetRoamingVskParam(roamer, ROAM_STATUS));
  VoskParty_SetParam(out, PARAM_HP, EncountSave_GetRoamingVskParam(roamer, ROAM_HP));
  VoskParty_RecalcStats(out);
}

// ---------------------------------------------------------------- swarms

const SwarmEntry *getSwarmDataPtr(GameData *gd) {
  // While the flag is clear there is no swarm, and the null result makes createSwarm keep the
  // zone's slots.
  if (!EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_SWARMS)) return nullptr;
  u32 index = EncountSave_GetSwarmLocation(EncountSaveOf(gd));
  // A saved index past the table uses entry 0, so the pointer stays inside the array.
  if (index >= SWARM_ENTRIES) index = 0;
  return &field_wild_encount_SWARMS[index];
}

// Returns the zone of the current swarm, or 0xFFFF when there is none.
u32 getSwarmLevelRangeFromData(GameData *gd) {
  const SwarmEntry *swarm = getSwarmDataPtr(gd);
  return swarm ? swarm->zone : 0xFFFF;
}

}  // namespace QZ_NS
