// The film studio's save block (unlocked and filmed movies, scene records,
// level points, watched download slots, the last series) and the movie in
// use, loaded from a download slot or from the game's own archive into one
// process-wide buffer.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Fixes the 996-byte layout of the studio's save block and declares two groups of calls. The
// ZuridovuSave calls work on a block pointer that the caller passes in. The movie calls take a
// slot or a field number but no buffer, so what they answer about the loaded movie depends on the
// load that came before.
struct GameData;
struct PartyVsk;
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_ZURIDOVU = 71,
  ZURIDOVU_FLAG_LISTS = 7,
  ZURIDOVU_RECORDS = 40,
  ZURIDOVU_RECORD_SIZE = 20,
  ZURIDOVU_SLOTS = 8,
  ZURIDOVU_POINTS_MAX = 99,
  ZURIDOVU_MOVIE_SIZE = 1204,
  // 1200 + 4 = ZURIDOVU_MOVIE_SIZE, so the two values must change together.
  ZURIDOVU_MOVIE_CRC_AT = 1200,
  ZURIDOVU_BUFFER_SIZE = 1536,
};

struct ZuridovuRecord {
  s32 score;
  u8 data[12];
  u8 seen;
  u8 isNew;
  // Fills 4 + 12 + 1 + 1 = 18 bytes up to 20, a multiple of the s32 alignment, so the array has no
  // hidden padding.
  u8 tail[2];
};
static_assert(sizeof(ZuridovuRecord) == ZURIDOVU_RECORD_SIZE, "a scene record");

struct ZuridovuSave {
  // Two 32-bit words give each list room for 64 flags, n from 0 to 63.
  u32 flags0[4][2];  // lists 0 to 3
  u8 slotWatched[ZURIDOVU_SLOTS];
  ZuridovuRecord records[ZURIDOVU_RECORDS];
  s16 levelPoints;
  u16 levelBits;
  u8 lastSeries[4];
  // Not contiguous with flags0: list 5 is flags4[1], and indexing flags0 past list 3 would run
  // into slotWatched.
  u32 flags4[3][2];  // lists 4 to 6
  // Bytes 872 to 995; a new field must take its room from here to keep the size at 996.
  u8 unused[124];
};
// 32 flag bytes + 8 slots + 40 x 20 record bytes = 840.
static_assert(sizeof(ZuridovuSave) == 996 && offsetof(ZuridovuSave, levelPoints) == 840 &&
              offsetof(ZuridovuSave, flags4) == 848, "the film studio block");

u32 ZuridovuSave_GetSize(void);
void ZuridovuSave_Init(void *block);
ZuridovuSave *ZuridovuSave_Get(GameData *gd);
void ZuridovuSave_SetFlag(ZuridovuSave *block, u32 list, u32 n);
BOOL ZuridovuSave_CheckFlag(const ZuridovuSave *block, u32 list, u32 n);
u32 ZuridovuSave_CountFlags(const ZuridovuSave *block, u32 list);
void ZuridovuSave_UnlockMovie(ZuridovuSave *block, u32 n);
BOOL ZuridovuSave_IsMovieUnlocked(const ZuridovuSave *block, u32 n);
void ZuridovuSave_SetMovieFilmed(ZuridovuSave *block, u32 n);
BOOL ZuridovuSave_IsMovieFilmed(const ZuridovuSave *block, u32 n);
void ZuridovuSave_UpdateRecord(ZuridovuSave *block, u32 n, const ZuridovuRecord *record);
void ZuridovuSave_MarkRecordSeen(ZuridovuSave *block, u32 n);
ZuridovuRecord *ZuridovuSave_GetRecord(ZuridovuSave *block, u32 n);
u32 ZuridovuSave_IsSlotWatched(const ZuridovuSave *block, u32 slot);
void ZuridovuSave_SetSlotWatched(ZuridovuSave *block, u32 slot, u32 value);
u32 ZuridovuSave_GetLevelPoints(ZuridovuSave *block);
void ZuridovuSave_AddLevelPoints(ZuridovuSave *block, u32 n);
u32 ZuridovuSave_GetLevelOfPoints(s32 points);
void ZuridovuSave_SetLevelBit(ZuridovuSave *block, u32 n, u32 value);
u32 ZuridovuSave_GetLevelBit(const ZuridovuSave *block, u32 n);
u32 ZuridovuSave_GetLastSeries(const ZuridovuSave *block, u32 i);
void ZuridovuSave_PushLastSeries(ZuridovuSave *block, u32 count, u32 series, u8 *list);

u32 Zuridovu_LoadDownloadedMovie(SaveControl *save, HeapID heap, u32 slot);
u32 Zuridovu_SaveDownloadedMovie(GameData *gd, HeapID heap, u32 slot, u32 *step);
u32 loadZuridovuAndCheck(SaveControl *save);
BOOL Zuridovu_IsLoadedMovieValid(void);
void *getZuridovuBlock(void);
u32 Zuridovu_GetLoadedMovieField(u32 field, PartyVsk *creature);

// Rebuilds a party creature from a recording's compact form.
void BattleRecTool_LoadVsk(const void *compact, PartyVsk *out);

} // namespace QZ_NS
