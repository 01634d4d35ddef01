// The town map over the field: the party menu's half of the fly move (a
// field task on the field application's stack) builds the fly record and
// opens the map through the engine's start and frame loop. The player
// steps off map A's block onto its neighbour, presses A where no
// destination is, steps back and picks map A. The item mode's record of a
// player at (0, 0) starts at block (3, 27) and B leaves it without a result.
#include "f/town_map.h"

#include <vector>

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/system.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "field_road.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_town_map_test {

struct Road {
  bool launched = false, ended = false;
  u32 phase = 0;
  s32 startX = -1, startZ = -1;
  bool markers = false, zoomed = false, described = false, signpost = false, settled = false, secondTouchIgnored = false;
  u32 switchFrames = 0;
  bool cursorMoved = false, icons = false;
  bool hoveredAtStart = false, noneOnTheNeighbour = false, nameOnTheNeighbour = false, stayedAfterA = false;
  u32 stepFrames = 0;
  std::vector<s32> scrollX, restScrollX;
  TownMapContext result{};
};
Road gRoad;
TownMapContext *gContext;
u8 gMode;
bool gAsTheFieldFillsIt;  // no field of the record set by the case
u16 gHidden;
struct WallMap {
  bool seen = false, noMarkers = false, noTouch = true, place1 = false, place2OnlyLower = false;
};
WallMap gWall;
s32 gStartX, gStartZ;

BOOL MapTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  TownMapContext **context = &gContext;
  if (*state == 0) {
    *context = (TownMapContext *)Heap_Alloc(HEAP_FIELD, sizeof(TownMapContext));
    TownMapContext_Init(fs, *context, gMode);
    if (gAsTheFieldFillsIt) {
      FieldSystem_OpenTownMap(fs, *context);
      *state = 1;
      return FALSE;
    }
    // The caller's record: map A's destination reached once, the player's
    // tile as the case puts it.
    (*context)->flyUnlocked[0] = 1;
    (*context)->x = gStartX, (*context)->z = gStartZ;
    // Revealed hidden places and a visited block, as the field would keep them.
    (*context)->hiddenLocations = gHidden;
    (*context)->history[0] = {5, 5, 0, 1};
    FieldSystem_OpenTownMap(fs, *context);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.result = **context;
  Heap_Free(*context);
  gRoad.ended = true;
  return TRUE;
}

TownMapAppData *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  return child && child->appTemplate.init == TownMap_Init && child->state == 2 && child->data
             ? (TownMapAppData *)child->data
             : nullptr;
}

bool AtRest(const TownMapGraphicsMan *g) {
  return g->moveDirections == 0 && g->moveFramesLeft == 0 && !g->moveSettled && (g->textState & 0xF) == 0;
}

class TownMap : public ftest::FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    gRoad = Road{};
    gAsTheFieldFillsIt = false;
  }
  static u32 FlyAnswer() {
    TownMapAppData *app = Running();
    if (!app || app->state != 4) return 0;
    TownMapGraphicsMan *g = app->graphicsMan;
    if (g->moveDirections) {
      gRoad.stepFrames++;
      gRoad.scrollX.push_back(g->zoomScrollX);
    }
    if (!AtRest(g)) return 0;
    gRoad.restScrollX.push_back(g->zoomScrollX);
    switch (gRoad.phase++) {
      case 0:
        gRoad.startX = g->cursorX, gRoad.startZ = g->cursorZ;
        gRoad.hoveredAtStart = g->flyLocations && g->flyLocations->hovered == &g->flyLocations->locations[0];
        if (g->flyLocations) {
          // Locked: row 1 (kind 1) hidden, row 5 (kind 0) shown; row 0
          // unlocked and hovered, blinking between its two palettes.
          const FlyLocation *l = g->flyLocations->locations;
          const u32 palette = l[0].sprite ? Sprite_GetExplicitPalette(l[0].sprite->sprite) : 99;
          gRoad.icons = l[1].sprite && !ManagedSprite_GetDrawFlag(l[1].sprite) && l[5].sprite &&
                        ManagedSprite_GetDrawFlag(l[5].sprite) && (palette == 0u + 5 + 1 || palette == 0u + 8);
        }
        return PAD_KEY_RIGHT;
      case 1:
        // The cursor's sprite stands on the new block; the player's stays.
        gRoad.cursorMoved = g->cursor && g->cursor->sprite &&
                            Sprite_GetPosition(g->cursor->sprite)->x == (7 * 4 + 25) * 4096 && g->playerMarker &&
                            Sprite_GetPosition(g->playerMarker)->x == (7 * 3 + 25) * 4096;
        gRoad.noneOnTheNeighbour = g->cursorX == 4 && g->hoveredMapHeaderId == (s32)fkit::kMapEast &&
                                   g->hoveredBlock && !g->flyLocations->hovered;
        return PAD_BUTTON_A;
      case 2:
        gRoad.stayedAfterA = app->context->flyChosen == 0;
        return PAD_KEY_LEFT;
      case 3:
        return PAD_BUTTON_A;
      default:
        return 0;
    }
  }
  static u32 ItemAnswer() {
    TownMapAppData *app = Running();
    if (!app || app->state != 4) return 0;
    if (gRoad.phase++ == 0) {
      gRoad.startX = app->graphicsMan->cursorX, gRoad.startZ = app->graphicsMan->cursorZ;
      return PAD_BUTTON_A;  // nothing in item mode
    }
    return gRoad.phase == 3 ? (u32)PAD_BUTTON_B : 0u;
  }
  // Item mode: the button touched and held through the switch, a second
  // press while it runs, released; the zoomed map shows the place.
  static u32 ZoomAnswer() {
    TownMapAppData *app = Running();
    if (!app || app->state != 4) return 0;
    TownMapGraphicsMan *g = app->graphicsMan;
    switch (gRoad.phase) {
      case 0:
        s_tpData = {128, 108, 1, 0};
        gRoad.phase = 1;
        return 0;
      case 1:
        if (g->touchState >= 2) gRoad.switchFrames++;
        if (gRoad.switchFrames == 3) s_tpData = {0, 0, 0, 0};
        if (gRoad.switchFrames == 5) s_tpData = {128, 108, 1, 0};  // a second press: nothing new
        if (gRoad.switchFrames == 7) s_tpData = {0, 0, 0, 0};
        if (g->bottomScreenZoomed && g->touchState == 0) {
          gRoad.zoomed = true;
          gRoad.secondTouchIgnored = g->switchTask == nullptr;
          gRoad.phase = 2;
        }
        return 0;
      case 2: {
        const Window &d = g->windows[3];
        const u8 *p = (const u8 *)d.pixels;
        for (u32 i = 0; p && i < (u32)d.width * d.height * 32u; i++)
          if (p[i]) gRoad.described = true;
        gRoad.signpost = g->signpostWindow == &g->windows[1];
        gRoad.settled = !app->descriptionDirty;
        gRoad.markers = g->history.count == 1 && g->history.task && g->history.entries[0].blockX == 5;
        gRoad.phase = 3;
        return PAD_BUTTON_B;
      }
      default:
        return 0;
    }
  }
  // The wall map: a touch of the button area, then B.
  static u32 WallAnswer() {
    TownMapAppData *app = Running();
    if (!app || app->state != 4) return 0;
    TownMapGraphicsMan *g = app->graphicsMan;
    if (g->touchState != 0 || g->switchTask) gWall.noTouch = false;
    const u32 i = gRoad.phase++;
    if (i == 0) {
      s_tpData = {128, 108, 1, 0};
      return 0;
    }
    if (i < 20) return 0;
    s_tpData = {0, 0, 0, 0};
    gWall.seen = true;
    gWall.noMarkers = g->history.count == 0;
    auto palette = [&](u8 layer, u32 x, u32 y) {
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, layer);
      return map ? map[y * 32 + x] >> 12 : 99;
    };
    // The kit's rectangles: place p's go to column 4p, rows 2 + r, from
    // sources of palette 3 (the region's layers have 0 and 2).
    gWall.place1 = palette(2, 4, 3) == 3 && palette(3, 4, 2) == 3;
    gWall.place2OnlyLower = palette(2, 8, 3) == 3 && palette(3, 8, 2) == 2;
    return PAD_BUTTON_B;
  }
  void Run(u8 mode, s32 x, s32 z, u32 (*answer)()) {
    gMode = mode, gStartX = x, gStartZ = z;
    gHidden = mode == TOWN_MAP_MODE_WALL_MAP ? 0x6 : 0;
    ftest::RunOverTheField(MapTask, &gContext, 600, gRoad.ended, gRoad.launched, [answer](u32) { return answer(); },
                           Press);
  }
};

TEST_F(TownMap, FlyModePicksAnUnlockedDestinationAndNothingElse) {
  // The player on map A's block (3, 3).
  Run(TOWN_MAP_MODE_FLY, 32 * 3 + 5, 32 * 3 + 7, FlyAnswer);
  ASSERT_TRUE(gRoad.launched);
  ASSERT_TRUE(gRoad.ended) << "the map did not close; phase " << gRoad.phase;
  EXPECT_EQ(gRoad.startX, 3);
  EXPECT_EQ(gRoad.startZ, 3);
  EXPECT_TRUE(gRoad.hoveredAtStart);
  EXPECT_TRUE(gRoad.noneOnTheNeighbour);
  EXPECT_TRUE(gRoad.cursorMoved);
  EXPECT_TRUE(gRoad.icons);
  EXPECT_TRUE(gRoad.stayedAfterA);
  // Two steps of three frames (the key's frame and two more), 6 + 5 + 5
  // pixels: right from 3 * 16 - 104, and back.
  EXPECT_EQ(gRoad.stepFrames, 4u);
  EXPECT_EQ(gRoad.scrollX, (std::vector<s32>{-56 + 6, -56 + 11, -40 - 6, -40 - 11}));
  ASSERT_GE(gRoad.restScrollX.size(), 4u);
  EXPECT_EQ(gRoad.restScrollX[0], -56);
  EXPECT_EQ(gRoad.restScrollX[1], -40);
  EXPECT_EQ(gRoad.restScrollX[3], -56);
  EXPECT_EQ(gRoad.result.flyChosen, 1);
  EXPECT_EQ(gRoad.result.flyBlockX, 3);
  EXPECT_EQ(gRoad.result.flyBlockZ, 3);
  EXPECT_EQ(gRoad.result.flyMapHeaderId, (s32)fkit::kMapA);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_TOWN_MAP), 0u);  // the heap is gone
}

// The record as the field fills it for the town map item, over the kit's
// saved game on map A (105, 106): the cursor starts on the player's block,
// and the kit's description file gave its four checks.
TEST_F(TownMap, TheFieldsOwnRecordStartsOnThePlayersBlockWithTheDescriptionChecks) {
  gAsTheFieldFillsIt = true;
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  Run(TOWN_MAP_MODE_ITEM, 0, 0, ItemAnswer);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.startX, 3);
  EXPECT_EQ(gRoad.startZ, 3);
  EXPECT_EQ(gRoad.result.x, fkit::kSavedGameAt[2]);
  EXPECT_EQ(gRoad.result.z, fkit::kSavedGameAt[3]);
  EXPECT_EQ(gRoad.result.mode, TOWN_MAP_MODE_ITEM);
  EXPECT_EQ(gRoad.result.descriptionCheckCount, 5u);
}

TEST_F(TownMap, AnItemModeRecordAtTheOriginStartsAtItsCornerAndBLeavesWithoutAResult) {
  Run(TOWN_MAP_MODE_WALL_MAP + 1, 0, 0, ItemAnswer);  // a mode past 2 is item mode
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.startX, 3);
  EXPECT_EQ(gRoad.startZ, 27);
  EXPECT_EQ(gRoad.result.flyChosen, 0);
  EXPECT_EQ(gRoad.result.flyMapHeaderId, 0);
}

TEST_F(TownMap, TheWallMapTakesNoTouchShowsNoMarkersAndDrawsTheRevealedPlaces) {
  gWall = WallMap{};
  Run(TOWN_MAP_MODE_WALL_MAP, 32 * 3 + 5, 32 * 3 + 7, WallAnswer);
  s_tpData = {0, 0, 0, 0};
  ASSERT_TRUE(gRoad.ended);
  ASSERT_TRUE(gWall.seen);
  EXPECT_TRUE(gWall.noTouch);
  EXPECT_TRUE(gWall.noMarkers);
  EXPECT_TRUE(gWall.place1);
  EXPECT_TRUE(gWall.place2OnlyLower);
}

TEST_F(TownMap, TouchingTheButtonShowsTheZoomedMapWithTheHoveredPlacesDescription) {
  Run(TOWN_MAP_MODE_ITEM, 32 * 3 + 5, 32 * 3 + 7, ZoomAnswer);
  s_tpData = {0, 0, 0, 0};
  ASSERT_TRUE(gRoad.ended) << "phase " << gRoad.phase;
  EXPECT_TRUE(gRoad.zoomed);
  EXPECT_TRUE(gRoad.secondTouchIgnored);
  // Map A's record: a signpost of kind 0 in the narrow window, both texts.
  EXPECT_TRUE(gRoad.signpost);
  EXPECT_TRUE(gRoad.described);
  EXPECT_TRUE(gRoad.settled);
  EXPECT_TRUE(gRoad.markers);  // the visited block's, blinking
  EXPECT_EQ(gRoad.result.flyChosen, 0);
}

}  // namespace f_town_map_test
