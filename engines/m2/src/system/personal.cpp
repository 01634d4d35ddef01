// The creature rules: personal data with its one-record cache, growth
// tables and levels, stats, natures, personality values and rareness,
// sexes, abilities, hidden power and the film studio's fame levels.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_util.h"

namespace QZ_NS {

// Turns archive data and creature fields into levels, stats, sexes, abilities and personality
// values. A species and form are first mapped to a record number, then the record is read, either
// into the caller's buffer or into a single shared cache. A pointer from QVL_PersonalLoadQZ2 or
// QVL_PersonalLoadQZ1 therefore changes its contents at the next load with another key. Growth
// tables share one static buffer in the same way. Functions reading several creature fields
// decrypt first and hand the token back when they re-encrypt, so no path may leave between the
// two.
enum : u32 {
  REGIONAL_ORDER_MEMBER = 709,
  REGIONAL_ORDER_NONE = 999,
  REGIONAL_ORDER_SPECIES = 650,
  SPECIES_ONE_HP = 292,
  HIDDEN_POWER_TYPES = 16,
  ORIGIN_EARLIER_GAMES = 19,
};

// The archive is part of the key because records from both archives take turns in this one place.
struct PersonalCache {
  PersonalData record;
  u32 species, form, arc;
};

QZ_MACHDATA static u8 hpTypes[HIDDEN_POWER_TYPES];
QZ_ASSET(QZ_GAME_CODE, "personal_hpTypes", hpTypes, "u8")

QZ_MACHBSS static QJL_ArcTool *sPersonalArc[2];  // archives 16 and 302
// PERSONAL_NO_SPECIES marks the cache as empty, so the first lookup misses and reads the archive.
QZ_MACHDATA static PersonalCache g_PersonalDataCache = {{}, PERSONAL_NO_SPECIES, 0, 0};
// Refilled by each experience or level lookup, with the level as index; nothing remembers which
// table it holds.
QZ_MACHBSS static u32 g_QVLGrowTblCache[GROWTH_ENTRIES];

void VskData_ReadMember(ARCID arc, u32 member, void *buffer, u32 size) {
  // The zero fill gives a short or empty member zeros for its missing tail, while a longer member
  // is cut to the buffer.
  std::memset(buffer, 0, size);
  u32 n = QJL_ArcSysGetDataLength(arc, member);
  if (n > size) n = size;
  if (n) QJL_ArcSysReadRange(buffer, arc, member, 0, n);
}

static void ReadPersonal(u32 arc, u32 member, PersonalData *out) {
  // Before QVL_PersonalArcInit there is no open handle, and the record is read by archive number
  // instead.
  QJL_ArcTool *tool = sPersonalArc[arc == ARC_PERSONAL_QZ1];
  if (!tool) {
    VskData_ReadMember(arc, member, out, PERSONAL_SIZE);
    return;
  }
  std::memset(out, 0, PERSONAL_SIZE);
  u32 n = member < QJL_ArcToolGetDataMax(tool) ? QJL_ArcToolGetDataLength(tool, member) : 0;
  if (n > PERSONAL_SIZE) n = PERSONAL_SIZE;
  if (n) QJL_ArcToolReadRange(tool, member, 0, n, out);
}

void QVL_PersonalArcInit(HeapID heap) {
  // An existing handle is kept, so a repeated call opens nothing new.
  if (!sPersonalArc[0]) sPersonalArc[0] = QJL_ArcSysCreateFileHandle(ARC_PERSONAL, heap);
  if (!sPersonalArc[1]) sPersonalArc[1] = QJL_ArcSysCreateFileHandle(ARC_PERSONAL_QZ1, heap);
}

void QVL_PersonalInit(HeapID heap) {
  QVL_PersonalArcInit(heap);
  // Clearing the key forces the next lookup to read its record afresh.
  g_PersonalDataCache.species = PERSONAL_NO_SPECIES;
  g_PersonalDataCache.arc = 0;
}

static u16 U16At(const u8 *b, u32 at) { return (u16)(b[at] | b[at + 1] << 8); }
static u32 U32At(const u8 *b, u32 at) { return U16At(b, at) | (u32)U16At(b, at + 2) << 16; }

static u32 DatIDIn(u32 arc, u32 species, u32 form) {
  if (species == SPECIES_EGG || species == SPECIES_BAD_NAME) return 0;
  PersonalData p;
  ReadPersonal(arc, species, &p);
  const u32 first = QVL_PersonalGetParam(&p, PERSONAL_FORM_RECORD);
  // Form 0 uses the species' own record and the others lie one after another from first. With
  // first at 700 and three forms, form 2 gives 701, while form 3 falls back to the species'
  // record.
  if (first != 0 && form > 0 && form < QVL_PersonalGetParam(&p, PERSONAL_FORM_COUNT)) return first + form - 1;
  return species;
}

u32 QVL_PersonalGetDatID(u32 species, u32 form) { return DatIDIn(ARC_PERSONAL, species, form); }

void QVL_PersonalFetchQZ2(u32 species, u32 form, PersonalData *out) {
  // This reads the archive twice: once for the base record that tells where the form lies, and
  // once for the record wanted.
  ReadPersonal(ARC_PERSONAL, DatIDIn(ARC_PERSONAL, species, form), out);
}

void QVL_PersonalFetchQZ1(u32 species, u32 form, PersonalData *out) {
  ReadPersonal(ARC_PERSONAL_QZ1, DatIDIn(ARC_PERSONAL_QZ1, species, form), out);
}

static PersonalData *LoadCached(u32 arc, u32 species, u32 form) {
  PersonalCache &c = g_PersonalDataCache;
  if (c.arc != arc || c.species != species || c.form != form) {
    if (arc == ARC_PERSONAL) QVL_PersonalFetchQZ2(species, form, &c.record);
    else QVL_PersonalFetchQZ1(species, form, &c.record);
    // The key holds the species and form as asked for, not the record number, so a hit skips the
    // form lookup too.
    c.arc = arc;
    c.species = species;
    c.form = form;
  }
  return &c.record;
}

PersonalData *QVL_PersonalLoadQZ2(u32 species, u32 form) { return LoadCached(ARC_PERSONAL, species, form); }
PersonalData *QVL_PersonalLoadQZ1(u32 species, u32 form) { return LoadCached(ARC_PERSONAL_QZ1, species, form); }

PersonalData *QVL_PersonalLoad(u32 species, u32 form, HeapID heap) {
  // The caller gets its own copy, which later cache loads do not touch, and gives it back with
  // QVL_PersonalFree.
  PersonalData *p = (PersonalData *)QJL_HeapAlloc(heap, PERSONAL_SIZE, FALSE);
  QVL_PersonalFetchQZ2(species, form, p);
  return p;
}

void QVL_PersonalFree(PersonalData *personal) { QJL_HeapFree(personal); }

u32 QVL_PersonalGetParam(PersonalData *personal, u32 id) {
  if (!personal) return 0;
  const u8 *b = personal->bytes;
  if (id <= 8) return b[id];
  // Six two-bit fields share the 16-bit value at byte 10: id 12 is shifted down by 4 and masked.
  // Its bit 12 is read separately as id 16.
  if (id >= 10 && id <= 15) return (U16At(b, 10) >> (2 * (id - 10))) & 3;
  if (id >= 20 && id <= 29) return b[id - 2];
  if (id >= 39 && id <= 42) return U32At(b, 40 + 4 * (id - 39));
  if (id >= 44 && id <= 47) return U32At(b, 60 + 4 * (id - 44));
  switch (id) {
  case 9: return U16At(b, 34);
  case 16: return (U16At(b, 10) >> 12) & 1;
  case 17: case 18: case 19: return U16At(b, 12 + 2 * (id - 17));
  case 30: return U16At(b, 28);
  case 31: return U16At(b, 30);
  case 32: return b[32];
  // Byte 33 holds three fields: six low bits here, then bit 6 and bit 7 as the next two ids.
  case 33: return b[33] & 0x3F;
  case 34: return (b[33] >> 6) & 1;
  case 35: return b[33] >> 7;
  case 36: return b[9];
  case 37: return U16At(b, 36);
  case 38: return U16At(b, 38);
  case 43: return U32At(b, 56);
  default: return 0;
  }
}

u32 QVL_PersonalGetParamSingle(u32 species, u32 form, u32 id) {
  return QVL_PersonalGetParam(QVL_PersonalLoadQZ2(species, form), id);
}

u32 QVL_PersonalGetParamSingleQZ1(u32 species, u32 form, u32 id) {
  return QVL_PersonalGetParam(QVL_PersonalLoadQZ1(species, form), id);
}

// These three ratios fix the sex for the whole species; with any other, the low byte of the
// personality value decides.
BOOL isGenderlessOrSetGender(u32 ratio) { return ratio == 0 || ratio == 254 || ratio == 255; }

u16 *QVL_PersonalLoadRegionalZuvTable(HeapID heap, u32 *count) {
  u32 len = 0;
  u16 *t = sPersonalArc[0]
               ? (u16 *)QJL_ArcToolReadHeapNewLZGetLen(sPersonalArc[0], REGIONAL_ORDER_MEMBER, FALSE, heap, &len)
               : (u16 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_PERSONAL, REGIONAL_ORDER_MEMBER, FALSE, heap, &len);
  if (count) {
    *count = 0;
    // Entries are counted before the table is filled up below, so the count covers what the member
    // really holds.
    for (u32 i = 0; i < len / 2; i++)
      if (t[i] != REGIONAL_ORDER_NONE) ++*count;
  }
  // Callers index it by species: a short member reads as "not regional"
  // past its end.
  if (len < REGIONAL_ORDER_SPECIES * 2) {
    u16 *whole = (u16 *)QJL_HeapAlloc(heap, REGIONAL_ORDER_SPECIES * 2, FALSE);
    for (u32 i = 0; i < REGIONAL_ORDER_SPECIES; i++) whole[i] = i < len / 2 ? t[i] : (u16)REGIONAL_ORDER_NONE;
    QJL_HeapFree(t);
    t = whole;
  }
  return t;
}

u16 *QVL_PersonalLoadDuzivuzeRudTable(HeapID heap, u32 *count) { return QVL_PersonalLoadRegionalZuvTable(heap, count); }

// ---------------------------------------------------------------- levels

void QVL_GrowTblRead(u32 table, u32 *buffer) { VskData_ReadMember(ARC_GROWTH, table, buffer, GROWTH_ENTRIES * 4); }

u32 QVL_GrowTblGetLvExp(u32 table, u32 level) {
  QVL_GrowTblRead(table, g_QVLGrowTblCache);
  // A level past the table gives 0 and does not read outside the buffer.
  return level < GROWTH_ENTRIES ? g_QVLGrowTblCache[level] : 0;
}

u32 QVL_UtilGetVskLvExp(u32 species, u32 form, u32 level) {
  return QVL_GrowTblGetLvExp(QVL_PersonalGetParamSingle(species, form, PERSONAL_GROWTH), level);
}

u32 CalcLevelByExp(u32 species, u32 form, u32 experience) {
  QVL_GrowTblRead(QVL_PersonalGetParamSingle(species, form, PERSONAL_GROWTH), g_QVLGrowTblCache);
  // The loop stops at the first level not yet reached, and one less is returned. With 0, 8 and 27
  // needed for levels 1 to 3, an experience of 20 stops at 3 and gives 2. At the top it stops at
  // LEVEL_MAX + 1, so LEVEL_MAX comes back.
  u32 level = 1;
  while (level <= LEVEL_MAX && experience >= g_QVLGrowTblCache[level]) level++;
  return level - 1;
}

static u32 Get(BoxVsk *c, u32 p) { return QVL_VskGetParam(c, p, nullptr); }
static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }
static u32 GetP(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
static void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

u32 QVL_VskGetLevel(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  u32 level = CalcLevelByExp(Get(c, 5), Get(c, 111), Get(c, 8));
  QVL_VskReEncrypt(c, token);
  return level;
}

u32 VoskParty_GetLevel(PartyVsk *c) { return QVL_VskGetLevel(&c->box); }

u32 getExpForVsk_Wrapper(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  // This is the experience at which the creature's level begins, not what it has gathered so far.
  u32 exp = QVL_UtilGetVskLvExp(Get(c, 5), Get(c, 111), Get(c, 158));
  QVL_VskReEncrypt(c, token);
  return exp;
}

void setLevel(PartyVsk *c, u32 level) {
  // The level follows from the experience, so the experience is what gets written; the stats are
  // then worked out from it.
  Set(&c->box, 8, QVL_UtilGetVskLvExp(GetP(c, 5), GetP(c, 111), level));
  VoskParty_RecalcStats(c);
}

// ---------------------------------------------------------------- stats

void VoskParty_RecalcStats(PartyVsk *c) {
  BOOL token = VoskParty_DecryptVsk(c);
  // The core reads the level kept in the party part, so it must be refreshed from the box part
  // first.
  SetP(c, 158, Get(&c->box, 158));
  VoskParty_RecalcStatsCore(c);
  VoskParty_EncryptVsk(c, token);
}

void VoskParty_RecalcStatsCore(PartyVsk *c) {
  BOOL token = VoskParty_DecryptVsk(c);
  // The old hit points and maximum are read before the new maximum is stored, because the current
  // hit points are worked out from the difference.
  const u32 level = GetP(c, 158), hp = GetP(c, 160), oldMax = GetP(c, 161);
  const u32 species = GetP(c, 5), nature = GetP(c, 112);
  PersonalData *p = QVL_PersonalLoadQZ2(species, GetP(c, 111));
  u32 stat[6];
  for (u32 s = 0; s < 6; s++) {
    const u32 base = QVL_PersonalGetParam(p, PERSONAL_BASE_HP + s);
    // With base 100, 31 at 70 + s, 252 at 13 + s and level 50, this is (200 + 31 + 63) * 50 / 100
    // = 147. Hit points then become 147 + 50 + 10 = 207, and another stat 152 before its nature.
    // The divisions drop fractions, so their order matters.
    stat[s] = (2 * base + GetP(c, 70 + s) + GetP(c, 13 + s) / 4) * level / 100;
  }
  const u32 newMax = species == SPECIES_ONE_HP ? 1 : stat[0] + level + 10;
  // Attack, defence, speed, special attack, special defence and their
  // nature columns.
  static const u32 kColumn[6] = {0, 1, 2, 5, 3, 4};
  SetP(c, 161, newMax);
  for (u32 s = 1; s < 6; s++) SetP(c, 161 + s, adjustStatForNature(nature, (u16)(stat[s] + 5), kColumn[s]));
  u32 cur;
  // A creature at 0 with a known maximum stays at 0, while 0 with no maximum means a fresh record
  // and gets full hit points. A raised maximum adds its gain, so 30 of 50 becomes 38 of 58; a
  // lowered one only caps the value.
  if (hp == 0 && oldMax != 0) cur = 0;
  else if (species == SPECIES_ONE_HP) cur = 1;
  else if (hp == 0) cur = newMax;
  else if (newMax >= oldMax) cur = hp + (newMax - oldMax);
  else cur = hp < newMax ? hp : newMax;
  // A result of 0 arises only when the stored value is 0 already, so there is nothing to write.
  if (cur) SetP(c, 160, cur);
  VoskParty_EncryptVsk(c, token);
}

// ---------------------------------------------------------------- natures

u8 QVL_VskGetNature(BoxVsk *c) { return (u8)Get(c, 112); }
u8 VoskParty_GetNature(PartyVsk *c) { return QVL_VskGetNature(&c->box); }

void VoskParty_SetNature(PartyVsk *c, u32 nature) {
  SetP(c, 112, nature);
  VoskParty_RecalcStats(c);
}

s8 doesNatureAffectStat(BoxVsk *c, u32 column) { return isStatAdjustedForNature(QVL_VskGetNature(c), column); }

// ---------------------------------------------------------------- personality values

BOOL QVL_UtilPIDIsRare(u32 trainerId, u32 pid) {
  // The four 16-bit halves are combined by exclusive or, and 8 of the 65536 results count as rare.
  // Trainer 0x00010002 with 0x00030005 gives 5, which is rare.
  return (u16)((trainerId >> 16) ^ (trainerId & 0xFFFF) ^ (pid >> 16) ^ (pid & 0xFFFF)) < 8;
}

BOOL QVL_VskIsRare(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  BOOL rare = QVL_UtilPIDIsRare(Get(c, 7), Get(c, 0));
  QVL_VskReEncrypt(c, token);
  return rare;
}

BOOL VoskParty_IsRare(PartyVsk *c) { return QVL_VskIsRare(&c->box); }

u32 getGenderValue(u32 species, u32 form, u32 sex) {
  const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_GENDER);
  if (isGenderlessOrSetGender(ratio)) return 8;
  // These are the limits on either side of the ratio: at 127, sex 0 gets 127 and sex 1 gets 126,
  // matching the comparison in QVL_UtilDeriveVskSex.
  return sex == 0 ? ratio : ratio - 1;
}

// Bit 16 follows the ability slot: flipped when it differs, always for a
// slot other than 0 and 1.
static u32 WithAbilityBit(u32 pid, u32 slot) {
  if (slot > 1 || ((pid >> 16) & 1) != slot) pid ^= 0x10000;
  return pid;
}

static u32 TrainerHalves(u32 trainerId) { return (trainerId >> 16) ^ (trainerId & 0xFFFF); }

u32 QVL_GenPID(u32 trainerId, u32 species, u32 form, u32 sex, u32 abilitySlot, u32 rareRule) {
  u32 pid;
  if (sex == 2) {
    pid = QJL_RandomLC(0);
  } else {
    // The low byte is emptied because the sex is decided by it and is put in below.
    pid = QJL_RandomLC(0) & ~0xFFu;
    const u32 g = getGenderValue(species, form, sex);
    u32 low = g;
    if (!isGenderlessOrSetGender(g) && sex == 0) low = g + QJL_RandomLC(254 - g);
    else if (!isGenderlessOrSetGender(g) && sex == 1) low = QJL_RandomLC(g) + 1;
    pid |= low & 0xFF;
  }
  if (rareRule == 0) {
    // Flipping bit 28 changes the combined halves by 0x1000, which takes a value below 8 far out
    // of the rare range.
    if (QVL_UtilPIDIsRare(trainerId, pid)) pid ^= 1u << 28;
  } else if (rareRule == 1) {
    const u32 low = pid & 0xFF;
    // The upper half is chosen so that all halves cancel to 0, which is rare, while the low byte
    // and with it the sex stay as drawn.
    pid = low | ((TrainerHalves(trainerId) ^ low) & 0xFFFF) << 16;
  } else if (rareRule != 2) {
    // Rules above 2 return here, before the ability bit is set; rule 2 leaves rareness to chance
    // but still sets it.
    return pid;
  }
  // Bit 16 changes the combined halves by 1 only, which never crosses the limit of 8, so the
  // rareness settled above holds.
  return WithAbilityBit(pid, abilitySlot);
}

u32 makeSpecialPID(u32 trainerId, u32 species, u32 form, u32 sex, u32 abilitySlot, BOOL rare) {
  if (rare) {
    const u32 g = getGenderValue(species, form, sex);
    return WithAbilityBit(g | ((TrainerHalves(trainerId) ^ g) & 0xFFFF) << 16, abilitySlot);
  }
  // The upper byte of the combined halves always comes out as 0xFF, so the value is not rare:
  // trainer halves of 0x1234 give an upper half of 0xED00, and together 0xFF34. Nothing is random
  // here, so equal arguments give equal values.
  u32 pid = WithAbilityBit(((TrainerHalves(trainerId) & 0xFF00) ^ 0xFF00) << 16, abilitySlot);
  const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_GENDER);
  if (!isGenderlessOrSetGender(ratio)) pid = (pid & ~0xFFu) | ((sex == 1 ? ratio - 1 : ratio) & 0xFF);
  return pid;
}

u32 QVL_UtilDeriveVskSex(u32 species, u32 form, u32 pid) {
  switch (const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_GENDER)) {
  case 0: return 0;
  case 254: return 1;
  case 255: return 2;
  // With ratio 127, a low byte of 126 gives 1 and 127 gives 0.
  default: return (pid & 0xFF) < ratio ? 1 : 0;
  }
}

u32 QVL_VskGetSex(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  u32 sex = QVL_UtilDeriveVskSex(Get(c, 5), Get(c, 111), Get(c, 0));
  QVL_VskReEncrypt(c, token);
  return sex;
}

u32 VoskParty_GetSex(PartyVsk *c) { return QVL_VskGetSex(&c->box); }

// ---------------------------------------------------------------- abilities

static BOOL AbilityBit(BoxVsk *c) {
  // The deciding bit depends on where the creature comes from: bit 0 up to origin 19, bit 16 above
  // it.
  const u32 bit = Get(c, 119) > ORIGIN_EARLIER_GAMES ? 16 : 0;
  return (Get(c, 0) >> bit) & 1;
}

u32 getParentAbilSlotNumber(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  u32 slot = 0;
  // The hidden mark is tested first and wins over the bit. Slot 1 also needs a second ability to
  // exist, or the answer stays 0.
  if (Get(c, 113)) slot = 2;
  else if (QVL_PersonalGetParamSingle(Get(c, 5), Get(c, 111), PERSONAL_ABILITY_2) != 0 && AbilityBit(c)) slot = 1;
  QVL_VskReEncrypt(c, token);
  return slot;
}

void VoskParty_SetHiddenAbil(BoxVsk *c, u32 species, u32 form) {
  BOOL token = QVL_VskDecrypt(c);
  const u32 hidden = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_HIDDEN);
  if (hidden) {
    Set(c, 10, hidden);
    // The mark goes with the ability number, since getParentAbilSlotNumber looks at the mark alone
    // to answer 2.
    Set(c, 113, 1);
  } else {
    const u32 second = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_2);
    // Without a hidden ability, bit 16 picks the second one if the species has it, and otherwise
    // the first is used.
    Set(c, 10, second && (Get(c, 0) & 0x10000) ? second : QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_1));
  }
  QVL_VskReEncrypt(c, token);
}

// ---------------------------------------------------------------- hidden power, fame

// Bit `bit` of each individual value, hit points first, speed fourth.
static u32 IvBits(BoxVsk *c, u32 bit) {
  BOOL token = QVL_VskDecrypt(c);
  u32 n = 0;
  for (u32 k = 0; k < 6; k++) n |= ((Get(c, 70 + k) >> bit) & 1) << k;
  QVL_VskReEncrypt(c, token);
  return n;
}

// Six bits give 0 to 63, scaled down to an index of 0 to 15: 42 gives 10, and only 63 reaches the
// last entry.
u32 getHiddenPowerType(BoxVsk *c) { return hpTypes[IvBits(c, 0) * 15 / 63]; }
// The second lowest bits are scaled to 0 to 40 on top of 30, so the power runs from 30 to 70; 42
// gives 26 + 30 = 56.
u32 getHiddenPowerBasePwr(BoxVsk *c) { return IvBits(c, 1) * 40 / 63 + 30; }

u32 QVL_GetVoskstarFameLevel(u32 points) {
  // Each limit belongs to the level above it: 99 points give 0 and 100 give 1, and from 250 on the
  // level stays 4.
  if (points < 100) return 0;
  if (points < 150) return 1;
  if (points < 200) return 2;
  if (points < 250) return 3;
  return 4;
}

} // namespace QZ_NS
