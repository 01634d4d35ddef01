// Fuzz entry of what linked players send in the field: the input is a
// partner's trainer card as it arrived (1648 bytes; any other size is no
// card). Whatever it holds, the card is kept exactly when its check value
// matches and its name ends inside its eight codes; a kept card no longer
// carries the sender's play-time reference, and nothing else of it changes.
#include <cstdint>
#include <cstring>

#include "e/script_support.h"
#include "e_fuzz.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size != sizeof(TrainerCardRecord)) return 0;
  TrainerCardRecord sent, card;
  std::memcpy(&sent, data, size);
  card = sent;
  bool ended = false;
  for (u16 code : sent.name) ended = ended || code == 0xFFFF;
  const bool sound = sent.check == TrainerCard_CheckValue(&sent) && ended;
  if ((TrainerCard_AcceptPartnerCard(&card) != FALSE) != sound) efuzz::Stop("fieldlink_fuzz", "a card kept or dropped wrongly");
  if (!sound) {
    if (std::memcmp(&card, &sent, sizeof card) != 0) efuzz::Stop("fieldlink_fuzz", "a dropped card was changed");
    return 0;
  }
  for (u8 b : card.playTimeRef)
    if (b) efuzz::Stop("fieldlink_fuzz", "a kept card holds the sender's reference");
  if (card.flags & CARD_FLAG_PLAY_TIME) efuzz::Stop("fieldlink_fuzz", "a kept card claims the reference");
  card.flags = sent.flags;
  std::memcpy(card.playTimeRef, sent.playTimeRef, sizeof card.playTimeRef);
  if (std::memcmp(&card, &sent, sizeof card) != 0) efuzz::Stop("fieldlink_fuzz", "a kept card changed elsewhere");
  return 0;
}
