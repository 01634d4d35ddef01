// Placement of machine memory: everything a reset restores.
//
// Put one of these in front of a global's definition:
//   QZ_MACHDATA          initialised engine or SDK data (also every table the
//                        ROM fill writes: dense, kept as a whole copy)
//   QZ_MACHBSS           zero-initialised data, simulated console memory
//   QZ_OVLDATA(ovl)      initialised data of overlay `ovl` (a 4-digit literal)
//   QZ_OVLBSS(ovl)       zero-initialised data of overlay `ovl`
//   QZ_ROFILL            read-only data written by the ROM fill only
// Overlay data is ordered by engine copy, then overlay number, so that each
// overlay's data is one run inside the region.
#pragma once
#include "base/qz_sanitize.h"
#include "base/qz_types.h"

#define QZ_STR2_(x) #x
#define QZ_STR_(x) QZ_STR2_(x)

#ifdef QZ_NS
#define QZ_OVL_OWNER_ QZ_STR_(QZ_NS)
#else
#define QZ_OVL_OWNER_ "host"
#endif

// The regions are copied and compared whole: AddressSanitizer's red zones
// between their globals would be read as overflows. `used` keeps the
// optimiser from splitting or shrinking a global into a new one that
// would lose the exemption.
#if defined(QZ_ASAN) && defined(__clang__)
#define QZ_MEM_NOASAN_ __attribute__((no_sanitize("address"), used))
#else
#define QZ_MEM_NOASAN_
#endif

#define QZ_MACHDATA QZ_MEM_NOASAN_ __attribute__((section("qzmachdata")))
#define QZ_MACHBSS QZ_MEM_NOASAN_ __attribute__((section(".bss.qzmachbss")))
#define QZ_OVLDATA(ovl) QZ_MEM_NOASAN_ __attribute__((section("qzovldata." QZ_OVL_OWNER_ "." #ovl)))
#define QZ_OVLBSS(ovl) QZ_MEM_NOASAN_ __attribute__((section(".bss.qzovlbss." QZ_OVL_OWNER_ "." #ovl)))
#define QZ_ROFILL QZ_MEM_NOASAN_ __attribute__((section("qzrofill")))

// Linker-defined bounds of the regions.
extern "C" {
extern u8 __qz_machdata_start[], __qz_machdata_end[];
extern u8 __qz_machbss_start[], __qz_machbss_end[];
extern u8 __qz_ovldata_start[], __qz_ovldata_end[];
extern u8 __qz_ovlbss_start[], __qz_ovlbss_end[];
extern u8 __qz_rofill_start[], __qz_rofill_end[];
extern const u8 __qz_qzfl_start[], __qz_qzfl_end[];
}

struct QzRegion {
  const char *name;
  u8 *begin;
  u8 *end;
};

// The four machine-memory regions, in the snapshot's order.
inline QzRegion QzMachineRegion(int i) {
  switch (i) {
  case 0: return {"machdata", __qz_machdata_start, __qz_machdata_end};
  case 1: return {"machbss", __qz_machbss_start, __qz_machbss_end};
  case 2: return {"ovldata", __qz_ovldata_start, __qz_ovldata_end};
  default: return {"ovlbss", __qz_ovlbss_start, __qz_ovlbss_end};
  }
}
