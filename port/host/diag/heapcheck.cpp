/*
 * Checks expanded heaps for damage and ends the process at the first inconsistency, with a report
 * naming the likely culprit. The hooks keep a hash table of live blocks, a list of heaps and a
 * cache of recent frees; the "before" hooks also walk the heap lists ahead of the operation.
 * PORT_HeapCheckFrame walks every registered heap more strictly and notes the last clean frame,
 * which later reports quote to narrow down when the damage happened. All this state is plain
 * shared data under one re-entrant lock. The hooks don't take that lock themselves, so their
 * caller must hold it.
 */
#include "diag/heapcheck.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "fnd/fnd_expheap.h"
#include "hw/sim_hw.h"
#include "base/options.h"

namespace {

constexpr int MAX_HEAPS = 1024;
constexpr u32 TAB_SIZE = 65536;
// A power of two, since the slot index is made by masking the hash with FREED_SLOTS - 1.
constexpr u32 FREED_SLOTS = 16384;
constexpr int MAX_IPS = 8;
constexpr u32 HEADER = sizeof(FndMemBlock);
constexpr u32 STATS_EVERY = 4096;

struct Record {
  Record *next;
  void *mem;
  FndHeapHandle heap;
  u32 asked;
  u32 frame;
  i32 nip;
  void *ip[MAX_IPS];
};
static_assert(sizeof(Record) == 104);

struct FreedSlot {
  void *mem;
  FndHeapHandle heap;
  u32 frame;
  i32 nip;
  void *ip[MAX_IPS];
};
static_assert(sizeof(FreedSlot) == 88);

struct Region {
  uintptr_t start, end;
  FndMemBlock *block;
  int list;
};

struct ListInfo {
  const char *name;
  u16 signature;
};
// The order matters: index 0 is the free list and 1 the used list, as in the lists array of
// CheckHeap and its address-order test.
constexpr ListInfo LISTS[2] = {{"free", FND_MBLOCK_FREE_SIGNATURE}, {"used", FND_MBLOCK_USED_SIGNATURE}};

}  // namespace

static SDL_mutex *sLock;
static std::atomic<SDL_threadID> sOwner;
static std::atomic<int> sLocked;
static i32 (*sNamer)(FndHeapHandle heap);
static FndHeapHandle sHeaps[MAX_HEAPS];
static int sNHeaps;
// Chained hash table of live blocks, keyed by data address and not by header address. It holds at
// most one record per address.
static Record *sTab[TAB_SIZE];
static u64 sNRec;
// Direct-mapped: a newer free whose hash falls on the same slot replaces the older one, so a
// repeated free is recognised only while its slot survives.
static FreedSlot sFreed[FREED_SLOTS];
static u64 sChecks, sBlocksWalked, sCpuNs;
static u32 sLastCleanFrame, sStatsFrame;
// Zero until a frame walk has succeeded; sLastCleanFrame and sStatsFrame mean nothing before that.
static int sHadFrame;
// Scratch array for full checks, grown on demand and kept between walks to spare an allocation per
// heap and frame.
static Region *sRegions;
static size_t sRegionsCap;

// The mask keeps the result below TAB_SIZE. For 0x100040 the shifts give 0x20008 and 2, their XOR
// is 0x2000A and the bucket 0x000A.
static u32 Hash(const void *p) {
  uintptr_t v = (uintptr_t)p;
  return (u32)((v >> 3) ^ (v >> 19)) & 0xFFFF;
}

static u32 Frame(void) { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }

// 0: this thread's CPU time, 1: the process's.
static u64 CpuNs(int selector) {
  timespec ts;
  if (clock_gettime(selector ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
  return (u64)ts.tv_sec * 1000000000u + (u64)ts.tv_nsec;
}

// Adds the time a hook spends to the checker's total.
struct CpuSpan {
  u64 t0 = CpuNs(0);
  ~CpuSpan() { sCpuNs += CpuNs(0) - t0; }
};

static FndExpHeap *Exp(FndHeapHandle heap) { return (FndExpHeap *)heap; }

// ---- The lock ----

static SDL_mutex *Lock(void) {
  static std::once_flag once;
  std::call_once(once, [] { sLock = SDL_CreateMutex(); });
  return sLock;
}

// Re-entrant: a thread that already owns the lock only raises the depth. The test before the mutex
// works because sOwner can equal this thread's id only if this thread stored it.
void Host_PORT_HeapCheckLock(void) {
  SDL_threadID me = SDL_ThreadID();
  if (sLocked.load() > 0 && sOwner.load() == me) {
    sLocked++;
    return;
  }
  SDL_LockMutex(Lock());
  sOwner = me;
  sLocked = 1;
}

void Host_PORT_HeapCheckUnlock(void) {
  if (--sLocked > 0) return;
  // Cleared before the mutex is released; afterwards it could wipe out the id the next owner has
  // just stored.
  sOwner = 0;
  SDL_UnlockMutex(Lock());
}

void Host_PORT_HeapCheckInit(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    const char *v = QzOptionText("QZPORT_HEAPCHECK");
    long level = v ? std::strtol(v, nullptr, 10) : 0;
    // Out-of-range levels are pulled in, so -1 turns the checker off and 7 means 2; text that
    // isn't a number reads as 0.
    level = std::clamp(level, 0L, 2L);
    if (level > 0) std::fprintf(stderr, "heapcheck: on, level %d\n", (int)level);
    // Published with release order, to pair with the acquire loads in the frame and reset
    // functions.
    __atomic_store_n(&PORT_HeapCheckLevel, (i32)level, __ATOMIC_RELEASE);
  });
}

void Host_PORT_HeapCheckSetNamer(i32 (*namer)(FndHeapHandle heap)) { sNamer = namer; }

void PORT_HeapCheckAnchor(void) {}

// ---- Records ----

static Record *FindRecord(const void *mem) {
  for (Record *r = sTab[Hash(mem)]; r; r = r->next)
    if (r->mem == mem) return r;
  return nullptr;
}

static void RemoveRecord(const void *mem) {
  // Walks the links rather than the records, so the first record of a chain is unlinked the same
  // way as a later one.
  for (Record **pp = &sTab[Hash(mem)]; *pp; pp = &(*pp)->next) {
    if ((*pp)->mem == mem) {
      Record *r = *pp;
      *pp = r->next;
      std::free(r);
      sNRec--;
      return;
    }
  }
}

static void DropRecords(FndHeapHandle heap) {
  for (u32 i = 0; i < TAB_SIZE; i++) {
    for (Record **pp = &sTab[i]; *pp;) {
      if ((*pp)->heap == heap) {
        Record *r = *pp;
        *pp = r->next;
        std::free(r);
        sNRec--;
      } else {
        // Advances only when nothing was removed; after a removal *pp already holds the next
        // record to test.
        pp = &(*pp)->next;
      }
    }
  }
}

static int HeapIndex(FndHeapHandle heap) {
  for (int i = 0; i < sNHeaps; i++)
    if (sHeaps[i] == heap) return i;
  return -1;
}

// Fills the gap with the last entry, so indices of other heaps can change. The handle is copied
// first because that move overwrites it.
static void Unregister(int index) {
  FndHeapHandle heap = sHeaps[index];
  sHeaps[index] = sHeaps[--sNHeaps];
  DropRecords(heap);
}

// ---- Reports ----

static bool InHeap(FndHeapHandle heap, const void *block) {
  uintptr_t b = (uintptr_t)block, start = (uintptr_t)heap->heapStart, end = (uintptr_t)heap->heapEnd;
  return block && b >= start && b + HEADER <= end && (b & 3) == 0;
}

// Uses the namer's id when it is 0 or more, otherwise the position in the heap list, such as "#3";
// an unregistered heap shows as "#-1".
static const char *HeapName(FndHeapHandle heap, char *out, size_t size) {
  i32 id = sNamer ? sNamer(heap) : -1;
  if (id >= 0) std::snprintf(out, size, "%d", (int)id);
  else std::snprintf(out, size, "#%d", HeapIndex(heap));
  return out;
}

static int LastCleanFrame(void) { return sHadFrame ? (int)sLastCleanFrame : -1; }

static void HexDump(const char *title, const void *address, size_t length) {
  std::fprintf(stderr, "heapcheck:   %s %p:", title, address);
  const u8 *p = (const u8 *)address;
  for (size_t i = 0; i < length; i++) std::fprintf(stderr, "%s%02x", i % 8 == 0 ? " " : "", p[i]);
  std::fprintf(stderr, "\n");
}

static void PrintRecord(const char *title, const Record *r, const FndMemBlock *bad) {
  u32 headerSize = ((const FndMemBlock *)((const u8 *)r->mem - HEADER))->size;
  // Cut to 32 bits and then signed, so the distance has a direction: data at 0x1000 with size 0x40
  // and a bad block at 0x1050 prints -16, an end 16 bytes short of it.
  long diff = (long)(s32)(u32)((uintptr_t)r->mem + headerSize - (uintptr_t)bad);
  std::fprintf(stderr,
               "heapcheck:   %s: data=%p asked=0x%x header_size=0x%x (its end is %+ld bytes from the bad block) "
               "allocated frame %u by",
               title, r->mem, r->asked, headerSize, diff, r->frame);
  for (int i = 0; i < r->nip; i++) std::fprintf(stderr, " ip=%p", r->ip[i]);
  std::fprintf(stderr, "\n");
}

[[noreturn]] static void Abort(void) {
  // abort doesn't promise to flush open streams, so the report and other pending output are pushed
  // out first.
  std::fflush(nullptr);
  std::abort();
}

// The live record of `heap` with the highest address below `block`.
static Record *OwnerBelow(FndHeapHandle heap, const FndMemBlock *block) {
  Record *best = nullptr;
  for (u32 i = 0; i < TAB_SIZE; i++)
    for (Record *r = sTab[i]; r; r = r->next)
      if (r->heap == heap && (uintptr_t)r->mem < (uintptr_t)block && (!best || r->mem > best->mem)) best = r;
  return best;
}

// Prints what is known about the damage and aborts. An overrun usually comes from the block just
// below, so the highest live record under the bad block is named as owner; without one, the record
// of `other`, the neighbour in the walk, is tried.
[[noreturn]] static void Fail(FndHeapHandle heap, const char *kind, const char *list, int entry,
                              FndMemBlock *block, FndMemBlock *other) {
  // From here on a non-null block has a readable header within the heap; a pointer outside it is
  // reported as null and not followed.
  if (!InHeap(heap, block)) block = nullptr;
  Record *own = nullptr, *owner = nullptr;
  if (block) {
    own = FindRecord((u8 *)block + HEADER);
    owner = OwnerBelow(heap, block);
    if (!owner && InHeap(heap, other)) owner = FindRecord((u8 *)other + HEADER);
  }
  char name[24];
  std::fprintf(stderr, "heapcheck: kind=%s frame=%u last_clean_frame=%d heap=%s handle=%p list=%s entry=%d block=%p",
               kind, Frame(), LastCleanFrame(), HeapName(heap, name, sizeof name), (void *)heap, list, entry,
               (void *)block);
  if (owner) {
    std::fprintf(stderr, " owner=%p owner_asked=0x%x owner_frame=%u", owner->mem, owner->asked, owner->frame);
    for (int i = 0; i < owner->nip; i++) std::fprintf(stderr, " ip=%p", owner->ip[i]);
  }
  std::fprintf(stderr, " anchor=%p\n", (void *)&PORT_HeapCheckAnchor);
  if (block) {
    std::fprintf(stderr, "heapcheck:   bad block %p: sig 0x%04x attr 0x%04x size 0x%x prev %p next %p\n",
                 (void *)block, block->signature, block->attribute, block->size, (void *)block->prev,
                 (void *)block->next);
    HexDump("bad block header", block, HEADER);
    if (owner) {
      PrintRecord("block before it (live, the last allocated below it)", owner, block);
      uintptr_t askedEnd = (uintptr_t)owner->mem + owner->asked;
      // Dumps only a short gap, where stray bytes show an overrun. Data at 0x1000 with 0x3D bytes
      // asked and a bad block at 0x1040 gives the 3 bytes from 0x103D.
      if (askedEnd < (uintptr_t)block && (uintptr_t)block - askedEnd < 256)
        HexDump("bytes between its asked end and the bad block", (void *)askedEnd, (uintptr_t)block - askedEnd);
    }
    if (own && own != owner) PrintRecord("the bad block's own record (a write below its start?)", own, block);
  }
  uintptr_t start = (uintptr_t)heap->heapStart, end = (uintptr_t)heap->heapEnd;
  std::fprintf(stderr, "heapcheck:   heap %s: start %p end %p (0x%lx bytes), %d heaps and %llu blocks recorded, %llu checks\n",
               name, heap->heapStart, heap->heapEnd, (unsigned long)(u32)(end - start), sNHeaps,
               (unsigned long long)sNRec, (unsigned long long)sChecks);
  Abort();
}

// ---- Heap walks ----

static bool AddRegion(size_t n, const Region &r) {
  if (n == sRegionsCap) {
    size_t cap = sRegionsCap ? sRegionsCap * 2 : 4096;
    // On failure realloc leaves the old array valid, so sRegions and its capacity stay as they
    // were and the caller merely gives up the tiling test.
    Region *grown = (Region *)std::realloc(sRegions, cap * sizeof(Region));
    if (!grown) return false;
    sRegions = grown;
    sRegionsCap = cap;
  }
  sRegions[n] = r;
  return true;
}

// Walks both lists of one heap; a full check also proves that the blocks'
// regions tile the heap exactly.
static void CheckHeap(FndHeapHandle heap, bool full) {
  sChecks++;
  FndExpHeap *h = Exp(heap);
  if (heap->signature != FND_EXPHEAP_SIGNATURE) Fail(heap, "heap-head-signature", "head", 0, nullptr, nullptr);
  uintptr_t start = (uintptr_t)heap->heapStart, end = (uintptr_t)heap->heapEnd;
  if (!(start < end)) Fail(heap, "heap-bounds", "head", 0, nullptr, nullptr);
  // An upper bound on list entries, so that a cyclic list ends in a report and not an endless
  // loop. A heap of 0x1000 bytes allows 4096 / 28 + 2 = 148.
  u64 max = (end - start) / 28 + 2;
  size_t nRegions = 0;
  bool coverage = full;
  const FndMemBlockList *lists[2] = {&h->exp.freeList, &h->exp.usedList};
  for (int l = 0; l < 2; l++) {
    const char *name = LISTS[l].name;
    FndMemBlock *prev = nullptr;
    int k = 0;
    for (FndMemBlock *b = lists[l]->head; b; b = b->next) {
      k++;
      if ((u64)k > max) Fail(heap, "list-cycle-or-too-long", name, k, prev, prev);
      // Has to come before the first read through b. Here and in the length test prev is reported,
      // since it is the last entry that passed and the one whose next pointer is suspect.
      if (!InHeap(heap, b)) Fail(heap, "next-pointer-outside-heap", name, k, prev, prev);
      if (b->signature != LISTS[l].signature) Fail(heap, "block-signature", name, k, b, prev);
      if (b->prev != prev) Fail(heap, "prev-link", name, k, b, prev);
      uintptr_t bEnd = (uintptr_t)b + HEADER + b->size;
      if (bEnd > end) Fail(heap, "block-size", name, k, b, prev);
      // Bits 8 to 14 of the attribute count the bytes in front of the header that belong to the
      // block: attribute 0x0400 starts the region 4 bytes below it.
      uintptr_t rStart = (uintptr_t)b - ((b->attribute >> 8) & 0x7F);
      if (rStart < start) Fail(heap, "block-pad", name, k, b, prev);
      // Only the free list has to run in ascending address order; used blocks may be linked in any
      // order.
      if (l == 0 && prev && b <= prev) Fail(heap, "free-list-order", name, k, b, prev);
      if (coverage && !AddRegion(nRegions++, {rStart, bEnd, b, l})) coverage = false;
      prev = b;
    }
    sBlocksWalked += (u64)k;
    // For an empty list prev is still null, so the tail must be null as well.
    if (lists[l]->tail != prev) Fail(heap, "list-tail", name, k, prev, prev);
  }
  if (!coverage) return;
  // Free and used regions interleave in memory, so they are sorted by start before neighbours are
  // compared. In a heap from 0x1000 to 0x1100, regions 0x1000-0x1040 and 0x1040-0x1100 pass; a
  // second start of 0x1038 is an overlap, 0x1048 a gap.
  std::sort(sRegions, sRegions + nRegions, [](const Region &a, const Region &b) { return a.start < b.start; });
  if (nRegions == 0 || sRegions[0].start != start)
    Fail(heap, "heap-start-not-covered", "both", 0, nRegions ? sRegions[0].block : nullptr, nullptr);
  for (size_t i = 0; i + 1 < nRegions; i++) {
    if (sRegions[i].end > sRegions[i + 1].start)
      Fail(heap, "blocks-overlap", "both", (int)i, sRegions[i + 1].block, sRegions[i].block);
    if (sRegions[i].end < sRegions[i + 1].start)
      Fail(heap, "blocks-gap", "both", (int)i, sRegions[i + 1].block, sRegions[i].block);
  }
  // nRegions is at least 1 here, because an empty set has already failed the test of the heap's
  // start.
  if (sRegions[nRegions - 1].end != end)
    Fail(heap, "heap-end-not-covered", "both", (int)nRegions, sRegions[nRegions - 1].block, nullptr);
}

// The quick check ahead of an operation: links and headers without the tiling test. Level 2 covers
// every registered heap, so damage done through one heap to another shows sooner, at a higher
// cost.
static void CheckBefore(FndHeapHandle heap) {
  if (PORT_HeapCheckLevel >= 2) {
    for (int i = 0; i < sNHeaps; i++) CheckHeap(sHeaps[i], false);
  } else {
    CheckHeap(heap, false);
  }
}

// ---- Hooks ----

void Host_PORT_HeapCheckCreated(FndHeapHandle heap) {
  if (!heap) return;
  CpuSpan span;
  // A heap built again at a known address keeps its entry but loses the old records. Beyond
  // MAX_HEAPS a new heap isn't registered and so isn't walked each frame.
  if (HeapIndex(heap) >= 0) DropRecords(heap);
  else if (sNHeaps < MAX_HEAPS) sHeaps[sNHeaps++] = heap;
}

void Host_PORT_HeapCheckDestroyed(FndHeapHandle heap) {
  CpuSpan span;
  int i = HeapIndex(heap);
  if (i >= 0) Unregister(i);
  else DropRecords(heap);
}

void Host_PORT_HeapCheckBefore(FndHeapHandle heap) {
  CpuSpan span;
  CheckBefore(heap);
}

void Host_PORT_HeapCheckAllocated(FndHeapHandle heap, void *memBlock, u32 asked, void *caller) {
  if (!memBlock) return;
  CpuSpan span;
  Record *r = (Record *)std::malloc(sizeof(Record));
  if (!r) return;
  *r = {};
  r->mem = memBlock;
  r->heap = heap;
  r->asked = asked;
  r->frame = Frame();
  r->nip = 1;
  r->ip[0] = caller;
  // A record left over for this address has to go before the new one is linked, or the table would
  // hold two.
  RemoveRecord(memBlock);
  FreedSlot &slot = sFreed[Hash(memBlock) & (FREED_SLOTS - 1)];
  // The address is live again, so its earlier free must not make the next one look like a repeat.
  if (slot.mem == memBlock) slot = {};
  u32 h = Hash(memBlock);
  r->next = sTab[h];
  sTab[h] = r;
  sNRec++;
}

void Host_PORT_HeapCheckResized(FndHeapHandle heap, void *memBlock, u32 asked, u32 result) {
  CpuSpan span;
  Record *r = FindRecord(memBlock);
  // A result of 0 leaves the recorded size as it was.
  if (r && result != 0) r->asked = asked;
}

[[noreturn]] static void DoubleFree(FndHeapHandle heap, FndMemBlock *block, void *caller, const FreedSlot &slot) {
  char name[24];
  std::fprintf(stderr,
               "heapcheck: kind=free-of-a-block-freed-before frame=%u last_clean_frame=%d heap=%s handle=%p list=used "
               "entry=0 block=%p ip=%p anchor=%p\n",
               Frame(), LastCleanFrame(), HeapName(heap, name, sizeof name), (void *)heap, (void *)block, caller,
               (void *)&PORT_HeapCheckAnchor);
  std::fprintf(stderr, "heapcheck:   this free's callers: ip=%p\n", caller);
  std::fprintf(stderr, "heapcheck:   the first free of the same block %p was at frame %u by", slot.mem, slot.frame);
  for (int i = 0; i < slot.nip; i++) std::fprintf(stderr, " ip=%p", slot.ip[i]);
  std::fprintf(stderr, "\n");
  Abort();
}

// Runs before the heap itself changes, while the header still describes a used block. A block
// whose signature is no longer "used" fails at once; one that still looks used but has no record,
// and whose slot names the same heap, is reported as freed twice together with the first caller.
void Host_PORT_HeapCheckBeforeFree(FndHeapHandle heap, void *memBlock, void *caller) {
  CpuSpan span;
  CheckBefore(heap);
  FndMemBlock *block = (FndMemBlock *)((u8 *)memBlock - HEADER);
  if (!InHeap(heap, block) || block->signature != FND_MBLOCK_USED_SIGNATURE)
    Fail(heap, "free-of-a-block-that-is-not-used", "used", 0, block, nullptr);
  FreedSlot &slot = sFreed[Hash(memBlock) & (FREED_SLOTS - 1)];
  if (!FindRecord(memBlock) && slot.mem == memBlock && slot.heap == heap) DoubleFree(heap, block, caller, slot);
  slot = {};
  slot.mem = memBlock;
  slot.heap = heap;
  slot.frame = Frame();
  slot.nip = 1;
  slot.ip[0] = caller;
  // A heap built inside the block dies with it.
  uintptr_t lo = (uintptr_t)memBlock, hi = lo + block->size;
  // Goes downwards because Unregister moves the last heap into the freed place; that one has been
  // tested already, whereas an upward loop would skip it.
  for (int i = sNHeaps - 1; i >= 0; i--)
    if ((uintptr_t)sHeaps[i] >= lo && (uintptr_t)sHeaps[i] < hi) Unregister(i);
  RemoveRecord(memBlock);
}

void PORT_HeapCheckFrame(void) {
  if (__atomic_load_n(&PORT_HeapCheckLevel, __ATOMIC_ACQUIRE) <= 0) return;
  PORT_HeapCheckLock();
  {
    // The inner scope ends the span before the unlock, since sCpuNs is not atomic. The time
    // printed below therefore leaves out the current walk.
    CpuSpan span;
    for (int i = 0; i < sNHeaps; i++) CheckHeap(sHeaps[i], true);
    // Reached only if every walk passed, as a failed one doesn't return.
    sLastCleanFrame = Frame();
    // Prints on the first clean frame and then after at least 4096 more; the unsigned difference
    // also holds when the frame count wraps.
    if (!sHadFrame || sLastCleanFrame - sStatsFrame >= STATS_EVERY) {
      std::fprintf(stderr,
                   "heapcheck: clean at frame %u: %d heaps, %llu live blocks recorded, %llu heap checks, %llu list "
                   "entries walked; checker cpu %llu ms of the process's %llu ms\n",
                   sLastCleanFrame, sNHeaps, (unsigned long long)sNRec, (unsigned long long)sChecks,
                   (unsigned long long)sBlocksWalked, (unsigned long long)(sCpuNs / 1000000),
                   (unsigned long long)(CpuNs(1) / 1000000));
      sStatsFrame = sLastCleanFrame;
    }
    sHadFrame = 1;
  }
  PORT_HeapCheckUnlock();
}

void PORT_HeapCheckReset(void) {
  if (__atomic_load_n(&PORT_HeapCheckLevel, __ATOMIC_ACQUIRE) <= 0) return;
  PORT_HeapCheckLock();
  for (u32 i = 0; i < TAB_SIZE; i++) {
    for (Record *r = sTab[i]; r;) {
      Record *next = r->next;
      std::free(r);
      r = next;
    }
    sTab[i] = nullptr;
  }
  sNRec = 0;
  sNHeaps = 0;
  sHadFrame = 0;
  // Old frees must be forgotten too: the same addresses come back after a reset and could be taken
  // for repeated frees.
  std::memset(sFreed, 0, sizeof sFreed);
  PORT_HeapCheckUnlock();
}
