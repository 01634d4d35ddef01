// The player and story commands on the kit's continued game, and a talk
// through the field's own input: A at the person runs its script, which
// gives money and a creature, plays a sound, raises a friendship, checks
// and sets its flag and saves; the card holds it all after a reload.
#include <algorithm>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "e/bag.h"
#include "e/bug_contest.h"
#include "e/hm_cut_in.h"
#include "e/map_events.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/roamers.h"
#include "e/port.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/field_bgm.h"
#include "e/screen_fade.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_player_test {
// The naming screens asked for: kind, parameter, length, slot and the text
// they start from.
struct Naming {
  u32 kind, parameter, maxLength, slot;
  // The codes are kept without the 0xFFFF that ends them, and a null start text is recorded as
  // empty.
  std::vector<u16> initial;
};
// The list lives outside the test classes because the wrapper below is a plain function. It lasts
// from one test to the next, so a test that counts entries must clear it first.
std::vector<Naming> sNamings;
} // namespace e_script_player_test

// With the linker's wrap option, calls to the naming screen arrive at the __wrap_ name, and the
// __real_ name reaches the function itself. The rest of each name is the mangled signature, so a
// change to the parameters must be made there too.
extern "C" void __real__ZN3vaz21CallTask_NamingScreenEPNS_11TaskManagerEjjjjPKtPt(TaskManager *, u32, u32, u32, u32,
                                                                                  const u16 *, u16 *);
// The request is noted and then passed on unchanged, so the screen still runs and the script
// receives its result.
extern "C" void __wrap__ZN3vaz21CallTask_NamingScreenEPNS_11TaskManagerEjjjjPKtPt(TaskManager *task, u32 kind, u32 parameter,
                                                                                  u32 maxLength, u32 slot,
                                                                                  const u16 *initial, u16 *result) {
  std::vector<u16> text;
  // The copy ends at a null text, at the terminator or at the nickname's full length, whichever
  // comes first.
  for (u32 i = 0; initial && i < VREN_NICKNAME_CODES && initial[i] != 0xFFFF; i++) text.push_back(initial[i]);
  e_script_player_test::sNamings.push_back({kind, parameter, maxLength, slot, text});
  __real__ZN3vaz21CallTask_NamingScreenEPNS_11TaskManagerEjjjjPKtPt(task, kind, parameter, maxLength, slot, initial, result);
}

namespace e_script_player_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083;

class ScriptPlayer : public etest::ScriptCommands {
 protected:
  LocalFieldData *Local() { return Save_LocalFieldData_Get(fs_->saveData); }
  PlayerProfile *Profile() { return Save_PlayerData_GetProfile(fs_->saveData); }
};

TEST_F(ScriptPlayer, PhoneNumbersStopBeforeContact75) {
  // Contact 74 is accepted and 75 refused. Contact 73 was never registered, which shows that the
  // check does not simply say yes to lower numbers.
  Run(Script()
          .Cmd("RegisterGearNumber", {74})
          .Cmd("RegisterGearNumber", {75})
          .Cmd("CheckRegisteredPhoneNumber", {74, kA})
          .Cmd("CheckRegisteredPhoneNumber", {75, kB})
          .Cmd("CheckRegisteredPhoneNumber", {73, kC})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(Var(kC), 0);
}

TEST_F(ScriptPlayer, TheStarterTheSpawnAndTheWarpLocationAreKept) {
  // The friend's sprite depends on the player's gender, 0 for gender 1 and 97 for gender 0, so
  // both are run. The spawn and the warp are the same in each round and are read once afterwards.
  for (const u32 gender : {0u, 1u}) {
    PlayerProfile_SetTrainerGender(Profile(), gender);
    Run(Script()
            .Cmd("SetStarterChoice", {152})
            .Cmd("GetStarterChoice", {kA})
            .Cmd("GetPlayerGender", {kB})
            .Cmd("GetFriendSprite", {kC})
            .Cmd("SetSpawn", {7})
            .Cmd("SetDynamicWarp", {ekit::kMapB, 2, 3, 6, 1})
            .Cmd("End"));
    EXPECT_EQ(Var(kA), 152);
    EXPECT_EQ(Var(kB), gender);
    EXPECT_EQ(Var(kC), gender == 1 ? 0 : 97);
  }
  EXPECT_EQ(LocalFieldData_GetBlackoutSpawn(Local()), 7);
  const Location *warp = LocalFieldData_GetDynamicWarp(Local());
  EXPECT_EQ(warp->mapId, ekit::kMapB);
  EXPECT_EQ(warp->warpId, 2);
  EXPECT_EQ(warp->x, 3);
  EXPECT_EQ(warp->z, 6);
  EXPECT_EQ(warp->direction, 1);
}

TEST_F(ScriptPlayer, TheSaveFileStateCountsTheChangedBoxes) {
  Run(Script().Cmd("GetSaveFileState", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 3) << "the player's own save, few boxes to write";
  // Marking every box as changed makes the save a large one, and the answer drops from 3 to 2.
  PCStorage_SetAllBoxesModified(static_cast<PCStorage *>(SaveArray_PCStorage_Get(fs_->saveData)));
  Run(Script().Cmd("GetSaveFileState", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), 2);
}

TEST_F(ScriptPlayer, AFadeIsWaitedForAndTheScreensComeBack) {
  // To black over 4 steps of 2 frames, then back.
  SetVar(kA, 0);
  // Start leaves the script running so that the passes can be counted here. The SetVar between the
  // two fades marks the moment when the first wait ended.
  ASSERT_NO_FATAL_FAILURE(
      Start(Script().Cmd("FadeScreen", {4, 2, 0, 0}).Cmd("WaitFade").Cmd("SetVar", {kA, 1}).Cmd("FadeScreen", {4, 2, 1, 0}).Cmd("WaitFade").Cmd("End")));
  u32 passes = 0;
  while (Var(kA) == 0 && passes < 100) MainLoopPass(), passes++;
  // Four steps of 2 frames take about 8 passes. Asking for 6 leaves some slack and still catches a
  // wait that returns at once.
  EXPECT_GE(passes, 6u) << "the script waited for the fade";
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_TRUE(IsPaletteFadeFinished()) << "the second fade waited for too";
}

TEST_F(ScriptPlayer, TheBicycleCommandsSwitchTheMusicOverride) {
  Run(Script().Cmd("PlayerOnBikeSet", {1}).Cmd("End"));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 1013);
  // Getting off must clear the override to 0, since a leftover 1013 would keep the bicycle music
  // playing.
  Run(Script().Cmd("PlayerOnBikeSet", {0}).Cmd("PlayerOnBikeCheck", {kA}).Cmd("GetPlayerState", {kB}).Cmd("End"));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 0);
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), (u16)PlayerAvatar_GetState(fs_->playerAvatar));
}

TEST_F(ScriptPlayer, TheFlashWeatherIsKeptForTheMap) {
  Run(Script().Cmd("FlashEffect").Cmd("End"));
  EXPECT_EQ(LocalFieldData_GetWeatherType(Local()), 12);
}

TEST_F(ScriptPlayer, AWarpPutsThePlayerOnTheNewTile) {
  // The x coordinate is given as variable kA, which holds 5, and z as the plain number 6, so the
  // command must accept both forms.
  Run(Script().Cmd("SetVar", {kA, 5}).Cmd("Warp", {ekit::kMapA, 0, kA, 6, DIR_EAST}).Cmd("End"));
  ASSERT_NE(fs_->playerAvatar, nullptr);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 5);
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 6);
  EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), (u32)DIR_EAST);
}

// The day's outbreak: the row of the roamers' second random value, its
// species from that map's wild table.
TEST_F(ScriptPlayer, TheDaysOutbreakFollowsTheSecondRandomValue) {
  // Only the two species at bytes 188 and 190 are filled, low byte first: 301 is stored as 0x2D,
  // 0x01. They differ so that the result tells which one was read.
  romfix::Bytes table(WILD_TABLE_SIZE, 0);
  const u16 land = 301, water = 302;
  table[188] = (u8)land, table[189] = land >> 8;
  table[190] = (u8)water, table[191] = water >> 8;
  // Each wild archive gets the same single table, so the answer does not depend on which archive
  // is opened.
  for (u32 archive : ekit::kWildArchives) ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc({table})));
  RoamerSave *roamers = Save_Roamers_Get(fs_->saveData);
  // The second value, 21, picks the row that leads to map A and its water species; the first is
  // held at 0.
  roamers->rand1 = 0, roamers->rand2 = 21;
  Run(Script().Cmd("211", {kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), ekit::kMapA);
  EXPECT_EQ(Var(kB), water);
}

// The friend registration yields to its dialogue; with no partner there is
// none, and the script goes on.
TEST_F(ScriptPlayer, TheFriendRegistrationYieldsAndTheScriptGoesOn) {
  SetVar(kA, 0);
  Run(Script().Cmd("151").Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
}

// A nickname starts from the creature's own name: a party slot's, or with
// slot 255 the contest's catch, when there is one.
TEST_F(ScriptPlayer, ANicknameScreenOpensOnlyForACreatureThatIsThere) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  std::vector<u16> name(VREN_NICKNAME_CODES);
  GetVrenData(Party_GetVrenByIndex(party, 1), VREN_NICKNAME_UNITS, name.data());
  // The name is cut at its terminator to match the form in which the wrapper records it.
  name.resize(std::find(name.begin(), name.end(), 0xFFFF) - name.begin());
  // An empty name would equal the record of a missing start text, and the comparison below would
  // then prove nothing.
  ASSERT_FALSE(name.empty());
  sNamings.clear();
  testing::internal::CaptureStderr();
  // Slot 1 exists, slot 2 is past the party of two, and 255 asks for a contest catch while no
  // contest is set, so one screen opens.
  Run(Script().Cmd("NicknameInput", {1, kA}).Cmd("NicknameInput", {2, kA}).Cmd("NicknameInput", {255, kA}).Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(sNamings.size(), 1u) << "slot 2 is past the party, and no contest runs";
  EXPECT_EQ(sNamings[0].kind, 1u);
  EXPECT_EQ(sNamings[0].parameter, (u32)ekit::kSpeciesB);
  EXPECT_EQ(sNamings[0].maxLength, 10u);
  EXPECT_EQ(sNamings[0].slot, 1u);
  EXPECT_EQ(sNamings[0].initial, name);
  EXPECT_NE(err.find("party slot past the party"), std::string::npos) << err;

  BugContest contest = {};
  // The catch borrows the creature in slot 1, so the contest's screen must start from the same
  // name as the first one.
  contest.caught = Party_GetVrenByIndex(party, 1);
  fs_->bugContest = &contest;
  Run(Script().Cmd("NicknameInput", {255, kA}).Cmd("End"));
  // The caught pointer is already set here; without the flag it does not count as a catch.
  EXPECT_EQ(sNamings.size(), 1u) << "nothing caught yet";
  contest.flags = BUG_CONTEST_CAUGHT;
  Run(Script().Cmd("NicknameInput", {255, kA}).Cmd("End"));
  // The contest is a local, so the field must let go of it before the test ends. This stands ahead
  // of the ASSERT, which returns early on failure and would leave a dangling pointer.
  fs_->bugContest = nullptr;
  ASSERT_EQ(sNamings.size(), 2u);
  EXPECT_EQ(sNamings[1].slot, 255u);
  EXPECT_EQ(sNamings[1].initial, name);
}

// A at the person, through the field's input and script task.
class PersonTalk : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    romfix::ESavedMapObject person;
    person.flags = MAP_OBJ_ACTIVE;
    person.id = ekit::kMapAPersonId, person.mapId = ekit::kMapA, person.spriteId = 3;
    person.script = ekit::kMapAPersonScript, person.facing = person.nextFacing = DIR_WEST;
    person.x = person.initialX = ekit::kMapAPersonX, person.z = person.initialZ = ekit::kMapAPersonZ;
    // The player stands one tile south of the person and faces north, so a press of A meets the
    // person with no walking.
    const Location at = {ekit::kMapA, -1, ekit::kMapAPersonX, ekit::kMapAPersonZ + 1, DIR_NORTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {person, SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
  }
  // Map A's script 2 is the person's.
  static void WritePerson(const Script &person) {
    // The archive reaches up to the hidden item bank, and the banks not filled in below stay empty
    // members.
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{Script().Cmd("End"), person});
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  }
  // A pressed at the person, who answers with a run.
  void StartTalk() {
    etest::PassPressingA();
    ASSERT_NE(fs_->task, nullptr) << "A at the person started nothing";
  }
  void Talk() {
    ASSERT_NO_FATAL_FAILURE(StartTalk());
    ASSERT_TRUE(etest::UntilFieldIdle(400));
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  FieldSystem *fs_ = nullptr;
};

TEST_F(PersonTalk, APersonGivesMoneyAndACreatureOnceAndTheSaveKeepsThem) {
  constexpr u16 kGiven = 400;
  // The flag is tested before any gift and set before the save, so the card holds the gifts
  // together with the mark that they were given. A save placed ahead of SetFlag would let a
  // reloaded game give them twice.
  const Script person = Script()
                            .Cmd("LockAll")
                            .Cmd("FacePlayer")
                            .Cmd("CheckFlag", {kGiven})
                            .Cmd("GoToIf", {1, "again"})
                            .Cmd("PlaySE", {1500})
                            .Cmd("AddMoney", {500})
                            .Cmd("GiveItem", {4, 10, kA})
                            .Cmd("VrenAddFriendship", {10, 1})
                            .Cmd("GiveVren", {ekit::kSpeciesB, 5, 0, 0, 0, kB})
                            .Cmd("GiveBadge", {3})
                            .Cmd("SetFlag", {kGiven})
                            .Cmd("SaveGameNormal", {kD})
                            .Cmd("ReleaseAll")
                            .Cmd("End")
                            .Label("again")
                            .Cmd("AddVar", {kC, 1})
                            .Cmd("ReleaseAll")
                            .Cmd("End");
  ASSERT_NO_FATAL_FAILURE(WritePerson(person));

  SaveData *save = fs_->saveData;
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  Party *party = SaveArray_Party_Get(save);
  const u32 money = PlayerProfile_GetMoney(profile);
  const u32 friendship = GetVrenData(Party_GetVrenByIndex(party, 1), VREN_FRIENDSHIP, nullptr);
  e_field_system_test::sSoundsHeard.clear();
  ASSERT_NO_FATAL_FAILURE(Talk());

  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1500), 1);
  EXPECT_EQ(PlayerProfile_GetMoney(profile), money + 500);
  EXPECT_EQ(Var(kA), 1) << "the bag had room";
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(Var(kD), 1) << "saved";
  ASSERT_EQ(Party_GetCount(party), 3u);
  // The gain is at least 10 because ball and met place may add points of their own.
  EXPECT_GE(GetVrenData(Party_GetVrenByIndex(party, 1), VREN_FRIENDSHIP, nullptr), friendship + 10);
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, kGiven));

  // Talked to again, the flag sends the script past its gifts.
  ASSERT_NO_FATAL_FAILURE(Talk());
  EXPECT_EQ(Var(kC), 1);
  EXPECT_EQ(PlayerProfile_GetMoney(profile), money + 500);
  EXPECT_EQ(Party_GetCount(party), 3u);

  // What the first talk saved is what the card gives back.
  PlayerProfile_SetMoney(profile, 0);
  VazSaveReload();
  // The save and what hangs from it are fetched again after the reload, not read through the
  // earlier pointers.
  save = SaveData_Get();
  EXPECT_EQ(PlayerProfile_GetMoney(Save_PlayerData_GetProfile(save)), money + 500);
  EXPECT_EQ(Party_GetCount(SaveArray_Party_Get(save)), 3u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(SaveArray_Party_Get(save), 2), BOX_VREN_SPECIES, nullptr), ekit::kSpeciesB);
  EXPECT_TRUE(PlayerProfile_TestBadgeFlag(Save_PlayerData_GetProfile(save), 3));
  EXPECT_TRUE(CheckScriptFlag(Save_VarsFlags_Get(save), kGiven));
  EXPECT_EQ(Bag_GetQuantity(Save_Bag_Get(save), 4, HEAP_FIELD), 10u) << "given once, kept by the save";
}


TEST_F(PersonTalk, APersonAsksAndTheAnswerDecidesTheGiftWithTheHeapsGivenBack) {
  constexpr u16 kAsked = 401;
  // YesNo writes 0 for yes and 1 for no. Only a 0 jumps to the label, where the flag is set and kC
  // goes up by one.
  const Script person = Script()
                            .Cmd("LockAll")
                            .Cmd("FacePlayer")
                            .Cmd("048", {0})
                            .Cmd("YesNo", {kA})
                            .Cmd("CloseMsg")
                            .Cmd("CompareVarToValue", {kA, 0})
                            .Cmd("GoToIf", {1, "yes"})
                            .Cmd("ReleaseAll")
                            .Cmd("End")
                            .Label("yes")
                            .Cmd("SetFlag", {kAsked})
                            .Cmd("AddVar", {kC, 1})
                            .Cmd("ReleaseAll")
                            .Cmd("End");
  ASSERT_NO_FATAL_FAILURE(WritePerson(person));
  // The refusal goes first because the yes round leaves the flag set and kC at 1, and the no round
  // expects neither.
  for (const auto &[answer, yes] : {std::pair<u32, bool>{PAD_BUTTON_B, false}, {PAD_BUTTON_A, true}}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // Free memory is measured before each talk, so a leak in either answer shows up in its own
    // round.
    const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free4 = HeapExp_FndGetTotalFreeSize(4);
    ASSERT_NO_FATAL_FAILURE(StartTalk());
    // Printed, then asked.
    auto asking = [&] {
      // The attribute's address may be null, and the prompt it points to is null until the
      // question is up, so both are checked.
      void **yesNo = static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_YES_NO));
      return yesNo && *yesNo;
    };
    for (u32 i = 0; i < 200 && !asking(); i++) MainLoopPass();
    ASSERT_TRUE(asking());
    EXPECT_NE(fs_->statusFlags & FIELD_STATUS_MESSAGE, 0) << "the message is up while he asks";
    // The button is down for a single pass and then released, so it counts as one answer.
    etest::Press(answer);
    MainLoopPass();
    etest::Press(0);
    ASSERT_TRUE(etest::UntilFieldIdle(50));
    EXPECT_EQ(Var(kA), yes ? 0 : 1);
    EXPECT_EQ(FieldSystem_FlagCheck(fs_, kAsked), yes);
    EXPECT_EQ(Var(kC), yes ? 1 : 0);
    EXPECT_EQ(fs_->statusFlags & FIELD_STATUS_MESSAGE, 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11) << "the run's memory back";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4) << "the window and the prompt back";
  }
}

// A script plays the field-move cut-in for party slot 0 and waits for it.
class CutInTalk : public PersonTalk {
 protected:
  // One frame's record: the window's edges in pixels, the cries heard so far and the creature's x
  // in pixels, which is -1000 while there is no cut-in.
  struct Frame {
    u32 visible, left, right, top, bottom, inside;
    size_t cries;
    s32 creatureX;
  };
  void WriteScript(u16 slot) {
    WritePerson(Script().Cmd("LockAll").Cmd("183", {slot}).Cmd("ReleaseAll").Cmd("End"));
  }
  // Talks and notes the top screen's window each frame until the field is
  // idle again.
  std::vector<Frame> TalkAndWatch() {
    std::vector<Frame> frames;
    // A pass with no button held comes first, so that the A after it is a new press. Talk is not
    // used because it would run to the end without recording anything.
    etest::Press(0);
    MainLoopPass();
    etest::Press(PAD_BUTTON_A);
    MainLoopPass();
    etest::Press(0);
    for (u32 i = 0; i < 600; i++) {
      MainLoopPass();
      // Each window register packs two edges, left or top in the high byte and right or bottom in
      // the low one. A vertical value of 0x3888 means 56 to 136.
      const u16 h = GXi_Reg16(GX_REG_WIN0H), v = GXi_Reg16(GX_REG_WIN0V);
      void **work = static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WORK));
      // The script's work slot holds the cut-in's task only while it runs, so both levels are
      // checked before its data is read.
      const HMCutIn *cutIn = work && *work ? static_cast<const HMCutIn *>(SysTask_GetData(static_cast<SysTask *>(*work)))
                                           : nullptr;
      // Bit 0 of the visible mask is window 0. The creature's x is fixed point with 4096 to the
      // pixel, so 524288 becomes 128.
      frames.push_back({GX_GetVisibleWnd() & 1u, (u32)h >> 8, h & 0xFFu, (u32)v >> 8, v & 0xFFu,
                        G2_GetWnd0InsidePlane(), e_field_system_test::sCriesHeard.size(),
                        cutIn ? cutIn->creatureX / 4096 : -1000});
      // The idle check follows the recording, so the last frame is kept too. If the script hangs,
      // the loop gives up after 600 frames and the caller's check on the field fails.
      if (FieldSystem_IsFieldMapRunning(fs_) && !fs_->task) break;
    }
    return frames;
  }
  // The control registers lie two bytes apart, and their lowest two bits hold the priority, where
  // 0 is drawn in front.
  static u32 Priority(u32 bg) { return GXi_Reg16(GX_REG_BG0CNT + 2 * bg) & 3u; }
};

TEST_F(CutInTalk, TheBandSweepsOpensAndClosesAroundTheCreaturesCryAndTheFieldComesBack) {
  ASSERT_NO_FATAL_FAILURE(WriteScript(0));
  const u32 bg0 = Priority(0), bg3 = Priority(3);
  const u32 heapFree = HeapExp_FndGetTotalFreeSize(4);
  const u16 species =
      (u16)GetVrenData(Party_GetVrenByIndex(SaveArray_Party_Get(fs_->saveData), 0), BOX_VREN_SPECIES, nullptr);
  e_field_system_test::sCriesHeard.clear();
  const std::vector<Frame> frames = TalkAndWatch();
  ASSERT_TRUE(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task) << "the script never came back";

  // The two-pixel band sweeps in from the right at 64 pixels a frame.
  std::vector<u32> sweep;
  for (const Frame &f : frames)
    if (f.visible && f.top == 95 && f.bottom == 97 && f.inside == 24 && (sweep.empty() || sweep.back() != f.left))
      sweep.push_back(f.left);
  // Each step is 64 less than the one before; after 62 the next would be -2, so the edge stops at
  // 0.
  EXPECT_EQ(sweep, (std::vector<u32>{254, 190, 126, 62, 0}));

  // It opens to 56-136 (empty before the sweep) and is open when the
  // creature cries, once.
  bool open = false;
  // The frame count serves as the mark for no cry heard, and the ASSERT below rules it out before
  // it is used as an index.
  size_t cryFrame = frames.size();
  for (size_t i = 0; i < frames.size(); i++) {
    const Frame &f = frames[i];
    // A hidden or empty window passes in any position; a visible one must stay within the band's
    // full height.
    EXPECT_TRUE(!f.visible || f.top == f.bottom || (f.top >= 56 && f.bottom <= 136)) << "frame " << i;
    if (f.visible && f.top == 56 && f.bottom == 136 && f.left == 0) open = true;
    if (f.cries && cryFrame == frames.size()) cryFrame = i;
  }
  EXPECT_TRUE(open);
  ASSERT_EQ(e_field_system_test::sCriesHeard, std::vector<u16>{species});
  ASSERT_LT(cryFrame, frames.size());
  EXPECT_EQ(frames[cryFrame].top, 56u);
  EXPECT_EQ(frames[cryFrame].bottom, 136u);
  EXPECT_EQ(frames[cryFrame].creatureX, 128) << "the creature cries as it stops at the centre";
  // One frame earlier the creature was still right of the centre. The -1000 of a missing cut-in
  // would fail here too.
  EXPECT_GT(frames[cryFrame - 1].creatureX, 128);

  // Closed again, the window is off and the layers have their old order;
  // the message layer keeps the band's priority 1.
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  EXPECT_EQ(Priority(0), bg0);
  EXPECT_EQ(Priority(3), bg3);
  EXPECT_EQ(Priority(1), 1u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heapFree) << "the cut-in's work was freed";
}

TEST_F(CutInTalk, ASlotPastThePartyPlaysNoCutIn) {
  // Slot 6 is past even a full party, whose slots are 0-5.
  ASSERT_NO_FATAL_FAILURE(WriteScript(6));
  e_field_system_test::sCriesHeard.clear();
  testing::internal::CaptureStderr();
  const std::vector<Frame> frames = TalkAndWatch();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task);
  EXPECT_NE(err.find("command 183 names a party slot past the party"), std::string::npos) << err;
  EXPECT_TRUE(e_field_system_test::sCriesHeard.empty());
  // The window must stay off in every recorded frame, while the idle check above shows that the
  // script still ran to its end.
  for (const Frame &f : frames) EXPECT_EQ(f.visible, 0u);
}

} // namespace e_script_player_test
