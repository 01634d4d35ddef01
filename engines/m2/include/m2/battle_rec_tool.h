// Moving a battle's setup into and out of the current battle recording and
// the film studio's movie record, so that the battle can be played again.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlSetup;
struct PartyVsk;

enum : u32 {
  BATTLE_REC_TOOL_FROM_MOVIE = 1,
  BATTLE_REC_TOOL_INPUT_MAX = 3072,
  BATTLE_REC_TOOL_MOVIE_INPUT_MAX = 356,
  BATTLE_REC_TOOL_PARTY_SIZE = 676,
  BATTLE_REC_TOOL_VSK_SIZE = 112,
  BATTLE_REC_TOOL_CLIENT_SIZE = 68,
};

// Stores into the movie record for film-studio modes 1 and 2, else into the
// current battle recording.
void BattleRecTool_StoreSetup(BtlSetup *setup);
// Fills a setup prepared for a replay; false when the recording is damaged
// or its input doesn't fit the setup's buffer (no input is then loaded).
BOOL BattleRecTool_LoadSetup(BtlSetup *setup, u32 source, HeapID heap);
void BattleRecTool_LoadVsk(const void *recorded, PartyVsk *out);

} // namespace QZ_NS
