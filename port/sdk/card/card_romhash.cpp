/*
 * Reads a program image while checking it against a tree of HMAC-SHA1 digests.
 * CARD_InitRomHashContext loads and checks the master table, then divides the caller's buffer into
 * cache records. A read looks for valid sectors, queues the missing ones with their digest blocks,
 * and has Settle load and check them; long reads can go straight to the destination instead. A
 * record goes from the valid list to loading, then loaded, and back to valid after its check.
 * Completions can come from another thread, so Settle and the completion handler change the lists
 * with interrupts disabled.
 */
#include "card/card_romhash.h"

#include <cstring>

#include "base/machine_mem.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "hw/sim_hw.h"

// The comparison key. It guards nothing secret; the image builder uses the
// same value.
static const u8 kRomHashKey[CARD_ROMHASH_KEY_SIZE] = {
    0x51, 0x7A, 0x70, 0x6F, 0x72, 0x74, 0x20, 0x69, 0x6D, 0x61, 0x67, 0x65, 0x20, 0x64, 0x69, 0x67,
    0x65, 0x73, 0x74, 0x20, 0x6B, 0x65, 0x79, 0x00, 0x3C, 0x91, 0x0E, 0xA7, 0x5B, 0xD2, 0x48, 0x16,
    0xF3, 0x6A, 0x29, 0xC4, 0x87, 0x1D, 0xB0, 0x5E, 0x72, 0xE9, 0x34, 0x0B, 0xA6, 0xCD, 0x13, 0x98,
    0x4F, 0x60, 0xDB, 0x25, 0x8E, 0x71, 0xBA, 0x07, 0xE2, 0x39, 0x54, 0xCF, 0x16, 0xAB, 0x80, 0x6D,
};

// The key's pads, compressed once.
QZ_MACHBSS static DGTHmacKey sHmac;

static u32 Word(const void *header, u32 offset) { return SIM_Read<u32>((const u8 *)header, offset); }
// `a` must be a power of two, since the mask relies on it: RoundUp(0x4500, 0x200) is 0x4600.
static u32 RoundUp(u32 v, u32 a) { return (v + a - 1) & ~(a - 1); }
static uintptr_t RoundUpPtr(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }

// Room for a digest list read out to whole pages on both sides.
static u32 BlockBufferSize(u32 sectorsPerBlock) {
  // A list can start up to 511 bytes into its first page. With 32 sectors per block it has 640
  // bytes, so it may end at 1151 and need three pages (1536 bytes); this formula gives 2048.
  return (sectorsPerBlock * CARD_ROMHASH_DIGEST_SIZE + 3 * CARD_ROMHASH_PAGE - 1) & ~(CARD_ROMHASH_PAGE - 1);
}

// Has to run before the first Compare. Every context shares sHmac, and each initialisation sets it
// to the same key.
static void PrimeHmac(void) { DGTi_Hash2SetHmacKey(&sHmac, CARDi_GetRomHashKey(), CARD_ROMHASH_KEY_SIZE); }

// Equal digests pass. A mismatch halts, unless the card was pulled out of a
// card boot: then the data reads as zeros.
static void Compare(void *data, u32 length, const u8 *expected) {
  u8 digest[CARD_ROMHASH_DIGEST_SIZE];
  DGTi_Hash2CalcHmacWith(&sHmac, digest, data, length);
  if (std::memcmp(digest, expected, sizeof digest) == 0) return;
  if (OS_GetBootType() == 1 && CARD_IsPulledOut()) {
    // The callers carry on as after a match, so a zeroed record still joins the valid list.
    // Sectors checked against a zeroed digest block mismatch in turn and come here too.
    std::memset(data, 0, length);
    return;
  }
  OS_Terminate();
}

static u32 SectorOf(const CARDRomHashContext *c, u32 offset) {
  // Unsigned wraparound covers offsets below the region: with a region at 0x4000, offset 0x3000
  // gives 0xFFFFF000, which fails the length test. Sectors of the second region are numbered on
  // from the first, so with a first length of 0x8000 and 0x400-byte sectors, 0x800 into the second
  // region is sector 34. An offset in neither region halts.
  u32 pos = offset - c->area_first.offset;
  if (pos >= c->area_first.length) {
    pos = offset - c->area_second.offset;
    if (pos >= c->area_second.length) OS_Terminate();
    pos += c->area_first.length;
  }
  return pos / c->bytes_per_sector;
}

// The inverse of SectorOf for the first byte of a sector.
static u32 ImageOffsetOf(const CARDRomHashContext *c, u32 sector) {
  u32 pos = sector * c->bytes_per_sector;
  return pos < c->area_first.length ? c->area_first.offset + pos : c->area_second.offset + (pos - c->area_first.length);
}

// Moves `r` out of `list`; whether it was there.
template <class R> static bool Unlink(R *volatile *list, R *r) {
  // `p` points at the link itself, so the head needs no special case. The removed record keeps its
  // old `next` until a push overwrites it.
  for (R *volatile *p = list; *p; p = &(*p)->next)
    if (*p == r) {
      *p = r->next;
      return true;
    }
  return false;
}
template <class R> static void PushFront(R *volatile *list, R *r) {
  r->next = *list;
  *list = r;
}
template <class R> static void PushBack(R *volatile *list, R *r) {
  r->next = nullptr;
  R *volatile *p = list;
  while (*p) p = &(*p)->next;
  *p = r;
}
template <class R> static R *Find(R *list, u32 index) {
  for (; list; list = list->next)
    if (list->index == index) return list;
  return nullptr;
}
// On a valid list this is the least recently used record, the one to reuse; null for an empty
// list.
template <class R> static R *Last(R *list) {
  while (list && list->next) list = list->next;
  return list;
}

static void StartNextLoad(CARDRomHashContext *c) {
  // Only one load runs at a time. Both callers hold interrupts disabled, so this test and the
  // assignment below can't be split by a completion.
  if (c->recent_load) return;
  void *buffer;
  u32 offset, length;
  // Digest blocks go before sectors, because a loaded sector can't be checked until its block is
  // valid.
  if (CARDRomHashBlock *b = c->loading_block) {
    c->recent_load = b;
    buffer = b->hash_aligned;
    offset = b->offset;
    u32 start = c->sector_hash.offset + b->index * c->sectors_per_block * CARD_ROMHASH_DIGEST_SIZE;
    // The read covers whole pages. With the table at 0x4000 and 32 sectors per block, block 1
    // starts at 0x4280 and ends at 0x4500: the read starts at 0x4200 and is 0x400 bytes long.
    length = RoundUp(start + c->sectors_per_block * CARD_ROMHASH_DIGEST_SIZE, CARD_ROMHASH_PAGE) - offset;
  } else if (CARDRomHashSector *s = c->loading_sector) {
    c->recent_load = s;
    buffer = s->image;
    offset = s->offset;
    length = c->bytes_per_sector;
  } else {
    return;
  }
  // recent_load is already set here, since the completion may come before ReadAsync returns.
  // Without an asynchronous reader, or when it declines, the synchronous read reports its own
  // completion, which calls back into this function and so works through the queue.
  if (c->ReadAsync && c->ReadAsync(c->userdata, buffer, offset, length)) return;
  c->ReadSync(c->userdata, buffer, offset, length);
  CARD_NotifyRomHashReadAsync(c);
}

// The block of `sector`, valid and at the front, or queued for loading.
static CARDRomHashBlock *TouchBlock(CARDRomHashContext *c, u32 block) {
  if (CARDRomHashBlock *b = Find(c->valid_block, block)) {
    Unlink(&c->valid_block, b);
    PushFront(&c->valid_block, b);
    return b;
  }
  // Already on its way: queueing it again would spend a second buffer on the same block.
  if (Find(c->loading_block, block) || Find(c->loaded_block, block)) return nullptr;
  CARDRomHashBlock *b = Last(c->valid_block);
  if (!b) OS_Terminate();  // every buffer is loading: more blocks than buffers at once
  Unlink(&c->valid_block, b);
  u32 start = c->sector_hash.offset + block * c->sectors_per_block * CARD_ROMHASH_DIGEST_SIZE;
  b->index = block;
  b->offset = start & ~(CARD_ROMHASH_PAGE - 1);
  // The page-aligned read puts the list some way into the buffer: for a start of 0x4280 it lies
  // 0x80 bytes in.
  b->hash = b->hash_aligned + (start - b->offset);
  PushBack(&c->loading_block, b);
  return nullptr;
}

static void VerifyBlock(CARDRomHashContext *c, CARDRomHashBlock *b) {
  Compare(b->hash, c->sectors_per_block * CARD_ROMHASH_DIGEST_SIZE,
          c->master_hash + b->index * CARD_ROMHASH_DIGEST_SIZE);
}

// Verifies what has been loaded until nothing is pending.
static void Settle(CARDRomHashContext *c) {
  // Lets the completion handler know which thread to wake.
  c->loader = OS_GetCurrentThread();
  for (;;) {
    OSIntrMode e = OS_DisableInterrupts();  // notes the wake epoch before the tests
    StartNextLoad(c);
    if (CARDRomHashBlock *b = c->loaded_block) {
      // Taken off the list first, so that the digest can be calculated with interrupts enabled.
      // The block becomes visible to Find only after it has passed.
      c->loaded_block = b->next;
      OS_RestoreInterrupts(e);
      VerifyBlock(c, b);
      e = OS_DisableInterrupts();
      PushFront(&c->valid_block, b);
      OS_RestoreInterrupts(e);
      continue;
    }
    if (CARDRomHashSector *s = c->loaded_sector) {
      u32 block = s->index / c->sectors_per_block;
      // The sector stays at the head of the loaded list until its block is valid. If TouchBlock
      // had to queue the block, the next pass starts that load and comes back to this sector.
      CARDRomHashBlock *b = TouchBlock(c, block);
      if (!b) {  // its block went out meanwhile: load it first
        OS_RestoreInterrupts(e);
        continue;
      }
      c->loaded_sector = s->next;
      OS_RestoreInterrupts(e);
      Compare(s->image, c->bytes_per_sector,
              b->hash + (s->index - block * c->sectors_per_block) * CARD_ROMHASH_DIGEST_SIZE);
      e = OS_DisableInterrupts();
      PushFront(&c->valid_sector, s);
      OS_RestoreInterrupts(e);
      continue;
    }
    // Nothing is ready to check but a load is outstanding, so sleep until the completion handler
    // wakes this thread, then test everything again.
    if (c->recent_load || c->loading_block || c->loading_sector) {
      OS_SleepThread(nullptr);
      OS_RestoreInterrupts(e);
      continue;
    }
    OS_RestoreInterrupts(e);
    break;
  }
  c->loader = nullptr;
}

// A hit copies up to the end of its sector. A miss queues a batch, settles it and goes round again
// with the same offset, which then hits.
static void ReadCached(CARDRomHashContext *c, u8 *dst, u32 offset, u32 length) {
  while (length > 0) {
    u32 sector = SectorOf(c, offset);
    OSIntrMode e = OS_DisableInterrupts();
    if (CARDRomHashSector *s = Find(c->valid_sector, sector)) {
      Unlink(&c->valid_sector, s);
      PushFront(&c->valid_sector, s);
      OS_RestoreInterrupts(e);
      u32 at = offset - s->offset;
      u32 n = c->bytes_per_sector - at < length ? c->bytes_per_sector - at : length;
      std::memcpy(dst, s->image + at, n);
      dst += n;
      offset += n;
      length -= n;
      continue;
    }
    // Queue this sector and the following ones of the request while free
    // buffers remain, keeping the blocks they need within the block buffers.
    u32 queued = 0, blocks = 0, lastBlock = 0xFFFFFFFF;
    u32 next = offset;
    u32 end = offset + length;
    while (next < end && queued < c->sector_max / 2) {
      u32 idx = SectorOf(c, next);
      if (!Find(c->valid_sector, idx)) {
        u32 block = idx / c->sectors_per_block;
        if (block != lastBlock) {
          // At most three of the four block buffers are needed by one batch. TouchBlock moves a
          // block that is already valid to the front, away from the end where buffers are reused.
          if (blocks == c->block_max - 1) break;
          blocks++;
          lastBlock = block;
          (void)TouchBlock(c, block);
        }
        CARDRomHashSector *s = Last(c->valid_sector);
        Unlink(&c->valid_sector, s);
        s->index = idx;
        s->offset = ImageOffsetOf(c, idx);
        PushBack(&c->loading_sector, s);
        queued++;
      }
      // Steps to the start of the next sector: from 0x4100 in a 0x400-byte sector at 0x4000, `at`
      // is 0x100 and `next` becomes 0x4400.
      u32 at = next - ImageOffsetOf(c, idx);
      next += c->bytes_per_sector - at;
    }
    OS_RestoreInterrupts(e);
    Settle(c);
  }
}

// Reads each sector straight into the caller's memory and checks it there, leaving the sector
// cache untouched. `length` must be a multiple of the sector size, because each read is a whole
// sector.
static void ReadDirect(CARDRomHashContext *c, u8 *dst, u32 offset, u32 length) {
  for (u32 done = 0; done < length; done += c->bytes_per_sector) {
    u32 sector = SectorOf(c, offset + done);
    u32 block = sector / c->sectors_per_block;
    CARDRomHashBlock *b;
    while (!(b = TouchBlock(c, block))) Settle(c);
    c->ReadSync(c->userdata, dst + done, offset + done, c->bytes_per_sector);
    Compare(dst + done, c->bytes_per_sector,
            b->hash + (sector - block * c->sectors_per_block) * CARD_ROMHASH_DIGEST_SIZE);
  }
}

extern "C" {

const u8 *CARDi_GetRomHashKey(void) { return kRomHashKey; }

// Must agree with the `need` sum in CARD_InitRomHashContext. A buffer of exactly this length has
// to be 32-byte aligned, since rounding its start up uses some of it. The word at +0x1C is the
// length of the fourth region, the master table.
u32 CARD_CalcRomHashBufferLength(const void *header) {
  u32 master = Word(header, CARD_ROMHASH_HEADER_REGIONS + 0x1C);
  u32 sector = Word(header, CARD_ROMHASH_HEADER_SECTOR_SIZE);
  u32 perBlock = Word(header, CARD_ROMHASH_HEADER_SECTORS_PER_BLOCK);
  return RoundUp(master, 32) + CARD_ROMHASH_SECTOR_MAX * sector + CARD_ROMHASH_BLOCK_MAX * BlockBufferSize(perBlock) +
         sizeof(CARDRomHashSector) * CARD_ROMHASH_SECTOR_MAX + sizeof(CARDRomHashBlock) * CARD_ROMHASH_BLOCK_MAX;
}

CARDRomHashContext *CARD_InitRomHashContext(CARDRomHashContext *c, const void *header, void *buffer, u32 length,
                                            CARDRomHashReadSync readSync, CARDRomHashReadAsync readAsync,
                                            void *userdata) {
  std::memset(c, 0, sizeof *c);
  // Walks the four consecutive region members as an array, so their order in the context must
  // match the header.
  CARDRomRegion *regions = &c->area_first;
  for (u32 i = 0; i < 4; i++) {
    regions[i].offset = Word(header, CARD_ROMHASH_HEADER_REGIONS + i * 8);
    regions[i].length = Word(header, CARD_ROMHASH_HEADER_REGIONS + i * 8 + 4);
  }
  c->bytes_per_sector = Word(header, CARD_ROMHASH_HEADER_SECTOR_SIZE);
  c->sectors_per_block = Word(header, CARD_ROMHASH_HEADER_SECTORS_PER_BLOCK);
  c->block_max = CARD_ROMHASH_BLOCK_MAX;
  c->sector_max = CARD_ROMHASH_SECTOR_MAX;
  c->userdata = userdata;
  c->ReadSync = readSync;
  c->ReadAsync = readAsync;
  // The sector size is used as a mask, hence the power of two; sectors_per_block is a divisor.
  if (c->bytes_per_sector == 0 || (c->bytes_per_sector & (c->bytes_per_sector - 1)) || c->sectors_per_block == 0)
    OS_Terminate();

  uintptr_t lo = RoundUpPtr((uintptr_t)buffer, 32);
  uintptr_t hi = (uintptr_t)buffer + length;
  u32 blockSize = BlockBufferSize(c->sectors_per_block);
  uintptr_t need = RoundUp(c->block_hash.length, 32) + (uintptr_t)c->sector_max * c->bytes_per_sector +
                   (uintptr_t)c->block_max * blockSize + sizeof(CARDRomHashSector) * c->sector_max +
                   sizeof(CARDRomHashBlock) * c->block_max;
  // The first test catches a start rounded past the end, where the subtraction would wrap. The
  // context keeps pointers into this buffer, so it must live as long as the context; the header is
  // needed only during this call.
  if (lo > hi || hi - lo < need) OS_Terminate();
  c->master_hash = (u8 *)lo;
  lo += RoundUp(c->block_hash.length, 32);
  c->images = (u8 *)lo;
  lo += (uintptr_t)c->sector_max * c->bytes_per_sector;
  c->hashes = (u8 *)lo;
  lo += (uintptr_t)c->block_max * blockSize;
  c->sectors = (CARDRomHashSector *)lo;
  lo += sizeof(CARDRomHashSector) * c->sector_max;
  c->blocks = (CARDRomHashBlock *)lo;

  PrimeHmac();
  readSync(userdata, c->master_hash, c->block_hash.offset, c->block_hash.length);
  Compare(c->master_hash, c->block_hash.length, (const u8 *)header + CARD_ROMHASH_HEADER_MASTER_DIGEST);

  for (u32 i = 0; i < c->sector_max; i++) {
    CARDRomHashSector *s = &c->sectors[i];
    // Empty records start on the valid list too, which thus doubles as the free list. The index
    // matches no real sector, so Find passes over them until they are reused.
    s->index = 0xFFFFFFFF;
    s->image = c->images + i * c->bytes_per_sector;
    PushBack(&c->valid_sector, s);
  }
  for (u32 i = 0; i < c->block_max; i++) {
    CARDRomHashBlock *b = &c->blocks[i];
    b->index = 0xFFFFFFFF;
    b->hash_aligned = c->hashes + i * blockSize;
    b->hash = b->hash_aligned;
    PushBack(&c->valid_block, b);
  }
  return c;
}

void CARD_ReadRomHashImage(CARDRomHashContext *c, void *buffer, u32 offset, u32 length) {
  u8 *dst = (u8 *)buffer;
  u32 bps = c->bytes_per_sector;
  // For 0x5000 bytes at 0x4100 with 0x400-byte sectors, the head is 0x300, the direct part 0x4C00
  // and the tail 0x100. The head is shorter than a sector, so the subtraction can't wrap.
  if (length >= 16 * bps && OS_GetBootType() != 1) {
    u32 head = RoundUp(offset, bps) - offset;
    ReadCached(c, dst, offset, head);
    u32 whole = (length - head) & ~(bps - 1);
    ReadDirect(c, dst + head, offset + head, whole);
    ReadCached(c, dst + head + whole, offset + head + whole, length - head - whole);
  } else {
    ReadCached(c, dst, offset, length);
  }
}

void CARD_NotifyRomHashReadAsync(CARDRomHashContext *c) {
  OSIntrMode e = OS_DisableInterrupts();
  void *r = c->recent_load;
  if (r) {
    // recent_load doesn't say which kind of record it holds; the loading list that contains the
    // pointer decides. With no load outstanding, nothing moves.
    if (Unlink(&c->loading_block, (CARDRomHashBlock *)r))
      PushBack(&c->loaded_block, (CARDRomHashBlock *)r);
    else if (Unlink(&c->loading_sector, (CARDRomHashSector *)r))
      PushBack(&c->loaded_sector, (CARDRomHashSector *)r);
    c->recent_load = nullptr;
  }
  // A completion on the reading thread itself (a synchronous read) wakes nobody.
  OS_Thread *t = c->loader;
  if (t && t != OS_GetCurrentThread()) OS_WakeupThreadDirect(t);
  // Starts the next queued load at once, without waiting for the reading thread to run.
  StartNextLoad(c);
  OS_RestoreInterrupts(e);
}

// Plain SHA-1 in the caller's own context: sHmac and its key play no part in these three.
SVCSHA1Context *SVC_SHA1Init(SVCSHA1Context *context) { return DGT_Hash2Reset(context); }
void SVC_SHA1Update(SVCSHA1Context *context, const void *data, u32 length) {
  DGT_Hash2SetSource(context, data, length);
}
void SVC_SHA1GetHash(SVCSHA1Context *context, void *digest) { DGT_Hash2GetDigest(context, digest); }

}  // extern "C"
