// The avenue's growth: popularity and ranks with the features they unlock,
// shop experience and levels, the shop kinds the avenue offers and the shop
// raffle. Every value lives in the avenue save block; the tables are the
// archive's, read within their rows.
#include "m2/resort_sys.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/resort.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

// Popularity and shop experience climb the same way: points add up until a table threshold is
// reached, then the rank or level rises by one and the points restart at zero, with no carry-over.
// The current rank selects the row of the ranks table that gives the threshold, title, raffle row
// and raffle chance. A rank-up can mark one unlock as pending in the info block, and
// ResortSys_GetUnlock reports it from there. A shop level-up also moves the shop record to the
// next level's row.
enum : u32 {
  INFO_RANK = 2,
  INFO_POPULARITY = 3,
  INFO_KIND5_FLAG = 13,
  INFO_PENDING_BASE = 15,
  INFO_TOP_DAYS = 26,
  INFO_ALL_TOP = 27,
  RANK_COL_FIRST = 0,
  RANK_COL_LEAVE = 5,
  RANK_COL_TITLE = 6,
  RANK_COL_RAFFLE_ROW = 7,
  RANK_COL_RAFFLE_CHANCE = 8,
  RANK_COL_UNLOCK = 9,
  SHOP_COL_KIND = 0,
  SHOP_COL_VARIATION = 1,
  SHOP_COL_NEXT = 3,
  SHOP_COL_PLACE_ODD = 6,
  SHOP_FIELD_ID = 0,
  SHOP_FIELD_LEVEL = 1,
  SHOP_FIELD_EXP = 2,
  SHOP_FIELD_BOUGHT = 3,
  SHOP_TOP_LEVEL = 9,
  SHOP_KIND_FLAGGED = 5,
  RANK_ALL_KINDS = 13,
  GRID_SIDE = 7,
  UNLOCKS = 8,
  FLAG_UNLOCK_ROW5 = 2400,
  RAFFLE_COL_TOTAL = 0,
  RAFFLE_ENTRIES = 10,
};

struct ResortUnlock {
  u32 pendingField;
  u32 announcedField;
  u32 id;
  BOOL (*condition)(ResortSys *sys, GameData *gd);
  u32 mayRepeat;
};

BOOL ResortUnlock_Always(ResortSys *, GameData *) { return TRUE; }
// Without game data the flag counts as unset, so this unlock waits.
BOOL ResortUnlock_FlagSet(ResortSys *, GameData *gd) {
  return gd && EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_UNLOCK_ROW5);
}
// One empty occupant place is enough to hold this unlock back.
BOOL ResortUnlock_AllPeople(ResortSys *sys, GameData *) {
  for (u32 i = 0; i < DIDE_PERSONS; i++)
    if (DideDovuviPerson_IsEmpty(DideDovuviOccupants_GetPerson(ResortSys_GetOccupants(sys), i))) return FALSE;
  return TRUE;
}

}  // namespace

// The order is a priority, since both lookups return the first entry that passes. The layout
// string below mirrors ResortUnlock field by field, so the two must change together.
QZ_MACHDATA static ResortUnlock sUnlocks[UNLOCKS] = {
    {0, 0, 0, ResortUnlock_Always, 0},  {0, 0, 0, ResortUnlock_Always, 0},  {0, 0, 0, ResortUnlock_Always, 0},
    {0, 0, 0, ResortUnlock_Always, 0},  {0, 0, 0, ResortUnlock_Always, 0},  {0, 0, 0, ResortUnlock_FlagSet, 0},
    {0, 0, 0, ResortUnlock_AllPeople, 0}, {0, 0, 0, ResortUnlock_Always, 0},
};
QZ_ASSET(QZ_GAME_CODE, "resort_sys_sUnlocks", sUnlocks, "u32*3,ptr,u32")
QZ_MACHDATA static u8 sShopKindGrid[GRID_SIDE * GRID_SIDE];
QZ_ASSET(QZ_GAME_CODE, "resort_sys_sUnk021f56fc", sShopKindGrid, "u8")
QZ_MACHDATA static u8 sShopKindColumnByRank[RANK_ALL_KINDS];
QZ_ASSET(QZ_GAME_CODE, "resort_sys_sUnk021f56bc", sShopKindColumnByRank, "u8")
QZ_MACHDATA static u32 sOccupantKinds[3];
QZ_ASSET(QZ_GAME_CODE, "resort_sys_sOccupantKinds", sOccupantKinds, "u32")

static u32 Info(ResortSys *sys, u32 field) { return DideDovuvi_GetParam(ResortSys_GetInfo(sys), field, nullptr); }
static void SetInfo(ResortSys *sys, u32 field, u32 value) { DideDovuviInfo_SetParam(ResortSys_GetInfo(sys), field, value); }
static void Put(u16 *out, u32 value) {
  if (out) *out = (u16)value;
}

// An id found in no row also gives row 0, so the caller then compares with that row's first rank.
static u32 ResortSys_FindUnlockRow(ResortBinary *ranks, u32 id) {
  for (u32 r = 0; r < ResortBinary_GetRowCount(ranks); r++)
    if (ResortBinary_Get(ranks, r, RANK_COL_UNLOCK) == id) return r;
  return 0;
}

// An entry passes when its rank is reached, its condition holds, it is not pending, and it was not
// announced before unless it may repeat. 0 stands for no unlock.
u32 ResortSys_GetUnlockForRank(ResortSys *sys, GameData *gd, u32 rank) {
  ResortBinary *ranks = ResortSys_GetRanks(sys);
  for (const ResortUnlock &u : sUnlocks) {
    if (rank < ResortBinary_Get(ranks, ResortSys_FindUnlockRow(ranks, u.id), RANK_COL_FIRST)) continue;
    if (!u.condition(sys, gd)) continue;
    if (Info(sys, u.pendingField)) continue;
    if (Info(sys, u.announcedField) && !u.mayRepeat) continue;
    return u.id;
  }
  return 0;
}

// The condition is tested again here, so a pending unlock stays unreported while its condition is
// false.
u32 ResortSys_GetUnlock(ResortSys *sys, GameData *gd) {
  for (const ResortUnlock &u : sUnlocks)
    if (u.condition(sys, gd) && Info(sys, u.pendingField)) return u.id;
  return 0;
}

// Returns 0 when only points were added and 2 when the rank is already at the table's end. A
// rank-up gives 1, or 3 with an unlock, 4 with a new title, 5 with both. With a threshold of 30,
// 25 points plus 10 raise the rank and leave 0 points, not 5.
u32 ResortSys_AddPopularity(ResortSys *sys, GameData *gd, u32 amount, u16 *rank) {
  ResortBinary *ranks = ResortSys_GetRanks(sys);
  u32 r = Info(sys, INFO_RANK);
  const u32 p = Info(sys, INFO_POPULARITY);
  Put(rank, r);
  if (r >= ResortBinary_GetLastRangeEnd(ranks)) return 2;
  const u32 d = ResortBinary_FindRange(ranks, r);
  if (p + amount < ResortBinary_Get(ranks, d, RANK_COL_LEAVE)) {
    SetInfo(sys, INFO_POPULARITY, p + amount);
    return 0;
  }
  r++;
  SetInfo(sys, INFO_RANK, r);
  Put(rank, r);
  SetInfo(sys, INFO_POPULARITY, 0);
  const u32 f = ResortBinary_FindRange(ranks, r);
  const u32 u = ResortSys_GetUnlockForRank(sys, gd, r);
  // Unlock id 1 sets field 16. This must be the entry's pendingField, because ResortSys_GetUnlock
  // reads the mark through that.
  if (u) SetInfo(sys, u + INFO_PENDING_BASE, 1);
  const bool titleChanged = ResortBinary_Get(ranks, f, RANK_COL_TITLE) != ResortBinary_Get(ranks, d, RANK_COL_TITLE);
  if (u) return titleChanged ? 5 : 3;
  return titleChanged ? 4 : 1;
}

// Stops at the first empty or lower-level shop; a walk that yields no view gives TRUE.
BOOL ResortSys_AreAllShopsMaxLevel(ResortSys *sys) {
  ResortDatas *datas = ResortSys_GetDatas(sys);
  ResortDataIter it = ResortDatas_StartIter(datas, sOccupantKinds, 1);
  while (ResortData *view = ResortDatas_NextIter(datas, &it, sOccupantKinds, 1)) {
    if (ResortData_IsEmpty(view)) return FALSE;
    if (DideDovuviShop_GetField(DideDovuviPerson_GetShop(ResortData_GetPerson(view)), SHOP_FIELD_LEVEL) !=
        SHOP_TOP_LEVEL)
      return FALSE;
  }
  return TRUE;
}

// Returns 3 at the top level, 0 when only experience was added, and after a level-up 1 if column 6
// is equal in the old and new rows, otherwise 2.
u32 ResortSys_AddShopExperience(DideDovuviPerson *person, ResortSys *sys, u32 amount, u16 *level) {
  DideDovuviShop *shop = DideDovuviPerson_GetShop(person);
  ResortShopData *shops = ResortSys_GetShopData(sys);
  const u32 l = DideDovuviShop_GetField(shop, SHOP_FIELD_LEVEL);
  const u32 e = DideDovuviShop_GetField(shop, SHOP_FIELD_EXP);
  Put(level, l);
  const u32 id = DideDovuviShop_GetField(shop, SHOP_FIELD_ID);
  const u16 *row = ResortShopData_GetShop(shops, id);
  if (l > SHOP_TOP_LEVEL - 1) return 3;
  if (e + amount < ResortShopData_GetShopParam(row, SHOP_COL_NEXT)) {
    DideDovuviShop_SetField(shop, SHOP_FIELD_EXP, e + amount);
    return 0;
  }
  DideDovuviShop_SetField(shop, SHOP_FIELD_LEVEL, l + 1);
  Put(level, l + 1);
  DideDovuviShop_SetField(shop, SHOP_FIELD_EXP, 0);
  DideDovuviShop_SetField(shop, SHOP_FIELD_BOUGHT, 0);
  const u16 *next = ResortShopData_FindShop(shops, ResortShopData_GetShopParam(row, SHOP_COL_KIND), l + 1,
                                            ResortShopData_GetShopParam(row, SHOP_COL_VARIATION));
  // The record stores a row index while the search gives a row pointer, so the index is recovered
  // by comparing pointers. It stays 0 when no next row was found.
  u32 nextId = 0;
  for (u32 n = 0; next && n < ResortShopData_GetShopCount(shops); n++)
    if (ResortShopData_GetShop(shops, n) == next) nextId = n;
  DideDovuviShop_SetField(shop, SHOP_FIELD_ID, nextId);
  // The check reads stored levels, so it has to come after the new level is written.
  if (ResortSys_AreAllShopsMaxLevel(sys)) {
    SetInfo(sys, INFO_ALL_TOP, 1);
    SetInfo(sys, INFO_TOP_DAYS, 0);
  }
  const u16 *now = ResortShopData_GetShop(shops, nextId);
  return ResortShopData_GetShopParam(row, SHOP_COL_PLACE_ODD) == ResortShopData_GetShopParam(now, SHOP_COL_PLACE_ODD)
             ? 1
             : 2;
}

u32 ResortSys_GetInfoFlag1b(ResortSys *sys) { return Info(sys, INFO_ALL_TOP); }

BOOL ResortSys_HasShopKind(ResortSys *sys, GameData *gd, u32 kind) {
  if (kind == SHOP_KIND_FLAGGED) return Info(sys, INFO_KIND5_FLAG) != 0;
  const u32 r = Info(sys, INFO_RANK);
  if (r >= RANK_ALL_KINDS) return TRUE;
  // The low 16 bits of the player's id fix the grid row: 10 % 7 is row 3, which starts at index
  // 21.
  const u32 t = (GetGameDataPlayerInfo(gd)->id & 0xFFFF) % GRID_SIDE;
  // Kinds accumulate over the ranks from 0 to the current one. The return above keeps i inside the
  // 13 entries, and a column of 7 or more adds no kind.
  for (u32 i = 0; i <= r; i++) {
    const u32 column = sShopKindColumnByRank[i];
    if (column < GRID_SIDE && sShopKindGrid[t * GRID_SIDE + column] == kind) return TRUE;
  }
  return FALSE;
}

u32 ResortData_RaffleShopItem(ResortData *data, ResortBinary *raffles, ResortBinary *ranks, DideDovuviInfo *info) {
  const u32 a = ResortData_Roll(data, 0, 100);
  const u32 d = ResortBinary_FindRange(ranks, DideDovuvi_GetParam(info, INFO_RANK, nullptr));
  if (a >= ResortBinary_Get(ranks, d, RANK_COL_RAFFLE_CHANCE)) return 0;
  const u32 w = ResortBinary_Get(ranks, d, RANK_COL_RAFFLE_ROW);
  const u32 b = ResortData_Roll(data, 1, ResortBinary_Get(raffles, w, RAFFLE_COL_TOTAL));
  const u32 c = join_ave_raffle_shop(raffles, w, b);
  // A result of 10 means no entry was drawn. Otherwise entry 0 reads column 3, entry 1 column 5
  // and entry 9 column 21.
  return c == RAFFLE_ENTRIES ? 0 : ResortBinary_Get(raffles, w, 2 * c + 3);
}

}  // namespace QZ_NS
