// What the library's tests share: a game folder with the archive in it, the
// edition's sound heap on a static buffer, and the runner that answers
// every list in place of the driver.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_fixture.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/romfix.h"
#include "sim7/snd7_testing.h"
#include "testsupport/temp_folder.h"
#include "testsupport/wait.h"

namespace qvssndtest {

inline u8 *Buffer() {
  alignas(32) static u8 b[1 << 18];
  return b;
}
constexpr u32 kBufferSize = 1 << 18;

inline u32 Word(const void *p, u32 at) {
  u32 v;
  std::memcpy(&v, (const u8 *)p + at, 4);
  return v;
}

class Lib : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool sdl = SDL_Init(SDL_INIT_TIMER) == 0;
    ASSERT_TRUE(sdl);
    ASSERT_TRUE(romfix::WriteFile("header.bin", romfix::Bytes(352, 0)));
    Snd7UseHeap(Buffer(), kBufferSize);
    const romfix::SndTables t = romfix::SndSyntheticTables();
    std::memcpy(SNDi_DecibelTable, t.decibel.data(), sizeof SNDi_DecibelTable);
    Snd7FillTables();
    ASSERT_TRUE(UseRunner());
    QVS_SndInit();
    Idle();
    QVSi_SndPlayerInit();
    QVSi_SndInitResourceMgr();
    QVS_SndArcSetCurrent(nullptr);
    SNDi_SharedWork->playerStatus = 0;
    TakeRecorded();
    heap = QVS_SndHeapCreate(Buffer(), kBufferSize);
    ASSERT_NE(heap, nullptr);
  }
  // Out of the heap tree without running the callbacks: the archives they
  // name lived in the test.
  void TearDown() override {
    if (heap) QVS_FndDestroyFrmHeap(heap->frmHeap);
  }
  // Every list sent and answered.
  static void Idle() {
    ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
    ASSERT_TRUE(WaitUntil([] {
      while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
      }
      return SND_CountWaitingCommand() == 0;
    }));
  }
  // The commands of everything sent since the last call.
  static std::vector<Command> Sent() {
    Idle();
    return TakeRecorded();
  }
  static int Count(const std::vector<Command> &v, u32 id) {
    return (int)std::count_if(v.begin(), v.end(), [id](const Command &c) { return c.id == id; });
  }
  // Writes the archive into the game folder and opens it.
  bool Open(const romfix::SndArcSpec &spec, const char *name = "snd.sdat") {
    return romfix::WriteFile(name, romfix::SndArchive(spec)) && QVS_SndArcInit(&arc, name, heap, FALSE);
  }

  TempWorkDir dir{"qvssnd"};
  QVS_SndHeap heap = nullptr;
  QVS_SndArc arc{};
};

}  // namespace qvssndtest
