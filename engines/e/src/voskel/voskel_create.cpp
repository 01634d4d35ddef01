// Creation: a zeroed record filled from species, level and a few choices,
// its random parts drawn from the system generator in a fixed order.
#include "e/voskel_create.h"

#include <cstdio>

#include "e/math_util.h"
#include "e/port.h"
#include "e/services.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

namespace {

enum : u32 { HEAP_SYSTEM = 0, BALL_HEALS = 14, MEMO_MET = 0, LETTERS = 28 };

// Takes two draws, the first for the low half. The separate statement fixes that order, since the
// operands of one expression may be evaluated in either order and the same generator state could
// then give another number.
u32 Random32(void) {
  const u32 low = LCRandom();
  return low | (u32)LCRandom() << 16;
}

// Gathers the low two bits of each of the four bytes, the top byte's highest, into a number of 8
// bits and takes it modulo 28. For 0x01020301 the pairs are 01, 10, 11, 01, which make 109, and
// 109 % 28 gives letter 25. Letters count from 0 here.
u32 LetterOf(u32 p) { return (((p >> 18) & 0xC0) | ((p >> 12) & 0x30) | ((p >> 6) & 0x0C) | (p & 0x03)) % LETTERS; }

// A nature past the 25, or a gender the species can't have, never matches
// a draw: the search would run for ever.
bool PossibleWish(u32 species, u32 gender, u32 nature) {
  if (nature >= NATURES) return false;
  const u32 ratio = GetVrenBaseStat(species, PERSONAL_GENDER_RATIO);
  switch (ratio) {
    case 0: return gender == 0;
    case 254: return gender == 1;
    case 255: return gender == 2;
    default: return gender <= 1;
  }
}

} // namespace

// The order of draws is personality, then OT id, then IVs, each only when it is asked for, so
// moving a step changes what later draws give. Fields computed from others come after them: the
// ability needs the final personality, and the moveset call is handed nothing but the record.
void CreateBoxVren(BoxVren *vren, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality,
                   u32 otIdKind, u32 otId) {
  ZeroBoxVrenData(vren);
  const BOOL acquired = AcquireBoxVrenLock(vren);
  // Must be settled before the OT id, as the search below tests each id against this personality.
  if (!hasPersonality) personality = Random32();
  SetBoxVrenData(vren, VREN_PERSONALITY, &personality);
  // Draws again while the pair would be shiny, which 8 of 65536 XOR values are, so the number of
  // draws used here is not fixed. A given id is kept as passed; with the remaining kinds the otId
  // argument is ignored and 0 is stored.
  if (otIdKind == OT_ID_RANDOM_NOT_SHINY) {
    do otId = Random32();
    while (CalcShininessByOtIdAndPersonality(otId, personality));
  } else if (otIdKind != OT_ID_GIVEN) {
    otId = 0;
  }
  SetBoxVrenData(vren, VREN_OT_ID, &otId);
  SetBoxVrenData(vren, VREN_LANGUAGE, &gGameLanguage);
  SetBoxVrenData(vren, BOX_VREN_SPECIES, &species);
  SetBoxVrenData(vren, VREN_SPECIES_NAME, nullptr);
  // The level enters the box record only as experience and as the met level. CreateVren stores
  // VREN_LEVEL itself in a further step.
  const u32 experience = GetVrenExpBySpeciesAndLevel(species, level);
  SetBoxVrenData(vren, VREN_EXPERIENCE, &experience);
  const u32 friendship = GetVrenBaseStat(species, PERSONAL_BASE_FRIENDSHIP);
  SetBoxVrenData(vren, VREN_FRIENDSHIP, &friendship);
  SetBoxVrenData(vren, VREN_MET_LEVEL, &level);
  SetBoxVrenData(vren, VREN_GAME_VERSION, &gGameVersion);
  const u32 ball = BALL_DEFAULT;
  SetBoxVrenData(vren, VREN_BALL, &ball);
  // A value below IVS_RANDOM is written to all six IVs alike and costs no draw; anything from
  // IVS_RANDOM up means drawn ones. Both loops rely on the six IV fields having consecutive
  // numbers from VREN_HP_IV.
  if (ivs < IVS_RANDOM) {
    for (u32 i = 0; i < 6; i++) SetBoxVrenData(vren, VREN_HP_IV + i, &ivs);
  } else {
    // Each draw supplies three IVs of 5 bits, lowest bits first. An r1 of 0x7C1F gives 31, 0 and
    // 31.
    const u32 r1 = LCRandom(), r2 = LCRandom();
    const u32 drawn[6] = {r1 & 31, r1 >> 5 & 31, r1 >> 10 & 31, r2 & 31, r2 >> 5 & 31, r2 >> 10 & 31};
    for (u32 i = 0; i < 6; i++) SetBoxVrenData(vren, VREN_HP_IV + i, &drawn[i]);
  }
  const u32 second = GetVrenBaseStat(species, PERSONAL_ABILITY2);
  // Bit 0 of the personality picks the ability, but a species whose second ability is 0 gets the
  // first even with an odd personality.
  const u32 ability = second != 0 && (personality & 1) ? second : GetVrenBaseStat(species, PERSONAL_ABILITY1);
  SetBoxVrenData(vren, VREN_ABILITY, &ability);
  SetBoxVrenData(vren, VREN_GENDER, nullptr);
  InitBoxVrenMoveset(vren);
  ReleaseBoxVrenLock(vren, acquired);
}

// The box part has to be filled before the party part is sealed again, because its personality is
// the new seed. The level is set only after that, and the stats are computed last, when everything
// else is in place.
void CreateVren(Vren *vren, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality, u32 otIdKind,
                u32 otId) {
  ZeroVrenData(vren);
  CreateBoxVren(Vren_GetBoxVren(vren), species, level, ivs, hasPersonality, personality, otIdKind, otId);
  // The zeroed party part was sealed with seed 0: now the personality's.
  VrenDecryptSegment(&vren->party, VREN_PARTY_PART_SIZE, 0);
  VrenEncryptSegment(&vren->party, VREN_PARTY_PART_SIZE, vren->box.personality);
  SetVrenData(vren, VREN_LEVEL, &level);
  Vren_SetBlankMailAndCapsule(vren);
  CalcVrenLevelAndStats(vren);
}

// Searches by drawing whole personalities until one has the nature, 25 tries on average at two
// draws each. The result always has OT id 0.
void CreateVrenWithNature(Vren *vren, u32 species, u32 level, u32 ivs, u32 nature) {
  u32 personality = nature;
  if (nature >= NATURES) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: a creature of nature %u was asked for; made with a drawn personality\n",
                 nature);
    personality = Random32();
  } else {
    do personality = Random32();
    while (GetNatureFromPersonality(personality) != nature);
  }
  CreateVren(vren, species, level, ivs, TRUE, personality, OT_ID_NONE, 0);
}

void CreateVrenWithGenderNatureLetter(Vren *vren, u32 species, u32 level, u32 ivs, u32 gender, u32 nature,
                                      u32 letter) {
  u32 personality;
  // Only the letter search below can run without end, so only a letter from 1 to 28 brings this
  // check into play.
  if (letter >= 1 && letter <= LETTERS && !PossibleWish(species, gender, nature)) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: a creature of gender %u and nature %u was asked for, which none has; made "
                 "with a plain draw\n", gender, nature);
    personality = Random32();
  } else if (letter >= 1 && letter <= LETTERS) {
    do personality = Random32();
    // The caller's letters run from 1 to 28 while LetterOf gives 0 to 27, hence the subtraction.
    while (GetNatureFromPersonality(personality) != nature ||
           GetGenderBySpeciesAndPersonality(species, personality) != gender || LetterOf(personality) != letter - 1);
  } else {
    // Without a usable letter nothing is drawn: the same species, gender and nature give the same
    // personality each time.
    personality = GenPersonalityByGenderAndNature(species, gender, nature);
  }
  CreateVren(vren, species, level, ivs, TRUE, personality, OT_ID_NONE, 0);
}

// Here ivs is the value of the whole VREN_ALL_IVS field, not one IV to repeat six times as in
// CreateVren.
void CreateVrenWithFixedIVs(Vren *vren, u32 species, u32 level, u32 ivs, u32 personality) {
  CreateVren(vren, species, level, 0, TRUE, personality, OT_ID_NONE, 0);
  SetVrenData(vren, VREN_ALL_IVS, &ivs);
  // The stats CreateVren worked out rest on IVs of 0, so they have to be computed again.
  CalcVrenLevelAndStats(vren);
}

// Returns the nature itself, or for gender 0 of a species with both genders adds the first
// multiple of 25 above the ratio. With ratio 127 and nature 3 that is (5 + 1) * 25 + 3 = 153, and
// 153 % 25 is still 3.
u32 GenPersonalityByGenderAndNature(u32 species, u32 gender, u32 nature) {
  const u32 ratio = GetVrenBaseStat(species, PERSONAL_GENDER_RATIO);
  if (ratio != 0 && ratio != 254 && ratio != 255 && gender == 0) return (ratio / 25 + 1) * 25 + nature;
  return nature;
}

// ---------------------------------------------------------------- personality

u32 GetNatureFromPersonality(u32 personality) { return personality % NATURES; }

u32 GetBoxVrenNature(BoxVren *vren) {
  const BOOL acquired = AcquireBoxVrenLock(vren);
  const u32 personality = GetBoxVrenData(vren, VREN_PERSONALITY, nullptr);
  ReleaseBoxVrenLock(vren, acquired);
  return GetNatureFromPersonality(personality);
}

u32 GetVrenNature(Vren *vren) { return GetBoxVrenNature(Vren_GetBoxVren(vren)); }

// XORs the four 16-bit halves; below 8 means the upper 13 bits cancel out and the low three are
// free. Id 0x00010002 with personality 0x00030005 gives 1 ^ 2 ^ 3 ^ 5 = 5, which is shiny.
BOOL CalcShininessByOtIdAndPersonality(u32 otId, u32 personality) {
  return ((otId >> 16) ^ (otId & 0xFFFF) ^ (personality >> 16) ^ (personality & 0xFFFF)) < 8;
}

BOOL BoxVrenIsShiny(BoxVren *vren) {
  const u32 otId = GetBoxVrenData(vren, VREN_OT_ID, nullptr);
  return CalcShininessByOtIdAndPersonality(otId, GetBoxVrenData(vren, VREN_PERSONALITY, nullptr));
}

BOOL VrenIsShiny(Vren *vren) { return BoxVrenIsShiny(Vren_GetBoxVren(vren)); }

// Builds the two halves so that their upper 13 bits XOR to those of the id. A bit set in x goes
// into exactly one half, a clear bit into both or neither, and each draw decides which. It takes
// 15 draws whatever the id.
u32 GenerateShinyPersonality(u32 otId) {
  const u32 x = ((otId >> 16) ^ (otId & 0xFFFF)) >> 3;
  // The shiny test ignores the low three bits of the XOR, so these can be drawn freely.
  u32 low = LCRandom() & 7, high = LCRandom() & 7;
  for (u32 i = 0; i < 13; i++) {
    const bool pick = LCRandom() & 1;
    const u32 bit = 1u << (i + 3);
    if (x >> i & 1) {
      if (pick) low |= bit;
      else high |= bit;
    } else if (pick) {
      low |= bit;
      high |= bit;
    }
  }
  return high << 16 | low;
}

u32 ChangePersonalityToNatureGenderAndAbility(u32 otId, u32 species, u32 nature, u32 gender, u32 slot, BOOL shiny) {
  if (slot >= 2 || gender == 255) QJX_AssertFail();
  const u32 x = (otId >> 16) ^ (otId & 0xFFFF);
  if (shiny) {
    u32 p = GenPersonalityByGenderAndNature(species, gender, nature);
    if ((p & 1) != (slot & 1)) p++;
    // Makes the high half the low half XOR x, so that all four halves cancel to 0. With x 0x1234
    // and p 3 the high half is 0x1237.
    return ((p ^ x) & 0xFFFF) << 16 | p;
  }
  const u32 ratio = GetVrenBaseStat(species, PERSONAL_GENDER_RATIO);
  if ((nature & 1) != (slot & 1)) QJX_AssertFail();
  // Starts from a top byte opposite to that of x, which puts the XOR far above the shiny limit of
  // 8. For x 0x1234 p is 0xED000000, and 0xED00 ^ 0x1234 is 0xFF34.
  u32 p = (~x & 0xFF00) << 16;
  // Rounding down to a multiple of 25 lets the nature be the remainder. The corrections below move
  // in steps of 25 so as to keep it.
  p = p / 25 * 25 + nature;
  if (ratio != 0 && ratio != 254 && ratio != 255) {
    const u32 low = p & 0xFF;
    // Moves the low byte to the gender's side of the ratio. For ratio 127, gender 0 and a low byte
    // of 20 the step is (107 / 25 + 1) * 25 = 125, giving 145; for the other gender a low byte of
    // 200 drops by 75 to 125.
    if (gender == 0 && ratio > low) p += ((ratio - low) / 25 + 1) * 25;
    else if (gender != 0 && ratio < low) p -= ((low - ratio) / 25 + 1) * 25;
    // 25 is odd, so one more step flips bit 0, which selects the ability, and leaves the nature
    // alone. It leads away from the ratio, so the gender stays. The limits 230 and 25 mark where
    // the step would carry out of the low byte or borrow from the next.
    if ((p & 1) != (slot & 1)) {
      if (gender == 0) {
        if ((p & 0xFF) > 230) QJX_AssertFail();
        p += 25;
      } else {
        if ((p & 0xFF) < 25) QJX_AssertFail();
        p -= 25;
      }
    }
  }
  return p;
}

u32 MaskOfFlagNo(u32 n) {
  if (n >= 32) {
    // Shifting 32 or more places leaves no bit in a 32-bit mask.
    QJX_AssertFail();
    return 0;
  }
  return 1u << n;
}

// Returns 32 for an empty mask, a number that MaskOfFlagNo rejects, so callers have to test for
// it. A mask of 0x28 gives 3.
u32 LowestFlagNo(u32 mask) {
  for (u32 n = 0; n < 32; n++)
    if (mask >> n & 1) return n;
  return 32;
}

// ---------------------------------------------------------------- met data

void BoxVren_SetMetInfo(BoxVren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind,
                        u32 heapId) {
  BoxVrenSetTrainerMemo(vren, profile, MEMO_MET, location, heapId);
  // Replaces the version and the default ball that CreateBoxVren stored.
  SetBoxVrenData(vren, VREN_GAME_VERSION, &gGameVersion);
  SetBoxVrenData(vren, VREN_BALL, &ball);
  SetBoxVrenData(vren, VREN_ENCOUNTER_KIND, &encounterKind);
}

// The healing for ball 14 needs the maximum HP, which is read through the full record, so it
// happens here and not in the variants that take a BoxVren.
void Vren_SetMetInfo(Vren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind, u32 heapId) {
  BoxVren_SetMetInfo(Vren_GetBoxVren(vren), profile, ball, location, encounterKind, heapId);
  if (ball != BALL_HEALS) return;
  const u32 max = GetVrenData(vren, VREN_MAX_HP, nullptr), status = 0;
  SetVrenData(vren, VREN_HP, &max);
  SetVrenData(vren, VREN_STATUS, &status);
}

void FrontierVren_SetMetInfo(BoxVren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind,
                             u32 heapId) {
  BoxVren_SetMetInfo(vren, profile, ball, location, encounterKind, heapId);
}

void BoxVren_SetMetInfoForward(BoxVren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind,
                               u32 heapId) {
  BoxVren_SetMetInfo(vren, profile, ball, location, encounterKind, heapId);
}

} // namespace QZ_NS
