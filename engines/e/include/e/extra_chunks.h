// The extra chunks of save.bin: records kept outside the image in sectors
// 35-63 of each half, one copy a half, each ending in its own footer.
// Chunk 0 (the hall of fame) is written to both copies; chunks 1-5 are
// keyed: a write goes to one copy and stamps a new key that the
// miscellaneous block records, so a chunk counts only with the main save
// that holds its key.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  EXTRA_CHUNKS = 6,
  EXTRA_CHUNK_FOOTER_SIZE = 16,
  EXTRA_CHUNK_FIRST_SECTOR = 35,
  EXTRA_CHUNK_HALF_SECTORS = 64,
};

// Results of the reads (1 good, 2 lost) and writes (2 written, 3 failed).
enum : u32 { EXTRA_READ_GOOD = 1, EXTRA_READ_LOST = 2, EXTRA_WRITE_DONE = 2, EXTRA_WRITE_FAILED = 3 };

// A row: id and first sector from the ROM, the operations the program's.
struct ExtraSaveChunkHeader {
  u32 id;
  u32 sector;
  u32 (*sizeFunc)(void);
  void (*initFunc)(void *payload);
};

struct ExtraChunkFooter {
  u32 magic;
  u32 saveNo;
  u32 size;
  u16 id;
  u16 crc;
};
static_assert(sizeof(ExtraChunkFooter) == EXTRA_CHUNK_FOOTER_SIZE);

extern ExtraSaveChunkHeader gExtraSaveChunkHeaders[EXTRA_CHUNKS];
extern u32 gNumExtraSaveChunkHeaders;

// Stops the game with one line unless every row's copies lie within
// sectors 35-63 of their half, apart from the others'.
void ExtraChunks_CheckTable(void);

void *ReadExtraSaveChunk(SaveData *save, u32 heapId, u32 chunk, u32 *result);
u32 WriteExtraSaveChunk(SaveData *save, u32 chunk, void *buffer);
void *sub_020284A4(SaveData *save, u32 heapId, u32 chunk, u32 *result, BOOL *repaired);
u32 sub_02028230(SaveData *save, u32 chunk, void *buffer);
void *LoadHallOfFame(SaveData *save, u32 heapId, u32 *result);
u32 SaveHallOfFame(SaveData *save, void *buffer);
void *sub_02027144(SaveData *save, u32 heapId, u32 *result);
u32 sub_02027158(SaveData *save, void *buffer);
void *sub_0202711C(SaveData *save, u32 heapId, u32 *result, u32 recording);
u32 sub_02027134(SaveData *save, void *buffer, u32 recording);
void Save_WipeExtraChunks(SaveData *save);
BOOL Save_CheckExtraChunksExist(SaveData *save);
void Save_SetExtraChunksExist(SaveData *save);
void CreateChunkFooter(SaveData *save, void *buffer, u32 chunk, u32 payloadSize);
BOOL ValidateChunk(SaveData *save, const void *buffer, u32 chunk, u32 payloadSize);
u32 SaveArray_GetFooterSaveNo(const void *buffer, u32 payloadSize);

// The payloads' sizes and fresh contents, their owners' operations.
u32 Save_HOF_sizeof(void);
void Save_HOF_Init(void *payload);
u32 sub_020312A4(void);
void sub_020312AC(void *payload);
u32 sub_0202FBCC(void);
void sub_0202FBD4(void *payload);

} // namespace QZ_NS
