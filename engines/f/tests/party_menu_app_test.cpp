// The party menu application over the field: a field task on the field
// application's stack starts it with its record as the field's callers
// do, the engine's start and frame loop run it with the player's keys and
// touches, and the task reads the record back once it has ended.
#include <functional>
#include <string>
#include <vector>

#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/main.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/save_data.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/window.h"

#include "tp/tp.h"

#include "f_frames.h"
#include "field_child_fixture.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_party_menu_app_test {

ApplicationManagerTemplate gMenu = {PartyMenu_Init, PartyMenu_Main, PartyMenu_Exit, -1};

struct Road {
  bool ended = false;
  u8 mode = 0, slot = 0, exitCode = 0xFF;
  u32 members = 3;
  u16 item = 0, move = 0;
  void *regulation = nullptr;
  std::function<void(Party *)> party;
  PartyMenuArgs *args = nullptr;
  std::vector<u32> states;
};
Road gRoad;

BOOL MenuTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    Party *party = SaveData_GetParty(fs->saveData);
    Voskel *zuz = Voskel_New(HEAP_FIELD);
    for (u32 i = 0; i < gRoad.members; i++) {
      Voskel_InitWith(zuz, 1 + i, 20, 10, TRUE, 0x100 + i, OTID_SET, 0x12345678);
      Party_AddVoskel(party, zuz);
    }
    Heap_Free(zuz);
    if (gRoad.party) gRoad.party(party);
    gRoad.args = PartyMenu_New(HEAP_FIELD, fs, 0, gRoad.mode);
    gRoad.args->slot = gRoad.slot;
    gRoad.args->item = gRoad.item, gRoad.args->move = gRoad.move;
    gRoad.args->regulation = gRoad.regulation;
    FieldSystem_StartChildProcess(fs, &gMenu, gRoad.args);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.slot = gRoad.args->slot;
  gRoad.exitCode = gRoad.args->exitCode;
  Heap_Free(gRoad.args);
  gRoad.args = nullptr;
  gRoad.ended = true;
  return TRUE;
}

// The player: a key for the state the menu stands in; the finger.
using Player = std::function<u32(PartyMenuApplication *, u32 state)>;
using Finger = std::function<void(PartyMenuApplication *, u32 state, TP_Point *touch)>;

class PartyMenuApp : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    gRoad = Road{};
    ftest::gFrames = 0;
    // The sounds, the creatures' data and names, the menu's graphics and texts.
    std::vector<std::string> files = {fkit::kSoundArchivePath, fkit::kBaseSpeciesPath};
    for (u32 archive : {2u, 3u, 5u, 9u, 15u, 20u, 26u, 33u, 34u, 109u, 121u, 145u, 167u, 168u})
      files.push_back(PathOf(archive));
    for (const std::string &file : files) UseKitFile(file.c_str());
  }
  void Run(const Player &player, const Finger &finger = nullptr) {
    PlayChild<PartyMenuApplication>(PartyMenu_Init, MenuTask, &gRoad.ended, player, finger, &gRoad.states);
  }
};

// From the start menu: faded in onto the member choice with its prompt,
// the panels drawn from the archive's frames in each slot's palette (an
// empty slot's frame in palette 1), the panel variants taken from palettes
// 3-10; B cancels: slot 7, exit code 0, the heap gone.
TEST_F(PartyMenuApp, TheFieldsMenuComesUpOnThePanelsAndBCancels) {
  gRoad.mode = PARTY_MENU_MODE_FIELD;
  gRoad.slot = 1;
  std::vector<u16> first, empty;
  u16 variant = 0;
  bool prompt = false, loaded[PARTY_MENU_SLOTS] = {};
  u8 cursor = 0xFF;
  Run([&](PartyMenuApplication *app, u32 state) -> u32 {
    if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
    if (first.empty()) {
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, 2);
      const PartyMenuMember &m0 = app->members[0], &m3 = app->members[3];
      first.assign(map + m0.panelY * 32 + m0.panelX, map + m0.panelY * 32 + m0.panelX + 3);
      empty.assign(map + m3.panelY * 32 + m3.panelX, map + m3.panelY * 32 + m3.panelX + 3);
      variant = app->panelPalettes[0][0];
      prompt = Window_IsInUse(&app->windows[PARTY_MENU_WINDOW_SHORT_MESSAGE]);
      for (u8 s = 0; s < PARTY_MENU_SLOTS; s++) loaded[s] = app->members[s].loaded;
      cursor = app->cursor;
    }
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  ASSERT_FALSE(gRoad.states.empty());
  EXPECT_EQ(gRoad.states.front(), PARTY_MENU_STATE_FADE_IN);
  EXPECT_EQ(gRoad.states.back(), 33u);
  EXPECT_EQ(first, (std::vector<u16>{(u16)(3 << 12 | fkit::kPartyPanelEntry(0, 0, 0)),
                                     (u16)(3 << 12 | fkit::kPartyPanelEntry(0, 0, 1)),
                                     (u16)(3 << 12 | fkit::kPartyPanelEntry(0, 0, 2))}));
  EXPECT_EQ(empty, (std::vector<u16>{(u16)(1 << 12 | (fkit::kPartyPanelEntry(2, 0, 0) & 0x3FF)),
                                     (u16)(1 << 12 | (fkit::kPartyPanelEntry(2, 0, 1) & 0x3FF)),
                                     (u16)(1 << 12 | (fkit::kPartyPanelEntry(2, 0, 2) & 0x3FF))}));
  EXPECT_EQ(variant, fkit::kPartyMenuColourBase(fkit::kPartyMenuMainPalette) + 3 * 16);
  EXPECT_TRUE(prompt);
  EXPECT_EQ(std::vector<bool>(loaded, loaded + 6), (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(gRoad.slot, PARTY_MENU_SLOT_CANCEL);
  EXPECT_EQ(gRoad.exitCode, PARTY_MENU_EXIT_DONE);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_PARTY_MENU), 0u);  // the heap is gone
}

// Bit 7 of the mode: B does nothing; in mode 3 A on a member ends the menu
// at once with that member, copied out once the fade-out has ended.
TEST_F(PartyMenuApp, WithoutCancellingBIsIgnoredAndAChoosesTheMember) {
  gRoad.mode = PARTY_MENU_MODE_CHOOSE_ANY | PARTY_MENU_MODE_NO_CANCEL;
  u32 step = 0;
  Run([&](PartyMenuApplication *app, u32 state) -> u32 {
    if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
    switch (step++) {
    case 0:
    case 1: return PAD_BUTTON_B;
    case 2: return app->cursor == 0 ? (u32)PAD_KEY_RIGHT : 0u;
    default: return PAD_BUTTON_A;
    }
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_GE(step, 4u) << "B ended the menu";
  EXPECT_EQ(gRoad.slot, 1);
  EXPECT_EQ(gRoad.exitCode, PARTY_MENU_EXIT_DONE);
}

// A touch on a drawn pixel of a member's ball opens its summary.
TEST_F(PartyMenuApp, TouchingABallAsksForTheSummary) {
  gRoad.mode = PARTY_MENU_MODE_FIELD;
  bool touched = false;
  Run([](PartyMenuApplication *, u32) -> u32 { return 0; },
      [&](PartyMenuApplication *, u32 state, TP_Point *touch) {
        if (state != PARTY_MENU_STATE_MAIN_INPUT || touched) return;
        touched = true;
        // Slot 1's ball: 5 x 5 tiles from tile (22, 2).
        *touch = {22 * 8 + 20, 2 * 8 + 20, 1, TP_VALIDITY_VALID};
      });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.slot, 1);
  EXPECT_EQ(gRoad.exitCode, PARTY_MENU_EXIT_SUMMARY);
}

// The machine's and the evolution item's panels: no HP bar frame, and
// each member's comment by what the item would do to it.
constexpr u16 kMachine = 328, kMachineMove = 200, kBlankTile = 23;
constexpr u32 kAble = 175, kUnable = 176, kLearned = 177, kEvolves = 178, kDoesNotEvolve = 179;
// Slots 0 and 1 the kit's species 1 and 2 (only 1 learns machines and
// evolves by the item), slot 3 another species 1 knowing the move.
constexpr u8 kSlots[3] = {0, 1, 3};

class PartyMenuItemPanels : public PartyMenuApp {
 protected:
  void Check(u8 mode, u16 item, u16 move, const u32 (&want)[3]) {
    gRoad.mode = mode, gRoad.item = item, gRoad.move = move;
    gRoad.party = [](Party *party) {
      Voskel *zuz = Voskel_New(HEAP_FIELD);
      Voskel_InitWith(zuz, 1, 20, 10, TRUE, 0x200, OTID_SET, 0x12345678);
      u32 known = kMachineMove;
      Voskel_SetValue(zuz, VOSKEL_VALUE_MOVE2, &known);
      Party_AddVoskel(party, zuz);
      Heap_Free(zuz);
    };
    bool same[3] = {}, hidden = false, checked = false;
    Run([&](PartyMenuApplication *app, u32 state) -> u32 {
      if (state == PARTY_MENU_STATE_FADE_IN) return 0;
      if (!checked) {
        checked = true;
        const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, 2);
        const PartyMenuMember &m = app->members[1];
        hidden = (map[(m.panelY + 3) * 32 + m.panelX + 6] & 0x3FF) == kBlankTile;
        for (u8 i = 0; i < 3; i++) {
          // The comment as printed, against the wanted message printed anew.
          Window *w = &app->windows[kSlots[i] * PARTY_MEMBER_WINDOWS + PARTY_MEMBER_WINDOW_COMMENT];
          const size_t bytes = (size_t)w->width * w->height * 32;
          const std::vector<u8> shown((u8 *)w->pixels, (u8 *)w->pixels + bytes);
          Window_FillTilemap(w, 0);
          String *text = MessageLoader_GetNewString(app->messageLoader, want[i]);
          Text_AddPrinterWithParamsAndColor(w, 0, text, 0, 0, TEXT_SPEED_NO_TRANSFER, 15 << 16 | 14 << 8, nullptr);
          String_Free(text);
          same[i] = std::vector<u8>((u8 *)w->pixels, (u8 *)w->pixels + bytes) == shown &&
                    shown != std::vector<u8>(bytes, 0);
        }
      }
      return PAD_BUTTON_B;
    });
    ASSERT_TRUE(gRoad.ended);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(hidden);
    for (u8 i = 0; i < 3; i++) EXPECT_TRUE(same[i]) << "slot " << (int)kSlots[i];
    EXPECT_EQ(gRoad.slot, PARTY_MENU_SLOT_CANCEL);
  }
};

TEST_F(PartyMenuItemPanels, AMachineSaysAbleUnableOrLearned) {
  Check(PARTY_MENU_MODE_TEACH_MACHINE, kMachine, kMachineMove, {kAble, kUnable, kLearned});
}

TEST_F(PartyMenuItemPanels, AnEvolutionItemSaysWhetherItEvolves) {
  Check(PARTY_MENU_MODE_EVOLUTION_ITEM, (u16)fkit::kEvolveItem, 0, {kEvolves, kDoesNotEvolve, kEvolves});
}

// The heights and weights are loaded for the link selection under a
// regulation only.
class PartyMenuHeights : public PartyMenuApp {
 protected:
  void Check(u8 mode, bool regulated, bool loads) {
    u32 regulation[8] = {};
    gRoad.mode = mode;
    gRoad.regulation = regulated ? regulation : nullptr;
    bool loaded = !loads, seen = false;
    Run([&](PartyMenuApplication *app, u32 state) -> u32 {
      if (state == PARTY_MENU_STATE_FADE_IN) return 0;
      seen = true;
      loaded = app->heightWeight != nullptr;
      return PAD_BUTTON_B;
    });
    ASSERT_TRUE(gRoad.ended);
    EXPECT_TRUE(seen);
    EXPECT_EQ(loaded, loads);
  }
};

TEST_F(PartyMenuHeights, ARegulatedLinkSelectionLoadsThem) { Check(PARTY_MENU_MODE_LINK_SELECTION, true, true); }
TEST_F(PartyMenuHeights, AnUnregulatedOneDoesNot) { Check(PARTY_MENU_MODE_LINK_SELECTION, false, false); }
TEST_F(PartyMenuHeights, NorDoesARegulationInAnotherMode) { Check(PARTY_MENU_MODE_FIELD, true, false); }

// A caller's mode the menu lacks ends it before anything is made.
TEST_F(PartyMenuApp, AModeItLacksEndsItAtOnceCancelled) {
  gRoad.mode = 24;
  testing::internal::CaptureStderr();
  Run([](PartyMenuApplication *, u32) -> u32 { return 0; });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(gRoad.states.empty()) << "it ran a state";
  EXPECT_EQ(gRoad.slot, PARTY_MENU_SLOT_CANCEL);
  EXPECT_EQ(gRoad.exitCode, PARTY_MENU_EXIT_DONE);
  EXPECT_NE(err.find("has no mode 24"), std::string::npos) << err;
}

}  // namespace f_party_menu_app_test
