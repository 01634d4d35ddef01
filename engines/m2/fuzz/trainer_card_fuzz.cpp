// Fuzz entry of a trainer card record received from another machine: the
// input is the 1,744-byte record as sent, with its received bit forced on
// (the only way such a card reaches the screen). Every bounded reading,
// the back's rows, the signature's unpack and pack and a stroke across the
// canvas from coordinates the record holds are run over it.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/trainer_card_sys.h"
#include "m2/trcard_screen.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TrainerCardData card;
  static TrainerCardWork work;
  std::memset(&card, 0, sizeof card);
  std::memset(&work, 0, sizeof work);
  if (size) std::memcpy(&card, data, size < sizeof card ? size : sizeof card);
  card.flags |= TRCARD_FLAG_RECEIVED;
  u32 hours = 0, minutes = 0;
  TrainerCard_PlayTime(&card, &hours, &minutes);
  if (TrainerCard_GetStars(&card) > TRCARD_STARS_MAX) __builtin_trap();
  if (TrainerCard_GetAppearance(&card) >= TRCARD_APPEARANCES) __builtin_trap();
  if (TrainerCard_GetPersonality(&card) >= TRCARD_PERSONALITIES) __builtin_trap();
  if (TrainerCard_RankShown(&card) > 5) __builtin_trap();
  work.card = work.record = &card;
  TrCardBmp_InitRows(&work, &card, &card);
  if (work.rowCount > TRCARD_ROWS) __builtin_trap();
  TrSign_Unpack(card.signature, work.canvas);
  const u8 *s = card.signature;
  const u8 stamp[16] = {1, 1, 2, 2, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  TrSign_Line(work.canvas, (s8)s[0] * 4, (s8)s[1] * 4, (s8)s[2] * 4, (s8)s[3] * 4, stamp, s[4] & 1, s[5] & 1);
  TrSign_Pack(work.canvas, card.signature);
  return 0;
}
