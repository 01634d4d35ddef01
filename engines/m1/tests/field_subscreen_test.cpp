// The lower screen on the running field of the kit's continued game: the
// remembered panel at the field's start, a change behind the lower screen's
// wipe to the field menu with its layer and info bar, the hub's fallback,
// and the panel kept for the next field.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m1kit.h"

#include "gx/gx_disp.h"
#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/halox_save.h"
#include "m1/wipe.h"

using namespace QZ_NS;

namespace m1_field_subscreen_test {

// These tests run the saved game's field through RunMainFrames and judge the lower screen from
// outside. The first callback acts once at the field's start, the second issues requests before
// frame n is run, and the last reads what that frame left behind. What they read is copied into
// locals, and the expectations are checked only after the run has returned. A request made at n ==
// 1 can therefore already show in the snapshot of the same n.
class SubscreenRun : public m1test::FieldRunTest {};

TEST_F(SubscreenRun, AChangeWipesTheLowerScreenOutShowsTheFieldMenuAndWipesBackIn) {
  struct Seen {
    u32 state, mode;
    // Master brightness is 0 for a normal picture and -16 for full black, so a wipe shows as
    // subBrightness falling and rising while mainBrightness stays at 0.
    s32 subBrightness, mainBrightness;
    u8 subLayers;
    bool events, infoBar;
  };
  std::vector<Seen> seen;
  u32 startMode = 99, nextDuringWipe = 99;
  RunMainFrames(
      m1test::SavedGame(), [&](Field *field) { startMode = FieldSubscreen_GetScreenID(Field_GetSubscreen(field)); },
      [&](Field *field, int n) {
        FieldSubscreen *s = Field_GetSubscreen(field);
        if (n == 1) FieldSubscreen_ReqChange(s, SUBSCREEN_DOWSING);
        // A second request while the first wipes overwrites its mode.
        if (n == 3) {
          FieldSubscreen_ReqChange(s, SUBSCREEN_FIELD_MENU);
          // Read right after the call, before another frame passes, so it shows that the request
          // itself replaces the waiting mode.
          nextDuringWipe = s->nextMode;
        }
      },
      [&](Field *field, int n) {
        // Frame 0 comes before the request and is left out: 60 frames give 59 snapshots, and
        // seen[0] is frame 1.
        if (n < 1) return;
        FieldSubscreen *s = Field_GetSubscreen(field);
        seen.push_back({s->state, s->mode, GXS_GetMasterBrightness(), GX_GetMasterBrightness(),
                        QJL_BGSysGetEnabledBGsB(), FieldSubscreen_CheckGameEvents(s, TRUE) != nullptr,
                        s->infoBar != 0});
      },
      60);
  ASSERT_EQ(seen.size(), 59u);
  EXPECT_TRUE(startMode == SUBSCREEN_HUB || startMode == SUBSCREEN_NO_HUB) << startMode;
  EXPECT_EQ(nextDuringWipe, SUBSCREEN_FIELD_MENU);
  EXPECT_EQ(seen[0].state, SUBSCREEN_WIPING_OUT) << "the wipe starts on the request's frame";
  bool dark = false, changed = false;
  // 0 also means "not found". That works because seen[0] must still be wiping out, so the first
  // ready frame has a later index.
  size_t ready = 0;
  for (size_t i = 0; i < seen.size(); i++) {
    const Seen &s = seen[i];
    EXPECT_EQ(s.mainBrightness, 0) << "only the lower screen wipes, frame " << i;
    EXPECT_FALSE(s.events);
    // Has to come before the mode check below, so that a panel changed in the very frame that
    // reaches black still counts as changed in the dark.
    if (s.subBrightness == -16) dark = true;
    if (s.mode == SUBSCREEN_FIELD_MENU && !changed) {
      changed = true;
      EXPECT_TRUE(dark) << "the panel changes once the lower screen is black";
    }
    // Keeps the first running frame after the change; later running frames do not move it.
    if (!ready && changed && s.state == SUBSCREEN_RUNNING) ready = i;
  }
  ASSERT_TRUE(changed);
  ASSERT_GT(ready, 0u) << "the wipe back in ends";
  EXPECT_EQ(seen[ready].subBrightness, 0) << "the lower screen is back";
  EXPECT_EQ(seen[ready].mode, SUBSCREEN_FIELD_MENU) << "the overwritten request's mode, not dowsing";
  // Bit 0 is the lower screen's first background, bit 4 (0x10) its sprites.
  EXPECT_EQ(seen[ready].subLayers & 1, 0) << "from the hub the menu opens afresh: its layer (4) waits for its opening";
  EXPECT_EQ(seen[ready].subLayers & 0x10, 0x10) << "the lower screen's sprites shown";
  EXPECT_TRUE(seen[ready].infoBar) << "the info bar made on the menu's layer";
}

TEST_F(SubscreenRun, TheHubFallsToTheNoHubPanelOnTheShipInZones75And76AndWithTheHubSwitchedOff) {
  struct Case {
    u16 zone;  // 0: the field's own
    BOOL hubOn;
    u32 want;
  } cases[] = {{0, TRUE, SUBSCREEN_HUB}, {52, TRUE, SUBSCREEN_NO_HUB}, {75, TRUE, SUBSCREEN_NO_HUB},
               {76, TRUE, SUBSCREEN_NO_HUB}, {0, FALSE, SUBSCREEN_NO_HUB}};
  std::vector<u32> got, others;
  RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        FieldSubscreen *s = Field_GetSubscreen(field);
        HaloxSettings *settings = HaloxSettings_GetFromGameData(GSYS_GetGameData(Field_GetGameSystem(field)));
        // The cases write to the live settings and the live zone, so both are saved here and put
        // back before the frame goes on.
        const BOOL wasOn = HaloxSettings_IsOn(settings);
        const u16 zone = field->zoneState.zone;
        for (const Case &c : cases) {
          HaloxSettings_SetOn(settings, c.hubOn);
          // Falls back to the saved zone, not the current one. The last case (zone 0, hub off)
          // follows zone 76; with 76 left in place it would get the no-hub panel for the zone, and
          // the switch would go untested.
          field->zoneState.zone = c.zone ? c.zone : zone;
          got.push_back(FieldSubscreen_GetIDForChange(s, SUBSCREEN_HUB));
          // Asked under the same zone and switch as the hub, to show that the fallback applies to
          // the hub request alone.
          others.push_back(FieldSubscreen_GetIDForChange(s, SUBSCREEN_BEACONS));
        }
        HaloxSettings_SetOn(settings, wasOn);
        field->zoneState.zone = zone;
      },
      nullptr, nullptr, 1);
  // Stops here if the start callback did not run, since the loop below indexes cases by the
  // results.
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i], cases[i].want) << "case " << i;
    EXPECT_EQ(others[i], SUBSCREEN_BEACONS) << "any other mode unchanged";
  }
}

TEST_F(SubscreenRun, TheUnloadKeepsThePanelForTheNextFieldAndThePowerOnHubIsKeptAsTheHub) {
  struct Case {
    // The mode asked for, and the mode expected both on the screen at once and in the game data
    // after the unload.
    u32 mode, kept;
  } cases[] = {{SUBSCREEN_FIELD_MENU, SUBSCREEN_FIELD_MENU}, {SUBSCREEN_HUB_POWER_ON, SUBSCREEN_HUB}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    // 99 stays in kept if the unload has not been reached by the frame that reads it, which fails
    // the check below.
    u32 now = 99, kept = 99;
    GameData *gd = nullptr;
    RunMainFrames(
        m1test::SavedGame(), [](Field *) {},
        [&](Field *field, int n) {
          if (n != 1) return;
          FieldSubscreen *s = Field_GetSubscreen(field);
          // Comes before the close request, so that the unload finds the new panel to store.
          FieldSubscreen_ChangeImm(s, c.mode);
          now = FieldSubscreen_GetScreenID(s);
          gd = GSYS_GetGameData(Field_GetGameSystem(field));
          Field_RequestClose(field);
        },
        [&](Field *field, int n) {
          // The tick after the request ran the unload.
          if (n == 1 && gd && field->stage > FIELD_STAGE_MAP_UNLOAD) kept = GameData_GetSubscreenMode(gd);
        },
        2);
    ASSERT_NE(gd, nullptr);
    EXPECT_EQ(now, c.kept) << "at once, without a wipe";
    EXPECT_EQ(kept, c.kept) << "stored for the next field";
    // Each case plays the saved game from its start, so the machine is put back before the next
    // one.
    RestoreMachine();
  }
}

TEST_F(SubscreenRun, TheMenuBackdropLoadsArchive71AndDarkensTheFieldAtTheVBlankAndResumingUndoesIt) {
  std::vector<u16> palette;
  u16 blend = 0, darkness = 0, blendResumed = 0, darknessResumed = 0;
  u8 shown = 0;
  RunMainFrames(
      m1test::SavedGame(), [](Field *) {},
      [&](Field *field, int n) {
        FieldSubscreen *s = Field_GetSubscreen(field);
        if (n == 1) {
          // Marks the whole palette, so that an entry the backdrop does not write still reads
          // 0xEEEE.
          std::memset(s_HW_BG_PLTT, 0xEE, GX_PLTT_SIZE);
          FieldSubscreen_LoadBackdrop(s, Field_GetHeapID(field));
        }
        if (n == 2) FieldSubscreen_ResumeField(s, Field_GetHeapID(field));
      },
      [&](Field *, int n) {
        // Frame 1 is read after its VBlank, when the palette and blend registers have been
        // written; frame 2 shows the resume.
        if (n == 1) {
          palette.assign((const u16 *)s_HW_BG_PLTT, (const u16 *)s_HW_BG_PLTT + GX_PLTT_SIZE / 2);
          blend = GXi_Reg16(GX_REG_BLDCNT);
          darkness = GXi_Reg16(GX_REG_BLDY);
          shown = QJL_BGSysGetEnabledBGsA();
        } else if (n == 2) {
          blendResumed = GXi_Reg16(GX_REG_BLDCNT);
          darknessResumed = GXi_Reg16(GX_REG_BLDY);
        }
      },
      3);
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[159], 0xEEEE) << "below the range";
  // The file's colours 16 to 111 land on entries 160 to 255. For i = 0, entry 160 holds 16 steps;
  // for i = 95, entry 255 holds 111 steps, cut to 16 bits.
  for (u32 i = 0; i < 96; i++)
    ASSERT_EQ(palette[160 + i], u16((16 + i) * m1kit::kBackdropColourStep)) << "from the file's 17th colour, " << i;
  EXPECT_EQ(shown & 2, 2) << "BG 1 shown";
  // Bit 0 picks BG 0, which shows the 3D picture, and 0xC0 is the darkening effect. BLDY then
  // gives its strength in sixteenths, here 6/16.
  EXPECT_EQ(blend, 1 | 0xC0) << "the 3D layer darkened";
  EXPECT_EQ(darkness, 6);
  // The mask drops the second-target bits. Of the rest, 0x80 leaves an effect selected but bits 0
  // to 5 clear, so it has no plane to work on.
  EXPECT_EQ(blendResumed & 0xFF, 0x80) << "no plane left darkened";
  EXPECT_EQ(darknessResumed, 0);
}

TEST_F(SubscreenRun, AModePastTheTableIsRefusedAndChangesNothing) {
  // Three different start values, so that the comparisons below fail if the callback did not run.
  u32 before = 99, after = 98, state = 97;
  RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        FieldSubscreen *s = Field_GetSubscreen(field);
        before = FieldSubscreen_GetScreenID(s);
        // Tries the first value past the table through the wiping path, then a far larger one
        // through the immediate path. The state must still be running, so no wipe was begun
        // either.
        FieldSubscreen_ReqChange(s, SUBSCREEN_MODES);
        FieldSubscreen_ChangeImm(s, 200);
        after = FieldSubscreen_GetScreenID(s);
        state = s->state;
      },
      nullptr, [](Field *, int) {}, 1);
  EXPECT_EQ(after, before);
  EXPECT_EQ(state, SUBSCREEN_RUNNING);
}

}  // namespace m1_field_subscreen_test
