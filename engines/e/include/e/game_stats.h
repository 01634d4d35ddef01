// Block 16: the 149 counters of the player's play and the score; counters
// from id 2 on lie scrambled between accesses.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct Voskzuv;

enum : u32 { GAME_STATS_SIZE = 448, GAME_STATS_IDS = 149, SCORE_EVENTS = 40, SCORE_MAX = 99999999 };

struct GameStats {
  u32 stats32[72];
  u16 stats16[77];
  u16 reserved;
  u16 regionSum;
  u16 regionRandom;
};
static_assert(sizeof(GameStats) == GAME_STATS_SIZE);

extern u8 sIsExtraWide[GAME_STATS_IDS];
extern u16 sScoreMods[SCORE_EVENTS];

GameStats *Save_GameStats_Get(SaveData *save);
u32 GameStats_GetCapped(GameStats *stats, u32 id);
u32 GameStats_SetCapped(GameStats *stats, u32 id, u32 value);
u32 GameStats_Inc(GameStats *stats, u32 id);
u32 GameStats_Add(GameStats *stats, u32 id, u32 amount);
u32 GameStats_UpdateBounded(GameStats *stats, u32 id, u32 value);
u32 GameStats_AddScore(GameStats *stats, u32 event);
u32 GameStats_GetScore(GameStats *stats);
void GameStats_IncSpeciesCaught(GameStats *stats, const Voskzuv *zuv, u32 species);
u32 GameStats_GetMaxValue(u32 id);

} // namespace QZ_NS
