// The creature index opened as the game opens it, over the graphics its
// start gives: a save's trainer, an index block that has seen species 1
// and the memory the index keeps between runs; frames run with the
// brightness and sound steps of the game's loop.
#pragma once
#include <cstring>
#include <vector>

#include "f/brightness.h"
#include "f/char_transfer.h"
#include "f/field_app_launchers.h"
#include "f/heap.h"
#include "f/player.h"
#include "f/pltt_transfer.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/system.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_main.h"
#include "gfd/gfd_vram.h"

#include "index_display_fixture.h"

namespace ftest {

using namespace QZ_NS;

constexpr u32 kIndexHeap = 0;

class VoskzuvAppTest : public IndexDisplayTest {
 protected:
  void SetUp() override {
    // What the index's start gives its graphics: the task list, the banks,
    // the transfers, the 3D memory managers and the creatures' pictures.
    IndexDisplayTest::SetUp();
    const CharTransferTemplate chars = {32, 0x10000, 0x4000, kIndexHeap};
    CharTransfer_InitWithVramModes(&chars, 0x00300010, 0x10);
    PlttTransfer_Init(32, kIndexHeap);
    QVS_GfdInitFrmTexVramManager(1, TRUE);
    QVS_GfdInitFrmPlttVramManager(0x4000, TRUE);
    VramTransfer_New(8, kIndexHeap);
    Voskzuv_SetupRikrukouth(0);
    save_ = SaveData_Init();
    const u16 name[] = {0x0130, 0x0131, CHAR_EOS};
    TrainerInfo_SetName((TrainerInfo *)SaveData_GetTrainerInfo(save_), name);
    index_ = Voskzuv_New(kIndexHeap);
    index_->seen[0] = 1;  // species 1
    memory_ = VoskzuvMemory_New(kIndexHeap);
    gAsserts = 0;
  }
  void TearDown() override {
    Heap_Free(memory_);
    Heap_Free(index_);
    VramTransfer_Free();
    CharTransfer_Free();
    PlttTransfer_Free();
    IndexDisplayTest::TearDown();
  }
  VoskzuvApp *NewApp() {
    VoskzuvArgs args = {};
    args.voskzuv = index_;
    args.trainerInfo = SaveData_GetTrainerInfo(save_);
    args.memory = memory_;
    args.timeOfDay = timeOfDay_;
    std::memcpy(args.hiddenLocations, hiddenLocations_, sizeof hiddenLocations_);
    return VoskzuvMain_NewVoskzuvApp(kIndexHeap, &args);
  }
  // The caller's time-of-day period and revealed hidden places.
  u32 timeOfDay_ = 1;
  u8 hiddenLocations_[4] = {};
  // Frames until the app ends (true) or `n` have passed.
  // Each with the brightness and sound steps the game's loop takes and the
  // transfers of the vertical blank.
  static bool Frames(VoskzuvApp *app, u32 n) {
    for (u32 i = 0; i < n; i++) {
      const bool ended = VoskzuvMain_RunFrame(app);
      VramTransfer_Process();
      if (ended) return true;
      BrightnessController_Update();
      SoundSystem_Tick();
    }
    return false;
  }
  // A frame with the stylus landing on or held at (x, y), or lifted.
  static void Touch(VoskzuvApp *app, u32 x, u32 y, bool first) {
    gSystem.touchX = (u16)x, gSystem.touchY = (u16)y;
    gSystem.touchHeld = 1, gSystem.touchPressed = first ? 1 : 0;
    Frames(app, 1);
  }
  static void Lift(VoskzuvApp *app) {
    gSystem.touchHeld = gSystem.touchPressed = 0;
    Frames(app, 1);
  }
  // From the running list, X into the search and a search with every
  // setting open (its button tapped), until the list shows the result;
  // false if a step never came.
  static bool SearchEverything(VoskzuvApp *app) {
    const auto idle = [](const VoskzuvApp *a) {
      for (const VoskzuvSwitcher *s : a->switcher)
        if (VoskzuvSwitcher_IsSwitching(s)) return false;
      return a->updater[0]->state == VOSKZUV_UPDATER_RUNNING && a->updater[1]->state == VOSKZUV_UPDATER_RUNNING;
    };
    const auto until = [&](u32 page) {
      for (u32 f = 0; f < 120; f++) {
        if (idle(app) && app->updater[0]->dataFuncs[1] == app->upperScreens[page].dataFuncs[1]) return true;
        Frames(app, 1);
      }
      return false;
    };
    gSystem.pressedKeys = PAD_BUTTON_X;
    Frames(app, 1);
    gSystem.pressedKeys = 0;
    if (!until(1)) return false;
    Frames(app, 1);
    Touch(app, 210, 176, true);
    Touch(app, 210, 176, false);
    Lift(app);
    Frames(app, 2);
    if (!until(0)) return false;
    Frames(app, 1);  // the list's first frame reads no input
    return true;
  }
  // The list's shutters and fades take four steps each way.
  static constexpr u32 kListUp = 12, kListLeft = 16;
  // The entry's frame fades the upper screen in and out over four steps too.
  static constexpr u32 kEntryUp = kListLeft + 8, kEntryLeft = 8;
  static std::vector<s32> States(const VoskzuvApp *app) {
    std::vector<s32> v;
    for (const VoskzuvUpdater *u : app->updater) v.push_back(u->state);
    return v;
  }
  SaveData *save_ = nullptr;
  Voskzuv *index_ = nullptr;
  VoskzuvMemory *memory_ = nullptr;
};

}  // namespace ftest
