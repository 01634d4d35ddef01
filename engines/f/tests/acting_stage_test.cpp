// The acting stage's upper screen and its display tasks: hearts by points,
// voltage points flown in by their stars, the judges' hops and shakes, the
// cheer's flicker and glow, the plates' flashes, the messages by template
// kind, and the tasks the leader's commands start on a machine.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "f/acting_competition.h"
#include "f/bg_config.h"
#include "f/contest.h"
#include "f/contest_stage.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/sound_system.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/window.h"
#include "fkit.h"
#include "gx/gx_vram.h"
#include "link_fakes.h"
#include "qvssnd/qvssnd_testing.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}

namespace f_acting_stage_test {

using f_storage_box_test::gEffects;

class ActingStageTest : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    for (const char *f : {"a/0/4/5", "a/0/4/6", "a/0/1/4", "a/0/3/5", "data/sprite/default_anim.bin"}) UseKitFile(f);
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    SoundSystem_Init(&cry_, &options_);
    Fonts_Init();
    for (u32 font : {0u, 1u}) Font_InitManager(font, 0);  // the system heap
    ASSERT_TRUE(Heap_Create(0, ACTING_HEAP, 0x30000));
    free_ = HeapExp_FndGetTotalFreeSize(ACTING_HEAP);
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    afterBlank_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, afterBlank_.data());
    printTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_PRINT_TASKS), 0);
    gSystem.printTaskMgr = SysTaskManager_Init(SYSTEM_PRINT_TASKS, printTasks_.data());
    gEffects.clear();
    contest_ = std::make_unique<Contest>();
    app_ = std::make_unique<ActingCompetition>();
    ActingCompetition *app = app_.get();
    app->contest = contest_.get();
    contest_->stageWork = app;
    contest_->stageKind = CONTEST_STAGE_ACTING;
    contest_->playerCount = 1;
    contest_->options = &options_;
    for (u8 c = 0; c < 4; c++) {
      Make(&contest_->voskel[c], fkit::kSpeciesMixed, 10);
      app->progress.order[c] = c;
    }
    ActingStage_InitCommands(app);
    ftest::gLinkComm = &comm_;
    ActingGraphics &g = app->graphics;
    g.palettes = PaletteData_New(ACTING_HEAP);
    for (u32 slot = PLTTBUF_MAIN_BG; slot <= PLTTBUF_SUB_OBJ; slot++)
      PaletteData_AllocBuffer(g.palettes, slot, 0x200, ACTING_HEAP);
    g.bgConfig = BgConfig_New(ACTING_HEAP);
    VramTransfer_New(16, ACTING_HEAP);
    ActingCompetition_SetUpBgLayers(g.bgConfig);
    g.spriteSystem = SpriteSystem_Alloc(ACTING_HEAP);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{16, 0x10000, 0x10000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(g.spriteSystem, &oam, &chars, 16));
    g.spriteManager = SpriteManager_New(g.spriteSystem);
    ASSERT_TRUE(SpriteSystem_InitSprites(g.spriteSystem, g.spriteManager, 64));
    const SpriteResourceCapacities caps{{16, 8, 16, 16, 0, 0}};
    ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(g.spriteSystem, g.spriteManager, &caps));
    SpriteSystem_LoadPaletteBuffer(g.palettes, PLTTBUF_MAIN_OBJ, g.spriteSystem, g.spriteManager,
                                   CONTEST_GRAPHICS_ARCHIVE, 0, FALSE, 6, G2D_VRAM_TYPE_2DMAIN, 33001);
    ActingStage &st = app->stage;
    st.loaders[0] = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 204, ACTING_HEAP);
    st.loaders[1] = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 205, ACTING_HEAP);
    st.loaders[3] = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 211, ACTING_HEAP);
    st.strTemplate = StringTemplate_Default(ACTING_HEAP);
    st.string = String_Init(480, ACTING_HEAP);
    st.printerId = ACTING_NO_PRINTER;
    st.window = Window_New(ACTING_HEAP, 1);
    Window_Add(g.bgConfig, st.window, ACTING_LAYER_PANEL_BACK, 11, 19, 20, 4, 13, 768);
    ActingStage_CreateJudges(app);
    ActingStage_LoadReactionIconResources(app);
    ActingStage_CreateReactionIcon(app);
    ActingStage_LoadHeartResources(app);
    ActingStage_LoadVoltageResources(app);
    ActingStage_LoadOrderIconResources(app);
    st.creatureSprites = VoskelSpriteManager_New(ACTING_HEAP);
    ActingStage_CreateCreatureSprites(app);
  }
  void TearDown() override {
    ActingCompetition *app = app_.get();
    ActingGraphics &g = app->graphics;
    ActingStage &st = app->stage;
    ActingStage_ClearAllHearts(app);
    ActingStage_ClearAllVoltage(app);
    ActingStage_ClearOrderIcons(app);
    Frames(60);  // the effects still running end
    ActingStage_FreeCreatureSprites(app);
    VoskelSpriteManager_Free(st.creatureSprites);
    ActingStage_FreeJudges(app);
    ActingStage_FreeReactionIcon(app);
    Window_Remove(st.window);
    Windows_Delete(st.window, 1);
    String_Free(st.string);
    StringTemplate_Free(st.strTemplate);
    for (MessageLoader *l : st.loaders)
      if (l) MessageLoader_Free(l);
    for (u32 l = 1; l <= 3; l++) Bg_FreeTilemapBuffer(g.bgConfig, (u8)l);
    ActingSubScreen_FreeBgLayers(g.bgConfig);
    SpriteSystem_FreeResourcesAndManager(g.spriteSystem, g.spriteManager);
    SpriteSystem_Free(g.spriteSystem);
    VramTransfer_Free();
    for (u32 slot = PLTTBUF_MAIN_BG; slot <= PLTTBUF_SUB_OBJ; slot++) PaletteData_FreeBuffer(g.palettes, slot);
    PaletteData_Free(g.palettes);
    Heap_Free(g.bgConfig);
    Text_ResetAllPrinters();
    ftest::gLinkComm = nullptr;
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(ACTING_HEAP), free_) << "every record freed";
    Heap_Destroy(ACTING_HEAP);
    gSystem.mainTaskMgr = gSystem.printTaskMgr = gSystem.postVBlankTaskMgr = nullptr;
    for (u32 font : {0u, 1u}) Font_Free(font);
    qvssndtest::UseDriver();
    VoskelTest::TearDown();
  }
  ActingCompetition *App() { return app_.get(); }
  ActingStage &Stage() { return app_->stage; }
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) {
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      SysTaskManager_ExecuteTasks(gSystem.printTaskMgr);
      SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
    }
  }
  // Frames until `done` or the limit; the frames it took.
  template <typename F> u32 Until(F done, u32 limit = 2000) {
    u32 n = 0;
    while (!done() && n < limit) Frames(1), n++;
    return n;
  }
  std::vector<s32> HeartLevels(u32 c) {
    std::vector<s32> out;
    for (ManagedSprite *s : Stage().hearts[c]) out.push_back(s ? (s32)ManagedSprite_GetActiveAnim(s) : -1);
    return out;
  }
  u32 Points(u32 j) {
    u32 n = 0;
    for (ManagedSprite *s : Stage().voltage[j]) n += s != nullptr;
    return n;
  }
  // One frame of the application's loop: the link's send and receive,
  // then the tasks.
  void Step() {
    ContestLink_Flush(&app_->link);
    ContestLink_Dispatch(&app_->link, app_.get());
    Frames(1);
  }
  // The leader's command with `block`, looped back and shown on this
  // machine; the frames until its answer is in, calling `each` every frame.
  template <typename F> u32 Command(u32 command, ActingPerformance *block, F each) {
    EXPECT_TRUE(ContestLink_Send(&app_->link, app_.get(), command, block));
    u32 f = 0;
    do {
      Step(), f++;
      each();
    } while (!ContestLink_AllResponded(&app_->link, 1, 0, 0) && f < 3000);
    EXPECT_LT(f, 3000u) << "command " << command << " answered";
    return f;
  }
  u32 Command(u32 command, ActingPerformance *block) {
    return Command(command, block, [] {});
  }
  u32 Count(u16 effect) { return (u32)std::count(gEffects.begin(), gEffects.end(), effect); }
  u16 Faded(u32 index) { return PaletteData_GetFadedBuffer(app_->graphics.palettes, PLTTBUF_MAIN_BG)[index]; }
  std::vector<u16> Printed() {
    const u16 *c = String_GetData(Stage().string);
    return std::vector<u16>(c, c + String_Length(Stage().string));
  }
  // The text's codes, '#' the summary's value 4 as a digit.
  static std::vector<u16> Codes(const std::string &s) {
    std::vector<u16> c = romfix::FCodes(s.c_str());
    for (u16 &code : c)
      if (code == '#') code = (u16)(fkit::kDigitCode0 + 4);
    return c;
  }
  // Whether the printed text begins with `text`.
  bool Begins(const std::string &text) {
    const std::vector<u16> got = Printed(), want = Codes(text);
    return got.size() >= want.size() && std::equal(want.begin(), want.end(), got.begin());
  }
  std::unique_ptr<Contest> contest_;
  std::unique_ptr<ActingCompetition> app_;
  std::vector<u8> tasks_, printTasks_, afterBlank_;
  ftest::LinkComm comm_;
  u32 free_ = 0;
  TislouthCry cry_ = {};
  Options options_ = 0;
};

// Six slots hold up to 24 hearts in four levels: n hearts fill slots n mod
// 6 at level n div 6; fewer points remove only the slots past n, and a
// slot never goes down a level. Each heart pops in and then shows
// normally.
TEST_F(ActingStageTest, HeartsFillSixSlotsInFourLevels) {
  ActingCompetition *app = App();
  ActingStage_ShowHearts(app, 1, 2, 25);
  EXPECT_EQ(HeartLevels(1), (std::vector<s32>{0, 0, -1, -1, -1, -1})) << "25 points: two hearts";
  ActingStage_ShowHearts(app, 1, 2, 70);
  EXPECT_EQ(HeartLevels(1), (std::vector<s32>{1, 0, 0, 0, 0, 0})) << "seven hearts";
  s16 x, y;
  ManagedSprite_GetPositionXY(Stage().hearts[1][3], &x, &y);
  EXPECT_EQ(x, fkit::KitActingHeartX(2) + 24);
  EXPECT_EQ(y, fkit::KitActingHeartY(2));
  ActingStage_ShowHearts(app, 1, 2, 50);
  EXPECT_EQ(HeartLevels(1), (std::vector<s32>{1, 0, 0, 0, 0, -1})) << "slot 5 goes, slot 0 stays at level 1";
  ActingStage_ShowHearts(app, 1, 2, 150);
  ActingStage_ShowHearts(app, 1, 2, 100);
  EXPECT_EQ(HeartLevels(1), (std::vector<s32>{2, 2, 2, 1, 1, 1})) << "from 15 to 10 hearts nothing changes";
  EXPECT_EQ(Count(1761), 5u);
  Frames(40);
  for (ManagedSprite *s : Stage().hearts[1]) EXPECT_TRUE(ManagedSprite_GetDrawFlag(s)) << "every pop is over";
  ActingStage_ShowHearts(app, 1, 2, -30);
  EXPECT_EQ(HeartLevels(1), std::vector<s32>(6, -1));
}

// A new voltage point's star flies its first leg in 11 frames (a tenth of
// 32 pixels truncated needs an eleventh step), pauses 4, flies to the
// point's place by sixths of what is left, pauses 3; only then is the
// point drawn. A lower
// voltage removes the points above it at once.
TEST_F(ActingStageTest, VoltagePointsAreFlownInAndRemovedAbove) {
  ActingCompetition *app = App();
  ActingStage_ShowVoltage(app, 2, 20);
  EXPECT_EQ(Points(2), 2u);
  EXPECT_FALSE(ActingStage_IsVoltageSettled(app, 2));
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(Stage().voltage[2][0])) << "hidden while its star flies";
  // The first leg ends past its target, so the second's sixths fall short
  // by a step.
  const u32 frames = Until([&] { return (bool)ActingStage_IsVoltageSettled(app, 2); });
  EXPECT_EQ(frames, 11u + 4 + 7 + 3);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(Stage().voltage[2][0]));
  EXPECT_EQ(Count(1760), 2u);
  s16 x, y;
  ManagedSprite_GetPositionXY(Stage().voltage[2][1], &x, &y);
  EXPECT_EQ(x, fkit::KitActingVoltageX(2) + 5);
  EXPECT_EQ(y, fkit::kKitActingVoltageY);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(Stage().voltage[2][1]));
  ActingStage_ShowVoltage(app, 2, 50);
  EXPECT_EQ(Points(2), 5u);
  ActingStage_ShowVoltage(app, 2, 10);
  EXPECT_EQ(Points(2), 1u) << "the points above go at once, their stars land on nothing";
  Until([&] { return (bool)ActingStage_IsVoltageSettled(app, 2); });
  Frames(30);
  EXPECT_EQ(Points(2), 1u);
  EXPECT_EQ(Points(0) + Points(1), 0u);
}

// A shake moves the judge 2 pixels each way for four frames, puts it back
// and holds 16; a hop of kind 3 rises at 4 pixels a frame and lands back
// where it started; kind 0 hops twice.
TEST_F(ActingStageTest, JudgesShakeOrHopAndLandWhereTheyStarted) {
  ActingCompetition *app = App();
  const struct {
    u32 kind, frames;
  } cases[] = {{1, 21}, {3, 17}, {0, 18}, {6, 5}};
  for (const auto &c : cases) {
    ManagedSprite *judge = Stage().judges[1];
    s16 x0, y0, x, y;
    ManagedSprite_GetPositionXY(judge, &x0, &y0);
    u8 done = 7;
    ActingStage_StartJudgeMotion(app, 1, c.kind, &done);
    EXPECT_EQ(done, 0);
    Frames(1);
    ManagedSprite_GetPositionXY(judge, &x, &y);
    if (c.kind == 1) {
      EXPECT_EQ(x, x0 - 2);
    } else {
      EXPECT_LT(y, y0) << c.kind;
    }
    const u32 frames = 1 + Until([&] { return done != 0; });
    EXPECT_EQ(frames, c.frames) << "kind " << c.kind;
    ManagedSprite_GetPositionXY(judge, &x, &y);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
  }
}

// The cheer flickers the lit and the normal stage for 24 frames, ending on
// the normal one; with the flash on, level 50 brightens the stage's first
// colours by 16 and fades back, level 0 leaves them. The volume comes from
// the band of a total, the last band past either end.
TEST_F(ActingStageTest, TheCheerFlickersTheStageAndGlowsByItsLevel) {
  ActingCompetition *app = App();
  const u16 before = Faded(1);
  const auto stageEntry = [&] { return ((const u16 *)Bg_GetTilemapBuffer(app->graphics.bgConfig, 3))[0]; };
  u8 done = 0;
  ActingStage_StartCheer(app, 50, 2, 70, TRUE, &done);
  Frames(2);
  EXPECT_EQ(Count(1765), 0u) << "the delay";
  std::vector<u16> entries;
  u32 brightest = 0;
  for (u32 f = 0; f < 24; f++) {
    Frames(1);
    entries.push_back(stageEntry());
    brightest = std::max(brightest, (u32)(Faded(1) != before));
  }
  EXPECT_EQ(Count(1765), 1u);
  EXPECT_EQ(entries[0], fkit::kKitActingStageEntry + 1) << "lit first";
  EXPECT_EQ(entries[4], fkit::kKitActingStageEntry);
  EXPECT_EQ(entries[8], fkit::kKitActingStageEntry + 1);
  EXPECT_EQ(entries[23], fkit::kKitActingStageEntry) << "the normal stage at the end";
  EXPECT_TRUE(brightest);
  EXPECT_EQ(Faded(3), PaletteData_GetUnfadedBuffer(app->graphics.palettes, PLTTBUF_MAIN_BG)[3]) << "colours 1-2 only";
  Until([&] { return done != 0; });
  EXPECT_EQ(Faded(1), before) << "faded back";
  done = 0;
  ActingStage_StartCheer(app, 0, 0, 70, TRUE, &done);
  bool changed = false;
  while (!done) Frames(1), changed = changed || Faded(1) != before;
  EXPECT_FALSE(changed) << "level 0 doesn't glow";
  const struct {
    s32 total, volume;
  } volumes[] = {{0, 0}, {49, 0}, {50, 40}, {149, 80}, {150, 127}, {200, 127}, {-50, 127}, {-49, 0}};
  for (const auto &v : volumes) EXPECT_EQ(ActingStage_GetCheerVolume(v.total), v.volume) << v.total;
}

// Hearts into the plates: each arriving heart is hidden and lights its
// plate, which fades from white over five frames; a contestant without
// hearts sends none and his plate never lights.
TEST_F(ActingStageTest, HeartsSpiralIntoThePlatesAndLightThem) {
  ActingCompetition *app = App();
  ActingStage_ShowHearts(app, 0, 0, 30);
  Frames(40);
  ActingPlateFlash *lit = ActingStage_NewPlateFlash(app, 0), *dark = ActingStage_NewPlateFlash(app, 1);
  u8 pending[2] = {};
  ActingStage_StartHeartsToPlate(app, 0, 0, &pending[0], lit);
  ActingStage_StartHeartsToPlate(app, 1, 1, &pending[1], dark);
  EXPECT_EQ(pending[0], 3);
  EXPECT_EQ(pending[1], 0);
  const u32 plate = fkit::kKitActingPlateRows[0] * 16 + 1;
  bool flashed = false;
  const u32 frames = Until([&] {
    flashed = flashed || (ActingStage_IsPlateFlashing(lit) && Faded(plate) != Faded(plate + 16 * 4));
    return !pending[0] && !ActingStage_IsPlateFlashing(lit);
  });
  EXPECT_LT(frames, 200u);
  EXPECT_TRUE(flashed);
  EXPECT_FALSE(ActingStage_IsPlateFlashing(dark));
  for (u32 slot = 0; slot < 3; slot++) {
    ManagedSprite *s = Stage().hearts[0][slot];
    ASSERT_NE(s, nullptr) << "arrived hearts are hidden, not deleted";
    EXPECT_FALSE(ManagedSprite_GetDrawFlag(s));
  }
  EXPECT_EQ(Count(1505), 3u);
  ActingStage_FreePlateFlash(lit);
  ActingStage_FreePlateFlash(dark);
}

// Each template kind fills its slots: nicknames of the summary's two
// contestants, the move's name, the value as a digit, the judge's name;
// kind 28 the reaction's judge and its listed contestants.
TEST_F(ActingStageTest, MessagesTakeTheirNamesAndNumbersByTemplateKind) {
  ActingCompetition *app = App();
  for (u32 c = 0; c < 4; c++) {
    u16 name[VOSKEL_NICKNAME_CODES] = {'N', (u16)('A' + c), 0xFFFF};
    Voskel_SetValue(&contest_->voskel[c], VOSKEL_VALUE_NICKNAME, name);
  }
  const ActingSummary summary = {2, 3, 5, 4, 1};
  const u8 extra[5] = {2, 1, 3, 4, 0};
  const struct {
    u32 row;
    const char *text;
  } cases[] = {{2, "AM2:NC"}, {3, "AM3:ND"}, {5, "AM5:#"}, {7, "AM7:NC ND"}, {14, "AM14:ND NC"},
               {19, "AM19:# NC"}, {27, "AM27:NC JD? MOVE5"}, {10, "AM10:JD? NB ND"}};
  for (const auto &c : cases) {
    ActingStage_PrintMessage(app, c.row, &summary, c.row == 10 ? extra : nullptr);
    // Judge names read "JD<n>", n the contest's judge record's name.
    std::string want = c.text;
    for (size_t q; (q = want.find("JD?")) != std::string::npos;)
      want.replace(q, 3, "JD" + std::to_string(contest_->judgeBlock[(c.row == 10 ? 2 : 1) * CONTEST_JUDGE_RECORD_SIZE]));
    EXPECT_TRUE(Begins(want)) << c.row << ": " << want << " " << testing::PrintToString(Printed()) << " "
                              << testing::PrintToString(Codes(want));
  }
  // Every fifth row prints at once; the others at the player's speed, or
  // at 1 in a link contest.
  ActingStage_PrintMessage(app, 5, &summary, nullptr);
  EXPECT_FALSE(ActingStage_IsMessagePrinting(app));
  EXPECT_EQ(Stage().printerId, ACTING_NO_PRINTER);
  // Seven printers still running: the new message stops the last one.
  ActingStage_PrintMessage(app, 7, &summary, nullptr);
  EXPECT_TRUE(ActingStage_IsMessagePrinting(app)) << (int)Stage().printerId;
  const u32 own = Until([&] { return !ActingStage_IsMessagePrinting(app); });
  EXPECT_LT(own, 500u);
  contest_->isLink = 1;
  ActingStage_PrintMessage(app, 7, &summary, nullptr);
  const u32 linked = Until([&] { return !ActingStage_IsMessagePrinting(app); });
  EXPECT_LT(linked, own) << "a link contest prints at 1 for every player";
  contest_->isLink = 0;
  ActingStage_PrintMessage(app, 47, &summary, nullptr);
  EXPECT_TRUE(Begins("AM7:")) << "a row past the table prints nothing";
  ActingStage_PrintEffectMessage(app, 3, 2, &summary);
  EXPECT_TRUE(Begins("EF3.2:"));
  const struct {
    s32 points;
    u32 row;
  } comments[] = {{-5, 31}, {0, 31}, {1, 32}, {20, 32}, {21, 33}, {50, 33}, {90, 34}, {91, 35}};
  for (const auto &c : comments) {
    ActingSummary out = {};
    EXPECT_EQ(ActingStage_GetScoreCommentRow(2, c.points, &out), c.row) << c.points;
    EXPECT_EQ(out.subject, 2);
  }
}

// The scoring steps' hearts count up by ten every fourth frame to the
// points after the step (0 to 25: one, two, three hearts); points that
// fell draw none.
TEST_F(ActingStageTest, HeartsCountUpToThePointsAfterTheStep) {
  ActingPerformance block = {};
  block.actor = 2, block.position = 1;
  block.result.contestants[2].points = 25;
  std::vector<u32> shown;
  u32 last = 0;
  Command(ACTING_CMD_ADD_HEARTS, &block, [&] {
    u32 n = 0;
    for (ManagedSprite *h : Stage().hearts[2]) n += h != nullptr;
    if (n != last) shown.push_back(n), last = n;
  });
  EXPECT_EQ(shown, (std::vector<u32>{1, 2, 3}));
  s16 x, y;
  ManagedSprite_GetPositionXY(Stage().hearts[2][0], &x, &y);
  EXPECT_EQ(y, fkit::KitActingHeartY(1)) << "in the row of the actor's position";
  ActingStage_ClearAllHearts(App());
  block.result.contestants[2].stepStartPoints = 40, block.result.contestants[2].points = 20;
  Command(ACTING_CMD_CARRY_RESULT, &block);
  for (ManagedSprite *h : Stage().hearts[2]) EXPECT_EQ(h, nullptr);
}

// A judge's voltage from 30 to 50: the judge hops with reaction 3, two
// points fly in one after the other, then twinkle, fly into the actor's
// plate, and the judge's voltage is cleared; the answer waits for the
// cheer.
TEST_F(ActingStageTest, AVoltageOfFiftyFliesIntoThePlateAndClears) {
  ActingStage_ShowVoltage(App(), 1, 30);
  Until([&] { return (bool)ActingStage_IsVoltageSettled(App(), 1); });
  gEffects.clear();
  ActingPerformance block = {};
  block.actor = 3, block.position = 2;
  ActingContestantResult &e = block.result.contestants[3];
  e.judge = 1, e.stepStartPoints = 10, e.points = 60;
  block.result.stepStartVoltage[1] = 30, block.result.voltage[1] = 50;
  block.messageRow = 25, block.secondMessageRow = 26;
  u32 most = 0;
  bool reacted = false;
  Command(ACTING_CMD_JUDGE_VOLTAGE, &block, [&] {
    most = std::max(most, Points(1));
    ManagedSprite *icon = Stage().reactionIcon;
    reacted = reacted || (ManagedSprite_GetDrawFlag(icon) && ManagedSprite_GetActiveAnim(icon) == 3);
  });
  EXPECT_TRUE(reacted);
  EXPECT_EQ(most, 5u);
  EXPECT_EQ(Points(1), 0u) << "cleared after the flight into the plate";
  EXPECT_EQ(Count(1760), 2u) << "two points landed";
  EXPECT_EQ(Count(2041), 5u) << "all five lifted into the plate";
  EXPECT_EQ(Count(1765), 1u) << "the cheer";
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(Stage().reactionIcon));
  u32 hearts = 0;
  for (ManagedSprite *h : Stage().hearts[3]) hearts += h != nullptr;
  EXPECT_EQ(hearts, 6u);
}

// The effect's voltage drop lowers every judge still above his voltage
// after the step by a point a step (a judge that keeps his is never
// redrawn); then rows whose order claim changed get their icon.
TEST_F(ActingStageTest, AnEffectLowersTheJudgesAndMarksChangedOrders) {
  ActingCompetition *app = App();
  for (u32 j = 0; j < 3; j++) ActingStage_ShowVoltage(app, j, 40);
  Until([&] { return ActingStage_IsVoltageSettled(app, 0) && ActingStage_IsVoltageSettled(app, 2); });
  ManagedSprite *kept = Stage().voltage[1][0];
  gEffects.clear();
  ActingPerformance block = {};
  block.actor = 0;
  ActingResult &r = block.result;
  r.contestants[0].flags = ACTING_FLAG_LOWERED_VOLTAGE;
  for (u32 j = 0; j < 3; j++) r.stepStartVoltage[j] = 40;
  r.voltage[0] = 20, r.voltage[1] = 40, r.voltage[2] = 30;
  r.contestants[2].flags = 1 << ACTING_CLAIM_KIND_SHIFT | 2 << ACTING_CLAIM_RANK_SHIFT;  // claim new this step
  app->progress.order[0] = 1, app->progress.order[1] = 2, app->progress.order[2] = 0, app->progress.order[3] = 3;
  Command(ACTING_CMD_EFFECT_RESULT, &block);
  EXPECT_EQ(Points(0), 2u);
  EXPECT_EQ(Points(1), 4u);
  EXPECT_EQ(Stage().voltage[1][0], kept) << "never redrawn";
  EXPECT_EQ(Points(2), 3u);
  EXPECT_EQ(Count(1759), 3u) << "judges 0 and 2 in the first step, judge 0 in the second";
  EXPECT_EQ(Count(1762), 1u);
  ASSERT_NE(Stage().orderIcons[1], nullptr) << "contestant 2 at position 1";
  EXPECT_EQ(ManagedSprite_GetActiveAnim(Stage().orderIcons[1]), 2u);
  for (u32 row : {0u, 2u, 3u}) EXPECT_EQ(Stage().orderIcons[row], nullptr);
}

// The held message: with no pause the answer follows the text, with the
// hold flag set it never pauses, else it holds its frames; row 0 answers
// at once. The score comment is on the own contestant's points.
TEST_F(ActingStageTest, MessagesHoldTheirFramesAndTheCommentIsOnTheOwnHearts) {
  ActingPerformance block = {};
  const u32 bare = Command(ACTING_CMD_MESSAGE, &block);
  block.messageRow = 5;  // printed at once
  const u32 unheld = Command(ACTING_CMD_MESSAGE, &block);
  block.holdFrames = 20;
  const u32 held = Command(ACTING_CMD_MESSAGE, &block);
  block.holdFlag = 1;
  const u32 flagged = Command(ACTING_CMD_MESSAGE, &block);
  EXPECT_EQ(unheld, bare + 1) << "a frame to see the text is out";
  EXPECT_EQ(flagged, unheld);
  EXPECT_EQ(held, unheld + 20);
  contest_->playerId = 1;
  block.actor = 3;
  block.result.contestants[1].points = 50;
  block.result.contestants[3].points = 0;
  Command(ACTING_CMD_SCORE_COMMENT, &block);
  EXPECT_TRUE(Begins("AM33:")) << "on contestant 1's 50 points, not the actor's";
}

// The move animations' options by move: some play twice (467 the second
// time with its condition word complemented), some play another move's.
TEST_F(ActingStageTest, MovesChooseTheirAnimationsAndPlays) {
  Voskel *creatures[4];
  for (u32 c = 0; c < 4; c++) creatures[c] = &contest_->voskel[c];
  const struct {
    u32 move, animated, extra, condition, value1, value2;
  } cases[] = {{13, 13, 1, 0, 0, 0},   {76, 76, 1, 0, 0, 0},     {130, 130, 1, 0, 0, 0},
               {143, 143, 1, 0, 0, 0}, {467, 467, 1, 0x200400C0, 0, 0}, {119, 1, 0, 0, 0, 0},
               {267, 161, 0, 0, 0, 0}, {280, 280, 0, 0, 1, 0},   {216, 216, 0, 0, 0, 255},
               {218, 218, 0, 0, 0, 0}, {401, 401, 0, 0, 0, 0}};
  for (const auto &c : cases) {
    ActingMoveAnimOptions o;
    ActingStage_GetMoveAnimationOptions(creatures, 1, c.move, &o);
    EXPECT_EQ(o.move, c.animated) << c.move;
    EXPECT_EQ(o.extraPlays, c.extra) << c.move;
    EXPECT_EQ(o.condition, c.condition) << c.move;
    EXPECT_EQ(o.scriptValue1, c.value1) << c.move;
    EXPECT_EQ(o.scriptValue2, c.value2) << c.move;
  }
}

// A creature enters after 11 frames from (256, 172) and slides to the
// stage's centre in 7 frames, the own player hearing it; it leaves the
// same way and is hidden off the stage. After a move that changes its
// looks it is rebuilt as it leaves.
TEST_F(ActingStageTest, CreaturesWalkOnAndOffTheStage) {
  ActingPerformance block = {};
  for (u32 actor : {0u, 2u}) {
    gEffects.clear();
    block.actor = (u8)actor;
    VoskelSprite *s = Stage().creatures[actor];
    ASSERT_NE(s, nullptr);
    const s32 offset = Voskel_SpriteYOffset(&contest_->voskel[actor], VOSKEL_SPRITE_FACE_FRONT);
    std::vector<std::pair<s32, s32>> path;
    u32 hiddenFrames = 0;
    Command(ACTING_CMD_ENTER, &block, [&] {
      if (VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE)) return hiddenFrames++, void();
      const std::pair<s32, s32> at = {VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X),
                                      VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - offset};
      if (path.empty() || path.back() != at) path.push_back(at);
    });
    EXPECT_EQ(hiddenFrames, 10u) << "the eleventh frame shows it";
    ASSERT_EQ(path.size(), 8u);
    EXPECT_EQ(path.front(), (std::pair<s32, s32>{256, 172}));
    EXPECT_EQ(path.back(), (std::pair<s32, s32>{216, 112}));
    EXPECT_EQ(Count(1784), actor == 0 ? 1u : 0u) << "only the owner hears his creature";
    block.result.contestants[actor].move = 144;
    Command(ACTING_CMD_PERFORM, &block);
    EXPECT_EQ(Stage().rebuild[actor], 1);
    Command(ACTING_CMD_LEAVE, &block);
    EXPECT_EQ(Stage().rebuild[actor], 0);
    s = Stage().creatures[actor];
    ASSERT_NE(s, nullptr) << "rebuilt";
    EXPECT_TRUE(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE));
  }
}

// The turn's progress clears the panel (hearts, order icons) and colours
// each plate by the contestant now in its row.
TEST_F(ActingStageTest, TheNextTurnsProgressClearsThePanelAndRecoloursThePlates) {
  ActingCompetition *app = App();
  ActingStage_ShowHearts(app, 1, 0, 40);
  ActingStage_ShowOrderIcon(app, 2, 1);
  ActingProgress next = app->progress;
  next.turn = 1;
  const u8 order[4] = {3, 1, 0, 2};
  std::copy(order, order + 4, next.order);
  ASSERT_TRUE(ContestLink_Send(&app->link, app, ACTING_CMD_PROGRESS, &next));
  for (u32 f = 0; f < 3; f++) Step();
  EXPECT_EQ(app->progress.turn, 1);
  for (ManagedSprite *h : Stage().hearts[1]) EXPECT_EQ(h, nullptr);
  for (ManagedSprite *icon : Stage().orderIcons) EXPECT_EQ(icon, nullptr);
  const u16 *plates = (const u16 *)Bg_GetTilemapBuffer(app->graphics.bgConfig, ACTING_LAYER_PLATES);
  for (u32 p = 0; p < 4; p++) {
    EXPECT_EQ(plates[6 * p * 32 + 9] >> 12, fkit::kKitActingPlateRows[order[p]]) << "row " << p;
    EXPECT_EQ(plates[6 * p * 32 + 10] >> 12, 0) << "past the plate";
  }
}

// A judge's group: his sound and hop by how many shared him with the
// first listed, then each listed contestant's hearts in the row of its
// position; a group of four shares makes no hop.
TEST_F(ActingStageTest, AJudgesGroupReactsAndEachMemberCountsUpInItsRow) {
  ActingCompetition *app = App();
  const u8 order[4] = {2, 0, 3, 1};
  std::copy(order, order + 4, app->progress.order);
  const struct {
    u8 others;
    u16 sound;
    bool hops;
  } cases[] = {{0, 1776, true}, {1, 1775, true}, {2, 1774, true}, {3, 1759, false}};
  for (const auto &c : cases) {
    ActingStage_ClearAllHearts(app);
    gEffects.clear();
    ActingPerformance block = {};
    block.reactionJudge = 2;
    const u8 list[4] = {3, 1, 4, 4};
    std::copy(list, list + 4, block.reactionContestants);
    for (u32 m : {3u, 1u}) {
      block.result.contestants[m].judge = 2;
      block.result.contestants[m].points = 20;
    }
    block.result.contestants[3].sameJudgeCount = c.others;
    ManagedSprite *judge = Stage().judges[2];
    s16 x, y0, y;
    ManagedSprite_GetPositionXY(judge, &x, &y0);
    bool rose = false;
    Command(ACTING_CMD_JUDGE_GROUP, &block, [&] {
      ManagedSprite_GetPositionXY(judge, &x, &y);
      rose = rose || y < y0;
    });
    EXPECT_EQ(Count(c.sound), 1u) << (int)c.others;
    EXPECT_EQ(rose, c.hops) << (int)c.others;
    for (u32 m : {3u, 1u}) {
      ASSERT_NE(Stage().hearts[m][1], nullptr) << m;
      s16 hx, hy;
      ManagedSprite_GetPositionXY(Stage().hearts[m][1], &hx, &hy);
      EXPECT_EQ(hy, fkit::KitActingHeartY(m == 3 ? 2 : 3)) << "contestant " << m << " in its row";
    }
  }
}

}  // namespace f_acting_stage_test
