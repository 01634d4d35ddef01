// The dressing room's carousel: which sorted prop each ring node shows as
// the ring turns, its size and depth by its angle, the new markers' blink,
// the automatic turn landing on a slot, coasting, the tilt settling, the
// touch screen's zones, stage places clear of the ring, and props moving
// to their targets.
#include <algorithm>
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "gx/gx_vram.h"
#include "m2/billboard_actor.h"
#include "m2/dup_fitting.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/musical_draw.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace dup_fitting_rule_test {
namespace {

constexpr HeapID kRingHeap = 7;

// The fixture builds the drawing side by hand and leaves the rest of the work zeroed, so each test
// sets just the fields its rule reads. The four lists own the nodes put in them, and TearDown
// frees whatever a test leaves there.
class DupFittingRing : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/0/4/4");
    PortGame_PinLC();
    BillboardActorSceneSetup setup = *BillboardActor_DefaultConfig();
    setup.materialMax = 4;
    setup.actorMax = 64;
    scene_ = BillboardActorScene_Create(&setup, kRingHeap);
    // One material serves every prop and marker. The scene has room for four, so a test that must
    // tell two materials apart can add its own.
    material_ = BillboardActorScene_AddMaterialExistTex(scene_, 0x00100200, 0x00020040, 0, 0x22, 32, 32);
    std::memset(&work_, 0, sizeof work_);
    work_.heapId = kRingHeap;
    work_.scene = scene_;
    work_.itemDraw = MusItemDraw_InitSystem(scene_, 40, kRingHeap);
    work_.ringList = DupFittingItemList_Create(kRingHeap, DUP_FITTING_RING_LIST);
    work_.stageList = DupFittingItemList_Create(kRingHeap, DUP_FITTING_STAGE_LIST);
    work_.wornList = DupFittingItemList_Create(kRingHeap, DUP_FITTING_WORN_LIST);
    work_.returnList = DupFittingItemList_Create(kRingHeap, DUP_FITTING_RETURN_LIST);
    // The sounds are gathered in a global, so an earlier test's would otherwise count towards this
    // one's.
    m2test::gSounds.clear();
  }
  // The order matters: deleting a node needs the item drawing, and the item drawing was made on
  // the scene, so nodes go first, then the drawing system, then the scene. The new markers are not
  // deleted one by one here.
  void TearDown() override {
    for (DupFittingItemList *l : {work_.ringList, work_.stageList, work_.wornList, work_.returnList}) {
      while (DupFittingItemNode *n = DupFittingItemList_GetHead(l)) {
        // The node is unlinked before it is deleted, because the loop reads the list's head again
        // for the next one.
        DupFittingItemList_Remove(l, n);
        DupFittingItemNode_Delete(n, work_.itemDraw);
      }
      DupFittingItemList_Free(l);
    }
    MusItemDraw_TermSystem(work_.itemDraw);
    BillboardActorScene_Delete(scene_);
    M2Test::TearDown();
  }
  // An inventory of props 0 to n - 1 in id order, the ring's fourteen nodes
  // and their new markers.
  void Ring(u32 n) {
    work_.count = (u16)n;
    for (u32 i = 0; i < DUP_FITTING_ENTRIES; i++) {
      // An entry's index equals its prop id for the first n entries, so the tests can write
      // entries[3] for prop 3. The rest are marked as holding no prop, since a zeroed entry would
      // read as prop 0.
      work_.entries[i].prop = (u16)(i < n ? i : DUP_FITTING_NO_PROP);
      work_.entries[i].normalMaterial = material_;
    }
    // Sorting comes before any new flag is set, so the view is plain id order. A flag that a test
    // sets afterwards leaves the order as it is until the next sort.
    DupFitting_SortEntries(&work_, DUP_FITTING_GROUP_ALL, 0);
    const VEC_Vec at = {0, 0, 0};
    for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++) {
      DupFittingItemList_AddTail(work_.ringList,
                                 DupFittingItemNode_Create(kRingHeap, work_.itemDraw, &work_.entries[i], &at));
      work_.newMarkers[i] = BillboardActorScene_AddNewActor(scene_, material_, 4096, 4096, &at, 31, 0, 0);
    }
  }
  // Walks the links from the head, so i must be below the ring list's count; there is no check for
  // the end.
  DupFittingItemNode *Node(u32 i) {
    DupFittingItemNode *n = DupFittingItemList_GetHead(work_.ringList);
    while (i--) n = n->next;
    return n;
  }
  // Reads the entry the carousel has chosen for the node, not the one it is drawn with; the two
  // differ until DupFittingItemNode_ChangeEntry is called. 0xFFFF stands for no entry.
  u16 Shows(u32 i) { return Node(i)->nextEntry ? Node(i)->nextEntry->prop : 0xFFFF; }
  // Runs one carousel step at the present rotation. delta is the turn of this step: it moves
  // ringOffset, and with it the choice of props, so a test can scroll the props without working
  // out a new rotation.
  void Place(s32 delta = 0) {
    DupFitting_UpdateCarousel(&work_, work_.ringRotation, delta, DUP_FITTING_RING_RADIUS_X, DUP_FITTING_RING_RADIUS_Y);
  }
  BillboardActorScene *scene_ = nullptr;
  u16 material_ = 0;
  DupFitting work_;
};

TEST_F(DupFittingRing, NodesShowTheSortedPropsAroundTheRingFromItsOffset) {
  Ring(20);
  Place();
  // The front node (angle 0) shows the prop half a turn on from the offset.
  for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++) EXPECT_EQ(Shows(i), (i + 7) % 14) << "node " << i;
  EXPECT_EQ(Node(0)->x, 128);
  EXPECT_EQ(Node(0)->y, 128) << "the front is the ellipse's lowest point";
  // Six slots on, and back past the start: the offset wraps over the 20 props.
  Place(6 * DUP_FITTING_SLOT);
  EXPECT_EQ(Shows(0), 13);
  EXPECT_EQ(Shows(7), 6);
  // From slot 6, ten back is -4, which wraps over the 20 props to 16. The front then shows (16 +
  // 7) % 20 = 3, and node 13 shows (16 + 6) % 20 = 2.
  Place(-10 * DUP_FITTING_SLOT);
  EXPECT_EQ(work_.ringOffset, 16 * (s32)DUP_FITTING_SLOT);
  EXPECT_EQ(Shows(0), 3);
  EXPECT_EQ(Shows(13), 2);
  // An index past the end wraps by the number of props, not by the fourteen nodes: 21 % 20 = 1.
  EXPECT_EQ(DupFitting_GetRingIndex(&work_, 21 * DUP_FITTING_SLOT), 1u);
}

TEST_F(DupFittingRing, SizeAndDepthFollowTheAngleFromTheFront) {
  Ring(14);
  Place();
  VEC_Vec p;
  MusItemDraw_GetPosition(Node(0)->draw, &p);
  EXPECT_EQ(Node(0)->scale, 4096);
  EXPECT_EQ(p.z, 0x1C000);
  // Node 4 stands 18724 from the front: on the first ramp.
  EXPECT_EQ(Node(4)->scale, (0x6E00 - 18724) * 2048 / 0x2E00 + 0x800);
  // Node 10 mirrors node 4, a step nearer the front.
  EXPECT_EQ(Node(10)->scale, (0x6E00 - 18725) * 2048 / 0x2E00 + 0x800);
  MusItemDraw_GetPosition(Node(10)->draw, &p);
  // Depth falls by one unit for each unit of angle from the front: 114688 - 18725 = 95963.
  EXPECT_EQ(p.z, 0x1C000 - (65536 - 10 * 65536 / 14));
  // The back node vanishes.
  EXPECT_EQ(Node(7)->scale, 0);
}

TEST_F(DupFittingRing, TheTouchedNodeDropsTheTouchWhenItsPropChanges) {
  Ring(20);
  Place();
  // The nodes were created with entries 0 to 13 but the carousel picks others for them. Bringing
  // the two into line first means that the later drop can come from the turn alone.
  for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++) DupFittingItemNode_ChangeEntry(Node(i), work_.itemDraw, Node(i)->nextEntry);
  work_.heldNode = Node(2);
  work_.touchMode = DUP_FITTING_TOUCH_RING;
  // A turn of 100 is far less than a slot of 4681, so the rounded slot of each node stays the same
  // and the touch is kept.
  Place(100);  // still the same slots
  EXPECT_EQ(work_.heldNode, Node(2));
  Place(DUP_FITTING_SLOT);
  EXPECT_EQ(work_.heldNode, nullptr);
  EXPECT_EQ(work_.touchMode, (u32)DUP_FITTING_TOUCH_NONE);
}

TEST_F(DupFittingRing, NewMarkersBlinkAndAFastTurnSoundsOnceInItsCooldown) {
  Ring(14);
  // The flag is set after Ring has sorted, so prop 8 stays in slot 8. Set earlier, it would have
  // put the prop first in the view.
  work_.entries[8].isNew = 1;  // shown by the front node once turned
  work_.blinkCounter = 44;
  // Half a turn plus 3000 is 35768, or 7.64 slots, which rounds to slot 8. Cutting the fraction
  // off would have left prop 7 at the front.
  Place(3000);
  EXPECT_EQ(Shows(0), 8);
  EXPECT_TRUE(BillboardActorScene_IsActorVisible(scene_, work_.newMarkers[0]));
  // Marker 1 is hidden because its prop is not new, although the blink is in its visible half.
  EXPECT_FALSE(BillboardActorScene_IsActorVisible(scene_, work_.newMarkers[1]));
  ASSERT_EQ(m2test::gSounds, std::vector<u16>({DUP_FITTING_SE_SPIN}));
  EXPECT_EQ(work_.spinSoundCooldown, 30);
  // Between 44 and 45 the blink changes from shown to hidden. The turn back is as fast as the
  // first one, so it is the running cooldown that keeps it silent.
  work_.blinkCounter = 45;
  Place(-3000);
  EXPECT_FALSE(BillboardActorScene_IsActorVisible(scene_, work_.newMarkers[0]));
  EXPECT_EQ(m2test::gSounds.size(), 1u) << "no sound in the cooldown";
}

TEST_F(DupFittingRing, TheAutomaticTurnLandsOnASlotAfterOneTurn) {
  Ring(20);
  // The starts are a slot's beginning, a place inside a slot and a slot's last unit. The fields
  // are cleared for each start because the offset and the lowest tilt are measured from zero.
  for (u16 start : {0, 1000, 4680}) {
    work_.ringRotation = start;
    work_.ringOffset = 0;
    work_.tilt = 0;
    work_.tiltSpeed = 0;
    DupFitting_StartAutoTurn(&work_);
    const s32 target = work_.turnTarget;
    // The target is one full turn plus the part of a slot already passed. From 1000 it is 66536,
    // and since turning lowers the rotation, 1000 - 66536 wraps to 0 in 16 bits, which is a slot's
    // start.
    EXPECT_EQ(target, start % 4681 + 65536);
    s16 lowest = 0;
    u32 frames = 0;
    // The limit of 200 frames turns a turn that never ends into a failed check instead of a hang.
    while (work_.autoTurn && frames < 200) {
      DupFitting_UpdateAutoTurn(&work_);
      lowest = std::min(lowest, work_.tilt);
      frames++;
    }
    EXPECT_FALSE(work_.autoTurn);
    EXPECT_EQ(work_.turned, target);
    EXPECT_EQ(work_.ringRotation % DUP_FITTING_SLOT, 0) << "from " << start;
    // The offset grows by the whole turn and wraps at 20 * 4681 = 93620. The largest target here
    // is 4680 + 65536 = 70216, so none of these starts reaches the wrap.
    EXPECT_EQ(work_.ringOffset, target % (20 * (s32)DUP_FITTING_SLOT));
    EXPECT_EQ(lowest, -0x3000) << "the props lean while the ring runs";
  }
}

TEST_F(DupFittingRing, AFlickCoastsAtThreeQuartersUntilItIsSlow) {
  Ring(14);
  // Each step keeps three quarters, cut toward zero: 562 gives 421, and -150 gives -112. A speed
  // of 132 still goes on to 99, but 128 stops at once instead of going to 96.
  for (const auto &c : {std::pair<s16, std::vector<s16>>{1000, {750, 562, 421, 315, 236, 177, 132, 99, 0}},
                        {-200, {-150, -112, 0}}, {128, {0}}}) {
    work_.spinSpeed = c.first;
    work_.ringRotation = 0;
    std::vector<s16> speeds;
    s32 turned = 0;
    s32 before = c.first;
    while (work_.spinSpeed != 0 && speeds.size() < 20) {
      DupFitting_Coast(&work_);
      // The ring turns by the speed it had before the step, so the old speed is summed. From 1000
      // the sum is 3692, and the rotation ends at 65536 - 3692 = 61844.
      turned += before;
      before = work_.spinSpeed;
      speeds.push_back(work_.spinSpeed);
    }
    EXPECT_EQ(speeds, c.second) << "from " << c.first;
    EXPECT_EQ(work_.ringRotation, (u16)-turned);
  }
}

TEST_F(DupFittingRing, TheTiltSwingsBackToRestUnlessTheRingSpins) {
  Ring(14);
  work_.tilt = 0x3000;
  work_.spinSpeed = 48;
  DupFitting_SettleTilt(&work_);
  EXPECT_EQ(work_.tilt, 0x3000) << "no swing while the ring spins";
  work_.spinSpeed = 47;
  bool crossed = false;
  u32 frames = 0;
  // Both values must be zero to end the loop, because the tilt also passes through zero in
  // mid-swing while it still has speed.
  while ((work_.tilt || work_.tiltSpeed) && frames < 5000) {
    DupFitting_SettleTilt(&work_);
    crossed |= work_.tilt < 0;
    frames++;
  }
  EXPECT_EQ(work_.tilt, 0);
  EXPECT_EQ(work_.tiltSpeed, 0);
  EXPECT_TRUE(crossed) << "it swings past the middle";
  EXPECT_GT(frames, 2u);
}

// The pairs sit on either side of each edge, measured from the centre (128, 80). The creature
// reaches 51 dots across and 27 down, the ring band 91 across and 67 up or down. No fixture is
// needed, as the zone depends on the point alone.
TEST(DupFittingZones, TheCreatureTheRingBandAndTheStage) {
  const struct {
    s32 x, y;
    u32 zone;
  } cases[] = {
      {128, 80, DUP_FITTING_ZONE_CREATURE}, {128 + 51, 80, DUP_FITTING_ZONE_CREATURE},
      {128 + 52, 80, DUP_FITTING_ZONE_RING}, {128 - 52, 80, DUP_FITTING_ZONE_RING},
      {128, 107, DUP_FITTING_ZONE_CREATURE}, {128, 108, DUP_FITTING_ZONE_RING},
      {128 + 91, 80, DUP_FITTING_ZONE_RING}, {128 + 92, 80, DUP_FITTING_ZONE_STAGE},
      {128, 147, DUP_FITTING_ZONE_RING},     {128, 148, DUP_FITTING_ZONE_STAGE},
      {128, 13, DUP_FITTING_ZONE_RING},      {128, 12, DUP_FITTING_ZONE_STAGE},
           {10, 10, DUP_FITTING_ZONE_STAGE},
  };
  for (const auto &c : cases) EXPECT_EQ(DupFitting_GetZone(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(DupFittingRing, StagePlacesLieClearOfTheRing) {
  // The function takes no input and the place may differ from call to call, so the bounds are
  // checked on many results.
  for (int i = 0; i < 300; i++) {
    s32 x, y;
    DupFitting_GetStagePlace(&x, &y);
    ASSERT_GE(x, 8);
    ASSERT_LT(x, 248);
    ASSERT_GE(y, 32);
    ASSERT_LT(y, 160);
    // Scaling x by 17/23 turns the ellipse around the ring into a circle of radius 84. Level with
    // the centre a place must be at least 114 dots to the side; at y = 159 about 40 are enough, as
    // dy is already 79.
    const s32 dx = (x - 128) * 17 / 23, dy = y - 80;
    ASSERT_GE(dx * dx + dy * dy, 84 * 84) << x << "," << y;
  }
}

TEST_F(DupFittingRing, PropsMoveToTheirTargetsAndReturningOnesGo) {
  Ring(14);
  const VEC_Vec at = {0, 0, 0};
  DupFittingItemNode *back = DupFittingItemNode_Create(kRingHeap, work_.itemDraw, &work_.entries[1], &at);
  DupFittingItemList_AddHead(work_.returnList, back);
  DupFittingItemNode_SetOrigin(back, 0, 0);
  DupFittingItemNode_SetPos(back, 100, 50);
  DupFittingItemNode_SetBaseScale(back, 1000);
  // With ten frames set, the first update leaves nine, so the prop is a tenth of the way to (100,
  // 50) and its size has lost a tenth of the 3096 between 4096 and its base scale: 1000 + 2786 =
  // 3786.
  DupFittingItemNode_SetFrames(back, 10);
  DupFittingItemNode *loose = DupFittingItemNode_Create(kRingHeap, work_.itemDraw, &work_.entries[2], &at);
  DupFittingItemList_AddTail(work_.stageList, loose);
  const VEC_Vec deep = {0, 0, 40960};
  MusItemDraw_SetPosition(work_.itemDraw, loose->draw, &deep);
  DupFittingItemNode_SetOrigin(loose, 20, 20);
  DupFittingItemNode_SetPos(loose, 40, -20);
  // Progress is taken from the frames left out of ten, not from the number set here. Starting at
  // two puts the prop at 20 + 20 * 9 / 10 = 38 after one update, not halfway.
  DupFittingItemNode_SetFrames(loose, 2);

  DupFitting_UpdateMoves(&work_);
  VEC_Vec p;
  MusItemDraw_GetPosition(back->draw, &p);
  EXPECT_EQ(p.x, 10 * 4096);
  EXPECT_EQ(p.y, 5 * 4096);
  EXPECT_EQ(p.z, 0x46000);
  s16 sx, sy;
  MusItemDraw_GetSize(back->draw, &sx, &sy);
  EXPECT_EQ(sx, 1000 + 3096 * 9 / 10);
  MusItemDraw_GetPosition(loose->draw, &p);
  // One frame left: nine tenths of the way.
  EXPECT_EQ(p.x, 38 * 4096);
  EXPECT_EQ(p.y, -16 * 4096);
  EXPECT_EQ(p.z, 40960) << "a loose prop keeps its depth";
  DupFitting_UpdateMoves(&work_);
  MusItemDraw_GetPosition(loose->draw, &p);
  EXPECT_EQ(p.x, 40 * 4096);
  EXPECT_EQ(p.y, -20 * 4096);
  // On arrival the origin becomes the place reached, so a later move begins from there.
  s32 ox, oy;
  DupFittingItemNode_GetOrigin(loose, &ox, &oy);
  EXPECT_EQ(ox, 40);
  EXPECT_EQ(oy, -20);
  // These eight with the two above make the ten updates the returning copy needs. It must not be
  // used after this, as the list has let it go.
  for (int i = 0; i < 8; i++) DupFitting_UpdateMoves(&work_);
  EXPECT_EQ(DupFittingItemList_GetCount(work_.returnList), 0) << "back on the ring, the copy goes";
  EXPECT_EQ(DupFittingItemNode_GetFrames(loose), 0);
}

}  // namespace
}  // namespace dup_fitting_rule_test

namespace dup_fitting_rule_test {
namespace {

// Adds props that already lie on the stage, without going through a touch. Its helpers read back
// list order and drawn depth, the two things that must agree whenever a prop is raised or worn.
class DupFittingRules : public DupFittingRing {
 protected:
  // The drawing position is in 4096ths of a dot and the node's own in whole dots, so both are
  // given. The entry is marked taken, as it would be after a pull, and the node goes last on the
  // stage at depth 0.
  DupFittingItemNode *Loose(u32 entry, s32 x, s32 y) {
    const VEC_Vec at = {x * 4096, y * 4096, 0};
    DupFittingItemNode *n = DupFittingItemNode_Create(kRingHeap, work_.itemDraw, &work_.entries[entry], &at);
    DupFittingItemNode_SetPos(n, x, y);
    DupFittingItemList_AddTail(work_.stageList, n);
    work_.entries[entry].taken = 1;
    return n;
  }
  static s32 Z(const DupFittingItemNode *n) {
    VEC_Vec p;
    MusItemDraw_GetPosition(n->draw, &p);
    return p.z;
  }
  std::vector<DupFittingItemNode *> Items(const DupFittingItemList *l) {
    std::vector<DupFittingItemNode *> v;
    for (DupFittingItemNode *n = l->head; n; n = n->next) v.push_back(n);
    return v;
  }
};

TEST_F(DupFittingRules, APulledCopyIsHeldAndItsRingPropShowsTaken) {
  Ring(14);
  Place();
  for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++) DupFittingItemNode_ChangeEntry(Node(i), work_.itemDraw, Node(i)->nextEntry);
  // The taken material must differ from the shared one, or the two checks on the ring prop's
  // material could not tell taken from normal.
  work_.entries[3].takenMaterial = BillboardActorScene_AddMaterialExistTex(scene_, 0x00100400, 0x00020080, 0, 0x22, 32, 32);
  DupFittingItemNode *ring = Node(10);  // shows prop 3
  ASSERT_EQ(ring->entry, &work_.entries[3]);
  work_.heldNode = ring;
  work_.touchMode = DUP_FITTING_TOUCH_RING;
  // The ring node stays in the ring and a new node becomes the held one. It starts at the ring
  // node's size, and its origin is that node's place, so it can be sent back there.
  DupFittingItemNode *held = DupFitting_PullOffRing(&work_, 30, 150);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(work_.heldNode, held);
  EXPECT_EQ(work_.touchMode, (u32)DUP_FITTING_TOUCH_HOLD);
  EXPECT_EQ(work_.originKind, (u32)DUP_FITTING_ORIGIN_RING);
  EXPECT_EQ(work_.originX, ring->x);
  EXPECT_EQ(held->scale, ring->scale);
  EXPECT_EQ(Items(work_.stageList), std::vector<DupFittingItemNode *>({held}));
  EXPECT_EQ(work_.entries[3].taken, 1u);
  EXPECT_EQ(BillboardActorScene_GetActorMaterial(scene_, ring->draw->actor), work_.entries[3].takenMaterial);
  EXPECT_EQ(m2test::gSounds.back(), DUP_FITTING_SE_PULL);

  // Back to the ring: toward the node showing it, at that node's size.
  DupFitting_ReturnToRing(&work_, held, 30, 150);
  EXPECT_EQ(DupFittingItemList_GetCount(work_.stageList), 0);
  EXPECT_EQ(Items(work_.returnList), std::vector<DupFittingItemNode *>({held}));
  EXPECT_EQ(held->x, ring->x);
  EXPECT_EQ(held->baseScale, ring->scale);
  EXPECT_EQ(held->frames, DUP_FITTING_MOVE_FRAMES);
  EXPECT_EQ(work_.entries[3].taken, 0u);
  EXPECT_EQ(BillboardActorScene_GetActorMaterial(scene_, ring->draw->actor), work_.entries[3].normalMaterial);
  EXPECT_EQ(m2test::gSounds.back(), DUP_FITTING_SE_RETURN);

  // A full stage takes no more copies.
  work_.heldNode = ring;
  work_.stageList->capacity = 0;
  EXPECT_EQ(DupFitting_PullOffRing(&work_, 30, 150), nullptr);
}

TEST_F(DupFittingRules, WearingAtAPositionOfAWornGroupSwapsTheOlderPropOut) {
  Ring(14);
  DupFittingItemNode *a = Loose(2, 40, 40), *b = Loose(9, 200, 40), *hand = Loose(6, 60, 150);
  DupFitting_WearProp(&work_, a, 3);
  DupFitting_WearProp(&work_, hand, 7);
  // The worn list runs from the most recent to the oldest. Depth is a base for the position (222 *
  // 1024 for 7, 202 * 1024 for 3 and 4) less 1024 for each place down the list, so a moves back a
  // step when the hand prop goes in front.
  EXPECT_EQ(Items(work_.wornList), std::vector<DupFittingItemNode *>({hand, a}));
  EXPECT_EQ(Z(hand), 222 * 1024);
  EXPECT_EQ(Z(a), 202 * 1024 - 1024);
  // Positions 3 and 4 share a group: a goes back to the stage.
  DupFitting_WearProp(&work_, b, 4);
  EXPECT_EQ(Items(work_.wornList), std::vector<DupFittingItemNode *>({b, hand}));
  EXPECT_EQ(Items(work_.stageList), std::vector<DupFittingItemNode *>({a}));
  EXPECT_EQ(a->frames, DUP_FITTING_MOVE_FRAMES);
  // The move back to the stage starts from where the prop stood, with a new place as its target.
  EXPECT_EQ(a->originX, 40);
  EXPECT_EQ(a->equipPos, (s32)DUP_FITTING_EQUIP_NONE);
  EXPECT_EQ(Z(a), 0) << "loose props re-layered from 0";
  EXPECT_EQ(b->equipPos, 4);
  EXPECT_EQ(Z(b), 202 * 1024);
  EXPECT_EQ(Z(hand), 222 * 1024 - 1024);
  // Its new place, less its offset (prop 2: 3, 3), is clear of the ring.
  EXPECT_EQ(DupFitting_GetZone(a->x - 3, a->y - 3), (u32)DUP_FITTING_ZONE_STAGE);
}

TEST_F(DupFittingRules, RaisingPutsAPropOnTopOfTheStage) {
  Ring(14);
  DupFittingItemNode *a = Loose(0, 20, 20), *b = Loose(1, 30, 20), *c = Loose(2, 40, 20);
  DupFitting_RaiseProp(&work_, c);
  // The raised prop goes to the head and the others keep their order behind it. Depths are then
  // dealt out again from 40960 downward in steps of 1024.
  EXPECT_EQ(Items(work_.stageList), std::vector<DupFittingItemNode *>({c, a, b}));
  EXPECT_EQ(Z(c), 40960);
  EXPECT_EQ(Z(a), 40960 - 1024);
  EXPECT_EQ(Z(b), 40960 - 2048);
}

TEST_F(DupFittingRules, TheSavedOutfitIsLaidOnTheStageOncePerProp) {
  Ring(14);
  // An entry is six bytes: the position first, then the prop id in bytes 2 and 3, low byte first.
  // Every entry is marked empty by its position byte, because 0 is a real position.
  u8 equips[8 * 6];
  for (u32 i = 0; i < 8; i++) equips[i * 6] = DUP_FITTING_EQUIP_NONE;
  auto set = [&](u32 i, u8 pos, u16 prop) {
    equips[i * 6] = pos;
    equips[i * 6 + 2] = (u8)prop;
    equips[i * 6 + 3] = (u8)(prop >> 8);
  };
  set(0, 0, 5);
  set(2, 7, 6);
  set(3, 8, 6);   // the same prop twice
  set(4, 3, 40);  // not owned
  DupFitting_LaySavedOutfit(&work_, equips);
  const std::vector<DupFittingItemNode *> laid = Items(work_.stageList);
  // Prop 6 is laid once because its entry is already taken when the second record comes, and prop
  // 40 is outside the fourteen owned. The first one laid ends up on top.
  ASSERT_EQ(laid.size(), 2u);
  EXPECT_EQ(laid[0]->entry, &work_.entries[5]);
  EXPECT_EQ(laid[1]->entry, &work_.entries[6]);
  EXPECT_EQ(Z(laid[0]), 40960);
  EXPECT_EQ(Z(laid[1]), 40960 - 1024);
  EXPECT_EQ(work_.entries[5].taken, 1u);
  EXPECT_EQ(work_.entries[6].taken, 1u);
  for (DupFittingItemNode *n : laid) EXPECT_EQ(DupFitting_GetZone(n->x, n->y), (u32)DUP_FITTING_ZONE_STAGE);
}

}  // namespace
}  // namespace dup_fitting_rule_test

namespace dup_fitting_rule_test {
namespace {

// A creature whose equip positions 0 (head), 2 and 3 are known, in dots
// from the body's point (128, 96).
class DupFittingBody : public DupFittingRules {
 protected:
  void SetUp() override {
    DupFittingRules::SetUp();
    std::memset(&creature_, 0, sizeof creature_);
    Equip(0, 0, -40, 1000);
    Equip(2, -20, -10, 0);
    Equip(3, 20, -10, 64000);
    work_.vosk = &creature_;
    // The zeroed work would mean position 0 is hovered, so the none value has to be set
    // explicitly.
    work_.hoveredPos = DUP_FITTING_EQUIP_NONE;
  }
  void Equip(u32 e, s32 x, s32 y, u16 angle) {
    creature_.equips[e].valid = 1;
    // Two dots of x are moved into the offset, so a result is right only if the position and its
    // offset are added. Position 0 comes to (128, 56), 2 to (108, 86) and 3 to (148, 86) on the
    // screen.
    creature_.equips[e].pos = VEC_Vec{(x - 2) * 4096, y * 4096, 0};
    creature_.equips[e].offsetX = 2 * 4096;  // the position plus its offset
    creature_.equips[e].angle = angle;
  }
  // Puts the work in the state a pick leaves behind: the held node is still linked in the stage
  // list, with the touch mode set to hold.
  DupFittingItemNode *Hold(u32 entry, s32 scale) {
    DupFittingItemNode *n = Loose(entry, 10, 10);
    n->scale = scale;
    work_.heldNode = n;
    work_.touchMode = DUP_FITTING_TOUCH_HOLD;
    return n;
  }
  MusVoskDrawWork creature_;
};

TEST_F(DupFittingBody, AHeldPropSnapsToTheNearestPositionItMayBeWornAt) {
  Ring(14);
  DupFittingItemNode *n = Hold(0, 3800);  // prop 0: positions 0 and 1
  // Five dots off on each axis is 50 squared, inside the limit of 144, so the prop jumps to (128,
  // 56) and takes the position's angle. The size would be 3800 + 410 = 4210 and is cut to 4096.
  DupFitting_HoldProp(&work_, 128 + 5, 56 + 5, TRUE);
  EXPECT_EQ(work_.hoveredPos, 0u);
  EXPECT_EQ(n->x, 128);
  EXPECT_EQ(n->y, 56);
  EXPECT_EQ(n->equipPos, 0);
  EXPECT_EQ(MusItemDraw_GetRotation(n->draw), 1000);
  EXPECT_TRUE(MusItemDraw_GetUseOffset(n->draw));
  EXPECT_EQ(work_.originKind, (u32)DUP_FITTING_ORIGIN_BODY);
  EXPECT_TRUE(m2test::gSounds.empty()) << "no snap sound on the pick frame";
  EXPECT_EQ(n->scale, 4096) << "it grows by 410 a frame up to full size";
  // Nine dots off on each axis is past 12 squared: it follows the touch.
  DupFitting_HoldProp(&work_, 128 + 9, 56 + 9, FALSE);
  EXPECT_EQ(work_.hoveredPos, (u32)DUP_FITTING_EQUIP_NONE);
  EXPECT_EQ(n->x, 137);
  EXPECT_EQ(MusItemDraw_GetRotation(n->draw), 0);
  EXPECT_FALSE(MusItemDraw_GetUseOffset(n->draw));
  DupFitting_HoldProp(&work_, 128, 56, FALSE);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({DUP_FITTING_SE_SNAP}));
  // Position 3 takes prop 2, not prop 0.
  DupFitting_HoldProp(&work_, 148, 86, FALSE);
  EXPECT_EQ(work_.hoveredPos, (u32)DUP_FITTING_EQUIP_NONE);
  work_.heldNode = Hold(2, 4096);
  DupFitting_HoldProp(&work_, 148, 86, FALSE);
  EXPECT_EQ(work_.hoveredPos, 3u);
}

TEST_F(DupFittingBody, LetGoOnTheCreatureAPropGoesBackWhereItCameFrom) {
  Ring(14);
  // From the stage: back to its place, on top.
  DupFittingItemNode *loose = Loose(1, 30, 30);
  Loose(4, 200, 30);
  work_.originKind = DUP_FITTING_ORIGIN_STAGE;
  work_.originX = 30;
  work_.originY = 160;
  // The node is moved away from its origin first, so the checks can tell the two apart: the
  // release makes the old origin the target and the point of release the new start.
  DupFittingItemNode_SetPos(loose, 120, 90);
  DupFitting_ReleaseOnCreature(&work_, loose);
  EXPECT_EQ(Items(work_.stageList).front(), loose);
  EXPECT_EQ(loose->x, 30);
  EXPECT_EQ(loose->y, 160);
  EXPECT_EQ(loose->originX, 120);
  EXPECT_EQ(loose->frames, DUP_FITTING_MOVE_FRAMES);
  EXPECT_EQ(Z(loose), 40960);
  // From the body: worn again at its position.
  DupFittingItemNode *worn = Loose(2, 130, 90);
  // The position is kept on the node while it is held; the release wears it there again and puts
  // it exactly at the marker, (148, 86), with that marker's angle.
  worn->equipPos = 3;
  work_.originKind = DUP_FITTING_ORIGIN_BODY;
  DupFitting_ReleaseOnCreature(&work_, worn);
  EXPECT_EQ(Items(work_.wornList), std::vector<DupFittingItemNode *>({worn}));
  EXPECT_EQ(worn->x, 148);
  EXPECT_EQ(worn->y, 86);
  EXPECT_EQ(MusItemDraw_GetRotation(worn->draw), 64000);
  // From the ring: back to the ring.
  DupFittingItemNode *pulled = Loose(5, 128, 80);
  work_.originKind = DUP_FITTING_ORIGIN_RING;
  DupFitting_ReleaseOnCreature(&work_, pulled);
  EXPECT_EQ(Items(work_.returnList), std::vector<DupFittingItemNode *>({pulled}));
  EXPECT_EQ(work_.entries[5].taken, 0u);
}

TEST_F(DupFittingBody, TouchingAPositionFiltersTheRingAndTouchingItAgainClearsIt) {
  Ring(14);
  work_.filterGroup = DUP_FITTING_GROUP_ALL;
  EXPECT_FALSE(DupFitting_ChooseCategory(&work_, 128, 150)) << "no position near";
  EXPECT_TRUE(m2test::gSounds.empty());
  // Ten dots off on each axis is 200 squared. That is too far for a held prop to snap, but near
  // enough to choose a category.
  ASSERT_TRUE(DupFitting_ChooseCategory(&work_, 128 + 10, 56 + 10));
  EXPECT_EQ(work_.filterGroup, 0u);
  EXPECT_TRUE(work_.autoTurn);
  EXPECT_EQ(work_.turnTarget, 65536 + 4681) << "from a slot's start, one slot more";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({DUP_FITTING_SE_CATEGORY}));
  // Group 0 is category 0: kit props 0 and 8 come first.
  std::vector<u16> first;
  for (u32 i = 0; i < 14; i++) {
    const u16 p = work_.sorted[i]->prop;
    if (p == 0 || p == 8) first.push_back((u16)i);
  }
  // The category's props must begin at the slot that faces the player once the turn ends. With the
  // offset at 0, 0x19249 is 103497, or 22 slots and a little, which is slot 8 of 14; props 0 and 8
  // then lie in slots 8 and 9.
  const u32 start = DupFitting_GetRingIndex(&work_, work_.ringOffset + 0x19249) % 14;
  EXPECT_EQ(first, std::vector<u16>({(u16)start, (u16)((start + 1) % 14)}));
  ASSERT_TRUE(DupFitting_ChooseCategory(&work_, 128, 56));
  EXPECT_EQ(work_.filterGroup, (u16)DUP_FITTING_GROUP_ALL);
}

}  // namespace
}  // namespace dup_fitting_rule_test

namespace dup_fitting_rule_test {
namespace {

// Whole dressing frames through the touch screen.
class DupFittingTouch : public DupFittingBody {
 protected:
  void SetUp() override {
    DupFittingBody::SetUp();
    m2test::QuietInput();
    work_.state = DUP_FITTING_STATE_DRESSING;
  }
  // One frame with the finger at (x, y), lifted when x is negative.
  void Frame(int x = -1, int y = 0) {
    // The touch is set before the input is read, and the input is read before the dressing step,
    // so the step sees this frame's finger.
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    DupFitting_UpdateDressing(&work_);
  }
  // The lifted frame first makes the touch a new one, whatever came before. The finger is still
  // down afterwards, so a test lifts it with Frame().
  void Tap(int x, int y) {
    Frame();
    Frame(x, y);
  }
  // Gives the nodes the entries the carousel chose. Otherwise a touched node would count as
  // changing its prop on the next step and drop the touch.
  void ReadyRing() {
    Ring(14);
    Place();
    for (u32 i = 0; i < DUP_FITTING_RING_NODES; i++)
      DupFittingItemNode_ChangeEntry(Node(i), work_.itemDraw, Node(i)->nextEntry);
  }
};

TEST_F(DupFittingTouch, ARingPropDraggedToTheStageIsPulledOffAndLaidThere) {
  ReadyRing();
  DupFittingItemNode *front = Node(0);  // at (128, 128)
  Tap(front->x, front->y);
  EXPECT_EQ(work_.heldNode, front);
  EXPECT_EQ(work_.touchMode, (u32)DUP_FITTING_TOUCH_RING);
  // The drag goes straight down from the ring's centre line, so it adds no turn about the centre
  // and the prop can come off.
  Frame(128, 170);  // onto the stage below the ring
  ASSERT_EQ(work_.touchMode, (u32)DUP_FITTING_TOUCH_HOLD);
  DupFittingItemNode *copy = work_.heldNode;
  ASSERT_NE(copy, front);
  EXPECT_EQ(copy->entry, front->entry);
  EXPECT_EQ(front->entry->taken, 1u);
  Frame(60, 170);
  EXPECT_EQ(copy->x, 60) << "held, it follows the finger";
  Frame();
  EXPECT_EQ(work_.heldNode, nullptr);
  EXPECT_EQ(work_.touchMode, (u32)DUP_FITTING_TOUCH_NONE);
  EXPECT_EQ(Items(work_.stageList), std::vector<DupFittingItemNode *>({copy}));
  EXPECT_EQ(Z(copy), 40960) << "raised where it lies";
  // A second touch on the taken ring prop picks nothing.
  m2test::gSounds.clear();
  Tap(front->x, front->y);
  EXPECT_EQ(work_.heldNode, nullptr);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({DUP_FITTING_SE_TAKEN}));
  Frame();
  // The loose copy picked up and dropped on the ring band goes back.
  Tap(60, 170);
  ASSERT_EQ(work_.heldNode, copy);
  EXPECT_EQ(work_.originKind, (u32)DUP_FITTING_ORIGIN_STAGE);
  // This point is 68 across and 30 down from the centre, inside the ring band, so the release
  // sends the copy back instead of laying it down.
  Frame(60, 110);
  Frame();
  EXPECT_EQ(Items(work_.returnList), std::vector<DupFittingItemNode *>({copy}));
  EXPECT_EQ(front->entry->taken, 0u);
}

TEST_F(DupFittingTouch, NoPropComesOffWhileTheRingSpinsFast) {
  ReadyRing();
  DupFittingItemNode *front = Node(0);
  Tap(front->x, front->y);
  ASSERT_EQ(work_.heldNode, front);
  // The speed is set by hand because this straight drag would not spin the ring. The same drag
  // pulls the prop off when the ring is at rest.
  work_.spinSpeed = 364;
  Frame(128, 170);
  EXPECT_EQ(work_.touchMode, (u32)DUP_FITTING_TOUCH_RING);
  EXPECT_EQ(DupFittingItemList_GetCount(work_.stageList), 0);
}

TEST_F(DupFittingTouch, AFlickTurnsTheRingAndItCoastsAfterTheRelease) {
  ReadyRing();
  Tap(200, 80);  // the ring band, right of the creature
  // The finger goes round the ring through (195, 90), (185, 110) and (175, 130), turning it a
  // little each frame and leaving a speed for the release.
  for (int y = 90; y <= 130; y += 20) Frame(200 - (y - 80) / 2, y);
  const s16 speed = work_.spinSpeed;
  ASSERT_NE(speed, 0);
  EXPECT_NE(work_.ringRotation, 0);
  Frame();
  EXPECT_EQ(work_.spinSpeed, (s16)(speed * 3 / 4));
  // Forty frames are enough for any 16-bit speed: at three quarters a frame, even 32767 falls
  // below the stopping speed in about twenty.
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_EQ(work_.spinSpeed, 0);
}

TEST_F(DupFittingTouch, TheFinishButtonStartsTheSlideAndAWornPropCanBePickedOff) {
  ReadyRing();
  DupFittingItemNode *hat = Loose(0, 128, 56);
  DupFitting_WearProp(&work_, hat, 0);
  Tap(130, 58);
  EXPECT_EQ(work_.heldNode, hat);
  EXPECT_EQ(work_.originKind, (u32)DUP_FITTING_ORIGIN_BODY);
  EXPECT_EQ(DupFittingItemList_GetCount(work_.wornList), 0);
  // A prop picked off the body is held in the stage list, as a pulled copy is, and goes back to
  // the worn list when it is let go on a position.
  EXPECT_EQ(Items(work_.stageList), std::vector<DupFittingItemNode *>({hat}));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({DUP_FITTING_SE_PICK}));
  Frame(130, 58);
  Frame();
  EXPECT_EQ(Items(work_.wornList), std::vector<DupFittingItemNode *>({hat})) << "let go where it snapped";
  Tap(128, 175);
  EXPECT_EQ(work_.state, (u32)DUP_FITTING_STATE_SLIDE_OUT);
  EXPECT_EQ(m2test::gSounds.back(), DUP_FITTING_SE_FINISH);
}

}  // namespace
}  // namespace dup_fitting_rule_test

namespace dup_fitting_rule_test {
namespace {

TEST_F(DupFittingTouch, InTheConfirmationAWornPropTurnsWithTheFingerWithinItsLimit) {
  ReadyRing();
  MusicalVoskParam vosk;
  std::memset(&vosk, 0, sizeof vosk);
  MusicalDressUpParam param = {nullptr, &vosk, nullptr};
  work_.param = &param;
  DupFittingItemNode *hat = Loose(0, 128, 56);
  DupFitting_WearProp(&work_, hat, 0);
  // With the offset off, the prop's centre is exactly (128, 56), so the angles below follow from
  // the finger's place alone.
  MusItemDraw_SetUseOffset(work_.itemDraw, hat->draw, 0);
  auto step = [&](int x, int y) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    DupFitting_UpdateConfirmTurn(&work_);
  };
  // A lifted frame, so that the next step counts as a new touch.
  step(-1, 0);
  step(128 + 10, 56);  // right of the prop
  ASSERT_EQ(work_.heldNode, hat);
  EXPECT_EQ(vosk.equips[0].angle, 0) << "the first frame only takes the angle";
  // One dot down at ten dots out is about 5.7 degrees, or some 1040 of 65536, well inside the
  // limit. The sign is left open; the stored angle is the player's turn alone, and the position's
  // own 1000 is added just for drawing.
  step(128 + 10, 56 + 1);  // a small turn
  const s16 small = vosk.equips[0].angle;
  EXPECT_NE(small, 0);
  EXPECT_LT(small < 0 ? -small : small, 2730);
  EXPECT_EQ(MusItemDraw_GetRotation(hat->draw), (u16)(small + 1000)) << "plus the marker angle";
  // A quarter turn is held at the limit.
  step(128, 56 + 10);
  EXPECT_EQ(vosk.equips[0].angle < 0 ? -vosk.equips[0].angle : vosk.equips[0].angle, 2730);
  EXPECT_EQ(m2test::gSounds.back(), DUP_FITTING_SE_TURN);
  step(-1, 0);
  EXPECT_EQ(work_.heldNode, nullptr);
  // Far from every worn prop nothing turns.
  step(20, 170);
  EXPECT_EQ(work_.heldNode, nullptr);
}

}  // namespace
}  // namespace dup_fitting_rule_test

namespace dup_fitting_rule_test {
namespace {

TEST_F(DupFittingRules, TheOutfitKeptIsTheWornListMostRecentFirst) {
  Ring(14);
  MusicalVoskParam vosk;
  std::memset(&vosk, 0, sizeof vosk);
  // Zero is a real prop id, so unused positions need the no-prop value for the check on position 0
  // to mean anything.
  for (MusicalEquip &e : vosk.equips) e.prop = MUSICAL_NO_PROP;
  // The angle is kept in the creature's data, not on the node. Saving has to collect it from there
  // for the position worn.
  vosk.equips[3].angle = -300;
  MusicalDressUpParam param = {nullptr, &vosk, nullptr};
  work_.param = &param;
  MusicalSave save;
  std::memset(&save, 0, sizeof save);
  DupFitting_WearProp(&work_, Loose(2, 148, 86), 3);
  DupFitting_WearProp(&work_, Loose(6, 60, 120), 7);
  DupFitting_SaveOutfit(&work_, &save);
  const u8 *list = MusicalSave_GetEquips(&save);
  // Each entry is position, 0, prop and angle, the last two low byte first: -300 is 0xFED4, stored
  // as D4 FE. The prop worn last comes first, and its place in the list is also its order value.
  const u8 want[2][6] = {{7, 0, 6, 0, 0, 0}, {3, 0, 2, 0, 0xD4, 0xFE}};
  for (u32 i = 0; i < 2; i++)
    for (u32 b = 0; b < 6; b++) EXPECT_EQ(list[i * 6 + b], want[i][b]) << "entry " << i << " byte " << b;
  for (u32 i = 2; i < 8; i++) EXPECT_EQ(list[i * 6], DUP_FITTING_EQUIP_NONE) << i;
  EXPECT_EQ(vosk.equips[7].prop, 6);
  EXPECT_EQ(vosk.equips[7].order, 0);
  EXPECT_EQ(vosk.equips[3].prop, 2);
  EXPECT_EQ(vosk.equips[3].order, 1);
  EXPECT_EQ(vosk.equips[0].prop, MUSICAL_NO_PROP);
  // What was kept is laid out again on the next visit.
  DupFitting_LaySavedOutfit(&work_, list);
  EXPECT_EQ(DupFittingItemList_GetCount(work_.stageList), 0) << "both props are on the creature already";
}

}  // namespace
}  // namespace dup_fitting_rule_test
