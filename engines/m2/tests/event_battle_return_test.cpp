// The battle return on its own manager: what each battle type and result
// writes into the saved game (party, money, cures, found items, forms), a
// catch into the party, a box or nowhere with its naming, the evolutions
// of levelled creatures and the music fade before them; heap 82 made and
// gone.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/box_save.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/event_battle_return.h"
#include "m2/event_work.h"
#include "m2/game_system.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

// The music fade's answer, wrapped for the field's cases.
extern bool gFadeSet;
// While gFadeSet is true this is the answer the return gets about the fade. Setting it TRUE can
// hold the return at its wait; setting it FALSE lets it go on.
extern BOOL gFading;

namespace event_battle_return_test {
namespace {

// The P_ values are parameter numbers for the creature getter and setter and must match the
// engine's numbering. The last three are not parameters but values that the cases store under
// P_ABILITY.
enum : u32 {
  P_SPECIES = 5,
  P_HELD_ITEM = 6,
  P_ABILITY = 10,
  P_FORM = 111,
  P_NICKNAME = 115,
  P_BALL = 152,
  P_STATUS = 157,
  P_EXP = 8,
  P_LEVEL = 158,
  P_HP = 160,
  P_MAX_HP = 161,
  NATURAL_CURE = 30,
  PICKUP = 53,
  HONEY = 118,
};

// The setter takes its value by address, so the address of the by-value argument is handed over;
// it is good only for the length of the call.
void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
// Numeric parameters come back as the return value and need no buffer. P_NICKNAME does need one,
// so the naming case calls VoskParty_GetParam itself.
u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// What the queued applications were handed.
struct Seen {
  std::vector<std::pair<u32, u32>> evolutions;  // species, slot
  u32 registrations = 0;
  // A flat copy of what the screen was given. After the run its numbers may be compared and its
  // boxMessage tested for null, but the text itself is read from the vector below.
  VoskzuvRegistParam registration{};
  std::vector<u16> boxMessage;
  u32 answer = 0;
  // Must be set before any run with answer 1, because EnterName measures it with strlen.
  const char *name = nullptr;
};
// The process functions are plain function pointers without a fixture to reach, so SetUp points
// this at the fixture's own record. A case that runs twice assigns a fresh Seen to seen_, which
// leaves this pointer valid.
Seen *gSeen;

// Replaces the demo's init, so the request is noted and no demo plays. The species noted is the
// one evolved into: a creature of species 2 in slot 0 is recorded as {3, 0}.
int RecordEvolution(QJL_Proc *, int *, void *param, void *) {
  auto *e = (EvolutionDemoParam *)param;
  gSeen->evolutions.push_back({e->species, e->slot});
  return 1;
}
// Besides noting the request, this writes the case's answer into the same parameter block, which
// is how the return learns whether to go on to name entry.
int RecordRegistration(QJL_Proc *, int *, void *param, void *) {
  auto *r = (VoskzuvRegistParam *)param;
  gSeen->registrations++;
  gSeen->registration = *r;
  // The message is null when the catch goes into the party. Otherwise its characters are copied
  // now, while the string buffer is known to be alive.
  if (r->boxMessage) {
    const u16 *s = QJL_StrBufGetStringPtr(r->boxMessage);
    gSeen->boxMessage.assign(s, s + QJL_StrBufGetCharCount(r->boxMessage));
  }
  r->wantsNickname = gSeen->answer;
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
int EnterName(QJL_Proc *, int *, void *param, void *) {
  auto *p = (NameEntryParam *)param;
  std::vector<u16> chars(gSeen->name, gSeen->name + std::strlen(gSeen->name));
  // The copied length includes the terminator, so "Zed" is handed over as four characters and
  // reads back as three.
  chars.push_back(QJL_StrBufGetTerminator());
  QJL_StrBufCopyString(p->name, chars.data(), (u32)chars.size());
  return 1;
}

class BattleReturn : public M2Test {
 protected:
  // Each case starts with an empty party on both sides, no catch and no fade running. The process
  // tables are changed before any run, since the return queues its applications through them.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/1/9");
    UseKitArchive("a/1/5/1");
    gd_ = StartGameData();
    setup_ = BtlSetup_Create(0);
    setup_->parties[0] = VoskParty_Create(0);
    setup_->parties[1] = VoskParty_Create(0);
    // A real captureSlot is an index into parties[1], so the empty state needs its own value; 0
    // would mean the first opposing creature.
    setup_->captureSlot = BTL_CAPTURE_NONE;
    party_ = GameData_GetParty(gd_);
    gSeen = &seen_;
    EVOLUTION_DEMO_PROC_FUNCTIONS = {RecordEvolution, Ends, Ends};
    // The screen's answer as the case sets it; its own run has its cases.
    VOSKZUV_REGISTRATION_PROC_FUNCTIONS = {RecordRegistration, Ends, Ends};
    NAME_ENTRY_PROC_FUNCTIONS.init = EnterName;
    gFadeSet = true;
    gFading = FALSE;
  }
  // The fade wrapper is switched off first, and the set-up and game data are released before the
  // base fixture takes down what they were allocated from.
  void TearDown() override {
    gFadeSet = false;
    BtlSetup_Free(setup_);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Appends a creature and returns the party's own copy of it, so later changes through the
  // pointer are seen by the return. The temporary is freed because adding copies it.
  static PartyVsk *Add(VoskParty *party, u32 species, u32 level, u32 hp = 30) {
    // A party made without a capacity cannot take members, so the first add gives it its slots. A
    // party already set up keeps its members.
    if (VoskParty_GetCapacity(party) == 0) VoskParty_InitCore(party, PARTY_SLOTS);
    PartyVsk *c = VoskParty_NewVsk((u16)species, (u16)level, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
    // The stored values are overwritten so that the cases know them without working out stats: 40
    // maximum HP, and 30 current HP unless the caller asks for another number.
    Set(in, P_LEVEL, level);
    Set(in, P_MAX_HP, 40);
    Set(in, P_HP, hp);
    return in;
  }
  // The game's party, and the set-up's the same before the battle changes it.
  void Both(std::initializer_list<std::pair<u32, u32>> members) {
    // Members are appended, so a case that runs several battles must empty party_ with
    // VoskParty_InitCore first. The copy comes last, so both sides start equal and later edits
    // through After are the battle's only changes.
    for (auto [species, level] : members) Add(party_, species, level);
    VoskParty_Copy(party_, setup_->parties[0]);
  }
  PartyVsk *After(u32 i) { return VoskParty_GetVsk(setup_->parties[0], i); }
  PartyVsk *Own(u32 i) { return VoskParty_GetVsk(party_, i); }
  // The money is signed: a positive amount is paid to the player and a negative one is taken.
  void Battle(u32 type, s32 result, s32 money = 0) {
    setup_->battleType = type;
    setup_->result = result;
    setup_->money = money;
  }
  // Runs the return to its end; the frames it took.
  int Run(int limit = 200) {
    // The table is static and the parameters are a member because the manager is given only their
    // addresses. A return left waiting still uses both when Resume updates it after Run has gone.
    static PROC_FUNCTIONS procs = {EventBattleReturn_Init, EventBattleReturn_Main, EventBattleReturn_Exit};
    param_ = {gd_, setup_};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, &param_);
    int frames = 0;
    // An update that reports nothing left ends the loop before the count goes up. Reaching the
    // limit therefore means the return is still running, as when a fade holds Run(30) and it gives
    // exactly 30.
    while (QJL_ProcMgrUpdate(mgr) != 0 && ++frames < limit) {
    }
    // A finished manager is freed here. An unfinished one is kept in mgr_ for Resume, which may
    // only be called after a Run that returned its limit.
    if (frames < limit) QJL_ProcMgrFree(mgr);
    mgr_ = frames < limit ? nullptr : mgr;
    return frames;
  }
  // Goes on with a return that Run left waiting.
  int Resume() {
    int frames = 0;
    while (QJL_ProcMgrUpdate(mgr_) != 0 && ++frames < 200) {
    }
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    return frames;
  }
  u32 Cash() { return getCash(getTrainerGameInfoAddress(GameData_GetSaveControl(gd_))); }
  // Taking away the whole balance and then adding v gives exactly v, whatever earlier cases left
  // on the card.
  void SetCash(u32 v) {
    TrainerGameInfo *card = getTrainerGameInfoAddress(GameData_GetSaveControl(gd_));
    subCashFromTotal(card, getCash(card));
    addCashToTotal(card, v);
  }

  GameData *gd_ = nullptr;
  BtlSetup *setup_ = nullptr;
  VoskParty *party_ = nullptr;
  BattleReturnParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  Seen seen_;
};

// Only the set-up's copy of the first creature goes from level 9 to 10, while the second is level
// 20 on both sides. The return has to compare the two parties to see who gained a level. The money
// goes from 100 to 600.
TEST_F(BattleReturn, AWinCopiesThePartyWithItsHpPaysAndEvolvesOnlyTheLevelledCreature) {
  Both({{2, 9}, {64, 20}});
  Set(After(0), P_HP, 12);
  Set(After(0), P_LEVEL, 10);
  Battle(BTL_KIND_TRAINER, BTL_RES_WIN, 500);
  SetCash(100);
  // Measured after the party and money are prepared, so any difference at the end comes from the
  // return itself and would be a leak.
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  ASSERT_LT(Run(), 200);
  EXPECT_EQ(Get(Own(0), P_HP), 12u) << "the party as the battle left it";
  EXPECT_EQ(Get(Own(0), P_LEVEL), 10u);
  EXPECT_EQ(Cash(), 600u);
  ASSERT_EQ(seen_.evolutions.size(), 1u) << "species 64 evolves at 10 too, but gained no level";
  EXPECT_EQ(seen_.evolutions[0], (std::pair<u32, u32>{3, 0}));
  EXPECT_EQ(seen_.registrations, 0u);
  EXPECT_FALSE(QJL_HeapStatusCheck(BTLRET_HEAP)) << "heap 82 deleted";
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1);
}

// Each row gives the set-up's party marks that the game's party lacks: 7 HP against 30, and a
// status on the lead. Seeing the marks in the game's party proves the copy, and missing them
// proves it was skipped.
TEST_F(BattleReturn, EachTypeAndResultMovesPartyMoneyAndCuresAsItShould) {
  struct Case {
    const char *what;
    u32 type;
    s32 result, money;
    bool copied;
    u32 cash;
  } cases[] = {
      {"a won trainer battle", BTL_KIND_TRAINER, BTL_RES_WIN, 250, true, 1250},
      {"a lost one takes money, not below 0", BTL_KIND_TRAINER, BTL_RES_LOSE, -5000, true, 0},
      {"a draw", BTL_KIND_WILD, BTL_RES_DRAW, -300, true, 700},
      {"a run moves none", BTL_KIND_WILD, BTL_RES_RUN, 0, true, 1000},
      {"a facility battle", BTL_KIND_FACILITY, BTL_RES_WIN, 250, false, 1000},
      {"a link battle", BTL_KIND_COMM, BTL_RES_LOSE, -300, false, 1000},
  };
  // Honey Gather that always finds: only a won battle of type 0 or 1 gives it.
  u32 size = 0;
  // The chance table is found by name and changed in place. It holds one byte for each band of ten
  // levels, so the size check guards the memset against a changed layout.
  u8 *honey = (u8 *)PORT_AssetTestFind("KXCO", "event_battle_return_sHoneyGatherChances", &size);
  ASSERT_EQ(size, 10u);
  // A draw below 100 is under a chance of 100 whatever its value, so the find no longer depends on
  // the generator and a missing item can only come from the battle's type or result.
  std::memset(honey, 100, size);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    VoskParty_InitCore(party_, PARTY_SLOTS);
    Both({{29, 20}, {3, 20}});
    Set(After(0), P_ABILITY, HONEY);
    // The ability and the status go on both copies because the cure must also work after facility
    // and link battles, where the game's own party is kept and the set-up's is not copied.
    Set(Own(1), P_ABILITY, NATURAL_CURE);
    Set(After(1), P_ABILITY, NATURAL_CURE);
    VoskParty_SetStatusCond(Own(1), 2);
    VoskParty_SetStatusCond(After(1), 2);
    // This status is only in the set-up's party and its holder lacks Natural Cure, so it reaches
    // the game's party exactly when the copy happens.
    VoskParty_SetStatusCond(After(0), 4);
    Set(After(0), P_HP, 7);
    SetCash(1000);
    Battle(c.type, c.result, c.money);
    ASSERT_LT(Run(), 200);
    EXPECT_EQ(Get(Own(0), P_HP), c.copied ? 7u : 30u);
    EXPECT_EQ(Get(Own(0), P_STATUS) != 0, c.copied) << "only Natural Cure cures";
    EXPECT_EQ(Get(Own(1), P_STATUS), 0u) << "Natural Cure in every battle";
    EXPECT_EQ(Cash(), c.cash);
    EXPECT_EQ(Get(Own(0), P_HELD_ITEM), c.copied && c.result == BTL_RES_WIN ? 94u : 0u) << "found only after a win";
  }
}

// The draws are replayed from the pinned generator: the same draws in the
// same order give each creature its item by its level band.
TEST_F(BattleReturn, PickupAndHoneyGatherFollowTheLevelBandsAndSkipHeldItems) {
  // A band is (level - 1) / 10, so levels 1, 100, 11, 50, 10 and 91 fall in bands 0, 9, 1, 4, 0
  // and 9. Levels 10 and 11 test the edge between two bands, 1 and 100 the two ends.
  const u32 levels[6] = {1, 100, 11, 50, 10, 91}, abilities[6] = {PICKUP, PICKUP, PICKUP, PICKUP, HONEY, HONEY};
  for (u32 i = 0; i < 6; i++) Set(Add(party_, 29, levels[i]), P_ABILITY, abilities[i]);
  // The holder of item 5 must keep it and must use no draw. It is left out of the replay below, so
  // an extra draw for it would shift the results of the creatures after it.
  Set(Own(3), P_HELD_ITEM, 5);
  const u8 chances[9] = {30, 40, 50, 60, 70, 80, 90, 94, 98}, honey[10] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
  u32 hits[6] = {};
  for (u32 trial = 0; trial < 400; trial++) {
    // The finds of the last trial have to go, or these creatures would count as holding an item
    // and be skipped.
    for (u32 i : {0u, 1u, 2u, 4u, 5u}) Set(Own(i), P_HELD_ITEM, 0);
    u32 want[6] = {0, 0, 0, 5, 0, 0};
    PortGame_PinLC();
    // Throwing away as many draws as the trial's number starts each trial at another place in the
    // same sequence, which gives 400 repeatable situations.
    for (u32 k = 0; k < trial; k++) QJL_RandomLC(2);
    for (u32 i : {0u, 1u, 2u, 4u, 5u}) {
      const u32 band = levels[i] ? (levels[i] - 1) / 10 : 0;
      if (abilities[i] == HONEY) {
        // Honey Gather uses one draw, with a chance from 5 in band 0 up to 50 in band 9. It must
        // not go on to the Pickup draws, or the two sequences would part.
        if (QJL_RandomLC(100) < honey[band]) want[i] = 94;
        continue;
      }
      // Pickup succeeds once in ten, and the second draw is made only after a success. The number
      // of draws matters as much as their values, because the creatures share one sequence.
      if (QJL_RandomLC(10) != 0) continue;
      const u32 r = QJL_RandomLC(100);
      // The chances are running totals, and the first one above r gives the row. In band 1, r = 35
      // passes 30 and stops at 40, so j is 1 and the item 102. Draws of 98 and 99 use the other
      // numbers: in band 9 they give 210 and 209.
      for (u32 j = 0; j < 9 && !want[i]; j++) {
        if (chances[j] > r) want[i] = 100 + band + j;
        else if (r >= 98) want[i] = 200 + band + 99 - r;
      }
    }
    // The generator goes back to the same place, so the real function sees the very draws that the
    // expected items were worked out from.
    PortGame_PinLC();
    for (u32 k = 0; k < trial; k++) QJL_RandomLC(2);
    EventBattleReturn_PickupItems(party_);
    for (u32 i = 0; i < 6; i++) {
      ASSERT_EQ(Get(Own(i), P_HELD_ITEM), want[i]) << "creature " << i << " trial " << trial;
      if (want[i] && i != 3) hits[i]++;
    }
  }
  // Without a find for each creature the comparisons above could pass on zeros alone.
  for (u32 i : {0u, 1u, 2u, 4u, 5u}) EXPECT_GT(hits[i], 0u) << "creature " << i << " found something";
}

// The background picks the row and the terrain the byte in it. Terrain 21 on background 1 still
// has a value; 22 there, background 2 and the huge pair must all give 0 instead of reading beyond
// the data.
TEST_F(BattleReturn, TheCloakKindIsOneByteOfItsRowAndNothingPastTheMember) {
  const struct {
    u32 background, terrain, kind;
  } cases[] = {{0, 1, 3}, {1, 1, 4}, {0, 0, 30}, {1, 21, 31}, {1, 22, 0}, {2, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0}};
  for (auto c : cases)
    EXPECT_EQ(EventBattleReturn_GetFozoTerrain(c.background, c.terrain), c.kind) << c.background << "/" << c.terrain;

  // After a wild battle on background 1, terrain 1 (kind 4: form 2), only
  // the creature that appeared changes.
  Both({{412, 20}, {412, 20}});
  setup_->fieldStatus.background = 1;
  setup_->fieldStatus.ground = 1;
  // Both creatures are the same species, so only this mark tells them apart. The result is a run,
  // which shows that the form change does not need a win.
  setup_->appeared[0] = 1;
  Battle(BTL_KIND_WILD, BTL_RES_RUN);
  ASSERT_LT(Run(), 200);
  EXPECT_EQ(Get(Own(0), P_FORM), 2u);
  EXPECT_EQ(Get(Own(1), P_FORM), 0u);
}

class BattleReturnCatch : public BattleReturn {
 protected:
  // A wild battle that caught the second of two wild creatures, in a
  // Heal Ball at 3 HP.
  PartyVsk *Caught() {
    // A creature that was not caught comes first, so a return that ignored captureSlot would bring
    // home species 29 instead of 3.
    Add(setup_->parties[1], 29, 5);
    PartyVsk *c = Add(setup_->parties[1], 3, 5, 3);
    Set(c, P_BALL, 14);
    setup_->captureSlot = 1;
    Battle(BTL_KIND_WILD, BTL_RES_CAPTURE);
    return c;
  }
  BoxSaveAccessor *Boxes() { return GameData_GetBoxSaveAccessor(gd_); }
  u32 Boxed() { return howManyTotalVosksAreInBoxes(Boxes()); }
  void FillBoxes() {
    while (BoxSaveAccessor_GetAvailableBoxCount(Boxes()) < BOX_COUNT) BoxSaveAccessor_UnlockMoreBoxes(Boxes());
    // One creature serves for all slots: it is copied into each and then freed. The boxes are
    // unlocked before this, because only unlocked ones count as places for a catch.
    PartyVsk *c = VoskParty_NewVsk(29, 5, 1, 0, 0, 0);
    for (u32 b = 0; b < BOX_COUNT; b++)
      for (u32 s = 0; s < BOX_SLOTS; s++) BoxSaveAccessor_SetVsk(Boxes(), b, s, VoskParty_GetBoxVsk(c));
    QJL_HeapFree(c);
  }
};

TEST_F(BattleReturnCatch, ACatchJoinsThePartyHealedNamedAndRegistered) {
  Both({{29, 20}});
  Caught();
  seen_.answer = 1;
  seen_.name = "Zed";
  // Record 30 is read before the run because the case checks that naming the catch adds exactly
  // one to it.
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  const u32 named = RecordGet(records, 30);
  ASSERT_LT(Run(), 200);
  ASSERT_EQ(VoskParty_GetVskCount(party_), 2u);
  PartyVsk *c = Own(1);
  EXPECT_EQ(Get(c, P_SPECIES), 3u);
  EXPECT_EQ(Get(c, P_HP), 40u) << "the Heal Ball";
  QJL_StrBuf *name = QJL_StrBufCreate(16, 0);
  VoskParty_GetParam(c, P_NICKNAME, name);
  const u16 *chars = QJL_StrBufGetStringPtr(name);
  EXPECT_EQ(std::vector<u16>(chars, chars + QJL_StrBufGetCharCount(name)), (std::vector<u16>{'Z', 'e', 'd'}));
  QJL_StrBufFree(name);
  EXPECT_EQ(RecordGet(records, 30), named + 1);
  EXPECT_EQ(seen_.registrations, 1u);
  EXPECT_EQ(seen_.registration.alreadyCaught, 0u);
  EXPECT_EQ(seen_.registration.boxMessage, nullptr) << "a party with room";
  EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), 3));
  EXPECT_EQ(Boxed(), 0u);
}

// The second pass uses the same game data, so the first catch is still in its box and in the
// index. That is why the slot moves on and alreadyCaught turns to 1.
TEST_F(BattleReturnCatch, AFullPartySendsTheCatchToTheNextFreeBoxSlotFromTheLastOpenedBox) {
  for (bool alt : {false, true}) {
    SCOPED_TRACE(alt ? "flag 2411" : "plain");
    VoskParty_InitCore(party_, PARTY_SLOTS);
    VoskParty_InitCore(setup_->parties[1], PARTY_SLOTS);
    Both({{29, 20}, {29, 20}, {29, 20}, {29, 20}, {29, 20}, {29, 20}});
    Caught();
    // Box 3 is neither the first box nor the default, so finding the catch there shows that the
    // search starts from the saved index.
    saveLastOpenedBoxIdx(Boxes(), 3);
    if (alt) EventWork_FlagSet(GameData_GetEventWork(gd_), 2411);
    const u32 before = Boxed();
    // Clearing the record also sets answer to 0, so no name entry follows and no name is needed.
    seen_ = {};
    ASSERT_LT(Run(), 200);
    EXPECT_EQ(VoskParty_GetVskCount(party_), 6u);
    EXPECT_EQ(Boxed(), before + 1);
    EXPECT_EQ(seen_.registration.boxNumber, 3u);
    EXPECT_EQ(seen_.registration.alreadyCaught, alt ? 1u : 0u) << "the second catch of the species";
    const char *want = alt ? "To box B" : "To box";
    EXPECT_EQ(seen_.boxMessage, std::vector<u16>(want, want + std::strlen(want)));
  }
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(Boxes(), 3, 0, P_SPECIES, nullptr), 3u) << "the first catch";
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(Boxes(), 3, 1, P_SPECIES, nullptr), 3u) << "the second behind it";
}

TEST_F(BattleReturnCatch, WithPartyAndBoxesFullTheCatchIsKeptNowhere) {
  Both({{29, 20}, {29, 20}, {29, 20}, {29, 20}, {29, 20}, {29, 20}});
  Caught();
  // The count is taken after the filling, and checking it against all slots makes sure there is
  // really no place left before the return runs.
  FillBoxes();
  const u32 boxed = Boxed();
  ASSERT_EQ(boxed, (u32)(BOX_COUNT * BOX_SLOTS));
  ASSERT_LT(Run(), 200);
  EXPECT_EQ(Boxed(), boxed);
  EXPECT_EQ(VoskParty_GetVskCount(party_), 6u);
  EXPECT_EQ(seen_.registrations, 1u) << "still registered in the index";
  EXPECT_FALSE(QJL_HeapStatusCheck(BTLRET_HEAP));
}

// The same levelled creature goes through both halves with the fade reported as running. Only the
// half with a catch may stop for it.
TEST_F(BattleReturnCatch, TheMusicFadesBeforeAnEvolutionOnlyAfterACatch) {
  Both({{2, 9}});
  Set(After(0), P_LEVEL, 10);
  Caught();
  gFading = TRUE;
  EXPECT_EQ(Run(30), 30) << "waits for the fade";
  EXPECT_TRUE(seen_.evolutions.empty());
  gFading = FALSE;
  EXPECT_LT(Resume(), 200);
  EXPECT_EQ(seen_.evolutions.size(), 1u);

  // The second half needs a fresh pair of parties and no capture slot, or it would still be
  // treated as a catch.
  VoskParty_InitCore(party_, PARTY_SLOTS);
  Both({{2, 9}});
  Set(After(0), P_LEVEL, 10);
  setup_->captureSlot = BTL_CAPTURE_NONE;
  Battle(BTL_KIND_WILD, BTL_RES_WIN);
  seen_ = {};
  gFading = TRUE;
  EXPECT_LT(Run(), 200) << "a win evolves without waiting";
  EXPECT_EQ(seen_.evolutions.size(), 1u);
}

// ---------------------------------------------------------------- from the field

class BattleReturnFromTheField : public m2test::KitFieldProcess {
 protected:
  // The base fixture may already have put an archive in place, so each is added only if its file
  // is not there.
  void SetUp() override {
    KitFieldProcess::SetUp();
    if (!std::filesystem::exists("a/0/1/9")) UseKitArchive("a/0/1/9");
    // The growth tables: the battle's write-back recomputes the level from the experience.
    if (!std::filesystem::exists("a/0/1/7")) UseKitArchive("a/0/1/7");
    gSeen = &seen_;
    EVOLUTION_DEMO_PROC_FUNCTIONS = {RecordEvolution, Ends, Ends};
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
  Seen seen_;
};

// The game system's trainer battle call runs the battle process and then
// the return through the event's own road: the party comes back as the
// battle left it, the levelled lead's evolution is queued, and the field
// resumes with every heap of both given back.
TEST_F(BattleReturnFromTheField, TheReturnAfterATrainerBattleCopiesThePartyAndQueuesTheEvolution) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  VoskParty_InitCore(party, PARTY_SLOTS);
  PartyVsk *c = VoskParty_NewVsk(2, 9, 1, 0, 0, 0);
  VoskParty_AddVsk(party, c);
  QJL_HeapFree(c);
  Set(VoskParty_GetVsk(party, 0), P_LEVEL, 9);
  Set(VoskParty_GetVsk(party, 0), P_MAX_HP, 40);
  Set(VoskParty_GetVsk(party, 0), P_HP, 40);
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, 1, 0, 0);
  // The pointer is taken while the event still holds its set-up. It is used only during the
  // battle, before the event ends.
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  GSYS_SetNowEvent(&sys_, event);
  int frames = 0, returnFrames = 0;
  bool hurt = false;
  for (; GSYS_CheckNowEvent(&sys_) && frames < 600; frames++) {
    // The key goes down on odd frames and up on even ones, so the game keeps seeing new presses
    // rather than one long hold.
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);  // the battle's end waits for a button
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();  // the encounter transition's capture runs in V-blank
    // The battle has begun and not yet built its parties: it comes out of
    // it with its lead hurt and a level up.
    if (!hurt && QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) {
      PartyVsk *lead = VoskParty_GetVsk(setup->parties[0], 0);
      Set(lead, P_HP, 12);
      // The experience has to agree with level 10: the write-back works the level out from it, so
      // changing the level alone would be lost and no evolution queued.
      Set(lead, P_EXP, QVL_UtilGetVskLvExp(2, 0, 10));
      Set(lead, P_LEVEL, 10);
      hurt = true;
    }
    // Heap 82 exists only while the return runs, so counting the frames that have it proves the
    // event went through the return.
    if (QJL_HeapStatusCheck(BTLRET_HEAP)) {
      returnFrames++;
      EXPECT_FALSE(QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) << "the battle's heaps are gone before the return";
    }
  }
  ASSERT_LT(frames, 600);
  ASSERT_TRUE(hurt);
  EXPECT_GT(returnFrames, 0) << "the return ran";
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), P_HP), 12u);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), P_LEVEL), 10u);
  ASSERT_EQ(seen_.evolutions.size(), 1u);
  EXPECT_EQ(seen_.evolutions[0], (std::pair<u32, u32>{3, 0}));
  for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BTLRET_HEAP})
    EXPECT_FALSE(QJL_HeapStatusCheck((HeapID)h)) << h;
  // The field was closed for the battle and made again afterwards, so the pointer from Enter may
  // not be used any more.
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  EXPECT_TRUE(Field_CheckMapLoadFinished(field));
  Leave(field);
}

} // namespace
} // namespace event_battle_return_test
