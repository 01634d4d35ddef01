// Engine tables filled from the user's ROM image.
#pragma once
#include "base/qz_types.h"

// One row of an edition's row set: where a registered table's bytes lie.
struct QzAssetRow {
  const char *name;
  i32 module;      // -1 main program, -2 second program, >= 0 overlay id
  u32 start;       // console address
  u32 end;         // one past the last byte
  const char *layout;
};

// One edition's row set; the list ends with a null code.
struct QzAssetGame {
  const char *code;
  const QzAssetRow *rows;
  i32 count;
  u64 hash;        // FNV-1a 64 of the rows' bytes
};

// Generated for each program from its ROM images and maps.
extern const QzAssetGame qzasset_games[];

// Registers a table (static constructors only, before main).
void PORT_AssetAdd(const char *code, const char *name, void *destination, u32 size, const char *layout);
// The longest ROM path, its terminator included, from start-up through the
// registry: a longer one is "path too long", never a missing ROM.
enum { PORT_ROM_PATH_MAX = 1024 };

// Remembers the ROM image of a game code (8 slots).
void PORT_AssetSetRom(const char *code, const char *path);
// Whether the ROM path given for `code` (its slot, else QZPORT_ROM) was too
// long to be kept.
int PORT_AssetRomPathTooLong(const char *code);
// Fills and verifies one edition's tables; see the implementation.
int PORT_AssetsLoad(const char *code);
// Whether PORT_AssetsLoad can fill the game's tables in this build; when not,
// why (the rest of a sentence) into `why`.
int PORT_AssetsCanLoad(const char *code, char *why, size_t size);
// A ROM image whose header carries `code`.
int FindRom(const char *code, char *out, size_t size);
int RomHasCode(const char *path, const char *code);

// Reports a start-up failure and ends the program with status 1.
[[noreturn]] void Fail(const char *message);

// Tests: use these row sets and this fill table (null: the program's own),
// drop every registration, forget all that this process filled and remembered,
// and read the QZPORT_ASSET_* switches again.
void PORT_AssetTestReset(const QzAssetGame *games, const u8 *table, size_t tableSize);
// Tests: the destination of the table `name` registered for `code` (its
// size to *size), or null.
void *PORT_AssetTestFind(const char *code, const char *name, u32 *size);

// Registers a table from a static constructor in an engine unit:
//   QZ_ASSET("KXAO", "unit.sym", gTable, "u16*4,ptr,u16");
#define QZ_ASSET_CAT2_(a, b) a##b
#define QZ_ASSET_CAT_(a, b) QZ_ASSET_CAT2_(a, b)
#define QZ_ASSET(code, name, table, layout)                                          \
  static void QZ_ASSET_CAT_(qzasset_register_, __LINE__)(void) __attribute__((constructor)); \
  static void QZ_ASSET_CAT_(qzasset_register_, __LINE__)(void) {                     \
    PORT_AssetAdd(code, name, (void *)&(table), (u32)sizeof(table), layout);          \
  }
