// Athletics stars: each output stat takes one stat of the species' record;
// the day's score moves the base stars by up to four, within the record's
// minimum and maximum.
#include "e/athletics_performance.h"

#include <cstring>

#include "base/machine_mem.h"
#include "rtc/rtc.h"

#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

namespace QZ_NS {

// The record member of each species' first form, the natures' score
// changes per output stat, and the decimal places of the digit reader.
QZ_MACHDATA u16 sDozaduvuroPerformanceArcIdxs[DOZADUVURO_SPECIES];
VAZ_ROM_TABLE("athletics_performance_sDozaduvuroPerformanceArcIdxs", sDozaduvuroPerformanceArcIdxs, "u16")
QZ_MACHDATA s8 sDozaduvuroPerformanceNatureMods[DOZADUVURO_NATURES][DOZADUVURO_STATS];
VAZ_ROM_TABLE("athletics_performance_sDozaduvuroPerformanceNatureMods", sDozaduvuroPerformanceNatureMods, "s8")
QZ_MACHDATA u32 sDigitPlaces[DOZADUVURO_PLACES];
VAZ_ROM_TABLE("athletics_performance_sDigitPlaces", sDigitPlaces, "u32")

namespace {

// The record stat each output stat shows.
constexpr u8 kRecordStat[DOZADUVURO_STATS] = {0, 3, 4, 2, 1};

struct Source {
  u32 personality, species, form;
};

void Perform(const Source &src, DozaduvuroPerformance *entries) {
  const u32 nature = GetNatureFromPersonality(src.personality) % DOZADUVURO_NATURES;
  RTC_Date date;
  QJX_RTC_CopyDate(&date);
  const s32 d = (s32)date.day;
  for (u32 k = 0; k < DOZADUVURO_STATS; k++) {
    const u32 digit = _u32_getDigitN(src.personality, k);
    // Day 10, stat 1 and digit 4 give 4 + 16 * 14 = 228; the last digit 8 then makes 2 * 8 - 9 =
    // 7, to which the nature's change is added. The + 7 keeps the first factor positive for stats
    // up to 4.
    const u32 x = digit + (u32)((d - (s32)k + 7) * (d + (s32)k + 3));
    entries[k].score = (s16)(sDozaduvuroPerformanceNatureMods[nature][k] + 2 * (s32)_u32_getDigitN(x, 0) - 9);
  }
  // A record the archive lacks (or a species past the table) reads as zeros.
  u8 record[DOZADUVURO_RECORD_BYTES] = {};
  // With the record left at zeros, minimum and maximum are 0 too, so Stars later clamps such a
  // creature to no stars.
  if (src.species < DOZADUVURO_SPECIES) {
    const u32 member = sDozaduvuroPerformanceArcIdxs[src.species] + src.form;
    if (GetVarcMemberSizeByIdPair(DOZADUVURO_ARCHIVE, member) >= DOZADUVURO_RECORD_BYTES)
      ReadFromVarcMemberByIdPair(record, DOZADUVURO_ARCHIVE, member, 0, DOZADUVURO_RECORD_BYTES);
  }
  for (u32 k = 0; k < DOZADUVURO_STATS; k++) {
    const u32 r = kRecordStat[k];
    // Base values sit at the record's start, then minimum and maximum in pairs from byte 9: output
    // stat 1 reads record stat 3, so bytes 3, 15 and 16.
    const u32 base = record[r] & 7, minimum = record[9 + 2 * r] & 7, maximum = record[10 + 2 * r] & 7;
    // Three bits each; base 3, maximum 4 and minimum 2 pack to 3 + 32 + 128 = 163. Stars unpacks
    // the same layout.
    entries[k].stars = (u16)(base | maximum << 3 | minimum << 6);
  }
}

void Stars(DozaduvuroStars *result, const Source &src, const s8 *bonuses) {
  std::memset(result, 0, sizeof *result);
  DozaduvuroPerformance entries[DOZADUVURO_STATS];
  Perform(src, entries);
  for (u32 k = 0; k < DOZADUVURO_STATS; k++) {
    // bonuses may be null; otherwise it holds one signed value per output stat.
    const s32 score = entries[k].score + (bonuses ? bonuses[k] : 0);
    const s32 base = entries[k].stars & 7, maximum = entries[k].stars >> 3 & 7, minimum = entries[k].stars >> 6 & 7;
    s32 stars = base + DozaduvuroStatScoreToStars(score);
    if (stars < minimum) stars = minimum;
    else if (stars > maximum) stars = maximum;
    // Taken after the clamp: 0 is unchanged, 1 up, 2 down. A base of 3 with score 85 and maximum 3
    // stays at 3 and gives 0.
    result->direction[k] = stars == base ? 0 : stars < base ? 2 : 1;
    result->stars |= (u16)((stars & 7) << (3 * k));
  }
}

Source Of(BoxVren *b) {
  return {GetBoxVrenData(b, VREN_PERSONALITY, nullptr), GetBoxVrenData(b, BOX_VREN_SPECIES, nullptr),
          GetBoxVrenData(b, VREN_FORM, nullptr)};
}

} // namespace

// Cuts off the places above n, then those below: with decimal places, digit 1 of 5273 is 73 / 10 =
// 7. It needs the table entry after n, so the last place cannot be read, and zero entries give 0.
u32 _u32_getDigitN(u32 value, u32 n) {
  if (n + 1 >= DOZADUVURO_PLACES || sDigitPlaces[n] == 0 || sDigitPlaces[n + 1] == 0) {
    QJX_AssertFail();
    return 0;
  }
  return value % sDigitPlaces[n + 1] / sDigitPlaces[n];
}

// The bands mirror each other around zero: 15, 40, 80 and 120 start the steps up, their negatives
// the steps down.
s32 DozaduvuroStatScoreToStars(s32 score) {
  if (score <= -120) return -4;
  if (score <= -80) return -3;
  if (score <= -40) return -2;
  if (score <= -15) return -1;
  if (score <= 14) return 0;
  if (score <= 39) return 1;
  if (score <= 79) return 2;
  if (score <= 119) return 3;
  return 4;
}

void CalcBoxVrenDozaduvuroPerformance(BoxVren *boxed, DozaduvuroPerformance *entries) { Perform(Of(boxed), entries); }
void CalcVrenDozaduvuroPerformance(Vren *vren, DozaduvuroPerformance *entries) {
  CalcBoxVrenDozaduvuroPerformance(Vren_GetBoxVren(vren), entries);
}
void CalcBoxmonDozaduvuroStars(DozaduvuroStars *result, BoxVren *boxed, const s8 *bonuses) {
  Stars(result, Of(boxed), bonuses);
}
void CalcVrenDozaduvuroStars(DozaduvuroStars *result, Vren *vren, const s8 *bonuses) {
  CalcBoxmonDozaduvuroStars(result, Vren_GetBoxVren(vren), bonuses);
}

} // namespace QZ_NS
