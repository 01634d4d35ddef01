// The catch registration screen as the battle drives it: a task on the
// game's task list makes the battle's display set-up (heap 5, layers,
// palette buffers, creature sprite manager), creates the screen, polls it
// until it is done, presses on, fades out while sliding the creature to
// x 128, and frees it; the frame runs the task list, the sprite manager,
// the sound and the vertical blank's transfers.
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "gfd/gfd_vram.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "qvssnd/qvssnd_testing.h"

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/font.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/sound_system.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv.h"
#include "f/voskzuv_catch_entry.h"
#include "f/voskzuv_data.h"
#include "index_display_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_voskzuv_catch_entry_test {

constexpr u32 kBattleHeap = 5;

// The battle's half: what it makes, what it saw of the screen.
struct Battle {
  u32 species = 1, form = 0;
  s32 national = 0;
  s32 step = 0;
  u32 frame = 0, doneAt = 0, fadedAt = 0, freedAt = 0;
  u32 heapFreeBefore = 0, heapFreeAfter = 0;
  std::vector<s32> states;
  BgConfig *bg = nullptr;
  PaletteData *palettes = nullptr;
  VoskelSpriteManager *sprites = nullptr;
  Voskel *creature = nullptr;
  VoskzuvCatchEntry *entry = nullptr;
  // Seen: the sprites made, the label's text, the cycle's first line
  // each frame after the fade, the creature's x while it slides.
  bool secondType = false, footprint = false, label = false;
  u32 dataArchive = 0;  // the index's data archive the screen chose
  std::vector<u16> firstColour;  // line 0's second colour each frame once the fade is over
  u32 waited = 0;
  std::vector<s32> slideX;
};
Battle gBattle;

void BattleTask(SysTask *task, void *) {
  Battle &b = gBattle;
  b.frame++;
  switch (b.step) {
    case 0: {
      b.heapFreeBefore = HeapExp_FndGetTotalFreeSize(kBattleHeap);
      b.bg = BgConfig_New(kBattleHeap);
      b.palettes = PaletteData_New(kBattleHeap);
      for (u32 slot : {(u32)PLTTBUF_MAIN_BG, (u32)PLTTBUF_MAIN_OBJ}) PaletteData_AllocBuffer(b.palettes, slot, 512, kBattleHeap);
      PaletteData_SetAutoTransparent(b.palettes, TRUE);
      b.sprites = VoskelSpriteManager_New(kBattleHeap);
      const GfdTexKey tex = QVS_GfdAllocTexVram(0x8000, FALSE, 0);
      const GfdPlttKey pltt = QVS_GfdAllocPlttVram(0x80, FALSE, 0);
      VoskelSpriteManager_SetCharBaseAddrAndSize(b.sprites, QVS_GfdGetTexKeyAddr(tex), QVS_GfdGetTexKeySize(tex));
      VoskelSpriteManager_SetPlttBaseAddrAndSize(b.sprites, QVS_GfdGetPlttKeyAddr(pltt), 0x80);
      b.creature = Voskel_New(kBattleHeap);
      Voskel_InitWith(b.creature, (u16)b.species, 10, 20, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
      const u8 form = (u8)b.form;
      Voskel_SetValue(b.creature, VOSKEL_VALUE_FORM, &form);
      const VoskzuvCatchEntryArgs args = {b.bg, b.palettes, b.sprites, (s32)kBattleHeap, b.creature, b.national};
      b.entry = VoskzuvCatchEntry_New(&args);
      if (!b.entry) {
        b.step = 9;
        break;
      }
      b.dataArchive = Voskzuv_Data_VARC_Index();
      b.secondType = b.entry->typeIcons[1] != nullptr;
      b.footprint = b.entry->footprint != nullptr;
      b.label = b.entry->speciesLabel.text != nullptr && b.entry->speciesLabel.nameTag != nullptr;
      b.step = 1;
      break;
    }
    case 1:
      b.states.push_back(b.entry->state);
      if (PaletteData_GetSelectedBuffersMask(b.palettes) == 0) b.firstColour.push_back(((const u16 *)s_HW_BG_PLTT)[1]);
      if (VoskzuvCatchEntry_IsDone(b.entry)) b.doneAt = b.frame, b.step = 2;
      break;
    case 2:
      b.firstColour.push_back(((const u16 *)s_HW_BG_PLTT)[1]);
      // The player presses A: the screen fades to darkness, the creature
      // slides right.
      if (++b.waited == 60) {
        VoskzuvCatchEntry_SetPaletteCycle(b.entry, 0);
        PaletteData_StartFade(b.palettes, (1 << PLTTBUF_MAIN_BG) | (1 << PLTTBUF_MAIN_OBJ), 0xFFFF, 0, 0, 16, 0);
        b.step = 3;
      }
      break;
    case 3: {
      VoskelSprite *s = VoskzuvCatchEntry_GetSprite(b.entry);
      if (s) {
        const s32 x = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) + 4;
        VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_X, x >= 128 ? 128 : x);
        b.slideX.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X));
      }
      if (PaletteData_GetSelectedBuffersMask(b.palettes) == 0 && (!s || VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) == 128)) {
        b.fadedAt = b.frame;
        VoskzuvCatchEntry_Free(b.entry);
        b.entry = nullptr;
        // The frame's draws after this step see neither.
        VoskelSpriteManager_Free(b.sprites);
        b.sprites = nullptr;
        Heap_Free(b.creature);
        PaletteData_FreeBuffer(b.palettes, PLTTBUF_MAIN_BG);
        PaletteData_FreeBuffer(b.palettes, PLTTBUF_MAIN_OBJ);
        PaletteData_Free(b.palettes);
        b.palettes = nullptr;
        Heap_Free(b.bg);
        b.heapFreeAfter = HeapExp_FndGetTotalFreeSize(kBattleHeap);
        b.freedAt = b.frame;
        b.step = 9;
      }
      break;
    }
    default:
      SysTask_Done(task);
      break;
  }
}

// Only the two lines, each shown 17 frames between its neighbours' runs.
void ExpectCycle(const std::vector<u16> &seen, u16 first) {
  const u16 second = fkit::KitCatchCycleColour(26, 1);
  std::vector<u32> runs;
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_TRUE(seen[i] == first || seen[i] == second) << i << ": " << seen[i];
    if (i == 0 || seen[i] != seen[i - 1]) runs.push_back(0);
    runs.back()++;
  }
  ASSERT_GE(runs.size(), 3u) << "both lines shown";
  for (size_t r = 1; r + 1 < runs.size(); r++) EXPECT_EQ(runs[r], 17u) << r;
}

class VoskzuvCatchEntryTest : public ftest::IndexDisplayTest {
 protected:
  void SetUp() override {
    IndexDisplayTest::SetUp();
    Font_InitManager(FONT_SUBSCREEN, 0);  // the battle's
    // The battle's display: the OAM, palette transfers and the vertical
    // blank's queue; its character transfer is taken aside for the screen.
    QVS_G2dInitOamManagerModule();
    RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, 0);
    PlttTransfer_Init(32, 0);
    VramTransfer_New(32, 0);
    QVS_GfdInitFrmTexVramManager(1, TRUE);
    QVS_GfdInitFrmPlttVramManager(0x4000, TRUE);
    ASSERT_TRUE(Heap_Create(3, kBattleHeap, 0x40000));
    gBattle = Battle{};
    gAsserts = 0;
  }
  void TearDown() override {
    Heap_Destroy(kBattleHeap);
    VramTransfer_Free();
    PlttTransfer_Free();
    RenderOam_Free();
    Font_Free(FONT_SUBSCREEN);
    IndexDisplayTest::TearDown();
  }
  // Frames until the battle has freed the screen (or `n` have passed).
  void Run(u32 n) {
    SysTask_Start(BattleTask, nullptr, 1);
    // The cry's end comes from the sound thread: while the battle waits
    // for it, each frame gives that thread a moment and does not count
    // (at most three seconds), so a loaded machine does not end the run.
    u32 waiting = 0;
    for (u32 f = 0; f < n && gBattle.step != 9; f++) {
      if (gBattle.step == 1 && waiting < 3000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        waiting++, f--;
      }
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      if (gBattle.sprites) VoskelSpriteManager_DrawSprites(gBattle.sprites);
      SoundSystem_Tick();
      if (gBattle.palettes) PaletteData_CommitFadedBuffers(gBattle.palettes);
      VramTransfer_Process();
      RenderOam_Transfer();
    }
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  }
};

// The screen fades in, plays the cry and only then is done; its
// background's first line alternates between the two files' lines; the
// battle's slide and fade-out end with the heap as it was.
TEST_F(VoskzuvCatchEntryTest, TheBattleCreatesPollsSlidesAndFreesItAndTheHeapComesBack) {
  Voskzuv_SetupRikrukouth(0);
  Run(400);
  Battle &b = gBattle;
  ASSERT_EQ(b.step, 9) << "frame " << b.frame;
  ASSERT_NE(b.freedAt, 0u);
  // Darkness first: the fades from levels 15 and 10 take their frames
  // before the cry is asked for.
  ASSERT_FALSE(b.states.empty());
  u32 fading = 0;
  for (s32 s : b.states) fading += s == 1;
  EXPECT_GE(fading, 10u) << "done only after the fade-in";
  EXPECT_NE(std::find(b.states.begin(), b.states.end(), 3), b.states.end()) << "the cry was started";
  EXPECT_TRUE(b.label);
  EXPECT_TRUE(b.footprint);
  EXPECT_EQ(b.dataArchive, fkit::kIndexDataArchive) << "another species shows the dragon's other form";
  // The regional line (23) and 26's in turn, 17 frames each after the first showing.
  ExpectCycle(b.firstColour, fkit::KitCatchCycleColour(23, 1));
  // The creature slides 4 pixels a frame and stops at 128.
  ASSERT_FALSE(b.slideX.empty());
  EXPECT_EQ(b.slideX.front(), 52);
  EXPECT_EQ(b.slideX.back(), 128);
  EXPECT_EQ(b.heapFreeAfter, b.heapFreeBefore);
  EXPECT_EQ(gAsserts, 0u);
}

// The dragon's form sets the index's form display (its other form's data
// archive) and, past form 0, its footprint is species 11's; with the
// national index the cycle starts on 24's line. The kit has no picture of
// the dragon's other form: its sprite goes, and the screen does not wait
// for that sprite's fade.
TEST_F(VoskzuvCatchEntryTest, TheDragonsFormAndTheNationalIndexPickTheDataAndTheCycle) {
  const struct {
    u32 form;
    s32 national;
    u32 dataArchive;
    u16 firstColour;
  } cases[] = {
      {1, 1, fkit::kIndexDataArchive, 0x4001},
      {0, 0, fkit::kIndexDataArchivePlain, fkit::KitCatchCycleColour(23, 1)},
  };
  for (const auto &c : cases) {
    gBattle = Battle{};
    gBattle.species = RIKRUKOUTH;
    gBattle.form = c.form;
    gBattle.national = c.national;
    Run(400);
    Battle &b = gBattle;
    ASSERT_EQ(b.step, 9) << c.form << " state " << (b.states.empty() ? -1 : b.states.back());
    EXPECT_EQ(b.dataArchive, c.dataArchive) << c.form;
    EXPECT_TRUE(b.footprint) << c.form;
    ExpectCycle(b.firstColour, c.firstColour);
    EXPECT_EQ(b.heapFreeAfter, b.heapFreeBefore) << c.form;
  }
}

}  // namespace f_voskzuv_catch_entry_test
