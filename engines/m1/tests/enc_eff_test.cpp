// The encounter effect runner on the continued field: which row an index
// plays (out of range, heap 21 short), the sub-overlays it keeps (three at
// most) and the effect and music chosen for wild and trainer battles.
#include <cstring>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/area_data.h"
#include "m1/enc_eff.h"
#include "m1/event_battle.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/ovl.h"

using namespace QZ_NS;

namespace m1_enc_eff_test {

class EncEffTest : public m1test::FieldRunTest {
 protected:
  static void OnField(const std::function<void(Field *)> &check) {
    RunMainFrames(m1test::SavedGame(), check, nullptr, nullptr, 1);
  }
};

static int Waits(GameEvent *, int *, void *) { return GAME_EVENT_CONTINUE; }

// Index 37 plays row 0; row 1 asks more of heap 21 than it can give and
// plays row 7; row 10 loads its overlay; a cut-in has no draw. The effect's
// event is chained after the caller.
TEST_F(EncEffTest, AnIndexPlaysItsRowOrTheFallbacks) {
  OnField([](Field *field) {
    EncEff *eff = Field_GetEncEff(field);
    ASSERT_NE(eff, nullptr);
    GSYS *gsys = Field_GetGameSystem(field);
    struct Case {
      u32 index;
      EncEffRenderFunc render;
      s32 overlays;
    } cases[] = {{37, EncEffModel_Render, 0},
                 {1, EncEffGrid_ClearAndDraw, 0},
                 {2, EncEffRipple_ClearAndDraw, 0},
                 {10, nullptr, 1},
                 {36, EncEffRipple_ClearAndDraw, 0}};
    for (const Case &c : cases) {
      SCOPED_TRACE(c.index);
      GameEvent *parent = GameEvent_Create(gsys, nullptr, Waits, 0);
      EncEff_StartEvent(eff, parent, c.index);
      EXPECT_EQ(eff->render, c.render);
      EXPECT_EQ(eff->overlayCount, c.overlays);
      if (c.overlays) {
        EXPECT_TRUE(m1test::OverlayLoaded((s32)m1kit::kKitEncEffOverlay));
      }
      GameEvent *child = GSYS_GetNowEvent(gsys);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(GameEvent_GetReturnEvent(child), parent);
      GSYS_SetNowEvent(gsys, nullptr);
      GameEvent_Free(child);
      GameEvent_Free(parent);
      EncEff_UnloadAllSubOverlays(eff);
      EXPECT_FALSE(m1test::OverlayLoaded((s32)m1kit::kKitEncEffOverlay));
    }
  });
}

// The capture overlays and one more fill the three ids; a fourth is not
// loaded. Freeing the runner unloads them, and its work area goes with it.
TEST_F(EncEffTest, AFourthSubOverlayIsRefusedAndTheFreeUnloadsAll) {
  OnField([](Field *field) {
    EncEff *eff = EncEff_Create(Field_GetHeapID(field), field);
    EncEff_LoadCaptureGridSubOvls(eff);
    EncEff_LoadSubOvl(eff, 80);
    testing::internal::CaptureStderr();
    EncEff_LoadSubOvl(eff, 81);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("encounter effect overlay 81 refused"), std::string::npos) << err;
    EXPECT_EQ(eff->overlayCount, 3);
    for (s32 id : {(s32)ENC_EFF_CAPTURE_OVERLAY, (s32)ENC_EFF_GRID_OVERLAY, 80}) EXPECT_TRUE(m1test::OverlayLoaded(id)) << id;
    EXPECT_FALSE(m1test::OverlayLoaded(81));
    auto *area = (u8 *)EncEff_AllocWorkArea(eff, 64, Field_GetHeapID(field));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area[63], 0);
    EXPECT_EQ(EncEff_GetWorkArea(eff), area);
    EncEff_Free(eff);
    for (s32 id : {(s32)ENC_EFF_CAPTURE_OVERLAY, (s32)ENC_EFF_GRID_OVERLAY, 80}) EXPECT_FALSE(m1test::OverlayLoaded(id)) << id;
  });
}

// The special species first, then the phenomenon and fishing kinds, then
// the tile under the player (the kit's start tile is none of water, grass,
// swamp or sand). Trainer 1 is of a special class (music group 3, special
// row 0); trainer 2 an ordinary one outdoors or indoors by the area.
// The trainer beacon's kind follows the same group.
TEST_F(EncEffTest, WildAndTrainerBattlesChooseTheirEffectAndMusic) {
  OnField([](Field *field) {
    struct Wild {
      u32 species, kind;
      BOOL isDouble;
      u32 effect;
      u16 music;
    } wild[] = {{643, 0, FALSE, 32, 1140}, {643, 4, TRUE, 32, 1140}, {494, 1, FALSE, 31, 1144},
                {571, 0, FALSE, 35, 1129}, {637, 0, FALSE, 31, 1128}, {647, 0, FALSE, 34, 1144},
                {645, 0, FALSE, 33, 1143}, {644, 0, FALSE, 32, 1141}, {646, 0, FALSE, 32, 1142},
                {1, 1, FALSE, 31, 1129},   {1, 4, FALSE, 2, 1128},    {1, 0, TRUE, 3, 1128},
                {504, 5, FALSE, 3, 1128}};
    for (const Wild &w : wild) {
      u32 effect = 99;
      u16 music = 0;
      EventBattleCall_DecideEnvWild(w.species, w.kind, w.isDouble, field, &effect, &music);
      EXPECT_EQ(effect, w.effect) << w.species << " kind " << w.kind;
      EXPECT_EQ(music, w.music) << w.species << " kind " << w.kind;
    }
    u32 effect = 0;
    u16 music = 0;
    EventBattleCall_DecideEnvTrainer(1, field, &effect, &music);
    EXPECT_EQ(music, 1103);
    EXPECT_EQ(effect, 10u);
    EventBattleCall_DecideEnvTrainer(2, field, &effect, &music);
    EXPECT_EQ(music, 1130);
    EXPECT_EQ(effect, AreaData_IsExterior(field->areaData) ? 5u : 7u);
    // The same class music group tells the beacon: special, ordinary.
    EXPECT_EQ(EventBattleCall_GetTrainerBeaconKind(1), 2u);
    EXPECT_EQ(EventBattleCall_GetTrainerBeaconKind(2), 0u);
  });
}


// On the tile under the player: zone A's really tall grass gives effect 0,
// or 1 with the stronger music for a double battle; its water effect 2, and
// a trainer there effect 6; sand and swamp are not in the kit.
TEST_F(EncEffTest, TheTileUnderThePlayerChoosesTheWildEffect) {
  struct Case {
    u32 x, z;
    BOOL isDouble;
    u32 effect;
    u16 music;
    u32 trainerEffect;
  } cases[] = {{21, 22, FALSE, 0, 1128, 0}, {21, 22, TRUE, 1, 1129, 0}, {7, 8, FALSE, 2, 1128, 6}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z << (c.isDouble ? " double" : ""));
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (c.x << 16) + 0x8000);
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, (c.z << 16) + 0x8000);
    u32 effect = 99, trainerEffect = 99;
    u16 music = 0, trainerMusic = 0;
    RunMainFrames(
        save,
        [&](Field *field) {
          EventBattleCall_DecideEnvWild(1, 0, c.isDouble, field, &effect, &music);
          EventBattleCall_DecideEnvTrainer(2, field, &trainerEffect, &trainerMusic);
        },
        nullptr, nullptr, 1);
    RestoreMachine();
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(music, c.music);
    if (c.trainerEffect) {
      EXPECT_EQ(trainerEffect, c.trainerEffect);
      EXPECT_EQ(trainerMusic, 1130);
    }
  }
}

}  // namespace m1_enc_eff_test
