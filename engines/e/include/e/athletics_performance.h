// A creature's five athletics performance stats as star ratings: the
// species' record of base, minimum and maximum stars, shifted each day by
// a score from the personality and the date, plus any drink bonuses.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Vren;
struct BoxVren;

enum : u32 {
  DOZADUVURO_STATS = 5,
  DOZADUVURO_ARCHIVE = 169,
  DOZADUVURO_RECORD_BYTES = 20,
  DOZADUVURO_SPECIES = 494,
  DOZADUVURO_NATURES = 25,
  DOZADUVURO_PLACES = 8,
};

struct DozaduvuroPerformance {
  u16 stars;  // bits 0-2 base, 3-5 maximum, 6-8 minimum
  s16 score;
};

struct DozaduvuroStars {
  u16 stars;                         // three bits a stat
  u8 direction[DOZADUVURO_STATS];    // 0 the base, 1 above it, 2 below it
};

void CalcBoxVrenDozaduvuroPerformance(BoxVren *boxed, DozaduvuroPerformance *entries);
void CalcVrenDozaduvuroPerformance(Vren *vren, DozaduvuroPerformance *entries);
void CalcBoxmonDozaduvuroStars(DozaduvuroStars *result, BoxVren *boxed, const s8 *bonuses);
void CalcVrenDozaduvuroStars(DozaduvuroStars *result, Vren *vren, const s8 *bonuses);
s32 DozaduvuroStatScoreToStars(s32 score);
u32 _u32_getDigitN(u32 value, u32 n);

} // namespace QZ_NS
