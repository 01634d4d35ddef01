// The reset fake engine's first unit: machine memory of every kind, a table
// filled from the ROM, overlay 0, the edition's row and its entry, which
// plays the first and the second boot of a reset.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "fake_reset.h"
#include "host/frame_hooks.h"
#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "core/machine.h"
#include "base/machine_mem.h"
#include "host/ovl.h"
#include "host/qzgame.h"
#include "core/reset.h"
#include "hw/sim_hw.h"
#include "core/testrun.h"
#include "core/threads.h"

namespace QZ_NS {

QZ_MACHDATA int gResetData = 7;
QZ_MACHBSS u8 gResetZero[2 * 4096];
QZ_MACHDATA u16 gResetWords[12];
QZ_ASSET(FAKE_CODE, "fake_reset_a.gResetWords", gResetWords, nullptr)
QZ_OVLDATA(0000) int gOvl0Data = 10;
QZ_OVLBSS(0000) int gOvl0Bss[4];

static QZ_MACHBSS OS_MessageQueue sQueue;
static QZ_MACHBSS OSMessage sMessages[4];
static QZ_MACHBSS OS_Thread sThreads[PORT_POOL_THREADS];
static QZ_MACHBSS FS_File sFile;

static bool Env(const char *name) { return std::getenv(name) != nullptr; }

static void Sleeper(void *) {
  for (;;) PORT_Sleep(2);
}

static void Receiver(void *) {
  OSMessage m;
  for (;;) PORT_ReceiveMessage(&sQueue, &m, OS_MESSAGE_BLOCK);
}

// Set just before the pool thread asks for its reset; it holds the game
// lock until the request is handed over.
static std::atomic<bool> sPoolAsked;

static void PoolReset(void *) {
  for (;;) {
    PORT_Sleep(1);
    if (OS_GetVBlankCount() >= 5) {
      sPoolAsked = true;
      PORT_ResetSystem(0, "PoolThread");
    }
  }
}

static bool ZeroPage(void) {
  for (u8 b : gResetZero)
    if (b) return false;
  return true;
}

static void FakeMain(void) {
  int boot = PORT_MachineResets();
  std::printf("fake: boot %d data %d zero %s words", boot, gResetData, ZeroPage() ? "clean" : "dirty");
  for (u16 w : gResetWords) std::printf(" %04x", w);
  std::printf("\n");
  // The front end's job: every key released.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x3FF);
  OS_InitMessageQueue(&sQueue, sMessages, 4);
  // One pool thread sleeping, one waiting for a message; after the reset
  // every slot must be free again.
  int threads = boot == 0 ? 2 : PORT_POOL_THREADS;
  for (int i = 0; i < threads; i++) {
    PORT_CreateThread(&sThreads[i], i % 2 ? Receiver : Sleeper, nullptr, nullptr, 0, 16);
    PORT_WakeupThreadDirect(&sThreads[i]);
  }
  if (boot == 0 && Env("FAKE_POOL_RESET")) {
    PORT_CreateThread(&sThreads[2], PoolReset, nullptr, nullptr, 0, 16);
    PORT_WakeupThreadDirect(&sThreads[2]);
  }
  std::printf("fake: %d game threads\n", threads);
  if (boot == 0) {
    // A file the game never closes: the reset closes it.
    FS_InitFile(&sFile);
    std::printf("fake: header.bin %s\n", FS_OpenFile(&sFile, "header.bin") ? "open" : "not found");
    FS_OverlayInfo info;
    FS_LoadOverlayInfo(&info, 0, 1);
    FS_LoadOverlayImage(&info);
    FS_StartOverlay(&info);
    gOvl1Data[0] = 99;
    FS_LoadOverlay(0, 1);
    std::printf("fake: overlay 1 data %d after a second load; initialisers: %d of overlay 1, %d stray\n",
                gOvl1Data[0], gSinitRuns, gStraySinitRuns);
  }
  std::fflush(stdout);
  u16 keys = 0x3FF;
  for (;;) {
    // The hook of frame `hooked` plays the key script.
    u32 hooked = OS_GetVBlankCount();
    PORT_WaitIrq(1, 1);
    u32 vb = OS_GetVBlankCount();
    // From frame 5 this thread gives the pool thread turns until it has
    // handed its reset over; the next frame starts the reset here.
    if (boot == 0 && vb >= 5 && Env("FAKE_POOL_RESET"))
      while (!sPoolAsked.load()) PORT_Sleep(1);
    u16 now = SIM_ReadLive<u16>(s_ioreg9, 0x130);
    if (now != keys) {
      std::printf("fake: keys %03x at frame %u\n", now, hooked);
      std::fflush(stdout);
      keys = now;
    }
    if (boot == 0 && vb == 5 && !Env("FAKE_POOL_RESET")) {
      gResetData = 99;
      gResetZero[4096 + 17] = 0x5A;
      gResetWords[0] ^= 0xFFFF;
      PORT_ResetSystem(0, "DeleteSave_Delete");
    }
    if (boot == 1 && vb == 3 && Env("FAKE_SWEEP")) PORT_SweepCase(1, "walk");
  }
}

static void FakeSeed(u32) {}
static void FakePin(void) {}

#ifdef FAKE_M2
QZ_MACHDATA struct qzgame qzgame = {FAKE_CODE, FakeMain, nullptr, 0, FakeSeed, &qzovl_count, qzovl_rows,
                                        qzovl_data, qzovl_bss, 1, 0, 0, 0, 0, FakePin, nullptr, nullptr, nullptr};
#else
QZ_MACHDATA struct qzgame qzgame = {FAKE_CODE, FakeMain, nullptr, 0, FakeSeed, nullptr, nullptr,
                                    nullptr, nullptr, 1, 0, 0, 0, 0, FakePin, nullptr, nullptr, nullptr};
#endif

} // namespace QZ_NS
