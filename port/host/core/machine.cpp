// The machine snapshot, its restore at a reset, and the per-frame checks.
#include "core/machine.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "host/frame_hooks.h"
#include "fs/fs_file.h"
#include "g3d/g3d_staging.h"
#include "g2d/g2d_data.h"
#include "diag/heapcheck.h"
#include "core/keys.h"
#include "base/machine_mem.h"
#include "os/os_alarm.h"
#include "os/os_thread.h"
#include "host/ovl.h"
#include "frontend/sim_frontend.h"
#include "core/calls_up.h"
#include "frontend/sim_audio.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"
#include "core/threads.h"
#include "base/options.h"

namespace {

// One span of machine memory and its kept contents, filled by Keep and read back by Restore. In a
// sparse range, a page missing from `pages` was all zero at the snapshot. A dense range leaves
// `pages` and `count` unset. `name` is only a pointer, so the text must live as long as the table.
struct MachineRange {
  const char *name;
  u8 *base;
  u64 size;
  bool sparse;
  u8 *kept;     // dense: a copy of all bytes; sparse: the kept pages
  u64 *pages;   // sparse: the index of each kept page, ascending
  u64 count;    // sparse: kept pages
};

// Four machine regions plus EXTRA_MAX simulator ranges make exactly RANGES_MAX, so raise both
// together. SPARSE_OVER is 1 MiB and DUMP_MAX 64 MiB.
enum { RANGES_MAX = 20, EXTRA_MAX = 16, SPARSE_OVER = 0x100000, DUMP_MAX = 0x4000000 };

} // namespace

static MachineRange sRanges[RANGES_MAX];
static int sNRanges;
static u64 sPage = 4096;
static int sResets;
static jmp_buf sResetJmp;
static FILE *sCheck;
static u32 sCheckEvery = 1;
static char sDumpAt[4096];
static char sDumpDir[1024];
// Starts at -1 in a type wider than the counter, so that no V-blank count, 0 included, looks
// already dumped.
static long long sLastDumped = -1;
static const char *sCheckPath;

// Ranges hold only a pointer to their name, so the generated names need storage that outlives
// Snapshot.
static char sExtraNames[EXTRA_MAX][8];

jmp_buf *PORT_ResetPoint(void) { return &sResetJmp; }
int PORT_MachineResets(void) { return sResets; }

static u32 VBlankCount(void) { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }

// Range page i: the i-th page-sized span from the base rounded down,
// clipped to the range.
static u64 PageCount(const MachineRange &r) {
  // With 4,096-byte pages, base 0x1800 and size 0x1000, lo is 0x1000 and hi 0x3000: two pages,
  // though the size is that of one. The masks need a power-of-two page size.
  uintptr_t lo = (uintptr_t)r.base & ~(uintptr_t)(sPage - 1);
  uintptr_t hi = ((uintptr_t)r.base + r.size + sPage - 1) & ~(uintptr_t)(sPage - 1);
  return (hi - lo) / sPage;
}

// In the same example page 0 is clipped to 0x1800-0x2000 and page 1 to 0x2000-0x2800. An empty
// range with an unaligned base still counts one page, of length 0, which is why callers test the
// length.
static void PageSpan(const MachineRange &r, u64 i, u8 **begin, u64 *len) {
  uintptr_t lo = ((uintptr_t)r.base & ~(uintptr_t)(sPage - 1)) + i * sPage;
  uintptr_t hi = lo + sPage;
  uintptr_t b = lo < (uintptr_t)r.base ? (uintptr_t)r.base : lo;
  uintptr_t e = hi > (uintptr_t)r.base + r.size ? (uintptr_t)r.base + r.size : hi;
  *begin = (u8 *)b;
  *len = e > b ? e - b : 0;
}

static bool AllZero(const u8 *p, u64 n) {
  // The word goes through memcpy because a clipped page can start at an unaligned address.
  for (; n >= 8; p += 8, n -= 8) {
    u64 w;
    std::memcpy(&w, p, 8);
    if (w) return false;
  }
  for (; n; n--)
    if (*p++) return false;
  return true;
}

void AddRange(const char *name, u8 *begin, u8 *end, bool sparse) {
  // A range left out would never be restored while resets said "done".
  if (sNRanges >= RANGES_MAX) {
    std::fprintf(stderr, "machine: no room to keep %s (%d ranges at most): resets can't restore it\n", name,
                 (int)RANGES_MAX);
    std::exit(1);
  }
  MachineRange &r = sRanges[sNRanges++];
  r.name = name;
  r.base = begin;
  // An end at or before the begin gives an empty range instead of a huge wrapped size.
  r.size = end > begin ? (u64)(end - begin) : 0;
  r.sparse = sparse && r.size > SPARSE_OVER;
}

// Whole-range copies read and write blocks the heaps closed when they freed them.
static void Keep(MachineRange &r) {
  if (!r.sparse) {
    // An empty range still gets one byte, so a null `kept` after this can only mean that memory
    // ran out.
    r.kept = (u8 *)std::malloc(r.size ? r.size : 1);
    if (!r.kept) {
      std::fprintf(stderr, "machine: no memory to keep %s (%llu bytes): resets can't restore it\n", r.name,
                   (unsigned long long)r.size);
      std::exit(1);
    }
    QzOpen(r.base, r.base + r.size);
    std::memcpy(r.kept, r.base, r.size);
    return;
  }
  u64 n = PageCount(r), cap = 0;
  for (u64 i = 0; i < n; i++) {
    u8 *p;
    u64 len;
    PageSpan(r, i, &p, &len);
    // Opened before the zero test, because that test already reads the page.
    QzOpen(p, p + len);
    if (!len || AllZero(p, len)) continue;
    if (r.count == cap) {
      // Room grows 64, 128, 256 pages and so on. Both arrays grow together, since entry k of
      // `pages` describes slot k of `kept`.
      cap = cap ? cap * 2 : 64;
      u8 *k = (u8 *)std::realloc(r.kept, cap * sPage);
      u64 *pg = (u64 *)std::realloc(r.pages, cap * sizeof(u64));
      if (!k || !pg) {
        std::fprintf(stderr, "machine: no memory to keep %s: resets can't restore it\n", r.name);
        std::exit(1);
      }
      r.kept = k;
      r.pages = pg;
    }
    // Each kept page takes a full page-sized slot even when clipped, so that Restore finds slot k
    // at k * sPage. Indexes are appended in ascending order, which Restore's single pass depends
    // on.
    std::memcpy(r.kept + r.count * sPage, p, len);
    r.pages[r.count++] = i;
  }
}

void Snapshot(void) {
  SIM_OsMarkSnapshot();
  // The page size has to be settled before the first Keep: stored page indexes mean something only
  // with the same size at restore and hash time.
  long ps = sysconf(_SC_PAGESIZE);
  if (ps > 0) sPage = (u64)ps;
  for (int i = 0; i < 4; i++) {
    QzRegion g = QzMachineRegion(i);
    // Of the four regions only number 1 asks for sparse keeping, and it gets it only if it is
    // large enough.
    AddRange(g.name, g.begin, g.end, i == 1);
  }
  void *bases[EXTRA_MAX];
  size_t sizes[EXTRA_MAX];
  int extra = PORT_MachineExtra(bases, sizes, EXTRA_MAX);
  // The returned count may exceed the arrays' room; going on would leave ranges that no reset puts
  // back.
  if (extra > EXTRA_MAX) {
    std::fprintf(stderr, "machine: %d simulator ranges, %d kept at most: resets can't restore the rest\n", extra,
                 (int)EXTRA_MAX);
    std::exit(1);
  }
  for (int i = 0; i < extra && i < EXTRA_MAX; i++) {
    std::snprintf(sExtraNames[i], sizeof sExtraNames[i], "sim%d", i);
    AddRange(sExtraNames[i], (u8 *)bases[i], (u8 *)bases[i] + sizes[i], true);
  }
  size_t data = 0, zero = 0, kept = 0;
  for (int i = 0; i < sNRanges; i++) {
    MachineRange &r = sRanges[i];
    Keep(r);
    kept += r.sparse ? r.count * sPage : r.size;
    std::printf("machine: range %s at %p, %zu bytes\n", r.name, (void *)r.base, (size_t)r.size);
  }
  // Only the four named regions enter these two sums. The simulator ranges show up in the kept
  // total alone.
  for (int i = 0; i < sNRanges; i++) {
    const char *n = sRanges[i].name;
    if (std::strcmp(n, "machbss") == 0) zero += sRanges[i].size;
    else if (!std::strcmp(n, "machdata") || !std::strcmp(n, "ovldata") || !std::strcmp(n, "ovlbss"))
      data += sRanges[i].size;
  }
  std::printf("machine: %d ranges, %zu KB data + %zu KB zero-fill, %zu KB kept\n", sNRanges, data / 1024,
              zero / 1024, kept / 1024);
  std::fflush(stdout);
}

// Takes the bytes as they stand at `p` now. The span must lie wholly inside one dense range that
// already has its copy; otherwise, as before the snapshot, the call does nothing.
void PORT_MachineKeep(const void *p, size_t length) {
  const u8 *b = (const u8 *)p;
  for (int i = 0; i < sNRanges; i++) {
    MachineRange &r = sRanges[i];
    if (r.sparse || !r.kept) continue;
    if (b >= r.base && b + length <= r.base + r.size) {
      QzOpen(b, b + length);
      std::memcpy(r.kept + (b - r.base), b, length);
      return;
    }
  }
}

// Host threads that outlive a reset (the hang watch, the restart press, the
// save-first waiter) read the V-blank count meanwhile: that word is
// restored whole, atomically, and the rest around it.
static void CopyBack(u8 *dst, const u8 *src, u64 len) {
  u8 *word = s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT;
  // A span that doesn't hold the whole counter word needs no special care.
  if (word < dst || word + sizeof(u32) > dst + len) {
    std::memcpy(dst, src, len);
    return;
  }
  // With the counter 60 bytes into a 4,096-byte span, `before` is 60 and `after` 64: 60 bytes are
  // copied, the word is stored in one piece, then the last 4,032 bytes follow.
  u64 before = (u64)(word - dst), after = before + sizeof(u32);
  std::memcpy(dst, src, before);
  u32 v;
  std::memcpy(&v, src + before, sizeof v);
  __atomic_store_n((u32 *)word, v, __ATOMIC_RELEASE);
  std::memcpy(word + sizeof(u32), src + after, len - after);
}

static void Restore(MachineRange &r) {
  QzOpen(r.base, r.base + r.size);
  if (!r.sparse) {
    if (r.kept) CopyBack(r.base, r.kept, r.size);
    return;
  }
  u64 n = PageCount(r), next = 0;
  for (u64 i = 0; i < n; i++) {
    u8 *p;
    u64 len;
    PageSpan(r, i, &p, &len);
    if (!len) continue;
    // Walks the pages and the kept list side by side. With kept pages 0 and 5, page 0 comes from
    // slot 0, pages 1 to 4 are cleared and page 5 comes from slot 1.
    if (next < r.count && r.pages[next] == i) {
      CopyBack(p, r.kept + next * sPage, len);
      next++;
    } else {
      // Not kept means it was zero at the snapshot, so whatever the game wrote since is cleared.
      std::memset(p, 0, len);
    }
  }
}

// The park's quiescing step: the processor link, the SDK's own threads,
// then every live host timer (a timer must not fire on restored memory).
static void Quiesce(void) {
  SIM_PxiQuiesce();
  SIM_OsStopThreads();
  SIM_OsStopAlarms();
}

void PORT_MachineReset(void) {
  std::printf("machine: reset %d: parking the game's threads\n", sResets + 1);
  std::fflush(stdout);
  PORT_ThreadsPark(Quiesce);
  // Jumps only once the threads are parked. The setjmp on this buffer returns again with 1, so the
  // function that called it must still be running.
  std::longjmp(sResetJmp, 1);
}

// Process figures from /proc/self.
static double StatusMb(const char *key) {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double mb = 0;
  size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) {
      // The kernel gives these lines in kB, and atof stops at the unit: "VmRSS: 20480 kB" yields
      // 20.0. A missing key leaves 0.
      mb = std::atof(line + n) / 1024.0;
      break;
    }
  std::fclose(f);
  return mb;
}

static int StatusInt(const char *key) {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  int v = 0;
  size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) {
      v = std::atoi(line + n);
      break;
    }
  std::fclose(f);
  return v;
}

static int OpenDescriptors(void) {
  DIR *d = opendir("/proc/self/fd");
  if (!d) return 0;
  int n = 0;
  while (struct dirent *e = readdir(d))
    if (e->d_name[0] != '.') n++;
  closedir(d);
  return n > 0 ? n - 1 : 0; // the listing's own descriptor
}

// Order matters: sound is locked out and game files are closed before memory is overwritten, and
// the modules that reset after the unlock then work on restored memory.
void ResetMachine(void) {
  size_t zeroKb = 0;
  for (int i = 0; i < sNRanges; i++)
    if (sRanges[i].sparse) zeroKb += PageCount(sRanges[i]) * sPage / 1024;
  std::printf("machine: %zu KB of the machine's zero-fill memory in use\n", zeroKb);
  u64 t0 = SDL_GetPerformanceCounter();
  SIM_Audio_Lock();  // no device callback runs the driver over a half-restored machine
  PORT_SoundLock();
  int closed = FS_PortCloseAll();
  WIN_G2dResetUnpacked();
  PORT_QvsReset();
  PORT_HeapCheckReset();
  for (int i = 0; i < sNRanges; i++) Restore(sRanges[i]);
  // Done under both locks, so that whoever takes them next never meets restored memory with the
  // old sound state.
  PORT_SoundReset();
  PORT_SoundUnlock();
  SIM_Audio_Unlock();
  PORT_ThreadsReset();
  PortOvl_Reset();
  PORT_BenchReset();
  PORT_KeysReset();
  PORT_ResetFrontend();
  // Counted before the report, so that its number matches the one PORT_MachineReset announced.
  // Later check lines and dump names carry it too.
  sResets++;
  double ms = (double)(SDL_GetPerformanceCounter() - t0) * 1000.0 / (double)SDL_GetPerformanceFrequency();
  struct mallinfo2 mi = mallinfo2();
  double heapMb = (double)(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);  // large blocks are mapped apart
  std::printf("machine: reset %d done in %.2f ms (%d game files closed, %d descriptors open; process: %.1f MB "
              "resident, %d threads, %.1f MB heap)\n",
              sResets, ms, closed, OpenDescriptors(), StatusMb("VmRSS:"), StatusInt("Threads:"), heapMb);
  std::fflush(stdout);
}

// Folds in eight bytes per step and the tail byte by byte, so the result differs from plain
// bytewise FNV-1a. An unknown index gives 0.
u64 PORT_MachineRangeHash(int i) {
  if (i < 0 || i >= sNRanges) return 0;
  const MachineRange &r = sRanges[i];
  QzOpen(r.base, r.base + r.size);
  u64 h = 0xCBF29CE484222325ull;
  auto words = [&h](const u8 *p, u64 n) {
    for (; n >= 8; p += 8, n -= 8) {
      u64 w;
      std::memcpy(&w, p, 8);
      h ^= w;
      h *= 0x100000001B3ull;
    }
    for (; n; n--) {
      h ^= *p++;
      h *= 0x100000001B3ull;
    }
  };
  if (!r.sparse) {
    words(r.base, r.size);
    return h;
  }
  u64 n = PageCount(r);
  for (u64 k = 0; k < n; k++) {
    u8 *p;
    u64 len;
    PageSpan(r, k, &p, &len);
    // Zero pages are skipped, as in Keep, and the page index is mixed in, so that the same bytes
    // on another page change the hash. An all-zero sparse range hashes to the starting value.
    if (!len || AllZero(p, len)) continue;
    h ^= k;
    h *= 0x100000001B3ull;
    words(p, len);
  }
  return h;
}

void MachineCheckEnv(void) {
  const char *c = QzOptionText("QZPORT_MACHINE_CHECK");
  sCheckPath = c && *c ? c : nullptr;
}

void MachineCheckOpen(void) {
  if (!sCheckPath) return;
  sCheck = std::fopen(sCheckPath, "w");
  // Line buffering gets each finished line to the file even if the process later dies abruptly.
  if (sCheck) setvbuf(sCheck, nullptr, _IOLBF, 0);
  else std::printf("machine: can't write the check file %s: no check lines\n", sCheckPath);
  const char *dump = QzOptionText("QZPORT_MACHINE_DUMP");
  const char *slash = std::strrchr(sCheckPath, '/');
  // Dumps go to the check file's directory: "/tmp/run/check.txt" gives "/tmp/run". Without a slash
  // in that path there are no dumps. The strict length tests leave room for the terminators.
  if (dump && *dump && slash && (size_t)(slash - sCheckPath) < sizeof sDumpDir &&
      std::strlen(dump) < sizeof sDumpAt) {
    std::memcpy(sDumpDir, sCheckPath, slash - sCheckPath);
    sDumpDir[slash - sCheckPath] = 0;
    std::strcpy(sDumpAt, dump);
  }
  // The lower bound of 1 keeps the modulo in PORT_MachineFrame from dividing by zero.
  sCheckEvery = (u32)QzOptionInt("QZPORT_MACHINE_CHECK_EVERY", sCheckEvery, 1, UINT32_MAX);
}

static void DumpRanges(u32 vblank) {
  for (int i = 0; i < sNRanges; i++) {
    const MachineRange &r = sRanges[i];
    if (r.size > DUMP_MAX) continue;
    char path[1200], tmp[1210];
    std::snprintf(path, sizeof path, "%s/dump%d_%u_%s.bin", sDumpDir, sResets, vblank, r.name);
    // Written under a temporary name and renamed when complete, so a file with the final name is
    // never half written.
    std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
    FILE *f = std::fopen(tmp, "wb");
    if (!f) continue;
    bool ok = std::fwrite(r.base, 1, r.size, f) == r.size;
    // fclose comes first in the expression, so the file is closed even after a short write, and a
    // failed final flush counts as an error.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp, path) != 0) std::remove(tmp);
  }
}

void PORT_MachineFrame(void) {
  u32 vb = VBlankCount();
  // Guards against dumping twice when several frames see the same V-blank count.
  if (sDumpAt[0] && sLastDumped != (long long)vb) {
    for (const char *p = sDumpAt; *p;) {
      char *end;
      unsigned long n = std::strtoul(p, &end, 10);
      // An entry without digits parses as 0; the `end` test keeps it from matching V-blank 0. For
      // "60,600" at count 600, the first entry fails and the scan resumes after the comma.
      if (end != p && n == vb) {
        DumpRanges(vb);
        sLastDumped = vb;
        break;
      }
      const char *comma = std::strchr(p, ',');
      if (!comma) break;
      p = comma + 1;
    }
  }
  if (sCheck && vb % sCheckEvery == 0) {
    std::fprintf(sCheck, "%d %u", sResets, vb);
    for (int i = 0; i < sNRanges; i++)
      std::fprintf(sCheck, " %s:%016llx", sRanges[i].name, (unsigned long long)PORT_MachineRangeHash(i));
    std::fprintf(sCheck, "\n");
  }
}
