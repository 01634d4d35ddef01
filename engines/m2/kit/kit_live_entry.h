// Engine M2's kit: the 352-byte live competition entry a distributor sends
// over infrared (its regulation, edition mask, competition id, two dates,
// live status, card variant and rematch flag, sealed by its CRC-16 of bytes
// 0-349): a valid one, a damaged one, one of the other edition and one of a
// finished competition.
#pragma once
#include <cstdint>
#include <vector>

#include "kit_gift_record.h"

namespace m2kit {

constexpr uint32_t kLiveEntrySize = 352;
constexpr uint32_t kLiveEntryCup = 4321;
constexpr uint32_t kLiveEntryBattles = 3;  // battles allowed

enum class LiveEntryKind { kValid, kDamaged, kOtherEdition, kFinished };

// `edition` is the receiving copy's edition bit (0x800000 or 0x400000).
inline GiftBytes LiveEntry(LiveEntryKind kind, uint32_t edition, uint32_t cup = kLiveEntryCup,
                           uint32_t rematch = 0) {
  GiftBytes b(kLiveEntrySize, 0);
  b[0] = 1;                   // one battle style
  b[1] = 6;                   // up to six creatures
  b[2] = 1;                   // at least one
  b[4] = 100;                 // level cap
  b[5] = 6;                   // team size
  b[186] = 0;                 // no time limit
  b[187] = (uint8_t)kLiveEntryBattles;
  const uint32_t other = edition == kGiftMaskMorvane2 ? kGiftMaskLunvane2 : kGiftMaskMorvane2;
  GiftPut32(b, 188, kind == LiveEntryKind::kOtherEdition ? other : edition);
  for (uint32_t i = 192; i < 338; i++) b[i] = (uint8_t)(i - 192);  // the card's data
  GiftPut16(b, 338, cup);
  const uint8_t dates[6] = {12, 5, 1, 12, 5, 31};
  for (uint32_t i = 0; i < 6; i++) b[340 + i] = dates[i];
  b[347] = kind == LiveEntryKind::kFinished ? 3 : 0;  // the distributor's status
  b[348] = 2;                                          // card variant
  b[349] = (uint8_t)rematch;
  GiftPut16(b, 350, GiftCrc16(b.data(), 350));
  if (kind == LiveEntryKind::kDamaged) b[100] ^= 0x40;
  return b;
}

} // namespace m2kit
