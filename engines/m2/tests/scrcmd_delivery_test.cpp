// The creature event, tutor and trade commands, the day care, the delivery
// man's gifts, the regulation check and the shop, on a machine of their own.
#include <cstring>
#include <string>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "hid_frames.h"
#include "script_builder.h"
#include "m2/event_work.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/arc.h"
#include "m2/field_camera.h"
#include "m2/g3d_camera.h"
#include "m2/bag_save.h"
#include "m2/battle_box.h"
#include "m2/box_save.h"
#include "base/qz_formats.h"
#include "m2/daycare_save.h"
#include "m2/edition.h"
#include "m2/regulation.h"
#include "m2/field_daycare.h"
#include "m2/field_regulation.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gift_save.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd_gift.h"
#include "m2/scrcmd_shop.h"
#include "m2/scrcmd_state.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/traded_save.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_delivery_test {
namespace {

// Counts the calls caught by the beacon replacement below. It outlives a single test, so SetUp
// zeroes it, and the shop test zeroes it again for each kind to get the number for one shop call.
int gShoppingBeacons = 0;

}  // namespace

// With the linker's wrap option, calls to the mangled symbol land here. The real function is not
// called, so a test can count beacons without sending one. The name after the prefix has to match
// the mangled signature exactly, or the calls would no longer be caught.
extern "C" void __wrap__ZN3kav28GameBeacon_BroadcastShoppingEv(void) { gShoppingBeacons++; }

// The selection events keep a copy of the record they were handed.
namespace {
// Copied by value, so a test can read the fields after the command has returned, whatever became
// of the record itself. Tests reset these copies before a case; otherwise the copy from the case
// before could satisfy the checks.
VoskSelectRecord gSelect;
VoskMoveReplaceRecord gReplace;
MoveTutorSelectRecord gTutor;
}  // namespace
extern "C" {
GameEvent *__real__ZN3kav22EventVoskSelect_CreateEPNS_10GameSystemEPv(GameSystem *, void *);
// Takes the copy first and then forwards to the real function with the same arguments, so the
// command still gets a real event. The cast relies on the caller passing exactly this record type
// through the void pointer.
GameEvent *__wrap__ZN3kav22EventVoskSelect_CreateEPNS_10GameSystemEPv(GameSystem *system, void *record) {
  gSelect = *(VoskSelectRecord *)record;
  return __real__ZN3kav22EventVoskSelect_CreateEPNS_10GameSystemEPv(system, record);
}
GameEvent *__real__ZN3kav27EventVoskMoveReplace_CreateEPNS_10GameSystemEPv(GameSystem *, void *);
GameEvent *__wrap__ZN3kav27EventVoskMoveReplace_CreateEPNS_10GameSystemEPv(GameSystem *system, void *record) {
  gReplace = *(VoskMoveReplaceRecord *)record;
  return __real__ZN3kav27EventVoskMoveReplace_CreateEPNS_10GameSystemEPv(system, record);
}
GameEvent *__real__ZN3kav31EventMoveTutorVoskSelect_CreateEPNS_10GameSystemEPv(GameSystem *, void *);
GameEvent *__wrap__ZN3kav31EventMoveTutorVoskSelect_CreateEPNS_10GameSystemEPv(GameSystem *system, void *record) {
  gTutor = *(MoveTutorSelectRecord *)record;
  return __real__ZN3kav31EventMoveTutorVoskSelect_CreateEPNS_10GameSystemEPv(system, record);
}
}

namespace {

// Script variables that the commands write their answers to. There are two, so that commands with
// two outputs, or two commands in a row, can be checked apart.
constexpr u16 kVar = 0x8000;
constexpr u16 kVar2 = 0x8001;
// Put into a variable before a command runs. No tested command answers with this value, so finding
// it afterwards means the command wrote nothing, which is different from answering 0.
constexpr u16 kKeep = 0xBEEF;

// Narrows each character to one byte, which is right for plain ASCII text such as the kit's names.
// It goes by the stored length and does not look for a terminator.
std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; i < s->length; i++) out += (char)s->chars[i];
  return out;
}

class ScrcmdDelivery : public m2test::ScriptCommandTest {
 protected:
  // The base set-up comes first and the script run last, once the creature data, the archives and
  // the event heap are in place. TearDown goes the other way round and ends with the base.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/0/3");
    UseKitArchive("a/2/0/5");
    UseKitArchive("a/1/0/6");
    QVL_SpeciesNamesResidentInit(0);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
    gShoppingBeacons = 0;
  }
  void TearDown() override {
    // There is a day care only in tests that called OpenField. It was created on a block of the
    // save, so it is freed before the script run is ended.
    if (standInField_.dayCare) DayCare_Free(standInField_.dayCare);
    EndScriptRun();
    M2Test::TearDown();
  }
  // Tests start without a field, and some check what commands answer then. The field is registered
  // last, after its own pointers are filled in, so the game system is not handed a half-built one.
  void OpenField() {
    standInField_.gameSystem = &sys_;
    standInField_.gameData = gd_;
    standInField_.dayCare = DayCare_Create(0, &standInField_, getDaycareBlockAddress(Save()));
    GSYS_SetField(&sys_, &standInField_);
  }
  // Returns a reference into the script's work area, so a test can preset a variable, read it
  // back, or compare its address with the one stored in an event's record.
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetLocalWork(work_, id); }
  SaveControl *Save() { return GameData_GetSaveControl(gd_); }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  PartyVsk *Member(u32 slot) { return VoskParty_GetVsk(Party(), slot); }
  u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  // Passes the address of a 32-bit value, which suits numeric parameters. Text such as parameter
  // 116 is an array, so the tests call VoskParty_SetParam directly for it.
  void SetParam(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  u32 PlayerId() { return getIDAsUInt(GetGameDataPlayerInfo(gd_)); }
  // A level-10 creature of the species, the player's, given to the party.
  PartyVsk *Give(u16 species) {
    // The new creature is a heap block of its own, and it can be freed after the add because the
    // party holds its own copy. The result is the party's member, so later changes reach the
    // party. The add's result is not looked at, so there must be room: with six members the old
    // last one would be returned.
    PartyVsk *c = VoskParty_NewVsk(species, 10, PlayerId(), VSK_IVS_RANDOM, VSK_PID_RANDOM, 0);
    VoskParty_AddVsk(Party(), c);
    QJL_HeapFree(c);
    return Member(VoskParty_GetVskCount(Party()) - 1);
  }
  PartyVsk *GiveEgg(u16 species, u32 hatchCounter) {
    PartyVsk *c = Give(species);
    // Parameter 76 turns the creature into an egg. Parameter 9 then serves as the hatch counter;
    // for hatched creatures the tutor tests use the same parameter as friendship.
    SetParam(c, 76, 1);
    SetParam(c, 9, hatchCounter);
    return c;
  }
  void Catch(u16 species) {
    // The creature is made just to be recorded as caught and is freed afterwards; it does not join
    // the party.
    PartyVsk *c = VoskParty_NewVsk(species, 5, PlayerId(), VSK_IVS_RANDOM, VSK_PID_RANDOM, 0);
    addVskToZuv(GameData_GetVoskzuv(gd_), VoskParty_GetBoxVsk(c));
    QJL_HeapFree(c);
  }
  std::string Word(u32 slot) { return Ascii(ScriptWork_GetWordSet(work_)->slots[slot].text); }
  TrainerGameInfo *Card() { return getTrainerCardData_wrapper(Save()); }

};

// ---- creature events, tutors and trades

TEST_F(ScrcmdDelivery, IndividualValuesAreSummedMaximisedOrReadByMode) {
  PartyVsk *c = Give(1);
  // The six values become 1 to 6 in order, so each mode has a different story to tell: mode 0
  // gives 1+2+3+4+5+6 = 21, mode 1 the largest, 6, and modes 2 to 7 the single value at mode minus
  // 2, so mode 3 reads the second one, 2. Mode 8 leaves the variable alone.
  for (u32 i = 0; i < 6; i++) SetParam(c, 70 + i, i + 1);
  struct Case {
    u16 mode;
    u16 expect;
  } cases[] = {{0, 21}, {1, 6}, {2, 1}, {3, 2}, {7, 6}, {8, kKeep}};
  for (const Case &k : cases) {
    Var() = kKeep;
    Run(Scrcmd_VoskelMisc_VoskPartyGetIV, {0, k.mode, kVar});
    EXPECT_EQ(Var(), k.expect) << k.mode;
  }
  // A slot without a member is answered with a written 0, unlike the unknown mode above, which
  // writes nothing.
  Var() = kKeep;
  Run(Scrcmd_VoskelMisc_VoskPartyGetIV, {1, 0, kVar});  // no member
  EXPECT_EQ(Var(), 0);
}

TEST_F(ScrcmdDelivery, TheRandomMachineIsOneOfThoseInTheBag) {
  Var() = kKeep;
  Run(Scrcmd_VoskelMisc_ItemGetRandomOwnedTMMove, {kVar});
  EXPECT_EQ(Var(), 0) << "no machine";
  // With a single machine in the bag the random pick has one possible outcome, which makes the
  // answer predictable.
  BagSave_AddItem(GameData_GetBag(gd_), 330, 1);  // machine 2 teaches move 102
  Run(Scrcmd_VoskelMisc_ItemGetRandomOwnedTMMove, {kVar});
  EXPECT_EQ(Var(), 102);
  Give(1);  // learns machines 0 and 2 only, not the hidden power one
  Run(Scrcmd_VoskelMisc_VoskPartyGetHiddenPowerType, {kVar, 0});
  EXPECT_EQ(Var(), 0xFFFF);
  // Slot 3 is empty and gets the same 0xFFFF as a member that cannot learn the machine, so a
  // script cannot tell the two apart by the answer.
  Run(Scrcmd_VoskelMisc_VoskPartyGetHiddenPowerType, {kVar, 3});
  EXPECT_EQ(Var(), 0xFFFF);
}

TEST_F(ScrcmdDelivery, TutorsTeachByCompatibilityAndAskForFullFriendship) {
  Run(Scrcmd_VoskelMisc_MoveTutorCheckParty, {0, kVar});
  EXPECT_EQ(Var(), 1);  // an empty party has nobody compatible
  GiveEgg(1, 5);
  Run(Scrcmd_VoskelMisc_MoveTutorCheckParty, {0, kVar});
  EXPECT_EQ(Var(), 1) << "eggs are never compatible";
  PartyVsk *first = Give(1);  // entries 3 and 6
  PartyVsk *second = Give(2);  // entry 4
  // The party check has three answers: 1 when nobody is compatible, 2 when somebody is but lacks
  // friendship, and 0 when a lesson can go ahead. Raising friendship from 70 to 255 is what moves
  // the answer from 2 to 0.
  SetParam(first, 9, 70);
  Run(Scrcmd_VoskelMisc_MoveTutorCheckParty, {0, kVar});
  EXPECT_EQ(Var(), 2);
  SetParam(first, 9, 255);
  Run(Scrcmd_VoskelMisc_MoveTutorCheckParty, {0, kVar});
  EXPECT_EQ(Var(), 0);

  struct Case {
    // The check answers 0 for a creature that can be taught, 1 for an incompatible one and 2 for
    // too little friendship. The egg is in slot 0, so the rows use slots 1 and 2. For tutor 1 the
    // move depends on the creature: 338 for slot 1 but 307 for slot 2.
    u16 tutor, slot, move, check;
  } cases[] = {{0, 1, 434, 0}, {1, 1, 338, 0}, {1, 2, 307, 2}, {2, 1, 307, 1}, {0, 2, 434, 1}, {7, 1, 307, 1}};
  SetParam(second, 9, 70);
  for (const Case &k : cases) {
    Run(Scrcmd_VoskelMisc_MoveTutorGetMoveID, {k.tutor, k.slot, kVar});
    Run(Scrcmd_VoskelMisc_MoveTutorCheckVsk, {k.tutor, k.slot, kVar2});
    EXPECT_EQ(Var(), k.move) << k.tutor << "/" << k.slot;
    EXPECT_EQ(Var(kVar2), k.check) << k.tutor << "/" << k.slot;
  }
  // Once the creature knows the tutor's move the answer becomes 3, although it is still compatible
  // and at full friendship.
  VoskParty_SetMove(first, 434, 0);
  Run(Scrcmd_VoskelMisc_MoveTutorCheckVsk, {0, 1, kVar});
  EXPECT_EQ(Var(), 3);
  // The party has three members, so slot 5 is empty: the move is 0 and the check gives 1, the same
  // as for an incompatible creature.
  Run(Scrcmd_VoskelMisc_MoveTutorGetMoveID, {0, 5, kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_VoskelMisc_MoveTutorCheckVsk, {0, 5, kVar});
  EXPECT_EQ(Var(), 1);
}

TEST_F(ScrcmdDelivery, TheSelectionsAreHandedTheirKindsMovesAndMask) {
  struct Case {
    u16 mode;
    u32 kind;
  } kinds[] = {{0, 3}, {1, 27}, {9, 27}};
  for (const Case &k : kinds) {
    gSelect = {};
    EXPECT_EQ(Run(Scrcmd_VoskelMisc_CallVoskSelect, {k.mode, kVar, kVar2, 0}), 1u);
    EXPECT_EQ(gSelect.kind, k.kind) << k.mode;
    // Addresses are compared, not values: the record has to point at the script's own variables
    // for the event's answers to arrive there.
    EXPECT_EQ(gSelect.first, &Var());
    EXPECT_EQ(gSelect.second, &Var(kVar2));
  }
  for (u16 move : {0, 33}) {
    gReplace = {};
    // The third operand is cut to eight bits, so 0x1FF arrives as 0xFF. Move 0 also sets the
    // record's flag for having no move.
    Run(Scrcmd_VoskelMisc_CallVoskMoveReplace, {kVar, kVar2, 0x1FF, move});
    EXPECT_EQ(gReplace.value, 0xFF);
    EXPECT_EQ(gReplace.move, move);
    EXPECT_EQ(gReplace.noMove, move == 0 ? 1u : 0u);
  }
  Give(2);
  PartyVsk *learner = Give(1);
  SetParam(learner, 9, 10);  // the selection asks for no friendship
  struct Tutor {
    u16 tutor, move;
    // Bit n of the mask stands for party slot n. Species 2 is in slot 0 and species 1 in slot 1,
    // so 2 means the second member alone, 3 both and 1 the first alone. Tutor 1 has a different
    // move for each of them, and its record carries 0xFFFE in place of a move number.
    u8 mask;
  } tutors[] = {{0, 434, 2}, {1, 0xFFFE, 3}, {2, 0xFFFD, 1}, {3, 165, 0}};
  for (const Tutor &t : tutors) {
    gTutor = {};
    Var() = kKeep;
    EXPECT_EQ(Run(Scrcmd_VoskelMisc_MoveTutorCallVoskSelect, {t.tutor, kVar, kVar2}), 1u);
    // When nobody qualifies the command still returns 1, but it writes 0 to the variable itself.
    // There is no selection to look at, so the record checks are skipped.
    if (t.mask == 0) {
      EXPECT_EQ(Var(), 0) << "nobody qualifies for tutor " << t.tutor;
      continue;
    }
    EXPECT_EQ(gTutor.move, t.move) << t.tutor;
    EXPECT_EQ(gTutor.mask, t.mask) << t.tutor;
    EXPECT_EQ(gTutor.result, &Var());
  }
}

TEST_F(ScrcmdDelivery, TheTutorSelectionWithNobodyCompatibleAnswersZeroAndYields) {
  // Species 2 is not compatible with tutor 0, which leaves the selection without a candidate.
  Give(2);
  Var() = kKeep;
  EXPECT_EQ(Run(Scrcmd_VoskelMisc_MoveTutorCallVoskSelect, {0, kVar, kVar2}), 1u);
  EXPECT_EQ(Var(), 0);
}

TEST_F(ScrcmdDelivery, HatchingStartsWithTheFirstReadyEgg) {
  Give(1);
  GiveEgg(1, 3);  // not ready
  Var() = kKeep;
  // With no egg at counter 0 the command returns 0, so the script goes straight on, and the
  // variable is not touched.
  EXPECT_EQ(Run(Scrcmd_VoskelMisc_CallEggHatch, {kVar}), 0u);
  EXPECT_EQ(Var(), kKeep);
  // These two land in slots 2 and 3, both ready. The answer is slot 2, which shows that the search
  // runs from the front and passes over the unready egg in slot 1.
  GiveEgg(1, 0);
  GiveEgg(2, 0);
  EXPECT_EQ(Run(Scrcmd_VoskelMisc_CallEggHatch, {kVar}), 1u);
  EXPECT_EQ(Var(), 2);
}

TEST_F(ScrcmdDelivery, AnEggIsRefusedForATradeBeforeItsSpeciesIsLookedAt) {
  GiveEgg(1, 0);
  Give(1);
  // Both members are species 1, which the trade does not want. Slot 0 nevertheless gets 4 instead
  // of 2, and that can only come from the egg check being made first.
  Run(Scrcmd_VoskelMisc_FieldTradeCheck, {kVar, 0, 0});
  EXPECT_EQ(Var(), 4);
  Run(Scrcmd_VoskelMisc_FieldTradeCheck, {kVar, 0, 1});
  EXPECT_EQ(Var(), 2);  // the trade wants another species
}

TEST_F(ScrcmdDelivery, TheVirusAndTheGymPartyAreReadFromTheParty) {
  Give(1);
  GiveEgg(2, 4);
  Give(3);
  Run(Scrcmd_VoskelMisc_VoskPartyCheckVoskrus, {kVar});
  EXPECT_EQ(Var(), 0);
  SetParam(Member(2), 151, 0x11);
  Run(Scrcmd_VoskelMisc_VoskPartyCheckVoskrus, {kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_VoskelMisc_TrainerCardSaveGymVictoryParty, {4});
  u16 species[6];
  GetGymDefeatPartyData(Card(), 4, species);
  // Species are stored without gaps: slots 0 and 2 of the party become entries 0 and 1, and the
  // rest is 0. The names follow the same packed order, which is why word 1 is the creature from
  // party slot 2.
  EXPECT_EQ(species[0], 1);
  EXPECT_EQ(species[1], 3);  // the egg is left out
  EXPECT_EQ(species[2], 0);
  Run(Scrcmd_VoskelMisc_WordSetGymVictoryParty, {4, kVar});
  EXPECT_EQ(Var(), 2);
  EXPECT_EQ(Word(1), "S3");
}

TEST_F(ScrcmdDelivery, APastTradeIsNamedOnceItWasSaved) {
  PartyVsk *c = Give(1);
  VoskParty_SetParam(c, 116, std::vector<u16>{'T', 'o', QJL_StrBufGetTerminator()}.data());
  // The word starts out filled, so that an empty text afterwards proves it was cleared and not
  // merely never set.
  QJL_WordSetLoadStr(ScriptWork_GetWordSet(work_), 3, std::vector<u16>{'x', QJL_StrBufGetTerminator()}.data());
  Run(Scrcmd_VoskelMisc_WordSetLoadPastTradeVskName, {2, 3});
  EXPECT_EQ(Word(3), "") << "no trade yet";
  // Saving takes the party slot first and then the trade, whereas loading takes the trade first
  // and then the word slot.
  Run(Scrcmd_VoskelMisc_FieldTradeSaveVoskel, {0, 2});
  Run(Scrcmd_VoskelMisc_FieldTradeSaveVoskel, {4, 2});  // no member: the record stays
  Run(Scrcmd_VoskelMisc_WordSetLoadPastTradeVskName, {2, 3});
  EXPECT_EQ(Word(3), "To");
  Run(Scrcmd_VoskelMisc_WordSetLoadPastTradeVskName, {9, 3});
  EXPECT_EQ(Word(3), "");
}

TEST_F(ScrcmdDelivery, TheLegendComesToTheFrontFromThePartyOrTheBoxes) {
  // The species looked for depends on the edition the test is built for.
  const u16 legend = kIsMorvane2 ? 643 : 644;
  Give(1);
  Give(2);
  Run(Scrcmd_VoskelMisc_ControlLegendVren, {0, kVar});
  EXPECT_EQ(Var(), 0);
  Give(legend);
  Run(Scrcmd_VoskelMisc_ControlLegendVren, {0, kVar});
  EXPECT_EQ(Var(), 1);
  // In mode 2 the variable is an input, the party slot to be given up for a boxed legend. With
  // nothing boxed, the legend in slot 2 simply changes places with slot 0, so the party becomes
  // legend, 2, 1.
  Var() = 1;
  Run(Scrcmd_VoskelMisc_ControlLegendVren, {2, kVar});  // nothing boxed: still to the front
  EXPECT_EQ(Param(Member(0), 5), legend);
  EXPECT_EQ(Param(Member(2), 5), 1u);

  // A boxed legend of the player's takes party slot 1's place, which goes
  // to the legend's box place; the first legend in the party then comes first.
  PartyVsk *boxed = VoskParty_NewVsk(legend, 30, PlayerId(), VSK_IVS_RANDOM, VSK_PID_RANDOM, 0);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd_);
  BoxSaveAccessor_SetVsk(boxes, 5, 7, VoskParty_GetBoxVsk(boxed));
  QJL_HeapFree(boxed);
  // From 1, 2, legend at level 10, the box exchange at slot 1 gives 1, legend at level 30, legend
  // at level 10, and species 2 goes to the box. The first legend from the front is then in slot 1
  // and swaps with slot 0, giving level 30, species 1, level 10.
  VoskParty_SwapVsks(Party(), 0, 2, 0);  // the party: 1, 2, legend
  Var() = 1;
  Run(Scrcmd_VoskelMisc_ControlLegendVren, {2, kVar});
  EXPECT_EQ(Param(Member(0), 5), legend);
  EXPECT_EQ(Param(Member(0), 158), 30u) << "the boxed legend, now in slot 1, is the first found";
  EXPECT_EQ(Param(Member(1), 5), 1u);
  EXPECT_EQ(Param(Member(2), 158), 10u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(boxes, 5, 7, 5, nullptr), 2u);
}

// ---- the day care

TEST_F(ScrcmdDelivery, TheGenderSignIsLeftOutForSignedSpeciesWithoutNickname) {
  struct Case {
    u16 species;
    bool nickname;
    // 0 stands for no sign, 1 for male and 2 for female. Species 29 and 32 get their sign only
    // once a nickname replaces the species name.
    u32 expect;
  } cases[] = {{29, false, 0}, {32, false, 0}, {29, true, 2}, {32, true, 1}, {3, false, 0}};
  for (const Case &k : cases) {
    PartyVsk *c = VoskParty_NewVsk(k.species, 5, PlayerId(), VSK_IVS_RANDOM, VSK_PID_RANDOM, 0);
    if (k.nickname) {
      const u16 name[] = {'Z', 'e', QJL_StrBufGetTerminator()};
      VoskParty_SetParam(c, 116, name);
    }
    EXPECT_EQ(getNameGenderStatus(c), k.expect) << k.species << " " << k.nickname;
    QJL_HeapFree(c);
  }
  OpenField();
  PartyVsk *male = Give(32);
  // Without a nickname this species would answer 0 in any case, and the skip operand could not be
  // seen to have an effect.
  VoskParty_SetParam(male, 116, std::vector<u16>{'Q', QJL_StrBufGetTerminator()}.data());
  Run(Scrcmd_DayCare_DayCareDeposit, {0});
  Run(Scrcmd_DayCare_DayCareGetSexForNamePrint, {kVar, 0, 0});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_DayCare_DayCareGetSexForNamePrint, {kVar, 1, 0});
  EXPECT_EQ(Var(), 0) << "a non-zero skip operand";
}

TEST_F(ScrcmdDelivery, ADepositWithoutStepsGainsNothingAndCostsOneHundred) {
  OpenField();
  Give(1);
  Give(29);
  // An empty slot answers level 1 and not 0, the same answer the command gives when there is no
  // field.
  Run(Scrcmd_DayCare_DayCareCalcNewLevel, {kVar, 0});
  EXPECT_EQ(Var(), 1) << "an empty slot";
  Run(Scrcmd_DayCare_DayCareDeposit, {1});
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 1u);
  Run(Scrcmd_DayCare_DayCareGetVskCount, {kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_DayCare_DayCareGetSpecies, {kVar, 0});
  EXPECT_EQ(Var(), 29);
  // This command counts differently from the name sign: species 29 is 1 here, while its sign with
  // a nickname is 2.
  Run(Scrcmd_DayCare_DayCareGetSex, {kVar, 0});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_DayCare_DayCareCalcNewLevel, {kVar, 0});
  EXPECT_EQ(Var(), 10);
  Run(Scrcmd_DayCare_DayCareCalcLevelGain, {kVar, 0});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_DayCare_DayCareCalcWithdrawCost, {kVar, 0});
  EXPECT_EQ(Var(), 100);
  Run(Scrcmd_DayCare_DayCareWithdraw, {1});  // empty: nothing
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 1u);
  Run(Scrcmd_DayCare_DayCareWithdraw, {0});
  // The creature comes back at the end of the party, here slot 1, and the day care slot is free
  // again.
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 2u);
  EXPECT_EQ(Param(Member(1), 5), 29u);
  Run(Scrcmd_DayCare_DayCareCheckSpawnFlag, {kVar});
  EXPECT_EQ(Var(), 0);
}

// The selection closes the field, runs the party list and reopens it; the
// list's answer (here the untouched cursor) reaches the script.
TEST_F(ScrcmdDelivery, TheDayCareSelectionRunsThePartyListBetweenFieldCloseAndReopen) {
  Give(1);
  Give(2);
  OpenField();
  u16 result = kKeep;
  GameEvent *event = EventDayCareVoskSelect_Create(&sys_, &standInField_, &result);
  GSYS_SetNowEvent(&sys_, event);
  int seq = 0;
  u32 steps = 0, chained = 0;
  // The callback is driven by hand. The call that finally returns true is not counted, so five
  // steps mean six calls. The limit of 10 keeps a selection that never finishes from hanging the
  // test.
  while (!EventDayCareVoskSelect_Callback(event, &seq, GameEvent_GetData(event)) && steps < 10) {
    steps++;
    GameEvent *now = GSYS_GetNowEvent(&sys_);
    // Whenever the selection has put another event in front of itself, that event is counted,
    // freed without being run, and replaced by the selection. The party list therefore never moves
    // its cursor, and the result stays 0.
    if (now != event) {
      chained++;
      GameEvent_Free(now);
      GSYS_SetNowEvent(&sys_, event);
    }
  }
  EXPECT_EQ(steps, 5u);
  EXPECT_EQ(chained, 5u) << "the fade out, the close, the list, the reopening and the fade in";
  EXPECT_EQ(result, 0);
  // The system's pointer is cleared before the event is freed, so it is not left pointing at freed
  // memory.
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(event);
}

TEST_F(ScrcmdDelivery, WithoutAFieldTheDayCareCommandsAnswerNone) {
  Give(1);
  Var() = kKeep;
  Run(Scrcmd_DayCare_DayCareGetVskCount, {kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_DayCare_DayCareDeposit, {0});
  // The creature stays in the party: with no day care to take it, the deposit must not remove it.
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 1u);
  Run(Scrcmd_DayCare_DayCareCalcNewLevel, {kVar, 0});
  EXPECT_EQ(Var(), 1);
}

// ---- gifts

class GiftCards : public ScrcmdDelivery {
 protected:
  // Builds a zeroed card with just its number, id and kind. The assertion needs a function
  // returning void and on failure leaves this helper alone, not the calling test. Cards are taken
  // in the order they were added.
  void AddCard(u32 kind, u32 number, u16 cardId = 1) {
    u8 card[MYSTERY_GIFT_CARD_SIZE] = {};
    std::memcpy(card + GIFT_CARD_NUMBER_AT, &number, 4);
    std::memcpy(card + GIFT_CARD_ID_AT, &cardId, 2);
    card[GIFT_CARD_KIND_AT] = (u8)kind;
    MysteryGiftSave *block = mysteryGiftBlock(Save(), 0, 0);
    ASSERT_TRUE(MysteryGiftSave_AddCard(block, card));
    MysteryGiftSave_Free(block);
  }
  BOOL Delivered(u32 slot) {
    MysteryGiftSave *block = mysteryGiftBlock(Save(), 0, 0);
    const BOOL d = MysteryGiftSave_IsCardDelivered(block, slot);
    MysteryGiftSave_Free(block);
    return d;
  }
  // Presets the variable, so a mode that answers nothing returns kKeep. As the tests show, mode 0
  // asks for a waiting card, 1 whether it can be received now, 7 its kind, and 4 hands it over.
  // Modes 2 and 3 answer a pair of consecutive numbers that depends on the kind.
  u16 Mode(u16 mode) {
    Var() = kKeep;
    Run(Scrcmd_VswPostman_MysteryGifts, {mode, kVar});
    return Var();
  }
  u32 Count(u16 item) { return BagSave_GetItemCountByID(GameData_GetBag(gd_), item); }
};

TEST_F(GiftCards, OneShotMarksHoldTheTrainerIdAndIgnoreSlotsPastEight) {
  const PlayerInfo *player = GetGameDataPlayerInfo(gd_);
  setOneShotVZObtained(Card(), 3, player);
  setOneShotVZObtained(Card(), 8, player);
  // Slot 8 lies past the last of the eight, so marking it has no effect. The loop also makes sure
  // that marking slot 3 did not spill into its neighbours.
  for (u32 slot = 0; slot < 9; slot++) EXPECT_EQ(isOneShotVZObtained(Card(), slot, player), slot == 3) << slot;
  // The stored key is the trainer's id XORed with the slot's check value, so XORing with the id
  // again gives the check value back. With an id one higher the result differs, and the mark does
  // not count.
  EXPECT_EQ(getOneShotZvrKeyFromSave(Card(), 3) ^ PlayerId(), QZ_M2_ONE_SHOT_CHECKS[3]);
  PlayerInfo other;
  PlayerInfo_Copy(player, &other);
  setIDAsUInt(&other, PlayerId() + 1);
  EXPECT_FALSE(isOneShotVZObtained(Card(), 3, &other)) << "another player's save";
}

TEST_F(GiftCards, WithoutADeliverableCardEveryModeAnswersNone) {
  struct Case {
    // Without a card, modes 2 and 3 still answer 7 and 8, the same pair an item card gives. Mode 8
    // does not exist and writes nothing.
    u16 mode, expect;
  } cases[] = {{0, 0}, {1, 0}, {2, 7}, {3, 8}, {4, 0}, {7, 0}, {8, kKeep}};
  for (const Case &k : cases) EXPECT_EQ(Mode(k.mode), k.expect) << k.mode;
  EXPECT_EQ(Mode(5), 0) << "no delivery man";
  EXPECT_EQ(Mode(6), 0);
}

TEST_F(GiftCards, AnItemCardIsHandedOverOnceAndThenTheNextCardIsFirst) {
  AddCard(GIFT_KIND_ITEM, 25);
  AddCard(GIFT_KIND_FLAG, 34);
  EXPECT_EQ(Mode(0), 1);
  EXPECT_EQ(Mode(1), 1);
  EXPECT_EQ(Mode(7), 3);
  EXPECT_EQ(Mode(2), 7);
  EXPECT_EQ(Mode(3), 8);
  EXPECT_EQ(Mode(2), 7) << "asked again before handing over";
  EXPECT_EQ(Mode(4), 0);
  EXPECT_EQ(Count(25), 1u);
  EXPECT_TRUE(Delivered(0));
  // Handing over marks the first card as delivered, and the search for a waiting card then passes
  // on to the second.
  EXPECT_EQ(Mode(7), 5);  // the flag card is next
  Mode(4);
  u8 flags[16] = {};
  RudaRoziSave_GetSpecialFlags(getRudaRoziBlockAddress(Save()), flags);
  EXPECT_NE(flags[0] & 0x02, 0);
  EXPECT_EQ(Mode(0), 0);
  EXPECT_EQ(Count(25), 1u);
}

TEST_F(GiftCards, ItemNumbersOutsideTheBagAreDeliveredWithoutAnItem) {
  AddCard(GIFT_KIND_ITEM, 0);
  AddCard(GIFT_KIND_ITEM, 639);
  // Both cards are used up although no item is given. A card left undelivered would stay first and
  // hold back the ones behind it.
  Mode(4);
  Mode(4);
  EXPECT_TRUE(Delivered(0));
  EXPECT_TRUE(Delivered(1));
  EXPECT_EQ(Count(0), 0u);
  EXPECT_EQ(Mode(0), 0);
}

TEST_F(GiftCards, ThePassCardAndOneShotCardsSetTheirMarks) {
  const PlayerInfo *player = GetGameDataPlayerInfo(gd_);
  // This item and card id together are answered as kind 4, not as the plain item's 3. Handing it
  // over sets one-shot mark 1 as well as giving the item.
  AddCard(GIFT_KIND_ITEM, 574, 2046);
  EXPECT_EQ(Mode(7), 4);
  Mode(4);
  EXPECT_TRUE(isOneShotVZObtained(Card(), 1, player));
  EXPECT_EQ(Count(574), 1u);
  // Gifts 50 and 55 are no one-shot numbers; 52 is the kit's slot 3.
  for (u32 number : {50u, 55u, 52u}) AddCard(GIFT_KIND_ONE_SHOT, number);
  EXPECT_EQ(Mode(7), 6);
  EXPECT_EQ(Mode(2), 12);
  EXPECT_EQ(Mode(3), 13);
  // The first two hand-overs use up numbers 50 and 55 without setting a mark. The check starts at
  // slot 2 because slot 1 was set by the pass card above. The third hand-over reaches 52 and sets
  // slot 3.
  Mode(4);
  Mode(4);
  for (u32 slot = 2; slot < 8; slot++) EXPECT_FALSE(isOneShotVZObtained(Card(), slot, player)) << slot;
  Mode(4);
  EXPECT_TRUE(isOneShotVZObtained(Card(), 3, player));
}

// A creature card meeting a full party stays deliverable instead of being
// used up without its creature.
TEST_F(GiftCards, ACreatureCardWaitsForRoomInTheParty) {
  // Filled by hand, since a creature card needs its trainer, species, level and names in addition
  // to the kind. Bytes not set here stay 0.
  u8 card[MYSTERY_GIFT_CARD_SIZE] = {};
  const u32 trainer = 0x0BADF00D;
  std::memcpy(card, &trainer, 4);
  card[26] = 1;  // species 1
  card[91] = 30;
  card[GIFT_CARD_KIND_AT] = GIFT_KIND_ZUZ;
  const u16 name[] = {'G', QJL_StrBufGetTerminator()};
  std::memcpy(card + 30, name, sizeof name);  // its nickname
  std::memcpy(card + 74, name, sizeof name);  // its trainer's name
  MysteryGiftSave *block = mysteryGiftBlock(Save(), 0, 0);
  ASSERT_TRUE(MysteryGiftSave_AddCard(block, card));
  MysteryGiftSave_Free(block);
  for (int i = 0; i < 6; i++) Give(2);
  // With six members the card cannot be received now, yet mode 0 further down still reports it as
  // waiting. A script needs both answers to tell a full party from no gift.
  EXPECT_EQ(Mode(1), 0);
  EXPECT_EQ(Mode(7), 1);
  EXPECT_EQ(Mode(2), 5);
  EXPECT_EQ(Word(1), "S1");
  EXPECT_EQ(Mode(3), 6);
  Mode(4);
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 6u);
  EXPECT_FALSE(Delivered(0));
  EXPECT_EQ(Mode(0), 1);
  // Removing the last member frees slot 5, and the delivered creature takes that place with the
  // card's species and level. It is also entered as caught.
  VoskParty_RemoveVsk(Party(), 5);
  EXPECT_EQ(Mode(1), 1);
  Mode(4);
  EXPECT_TRUE(Delivered(0));
  EXPECT_EQ(Param(Member(5), 5), 1u);
  EXPECT_EQ(Param(Member(5), 158), 30u);
  EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), 1));
}

TEST_F(GiftCards, TheCompanionWorldAnswersItsItemsOnlyWhileTheFieldIsOpen) {
  SomnarWorldSave *block = getSomnarWorldStuffAddress(Save());
  Run(Scrcmd_Musical_SomnarWorldItems, {0, kVar});
  EXPECT_EQ(Var(), 0);
  SomnarWorldSave_SetItem(block, 3, 25, 2);
  Run(Scrcmd_Musical_SomnarWorldItems, {0, kVar});
  EXPECT_EQ(Var(), 1) << "mode 0 answers with the field closed";
  Var() = kKeep;
  Run(Scrcmd_Musical_SomnarWorldItems, {4, kVar});
  EXPECT_EQ(Var(), kKeep);
  Run(Scrcmd_Musical_SomnarWorldItems, {3, kVar});
  // The refused hand-over leaves both items in the companion world's block, so the same command
  // can still deliver them once the field is open.
  EXPECT_EQ(Count(25), 0u);
  OpenField();
  Run(Scrcmd_Musical_SomnarWorldItems, {4, kVar});
  EXPECT_EQ(Var(), 0);
  Run(Scrcmd_Musical_SomnarWorldItems, {1, kVar});
  EXPECT_EQ(Var(), 1);
  Run(Scrcmd_Musical_SomnarWorldItems, {3, kVar});
  EXPECT_EQ(Count(25), 2u);
  EXPECT_EQ(SomnarWorldSave_GetItemCount(block, 3), 0u);
}

TEST_F(GiftCards, TheResultListKeepsItsIndexAndFlagAndNamesFilledEntries) {
  SomnarWorldSave *block = getSomnarWorldStuffAddress(Save());
  for (u32 i = 0; i < SOMNAR_RESULTS; i++) {
    // The first value decides whether an entry counts as filled: 126 makes entry 2 empty even
    // though a name follows it. The name starts at the second value, so entry 1 reads N1.
    u16 entry[13] = {(u16)(i == 2 ? 126 : 10 + i), 'N', (u16)('0' + i), QJL_StrBufGetTerminator()};
    SomnarWorldSave_SetResult(block, i, entry);
  }
  SomnarWorldSave_SetResultIndex(block, SOMNAR_RESULT_NONE);
  SomnarWorldSave_SetFlag(block, TRUE);
  Run(Scrcmd_PhraseInput_WifiListOperation, {0, 0, 0, kVar});
  EXPECT_EQ(Var(), 0) << "entry 2 is empty";
  Run(Scrcmd_PhraseInput_WifiListOperation, {1, 0, 0, kVar});
  EXPECT_EQ(Var(), 0);
  // Operation 4 stores the chosen index. It takes 3 but ignores 9, so the earlier choice survives
  // a bad one.
  Run(Scrcmd_PhraseInput_WifiListOperation, {4, 3, 0, kVar});
  Run(Scrcmd_PhraseInput_WifiListOperation, {4, 9, 0, kVar});  // not stored
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(block), 3u);
  Run(Scrcmd_PhraseInput_WifiListOperation, {2, 0, 0, kVar});
  EXPECT_EQ(Var(), 1);
  // Operation 3 clears the flag that operation 2 reads. The index is checked afterwards because
  // clearing the flag must not disturb it.
  Run(Scrcmd_PhraseInput_WifiListOperation, {3, 0, 0, kVar});
  Run(Scrcmd_PhraseInput_WifiListOperation, {2, 0, 0, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(block), 3u);

  QJL_WordSetLoadStr(ScriptWork_GetWordSet(work_), 4, std::vector<u16>{'o', 'l', 'd', QJL_StrBufGetTerminator()}.data());
  // Entries 2 and 5 leave the word as it was. The past-trade command differs here: it empties the
  // word when it has no name to give.
  Run(Scrcmd_PhraseInput_SetWifiFriendNameWord, {4, 2});
  Run(Scrcmd_PhraseInput_SetWifiFriendNameWord, {4, 5});
  EXPECT_EQ(Word(4), "old");
  Run(Scrcmd_PhraseInput_SetWifiFriendNameWord, {4, 1});
  EXPECT_EQ(Word(4), "N1");

  SomnarWorldSave_SetMode(block, 1);
  SomnarWorldSave_SetIDShown(block, 1);
  Run(Scrcmd_PhraseInput_CheckWifiListFlags, {0, 0, 0, kVar});
  EXPECT_EQ(Var(), 1);
  Var() = kKeep;
  Run(Scrcmd_PhraseInput_CheckWifiListFlags, {1, 0, 0, kVar});
  EXPECT_EQ(Var(), kKeep);
}

// ---- regulations

TEST_F(ScrcmdDelivery, TheEntryCheckIsUsedOnlyForRegulations20To22) {
  // Two creatures holding the same item: the full check refuses them, the
  // entry check picks one.
  for (u16 species : {1, 2}) SetParam(Give(species), 6, 17);
  struct Case {
    u16 regulation, expect;
  } cases[] = {{21, 0}, {20, 0}, {19, 3}, {23, 3}};
  for (const Case &k : cases) {
    Var() = kKeep;
    EXPECT_EQ(Run(Scrcmd_FldBattle_CheckPartyRegulation, {k.regulation, kVar}), 0u) << k.regulation;
    EXPECT_EQ(Var(), k.expect) << k.regulation;
  }
}

TEST_F(ScrcmdDelivery, ABattleBoxAsksForAChoiceUnlessBothTeamsFail) {
  for (u16 species : {1, 2}) SetParam(Give(species), 6, 17);
  BattleBoxSave *box = getBattleBox(Save());
  PartyVsk *c = VoskParty_NewVsk(3, 20, PlayerId(), VSK_IVS_RANDOM, VSK_PID_RANDOM, 0);
  // One creature without an item passes regulation 19, while the party still fails over its shared
  // item.
  copyVskIntoBattleBox(box, 0, 0, VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  Var() = kKeep;
  EXPECT_EQ(Run(Scrcmd_FldBattle_CheckPartyRegulation, {19, kVar}), 1u) << "the box passes: a choice";
  Regulation *r = VoskRegulation_LoadNew(0, 0);
  BOOL partyFails = FALSE, boxFails = FALSE;
  u16 result = kKeep;
  // Regulation 0 wants levels up to 50 and three creatures: both fail.
  Regulation_SetParam(r, REG_MIN_COUNT, 3);
  // When both teams fail, the answer 3 is written at once and no event is wanted. The check task
  // is null for the same reason: there is nothing to wait for.
  EXPECT_FALSE(TeamSelect_CheckTeams(&sys_, 0, r, &partyFails, &boxFails, &result, 0));
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(partyFails && boxFails);
  EXPECT_EQ(Regulation_CreatePartyCheckTask(&sys_, 0, r, &result, 0), nullptr);
  QJL_HeapFree(r);
}

TEST_F(ScrcmdDelivery, AllowedSpeciesAreTheCaughtMarkedOnesUpTo32) {
  Run(Scrcmd_FldBattle_RegisterAllowedSpecies, {24, kVar});
  EXPECT_EQ(Var(), 0);
  Catch(3);
  Catch(41);  // caught, not marked
  Run(Scrcmd_FldBattle_RegisterAllowedSpecies, {24, kVar});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Word(0), "S3");
  // This catches species 3 a second time. The list follows species order and the word slot is the
  // position in it, so S28 in slot 27 shows that 1 to 28 are listed once each. The count stops at
  // 32 even though 40 species are caught.
  for (u16 s = 1; s <= 40; s++) Catch(s);
  Run(Scrcmd_FldBattle_RegisterAllowedSpecies, {24, kVar});
  EXPECT_EQ(Var(), 32);
  EXPECT_EQ(Word(27), "S28");
}

// ---- the shop

class Shop : public ScrcmdDelivery {
 protected:
  // The script work's user pointer holds the shop while it runs and is null again after the last
  // frame. Fetch it anew for each shop and do not keep it past the end.
  ShopWork *Work() { return *(ShopWork **)ScriptWork_GetUserHeapPtr(work_); }
  // Runs the shop's frames until it ends; the frames it took.
  // A field camera, when there is one, runs its animation each frame.
  u32 Frames(u32 limit = 40) {
    // 0 means the shop did not finish within the limit. The camera is stepped after the shop's
    // update, so a movement begun in a frame also gets its first step in that frame.
    for (u32 n = 1; n <= limit; n++) {
      if (ScriptNative_UpdateShopUI(vm_, env_) == 1) return n;
      if (standInField_.camera) FieldCamera_CalcTransform(standInField_.camera, 0);
    }
    return 0;
  }
  u16 Work16(u16 id) { return *ScriptWork_GetWkAddr(work_, gd_, id); }
  void ClearLessonWork() {
    // Relies on the lesson work ids lying in one unbroken run from the result to the price.
    for (u16 id = SHOP_WORK_LESSON_RESULT; id <= SHOP_WORK_LESSON_PRICE; id++) *ScriptWork_GetWkAddr(work_, gd_, id) = kKeep;
  }
};

TEST_F(Shop, KindsChooseTheirShopNumberTutorAndBeacon) {
  struct Case {
    u16 kind;
    u8 number;
    u32 tutor;
    int beacons;
  } cases[] = {{12, 12, 0, 1}, {255, 0, 0, 1}, {243, 0, 3, 0}, {246, 0, 0, 0},
               {253, 0, 0, 0}, {252, 252, 0, 1}, {240, 0, 0, 1}};
  for (const Case &k : cases) {
    gShoppingBeacons = 0;
    EXPECT_EQ(Run(Scrcmd_Shop_CallFriendlyShopBuy, {k.kind, kVar}), 1u);
    ASSERT_NE(Work(), nullptr);
    EXPECT_EQ(Work()->kind, (u8)k.kind);
    EXPECT_EQ(Work()->number, k.number) << k.kind;
    EXPECT_EQ(Work()->ui.tutorIndex, k.tutor) << k.kind;
    EXPECT_EQ(Work()->ui.heapId, 21u);
    EXPECT_EQ(gShoppingBeacons, k.beacons) << k.kind;
    // Each shop is run to its end before the next one starts, which also proves that its work was
    // released.
    EXPECT_GT(Frames(), 0u);
    EXPECT_EQ(Work(), nullptr);
  }
}

TEST_F(Shop, LeavingATutorShopWithoutBuyingWritesNoLessonWork) {
  ClearLessonWork();
  // Compared after the shop has closed: an unequal count would mean that a block on the shop heap
  // was left behind.
  const u16 blocks = QJL_HeapGetAllocationCount(SHOP_HEAP);
  Run(Scrcmd_Shop_CallFriendlyShopBuy, {244, kVar});
  EXPECT_EQ(Frames(), 8u);
  for (u16 id = SHOP_WORK_LESSON_RESULT; id <= SHOP_WORK_LESSON_PRICE; id++) EXPECT_EQ(Work16(id), kKeep) << id;
  EXPECT_EQ(QJL_HeapGetAllocationCount(SHOP_HEAP), blocks);
}

TEST_F(Shop, ABoughtLessonHandsOverToTheSelectionAndReportsTheChoice) {
  Give(2);
  Give(1);  // learns paid lesson 5 of set 3
  struct Case {
    u16 chosen, slot, expect;
  } cases[] = {{0, 0, 0}, {1, 1, 2}, {1, 0, 1}};
  for (const Case &k : cases) {
    ClearLessonWork();
    Run(Scrcmd_Shop_CallFriendlyShopBuy, {243, kVar});
    // The purchase and the choice are written straight into the screen's work instead of being
    // played through. The reference ends with the shop, so it must not be used after Frames.
    ShopUIWork &ui = Work()->ui;
    ui.handOver = 1;
    ui.lesson = 5;
    ui.price = 4000;
    ui.chosen = k.chosen;
    ui.chosenSlot = k.slot;
    EXPECT_EQ(Frames(), 8u) << "no camera return after a lesson";
    EXPECT_EQ(Work16(SHOP_WORK_LESSON_RESULT), k.expect) << k.chosen << "/" << k.slot;
    // Lesson, slot and price are reported in all three cases, even when nothing was chosen. The
    // result alone says whether they count.
    EXPECT_EQ(Work16(SHOP_WORK_LESSON), 5);
    EXPECT_EQ(Work16(SHOP_WORK_LESSON_SLOT), k.slot);
    EXPECT_EQ(Work16(SHOP_WORK_LESSON_PRICE), 4000);
  }
}

// The camera gives up the player and its boundary for the counter and
// takes both back once the shop was left.
TEST_F(Shop, TheCameraLeavesThePlayerForTheCounterAndComesBack) {
  romfix::Bytes defaults(44, 0);
  defaults[0] = 100;
  defaults[17] = 2;
  defaults[19] = 0x10;
  defaults[28] = 1;  // follows the player
  std::filesystem::create_directories("cam");
  ASSERT_TRUE(romfix::WriteFile("cam/59", romfix::Varc({defaults})));
  // The archive table needs a path for each index up to the boundaries. The other entries share a
  // placeholder, and just the camera defaults lead to a file written by the test.
  static const char *paths[FIELD_CAMERA_ARC_BOUNDARIES + 1];
  for (const char *&p : paths) p = "cam/none";
  paths[FIELD_CAMERA_ARC_DEFAULTS] = "cam/59";
  QJL_ArcSysInit(paths, FIELD_CAMERA_ARC_BOUNDARIES + 1);
  const VEC_Vec zero{0, 0, 0}, up{0, 4096, 0}, ahead{0, 0, 4096};
  QJL_G3DCamera *g3d = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, 4096, 0x100000, 0, &zero, &up, &ahead, 0);
  VEC_Vec player{0, 0, 0};
  FieldCamera *camera = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d, &player, 0);
  standInField_.camera = camera;
  GSYS_SetField(&sys_, &standInField_);
  // Switched on beforehand, so that the shop has a state to save and the test can see it come
  // back.
  FieldCamera_SetUseBoundaryEnable(camera, TRUE);

  Run(Scrcmd_Shop_CallFriendlyShopBuy, {12, kVar});
  // These three frames run without stepping the camera, so the glide has begun but not advanced.
  // The whole of it is still ahead when Frames takes over.
  for (int i = 0; i < 3; i++) EXPECT_EQ(ScriptNative_UpdateShopUI(vm_, env_), 0);
  EXPECT_TRUE(FieldCamera_IsAnimating(camera));
  EXPECT_FALSE(FieldCamera_IsUseBoundaryEnable(camera));
  EXPECT_EQ(FieldCamera_GetBind(camera), nullptr);
  EXPECT_EQ(Work()->savedBoundary, 1u);
  EXPECT_EQ(Frames(), 22u);  // the 10-frame glide, the screen, the 8-frame way back
  EXPECT_TRUE(FieldCamera_IsUseBoundaryEnable(camera));
  EXPECT_EQ(FieldCamera_GetBind(camera), &player);
  EXPECT_TRUE(FieldCamera_IsDelayActive(camera));

  // The field camera uses the 3D camera and is freed first. The field's pointer is cleared as
  // well, so nothing reaches the freed camera later.
  FieldCamera_Free(camera);
  standInField_.camera = nullptr;
  QJL_G3DCameraFree(g3d);
}

// ---- through the script machine

class DeliveryScripts : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/1/0/6");
    gd_ = StartGameData();
    sys_.gameData = gd_;
    QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x20000);
    hid_ = m2test::QuietInput();
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The script as file 1234 of archive 56, started as script 2000; the frame
  // in which its events end, or -1.
  int Play(const m2kit::Script &script) {
    // Sized to 1235 so that index 1234 is the last member; the ones before it stay empty.
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({script});
    std::filesystem::create_directories("a/0/5");
    // An expectation and not an assertion, because this function returns a value and a fatal
    // assertion needs one that returns void.
    EXPECT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 2000, nullptr));
    // Sixty frames are the limit for a script that never ends. The test asks for more than 8,
    // since a tutor shop left without a purchase takes 8 by itself, so -1 fails as well.
    for (int f = 1; f <= 60; f++) {
      GSYS_UpdateEvents_game(&sys_);
      if (GSYS_GetNowEvent(&sys_) == nullptr) return f;
    }
    return -1;
  }
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), id); }

  GameData *gd_ = nullptr;
  GameSystem sys_{};
  QJL_HID *hid_ = nullptr;
};

// The shop waits in its own routine and the team selection in its event;
// the commands after them run once they are done.
TEST_F(DeliveryScripts, TheShopAndTheTeamSelectionHoldTheScriptUntilTheyEnd) {
  PartyVsk *c = VoskParty_NewVsk(1, 10, 0, VSK_IVS_RANDOM, VSK_PID_RANDOM, 0);
  VoskParty_AddVsk(GameData_GetParty(gd_), c);
  // The same creature goes into the battle box too. With both teams passing, the regulation
  // command has to ask which one to use and so starts its event.
  copyVskIntoBattleBox(getBattleBox(GameData_GetSaveControl(gd_)), 0, 0, VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  for (u16 id = SHOP_WORK_LESSON_RESULT; id <= SHOP_WORK_LESSON_PRICE; id++) Wk(id) = kKeep;
  Wk(0x4003) = Wk(0x4004) = kKeep;
  m2kit::Script s;
  // The constant after each waiting command is a marker. It is written only if the script was
  // resumed, so 7 and 8 show that the shop and the team selection both gave control back.
  s.Cmd("CallFriendlyShopBuy", {244, 0x8000}).Cmd("WorkSetConst", {0x4001, 7});
  s.Cmd("CheckPartyRegulation", {19, 0x4003}).Cmd("WorkSetConst", {0x4002, 8});
  s.Cmd("MysteryGifts", {0, 0x4004}).Cmd("VMHalt");
  EXPECT_GT(Play(s), 8);
  EXPECT_EQ(Wk(0x4001), 7);
  EXPECT_EQ(Wk(0x4002), 8);
  EXPECT_EQ(Wk(0x4003), 2) << "no field to ask in: the team list is cancelled";
  EXPECT_EQ(Wk(0x4004), 0);
  for (u16 id = SHOP_WORK_LESSON_RESULT; id <= SHOP_WORK_LESSON_PRICE; id++) EXPECT_EQ(Wk(id), kKeep) << id;
}

}  // namespace
}  // namespace scrcmd_delivery_test
