// Fuzz entry of a partner's trainer case record: the input is the record's
// bytes as they arrive over the link. Whatever they hold, the card this
// machine shows reads no play time of the other machine, touches no
// badge, picks a picture and colours of the archive's members and keeps
// the level and polish counters in range; the signature expands to ink
// and paper only.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/trainer_card.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "trainer_case_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TrainerCase record;
  static u8 pixels[TRAINER_CARD_SIGNATURE_PIXELS];
  std::memset(&record, 0, sizeof record);
  if (size) std::memcpy(&record, data, std::min(size, sizeof record));
  if (!record.received) record.received = 1;
  TrainerCase_BoundReceived(&record);
  if (record.flags & (TRAINER_CASE_BADGES_ACTIVE | TRAINER_CASE_LIVE_PLAY_TIME)) Stop("a partner's card runs live");
  if (record.playTime) Stop("the other machine's play time kept");
  if (record.appearance >= TRAINER_CARD_APPEARANCES && record.appearance != TRAINER_CARD_OWN_PICTURE)
    Stop("an appearance past the table");
  if (record.cardLevel > 5) Stop("a level past 5");
  for (u32 b : record.badges)
    if ((b >> 1) > 199) Stop("a polish counter past 199");
  if (TrainerCase_CardPaletteMember(&record) > 6) Stop("a card colour past member 6");
  const u32 caseColour = TrainerCase_CasePaletteMember(record.gameVersion);
  if (caseColour < 7 || caseColour > 12) Stop("a case colour outside members 7-12");
  TrainerCase_ConvertSignature1BppTo8Bpp(record.signature, pixels);
  for (u8 p : pixels)
    if (p > 1) Stop("a signature pixel neither ink nor paper");
  return 0;
}
