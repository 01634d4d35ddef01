// The avenue's people and clerks over a new game's avenue block, the kit's
// archive 244 and the game's actor system: persons by slot with their
// actors reused, orphans removed and the set's capacity kept; entries from
// the data views; visibility; clerks by rank and layout, their texts and
// their stop during events; and the scene helper.
#include <vector>

#include "m2_test.h"

#include "m2/dide_dovuvi.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"

namespace resort_people_test {

using namespace QZ_NS;

// Passed as the heap for everything this fixture creates: the second person list, the avenue
// system, the people set and the clerks.
constexpr HeapID kPeopleHeap = 0;
constexpr u32 kStreetZone = 491;  // the zone of layout row 1

// Writes just a first name character and a version, which is enough for the tests' records to
// count as occupied. Callers also cast list persons and entries to this type, so it relies on the
// profile lying at the very start of those records.
void OccupyRecord(DideDovuviProfile *p) {
  p->name[0] = 'P';
  p->version = DIDE_VERSION_M2_A;
}

// Fixture for a street on layout row 1. A test goes through fixed stages: occupy records in the
// save block, MakeSys to get views over them, Place to give views a row and slot, MakePeople to
// build the grid and the empty set, then one of the create calls. Person actors take the id 80 +
// slot, so slot 3 is actor 83 and slot 7 is actor 87; clerk actors take 148 + openings row.
class AvenuePeople : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/2/4/4");
    UseKitArchive("a/0/4/7");
    gd_ = StartGameData();
    block_ = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
    // Starts each test from a freshly initialised block, so the occupied records are the ones the
    // test writes itself. The block is reached through the game data's save control and is
    // therefore not freed in TearDown.
    DideDovuviSave_Init(block_);
    actors_ = GameData_GetActorSystem(gd_);
  }
  // Releases in reverse order of dependence: the clerks and the people set use the actor system
  // and the avenue system's slots and views, and the avenue system was built over list2_. The
  // checks are needed because tests build different parts; the clerk tests for ranks and events,
  // for example, never call MakeSys or MakePeople.
  void TearDown() override {
    if (npc_) ResortNPC_Free(npc_);
    if (people_) ResortPeople_Free(people_);
    if (sys_) ResortSys_Free(sys_);
    DideDovuviPersonList_Free(list2_);
    M2Test::TearDown();
  }
  DideDovuviOccupants *Occupants() { return getAddressOfBeginningOfOccupants(block_); }
  // Occupies records first, then makes the system over them; the street
  // has its second list, without which the entries never reach the grid.
  void MakeSys() {
    list2_ = DideDovuviPersonList_Create(kPeopleHeap, DIDE_PERSONS);
    ResortSysSetup setup{Occupants(), DideDovuvi_GetPersonList(block_), list2_, DideDovuvi_GetEntryList(block_),
                         DideDovuvi_GetInfo(block_)};
    sys_ = ResortSys_Create(&setup, &work_, kPeopleHeap);
  }
  // Kind picks the source of the view: 0 is an occupant's person, 1 an occupant's record, 2 the
  // person list and 4 the entry list. It needs sys_, so MakeSys must have run.
  ResortData *View(u32 kind, u32 index) { return ResortDatas_Get(ResortSys_GetDatas(sys_), kind, index); }
  // Parameter 0 of a view is its slot and parameter 1 its row, the reverse of the argument order
  // here. This changes the view alone; the grid learns of it when MakePeople fills the slots.
  void Place(ResortData *view, u32 row, u32 slot) {
    ResortData_SetParam(view, 0, slot);
    ResortData_SetParam(view, 1, row);
  }
  // Fills the slot grid from the views first, so a Place made after this call would not be in the
  // grid that ResortPeople_CreateFromSlots reads. The set itself starts without persons; the test
  // chooses the create call that adds them.
  void MakePeople(u32 capacity, u32 row = 1) {
    ResortSlots_Fill(ResortSys_GetSlots(sys_));
    ResortPeopleSetup s{actors_,   ResortSys_GetSlots(sys_), ResortSys_GetDatas(sys_), capacity, row,
                        ResortSys_GetShopData(sys_), ResortSys_GetPosOffsets(sys_)};
    people_ = ResortPeople_Create(&s, kPeopleHeap);
  }
  // Looks an actor up by id and gives null when there is none, which the tests use to prove that
  // an actor was removed or never made.
  FieldActor *Actor(u32 id) { return FindFieldActor(actors_, id); }
  // Makes an actor behind the people set's back. The id and the zone are what decide whether the
  // set reuses it, deletes it or leaves it alone.
  FieldActor *MakeActor(u32 id, u32 zone) { return CreateNewActorByParam(actors_, 1, 1, 0, id, 3, 0, zone); }

  GameData *gd_ = nullptr;
  DideDovuviSave *block_ = nullptr;
  // Created in MakeSys and owned by the fixture, unlike the first person list, which is part of
  // the save block.
  DideDovuviPersonList *list2_ = nullptr;
  FldActSys *actors_ = nullptr;
  // A member rather than a local of MakeSys, so the address given to ResortSys_Create stays valid
  // until the system is freed in TearDown.
  ResortWork work_{};
  ResortSys *sys_ = nullptr;
  ResortPeople *people_ = nullptr;
  ResortNPC *npc_ = nullptr;
};

// ---------------------------------------------------------------- people

TEST_F(AvenuePeople, SlotsBecomePersonsOnTheirActorsWithinTheSetsCapacity) {
  for (u32 i = 0; i < 4; i++) OccupyRecord(&DideDovuviOccupants_GetPerson(Occupants(), i)->profile);
  MakeSys();
  // Occupant 1 (slot 3) finds its actor left hidden by an earlier set;
  // occupant 3 (slot 7, shop kind 1, female) gets a new one; occupant 2's
  // slot 20 lies past a 16-person set.
  Place(View(0, 1), 1, 3);
  Place(View(0, 2), 1, 20);
  Place(View(0, 3), 1, 7);
  // The value has a bit above the low byte on purpose: 0x107 & 0xFF is 7, the object code expected
  // below, so a result of 0x107 would show that the mask was lost.
  ResortData_SetParam(View(0, 3), 3, 0x107);
  // Together with parameter 2 set to 1 on the next line, this selects the scripts row that yields
  // script 101 for the new actor.
  ResortData_SetParam(View(0, 3), 31, 1);
  ResortData_SetParam(View(0, 3), 2, 1);
  FieldActor *left = MakeActor(83, kStreetZone);
  // Must happen before the persons are created, because the person copies its visible state from
  // the actor it finds.
  SetActorHidden(left, 1);
  // Slot 40 of this zone has no view, so the actor belongs to nobody. It is deleted although 40 is
  // beyond the set's 16 slots, so the clean-up is not limited to the set's capacity.
  MakeActor(80 + 40, kStreetZone);  // nobody's: an orphan
  // Id 121 is in the person range, but zone 490 is not the street's 491, and that alone must save
  // it from the orphan clean-up.
  MakeActor(80 + 41, 490);          // another zone's person
  MakeActor(10, kStreetZone);       // not a person id
  MakePeople(16);
  ResortPeople_CreateFromSlots(people_);

  EXPECT_EQ(ResortPeople_GetCount(people_), 16u);
  ResortPerson *reused = ResortPeople_GetByIndex(people_, 3);
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(ResortPerson_GetActor(reused), left);
  EXPECT_FALSE(reused->visible) << "the actor's hidden state is taken";
  EXPECT_EQ(ResortPerson_GetAttr(reused, 0), 0u) << "an occupant";
  EXPECT_EQ(ResortPerson_GetAttr(reused, 1), 1u) << "made from the slots";
  EXPECT_EQ(ResortPerson_GetAttr(reused, 2), 0u);

  ResortPerson *made = ResortPeople_GetByIndex(people_, 7);
  ASSERT_NE(made, nullptr);
  FieldActor *a = ResortPerson_GetActor(made);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetActorUID(a), 87u);
  EXPECT_EQ(GetActorZoneID(a), kStreetZone);
  EXPECT_EQ(FldAct_GetObjCode(a), 7u) << "the appearance's low eight bits";
  EXPECT_EQ(FldAct_GetSCRID(a), 101u) << "the scripts row of (occupant, kind 1, sex 1)";
  EXPECT_TRUE(made->visible);
  EXPECT_EQ(ResortPeople_FindByActor(people_, a), made);
  EXPECT_EQ(ResortPeople_FindByData(people_, View(0, 3)), made);
  EXPECT_EQ(ResortPeople_FindByDideDovuviPerson(people_, DideDovuviOccupants_GetPerson(Occupants(), 3)), made);

  EXPECT_EQ(ResortPeople_FindByData(people_, View(0, 2)), nullptr) << "slot 20 is past the set";
  // Actor 100 would be slot 20 (80 + 20). A slot past the capacity must leave no actor behind, not
  // merely no person.
  EXPECT_EQ(Actor(100), nullptr);
  EXPECT_EQ(ResortPeople_GetByIndex(people_, 20), nullptr);
  EXPECT_EQ(Actor(120), nullptr) << "the orphan is deleted";
  EXPECT_NE(Actor(121), nullptr);
  EXPECT_NE(Actor(10), nullptr);
}

TEST_F(AvenuePeople, AddingKeepsTakenSlotsAndAFullRowAddsNobody) {
  for (u32 i = 0; i < 2; i++) OccupyRecord(&DideDovuviOccupants_GetPerson(Occupants(), i)->profile);
  OccupyRecord(&DideDovuviOccupants_GetRecord(Occupants(), 0)->profile);
  MakeSys();
  Place(View(0, 0), 1, 0);
  Place(View(0, 1), 1, 1);
  MakePeople(64);
  ResortPeople_CreateFromSlots(people_);
  ResortPerson *first = ResortPeople_GetByIndex(people_, 0);
  ASSERT_NE(first, nullptr);

  // The view of record 0 has not been placed, so it is absent from the grid and free to be given a
  // slot by the calls below.
  const ResortPersonPlace record{View(1, 0), 1};
  EXPECT_EQ(ResortPeople_AddPerson(people_, &record, FALSE, 0), nullptr) << "slot 0 has a person";
  EXPECT_EQ(ResortPeople_GetByIndex(people_, 0), first);
  // A refused add must leave no trace: the old person keeps the slot and the new view is tied to
  // nobody.
  EXPECT_EQ(ResortPeople_FindByData(people_, View(1, 0)), nullptr);

  // The lowest free slot of the row is 2; the view takes it and the grid shows it.
  ResortPerson *added = ResortPeople_AddAtEmptySlot(people_, &record);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(ResortPeople_GetByIndex(people_, 2), added);
  EXPECT_EQ(ResortData_GetParam(View(1, 0), 0), 2u);
  EXPECT_EQ(ResortData_GetParam(View(1, 0), 1), 1u);
  EXPECT_EQ(ResortSlots_GetData(ResortSys_GetSlots(sys_), 1, 2), View(1, 0));
  EXPECT_EQ(GetActorUID(ResortPerson_GetActor(added)), 82u);

  ResortSlotRow &row = ResortSys_GetSlots(sys_)->rows[1];
  // Kind 0, index 0 names occupant 0's view, which is occupied, so each slot of row 1 now counts
  // as taken. The set holds just three persons at this point, which shows that the search for a
  // free slot goes by the grid and not by the set's own persons.
  for (u32 s = 0; s < RESORT_SLOTS; s++) row.kind[s] = 0, row.index[s] = 0;
  EXPECT_EQ(ResortPeople_AddAtEmptySlot(people_, &record), nullptr);
}

TEST_F(AvenuePeople, DataViewsAddListPersonsAndOnlyEntriesOfKindTwoOrThree) {
  DideDovuviEntryList *entries = DideDovuvi_GetEntryList(block_);
  // The cast works on the entry itself, as the profile is its first part. Three entries are
  // occupied so that the one refused below is refused for its kind and not for being empty.
  for (u32 i = 0; i < 3; i++) OccupyRecord((DideDovuviProfile *)DideDovuviEntryList_Get(entries, i));
  OccupyRecord((DideDovuviProfile *)DideDovuviPersonList_Get(DideDovuvi_GetPersonList(block_), 0));
  MakeSys();
  struct Case {
    u32 kind, index, entryKind, slot;
    bool added;
  } cases[] = {
      {4, 0, 2, 4, true}, {4, 1, 3, 5, true}, {4, 2, 5, 6, false}, {2, 0, 0, 8, true},
  };
  for (const Case &c : cases) {
    Place(View(c.kind, c.index), 1, c.slot);
    // Parameter 31 carries the entry's kind. The list person in the last case is added without it,
    // so its entryKind of 0 is a filler.
    if (c.kind == 4) ResortData_SetParam(View(c.kind, c.index), 31, c.entryKind);
  }
  MakePeople(64);
  ResortPeople_CreateFromDatas(people_);
  for (const Case &c : cases) {
    ResortPerson *p = ResortPeople_GetByIndex(people_, c.slot);
    EXPECT_EQ(p != nullptr, c.added) << c.kind << "/" << c.index;
    if (p) {
      EXPECT_EQ(ResortPerson_GetData(p), View(c.kind, c.index));
      // Attribute 1 tells the two ways of creation apart: 0 for persons made from the data views,
      // 1 for those made from the slots.
      EXPECT_EQ(ResortPerson_GetAttr(p, 1), 0u);
    }
  }
  // Slot 6 belongs to the entry of kind 5, so the refusal must come before an actor is made for
  // it.
  EXPECT_EQ(Actor(86), nullptr);
}

TEST_F(AvenuePeople, DeleteAndRecreateReplaceTheActorAndKeepTheView) {
  OccupyRecord(&DideDovuviOccupants_GetPerson(Occupants(), 0)->profile);
  MakeSys();
  Place(View(0, 0), 1, 5);
  ResortData_SetParam(View(0, 0), 3, 7);
  MakePeople(64);
  ResortPeople_CreateFromSlots(people_);
  ResortPerson *p = ResortPeople_GetByIndex(people_, 5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(FldAct_GetObjCode(Actor(85)), 7u);

  // Changing the view does not touch the living actor, whose object code was taken at creation.
  // Recreate is what carries the change over: it keeps the person's address, and callers may go on
  // using p, but pointers to the old actor must be fetched again.
  ResortData_SetParam(View(0, 0), 3, 9);
  EXPECT_EQ(ResortPeople_Recreate(people_, p), p);
  ASSERT_NE(Actor(85), nullptr);
  EXPECT_EQ(ResortPerson_GetActor(p), Actor(85));
  EXPECT_EQ(FldAct_GetObjCode(Actor(85)), 9u) << "a new actor with the new appearance";

  // Takes away the person and its actor only. The view stays filled and the grid still shows it at
  // row 1, slot 5, so a caller that wants the occupant gone from the street has to clear those
  // separately.
  ResortPeople_Delete(people_, p);
  EXPECT_EQ(ResortPeople_GetByIndex(people_, 5), nullptr);
  EXPECT_EQ(Actor(85), nullptr);
  EXPECT_FALSE(ResortData_IsEmpty(View(0, 0))) << "the view is not cleared";
  EXPECT_EQ(ResortSlots_GetData(ResortSys_GetSlots(sys_), 1, 5), View(0, 0));
}

TEST_F(AvenuePeople, VisibilityModes) {
  OccupyRecord(&DideDovuviOccupants_GetPerson(Occupants(), 0)->profile);
  MakeSys();
  Place(View(0, 0), 1, 0);
  MakePeople(64);
  ResortPeople_CreateFromSlots(people_);
  ResortPerson *p = ResortPeople_GetByIndex(people_, 0);
  ASSERT_NE(p, nullptr);
  FieldActor *a = ResortPerson_GetActor(p);

  // Sets the person's own visible flag as well as the actor's state, and switches collision off so
  // that a hidden person does not block the way.
  ResortPerson_SetVisible(p, FALSE);  // hidden by the player
  EXPECT_TRUE(IsActorHidden(a));
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_NO_COLLISION));
  // Shows the actor but leaves the person's visible flag false. That is why the mode 2 pass right
  // after it hides the actor again.
  ResortPerson_ApplyVisibility(p, 0);
  EXPECT_FALSE(IsActorHidden(a)) << "mode 0 shows regardless";
  ResortPeople_ApplyVisibility(people_);
  EXPECT_TRUE(IsActorHidden(a)) << "mode 2 keeps a person the player hid hidden";
  ResortPerson_ApplyVisibility(p, 7);
  EXPECT_TRUE(IsActorHidden(a)) << "other modes do nothing";

  // Brings collision back along with the flag, after which mode 1 can hide the actor while the
  // person still counts as visible.
  ResortPerson_SetVisible(p, TRUE);
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_NO_COLLISION));
  ResortPerson_ApplyVisibility(p, 1);
  EXPECT_TRUE(IsActorHidden(a));
  // The flag is true and the actor hidden here. Mode 2 acts on a false flag alone, so showing the
  // actor again takes mode 0 or ResortPerson_SetVisible.
  ResortPeople_ApplyVisibility(people_);
  EXPECT_TRUE(IsActorHidden(a)) << "mode 2 hides only; a visible person stays as it is";
}

// ---------------------------------------------------------------- clerks

// Openings rows: 0 opens at rank 3, 1 at rank 9 (above the avenue's 5),
// 2 belongs to layout 0, 3 talks with script 10695 and names text row 1.
class AvenueClerks : public AvenuePeople {
 protected:
  // Builds four openings rows of 11 columns. The checks bear out these columns: 0 object code, 1
  // layout, 2 and 3 grid x and z, 4 the rank needed, 6 and 7 the walk area, 8 the choice of script
  // and 9 the text row. Row 3, for example, gets object code 3 + 3 = 6 and x 10 + 3 = 13.
  void SetUp() override {
    AvenuePeople::SetUp();
    // Zero is a meaningful default: rows 2 and 3 keep 0 in column 4, so rank never holds them back
    // and row 2 is refused for its layout alone.
    openings_.assign(4 * 11, 0);
    auto set = [&](u32 r, u32 c, u16 v) { openings_[r * 11 + c] = v; };
    for (u32 r = 0; r < 4; r++) {
      set(r, 0, (u16)(3 + r));
      set(r, 1, 1);
      set(r, 2, (u16)(10 + r));
      set(r, 3, 20);
      set(r, 6, 2);
      set(r, 7, 3);
    }
    set(0, 4, 3);
    set(1, 4, 9);
    set(2, 1, 0);
    set(3, 8, 1);
    set(0, 8, 0);
    set(1, 8, 0);
    set(2, 8, 0);
    set(3, 9, 1);
    // The size is in bytes: 4 rows of 11 values at 2 bytes each make 88. The table points into
    // openings_, so the vector must not grow or be reassigned while the clerks use it.
    table_ = {11, (u32)openings_.size() * 2, openings_.data(), 0};
    // Has to precede ResortNPC_Create, which already makes the actors by this rank: row 0 needs 3
    // and opens at 5, row 1 needs 9 and does not.
    DideDovuviInfo_SetParam(DideDovuvi_GetInfo(block_), 2, 5);
    ResortNPCSetup s{actors_, 16, 1, DideDovuvi_GetInfo(block_), &table_};
    npc_ = ResortNPC_Create(&s, kPeopleHeap);
  }
  std::vector<u16> openings_;
  ResortBinary table_{};
};

TEST_F(AvenueClerks, RowsOpenByRankAndLayoutOnce) {
  EXPECT_EQ(ResortNPC_GetCount(npc_), 2u);
  EXPECT_NE(Actor(148), nullptr);
  EXPECT_EQ(Actor(149), nullptr) << "opens at a higher rank";
  EXPECT_EQ(Actor(150), nullptr) << "another layout's clerk";
  ASSERT_NE(Actor(151), nullptr);
  FieldActor *a = Actor(151);
  // Clerks are looked up by openings row, not by their order among the open ones: row 3 is just
  // the second clerk made.
  EXPECT_EQ(ResortNPC_GetActor(npc_, 3), a);
  EXPECT_EQ(FldAct_GetObjCode(a), 6u);
  EXPECT_EQ(FldAct_GetSCRID(a), 10695u);
  EXPECT_EQ(FldAct_GetSCRID(Actor(148)), 10694u);
  EXPECT_EQ(GetGPosX(a), 13);
  EXPECT_EQ(GetGPosZ(a), 20);
  EXPECT_EQ(GetActorWalkAreaW(a), 2);
  EXPECT_EQ(GetActorWalkAreaH(a), 3);
  EXPECT_EQ(GetActorZoneID(a), kStreetZone);

  ResortNPC_CreateActors(npc_);
  EXPECT_EQ(ResortNPC_GetCount(npc_), 2u) << "no duplicate for a row whose actor exists";
  // Counts clerk actors in the actor system itself, since a duplicate actor could exist without
  // showing in the clerks' own count.
  u32 clerks = 0, index = 0;
  FieldActor *it = nullptr;
  while (NextActor(actors_, &it, &index)) clerks += ResortNPC_IsNPCUID(GetActorUID(it)) ? 1 : 0;
  EXPECT_EQ(clerks, 2u);

  // Texts: row 3 names clerk text row 1 of the kit's table; past the tables reads 0.
  EXPECT_EQ(ResortNPC_GetTextRow(npc_, 3), 1u);
  // Text entries count from 1 within a row. The values checked here fit 800 + 10 * row + entry -
  // 1: row 1, entry 1 gives 810 and row 0, entry 2 gives 801.
  EXPECT_EQ(ResortNPC_GetTextEntry(npc_, 3, 1), 810u);
  EXPECT_EQ(ResortNPC_GetTextEntry(npc_, 0, 2), 801u);
  EXPECT_EQ(ResortNPC_GetTextEntry(npc_, 9, 1), 800u) << "a missing openings row names text row 0";
  EXPECT_EQ(ResortNPC_GetTextEntry(npc_, 3, 25), 0u);

  ResortNPC_SetVisible(npc_, FALSE);
  EXPECT_TRUE(IsActorHidden(a));
  EXPECT_TRUE(IsActorHidden(Actor(148)));
  ResortNPC_SetVisible(npc_, TRUE);
  EXPECT_FALSE(IsActorHidden(a));
}

TEST_F(AvenueClerks, AClerkMidStepWhenAnEventStartsStopsOnALaterFrame) {
  GameSystem gsys{};
  // Merely something to point at, so that the game system holds a non-null event.
  u32 marker = 0;
  standInField_.gameSystem = &gsys;
  FieldActor *walking = Actor(148), *standing = Actor(151);
  // A clerk halfway between two cells may not be frozen there, so this flag makes the update put
  // off the stop for this clerk while the standing one is stopped at once.
  SetActorMovementFlag(walking, FLDACT_MV_WALKING);

  GSYS_SetNowEvent(&gsys, (GameEvent *)&marker);
  ResortNPC_Update(npc_, &standInField_);
  EXPECT_TRUE(IsActorMovementDisabled(standing));
  EXPECT_FALSE(IsActorMovementDisabled(walking));
  // Pending records that some clerk still has to be stopped; later updates use it to try again
  // until the step is over.
  EXPECT_TRUE(npc_->pending);
  ResortNPC_Update(npc_, &standInField_);
  EXPECT_FALSE(IsActorMovementDisabled(walking)) << "still mid-step";

  ClearActorMovementFlag(walking, FLDACT_MV_WALKING);
  ResortNPC_Update(npc_, &standInField_);
  EXPECT_TRUE(IsActorMovementDisabled(walking));
  EXPECT_FALSE(npc_->pending);

  // With the event gone, one update releases both clerks, the one stopped at once and the one
  // stopped late.
  GSYS_SetNowEvent(&gsys, nullptr);
  ResortNPC_Update(npc_, &standInField_);
  EXPECT_FALSE(IsActorMovementDisabled(walking));
  EXPECT_FALSE(IsActorMovementDisabled(standing));
  EXPECT_FALSE(npc_->pending);
}

TEST_F(AvenueClerks, ScenesHideTheirRowsTypesButTheScriptPersonAndTheClerks) {
  // The kit hides types 1 and 2 in mode 0, types 0-2 in mode 1.
  OccupyRecord(&DideDovuviOccupants_GetPerson(Occupants(), 0)->profile);
  OccupyRecord((DideDovuviProfile *)DideDovuviPersonList_Get(DideDovuvi_GetPersonList(block_), 0));
  OccupyRecord((DideDovuviProfile *)DideDovuviPersonList_Get(DideDovuvi_GetPersonList(block_), 1));
  // The clerks already exist at this point and must survive the making of the people. Their ids
  // start at 148, beyond the highest person id of a 64-slot set, 80 + 63 = 143.
  MakeSys();
  Place(View(0, 0), 1, 0);
  Place(View(2, 0), 1, 1);
  Place(View(2, 1), 1, 2);
  MakePeople(64);
  ResortPeople_CreateFromSlots(people_);
  ResortPerson *occupant = ResortPeople_GetByIndex(people_, 0), *listed = ResortPeople_GetByIndex(people_, 1),
               *talking = ResortPeople_GetByIndex(people_, 2);
  ASSERT_TRUE(occupant && listed && talking);
  auto hidden = [](ResortPerson *p) { return IsActorHidden(ResortPerson_GetActor(p)) != FALSE; };

  // The occupant stays because type 0 is not hidden in mode 0. Listed and talking both come from
  // the person list, so it is being passed as the script person that spares talking.
  ResortSys_HideOverlappingActors(people_, npc_, &standInField_, talking, 0);
  EXPECT_FALSE(hidden(occupant));
  EXPECT_TRUE(hidden(listed));
  EXPECT_FALSE(hidden(talking)) << "the script person stays";
  EXPECT_TRUE(IsActorHidden(Actor(148)));
  EXPECT_TRUE(IsActorHidden(Actor(151)));

  // Nothing is shown again between the two calls, so listed is still hidden from mode 0 and would
  // prove nothing; the occupant is the one whose state changes.
  ResortSys_HideOverlappingActors(people_, npc_, &standInField_, talking, 1);
  EXPECT_TRUE(hidden(occupant));
  EXPECT_FALSE(hidden(talking));

  // Mode 2 spares what lies behind the camera (eye z 300, so below 172):
  // the listed person at grid z 2 is, the others at grid z 40 are not.
  for (ResortPerson *p : {occupant, listed, talking}) ResortPerson_ApplyVisibility(p, 0);
  // Undoes what modes 0 and 1 hid, so that the hidden states checked after mode 2 are its own
  // work.
  ResortNPC_SetVisible(npc_, TRUE);
  for (FieldActor *a : {ResortPerson_GetActor(occupant), Actor(148), Actor(151)}) SetActorGPos(a, 0, 0, 40, 0);
  SetActorGPos(ResortPerson_GetActor(listed), 0, 0, 2, 0);
  FieldCamera camera{};
  // Camera coordinates are fixed point with 12 fractional bits, hence the shift.
  camera.eye.z = 300 << 12;
  standInField_.camera = &camera;
  standInField_.actorSys = actors_;
  EXPECT_TRUE(ResortActor_IsBehindCamera(ResortPerson_GetActor(listed), &camera));
  EXPECT_FALSE(ResortActor_IsBehindCamera(Actor(148), &camera));
  // No script person is passed, so the listed person can owe its visibility only to its place
  // behind the camera.
  ResortSys_HideOverlappingActors(people_, npc_, &standInField_, nullptr, 2);
  EXPECT_TRUE(hidden(occupant));
  EXPECT_FALSE(hidden(listed)) << "behind the camera";
  EXPECT_TRUE(IsActorHidden(Actor(148)));
  EXPECT_FALSE(IsActorHidden(Actor(151))) << "mode 2 walks rows 0 to the clerk count - 1 only";
}

}  // namespace resort_people_test
