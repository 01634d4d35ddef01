/*
 * Manages palette and texture VRAM with linked lists of free ranges. The list records come from a
 * pool built over the caller's work area; an allocated range has no record, and its key alone
 * carries the address and size needed to free it. Allocation cuts a piece from the first range
 * that fits, and freeing joins the piece with its free neighbours. Initialisation stores the
 * settings and then runs the reset, which rebuilds pool and lists from them.
 */
#include "gfd/gfd_vram.h"

#include <initializer_list>

#include "base/machine_mem.h"

static const u32 kPlttSizeLimit = 0x7FFF8;
static const u32 kTexSizeLimit = 0x7FFF0;
static const u32 k4ColorPlttLimit = 0x10000;

// New blocks go to the head of a list; the pool hands out its head.
static void PushFront(GfdLnkVramBlock **list, GfdLnkVramBlock *b) {
  b->prev = nullptr;
  b->next = *list;
  if (*list) (*list)->prev = b;
  *list = b;
}

// A null prev marks the head of the list. The links of b itself stay as they were, so the caller
// must set them again.
static void Unlink(GfdLnkVramBlock **list, GfdLnkVramBlock *b) {
  if (b->prev) b->prev->next = b->next;
  else *list = b->next;
  if (b->next) b->next->prev = b->prev;
}

// Returns null when the pool is empty. Only next is followed in the pool, so the new head's prev
// is left stale until PushFront or ReturnToPool rewrites it.
static GfdLnkVramBlock *TakeFromPool(GfdLnkVramBlock **pool) {
  GfdLnkVramBlock *b = *pool;
  if (b) *pool = b->next;
  return b;
}

static void ReturnToPool(GfdLnkVramBlock **pool, GfdLnkVramBlock *b) {
  b->prev = nullptr;
  b->next = *pool;
  *pool = b;
}

// Links the work area's records in array order; a work area smaller than
// one record gives an empty pool.
static void BuildPool(GfdLnkVramBlock **pool, void *work, u32 workSize) {
  u32 count = workSize / sizeof(GfdLnkVramBlock);
  GfdLnkVramBlock *blocks = (GfdLnkVramBlock *)work;
  *pool = count ? blocks : nullptr;
  for (u32 i = 0; i < count; i++) {
    blocks[i].prev = i ? &blocks[i - 1] : nullptr;
    blocks[i].next = i + 1 < count ? &blocks[i + 1] : nullptr;
  }
}

// With an empty pool nothing is added, so a manager without records has empty lists and its
// allocations fail.
static void AddFreeBlock(GfdLnkVramBlock **list, GfdLnkVramBlock **pool, u32 addr, u32 size) {
  if (GfdLnkVramBlock *b = TakeFromPool(pool)) {
    b->addr = addr;
    b->size = size;
    PushFront(list, b);
  }
}

// First fit, with alignment below 2 meaning none. A block at 8 of size 0x40, asked for 0x20 at
// alignment 16, gives start 0x10, a free padding block of 8 bytes at 8, and a remainder of 0x18 at
// 0x30. Address 0 is a valid result, so callers must test the return value and not the address.
BOOL QVSi_GfdAllocLnkVramAligned(GfdLnkVramBlock **list, GfdLnkVramBlock **pool, u32 *out, u32 size,
                                 u32 alignment) {
  GfdLnkVramBlock *b = *list;
  u32 start = 0, pad = 0;
  for (; b; b = b->next) {
    start = b->addr;
    if (alignment >= 2) start = (b->addr + alignment - 1) / alignment * alignment;
    pad = start - b->addr;
    if (b->size >= size + pad) break;
  }
  if (!b) {
    *out = 0;
    return FALSE;
  }
  if (pad) {
    // Taken before b changes, so an empty pool fails the request with the free list intact.
    GfdLnkVramBlock *padding = TakeFromPool(pool);
    if (!padding) {
      *out = 0;
      return FALSE;
    }
    padding->addr = b->addr;
    padding->size = pad;
    PushFront(list, padding);
  }
  b->addr += size + pad;
  b->size -= size + pad;
  if (b->size == 0) {
    Unlink(list, b);
    ReturnToPool(pool, b);
  }
  *out = start;
  return TRUE;
}

// Widens the range over each free block that touches it, then adds it as one block: with 0-0x20
// and 0x40-0x60 free, freeing 0x20-0x40 leaves 0-0x60. An absorbed neighbour returns its record,
// so this fails only when nothing touched the range and the pool is empty.
BOOL QVSi_GfdFreeLnkVram(GfdLnkVramBlock **list, GfdLnkVramBlock **pool, u32 addr, u32 size) {
  u32 end = addr + size;
  for (GfdLnkVramBlock *b = *list, *next; b; b = next) {
    // Read before the block goes back to the pool, which overwrites its next link.
    next = b->next;
    if (b->addr + b->size == addr) addr = b->addr;
    else if (b->addr == end) end = b->addr + b->size;
    else continue;
    Unlink(list, b);
    ReturnToPool(pool, b);
  }
  GfdLnkVramBlock *b = TakeFromPool(pool);
  if (!b) return FALSE;
  b->addr = addr;
  b->size = end - addr;
  PushFront(list, b);
  return TRUE;
}

// Starts over after each join, because the grown block may now touch one already passed. Each join
// removes a list entry, so the loop ends.
void QVSi_GfdMergeAllFreeBlocks(GfdLnkVramBlock **list, GfdLnkVramBlock **pool) {
  bool absorbed = true;
  while (absorbed) {
    absorbed = false;
    for (GfdLnkVramBlock *b = *list; b && !absorbed; b = b->next) {
      for (GfdLnkVramBlock *o = *list; o; o = o->next) {
        if (o == b) continue;
        if (o->addr + o->size == b->addr) b->addr = o->addr;
        else if (b->addr + b->size != o->addr) continue;
        b->size += o->size;
        Unlink(list, o);
        ReturnToPool(pool, o);
        absorbed = true;
        break;
      }
    }
  }
}

// Records are needed for free ranges, not for allocations.
u32 QVS_GfdGetLnkTexVramManagerWorkSize(u32 blockCount) { return blockCount * (u32)sizeof(GfdLnkVramBlock); }
u32 QVS_GfdGetLnkPlttVramManagerWorkSize(u32 blockCount) { return blockCount * (u32)sizeof(GfdLnkVramBlock); }

// Linked-list palette manager.
struct LnkPlttManager {
  GfdLnkVramBlock *freeList;
  GfdLnkVramBlock *pool;
  u32 size;
  // Still the caller's memory; it must stay valid as long as the manager is used, since the
  // records live in it.
  void *work;
  u32 workSize;
};
QZ_MACHBSS static LnkPlttManager sPlttMgr;

void QVS_GfdInitLnkPlttVramManager(u32 size, void *work, u32 workSize, BOOL installAsDefault) {
  sPlttMgr.size = size;
  sPlttMgr.work = work;
  sPlttMgr.workSize = workSize;
  QVS_GfdResetLnkPlttVramState();
  if (installAsDefault) {
    QVS_GfdDefaultFuncAllocPlttVram = QVS_GfdAllocLnkPlttVram;
    QVS_GfdDefaultFuncFreePlttVram = QVS_GfdFreeLnkPlttVram;
  }
}

// Makes the whole range free again, so keys handed out earlier must no longer be used or freed.
void QVS_GfdResetLnkPlttVramState(void) {
  LnkPlttManager &m = sPlttMgr;
  BuildPool(&m.pool, m.work, m.workSize);
  m.freeList = nullptr;
  AddFreeBlock(&m.freeList, &m.pool, 0, m.size);
  QVSi_GfdMergeAllFreeBlocks(&m.freeList, &m.pool);
}

GfdPlttKey QVS_GfdAllocLnkPlttVram(u32 size, BOOL is4pltt, u32) {
  LnkPlttManager &m = sPlttMgr;
  u32 s = QVSi_GfdGetPlttKeyRoundupSize(size);
  if (s >= kPlttSizeLimit) return 0;
  u32 addr;
  if (!QVSi_GfdAllocLnkVramAligned(&m.freeList, &m.pool, &addr, s, is4pltt ? 8 : 16)) return 0;
  // The search does not know the limit, so the block is taken first and given back if it reaches
  // too high. The free finds a record: either the remainder touches the block or the emptied
  // record is back in the pool.
  if (is4pltt && addr + s > k4ColorPlttLimit) {
    QVSi_GfdFreeLnkVram(&m.freeList, &m.pool, addr, s);
    return 0;
  }
  return QVS_GfdMakePlttKey(addr, s);
}

s32 QVS_GfdFreeLnkPlttVram(GfdPlttKey key) {
  LnkPlttManager &m = sPlttMgr;
  return QVSi_GfdFreeLnkVram(&m.freeList, &m.pool, QVS_GfdGetPlttKeyAddr(key), QVS_GfdGetPlttKeySize(key)) ? 0 : 1;
}

// Linked-list texture manager: plain textures and the texel data of 4x4
// textures in separate lists.
struct LnkTexManager {
  GfdLnkVramBlock *freeNrm;
  GfdLnkVramBlock *free4x4;
  // Shared by both lists, so fragmentation in one uses up records for the other.
  GfdLnkVramBlock *pool;
  u32 size;
  u32 size4x4;
  void *work;
  u32 workSize;
};
QZ_MACHBSS static LnkTexManager sTexMgr;

void QVS_GfdInitLnkTexVramManager(u32 size, u32 size4x4, void *work, u32 workSize, BOOL installAsDefault) {
  sTexMgr.size = size;
  sTexMgr.size4x4 = size4x4;
  sTexMgr.work = work;
  sTexMgr.workSize = workSize;
  QVS_GfdResetLnkTexVramState();
  if (installAsDefault) {
    QVS_GfdDefaultFuncAllocTexVram = QVS_GfdAllocLnkTexVram;
    QVS_GfdDefaultFuncFreeTexVram = QVS_GfdFreeLnkTexVram;
  }
}

static u32 Min(u32 a, u32 b) { return a < b ? a : b; }

// Splits the slots between 4x4 and plain textures. With size 0x80000 and size4x4 0x20000, slot 0
// goes to texels, the first 0x10000 of slot 1 to index data, and the remaining 0x50000 merges into
// one plain block at 0x30000.
void QVS_GfdResetLnkTexVramState(void) {
  LnkTexManager &m = sTexMgr;
  BuildPool(&m.pool, m.work, m.workSize);
  m.freeNrm = m.free4x4 = nullptr;

  const u32 slot = 0x20000;
  u32 avail[4] = {slot, slot, slot, slot};
  u32 f = m.size4x4, rest = f;
  // Texel data of 4x4 textures in slots 0 and 2.
  u32 tex4x4[4] = {};
  for (u32 i : {0u, 2u}) {
    tex4x4[i] = Min(rest, avail[i]);
    rest -= tex4x4[i];
    avail[i] -= tex4x4[i];
  }
  // Their palette-index data takes the start of slot 1, which no list manages.
  u32 index = f / 2;
  avail[1] -= Min(index, avail[1]);
  // More 4x4 space than the VRAM holds leaves no plain space.
  u64 taken = (u64)f + index;
  u32 plain = m.size > taken ? (u32)(m.size - taken) : 0;
  u32 plainOf[4];
  for (u32 i = 0; i < 4; i++) {
    plainOf[i] = Min(plain, avail[i]);
    plain -= plainOf[i];
  }

  if (tex4x4[0]) AddFreeBlock(&m.free4x4, &m.pool, 0, tex4x4[0]);
  if (tex4x4[2]) AddFreeBlock(&m.free4x4, &m.pool, 2 * slot, tex4x4[2]);
  if (plainOf[0]) AddFreeBlock(&m.freeNrm, &m.pool, tex4x4[0], plainOf[0]);
  if (plainOf[2]) AddFreeBlock(&m.freeNrm, &m.pool, 2 * slot + tex4x4[2], plainOf[2]);
  if (plainOf[3]) AddFreeBlock(&m.freeNrm, &m.pool, 3 * slot, plainOf[3]);
  // A nonzero share means the index data ends inside slot 1, so this start lies within the slot.
  if (plainOf[1]) AddFreeBlock(&m.freeNrm, &m.pool, slot + index, plainOf[1]);
  QVSi_GfdMergeAllFreeBlocks(&m.free4x4, &m.pool);
  QVSi_GfdMergeAllFreeBlocks(&m.freeNrm, &m.pool);
}

GfdTexKey QVS_GfdAllocLnkTexVram(u32 size, BOOL is4x4, u32) {
  LnkTexManager &m = sTexMgr;
  u32 s = QVSi_GfdGetTexKeyRoundupSize(size);
  if (s >= kTexSizeLimit) return 0;
  u32 addr;
  // Needs no alignment, as sizes are multiples of 16. Index space for 4x4 textures was set aside
  // by the reset and is not allocated here.
  if (!QVSi_GfdAllocLnkVramAligned(is4x4 ? &m.free4x4 : &m.freeNrm, &m.pool, &addr, s, 0)) return 0;
  return QVS_GfdMakeTexKey(addr, s, is4x4);
}

s32 QVS_GfdFreeLnkTexVram(GfdTexKey key) {
  LnkTexManager &m = sTexMgr;
  u32 size = QVS_GfdGetTexKeySize(key);
  // Catches the failure key 0, whose size field is empty. The result 1 instead means that no
  // record was left for the freed range.
  if (size == 0) return 2;
  GfdLnkVramBlock **list = QVS_GfdGetTexKey4x4Flag(key) ? &m.free4x4 : &m.freeNrm;
  return QVSi_GfdFreeLnkVram(list, &m.pool, QVS_GfdGetTexKeyAddr(key), size) ? 0 : 1;
}
