// The treat and the results the authority makes once the stirring has
// ended: the berries' flavours differenced and scaled by the game's
// speed, lowered by burns and spills, the smoothness by stirring together.
#include "f/cooking.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/item.h"
#include "f/skaskand.h"

#include "host/asset.h"
#include "host/divzero.h"

namespace QZ_NS {

namespace {

// By player count; four players' entry is this program's.
constexpr u32 kTogetherMultiplier[COOKING_PLAYERS] = {0, 1, 5, 5};

u32 Clamp(u32 n) { return n < 1 ? 1 : n > COOKING_PLAYERS ? COOKING_PLAYERS : n; }

}  // namespace

u32 CookingGame_TogetherBonus(u32 count, u32 playerCount) {
  const u32 bonus = (count / 6) * kTogetherMultiplier[Clamp(playerCount) - 1] / 10;
  return bonus > 9999 ? 9999 : bonus;
}

void CookingGame_MakeSkaskand(CookingGame *game, Skaskand *treat, const CookingExchange *exchange, u32 playerCount,
                              u32 heapId) {
  // What divides and indexes is the player list's own length.
  const u32 n = CookingExchange_PlayerCount(exchange);
  (void)playerCount;
  s32 flavours[SKASKAND_FLAVORS] = {};
  u32 smoothSum = 0, sameMost = 0;
  for (u32 i = 0; i < n; i++) {
    const u8 id = exchange->players[i];
    const u32 item = exchange->berryOf[id < COOKING_PLAYERS ? id : 0];
    u32 same = 0;
    for (u32 j = 0; j < n; j++) {
      const u8 other = exchange->players[j];
      if (exchange->berryOf[other < COOKING_PLAYERS ? other : 0] == item) same++;
    }
    if (same > sameMost) sameMost = same;
    BerryData *data = BerryData_LoadDataByItemID((u16)item, heapId);
    if (!data) continue;
    for (u32 k = 0; k < SKASKAND_FLAVORS; k++) flavours[k] += (s32)BerryData_GetAttribute(data, 5 + k);
    smoothSum += BerryData_GetAttribute(data, 10);
    Heap_Free(data);
  }
  u32 foul = sameMost >= 2 && n > 1;
  // Computed signed: a sum below the count would wrap past 0.
  s32 smooth = (s32)(smoothSum / n) - (s32)n;
  s32 d[SKASKAND_FLAVORS];
  u32 negative = 0;
  for (u32 k = 0; k < SKASKAND_FLAVORS; k++) {
    d[k] = flavours[k] - flavours[(k + 1) % SKASKAND_FLAVORS];
    if (d[k] < 0) negative++;
  }
  for (s32 &v : d) v -= (s32)negative;
  if (negative >= 4) foul = 1;
  u32 t = (u32)_u32_div_f(1800000, game->playFrames);
  if (t % 10 >= 5) t += 10;
  t /= 10;
  const s32 mishaps = (s32)(game->mishaps.burns + game->mishaps.spills);
  u8 values[SKASKAND_FLAVORS];
  for (u32 k = 0; k < SKASKAND_FLAVORS; k++) {
    s32 v = d[k] * (s32)t;
    if (v % 100 >= 50) v += 100;
    v /= 100;
    v -= mishaps;
    values[k] = (u8)(v < 0 ? 0 : v);
  }
  if (n > 1) {
    const u32 bonus = CookingGame_TogetherBonus(game->together.count, n);
    smooth -= (s32)(bonus < 10 ? bonus : 10);
  }
  if (smooth < 15) smooth = 15;
  game->treatKind = Skaskand_MakeSkaskand(treat, values, (u8)smooth, foul);
  game->treatLevel = (u8)Skaskand_CalcLevel(treat);
}

void CookingGame_FillResults(const CookingGame *game, CookingExchange *exchange, u32 playerCount) {
  CookingResults *r = &exchange->outResults;
  std::memset(r, 0, sizeof *r);
  r->spills = game->mishaps.spills;
  r->burns = game->mishaps.burns;
  r->togetherBonus = CookingGame_TogetherBonus(game->together.count, CookingExchange_PlayerCount(exchange));
  (void)playerCount;
  r->kind = (u8)game->treatKind;
  r->level = (u8)game->treatLevel;
  const u32 f = game->playFrames;
  const u32 minutes = f / 1800, rest = f - minutes * 1800, seconds = rest / 30;
  r->minutes = (u8)minutes;
  r->seconds = (u8)seconds;
  r->hundredths = (u8)((rest - seconds * 30) * 100 / 30);
}

}  // namespace QZ_NS
