// The registration screen as the battle return runs it after a catch: a
// first catch's silhouette, 120-frame reveal and cry, the darkening to the
// cover and back, then the nickname question answered on the lower
// screen's buttons; a repeated catch's cry and a yes that opens the name
// entry; a full party's box message held for 60 frames; a creature that
// can't be named. Then the detail's shared graphics under a small test
// process: blends by update count and their registers, palette fades and
// their frames, the scrolling background and the 3D system made once.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "gx/gx_hw.h"
#include "hid_frames.h"
#include "name_entry_driver.h"
#include "qvssnd/qvssnd_testing.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btlv_input.h"
#include "m2/event_battle.h"
#include "m2/event_battle_return.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/new_game.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vosk_voice.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_detail_graphic.h"
#include "m2/voskzuv_info.h"
#include "m2/voskzuv_registration.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace voskzuv_registration_test {

using namespace QZ_NS;

// Upper bound for the waiting loops below: a screen that never reaches the awaited state makes the
// helper return false instead of hanging the test.
constexpr int kFrames = 2000;
// Used for the wild creature, its name in the messages and its cry. The first-catch test expects
// that cry to have 5 samples, so a different species here needs a different count there.
constexpr u32 kSpecies = 4;
constexpr u32 P_NO_NICKNAME = 178;

// Name entries started since SetUp set this to 0. Declining must leave it at 0 and one accepted
// nickname must leave it at 1.
u32 gNameEntries = 0;
QJL_ProcFunc gNameEntryInit = nullptr;
int CountNameEntry(QJL_Proc *proc, int *seq, void *param, void *work) {
  gNameEntries++;
  return gNameEntryInit(proc, seq, param, work);
}

// Copies the 16-bit characters one by one; codes from 0x80 up become '#', so the result can be
// compared with plain literals. SpeciesName goes through the same conversion, so both sides of a
// message check lose the same letters.
std::string Text(QJL_StrBuf *s) {
  std::string out;
  const u16 *c = QJL_StrBufGetStringPtr(s);
  for (u32 i = 0; i < QJL_StrBufGetCharCount(s); i++) out.push_back(c[i] < 0x80 ? (char)c[i] : '#');
  return out;
}

// Offsets are those of the main engine; the tests add GX_REG_SUB to read the same register of the
// other one.
u16 Reg(u32 offset) { return GXi_Reg16(offset); }
// A palette is 16 colours of 2 bytes, hence the 32: palette 5, colour 3 lies at byte 5 * 32 + 3 *
// 2 = 166. Engine 0 reads the main palette memory, any other value the second engine's.
u16 BgColour(u32 engine, u32 palette, u32 colour) {
  u16 v;
  std::memcpy(&v, (engine ? s_HW_DB_BG_PLTT : s_HW_BG_PLTT) + palette * 32 + colour * 2, 2);
  return v;
}

// Runs the battle return as a real process, with the registration screen as a process in the
// return's own manager. A test calls Catch first, because that creates the manager Frame updates,
// then steps frames and inspects the work structures, and ends with Finish.
class Registration : public m2test::CreatureGameSystemTest {
 protected:
  // Takes the game lock and switches sound to the runner; TearDown gives both back. The party is
  // emptied here, so the members Catch adds are its whole content.
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/8/2", "a/1/5/7", "a/0/9/7", "a/1/6/5", "a/2/2/9", "a/0/1/1",
                          "a/0/0/7", "a/0/4/9", "a/0/0/4", "a/1/9/1", "snd/sound.bin"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    ASSERT_TRUE(qvssndtest::UseRunner());
    PORT_GameLock();
    QJL_SndInit();
    VoskVoice_Init(0, getResIDFunc, getWaveInfoFunc);
    // Stays loaded for the whole test, since SpeciesName reads from it; TearDown frees it and
    // clears the pointer.
    g_QVLSpeciesNamesResident = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 90, 0);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    gd_ = GSYS_GetGameData(&sys_);
    party_ = GameData_GetParty(gd_);
    VoskParty_InitCore(party_, PARTY_SLOTS);
    setup_ = BtlSetup_Create(0);
    setup_->parties[0] = VoskParty_Create(0);
    setup_->parties[1] = VoskParty_Create(0);
    gNameEntries = 0;
    gNameEntryInit = NAME_ENTRY_PROC_FUNCTIONS.init;
    NAME_ENTRY_PROC_FUNCTIONS.init = CountNameEntry;
    m2test::gSounds.clear();
  }
  // The manager is still set here if the test stopped before Finish. It goes before the setup,
  // because the battle return was handed a pointer to param_, which points to that setup.
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    BtlSetup_Free(setup_);
    QJL_MsgDataFree(g_QVLSpeciesNamesResident);
    g_QVLSpeciesNamesResident = nullptr;
    m2test::QuietInput();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    CreatureGameSystemTest::TearDown();
  }
  // The temporary creature is freed right after it is added, so the pointer returned is to the
  // party's own last entry. The party must have room, as the last entry is taken to be the new
  // one.
  PartyVsk *Add(VoskParty *party, u32 species) {
    PartyVsk *c = VoskParty_NewVsk((u16)species, 5, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
  // A wild battle that caught species 4, with `members` in the party.
  PartyVsk *Catch(u32 members, bool before = false) {
    // The fillers go in before the copy below, so the battle's party has the same members.
    // PARTY_SLOTS of them leave no room for the catch.
    for (u32 i = 0; i < members; i++) Add(party_, 29);
    VoskParty_Copy(party_, setup_->parties[0]);
    PartyVsk *c = Add(setup_->parties[1], kSpecies);
    // Slot 0 of the opposing party, where the line above has just put its one creature.
    setup_->captureSlot = 0;
    setup_->battleType = BTL_KIND_WILD;
    setup_->result = BTL_RES_CAPTURE;
    // Registers the species beforehand, which makes the catch a repeated one: the screen then
    // starts in its nickname part (nicknamePart 1, not 0).
    if (before) {
      BoxVsk b;
      QVL_CreateVsk(&b, kSpecies, 5, 1, 0, 0x44);
      addVskToZuv(GameData_GetVoskzuv(gd_), &b);
    }
    // A member rather than a local, because the process keeps the address and Catch returns before
    // the first frame runs.
    param_ = {gd_, setup_};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &EVENT_BATTLE_RETURN_PROC_FUNCTIONS, &param_);
    // No frame has run yet, so a caller can still change the creature before the screen reads it.
    return c;
  }
  // One frame of the game: keys held or the finger down (x >= 0).
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    // Input must be set before GCTX_HIDUpdate samples it, and the process update must follow to
    // see it. The V-blank comes after the update, so registers and palettes that it transfers can
    // be checked as soon as Frame returns.
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_VBlankUpdate();
    // Releases everything and samples again, so the same key given to the next Frame counts as a
    // new press.
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    GCTX_HIDUpdate();
    return running;
  }
  // Null unless the return is in its main state, as its work can't be relied on during init and
  // exit. It is also null once Finish has cleared the manager.
  EventBattleReturnWork *Return() {
    QJL_Proc *p = mgr_ ? mgr_->current : nullptr;
    return p && p->state == PROC_STATE_MAIN ? (EventBattleReturnWork *)p->work : nullptr;
  }
  // Goes one level down, to the process running under the battle return. The name entry runs in
  // that same manager, so the init function is compared before the work is cast to the
  // registration's type.
  VoskzuvRegistWork *Work() {
    EventBattleReturnWork *r = Return();
    QJL_Proc *p = r && r->apps ? r->apps->current : nullptr;
    if (!p || p->funcs.init != VoskzuvRegistration_Init || p->state != PROC_STATE_MAIN) return nullptr;
    return (VoskzuvRegistWork *)p->work;
  }
  template <class F>
  bool Until(F done, int limit = kFrames) {
    // The condition is tested before a frame is run, so one that already holds costs no frame;
    // after the last frame it is tested once more.
    for (int f = 0; f < limit; f++) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Frames until the buttons take a touch, then one on the button (0 yes, 1 no).
  bool Choose(u32 button) {
    // A touch given while the buttons are still busy could be lost, so both the input mode and the
    // busy state have to be right first.
    if (!Until([&] {
          VoskzuvRegistWork *w = Work();
          return w && w->nickname->inputMode == VOSKZUV_NICKNAME_INPUT_CHOOSE && !BtlvInput_IsBusy(w->nickname->input);
        }))
      return false;
    // The two buttons lie one above the other: y 30 hits yes, y 100 hits no.
    Frame(0, 128, button ? 100 : 30);
    return Until([&] { return Work() && Work()->nickname->answer != VOSKZUV_NICKNAME_NONE; });
  }
  // Frames until the return ends; a nickname entry on the way is confirmed.
  bool Finish() {
    // The driver gets a way to run a frame with keys held and a way to find the name entry under
    // the battle return; the second yields null when the return isn't in its main state.
    m2test::NameEntryDriver entry{[this](u32 keys) { Frame(keys); }, [this] {
                                    EventBattleReturnWork *r = Return();
                                    return m2test::NameEntryUnder(r ? r->apps : nullptr);
                                  }};
    for (int f = 0; f < kFrames; f++) {
      // The driver runs its own frames, so a whole name entry costs one pass of this loop.
      if (entry.find()) {
        if (!entry.Finish()) return false;
        continue;
      }
      // A false result means that the manager has no process left. Clearing the pointer after the
      // free keeps TearDown from freeing it again.
      if (!Frame()) {
        QJL_ProcMgrFree(mgr_);
        mgr_ = nullptr;
        return true;
      }
    }
    return false;
  }
  std::string SpeciesName() {
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(g_QVLSpeciesNamesResident, kSpecies);
    std::string t = Text(s);
    QJL_StrBufFree(s);
    return t;
  }

  GameData *gd_ = nullptr;
  VoskParty *party_ = nullptr;
  BtlSetup *setup_ = nullptr;
  BattleReturnParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

TEST_F(Registration, AFirstCatchRevealsTheEntryWithItsCryCoversItAndAsks) {
  Catch(1);
  ASSERT_TRUE(Until([&] { return Work() != nullptr; }));
  VoskzuvRegistWork *w = Work();
  EXPECT_EQ(w->nicknamePart, 0u);
  EXPECT_EQ(w->info->kind, (u32)VOSKZUV_INFO_KIND_REGIST);
  EXPECT_EQ(w->info->species, kSpecies);
  // The fade in, then the 15-frame wait behind the silhouette.
  ASSERT_TRUE(Until([&] { return w->info->state == VOSKZUV_INFO_STATE_WAIT; }));
  EXPECT_FALSE(QJL_FadeIsRunning());
  // The 15th of these frames turns the state to REVEAL. Of the next 120, the first 119 leave it
  // there; the last both changes the state and starts the cry.
  for (int i = 0; i < 15; i++) Frame();
  EXPECT_EQ(w->info->state, (u32)VOSKZUV_INFO_STATE_REVEAL);
  EXPECT_FALSE(VoskVoice_IsPlaying(0));
  for (int i = 0; i < 119; i++) Frame();
  EXPECT_EQ(w->info->state, (u32)VOSKZUV_INFO_STATE_REVEAL) << "the reveal takes 120 frames";
  EXPECT_FALSE(VoskVoice_IsPlaying(0));
  Frame();
  EXPECT_EQ(w->info->state, (u32)VOSKZUV_INFO_STATE_WAIT_READY);
  ASSERT_TRUE(VoskVoice_IsPlaying(0)) << "the cry at the end of the reveal";
  EXPECT_EQ(VoskVoice_GetSampleCount(0), 5) << "species 4's wave";

  // Nothing goes on until the player confirms.
  for (int i = 0; i < 30; i++) Frame();
  EXPECT_EQ(w->phase, 1u);
  Frame(KEY_A);
  EXPECT_EQ(w->phase, 2u);
  ASSERT_TRUE(Until([&] { return w->phase == 3; }));
  // Four frames a step to dark: the main engine's brightness blend of
  // backgrounds 0-3.
  for (int i = 0; i < 4; i++) Frame();
  // The level falls from 16 by one every 4 frames and BLDY holds 16 minus the level, so after 4
  // frames they are 15 and 1. Sixteen steps of 4 give the 64 frames checked below.
  EXPECT_EQ(w->level, 15u);
  // Bits 0-3 and 8-11 select backgrounds 0-3 as first and second targets, and 0xC0 selects the
  // darkening effect: 0x0FCF in all.
  EXPECT_EQ(Reg(GX_REG_BLDCNT), 0x0F | 0x0F << 8 | 0xC0);
  EXPECT_EQ(Reg(GX_REG_BLDALPHA), 15);
  EXPECT_EQ(Reg(GX_REG_BLDY), 1);
  // With the 4 frames above this makes 63, one short of full dark; the cover's characters must not
  // be loaded while the entry can still be seen.
  for (int i = 0; i < 59; i++) Frame();
  EXPECT_EQ(w->phase, 3u);
  EXPECT_EQ(w->coverChars, 0u);
  Frame();
  EXPECT_EQ(w->phase, 4u) << "64 frames to dark";
  EXPECT_EQ(Reg(GX_REG_BLDY), 16);
  EXPECT_NE(w->coverChars, 0u);
  EXPECT_EQ(BgColour(0, 0, 1), 0x1001) << "the cover's palette";
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & (PLANE_BG0 | PLANE_BG2), 0u) << "the entry's frames off at the V-blank";
  for (int i = 0; i < 63; i++) Frame();
  EXPECT_EQ(w->phase, 4u);
  Frame();
  // Either sign is accepted: the screen may stand in phase 5 or have moved on to the nickname part
  // in the same frame.
  EXPECT_EQ(w->nicknamePart == 1 || w->phase == 5, true) << "64 frames back";
  EXPECT_EQ(Reg(GX_REG_BLDY), 0);

  // The question names the species.
  ASSERT_TRUE(Until([&] { return w->nickname->state == 2; }));
  EXPECT_EQ(Text(w->nickname->message), "Name " + SpeciesName() + "?");
  EXPECT_EQ(w->nickname->noNickname, 0u);
  ASSERT_TRUE(Choose(1));
  EXPECT_EQ(w->nickname->answer, (u32)VOSKZUV_NICKNAME_NO);
  // Read before Finish, because the catch joins the party after the screen, while the battle
  // return runs to its end.
  const u32 count = VoskParty_GetVskCount(party_);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(gNameEntries, 0u) << "declined: no name entry";
  EXPECT_EQ(VoskParty_GetVskCount(party_), count + 1) << "room in the party: no box message, the catch joins";
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_REGIST_HEAP)) << "heap 106 gone";
}

TEST_F(Registration, ARepeatedCatchCriesAtOnceAndYesOpensTheNameEntryWithoutTheBoxMessage) {
  Catch(PARTY_SLOTS, true);
  ASSERT_TRUE(Until([&] { return Work() != nullptr; }));
  VoskzuvRegistWork *w = Work();
  EXPECT_EQ(w->nicknamePart, 1u);
  EXPECT_EQ(w->info->kind, (u32)VOSKZUV_INFO_KIND_PICTURE);
  EXPECT_NE(w->nickname->boxMessage, nullptr) << "a full party";
  EXPECT_EQ(BgColour(0, 0, 1), 0x1001) << "the cover from the start";
  ASSERT_TRUE(Until([&] { return w->phase == 1; }));
  EXPECT_FALSE(QJL_FadeIsRunning());
  Frame();
  EXPECT_TRUE(VoskVoice_IsPlaying(0));
  ASSERT_TRUE(Choose(0));
  EXPECT_EQ(w->nickname->answer, (u32)VOSKZUV_NICKNAME_YES);
  // One frame takes the state straight to 5, past states 3 and 4, in which the box message is
  // printed and held.
  Frame();
  EXPECT_EQ(w->nickname->state, 5u) << "no box message after a yes";
  ASSERT_TRUE(Finish());
  EXPECT_EQ(gNameEntries, 1u);
}

TEST_F(Registration, NoWithAFullPartyHoldsTheBoxMessageSixtyFramesAfterItHasPrinted) {
  Catch(PARTY_SLOTS, true);
  ASSERT_TRUE(Until([&] { return Work() != nullptr; }));
  VoskzuvRegistWork *w = Work();
  ASSERT_TRUE(Choose(1));
  ASSERT_TRUE(Until([&] { return w->nickname->state == 3; }));
  EXPECT_EQ(Text(w->nickname->message), "To box");
  ASSERT_TRUE(Until([&] { return w->nickname->state == 4; }));
  // State 4 is the hold after printing: 59 frames leave it unchanged and the 60th moves it to 5.
  for (int i = 0; i < 59; i++) Frame();
  EXPECT_EQ(w->nickname->state, 4u);
  EXPECT_EQ(w->phase, 2u) << "the screen waits";
  Frame();
  EXPECT_EQ(w->nickname->state, 5u);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(gNameEntries, 0u);
}

TEST_F(Registration, ACreatureThatCantBeNamedGetsItsOwnMessageAndAnyHeldKeyEndsIt) {
  PartyVsk *c = Catch(1, true);
  const u32 one = 1;
  // Must come before the first frame, since the screen picks its message when it is created.
  VoskParty_SetParam(c, P_NO_NICKNAME, &one);
  ASSERT_TRUE(Until([&] { return Work() != nullptr; }));
  VoskzuvRegistWork *w = Work();
  EXPECT_EQ(w->nickname->noNickname, 1u);
  EXPECT_EQ(Text(w->nickname->message), "Known as " + SpeciesName());
  ASSERT_TRUE(Until([&] { return w->nickname->state == 2; }));
  EXPECT_EQ(w->nickname->inputMode, (u32)VOSKZUV_NICKNAME_INPUT_ACK) << "no buttons";
  for (int i = 0; i < 20; i++) Frame();
  EXPECT_EQ(w->nickname->answer, (u32)VOSKZUV_NICKNAME_NONE);
  // Drops the sounds made so far, so the list compared below holds just what the key press plays.
  m2test::gSounds.clear();
  Frame(KEY_B);
  EXPECT_EQ(w->nickname->answer, (u32)VOSKZUV_NICKNAME_NO);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1351});
  ASSERT_TRUE(Finish());
  EXPECT_EQ(gNameEntries, 0u);
}

// ---------------------------------------------------------------- the detail's graphics

struct Rig {
  VoskzuvDetailGraphic *graphic;
  VoskzuvDetailBlend *lower, *upper;
  VoskzuvDetailPalFade *fade;
  VoskzuvDetailBackground *background;
  // Runs RigVBlank with this structure as its data, so it has to be removed before the fade is
  // freed.
  QJL_TCB *vblank;
  u32 frames;
};

// Transfers the fade's buffers to palette memory. RigMain changes the buffers alone, so a colour
// check needs a V-blank after the update.
void RigVBlank(QJL_TCB *, void *data) { VoskzuvDetailPalFade_VBlank(((Rig *)data)->fade); }

// Creates everything in one call and returns 1, which ends the init. The V-blank task is added
// last, once the fade it uses exists and its buffers are filled.
int RigInit(QJL_Proc *proc, int *, void *, void *) {
  Rig *r = (Rig *)QJL_ProcInitSubsystem(proc, sizeof(Rig), 0);
  std::memset(r, 0, sizeof *r);
  r->graphic = VoskzuvDetailGraphic_Create(0, 0, FALSE);
  r->lower = VoskzuvDetailBlend_Create(0);
  r->upper = VoskzuvDetailBlend_Create(0);
  VoskzuvDetailBlend_InitPlanes(r->lower);
  VoskzuvDetailBlend_InitPlanes(r->upper);
  r->fade = VoskzuvDetailPalFade_CreateEx(0, VOSKZUV_PALFADE_LOWER_BG | VOSKZUV_PALFADE_UPPER_OBJ);
  // Heap 0, kind 1, layer 2, with palette 3 for the bottom rows and palette 4 for the top ones;
  // the scrolling test checks these numbers.
  r->background = VoskzuvDetailBackground_Create(0, 1, 2, 3, 4);
  VoskzuvDetailPalFade_ReadPalettes(r->fade);  // the fade transfers what its buffers hold
  r->vblank = QJL_VBlankTCBAdd(RigVBlank, r, 2);
  return 1;
}
// Moves each part on by one step a frame. It returns 0, so the process doesn't end by itself;
// TearDown ends it.
int RigMain(QJL_Proc *, int *, void *, void *work) {
  Rig *r = (Rig *)work;
  VoskzuvDetailBlend_Update(r->lower, r->upper);
  VoskzuvDetailPalFade_Update(r->fade);
  VoskzuvDetailBackground_Update(r->background);
  VoskzuvDetailGraphic_Begin3D(r->graphic);
  VoskzuvDetailGraphic_Update(r->graphic);
  VoskzuvDetailGraphic_End3D(r->graphic);
  r->frames++;
  return 0;
}
// The V-blank task goes first, so that no later V-blank reaches the freed fade. The graphic was
// created first and is freed last.
int RigExit(QJL_Proc *proc, int *, void *, void *work) {
  Rig *r = (Rig *)work;
  QJL_TCBRemove(r->vblank);
  VoskzuvDetailBackground_Free(r->background);
  VoskzuvDetailPalFade_Free(r->fade);
  VoskzuvDetailBlend_Free(r->lower);
  VoskzuvDetailBlend_Free(r->upper);
  VoskzuvDetailGraphic_Free(r->graphic);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}
PROC_FUNCTIONS kRig = {RigInit, RigMain, RigExit};

// Runs the Rig process without a battle or a game system, and checks after each test that heap 0
// has as much free space as before the manager was made.
class DetailGraphics : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    UseKitArchive("a/1/5/7");
    sWork = &frame_;
    VBlankTasks(&frame_);
    // Measured before the manager is created, so the manager and whatever the process allocates
    // both count in the final check.
    heap0_ = QJL_HeapGetFreeSize(0);
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &kRig, nullptr);
    Frame();  // the init
  }
  void TearDown() override {
    Rig *r = Work();
    if (r) {
      r->frames = 0;
      // Forces the process to its end state; the updates that follow run RigExit and go on until
      // the manager has nothing left.
      mgr_->current->state = PROC_STATE_END;
      while (QJL_ProcMgrUpdate(mgr_)) {
      }
    }
    QJL_ProcMgrFree(mgr_);
    EXPECT_EQ(QJL_HeapGetFreeSize(0), heap0_) << "all freed";
    sWork = nullptr;
    M2Test::TearDown();
  }
  void Frame() {
    QJL_ProcMgrUpdate(mgr_);
    QJL_VBlankUpdate();
  }
  Rig *Work() { return mgr_->current ? (Rig *)mgr_->current->work : nullptr; }
  QJL_FrameWork frame_{};
  QJL_ProcMgr *mgr_ = nullptr;
  u32 heap0_ = 0;
};

TEST_F(DetailGraphics, ABlendInReachesNormalWithItsEighthUpdateAndOutReachesDark) {
  Rig *r = Work();
  ASSERT_NE(r, nullptr);
  VoskzuvDetailBlend_StartIn(r->lower);
  VoskzuvDetailBlend_StartOut(r->upper);
  EXPECT_TRUE(VoskzuvDetailBlend_IsActive(r->lower));
  for (s32 n = 1; n <= 9; n++) {
    Frame();
    // The value rises by 2 an update and stops at 16: n = 3 gives in 6 and out 10, n = 8 gives 16
    // and 0, and n = 9 shows that both stay there.
    const s32 in = n < 8 ? 2 * n : 16, out = 16 - in;
    SCOPED_TRACE(n);
    EXPECT_EQ(r->lower->value, in);
    EXPECT_EQ(VoskzuvDetailBlend_IsActive(r->lower), n < 8);
    EXPECT_EQ(VoskzuvDetailBlend_IsActive(r->upper), n < 8);
    // Brightness change of planes 45 with the alpha coefficients (value, 0).
    EXPECT_EQ(Reg(GX_REG_BLDCNT), 45 | 45 << 8 | (in < 16 ? 0xC0 : 0x80));
    EXPECT_EQ(Reg(GX_REG_BLDALPHA), in);
    EXPECT_EQ(Reg(GX_REG_BLDY), 16 - in);
    EXPECT_EQ(Reg(GX_REG_SUB + GX_REG_BLDALPHA), out);
    EXPECT_EQ(Reg(GX_REG_SUB + GX_REG_BLDY), 16 - out);
  }
  // Set at once, each on its own screen.
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, r->lower);
  EXPECT_EQ(Reg(GX_REG_BLDY), 16);
  VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_UPPER, r->upper);
  EXPECT_EQ(Reg(GX_REG_SUB + GX_REG_BLDCNT), 45 | 45 << 8 | 0x80);
  EXPECT_EQ(Reg(GX_REG_SUB + GX_REG_BLDY), 0);
  EXPECT_FALSE(VoskzuvDetailBlend_IsActive(r->lower));
}

TEST_F(DetailGraphics, APaletteFadeInTakesSixFramesAndIgnoresASecondStart) {
  Rig *r = Work();
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(157, 0);
  VoskzuvDetailPalFade_LoadPalette(r->fade, arc, 200, G2DIO_PLTT_MAIN_BG, 2 * 32, 5 * 32, 32,
                                   VOSKZUV_PALFADE_LOWER_BG);
  QJL_ArcToolFree(arc);
  // The colours checked here are row * 0x400 + index, so 0x0803 is row 2, colour 3. That shows
  // which source row landed in palette 5.
  EXPECT_EQ(BgColour(0, 5, 3), 0x0803) << "row 2 into palette 5";
  VoskzuvDetailPalFade_StartIn(r->fade);
  EXPECT_TRUE(VoskzuvDetailPalFade_IsFading(r->fade));
  EXPECT_EQ(r->fade->state, (u32)VOSKZUV_PALFADE_FADING_IN);
  // A V-blank without a process update: it shows the black that the start put in the buffers,
  // before any step of the fade.
  QJL_VBlankUpdate();
  EXPECT_EQ(BgColour(0, 5, 3), 0x0000) << "from black";
  for (int n = 1; n <= 6; n++) {
    // If this restarted the fade, it would still be running at n = 6 and the check below would
    // fail.
    if (n == 3) VoskzuvDetailPalFade_StartIn(r->fade);  // ignored: the fade runs on
    Frame();
    EXPECT_EQ(VoskzuvDetailPalFade_IsFading(r->fade), n < 6) << n;
  }
  EXPECT_EQ(r->fade->state, (u32)VOSKZUV_PALFADE_NORMAL);
  EXPECT_EQ(BgColour(0, 5, 3), 0x0803);
  VoskzuvDetailPalFade_SetHidden(r->fade);
  EXPECT_EQ(r->fade->state, (u32)VOSKZUV_PALFADE_DARK);
  // SetHidden changes the state at once, but palette memory follows with this transfer.
  QJL_VBlankUpdate();
  EXPECT_EQ(BgColour(0, 5, 3), 0x0000) << "dark at once";
  VoskzuvDetailPalFade_StartOut(r->fade);
  EXPECT_EQ(r->fade->state, (u32)VOSKZUV_PALFADE_FADING_OUT);
}

TEST_F(DetailGraphics, TheBackgroundTakesItsKindsRowsAndScrollsAPixelEveryFiveFrames) {
  ASSERT_NE(Work(), nullptr);
  // Kind 1 on the lower screen: bottom row 1 into palette 3, top row 6 into 4.
  EXPECT_EQ(BgColour(0, 3, 2), 0x0402);
  EXPECT_EQ(BgColour(0, 4, 2), 0x1802);
  const QJL_BGSysLayer &layer = QJL_BGSysGet()->layers[2];
  // A screen entry holds the palette in its top 4 bits and the tile in its low 10. Rows are 32
  // entries long, so index 20 * 32 is the first cell of row 20.
  EXPECT_EQ(layer.screenBuffer[20 * 32] >> 12, 4) << "rows 0-20 the top palette";
  EXPECT_EQ(layer.screenBuffer[21 * 32] >> 12, 3) << "rows 21-23 the bottom palette";
  const s32 x0 = layer.scrollX;
  std::vector<s32> steps;
  for (int f = 0; f < 15; f++) {
    Frame();
    // Measured against the starting scroll, so the list shows one more pixel on the 5th, 10th and
    // 15th frames.
    steps.push_back(layer.scrollX - x0);
  }
  EXPECT_EQ(steps, (std::vector<s32>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));

  // Kind 3 on the lower screen uses screen 33 (tile 0), the upper screen its own.
  VoskzuvDetailBackground *solid = VoskzuvDetailBackground_Create(0, 3, 1, 5, 6);
  EXPECT_EQ(QJL_BGSysGet()->layers[1].screenBuffer[0] & 0x3FF, 0);
  // Layer 5 belongs to the upper screen, whose colours are read with engine 1 below.
  VoskzuvDetailBackground *upper = VoskzuvDetailBackground_Create(0, 3, 5, 5, 6);
  EXPECT_NE(QJL_BGSysGet()->layers[5].screenBuffer[0] & 0x3FF, 0);
  EXPECT_EQ(BgColour(1, 5, 1), 0x1C01) << "the upper screen's bottom row 7 for kind 3";
  EXPECT_EQ(BgColour(1, 6, 1), 0x0001) << "and its top row 0";
  VoskzuvDetailBackground_Free(upper);
  VoskzuvDetailBackground_Free(solid);

  // The plain loader: two palettes from row 1 at palette 8, the whole layer in 8.
  const u32 area = VoskzuvDetail_LoadBG(FALSE, 0, 3, 2, 8, 1, 157, 200, 201, 202, 0);
  EXPECT_NE(area, 0u);
  EXPECT_EQ(BgColour(0, 9, 4), 0x0804);
  // Entry 23 * 32 + 31 = 767 is the last cell of row 23, which shows that the palette was set to
  // the end of the visible area.
  EXPECT_EQ(QJL_BGSysGet()->layers[3].screenBuffer[23 * 32 + 31] >> 12, 8);
  // TRUE with the area from the first load keeps those characters and returns the same area, so
  // the one free below covers both calls.
  EXPECT_EQ(VoskzuvDetail_LoadBG(TRUE, 0, 3, 2, 8, 1, 157, 200, 201, 202, area), area) << "characters reused";
  VoskzuvDetail_FreeBG(3, area);
}

TEST_F(DetailGraphics, TheThreeDSystemIsMadeOnceAndFreedOnce) {
  Rig *r = Work();
  VoskzuvDetailGraphic_Free3D(r->graphic);  // none: nothing happens
  const u32 before = QJL_HeapGetFreeSize(0);
  VoskzuvDetailGraphic_Create3D(r->graphic, 0);
  ASSERT_EQ(r->graphic->has3D, 1u);
  ASSERT_NE(r->graphic->camera, nullptr);
  // The second create must leave this figure unchanged, which proves that it allocated nothing.
  const u32 with = QJL_HeapGetFreeSize(0);
  EXPECT_LT(with, before);
  VoskzuvDetailGraphic_Create3D(r->graphic, 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), with) << "made once";
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & PLANE_BG0, (u32)PLANE_BG0) << "layer 0 shows the 3D";
  // Runs the Rig's begin, update and end calls once while the 3D system exists.
  Frame();
  VoskzuvDetailGraphic_Free3D(r->graphic);
  // The second free finds nothing to release; the heap must be back at its size before the create,
  // and has3D at 0.
  VoskzuvDetailGraphic_Free3D(r->graphic);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
  EXPECT_EQ(r->graphic->has3D, 0u);
}

} // namespace voskzuv_registration_test
