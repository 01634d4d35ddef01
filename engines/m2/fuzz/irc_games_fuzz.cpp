// Fuzz entry of the checker's two games' records from the other machine:
// the input is a run of commands (command, sender, length, payload); even
// commands go to the rhythm game's tap record row, odd ones to the trace
// game's trace message row, as the layer delivers them. Then both games'
// scores are taken of the received records against fixed own ones and must
// stay within 0-100.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/compatible_irc_sys.h"
#include "m2/irc_rhythm_check.h"
#include "m2/irc_sync_check.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  CompatibleIrcSys *link = CompatibleIrcSys_Create(-1, nullptr, 0);
  static IrcRhythmNet rhythm;
  static IrcSyncNet trace;
  IrcRhythmNet_Init(&rhythm, link);
  IrcSyncNet_Init(&trace, link);
  const NetCommandRow rhythmRow = {IrcRhythmNet_OnReceive, IrcRhythmNet_GetBuffer};
  const NetCommandRow traceRow = {IrcSyncNet_OnReceive, IrcSyncNet_GetBuffer};
  m2fuzz::ForEachCommand(data, size, 0, [&](uint32_t command, int32_t sender, const uint8_t *payload, uint32_t n) {
    if (command & 1)
      m2fuzz::DeliverCommand(traceRow, &trace, sender, payload, n);
    else
      m2fuzz::DeliverCommand(rhythmRow, &rhythm, sender, payload, n);
  });

  IrcRhythmData own, peer;
  std::memset(&own, 0, sizeof own);
  for (u32 i = 0; i < IRC_RHYTHM_TAPS; i++) own.taps[i] = {i * 500, i ? 500 : 0};
  own.count = IRC_RHYTHM_TAPS;
  IrcRhythmNet_GetReceived(&rhythm, &peer);
  if (IrcRhythmCheck_ComputeScore(&own, &peer) > 100) std::abort();

  IrcSyncTraceMessage mine, theirs;
  std::memset(&mine, 0, sizeof mine);
  for (u32 i = 0; i < IRC_SYNC_POINTS; i++) mine.a.points[i] = mine.b.points[i] = {(s32)(40 + i), 60};
  IrcSyncNet_GetReceived(&trace, &theirs);
  if (theirs.a.sample > IRC_SYNC_POINTS || theirs.b.sample > IRC_SYNC_POINTS) std::abort();
  if (IrcSyncCheck_ComputeScore(&mine, &theirs) > 100) std::abort();

  IrcSyncNet_Free(&trace);
  IrcRhythmNet_Free(&rhythm);
  CompatibleIrcSys_Free(link);
  return 0;
}
