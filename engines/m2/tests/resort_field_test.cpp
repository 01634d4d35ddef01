// The avenue's street (kit zone 491) and inner layout (492) through the real
// field: the seeding of made-up visitors, the watch that puts them on the
// street, the walkers in their lanes, the speech bubbles and the scene
// animations, on real actors.
#include <set>
#include <string>

#include "gym_zone_fixture.h"

#include "m2/dide_dovuvi.h"
#include "m2/field_actor.h"
#include "m2/field_exp_obj.h"
#include "m2/field_g3d.h"
#include "m2/field_player.h"
#include "m2/resort.h"
#include "m2/resort_bubbles.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"
#include "m2/resort_walkers.h"
#include "m2/script_msg.h"
#include "m2/wordset.h"

namespace resort_field_test {

using namespace QZ_NS;

constexpr u32 kStreet = 491, kInner = 492;

class AvenueStreet : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    // The avenue's tables and texts, the windows and the font.
    for (const char *a : {"a/2/4/4", "a/0/0/3", "a/0/2/3", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  // The avenue open (the story's scripts lift the hold), or held.
  Field *Enter(u32 zone, bool hold = false, s32 x = 15, s32 z = 12) {
    DideDovuviInfo_SetParam(Info(), 7, hold ? 1 : 0);
    return EnterZone(zone, x, z);
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  DideDovuviSave *Block() { return SaveControl_GetDideDovuvi(GameData_GetSaveControl(Gd())); }
  DideDovuviInfo *Info() { return DideDovuvi_GetInfo(Block()); }
  ResortFieldWork *Street(Field *f) { return (ResortFieldWork *)Field_GetGimmickWorkBlock(f, 1); }
  ResortWalkers *Walkers(Field *f) { return ResortFieldPeople_GetWalkers(Street(f)->people); }
  u32 UsedEntries() { return DideDovuviEntryList_CountUsed(DideDovuvi_GetEntryList(Block())); }
  // The people of the street's slots that have a walker.
  u32 Walking(Field *f, std::set<u32> *lanes = nullptr) {
    u32 n = 0;
    ResortWalkers *w = Walkers(f);
    for (u32 l = 0; l < RESORT_WALKER_LANES; l++) {
      u32 inLane = 0;
      for (ResortWalker *m : w->groups[l].members)
        if (m && !ResortWalker_IsIdle(m)) inLane++;
      EXPECT_LE(inLane, 1u) << "lane " << l << " walks one at a time";
      if (inLane && lanes) lanes->insert(l);
      n += inLane;
    }
    return n;
  }
  u32 Assigned(Field *f) {
    u32 n = 0;
    for (ResortWalker &w : Walkers(f)->walkers) n += ResortWalker_IsAssigned(&w) ? 1 : 0;
    return n;
  }
};

TEST_F(AvenueStreet, EnteringSeedsVisitorsWhoJoinTheirLanesAndWalkOneALane) {
  Field *field = Enter(kStreet);
  ASSERT_NE(Street(field), nullptr);
  EXPECT_EQ(ResortSys_Get(field), Street(field)->sys);
  // No stars, no badges, medal rank 0: 1 + 0 + 1 made-up visitors.
  EXPECT_EQ(UsedEntries(), 2u);
  EXPECT_EQ(DideDovuvi_GetParam(Info(), 6, nullptr), 1u) << "seeding done";
  // The watch's first check (second frame) has put them on the street.
  Frames(2);
  EXPECT_EQ(Assigned(field), 2u);
  // Both walk, each alone in its lane; the map is loaded near the player
  // (z 12), so the lane walking down from z 9 is seen to move on.
  std::set<u32> lanes;
  u32 most = 0;
  s32 furthest = 0;
  for (int f = 0; f < 600; f++) {
    Frames(1);
    const u32 now = Walking(field, &lanes);
    most = now > most ? now : most;
    for (ResortWalker &w : Walkers(field)->walkers) {
      if (!ResortWalker_IsAssigned(&w)) continue;
      FieldActor *a = ResortPerson_GetActor(w.person);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(IsActorHidden(a) != 0, ResortWalker_IsIdle(&w) != 0);
      if (ResortWalker_IsIdle(&w)) {
        EXPECT_TRUE(ResortWalker_IsAtOrigin(&w));
      } else {
        EXPECT_GE(GetGPosZ(a), 7);
        EXPECT_LE(GetGPosZ(a), 79);
        EXPECT_EQ(GetGPosX(a), Walkers(field)->groups[w.direction == 0 ? 4 : 5].x);
        if (w.direction == 1 && GetGPosZ(a) - 9 > furthest) furthest = GetGPosZ(a) - 9;
      }
    }
  }
  EXPECT_GE(most, 1u) << "somebody walked";
  EXPECT_FALSE(lanes.empty());
  EXPECT_GE(furthest, 5) << "the down lane's walker got on";
  Leave(field);
}

// A seeded visitor's walker, for the cases that drive one by hand.
class AvenueWalker : public AvenueStreet {
 protected:
  ResortWalker *First(Field *field) {
    Frames(2);
    for (ResortWalker &w : Walkers(field)->walkers)
      if (ResortWalker_IsAssigned(&w)) return &w;
    return nullptr;
  }
};

TEST_F(AvenueWalker, AWalkStartsAtItsEndOrGoesOnFromWhereItStands) {
  Field *field = Enter(kStreet);
  ResortWalker *w = First(field);
  ASSERT_NE(w, nullptr);
  FieldActor *a = ResortPerson_GetActor(w->person);
  struct Case {
    s32 x, z;
    u32 dir, startZ;
    s32 expectZ, steps;
  } cases[] = {
      {0, 0, 0, 0, 77, 69},   {0, 0, 1, 0, 9, 69},     // new walkers enter at their end
      {0, 0, 0, 40, 40, 32},  {0, 0, 1, 40, 40, 38},   // or at the given start
      {0, 0, 0, 5, 5, 1},                               // never fewer than one step
      {12, 5, 0, 0, 77, 69},  {12, 40, 0, 0, 40, 32},  // a kept position past the end starts over
      {12, 80, 1, 0, 9, 69},  {12, 40, 1, 0, 40, 38},
  };
  for (const Case &c : cases) {
    ResortField_SetActorPos(a, c.x, c.z);
    ResortWalker_StartAt(w, 12, c.dir, 14, c.startZ);
    EXPECT_EQ(GetGPosZ(a), c.expectZ) << c.x << "," << c.z << " dir " << c.dir;
    EXPECT_EQ(GetGPosX(a), 14);
    EXPECT_EQ(w->steps, c.steps) << c.x << "," << c.z << " dir " << c.dir;
    EXPECT_FALSE(IsActorHidden(a));
  }
  Leave(field);
}

TEST_F(AvenueWalker, LookAroundsFollowTheWeightAndAWeightOfNoneOnlyWalks) {
  Field *field = Enter(kStreet);
  ResortWalker *w = First(field);
  ASSERT_NE(w, nullptr);
  FieldActor *a = ResortPerson_GetActor(w->person);
  // A local visitor (entry kind 4) weighs 0: n = 0, so no look-around on the way.
  ASSERT_EQ(ResortPerson_GetParam(w->person, 31), 4u);
  ResortField_SetActorPos(a, 0, 0);
  ResortWalker_StartAt(w, 12, 0, 14, 0);
  EXPECT_EQ(w->lookCount, 0);
  for (s32 s = 1; s <= 69; s++) EXPECT_NE(w->nextLookStep, s);
  // A visiting entry (kind 2 or 3) weighs 7: 7 look-arounds, 7-11 steps apart.
  ResortPerson_SetParam(w->person, 31, 2);
  for (int round = 0; round < 20; round++) {
    ResortField_SetActorPos(a, 0, 0);
    ResortWalker_StartAt(w, 12, 1, 14, 0);
    EXPECT_EQ(w->lookCount, 7);
    EXPECT_GE(w->lookGap, 7);
    EXPECT_LE(w->lookGap, 11);
    EXPECT_EQ(w->nextLookStep, 69 - w->lookGap);
  }
  // The weightless walk still reaches the end of the street (a short walk
  // up from z 20, where the map is loaded).
  ResortPerson_SetParam(w->person, 31, 4);
  ResortField_SetActorPos(a, 0, 0);
  ResortWalker_StartAt(w, 12, 0, 14, 20);
  EXPECT_EQ(w->steps, 12);
  for (int f = 0; f < 600 && !ResortWalker_IsIdle(w); f++) Frames(1);
  EXPECT_TRUE(ResortWalker_IsIdle(w));
  EXPECT_TRUE(ResortWalker_IsAtOrigin(w));
  EXPECT_TRUE(IsActorHidden(a));
  Leave(field);
}

TEST_F(AvenueWalker, AStopAppliesOnlyNearThePlayerAndNotTwiceRunning) {
  Field *field = Enter(kStreet, false, 15, 40);
  ResortWalker *w = First(field);
  ASSERT_NE(w, nullptr);
  FieldActor *a = ResortPerson_GetActor(w->person);
  FieldPlayer *player = Field_GetPlayer(field);
  ASSERT_EQ(GetGPosZ(FieldPlayer_GetActor(player)), 40);
  struct Case {
    s32 z;
    bool stops;
  } cases[] = {{20, false}, {21, true}, {40, true}, {46, true}, {47, false}};
  for (const Case &c : cases) {
    w->stopCount = 1;
    w->stopZ[0] = (u16)c.z;
    w->lastStop = 1;  // none used yet
    ResortField_SetActorPos(a, 14, c.z);
    EXPECT_EQ(ResortWalker_CheckStop(w, player) != 0, c.stops) << c.z;
    if (c.stops) {
      EXPECT_EQ(w->lastStop, 0);
      EXPECT_FALSE(ResortWalker_CheckStop(w, player)) << "the stop just used is passed by";
    }
  }
  Leave(field);
}

TEST_F(AvenueWalker, ALaneStartsNobodyWhileThePlayerStandsOnItsEntryAndAVisitingEntryAtOnce) {
  Field *field = Enter(kStreet);
  ResortWalker *w = First(field);
  ASSERT_NE(w, nullptr);
  ResortWalkerGroup *lane = nullptr;
  for (ResortWalkerGroup &g : Walkers(field)->groups)
    for (ResortWalker *m : g.members)
      if (m == w) lane = &g;
  ASSERT_NE(lane, nullptr);
  for (ResortWalker *m : lane->members) {
    if (m) {
      ASSERT_TRUE(ResortWalker_IsIdle(m));
    }
  }
  ResortPerson_SetParam(w->person, 31, 3);  // a visiting entry
  lane->countdown = 200;
  // The player on the lane's entry tile: nobody starts.
  FieldPlayer *player = Field_GetPlayer(field);
  FieldActor *pa = FieldPlayer_GetActor(player);
  const s32 px = GetGPosX(pa), pz = GetGPosZ(pa);
  SetActorGPosX(pa, lane->x);
  SetActorGPosZ(pa, lane->direction == 0 ? 78 : 10);
  ResortWalkerGroup_Update(lane, player);
  EXPECT_TRUE(ResortWalker_IsIdle(w));
  EXPECT_EQ(lane->countdown, 200);
  SetActorGPosX(pa, px);
  SetActorGPosZ(pa, pz);
  ResortWalkerGroup_Update(lane, player);
  EXPECT_FALSE(ResortWalker_IsIdle(w)) << "the visiting entry goes whatever the countdown";
  EXPECT_GE(lane->countdown, 1);
  EXPECT_LE(lane->countdown, 239);
  Leave(field);
}

// ---------------------------------------------------------------- bubbles and scene

TEST_F(AvenueStreet, BubbleSlotsOverlapByTheModesTableAndWidth) {
  // The kit's slots: x 1 + 10 (event mode 12) per column, y 2 + 4 per row.
  struct Case {
    u32 p, q;
    bool event, overlap;
  } cases[] = {{0, 1, false, true},  {0, 2, false, false}, {0, 4, false, true}, {0, 8, false, false},
               {0, 1, true, true},   {1, 2, true, true},   {0, 2, true, false}, {5, 5, false, true}};
  for (const Case &c : cases)
    EXPECT_EQ(ResortBubble_Overlaps(c.p, c.q, c.event) != 0, c.overlap) << c.p << " " << c.q << " " << c.event;
}

TEST_F(AvenueStreet, BubblesBurstWithoutOverlapAndCloseAfterSixtyFrames) {
  Field *field = Enter(kStreet);
  ResortBubbles *b = Street(field)->bubbles;
  ASSERT_NE(b, nullptr);
  Frames(2);
  ASSERT_GT(b->interval, 0) << "people counted";
  u32 shown = 0;
  s16 ages[RESORT_BUBBLE_SLOTS] = {};
  for (int f = 0; f < 2000 && shown < 6; f++) {
    Frames(1);
    u32 visible[RESORT_BUBBLE_SLOTS], n = 0;
    for (ResortBubble &bubble : b->bubbles) {
      if (bubble.visible) {
        visible[n++] = bubble.slot;
        EXPECT_LT(bubble.age, 60);
        if (bubble.age == 1) shown++;  // its first update runs in the frame it is shown
      } else if (ages[bubble.slot]) {
        EXPECT_EQ(ages[bubble.slot], 59) << "closed on its 60th update";
      }
      ages[bubble.slot] = bubble.visible ? bubble.age : 0;
    }
    if (b->state != 0) {
      for (u32 i = 0; i < n; i++)
        for (u32 j = i + 1; j < n; j++) EXPECT_FALSE(ResortBubble_Overlaps(visible[i], visible[j], FALSE));
    }
  }
  EXPECT_GE(shown, 2u);
  Leave(field);
}

TEST_F(AvenueStreet, EventModeBubblesWaitForTheirActivationAndStopAfterABurst) {
  Field *field = Enter(kStreet);
  ResortBubbles *b = Street(field)->bubbles;
  ResortField_EnterEventMode(field);
  auto anyVisible = [&] {
    for (ResortBubble &bubble : b->bubbles)
      if (bubble.visible) return true;
    return false;
  };
  for (int f = 0; f < 600; f++) {
    Frames(1);
    ASSERT_FALSE(anyVisible()) << "not active yet";
  }
  ResortField_SetBubblesActive(field, TRUE);
  bool seen = false;
  for (int f = 0; f < 200 && (b->active || !seen); f++) {
    Frames(1);
    seen = seen || anyVisible();
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(b->active, 0u) << "a burst ends the activation";
  EXPECT_GE(b->style, 4u) << "event mode's own texts";
  // Outside an activation nothing ages: what the burst left stays, and no
  // new bubble comes; a deactivation hides it.
  auto visibleCount = [&] {
    u32 n = 0;
    for (ResortBubble &bubble : b->bubbles) n += bubble.visible ? 1 : 0;
    return n;
  };
  const u32 left = visibleCount();
  EXPECT_LE(left, 1u) << "at most the burst's last bubble";
  for (int f = 0; f < 400; f++) {
    Frames(1);
    ASSERT_EQ(visibleCount(), left) << "no second burst without a new activation";
  }
  ResortField_SetBubblesActive(field, FALSE);
  EXPECT_EQ(visibleCount(), 0u);
  Leave(field);
}

TEST_F(AvenueStreet, ASceneAnimationRunsUntilItIsEnded) {
  Field *field = Enter(kStreet);
  for (u32 i = 0; i < 2; i++) {
    EXPECT_TRUE(ResortField_IsSceneAnimDone(field, i)) << "before any start";
    ResortField_StartSceneAnim(field, i);
    EXPECT_FALSE(FieldExpObj_IsActorHidden(Set(field), 0, 0)) << "actor 0 shown first";
    EXPECT_TRUE(FieldExpObj_IsActorHidden(Set(field), 0, 1));
    for (int f = 0; f < 200; f++) {
      Frames(1);
      ASSERT_FALSE(ResortField_IsSceneAnimDone(field, i)) << f;
    }
    EXPECT_TRUE(FieldExpObj_IsActorHidden(Set(field), 0, 0)) << "the one-shot part has turned into the loop";
    EXPECT_FALSE(FieldExpObj_IsActorHidden(Set(field), 0, 1));
    ResortField_EndSceneAnim(field, i);
    EXPECT_TRUE(ResortField_IsSceneAnimDone(field, i));
    EXPECT_TRUE(FieldExpObj_IsActorHidden(Set(field), 0, 0));
    EXPECT_TRUE(FieldExpObj_IsActorHidden(Set(field), 0, 1));
  }
  Leave(field);
}

// ---------------------------------------------------------------- the watch and the hold

TEST_F(AvenueStreet, AHeldAvenueKeepsArrivalsPendingUntilTheHoldIsLifted) {
  DideDovuviPersonList *list = DideDovuvi_GetPersonList(Block());
  DideDovuviPerson *p = DideDovuviPersonList_Get(list, 0);
  p->profile.name[0] = 'Q';
  p->profile.name[1] = 0xFFFF;
  p->profile.version = DIDE_VERSION_M2_A;
  DideDovuviPerson_SetParam(p, 28, 2);  // arrived in an empty place
  Field *field = Enter(kStreet, true);
  ResortPeople *people = ResortField_GetPeople(field);
  EXPECT_EQ(UsedEntries(), 0u) << "no seeding while held";
  EXPECT_EQ(Street(field)->bubbles->enabled, 0u);
  Frames(4);
  EXPECT_EQ(ResortPeople_FindByDideDovuviPerson(people, p), nullptr);
  EXPECT_EQ(joinAveTextHandler(p, 28, nullptr), 2u) << "still pending";
  ResortField_RefreshPeople(field);
  EXPECT_EQ(Street(field)->bubbles->enabled, 1u);
  Frames(2);
  ResortPerson *person = ResortPeople_FindByDideDovuviPerson(people, p);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(joinAveTextHandler(p, 28, nullptr), 0u);
  EXPECT_NE(ResortWalkers_Find(Walkers(field), person), nullptr) << "joins its lane";
  // It is replaced by another (code 1): the old person goes, the new one comes.
  FieldActor *old = ResortPerson_GetActor(person);
  (void)old;
  p->profile.name[0] = 'R';
  DideDovuviPerson_SetParam(p, 28, 1);
  ResortFieldPeople_WatchCallback(Street(field)->people, p, 2, 1);
  ResortPerson *again = ResortPeople_FindByDideDovuviPerson(people, p);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(ResortWalkers_Find(Walkers(field), again), nullptr);
  Leave(field);
}

TEST_F(AvenueStreet, EventModeMovesThePeopleOfTheEventKindToTheirShops) {
  DideDovuviOccupants *occ = getAddressOfBeginningOfOccupants(Block());
  for (u32 i = 0; i < 2; i++) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(occ, i);
    p->profile.name[0] = (u16)('A' + i);
    p->profile.name[1] = 0xFFFF;
    p->profile.version = DIDE_VERSION_M2_A;
    DideDovuviPerson_SetParam(p, 0, 10 + i);  // on slot 10 + i of the street's row
    DideDovuviPerson_SetParam(p, 1, 1);
  }
  Field *field = Enter(kStreet);
  ResortPeople *people = ResortField_GetPeople(field);
  ResortDatas *datas = ResortSys_GetDatas(Street(field)->sys);
  FieldActor *actors[2] = {};
  for (u32 i = 0; i < 2; i++) {
    ResortPerson *p = ResortPeople_FindByData(people, ResortDatas_Get(datas, 0, i));
    ASSERT_NE(p, nullptr) << "occupant " << i << " stands at its shop";
    actors[i] = ResortPerson_GetActor(p);
  }
  SetActorGPos(actors[0], 12, 0, 30, 0);
  SetActorGPos(actors[1], 18, 0, 34, 0);
  ResortField_EnterEventMode(field);
  EXPECT_EQ(GetGPosX(actors[0]), 11);
  EXPECT_EQ(GetGPosZ(actors[0]), 30);
  EXPECT_EQ(GetActorFaceDir(actors[0]), 3u);
  EXPECT_EQ(GetGPosX(actors[1]), 19);
  EXPECT_EQ(GetGPosZ(actors[1]), 34);
  EXPECT_EQ(GetActorFaceDir(actors[1]), 2u);
  EXPECT_EQ(Street(field)->bubbles->eventMode, 1u);
  Leave(field);
}

TEST_F(AvenueStreet, TheInnerLayoutHoldsItsOwnSystemAndNoWalkers) {
  Field *field = Enter(kInner);
  auto *inner = (ResortField0Work *)Field_GetGimmickWorkBlock(field, 0);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(ResortSys_Get(field), inner->sys);
  EXPECT_EQ(ResortSys_GetList2(inner->sys), nullptr);
  EXPECT_EQ(ResortField0_GetPeople(field), inner->people);
  EXPECT_EQ(ResortField_GetPeople(field), nullptr);
  EXPECT_EQ(ResortPeople_GetCount(inner->people), 16u);
  EXPECT_EQ(UsedEntries(), 0u) << "the inner layout adds no visitors";
  EXPECT_TRUE(ResortField_IsSceneAnimDone(field, 0));
  Frames(3);
  Leave(field);
}

// ---------------------------------------------------------------- the records page

TEST_F(AvenueStreet, TheRecordsPageRanksHoldersOfTheRecordAndThePlayerGreatestFirst) {
  Field *field = Enter(kStreet);
  DideDovuviOccupants *occ = getAddressOfBeginningOfOccupants(Block());
  const u32 values[3] = {12, 5, 12};
  for (u32 i = 0; i < 3; i++) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(occ, i);
    p->profile.name[0] = (u16)('A' + i);
    p->profile.name[1] = 0xFFFF;
    p->profile.version = DIDE_VERSION_M2_A;
    p->bits |= 1u << 1;  // holds the first four records
    DideDovuviPerson_SetParam(p, 56, values[i]);
  }
  ResortWork_Set(GameData_GetResortWork(Gd()), 0, 7);
  ResortWork_Set(GameData_GetResortWork(Gd()), 4, 0);
  ASSERT_EQ(joinAveTextHandler(DideDovuviOccupants_GetPerson(occ, 1), 56, nullptr), 5u);
  MsgBGPrinter *printer = Field_GetMsgBGSys(field);
  FieldG2D_Prepare3DSurface(field);  // the 2D surface a fade-in makes
  // The kit field's frame layer holds 30 x 16 tiles, not the page's 30 x
  // 22: the page prints into a window of the same kind that fits.
  MsgWin *window = FieldMsgBG_CreateMoneyWin(printer, nullptr, 1, 1, 30, 16);
  ASSERT_NE(window, nullptr);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Field_GetHeapID(field));
  auto lastWord = [&] {
    std::string out;
    const QJL_StrBuf *t = words->slots[0].text;
    for (u32 i = 0; t && i < t->length; i++) out += (char)t->chars[i];
    return out;
  };
  // 12, 12, 7 (the player), 5: the last row printed is the 5.
  ResortRecords_PrintPage(window, occ, printer, words, Gd(), 0, Field_GetHeapID(field));
  EXPECT_EQ(lastWord(), "        5");
  // Nobody holds record 4: only the player, with 0.
  ResortRecords_PrintPage(window, occ, printer, words, Gd(), 4, Field_GetHeapID(field));
  EXPECT_EQ(lastWord(), "        0");
  QJL_WordSetSystemFree(words);
  MsgBGPrinter_DeleteMsgWin(window);
  Leave(field);
}

}  // namespace resort_field_test
