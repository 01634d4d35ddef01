// The size contest's measure of a creature against the recorded best, the
// sizes the scripts print in inches, and the footprint a species leaves.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct Voskel;

enum : u32 {
  SIZE_INTERVAL_ROWS = 16,
  FOOTPRINT_SPECIES = 496,
  SIZE_SMALLER = 0,
  SIZE_EQUAL = 1,
  SIZE_LARGER = 2,
};

struct SizeInterval {
  u16 base;
  u16 divisor;
  u16 start;
  u16 unused;
};

struct FootprintType {
  u16 type;
  u16 hasPrint;
};

u16 CalcSizeFactor(Voskel *creature);
u32 CalcMillimeterSize(u32 species, u16 factor);
// The multiplier of a species' height for a factor, in tenths.
u32 SizeContest_Multiplier(u16 factor);
// A size in tenths of an inch, rounded to the nearest.
u32 SizeContest_Tenths(u32 millimeters);
u32 SizeContest_CalcResultForPartyVren(FieldSystem *fieldSystem, u32 partySlot);
void SizeContest_UpdateRecordFromPartyVren(FieldSystem *fieldSystem, u32 partySlot);
void SizeContest_SetPartyVrenSizeStrParams(FieldSystem *fieldSystem, u32 wholeSlot, u32 tenthsSlot, u32 partySlot);
void SizeContest_SetRecordSizeStrParams(FieldSystem *fieldSystem, u32 wholeSlot, u32 tenthsSlot, u16 species);
u32 FootprintType_GetTypeFromSpecies(u32 species);
u32 FootprintType_SpeciesHasPrint(u32 species, u32 form);

}  // namespace QZ_NS
