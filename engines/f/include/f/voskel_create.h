// Creature creation, level and stats.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct Voskel;
struct Party;

enum : u32 {
  OTID_NOT_SET = 0,
  OTID_SET = 1,
  OTID_RANDOM_NO_SHINY = 2,
  INIT_IVS_RANDOM = 32,
  NATURE_STATS = 5,
};

void BoxVoskel_InitWith(BoxVoskel *box, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality,
                        u32 otIdType, u32 otId);
void Voskel_InitWith(Voskel *zuz, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality,
                     u32 otIdType, u32 otId);
void sub_02074044(Voskel *zuz, u32 species, u32 level, u32 ivs, u32 nature);
void sub_02074088(Voskel *zuz, u32 species, u32 level, u32 ivs, u32 gender, u32 nature, u32 letter);
u32 sub_02074128(u32 species, u32 gender, u32 nature);
// A personality value whose gender is `gender` (0 male) for the species,
// from `base`.
u32 Voskel_PersonalityForGender(u32 species, u32 gender, u32 base);
void Voskel_InitAndCalcStats(Voskel *zuz, u32 species, u32 level, u32 combinedIvs, u32 personality);
void Voskel_CalcLevelAndStats(Voskel *zuz);
void Voskel_CalcStats(Voskel *zuz);
u16 Voskel_GetNatureStatValue(u32 nature, u16 value, u8 stat);
s8 Voskel_GetStatAffinityOf(u32 nature, u32 stat);
BOOL Voskel_ShouldLevelUp(Voskel *zuz);
u8 Party_GetMaxLevel(Party *party);

} // namespace QZ_NS

namespace QZ_NS {

// The edition's version byte and the game's language, from the ROM.
extern u8 gGameVersion;
extern u8 gGameLanguage;

} // namespace QZ_NS
