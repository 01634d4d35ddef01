// Overlays and the "QZOV" table.
#include "host/ovl.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "fs/fs_archive.h"
#include "core/calls_up.h"
#include "host/speed.h"
#include "base/machine_mem.h"
#include "os/os_tick.h"
#include "host/qzgame.h"
#include "base/options.h"

// The static initialisers' table holds every engine's with room to spare:
// engine F registers 28 (its watch's 25 applications, the battle, the capsule
// editor and the competitions), the other engines none.
enum : int { GAME_SLOTS = 8, SINIT_MAX = 128, ROM_OVL_TABLE = 80, ROM_HEAD = 88 };

namespace {
// One edition's table, built on first use and kept for the rest of the run. A null `row` marks a
// free slot, and slots fill from the front. `snapshot` holds the .data bytes that FS_LoadOverlay
// copies back.
struct Built {
  const qzgame *row;
  const QzovHeader *table;  // null: the row's table did not validate
  u8 *snapshot;
};
// `address` is what ties an initialiser to its overlay: PortOvl_Owner looks up whose data or bss
// holds it.
struct Sinit {
  void (*fn)(void);
  const void *address;
};
} // namespace

static const QzovHeader *sMachoTab;
static u8 *sMachoData, *sMachoBss;
// The active table. The data and bss bases and sSnapshot belong to it, so PortOvl_SetGame changes
// them together; row offsets are meaningless against another edition's bases.
static const QzovHeader *sTable;
static u8 *sSnapshot;
static const QzovHeader *sScriptTable;
static u8 *sScriptSnapshot;
static Built sGames[GAME_SLOTS];
// Indexed by overlay id, which is why a table may not hold more than QZOV_MAX overlays.
static bool sLoaded[QZOV_MAX];
static int sBattleIdle, sEncounter;
static Sinit sSinit[SINIT_MAX];
static int sSinitN;
static bool sLog, sPoison, sCheck;
static bool sInited;

// The rows lie directly behind the header, as BuildTable allocates them.
static const QzovRow *Rows(const QzovHeader *t) { return (const QzovRow *)(t + 1); }

// Unset, empty and "0" mean off; any other text, even "no", means on.
static bool Switch(const char *name) {
  const char *v = QzOptionText(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

static void Say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void Say(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
  std::fflush(stderr);
}

// A table of the host too small for what the program registers: the start
// stops rather than run without the rest.
[[noreturn]] static void Full(const char *table, int holds) {
  Say("ovl: the %s is full (%d): the start stops\n", table, holds);
  std::exit(1);
}

static u32 Frame(void) { return OS_GetVBlankCount(); }
static u32 Ms(void) { return (u32)SDL_GetTicks64(); }

// Validates a table and takes its pristine data; null when it can't serve.
static const QzovHeader *PortOvl_Load(const QzovHeader *t, const u8 *dataBase, u8 **snapshot) {
  *snapshot = nullptr;
  const bool ours = std::memcmp(t->magic, "QZOV", 4) == 0 && t->version == QZOV_VERSION;
  // Too many overlays in a valid table stops the program, while an unrecognised table only loses
  // its service: the caller gets null.
  if (ours && t->count > QZOV_MAX) Full("table of overlays", QZOV_MAX);
  if (!ours) {
    u32 magic;
    std::memcpy(&magic, t->magic, 4);
    Say("ovl: .ovltab is not tools/port_overlays's (magic %08x version %u count %u): no resets\n", magic, t->version,
        t->count);
    return nullptr;
  }
  // A table without .data is still valid; its snapshot just stays null.
  if (t->dataSize) {
    *snapshot = (u8 *)std::malloc(t->dataSize);
    if (!*snapshot) {
      Say("ovl: no memory for the %u-byte .data snapshot: no resets\n", t->dataSize);
      return nullptr;
    }
    // This copy is whatever the data holds at this moment, so it must be taken before the
    // edition's code has changed any of it.
    std::memcpy(*snapshot, dataBase, t->dataSize);
  }
  if (sLog) Say("ovl: %u overlays, %u bytes of .data (snapshot), %u of .bss\n", t->count, t->dataSize, t->bssSize);
  return t;
}

void PortOvl_Init(void) {
  if (sInited) return;
  // Set before the work, because PortOvl_SetGame below calls back here while it is unset and the
  // two would recurse.
  sInited = true;
  // The switches are read first, since PortOvl_Load already consults sLog.
  sLog = Switch("QZPORT_OVL_LOG");
  sPoison = Switch("QZPORT_OVL_POISON");
  sCheck = Switch("QZPORT_OVL_CHECK");
  if (qzovl_builtin) sScriptTable = PortOvl_Load((const QzovHeader *)qzovl_builtin, __qz_ovldata_start, &sScriptSnapshot);
  PortOvl_SetGame(PORT_Game);
}

// The edition's table from its descriptor row.
static const QzovHeader *BuildTable(const qzgame *row, u8 **snapshot) {
  u32 count = *row->ovlCount;
  // An oversized count copies no rows but still goes into the header, so that PortOvl_Load stops
  // with its message before any row is touched.
  u32 rows = count <= QZOV_MAX ? count : 0;
  QzovHeader *t = (QzovHeader *)std::calloc(1, sizeof(QzovHeader) + rows * sizeof(QzovRow));
  if (!t) {
    Say("ovl: no memory for the overlay table: no resets\n");
    *snapshot = nullptr;
    return nullptr;
  }
  std::memcpy(t->magic, "QZOV", 4);
  t->version = QZOV_VERSION;
  t->count = count;
  if (rows) {
    u8 *const *d = row->ovlData, *const *b = row->ovlBss;
    // The address arrays have count + 1 entries, the last being the end. With starts at 0, 0x40
    // and an end at 0x100, row 0 gets offset 0 and length 0x40, row 1 offset 0x40 and length 0xC0,
    // and dataSize is 0x100.
    t->dataSize = (u32)(d[count] - d[0]);
    t->bssSize = (u32)(b[count] - b[0]);
    const u32(*src)[4] = row->ovlRows;
    u32(*rom)[4] = nullptr;
    // A zero second word in the first row sends the lookup to the ROM's own table. If memory or
    // the read fails, `src` stays on the descriptor's rows.
    if (src[0][1] == 0) {
      rom = (u32(*)[4])std::calloc(count, sizeof *rom);
      if (rom && PORT_AssetRomOverlays(row->code, rom, count)) src = rom;
    }
    QzovRow *r = (QzovRow *)(t + 1);
    for (u32 j = 0; j < count; j++) {
      r[j] = {src[j][0], src[j][1], src[j][2], src[j][3],
              (u32)(d[j] - d[0]), (u32)(d[j + 1] - d[j]), (u32)(b[j] - b[0]), (u32)(b[j + 1] - b[j])};
    }
    std::free(rom);
  }
  const QzovHeader *ok = PortOvl_Load(t, rows ? row->ovlData[0] : nullptr, snapshot);
  // On success the table stays allocated, owned by its slot in sGames.
  if (!ok) std::free(t);
  return ok;
}

// No row turns overlays off, a row without an overlay count uses the built-in script table, and
// any other row gets its own table, built once and reused when that edition returns.
void PortOvl_SetGame(const qzgame *row) {
  if (!sInited) PortOvl_Init();
  if (!row) {
    sTable = sMachoTab = nullptr;
    sSnapshot = nullptr;
  } else if (!row->ovlCount) {
    sMachoTab = sTable = sScriptTable;
    sMachoData = __qz_ovldata_start;
    sMachoBss = __qz_ovlbss_start;
    sSnapshot = sScriptSnapshot;
  } else {
    Built *slot = nullptr;
    for (Built &g : sGames)
      if (g.row == row || !g.row) {
        slot = &g;
        break;
      }
    if (!slot) Full("table of editions' overlay tables", GAME_SLOTS);
    if (!slot->row) {
      slot->table = BuildTable(row, &slot->snapshot);
      // Recorded even when the build failed, so a bad table is reported once and not rebuilt at
      // every switch.
      slot->row = row;
    }
    sMachoTab = sTable = slot->table;
    sMachoData = sTable ? row->ovlData[0] : nullptr;
    sMachoBss = sTable ? row->ovlBss[0] : nullptr;
    sSnapshot = slot->snapshot;
  }
  // Ids belong to a table; flags left from the previous edition would name the wrong overlays.
  std::memset(sLoaded, 0, sizeof sLoaded);
}

// Shared fill copies may land in another edition's overlay data: every
// built table's pristine copy is kept in step, not only the active one's.
void PortOvl_Keep(const void *p, size_t length) {
  const u8 *b = (const u8 *)p;
  auto keep = [&](const QzovHeader *t, const u8 *base, u8 *snapshot) {
    // The length test comes before the subtraction, which would otherwise wrap. With dataSize
    // 0x100 and length 0x20, the last offset accepted is 0xE0. A span only partly inside is
    // ignored.
    if (!t || !snapshot || b < base || length > t->dataSize || (size_t)(b - base) > t->dataSize - length) return;
    std::memcpy(snapshot + (b - base), b, length);
  };
  keep(sScriptTable, __qz_ovldata_start, sScriptSnapshot);
  for (const Built &g : sGames)
    if (g.row && g.table) keep(g.table, g.row->ovlData[0], g.snapshot);
}

// Touches only zero-initialised statics, so it works before PortOvl_Init has run. Registration
// order is also the order in which FS_StartOverlay calls the functions.
void PortOvl_RegisterSinit(void (*fn)(void), const void *address) {
  if (sSinitN == SINIT_MAX) Full("table of static initialisers", SINIT_MAX);
  sSinit[sSinitN++] = {fn, address};
}

static const QzovRow *Find(int target, u32 id) {
  if (!sInited) PortOvl_Init();
  // Only target 0 has overlays here, and the id doubles as the row index.
  if (target != 0 || !sTable || id >= sTable->count) return nullptr;
  return &Rows(sTable)[id];
}

bool PortOvl_IsLoaded(u32 id) { return id < QZOV_MAX && sLoaded[id]; }

u32 PortOvl_Count(void) {
  if (!sInited) PortOvl_Init();
  return sTable ? sTable->count : 0;
}

void PortOvl_LoadedList(char *text, size_t size) {
  if (!size) return;
  text[0] = 0;
  size_t n = 0;
  for (u32 id = 0; id < QZOV_MAX; id++) {
    // An id is added only with more than eight bytes left, so the list ends on a whole number. Ids
    // 3 and 12 give "3,12".
    if (!sLoaded[id] || n + 8 >= size) continue;
    n += std::snprintf(text + n, size - n, n ? ",%u" : "%u", id);
  }
}

int PortOvl_Owner(const void *address) {
  if (!sInited) PortOvl_Init();
  if (!sTable) return -1;
  const u8 *a = (const u8 *)address;
  const QzovRow *r = Rows(sTable);
  for (u32 i = 0; i < sTable->count; i++) {
    const u8 *d = sMachoData + r[i].dataOffset, *b = sMachoBss + r[i].bssOffset;
    // Spans exclude their end, so an overlay with no data or bss matches nothing there and
    // neighbours never both claim an address.
    if ((a >= d && a < d + r[i].dataLength) || (a >= b && a < b + r[i].bssLength)) return (int)i;
  }
  return -1;
}

int PortOvl_BattleIn(void) {
  const qzgame *g = PORT_Game;
  if (!g) return 0;
  // These override everything below: a non-battle overlay or the idle flag answers 0 even while
  // battle overlays are loaded.
  if (PortOvl_IsLoaded(g->nonBattleOvl1) || PortOvl_IsLoaded(g->nonBattleOvl2) || sBattleIdle) return 0;
  // The encounter effect counts as battle before any battle overlay is in.
  if (sEncounter) return 1;
  for (u32 id = g->battleOvlFirst; id <= g->battleOvlLast && id < QZOV_MAX; id++)
    if (sLoaded[id]) return 1;
  return PortOvl_IsLoaded(g->battleOvl);
}

void PortOvl_SetEncounter(int on) {
  // Normalised to 0 or 1, so that two different nonzero values don't pass for a change.
  int v = on ? 1 : 0;
  if (v == sEncounter) return;
  sEncounter = v;
  if (sLog) Say("ovl: [f%u t%u] encounter effect %s\n", Frame(), Ms(), v ? "up" : "down");
  PORT_SetBattle(PortOvl_BattleIn());
}

void PortOvl_SetBattleIdle(int on) {
  if (on == sBattleIdle) return;
  sBattleIdle = on;
  if (sLog) Say("ovl: [f%u t%u] battle command menu %s\n", Frame(), Ms(), on ? "up" : "down");
  PORT_SetBattle(PortOvl_BattleIn());
}

// Clears flags only; the active table and its pristine copy stay for the next run. ResetMachine
// calls it after the memory ranges are back.
void PortOvl_Reset(void) {
  std::memset(sLoaded, 0, sizeof sLoaded);
  sBattleIdle = 0;
  sEncounter = 0;
  PORT_SetBattle(0);
}

int PORT_AssetRomOverlays(const char *code, u32 (*rows)[4], u32 count) {
  char path[PORT_ROM_PATH_MAX];
  if (!count || !FindRom(code, path, sizeof path)) return 0;
  FILE *f = std::fopen(path, "rb");
  if (!f) return 0;
  u8 head[ROM_HEAD];
  int ok = 0;
  if (std::fread(head, 1, sizeof head, f) == sizeof head) {
    u32 at, size;
    std::memcpy(&at, head + ROM_OVL_TABLE, 4);
    std::memcpy(&size, head + ROM_OVL_TABLE + 4, 4);
    // The table must hold exactly `count` entries of 32 bytes, so 100 overlays need a size of
    // 3,200. The 64-bit product can't wrap.
    if ((u64)size == (u64)count * 32 && std::fseek(f, (long)at, SEEK_SET) == 0) {
      ok = 1;
      for (u32 i = 0; i < count && ok; i++) {
        u8 row[32];
        if (std::fread(row, 1, sizeof row, f) != sizeof row) ok = 0;
        else std::memcpy(rows[i], row, 16);
      }
    }
  }
  std::fclose(f);
  return ok;
}

// ---------------------------------------------------------------- the SDK's calls

static u32 Differing(const u8 *a, const u8 *b, u32 n) {
  u32 d = 0;
  for (u32 i = 0; i < n; i++) d += a[i] != b[i];
  return d;
}

static u32 NonZero(const u8 *a, u32 n) {
  u32 d = 0;
  for (u32 i = 0; i < n; i++) d += a[i] != 0;
  return d;
}

extern "C" {

int FS_LoadOverlay(int target, u32 id) {
  const QzovRow *r = Find(target, id);
  if (!r) {
    Say("ovl: FS_LoadOverlay(%d, %u): no such overlay\n", target, id);
    return 0;
  }
  u8 *data = sMachoData + r->dataOffset, *bss = sMachoBss + r->bssOffset;
  const u8 *pristine = sSnapshot ? sSnapshot + r->dataOffset : nullptr;
  // Without a pristine copy the length is 0, so .data stays as it is and the null pointer is never
  // read.
  u32 dataLen = pristine ? r->dataLength : 0;
  const char *again = sLoaded[id] ? " (again)" : "";
  u32 dirtyData = 0, dirtyBss = 0;
  // Counted before the copy and the clearing, which wipe out the traces of the previous use.
  if (sCheck) {
    dirtyData = Differing(data, pristine, dataLen);
    dirtyBss = NonZero(bss, r->bssLength);
  }
  if (dataLen) std::memcpy(data, pristine, dataLen);
  std::memset(bss, 0, r->bssLength);
  if (sCheck) {
    bool fail = Differing(data, pristine, dataLen) || NonZero(bss, r->bssLength);
    Say("ovl-check: ov%03u%s data %u bytes (%u were dirty) bss %u bytes (%u were dirty): %s\n", id, again,
        r->dataLength, dirtyData, r->bssLength, dirtyBss, fail ? "FAIL" : "ok");
  }
  if (sLog)
    Say("ovl: [f%u t%u] load ov%03u%s (data %u, bss %u bytes)\n", Frame(), Ms(), id, again, r->dataLength,
        r->bssLength);
  // The flag goes first, because PortOvl_BattleIn reads it on the next line.
  sLoaded[id] = true;
  PORT_SetBattle(PortOvl_BattleIn());
  return 1;
}

int FS_UnloadOverlay(int target, u32 id) {
  const QzovRow *r = Find(target, id);
  if (!r) return 0;
  if (sPoison) {
    // A fill pattern makes leftover use of an unloaded overlay show up.
    std::memset(sMachoData + r->dataOffset, 0xA5, r->dataLength);
    std::memset(sMachoBss + r->bssOffset, 0xA5, r->bssLength);
  }
  if (sLog) Say("ovl: [f%u t%u] unload ov%03u%s\n", Frame(), Ms(), id, sLoaded[id] ? "" : " (wasn't loaded)");
  sLoaded[id] = false;
  // Otherwise an idle flag left by this battle would keep PortOvl_BattleIn at 0 in the next one.
  if (PORT_Game && id == PORT_Game->battleOvl) sBattleIdle = 0;
  PORT_SetBattle(PortOvl_BattleIn());
  return 1;
}

int FS_LoadOverlayInfo(FS_OverlayInfo *info, int target, u32 id) {
  const QzovRow *r = Find(target, id);
  if (!r) return 0;
  std::memset(info, 0, sizeof *info);
  info->id = id;
  // This is the address from the table, not where the host keeps the overlay's data; that is
  // sMachoData plus the row's offset.
  info->address = (void *)(uintptr_t)r->address;
  info->size = r->size;
  info->bssSize = r->bssSize;
  info->fileId = id;
  info->target = (u32)target;
  return 1;
}

int FS_LoadOverlayImage(FS_OverlayInfo *info) { return FS_LoadOverlay((int)info->target, info->id); }

int FS_LoadOverlayImageAsync(FS_OverlayInfo *info, FS_File *file) {
  if (file) file->status |= FS_FILE_STATUS_IS_FILE;
  // The load is finished when this returns; nothing is left pending on `file`, which may be null.
  return FS_LoadOverlayImage(info);
}

// Has to follow the load: loading again afterwards would overwrite what the initialisers stored in
// the overlay's data and bss.
void FS_StartOverlay(FS_OverlayInfo *info) {
  for (int i = 0; i < sSinitN; i++)
    if (PortOvl_Owner(sSinit[i].address) == (int)info->id) sSinit[i].fn();
}

} // extern "C"
