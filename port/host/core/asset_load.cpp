// The engine table registry and the ROM fill driver: registered tables are
// filled from their rows in the user's ROM image (converting the console's
// field layout to the host's), the "QZFL" copies are made, and both are
// verified by hash before the edition runs.
#include "host/asset.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/asset_fill.h"
#include "hw/asset_rom.h"
#include "core/machine.h"
#include "host/ovl.h"
#include "base/options.h"

// A program built without ROM data has no row sets; the generated source
// gives the real list.
extern const QzAssetGame qzasset_games[] __attribute__((weak)) = {{nullptr, nullptr, 0, 0}};

namespace {

struct PORT_Asset {
  const char *code;
  const char *name;
  void *destination;
  u32 size;
  const char *layout;
};

enum { REG_MAX = 0x4000, ROM_SLOTS = 8, ROM_PATH = PORT_ROM_PATH_MAX, LOADED_MAX = 8, FIELDS_MAX = 256 };

} // namespace

static PORT_Asset sReg[REG_MAX];
static int sNReg;
static u32 sRomFor[ROM_SLOTS];
static u32 sRomTooLong[ROM_SLOTS];  // codes whose last ROM path didn't fit
static char sRomPath[ROM_SLOTS][ROM_PATH];
static u32 sLoaded[LOADED_MAX];
static u32 sRowsFor;
static const QzAssetGame *sGames = qzasset_games;

// QZPORT_ASSET_LOG and QZPORT_ASSET_DUMP, read once at first use.
static int sSwitchesRead;
static int sLog;
static const char *sDump;

static int On(const char *v) { return v && *v && strcmp(v, "0") != 0; }

static void ReadSwitches(void) {
  if (sSwitchesRead) return;
  sSwitchesRead = 1;
  sLog = On(QzOptionText("QZPORT_ASSET_LOG"));
  const char *d = QzOptionText("QZPORT_ASSET_DUMP");
  sDump = On(d) ? d : nullptr;
}

// A game code as a number: its first four characters, zero-padded.
static u32 Code4(const char *code) {
  u8 c[4] = {};
  for (int i = 0; i < 4 && code[i]; i++) c[i] = (u8)code[i];
  return (u32)c[0] | (u32)c[1] << 8 | (u32)c[2] << 16 | (u32)c[3] << 24;
}

// Whether standard output and standard error are one file (a terminal, or
// one log): the line then goes out once.
static bool OneOutput() {
  struct stat out, err;
  return fstat(1, &out) == 0 && fstat(2, &err) == 0 && out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

void Fail(const char *message) {
  fprintf(stderr, "qzport: %s\n", message);
  if (!OneOutput()) fprintf(stdout, "qzport: %s\n", message);
  fflush(stdout);
  exit(1);
}

[[noreturn]] __attribute__((format(printf, 1, 2))) static void Failf(const char *fmt, ...) {
  char m[4096];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(m, sizeof m, fmt, ap);
  va_end(ap);
  Fail(m);
}

void PORT_AssetAdd(const char *code, const char *name, void *destination, u32 size, const char *layout) {
  if (sNReg >= REG_MAX) {
    sNReg = REG_MAX + 1;
    return;
  }
  sReg[sNReg++] = {code, name, destination, size, layout};
}

// Marks or clears `c` in the too-long list.
static void NoteTooLong(u32 c, bool tooLong) {
  for (u32 &slot : sRomTooLong) {
    if (slot == c && !tooLong) slot = 0;
    if (slot == c && tooLong) return;
  }
  if (!tooLong) return;
  for (u32 &slot : sRomTooLong) {
    if (slot == 0) {
      slot = c;
      return;
    }
  }
}

void PORT_AssetSetRom(const char *code, const char *path) {
  if (!code || !path) return;
  u32 c = Code4(code);
  // A path that does not fit is not kept: cut short, it would name another file.
  const size_t n = strlen(path);
  NoteTooLong(c, n >= ROM_PATH);
  if (n >= ROM_PATH) {
    fprintf(stderr, "qzport: the ROM of %.4s: path too long (%zu characters, %d at most)\n", code, n, ROM_PATH - 1);
    return;
  }
  for (int i = 0; i < ROM_SLOTS; i++) {
    if (sRomFor[i] == 0 || sRomFor[i] == c) {
      sRomFor[i] = c;
      memcpy(sRomPath[i], path, strlen(path) + 1);
      return;
    }
  }
}

int RomHasCode(const char *path, const char *code) {
  FILE *f = fopen(path, "rb");
  if (!f) return 0;
  u8 h[16];
  size_t n = fread(h, 1, sizeof h, f);
  fclose(f);
  if (n < sizeof h) return 0;
  u32 c = Code4(code);
  return memcmp(h + 12, &c, 4) == 0;
}

// Takes `path` when its header carries the code and it fits `out`.
static int Take(const char *path, const char *code, char *out, size_t size) {
  size_t n = strlen(path);
  if (n >= size || !RomHasCode(path, code)) return 0;
  memcpy(out, path, n + 1);
  return 1;
}

static int HasSuffix(const char *name, const char *suffix) {
  size_t n = strlen(name), s = strlen(suffix);
  return n >= s && strcmp(name + n - s, suffix) == 0;
}

int PORT_AssetRomPathTooLong(const char *code) {
  const u32 c = Code4(code);
  for (u32 slot : sRomTooLong)
    if (slot == c) return 1;
  const char *env = QzOptionText("QZPORT_ROM");
  return env && strlen(env) >= ROM_PATH;
}

int FindRom(const char *code, char *out, size_t size) {
  u32 c = Code4(code);
  for (int i = 0; i < ROM_SLOTS; i++)
    if (sRomFor[i] == c && Take(sRomPath[i], code, out, size)) return 1;
  const char *env = QzOptionText("QZPORT_ROM");
  if (env && *env && Take(env, code, out, size)) return 1;
  DIR *d = opendir(".");
  if (!d) return 0;
  int found = 0;
  while (!found) {
    dirent *e = readdir(d);
    if (!e) break;
    const char *n = e->d_name;
    if (strlen(n) > 4 && (HasSuffix(n, ".vhx") || HasSuffix(n, ".VHX"))) found = Take(n, code, out, size);
  }
  closedir(d);
  return found;
}

// The layout of one element on both sides: runs of bytes copied as they are
// (adjacent fields merged), and the strides.
namespace {
struct Run {
  u32 console, host, length;
};
struct Layout {
  Run runs[FIELDS_MAX];
  int nruns;
  u32 consoleStride, hostStride;
  bool whole;  // same on both sides: copied whole
};
struct FieldType {
  const char *name;
  u8 console, host;
  bool pointer;
};
} // namespace

static const FieldType kTypes[] = {
    {"u8", 1, 1, false},   {"s8", 1, 1, false},   {"u16", 2, 2, false},  {"s16", 2, 2, false},
    {"fx16", 2, 2, false}, {"u32", 4, 4, false},  {"s32", 4, 4, false},  {"fx32", 4, 4, false},
    {"w32", 4, 8, false},  {"n8", 4, 1, false},   {"ptr", 4, 8, true},   {"ref", 4, 8, true},
};

static int ParseLayout(const char *s, Layout *out) {
  const FieldType *fields[FIELDS_MAX];
  int n = 0;
  for (;;) {
    size_t len = strcspn(s, "[*,");
    const FieldType *type = nullptr;
    for (const FieldType &t : kTypes)
      if (strlen(t.name) == len && strncmp(t.name, s, len) == 0) type = &t;
    if (!type) return 0;
    s += len;
    if (*s == '[') {
      const char *close = strchr(s, ']');
      if (!close) return 0;
      s = close + 1;
    }
    long repeat = 1;
    if (*s == '*') {
      s++;
      if (*s < '0' || *s > '9') return 0;
      repeat = 0;
      while (*s >= '0' && *s <= '9') {
        repeat = repeat * 10 + (*s++ - '0');
        if (repeat > FIELDS_MAX) return 0;
      }
      if (repeat == 0) return 0;
    }
    if (n + repeat > FIELDS_MAX) return 0;
    for (long i = 0; i < repeat; i++) fields[n++] = type;
    if (*s == '\0') break;
    if (*s != ',') return 0;
    s++;
  }

  u32 c = 0, h = 0, cmax = 1, hmax = 1;
  bool whole = true;
  out->nruns = 0;
  for (int i = 0; i < n; i++) {
    const FieldType *t = fields[i];
    c = (c + t->console - 1) / t->console * t->console;
    h = (h + t->host - 1) / t->host * t->host;
    if (t->console != t->host || t->pointer) whole = false;
    if (!t->pointer) {
      u32 len = t->console < t->host ? t->console : t->host;
      Run *last = out->nruns ? &out->runs[out->nruns - 1] : nullptr;
      if (last && last->console + last->length == c && last->host + last->length == h)
        last->length += len;
      else
        out->runs[out->nruns++] = {c, h, len};
    }
    c += t->console;
    h += t->host;
    if (t->console > cmax) cmax = t->console;
    if (t->host > hmax) hmax = t->host;
  }
  out->consoleStride = (c + cmax - 1) / cmax * cmax;
  out->hostStride = (h + hmax - 1) / hmax * hmax;
  out->whole = whole;
  return 1;
}

// Converts one table from the console's layout to the host's; 0 when the
// layout is bad or does not fit the bytes and the host table.
static int Fill(u8 *dest, u32 destSize, const u8 *src, u32 count, const char *layout) {
  Layout l;
  if (!ParseLayout(layout, &l) || count % l.consoleStride != 0) return 0;
  u32 elements = count / l.consoleStride;
  if (l.whole) {
    if (destSize < count) return 0;
    memcpy(dest, src, count);
    return 1;
  }
  if ((u64)elements * l.hostStride != destSize) return 0;
  for (u32 e = 0; e < elements; e++) {
    const u8 *s = src + (size_t)e * l.consoleStride;
    u8 *d = dest + (size_t)e * l.hostStride;
    for (int i = 0; i < l.nruns; i++) memcpy(d + l.runs[i].host, s + l.runs[i].console, l.runs[i].length);
  }
  return 1;
}

// FNV-1a 64 over every row's bytes (rows of the second processor's program
// left out); 0 with a message when a row is not inside its module.
static int RowsHash(QzRomReader *r, const QzAssetGame *g, const char *path, u64 *hash, char *msg, size_t size) {
  u64 h = QZ_FNV_BASIS;
  for (i32 i = 0; i < g->count; i++) {
    const QzAssetRow &row = g->rows[i];
    if (row.module == -2) continue;
    u32 addr = 0, msize = 0;
    const u8 *m = Module(r, row.module, &addr, &msize);
    if (!m || row.start < addr || row.end < row.start || (u64)row.end > (u64)addr + msize) {
      snprintf(msg, size, "asset %s: %s has no module %d bytes %08x-%08x (a ROM of another revision?)", row.name,
               path, row.module, row.start, row.end);
      return 0;
    }
    h = QzFnv1a(h, m + (row.start - addr), row.end - row.start);
  }
  *hash = h;
  return 1;
}

static double Milliseconds(const timespec &a, const timespec &b) {
  return (double)(b.tv_sec - a.tv_sec) * 1e3 + (double)(b.tv_nsec - a.tv_nsec) / 1e6;
}

static void Dump(const char *code, const PORT_Asset &a, const char *layout) {
  FILE *f = fopen(sDump, "a");
  if (!f) return;
  fprintf(f, "%.4s %s %s ", code, a.name, layout);
  const u8 *p = (const u8 *)a.destination;
  for (u32 i = 0; i < a.size; i++) fprintf(f, "%02x", p[i]);
  fputc('\n', f);
  fclose(f);
}

int PORT_AssetsCanLoad(const char *code, char *why, size_t size) {
  if (why && size) why[0] = 0;
  if (!code) return 1;
  const u32 c = Code4(code);
  int first = -1;
  for (int i = 0; i < sNReg && first < 0; i++)
    if (Code4(sReg[i].code) == c) first = i;
  const int record = FillHasGame(code);
  if (FillGameCount() > 0 && !record) {
    if (why) std::snprintf(why, size, "this build's game data was filled from other games' ROMs only, not this one's");
    return 0;
  }
  if (first < 0 && !record) return 1;
  const QzAssetGame *rows = nullptr;
  for (const QzAssetGame *g = sGames; g->code && !rows; g++)
    if (Code4(g->code) == c) rows = g;
  if (first >= 0 && !rows) {
    if (why)
      std::snprintf(why, size, "this build was made without its ROM, so it carries none of its game data (see the "
                               "README's ROM section)");
    return 0;
  }
  return 1;
}

int PORT_AssetsLoad(const char *code) {
  ReadSwitches();
  if (!code) return 0;
  if (sNReg > REG_MAX) Fail("asset_load: more tables than REG_MAX");

  u32 c = Code4(code);
  bool before = false;
  for (u32 l : sLoaded)
    if (l == c) before = true;
  int first = -1;
  for (int i = 0; i < sNReg && first < 0; i++)
    if (Code4(sReg[i].code) == c) first = i;

  if (before && (first < 0 || sRowsFor == c)) return 1;
  int record = FillHasGame(code);
  if (FillGameCount() > 0 && !record)
    Failf("this build's game data was filled from other games' ROMs only, not %.4s's: it can't play this game "
          "(build it with every built game's ROM, or with none)",
          code);
  if (first < 0 && !record) return 0;

  const QzAssetGame *rows = nullptr;
  for (const QzAssetGame *g = sGames; g->code && !rows; g++)
    if (Code4(g->code) == c) rows = g;
  if (first >= 0 && !rows) Failf("asset_load: no rows for game %.4s", code);

  timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  char path[ROM_PATH];
  if (!FindRom(code, path, sizeof path)) {
    if (PORT_AssetRomPathTooLong(code))
      Failf("the game's data is read from its ROM at start, and the path of %.4s's ROM is too long (%d characters "
            "at most): path too long",
            code, ROM_PATH - 1);
    Failf("the game's data is read from its ROM at start, and no ROM with the game code %.4s was found (the "
          "launcher's copy, QZPORT_ROM or a .vhx in the working directory)",
          code);
  }
  static QzRomReader reader;  // large; one load at a time
  memset(&reader, 0, sizeof reader);
  if (!QzRom_Open(&reader, path)) Failf("%s: can't read its header", path);

  char msg[2048];
  u64 imageBytes = 0;
  u32 imageCopies = 0;
  if (!before) {
    if (!FillImage(&reader, code, &imageBytes, &imageCopies, msg, sizeof msg)) Failf("%s: %s", path, msg);
    if (rows) {
      u64 h = 0;
      if (!RowsHash(&reader, rows, path, &h, msg, sizeof msg)) Fail(msg);
      if (h != rows->hash)
        Failf("%s: the ROM's data is not the data this build was made for (its %.4s rows' bytes hash to %016llx, "
              "not %016llx: a ROM of another revision?)",
              path, code, (unsigned long long)h, (unsigned long long)rows->hash);
    }
  }

  int tables = 0;
  u64 tableBytes = 0;
  if (first >= 0) {
    std::unordered_map<std::string_view, const QzAssetRow *> byName;
    byName.reserve((size_t)rows->count);
    for (i32 i = 0; i < rows->count; i++) byName.emplace(rows->rows[i].name, &rows->rows[i]);
    // One row fills one table: a name registered twice would fill two
    // programs' copies of one table from one row and hide a stale one.
    std::unordered_map<std::string_view, int> seen;
    seen.reserve((size_t)rows->count);
    for (int i = first; i < sNReg; i++) {
      const PORT_Asset &a = sReg[i];
      if (Code4(a.code) != c) continue;
      if (!seen.emplace(a.name, i).second) Failf("asset %s: registered twice for %.4s", a.name, code);
      auto it = byName.find(a.name);
      if (it == byName.end()) Failf("asset %s: not in %.4s's rows", a.name, code);
      const QzAssetRow &row = *it->second;
      u32 addr = 0, msize = 0;
      const u8 *m = Module(&reader, row.module, &addr, &msize);
      const char *layout = a.layout ? a.layout : row.layout;
      if (!m || !layout || row.start < addr || (u64)row.end > (u64)addr + msize || row.end < row.start ||
          !Fill((u8 *)a.destination, a.size, m + (row.start - addr), row.end - row.start, layout))
        Failf("asset %s: %s has no module %d bytes %08x-%08x of the table's %lu (a ROM of another revision?)",
              a.name, path, row.module, row.start, row.end, (unsigned long)a.size);
      PortOvl_Keep(a.destination, a.size);
      PORT_MachineKeep(a.destination, a.size);
      if (sLog)
        printf("asset: %s module %d %08x-%08x -> %p (%lu bytes)\n", a.name, row.module, row.start, row.end,
               a.destination, (unsigned long)a.size);
      if (sDump) Dump(code, a, layout);
      tables++;
      tableBytes += a.size;
    }
  }
  QzRom_Close(&reader);

  if (!before) {
    for (u32 &l : sLoaded)
      if (l == 0) {
        l = c;
        break;
      }
  }
  if (tables > 0) sRowsFor = c;
  clock_gettime(CLOCK_MONOTONIC, &t1);
  printf("assets: %.4s: %d tables, %lu bytes, the image's data %lu bytes in %u copies, from %s in %.1f ms%s\n", code,
         tables, (unsigned long)tableBytes, (unsigned long)imageBytes, imageCopies, path, Milliseconds(t0, t1),
         before ? " (the rows again: another game's filled them since)" : "");
  fflush(stdout);
  return 1;
}

void PORT_AssetTestReset(const QzAssetGame *games, const u8 *table, size_t tableSize) {
  sGames = games ? games : qzasset_games;
  FillTestReset(table, tableSize);
  sNReg = 0;
  memset(sRomFor, 0, sizeof sRomFor);
  memset(sRomTooLong, 0, sizeof sRomTooLong);
  memset(sLoaded, 0, sizeof sLoaded);
  sRowsFor = 0;
  sSwitchesRead = 0;
}

void *PORT_AssetTestFind(const char *code, const char *name, u32 *size) {
  if (!code || !name) return nullptr;
  u32 c = Code4(code);
  for (int i = 0; i < sNReg && i < REG_MAX; i++) {
    if (Code4(sReg[i].code) != c || strcmp(sReg[i].name, name) != 0) continue;
    if (size) *size = sReg[i].size;
    return sReg[i].destination;
  }
  return nullptr;
}
