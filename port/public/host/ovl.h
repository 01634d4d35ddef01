// Overlays. All overlay code is linked into the program; each overlay's data
// has its own place in the overlay regions of machine memory, and loading an
// overlay puts back its pristine initialised data and zeroes the rest. The
// "QZOV" table says where each overlay's data lies.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

struct qzgame;
struct FS_File;

// The "QZOV" table, little-endian: a header, then row i for overlay i.
struct QzovHeader {
  char magic[4];  // "QZOV"
  u32 version;    // 1
  u32 count;      // at most 512
  u32 dataSize;   // bytes of initialised data from the data base
  u32 bssSize;    // bytes of zero-initialised data from the bss base
  u32 reserved[3];
};
struct QzovRow {
  u32 id;
  u32 address;  // load address in the console's memory
  u32 size;
  u32 bssSize;
  u32 dataOffset;  // from the data base
  u32 dataLength;
  u32 bssOffset;  // from the bss base
  u32 bssLength;
};
static_assert(sizeof(QzovHeader) == 32 && sizeof(QzovRow) == 32, "QZOV layout");

enum : u32 {
  QZOV_VERSION = 1,
  QZOV_MAX = 512,
  QZOV_RESERVED = sizeof(QzovHeader) + QZOV_MAX * sizeof(QzovRow),  // the built-in table's section
};

// The SDK's overlay description record.
struct FS_OverlayInfo {
  u32 id;
  void *address;
  u32 size;
  u32 bssSize;
  void *sinitStart;
  void *sinitEnd;
  u32 fileId;
  u32 target;
  u8 reserved[16];
};
static_assert(sizeof(FS_OverlayInfo) == 64, "FS_OverlayInfo layout");

// Once per process: the switches, the built-in table, then the current edition.
void PortOvl_Init(void);
// Switches to the edition's table and marks every overlay unloaded.
void PortOvl_SetGame(const qzgame *game);
// Copies bytes just written by the ROM fill into the pristine overlay data.
void PortOvl_Keep(const void *p, size_t length);
// Records a static initialiser and an address inside its overlay's data.
void PortOvl_RegisterSinit(void (*fn)(void), const void *address);

bool PortOvl_IsLoaded(u32 id);
u32 PortOvl_Count(void);
// The loaded ids, ascending, as "1,5,12".
void PortOvl_LoadedList(char *text, size_t size);
// The overlay whose data holds `address`, or -1.
int PortOvl_Owner(const void *address);
void PortOvl_SetEncounter(int on);
void PortOvl_SetBattleIdle(int on);
int PortOvl_BattleIn(void);
// At a machine reset: nothing loaded, no battle.
void PortOvl_Reset(void);

// The ROM image's overlay table for `code`: id, address, size and bss size
// of each of `count` overlays into `rows`. 1 when it did.
int PORT_AssetRomOverlays(const char *code, u32 (*rows)[4], u32 count);

extern "C" {
int FS_LoadOverlayInfo(FS_OverlayInfo *info, int target, u32 id);
int FS_LoadOverlay(int target, u32 id);
int FS_UnloadOverlay(int target, u32 id);
int FS_LoadOverlayImage(FS_OverlayInfo *info);
int FS_LoadOverlayImageAsync(FS_OverlayInfo *info, FS_File *file);
void FS_StartOverlay(FS_OverlayInfo *info);
}

// The built-in table, in its own section ".ovltab" of the program; absent
// from a program without engine M1.
extern "C" const u8 qzovl_builtin[] __attribute__((weak));
