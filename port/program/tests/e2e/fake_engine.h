// The fake engine's globals, for tests that look at where they were placed.
#pragma once
#include "base/qz_types.h"

// Mixes 8-, 2- and 4-byte fields to give table filling something other than a plain array. The
// fields come to 8 + 2 + 2 + 4 = 16 bytes without padding, and their order must agree with the
// field string registered for gFakeWide.
struct FakeWide {
  u64 w;
  u16 a, b;
  u32 c;
};

// One list repeated in every namespace below, so a test can name each engine's own copy. A size or
// type changed here must change in the units that define it.
#define FAKE_ENGINE_DECLS                                         \
  extern int gFakeData;                                           \
  extern u8 gFakeZero[3 * 4096];                                  \
  extern u8 gFakeZeroB[64];                                       \
  extern int gFakeOvl0Data, gFakeOvl1Data;                        \
  extern int gFakeOvl0Bss[4], gFakeOvl1Bss[4];                    \
  extern u16 gFakeWords[12];                                      \
  extern FakeWide gFakeWide[2];                                   \
  extern u8 gFakeList[25];                                        \
  extern u8 gFakeBytes[16];                                       \
  extern const u8 gFakeConst[32];                                 \
  const u8 *FakeListTable(void);                                  \
  size_t FakeListSize(void);

namespace kmv { FAKE_ENGINE_DECLS }
namespace kiv { FAKE_ENGINE_DECLS }
namespace kav { FAKE_ENGINE_DECLS }
namespace kev { FAKE_ENGINE_DECLS }
namespace kov { FAKE_ENGINE_DECLS }
namespace vaz { FAKE_ENGINE_DECLS }
