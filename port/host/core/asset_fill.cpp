// The ROM-fill table "QZFL" and its filler.
#include "core/asset_fill.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hw/asset_rom.h"
#include "core/machine.h"
#include "base/machine_mem.h"
#include "host/ovl.h"

#ifndef QZPORT_QZFL_SIZE
#error "QZPORT_QZFL_SIZE: the bytes reserved for the ROM-fill table"
#endif

// The reserved table: a valid header with no regions and no games, so a
// program built without ROMs fills nothing. qzgen overwrites the whole
// section after linking; it is read only through the linker's bound so the
// compiler never folds these zeros.
__attribute__((section("qzfl"), used, aligned(4096)))
static const u8 sQzflReserved[QZPORT_QZFL_SIZE] = {'Q', 'Z', 'F', 'L', 1, 0, 0, 0};

// While this is null, OpenTable uses the section between the linker's bounds.
static const u8 *sTable;   // tests: another table
static size_t sTableSize;
static int sFillShared;    // an image fill succeeded in this process

// Copying the bytes allows any alignment, and the value is taken in the host's byte order.
static u32 Get32(const u8 *p) {
  u32 v;
  memcpy(&v, p, 4);
  return v;
}
static u64 Get64(const u8 *p) {
  u64 v;
  memcpy(&v, p, 8);
  return v;
}

struct Table {
  const u8 *base;
  size_t size;
  u32 regions;   // as the header says
  u32 games;     // records that lie inside the table
  const u8 *records;
};

// Only the game count is cut to what fits: 132 bytes with 1 region leave 100 after the header and
// region, room for 3 records of 32 whatever the header says. The region count is passed on as
// read, for FillImage to check. If the regions overrun the table, games stays 0 and no record is
// looked at.
static Table OpenTable(void) {
  Table t = {};
  t.base = sTable ? sTable : __qz_qzfl_start;
  t.size = sTable ? sTableSize : (size_t)(__qz_qzfl_end - __qz_qzfl_start);
  if (t.size < QZFL_HEADER) return t;
  t.regions = Get32(t.base + 8);
  // Done in 64 bits, so a huge region count can't wrap round and seem to fit.
  u64 at = QZFL_HEADER + (u64)t.regions * QZFL_REGION;
  if (at <= t.size) {
    u64 fit = (t.size - at) / QZFL_GAME;
    u32 n = Get32(t.base + 12);
    t.games = n < fit ? n : (u32)fit;
    t.records = t.base + at;
  }
  return t;
}

// Compares at most four characters and returns the first match, so a later record with the same
// code is never reached.
static const u8 *FindRecord(const Table &t, const char *code) {
  for (u32 i = 0; i < t.games; i++) {
    const u8 *r = t.records + (size_t)i * QZFL_GAME;
    if (strncmp((const char *)r, code, 4) == 0) return r;
  }
  return nullptr;
}

u32 FillGameCount(void) { return OpenTable().games; }

int FillHasGame(const char *code) { return FindRecord(OpenTable(), code) != nullptr; }

void FillTestReset(const u8 *table, size_t size) {
  sTable = table;
  sTableSize = table ? size : 0;
  sFillShared = 0;
}

// The high bit of a byte says that another follows. Bytes AC 02 give 0x2C + (2 << 7) = 300. Both
// *p and *value stay untouched on failure.
int FillVar(const u8 **p, const u8 *end, u64 *value) {
  u64 v = 0;
  const u8 *q = *p;
  for (int i = 0; i < 10; i++) {
    if (q >= end) return 0;
    u8 b = *q++;
    v |= (u64)(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) {
      *p = q;
      *value = v;
      return 1;
    }
  }
  return 0;
}

static uintptr_t PageSize(void) {
  static uintptr_t size = (uintptr_t)sysconf(_SC_PAGESIZE);
  return size;
}

// The protections of [lo, hi) from /proc/self/maps; 0 when a page is unmapped.
static int ReadSpans(uintptr_t lo, uintptr_t hi, std::vector<FillSpan> *out) {
  FILE *f = fopen("/proc/self/maps", "r");
  if (!f) return 0;
  char *line = nullptr;
  size_t cap = 0;
  uintptr_t at = lo;
  while (at < hi && getline(&line, &cap, f) > 0) {
    unsigned long b, e;
    char perms[5];
    if (sscanf(line, "%lx-%lx %4s", &b, &e, perms) != 3) continue;
    if (e <= at) continue;
    // The kernel lists mappings by rising address, so one that begins past `at` means the pages
    // between are unmapped.
    if (b > at) break;  // a hole
    int prot = (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0) |
               (perms[2] == 'x' ? PROT_EXEC : 0);
    uintptr_t end = e < hi ? e : hi;
    // Neighbouring mappings with equal protection become one span, which saves mprotect calls on
    // restoring.
    if (!out->empty() && out->back().end == at && out->back().prot == prot)
      out->back().end = end;
    else
      out->push_back({at, end, prot});
    at = end;
  }
  free(line);
  fclose(f);
  return at >= hi;
}

int FillProtect(FillRegion *region, int make) {
  if (!make) {
    int ok = 1;
    // Goes on after a failure, so the remaining spans still get their protection back.
    for (const FillSpan &s : region->saved)
      if (mprotect((void *)s.begin, s.end - s.begin, s.prot) != 0) ok = 0;
    region->saved.clear();
    return ok;
  }
  region->saved.clear();
  if (region->size == 0) return 1;
  uintptr_t page = PageSize();
  uintptr_t start = (uintptr_t)region->start;
  // Keeps the rounding up below from overflowing the address range.
  if (region->size > UINTPTR_MAX - start - page) return 0;
  // Protection works on whole pages. With 4,096-byte pages, 0x200 bytes at 0x1F00 widen to 0x1000
  // up to 0x3000, two pages.
  uintptr_t lo = start & ~(page - 1);
  uintptr_t hi = (start + region->size + page - 1) & ~(page - 1);
  // The spans have to be read before mprotect, or the saved protection would be the new read-write
  // one.
  if (!ReadSpans(lo, hi, &region->saved) || mprotect((void *)lo, hi - lo, PROT_READ | PROT_WRITE) != 0) {
    region->saved.clear();
    return 0;
  }
  return 1;
}

// The overlay id of a stream module code, or -3 when there is none.
static int ModuleOf(u64 m) {
  if (m == 0) return -1;
  if (m == 1) return -2;
  return m - 2 < QZROM_SLOTS - 2 ? (int)(m - 2) : -3;
}

// Opens the read-only regions, replays the record's copies, restores the protection and only then
// compares the hash. A return of 0 can therefore come after bytes were written. The two counts
// stay 0 unless the fill succeeds, and also when there is no record.
int FillImage(QzRomReader *reader, const char *code, u64 *bytes, u32 *copies, char *msg, size_t size) {
  *bytes = 0;
  *copies = 0;
  Table t = OpenTable();
  const u8 *rec = FindRecord(t, code);
  if (!rec) return 1;
  // The array below has a fixed size, so a larger count must stop here.
  if (t.regions > QZFL_MAX_REGIONS) {
    snprintf(msg, size, "rom fill: %u regions", t.regions);
    return 0;
  }

  FillRegion reg[QZFL_MAX_REGIONS];
  u32 nreg = t.regions;
  int ok = 1;
  u32 made = 0;  // regions whose protection is to be restored
  for (u32 i = 0; i < nreg; i++) {
    const u8 *r = t.base + QZFL_HEADER + (size_t)i * QZFL_REGION;
    // Region starts and copy targets are offsets from the table's own address, so they hold
    // wherever the program is loaded.
    reg[i].start = (u8 *)((uintptr_t)t.base + (uintptr_t)Get64(r));
    reg[i].size = Get32(r + 8);
    reg[i].flags = Get32(r + 12);
    // Counted before the attempt. Restoring a region that failed does nothing, as FillProtect left
    // its saved list empty.
    made = i + 1;
    if (!(reg[i].flags & QZFL_WRITABLE) && !FillProtect(&reg[i], 1)) {
      snprintf(msg, size, "rom fill: can't make %zu bytes at %p writable", (size_t)reg[i].size,
               (void *)reg[i].start);
      ok = 0;
      break;
    }
  }

  u32 so = Get32(rec + 4), sl = Get32(rec + 8), n = Get32(rec + 12);
  u64 expected = (u64)Get32(rec + 20) | (u64)Get32(rec + 24) << 32;
  // Offset and length are both cut to the table, so a bad record yields a short stream, which
  // FillVar then reports.
  const u8 *p = t.base + (so < t.size ? so : t.size);
  const u8 *end = p + (sl < (size_t)(t.base + t.size - p) ? sl : (size_t)(t.base + t.size - p));
  u64 hash = QZ_FNV_BASIS, total = 0, destEnd = 0, srcEnd = 0;

  for (u32 k = 0; ok && k < n; k++) {
    // Each copy is four numbers: target step, length, module code with the shared bit, and source
    // step.
    u64 v[4];
    for (int j = 0; ok && j < 4; j++)
      if (!FillVar(&p, end, &v[j])) {
        snprintf(msg, size, "rom fill: the table of %.4s is cut short", code);
        ok = 0;
      }
    if (!ok) break;
    // Steps count from the end of the previous copy and may be negative. After 8 bytes at 100, a
    // coded 8 means +4 and gives 112; a coded 3 means -2 and gives 106.
    s64 dest = (s64)(destEnd + (u64)FillZig(v[0]));
    u64 len = v[1];
    // The lowest bit is the shared flag and the rest the module code: 7 is a shared copy with code
    // 3, which ModuleOf turns into overlay 1.
    u64 m = v[2] >> 1;
    int shared = (int)(v[2] & 1);
    s64 src = (s64)(srcEnd + (u64)FillZig(v[3]));
    destEnd = (u64)dest + len;
    srcEnd = (u64)src + len;

    int module = ModuleOf(m);
    u32 addr = 0, msize = 0;
    const u8 *mb = module >= -2 ? Module(reader, module, &addr, &msize) : nullptr;
    // The length is tested against the module size first, so the subtraction after it can't wrap.
    if (!mb || src < 0 || len > msize || (u64)src > msize - len) {
      snprintf(msg, size, "the ROM has no module %d bytes %llx+%llx (a ROM of another revision?)", (int)m,
               (unsigned long long)src, (unsigned long long)len);
      ok = 0;
      break;
    }

    const FillRegion *in = nullptr;
    for (u32 i = 0; i < nreg; i++) {
      s64 rs = (s64)((uintptr_t)reg[i].start - (uintptr_t)t.base);
      // The whole copy must lie in one region: at offset 90 of a 100-byte region, 10 bytes fit and
      // 11 don't. Where regions overlap, the last match supplies the flags.
      if (dest >= rs && (u64)(dest - rs) <= reg[i].size && len <= reg[i].size - (u64)(dest - rs)) in = &reg[i];
    }
    u8 *dst = (u8 *)((uintptr_t)t.base + (uintptr_t)dest);
    if (!in) {
      snprintf(msg, size, "rom fill: a copy to %p is outside its regions", (void *)dst);
      ok = 0;
      break;
    }

    // Skipped copies are hashed too, so a repeated fill reaches the same expected value.
    hash = QzFnv1a(hash, mb + src, len);
    // Shared copies are written until one fill has succeeded in this process; after a failed fill
    // the next one writes them again.
    if (!(shared && sFillShared)) {
      memcpy(dst, mb + src, len);
      if (in->flags & QZFL_WRITABLE) {
        PortOvl_Keep(dst, len);
        PORT_MachineKeep(dst, len);
      }
    }
    total += len;
  }

  // Last made writable first: regions that share a page get back what that
  // page had before the fill.
  for (u32 i = made; i-- > 0;) {
    if (reg[i].flags & QZFL_WRITABLE) continue;
    // Runs after a failed copy as well, and the test of ok keeps the first error's message.
    if (!FillProtect(&reg[i], 0) && ok) {
      snprintf(msg, size, "rom fill: can't restore the protection of %p", (void *)reg[i].start);
      ok = 0;
    }
  }
  if (ok && hash != expected) {
    snprintf(msg, size, "the ROM's data is not the data this build was made for (a ROM of another revision?)");
    ok = 0;
  }
  if (!ok) return 0;
  sFillShared = 1;
  *bytes = total;
  *copies = n;
  return 1;
}
