// The party menu application over the field: a field task on the field
// application's stack starts it with its record as the field's callers
// do, the engine's start and frame loop run it with the player's keys and
// touches, and the task reads the record back once it has ended.
#include <algorithm>
#include <cstring>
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
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "f/window.h"

#include "tp/tp.h"

#include "f_frames.h"
#include "field_child_fixture.h"
#include "font_fixture.h"
#include "party_menu_fixture.h"

using namespace QZ_NS;

namespace f_party_menu_app_test {

ApplicationManagerTemplate gMenu = {PartyMenu_Init, PartyMenu_Main, PartyMenu_Exit, -1};

struct Road {
  bool ended = false;
  u8 mode = 0, slot = 0, exitCode = 0xFF;
  u32 members = 3;
  u16 item = 0, move = 0;
  u8 order[6] = {}, counts = 0, levelLimit = 0, contestType = 0, contestRank = 0;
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
    ftest::FillParty(party, gRoad.members, gRoad.members ? gRoad.members : 1, HEAP_FIELD);
    if (gRoad.party) gRoad.party(party);
    gRoad.args = PartyMenu_New(HEAP_FIELD, fs, 0, gRoad.mode);
    gRoad.args->slot = gRoad.slot;
    gRoad.args->item = gRoad.item, gRoad.args->move = gRoad.move;
    gRoad.args->regulation = gRoad.regulation;
    std::memcpy(gRoad.args->selectionOrder, gRoad.order, sizeof gRoad.order);
    gRoad.args->selectionCounts = gRoad.counts, gRoad.args->levelLimit = gRoad.levelLimit;
    gRoad.args->contestType = gRoad.contestType, gRoad.args->contestRank = gRoad.contestRank;
    FieldSystem_StartChildProcess(fs, &gMenu, gRoad.args);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.slot = gRoad.args->slot;
  gRoad.exitCode = gRoad.args->exitCode;
  std::memcpy(gRoad.order, gRoad.args->selectionOrder, sizeof gRoad.order);
  Heap_Free(gRoad.args);
  gRoad.args = nullptr;
  gRoad.ended = true;
  return TRUE;
}

// Whether the member's comment shows the message: the window as printed
// against the message printed anew (the window keeps the new print).
bool CommentIs(PartyMenuApplication *app, u8 slot, u32 message) {
  Window *w = &app->windows[slot * PARTY_MEMBER_WINDOWS + PARTY_MEMBER_WINDOW_COMMENT];
  const size_t bytes = (size_t)w->width * w->height * 32;
  const std::vector<u8> shown((u8 *)w->pixels, (u8 *)w->pixels + bytes);
  Window_FillTilemap(w, 0);
  String *text = MessageLoader_GetNewString(app->messageLoader, message);
  Text_AddPrinterWithParamsAndColor(w, 0, text, 0, 0, TEXT_SPEED_NO_TRANSFER, 15 << 16 | 14 << 8, nullptr);
  String_Free(text);
  return std::vector<u8>((u8 *)w->pixels, (u8 *)w->pixels + bytes) == shown && shown != std::vector<u8>(bytes, 0);
}

// The player: a key for the state the menu stands in; the finger.
using Player = std::function<u32(PartyMenuApplication *, u32 state)>;
using Finger = std::function<void(PartyMenuApplication *, u32 state, TP_Point *touch)>;

class PartyMenuApp : public ftest::PartyMenuFieldFixture {
 protected:
  void SetUp() override {
    PartyMenuFieldFixture::SetUp();
    gRoad = Road{};
  }
  void Run(const Player &player, const Finger &finger = nullptr) {
    PlayChild<PartyMenuApplication>(PartyMenu_Init, MenuTask, &gRoad.ended, player, finger, &gRoad.states);
  }
  // The steps played; `watch` sees every frame of the menu first.
  void Play(ftest::PartyMenuPlayer &player, const std::function<void(PartyMenuApplication *, u32)> &watch = nullptr) {
    TP_Point touch = {};
    Run(
        [&](PartyMenuApplication *app, u32 state) -> u32 {
          if (watch) watch(app, state);
          return player.Play(app, state, &touch);
        },
        [&](PartyMenuApplication *, u32, TP_Point *tp) {
          if (touch.touch) *tp = touch, touch = {};
        });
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
        for (u8 i = 0; i < 3; i++) same[i] = CommentIs(app, kSlots[i], want[i]);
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

// Choosing entrants: each entered member's comment gives its place, a
// confirm short of the count is refused with the count's message, and
// the last place allowed takes the cursor to the confirm button.
class PartyMenuSelection : public PartyMenuApp {
 protected:
  // The selection mode over `members` kit creatures, with its counts and
  // the caller's order; no level limit that matters.
  static void Select(u8 mode, u32 members, u8 counts, std::vector<u8> order = {}) {
    gRoad.mode = mode, gRoad.members = members, gRoad.counts = counts, gRoad.levelLimit = 100;
    std::copy(order.begin(), order.end(), gRoad.order);
  }
  // The refusal printed, read at the message wait.
  static std::vector<u32> *Refusals(std::vector<u32> *seen, PartyMenuApplication *app, u32 state) {
    if (state != PARTY_MENU_STATE_MESSAGE_WAIT) return seen;
    for (u32 id : {100u, 107u, 119u, 182u, 183u, 201u}) {
      String *text = MessageLoader_GetNewString(app->messageLoader, id);
      if (String_Compare(text, app->message) == 0 && (seen->empty() || seen->back() != id)) seen->push_back(id);
      String_Free(text);
    }
    return seen;
  }
};

TEST_F(PartyMenuSelection, ThreeOfThreeEnteredGoToConfirmAndTwoAreTooFew) {
  Select(PARTY_MENU_MODE_LINK_SELECTION, 5, 0x33);
  ftest::PartyMenuPlayer player;
  player.Pick(0).Entry(PARTY_ACTION_ENTER).Pick(1).Entry(PARTY_ACTION_ENTER).Confirm().Read();
  player.Pick(2).Entry(PARTY_ACTION_ENTER).Confirm();
  std::vector<u32> refused;
  bool placed = false, placedChecked = false, atConfirm = false, hidden = false;
  Play(player, [&](PartyMenuApplication *app, u32 state) {
    Refusals(&refused, app, state);
    if (state != PARTY_MENU_STATE_MAIN_INPUT) return;
    if (!hidden) {
      const u16 *map = (const u16 *)Bg_GetTilemapBuffer(app->bgConfig, 2);
      const PartyMenuMember &m = app->members[1];
      hidden = (map[(m.panelY + 3) * 32 + m.panelX + 6] & 0x3FF) == kBlankTile;
    }
    // Once: the check prints the wanted comments over the shown ones.
    if (!placedChecked && app->args->selectionOrder[1] != 0) {
      placedChecked = true;
      placed = CommentIs(app, 0, 169) && CommentIs(app, 1, 170) && CommentIs(app, 2, 167);
    }
    if (app->args->selectionOrder[2] != 0 && !atConfirm) atConfirm = app->cursor == PARTY_MENU_POS_CONFIRM;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(hidden) << "the selection panel hides the HP bar frame";
  EXPECT_TRUE(placed) << "the entrants' comments";
  EXPECT_TRUE(atConfirm);
  EXPECT_EQ(refused, (std::vector<u32>{119}));
  EXPECT_EQ(gRoad.slot, PARTY_MENU_POS_CONFIRM);
  EXPECT_EQ(gRoad.exitCode, PARTY_MENU_EXIT_DONE);
  EXPECT_EQ(std::vector<u8>(gRoad.order, gRoad.order + 6), (std::vector<u8>{1, 2, 3, 0, 0, 0}));
}

// Removing the first of three moves the others up: their comments say 1
// and 2, the removed member's says it may enter again.
TEST_F(PartyMenuSelection, RemovingTheFirstRenumbersTheOthers) {
  Select(PARTY_MENU_MODE_LINK_SELECTION, 4, 0x33, {1, 2, 3});
  ftest::PartyMenuPlayer player;
  player.Pick(0).Entry(PARTY_ACTION_REMOVE).Back();
  bool renumbered = false, checked = false;
  Play(player, [&](PartyMenuApplication *app, u32 state) {
    if (state != PARTY_MENU_STATE_MAIN_INPUT || checked || app->args->selectionOrder[2] != 0) return;
    checked = true;  // once: the check prints the wanted comments over the shown ones
    renumbered = CommentIs(app, 0, 167) && CommentIs(app, 1, 169) && CommentIs(app, 2, 170);
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(renumbered);
  EXPECT_EQ(std::vector<u8>(gRoad.order, gRoad.order + 6), (std::vector<u8>{2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(gRoad.slot, PARTY_MENU_SLOT_CANCEL);
}

// A full selection refuses one more with the maximum's message and keeps
// the cursor's member out.
TEST_F(PartyMenuSelection, AFullSelectionRefusesAnotherEntrant) {
  Select(PARTY_MENU_MODE_FRONTIER_SELECTION, 3, 0x22, {1, 2});
  ftest::PartyMenuPlayer player;
  player.Pick(2).Entry(PARTY_ACTION_ENTER).Read().Back();
  std::vector<u32> refused;
  Play(player, [&](PartyMenuApplication *app, u32 state) { Refusals(&refused, app, state); });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(refused, (std::vector<u32>{100}));
  EXPECT_EQ(std::vector<u8>(gRoad.order, gRoad.order + 6), (std::vector<u8>{1, 2, 0, 0, 0, 0}));
}

// Each facility's rule on the running menu: the level limit a most in the
// standard rule, a least in the hall's, none in the castle's; eggs never;
// chosen members 2.
struct RuleRow {
  const char *what;
  u8 mode, levelLimit;
  u16 levels[3];
  bool eggLast;
  u8 order0;
  u8 want[3];
};
class PartyMenuRules : public PartyMenuApp, public testing::WithParamInterface<RuleRow> {};

TEST_P(PartyMenuRules, EligibilityByTheModesRule) {
  const RuleRow &row = GetParam();
  gRoad.mode = row.mode, gRoad.members = 0, gRoad.counts = 0x33, gRoad.levelLimit = row.levelLimit;
  gRoad.order[0] = row.order0;
  gRoad.party = [&row](Party *party) {
    Voskel *zuz = Voskel_New(HEAP_FIELD);
    for (u32 i = 0; i < 3; i++) {
      Voskel_InitWith(zuz, 1 + i, row.levels[i], 10, TRUE, 0x300 + i, OTID_SET, 0x12345678);
      if (i == 2 && row.eggLast) {
        const u32 egg = 1;
        Voskel_SetValue(zuz, VOSKEL_VALUE_IS_EGG, &egg);
      }
      Party_AddVoskel(party, zuz);
    }
    Heap_Free(zuz);
  };
  u8 got[3] = {9, 9, 9};
  Run([&](PartyMenuApplication *app, u32 state) -> u32 {
    if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
    for (u8 s = 0; s < 3; s++) got[s] = PartyMenu_SelectionEligibility(app, s);
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(std::vector<u8>(got, got + 3), std::vector<u8>(row.want, row.want + 3));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PartyMenuRules,
    testing::Values(RuleRow{"hall 30", PARTY_MENU_MODE_HALL_SELECTION, 30, {29, 30, 50}, false, 0, {0, 1, 1}},
                    RuleRow{"standard 100", PARTY_MENU_MODE_LINK_SELECTION, 100, {100, 1, 50}, true, 0, {1, 1, 0}},
                    RuleRow{"standard 30", PARTY_MENU_MODE_FRONTIER_SELECTION, 30, {31, 30, 5}, false, 1, {2, 1, 1}},
                    RuleRow{"castle", PARTY_MENU_MODE_CASTLE_SELECTION, 0, {100, 5, 5}, true, 2, {1, 2, 0}}),
    [](const testing::TestParamInfo<RuleRow> &info) {
      std::string name = info.param.what;
      for (char &ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// Confirming a full selection: the facility's species and item checks,
// each refusal by its message, a good team let through.
struct ConfirmRow {
  const char *what;
  u8 mode;
  u16 species[3], items[3];
  u32 refusal;  // 0: let through
};
class PartyMenuConfirm : public PartyMenuSelection, public testing::WithParamInterface<ConfirmRow> {};

TEST_P(PartyMenuConfirm, TheFacilitysCheck) {
  const ConfirmRow &row = GetParam();
  Select(row.mode, 0, 0x33, {3, 1, 2});
  gRoad.party = [&row](Party *party) {
    Voskel *zuz = Voskel_New(HEAP_FIELD);
    for (u32 i = 0; i < 3; i++) {
      Voskel_InitWith(zuz, row.species[i], 30, 10, TRUE, 0x400 + i, OTID_SET, 0x12345678);
      const u32 item = row.items[i];
      Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &item);
      Party_AddVoskel(party, zuz);
    }
    Heap_Free(zuz);
  };
  ftest::PartyMenuPlayer player;
  player.Confirm();
  if (row.refusal) player.Read().Back();
  std::vector<u32> refused;
  Play(player, [&](PartyMenuApplication *app, u32 state) { Refusals(&refused, app, state); });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(refused, row.refusal ? std::vector<u32>{row.refusal} : std::vector<u32>{});
  EXPECT_EQ(gRoad.slot, row.refusal ? (u8)PARTY_MENU_SLOT_CANCEL : (u8)PARTY_MENU_POS_CONFIRM);
}

INSTANTIATE_TEST_SUITE_P(
    Facilities, PartyMenuConfirm,
    testing::Values(ConfirmRow{"frontier_same_item", PARTY_MENU_MODE_FRONTIER_SELECTION, {1, 2, 3}, {0, 17, 17}, 183},
                    ConfirmRow{"frontier_same_species", PARTY_MENU_MODE_FRONTIER_SELECTION, {1, 2, 1}, {17, 17, 0}, 182},
                    ConfirmRow{"frontier_no_items", PARTY_MENU_MODE_FRONTIER_SELECTION, {1, 2, 3}, {0, 0, 0}, 0},
                    ConfirmRow{"hall_two_species", PARTY_MENU_MODE_HALL_SELECTION, {2, 2, 1}, {0, 0, 0}, 201},
                    ConfirmRow{"hall_one_species", PARTY_MENU_MODE_HALL_SELECTION, {2, 2, 2}, {5, 5, 5}, 0},
                    ConfirmRow{"castle_same_species", PARTY_MENU_MODE_CASTLE_SELECTION, {3, 1, 3}, {0, 0, 0}, 182},
                    ConfirmRow{"link_anything", PARTY_MENU_MODE_LINK_SELECTION, {1, 1, 1}, {5, 5, 5}, 0}),
    [](const testing::TestParamInfo<ConfirmRow> &info) { return std::string(info.param.what); });

// The contest's check: enough ribbons of the contest's kind for its rank
// and two known moves, and neither an egg nor a fainted member.
TEST_F(PartyMenuApp, AContestEntrantNeedsTheRanksRibbonsAndTwoMoves) {
  gRoad.mode = PARTY_MENU_MODE_CONTEST;
  gRoad.members = 0, gRoad.contestType = 1, gRoad.contestRank = 2;
  const struct {
    u32 ribbons, moves, hp;
    bool egg;
  } members[] = {{2, 2, 1, false}, {1, 4, 1, false}, {3, 1, 1, false}, {2, 2, 0, false}, {4, 4, 1, true}};
  gRoad.party = [&members](Party *party) {
    Voskel *zuz = Voskel_New(HEAP_FIELD);
    for (u32 i = 0; i < 5; i++) {
      Voskel_InitWith(zuz, 1, 20, 10, TRUE, 0x500 + i, OTID_SET, 0x12345678);
      const u32 one = 1, none = 0, hp = members[i].hp;
      // Category 1's four rank ribbons, and a ribbon of category 0 that does not count.
      for (u32 r = 0; r < 4; r++) Voskel_SetValue(zuz, VOSKEL_VALUE_RIBBON3_BIT0 + 4 + r, r < members[i].ribbons ? &one : &none);
      Voskel_SetValue(zuz, VOSKEL_VALUE_RIBBON3_BIT0, &one);
      for (u32 m = 0; m < 4; m++) {
        const u32 move = m < members[i].moves ? 33 + m : 0;
        Voskel_SetValue(zuz, VOSKEL_VALUE_MOVE1 + m, &move);
      }
      if (!hp) Voskel_SetValue(zuz, VOSKEL_VALUE_CURRENT_HP, &hp);
      if (members[i].egg) Voskel_SetValue(zuz, VOSKEL_VALUE_IS_EGG, &one);
      Party_AddVoskel(party, zuz);
    }
    Heap_Free(zuz);
  };
  std::vector<bool> eligible;
  Run([&](PartyMenuApplication *app, u32 state) -> u32 {
    if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
    if (eligible.empty())
      for (u8 s = 0; s < 5; s++) eligible.push_back(app->members[s].statusBits & PARTY_MEMBER_CONTEST_ELIGIBLE);
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(eligible, (std::vector<bool>{true, false, false, false, false}));
}

// The sprites as the running menu shows them.
class PartyMenuSprites : public PartyMenuApp {
 protected:
  static bool Shown(PartyMenuApplication *app, u32 sprite) {
    return app->sprites[sprite] && ManagedSprite_GetDrawFlag(app->sprites[sprite]);
  }
  static u32 Anim(PartyMenuApplication *app, u32 sprite) {
    return app->sprites[sprite] ? ManagedSprite_GetActiveAnim(app->sprites[sprite]) : 0xFFu;
  }
  static u32 Palette(ManagedSprite *s) { return s ? Sprite_GetExplicitPalette(s->sprite) : 0xFFu; }
  static void Set(Party *party, u8 slot, u32 field, u32 value) {
    Voskel_SetValue(Party_GetVoskelBySlotIndex(party, slot), field, &value);
  }
};

// Each member's icons by its state: the species icon in its icon palette
// (from row 3) and animated by its health (still when fainted, the
// status look when poisoned), the status icon only with a status, the
// held item's (mail's own look), the seal beside the held item only with
// a seal, the ball open only under the cursor; nothing for empty slots.
// The cursor's healthy member hops: 3 pixels up on its first frame, 1
// down on the others; the poisoned one stands still.
TEST_F(PartyMenuSprites, EachMembersIconsShowItsState) {
  gRoad.mode = PARTY_MENU_MODE_FIELD;
  gRoad.members = 4;
  gRoad.party = [](Party *party) {
    Set(party, 0, VOSKEL_VALUE_HELD_ITEM, 1);
    Set(party, 0, VOSKEL_VALUE_BALL_CAPSULE_ID, 3);
    Set(party, 1, VOSKEL_VALUE_STATUS, 1 << 3);
    Set(party, 2, VOSKEL_VALUE_CURRENT_HP, 0);
    Set(party, 2, VOSKEL_VALUE_HELD_ITEM, fkit::kSavedGameBoxMail);
    Set(party, 3, VOSKEL_VALUE_IS_EGG, 1);
  };
  struct Seen {
    bool icon = false, status = false, held = false, seal = false, ball = false;
    u32 palette = 0, wantPalette = 0, iconAnim = 0, statusAnim = 0, heldAnim = 0, ballAnim = 0;
    s16 itemX = 0, itemY = 0, iconX = 0, iconY = 0, sealX = 0, sealY = 0;
  } seen[PARTY_MENU_SLOTS];
  std::vector<s16> hops[2];
  u32 frames = 0;
  Run([&](PartyMenuApplication *app, u32 state) -> u32 {
    if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
    for (u8 s = 0; s < 2; s++) {
      s16 x, y;
      if (app->members[s].icon) ManagedSprite_GetPositionXY(app->members[s].icon, &x, &y), hops[s].push_back(y);
    }
    if (++frames < 8) return 0;
    for (u8 s = 0; s < PARTY_MENU_SLOTS; s++) {
      const PartyMenuMember &m = app->members[s];
      Seen &v = seen[s];
      v.icon = m.icon != nullptr;
      v.palette = Palette(m.icon);
      v.wantPalette = VoskIconPaletteIndex(m.species, m.form, m.isEgg) + 3;
      v.iconAnim = m.icon ? ManagedSprite_GetActiveAnim(m.icon) : 0xFF;
      v.status = Shown(app, PARTY_SPRITE_STATUS_FIRST + s), v.statusAnim = Anim(app, PARTY_SPRITE_STATUS_FIRST + s);
      v.held = Shown(app, PARTY_SPRITE_HELD_ITEM_FIRST + s), v.heldAnim = Anim(app, PARTY_SPRITE_HELD_ITEM_FIRST + s);
      v.seal = Shown(app, PARTY_SPRITE_SEAL_FIRST + s);
      v.ball = Shown(app, PARTY_SPRITE_BALL_FIRST + s);
      if (v.ball) v.ballAnim = Anim(app, PARTY_SPRITE_BALL_FIRST + s);
      v.iconX = m.iconX, v.iconY = m.iconY, v.itemX = m.itemX, v.itemY = m.itemY;
      ManagedSprite_GetPositionXY(app->sprites[PARTY_SPRITE_SEAL_FIRST + s], &v.sealX, &v.sealY);
    }
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(gRoad.ended);
  for (u8 s = 0; s < 4; s++) {
    EXPECT_TRUE(seen[s].icon) << "slot " << (int)s;
    EXPECT_EQ(seen[s].palette, seen[s].wantPalette) << "slot " << (int)s;
    EXPECT_TRUE(seen[s].ball) << "slot " << (int)s;
    // The held item beside the icon's place (the cursor's icon steps off it).
    EXPECT_EQ(seen[s].itemX, fkit::kPartyPanelX(s) * 8 + 16 + 8) << "slot " << (int)s;
    EXPECT_EQ(seen[s].itemY, fkit::kPartyPanelY(0, s) * 8 + 16 + 8) << "slot " << (int)s;
  }
  EXPECT_EQ(seen[0].iconAnim, 1u);  // full HP
  EXPECT_EQ(seen[1].iconAnim, 5u);  // poisoned
  EXPECT_EQ(seen[2].iconAnim, 0u);  // fainted
  EXPECT_EQ((std::vector<bool>{seen[0].status, seen[1].status, seen[2].status, seen[3].status}),
            (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(seen[1].statusAnim, (u32)SUMMARY_STATUS_ICON_POISONED);
  EXPECT_EQ(seen[2].statusAnim, (u32)SUMMARY_STATUS_ICON_FAINTED);
  EXPECT_EQ((std::vector<bool>{seen[0].held, seen[1].held, seen[2].held, seen[3].held}),
            (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(seen[0].heldAnim, 0u);
  EXPECT_EQ(seen[2].heldAnim, 1u);  // mail
  EXPECT_TRUE(seen[0].seal);
  EXPECT_FALSE(seen[1].seal);
  EXPECT_EQ(seen[0].sealX, seen[0].itemX + 8);
  EXPECT_EQ(seen[0].sealY, seen[0].itemY);
  EXPECT_EQ(seen[0].ballAnim, 1u);  // under the cursor
  EXPECT_EQ(seen[1].ballAnim, 0u);
  // The cursor's member stands 2 pixels down and right of its place.
  EXPECT_EQ(seen[0].iconX, (s16)(fkit::kPartyPanelX(0) * 8 + 16 + 2));
  EXPECT_EQ(seen[1].iconX, (s16)(fkit::kPartyPanelX(1) * 8 + 16));
  for (u8 s = 4; s < PARTY_MENU_SLOTS; s++) {
    EXPECT_FALSE(seen[s].icon || seen[s].status || seen[s].held || seen[s].seal || seen[s].ball) << "slot " << (int)s;
  }
  std::sort(hops[0].begin(), hops[0].end());
  hops[0].erase(std::unique(hops[0].begin(), hops[0].end()), hops[0].end());
  EXPECT_EQ(hops[0], (std::vector<s16>{(s16)(seen[0].iconY - 3), (s16)(seen[0].iconY + 1)}));
  ASSERT_FALSE(hops[1].empty());
  EXPECT_TRUE(std::all_of(hops[1].begin(), hops[1].end(), [&](s16 y) { return y == seen[1].iconY; }));
}

// The cursor's look and the buttons by mode: grey where the menu opens
// for an item or mail without a prompt, its own palette elsewhere; both
// buttons in the selection modes, back alone (8 pixels higher) in the
// others, neither where back is hidden.
struct CursorRow {
  const char *name;
  u8 mode;
  bool grey, confirm, back;
};

class PartyMenuCursorLook : public PartyMenuSprites, public testing::WithParamInterface<CursorRow> {};

TEST_P(PartyMenuCursorLook, ByMode) {
  const CursorRow &row = GetParam();
  gRoad.mode = row.mode;
  bool seen = false, cursor = false, confirm = false, back = false;
  u32 palette = 0, own = 0;
  s16 backY = 0;
  Run([&](PartyMenuApplication *app, u32) -> u32 {
    if (!seen) {
      seen = true;
      ManagedSprite *c = app->sprites[PARTY_SPRITE_CURSOR];
      cursor = Shown(app, PARTY_SPRITE_CURSOR);
      palette = Palette(c);
      // The cursor's own row: its palette resource's.
      Sprite_SetExplicitPaletteWithOffset(c->sprite, 0);
      own = Palette(c);
      Sprite_SetExplicitPalette(c->sprite, palette);
      confirm = Shown(app, PARTY_SPRITE_CONFIRM);
      back = Shown(app, PARTY_SPRITE_BACK);
      s16 x;
      if (app->sprites[PARTY_SPRITE_BACK]) ManagedSprite_GetPositionXY(app->sprites[PARTY_SPRITE_BACK], &x, &backY);
    }
    return PAD_BUTTON_B;
  });
  ASSERT_TRUE(seen);
  EXPECT_TRUE(cursor);
  EXPECT_EQ(palette, own + (row.grey ? 1u : 0u));
  EXPECT_EQ(confirm, row.confirm);
  EXPECT_EQ(back, row.back);
  if (row.back) {
    EXPECT_EQ(backY, row.confirm ? 176 : 168);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PartyMenuCursorLook,
    testing::Values(CursorRow{"field", PARTY_MENU_MODE_FIELD, false, false, true},
                    CursorRow{"link_selection", PARTY_MENU_MODE_LINK_SELECTION, false, true, true},
                    CursorRow{"no_back", PARTY_MENU_MODE_CHOOSE_NO_BACK, false, false, false},
                    CursorRow{"give_item", PARTY_MENU_MODE_GIVE_ITEM, true, false, true},
                    CursorRow{"mail_from_bag", PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG, true, false, true},
                    CursorRow{"mail_from_menu", PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU, true, false, true}),
    [](const testing::TestParamInfo<CursorRow> &info) { return std::string(info.param.name); });

// The cursor follows the pad to the next panel (hidden on back), the balls
// open and close with it, the icon steps back to its place; it turns grey
// while the context menu is open and back when it closes.
TEST_F(PartyMenuSprites, TheCursorMovesAndGreysForTheContextMenu) {
  gRoad.mode = PARTY_MENU_MODE_FIELD;
  u32 step = 0, palettes[3] = {};
  bool balls[2] = {}, hiddenOnBack = false;
  s16 cursorAt[2] = {}, icon0X = 0;
  Run([&](PartyMenuApplication *app, u32 state) -> u32 {
    ManagedSprite *c = app->sprites[PARTY_SPRITE_CURSOR];
    switch (step) {
    case 0:
      if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
      palettes[0] = Palette(c);
      step++;
      return PAD_KEY_RIGHT;
    case 1:
      if (app->cursor != 1) return 0;
      ManagedSprite_GetPositionXY(c, &cursorAt[0], &cursorAt[1]);
      balls[0] = Anim(app, PARTY_SPRITE_BALL_FIRST + 0) == 1, balls[1] = Anim(app, PARTY_SPRITE_BALL_FIRST + 1) == 1;
      icon0X = app->members[0].iconX;
      step++;
      return PAD_BUTTON_A;
    case 2:
      if (state != PARTY_MENU_STATE_CONTEXT_MENU) return 0;
      palettes[1] = Palette(c);
      step++;
      return PAD_BUTTON_B;
    case 3:
      if (state != PARTY_MENU_STATE_MAIN_INPUT) return 0;
      palettes[2] = Palette(c);
      step++;
      return PAD_KEY_DOWN;
    case 4:
      if (app->cursor < PARTY_MENU_SLOTS) return app->cursor == 1 ? (u32)PAD_KEY_DOWN : 0u;
      hiddenOnBack = !ManagedSprite_GetDrawFlag(c);
      step++;
      return PAD_BUTTON_B;
    default: return PAD_BUTTON_B;
    }
  });
  ASSERT_TRUE(gRoad.ended);
  ASSERT_GE(step, 5u);
  EXPECT_EQ(cursorAt[0], 192);
  EXPECT_EQ(cursorAt[1], 24);
  EXPECT_FALSE(balls[0]);
  EXPECT_TRUE(balls[1]);
  EXPECT_EQ(icon0X, (s16)(fkit::kPartyPanelX(0) * 8 + 16));
  EXPECT_EQ(palettes[1], palettes[0] + 1);
  EXPECT_EQ(palettes[2], palettes[0]);
  EXPECT_TRUE(hiddenOnBack);
}

// A switch of slots 0 and 3: the switch cursor over the first, both
// members' icons sliding 8 pixels a frame to their sides and back, then
// each slot's icons showing its new member (the poisoned one's status
// icon moves from slot 3 to slot 0).
TEST_F(PartyMenuSprites, ASwitchSlidesTheIconsAndSwapsTheirLooks) {
  gRoad.mode = PARTY_MENU_MODE_FIELD;
  gRoad.members = 4;
  gRoad.party = [](Party *party) { Set(party, 3, VOSKEL_VALUE_STATUS, 1 << 3); };
  ftest::PartyMenuPlayer player;
  player.Pick(0).Entry(PARTY_ACTION_SWITCH).Pick(3).Back();
  bool switchCursor = false, cursorDuringSlide = true;
  s16 farthest[2] = {0, 0}, after[2] = {};
  bool status[2] = {}, switched = false;
  Play(player, [&](PartyMenuApplication *app, u32 state) {
    if (state == PARTY_MENU_STATE_CHOOSE_SWITCH) switchCursor |= Shown(app, PARTY_SPRITE_SWITCH_CURSOR);
    if (state == PARTY_MENU_STATE_SWITCHING) {
      switched = true;
      cursorDuringSlide &= Shown(app, PARTY_SPRITE_CURSOR);
      farthest[0] = std::min(farthest[0], app->members[0].iconX);
      farthest[1] = std::max(farthest[1], app->members[3].iconX);
    } else if (switched && state == PARTY_MENU_STATE_MAIN_INPUT) {
      after[0] = app->members[0].iconX, after[1] = app->members[3].iconX;
      status[0] = Shown(app, PARTY_SPRITE_STATUS_FIRST + 0), status[1] = Shown(app, PARTY_SPRITE_STATUS_FIRST + 3);
    }
  });
  ASSERT_TRUE(gRoad.ended);
  ASSERT_TRUE(switched);
  EXPECT_TRUE(switchCursor);
  EXPECT_FALSE(cursorDuringSlide);
  const s16 place0 = (s16)(fkit::kPartyPanelX(0) * 8 + 16), place3 = (s16)(fkit::kPartyPanelX(3) * 8 + 16);
  EXPECT_EQ(farthest[0], place0 - 16 * 8);
  EXPECT_EQ(farthest[1], place3 + 2 + 16 * 8);
  EXPECT_EQ(after[0], place0);
  EXPECT_EQ(after[1], place3 + 2);  // the cursor stays on slot 3
  EXPECT_TRUE(status[0]);
  EXPECT_FALSE(status[1]);
}

// The markers the caller's choice puts on: mail given in mode 14 shows the
// mail icon on the member, a seal set in mode 15 (by a touch) its seal
// icon; the touch's press effect comes up at the ball's centre on the
// touch screen and goes again on its third frame.
struct MarkerRow {
  const char *name;
  u8 mode;
  bool touch;
  u32 sprite, anim;
};

class PartyMenuMarkers : public PartyMenuSprites, public testing::WithParamInterface<MarkerRow> {};

TEST_P(PartyMenuMarkers, AndThePressEffect) {
  const MarkerRow &row = GetParam();
  gRoad.mode = row.mode;
  ftest::PartyMenuPlayer player;
  if (row.touch) player.Touch(1);
  else player.Pick(1);
  player.Read();
  bool marked = false, hiddenBefore = true, effect = false, effectGone = false;
  u32 anim = 0xFF;
  s16 effectAt[2] = {};
  Play(player, [&](PartyMenuApplication *app, u32 state) {
    ManagedSprite *e = app->sprites[PARTY_SPRITE_TOUCH_EFFECT];
    if (state == PARTY_MENU_STATE_MAIN_INPUT) hiddenBefore &= !Shown(app, row.sprite);
    if (e && ManagedSprite_GetDrawFlag(e) && !effect) {
      effect = true;
      ManagedSprite_GetPositionXYWithSubscreenOffset(e->sprite, &effectAt[0], &effectAt[1], 256 * 4096);
    } else if (effect && e && !ManagedSprite_GetDrawFlag(e)) {
      effectGone = true;
    }
    if (state == PARTY_MENU_STATE_WAIT_THEN_CLOSE && !marked) marked = Shown(app, row.sprite), anim = Anim(app, row.sprite);
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(hiddenBefore);
  EXPECT_TRUE(marked);
  EXPECT_EQ(anim, row.anim);
  EXPECT_EQ(effect, row.touch);
  if (row.touch) {
    EXPECT_EQ(effectAt[0], fkit::kPartyBallButtonX(1) * 8 + 20);
    EXPECT_EQ(effectAt[1], fkit::kPartyBallButtonY(1) * 8 + 20);
    EXPECT_TRUE(effectGone);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PartyMenuMarkers,
    testing::Values(MarkerRow{"mail", PARTY_MENU_MODE_RECEIVE_MAIL, false, PARTY_SPRITE_HELD_ITEM_FIRST + 1, 1},
                    MarkerRow{"seal_by_touch", PARTY_MENU_MODE_BALL_SEAL, true, PARTY_SPRITE_SEAL_FIRST + 1, 0}),
    [](const testing::TestParamInfo<MarkerRow> &info) { return std::string(info.param.name); });

}  // namespace f_party_menu_app_test
