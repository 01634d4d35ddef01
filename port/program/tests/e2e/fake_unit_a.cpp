// A fake engine unit: its globals in every kind of machine memory, two
// registered tables, the edition's row and its entry.
#include <cstdio>
#include <cstdlib>

#include "host/asset.h"
#include "fake_engine.h"
#include "base/machine_mem.h"
#include "host/qzgame.h"

namespace QZ_NS {

QZ_MACHDATA int gFakeData = 7;
QZ_MACHBSS u8 gFakeZero[3 * 4096];
QZ_OVLDATA(0000) int gFakeOvl0Data = 10;
QZ_OVLBSS(0001) int gFakeOvl1Bss[4];

// Filled from the ROM: registered tables...
QZ_MACHDATA u16 gFakeWords[12];
QZ_MACHDATA FakeWide gFakeWide[2];
QZ_ASSET(FAKE_CODE, "fake_unit_a.gFakeWords", gFakeWords, nullptr)
QZ_ASSET(FAKE_CODE, "fake_unit_a.gFakeWide", gFakeWide, "w32,u16*2,u32")

// ...and bytes the ROM-fill table copies.
QZ_MACHDATA u8 gFakeBytes[16];
QZ_ROFILL const u8 gFakeConst[32] = {};

static void Dump(const char *name, const volatile u8 *p, size_t n) {
  std::printf("fake: %s", name);
  for (size_t i = 0; i < n; i++) std::printf(" %02x", p[i]);
  std::printf("\n");
}

static void FakeMain(void) {
  std::printf("fake: entry %s\n", FAKE_CODE);
  Dump("words", (const volatile u8 *)gFakeWords, sizeof gFakeWords);
  Dump("wide", (const volatile u8 *)gFakeWide, sizeof gFakeWide);
  Dump("list", (const volatile u8 *)FakeListTable(), FakeListSize());
  Dump("bytes", gFakeBytes, sizeof gFakeBytes);
  Dump("const", gFakeConst, sizeof gFakeConst);
  std::fflush(stdout);
  std::exit(0);
}

static void FakeSeed(u32) {}
static void FakePin(void) {}

QZ_MACHDATA struct qzgame qzgame = {FAKE_CODE, FakeMain, nullptr, 0, FakeSeed, nullptr, nullptr,
                                    nullptr, nullptr, 0, 0, 0, 0, 0, FakePin, nullptr, nullptr, nullptr};
#ifdef FAKE_CODE2
QZ_MACHDATA struct qzgame kyv_qzgame = {FAKE_CODE2, FakeMain, nullptr, 0, FakeSeed, nullptr, nullptr,
                                        nullptr, nullptr, 0, 0, 0, 0, 0, FakePin, nullptr, nullptr, nullptr};
#endif

} // namespace QZ_NS
