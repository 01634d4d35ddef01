// The storage box over the field: a field task opens it through the
// field's launcher with a box mode and reads the box-used flag back, the
// engine's start and frame loop running it and the keys pressed by the
// frame hook; and the graphics frame's own rules (colour blends, the
// scroll direction, the task slots and the deferred frees).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/party.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_icon.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "romfix/romfix.h"

#include "f_frames.h"
#include "f_kit.h"
#include "field_child_fixture.h"
#include "naming_player.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_storage_box_test {

struct Road {
  bool ended = false;
  u32 boxUsed = 0xFFFF;
  std::vector<u32> tasksSeen;
};
Road gRoad;

struct Env {
  u32 mode = BOX_MODE_MOVE;
  std::function<void(FieldSystem *)> setUp;
  BoxAppArgs *args = nullptr;
};
Env gEnv;

BOOL BoxTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    if (gEnv.setUp) gEnv.setUp(fs);
    gEnv.args = (BoxAppArgs *)Heap_Alloc(HEAP_FIELD, sizeof(BoxAppArgs));
    gEnv.args->saveData = fs->saveData;
    gEnv.args->boxMode = gEnv.mode;
    gEnv.args->boxUsed = 0xFFFF;
    FieldSystem_OpenVoskelStorage(fs, gEnv.args);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.boxUsed = gEnv.args->boxUsed;
  Heap_Free(gEnv.args);
  gRoad.ended = true;
  return TRUE;
}

BoxAppMan *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != BoxAppMan_Init || child->state != 2 || !child->data) return nullptr;
  return (BoxAppMan *)child->data;
}

// True once the box has stood settled for three frames (nothing drawn, the
// same action, step and handler step; at the first, the log-in over),
// then counting starts again.
struct Settle {
  const void *action = nullptr;
  u32 step = ~0u, handlerStep = ~0u, still = 0;
  bool Settled(BoxAppMan *app, bool first) {
    const bool idle = app->graphics && BoxGraphics_CheckAllTasksDone(app->graphics);
    const bool same = (const void *)app->action == action && app->actionStep == step && app->handlerStep == handlerStep;
    still = same && idle ? still + 1 : 0;
    action = (const void *)app->action, step = app->actionStep, handlerStep = app->handlerStep;
    if (still < 3 || (first && app->action == BoxAppMan_LogInAction)) return false;
    still = 0;
    return true;
  }
};

// The player: a key for the box's state, one press every other frame.
using Player = std::function<u32(BoxAppMan *)>;

class StorageBox : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {2u, 3u, 4u, 5u, 9u, 13u, 15u, 16u, 18u, 27u, 33u, 34u, 62u}) UseKitFile(PathOf(archive).c_str());
    ftest::gFrames = 0;
    gRoad = Road{};
    gEnv = Env{};
  }
  void Run(const Player &player) {
    bool released = true;
    PlayOverTheField(BoxTask, &gEnv, &gRoad.ended, [&](u32) -> u32 {
      BoxAppMan *app = Running();
      if (!app) return 0;
      if (app->graphics)
        for (SysTask *t : app->graphics->tasks)
          if (t) {
            const u32 id = ((BoxGraphicsTaskHeader *)SysTask_GetParam(t))->taskId;
            if (gRoad.tasksSeen.empty() || gRoad.tasksSeen.back() != id) gRoad.tasksSeen.push_back(id);
          }
      // A key every other frame, so each is a new press. B in the box asks
      // whether to go on: B again says no and leaves.
      const bool asked = app->action == BoxAppMan_ContinueBoxOperationsAction;
      const u32 keys = released ? (asked ? (u32)PAD_BUTTON_B : player(app)) : 0;
      released = keys == 0;
      return keys;
    });
  }
  // Plays keys one at a time, each once the box has settled (nothing drawn
  // and the same action step for three frames); a check runs just before
  // its key. After the last, B leaves.
  struct Press {
    u32 keys;
    std::function<void(BoxAppMan *)> check = nullptr;
  };
  u32 Play(const std::vector<Press> &script, const std::function<void(BoxAppMan *)> &watch = nullptr) {
    u32 at = 0;
    Settle settle;
    Run([&](BoxAppMan *app) -> u32 {
      if (watch) watch(app);
      if (!settle.Settled(app, at == 0)) return 0;
      if (at == script.size()) return PAD_BUTTON_B;
      if (script[at].check) script[at].check(app);
      return script[at++].keys;
    });
    return at;
  }
  // Once the log-in has ended, runs each step every frame until it says it
  // is through, then the next; after the last, B leaves; the number of steps that ended.
  using Step = std::function<bool(BoxAppMan *, BoxGraphics *, BoxView *)>;
  u32 RunSteps(const std::vector<Step> &steps) {
    u32 at = 0;
    Run([&](BoxAppMan *app) -> u32 {
      if (app->action) return 0;
      if (at < steps.size() && steps[at](app, app->graphics, &app->graphics->boxView)) at++;
      return at < steps.size() ? 0u : (u32)PAD_BUTTON_B;
    });
    return at;
  }
};

// Leaves once the log-in has ended.
u32 LeaveWhenIdle(BoxAppMan *app) { return app->action ? 0u : (u32)PAD_BUTTON_B; }

TEST_F(StorageBox, MoveModeLogsInPreviewsSlotZeroAndLeavesUnused) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    BoxVoskel box;
    BoxVoskel_InitWith(&box, 7, 12, 0, TRUE, 0x1234, 0, 0);
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, PCBoxes_GetCurrentBoxID(boxes), 0, &box));
  };
  struct Seen {
    u8 location = 0xFF, flag = 0;
    u16 species = 0, level = 0;
    std::vector<u16> speciesName, itemName;
  } seen;
  Run([&](BoxAppMan *app) -> u32 {
    if (app->action) return 0;
    if (seen.location == 0xFF) {
      seen.location = app->location;
      seen.flag = app->creatureUnderCursorFlag;
      seen.species = app->preview.species;
      seen.level = app->preview.level;
      const String *s = app->preview.speciesName, *i = app->preview.itemName;
      seen.speciesName.assign(String_GetData(s), String_GetData(s) + String_Length(s));
      seen.itemName.assign(String_GetData(i), String_GetData(i) + String_Length(i));
    }
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.boxUsed, 0u);
  EXPECT_EQ(seen.location, CURSOR_IN_BOX);
  EXPECT_EQ(seen.flag, 1);
  EXPECT_EQ(seen.species, 7);
  EXPECT_EQ(seen.level, 12);
  EXPECT_EQ(seen.speciesName, fkit::KitSpeciesName(7));
  EXPECT_EQ(seen.itemName, romfix::FCodes("PC20"));
  // Show, log-in fade, log-off fade, in that order.
  ASSERT_GE(gRoad.tasksSeen.size(), 3u);
  EXPECT_EQ(gRoad.tasksSeen[0], BOX_TASK_ShowBoxScreen);
  EXPECT_EQ(gRoad.tasksSeen[1], BOX_TASK_ScreenFadeBothToBlackLogIn);
  EXPECT_EQ(gRoad.tasksSeen.back(), BOX_TASK_ScreenFadeBothToBlackLogOff);
}

TEST_F(StorageBox, EachModeStartsTheCursorInItsPlace) {
  const struct {
    u32 mode;
    u8 location;
  } cases[] = {{BOX_MODE_DEPOSIT, CURSOR_IN_PARTY},
               {BOX_MODE_WITHDRAW, CURSOR_IN_BOX},
               {BOX_MODE_ITEMS, CURSOR_IN_BOX},
               {BOX_MODE_COMPARE, CURSOR_ON_HEADER}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    gEnv.mode = c.mode;
    u8 location = 0xFF;
    Run([&](BoxAppMan *app) -> u32 {
      if (location == 0xFF) location = app->location;
      return LeaveWhenIdle(app);
    });
    ASSERT_TRUE(gRoad.ended);
    EXPECT_EQ(location, c.location);
    EXPECT_EQ(gRoad.boxUsed, 0u);
  }
}

TEST_F(StorageBox, YTogglesFastModeOnlyWhileNothingRuns) {
  std::vector<u8> fast;
  u32 presses = 0;
  Run([&](BoxAppMan *app) -> u32 {
    if (app->action) {
      // Y during the log-in changes nothing.
      if (presses == 0) return PAD_BUTTON_Y;
      return 0;
    }
    fast.push_back(app->settings.fastMode);
    if (presses++ < 2) return PAD_BUTTON_Y;
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  ASSERT_GE(fast.size(), 3u);
  EXPECT_EQ(fast[0], 0);
  EXPECT_EQ(fast[1], 1);
  EXPECT_EQ(fast[2], 0);
}

TEST_F(StorageBox, AModePastTheFiveEndsAtOnceUnused) {
  gEnv.mode = 5;
  bool ran = false;
  testing::internal::CaptureStderr();
  Run([&](BoxAppMan *) -> u32 {
    ran = true;
    return 0;
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(gRoad.ended);
  EXPECT_FALSE(ran);
  EXPECT_EQ(gRoad.boxUsed, 0u);
  EXPECT_NE(err.find("storage box not opened"), std::string::npos);
}

TEST_F(StorageBox, ASavedCurrentBoxPastTheLastShowsBoxZero) {
  gEnv.setUp = [](FieldSystem *fs) {
    ((PCBoxes *)SaveData_GetPCBoxes(fs->saveData))->currentBox = 40;
  };
  u32 shown = 0xFF;
  Run([&](BoxAppMan *app) -> u32 {
    if (shown == 0xFF) shown = app->customization.boxId;
    return LeaveWhenIdle(app);
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(shown, 0u);
}

TEST_F(StorageBox, AnEggShowsItsNameAsTheSpeciesWithNoNicknameOrGender) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    BoxVoskel box;
    BoxVoskel_InitWith(&box, 7, 5, 0, TRUE, 0x1234, 0, 0);
    const u32 egg = 1;
    BoxVoskel_SetValue(&box, VOSKEL_VALUE_IS_EGG, &egg);
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, PCBoxes_GetCurrentBoxID(boxes), 0, &box));
  };
  struct {
    bool read = false;
    u8 egg = 0, gender = 0;
    u32 nicknameLength = 99;
    std::vector<u16> speciesName, stored;
  } seen;
  Run([&](BoxAppMan *app) -> u32 {
    if (!app->action && !seen.read) {
      seen.read = true;
      seen.egg = app->preview.egg;
      seen.gender = app->preview.gender;
      seen.nicknameLength = String_Length(app->preview.nickname);
      const String *n = app->preview.speciesName;
      seen.speciesName.assign(String_GetData(n), String_GetData(n) + String_Length(n));
      String *stored = String_Init(12, HEAP_BOX_APP);
      BoxVoskel_GetValue((BoxVoskel *)app->preview.creature, VOSKEL_VALUE_NICKNAME_STRING, stored);
      seen.stored.assign(String_GetData(stored), String_GetData(stored) + String_Length(stored));
      String_Free(stored);
    }
    return LeaveWhenIdle(app);
  });
  ASSERT_TRUE(seen.read);
  EXPECT_EQ(seen.egg, 1);
  EXPECT_EQ(seen.gender, 255);
  EXPECT_EQ(seen.nicknameLength, 0u);
  EXPECT_FALSE(seen.speciesName.empty());
  EXPECT_EQ(seen.speciesName, seen.stored);
}

// Deposit mode previews the party's first creature; leaving without the
// recording creature in the party forgets the recorded cry, with it keeps it.
TEST_F(StorageBox, DepositPreviewsPartySlotZeroAndTheCryFollowsTheParty) {
  for (const bool recorder : {false, true}) {
    SCOPED_TRACE(recorder);
    TearDown();
    SetUp();
    gEnv.mode = BOX_MODE_DEPOSIT;
    static bool sRecorder;
    sRecorder = recorder;
    gEnv.setUp = [](FieldSystem *fs) {
      Party *party = SaveData_GetParty(fs->saveData);
      Voskel *zuz = Voskel_New(HEAP_FIELD);
      Voskel_InitWith(zuz, sRecorder ? (u32)BOX_SPECIES_TISLOUTH : 25u, 9, 0, TRUE, 0x55, 0, 0);
      while (Party_GetCurrentCount(party) > 0) Party_RemoveVoskelBySlotIndex(party, 0);
      Party_AddVoskel(party, zuz);
      Heap_Free(zuz);
      SaveData_GetTislouthCry(fs->saveData)->valid = 1;
    };
    u16 species = 0;
    u8 flag = 0;
    Run([&](BoxAppMan *app) -> u32 {
      if (!app->action && !species) species = app->preview.species, flag = app->creatureUnderCursorFlag;
      return LeaveWhenIdle(app);
    });
    ASSERT_TRUE(gRoad.ended);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(species, recorder ? (u32)BOX_SPECIES_TISLOUTH : 25u);
    EXPECT_EQ(SaveData_GetTislouthCry(sFieldSystem->saveData)->valid, recorder ? 1 : 0);
  }
}

// The buttons' sprite stands below the box from the log-in on; a button
// number past the two leaves it as it was.
TEST_F(StorageBox, TheButtonsSpriteShowsAndIgnoresAThirdButton) {
  struct {
    bool made = false;
    VEC_Vec at = {};
    u32 palette = 0, afterOne = 99, afterThree = 99;
  } seen;
  Run([&](BoxAppMan *app) -> u32 {
    if (app->action) return 0;
    BoxButtonsGraphics *b = &app->graphics->buttonsGraphics;
    if (!seen.made && b->buttonsSprite) {
      seen.made = true;
      seen.at = *Sprite_GetPosition(b->buttonsSprite);
      seen.palette = Sprite_GetExplicitPalette(b->buttonsSprite);
      BoxButtonsGraphics_SetPressedButton(b, 1);
      seen.afterOne = Sprite_GetActiveAnim(b->buttonsSprite);
      BoxButtonsGraphics_SetPressedButton(b, 3);
      seen.afterThree = Sprite_GetActiveAnim(b->buttonsSprite);
    }
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(seen.made);
  EXPECT_EQ(seen.at.x, 183 * 4096);
  EXPECT_EQ(seen.at.y, 176 * 4096);
  EXPECT_EQ(seen.palette, 1u);
  EXPECT_EQ(seen.afterOne, 1u);
  EXPECT_EQ(seen.afterThree, 1u);
}

// An icon made by the running box's helper: its palette, the marking
// filter's fading, the shading palette and the form pictures that follow
// the held item (species 487) or go back to the plain form in the box
// (species 492).
TEST_F(StorageBox, AnIconFadesByTheFilterAndFollowsItsForm) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    const u32 shown = PCBoxes_GetCurrentBoxID(boxes);
    BoxVoskel box;
    BoxVoskel_InitWith(&box, 487, 30, 0, TRUE, 0x77, 0, 0);
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, shown, 0, &box));
    BoxVoskel_InitWith(&box, 492, 30, 0, TRUE, 0x78, 0, 0);
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, shown, 1, &box));
  };
  struct {
    bool done = false, made = false;
    u32 palette = 0, shadedPalette = 0, paletteIndex = 0;
    std::vector<u32> modes;
    u32 withItem = 0, withoutItem = 0, skyKept = 0, skyReverted = 0;
  } seen;
  Run([&](BoxAppMan *app) -> u32 {
    if (app->action || seen.done) return app->action ? 0u : (u32)PAD_BUTTON_B;
    seen.done = true;
    VrenIconHelper *h = &app->graphics->iconHelper;
    PCBoxes *boxes = app->pcBoxes;
    VrenIcon icon;
    VrenIconHelper_InitIcons(h, &icon, 1);
    VrenIconHelper_CreateIcon(h, PCBoxes_GetBoxVrenAt(boxes, (u32)-1, 0), 112, 40, 2, 11, 88, &icon);
    seen.made = icon.sprite != nullptr;
    if (!seen.made) return PAD_BUTTON_B;
    seen.paletteIndex = icon.paletteIndex;
    seen.palette = Sprite_GetExplicitPalette(icon.sprite);
    VrenIconHelper_SetMultiSelectShading(h, &icon, TRUE);
    seen.shadedPalette = Sprite_GetExplicitPalette(icon.sprite);
    // {held item, markings, mask}
    const u32 cases[][3] = {{0, 0, 1}, {5, 0, 1}, {0, 0b101, 0b1010}, {0, 0b001, 0b1010}, {0, 0, 0}};
    for (const auto &c : cases) {
      icon.heldItem = (u16)c[0];
      VrenIconHelper_SetMarkings(h, &icon, (u16)c[1]);
      VrenIconHelper_UpdateTransparency(h, &icon, c[2]);
      seen.modes.push_back(icon.sprite->oamMode);
    }
    VrenIconHelper_SetHeldItem(h, &icon, 112);
    VrenIconHelper_UpdateIconForm(h, &icon, FALSE);
    seen.withItem = icon.iconFileId;
    VrenIconHelper_SetHeldItem(h, &icon, 0);
    VrenIconHelper_UpdateIconForm(h, &icon, FALSE);
    seen.withoutItem = icon.iconFileId;
    VrenIconHelper_DeleteIcons(h, &icon, 1);
    VrenIconHelper_CreateIcon(h, PCBoxes_GetBoxVrenAt(boxes, (u32)-1, 1), 136, 40, 2, 12, 104, &icon);
    icon.iconFileId = VoskIconSpriteIndex(492, 0, 1);  // the sky form's picture
    VrenIconHelper_UpdateIconForm(h, &icon, FALSE);
    seen.skyKept = icon.iconFileId;
    VrenIconHelper_UpdateIconForm(h, &icon, TRUE);
    seen.skyReverted = icon.iconFileId;
    VrenIconHelper_DeleteIcons(h, &icon, 1);
    EXPECT_EQ(icon.sprite, nullptr);
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(seen.made);
  EXPECT_EQ(seen.palette, seen.paletteIndex + 2);
  EXPECT_EQ(seen.shadedPalette, seen.paletteIndex + 6);
  EXPECT_EQ(seen.modes, (std::vector<u32>{GX_OAM_MODE_XLU, GX_OAM_MODE_NORMAL, GX_OAM_MODE_NORMAL, GX_OAM_MODE_XLU,
                                          GX_OAM_MODE_NORMAL}));
  EXPECT_EQ(seen.withItem, VoskIconSpriteIndex(487, 0, 1));
  EXPECT_EQ(seen.withoutItem, VoskIconSpriteIndex(487, 0, 0));
  EXPECT_EQ(seen.skyKept, VoskIconSpriteIndex(492, 0, 1));
  EXPECT_EQ(seen.skyReverted, VoskIconSpriteIndex(492, 0, 0));
}

// Layer 3's map entry at (column, row) of its 64 x 32 map.
u16 MapEntry(BoxAppMan *app, u32 column, u32 row) {
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->graphics->bgConfig, 3);
  return map[(column >= 32 ? 1024 : 0) + row * 32 + (column & 31)];
}

// The kit's wallpaper w names tile (w + i) % 100 at entry i of its picture.
u16 Paper(u32 w, u32 column, u32 row, u32 tileOffset, u32 slot) {
  if (column >= 21 || row >= 20) return (u16)(tileOffset | slot << 12);
  return (u16)(((w + row * 21 + column) % 100 + tileOffset) | slot << 12);
}

// The shown box's wallpaper from column 11 on page 0 (palette slot 9), its
// icons on the grid; a wallpaper number without a picture draws the first.
TEST_F(StorageBox, TheViewDrawsTheWallpaperAndIcons) {
  for (const u32 wallpaper : {3u, 20u}) {
    SCOPED_TRACE(wallpaper);
    TearDown();
    SetUp();
    static u32 sWallpaper;
    sWallpaper = wallpaper;
    gEnv.setUp = [](FieldSystem *fs) {
      PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
      const u32 shown = PCBoxes_GetCurrentBoxID(boxes);
      boxes->wallpapers[shown] = (u8)sWallpaper;  // the saved byte as it stands
      BoxVoskel box;
      BoxVoskel_InitWith(&box, 7, 12, 0, TRUE, 0x1234, 0, 0);
      ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, shown, 7, &box));
    };
    const u32 drawn = wallpaper == 20 ? 0 : wallpaper;
    bool checked = false;
    Run([&](BoxAppMan *app) -> u32 {
      if (app->action) return 0;
      if (!checked) {
        checked = true;
        for (u32 c = 0; c < 23; c++)
          for (u32 r : {0u, 19u, 20u, 23u}) EXPECT_EQ(MapEntry(app, 11 + c, r), Paper(drawn, c, r, 0, 9)) << c << "," << r;
        const BoxView *view = &app->graphics->boxView;
        for (u32 n = 0; n < BOX_SLOTS; n++) EXPECT_EQ(view->icons[0][n].sprite != nullptr, n == 7) << n;
        if (Sprite *icon = view->icons[0][7].sprite) {
          EXPECT_EQ(Sprite_GetPosition(icon)->x, (112 + 24 * 1) * 4096);
          EXPECT_EQ(Sprite_GetPosition(icon)->y, (40 + 24 * 1) * 4096);
        }
      }
      return PAD_BUTTON_B;
    });
    EXPECT_TRUE(checked);
  }
}

// Two box changes through the box-change task: the layer moves 184 pixels
// each in 30 V-blanks at least, the wallpaper goes to the other page 23 columns on
// (57 then wraps to 0-15), and the view's box changes only at the end.
TEST_F(StorageBox, ABoxChangeScrollsTheWallpaperAcrossTheMapsEdge) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    PCBoxes_SetCurrentBox(boxes, 0);
    for (u32 b = 0; b < 3; b++) PCBoxes_SetWallpaper(boxes, b, 4 + b);
  };
  struct {
    s32 x0 = 0, x1 = 0, x2 = 0;
    u32 box1 = 99, page1 = 99, column1 = 99, box2 = 99, page2 = 99, column2 = 99, saved1 = 99;
    u32 pressedAt = 0, framesToEnd = 0;
    bool midBoxStill0 = false;
  } seen;
  // R through the cursor's own handler; the scroll watched frame by frame.
  const auto watch = [&](BoxAppMan *app) {
    if (seen.pressedAt && ftest::gFrames - seen.pressedAt == 10 && seen.box1 == 99)
      seen.midBoxStill0 = app->graphics->boxView.boxId == 0;
    if (seen.pressedAt && !seen.framesToEnd && app->action == nullptr && seen.box1 == 99)
      seen.framesToEnd = ftest::gFrames - seen.pressedAt;
  };
  const u32 played = Play(
      {
          {PAD_BUTTON_R,
           [&](BoxAppMan *app) {
             seen.x0 = Bg_GetXOffset(app->graphics->bgConfig, 3);
             seen.pressedAt = ftest::gFrames;
           }},
          {PAD_BUTTON_R,
           [&](BoxAppMan *app) {
             BoxView *view = &app->graphics->boxView;
             seen.x1 = Bg_GetXOffset(app->graphics->bgConfig, 3);
             seen.box1 = view->boxId, seen.page1 = view->page, seen.column1 = view->wallpaperColumn;
             seen.saved1 = PCBoxes_GetCurrentBoxID(app->pcBoxes);
             for (u32 c = 0; c < 23; c++)
               for (u32 r : {0u, 20u}) EXPECT_EQ(MapEntry(app, 34 + c, r), Paper(5, c, r, 420, 10)) << c << "," << r;
           }},
          {0,
           [&](BoxAppMan *app) {
             BoxView *view = &app->graphics->boxView;
             seen.x2 = Bg_GetXOffset(app->graphics->bgConfig, 3);
             seen.box2 = view->boxId, seen.page2 = view->page, seen.column2 = view->wallpaperColumn;
             for (u32 c = 0; c < 23; c++) EXPECT_EQ(MapEntry(app, (57 + c) & 63, 0), Paper(6, c, 0, 0, 9)) << c;
           }},
      },
      watch);
  ASSERT_EQ(played, 3u);
  EXPECT_TRUE(seen.midBoxStill0);
  EXPECT_GE(seen.framesToEnd, 30u);
  EXPECT_EQ(seen.x1, (seen.x0 + 184) & 511);
  EXPECT_EQ(seen.x2, (seen.x0 + 368) & 511);
  EXPECT_EQ(seen.box1, 1u);
  EXPECT_EQ(seen.saved1, 1u);
  EXPECT_EQ(seen.page1, 1u);
  EXPECT_EQ(seen.column1, 34u);
  EXPECT_EQ(seen.box2, 2u);
  EXPECT_EQ(seen.page2, 0u);
  EXPECT_EQ(seen.column2, 57u);
}

// The wallpaper change through the change task: whitened levels 0-8 of
// the new colours, the map reloaded after V-blank, the flash back; and a
// box icon's release, kept when refused and gone when allowed.
TEST_F(StorageBox, TheWallpaperChangesThroughWhiteAndAReleaseWaitsForItsVerdict) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    const u32 shown = PCBoxes_GetCurrentBoxID(boxes);
    boxes->wallpapers[shown] = 2;
    BoxVoskel box;
    BoxVoskel_InitWith(&box, 7, 12, 0, TRUE, 0x1234, 0, 0);
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, shown, 0, &box));
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, shown, 1, &box));
  };
  struct {
    u16 white = 0, plain = 0xFFFF;
    bool mapChanged = false, refusedKept = false, allowedGone = false;
  } seen;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        app->customization.wallpaper = 5;
        BoxGraphics_TaskHandler(g, BOX_TASK_TransitionWallpaper);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *view) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_TransitionWallpaper)) return false;
        seen.white = view->whitenedPalettes[8][3];
        seen.plain = view->whitenedPalettes[0][3];
        seen.mapChanged = MapEntry(app, 11, 0) == Paper(5, 0, 0, 0, 9);
        // Refused: the icon comes back.
        app->releaseCheck.done = 1, app->releaseCheck.releaseAllowed = 0;
        app->boxSlot = 0;
        BoxGraphics_TaskHandler(g, BOX_TASK_PlayReleaseBoxVrenAnimation);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *view) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlayReleaseBoxVrenAnimation)) return false;
        seen.refusedKept = view->icons[0][0].sprite != nullptr;
        app->releaseCheck.releaseAllowed = 1;
        app->boxSlot = 1;
        BoxGraphics_TaskHandler(g, BOX_TASK_PlayReleaseBoxVrenAnimation);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *view) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlayReleaseBoxVrenAnimation)) return false;
        seen.allowedGone = view->icons[0][1].sprite == nullptr;
        return true;
      },
  });
  ASSERT_EQ(steps, 4u);
  // The kit's wallpaper 5 has colours 0x1400 + i: level 8 is fully white.
  EXPECT_EQ(seen.plain, 0x1400 + 3);
  EXPECT_EQ(seen.white, 0x7FFF);
  EXPECT_TRUE(seen.mapChanged);
  EXPECT_TRUE(seen.refusedKept);
  EXPECT_TRUE(seen.allowedGone);
}

u32 gFreed[40];
u32 gFreedCount;
void CountFreed(void *argument) { gFreed[gFreedCount++] = (u32)(uintptr_t)argument; }

// On the running box's own slots: four tasks at once and a fifth dropped,
// one id twice counted until both end, an id past the table refused; 32
// frees deferred and a 33rd dropped, the first draw after running all 32
// in order.
TEST_F(StorageBox, TheFourSlotsAndTheDeferredFrees) {
  gFreedCount = 0;
  u32 frame = 0;
  struct {
    BOOL fifthDoneAtOnce = FALSE, twiceBusy = FALSE, twiceDone = FALSE, pastTableDone = FALSE;
    u32 queued = 0, afterDraw = 99;
  } seen;
  Run([&](BoxAppMan *app) -> u32 {
    if (app->action) return 0;
    BoxGraphics *g = app->graphics;
    switch (frame++) {
      case 0:
        BoxGraphics_TaskHandler(g, BOX_TASK_PlaceVrenDownFromCursor);
        BoxGraphics_TaskHandler(g, BOX_TASK_PlaceVrenDownFromCursor);
        BoxGraphics_TaskHandler(g, BOX_TASK_PlayShiftVrenAnimation);
        BoxGraphics_TaskHandler(g, BOX_TASK_OpenOrCloseSelectedDial);
        BoxGraphics_TaskHandler(g, BOX_TASK_UpdateSelectedDial);
        seen.fifthDoneAtOnce = BoxGraphics_IsSysTaskDone(g, BOX_TASK_UpdateSelectedDial);
        seen.twiceBusy = !BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlaceVrenDownFromCursor);
        BoxGraphics_TaskHandler(g, BOX_GRAPHICS_TASK_COUNT);
        for (u32 i = 0; i < 33; i++)
          BoxGraphics_DeferFree(Heap_Alloc(HEAP_BOX_GRAPHICS, 16), CountFreed, (void *)(uintptr_t)i);
        seen.queued = BoxGraphics_DeferredFreeCount();
        return 0;
      case 1:
        seen.afterDraw = BoxGraphics_DeferredFreeCount();
        return 0;
      case 4:
        seen.twiceDone = BoxGraphics_CheckAllTasksDone(g);
        BoxGraphics_TaskHandler(g, BOX_GRAPHICS_TASK_COUNT);
        seen.pastTableDone = BoxGraphics_CheckAllTasksDone(g);
        return PAD_BUTTON_B;
      default:
        return frame > 4 ? (u32)PAD_BUTTON_B : 0u;
    }
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(seen.fifthDoneAtOnce);
  EXPECT_TRUE(seen.twiceBusy);
  EXPECT_TRUE(seen.twiceDone);
  EXPECT_TRUE(seen.pastTableDone);
  EXPECT_EQ(seen.queued, 32u);
  EXPECT_EQ(seen.afterDraw, 0u);
  ASSERT_EQ(gFreedCount, 32u);
  for (u32 i = 0; i < 32; i++) EXPECT_EQ(gFreed[i], i);
}

TEST(BoxGraphicsBlend, FractionsZeroAndSixteenAndBetween) {
  const u16 source[3] = {0x8000 | 0x001F, 0x7FFF, 0x0000};
  u16 out[3];
  BoxGraphics_BlendPltt(source, out, 3, 0x7C00, 0);
  EXPECT_EQ(out[0], 0x001F);
  EXPECT_EQ(out[1], 0x7FFF);
  EXPECT_EQ(out[2], 0x0000);
  BoxGraphics_BlendPltt(source, out, 3, 0x7C00, 16);
  for (u16 c : out) EXPECT_EQ(c, 0x7C00);
  // Red 31 toward 0 by 8/16: 31 + floor(-15.5).
  BoxGraphics_BlendPltt(source, out, 1, 0x0000, 8);
  EXPECT_EQ(out[0] & 31, 15);
  // In place.
  u16 same[1] = {0x0010};
  BoxGraphics_BlendPltt(same, same, 1, 0x001F, 16);
  EXPECT_EQ(same[0], 0x001F);
}

TEST(BoxGraphicsDirection, TheShorterWayAndTiesGoLeft) {
  const struct {
    u32 shown, next;
    s32 direction;
  } cases[] = {{0, 9, -1}, {17, 0, 1}, {0, 17, -1}, {5, 5, -1}, {0, 1, 1}, {1, 0, -1}, {0, 8, 1}, {3, 12, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(BoxGraphics_GetBoxMoveDirection(c.shown, c.next), c.direction) << c.shown << " to " << c.next;
}



constexpr s32 kFx = 4096;

void StoreAt(FieldSystem *fs, std::initializer_list<u32> slots) {
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
  const u32 shown = PCBoxes_GetCurrentBoxID(boxes);
  BoxVoskel box;
  BoxVoskel_InitWith(&box, 7, 12, 0, TRUE, 0x1234, 0, 0);
  for (u32 n : slots) ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, shown, n, &box));
}

void FillParty(FieldSystem *fs, u32 count) {
  Party *party = SaveData_GetParty(fs->saveData);
  while (Party_GetCurrentCount(party) > 0) Party_RemoveVoskelBySlotIndex(party, 0);
  Voskel *zuz = Voskel_New(HEAP_FIELD);
  for (u32 i = 0; i < count; i++) {
    Voskel_InitWith(zuz, 25 + i, 9, 0, TRUE, 0x55, 0, 0);
    Party_AddVoskel(party, zuz);
  }
  Heap_Free(zuz);
}

const VEC_Vec &At(const Sprite *sprite) { return *Sprite_GetPosition(sprite); }


// The hand's moves between the cursor's places: across the box's side
// edges and between the header and the buttons over the screen's top and
// foot in 12 frames, without wrapping in 6; each lands exactly.
TEST_F(StorageBox, TheHandWrapsOverTheEdgesAndLandsExactly) {
  struct Move {
    u8 location;
    s8 col, row;
    u32 frames;
    s32 x, y;
  };
  const Move moves[] = {
      {CURSOR_IN_BOX, 5, 0, 12, 232, 24},          // left over the edge
      {CURSOR_IN_BOX, 0, 0, 12, 112, 24},          // right over the edge
      {CURSOR_IN_BOX, 1, 1, 6, 136, 48},           // no wrap
      {CURSOR_ON_HEADER, 1, 1, 6, 168, 8},         // rows to the header: no wrap
      {CURSOR_ON_PARTY_BUTTON, 1, 1, 12, 159, 160},  // up over the top
      {CURSOR_ON_HEADER, 1, 1, 12, 168, 8},        // down over the foot
      {CURSOR_ON_CLOSE, 1, 1, 12, 235, 160},
  };
  struct Seen {
    u32 frames = 0;
    s32 stepX = 0, stepY = 0;
    std::vector<VEC_Vec> path;
    s32 x = 0, y = 0;
    u8 location = 0xFF;
    bool shadowShown = false;
  };
  std::vector<Seen> seen(std::size(moves));
  std::vector<Step> steps;
  for (u32 i = 0; i < std::size(moves); i++) {
    steps.push_back([&, i](BoxAppMan *app, BoxGraphics *g, BoxView *) {
      BoxCursorGraphics *c = &g->cursorGraphics;
      if (seen[i].frames == 0) {
        app->location = moves[i].location, app->boxCol = moves[i].col, app->boxRow = moves[i].row;
        app->boxSlot = (s8)(6 * moves[i].row + moves[i].col);
        BoxCursorGraphics_StartMove(c);
        seen[i].frames = c->framesLeft;
        seen[i].stepX = c->stepX, seen[i].stepY = c->stepY;
        return false;
      }
      if (!BoxCursorGraphics_IsMoveDone(c)) {
        seen[i].path.push_back(At(c->cursorSprite));
        return false;
      }
      seen[i].x = At(c->cursorSprite).x, seen[i].y = At(c->cursorSprite).y;
      seen[i].location = c->location;
      seen[i].shadowShown = Sprite_GetDrawFlag(c->shadowSprite);
      return true;
    });
  }
  ASSERT_EQ(RunSteps(steps), steps.size());
  for (u32 i = 0; i < std::size(moves); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].frames, moves[i].frames);
    EXPECT_EQ(seen[i].x, moves[i].x * kFx);
    EXPECT_EQ(seen[i].y, moves[i].y * kFx);
    EXPECT_EQ(seen[i].location, moves[i].location);
    EXPECT_EQ(seen[i].shadowShown, moves[i].location == CURSOR_IN_BOX);
    // Never outside the wrap band, and always one step from the last place.
    for (const VEC_Vec &v : seen[i].path) {
      EXPECT_GE(v.x, 70 * kFx);
      EXPECT_LE(v.x, 272 * kFx);
      EXPECT_GE(v.y, -24 * kFx);
      EXPECT_LE(v.y, 208 * kFx);
    }
  }
  // Column 5 to 0: 82 pixels right in 12 frames, truncated in 20.12, so
  // the sixth frame passes x 272 and goes on from about 71.
  EXPECT_EQ(seen[1].stepX, 82 * kFx / 12);
  EXPECT_EQ(seen[1].stepY, 0);
  s32 x = 232 * kFx + 6 * seen[1].stepX - 202 * kFx;
  EXPECT_NEAR(x, 71 * kFx, kFx);
  // The header to the party button: 80 pixels up over the top edge;
  // back down over the foot; the box to the header straight.
  EXPECT_EQ(seen[4].stepY, -80 * kFx / 12);
  EXPECT_EQ(seen[5].stepY, 80 * kFx / 12);
  EXPECT_EQ(seen[3].stepY, -40 * kFx / 6);
  // The wrapped moves were seen on both sides of the band.
  const auto both = [](const std::vector<VEC_Vec> &path, bool vertical) {
    bool low = false, high = false;
    for (const VEC_Vec &v : path) {
      const s32 at = vertical ? v.y : v.x;
      low |= at < (vertical ? 0 : 100) * kFx;
      high |= at > (vertical ? 170 : 240) * kFx;
    }
    return low && high;
  };
  EXPECT_TRUE(both(seen[1].path, false));
  EXPECT_TRUE(both(seen[4].path, true));
}

// Picking up a 3 x 2 rectangle holding four creatures takes four icons
// with offsets from the hand in row order; placing them down gives each
// back to its slot. A single pick-up takes the icon under the hand, 4
// pixels below it.
TEST_F(StorageBox, TheHandPicksUpAndPlacesDownSingleAndGroups) {
  gEnv.setUp = [](FieldSystem *fs) { StoreAt(fs, {0, 1, 7, 8, 20}); };
  struct {
    u32 count = 0;
    std::vector<std::pair<s32, s32>> offsets;
    bool viewEmptied = false, followsHand = false, placedBack = false, heldCleared = false;
    u32 singleCount = 0;
    s32 singleDy = 0;
    bool singleFollows = false, singleTaken = false;
  } seen;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        app->boxCol = 1, app->boxRow = 0, app->boxSlot = 1;
        app->selection.startCol = 0, app->selection.startRow = 0, app->selection.endCol = 2, app->selection.endRow = 1;
        BoxGraphics_TaskHandler(g, BOX_TASK_PickUpMultiSelectedVrensIntoCursor);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *view) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PickUpMultiSelectedVrensIntoCursor)) return false;
        BoxCursorGraphics *c = &g->cursorGraphics;
        seen.count = c->heldIconCount;
        for (u32 j = 0; j < c->heldIconCount; j++)
          seen.offsets.push_back({c->heldIconOffsets[j].dx / kFx, c->heldIconOffsets[j].dy / kFx});
        seen.viewEmptied = !view->icons[0][0].sprite && !view->icons[0][1].sprite && !view->icons[0][7].sprite &&
                           !view->icons[0][8].sprite && view->icons[0][20].sprite;
        seen.followsHand = c->carriesVren && c->heldIcons[3].sprite &&
                           At(c->heldIcons[3].sprite).x == At(c->cursorSprite).x + 24 * kFx &&
                           At(c->heldIcons[3].sprite).y == At(c->cursorSprite).y + 28 * kFx;
        // Put back from slot 0 as lifted: the hand on the end corner.
        app->boxCol = 2, app->boxRow = 1, app->boxSlot = 8;
        app->selection.topLeftAtLifting = 0;
        const u8 lifted[] = {0, 1, 7, 8};
        for (u32 j = 0; j < 4; j++) app->selection.groupSlots[j] = lifted[j];
        BoxGraphics_TaskHandler(g, BOX_TASK_PlaceVrenDownFromCursor);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *view) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlaceVrenDownFromCursor)) return false;
        BoxCursorGraphics *c = &g->cursorGraphics;
        seen.placedBack = view->icons[0][0].sprite && view->icons[0][1].sprite && view->icons[0][7].sprite &&
                          view->icons[0][8].sprite;
        seen.heldCleared = c->heldIconCount == 0 && !c->carriesVren && !c->heldIcons[0].sprite;
        app->boxCol = 2, app->boxRow = 3, app->boxSlot = 20;
        app->selection.startCol = app->selection.endCol = 2;
        app->selection.startRow = app->selection.endRow = 3;
        BoxCursorGraphics_StartMove(c);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxCursorGraphics_IsMoveDone(&g->cursorGraphics)) return false;
        BoxGraphics_TaskHandler(g, BOX_TASK_PickUpVrenIntoCursor);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *view) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PickUpVrenIntoCursor)) return false;
        BoxCursorGraphics *c = &g->cursorGraphics;
        seen.singleCount = c->heldIconCount;
        seen.singleDy = c->heldIconOffsets[0].dy / kFx;
        seen.singleTaken = !view->icons[0][20].sprite;
        seen.singleFollows = c->heldIcons[0].sprite && At(c->heldIcons[0].sprite).y == At(c->cursorSprite).y + 4 * kFx;
        return true;
      },
  });
  ASSERT_EQ(steps, 5u);
  EXPECT_EQ(seen.count, 4u);
  EXPECT_EQ(seen.offsets, (std::vector<std::pair<s32, s32>>{{-24, -4}, {0, -4}, {0, -28}, {24, -28}}));
  EXPECT_TRUE(seen.viewEmptied);
  EXPECT_TRUE(seen.followsHand);
  EXPECT_TRUE(seen.placedBack);
  EXPECT_TRUE(seen.heldCleared);
  EXPECT_EQ(seen.singleCount, 1u);
  EXPECT_EQ(seen.singleDy, -4);
  EXPECT_TRUE(seen.singleTaken);
  EXPECT_TRUE(seen.singleFollows);
}

// A held creature's release refused plays the return and the hand holds
// again; allowed, the icon goes. A button press keeps the holding pose
// while a creature is held and rests 4 pixels lower until the return.
TEST_F(StorageBox, TheHandsReleaseAndButtonPress) {
  gEnv.setUp = [](FieldSystem *fs) { StoreAt(fs, {0}); };
  struct {
    u32 refusedAnim = 99, allowedAnim = 99, pressAnim = 99, emptyPressAnim = 99, restAnim = 99;
    bool refusedKept = false, allowedGone = false;
    s32 pressedY = 0, restY = 0, startY = 0;
  } seen;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        app->boxSlot = 0;
        BoxGraphics_TaskHandler(g, BOX_TASK_PickUpVrenIntoCursor);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PickUpVrenIntoCursor)) return false;
        BoxGraphics_TaskHandler(g, BOX_TASK_PressBoxButton);
        app->releaseCheck.done = 1, app->releaseCheck.releaseAllowed = 0;
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        BoxCursorGraphics *c = &g->cursorGraphics;
        if (c->animating) seen.pressAnim = Sprite_GetActiveAnim(c->cursorSprite);
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PressBoxButton)) return false;
        BoxGraphics_TaskHandler(g, BOX_TASK_PlayReleaseCursorVrenAnimation);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlayReleaseCursorVrenAnimation)) return false;
        BoxCursorGraphics *c = &g->cursorGraphics;
        seen.refusedAnim = Sprite_GetActiveAnim(c->cursorSprite);
        seen.refusedKept = c->heldIcons[0].sprite && c->carriesVren;
        app->releaseCheck.releaseAllowed = 1;
        BoxGraphics_TaskHandler(g, BOX_TASK_PlayReleaseCursorVrenAnimation);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlayReleaseCursorVrenAnimation)) return false;
        BoxCursorGraphics *c = &g->cursorGraphics;
        seen.allowedAnim = Sprite_GetActiveAnim(c->cursorSprite);
        seen.allowedGone = !c->heldIcons[0].sprite && !c->carriesVren && c->heldIconCount == 0;
        seen.startY = At(c->cursorSprite).y;
        BoxCursorGraphics_StartButtonPressAnimation(c);
        seen.emptyPressAnim = Sprite_GetActiveAnim(c->cursorSprite);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        BoxCursorGraphics *c = &g->cursorGraphics;
        if (!BoxCursorGraphics_IsAnimationDone2(c)) return false;
        seen.pressedY = At(c->cursorSprite).y;
        BoxCursorGraphics_StartReturnToRestAnimation(c);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        BoxCursorGraphics *c = &g->cursorGraphics;
        if (!BoxCursorGraphics_IsReturnToRestAnimationDone(c)) return false;
        seen.restY = At(c->cursorSprite).y;
        seen.restAnim = Sprite_GetActiveAnim(c->cursorSprite);
        return true;
      },
  });
  ASSERT_EQ(steps, 7u);
  EXPECT_EQ(seen.pressAnim, 2u);
  EXPECT_EQ(seen.refusedAnim, 2u);
  EXPECT_TRUE(seen.refusedKept);
  EXPECT_EQ(seen.allowedAnim, 0u);
  EXPECT_TRUE(seen.allowedGone);
  EXPECT_EQ(seen.emptyPressAnim, 3u);
  EXPECT_EQ(seen.pressedY, seen.startY + 4 * kFx);
  EXPECT_EQ(seen.restY, seen.startY);
  EXPECT_EQ(seen.restAnim, 0u);
}

// A swap: the held icon and the one under the hand hop past each other
// and change places, the held one left in the slot and the other held.
TEST_F(StorageBox, TheHandSwapsTheHeldCreatureWithTheOneUnderIt) {
  gEnv.setUp = [](FieldSystem *fs) { StoreAt(fs, {0, 1}); };
  struct {
    Sprite *held = nullptr, *under = nullptr, *slotNow = nullptr, *heldNow = nullptr;
    bool busyDuringArc = false, followsHand = false;
    u32 anim = 99;
  } seen;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        app->boxSlot = 0;
        BoxGraphics_TaskHandler(g, BOX_TASK_PickUpVrenIntoCursor);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PickUpVrenIntoCursor)) return false;
        app->boxCol = 1, app->boxSlot = 1;
        BoxCursorGraphics_StartMove(&g->cursorGraphics);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *view) {
        if (!BoxCursorGraphics_IsMoveDone(&g->cursorGraphics)) return false;
        seen.held = g->cursorGraphics.heldIcons[0].sprite;
        seen.under = view->icons[0][1].sprite;
        BoxGraphics_TaskHandler(g, BOX_TASK_PlayShiftVrenAnimation);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *view) {
        if (g->cursorGraphics.animating) seen.busyDuringArc = true;
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_PlayShiftVrenAnimation)) return false;
        BoxCursorGraphics *c = &g->cursorGraphics;
        seen.slotNow = view->icons[0][1].sprite;
        seen.heldNow = c->heldIcons[0].sprite;
        seen.anim = Sprite_GetActiveAnim(c->cursorSprite);
        seen.followsHand = seen.heldNow && At(seen.heldNow).x == At(c->cursorSprite).x &&
                           At(seen.heldNow).y == At(c->cursorSprite).y + 4 * kFx;
        return true;
      },
  });
  ASSERT_EQ(steps, 4u);
  ASSERT_NE(seen.held, nullptr);
  ASSERT_NE(seen.under, nullptr);
  EXPECT_TRUE(seen.busyDuringArc);
  EXPECT_EQ(seen.slotNow, seen.held);
  EXPECT_EQ(seen.heldNow, seen.under);
  EXPECT_EQ(seen.anim, 2u);
  EXPECT_TRUE(seen.followsHand);
}

// Each purpose's and mode's menu: the creature menu by mode, with what is
// held and under the cursor; the item menu by the items at hand; the
// header menu; the wallpaper pages by the extras unlocked.
TEST_F(StorageBox, EachMenuOffersItsChoices) {
  using Items = std::vector<u32>;
  struct Case {
    u8 mode, source, under, egg, location, compareSlot;
    u16 cursorItem, heldItem;
    Items creature, items;
  };
  const Case cases[] = {
      {BOX_MODE_DEPOSIT, 1, 1, 0, CURSOR_IN_PARTY, 0, 0, 0, {39, 37, 41, 42, 43}, {46, 51}},
      {BOX_MODE_WITHDRAW, 1, 1, 0, CURSOR_IN_BOX, 0, 0, 0, {38, 37, 41, 42, 43}, {46, 51}},
      {BOX_MODE_MOVE, 1, 1, 0, CURSOR_IN_BOX, 0, 0, 5, {34, 37, 40, 38, 41, 42, 43}, {47, 50, 48, 51}},
      {BOX_MODE_MOVE, 2, 1, 0, CURSOR_IN_PARTY, 0, 3, 5, {36, 37, 40, 39, 41, 42, 43}, {49, 50, 48, 51}},
      {BOX_MODE_MOVE, 2, 0, 1, CURSOR_IN_BOX, 0, 3, 0, {35, 37, 38, 41, 42, 43}, {46, 50, 48, 51}},
      {BOX_MODE_COMPARE, 1, 1, 0, CURSOR_IN_BOX, 0, 0, 0, {52, 38, 41, 43}, {46, 51}},
      {BOX_MODE_COMPARE, 1, 1, 0, CURSOR_IN_PARTY, 1, 0, 0, {53, 39, 41, 43}, {46, 51}},
  };
  struct {
    std::vector<Items> creature, items;
    Items header, compareHeader, pages4, pages5, extra8, extra9, regular6, markings;
    u32 pageCursor = 99, badPageCursor = 99;
    u8 toggled = 0, creatureMarkings = 0;
  } seen;
  const auto items = [](const BoxAppMan *app) { return Items(app->menu.items, app->menu.items + app->menu.count); };
  const u32 steps = RunSteps({[&](BoxAppMan *app, BoxGraphics *, BoxView *) {
    const BoxAppMan saved = *app;
    for (const Case &c : cases) {
      app->settings.boxMode = c.mode, app->previewSource = c.source, app->creatureUnderCursorFlag = c.under;
      app->preview.egg = c.egg, app->location = c.location, app->compare.activeSlot = c.compareSlot;
      app->cursorItem = c.cursorItem, app->preview.heldItem = c.heldItem;
      BoxMenu_FillTopLevelMenuItems(app);
      seen.creature.push_back(items(app));
      BoxMenu_FillItemsMenu(app);
      seen.items.push_back(items(app));
    }
    app->settings.boxMode = BOX_MODE_MOVE;
    BoxMenu_FillHeaderMenu(app);
    seen.header = items(app);
    app->settings.boxMode = BOX_MODE_COMPARE;
    BoxMenu_FillHeaderMenu(app);
    seen.compareHeader = items(app);
    PCBoxes *boxes = app->pcBoxes;
    for (u32 w : {0u, 2u, 3u, 6u}) PCBoxes_UnlockWallpaper(boxes, w);
    BoxMenu_FillWallpaperMenu(app, 8);
    seen.pages4 = items(app);
    seen.pageCursor = app->menu.cursor;
    BoxMenu_FillWallpaperSelectionMenu(app, 8);
    seen.extra8 = items(app);
    PCBoxes_UnlockWallpaper(boxes, 7);
    BoxMenu_FillWallpaperMenu(app, 12);
    seen.pages5 = items(app);
    seen.badPageCursor = app->menu.cursor;
    BoxMenu_FillWallpaperSelectionMenu(app, 9);
    seen.extra9 = items(app);
    BoxMenu_FillWallpaperSelectionMenu(app, 6);
    seen.regular6 = items(app);
    app->preview.markings = 0b100101;
    BoxMenu_FillMarkingsMenu(app);
    seen.markings = items(app);
    BoxMenu_ToggleMarking(app, 1);
    BoxMenu_ToggleMarking(app, 2);
    seen.toggled = app->menu.markings;
    seen.creatureMarkings = app->preview.markings;
    boxes->unlockedWallpapers = 0;
    *app = saved;
    return true;
  }});
  ASSERT_EQ(steps, 1u);
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.creature[i], cases[i].creature);
    EXPECT_EQ(seen.items[i], cases[i].items);
  }
  EXPECT_EQ(seen.header, (Items{0, 1, 2, 3}));
  EXPECT_EQ(seen.compareHeader, (Items{0, 3}));
  // Four extras: page 8 only; five: both, page 9 holding the fifth.
  EXPECT_EQ(seen.pages4, (Items{4, 5, 6, 7, 8}));
  EXPECT_EQ(seen.pageCursor, 4u);
  EXPECT_EQ(seen.extra8, (Items{26, 28, 29, 32}));
  EXPECT_EQ(seen.pages5, (Items{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(seen.badPageCursor, 0u);
  EXPECT_EQ(seen.extra9, (Items{33}));
  // The kit's third page of regular wallpapers.
  EXPECT_EQ(seen.regular6, (Items{8, 9, 10, 11}));
  EXPECT_EQ(seen.markings, (Items{56, 57, 58, 59, 60, 61, 44, 45}));
  EXPECT_EQ(seen.toggled, 0b100011);
  EXPECT_EQ(seen.creatureMarkings, 0b100101);
}

// The menu's keys: two items never wrap, three or more wrap at both ends;
// B cancels and A chooses the item under the cursor, each with sound 1501.
TEST_F(StorageBox, TheMenuKeysMoveWrapCancelAndChoose) {
  struct Press {
    bool yesNo;
    u8 cursor;
    u32 keys;
    s32 result;
    u8 cursorAfter;
  };
  const Press presses[] = {
      {true, 0, PAD_KEY_UP, BOX_MENU_NOTHING, 0},
      {true, 1, PAD_KEY_DOWN, BOX_MENU_NOTHING, 1},
      {true, 0, PAD_KEY_DOWN, BOX_MENU_CURSOR_MOVED, 1},
      {true, 1, PAD_BUTTON_A, BOX_MENU_NO, 1},
      {false, 0, PAD_KEY_UP, BOX_MENU_CURSOR_MOVED, 3},
      {false, 3, PAD_KEY_DOWN, BOX_MENU_CURSOR_MOVED, 0},
      {false, 2, PAD_BUTTON_B, BOX_MENU_CANCELLED, 2},
      {false, 1, 0, BOX_MENU_NOTHING, 1},
      {false, 1, PAD_BUTTON_A, BOX_MENU_WALLPAPER, 1},
  };
  std::vector<std::pair<s32, u8>> seen;
  const u32 steps = RunSteps({[&](BoxAppMan *app, BoxGraphics *, BoxView *) {
    const u32 keys = gSystem.pressedKeys;
    for (const Press &p : presses) {
      if (p.yesNo)
        BoxMenu_FillYesNo(app, p.cursor);
      else
        BoxMenu_FillHeaderMenu(app), app->menu.cursor = p.cursor;
      gSystem.pressedKeys = p.keys;
      const s32 result = BoxMenu_GetMenuNavigation(app);
      seen.push_back({result, app->menu.cursor});
    }
    gSystem.pressedKeys = keys;
    return true;
  }});
  ASSERT_EQ(steps, 1u);
  for (u32 i = 0; i < std::size(presses); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].first, presses[i].result);
    EXPECT_EQ(seen[i].second, presses[i].cursorAfter);
  }
}

// The message box and menu on layer 1: a menu of 2 items in rows 15-18
// within a frame from row 14, of 8 in rows 3-18 from row 2; a shorter menu
// after a longer leaves nothing of it; closing the menu keeps the message
// and closing the message box takes both.
TEST_F(StorageBox, TheMessageBoxAndMenuOnTheirLayer) {
  struct Shot {
    u16 topFrame, firstItem, lastItem, aboveFrame, messageCorner;
  };
  std::vector<Shot> shots;
  struct {
    u16 afterCloseMenu = 0xFFFF, afterCloseMenuCorner = 0, afterCloseBoth = 0xFFFF, cornerAfterBoth = 0xFFFF;
  } seen;
  const auto map = [](BoxGraphics *g) { return (const u16 *)Bg_GetTilemapBuffer(g->bgConfig, 1); };
  const auto shoot = [&](BoxGraphics *g, u32 count) {
    const u16 *m = map(g);
    const u32 top = 19 - 2 * count;
    shots.push_back({m[(top - 1) * 32 + 18], m[top * 32 + 19], m[18 * 32 + 30], m[(top - 2) * 32 + 18], m[20 * 32 + 0]});
  };
  u32 count = 0;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        BoxMenu_FillHeaderMenu(app);
        BoxMenu_FillYesNo(app, 0);
        count = 2;
        BoxGraphics_TaskHandler(g, BOX_TASK_ShowMenu);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_ShowMenu)) return false;
        shoot(g, count);
        if (count == 2) {
          BoxMenu_FillMarkingsMenu(app);
          app->menu.markings = 0b000001;
          count = 8;
        } else {
          BoxMenu_FillYesNo(app, 1);
          count = 2;
        }
        BoxGraphics_TaskHandler(g, BOX_TASK_ShowMenu);
        return shots.size() == 2;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_ShowMenu)) return false;
        shoot(g, 2);
        BoxGraphics_TaskHandler(g, BOX_TASK_CloseMenu);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_CloseMenu)) return false;
        seen.afterCloseMenu = map(g)[15 * 32 + 19];
        seen.afterCloseMenuCorner = map(g)[20 * 32 + 0];
        BoxGraphics_TaskHandler(g, BOX_TASK_ShowMenu);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_ShowMenu)) return false;
        BoxGraphics_TaskHandler(g, BOX_TASK_CloseMessageBox);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_CloseMessageBox)) return false;
        seen.afterCloseBoth = map(g)[15 * 32 + 19];
        seen.cornerAfterBoth = map(g)[20 * 32 + 0];
        return true;
      },
  });
  ASSERT_EQ(steps, 6u);
  ASSERT_EQ(shots.size(), 3u);
  // Frame corner 512 in palette 7; the first item row's first tile, and
  // the last row's last, of the menu window's last 2c rows (palette 4).
  const u32 c[] = {2, 8, 2};
  for (u32 i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i].topFrame, 7 << 12 | 512);
    EXPECT_EQ(shots[i].firstItem, 4 << 12 | (785 - 24 * c[i]));
    EXPECT_EQ(shots[i].lastItem, 4 << 12 | 784);
    // The message box's frame: its top-left corner at (0, 20), tile 521
    // in palette 8.
    EXPECT_EQ(shots[i].messageCorner, 8 << 12 | 521);
  }
  EXPECT_EQ(shots[0].aboveFrame, 0);
  EXPECT_EQ(shots[2].aboveFrame, 0);  // nothing left of the 8-item menu
  EXPECT_EQ(seen.afterCloseMenu, 0);
  EXPECT_EQ(seen.afterCloseMenuCorner, 8 << 12 | 521);
  EXPECT_EQ(seen.afterCloseBoth, 0);
  EXPECT_EQ(seen.cornerAfterBoth, 0);
}

// The cursor's steps over the box, the header, the buttons and the party
// panel, from each place and direction.
TEST(BoxCursorMoves, EachPlaceAndDirection) {
  struct Case {
    u8 location;
    s8 col, row, slot;
    s32 dx, dy;
    BOOL moved;
    u8 toLocation;
    s8 toCol, toRow, toSlot;
  };
  const Case cases[] = {
      {CURSOR_IN_BOX, 0, 2, 0, -1, 0, TRUE, CURSOR_IN_BOX, 5, 2, 0},
      {CURSOR_IN_BOX, 5, 2, 0, 1, 0, TRUE, CURSOR_IN_BOX, 0, 2, 0},
      {CURSOR_IN_BOX, 3, 0, 0, 0, -1, TRUE, CURSOR_ON_HEADER, 3, 0, 0},
      {CURSOR_IN_BOX, 5, 4, 0, 0, 1, TRUE, CURSOR_ON_CLOSE, 5, 4, 0},
      {CURSOR_IN_BOX, 2, 4, 0, 0, 1, TRUE, CURSOR_ON_PARTY_BUTTON, 2, 4, 0},
      {CURSOR_IN_BOX, 2, 1, 0, 0, 0, FALSE, CURSOR_IN_BOX, 2, 1, 0},
      {CURSOR_ON_HEADER, 5, 0, 0, 0, -1, TRUE, CURSOR_ON_CLOSE, 5, 0, 0},
      {CURSOR_ON_HEADER, 1, 0, 0, 0, -1, TRUE, CURSOR_ON_PARTY_BUTTON, 1, 0, 0},
      {CURSOR_ON_HEADER, 4, 3, 0, 0, 1, TRUE, CURSOR_IN_BOX, 4, 0, 0},
      {CURSOR_ON_HEADER, 4, 3, 0, 1, 0, FALSE, CURSOR_ON_HEADER, 4, 3, 0},
      {CURSOR_ON_CLOSE, 5, 1, 0, 0, -1, TRUE, CURSOR_IN_BOX, 5, 4, 0},
      {CURSOR_ON_CLOSE, 5, 1, 0, 0, 1, TRUE, CURSOR_ON_HEADER, 5, 1, 0},
      {CURSOR_ON_CLOSE, 5, 1, 0, -1, 0, TRUE, CURSOR_ON_PARTY_BUTTON, 5, 1, 0},
      {CURSOR_ON_PARTY_BUTTON, 2, 1, 0, 1, 0, TRUE, CURSOR_ON_CLOSE, 2, 1, 0},
      {CURSOR_ON_PARTY_BUTTON, 2, 1, 0, 0, 1, TRUE, CURSOR_ON_HEADER, 2, 1, 0},
      {CURSOR_IN_PARTY, 0, 0, 0, 0, -1, TRUE, CURSOR_IN_PARTY, 0, 0, 6},
      {CURSOR_IN_PARTY, 0, 0, 1, 0, -1, TRUE, CURSOR_IN_PARTY, 0, 0, 6},
      {CURSOR_IN_PARTY, 0, 0, 4, 0, 1, TRUE, CURSOR_IN_PARTY, 0, 0, 6},
      {CURSOR_IN_PARTY, 0, 0, 5, 0, 1, TRUE, CURSOR_IN_PARTY, 0, 0, 6},
      {CURSOR_IN_PARTY, 0, 0, 6, 0, -1, TRUE, CURSOR_IN_PARTY, 0, 0, 5},
      {CURSOR_IN_PARTY, 0, 0, 6, 0, 1, TRUE, CURSOR_IN_PARTY, 0, 0, 0},
      {CURSOR_IN_PARTY, 0, 0, 2, -1, 0, FALSE, CURSOR_IN_PARTY, 0, 0, 2},
      {CURSOR_IN_PARTY, 0, 0, 3, 1, 0, FALSE, CURSOR_IN_PARTY, 0, 0, 3},
      {CURSOR_IN_PARTY, 0, 0, 3, -1, 0, TRUE, CURSOR_IN_PARTY, 0, 0, 2},
      {CURSOR_IN_PARTY, 0, 0, 6, 1, 0, FALSE, CURSOR_IN_PARTY, 0, 0, 6},
      {CURSOR_IN_PARTY, 0, 0, 2, 0, 1, TRUE, CURSOR_IN_PARTY, 0, 0, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    BoxAppMan app{};
    app.location = c.location;
    BoxApp_SetCursorBoxLocation(&app, (u32)c.col, (u32)c.row);
    app.partySlot = c.slot;
    EXPECT_EQ(BoxApp_TryMoveCursor(&app, c.dx, c.dy), c.moved);
    EXPECT_EQ(app.location, c.toLocation);
    EXPECT_EQ(app.boxCol, c.toCol);
    EXPECT_EQ(app.boxRow, c.toRow);
    EXPECT_EQ(app.boxSlot, c.toCol + 6 * c.toRow);
    EXPECT_EQ(app.partySlot, c.toSlot);
  }
}

// Move mode through the keys: up to the party button, open the panel,
// lift the party's first creature, carry it out of the panel to box slot
// 1 and place it there; then leave. The box is used, and after a save the
// box and the party read back moved.
TEST_F(StorageBox, MoveAPartyCreatureIntoTheBoxAndLeave) {
  gEnv.setUp = [](FieldSystem *fs) {
    FillParty(fs, 2);
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    PCBoxes_SetCurrentBox(boxes, 0);
    StoreAt(fs, {0});
  };
  struct {
    u8 panelLocation = 0xFF, slotAfterLift = 0xFF, locationBack = 0xFF;
    u32 countWhileHeld = 99, heldSpecies = 0;
    std::vector<u32> menu;
  } seen;
  const u32 played = Play({
      {PAD_KEY_UP},
      {PAD_KEY_UP},
      {PAD_BUTTON_A},  // the party button: the panel opens
      {PAD_BUTTON_A, [&](BoxAppMan *app) { seen.panelLocation = app->location; }},
      {PAD_BUTTON_A,
       [&](BoxAppMan *app) { seen.menu.assign(app->menu.items, app->menu.items + app->menu.count); }},  // move
      {PAD_BUTTON_B,
       [&](BoxAppMan *app) {
         seen.countWhileHeld = Party_GetCurrentCount(app->party);
         seen.slotAfterLift = (u8)app->partySlot;
         seen.heldSpecies = BoxVoskel_GetValue(app->selection.buffer, VOSKEL_VALUE_SPECIES, nullptr);
       }},  // out of the panel
      {PAD_KEY_RIGHT, [&](BoxAppMan *app) { seen.locationBack = app->location; }},
      {PAD_BUTTON_A},  // the creature menu: place
      {PAD_BUTTON_A},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(played, 9u);
  EXPECT_EQ(seen.panelLocation, CURSOR_IN_PARTY);
  EXPECT_EQ(seen.menu, (std::vector<u32>{34, 37, 40, 39, 41, 42, 43}));
  EXPECT_EQ(seen.countWhileHeld, 1u);
  EXPECT_EQ(seen.slotAfterLift, 0);
  EXPECT_EQ(seen.heldSpecies, 25u);
  EXPECT_EQ(seen.locationBack, CURSOR_IN_BOX);
  EXPECT_EQ(gRoad.boxUsed, 1u);

  SaveData *save = sFieldSystem ? sFieldSystem->saveData : SaveData_Ptr();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  KovatSaveReload();
  save = SaveData_Ptr();
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  Party *party = SaveData_GetParty(save);
  EXPECT_EQ(BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, 0, 0), VOSKEL_VALUE_SPECIES, nullptr), 7u);
  EXPECT_EQ(BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, 0, 1), VOSKEL_VALUE_SPECIES, nullptr), 25u);
  ASSERT_EQ(Party_GetCurrentCount(party), 1u);
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_SPECIES, nullptr), 26u);
}

// Move mode over the kit's saved game, through the keys: the party's only
// creature able to battle can't be lifted (6); the fainted one is stored,
// refused by the full box 1 (13) and put into box 2; the box's mail holder
// is withdrawn into the party and then can't be stored (30); R shows box
// 1; B asks and leaves, the box used. After a save the boxes and the party
// read back moved.
TEST_F(StorageBox, TheKitsBoxesThroughTheKeysWithTheirRefusals) {
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  std::vector<u32> messages;
  const auto message = [&](BoxAppMan *app) { messages.push_back(app->boxMessage); };
  struct {
    u32 startSpecies = 0, startName0 = 0, shownAfterR = 99, popupBox = 99;
  } seen;
  std::vector<Press> script = {
      {PAD_KEY_UP,
       [&](BoxAppMan *app) {
         seen.startSpecies = BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(app->pcBoxes, 0, 0), VOSKEL_VALUE_SPECIES, nullptr);
         seen.startName0 = app->customization.name ? String_Length(app->customization.name) : 0;
       }},
      {PAD_KEY_UP},
      {PAD_BUTTON_A},                     // the panel, on the first creature
      {PAD_BUTTON_A},                     // its menu
      {PAD_BUTTON_A},                     // move: refused
      {PAD_BUTTON_A, message},            // closes the refusal
      {PAD_KEY_DOWN},                     // the fainted third
      {PAD_BUTTON_A},                     // its menu
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {PAD_BUTTON_A},                     // store: the popup on box 0
      {PAD_KEY_RIGHT},                    // box 1
      {PAD_BUTTON_A, [&](BoxAppMan *app) { seen.popupBox = app->selectionBox; }},  // full
      {PAD_BUTTON_A, message},            // back to the popup
      {PAD_KEY_RIGHT},                    // box 2
      {PAD_BUTTON_A},                     // stored
      {PAD_BUTTON_B},                     // out of the panel, to box slot 0
      {PAD_BUTTON_A},                     // the mail holder's menu
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {PAD_BUTTON_A},                     // withdraw
      {PAD_KEY_UP}, {PAD_KEY_UP}, {PAD_BUTTON_A},  // the panel again
      {PAD_KEY_DOWN},                     // slot 2: the mail holder
      {PAD_BUTTON_A},
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {PAD_BUTTON_A},                     // store: refused
      {PAD_BUTTON_A, message},
      {PAD_BUTTON_B},                     // out of the panel
      {PAD_BUTTON_R},
      {0, [&](BoxAppMan *app) { seen.shownAfterR = app->customization.boxId; }},
  };
  const u32 played = Play(script);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(played, script.size());
  EXPECT_EQ(seen.startSpecies, fkit::kSpeciesMale);
  EXPECT_EQ(seen.startName0, 5u);  // "ALPHA"
  EXPECT_EQ(messages, (std::vector<u32>{6, 13, 30}));
  EXPECT_EQ(seen.popupBox, 1u);
  EXPECT_EQ(seen.shownAfterR, 1u);
  EXPECT_EQ(gRoad.boxUsed, 1u);

  ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  Party *party = SaveData_GetParty(save);
  EXPECT_EQ(BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, 0, 0), VOSKEL_VALUE_SPECIES_EXISTS, nullptr), 0u);
  EXPECT_EQ(BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, 2, 0), VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMale);
  EXPECT_EQ(BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, 1, 29), VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  ASSERT_EQ(Party_GetCurrentCount(party), 3u);
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 2), VOSKEL_VALUE_HELD_ITEM, nullptr),
            fkit::kSavedGameBoxMail);
  EXPECT_EQ(PCBoxes_GetCurrentBoxID(boxes), 1u);
}

// The kit's creature of species 492 in its second form, lifted and placed
// in the next slot, is stored in the first form and previewed so; a
// withdraw into a full party is refused (5) and leaves the box as it was.
TEST_F(StorageBox, ThePlacedSkyFormTurnsPlainAndAFullPartyRefusesAWithdraw) {
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  struct {
    u32 heldForm = 99, storedForm = 99, previewForm = 99;
  } seen;
  const u32 played = Play({
      {PAD_KEY_RIGHT},
      {PAD_KEY_RIGHT},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A},  // move
      {PAD_KEY_RIGHT,
       [&](BoxAppMan *app) { seen.heldForm = BoxVoskel_GetValue(app->selection.buffer, VOSKEL_VALUE_FORM, nullptr); }},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A},  // place
      {0,
       [&](BoxAppMan *app) {
         seen.storedForm = BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(app->pcBoxes, 0, 3), VOSKEL_VALUE_FORM, nullptr);
         seen.previewForm = BoxVoskel_GetValue((BoxVoskel *)app->preview.creature, VOSKEL_VALUE_FORM, nullptr);
       }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(played, 8u);
  EXPECT_EQ(seen.heldForm, 1u);
  EXPECT_EQ(seen.storedForm, 0u);
  EXPECT_EQ(seen.previewForm, 0u);

  TearDown();
  SetUp();
  gEnv.setUp = [](FieldSystem *fs) {
    FillParty(fs, 6);
    StoreAt(fs, {0});
  };
  u32 refusal = 99, speciesAfter = 0, partyAfter = 0;
  Play({
      {PAD_BUTTON_A},
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {PAD_BUTTON_A},  // withdraw
      {PAD_BUTTON_A,
       [&](BoxAppMan *app) {
         refusal = app->boxMessage;
         speciesAfter = BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(app->pcBoxes, (u32)-1, 0), VOSKEL_VALUE_SPECIES, nullptr);
         partyAfter = Party_GetCurrentCount(app->party);
       }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(refusal, 5u);
  EXPECT_EQ(speciesAfter, 7u);
  EXPECT_EQ(partyAfter, 6u);
  EXPECT_EQ(gRoad.boxUsed, 0u);
}

// The preview panel: the marks' row from the creature's marks, its name
// printed; the rotating line reaches the types page after 81 frames held
// and 4 scrolled, one icon for equal types and none for a type past the
// table; an egg freezes the line and shows no number; with nothing under
// the cursor every mark shows clear and the name window stays empty.
TEST_F(StorageBox, ThePreviewPanelDrawsMarksTypesAndTheRotatingLine) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    BoxVoskel box;
    BoxVoskel_InitWith(&box, 7, 12, 0, TRUE, 0x1234, 0, 0);
    const u8 marks = 0b000101;
    BoxVoskel_SetValue(&box, VOSKEL_VALUE_MARKINGS, &marks);
    ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, PCBoxes_GetCurrentBoxID(boxes), 0, &box));
  };
  const auto marksRow = [](BoxAppMan *app) {
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->graphics->bgConfig, 2);
    return std::vector<u16>(map + 19 * 32 + 4, map + 19 * 32 + 10);
  };
  const auto written = [](const Window &w) {
    const u8 *px = (const u8 *)w.pixels;
    for (u32 i = 0; px && i < (u32)w.width * w.height * 32; i++)
      if (px[i] != 0xFF) return true;
    return false;
  };
  const auto onTypes = [](PCVrenPreviewDisplay *d) {
    return d->rotation && d->rotation->page == 1 && d->rotation->state == 2;
  };
  struct {
    std::vector<u16> marks, clearMarks;
    bool named = false, emptyName = true, eggNumberEmpty = false;
    u32 framesToTypes = 0;
    u8 equalShown[2] = {9, 9}, pastShown[2] = {9, 9};
    u16 eggState = 99, emptyState = 99;
  } seen;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        PCVrenPreviewDisplay *d = &g->previewDisplay;
        seen.marks = marksRow(app);
        seen.named = d->windows && written(d->windows[0]);
        app->preview.type1 = app->preview.type2 = 3;
        PCVrenPreviewDisplay_Refresh(d);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        PCVrenPreviewDisplay *d = &g->previewDisplay;
        seen.framesToTypes++;  // one game frame, one run of the line's task
        if (!onTypes(d)) return false;
        for (u32 i = 0; i < 2; i++) seen.equalShown[i] = Sprite_GetDrawFlag(d->typeIconSprites[i]);
        app->preview.type1 = 5, app->preview.type2 = 40;
        PCVrenPreviewDisplay_Refresh(d);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        PCVrenPreviewDisplay *d = &g->previewDisplay;
        if (!onTypes(d)) return false;
        for (u32 i = 0; i < 2; i++) seen.pastShown[i] = Sprite_GetDrawFlag(d->typeIconSprites[i]);
        app->preview.egg = 1;
        PCVrenPreviewDisplay_Refresh(d);
        seen.eggState = d->rotation->state;
        seen.eggNumberEmpty = !written(d->windows[1]);
        app->preview.egg = 0;
        app->boxSlot = 1;
        BoxAppMan_TryPreviewCursorVren(app);
        PCVrenPreviewDisplay_Refresh(d);
        seen.clearMarks = marksRow(app);
        seen.emptyName = !written(d->windows[0]);
        seen.emptyState = d->rotation->state;
        app->boxSlot = 0;
        BoxAppMan_TryPreviewCursorVren(app);
        return true;
      },
  });
  ASSERT_EQ(steps, 3u);
  const u16 p = 2 << 12;
  EXPECT_EQ(seen.marks, (std::vector<u16>{p | 152, p | 133, p | 154, p | 135, p | 136, p | 137}));
  EXPECT_TRUE(seen.named);
  // Drawn on the first run, held 81, scrolled in 4.
  EXPECT_EQ(seen.framesToTypes, 86u);
  EXPECT_EQ(seen.equalShown[0], 1);
  EXPECT_EQ(seen.equalShown[1], 0);
  EXPECT_EQ(seen.pastShown[0], 1);
  EXPECT_EQ(seen.pastShown[1], 0);
  EXPECT_EQ(seen.eggState, 4);
  EXPECT_TRUE(seen.eggNumberEmpty);
  EXPECT_EQ(seen.clearMarks, (std::vector<u16>{p | 132, p | 133, p | 134, p | 135, p | 136, p | 137}));
  EXPECT_TRUE(seen.emptyName);
  EXPECT_EQ(seen.emptyState, 0);
}

// The box selection popup over the kit's boxes: box 0 chosen shows boxes
// 15-17 and 0-3, drawn once each; it is reported open on the 14th frame
// and closed on the 7th. A thumbnail's ground is 208 + its wallpaper (an
// extra one less 8, a byte with no picture the first); each creature a dot
// in 224 + its body colour's entry (an egg's entry 8, a colour past the
// table entry 0).
TEST_F(StorageBox, TheBoxSelectionPopupShowsSevenThumbnails) {
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  struct {
    u32 openFrames = 0, closeFrames = 0;
    std::vector<u32> cached;
    u8 ground2 = 0, groundNone = 0, mailDot = 0, eggDot = 0, crowdDot = 0, empty = 0;
  } seen;
  const u32 steps = RunSteps({
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        app->selectionBox = 0;
        BoxGraphics_TaskHandler(g, BOX_TASK_ShowBoxSelectionPopup);
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        seen.openFrames++;
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_ShowBoxSelectionPopup)) return false;
        BoxPopupGraphics *p = &g->popupGraphics;
        for (u32 b = 0; b < BOX_COUNT; b++)
          if (p->thumbnailCached[b]) seen.cached.push_back(b);
        const auto px = [&](u32 box, u32 x, u32 y) { return p->thumbnailCache[box][y * 32 + x]; };
        seen.ground2 = px(2, 9, 10);
        seen.mailDot = px(0, 10, 11), seen.eggDot = px(0, 12, 11), seen.crowdDot = px(1, 20, 19);
        seen.empty = px(0, 20, 19);
        app->pcBoxes->wallpapers[3] = 20;  // as a save may hold it: no picture
        BoxPopupGraphics_LoadBoxThumbnail(p, 3, 1584, 1, nullptr);
        seen.groundNone = p->thumbnailPixels[10 * 32 + 9];
        BoxGraphics_TaskHandler(g, BOX_TASK_CloseBoxSelectionPopup);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        seen.closeFrames++;
        return BoxGraphics_IsSysTaskDone(g, BOX_TASK_CloseBoxSelectionPopup) != FALSE;
      },
  });
  ASSERT_EQ(steps, 3u);
  // Counted from the task's request, a frame before the animation's own first.
  EXPECT_EQ(seen.openFrames, 1u + 14u);
  EXPECT_EQ(seen.closeFrames, 1u + 7u);
  EXPECT_EQ(seen.cached, (std::vector<u32>{0, 1, 2, 3, 15, 16, 17}));
  EXPECT_EQ(seen.ground2, 208 + 16);
  EXPECT_EQ(seen.groundNone, 208);
  // The kit's entries are colour + 1: the mail holder's colour is past the
  // table (entry 0), the egg takes entry 8, box 1's creatures colour 5.
  EXPECT_EQ(seen.mailDot, 224 + 1);
  EXPECT_EQ(seen.eggDot, 224 + 9);
  EXPECT_EQ(seen.crowdDot, 224 + 6);
  EXPECT_EQ(seen.empty, 208);
}

// The item panel slides up 56 pixels with the item's icon, which ends at
// y 168; without an item it comes up without one; sliding out takes the
// layer back to 0 and clears it.
TEST_F(StorageBox, TheItemPanelSlidesUpAndDown) {
  struct Seen {
    s32 upOffset = -1, downOffset = -1;
    bool icon = false;
    s32 iconY = 0;
    u16 panelEntry = 0, clearedEntry = 0xFFFF;
  };
  Seen withItem, without;
  Seen *seen = &withItem;
  const auto open = [&](u16 item) {
    return [&, item](BoxAppMan *app, BoxGraphics *g, BoxView *) {
      app->cursorItem = item;
      BoxGraphics_TaskHandler(g, BOX_TASK_DisplayItemInfo);
      return true;
    };
  };
  const auto opened = [&](bool second) {
    return [&, second](BoxAppMan *, BoxGraphics *g, BoxView *) {
      if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_DisplayItemInfo)) return false;
      seen = second ? &without : &withItem;
      BoxPopupGraphics *p = &g->popupGraphics;
      seen->upOffset = Bg_GetYOffset(g->bgConfig, 1);
      seen->icon = p->itemIconSprite != nullptr;
      if (p->itemIconSprite) seen->iconY = Sprite_GetPosition(p->itemIconSprite)->y / 4096;
      seen->panelEntry = ((const u16 *)Bg_GetTilemapBuffer(g->bgConfig, 1))[24 * 32];
      BoxGraphics_TaskHandler(g, BOX_TASK_CloseItemInfo);
      return true;
    };
  };
  const auto closed = [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
    if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_CloseItemInfo)) return false;
    seen->downOffset = Bg_GetYOffset(g->bgConfig, 1);
    seen->clearedEntry = ((const u16 *)Bg_GetTilemapBuffer(g->bgConfig, 1))[24 * 32];
    app->cursorItem = 0;
    return true;
  };
  ASSERT_EQ(RunSteps({open(5), opened(false), closed, open(0), opened(true), closed}), 6u);
  EXPECT_EQ(withItem.upOffset, 56);
  EXPECT_TRUE(withItem.icon);
  EXPECT_EQ(withItem.iconY, 168);
  EXPECT_EQ(withItem.panelEntry, 0x30);
  EXPECT_EQ(withItem.downOffset, 0);
  EXPECT_EQ(withItem.clearedEntry, 0);
  EXPECT_EQ(without.upOffset, 56);
  EXPECT_FALSE(without.icon);
}

// The party panel slides in over 13 frames with the icons rising to their
// slots; storing slot 0 of a full party moves five icons up a slot in 8
// frames; storing the last creature moves nothing; an icon dropped past
// the party's end glides to the last slot. The panel slides out in 13.
TEST_F(StorageBox, ThePartyPanelSlidesShiftsAndGlides) {
  gEnv.setUp = [](FieldSystem *fs) { FillParty(fs, 6); };
  struct {
    u32 openFrames = 0, shiftFrames = 0, closeFrames = 0;
    bool iconsAtSlots = false, shifted = false, lastNoShift = false, glided = false, closedGone = false;
    u16 topRow = 0;
  } seen;
  u32 frames = 0;
  const auto slotAt = [](BoxPartyGraphics *p, u32 i, const VrenIcon &icon) {
    s32 x, y;
    BoxPartyGraphics_GetCursorSlotPosition(p, i, &x, &y);
    return icon.sprite && At(icon.sprite).x == x * kFx && At(icon.sprite).y == y * kFx;
  };
  const u32 steps = RunSteps({
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        BoxGraphics_TaskHandler(g, BOX_TASK_OpenPartyPopup);
        frames = ftest::gFrames;
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_OpenPartyPopup)) return false;
        BoxPartyGraphics *p = &g->partyGraphics;
        seen.openFrames = ftest::gFrames - frames;
        seen.iconsAtSlots = true;
        for (u32 i = 0; i < 6; i++) seen.iconsAtSlots &= slotAt(p, i, p->icons[i]);
        // The panel's row 2 at the screen's top row, from column 14.
        seen.topRow = ((const u16 *)Bg_GetTilemapBuffer(g->bgConfig, 2))[14];
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        // The creature of slot 0 has gone into a box not shown.
        Party_RemoveVoskelBySlotIndex(app->party, 0);
        app->location = CURSOR_IN_PARTY, app->partySlot = 0, app->lastStoreBox = 17;
        BoxGraphics_TaskHandler(g, BOX_TASK_StoreVrenFromParty);
        frames = ftest::gFrames;
        return true;
      },
      [&](BoxAppMan *app, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_StoreVrenFromParty)) return false;
        BoxPartyGraphics *p = &g->partyGraphics;
        seen.shiftFrames = ftest::gFrames - frames;
        seen.shifted = !p->icons[5].sprite;
        for (u32 i = 0; i < 5; i++) seen.shifted &= slotAt(p, i, p->icons[i]);
        // The last one leaves: nothing to close up.
        Party_RemoveVoskelBySlotIndex(app->party, 4);
        app->partySlot = 4;
        BoxPartyGraphics_StoreVren(p);
        BoxPartyGraphics_ShiftIconsUp(p);
        seen.lastNoShift = BoxPartyGraphics_HasFinishedAnimating2(p) && !p->icons[4].sprite;
        // The last creature lifted, carried to slot 5 and dropped there,
        // past the party's end.
        VrenIcon held;
        BoxPartyGraphics_PickUpIcon(p, 3, 1240, &held);
        Voskel *moved = Voskel_New(HEAP_FIELD);
        Voskel_Copy(Party_GetVoskelBySlotIndex(app->party, 3), moved);
        Party_RemoveVoskelBySlotIndex(app->party, 3);
        Party_AddVoskel(app->party, moved);
        Heap_Free(moved);
        s32 x5, y5;
        BoxPartyGraphics_GetCursorSlotPosition(p, 5, &x5, &y5);
        if (held.sprite) {
          const VEC_Vec there = {x5 * kFx, y5 * kFx, 0};
          Sprite_SetPosition(held.sprite, &there);
        }
        BoxPartyGraphics_PlaceDownIcon(p, 5, &held);
        BoxPartyGraphics_GlideIconToLastSlot(p);
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        BoxPartyGraphics *p = &g->partyGraphics;
        if (!BoxPartyGraphics_HasFinishedAnimating3(p)) return false;
        seen.glided = p->slot == 3 && slotAt(p, 3, p->icons[3]);
        BoxGraphics_TaskHandler(g, BOX_TASK_ClosePartyPopup);
        frames = ftest::gFrames;
        return true;
      },
      [&](BoxAppMan *, BoxGraphics *g, BoxView *) {
        if (!BoxGraphics_IsSysTaskDone(g, BOX_TASK_ClosePartyPopup)) return false;
        seen.closeFrames = ftest::gFrames - frames;
        seen.closedGone = true;
        for (const VrenIcon &icon : g->partyGraphics.icons) seen.closedGone &= icon.sprite == nullptr;
        return true;
      },
  });
  ASSERT_EQ(steps, 6u);
  // 13 V-blanks, and the frames the task takes to start and end.
  EXPECT_GE(seen.openFrames, 13u);
  EXPECT_LE(seen.openFrames, 17u);
  EXPECT_TRUE(seen.iconsAtSlots);
  EXPECT_EQ(seen.topRow, 0x40 + 2);
  EXPECT_GE(seen.shiftFrames, 8u);
  EXPECT_LE(seen.shiftFrames, 12u);
  EXPECT_TRUE(seen.shifted);
  EXPECT_TRUE(seen.lastNoShift);
  EXPECT_TRUE(seen.glided);
  EXPECT_GE(seen.closeFrames, 13u);
  EXPECT_LE(seen.closeFrames, 17u);
  EXPECT_TRUE(seen.closedGone);
}

// ---------------------------------------------------------------- the box's actions

// The box's effects as the game starts them, in order.
std::vector<u16> gEffects;

// A creature of `species` knowing `moves`, stored in `box` at `slot`.
void StoreKnower(FieldSystem *fs, u32 box, u32 slot, u32 species, std::initializer_list<u16> moves, bool egg = false,
                 u16 item = 0) {
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
  BoxVoskel creature;
  BoxVoskel_InitWith(&creature, species, 12, 0, TRUE, 0x1234 + slot, 0, 0);
  u32 i = 0;
  for (u16 move : moves) BoxVoskel_SetValue(&creature, VOSKEL_VALUE_MOVE1 + i++, &move);
  const u8 isEgg = egg;
  BoxVoskel_SetValue(&creature, VOSKEL_VALUE_IS_EGG, &isEgg);
  BoxVoskel_SetValue(&creature, VOSKEL_VALUE_HELD_ITEM, &item);
  ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, box, slot, &creature));
}

u32 SpeciesAt(PCBoxes *boxes, u32 box, u32 slot) {
  BoxVoskel *c = PCBoxes_GetBoxVrenAt(boxes, box, slot);
  return BoxVoskel_GetValue(c, VOSKEL_VALUE_SPECIES_EXISTS, nullptr) ? BoxVoskel_GetValue(c, VOSKEL_VALUE_SPECIES, nullptr)
                                                                     : 0;
}

std::vector<u16> EffectsOf(std::initializer_list<u16> kept) {
  std::vector<u16> out;
  for (u16 e : gEffects)
    for (u16 k : kept)
      if (e == k) out.push_back(e);
  return out;
}

class BoxActions : public StorageBox {
 protected:
  void SetUp() override {
    StorageBox::SetUp();
    UseKitFile(PathOf(19).c_str());  // the creature icons
    gEffects.clear();
  }
  void TearDown() override {
    s_tpData = TP_Point{};
    StorageBox::TearDown();
  }
  // Keys held over frames: each segment waits until the box has settled
  // (nothing drawn, the same action, step and handler step for three
  // frames), holding the segment before's `keep`, runs its check, then
  // holds its keys for its frames. After the last, B leaves. The box's
  // message as it changes (from the 0 it starts with) goes to `messages`.
 public:
  struct Hold {
    u32 keys;
    u32 frames = 1;
    u32 keep = 0;
    std::function<void(BoxAppMan *)> check = nullptr;
    TP_Point touch = {};    // the finger through the segment's frames
    bool keepTouch = false;  // and on while the next waits
  };

 protected:
  u32 PlayHeld(const std::vector<Hold> &script) {
    u32 at = 0, left = 0, holding = 0, keep = 0, lastMessage = ~0u;
    bool toggle = false, keepTouch = false;
    TP_Point touch = {};
    Settle settle;
    messages.clear();
    PlayOverTheField(BoxTask, &gEnv, &gRoad.ended, [&](u32) -> u32 {
      s_tpData = TP_Point{};
      BoxAppMan *app = Running();
      if (!app) return 0;
      if (app->boxMessage != lastMessage) messages.push_back(lastMessage = app->boxMessage);
      if (watch) watch(app);
      if (!app->graphics) return away ? away(app) : 0;
      if (left) {
        left--;
        s_tpData = touch;
        return holding;
      }
      if (keepTouch) s_tpData = touch;
      if (!settle.Settled(app, at == 0)) return keep;
      if (at == script.size()) return (toggle = !toggle) ? (u32)PAD_BUTTON_B : 0u;
      if (script[at].check) script[at].check(app);
      holding = script[at].keys;
      left = script[at].frames - 1;
      keep = script[at].keep;
      touch = script[at].touch;
      keepTouch = script[at].keepTouch;
      s_tpData = touch;
      at++;
      return holding;
    });
    return at;
  }
  std::vector<u32> messages;
  // Each frame; and the keys while the box has left for another screen.
  std::function<void(BoxAppMan *)> watch;
  std::function<u32(BoxAppMan *)> away;
  // Reads the boxes back after a save and a reload.
  PCBoxes *SavedAndReloaded() {
    EXPECT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
    KovatSaveReload();
    return (PCBoxes *)SaveData_GetPCBoxes(SaveData_Ptr());
  }
};

constexpr u32 kA = PAD_BUTTON_A, kB = PAD_BUTTON_B;

// In fast mode a held A spans 3 x 2 slots (Up against the top sounds once
// while held), its release lifts the three occupied ones; the group goes
// down against the foot (refused), past the right edge into box 1 with
// the cursor's column kept, on to box 2 with R; B and an occupied target
// are refused, one column left it goes down as it was lifted.
TEST_F(BoxActions, AGroupIsSpannedCarriedToBoxTwoAndPutDownWhereAllItsSlotsAreFree) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, 7, {});
    StoreKnower(fs, 0, 2, 8, {});
    StoreKnower(fs, 0, 7, 9, {});
    StoreKnower(fs, 2, 28, 10, {});
  };
  struct {
    u32 spanEnd = 0, lifted = 0, source = 0, boxAfterEdge = 99, colAfterEdge = 99, boxAfterR = 99;
    std::vector<u32> liftedSlots;
    bool emptied = false;
  } seen;
  const u32 played = PlayHeld({
      {PAD_BUTTON_Y},
      {kA, 1, kA},
      {kA | PAD_KEY_UP, 3, kA},
      {kA | PAD_KEY_RIGHT, 1, kA},
      {kA | PAD_KEY_RIGHT, 1, kA},
      {kA | PAD_KEY_DOWN, 1, kA},
      {0, 1, 0,
       [&](BoxAppMan *app) { seen.spanEnd = app->selection.endCol + 6u * app->selection.endRow; }},
      {PAD_KEY_DOWN, 1, 0,
       [&](BoxAppMan *app) {
         seen.lifted = app->selection.groupCount;
         seen.source = app->previewSource;
         seen.liftedSlots.assign(app->selection.groupSlots, app->selection.groupSlots + app->selection.groupCount);
         seen.emptied = !SpeciesAt(app->pcBoxes, 0, 0) && !SpeciesAt(app->pcBoxes, 0, 2) && !SpeciesAt(app->pcBoxes, 0, 7);
       }},
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {PAD_KEY_DOWN},  // against the foot
      {PAD_KEY_RIGHT}, {PAD_KEY_RIGHT}, {PAD_KEY_RIGHT},
      {PAD_KEY_RIGHT},  // past the right edge
      {PAD_BUTTON_R, 1, 0,
       [&](BoxAppMan *app) {
         seen.boxAfterEdge = PCBoxes_GetCurrentBoxID(app->pcBoxes);
         seen.colAfterEdge = (u32)app->boxCol;
       }},
      {kB, 1, 0, [&](BoxAppMan *app) { seen.boxAfterR = PCBoxes_GetCurrentBoxID(app->pcBoxes); }},
      {kA},  // onto the occupied slot 28
      {PAD_KEY_LEFT},
      {kA},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(played, 20u);
  EXPECT_EQ(seen.spanEnd, 8u);
  EXPECT_EQ(seen.lifted, 3u);
  EXPECT_EQ(seen.liftedSlots, (std::vector<u32>{0, 2, 7}));
  EXPECT_EQ(seen.source, PREVIEW_GROUP_FOLLOW);
  EXPECT_TRUE(seen.emptied);
  EXPECT_EQ(seen.boxAfterEdge, 1u);
  EXPECT_EQ(seen.colAfterEdge, 5u);
  EXPECT_EQ(seen.boxAfterR, 2u);
  // The top once while held, the foot, B, the occupied slot.
  EXPECT_EQ(EffectsOf({1514, 1515, 1523}), (std::vector<u16>{1523, 1515, 1523, 1523, 1523, 1514}));
  EXPECT_EQ(gRoad.boxUsed, 1u);
  PCBoxes *boxes = SavedAndReloaded();
  EXPECT_EQ(SpeciesAt(boxes, 2, 20), 7u);
  EXPECT_EQ(SpeciesAt(boxes, 2, 22), 8u);
  EXPECT_EQ(SpeciesAt(boxes, 2, 27), 9u);
  EXPECT_EQ(SpeciesAt(boxes, 2, 28), 10u);
  EXPECT_EQ(SpeciesAt(boxes, 0, 0) + SpeciesAt(boxes, 0, 2) + SpeciesAt(boxes, 0, 7), 0u);
}

// In fast mode a tapped A, or one held still and let go, lifts the one
// creature under the cursor.
TEST_F(BoxActions, ATapOrAStillHoldLiftsOneCreature) {
  for (u32 frames : {1u, 8u}) {
    SCOPED_TRACE(frames);
    gEnv.setUp = [](FieldSystem *fs) {
      StoreKnower(fs, PCBoxes_GetCurrentBoxID((PCBoxes *)SaveData_GetPCBoxes(fs->saveData)), 0, 7, {});
      StoreKnower(fs, PCBoxes_GetCurrentBoxID((PCBoxes *)SaveData_GetPCBoxes(fs->saveData)), 1, 8, {});
    };
    u32 source = 0, held = 0, group = 99, left = 99;
    PlayHeld({{PAD_BUTTON_Y},
              {kA, frames},
              {0, 1, 0, [&](BoxAppMan *app) {
                 source = app->previewSource;
                 held = BoxVoskel_GetValue(app->selection.buffer, VOSKEL_VALUE_SPECIES, nullptr);
                 group = app->selection.groupCount;
                 left = SpeciesAt(app->pcBoxes, (u32)-1, 1);
               }},
              {kA}});  // placed back
    ASSERT_TRUE(gRoad.ended);
    EXPECT_EQ(source, PREVIEW_HELD);
    EXPECT_EQ(held, 7u);
    EXPECT_EQ(group, 0u);
    EXPECT_EQ(left, 8u);
    TearDown();
    SetUp();
  }
}

// Two party creatures that know only move 33.
void PlainParty(FieldSystem *fs) {
  FillParty(fs, 2);
  Party *party = SaveData_GetParty(fs->saveData);
  for (u32 i = 0; i < 2; i++) {
    Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)i);
    for (u32 m = 0; m < 4; m++) {
      const u16 move = m == 0 ? 33 : 0;
      Voskel_SetValue(v, VOSKEL_VALUE_MOVE1 + m, &move);
    }
  }
}

// A release from box slot 0 through the menu: the scan over every box,
// the party and the cursor refuses the last knower of a travel move (an
// egg that knows it doesn't count, a held one does) and the creature comes
// back; one of two knowers goes; a creature knowing none goes without a
// scan; an egg is refused at once.
TEST_F(BoxActions, AReleaseIsRefusedForTheLastKnowerOfATravelMove) {
  const std::vector<Hold> release = {{kA}, {PAD_KEY_UP}, {PAD_KEY_UP}, {kA}, {PAD_KEY_UP}, {kA}, {kA}, {kA}};
  std::vector<Hold> held = {{kA}, {kA}};  // lifted first
  held.insert(held.end(), release.begin(), release.end());
  held.push_back({kA}), held.push_back({kA});  // and put back
  const struct Case {
    const char *name;
    std::function<void(FieldSystem *)> setUp;
    std::vector<Hold> script;
    std::vector<u32> messages;
    u32 speciesLeft, scannedBoxes, boxUsed;
  } cases[] = {
      {"the only surfer",
       [](FieldSystem *fs) {
         StoreKnower(fs, 0, 0, 7, {33, 57});
         StoreKnower(fs, 0, 1, 8, {57}, true);
       },
       release, {0, 2, 32, 33, 12}, 7, 18, 0},
      {"one of two surfers",
       [](FieldSystem *fs) {
         StoreKnower(fs, 0, 0, 7, {57});
         StoreKnower(fs, 5, 29, 8, {57});
       },
       release, {0, 2, 3, 4, 12}, 0, 18, 1},
      {"knowing none", [](FieldSystem *fs) { StoreKnower(fs, 0, 0, 7, {33}); }, release, {0, 2, 3, 4, 12}, 0, 0, 1},
      {"an egg", [](FieldSystem *fs) { StoreKnower(fs, 0, 0, 7, {57}, true); },
       {{kA}, {PAD_KEY_UP}, {PAD_KEY_UP}, {kA}, {kA}}, {0, 31, 12}, 7, 0, 0},
      {"a held waterfall knower", [](FieldSystem *fs) { StoreKnower(fs, 0, 0, 7, {127}); }, held,
       {0, 2, 32, 33, 0, 12}, 7, 18, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gEnv.setUp = [&](FieldSystem *fs) {
      PlainParty(fs);
      PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
      c.setUp(fs);
    };
    u32 scanned = 99;
    std::vector<Hold> script = c.script;
    script.push_back({0, 1, 0, [&](BoxAppMan *app) { scanned = app->releaseCheck.box; }});
    const u32 played = PlayHeld(script);
    ASSERT_TRUE(gRoad.ended);
    EXPECT_EQ(played, script.size());
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(scanned, c.scannedBoxes);
    EXPECT_EQ(gRoad.boxUsed, c.boxUsed);
    EXPECT_EQ(SpeciesAt(SavedAndReloaded(), 0, 0), c.speciesLeft);
    TearDown();
    SetUp();
  }
}

// The markings menu: two marks toggled and confirmed are written to the
// creature (and kept by the save); toggled and cancelled, nothing is.
TEST_F(BoxActions, MarksConfirmedAreWrittenAndCancelledAreNot) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, 7, {});
    const u8 marks = 0x20;
    BoxVoskel_SetValue(PCBoxes_GetBoxVrenAt((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0, 0), VOSKEL_VALUE_MARKINGS,
                       &marks);
  };
  u32 afterConfirm = 99, preview = 99, afterCancel = 99;
  const auto marks = [](BoxAppMan *app) {
    return BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(app->pcBoxes, 0, 0), VOSKEL_VALUE_MARKINGS, nullptr);
  };
  const std::vector<Hold> toMarks = {{kA}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {kA}};
  std::vector<Hold> script = toMarks;
  for (u32 k : {kA, (u32)PAD_KEY_DOWN, (u32)PAD_KEY_DOWN, kA}) script.push_back({k});
  for (u32 i = 0; i < 4; i++) script.push_back({PAD_KEY_DOWN});
  script.push_back({kA});  // confirm
  script.insert(script.end(), toMarks.begin(), toMarks.end());
  script.back().check = [&](BoxAppMan *app) {
    afterConfirm = marks(app);
    preview = app->preview.markings;
  };
  script.push_back({kA});
  script.push_back({kB, 1, 0, nullptr});
  script.push_back({0, 1, 0, [&](BoxAppMan *app) { afterCancel = marks(app); }});
  PlayHeld(script);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(afterConfirm, 0x25u);
  EXPECT_EQ(preview, 0x25u);
  EXPECT_EQ(afterCancel, 0x25u);
  EXPECT_EQ(BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(SavedAndReloaded(), 0, 0), VOSKEL_VALUE_MARKINGS, nullptr), 0x25u);
}

// The summary from box slot 8: the box's graphics go and come back, the
// summary is given the box's 30 records from slot 0 and the kit's pages,
// the cursor stays on slot 8 and the box counts as used.
TEST_F(BoxActions, TheSummaryRoundTripKeepsTheCursorAndMarksTheBoxUsed) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 8, 7, {});
  };
  struct {
    u32 slot = 99, kind = 99, max = 0, pos = 99;
    bool fromSlotZero = false, graphicsBack = false;
    std::vector<u8> pages;
  } seen;
  PlayHeld({{PAD_KEY_RIGHT},
            {PAD_KEY_RIGHT},
            {PAD_KEY_DOWN},
            {kA},
            {PAD_KEY_DOWN},
            {kA},
            {0, 1, 0, [&](BoxAppMan *app) {
               const VoskelSummary &s = app->summaryArgs;
               seen.slot = (u32)app->boxSlot;
               seen.kind = s.dataType, seen.max = s.max, seen.pos = s.pos;
               seen.fromSlotZero = s.monData == PCBoxes_GetBoxVrenAt(app->pcBoxes, 0, 0);
               seen.pages.assign(s.pages, s.pages + VOSKEL_SUMMARY_PAGES);
               seen.graphicsBack = app->graphics != nullptr;
             }}});
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(seen.slot, 8u);
  EXPECT_EQ(seen.kind, 2u);
  EXPECT_EQ(seen.max, 30u);
  EXPECT_EQ(seen.pos, 8u);
  EXPECT_TRUE(seen.fromSlotZero);
  EXPECT_EQ(seen.pages, (std::vector<u8>{0, 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_TRUE(seen.graphicsBack);
  EXPECT_EQ(gRoad.boxUsed, 1u);
}

u32 ItemAt(PCBoxes *boxes, u32 box, u32 slot) {
  return BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, box, slot), VOSKEL_VALUE_HELD_ITEM, nullptr);
}

// The bag in give mode: A on its first row, every other frame.
u32 ChooseFirstInBag(BoxAppMan *app) {
  static bool toggle;
  ApplicationManager *bag = app->subApplication;
  if (!bag || bag->state != 2 || bag->subState != (int)BAG_STATE_GIVE_LIST) return 0;
  return (toggle = !toggle) ? (u32)PAD_BUTTON_A : 0u;
}

s32 IconWithRole(const BoxItemIconGraphics *icons, s32 role) {
  for (s32 i = 0; i < (s32)BOX_ITEM_ICON_SLOTS; i++)
    if (icons->sprites[i] && icons->roles[i] == role) return i;
  return -1;
}

// Item mode over box 0: A takes slot 0's item into the cursor (its icon
// glides under the hand), swaps it with slot 1's, is refused on the mail
// holder (24), gives the cursor's item to slot 3 (its icon lands at 122 +
// 24 column, 48 with background priority 2), and with an empty cursor
// gives one item from the real bag (16). Moving the cursor with an item
// shows the leaving and the new icon beside the carried one. After a save
// the items read back moved and the bag holds one less.
TEST_F(BoxActions, ItemModeTakesSwapsGivesFromTheCursorAndTheBagAndRefusesMail) {
  gEnv.mode = BOX_MODE_ITEMS;
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, 7, {}, false, 17);
    StoreKnower(fs, 0, 1, 8, {}, false, 18);
    StoreKnower(fs, 0, 2, 9, {}, false, fkit::kSavedGameBoxMail);
    StoreKnower(fs, 0, 3, 10, {});
    ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(fs->saveData), fkit::kBagItemUsable, 2, HEAP_FIELD));
  };
  struct {
    u16 cursorAfterTake = 0, cursorAfterSwap = 0;
    bool carriedUnderHand = false, landed = false;
    u32 mostIcons = 0;
    u32 bagLeft = 99;
  } seen;
  watch = [&](BoxAppMan *app) {
    if (!app->graphics || !app->graphics->itemIconGraphics) return;
    const BoxItemIconGraphics *icons = app->graphics->itemIconGraphics;
    u32 used = 0;
    for (u32 i = 0; i < BOX_ITEM_ICON_SLOTS; i++) used += icons->sprites[i] && icons->roles[i] != 0;
    seen.mostIcons = std::max(seen.mostIcons, used);
  };
  away = ChooseFirstInBag;
  PlayHeld({
      {kA},
      {kA},  // take
      {PAD_KEY_RIGHT, 1, 0,
       [&](BoxAppMan *app) {
         seen.cursorAfterTake = app->cursorItem;
         const BoxItemIconGraphics *icons = app->graphics->itemIconGraphics;
         const s32 carried = IconWithRole(icons, 3);
         VEC_Vec hand;
         BoxCursorGraphics_GetPosition(&app->graphics->cursorGraphics, &hand);
         seen.carriedUnderHand = carried >= 0 && At(icons->sprites[carried]).x == hand.x &&
                                 At(icons->sprites[carried]).y == hand.y + 8 * kFx;
       }},
      {kA},
      {kA},  // swap
      {PAD_KEY_RIGHT, 1, 0, [&](BoxAppMan *app) { seen.cursorAfterSwap = app->cursorItem; }},
      {kA},
      {kA},  // swap with the mail: refused
      {kA},
      {PAD_KEY_RIGHT},
      {kA},
      {kA},  // give
      {PAD_KEY_LEFT, 1, 0,
       [&](BoxAppMan *app) {
         const BoxItemIconGraphics *icons = app->graphics->itemIconGraphics;
         const s32 shown = IconWithRole(icons, 1);
         seen.landed = shown >= 0 && At(icons->sprites[shown]).x == 194 * kFx &&
                       At(icons->sprites[shown]).y == 48 * kFx &&
                       Sprite_GetExplicitPriority(icons->sprites[shown]) == 2;
       }},
      {PAD_KEY_LEFT},
      {PAD_KEY_LEFT},
      {kA},
      {kA},  // give: the bag
      {kA},  // closes "given"
      {0, 1, 0,
       [&](BoxAppMan *app) {
         seen.bagLeft = Bag_GetItemQuantity(SaveData_GetBag(app->saveData), fkit::kBagItemUsable, HEAP_BOX_APP);
       }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(seen.cursorAfterTake, 17);
  EXPECT_EQ(seen.cursorAfterSwap, 18);
  EXPECT_TRUE(seen.carriedUnderHand);
  EXPECT_TRUE(seen.landed);
  EXPECT_EQ(seen.mostIcons, 3u);
  EXPECT_EQ(seen.bagLeft, 1u);
  EXPECT_EQ(messages, (std::vector<u32>{0, 25, 24, 25, 28, 16, 12}));
  EXPECT_EQ(gRoad.boxUsed, 1u);
  PCBoxes *boxes = SavedAndReloaded();
  EXPECT_EQ(ItemAt(boxes, 0, 0), fkit::kBagItemUsable);
  EXPECT_EQ(ItemAt(boxes, 0, 1), 17u);
  EXPECT_EQ(ItemAt(boxes, 0, 2), fkit::kSavedGameBoxMail);
  EXPECT_EQ(ItemAt(boxes, 0, 3), 18u);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(SaveData_Ptr()), fkit::kBagItemUsable, HEAP_FIELD), 1u);
}

// Item 112 goes only to species 487: from the cursor to another creature
// it is refused (45), given to 487 it sets form 1 and taken back form 0;
// B with it in the cursor asks and puts it into the bag (27); chosen in
// the bag for another creature it stays in the bag (45).
TEST_F(BoxActions, ItemOneHundredTwelveGoesOnlyToItsSpeciesAndSetsItsForm) {
  gEnv.mode = BOX_MODE_ITEMS;
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, fkit::kSpeciesForms, {});
    StoreKnower(fs, 0, 1, 7, {}, false, 112);
    StoreKnower(fs, 0, 2, 7, {});
  };
  u32 formGiven = 99, formTaken = 99;
  std::vector<u16> giftedName;
  const auto form = [](BoxAppMan *app) {
    return BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(app->pcBoxes, 0, 0), VOSKEL_VALUE_FORM, nullptr);
  };
  away = ChooseFirstInBag;
  PlayHeld({
      {PAD_KEY_RIGHT},
      {kA},
      {kA},  // take 112
      {PAD_KEY_RIGHT},
      {kA},
      {kA},  // give: refused
      {kA},
      {PAD_KEY_LEFT},
      {PAD_KEY_LEFT},
      {kA},
      {kA},  // give to 487
      {kA, 1, 0, [&](BoxAppMan *app) { formGiven = form(app); }},
      {kA},  // take it back
      {kB, 1, 0, [&](BoxAppMan *app) { formTaken = form(app); }},  // put away?
      {kA},  // yes
      {kA},  // closes "put away"
      {PAD_KEY_RIGHT},
      {PAD_KEY_RIGHT},
      {kA},
      {kA},  // give: the bag, 112 chosen
      {kA},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(formGiven, 1u);
  EXPECT_EQ(formTaken, 0u);
  EXPECT_EQ(messages, (std::vector<u32>{0, 25, 45, 25, 26, 27, 28, 45, 12}));
  PCBoxes *boxes = SavedAndReloaded();
  EXPECT_EQ(ItemAt(boxes, 0, 0) + ItemAt(boxes, 0, 1) + ItemAt(boxes, 0, 2), 0u);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(SaveData_Ptr()), 112, HEAP_FIELD), 1u);
}

// The item menu on an egg is refused (34) before any menu, in fast mode too.
TEST_F(BoxActions, AnEggsItemMenuIsRefusedEvenInFastMode) {
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    gEnv.mode = BOX_MODE_ITEMS;
    gEnv.setUp = [](FieldSystem *fs) {
      StoreKnower(fs, PCBoxes_GetCurrentBoxID((PCBoxes *)SaveData_GetPCBoxes(fs->saveData)), 0, 7, {}, true);
    };
    std::vector<Hold> script = {{kA}, {kA}};
    if (fast) script.insert(script.begin(), Hold{PAD_BUTTON_Y});
    PlayHeld(script);
    ASSERT_TRUE(gRoad.ended);
    EXPECT_EQ(messages, (std::vector<u32>{0, 34, 12}));
    EXPECT_EQ(EffectsOf({1523}).size(), 1u);
    TearDown();
    SetUp();
  }
}

// Move mode's item entry: a held item asked about (23) goes into the bag
// (15); a creature without one is given one from the bag (16).
TEST_F(BoxActions, TheCreatureMenusItemEntryTakesIntoAndGivesFromTheBag) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, 7, {}, false, 17);
    StoreKnower(fs, 0, 1, 8, {});
  };
  away = ChooseFirstInBag;
  const std::vector<Hold> itemEntry = {{kA}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {kA}};
  std::vector<Hold> script = itemEntry;
  script.push_back({kA});  // yes
  script.push_back({kA});  // closes "put in the bag"
  script.push_back({PAD_KEY_RIGHT});
  script.insert(script.end(), itemEntry.begin(), itemEntry.end());  // the bag: 17 chosen
  script.push_back({kA});
  PlayHeld(script);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(messages, (std::vector<u32>{0, 23, 15, 0, 16, 12}));
  EXPECT_EQ(gRoad.boxUsed, 1u);
  PCBoxes *boxes = SavedAndReloaded();
  EXPECT_EQ(ItemAt(boxes, 0, 0), 0u);
  EXPECT_EQ(ItemAt(boxes, 0, 1), 17u);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(SaveData_Ptr()), 17, HEAP_FIELD), 0u);
}

// A finger at (x, y) for `frames`, kept on while the next segment waits
// when `stays`.
BoxActions::Hold Touch(u16 x, u16 y, u32 frames = 1, bool stays = false,
                       std::function<void(BoxAppMan *)> check = nullptr) {
  BoxActions::Hold h{0, frames, 0, std::move(check)};
  h.touch = TP_Point{x, y, 1, 0};
  h.keepTouch = stays;
  return h;
}

// The header menu: the jump popup moved three boxes on shows box 3; B in
// the popup and, in fast mode, A on the shown box change nothing; the page
// menu comes back after a wallpaper item outside the wallpapers (reported)
// and with its cursor on the page left with B; wallpaper 1 chosen on the
// third page is the shown box's; renaming comes back with the name the
// naming screen left.
TEST_F(BoxActions, TheHeaderJumpsChangesTheWallpaperAndRenames) {
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
    PCBoxes_SetCurrentBox(boxes, 0);
    PCBoxes_SetWallpaper(boxes, 3, 5);
  };
  // The naming screen: OK on the name as it came.
  ftest::NamingPlayer naming;
  away = [&](BoxAppMan *) {
    naming.Frame();
    return 0u;
  };
  struct {
    u32 afterJump = 99, afterB = 99, afterFast = 99, pageCursor = 99, asserts = 0;
    u32 wallpaper = 99, graphicsBack = 0;
    std::vector<u16> nameBefore, nameAfter;
  } seen;
  const auto shown = [](BoxAppMan *app) { return PCBoxes_GetCurrentBoxID(app->pcBoxes) * 100 + app->customization.boxId; };
  const auto name = [](BoxAppMan *app) {
    const String *n = app->customization.name;
    return std::vector<u16>(String_GetData(n), String_GetData(n) + String_Length(n));
  };
  PlayHeld({
      {PAD_KEY_UP},
      {kA},  // the header menu
      {kA},  // jump
      {PAD_KEY_RIGHT}, {PAD_KEY_RIGHT}, {PAD_KEY_RIGHT},
      {kA},
      {kA, 1, 0, [&](BoxAppMan *app) { seen.afterJump = shown(app); }},
      {kA},
      {kB},  // out of the popup
      {PAD_BUTTON_Y, 1, 0, [&](BoxAppMan *app) { seen.afterB = shown(app); }},
      {kA},  // fast: the popup at once
      {kA},  // the shown box
      {PAD_BUTTON_Y, 1, 0, [&](BoxAppMan *app) { seen.afterFast = shown(app); }},
      {kA},
      {PAD_KEY_DOWN},
      {kA},  // wallpaper: the pages
      {kA},  // page 4
      {kA, 1, 0, [&](BoxAppMan *) { seen.asserts = ftest::gAsserts; }},  // its first item, past the wallpapers
      {PAD_KEY_DOWN, 1, 0, [&](BoxAppMan *) { seen.asserts = ftest::gAsserts - seen.asserts; }},
      {PAD_KEY_DOWN},
      {kA},  // the third page
      {kB},
      {kA, 1, 0, [&](BoxAppMan *app) { seen.pageCursor = app->menu.cursor; }},
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {kA},  // item 11: wallpaper 1
      {kA, 1, 0,
       [&](BoxAppMan *app) {
         seen.wallpaper = PCBoxes_GetWallpaper(app->pcBoxes, 3) * 100 + app->customization.wallpaper;
         seen.nameBefore = name(app);
       }},
      {PAD_KEY_DOWN}, {PAD_KEY_DOWN},
      {kA},  // name
      {0, 1, 0,
       [&](BoxAppMan *app) {
         seen.nameAfter = name(app);
         seen.graphicsBack = app->graphics != nullptr;
       }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(seen.afterJump, 303u);
  EXPECT_EQ(seen.afterB, 303u);
  EXPECT_EQ(seen.afterFast, 303u);
  EXPECT_EQ(seen.asserts, 1u);
  EXPECT_EQ(seen.pageCursor, 2u);
  EXPECT_EQ(seen.wallpaper, 101u);
  EXPECT_FALSE(seen.nameBefore.empty());
  EXPECT_EQ(seen.nameAfter, seen.nameBefore);
  EXPECT_TRUE(seen.graphicsBack);
  EXPECT_EQ(messages, (std::vector<u32>{0, 7, 8, 7, 8, 7, 8, 7, 9, 10, 9, 10, 9, 10, 7, 12}));
  PCBoxes *boxes = SavedAndReloaded();
  EXPECT_EQ(PCBoxes_GetCurrentBoxID(boxes), 3u);
  EXPECT_EQ(PCBoxes_GetWallpaper(boxes, 3), 1u);
}

// The dial's steps by the sweep: below 768 none, from 768 one, from 6144
// two, each way; the right-hand dial turns the other way.
TEST(BoxDialSteps, SweepsOf767768And6144) {
  const struct {
    s32 centreX, start, angle, steps;
  } cases[] = {{0, 50000, 50767, 0}, {0, 50000, 50768, 1}, {0, 50000, 56143, 1}, {0, 50000, 56144, 2},
               {0, 50000, 49232, -1}, {0, 50000, 40000, -2}, {255, 40000, 40768, -1}, {255, 40000, 33856, 2}};
  for (const auto &c : cases) {
    BoxDial dial;
    BoxDial_Init(&dial, c.centreX, 192, 56, 88);
    EXPECT_EQ(BoxDial_CalcScrollAmountFromAngle(&dial, c.start, c.angle), c.steps) << c.start << " " << c.angle;
  }
}

// The box jump dial by touch: a sweep of two boxes, lifted, is cancelled
// by touching the ring again; one box back, lifted, shows box 1 21 frames
// later; two more back wrap to box 17. A closes the dial.
TEST_F(BoxActions, TheBoxJumpDialSwitchesTwentyOneFramesAfterTheFingerLeaves) {
  gEnv.setUp = [](FieldSystem *fs) { PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0); };
  std::vector<u32> shownBoxes;
  u32 framesToSwitch = 0, sinceLift = 0;
  bool lifted = false;
  watch = [&](BoxAppMan *app) {
    if (shownBoxes.empty() || shownBoxes.back() != app->customization.boxId) {
      shownBoxes.push_back(app->customization.boxId);
      if (lifted) framesToSwitch = sinceLift, lifted = false;
    }
    if (lifted) sinceLift++;
  };
  const auto lift = [&](BoxAppMan *) { lifted = true, sinceLift = 0; };
  PlayHeld({
      Touch(40, 176),  // the box jump button
      Touch(25, 124, 3, true),
      Touch(33, 128, 3, true),
      Touch(62, 156, 3, true),
      {0, 5},
      Touch(62, 156, 3, true),  // again: the jump to box 2 is off
      Touch(58, 149, 3, true),
      {0, 40, 0, lift},
      Touch(62, 156, 3, true),
      Touch(25, 124, 3, true),
      {0, 40},
      {kA},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(shownBoxes, (std::vector<u32>{0, 1, 17}));
  EXPECT_EQ(framesToSwitch, 21u);
  EXPECT_EQ(EffectsOf({1508}).size(), 1u);
}

// The markings filter dial: the entry 2 button asks for marking 1, entry 0
// clears the mask; turned one step its buttons show the entries one on, so
// the button of entry 1 now gives entry 0 (the entries wrap at 8). In item
// mode it can't be opened and its tab stays pressed.
TEST_F(BoxActions, TheMarkingsDialTogglesFilterBitsAndWrapsAtEight) {
  std::vector<u32> masks;
  u32 scroll = 99;
  PlayHeld({
      Touch(216, 176),  // the markings button
      Touch(80, 56),    // entry 2
      Touch(48, 56, 1, false, [&](BoxAppMan *app) { masks.push_back(app->settings.transparencyMask); }),  // entry 1
      Touch(16, 56, 1, false, [&](BoxAppMan *app) { masks.push_back(app->settings.transparencyMask); }),  // entry 0
      Touch(80, 56, 1, false, [&](BoxAppMan *app) { masks.push_back(app->settings.transparencyMask); }),
      Touch(204, 141, 3, true, [&](BoxAppMan *app) { masks.push_back(app->settings.transparencyMask); }),
      Touch(211, 135, 3, true),
      {0, 3},
      Touch(48, 56, 1, false, [&](BoxAppMan *app) { scroll = app->dials.markingsScroll; }),  // now entry 0
      {kB, 1, 0, [&](BoxAppMan *app) { masks.push_back(app->settings.transparencyMask); }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(masks, (std::vector<u32>{2, 3, 0, 2, 0}));
  EXPECT_EQ(scroll, 7u);

  TearDown();
  SetUp();
  gEnv.mode = BOX_MODE_ITEMS;
  u32 dial = 99, tab = 99;
  PlayHeld({Touch(216, 176), {0, 1, 0, [&](BoxAppMan *app) {
                                dial = app->dials.openDial;
                                tab = Sprite_GetActiveAnim(app->graphics->dialGraphics->tabSprites[1]);
                              }}});
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(dial, 0u);
  EXPECT_EQ(tab, 1u);  // the markings tab shows itself pressed in item mode
  EXPECT_EQ(EffectsOf({1508, 1523}), (std::vector<u16>{1523}));
}

// Compare mode: the active slot follows the cursor; its tab button
// freezes it and fills the other; the inactive slot's button or an empty
// cursor is refused; the page button cycles 0, 1, 2, 0 and shows held
// while touched.
TEST_F(BoxActions, CompareModeFreezesASlotAndCyclesItsPages) {
  gEnv.mode = BOX_MODE_COMPARE;
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, 7, {33});
    StoreKnower(fs, 0, 1, 8, {});
  };
  struct {
    std::vector<u32> pages;
    u32 slot0 = 0, slot1 = 0, active = 99, move0 = 0;
    bool held = false, heldAfter = true, filled = false;
  } seen;
  const auto page = [&](BoxAppMan *app) { seen.pages.push_back(app->compare.page); };
  PlayHeld({
      {PAD_KEY_DOWN},   // onto slot 0
      Touch(32, 176),   // slot 0's button: frozen, slot 1 active
      {PAD_KEY_RIGHT},  // slot 1 follows: species 8
      Touch(32, 176),   // slot 0's button, inactive: refused
      Touch(96, 176, 1, false,
            [&](BoxAppMan *app) {
              seen.slot0 = app->compare.slots[0].species, seen.slot1 = app->compare.slots[1].species;
              seen.move0 = app->compare.slots[0].moves[0];
              seen.filled = app->compare.slotFilled[0] && app->compare.slotFilled[1];
            }),  // slot 1's: slot 0 active
      {PAD_KEY_RIGHT, 1, 0, [&](BoxAppMan *app) { seen.active = app->compare.activeSlot; }},  // an empty slot
      Touch(32, 176),   // refused: nothing under the cursor
      Touch(160, 176, 1, false, page),
      Touch(160, 176, 1, false, page),
      Touch(160, 176, 4, false, page),
      {0, 1, 0,
       [&](BoxAppMan *app) {
         page(app);
         seen.heldAfter = BoxApp_IsCompareButtonPressed(app);
       }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(seen.slot0, 7u);
  EXPECT_EQ(seen.slot1, 8u);
  EXPECT_EQ(seen.move0, 33u);
  EXPECT_TRUE(seen.filled);
  EXPECT_EQ(seen.active, 0u);
  EXPECT_EQ(seen.pages, (std::vector<u32>{0, 1, 2, 0}));
  EXPECT_FALSE(seen.heldAfter);
  // The last two are the leaving question's.
  EXPECT_EQ(EffectsOf({1501, 1523}), (std::vector<u16>{1501, 1523, 1501, 1523, 1501, 1501, 1501, 1501, 1501}));
}

// In the party panel a creature's item icon sits 10 right and 8 down of
// its slot with background priority 1; B with nothing carried leaves item
// mode without asking to put anything away.
TEST_F(BoxActions, APartyCreaturesItemIconSitsBesideItsSlot) {
  gEnv.mode = BOX_MODE_ITEMS;
  gEnv.setUp = [](FieldSystem *fs) {
    PlainParty(fs);
    const u16 item = 17;
    Voskel_SetValue(Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), 0), VOSKEL_VALUE_HELD_ITEM, &item);
  };
  bool beside = false;
  PlayHeld({{PAD_KEY_UP},
            {PAD_KEY_UP},
            {kA},  // the party button: into slot 0
            {kB, 1, 0, [&](BoxAppMan *app) {
               const BoxItemIconGraphics *icons = app->graphics->itemIconGraphics;
               const s32 shown = IconWithRole(icons, 1);
               s32 x = 0, y = 0;
               BoxPartyGraphics_GetCursorSlotPosition(&app->graphics->partyGraphics, 0, &x, &y);
               beside = app->location == CURSOR_IN_PARTY && shown >= 0 &&
                        At(icons->sprites[shown]).x == (x + 10) * kFx && At(icons->sprites[shown]).y == (y + 8) * kFx &&
                        Sprite_GetExplicitPriority(icons->sprites[shown]) == 1;
             }}});
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(beside);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), 26u), 0);
}

// Compare mode's screen: the active slot's icon shows with its creature's
// palette; on the contest page the dots sit along their axes by the
// conditions (0 at the start, 255 at 255/256 of the way), only the page's
// layer on; the frozen slot keeps its dots while an egg in the active one
// shows none; the highlight follows the active slot in the top screen's
// outer columns; the page button shows held while touched.
TEST_F(BoxActions, CompareModeDrawsTheSlotsPagesAndHighlight) {
  gEnv.mode = BOX_MODE_COMPARE;
  gEnv.setUp = [](FieldSystem *fs) {
    PCBoxes_SetCurrentBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0);
    StoreKnower(fs, 0, 0, 7, {});
    BoxVoskel *c = PCBoxes_GetBoxVrenAt((PCBoxes *)SaveData_GetPCBoxes(fs->saveData), 0, 0);
    const u8 conditions[5] = {0, 255, 16, 32, 128};
    for (u32 i = 0; i < 5; i++) BoxVoskel_SetValue(c, VOSKEL_VALUE_CONDITION1 + i, &conditions[i]);
    StoreKnower(fs, 0, 1, 8, {}, true);
  };
  struct {
    bool iconShown = false, iconPalette = false, dotsAlong = false, otherHidden = false, layers = false;
    bool frozenKept = false, eggHidden = false, highlight = false, buttonHeld = false, buttonBack = false;
  } seen;
  const auto dotAt = [](BoxAppMan *app, u32 slot, u32 i, s32 v) {
    const BoxCompareGraphics *c = app->graphics->compareGraphics;
    const Sprite *dot = c->dotSprites[slot][i];
    const s32 x = (128 + fkit::kCompareAxisDx[i]) * kFx, y = (480 + fkit::kCompareAxisDy[i]) * kFx;
    return dot && Sprite_GetDrawFlag(dot) && At(dot).x == 128 * kFx + (x - 128 * kFx) / 256 * v &&
           At(dot).y == 480 * kFx + (y - 480 * kFx) / 256 * v;
  };
  PlayHeld({
      {PAD_KEY_DOWN},  // onto slot 0
      Touch(160, 176, 1, false,
            [&](BoxAppMan *app) {
              const BoxCompareGraphics *c = app->graphics->compareGraphics;
              seen.iconShown = c->iconSprites[0] && Sprite_GetDrawFlag(c->iconSprites[0]);
              seen.iconPalette = c->iconSprites[0] &&
                                 Sprite_GetExplicitPalette(c->iconSprites[0]) == VoskIconPaletteIndex(7, 0, 0) + 4;
            }),  // the page button: contest conditions
      Touch(32, 176, 1, false,
            [&](BoxAppMan *app) {
              const BoxCompareGraphics *c = app->graphics->compareGraphics;
              seen.dotsAlong = dotAt(app, 0, 0, 0) && dotAt(app, 0, 1, 255) && dotAt(app, 0, 4, 128);
              seen.otherHidden = !Sprite_GetDrawFlag(c->dotSprites[1][0]);
              seen.layers = (GXS_GetDispCnt() >> 8 & 0xE) == 0x4;
            }),  // slot 0 frozen, slot 1 active
      {PAD_KEY_RIGHT, 1, 0,
       [&](BoxAppMan *app) {
         const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->graphics->bgConfig, 2);
         seen.highlight = map[0] == 0x2000 && map[31] == (0x2000 | 31) && map[5 * 32 + 5] == (0x2000 | 5) &&
                          (map[10] & 0xF000) != 0x2000;
       }},  // onto the egg
      Touch(160, 176, 4, false,
            [&](BoxAppMan *app) {
              seen.frozenKept = dotAt(app, 0, 1, 255);
              seen.eggHidden = !Sprite_GetDrawFlag(app->graphics->compareGraphics->dotSprites[1][0]);
            }),
      {0, 1, 0,
       [&](BoxAppMan *app) {
         seen.buttonBack = Sprite_GetActiveAnim(app->graphics->compareGraphics->buttonSprite) == 3;
       }},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(seen.iconShown);
  EXPECT_TRUE(seen.iconPalette);
  EXPECT_TRUE(seen.dotsAlong);
  EXPECT_TRUE(seen.otherHidden);
  EXPECT_TRUE(seen.layers);
  EXPECT_TRUE(seen.highlight);
  EXPECT_TRUE(seen.frozenKept);
  EXPECT_TRUE(seen.eggHidden);
  EXPECT_TRUE(seen.buttonBack);
}

// Where a dial's item sprite stands, as an arc point (-1 off the arc).
s32 ArcPointAt(const Sprite *sprite, bool mirrored) {
  const VEC_Vec &at = At(sprite);
  for (u32 i = 0; i < fkit::kDialArcPoints; i++) {
    const s32 x = mirrored ? 256 - fkit::DialArcX(i) : fkit::DialArcX(i);
    if (at.x == x * 4096 && at.y == fkit::DialArcY(i) * 4096) return (s32)i;
  }
  return -1;
}
s32 Mod(s32 v, s32 m) { return ((v % m) + m) % m; }
u16 SubReg(u32 offset) { return GXi_Reg16(GX_REG_SUB + offset); }
// The ground colour of the thumbnail drawn into a dial slot's characters.
u32 ThumbnailGround(u32 slot) { return ((const u8 *)G2S_GetOBJCharPtr())[6144 + 1024 * slot + 10 * 32 + 9]; }

// Calls `each` at the end of every vertical blank while the box runs, so
// the dials' per-blank steps are seen one by one.
struct VBlankWatch {
  std::function<void(BoxAppMan *)> each;
  SysTask *task = nullptr;
  bool started = false;
  static void Run(SysTask *t, void *param) {
    VBlankWatch *w = (VBlankWatch *)param;
    BoxAppMan *app = Running();
    if (!app || !app->graphics) {
      SysTask_Done(t);
      w->task = nullptr;
      return;
    }
    w->each(app);
  }
  void Start() {
    if (!started) task = SysTask_ExecuteOnVBlank(Run, this, 1000), started = true;
  }
  ~VBlankWatch() {
    if (task) SysTask_Done(task);
  }
};

// Each box's wallpaper gives its thumbnail the ground colour 208 + box.
void WallpaperPerBox(FieldSystem *fs) {
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(fs->saveData);
  PCBoxes_SetCurrentBox(boxes, 0);
  for (u32 b = 0; b < BOX_COUNT; b++) PCBoxes_SetWallpaper(boxes, b, b);
}

// The box dial settled: places 1-6 show boxes offset + 3 down to
// offset - 2 from the thumbnails scroll on, in the characters drawn for
// them; the thumbnail that left last stands at its end (the far end's ring
// position lies past the arc and reads its last point).
void ExpectBoxRing(BoxAppMan *app, s32 lastDelta, std::vector<s32> *shownBoxes) {
  const BoxDialGraphics *d = app->graphics->dialGraphics;
  for (s32 p = 1; p <= 6; p++) {
    const s32 item = Mod(d->scroll + p - 1, 10);
    const s32 box = Mod((s32)app->dials.dialOffset + 4 - p, 18);
    EXPECT_EQ(ArcPointAt(d->thumbnailSprites[item], false), fkit::kDialRing[p]) << p;
    EXPECT_EQ(ThumbnailGround((u32)item), 208u + (u32)box) << p;
    if (p == 1) shownBoxes->push_back(box);
  }
  if (lastDelta != 0) {
    const s32 left = lastDelta > 0 ? Mod(d->scroll + 6, 10) : Mod(d->scroll - 1, 10);
    EXPECT_EQ(ArcPointAt(d->thumbnailSprites[left], false), lastDelta > 0 ? 143 : 0);
  }
}

// The box dial opened by its button: the tab presses, the panel slides in
// its steps to the dial's offset, the content fades in along the sine
// weights, the thumbnails enter three frames apart to places 6 down to 1
// with the names over them; turned up by two, back by one and by two more
// past box 0, each turn draws the incoming boxes and moves the ring.
TEST_F(BoxActions, TheBoxDialSlidesFadesInAndTurnsItsThumbnails) {
  gEnv.setUp = WallpaperPerBox;
  std::vector<s32> panel, weights, shown, deltas;
  std::vector<u32> tabAnims;
  u32 entered = 0, namesBlend = 0, offset = 0;
  VBlankWatch blanks;
  watch = [&](BoxAppMan *app) {
    if (app->graphics) blanks.Start();
  };
  blanks.each = [&](BoxAppMan *app) {
    BoxDialGraphics *d = app->graphics->dialGraphics;
    if (!d || app->dials.openDial != 1) return;
    const s32 x = Bg_GetXOffset(app->graphics->bgConfig, 5);
    if (panel.empty() || panel.back() != x) panel.push_back(x);
    const s32 ev1 = SubReg(GX_REG_BLDALPHA) & 0x1F;
    if ((d->animTask || weights.size()) && !d->thumbnailSprites[0] && (weights.empty() || weights.back() != ev1))
      weights.push_back(ev1);
    const u32 tab = Sprite_GetActiveAnim(d->tabSprites[0]);
    if (tabAnims.empty() || tabAnims.back() != tab) tabAnims.push_back(tab);
    if (app->dials.dialOffset != offset) offset = app->dials.dialOffset, deltas.push_back(app->dials.dialScrollDelta);
  };
  const auto settled = [&](BoxAppMan *app) {
    ExpectBoxRing(app, deltas.empty() ? 0 : deltas.back(), &shown);
    const BoxDialGraphics *d = app->graphics->dialGraphics;
    if (deltas.empty()) {
      for (const Sprite *t : d->thumbnailSprites) entered += At(t).y != 368 * 4096;
      namesBlend = (u32)SubReg(GX_REG_BLDCNT) << 16 | SubReg(GX_REG_BLDALPHA);
      EXPECT_TRUE(GXS_GetDispCnt() & 0x100);  // the names' layer on
    }
  };
  PlayHeld({
      Touch(40, 176),  // the box dial's button
      Touch(25, 124, 3, true, settled),
      Touch(33, 128, 3, true),
      Touch(62, 156, 3, true),
      {0, 5, 0, settled},
      Touch(62, 156, 3, true),
      Touch(58, 149, 3, true),
      {0, 40, 0, settled},
      Touch(62, 156, 3, true),
      Touch(25, 124, 3, true),
      {0, 40, 0, settled},
      {kA},
  });
  ASSERT_TRUE(gRoad.ended);
  // 100 px + 5/4096 in eight truncated steps, then the end in whole pixels.
  EXPECT_EQ(panel, (std::vector<s32>{0, 12, 25, 37, 50, 62, 75, 87, 100}));
  EXPECT_EQ(weights, (std::vector<s32>{0, 1, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(tabAnims, (std::vector<u32>{1, 0}));
  EXPECT_EQ(entered, 6u);
  EXPECT_EQ(namesBlend, (u32)((1 | 1 << 6 | 0x3F << 8) << 16 | (14 | 2 << 8)));
  EXPECT_EQ(deltas, (std::vector<s32>{1, 1, -1, -2}));
  // Box 0 shown: place 1 holds box 3, then 5, 4 and 2.
  EXPECT_EQ(shown, (std::vector<s32>{3, 5, 4, 2}));
}

// The markings dial settled: places 6 down to 1 show the buttons from the
// dial's scroll on, mirrored onto the right half of the arc, and the scroll
// follows the application's.
void ExpectButtonRing(BoxAppMan *app) {
  const BoxDialGraphics *d = app->graphics->dialGraphics;
  EXPECT_EQ(d->scroll, (s32)app->dials.markingsScroll);
  for (s32 i = 0; i < 6; i++)
    EXPECT_EQ(ArcPointAt(d->buttonSprites[Mod(d->scroll + i, 8)], true), fkit::kDialRing[6 - i]) << i;
}

std::vector<u32> ButtonAnims(BoxAppMan *app) {
  std::vector<u32> anims;
  for (const Sprite *b : app->graphics->dialGraphics->buttonSprites) anims.push_back(Sprite_GetActiveAnim(b));
  return anims;
}

// The markings dial taken over from the box dial, turned and closed: the
// panel slides 100 px in 8 steps, on to the markings offset in 16 (the
// last frame in whole pixels) and home in 8; the switch fades the content
// out and in, closing fades it out before the panel moves; the buttons
// light by the filter mask; turned by two, three and two, the buttons
// leaving one end come back from the other.
TEST_F(BoxActions, TheMarkingsDialTakesOverLightsItsButtonsAndTurns) {
  std::vector<s32> panel, weights, deltas;
  std::vector<std::vector<u32>> anims;
  u32 closeFade = 0, fadeWhileMoving = 0, thumbnailsLeft = 99, scroll = 0;
  VBlankWatch blanks;
  watch = [&](BoxAppMan *app) {
    if (app->graphics) blanks.Start();
  };
  blanks.each = [&](BoxAppMan *app) {
    BoxDialGraphics *d = app->graphics->dialGraphics;
    if (!d) return;
    const s32 x = Bg_GetXOffset(app->graphics->bgConfig, 5), ev1 = SubReg(GX_REG_BLDALPHA) & 0x1F;
    if (panel.empty() || panel.back() != x) panel.push_back(x);
    const bool switching = !d->buttonSprites[0] && !d->thumbnailSprites[0] && d->dialState != 1 &&
                           d->switchAnim.state >= 1;
    if (switching && (weights.empty() || weights.back() != ev1)) weights.push_back(ev1);
    if (switching && d->dialState == 0 && ev1 > 0) closeFade++, fadeWhileMoving += x != -101;
    if ((u32)d->scroll != scroll && d->dialState == 2 && !d->animTask) {
      scroll = (u32)d->scroll;
      deltas.push_back(app->dials.dialScrollDelta);
    }
  };
  const auto lit = [&](BoxAppMan *app) { anims.push_back(ButtonAnims(app)); };
  PlayHeld({
      Touch(40, 176),  // the box dial
      Touch(216, 176),  // the markings dial in its place
      Touch(112, 56, 1, false,
            [&](BoxAppMan *app) {
              thumbnailsLeft = 0;
              for (const Sprite *t : app->graphics->dialGraphics->thumbnailSprites) thumbnailsLeft += t != nullptr;
              ExpectButtonRing(app), lit(app);
            }),                          // entry 3: marking 2
      Touch(16, 56, 1, false, lit),     // entry 0 clears the mask
      Touch(204, 141, 3, true, lit),
      Touch(242, 121, 3, true),                     // two steps toward the top
      Touch(198, 148, 3, true, ExpectButtonRing),  // and on past the start: three back
      Touch(211, 135, 3, true, ExpectButtonRing),
      {0, 3, 0, ExpectButtonRing},
      {kB},  // closes the dial
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(panel, (std::vector<s32>{0, 12, 25, 37, 50, 62, 75, 87, 100, 87, 75, 62, 50, 37, 25, 12, 0, -13, -25, -38,
                                     -50, -63, -75, -88, -100, -101, -89, -76, -64, -51, -38, -26, -13, 0}));
  EXPECT_EQ(weights, (std::vector<s32>{16, 15, 14, 13, 12, 11, 10, 8, 7, 5, 4, 3, 1, 0, 1, 3, 4, 5, 7, 8, 10, 11,
                                       12, 13, 14, 15, 16, 15, 14, 13, 12, 11, 10, 8, 7, 5, 4, 3, 1, 0}));
  EXPECT_EQ(closeFade, 14u);
  EXPECT_EQ(fadeWhileMoving, 0u);
  EXPECT_EQ(thumbnailsLeft, 0u);
  EXPECT_EQ(anims, (std::vector<std::vector<u32>>{{1, 2, 4, 6, 8, 10, 12, 14},
                                                  {0, 2, 4, 7, 8, 10, 12, 14},
                                                  {1, 2, 4, 6, 8, 10, 12, 14}}));
  EXPECT_EQ(deltas, (std::vector<s32>{-2, 3, -2}));
}

}  // namespace f_storage_box_test

extern "C" {
BOOL __real__ZN3kov16Sound_PlayEffectEt(u16);
BOOL __wrap__ZN3kov16Sound_PlayEffectEt(u16 sequence) {
  f_storage_box_test::gEffects.push_back(sequence);
  return __real__ZN3kov16Sound_PlayEffectEt(sequence);
}
}
