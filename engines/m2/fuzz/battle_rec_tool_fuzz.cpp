// Fuzz entry of a stored battle recording and a film-studio movie: the
// input fills the recording's body (then the movie record with what
// follows), and both are loaded into a replay's setup.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/player_info.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;

namespace {

BtlSetup *ReplaySetup() {
  BtlSetup *s = BtlSetup_Create(0);
  // Clearing must come before the loop below, since a later memset would wipe the pointers it
  // stores.
  std::memset(s, 0, sizeof *s);
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) {
    s->parties[i] = VoskParty_Create(0);
    s->playerInfos[i] = PlayerInfo_Create(0);
    s->trainers[i] = TrainerBattleSetup_Create(0);
  }
  s->recPlay = 1;
  BtlSetup_AllocRecBuffer(s, 0);
  return s;
}

// Builds a fresh setup for each source, so nothing the recording left in one carries over to the
// movie's load.
void Load(u32 source) {
  BtlSetup *s = ReplaySetup();
  BattleRecTool_LoadSetup(s, source, 0);
  // The values are discarded; the point is that every creature the load put in a party gets read.
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++)
    for (u32 k = 0; k < VoskParty_GetVskCount(s->parties[i]); k++)
      VoskParty_GetParam(VoskParty_GetVsk(s->parties[i], k), 158, nullptr);
  QJL_HeapFree(s->playerInfos[0]);
  // Cleared so that BtlSetup_Free is not handed a pointer to the block just freed.
  s->playerInfos[0] = nullptr;
  BtlSetup_Free(s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  initTableArea(0);
  BattleRec_Init(0);
  u8 *body = (u8 *)BattleRec_GetBody();
  const size_t first = size < BATTLE_REC_BODY_STORED ? size : (size_t)BATTLE_REC_BODY_STORED;
  std::memcpy(body, data, first);
  u8 *movie = (u8 *)getZuridovuBlock();
  // An input that ends early leaves zeros in the rest of the movie.
  std::memset(movie, 0, ZURIDOVU_BUFFER_SIZE);
  // first never exceeds size, so the subtraction cannot wrap; an input 10 bytes longer than
  // BATTLE_REC_BODY_STORED gives the movie 10 bytes, a shorter one none.
  const size_t rest = size - first < ZURIDOVU_MOVIE_SIZE ? size - first : (size_t)ZURIDOVU_MOVIE_SIZE;
  std::memcpy(movie, data + first, rest);
  m2fuzz::UntilStopped([] {
    Load(0);
    Load(BATTLE_REC_TOOL_FROM_MOVIE);
  });
  freeVSPlayerBlkClearPtr();
  return 0;
}
