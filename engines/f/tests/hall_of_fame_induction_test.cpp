// The hall of fame induction over the field: the clear-game sequence's
// half (a field task on the field application's stack) hands it the
// saved trainer, party and play time through the field's launcher and
// waits for it to end; the player presses A once before the confetti and
// once after. Besides, the movements, the beams and the confetti.
#include <cstring>
#include <filesystem>
#include <string>
#include <set>
#include <vector>

#include "g2d/g2d_proxy.h"
#include "gx/g3.h"
#include "gx/gx_hw.h"
#include "romfix/fmsgfix.h"

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/player.h"
#include "f/string.h"
#include "f/voskel.h"
#include "f/save_data.h"
#include "f/sprite.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "f_frames.h"
#include "field_road.h"
#include "voskel_fixture.h"
#include "f_kit.h"
#include "window_seen.h"

using namespace QZ_NS;

namespace f_hall_of_fame_induction_test {

struct Road {
  bool launched = false, ended = false;
  u32 partyCount = 0;
  std::vector<int> states;
  bool blackAtStart = false, spotlightsDrawn = false, confettiDrawn = false, pressedEarly = false;
  bool textPrinted = false, playerTextPrinted = false;
  u32 framesAfterConfetti = 0;
  u8 wipeEnd[4] = {};
  bool heapGone = false, tasksDone = false;
  s32 count = -1;
  std::vector<s32> slots, order;   // the shown creatures' party slots, the order their pictures came in
  std::vector<int> textSides;      // per creature: 1 the right column, 0 the left
  std::vector<u32> metLines;       // per creature: how it was obtained
  // The sprites as made: which exist, their list priorities; the proxies'
  // picture places each creature's sprite showed while it was animated;
  // whether a shown flag ever disagreed with its sprite.
  std::vector<bool> made;
  std::vector<u32> priorities;
  std::vector<std::set<u32>> pictureAt;
  bool flagsFollow = true;
  std::vector<u16> creaturePalette, playerPalette;
  std::vector<u8> playerPicture;
  std::vector<u16> playerText;
};
Road gRoad;
HallOfFameArgs gArgs;
s32 gPlayerGender = -1;  // the player's gender as chosen, or the save's
s32 gLastSubStep;

// The clear-game sequence's half: the induction over the saved game.
BOOL ClearGameTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    gArgs = HallOfFameArgs{};
    gArgs.trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData);
    gArgs.party = SaveData_GetParty(fs->saveData);
    gArgs.playTime = (PlayTime *)SaveData_GetPlayTime(fs->saveData);
    gRoad.partyCount = Party_GetCurrentCount(gArgs.party);
    if (gPlayerGender >= 0) TrainerInfo_SetGender(gArgs.trainerInfo, (u32)gPlayerGender);
    FieldTask_StartHallOfFame(fs, &gArgs);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.heapGone = HeapExp_FndGetTotalFreeSize(HEAP_HALL_OF_FAME) == 0;
  gRoad.tasksDone = HallOfFame_AreSpotlightTasksDone();
  gRoad.ended = true;
  return TRUE;
}

ApplicationManager *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  return child && child->appTemplate.init == HallOfFameManager_Init && child->state == 2 && child->data ? child
                                                                                                          : nullptr;
}

// Whether the window has ink in tile columns [from, to).
bool DrawnIn(const Window &w, u32 from, u32 to) {
  const u8 *p = (const u8 *)w.pixels;
  if (!p) return false;
  for (u32 ty = 0; ty < w.height; ty++)
    for (u32 tx = from; tx < to && tx < w.width; tx++)
      for (u32 i = 0; i < 32; i++)
        if (p[(ty * w.width + tx) * 32 + i]) return true;
  return false;
}

bool Drawn(const Window &w) { return ftest::WindowDrawn(w); }

u32 Answer() {
  ApplicationManager *m = Running();
  if (!m) return 0;
  HallOfFameAppData *app = (HallOfFameAppData *)m->data;
  const int state = m->subState;
  gLastSubStep = app->subStep;
  if (gRoad.states.empty() || gRoad.states.back() != state) {
    gRoad.states.push_back(state);
    if (state == 0) gRoad.blackAtStart = app->wnd[0] == 0 && app->wnd[2] == 0;
  }
  if (app->spotlightTask) {
    const SpotlightManager *s = (const SpotlightManager *)SysTask_GetParam(app->spotlightTask);
    if (s->listSize > 0) gRoad.spotlightsDrawn = true;
  }
  if (gRoad.made.empty()) {
    for (Sprite *sprite : app->sprites) {
      gRoad.made.push_back(sprite != nullptr);
      gRoad.priorities.push_back(sprite ? Sprite_GetPriority(sprite) : 0);
    }
    gRoad.pictureAt.resize(6);
    const u16 *pltt = (const u16 *)s_HW_OBJ_PLTT;
    gRoad.creaturePalette.assign(pltt, pltt + 16);
    gRoad.playerPalette.assign(pltt + 16 * 6, pltt + 16 * 7);
    gRoad.playerPicture.assign(s_HW_OBJ_VRAM + 38400, s_HW_OBJ_VRAM + 38400 + 3200);
  }
  for (u32 i = 0; i < 7; i++)
    if (app->sprites[i] && (Sprite_GetDrawFlag(app->sprites[i]) != 0) != (app->spriteShown[i] != 0))
      gRoad.flagsFollow = false;
  // While a creature is animated its sprite shows one of its two frames.
  for (s32 i = 0; state == 1 && app->subStep == 3 && i < app->count; i++)
    if (app->spriteShown[i] && app->sprites[i])
      gRoad.pictureAt[i].insert(QVS_G2dGetImageLocation(Sprite_GetImageProxy(app->sprites[i]), G2D_VRAM_TYPE_2DMAIN));
  if (gRoad.count < 0) {
    gRoad.count = app->count;
    gRoad.slots.assign(app->partySlots, app->partySlots + app->count);
    for (s32 i = 0; i < app->count; i++)
      gRoad.metLines.push_back(HallOfFame_GetMetStringIndex(app, Party_GetVoskelBySlotIndex(app->args.party, app->partySlots[i])));
  }
  if (state == 1) {
    for (s32 i = 0; i < app->count; i++)
      if (app->spriteShown[i] && (gRoad.order.empty() || gRoad.order.back() != i)) gRoad.order.push_back(i);
    // The text is whole once both slots are free after it started.
    if (app->subStep == 4 && gRoad.textSides.size() < gRoad.order.size()) {
      gRoad.textPrinted = true;
      const bool right = DrawnIn(app->window, 16, 32) && !DrawnIn(app->window, 0, 14);
      const bool left = DrawnIn(app->window, 0, 17) && !DrawnIn(app->window, 18, 32);
      gRoad.textSides.push_back(right ? 1 : left ? 0 : -1);
    }
  }
  if (state == 2) {
    if (app->subStep == 5 && Drawn(app->window)) gRoad.playerTextPrinted = true;
    if (app->subStep == 5 && gRoad.playerText.empty())
      gRoad.playerText.assign(app->stringA->data, app->stringA->data + app->stringA->size);
    // A press before the confetti is not taken.
    if (app->subStep == 6 && !gRoad.pressedEarly) {
      gRoad.pressedEarly = true;
      return PAD_BUTTON_A;
    }
    if (app->subStep == 8) {
      const HallOfFameConfetti *c = (const HallOfFameConfetti *)SysTask_GetParam(app->confettiTask);
      if (c->listSize > 0) gRoad.confettiDrawn = true;
      if (++gRoad.framesAfterConfetti == 10) return PAD_BUTTON_B;
    }
  }
  if (state == 4) std::memcpy(gRoad.wipeEnd, app->wnd, 4);
  return 0;
}

class HallOfFameInduction : public ftest::FieldScreenTest {

 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    UseKitFile(PathOf(fkit::kHallOfFameArchive).c_str());
    UseKitFile(PathOf(fkit::kHallOfFameAnimArchive).c_str());
    UseKitFile(PathOf(fkit::kHallOfFameSpriteArchive).c_str());
    UseKitFile(PathOf(fkit::kTrainerFrontArchive).c_str());
    gRoad = Road{};
    gPlayerGender = -1;
  }
  void Run() {
    ftest::RunOverTheField(ClearGameTask, nullptr, 3000, gRoad.ended, gRoad.launched, [](u32) { return Answer(); },
                           Press);
  }
};

// The player picture of each gender: class 1's for gender 1, class 0's else.
void ExpectPlayerPicture(u32 trainerClass) {
  ASSERT_EQ(gRoad.playerPalette.size(), 16u);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(gRoad.playerPalette[i], fkit::KitTrainerColour(trainerClass, i)) << i;
  u32 ours = 0;
  for (u8 b : gRoad.playerPicture)
    if (b >= 0x11 * (trainerClass + 1) && b <= 0x11 * (trainerClass + 1) + 2) ours++;
  // All but the picture's first word, cut from elsewhere in the tile order.
  EXPECT_GE(ours, gRoad.playerPicture.size() - 2);
}

TEST_F(HallOfFameInduction, APartyWithoutCreaturesGoesStraightToThePlayerAndTheCeremonyEnds) {
  gPlayerGender = 1;
  Run();
  EXPECT_EQ(gRoad.partyCount, 0u);
  EXPECT_EQ(gRoad.count, 0);
  EXPECT_FALSE(gRoad.textPrinted);
  ASSERT_TRUE(gRoad.launched);
  std::string seen;
  for (int st : gRoad.states) seen += std::to_string(st) + " ";
  ASSERT_TRUE(gRoad.ended) << "the induction did not end; frames " << ftest::gFrames << ", states " << seen << " step " << gLastSubStep;
  // Five states in order, then the frame that ends the application.
  EXPECT_EQ(gRoad.states, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(gRoad.blackAtStart);
  EXPECT_TRUE(gRoad.spotlightsDrawn);
  EXPECT_TRUE(gRoad.playerTextPrinted);
  EXPECT_TRUE(gRoad.pressedEarly);
  EXPECT_TRUE(gRoad.confettiDrawn);
  // The first press was ignored: the ceremony went on until the second.
  EXPECT_EQ(gRoad.framesAfterConfetti, 10u);
  // The wipe closed the opening to the middle line.
  EXPECT_EQ(gRoad.wipeEnd[1], 96);
  EXPECT_EQ(gRoad.wipeEnd[3], 96);
  EXPECT_TRUE(gRoad.heapGone);
  EXPECT_TRUE(gRoad.tasksDone);
  // Only the player's sprite, first in the list, drawn while shown.
  EXPECT_EQ(gRoad.made, (std::vector<bool>{false, false, false, false, false, false, true}));
  EXPECT_EQ(gRoad.priorities[6], 0u);
  EXPECT_TRUE(gRoad.flagsFollow);
  ExpectPlayerPicture(1);
}

// The kit's saved game continued: its two creatures shown in party order
// (the egg between them left out), their texts right, then left.
TEST_F(HallOfFameInduction, TheSavedPartysCreaturesAreShownInOrderWithoutTheEgg) {
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  Run();
  ASSERT_TRUE(gRoad.ended) << "frames " << ftest::gFrames;
  EXPECT_EQ(gRoad.partyCount, fkit::kSavedGameParty);
  EXPECT_EQ(gRoad.count, 2);
  EXPECT_EQ(gRoad.slots, (std::vector<s32>{0, 2}));
  EXPECT_EQ(gRoad.order, (std::vector<s32>{0, 1}));
  EXPECT_EQ(gRoad.textSides, (std::vector<int>{1, 0}));
  // Caught here by the player; from origin game 15 (message 10).
  EXPECT_EQ(gRoad.metLines, (std::vector<u32>{0, 5}));
  // A sprite each, behind the player's; each animated through its two frames.
  EXPECT_EQ(gRoad.made, (std::vector<bool>{true, true, false, false, false, false, true}));
  EXPECT_EQ(gRoad.priorities[0], 1u);
  EXPECT_EQ(gRoad.priorities[1], 2u);
  EXPECT_EQ(gRoad.pictureAt[0], (std::set<u32>{0, 3200}));
  EXPECT_EQ(gRoad.pictureAt[1], (std::set<u32>{6400, 9600}));
  EXPECT_TRUE(gRoad.flagsFollow);
  // The creature's own colours over the shared palette; the player of the save's gender 0.
  ASSERT_EQ(gRoad.creaturePalette.size(), 16u);
  EXPECT_NE(gRoad.creaturePalette[1], 0x1111);
  ExpectPlayerPicture(0);
  // The id past 16 bits shows its low five digits with leading zeros; the
  // hours unpadded, the minutes two digits.
  // Numbers print in the game's own digit codes, 0x121 onwards.
  std::vector<u16> expected = romfix::FCodes("ID KITT ");
  for (char c : std::string("09029 12 05")) expected.push_back(c == ' ' ? romfix::FCodes(" ")[0] : (u16)(0x121 + (c - '0')));
  EXPECT_EQ(gRoad.playerText, expected);
  EXPECT_TRUE(gRoad.playerTextPrinted);
  EXPECT_TRUE(gRoad.confettiDrawn);
  EXPECT_TRUE(gRoad.heapGone);
  EXPECT_TRUE(gRoad.tasksDone);
}

// ---------------------------------------------------------------- parts

TEST(HallOfFameMovement, NFramesGiveNValuesTheLastExactlyTheEnd) {
  struct Case {
    s32 start, end, frames;
    std::vector<s32> values;
  } cases[] = {
      {0, 10, 3, {3, 6, 10}},
      {232, 104, 4, {200, 168, 136, 104}},
      {2, -160, 1, {-160}},
      {88, 0, 12, {81, 74, 67, 60, 53, 46, 39, 32, 25, 18, 11, 0}},
  };
  for (const Case &c : cases) {
    HallOfFameMovement m;
    HallOfFameMovement_Init(&m, c.start, c.end, c.frames);
    std::vector<s32> got;
    for (s32 f = 0; f < c.frames; f++) {
      EXPECT_FALSE(m.done);
      got.push_back(HallOfFameMovement_Run(&m));
    }
    EXPECT_EQ(got, c.values) << c.start << " -> " << c.end;
    EXPECT_TRUE(m.done);
  }
}

// How each creature came to the player, by the fields the line reads.
class HallOfFameMetLine : public ftest::VoskelTest {};

TEST_F(HallOfFameMetLine, TheOriginFatefulOwnerAndPlacesPickTheLine) {
  struct Case {
    u8 origin, fateful;
    u32 otId;
    bool otherName;
    u16 met;
    u8 eggMonth;
    u32 line;
  } cases[] = {
      {1, 1, 9, true, 0, 0, 4},   {3, 0, 7, false, 0, 0, 4},  {4, 0, 7, false, 0, 0, 3},
      {5, 1, 9, false, 0, 0, 3},  {15, 0, 9, true, 0, 0, 5},  {12, 1, 7, false, 0, 0, 6},
      {12, 0, 9, false, 0, 0, 2}, {12, 0, 7, true, 0, 0, 2},  {12, 0, 7, false, 2000, 0, 6},
      {12, 0, 7, false, 1999, 4, 1}, {12, 0, 7, false, 3, 0, 0},
  };
  HallOfFameAppData app{};
  app.stringA = String_Init(HALL_OF_FAME_STRING_CHARS, 0);
  app.stringB = String_Init(HALL_OF_FAME_STRING_CHARS, 0);
  TrainerInfo *trainer = TrainerInfo_New(0);
  TrainerInfo_Init(trainer);
  const u16 name[] = {0x0121, 0x0122, 0xFFFF}, other[] = {0x0123, 0xFFFF};
  TrainerInfo_SetName(trainer, name);
  TrainerInfo_SetID(trainer, 7);
  app.args.trainerInfo = trainer;
  for (const Case &c : cases) {
    Voskel z;
    Voskel_Init(&z);
    u16 owner[8];
    std::memset(owner, 0xFF, sizeof owner);
    std::memcpy(owner, c.otherName ? other : name, c.otherName ? sizeof other : sizeof name);
    Voskel_SetValue(&z, VOSKEL_VALUE_OT_NAME, owner);
    Voskel_SetValue(&z, VOSKEL_VALUE_ORIGIN_GAME, &c.origin);
    Voskel_SetValue(&z, VOSKEL_VALUE_FATEFUL_ENCOUNTER, &c.fateful);
    Voskel_SetValue(&z, VOSKEL_VALUE_OT_ID, &c.otId);
    Voskel_SetValue(&z, VOSKEL_VALUE_MET_LOCATION, &c.met);
    Voskel_SetValue(&z, VOSKEL_VALUE_EGG_MONTH, &c.eggMonth);
    EXPECT_EQ(HallOfFame_GetMetStringIndex(&app, &z), c.line)
        << "origin " << (u32)c.origin << " id " << c.otId << " met " << c.met;
  }
  Heap_Free(trainer);
  String_Free(app.stringA);
  String_Free(app.stringB);
}

// The engine started as the game starts it, heap 63 made as the induction makes it.
class HallOfFame3D : public ftest::FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    VantorStartUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_HALL_OF_FAME, HALL_OF_FAME_HEAP_SIZE));
  }
  void TearDown() override {
    Heap_Destroy(HEAP_HALL_OF_FAME);
    FieldScreenTest::TearDown();
  }
};

TEST_F(HallOfFame3D, ANinthBeamIsRefusedAndTheBeamsEndThemselvesOnceSwitchedOff) {
  HallOfFameAppData app{};
  SysTask *task = HallOfFame_InitSpotlightsTask(&app);
  ASSERT_NE(task, nullptr);
  for (s32 i = 0; i < 8; i++) EXPECT_TRUE(HallOfFame_AddSpotlight(task, (FX_fx16)(100 * i), 20 + 10 * i)) << i;
  EXPECT_FALSE(HallOfFame_AddSpotlight(task, 0, 90));
  EXPECT_EQ(((SpotlightManager *)SysTask_GetParam(task))->beamCount, 8u);
  HallOfFame_FreeSpotlightTasks(task);
  EXPECT_FALSE(HallOfFame_AreSpotlightTasksDone());
  SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
  EXPECT_TRUE(HallOfFame_AreSpotlightTasksDone());
}

// A busy geometry engine keeps the last picture: the confetti's list waits
// for the next free vertical blank.
TEST_F(HallOfFame3D, TheRenderStepSkipsAFrameWhileTheGeometryEngineIsBusy) {
  HallOfFameAppData app{};
  app.confettiTask = HallOfFame_InitConfettiTask(&app);
  ASSERT_NE(app.confettiTask, nullptr);
  HallOfFameConfetti *c = (HallOfFameConfetti *)SysTask_GetParam(app.confettiTask);
  c->listReady = TRUE;
  const u32 status = GXi_Reg32(G3_REG_GXSTAT);
  GXi_Reg32(G3_REG_GXSTAT) = status | 0x08000000u;
  HallOfFame_RenderTask(nullptr, &app);
  EXPECT_TRUE(c->listReady);
  GXi_Reg32(G3_REG_GXSTAT) = status & ~0x08000000u;
  HallOfFame_RenderTask(nullptr, &app);
  EXPECT_FALSE(c->listReady);
  GXi_Reg32(G3_REG_GXSTAT) = status;
  HallOfFame_FreeConfettiTask(app.confettiTask);
}

TEST_F(HallOfFame3D, TheConfettiFallsTheSameWayWhateverTheGeneratorAndLeavesItWhereItWas) {
  HallOfFameAppData app{};
  std::vector<ConfettiPiece> first;
  for (u32 seed : {1u, 0xDEADBEEFu}) {
    LCRNG_SetSeed(seed);
    const u16 taken = LCRNG_Next();
    LCRNG_SetSeed(seed);
    SysTask *task = HallOfFame_InitConfettiTask(&app);
    ASSERT_NE(task, nullptr);
    // The generator goes on from the value the confetti took.
    EXPECT_EQ(LCRNG_GetSeed(), taken);
    const HallOfFameConfetti *c = (const HallOfFameConfetti *)SysTask_GetParam(task);
    if (first.empty()) {
      first.assign(c->pieces, c->pieces + HALL_OF_FAME_CONFETTI);
    } else {
      for (u32 i = 0; i < HALL_OF_FAME_CONFETTI; i++) {
        EXPECT_EQ(c->pieces[i].x, first[i].x) << i;
        EXPECT_EQ(c->pieces[i].y, first[i].y) << i;
        EXPECT_EQ(std::memcmp(c->pieces[i].speeds, first[i].speeds, sizeof first[i].speeds), 0) << i;
      }
    }
    for (const ConfettiPiece &p : c->pieces)
      for (u16 s : p.speeds) EXPECT_TRUE(s >= 512 && s <= 1023);
    EXPECT_FALSE(c->active);
    HallOfFame_FreeConfettiTask(task);
  }
}

}  // namespace f_hall_of_fame_induction_test
