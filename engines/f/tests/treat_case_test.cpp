// The treat case over the field: a field task opens it through its launcher
// as the bag's item does, waits for the flow and frees its record; the
// engine's start and frame loop run the case and the feeding scene inside
// it, and the frame hook presses the player's keys and touches.
#include <algorithm>
#include <cstring>
#include <memory>
#include <functional>
#include <vector>

#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/party_menu.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/text_printer.h"
#include "f/treat_case.h"
#include "f/treat_sprites.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_sprite.h"
#include "f/voskel_summary_screen.h"
#include "f/voskel_traits.h"

#include "f_frames.h"
#include "party_menu_player.h"
#include "field_child_fixture.h"
#include "fkit.h"

#include "gx/gx_g2.h"

using namespace QZ_NS;

namespace f_treat_case_test {

struct Env {
  std::vector<Skaskand> treats;
  bool ended = false;
  // The case's record as the flow left it, copied before it is freed.
  SkaskandCaseAppData last{};
  // The treats saved in the case on the screen's last frame of input.
  u32 savedWhileOpen = 0;
  // Run in the field before the treats go in the case.
  std::function<void(FieldSystem *)> prepare;
};
Env gEnv;
std::vector<u32> gCryTypes;
// The kit's effects share the cries' player and its sequences end by the
// sound thread's clock: in these cases a cry plays three frames.
bool gCriesTimed = false;
u32 gCryFrames = 0;

}  // namespace f_treat_case_test

using namespace f_treat_case_test;

extern "C" BOOL __real__ZN3kov21Sound_PlayVoskelCryExEjtjjjh(u32, u16, u32, u32, u32, u8);
extern "C" BOOL __wrap__ZN3kov21Sound_PlayVoskelCryExEjtjjjh(u32 type, u16 species, u32 pan, u32 volume, u32 heapId,
                                                              u8 form) {
  // The scene's own cries only: the summaries' delayed cries come from the
  // sound system's countdown on the default heap (seen or not by the wrap,
  // as the compiler binds that call inside its unit).
  if (heapId != SOUND_CRY_DEFAULT_HEAP) {
    gCryTypes.push_back(type);
    gCryFrames = 3;
  }
  return __real__ZN3kov21Sound_PlayVoskelCryExEjtjjjh(type, species, pan, volume, heapId, form);
}
extern "C" BOOL __real__ZN3kov24Sound_IsVoskelCryPlayingEv();
extern "C" BOOL __wrap__ZN3kov24Sound_IsVoskelCryPlayingEv() {
  if (!gCriesTimed) return __real__ZN3kov24Sound_IsVoskelCryPlayingEv();
  if (gCryFrames == 0) return FALSE;
  gCryFrames--;
  return TRUE;
}

namespace f_treat_case_test {

// A creature in the party's first slot; nature 1 (its personality mod
// 25) likes one flavour and dislikes another, nature 0 has no liking.
Voskel *AddCreature(FieldSystem *fs, u32 personality = 1) {
  Party *party = SaveData_GetParty(fs->saveData);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(z, 1, 5, 10, TRUE, personality, OTID_SET, 1);
  Party_AddVoskelBySlotIndex(party, 0, z);
  if (Party_GetCurrentCount(party) == 0) Party_AddVoskel(party, z);
  Heap_Free(z);
  return Party_GetVoskelBySlotIndex(party, 0);
}

BOOL CaseTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  void **data = (void **)FieldTask_GetEnv(task);
  if (*state == 0) {
    SkaskandCase *box = SaveData_GetSkaskandCase(fs->saveData);
    for (u32 i = 0; i < SKASKAND_CASE_SLOTS; i++) SkaskandCase_ClearSlot(box, i);
    if (gEnv.prepare) gEnv.prepare(fs);
    for (const Skaskand &t : gEnv.treats) SkaskandCase_AddSkaskand(box, &t);
    *data = FieldSystem_LaunchSkaskandCaseApp(fs, HEAP_FIELD);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  std::memcpy(&gEnv.last, *data, sizeof gEnv.last);
  SkaskandCaseAppData_Free(*data);
  gEnv.ended = true;
  return TRUE;
}

// What the player sees: the case, the party menu, the summary or the
// feeding scene inside the flow.
struct View {
  SkaskandManager *box = nullptr;
  SkaskandCutscene *scene = nullptr;
  PartyMenuApplication *party = nullptr;
  u32 partyState = 0;
  VoskelSummaryScreen *summary = nullptr;
  u32 summaryState = 0;
  bool Any() const { return box || scene || party || summary; }
};

View Look() {
  View v;
  if (!sFieldSystem || !sFieldSystem->processManager) return v;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != SkaskandCaseApp_Init || !child->data) return v;
  ApplicationManager *sub = ((SkaskandCaseApp *)child->data)->sub;
  if (!sub || sub->state != 2 || !sub->data) return v;
  if (sub->appTemplate.init == SkaskandManager_Init) v.box = (SkaskandManager *)sub->data;
  if (sub->appTemplate.init == SkaskandCutscene_Init) v.scene = (SkaskandCutscene *)sub->data;
  v.party = ftest::RunningPartyMenu(sub, &v.partyState);
  if (sub->appTemplate.init == VoskelSummaryScreen_Init) {
    v.summary = (VoskelSummaryScreen *)sub->data;
    v.summaryState = (u32)sub->subState;
  }
  return v;
}

Skaskand Treat(u8 kind, std::initializer_list<u8> flavours, u8 smoothness) {
  Skaskand t{kind, {}, smoothness, 0};
  u32 i = 0;
  for (u8 f : flavours) t.strengths[i++] = f;
  return t;
}

// The row ids the list shows, top to bottom.
std::vector<s32> Rows(const SkaskandManager *box) {
  std::vector<s32> rows;
  for (u32 i = box->tail; i < TREAT_CASE_ENTRIES; i = box->args->entries[i].prev) rows.push_back((s32)i);
  rows.push_back(TREAT_CASE_NONE);
  return rows;
}

// A step of the player: keys for this frame, given what it sees.
using Player = std::function<u32(const View &)>;

class TreatCase : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {2u, 3u, 4u, 5u, 9u, 13u, 15u, 16u, 26u, 27u, 33u, 34u, 62u, 68u, 83u, 87u, 88u})
      UseKitFile(PathOf(archive).c_str());
    // The party menu and the summary the treat is given through.
    UseKitFile(fkit::kBaseSpeciesPath);
    for (u32 a : ftest::PartyMenuArchives()) UseKitFile(PathOf(a).c_str());
    for (const char *list : fkit::kPartyMenuResourceLists) UseKitFile(list);
    gEnv = Env{};
    gCryTypes.clear();
    gCriesTimed = true;
    gCryFrames = 0;
  }
  void TearDown() override {
    gCriesTimed = false;
    FieldChildFixture::TearDown();
  }
  // Presses are released between frames; `player` is asked only while the
  // case or the scene waits for the player.
  void Run(const Player &player) {
    bool released = true;
    void *data = nullptr;
    PlayOverTheField(CaseTask, &data, &gEnv.ended, [&](u32) -> u32 {
      const View v = Look();
      if (v.box && v.box->mainStep == 3)
        gEnv.savedWhileOpen = SkaskandCase_CountFilledSlots(v.box->args->treats);
      if (!v.Any()) return 0;
      u32 keys = released ? player(v) : 0;
      released = keys == 0;
      return keys;
    }, [] { s_tpData = {}; }, 6000);
    ASSERT_TRUE(gEnv.ended);
  }
  // A table's next case starts afresh.
  void Again(bool first) {
    if (first) return;
    TearDown();
    SetUp();
  }
  static SkaskandCase *Saved() { return SaveData_GetSkaskandCase(sFieldSystem->saveData); }
  static Voskel *First() { return Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0); }
};

// The summary waits for the player: the creature to choose, the treat to
// eat, a message to read.
bool Answering(const View &v) {
  switch (v.summaryState) {
  case SUMMARY_STATE_MAIN_INPUT:
  case SUMMARY_STATE_FEEDING:
  case SUMMARY_STATE_FEEDING_MESSAGES:
  case SUMMARY_STATE_WAIT_KEY: return true;
  default: return false;
  }
}

// Gives the top treat `times` times: A on the case's rows, the first
// creature in the party menu, A whenever a summary waits; then B closes the
// case. `watch` sees every frame; `modes` gets each summary frame's mode.
Player Feeder(u32 times, std::vector<u8> *modes = nullptr, std::function<void(const View &)> watch = nullptr) {
  auto given = std::make_shared<u32>(0);
  return [=](const View &v) -> u32 {
    if (watch) watch(v);
    if (v.party) return v.partyState == PARTY_MENU_STATE_MAIN_INPUT && v.party->cursor == 0 ? (u32)PAD_BUTTON_A : 0u;
    if (v.summary) {
      if (modes && (modes->empty() || modes->back() != v.summary->args->mode)) modes->push_back(v.summary->args->mode);
      return Answering(v) ? (u32)PAD_BUTTON_A : 0u;
    }
    if (!v.box || v.box->mainStep != 3) return 0;
    if (v.box->subState == 2) return ++*given, (u32)PAD_BUTTON_A;
    return *given < times ? (u32)PAD_BUTTON_A : (u32)PAD_BUTTON_B;
  };
}

// Keys in order, each once the case waits on a list or menu.
Player Script(std::vector<u32> keys, std::function<void(const View &, u32)> seen = nullptr) {
  auto next = std::make_shared<u32>(0);
  return [keys, next, seen](const View &v) -> u32 {
    if (!v.box || v.box->mainStep != 3) return 0;
    if (v.box->subState == 3 || (v.box->subState == 5 && Text_IsPrinterActive(v.box->printerId))) return 0;
    if (seen) seen(v, *next);
    return *next < keys.size() ? keys[(*next)++] : (u32)PAD_BUTTON_B;
  };
}

TEST_F(TreatCase, AnEmptyCaseShowsOnlyTheClosingRow) {
  std::vector<s32> rows;
  Run(Script({PAD_BUTTON_A}, [&](const View &v, u32) { rows = Rows(v.box); }));
  EXPECT_EQ(rows, std::vector<s32>{TREAT_CASE_NONE});
  EXPECT_EQ(gEnv.last.selected, TREAT_CASE_NONE);
  EXPECT_EQ(gEnv.last.action, 0);
}

// The treat shown beside the list is drawn with archive 88's tiles (the
// kit fills them with 0x5A), not with whatever the sprite VRAM held.
TEST_F(TreatCase, TheListsTreatSpriteHasItsOwnTiles) {
  gEnv.treats = {Treat(1, {10, 0, 0, 0, 0}, 20)};
  bool seen = false;
  u8 pixels = 0;
  Run(Script({}, [&](const View &v, u32) {
    const SkaskandSprite *t = v.box->treatSprite;
    if (seen || !t || !t->holder || !t->holder->sprite) return;
    seen = true;
    const G2dImageProxy *p = Sprite_GetImageProxy(t->holder->sprite);
    pixels = ((const u8 *)G2_GetOBJCharPtr())[p->vramLocation.baseAddrOfVram[G2D_VRAM_TYPE_2DMAIN]];
  }));
  ASSERT_TRUE(seen) << "the case made no treat sprite";
  EXPECT_EQ(pixels, 0x5A);
}

// Slots 0-2 hold a spicy, a sour and a spicy-and-dry treat; the list
// shows the highest slot first and a throw-away is kept in the save until
// the case closes.
TEST_F(TreatCase, ThrowingAwayMarksTheTreatAndTheCaseLosesItOnClosing) {
  gEnv.treats = {Treat(1, {10}, 5), Treat(2, {0, 0, 0, 0, 12}, 6), Treat(3, {7, 8}, 120)};
  std::vector<std::vector<s32>> rows;
  u32 seenStep = 99;
  // A on the top row, down to the throw-away row, A, yes, A past the message.
  Run(Script({PAD_BUTTON_A, PAD_KEY_DOWN, PAD_BUTTON_A, PAD_BUTTON_A, PAD_BUTTON_A}, [&](const View &v, u32 step) {
    if (step != seenStep && (step == 0 || step == 5)) rows.push_back(Rows(v.box));
    seenStep = step;
  }));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<s32>{2, 1, 0, TREAT_CASE_NONE}));
  EXPECT_EQ(rows[1], (std::vector<s32>{1, 0, TREAT_CASE_NONE}));
  EXPECT_EQ(gEnv.savedWhileOpen, 3u);
  EXPECT_TRUE(gEnv.last.entries[2].flags & TREAT_ENTRY_REMOVED);
  EXPECT_EQ(gEnv.last.entries[2].smoothness, 120);
  SkaskandCase *box = Saved();
  EXPECT_EQ(SkaskandCase_CountFilledSlots(box), 2u);
  EXPECT_EQ(box->slots[0].type, 1);
  EXPECT_EQ(box->slots[1].type, 2);
}

// The no row of the question goes back to the action menu of the same
// treat; cancelling there keeps everything.
TEST_F(TreatCase, NoToTheQuestionReturnsToTheActionMenu) {
  gEnv.treats = {Treat(1, {10}, 5), Treat(2, {0, 10}, 5)};
  std::vector<u8> states;
  Run(Script({PAD_BUTTON_A, PAD_KEY_DOWN, PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_B, PAD_BUTTON_B},
             [&](const View &v, u32) { states.push_back(v.box->subState); }));
  // Chosen, question answered no, the action menu again, back to the list.
  EXPECT_EQ(states, (std::vector<u8>{0, 2, 2, 4, 2, 0}));
  EXPECT_EQ(SkaskandCase_CountFilledSlots(Saved()), 2u);
}

// Throwing away the last treat while the end of a scrolled list shows
// scrolls it up a row; on an unscrolled list the cursor moves up instead.
TEST_F(TreatCase, ARemovedLastRowPullsTheViewUp) {
  struct Case {
    u32 treats, downs;
    u16 listPos, cursorPos;
  } cases[] = {{8, 7, 2, 4}, {3, 2, 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.treats);
    Again(&c == cases);
    for (u32 i = 0; i < c.treats; i++) gEnv.treats.push_back(Treat(1, {10}, 1));
    std::vector<u32> keys(c.downs, PAD_KEY_DOWN);
    for (u32 k : {PAD_BUTTON_A, PAD_KEY_DOWN, PAD_BUTTON_A, PAD_BUTTON_A, PAD_BUTTON_A}) keys.push_back(k);
    u16 listPos = 0xFFFF, cursorPos = 0xFFFF;
    const u32 rebuilt = (u32)keys.size();
    Run(Script(keys, [&](const View &v, u32 step) {
      if (step == rebuilt && listPos == 0xFFFF) ListMenu_GetListAndCursorPos(v.box->list, &listPos, &cursorPos);
    }));
    EXPECT_EQ(listPos, c.listPos);
    EXPECT_EQ(cursorPos, c.cursorPos);
    EXPECT_EQ(SkaskandCase_CountFilledSlots(Saved()), c.treats - 1);
  }
}

// A touch on a filter button lists only its flavour from the top; the same
// button again keeps the list; the filter is kept for the next opening.
TEST_F(TreatCase, FilterButtonsNarrowTheListAndTheFilterIsKept) {
  gEnv.treats = {Treat(1, {10}, 1), Treat(2, {0, 9}, 1), Treat(3, {4, 0, 0, 6}, 1), Treat(4, {0, 3}, 1)};
  std::vector<std::vector<s32>> rows;
  u32 frame = 0;
  bool listMoved = false;
  Run([&](const View &v) -> u32 {
    if (!v.box || v.box->mainStep != 3) return 0;
    const u8 *r = fkit::kTreatCaseButtonRects[1];
    frame++;
    if (frame == 1) return PAD_KEY_DOWN;  // the cursor leaves the top
    if (frame == 3 || frame == 7) {
      s_tpData = {(u16)((r[2] + r[3]) / 2), (u16)((r[0] + r[1]) / 2), 1, 0};
      return 0;
    }
    if (frame == 5 || frame == 9) {
      rows.push_back(Rows(v.box));
      u16 listPos = 0, cursorPos = 0;
      ListMenu_GetListAndCursorPos(v.box->list, &listPos, &cursorPos);
      if (cursorPos != 0) listMoved = true;
      return frame == 5 ? (u32)PAD_KEY_DOWN : 0u;
    }
    return frame > 10 ? (u32)PAD_BUTTON_B : 0u;
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<s32>{3, 1, TREAT_CASE_NONE}));
  EXPECT_EQ(rows[1], rows[0]);
  // The second touch changed nothing: the cursor stays where Down left it.
  EXPECT_TRUE(listMoved);
  EXPECT_EQ(gEnv.last.filter, 1);
}

// A liked treat is eaten by the first creature: three hops, the normal
// cry and message 0; the condition rises and the treat leaves the case. A disliked
// one cries with type 11 and shows message 1; equal strengths of the liked
// and disliked flavour are neutral (message 2). Each message closes by
// itself on its 91st frame.
TEST_F(TreatCase, FeedingPlaysTheSceneByTheLikingAndCountsTheTreat) {
  struct Case {
    const char *name;
    u8 likedStrength, dislikedStrength;
    u32 cry, liking;
  } cases[] = {{"liked", 20, 5, 0, FEED_LIKED}, {"disliked", 5, 20, 11, FEED_DISLIKED}, {"neutral", 10, 10, 0, FEED_NEUTRAL}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Again(&c == cases);
    u32 liked = 5, disliked = 5, before[7] = {};
    Skaskand treat{1, {}, 30, 0};
    // The first creature's nature picks the flavours the treat holds.
    gEnv.prepare = [&](FieldSystem *fs) {
      Voskel *v = AddCreature(fs);
      for (u32 f = 0; f < 5; f++) {
        const s8 a = Voskel_GetFlavorAffinity(v, f);
        if (a > 0) liked = f;
        if (a < 0) disliked = f;
      }
      if (liked < 5 && disliked < 5) treat.strengths[liked] = c.likedStrength, treat.strengths[disliked] = c.dislikedStrength;
      for (u32 i = 0; i < 6; i++) before[i] = Voskel_GetValue(v, VOSKEL_VALUE_CONDITION1 + i, nullptr);
      before[6] = Voskel_GetValue(v, VOSKEL_VALUE_FRIENDSHIP, nullptr);
      gEnv.treats = {treat};
    };
    bool sprite = false;
    std::vector<u8> modes;
    u32 likingSeen = 99, messageFrames = 0, hopTops = 0, shakeFrames = 0;
    Run(Feeder(1, &modes, [&](const View &v) {
      if (v.scene) {
        likingSeen = v.scene->liking;
        // After the retreat: the hops' tops and the shake's frames aside.
        if (v.scene->mainStep == 4 && v.scene->step == 5 && v.scene->vrenSprite) {
          sprite = true;
          if (VoskelSprite_GetAttribute(v.scene->vrenSprite, VOSKEL_SPRITE_ATTR_OFFSET_Y) <= -22) hopTops++;
          if (VoskelSprite_GetAttribute(v.scene->vrenSprite, VOSKEL_SPRITE_ATTR_OFFSET_X) != 0) shakeFrames++;
        }
        if (v.scene->mainStep == 4 && v.scene->step == 7 && !Text_IsPrinterActive(v.scene->printerId))
          messageFrames++;
      }
    }));
    EXPECT_EQ(modes, (std::vector<u8>{SUMMARY_MODE_CHOOSE_FEEDING, SUMMARY_MODE_SHOW_FEEDING}));
    ASSERT_TRUE(liked < 5 && disliked < 5) << "the kit's first creature has a neutral nature";
    EXPECT_EQ(likingSeen, c.liking);
    ASSERT_EQ(gCryTypes.size(), 1u);
    EXPECT_EQ(gCryTypes[0], c.cry);
    EXPECT_EQ(messageFrames, 91u);
    ASSERT_TRUE(sprite) << "the scene showed no creature";
    EXPECT_EQ(hopTops, c.liking == FEED_LIKED ? 3u : 0u);
    EXPECT_EQ(shakeFrames > 0, c.liking == FEED_DISLIKED);
    EXPECT_EQ(SkaskandCase_CountFilledSlots(Saved()), 0u);
    Voskel *v = First();
    // The liked flavour counts 1.1 times, the disliked 0.9 times.
    EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_CONDITION1 + liked, nullptr),
              std::min(255u, before[liked] + (u32)(treat.strengths[liked] * 1.1f)));
    EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_CONDITION1 + disliked, nullptr),
              std::min(255u, before[disliked] + (u32)(treat.strengths[disliked] * 0.9f)));
    EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_CONDITION6, nullptr), std::min(255u, before[5] + 30));
    EXPECT_EQ(Voskel_GetValue(v, VOSKEL_VALUE_FRIENDSHIP, nullptr), std::min(255u, before[6] + 1));
  }
}

// Treats in slots 1, 3, 5 and 7 list as four entries in slot order; the
// two given in one visit (the top rows, slots 7 then 5) leave the case when
// it closes, the rest packed from slot 0 in their order.
TEST_F(TreatCase, TwoTreatsGivenInOneVisitLeaveTheRestPacked) {
  u32 friendship = 0;
  gEnv.prepare = [&](FieldSystem *fs) {
    friendship = Voskel_GetValue(AddCreature(fs), VOSKEL_VALUE_FRIENDSHIP, nullptr);
    SkaskandCase *box = SaveData_GetSkaskandCase(fs->saveData);
    for (u8 slot : {1, 3, 5, 7}) box->slots[slot] = Treat(slot, {1}, 0);
  };
  std::vector<u8> modes;
  Run(Feeder(2, &modes));
  ASSERT_EQ(gEnv.last.count, 4);
  for (u8 i = 0; i < 4; i++) {
    EXPECT_EQ(gEnv.last.entries[i].slot, 1 + 2 * i);
    EXPECT_EQ(gEnv.last.entries[i].index, i);
    EXPECT_EQ((gEnv.last.entries[i].flags & TREAT_ENTRY_REMOVED) != 0, i >= 2) << +i;
  }
  EXPECT_EQ(modes, (std::vector<u8>{SUMMARY_MODE_CHOOSE_FEEDING, SUMMARY_MODE_SHOW_FEEDING, SUMMARY_MODE_CHOOSE_FEEDING,
                                    SUMMARY_MODE_SHOW_FEEDING}));
  SkaskandCase *box = Saved();
  EXPECT_EQ(SkaskandCase_CountFilledSlots(box), 2u);
  EXPECT_EQ(box->slots[0].type, 1);
  EXPECT_EQ(box->slots[1].type, 3);
  EXPECT_EQ(box->slots[2].type, SKASKAND_TYPE_NONE);
  EXPECT_EQ(Voskel_GetValue(First(), VOSKEL_VALUE_FRIENDSHIP, nullptr), friendship + 2);
}

// A creature whose sheen is full refuses in the choosing summary: back to
// the case with the treat kept and no scene.
TEST_F(TreatCase, AFullSheenRefusesTheTreatAndKeepsIt) {
  gEnv.treats = {Treat(1, {10}, 5)};
  gEnv.prepare = [](FieldSystem *fs) {
    const u8 full = 255;
    Voskel_SetValue(AddCreature(fs), VOSKEL_VALUE_CONDITION6, &full);
  };
  std::vector<u8> modes;
  std::vector<u32> summaryStates;
  Run(Feeder(1, &modes, [&](const View &v) {
    if (v.summary && (summaryStates.empty() || summaryStates.back() != v.summaryState))
      summaryStates.push_back(v.summaryState);
  }));
  EXPECT_EQ(modes, std::vector<u8>{SUMMARY_MODE_CHOOSE_FEEDING});
  EXPECT_NE(std::find(summaryStates.begin(), summaryStates.end(), (u32)SUMMARY_STATE_WAIT_KEY), summaryStates.end());
  EXPECT_TRUE(gCryTypes.empty());
  EXPECT_EQ(SkaskandCase_CountFilledSlots(Saved()), 1u);
  EXPECT_EQ(gEnv.last.entries[0].flags & TREAT_ENTRY_REMOVED, 0);
}

// The effect summary eats the treat on A: each contest stat that rose is
// named on its own press, the lowest first, while the chart morphs from the
// old shape to the new stats and the sparkles count the new sheen; a treat
// that raises nothing shows the no-change message at once and still counts.
TEST_F(TreatCase, TheEffectSummaryNamesEachRiseAndMorphsTheChart) {
  struct Case {
    const char *name;
    Skaskand treat;
    u8 stat0;
    std::vector<u8> bitsNamed;  // the stats still to name, press by press
    u8 sparkles;
  } cases[] = {
      // Flavour 0 is liked (x1.1), flavour 1 disliked: stats 0, 2, 4 rise.
      {"three rise", Treat(1, {10, 0, 5, 0, 7}, 30), 10, {0x15, 0x14, 0x10}, 1},
      // A liked flavour scaled past a byte raises to the full 255.
      {"strong liked flavour", Treat(1, {240}, 0), 10, {0x01}, 0},
      // Only stat 0's flavour, and stat 0 is full already.
      {"nothing rises", Treat(1, {10}, 0), 255, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Again(&c == cases);
    const u8 stats[5] = {c.stat0, 20, 30, 40, 50};
    gEnv.treats = {c.treat};
    gEnv.prepare = [&](FieldSystem *fs) {
      Voskel *z = AddCreature(fs);
      for (u32 i = 0; i < 5; i++) Voskel_SetValue(z, VOSKEL_VALUE_CONDITION1 + i, &stats[i]);
    };
    std::vector<u8> named;
    s16 before = 0, firstMorph = 0;
    bool morphing = false, noChange = false;
    u8 finalStep = 0, sparkles = 99;
    s16 finalX[2] = {};
    u32 lastState = 0;
    Run(Feeder(1, nullptr, [&](const View &v) {
      if (!v.summary || v.summary->args->mode != SUMMARY_MODE_SHOW_FEEDING) return;
      VoskelSummaryScreen *s = v.summary;
      if (v.summaryState == SUMMARY_STATE_FEEDING) before = s->chartVertices[0].x;
      if (v.summaryState == SUMMARY_STATE_FEEDING_MESSAGES && !morphing) morphing = true, firstMorph = s->chartVertices[0].x;
      // The bits still to name, as each press takes the lowest away.
      if (v.summaryState == SUMMARY_STATE_FEEDING_MESSAGES && (named.empty() || named.back() != s->subState))
        named.push_back(s->subState);
      if (v.summaryState == SUMMARY_STATE_WAIT_KEY) {
        noChange = noChange || lastState == SUMMARY_STATE_FEEDING;
        finalStep = s->chartStep, sparkles = s->sheenCount;
        finalX[0] = s->chartVertices[0].x, finalX[1] = s->chartVertices[1].x;
      }
      lastState = v.summaryState;
    }));
    Voskel *z = First();
    u32 now[5];
    for (u32 i = 0; i < 5; i++) now[i] = Voskel_GetValue(z, VOSKEL_VALUE_CONDITION1 + i, nullptr);
    EXPECT_EQ(now[0], std::min(255u, stats[0] + (u32)(c.treat.strengths[0] * 1.1f)));
    EXPECT_EQ(now[2], stats[2] + c.treat.strengths[2]);
    EXPECT_EQ(now[1], stats[1]);
    EXPECT_EQ(named, c.bitsNamed);
    EXPECT_EQ(noChange, c.bitsNamed.empty());
    EXPECT_EQ(sparkles, c.sparkles);
    EXPECT_EQ(SkaskandCase_CountFilledSlots(Saved()), 0u);
    EXPECT_EQ(finalStep, 4);
    for (u32 v = 0; v < 2; v++) {
      const auto b = fkit::KitConditionBounds(v);
      EXPECT_EQ(finalX[v], now[v] == 255 ? b[0] : (s16)(b[3] + now[v] * b[6])) << v;
    }
    if (c.bitsNamed.empty()) continue;
    // The first frame of the morph stands between the old shape and the new.
    EXPECT_GT(firstMorph, before);
    EXPECT_LT(firstMorph, finalX[0]);
  }
}

// A nature without a liking eats every flavour unscaled and is neutral to
// every treat; conditions, sheen and friendship stop at 255.
TEST_F(TreatCase, ANatureWithoutLikingEatsUnscaledAndValuesStopAt255) {
  u32 liking = 99;
  gEnv.treats = {Treat(1, {20, 0, 40, 0, 0}, 30)};
  gEnv.prepare = [](FieldSystem *fs) {
    Voskel *z = AddCreature(fs, 25);  // nature 0
    const u8 low = 5, high = 250, full = 255, sheen = 240;
    Voskel_SetValue(z, VOSKEL_VALUE_CONDITION1, &low);
    Voskel_SetValue(z, VOSKEL_VALUE_CONDITION1 + 2, &high);
    Voskel_SetValue(z, VOSKEL_VALUE_CONDITION6, &sheen);
    Voskel_SetValue(z, VOSKEL_VALUE_FRIENDSHIP, &full);
  };
  Run(Feeder(1, nullptr, [&](const View &v) {
    if (v.scene) liking = v.scene->liking;
  }));
  EXPECT_EQ(liking, FEED_NEUTRAL);
  Voskel *z = First();
  EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_CONDITION1, nullptr), 25u);
  EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_CONDITION1 + 2, nullptr), 255u);
  EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_CONDITION6, nullptr), 255u);
  EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_FRIENDSHIP, nullptr), 255u);
}

// A treat of a kind past the names is listed without a name and is never
// fed: the feed row acts as cancel.
TEST_F(TreatCase, ATreatOfAnUnknownKindIsNeverFed) {
  gEnv.treats = {Treat(31, {10}, 5)};
  gEnv.prepare = [](FieldSystem *fs) { AddCreature(fs); };
  std::vector<u8> states;
  Run(Script({PAD_BUTTON_A, PAD_BUTTON_A}, [&](const View &v, u32) { states.push_back(v.box->subState); }));
  EXPECT_EQ(states, (std::vector<u8>{0, 2, 0}));
  EXPECT_TRUE(gCryTypes.empty());
  EXPECT_EQ(SkaskandCase_CountFilledSlots(Saved()), 1u);
}

}  // namespace f_treat_case_test
