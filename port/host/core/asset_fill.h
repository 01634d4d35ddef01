// The ROM-fill table "QZFL": scattered byte ranges of the program image that
// are copied from the user's ROM image at start. The table lives in the
// program's reserved, read-only section "qzfl"; qzgen writes it after linking.
#pragma once
#include <cstddef>
#include <vector>
#include "base/qz_types.h"

struct QzRomReader;

enum {
  QZFL_HEADER = 16,
  QZFL_REGION = 16,
  QZFL_GAME = 32,
  QZFL_MAX_REGIONS = 16,
  QZFL_WRITABLE = 2,   // region flag: writable already, copies also go to the snapshots
  QZFL_REGION_FLAG = 4 // set on every region
};

// A page span of one protection, as /proc/self/maps gave it.
struct FillSpan {
  uintptr_t begin, end;
  int prot;
};

// One region of the table, resolved to host memory.
struct FillRegion {
  u8 *start;
  u64 size;
  u32 flags;
  std::vector<FillSpan> saved; // previous protection of its pages while writable
};

// Runs the copies of `code`; 1 on success (also when the table has no record
// for it), 0 with a message in `msg` (cut to `size`). Reports the bytes of all
// copies and the record's copy count.
int FillImage(QzRomReader *reader, const char *code, u64 *bytes, u32 *copies, char *msg, size_t size);

// One variable-length number (7 bits a byte, low group first) from [*p, end);
// advances *p. 0 when the input ends inside it or it runs beyond 10 bytes.
int FillVar(const u8 **p, const u8 *end, u64 *value);
// Undoes the zigzag coding.
inline s64 FillZig(u64 v) { return (s64)((v >> 1) ^ (0 - (v & 1))); }

// make: remembers the protection of the region's pages and makes them
// read-write; else restores what was remembered. 0 on failure.
int FillProtect(FillRegion *region, int make);

// Game records in the table in use, and whether one is for `code`.
u32 FillGameCount(void);
int FillHasGame(const char *code);

// Tests: use another table (null: the program's own) and forget that a fill
// succeeded in this process.
void FillTestReset(const u8 *table, size_t size);
