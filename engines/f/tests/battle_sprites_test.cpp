// The battle's sprite pieces when their graphics never loaded (the
// battle's archive gone): each is made, shown, run and freed without a
// sprite, draws nothing, keeps no record of one, and gives back all it
// took of the battle's heap.
#include <filesystem>
#include <functional>
#include <vector>

#include "f/battle_subscreen.h"
#include "f/battle_terrain.h"
#include "f/healthbox.h"
#include "f/party_gauge.h"

#include "battle_display_fixture.h"

using namespace QZ_NS;

namespace f_battle_sprites_test {

class SpritesNeverMade : public ftest::BattleDisplayTest {
 protected:
  // The archive is removed only after the base set-up has finished, so pieces made in the test
  // body find no graphics to load. The path is relative and depends on the working directory.
  void SetUp() override {
    BattleDisplayTest::SetUp();
    std::filesystem::remove("a/0/2/7");
  }
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) Frame();
  }
};

TEST_F(SpritesNeverMade, EachPieceShowsNothingAndGivesItsHeapBack) {
  ftest::BattleDisplayObjects &d = ftest::gBattleDisplay;
  BattleSystem *sys = sys_;
  struct Case {
    const char *what;
    // Each run must free all it made before returning, because the heap is compared straight
    // afterwards.
    std::function<bool()> run;  // true when the piece kept no sprite
  } const cases[] = {
      {"the party gauge",
       [&] {
         const u8 status[PARTY_GAUGE_BALLS] = {1, 1, 2, 3, 0, 0};
         PartyGauge *gauge = PartyGauge_Show(status, 0, 0, 1, d.sprites, d.manager);
         Frames(60);
         // The fields are read before the gauge is freed, and the null check comes first. The
         // gauge must also report its showing as done after 60 frames, even with nothing to move.
         const bool none = gauge && !gauge->arrow.sprite && !gauge->balls[0].sprite && PartyGauge_ShowIsDone(gauge);
         PartyGauge_Free(gauge);
         return none;
       }},
      {"the lower screen's cursor",
       [&] {
         CursorRenderer *c = CursorRenderer_New(d.sprites, d.manager, HEAP_BATTLE, 20100, 20100, 20100, 20100, 0, 0);
         CursorRenderer_DrawOnSubscreen(c, 8, 64, 8, 40);
         CursorRenderer_DrawSplitAnchor(c, 30, 30, 0, 0);
         Frames(10);
         CursorRenderer_HideSplitAnchor(c);
         CursorRenderer_HideAllSprites(c);
         CursorRenderer_Delete(c);
         // No sprite field is checked here, so this piece is judged by running through its calls
         // and by the heap comparison.
         return true;
       }},
      {"the pointing hand",
       [&] {
         Indicator *ind = Indicator_New(d.sprites, d.manager, HEAP_BATTLE, 20101, 20101, 20101, 20101, 0, 0);
         Indicator_ShowOnSubscreen(ind, 40, 40);
         Indicator_SetExitTimer(ind, 4);
         Frames(30);
         // The 30 frames run well past the exit timer of 4, yet no drop may be reported. It is
         // read before the hand is deleted.
         const bool dropped = Indicator_GetHasDropped(ind);
         Indicator_Hide(ind);
         Indicator_Delete(ind);
         return !dropped;
       }},
      {"a health box",
       [&] {
         // Zeroed, so mainSprite starts null and only the two fields set below carry a value. The
         // box is on the stack; only what its sprites took needs giving back.
         Healthbox box{};
         box.battleSys = sys;
         box.kind = HEALTHBOX_SOLO_ENEMY;
         Healthbox_CreateMainSprite(&box);
         const bool none = !box.mainSprite;
         // Showing the box and setting its priority must both cope with the null sprite.
         HealthBox_Enable(&box, TRUE);
         Healthbox_SetExplicitPriority(&box, 1);
         Healthbox_DestroySprites(&box);
         return none;
       }},
      {"the ground patches",
       [&] {
         Terrain sides[2] = {};
         // Both sides are made and destroyed, though only side 0 is shown.
         for (u8 side = 0; side < 2; side++) Terrain_Init(&sides[side], sys, side, 0);
         Terrain_SetVisibility(&sides[0], TRUE);
         Frames(2);
         const bool none = !sides[0].sprite && !sides[1].sprite;
         for (Terrain &t : sides) Terrain_Destroy(&t);
         return none;
       }},
  };
  for (const Case &c : cases) {
    // Measured afresh for each piece, so heap kept by one fails that case alone and not those
    // after it.
    const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    EXPECT_TRUE(c.run()) << c.what;
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), free) << c.what;
  }
}

}  // namespace f_battle_sprites_test
