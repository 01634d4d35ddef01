// The reset fake engine's globals, for the tests that look at them.
#pragma once
#include "os/os_sync.h"
#include "os/os_thread.h"
#include "base/qz_types.h"

// A macro, because each engine copy is compiled into its own namespace: the two expansions below
// declare separate objects, so kmv::gResetData and kav::gResetData don't share storage. Types and
// array sizes must match the definitions, such as the two pages of gResetZero in fake_reset_a.cpp.
#define FAKE_RESET_DECLS                                                  \
  extern int gResetData;                                                  \
  extern u8 gResetZero[2 * 4096];                                         \
  extern u16 gResetWords[12];                                             \
  extern int gOvl0Data, gOvl0Bss[4];                                      \
  extern int gOvl1Data[2], gOvl1Bss[4];                                   \
  extern int gSinitRuns, gStraySinitRuns;                                 \
  extern u32 qzovl_count;                                                 \
  extern const u32 qzovl_rows[2][4];                                      \
  extern unsigned char *const qzovl_data[3];                              \
  extern unsigned char *const qzovl_bss[3];

namespace kmv { FAKE_RESET_DECLS }
namespace kav { FAKE_RESET_DECLS }
