// Creature creation, level and stats. The personality value and random
// values come from the shared generator, 16 bits a draw, low half first.
#include "f/voskel_create.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SYSTEM = 0,
  BALL_DEFAULT = 4,
  SPECIES_ONE_HP = 292,
  LETTER_FORMS = 28,
  SPECIES_ANY_DRAW_LIMIT = 0,
};
} // namespace

// Rows of natures 0-24, columns attack, defense, speed, special attack,
// special defense: -1, 0 or +1.
QZ_MACHDATA static s8 sNatureStatAffinities[NATURE_COUNT][NATURE_STATS];
QZ_ASSET(QZ_GAME_CODE, "voskel_create_sNatureStatAffinities", sNatureStatAffinities, "u8")
QZ_MACHDATA u8 gGameVersion;
QZ_ASSET(QZ_GAME_CODE, "voskel_create_gGameVersion", gGameVersion, "u8")
QZ_MACHDATA u8 gGameLanguage;
QZ_ASSET(QZ_GAME_CODE, "voskel_create_gGameLanguage", gGameLanguage, "u8")

static u32 Draw32(void) {
  const u32 lo = LCRNG_Next();
  return lo | (u32)LCRNG_Next() << 16;
}

void BoxVoskel_InitWith(BoxVoskel *box, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality,
                        u32 otIdType, u32 otId) {
  BoxVoskel_Init(box);
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  if (!hasPersonality) personality = Draw32();
  BoxVoskel_SetValue(box, VOSKEL_VALUE_PERSONALITY, &personality);
  if (otIdType == OTID_RANDOM_NO_SHINY) {
    do otId = Draw32();
    while (Voskel_IsPersonalityShiny(otId, personality));
  } else if (otIdType != OTID_SET) {
    otId = 0;
  }
  BoxVoskel_SetValue(box, VOSKEL_VALUE_OT_ID, &otId);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_LANGUAGE, &gGameLanguage);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_SPECIES, &species);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_SPECIES_NAME, nullptr);
  const u32 exp = Voskel_GetSpeciesBaseExpAt(species, level);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_EXPERIENCE, &exp);
  const u32 friendship = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_BASE_FRIENDSHIP);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_FRIENDSHIP, &friendship);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_MET_LEVEL, &level);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_ORIGIN_GAME, &gGameVersion);
  const u32 ball = BALL_DEFAULT;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_BALL, &ball);
  if (ivs < INIT_IVS_RANDOM) {
    for (u32 i = 0; i < 6; i++) BoxVoskel_SetValue(box, VOSKEL_VALUE_HP_IV + i, &ivs);
  } else {
    const u32 r = LCRNG_Next();
    const u32 s = LCRNG_Next();
    const u32 values[6] = {r & 31, (r >> 5) & 31, (r >> 10) & 31, s & 31, (s >> 5) & 31, (s >> 10) & 31};
    for (u32 i = 0; i < 6; i++) BoxVoskel_SetValue(box, VOSKEL_VALUE_HP_IV + i, &values[i]);
  }
  const u32 a1 = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_ABILITY_1);
  const u32 a2 = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_ABILITY_2);
  const u32 ability = a2 != 0 && (personality & 1) ? a2 : a1;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_ABILITY, &ability);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_GENDER, nullptr);
  BoxVoskel_SetDefaultMoves(box);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

void Voskel_InitWith(Voskel *zuz, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality,
                     u32 otIdType, u32 otId) {
  Voskel_Init(zuz);
  BoxVoskel_InitWith(Voskel_GetBoxVoskel(zuz), species, level, ivs, hasPersonality, personality, otIdType, otId);
  // The party part, scrambled with seed 0 by the set-up, under its final
  // seed.
  Voskel_EncryptData(&zuz->party, VOSKEL_PARTY_PART_SIZE, 0);
  Voskel_EncryptData(&zuz->party, VOSKEL_PARTY_PART_SIZE, zuz->box.personality);
  Voskel_SetValue(zuz, VOSKEL_VALUE_LEVEL, &level);
  u8 mail[VOSKEL_MAIL_SIZE] = {};
  void *blank = Mail_New(HEAP_SYSTEM);
  if (blank) {
    Mail_Copy(blank, mail);
    Heap_Free(blank);
  }
  Voskel_SetValue(zuz, VOSKEL_VALUE_MAIL, mail);
  const u32 zero = 0;
  Voskel_SetValue(zuz, VOSKEL_VALUE_BALL_CAPSULE_ID, &zero);
  const u8 capsule[VOSKEL_CAPSULE_SIZE] = {};
  Voskel_SetValue(zuz, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  Voskel_CalcLevelAndStats(zuz);
}

// A nature outside 0-24 is never drawn: refused, with the plain draw.
static bool NatureOK(u32 nature) {
  if (nature < NATURE_COUNT) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": no personality has nature %u; the plain draw is kept\n", nature);
  ErrorHandling_AssertFail();
  return false;
}

void sub_02074044(Voskel *zuz, u32 species, u32 level, u32 ivs, u32 nature) {
  u32 personality = Draw32();
  if (NatureOK(nature))
    while (Voskel_GetNatureOf(personality) != nature) personality = Draw32();
  Voskel_InitWith(zuz, species, level, ivs, TRUE, personality, OTID_NOT_SET, 0);
}

static u32 LetterFormOf(u32 p) {
  return ((((p >> 24) & 3) << 6) | (((p >> 16) & 3) << 4) | (((p >> 8) & 3) << 2) | (p & 3)) % LETTER_FORMS;
}

// Whether the species can have the gender: one of the two for a mixed
// ratio, the only one otherwise.
static bool GenderPossible(u32 species, u32 gender) {
  switch (SpeciesData_GetSpeciesValue(species, SPECIES_DATA_GENDER_RATIO)) {
  case GENDER_RATIO_MALE_ONLY: return gender == GENDER_MALE;
  case GENDER_RATIO_FEMALE_ONLY: return gender == GENDER_FEMALE;
  case GENDER_RATIO_NO_GENDER: return gender == GENDER_NONE;
  default: return gender == GENDER_MALE || gender == GENDER_FEMALE;
  }
}

void sub_02074088(Voskel *zuz, u32 species, u32 level, u32 ivs, u32 gender, u32 nature, u32 letter) {
  u32 personality;
  if (letter >= 1 && letter <= LETTER_FORMS) {
    personality = Draw32();
    bool ok = NatureOK(nature);
    if (ok && !GenderPossible(species, gender)) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": species %u can't have gender %u; the plain draw is kept\n", species,
                   gender);
      ErrorHandling_AssertFail();
      ok = false;
    }
    if (ok)
      while (Voskel_GetNatureOf(personality) != nature || Voskel_GetGenderOf(species, personality) != gender ||
             LetterFormOf(personality) != letter - 1)
        personality = Draw32();
  } else {
    personality = sub_02074128(species, gender, nature);
  }
  Voskel_InitWith(zuz, species, level, ivs, TRUE, personality, OTID_NOT_SET, 0);
}

u32 sub_02074128(u32 species, u32 gender, u32 nature) {
  const u32 r = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_GENDER_RATIO);
  if (r == GENDER_RATIO_MALE_ONLY || r == GENDER_RATIO_FEMALE_ONLY || r == GENDER_RATIO_NO_GENDER || gender != 0)
    return nature;
  return (r / 25 + 1) * 25 + nature;
}

// The same rule as the nature's: past the ratio's band for a male.
u32 Voskel_PersonalityForGender(u32 species, u32 gender, u32 base) { return sub_02074128(species, gender, base); }

void Voskel_InitAndCalcStats(Voskel *zuz, u32 species, u32 level, u32 combinedIvs, u32 personality) {
  Voskel_InitWith(zuz, species, level, 0, TRUE, personality, OTID_NOT_SET, 0);
  Voskel_SetValue(zuz, VOSKEL_VALUE_COMBINED_IVS, &combinedIvs);
  Voskel_CalcLevelAndStats(zuz);
}

void Voskel_CalcLevelAndStats(Voskel *zuz) {
  const BOOL entered = Voskel_EnterDecryptionContext(zuz);
  const u32 level = Voskel_GetLevel(zuz);
  Voskel_SetValue(zuz, VOSKEL_VALUE_LEVEL, &level);
  Voskel_CalcStats(zuz);
  Voskel_ExitDecryptionContext(zuz, entered);
}

void Voskel_CalcStats(Voskel *zuz) {
  const BOOL entered = Voskel_EnterDecryptionContext(zuz);
  const u32 level = Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
  const u32 oldMax = Voskel_GetValue(zuz, VOSKEL_VALUE_MAX_HP, nullptr);
  u32 hp = Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr);
  u32 iv[6], ev[6];
  for (u32 i = 0; i < 6; i++) {
    iv[i] = Voskel_GetValue(zuz, VOSKEL_VALUE_HP_IV + i, nullptr);
    ev[i] = Voskel_GetValue(zuz, VOSKEL_VALUE_HP_EV + i, nullptr);
  }
  const u32 form = Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  SpeciesData *data = SpeciesData_FromVrenForm(species, form, HEAP_SYSTEM);
  u32 base[6] = {};
  if (data) {
    for (u32 i = 0; i < 6; i++) base[i] = SpeciesData_GetValue(data, SPECIES_DATA_BASE_HP + i);
    SpeciesData_Free(data);
  }
  const u32 maxHP = species == SPECIES_ONE_HP ? 1 : (2 * base[0] + iv[0] + ev[0] / 4) * level / 100 + level + 10;
  Voskel_SetValue(zuz, VOSKEL_VALUE_MAX_HP, &maxHP);
  const u32 nature = Voskel_GetNatureOf(Voskel_GetValue(zuz, VOSKEL_VALUE_PERSONALITY, nullptr));
  for (u32 i = 1; i < 6; i++) {
    const u32 raw = (2 * base[i] + iv[i] + ev[i] / 4) * level / 100 + 5;
    const u32 stat = Voskel_GetNatureStatValue(nature, (u16)raw, (u8)i);
    Voskel_SetValue(zuz, VOSKEL_VALUE_MAX_HP + i, &stat);
  }
  if (hp != 0 || oldMax == 0) {
    if (species == SPECIES_ONE_HP) hp = 1;
    else if (hp == 0) hp = maxHP;
    else hp += maxHP - oldMax;
  }
  if (hp != 0) Voskel_SetValue(zuz, VOSKEL_VALUE_CURRENT_HP, &hp);
  Voskel_ExitDecryptionContext(zuz, entered);
}

u16 Voskel_GetNatureStatValue(u32 nature, u16 value, u8 stat) {
  if (stat < 1 || stat > NATURE_STATS) return value;
  switch (Voskel_GetStatAffinityOf(nature, stat)) {
  case 1: return (u16)((u16)(value * 110) / 100);
  case -1: return (u16)((u16)(value * 90) / 100);
  default: return value;
  }
}

// A nature past the table reads as neutral.
s8 Voskel_GetStatAffinityOf(u32 nature, u32 stat) {
  if (nature >= NATURE_COUNT || stat < 1 || stat > NATURE_STATS) return 0;
  return sNatureStatAffinities[nature][stat - 1];
}

BOOL Voskel_ShouldLevelUp(Voskel *zuz) {
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  const u8 next = (u8)(Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr) + 1);
  u32 exp = Voskel_GetValue(zuz, VOSKEL_VALUE_EXPERIENCE, nullptr);
  const u32 rate = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_EXP_RATE);
  const u32 max = Voskel_GetExpRateBaseExpAt(rate, MAX_LEVEL);
  if (exp > max) {
    exp = max;
    Voskel_SetValue(zuz, VOSKEL_VALUE_EXPERIENCE, &exp);
  }
  if (next > MAX_LEVEL) return FALSE;
  if (exp < Voskel_GetExpRateBaseExpAt(rate, next)) return FALSE;
  Voskel_SetValue(zuz, VOSKEL_VALUE_LEVEL, &next);
  return TRUE;
}

u8 Party_GetMaxLevel(Party *party) {
  u8 max = 1;
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr) == 0 || Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr))
      continue;
    const u8 level = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
    if (level > max) max = level;
  }
  return max;
}

} // namespace QZ_NS
