// The trade scenes: sprite movements and their sound cues, the scene tables
// the edition's data fills, and the in-game and trade-station variants
// playing their lead-in and scene alone through the trade's own process.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "sound_system_fixture.h"

#include "host/asset.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/particle.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace {

enum : u32 { DEMO_RAW = 220, P_TRAINER_ID = 7, P_DEMO_EGG = 76, P_TRAINER_NAME = 142, P_TRAINER_SEX = 154 };
constexpr s32 ONE = 0x1000;

class TradeScene : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    gd_ = GSYS_GetGameData(&sys_);
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/1/0/4", "a/1/0/5", "a/0/0/4", "a/0/1/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    PlayerInfo_Init(&partner_);
    setIDAsUInt(&partner_, 4321);
    const u16 name[] = {0x21, 0x22, 0xFFFF};
    copyTrainerName(&partner_, name);
    // The kit draws species 1.
    mine_ = Creature(1);
    theirs_ = Creature(1);
  }
  void TearDown() override {
    if (proc_) {
      for (int i = 0; i < 3000 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    if (spriteSys_) MCSSSys_Free(spriteSys_);
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }

  PartyVsk Creature(u16 species) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
    return c;
  }
  void MakeEgg(PartyVsk *c) {
    const u32 one = 1;
    VoskParty_SetParam(c, P_DEMO_EGG, &one);
  }
  // The creature's home trainer becomes the partner.
  void FromPartner(PartyVsk *c) {
    const u32 id = 4321, sex = getTrainerGender(&partner_);
    VoskParty_SetParam(c, P_TRAINER_ID, &id);
    VoskParty_SetParam(c, P_TRAINER_SEX, &sex);
    VoskParty_SetParam(c, P_TRAINER_NAME, GetPlayerName(&partner_));
  }

  void Start(const PROC_FUNCTIONS *funcs) {
    param_ = {};
    param_.demoGameData = gd_;
    param_.demoVrenA = &mine_;
    param_.demoVrenB = &theirs_;
    param_.demoOwnStatus = GetGameDataPlayerInfo(gd_);
    param_.demoPeerStatus = &partner_;
    proc_ = QJL_ProcCreate(0, funcs, &param_, GAMESYS_HEAP);
    Frame();
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  VoskelTradeWork *Running() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }
  // Frames until the step is `step` (at most `most`), with the step's
  // clock value when it first runs.
  int UntilStep(VoskelTradeStep step, int most = 2000) {
    int n = 0;
    for (; Running() && Running()->step != step && n < most; n++) Frame();
    return n;
  }
  void RunToEnd() {
    for (int n = 0; n < 3000 && !done_; n++) Frame();
  }
  // A lone sprite system with one creature sprite, for the movements.
  MCSS *LoneSprite() {
    spriteSys_ = MCSSSys_Create(2, GAMESYS_HEAP);
    mcss_ = MCSSSys_AddPartyVsk(spriteSys_, &mine_, 0, 0, 0, 0);
    return mcss_;
  }
  static std::vector<u16> Heard(std::initializer_list<u16> of) {
    std::vector<u16> out;
    for (u16 s : m2test::gSounds)
      if (std::find(of.begin(), of.end(), s) != of.end()) out.push_back(s);
    return out;
  }

  GameData *gd_ = nullptr;
  PlayerInfo partner_{};
  PartyVsk mine_{}, theirs_{};
  VoskelTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
  bool sound_ = false;
  MCSSSys *spriteSys_ = nullptr;
  MCSS *mcss_ = nullptr;
};

VEC_Vec At(MCSS *s) {
  VEC_Vec p;
  MCSS_GetPosition(s, &p);
  return p;
}

// ---------------------------------------------------------------- movements and cues

// The step is truncated once and multiplied: a 42-frame movement to 100.0
// lands short until its last frame puts it on the target, and stays there;
// a movement of 0 frames lands at once; a restart towards its own target
// goes on from where the sprite is.
TEST_F(TradeScene, MovementsStepTruncatedAndLandOnTheirTarget) {
  MCSS *s = LoneSprite();
  ASSERT_NE(s, nullptr);
  const VEC_Vec to = {100 * ONE, -100 * ONE, 0};
  TradeMcssMove *m = TradeMcssMove_Create(s, 42, &to, GAMESYS_HEAP);
  for (int f = 1; f <= 41; f++) TradeMcssMove_Update(m, nullptr);
  EXPECT_EQ(At(s).x, 9752 * 41);
  EXPECT_EQ(At(s).y, -9752 * 41);
  TradeMcssMove_Update(m, nullptr);
  EXPECT_EQ(At(s).x, 409600);
  EXPECT_EQ(At(s).y, -409600);
  const VEC_Vec elsewhere = {5, 5, 5};
  MCSS_SetPosition(s, &elsewhere);
  TradeMcssMove_Update(m, nullptr);
  EXPECT_EQ(At(s).x, 5);  // finished: later updates leave the sprite alone

  const VEC_Vec origin = {0, 0, 0};
  MCSS_SetPosition(s, &origin);
  TradeMcssMove_Start(m, 0, &to);
  TradeMcssMove_Update(m, nullptr);
  EXPECT_EQ(At(s).x, to.x);

  MCSS_SetPosition(s, &origin);
  TradeMcssMove_Start(m, 20, &to);
  for (int f = 0; f < 10; f++) TradeMcssMove_Update(m, nullptr);
  const VEC_Vec half = At(s);
  TradeMcssMove_Start(m, 10, &m->target);
  EXPECT_EQ(m->start.x, half.x);
  TradeMcssMove_Update(m, nullptr);
  EXPECT_EQ(At(s).x, half.x + (to.x - half.x) / 10);
  for (int f = 0; f < 9; f++) TradeMcssMove_Update(m, nullptr);
  EXPECT_EQ(At(s).x, to.x);
  // With the wave on, x goes on in steps while y swings within 8.0 of the target.
  MCSS_SetPosition(s, &origin);
  TradeMcssMove_Start(m, 46, &to);
  m->waveOn = 1;
  const u16 angle = m->waveAngle;
  for (int f = 1; f <= 10; f++) {
    TradeMcssMove_Update(m, nullptr);
    EXPECT_EQ(At(s).x, (to.x / 46) * f);
    EXPECT_LE(std::abs(At(s).y - to.y), 8 * ONE);
  }
  EXPECT_NE(m->waveAngle, angle);
  TradeMcssMove_Free(m);
  TradeMcssMove_Free(nullptr);
  TradeMcssMove_Update(nullptr, nullptr);
}

// A path movement puts the sprite at its start plus the frame's offset (row
// 0 never used) and sounds the hop cues of the outgoing creature's kind:
// the home hop's, the other hop's, or none for a creature that does not hop.
TEST_F(TradeScene, PathMovementsFollowTheirRowsAndSoundTheHopCues) {
  MCSS *s = LoneSprite();
  ASSERT_NE(s, nullptr);
  VEC_Vec path[18] = {};
  for (int i = 0; i < 18; i++) path[i] = {i * ONE, 2 * i * ONE, 0};
  VoskelTradeWork w{};
  struct Case {
    const char *what;
    u8 home, noHop;
    std::vector<u16> heard;
  } cases[] = {
      {"short hop", 0, 0, {1710, 1711}},
      {"home hop", 1, 0, {1700}},
      {"no hop", 0, 1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    w.outgoingReturnsHome = c.home;
    w.outgoingNoHop = c.noHop;
    const VEC_Vec start = {10 * ONE, 20 * ONE, 0};
    MCSS_SetPosition(s, &start);
    TradeMcssMove *m = TradeMcssMove_CreateWithPath(s, 18, &start, path, GAMESYS_HEAP);
    m2test::gSounds.clear();
    for (int f = 1; f <= 12; f++) TradeMcssMove_Update(m, &w);
    EXPECT_EQ(At(s).x, start.x + 12 * ONE);
    EXPECT_EQ(At(s).y, start.y + 24 * ONE);
    for (int f = 13; f <= 18; f++) TradeMcssMove_Update(m, &w);
    EXPECT_EQ(At(s).x, start.x);  // the last frame is the target: where it began
    EXPECT_EQ(Heard({1700, 1701, 1710, 1711}), c.heard);
    TradeMcssMove_Free(m);
  }
}

// Every row whose frame matches sounds, in table order.
TEST_F(TradeScene, CuePlayersSoundEveryRowOfTheFrame) {
  m2test::gSounds.clear();
  VosktradeNego_PlaySeByKeyA(1166);
  VosktradeNego_PlaySeByKeyB(615);
  VosktradeNego_PlaySeByKeyA(0);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({1606, 1607, 1502, 1503}));
}

// ---------------------------------------------------------------- the edition's tables

// Counts in the scene and light tables past the rows held are bounded: the
// unit is still placed with what the rows hold, and the light set reads no
// further than its rows.
TEST_F(TradeScene, SceneAndLightCountsPastTheirRowsAreBounded) {
  u32 size = 0;
  auto *setups = (QJL_G3DScene *)PORT_AssetTestFind("KXCO", "vosktrade_3d_scene_sSceneSetups", &size);
  auto *lights = (QJL_G3DLightTable *)PORT_AssetTestFind("KXCO", "vosktrade_3d_scene_sLightSetupList", &size);
  auto *actor = (QJL_G3DSceneActor *)PORT_AssetTestFind("KXCO", "vosktrade_3d_scene_sSceneActor", &size);
  ASSERT_TRUE(setups && lights && actor);
  setups[3].resCount = 60000;
  actor->anmCount = 900;
  lights->count = 255;
  Start(&VOSKELTRADE_QXT_DEPOSIT_PROC_FUNCTIONS);
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  UntilStep(VoskelTradeDemoUp_StateRun, 400);
  ASSERT_EQ(w->step, VoskelTradeDemoUp_StateRun);
  EXPECT_EQ(w->sceneUnit, 3);
  ASSERT_NE(w->sceneIndex, -1);
  EXPECT_EQ(QJL_G3DMgrGetSceneResCount(w->sceneMgr, (u16)w->sceneIndex), 4u);  // the rows the table holds
}

// ---------------------------------------------------------------- sprite slots, particles, curves

// The first offset row whose species and form match, whose sex is 3 or the
// creature's and whose side is 2 or the view's wins; x takes the other sign
// for a mirrored sprite. Without a row x is a third of the sprite's cell
// offset, towards the side it faces.
TEST_F(TradeScene, SpriteOffsetsComeFromTheFirstMatchingRow) {
  MCSS *s = LoneSprite();
  ASSERT_NE(s, nullptr);
  const s32 d = MCSS_GetOffsetX(s);
  const auto third = [&](bool mirrored) {
    const double v = (mirrored ? 0.33 : -0.33) * d * 4096.0;
    return (s32)(v > 0 ? v + 0.5 : v - 0.5);
  };
  struct Case {
    const char *what;
    u16 species;
    u32 view;
    bool mirrored;
    VEC_Vec offset;
  } cases[] = {
      {"any side, any sex", 25, 0, false, {-6144, -8192, 1024}},
      {"any side, mirrored", 25, 1, true, {6144, -8192, 1024}},
      {"side 1 only, view 0", 7, 0, false, {-12288, 0, 0}},
      {"side 1 only skipped for view 1", 7, 1, false, {-20480, 4096, 0}},
      {"no row", 2, 0, false, {third(false), 0, 0}},
      {"no row, mirrored", 2, 0, true, {third(true), 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PartyVsk creature = Creature(c.species);
    const VEC_Vec scale = {c.mirrored ? -ONE : ONE, ONE, ONE};
    Vosktrade3D_SetMcssOffsetForSpecies(s, &scale, c.view, &creature);
    VEC_Vec got;
    MCSS_GetPositionOffset(s, &got);
    EXPECT_EQ(got.x, c.offset.x);
    EXPECT_EQ(got.y, c.offset.y);
    EXPECT_EQ(got.z, c.offset.z);
  }
}

// A slot's sprite faces and mirrors by its view and the mirror check, sits at
// its slot's place, and deleting it (or an empty slot) leaves the slot empty.
TEST_F(TradeScene, SpriteSlotsMirrorOnlyWithTheCheck) {
  VoskelTradeWork w{};
  w.mcssSys = MCSSSys_Create(4, GAMESYS_HEAP);
  spriteSys_ = w.mcssSys;
  Vosktrade3D_AddVoskelMcssPlain(&w, 1, 0, &mine_, TRUE);
  Vosktrade3D_AddVoskelMcssFlipped(&w, 2, 0, &mine_, TRUE, TRUE);  // flipped: view 1 without the check
  ASSERT_NE(w.mcss[1], nullptr);
  ASSERT_NE(w.mcss[2], nullptr);
  VEC_Vec scale, at;
  MCSS_GetScale(w.mcss[1], &scale);
  EXPECT_EQ(scale.x, -ONE);  // species 1 has no no-mirror flag
  MCSS_GetPosition(w.mcss[1], &at);
  EXPECT_EQ(at.x, 64 * ONE);
  EXPECT_EQ(at.y, -28 * ONE);
  MCSS_GetScale(w.mcss[2], &scale);
  EXPECT_EQ(scale.x, ONE);
  Vosktrade3D_DeleteMcssSlot(&w, 1);
  Vosktrade3D_DeleteMcssSlot(&w, 1);
  Vosktrade3D_DeleteMcssSlot(&w, 3);
  Vosktrade3D_DeleteMcssSlot(&w, 9);
  EXPECT_EQ(w.mcss[1], nullptr);
  Vosktrade3D_DeleteMcssSlot(&w, 2);
}

// Nine systems over their own blocks, three with their own camera, share
// one resource read once; the shut-down frees every block and the resource
// once and clears every pointer.
TEST_F(TradeScene, ParticleSystemsShareOneResourceFreedOnce) {
  QJL_HeapCreateChild(1, VOSKELTRADE_GFX_HEAP, VOSKELTRADE_DEMO_HEAP_SIZE);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, GAMESYS_HEAP, nullptr);  // the textures' VRAM
  TradeDemoWork d{};
  d.heapId = VOSKELTRADE_GFX_HEAP;
  const u32 before = QJL_HeapGetFreeSize(VOSKELTRADE_GFX_HEAP);
  Vosktrade3D_InitParticleSystems(&d);
  Vosktrade3D_SetupParticleSystemsLow(&d);
  Vosktrade3D_SetupParticleSystemsHigh(&d);
  ASSERT_NE(d.sharedParticleRes, nullptr);
  for (u32 i = 0; i < TRADE_DEMO_PARTICLE_SYSTEMS; i++) {
    SCOPED_TRACE(i);
    ASSERT_NE(d.particleSystems[i], nullptr);
    EXPECT_EQ(Particle_GetCamera(d.particleSystems[i]) != nullptr, i == 3 || i == 4 || i == 7);
    EXPECT_EQ(d.particleSystems[i]->resource, d.sharedParticleRes);
    EXPECT_TRUE(d.particleSystems[i]->flags & PARTICLE_RES_EXTERNAL);
  }
  Vosktrade3D_ExitParticleManager(&d);
  EXPECT_EQ(d.sharedParticleRes, nullptr);
  for (u32 i = 0; i < TRADE_DEMO_PARTICLE_SYSTEMS; i++) {
    EXPECT_EQ(d.particleSystems[i], nullptr);
    EXPECT_EQ(d.particleWork[i], nullptr);
  }
  EXPECT_EQ(QJL_HeapGetFreeSize(VOSKELTRADE_GFX_HEAP), before);

  Vosktrade3D_InitTradeParticleSet(&d);
  for (u32 i = 0; i < TRADE_DEMO_PARTICLE_SYSTEMS; i++) EXPECT_EQ(d.particleSystems[i] != nullptr, i < 6);
  Vosktrade3D_ExitParticleManager(&d);
  EXPECT_EQ(QJL_HeapGetFreeSize(VOSKELTRADE_GFX_HEAP), before);
  QJL_G3DSysFree();
  QJL_HeapDelete(VOSKELTRADE_GFX_HEAP);
}

// Each mode loads its curves; the receive half's path curve starts at the
// receive half's clock, 693.0.
TEST_F(TradeScene, CurvesByModeAndTheReceiveHalfsClock) {
  struct Case {
    s32 mode;
    bool pos, target, path0, path1;
  } cases[] = {{0, true, true, true, true}, {1, true, true, true, false}, {3, true, true, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    TradeDemoWork d{};
    d.heapId = GAMESYS_HEAP;
    Vosktrade3D_CreateIcaStreamsForMode(&d, c.mode);
    EXPECT_EQ(d.camPosCurve != nullptr, c.pos);
    EXPECT_EQ(d.camTargetCurve != nullptr, c.target);
    EXPECT_EQ(d.pathCurve0 != nullptr, c.path0);
    EXPECT_EQ(d.pathCurve1 != nullptr, c.path1);
    if (d.pathCurve1) {
      EXPECT_EQ(QJL_G3DCurveGetNowFrame(d.pathCurve1), c.mode == 3 ? 693 * ONE : 0);
    }
    Vosktrade3D_FreeParticleResources(&d);
    EXPECT_EQ(d.camPosCurve, nullptr);
    EXPECT_EQ(d.pathCurve1, nullptr);
  }
}

// ---------------------------------------------------------------- the in-game trade

struct Marks {
  int setUpMoves = -1, message = -1, init = -1, run = -1, finish = -1, end = -1;
};

// The in-game trade plays the infrared lead-in and scene alone: no wait for
// the partner, 43 frames of slide, 201 of message, 659 of scene; the cues
// at their frames, the climb at double size, the arrival scale kept, the
// camera curves run out and stop; the scene's record gone at its end and
// the trade ended normally.
TEST_F(TradeScene, TheInGameTradePlaysTheInfraredSceneAlone) {
  Start(&VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS);
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  m2test::gSounds.clear();
  Marks at;
  VEC_Vec slot2Scale{}, slot3Scale{};
  int frame = 0;
  for (; Running() && frame < 2000; frame++) {
    const VoskelTradeStep was = w->step;
    if (was == VoskelTradeIrcDemo_Run && w->frameCount == 252) {
      MCSS_GetScale(w->mcss[2], &slot2Scale);
      MCSS_GetScale(w->mcss[3], &slot3Scale);
      EXPECT_EQ(std::memcmp(&slot3Scale, &w->demoWork->savedScaleA, sizeof slot3Scale), 0);
      EXPECT_TRUE(w->demoWork->camPosEnded);  // the 30-frame curve played through
      EXPECT_TRUE(w->demoWork->camTargetEnded);
    }
    Frame();
    if (!Running()) break;
    if (w->step == was) continue;
    if (w->step == VoskelTradeIrcDemo_StateSetUpMoves) at.setUpMoves = frame;
    if (w->step == VoskelTradeIrcDemo_StateMessage) at.message = frame;
    if (w->step == VoskelTradeIrcDemo_Init) at.init = frame;
    if (w->step == VoskelTradeIrcDemo_Run) at.run = frame;
    if (w->step == VoskelTradeIrcDemo_Finish) {
      at.finish = frame;
      EXPECT_EQ(w->frameCount, 660);
    }
    if (w->step == VosktradeSave_ResetClactAndBeginEvent) {
      at.end = frame;
      EXPECT_EQ(w->demoWork, nullptr);
      EXPECT_EQ(w->sceneUnit, -1);
    }
  }
  EXPECT_TRUE(done_);
  EXPECT_GE(at.setUpMoves, 0);  // straight on: nothing networked, no wait for the partner
  EXPECT_EQ(at.message - at.setUpMoves, 1 + 43);
  EXPECT_EQ(at.init - at.message, 201);
  EXPECT_EQ(at.run - at.init, 1);
  EXPECT_EQ(at.finish - at.run, 659);
  EXPECT_EQ(at.end - at.finish, 1);
  EXPECT_EQ(Heard({1500, 1501, 1502, 1503, 1504}), std::vector<u16>({1500, 1501, 1502, 1503, 1504}));
  VEC_Vec base{ONE, ONE, ONE};
  EXPECT_EQ(std::abs(slot2Scale.x), 2 * base.x);
  EXPECT_EQ(slot2Scale.y, 2 * base.y);
  EXPECT_EQ(param_.result, (u32)TRADE_RESULT_DONE);
}

// A particle system the library had no place for (it holds 16) is simply
// missing: its emitters start nothing and the scene plays to its end.
TEST_F(TradeScene, ASceneWithAMissingParticleSystemPlaysOn) {
  Start(&VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS);
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  ASSERT_LT(UntilStep(VoskelTradeIrcDemo_Run), 400);
  for (u32 i : {1u, 2u, 3u, 4u}) {
    Particle_DeleteSystem(w->demoWork->particleSystems[i]);
    w->demoWork->particleSystems[i] = nullptr;
  }
  ASSERT_LT(UntilStep(VoskelTradeIrcDemo_Finish, 700), 700);
  EXPECT_EQ(w->frameCount, 660);
  RunToEnd();
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, (u32)TRADE_RESULT_DONE);
}

// Leaving in the middle of a scene, the application's exit shuts the scene
// down (particle systems, curves and the scene's record) and ends whole.
TEST_F(TradeScene, AnExitDuringTheSceneShutsItDown) {
  Start(&VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS);
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  ASSERT_LT(UntilStep(VoskelTradeIrcDemo_Run), 400);
  for (int i = 0; i < 100; i++) Frame();
  ASSERT_NE(w->demoWork, nullptr);
  VoskelTrade_FadeOutToEnd(w);
  RunToEnd();
  EXPECT_TRUE(done_);
  EXPECT_EQ(QJL_HeapGetSize(VOSKELTRADE_GFX_HEAP), 0u);
}

// The outgoing creature's hop by its kind: a creature going home hops 40
// frames on its first sprite, any other 18 frames; an egg or a species with
// the no-hop flag (every species the kit draws) stands still 20 frames and,
// not going home, is swapped for a fresh sprite at message frame 6.
TEST_F(TradeScene, TheOutgoingCreatureHopsByItsKind) {
  struct Case {
    const char *what;
    u16 species;
    bool egg, home;
    u8 noHop;
    s32 hop;
  } cases[] = {
      {"a creature that hops", 25, false, false, 0, 18},
      {"going home", 25, false, true, 0, 40},
      {"an egg", 25, true, false, 1, 20},
      {"a no-hop species, drawn", 1, false, false, 1, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    mine_ = Creature(c.species);
    if (c.egg) MakeEgg(&mine_);
    if (c.home) FromPartner(&mine_);
    done_ = FALSE;
    Start(&VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS);
    VoskelTradeWork *w = Running();
    ASSERT_NE(w, nullptr);
    ASSERT_LT(UntilStep(VoskelTradeIrcDemo_StateMessage), 100);
    EXPECT_EQ(w->outgoingReturnsHome, c.home ? 1 : 0);
    EXPECT_EQ(w->outgoingNoHop, c.noHop);
    ASSERT_NE(w->spriteMoves[0], nullptr);
    EXPECT_EQ(w->spriteMoves[0]->duration, c.hop);
    const bool drawn = c.species == 1;
    MCSS *first = w->mcss[0];
    if (drawn) {
      ASSERT_NE(first, nullptr);
      ASSERT_NE(w->mcss[2], nullptr);
      EXPECT_TRUE(MCSS_IsHidden(w->mcss[2]));
      MCSS *fresh = w->mcss[2];
      for (int i = 0; i < 6; i++) Frame();
      EXPECT_EQ(w->spriteMoves[0]->sprite, fresh);
      EXPECT_FALSE(MCSS_IsHidden(fresh));
      EXPECT_TRUE(MCSS_IsHidden(first));
      ASSERT_LT(UntilStep(VoskelTradeIrcDemo_Init), 300);
      EXPECT_EQ(w->mcss[0], fresh);
      EXPECT_EQ(w->mcss[2], nullptr);
    }
    RunToEnd();
    EXPECT_TRUE(done_);
    QJL_ProcFree(proc_);
    proc_ = nullptr;
  }
}

// ---------------------------------------------------------------- the trade station's scenes

// The deposit plays its lead-in and the send half to 299; the withdrawal has
// no lead-in and its set-up steps sound the cues of 693-695 before its first
// timeline frame, 696; the station's trade plays the full scene to 1217. The
// arrival at 1166 shows the incoming creature at 16 times its size in slot 3,
// standing still 20 frames as a species that does not hop.
TEST_F(TradeScene, TheTradeStationScenesPlayTheirStretches) {
  struct Case {
    const char *what;
    const PROC_FUNCTIONS *funcs;
    VoskelTradeStep run, end;
    s32 first, last;
    std::vector<u16> heard;
  } cases[] = {
      {"deposit", &VOSKELTRADE_QXT_DEPOSIT_PROC_FUNCTIONS, VoskelTradeDemoUp_StateRun, VoskelTradeDemo_Finish, 3, 299,
       {1600, 1601}},
      {"withdrawal", &VOSKELTRADE_QXT_WITHDRAW_PROC_FUNCTIONS, VoskelTradeDemoDown_Run, VoskelTradeDemoDown_End, 696,
       1217, {1602, 1603, 1604, 1605, 1606, 1607}},
      {"trade", &VOSKELTRADE_QXT_TRADE_PROC_FUNCTIONS, VoskelTradeDemoMiddle_Run, VoskelTradeDemoMiddle_End, 3, 1217,
       {1600, 1601, 1602, 1603, 1604, 1605, 1606, 1607}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    done_ = FALSE;
    m2test::gSounds.clear();
    Start(c.funcs);
    VoskelTradeWork *w = Running();
    ASSERT_NE(w, nullptr);
    ASSERT_LT(UntilStep(c.run), 400);
    EXPECT_EQ(w->frameCount, c.first);
    EXPECT_NE(w->demoWork, nullptr);
    bool arrived = false;
    while (Running() && w->step == c.run) {
      if (w->frameCount == 331 && c.first == 3 && c.last == 1217) {
        // The outgoing creature rises at its saved scale times the edition's 1.5.
        VEC_Vec scale;
        ASSERT_NE(w->mcss[2], nullptr);
        MCSS_GetScale(w->mcss[2], &scale);
        EXPECT_EQ(scale.y, ONE * 3 / 2);
        EXPECT_EQ(std::abs(scale.x), ONE * 3 / 2);
        EXPECT_FALSE(MCSS_IsHidden(w->mcss[2]));
      }
      if (w->frameCount == 1167) {
        arrived = true;
        VEC_Vec scale;
        ASSERT_NE(w->mcss[3], nullptr);
        MCSS_GetScale(w->mcss[3], &scale);
        EXPECT_EQ(scale.y, 16 * ONE);
        EXPECT_FALSE(MCSS_IsHidden(w->mcss[3]));
        ASSERT_NE(w->spriteMoves[3], nullptr);
        EXPECT_EQ(w->spriteMoves[3]->duration, 20);  // the kit's species carry the no-hop flag
      }
      Frame();
    }
    ASSERT_TRUE(Running());
    EXPECT_EQ(w->step, c.end);
    EXPECT_EQ(w->frameCount, c.last + 1);
    EXPECT_EQ(arrived, c.last == 1217);
    RunToEnd();
    EXPECT_TRUE(done_);
    EXPECT_EQ(param_.result, (u32)TRADE_RESULT_DONE);
    EXPECT_EQ(Heard({1600, 1601, 1602, 1603, 1604, 1605, 1606, 1607}), c.heard);
    QJL_ProcFree(proc_);
    proc_ = nullptr;
  }
}

} // namespace
