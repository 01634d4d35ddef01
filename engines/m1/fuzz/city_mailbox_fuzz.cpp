// Fuzz entry of the visitor towns' link records: the input is a peer's
// mailbox (72 bytes), then the own town (488 bytes), the accepted-slot mask
// and an answer for the exchange (8 bytes); shorter inputs are padded with
// zeros. The mailbox is processed and the answer received; it must be taken
// exactly when it carries the exchange's id.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/city_mailbox.h"
#include "m1/resort.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  u8 in[CITY_MAILBOX_BYTES + sizeof(CityState) + 1 + sizeof(CityAnswer)] = {};
  if (size) std::memcpy(in, data, size < sizeof in ? size : sizeof in);
  CityMailbox box;
  CityState town;
  CityAnswer answer;
  std::memcpy(&box, in, sizeof box);
  std::memcpy(&town, in + sizeof box, sizeof town);
  const u32 mask = in[sizeof box + sizeof town];
  std::memcpy(&answer, in + sizeof box + sizeof town + 1, sizeof answer);
  CityMailbox_Process(&box, &town, mask);
  CityReply reply;
  for (u32 s = 0; s < CITY_MAIL_SLOTS; s++) (void)CityMailbox_GetReply(&box, s, &reply);
  CityExchange ex{};
  ex.exchangeId = (u16)answer.exchangeId;
  CityExchange_ReceiveAnswer(&ex, &answer);
  const bool own = answer.exchangeId <= 0xFFFF;
  if (own != (bool)CityExchange_HasAnswer(&ex) || (own && CityExchange_GetAnswerResult(&ex) != answer.result)) {
    std::fprintf(stderr, "city_mailbox_fuzz: the answer was taken or refused by the wrong id\n");
    std::abort();
  }
  return 0;
}
