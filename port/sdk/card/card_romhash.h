// Verified reads of a program image protected by a digest tree: each sector
// has a digest, the digests of a block of sectors are digested into one
// master table, and the header carries the master table's digest. Verified
// sectors and digest blocks are kept in a small cache, most recently used
// first. Every comparison is an HMAC-SHA1 with a built-in key.
#pragma once
#include "card/card.h"
#include "dgt/dgt.h"
#include "os/os_thread.h"

typedef DGTHash2Context SVCSHA1Context;
// Reads `length` image bytes at `offset` into `buffer`. The asynchronous
// form returns nonzero when it started a read that ends with
// CARD_NotifyRomHashReadAsync, and 0 when it declines.
typedef void (*CARDRomHashReadSync)(void *userdata, void *buffer, u32 offset, u32 length);
typedef int (*CARDRomHashReadAsync)(void *userdata, void *buffer, u32 offset, u32 length);

enum : u32 {
  CARD_ROMHASH_SECTOR_MAX = 32,
  CARD_ROMHASH_BLOCK_MAX = 4,
  CARD_ROMHASH_DIGEST_SIZE = 20,
  CARD_ROMHASH_KEY_SIZE = 64,
  CARD_ROMHASH_PAGE = 512,
  // Header offsets.
  CARD_ROMHASH_HEADER_REGIONS = 0x1F4,
  CARD_ROMHASH_HEADER_SECTOR_SIZE = 0x214,
  CARD_ROMHASH_HEADER_SECTORS_PER_BLOCK = 0x218,
  CARD_ROMHASH_HEADER_MASTER_DIGEST = 0x33C,
};

struct CARDRomHashSector {
  CARDRomHashSector *next;
  u32 index;      // 0xFFFFFFFF: empty
  u32 offset;     // in the image
  u8 *image;
};
struct CARDRomHashBlock {
  CARDRomHashBlock *next;
  u32 index;      // 0xFFFFFFFF: empty
  u32 offset;     // of its digest list in the image, rounded down to a page
  u8 *hash;       // the digest list inside `hash_aligned`
  u8 *hash_aligned;
};
static_assert(sizeof(CARDRomHashSector) * CARD_ROMHASH_SECTOR_MAX +
                      sizeof(CARDRomHashBlock) * CARD_ROMHASH_BLOCK_MAX ==
                  896,
              "the records take 896 bytes");

struct CARDRomHashContext {
  CARDRomRegion area_first;     // first protected region
  CARDRomRegion area_second;    // second protected region
  CARDRomRegion sector_hash;    // the sector-digest table
  CARDRomRegion block_hash;     // the master table
  u32 bytes_per_sector;
  u32 sectors_per_block;
  u32 block_max;
  u32 sector_max;
  void *userdata;
  CARDRomHashReadSync ReadSync;
  CARDRomHashReadAsync ReadAsync;
  OS_Thread *volatile loader;
  void *volatile recent_load;   // the record being loaded
  CARDRomHashSector *volatile loading_sector;
  CARDRomHashSector *volatile loaded_sector;
  CARDRomHashSector *volatile valid_sector;
  CARDRomHashBlock *volatile loading_block;
  CARDRomHashBlock *volatile loaded_block;
  CARDRomHashBlock *volatile valid_block;
  u8 *master_hash;
  u8 *images;
  u8 *hashes;
  CARDRomHashSector *sectors;
  CARDRomHashBlock *blocks;
};

extern "C" {
// The key of the comparisons.
const u8 *CARDi_GetRomHashKey(void);

u32 CARD_CalcRomHashBufferLength(const void *header);
CARDRomHashContext *CARD_InitRomHashContext(CARDRomHashContext *context, const void *header, void *buffer,
                                            u32 length, CARDRomHashReadSync readSync,
                                            CARDRomHashReadAsync readAsync, void *userdata);
void CARD_ReadRomHashImage(CARDRomHashContext *context, void *buffer, u32 offset, u32 length);
void CARD_NotifyRomHashReadAsync(CARDRomHashContext *context);

// The firmware's SHA-1, over the program's one SHA-1 core.
SVCSHA1Context *SVC_SHA1Init(SVCSHA1Context *context);
void SVC_SHA1Update(SVCSHA1Context *context, const void *data, u32 length);
void SVC_SHA1GetHash(SVCSHA1Context *context, void *digest);
}
