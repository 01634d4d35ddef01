// Fuzz entry of the live competition link's commands from the other machine:
// the input is a run of commands (command, sender, length, payload) given to
// command table 7936's four rows as the layer does; whatever was taken is
// read back through the takes.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/livebattlematch_irc.h"
#include "m2/vsk.h"

using namespace QZ_NS;

static const NetCommandRow kLiveIrcRows[LIVE_IRC_COMMANDS] = {
    {LiveBattleMatchIrc_RecvPlayerData, LiveBattleMatchIrc_GetRecvBuffer},
    {LiveBattleMatchIrc_RecvParty, LiveBattleMatchIrc_GetRecvBuffer},
    {LiveBattleMatchIrc_RecvUnused, LiveBattleMatchIrc_GetRecvBuffer},
    {LiveBattleMatchIrc_RecvReady, LiveBattleMatchIrc_GetRecvBuffer},
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  LiveBattleMatchIrc *irc = LiveBattleMatchIrc_Create(nullptr, 0);
  m2fuzz::ForEachCommand(data, size, 0, [&](uint32_t command, int32_t sender, const uint8_t *p, uint32_t n) {
    m2fuzz::DeliverCommand(kLiveIrcRows[command % LIVE_IRC_COMMANDS], irc, sender, p, n);
  });
  void *record = nullptr;
  static u8 party[PARTY_SIZE];
  u32 word = 0;
  if (LiveBattleMatchIrc_TakePlayerData(irc, &record)) {
    volatile u8 sink = ((const u8 *)record)[0];
    (void)sink;
  }
  LiveBattleMatchIrc_TakeParty(irc, party);
  LiveBattleMatchIrc_TakeReady(irc, &word);
  LiveBattleMatchIrc_Delete(irc);
  return 0;
}
