// The bag over the field: a field task on the field application's stack
// opens it through the field's launcher (or as the shop and the berry
// patch would, with their modes) and reads the result back, the engine's
// start and frame loop running it and the player's keys pressed by the
// frame hook.
#include <cmath>
#include <functional>
#include <vector>

#include "f/app_util.h"
#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/special_encounters.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/system.h"
#include "f/type_icon.h"
#include "gx/gx_g2.h"

#include "romfix/romfix.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "field_child_fixture.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_bag_app_test {

struct Road {
  bool launched = false, ended = false;
  u16 exitCode = 0xFFFF, item = 0xFFFF;
  u8 sold = 0;
  u32 frames = 0;
  std::vector<u32> states;
  std::vector<u8> actions;
};
Road gRoad;

struct Env {
  u8 mode = BAG_MODE_FIELD;
  std::vector<u8> pockets = {0, 1, 2, 3, 4, 5, 6, 7, 255};
  std::vector<std::pair<u16, u16>> items;
  std::function<void(FieldSystem *)> setUp;
  bool fieldCursor = false;  // the field's bag cursor in the other modes too
  BagContext *context = nullptr;
};
Env gEnv;

BOOL BagTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    Bag *bag = SaveData_GetBag(fs->saveData);
    for (auto [item, quantity] : gEnv.items) Bag_TryAddItem(bag, item, quantity, HEAP_FIELD);
    if (gEnv.setUp) gEnv.setUp(fs);
    if (gEnv.mode == BAG_MODE_FIELD) {
      gEnv.context = FieldSystem_OpenBag(fs, nullptr);
    } else {
      gEnv.context = BagContext_CreateWithPockets(bag, gEnv.pockets.data(), HEAP_FIELD);
      BagContext_Init(gEnv.context, fs->saveData, gEnv.mode,
                      gEnv.fieldCursor ? (BagCursor *)fs->bagCursor : nullptr);
      FieldSystem_StartChildProcess(fs, &gBagApplicationTemplate, gEnv.context);
    }
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.exitCode = BagContext_GetExitCode(gEnv.context);
  gRoad.item = BagContext_GetItem(gEnv.context);
  gRoad.sold = BagContext_GetSoldAmount(gEnv.context);
  Heap_Free(gEnv.context);
  gRoad.ended = true;
  return TRUE;
}

// The bag's record and state while its main step runs.
BagApplication *Running(int **state) {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != BagApplication_Init || child->state != 2 || !child->data) return nullptr;
  *state = &child->subState;
  return (BagApplication *)child->data;
}

// The player: a key for the state the bag stands in, one press at a time;
// the finger, every frame.
using Player = std::function<u32(BagApplication *, u32 state)>;
using Finger = std::function<void(BagApplication *, u32 state, TP_Point *touch)>;

class BagScreen : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {2u, 3u, 4u, 5u, 9u, 13u, 15u, 16u, 27u, 33u, 34u, 62u}) UseKitFile(PathOf(archive).c_str());
    ftest::gFrames = 0;
    gRoad = Road{};
    gEnv = Env{};
  }
  void Run(const Player &player, const Finger &finger = nullptr) {
    u32 lastState = 0xFFFF;
    bool released = true;
    PlayOverTheField(
        BagTask, &gEnv, &gRoad.ended,
        [&](u32 frame) -> u32 {
          int *state = nullptr;
          BagApplication *app = Running(&state);
          u32 keys = 0;
          if (app) {
            if ((u32)*state != lastState) gRoad.states.push_back(lastState = (u32)*state);
            if (*state == (int)BAG_STATE_ACTION_MENU && gRoad.actions.empty())
              gRoad.actions.assign(app->actionIds, app->actionIds + app->actionCount);
            // A key every other frame, so each is a new press.
            if (released) keys = player(app, (u32)*state);
            released = keys == 0;
            if (finger) finger(app, (u32)*state, &s_tpData);
          }
          gRoad.frames = frame;
          return keys;
        },
        [] { s_tpData = {}; });
  }
  static Bag *TheBag() { return SaveData_GetBag(sFieldSystem->saveData); }
};

TEST_F(BagScreen, UseFromTheFieldHandsTheItemBack) {
  gEnv.items = {{fkit::kBagItemUsable, 3}, {fkit::kBagItemRepel, 2}};
  u32 made = 0, icon = 0, anim = 99;
  s16 cursorX = 0, cursorY = 0;
  bool cursorShown = false, movingShown = true, iconShown = false;
  Run([&](BagApplication *app, u32 state) -> u32 {
    if (state == BAG_STATE_LIST && made == 0) {
      for (ManagedSprite *sprite : app->sprites) made += sprite != nullptr;
      ManagedSprite_GetPositionXY(app->sprites[BAG_SPRITE_LIST_CURSOR], &cursorX, &cursorY);
      cursorShown = ManagedSprite_GetDrawFlag(app->sprites[BAG_SPRITE_LIST_CURSOR]);
      movingShown = ManagedSprite_GetDrawFlag(app->sprites[BAG_SPRITE_MOVING_CURSOR]);
      icon = app->shownIcon;
      iconShown = ManagedSprite_GetDrawFlag(app->sprites[BAG_SPRITE_ITEM_ICON]);
      anim = ManagedSprite_GetActiveAnim(app->sprites[BAG_SPRITE_BAG]);
    }
    return state == BAG_STATE_LIST || state == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  });
  // All twelve sprites, the list cursor at row 1, the item's icon, the
  // items pocket's picture.
  EXPECT_EQ(made, 12u);
  EXPECT_EQ(cursorX, 177);
  EXPECT_EQ(cursorY, 24);
  EXPECT_TRUE(cursorShown);
  EXPECT_FALSE(movingShown);
  EXPECT_EQ(icon, fkit::kBagItemUsable);
  EXPECT_TRUE(iconShown);
  EXPECT_EQ(anim, 0u);
  ASSERT_TRUE(gRoad.ended) << "frames " << gRoad.frames;
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_USE);
  EXPECT_EQ(gRoad.item, fkit::kBagItemUsable);
  // An item with a field function, free to give and throw away: use, give,
  // throw away, cancel.
  EXPECT_EQ(gRoad.actions, (std::vector<u8>{BAG_ACTION_USE, BAG_ACTION_GIVE, BAG_ACTION_TRASH, BAG_ACTION_CANCEL}));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BAG), 0u);  // the heap is gone
}

TEST_F(BagScreen, BClosesWithNoItem) {
  gEnv.items = {{fkit::kBagItemUsable, 3}};
  Run([](BagApplication *, u32 state) -> u32 { return state == BAG_STATE_LIST ? (u32)PAD_BUTTON_B : 0u; });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_CLOSED);
  EXPECT_EQ(gRoad.item, 0);
}

// The repel acts inside the bag: its steps set, one used, the list rebuilt.
TEST_F(BagScreen, ARepelIsUsedInsideTheBag) {
  gEnv.items = {{fkit::kBagItemUsable, 3}, {fkit::kBagItemRepel, 2}};
  u32 step = 0;
  bool used = false;
  Run([&](BagApplication *app, u32 state) -> u32 {
    if (state == BAG_STATE_LIST && !used) return step++ == 0 ? (u32)PAD_KEY_DOWN : (u32)PAD_BUTTON_A;
    if (state == BAG_STATE_ACTION_MENU) return PAD_BUTTON_A;
    if (state == BAG_STATE_ITEM_TASK) {
      used = true;
      return PAD_BUTTON_A;
    }
    return state == BAG_STATE_LIST ? (u32)PAD_BUTTON_B : 0u;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(used);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_CLOSED);
  EXPECT_EQ(*SpecialEncounter_GetRepelSteps(SaveData_GetSpecialEncounters(sFieldSystem->saveData)), fkit::kBagRepelSteps);
  EXPECT_EQ(Bag_GetItemQuantity(TheBag(), fkit::kBagItemRepel, HEAP_FIELD), 1);
}

// A graphics archive whose pocket icon sheet is too short for its icons
// draws no icon and says so; the bag still runs and closes.
TEST_F(BagScreen, AShortIconSheetIsNotDrawn) {
  std::vector<romfix::Bytes> members(39);
  members[21] = romfix::G2dFile({romfix::G2dChar(1, 4, 3, romfix::Bytes(128, 0x11))});
  ASSERT_TRUE(romfix::WriteFile(PathOf(13), romfix::Varc(members)));
  gEnv.items = {{fkit::kBagItemUsable, 1}};
  testing::internal::CaptureStderr();
  Run([](BagApplication *, u32 state) -> u32 { return state == BAG_STATE_LIST ? (u32)PAD_BUTTON_B : 0u; });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_CLOSED);
  EXPECT_NE(err.find("bag graphics member 21 holds 128 bytes, not a 256 x 16 sheet; not drawn"), std::string::npos);
}

// A machine teaches from the bag: its move's data in the description, the
// icon hidden while the menu is open and the move's type and category icons
// shown in their palettes, hidden again once it closes; two messages and a
// question; no goes back to the list, yes ends the bag with the machine.
TEST_F(BagScreen, AMachineAsksBeforeTeaching) {
  // A hidden machine (420) below it: its row has the mark and no count.
  gEnv.items = {{fkit::kBagItemMachine, 1}, {420, 1}};
  gEnv.setUp = [](FieldSystem *fs) { BagCursor_SetFieldPocket((BagCursor *)fs->bagCursor, 3); };
  u32 questions = 0, listVisits = 0;
  bool iconHidden = false;
  // The icons' draw flags on each list visit and in the menu, and their
  // palettes there.
  std::vector<bool> listIcons, menuIcons;
  u32 typePalette = 0, categoryPalette = 0;
  u8 iconPixels[2] = {};
  auto shown = [](BagApplication *app, u32 i) {
    return app->sprites[i] && ManagedSprite_GetDrawFlag(app->sprites[i]);
  };
  Run([&](BagApplication *app, u32 state) -> u32 {
    switch (state) {
      case BAG_STATE_LIST:
        listVisits++;
        listIcons.push_back(shown(app, BAG_SPRITE_MOVE_TYPE) || shown(app, BAG_SPRITE_MOVE_CATEGORY));
        return PAD_BUTTON_A;
      case BAG_STATE_ACTION_MENU:
        iconHidden = !app->itemIconShown;
        menuIcons.push_back(shown(app, BAG_SPRITE_MOVE_TYPE) && shown(app, BAG_SPRITE_MOVE_CATEGORY));
        typePalette = Sprite_GetExplicitPalette(app->sprites[BAG_SPRITE_MOVE_TYPE]->sprite);
        categoryPalette = Sprite_GetExplicitPalette(app->sprites[BAG_SPRITE_MOVE_CATEGORY]->sprite);
        for (u32 i = 0; i < 2; i++) {
          const G2dImageProxy *p = Sprite_GetImageProxy(app->sprites[BAG_SPRITE_MOVE_TYPE + i]->sprite);
          iconPixels[i] = ((const u8 *)G2_GetOBJCharPtr())[p->vramLocation.baseAddrOfVram[G2D_VRAM_TYPE_2DMAIN]];
        }
        return PAD_BUTTON_A;
      case BAG_STATE_ITEM_TASK:
        if (app->taskSubState == 3 && app->menu) return questions++ == 0 ? (u32)PAD_BUTTON_B : (u32)PAD_BUTTON_A;
        return PAD_BUTTON_A;
      default:
        return 0;
    }
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.actions, (std::vector<u8>{BAG_ACTION_USE, BAG_ACTION_GIVE, BAG_ACTION_CANCEL}));
  EXPECT_TRUE(iconHidden);
  EXPECT_EQ(listIcons, std::vector<bool>(listIcons.size(), false));
  EXPECT_EQ(menuIcons, std::vector<bool>(menuIcons.size(), true));
  EXPECT_FALSE(menuIcons.empty());
  // Six palettes before the icons': the type's and the category's own.
  EXPECT_EQ(typePalette, TypeIcon_GetPltt(fkit::kBagMachineMoveType) + 6);
  EXPECT_EQ(categoryPalette, CategoryIcon_GetPltt(fkit::kBagMachineMoveCategory) + 6);
  EXPECT_NE(typePalette, categoryPalette);
  // The kit fills type t's picture with 0x11 (t mod 15 + 1), category c's
  // with 0x11 (c + 4).
  EXPECT_EQ(iconPixels[0], 0x11 * (fkit::kBagMachineMoveType % 15 + 1));
  EXPECT_EQ(iconPixels[1], 0x11 * (fkit::kBagMachineMoveCategory + 4));
  EXPECT_EQ(questions, 2u);
  EXPECT_GE(listVisits, 2u);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_USE);
  EXPECT_EQ(gRoad.item, fkit::kBagItemMachine);
}

// The shop's counter: 150 of an item priced 75 sell 99 at a time for 37
// each; a kept item is refused and stays.
TEST_F(BagScreen, ASaleOfNinetyNinePaysHalfThePriceEach) {
  gEnv.mode = BAG_MODE_SELL;
  gEnv.items = {{fkit::kBagItemOddPrice, 150}, {fkit::kBagItemKept, 1}};
  u32 rights = 0, phase = 0;
  u32 money = 0;
  s16 maxSeen = 0;
  Run([&](BagApplication *app, u32 state) -> u32 {
    if (money == 0) money = TrainerInfo_Money(app->trainerInfo) + 1;
    switch (state) {
      case BAG_STATE_SELL_LIST:
        if (phase == 0) return phase = 1, PAD_BUTTON_A;
        if (phase == 2) return phase = 3, PAD_KEY_DOWN;
        if (phase == 3) return phase = 4, PAD_BUTTON_A;
        return PAD_BUTTON_B;
      case BAG_STATE_SALE_COUNT:
        maxSeen = app->maxCount;
        if (rights < 10) return rights++, PAD_KEY_RIGHT;
        return PAD_BUTTON_A;
      case BAG_STATE_SALE_CONFIRM:
        return PAD_BUTTON_A;
      case BAG_STATE_SOLD:
        if (phase == 1) phase = 2;
        return PAD_BUTTON_A;
      default:
        return 0;
    }
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(maxSeen, 99);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_CLOSED);
  EXPECT_EQ(TrainerInfo_Money((TrainerInfo *)SaveData_GetTrainerInfo(sFieldSystem->saveData)), money - 1 + 99 * 37);
  EXPECT_EQ(Bag_GetItemQuantity(TheBag(), fkit::kBagItemOddPrice, HEAP_FIELD), 51);
  EXPECT_EQ(Bag_GetItemQuantity(TheBag(), fkit::kBagItemKept, HEAP_FIELD), 1);
  EXPECT_EQ(gRoad.sold, 2);
}

// The saved position comes back re-centred on the pocket the cursor names;
// Left on the first pocket goes to the last, Right back to the first; the
// positions are saved on the way out.
TEST_F(BagScreen, PocketsWrapAndTheSavedPositionComesBackReCentred) {
  for (u16 item = 1; item <= 20; item++) gEnv.items.push_back({item, 1});
  gEnv.items.push_back({149, 4});
  gEnv.setUp = [](FieldSystem *fs) {
    BagCursor *cursor = (BagCursor *)fs->bagCursor;
    BagCursor_SetFieldPocketPosition(cursor, 0, 7, 0);
    BagCursor_SetFieldPocketPosition(cursor, 4, 0, 0);
    BagCursor_SetFieldPocket(cursor, 0);
  };
  std::vector<u32> shown;
  u32 step = 0;
  u16 scroll = 0xFF, row = 0xFF;
  Run([&](BagApplication *app, u32 state) -> u32 {
    if (state != BAG_STATE_LIST) return 0;
    const BagPocketView &p = app->context->pockets[app->context->shownPocket];
    shown.push_back(app->context->shownPocket);
    if (p.pocket == 0 && scroll == 0xFF) scroll = p.scrollOffset, row = p.cursorPos;
    static constexpr u32 kKeys[] = {PAD_KEY_LEFT, PAD_KEY_RIGHT, PAD_KEY_RIGHT, PAD_KEY_LEFT, PAD_KEY_LEFT};
    return step < 5 ? kKeys[step++] : (u32)PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  std::vector<u32> seen;
  for (u32 c : shown)
    if (seen.empty() || seen.back() != c) seen.push_back(c);
  EXPECT_EQ(seen, (std::vector<u32>{0, 7, 0, 1, 0, 7}));
  // Row 7 of 20 items comes back as row 6 with the list one lower.
  EXPECT_EQ(scroll, 1);
  EXPECT_EQ(row, 6);
  u8 savedRow = 0, savedScroll = 0;
  BagCursor_GetFieldPocketPosition((BagCursor *)sFieldSystem->bagCursor, 0, &savedRow, &savedScroll);
  // Each build of the list re-centres once more: shown three times, row 5.
  EXPECT_EQ(savedRow, 5);
  EXPECT_EQ(savedScroll, 2);
  EXPECT_EQ(BagCursor_GetFieldPocket((BagCursor *)sFieldSystem->bagCursor), 7);
  // A pocket not shown keeps its place, its row 0 as row 1.
  BagCursor_GetFieldPocketPosition((BagCursor *)sFieldSystem->bagCursor, 4, &savedRow, &savedScroll);
  EXPECT_EQ(savedRow, 1);
}

// Select picks the first item up; two rows down A puts it before the row
// chosen; moving onto the row just below changes nothing.
TEST_F(BagScreen, AMovedItemLandsBeforeTheChosenRow) {
  gEnv.items = {{1, 1}, {2, 1}, {3, 1}};
  u32 step = 0;
  std::vector<u32> cursorAfter;
  Run([&](BagApplication *app, u32 state) -> u32 {
    const BagPocketView &p = app->context->pockets[0];
    if (state == BAG_STATE_LIST) {
      if (step == 1 || step == 3) cursorAfter.push_back(p.cursorPos), step++;
      if (step == 0 || step == 2) return step++, (u32)PAD_BUTTON_SELECT;
      return PAD_BUTTON_B;
    }
    if (state == BAG_STATE_MOVING_ITEM) {
      static u32 moves = 0;
      if (step == 1) return moves++ < 2 ? (u32)PAD_KEY_DOWN : (moves = 0, (u32)PAD_BUTTON_A);
      if (step == 3) return moves++ < 1 ? (u32)PAD_KEY_DOWN : (moves = 0, (u32)PAD_BUTTON_A);
    }
    return 0;
  });
  ASSERT_TRUE(gRoad.ended);
  const BagItem *slots = TheBag()->pocket0;
  EXPECT_EQ(slots[0].item, 2);
  EXPECT_EQ(slots[1].item, 1);
  EXPECT_EQ(slots[2].item, 3);
  // The cursor stands on the moved item both times: the second move, onto
  // the row below, changed nothing.
  EXPECT_EQ(cursorAfter, (std::vector<u32>{2, 2}));
}

// The treat berry selection's mode 5: no close row, B does nothing, the
// menu has confirm, check tag and cancel.
TEST_F(BagScreen, ModeFiveMustPickABerry) {
  gEnv.mode = BAG_MODE_NO_CLOSE_ROW;
  gEnv.pockets = {4, 255};
  gEnv.items = {{150, 2}};
  u32 bees = 0;
  u8 rows = 0;
  Run([&](BagApplication *app, u32 state) -> u32 {
    rows = app->context->pockets[0].rowCount;
    if (state == BAG_STATE_LIST) return bees++ < 3 ? (u32)PAD_BUTTON_B : (u32)PAD_BUTTON_A;
    return state == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(gRoad.actions, (std::vector<u8>{BAG_ACTION_CONFIRM, BAG_ACTION_CHECK_TAG, BAG_ACTION_CANCEL}));
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_CONFIRM);
  EXPECT_EQ(gRoad.item, 150);
}

// Give mode: a kept item is refused with a message; another ends the bag
// with it; closing gives item 0 with the give-mode code.
TEST_F(BagScreen, GiveModeRefusesAKeptItem) {
  gEnv.mode = BAG_MODE_GIVE;
  gEnv.items = {{fkit::kBagItemKept, 1}, {fkit::kBagItemUsable, 1}};
  u32 step = 0;
  Run([&](BagApplication *, u32 state) -> u32 {
    if (state == BAG_STATE_CANT_BE_HELD) return step = 2, (u32)PAD_BUTTON_A;
    if (state != BAG_STATE_GIVE_LIST) return 0;
    if (step == 0) return step = 1, (u32)PAD_BUTTON_A;
    if (step == 2) return step = 3, (u32)PAD_KEY_DOWN;
    return step == 3 ? (u32)PAD_BUTTON_A : 0u;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(step, 3u);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_GIVE_MODE);
  EXPECT_EQ(gRoad.item, fkit::kBagItemUsable);
}

TEST_F(BagScreen, ClosingGiveModeGivesItemZero) {
  gEnv.mode = BAG_MODE_GIVE;
  gEnv.items = {{fkit::kBagItemUsable, 1}};
  Run([](BagApplication *, u32 state) -> u32 { return state == BAG_STATE_GIVE_LIST ? (u32)PAD_BUTTON_B : 0u; });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_GIVE_MODE);
  EXPECT_EQ(gRoad.item, 0);
}

// The berry patch's choice: an item of the items pocket without the
// planting function is refused; a berry ends the bag with it. The cursor's
// last pocket is not shown, so the bag opens on the first.
TEST_F(BagScreen, GardeningTakesABerryAndRefusesOtherItems) {
  gEnv.mode = BAG_MODE_GARDENING;
  gEnv.pockets = {0, 4, 255};
  gEnv.items = {{fkit::kBagItemUsable, 1}, {151, 1}};
  gEnv.fieldCursor = true;
  gEnv.setUp = [](FieldSystem *fs) { BagCursor_SetFieldPocket((BagCursor *)fs->bagCursor, 7); };
  u32 step = 0;
  Run([&](BagApplication *, u32 state) -> u32 {
    if (state == BAG_STATE_ITEM_USE_MSG) return step = 2, (u32)PAD_BUTTON_A;
    if (state != BAG_STATE_GARDENING_LIST) return 0;
    if (step == 0) return step = 1, (u32)PAD_BUTTON_A;
    if (step == 2) return step = 3, (u32)PAD_KEY_RIGHT;
    return step == 3 ? (u32)PAD_BUTTON_A : 0u;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(step, 3u);
  EXPECT_EQ(gRoad.exitCode, BAG_EXIT_USE);
  EXPECT_EQ(gRoad.item, 151);
}

// Throwing away: the count wraps from 1 down to the quantity and back up,
// two are thrown after yes; one left is asked for at once.
TEST_F(BagScreen, ThrowingAwayCountsThenAsks) {
  gEnv.items = {{fkit::kBagItemUsable, 3}, {fkit::kBagItemRepel, 1}};
  std::vector<s16> counts;
  u32 phase = 0;
  bool askedAtOnce = false;
  Run([&](BagApplication *app, u32 state) -> u32 {
    switch (state) {
      case BAG_STATE_LIST:
        if (phase == 0) return phase = 1, (u32)PAD_BUTTON_A;
        // The thrown item's row now holds the repel.
        if (phase == 2) return phase = 4, (u32)PAD_BUTTON_A;
        return PAD_BUTTON_B;
      case BAG_STATE_ACTION_MENU: {
        // Throw away is the third entry for the usable item, the second for
        // the repel (use, give, throw away).
        static u32 downs = 0;
        if (downs < 2) return downs++, (u32)PAD_KEY_DOWN;
        downs = 0;
        return PAD_BUTTON_A;
      }
      case BAG_STATE_TRASH_COUNT: {
        counts.push_back(app->count);
        static constexpr u32 kKeys[] = {PAD_KEY_DOWN, PAD_KEY_UP, PAD_KEY_UP, PAD_KEY_LEFT, PAD_KEY_RIGHT};
        const size_t i = counts.size() - 1;
        return i < 5 ? kKeys[i] : (u32)PAD_BUTTON_A;
      }
      case BAG_STATE_TRASH_CONFIRM:
        if (phase == 4) askedAtOnce = counts.size() == 6;
        return PAD_BUTTON_A;
      case BAG_STATE_TRASH_DONE:
        if (phase == 1) phase = 2;
        if (phase == 4) phase = 5;
        return PAD_BUTTON_A;
      default:
        return 0;
    }
  });
  ASSERT_TRUE(gRoad.ended);
  // 1, Down to 3, Up wraps to 1, Up 2, Left stops at 1, Right stops at 3.
  EXPECT_EQ(counts, (std::vector<s16>{1, 3, 1, 2, 1, 3}));
  EXPECT_TRUE(askedAtOnce);
  EXPECT_EQ(Bag_GetItemQuantity(TheBag(), fkit::kBagItemUsable, HEAP_FIELD), 0);
  EXPECT_EQ(Bag_GetItemQuantity(TheBag(), fkit::kBagItemRepel, HEAP_FIELD), 0);
}

// A drag round the dial against the clock moves the list down a row for
// every 13 pixels of arc; a touch on a pocket's button switches to it.
TEST_F(BagScreen, TheDialScrollsAndAPocketButtonSwitches) {
  for (u16 item = 1; item <= 12; item++) gEnv.items.push_back({item, 1});
  gEnv.items.push_back({149, 1});
  u32 phase = 0, frame = 0;
  u16 rowAfterDrag = 0;
  s16 angle = 0;
  Run([&](BagApplication *, u32 state) -> u32 { return state == BAG_STATE_LIST && phase == 3 ? (u32)PAD_BUTTON_B : 0u; },
      [&](BagApplication *app, u32 state, TP_Point *touch) {
        if (state != BAG_STATE_LIST) return;
        const BagDial &d = app->dial;
        if (phase == 0) {
          // On the ring from its top towards the left, 6 degrees a frame.
          const u32 f = frame++;
          if (f < 12) {
            const double a = -0.105 * f;
            *touch = {(u16)(128 + 70 * std::sin(a)), (u16)(80 - 70 * std::cos(a)), 1, TP_VALIDITY_VALID};
          } else if (!d.active && d.pending == 0) {
            rowAfterDrag = app->context->pockets[0].cursorPos + app->context->pockets[0].scrollOffset;
            angle = d.angle;
            phase = 1, frame = 0;
          }
        } else if (phase == 1) {
          // Pocket 4's button (the fifth of eight: column 1, row 18), once.
          *touch = {1 * 8 + 20, 18 * 8 + 20, 1, TP_VALIDITY_VALID};
          phase = 2;
        } else if (phase == 2 && app->context->shownPocket == 4) {
          phase = 3;
        }
      });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(phase, 3u);
  // The arc is measured against the touch point's swapped axes, so it
  // shrinks away from the ring's top: 39 pixels, three rows down from row 1,
  // the dial turned back.
  EXPECT_EQ(rowAfterDrag, 4);
  EXPECT_GT(angle, 270);
}

TEST(BagTally, OneUnitCountsUpAndALargerSaleSetsTwo) {
  u8 tally = 0;
  for (int i = 0; i < 3; i++) tally = BagApp_UpdateSaleTally(tally, 1);
  EXPECT_EQ(tally, 3);
  EXPECT_EQ(BagApp_UpdateSaleTally(0, 5), 2);
  EXPECT_EQ(BagApp_UpdateSaleTally(255, 1), 255);
}

TEST(BagPocketIcons, PositionsAndTheHighlightEndOnTheTarget) {
  BagApplication app{};
  app.pocketCount = 8;
  BagUI_ComputeIconPositions(&app);
  EXPECT_EQ(app.iconStart, 7);
  EXPECT_EQ(app.iconStride, 11);
  app.pocketCount = 1;
  BagUI_ComputeIconPositions(&app);
  EXPECT_EQ(app.iconStart, 46);
  // Seven pockets: a stride that leaves the distance off a multiple of 100.
  app.pocketCount = 7;
  BagUI_ComputeIconPositions(&app);
  app.highlightX = BagUI_HighlightTargetX(&app, 2) * 4096;
  BagUI_StartMovingPocketHighlight(&app, 3);
  std::vector<s32> xs;
  while (!BagUI_IsPocketHighlightDoneMoving(&app)) BagUI_StepPocketHighlightMovement(&app), xs.push_back(app.highlightX);
  EXPECT_EQ(xs.size(), 8u);
  EXPECT_EQ(xs.back(), BagUI_HighlightTargetX(&app, 3) * 4096);
  EXPECT_LT(xs[6], xs.back());
}

TEST(BagDialTurns, ArcBecomesStepsAndDegrees) {
  struct Case {
    s16 pending, remainder;
    s32 arc;
    u32 steps;
    s16 wantPending, wantRemainder;
  } cases[] = {
      {0, 0, 30, 36, 2, 4},      // 13 pixels a list step
      {2, 4, 10, 36, 3, 1},      // the remainder carries
      {-3, -5, 30, 36, 2, 4},    // turning back starts afresh
      {0, 0, 30, 18, 1, 3},      // 27 pixels a menu step
      {1, 0, -40, 36, -3, -1},   // towards zero
  };
  for (const Case &c : cases) {
    BagDial d{};
    d.pending = c.pending, d.remainder = c.remainder;
    BagDial_Accumulate(&d, c.arc, c.steps);
    EXPECT_EQ(d.pending, c.wantPending) << c.arc;
    EXPECT_EQ(d.remainder, c.wantRemainder) << c.arc;
  }
  EXPECT_EQ(BagDial_Degrees(0), 0);
  EXPECT_GT(BagDial_Degrees(40), 0);
  EXPECT_LT(BagDial_Degrees(-40), 0);
}

}  // namespace f_bag_app_test

#include "voskel_fixture.h"

namespace f_bag_app_test {

// The action menu of a chosen item, by pocket, mode and place.
class BagActions : public ftest::VoskelTest {};

TEST_F(BagActions, EachItemGetsTheEntriesItsFieldsAllow) {
  ASSERT_TRUE(Heap_Create(0, HEAP_BAG, 0x8000));
  Bag bag{};
  BagContext context{};
  BagApplication app{};
  app.context = &context;
  app.bag = &bag;
  enum : u8 { USE = BAG_ACTION_USE, MAIL = BAG_ACTION_USE_MAIL, TRASH = BAG_ACTION_TRASH, REG = BAG_ACTION_REGISTER,
              DESELECT = BAG_ACTION_DESELECT, GIVE = BAG_ACTION_GIVE, TAG = BAG_ACTION_CHECK_TAG,
              CONFIRM = BAG_ACTION_CONFIRM, CANCEL = BAG_ACTION_CANCEL };
  struct Case {
    u8 mode, pocket;
    u16 flags, item, registered;
    std::vector<u8> want;
  } cases[] = {
      {BAG_MODE_FIELD, 0, 0, fkit::kBagItemUsable, 0, {USE, GIVE, TRASH, CANCEL}},
      // In the union room (2) and the colosseum (3) only mail is used.
      {BAG_MODE_FIELD, 0, 2 << 1, fkit::kBagItemUsable, 0, {GIVE, TRASH, CANCEL}},
      {BAG_MODE_FIELD, 5, 3 << 1, 137, 0, {MAIL, GIVE, TRASH, CANCEL}},
      {BAG_MODE_FIELD, 0, 1, fkit::kBagItemRegistrable, 0, {USE, GIVE, TRASH, REG, CANCEL}},
      {BAG_MODE_FIELD, 0, 0, fkit::kBagItemRegistrable, fkit::kBagItemRegistrable, {USE, GIVE, TRASH, DESELECT, CANCEL}},
      {BAG_MODE_FIELD, 0, 0, fkit::kBagItemKept, 0, {CANCEL}},
      // A machine is never thrown away; a berry's tag comes first.
      {BAG_MODE_FIELD, 3, 0, 328, 0, {GIVE, CANCEL}},
      {BAG_MODE_FIELD, 4, 0, 149, 0, {TAG, GIVE, TRASH, CANCEL}},
      {BAG_MODE_TREAT_BERRY, 4, 0, 149, 0, {CONFIRM, TAG, CANCEL}},
      {BAG_MODE_NO_CLOSE_ROW, 0, 0, fkit::kBagItemUsable, 0, {CONFIRM, TAG, CANCEL}},
  };
  for (const Case &c : cases) {
    context.mode = c.mode;
    context.flags = c.flags;
    context.pockets[0].pocket = c.pocket;
    Bag_RegisterItem(&bag, c.registered);
    BagApp_BuildActions(&app, c.item);
    EXPECT_EQ(std::vector<u8>(app.actionIds, app.actionIds + app.actionCount), c.want) << c.item << " " << c.flags;
  }
  Heap_Destroy(HEAP_BAG);
}

// The count's keys: Up and Down wrap between 1 and the maximum, Left and
// Right stop there.
TEST_F(BagActions, TheCountWrapsUpAndDownAndStopsLeftAndRight) {
  struct Case {
    s16 count, max;
    u32 key;
    s16 want;
    u32 result;
  } cases[] = {
      {5, 5, PAD_KEY_UP, 1, 1},     {1, 5, PAD_KEY_DOWN, 5, 2},    {2, 5, PAD_KEY_UP, 3, 1},
      {48, 50, PAD_KEY_RIGHT, 50, 1}, {50, 50, PAD_KEY_RIGHT, 50, 0}, {4, 50, PAD_KEY_LEFT, 1, 2},
      {1, 50, PAD_KEY_LEFT, 1, 0},  {20, 50, PAD_KEY_LEFT, 10, 2},  {3, 5, 0, 3, 0},
  };
  for (const Case &c : cases) {
    gSystem.repeatKeys = c.key;
    s16 count = c.count;
    EXPECT_EQ(sub_0208C15C(&count, (u16)c.max), c.result) << c.count << " " << c.key;
    EXPECT_EQ(count, c.want) << c.count << " " << c.key;
  }
  gSystem.repeatKeys = 0;
}

}  // namespace f_bag_app_test
