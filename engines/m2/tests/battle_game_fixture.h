// A saved game's data on the kit's creatures, input quiet and the music's
// fade over at once: what the battle process's cases start from.
#pragma once

#include "m2/brightness.h"
#include "m2/btl_main.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/proc.h"
#include "m2/pass_power.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "m2/snd.h"
#include "qvssnd/qvssnd.h"
#include "hid_frames.h"
#include "m2_test.h"

// The music fade's answer, wrapped for the field's cases: no sound layer
// runs here to count the exit's fade down.
extern bool gFadeSet;
extern BOOL gFading;

namespace m2test {

// The music stack on a sound heap of its own, as the sound layer's start-up
// leaves it, for battles run without the rest of the sound layer: a
// level-up's jingle pushes the battle's music and pops it again.
static inline void StartMusicStack() {
  static u8 memory[0x4000];
  static QVS_SndHeap heap;
  heap = QVS_SndHeapCreate(memory, sizeof memory);
  QZ_NS::QJL_SndBGMStack_SetHeap(&heap);
  QZ_NS::QJL_SndBGMStack_Init(0);
}

// The frames a whole battle may take: its messages print and wait as on screen.
inline constexpr int kBattleFrames = 20000;

// One frame of a process as the game's loop runs it: the process, then the
// frame's brightness step (the lower screen's fade-in waits on it) and
// wipe (the film's lower-screen screens wait on theirs).
inline int ProcessFrame(QZ_NS::QJL_ProcMgr *mgr) {
  const int running = QZ_NS::QJL_ProcMgrUpdate(mgr);
  QZ_NS::BrightnessController_Update();
  QZ_NS::QJL_WipeMain();
  return running;
}

// The battle process on a manager of its own to its exit or `limit` frames,
// button A pressed every other frame (each choice the first, each wait
// ended); the frames taken.
inline int RunBattle(QZ_NS::BtlSetup *setup, int limit = kBattleFrames) {
  QZ_NS::QJL_ProcMgr *mgr = QZ_NS::QJL_ProcMgrCreate(0);
  QZ_NS::QJL_ProcMgrQueueProc(mgr, -1, &QZ_NS::BATTLE_PROC_FUNCTIONS, setup);
  int frames = 0;
  do {
    HoldKeys(frames % 2 ? (u32)QZ_NS::KEY_A : 0u);
    QZ_NS::GCTX_HIDUpdate();
    QZ_NS::QJL_FadeUpdate();
  } while (ProcessFrame(mgr) != 0 && ++frames < limit);
  QZ_NS::QJL_ProcMgrFree(mgr);
  HoldKeys(0);
  return frames;
}

class BattleGameTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    QZ_NS::PassPower_Init();  // as the game starts: no power active
    QZ_NS::QJL_TextRndInit(0);  // and the text renderer the view prints with
    StartMusicStack();
    QuietInput();
    gFadeSet = true;
    gFading = FALSE;
  }
  // Cases free their set-ups first, then call this.
  void TearDown() override {
    gFadeSet = false;
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  QZ_NS::GameData *gd_ = nullptr;
};

} // namespace m2test
