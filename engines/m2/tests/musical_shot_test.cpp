// The musical photo: the application keeping a show's photo or leaving the
// saved one, viewing with the return button, the scene's row of performers
// and lights, a record read safely, and the photo reached at the end of a
// show through the musical event.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "hw/sim_hw.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mus_comm.h"
#include "m2/mus_shot_photo.h"
#include "m2/musical_event.h"
#include "m2/musical_save.h"
#include "m2/musical_shot.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace QZ_NS {
// Declared here so that the cases can reset a bare save block in place.
void MusicalSave_Init(void *block);
}

namespace musical_shot_test {
namespace {

constexpr HeapID kShotTestHeap = GAMESYS_EVENT_HEAP;
// One whole unit in 12-bit fixed point, so 80 * kFx is a depth of 80.
constexpr FX_fx32 kFx = 4096;

// An archive that is already in the working directory is left as it is, and one the kit does not
// have is passed over, so the cases run with whichever sets are there.
void UseShotArchives() {
  for (const char *a : {"a/0/4/4", "a/0/4/5", "a/0/4/6", "a/0/5/1", "a/1/9/5"})
    if (!std::filesystem::exists(a) && std::filesystem::exists(m2test::Kit("/game/KXCO/") + a))
      m2test::M2Test::UseKitArchive(a);
}

// A photo of four species-1 performers; performer 0 wears prop 1 in its
// right hand (worn first) and prop 5 on its head.
MusicalShotData ShotOf(u32 base, u32 topMask) {
  MusicalShotData s;
  // Clearing the whole struct gives its unused bytes a known value too, which the later byte for
  // byte comparison with the saved record depends on.
  std::memset(&s, 0, sizeof s);
  // The base program takes bits 0 to 4 and the top scorers' mask bits 5 to 8, so base must stay
  // below 32 and topMask below 16. ShotOf(2, 0b0010) gives 0x42 in the low nine bits.
  s.header = base | topMask << 5 | 26u << 9 | 12u << 16 | 31u << 21 | 1u << 27;
  for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++) {
    s.vosks[i].species = 1;
    s.vosks[i].personality = 0x100 * i;
    // Every place starts with no prop and no position, since a zeroed one would read as prop 0
    // worn at position 0.
    for (MusicalShotProp &p : s.vosks[i].props) p = {MUSICAL_NO_PROP, 0, (u8)MUSICAL_POS_NONE, {0, 0, 0}};
    s.vosks[i].ownerName[0] = CHAR_EOM;
  }
  // The fields are prop, angle and equip position. The place in the array is the wear order, so
  // this prop has order 0 and the next one order 1.
  s.vosks[0].props[0] = {1, 300, 8, {0, 0, 0}};
  s.vosks[0].props[1] = {5, -300, 0, {0, 0, 0}};
  const char *title = "Kit show";
  // The end mark is written again after each character, so the title is closed wherever the loop
  // stops.
  for (u32 c = 0; title[c]; c++) s.title[c] = (u16)title[c], s.title[c + 1] = CHAR_EOM;
  s.trailer[0] = 23;
  s.trailer[1] = 1;
  return s;
}

// With the game system's save, whose options give the text speed.
class MusicalShotApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    UseShotArchives();
    m2test::QuietInput();
    m2test::gSounds.clear();
    save_ = (MusicalSave *)QJL_HeapAlloc(kShotTestHeap, sizeof(MusicalSave), TRUE);
    MusicalSave_Init(save_);
  }
  // The manager goes first: when a case stops early its application may still be alive and hold
  // save_ through param_.
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (save_) QJL_HeapFree(save_);
    CreatureGameSystemTest::TearDown();
  }
  // param_ is a member because the process keeps reading it after this returns. The save is handed
  // over in keep mode alone; a viewer gets null. mgr_ is overwritten here, so a case that starts
  // several applications frees the last manager first.
  void Start(u32 mode, void *comm = nullptr, u32 overlays = 0, MusicalShotData *shot = nullptr) {
    param_ = {mode, overlays, overlays, shot ? shot : &shot_, mode == MUSICAL_SHOT_MODE_KEEP ? save_ : nullptr, comm};
    mgr_ = QJL_ProcMgrCreate(kShotTestHeap);
    QJL_ProcMgrQueueProc(mgr_, -1, &MUSICAL_SHOT_PROC_FUNCTIONS, &param_);
    Step();
  }
  // One frame with the finger at (x, y) (lifted for a negative x) and the
  // keys held; false once the application has ended.
  bool Step(int x = -1, int y = 0, u32 keys = 0) {
    m2test::TouchAt(x, y);
    m2test::HoldKeys(keys);
    // The finger and keys set above reach the application through this update, so it has to come
    // before the manager runs.
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    QJL_WipeMain();
    // The manager answers 1 for as long as it still has a process to run.
    const int r = QJL_ProcMgrUpdate(mgr_);
    if (QJL_TCBMgr *vblank = QJL_VBlankGetTCBMgr()) QJL_TCBMgrUpdate(vblank);
    return r == 1;
  }
  // The cast holds because the shot process is the one these cases queue. It gives null before the
  // start and after the application has ended, so callers that may be past the end must check.
  MusicalShotSys *Sys() { return mgr_ && mgr_->current ? (MusicalShotSys *)mgr_->current->work : nullptr; }
  // The state is looked at before each step, so a state already reached costs no frame. An
  // application that ends on the way gives false at once.
  bool UntilState(u32 state, int limit = 300) {
    for (int n = 0; n < limit; n++) {
      if (Sys() && Sys()->info && Sys()->info->state == state) return true;
      if (!Step()) return false;
    }
    return false;
  }
  // Returns the frames it took. An application that never ends gives back limit itself, so the
  // callers check for less than 300.
  int RunOut(int limit = 300) {
    int n = 0;
    while (Step() && n < limit) n++;
    return n;
  }
  MusicalShotData shot_ = ShotOf(2, 0b0010);
  MusicalShotParam param_{};
  MusicalSave *save_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
};

// The two answers lie one above the other: a touch at y 60 keeps the photo and one at y 84 leaves
// the saved one alone. The third round keeps it again with a link set, which adds the wait for the
// other players.
TEST_F(MusicalShotApp, AfterAShowOnlyTheFirstAnswerKeepsThePhotoWhole) {
  struct Case {
    int touchY;
    bool linked;
    bool kept;
  } cases[] = {{60, false, true}, {84, false, false}, {60, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.touchY);
    // Resetting in each round removes the photo the round before may have kept, so a kept photo
    // can only come from this round.
    MusicalSave_Init(save_);
    std::vector<u8> before((u8 *)MusicalSave_GetShot(save_), (u8 *)MusicalSave_GetShot(save_) + MUSICAL_SHOT_SIZE);
    MusCommWork comm{};  // nobody else linked: every timing counts as reached
    // Measured before the start and again once the manager is freed, so whatever the application
    // took from heap 1 must be back by then.
    const u32 heap1 = QJL_HeapGetFreeSize(1);
    Start(MUSICAL_SHOT_MODE_KEEP, c.linked ? &comm : nullptr);
    ASSERT_NE(Sys(), nullptr);
    EXPECT_EQ(Sys()->info->returnButton, nullptr) << "no return button after a show";
    ASSERT_TRUE(UntilState(3)) << "the question and its menu";
    EXPECT_NE(std::find(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)1583), m2test::gSounds.end())
        << "the shutter";
    Step(220, c.touchY);
    // The answer takes some frames to be accepted, so the finger is lifted and the state is given
    // up to 60 of them to move on.
    for (int n = 0; n < 60 && Sys()->info->state == 3; n++) Step();
    if (c.linked) {
      EXPECT_EQ(Sys()->info->state, 4u) << "linked, the players meet at timing 71";
      EXPECT_NE(Sys()->info->waitIcon, nullptr) << "message 6 printed at once, with the wait icon";
    }
    EXPECT_LT(RunOut(), 300) << "the application ends";
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    const u8 *saved = (const u8 *)MusicalSave_GetShot(save_);
    if (c.kept) {
      EXPECT_EQ(std::memcmp(saved, &shot_, MUSICAL_SHOT_SIZE), 0) << "all 432 bytes";
      EXPECT_TRUE(MusicalSave_HasShot(save_));
    } else {
      EXPECT_EQ(std::vector<u8>(saved, saved + MUSICAL_SHOT_SIZE), before);
    }
    EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1) << "heap 74 is gone";
  }
}

// Both ways out go through state 6 and must leave every byte of the save as it was, not just the
// photo.
TEST_F(MusicalShotApp, ViewingLeavesByBOrTheReturnButtonAndNeverWritesTheSave) {
  struct Case {
    int x, y;
    u32 keys;
  } cases[] = {{-1, 0, KEY_B}, {236, 176, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    const std::vector<u8> before((u8 *)save_, (u8 *)save_ + sizeof(MusicalSave));
    // The last argument asks the application to load its overlays itself, so 210 and 211 must be
    // there while it runs and gone once it is freed.
    Start(MUSICAL_SHOT_MODE_VIEW, nullptr, 1);
    for (int ovl : {210, 211}) EXPECT_TRUE(PortOvl_IsLoaded(ovl)) << ovl;
    ASSERT_TRUE(UntilState(5));
    ASSERT_NE(Sys()->info->returnButton, nullptr);
    for (int n = 0; n < 5; n++) Step();
    EXPECT_EQ(Sys()->info->state, 5u) << "it waits for the player";
    // Emptied so that the comparison below finds the leaving sound and nothing else.
    m2test::gSounds.clear();
    Step(c.x, c.y, c.keys);
    EXPECT_EQ(Sys()->info->state, 6u) << "the button's animation plays";
    EXPECT_EQ(m2test::gSounds, std::vector<u16>{1361});
    EXPECT_LT(RunOut(), 300);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    for (int ovl : {210, 211}) EXPECT_FALSE(PortOvl_IsLoaded(ovl)) << ovl;
    EXPECT_EQ(std::vector<u8>((u8 *)save_, (u8 *)save_ + sizeof(MusicalSave)), before);
  }
}

// Depths are dealt out in steps of 30 from 80, first to the performers outside the mask and then
// to the top scorers, each group in index order. With mask 0b0110, performers 0 and 3 get 80 and
// 110, and performers 1 and 2 get 140 and 170. A mask of none or of all four therefore gives the
// same plain row.
TEST_F(MusicalShotApp, TheSceneStandsTheTopScorersInFrontUnderRaisedLightsOnTheRecordsStage) {
  struct Case {
    u32 base, top;
    FX_fx32 depth[4];
    bool setLoaded;  // the kit has base program 5's set only
  } cases[] = {
      {5, 0b0000, {80 * kFx, 110 * kFx, 140 * kFx, 170 * kFx}, true},
      {1, 0b0110, {80 * kFx, 140 * kFx, 170 * kFx, 110 * kFx}, false},
      {5, 0b1111, {80 * kFx, 110 * kFx, 140 * kFx, 170 * kFx}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.top);
    shot_ = ShotOf(c.base, c.top);
    Start(MUSICAL_SHOT_MODE_VIEW);
    ASSERT_NE(Sys(), nullptr);
    const MusShotPhoto *p = Sys()->photo;
    ASSERT_NE(p, nullptr);
    for (u32 i = 0; i < 4; i++) {
      ASSERT_NE(p->performers[i], nullptr) << i;
      ASSERT_NE(p->lights[i], nullptr) << i;
      // Bit i of the mask belongs to performer i; it decides both the sideways offset and the
      // height of the light.
      const bool top = (c.top >> i & 1) != 0;
      VEC_Vec at, light;
      StaActVosk_GetPosition(p->performers[i], &at);
      StaActLight_GetPosition(p->lights[i], &light);
      EXPECT_EQ(at.x, MusShotPhoto_GetVoskX(i)) << i;
      EXPECT_EQ(at.y, 155 * kFx) << i;
      EXPECT_EQ(at.z, c.depth[i]) << i;
      EXPECT_EQ(p->performers[i]->offset.x, top ? 4 * kFx : 0) << i;
      EXPECT_EQ(light.x, at.x) << i;
      EXPECT_EQ(light.y, (top ? 88 : 128) * kFx) << i;
      EXPECT_EQ(p->performers[i]->showItems, 1u);
    }
    // Base program 1 has no set in the kit, so its scene must come up without a background model
    // and still run to its end.
    EXPECT_EQ(p->bgSys->model != nullptr, c.setLoaded) << "stage background " << c.base;
    EXPECT_EQ(p->bgSys->scrollOffset, 128);
    // Performer 0 wears its two props where the record put them, in wear order.
    EXPECT_EQ(p->vosks[0]->equips[8].prop, 1);
    EXPECT_EQ(p->vosks[0]->equips[8].angle, 300);
    EXPECT_EQ(p->vosks[0]->equips[8].order, 0);
    EXPECT_EQ(p->vosks[0]->equips[0].prop, 5);
    EXPECT_EQ(p->vosks[0]->equips[0].order, 1);
    EXPECT_EQ(p->vosks[1]->equips[0].prop, MUSICAL_NO_PROP) << "bare";
    ASSERT_TRUE(UntilState(5));
    Step(-1, 0, KEY_B);
    EXPECT_LT(RunOut(), 300);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

TEST_F(MusicalShotApp, AReceivedRecordIsReadWithinItsFields) {
  // A record as another machine may send it: an unaligned place, a prop at
  // an equip position past the body, a title with no end, every field full.
  std::vector<u8> buffer(MUSICAL_SHOT_SIZE + 1, 0);
  // 31 and 0b1111 are the largest values their header fields can hold.
  MusicalShotData s = ShotOf(31, 0b1111);
  // Position 12 is outside the equip slots, so this prop must be dropped without touching the one
  // in the next place.
  s.vosks[2].props[3] = {4, 0, 12, {0, 0, 0}};
  s.vosks[2].props[4] = {3, 0, 6, {0, 0, 0}};
  // With all eight bits set, the look splits into sex 3, rare 1 and form 31.
  s.vosks[3].look = 0xFF;
  // This overwrites the end mark as well, so a reader has to stop at the field's size.
  for (u16 &ch : s.title) ch = 'A';
  // The copy starts one byte into the buffer, so the record's wider fields lie at odd addresses
  // and cannot be relied on to be aligned.
  std::memcpy(buffer.data() + 1, &s, sizeof s);
  const MusicalShotData *odd = (const MusicalShotData *)(buffer.data() + 1);
  MusicalVoskParam *v = MusShotPhoto_MakeVosk(odd, 2, kShotTestHeap);
  for (u32 e = 0; e < MUSICAL_EQUIPS; e++) EXPECT_EQ(v->equips[e].prop, e == 6 ? 3u : (u32)MUSICAL_NO_PROP) << e;
  // The order is the place in the record, 4, although the prop before it was dropped and the
  // places before that are empty.
  EXPECT_EQ(v->equips[6].order, 4);
  QJL_HeapFree(v);
  v = MusShotPhoto_MakeVosk(odd, 3, kShotTestHeap);
  EXPECT_EQ(v->sex, 3);
  EXPECT_EQ(v->rare, 1);
  EXPECT_EQ(v->form, 31);
  QJL_HeapFree(v);
  // An index past the four performers gives the x of the last one.
  EXPECT_EQ(MusShotPhoto_GetVoskX(7), MusShotPhoto_GetVoskX(3));
  // The whole scene from it, through the recorder's own road: made, run, freed.
  Start(MUSICAL_SHOT_MODE_VIEW, nullptr, 0, (MusicalShotData *)(buffer.data() + 1));
  ASSERT_NE(Sys(), nullptr);
  EXPECT_EQ(Sys()->photo->bgSys->model, nullptr) << "no set past the archive's";
  ASSERT_TRUE(UntilState(5));
  Step(-1, 0, KEY_B);
  EXPECT_LT(RunOut(), 300);
  QJL_ProcMgrFree(mgr_);
  mgr_ = nullptr;
}

// ---------------------------------------------------------------- through the show

int ShotEnds(QJL_Proc *, int *, void *, void *) { return 1; }

class MusicalShotShow : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    UseShotArchives();
    m2test::QuietInput();
    // Dressing and stage end on their first call, so the event goes through its own steps and
    // reaches the photo without those screens being played.
    MUSICAL_DRESSUP_PROC_FUNCTIONS = {ShotEnds, ShotEnds, ShotEnds};
    MUSICAL_STAGE_PROC_FUNCTIONS = {ShotEnds, ShotEnds, ShotEnds};
    gd_ = GSYS_GetGameData(&sys_);
    PartyVsk *c = VoskParty_NewVsk(25, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  GameData *gd_ = nullptr;
};

// The whole event is run frame by frame, and the keep answer is touched when the menu comes up.
// The header seen at that moment is then compared with the one in the save, which ties the kept
// photo to this show.
TEST_F(MusicalShotShow, TheShowsPhotoIsOfferedAndKeptInTheSave) {
  MusicalSave *save = getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd_));
  ASSERT_FALSE(MusicalSave_HasShot(save));
  MusicalLinkRecord link{};
  GameEvent *event = MusicalEvent_Create(&sys_, gd_, 0, 0, &link);
  MusicalEventWork *w = (MusicalEventWork *)GameEvent_GetData(event);
  GSYS_SetNowEvent(&sys_, event);
  u32 header = 0;
  bool asked = false;
  for (int n = 0; n < 3000 && GSYS_CheckNowEvent(&sys_); n++) {
    QJL_Proc *proc = sys_.procMgr ? sys_.procMgr->current : nullptr;
    // The event runs different processes in turn, each with its own kind of work, so the cast is
    // made at step 8 alone, where the photo application runs.
    MusicalShotSys *shot = proc && proc->work && w->step == 8 ? (MusicalShotSys *)proc->work : nullptr;
    const bool menu = shot && shot->info && shot->info->state == 3 && shot->info->menu;
    if (menu && !asked) {
      asked = true;
      // Copied while the event is alive, because its work and the photo it points to must not be
      // read after the loop.
      header = w->shot->shot->header;
    }
    // The finger is down only while the menu is up; in other frames it is lifted, so no other
    // screen gets a touch.
    m2test::TouchAt(menu ? 220 : -1, 60);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    QJL_WipeMain();
    GSYS_Update(&sys_);
  }
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the show ended in the hall";
  ASSERT_TRUE(asked) << "the photo asked whether to keep it";
  EXPECT_TRUE(MusicalSave_HasShot(save));
  u32 kept = 0;
  // The header is the first four bytes of the record, and copying it out makes no demand on the
  // block's alignment.
  std::memcpy(&kept, MusicalSave_GetShot(save), 4);
  EXPECT_EQ(kept, header) << "the show's own photo";
  EXPECT_EQ(((const u8 *)MusicalSave_GetShot(save))[430], 23);
  // The event leaves the player in an open field, which has to be closed by its own event before
  // the fixture takes the game system down.
  if (Field *hall = GSYS_GetField(&sys_)) {
    ASSERT_TRUE(RunEvent(EventFieldCloseKeepSound_Create(&sys_, hall)));
  }
}

}  // namespace
}  // namespace musical_shot_test
