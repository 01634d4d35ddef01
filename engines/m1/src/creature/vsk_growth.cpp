// Creature growth: level from experience, the calculated stats with the
// nature modifiers, the status condition and hidden power.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/personal.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Turns experience into a level, works out the six stats from that level and stores both in the
// creature's fields. Experience (field 8) is the source: setLevel writes the experience of the
// wanted level, and VoskParty_RecalcStats derives field 158 from it before the stats are worked
// out. Setting the nature ends in the same recalculation. The nature and hidden power lookups read
// tables filled from assets.
enum : u32 { NATURES = 25, NATURE_COLUMNS = 5, SPECIES_ONE_HP = 292, HP_TYPES = 16 };

QZ_MACHDATA static s8 natureStat[NATURES * NATURE_COLUMNS];
QZ_MACHDATA static s8 stat_nature_adjust[NATURES * NATURE_COLUMNS];
QZ_MACHDATA static u8 hpTypes[HP_TYPES];
QZ_ASSET(QZ_GAME_CODE, "vsk_growth_natureStat", natureStat, "s8")
QZ_ASSET(QZ_GAME_CODE, "vsk_growth_stat_nature_adjust", stat_nature_adjust, "s8")
QZ_ASSET(QZ_GAME_CODE, "vsk_growth_hpTypes", hpTypes, "u8")

QZ_MACHBSS static u32 sGrowth[GROWTH_ENTRIES];

static u32 Get(PartyVsk *r, u32 id) { return VoskParty_GetParam(r, id, nullptr); }
static void Set(PartyVsk *r, u32 id, u32 v) { VoskParty_SetParam(r, id, v); }

// Each call overwrites the shared sGrowth table with the growth curve of this species and form.
// Experience equal to a threshold already counts as that level, and experience below sGrowth[1]
// gives 0.
u32 CalcLevelByExp(u32 species, u32 form, u32 exp) {
  QVL_GrowTblRead(QVL_PersonalGetParamSingle(species, form, PERSONAL_GROWTH), sGrowth);
  u32 level = 0;
  while (level < LEVEL_MAX && sGrowth[level + 1] <= exp) level++;
  return level;
}

u32 QVL_VskGetLevel(BoxVsk *r) {
  const BOOL token = QVL_VskDecrypt(r);
  const u32 level =
      CalcLevelByExp(QVL_VskGetParam(r, 5, nullptr), QVL_VskGetParam(r, 111, nullptr), QVL_VskGetParam(r, 8, nullptr));
  QVL_VskReEncrypt(r, token);
  return level;
}

u32 VoskParty_GetLevel(PartyVsk *r) { return QVL_VskGetLevel(&r->box); }

u32 QVL_UtilGetVskLvExp(u32 species, u32 form, u32 level) {
  return QVL_GrowTblGetLvExp(QVL_PersonalGetParamSingle(species, form, PERSONAL_GROWTH), level);
}

u32 getExpForVsk(BoxVsk *r) {
  return QVL_UtilGetVskLvExp(QVL_VskGetParam(r, 5, nullptr), QVL_VskGetParam(r, 111, nullptr),
                             QVL_VskGetParam(r, 158, nullptr));
}

void setLevel(PartyVsk *r, u32 level) {
  // The level is stored as experience, since the recalculation works field 158 out again from
  // field 8 and would overwrite a level written directly.
  Set(r, 8, QVL_UtilGetVskLvExp(Get(r, 5), Get(r, 111), level));
  VoskParty_RecalcStats(r);
}

void VoskParty_RecalcStats(PartyVsk *r) {
  const BOOL token = VoskParty_DecryptVsk(r);
  // Must come before the core step, which takes the level from field 158 and does not look at
  // experience.
  Set(r, 158, VoskParty_GetLevel(r));
  VoskParty_RecalcStatsCore(r);
  VoskParty_EncryptVsk(r, token);
}

void VoskParty_RecalcStatsCore(PartyVsk *r) {
  const BOOL token = VoskParty_DecryptVsk(r);
  const u32 level = Get(r, 158), species = Get(r, 5), form = Get(r, 111), nature = Get(r, 112);
  // Read before field 161 is overwritten below, because the HP adjustment needs the old maximum.
  const u32 oldMax = Get(r, 161), cur = Get(r, 160);
  const QVL_Personal *p = QVL_PersonalLoadQZ2(species, form);
  u32 base[6];
  for (u32 s = 0; s < 6; s++) base[s] = QVL_PersonalGetParam(p, s);
  // Personal order HP, Attack, Defence, Speed, Sp. Attack, Sp. Defence;
  // individual values and effort values follow it too.
  auto raw = [&](u32 s) { return (Get(r, 70 + s) + 2 * base[s] + Get(r, 13 + s) / 4) * level / 100; };
  // At level 50 with base 100, individual value 31 and effort value 252, raw is (31 + 200 + 63) *
  // 50 / 100 = 147, so the maximum HP is 147 + 50 + 10 = 207.
  const u32 maxHp = species == SPECIES_ONE_HP ? 1 : raw(0) + level + 10;
  Set(r, 161, maxHp);
  // Nature stats count speed as 5 and the special pair as 3 and 4, so s = 3 maps to 5.
  static constexpr u32 kNatureStat[6] = {0, 1, 2, 5, 3, 4};
  for (u32 s = 1; s < 6; s++) Set(r, 161 + s, adjustStatForNature(nature, (u16)(raw(s) + 5), kNatureStat[s]));
  // A creature at 0 HP with a known maximum has fainted and stays at 0. With both at 0 the record
  // has no stats yet and gets full HP.
  if (!(cur == 0 && oldMax != 0)) {
    // A higher maximum adds its gain: 30 of 50 becomes 40 of 60. A lower one merely caps, so 45
    // becomes 40 under a maximum of 40.
    u32 hp = cur;
    if (species == SPECIES_ONE_HP) hp = 1;
    else if (cur == 0) hp = maxHp;
    else if (maxHp >= oldMax) hp = cur + (maxHp - oldMax);
    else if (cur > maxHp) hp = maxHp;
    if (hp) Set(r, 160, hp);
  }
  VoskParty_EncryptVsk(r, token);
}

u32 QVL_VskGetNature(BoxVsk *r) { return QVL_VskGetParam(r, 112, nullptr) & 0xFF; }
u32 VoskParty_GetNature(PartyVsk *r) { return QVL_VskGetNature(&r->box); }

void VoskParty_SetNature(PartyVsk *r, u32 nature) {
  Set(r, 112, nature);
  VoskParty_RecalcStats(r);
}

// Natures past the table read as neutral.
static s8 NatureEntry(const s8 *table, u32 nature, u32 column) {
  return nature < NATURES && column < NATURE_COLUMNS ? table[nature * NATURE_COLUMNS + column] : 0;
}

// Stats 1 to 5 use columns 0 to 4; HP (0) passes unchanged. Division cuts the fraction: 152
// becomes 136 when lowered and 167 when raised.
u16 adjustStatForNature(u32 nature, u16 value, u32 stat) {
  if (stat == 0 || stat >= 6) return value;
  switch (NatureEntry(natureStat, nature, stat - 1)) {
  case -1: return (u16)((u16)(value * 90) / 100);
  case 1: return (u16)((u16)(value * 110) / 100);
  default: return value;
  }
}

// Takes the stat number counted from 1, while isStatAdjustedForNature takes a column counted from
// 0 and reads the other table.
s8 statAffectedByNature(u32 nature, u32 stat) { return stat >= 1 ? NatureEntry(natureStat, nature, stat - 1) : 0; }
s8 isStatAdjustedForNature(u32 nature, u32 column) { return NatureEntry(stat_nature_adjust, nature, column); }
s8 isStatAdjustedByVoskNature(BoxVsk *r, u32 column) { return isStatAdjustedForNature(QVL_VskGetNature(r), column); }

u32 GetStatusCond(PartyVsk *r) { return Get(r, 157); }
void VoskParty_SetStatusCond(PartyVsk *r, u32 status) { Set(r, 157, status); }

u32 getHiddenPowerType(PartyVsk *r) {
  u32 bits = 0;
  // Gathers the lowest bit of each individual value. The six bits give 0 to 63, scaled to an index
  // of 0 to 15: 32 gives 480 / 63 = 7.
  for (u32 s = 0; s < 6; s++) bits |= (Get(r, 70 + s) & 1) << s;
  return hpTypes[bits * 15 / 63];
}

u32 getHiddenPowerBasePwr(PartyVsk *r) {
  u32 bits = 0;
  // Tests the second lowest bit instead, so the power runs from 30 to 70; bits of 32 give 20 + 30
  // = 50.
  for (u32 s = 0; s < 6; s++) bits |= ((Get(r, 70 + s) & 3) >= 2) << s;
  return bits * 40 / 63 + 30;
}

} // namespace QZ_NS
