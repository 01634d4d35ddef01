// The game descriptor table: one row per edition.
#pragma once
#include "base/qz_types.h"

struct qzgame {
  const char *code;           // four letters, NUL-terminated
  void (*entry)(void);        // runs the engine; does not return
  void *sndHeap;              // engines M1 and M2
  u32 sndHeapSize;
  void (*seedMT)(u32);
  u32 *ovlCount;              // null: engine M1's built-in table
  const u32 (*ovlRows)[4];    // id, RAM address, RAM size, bss size
  u8 *const *ovlData;         // count + 1 starts of initialised data
  u8 *const *ovlBss;          // count + 1 starts of zero-initialised data
  u32 battleOvl;
  u32 battleOvlFirst;
  u32 battleOvlLast;
  u32 nonBattleOvl1;
  u32 nonBattleOvl2;
  void (*pinLC)(void);
  void (*frameHook)(void);    // engines F and E
  void *(*sndHeapFn)(void);   // engines F and E; wins over sndHeap
  void (*saveReload)(void);   // engines F and E
};

// The rows, one per edition, defined by the engine copy that runs it. A row
// whose engine copy is not in the build is absent: its address is null.
// Rows with fields that come from the ROM live in machine memory.
namespace kmv { extern struct qzgame qzgame __attribute__((weak)); }        // Morvane  KXAO
namespace kiv { extern struct qzgame qzgame __attribute__((weak)); }        // Lunvane  KXBO
namespace kav { extern struct qzgame qzgame __attribute__((weak)); }        // Morvane 2 KXCO
namespace kev { extern struct qzgame qzgame __attribute__((weak)); }        // Lunvane 2 KXDO
namespace kov { extern struct qzgame qzgame __attribute__((weak)); }        // Ferrion  KXEE
namespace vaz { extern struct qzgame qzgame __attribute__((weak)); }        // Emberoak KXFE
namespace vaz { extern struct qzgame kyv_qzgame __attribute__((weak)); }    // Frostvane KXGE

enum { QZ_GAME_COUNT = 7 };

// The current row; before any choice, the Morvane row (null when absent).
extern const ::qzgame *PORT_Game;

// The row of `code` among the built rows, exact and case-sensitive; null
// when none. A null code gives the Morvane row.
const ::qzgame *PORT_GameByCode(const char *code);
// Makes the row of `code` current (unknown codes run Morvane).
void PORT_SetGame(const char *code);
// Sets the game from the code in the working folder's header.bin.
void GameFromHeader(void);
// The seven rows in table order; entries are null for absent editions.
const ::qzgame *const *PORT_BuiltGames(void);
