// The linked players on the colosseum map: members come and go with the
// actor system, survive the field closing, out-of-range link indexes are
// dropped, and the local status is resent only when it changed.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"
#include "m2/assert.h"
#include "m2/comm_player.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::GameSystemTest;

// Its own scope: the cases of a test program compile in batches.
namespace comm_player_test {
namespace {

// One call to the actor creation fake. The start direction and position are copied out of the
// caller's pointers, while hidden keeps the pointer itself, because a case checks which address
// was handed over.
struct Created {
  u32 index;
  u16 objCode;
  const s32 *hidden;
  u16 dir;
  VEC_Vec pos;
};

// What the wrapped functions record and answer. SetUp assigns a fresh value, so no list or counter
// carries over between cases, and on decides whether the wrappers use this struct or go through to
// the real functions.
struct Fakes {
  bool on = false;
  std::vector<Created> created;
  std::vector<u32> deleted;
  int frees = 0;
  BOOL bubbleDone = FALSE;
  u32 derived = 0;
  VEC_Vec wpos{}, actorPos{};
} gC;

// Raised by CountAssert, which SetUp installs as the assert callback, so a case can check how many
// asserts a run of calls reported.
int gAsserts;
void CountAssert(const char *, int, const char *) { gAsserts++; }

} // namespace

// Relies on the linker's wrap option: calls to name arrive at __wrap_name, and __real_name reaches
// the wrapped function. The names are the mangled C++ ones, hence extern "C". A fake for a
// function with a result must contain its own return; a void one just runs off the end.
#define WRAP(ret, name, params, args, fake)          \
  extern "C" ret __real_##name params;               \
  extern "C" ret __wrap_##name params {              \
    if (!gC.on) return __real_##name args;           \
    fake;                                            \
  }
// The commas in the braced Created value are safe only because the parentheses of push_back
// enclose them; braces alone would not stop the preprocessor from splitting the macro argument.
// The null result means that these cases never have a real actor entry.
WRAP(FldCommActEntry *, _ZN3kav25FldCommActSys_CreateActorEPNS_13FldCommActSysEjtPKsPK7VEC_VecPKi,
     (FldCommActSys * s, u32 i, u16 o, const s16 *d, const VEC_Vec *p, const s32 *h), (s, i, o, d, p, h),
     gC.created.push_back({i, o, h, (u16)*d, *p});
     return nullptr)
WRAP(void, _ZN3kav25FldCommActSys_DeleteActorEPNS_13FldCommActSysEj, (FldCommActSys * s, u32 i), (s, i),
     gC.deleted.push_back(i))
WRAP(void, _ZN3kav18FldCommActSys_FreeEPNS_13FldCommActSysE, (FldCommActSys * s), (s), gC.frees++)
WRAP(u32, _ZN3kav25FieldPlayer_DeriveExStateEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gC.derived)
WRAP(void, _ZN3kav19FieldPlayer_GetWPosEPNS_11FieldPlayerEP7VEC_Vec, (FieldPlayer * p, VEC_Vec *v), (p, v),
     *v = gC.wpos)
// The stand-in fields have no player: its actor is none, facing down.
extern "C" FieldActor *__real__ZN3kav20FieldPlayer_GetActorEPNS_11FieldPlayerE(FieldPlayer *p);
// Written out instead of using WRAP because a null player must be caught even while gC.on is
// false. The condition groups as (gC.on || !p), so the real function runs only with the fakes off
// and a player present.
extern "C" FieldActor *__wrap__ZN3kav20FieldPlayer_GetActorEPNS_11FieldPlayerE(FieldPlayer *p) {
  return gC.on || !p ? nullptr : __real__ZN3kav20FieldPlayer_GetActorEPNS_11FieldPlayerE(p);
}
extern "C" u32 __real__ZN3kav22FieldPlayer_GetFaceDirEPNS_11FieldPlayerE(FieldPlayer *p);
// The same null check as for the actor; 1 is the direction given for a missing player and for
// every call under the fakes.
extern "C" u32 __wrap__ZN3kav22FieldPlayer_GetFaceDirEPNS_11FieldPlayerE(FieldPlayer *p) {
  return gC.on || !p ? 1 : __real__ZN3kav22FieldPlayer_GetFaceDirEPNS_11FieldPlayerE(p);
}
// Never looks at the actor, which matters because the wrapped FieldPlayer_GetActor hands out null
// while the fakes are on.
WRAP(void, _ZN3kav18CopyActorPosAllAddEPNS_10FieldActorEP7VEC_Vec, (FieldActor * a, VEC_Vec *v), (a, v),
     *v = gC.actorPos)
WRAP(BOOL, _ZN3kav30FldeffEmotionBubble_IsFinishedEPNS_10FldEffTaskE, (FldEffTask * b), (b), return gC.bubbleDone)

namespace {

// Takes the state out of the flags word by shifting first and masking after, so that other bits
// kept there, such as COMM_PLAYER_HIDDEN, do not disturb the comparison.
u32 State(const CommPlayer *cp, u32 i) { return (cp->members[i].flags >> COMM_PLAYER_STATE_SHIFT) & COMM_PLAYER_STATE_MASK; }

class CommPlayers : public GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    gC = Fakes{};
    gC.on = true;
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
  }
  // The callback and the fakes are switched off before the base class tears down, so its cleanup
  // runs against the real functions.
  void TearDown() override {
    QJL_DebugSetAssertFailCallback(nullptr);
    gC.on = false;
    GameSystemTest::TearDown();
  }
  void OpenField() { GSYS_SetField(&sys_, &standInField_); }
  // The three coordinates differ by design: x = 20 gives (20, 40, 60), so a check of z alone shows
  // that the vector was not filled from x.
  static CommPlayerStatus Status(s32 x, u16 dir, u16 exState, u32 busy = 0) {
    return CommPlayerStatus{busy, VEC_Vec{x, 2 * x, 3 * x}, dir, exState};
  }
  // Lends its address to a fake bubble pointer. It is not a real task, so it may only be passed
  // around while FldeffEmotionBubble_IsFinished is wrapped.
  u32 fieldStandIn_ = 0;
};

TEST_F(CommPlayers, MembersNeedTheActorSystemAndAreAddedOnce) {
  CommPlayer *cp = CommPlayer_Init(4, &sys_, GAMESYS_HEAP, 9);
  CommPlayerStatus a = Status(10, 2, 1), b = Status(50, 3, 2);
  CommPlayer_Add(cp, 0, 77, &a);  // no map yet: nothing
  EXPECT_FALSE(CommPlayer_IsActive(cp, 0));
  standInField_.mapState = FIELD_MAP_LOADING;
  OpenField();
  // Update is the step that makes the actor system, and it does so only once the field's map is
  // loaded; until then Add has nowhere to put a member.
  CommPlayer_Update(&sys_, cp);
  EXPECT_EQ(cp->actSys, nullptr);  // the map is still loading
  standInField_.mapState = FIELD_MAP_LOADED;
  CommPlayer_Update(&sys_, cp);
  ASSERT_NE(cp->actSys, nullptr);

  CommPlayer_Add(cp, 0, 77, &a);
  CommPlayer_Add(cp, 0, 88, &b);  // already present: unchanged
  ASSERT_EQ(gC.created.size(), 1u);
  EXPECT_EQ(gC.created[0].objCode, 77);
  EXPECT_EQ(State(cp, 0), 1u);
  // The actor system gets the address of the member's own busy word, not a copy, so a later status
  // change reaches the actor through that pointer. The member must therefore stay in place while
  // its actor exists.
  EXPECT_EQ(gC.created[0].hidden, (const s32 *)&cp->members[0].busy);
  EXPECT_EQ(cp->members[0].pos.x, 10);
  EXPECT_EQ(cp->members[0].objCode, 77);
  EXPECT_TRUE(CommPlayer_IsActive(cp, 0));
  EXPECT_EQ(gAsserts, 0);

  // Indexes from the link beyond the four members are dropped.
  for (u32 index : {4u, 0xFFFFFFFFu}) {
    CommPlayer_Add(cp, index, 1, &a);
    CommPlayer_SetStatus(cp, index, &b);
    CommPlayer_Delete(cp, index);
    EXPECT_FALSE(CommPlayer_IsActive(cp, index));
  }
  EXPECT_EQ(gC.created.size(), 1u);
  // Two bad indexes with one CommPlayer_IsActive call each make two asserts; Add, SetStatus and
  // Delete return without one.
  EXPECT_EQ(gAsserts, 2);  // reported by the activity check alone

  CommPlayer_Delete(cp, 0);
  CommPlayer_Delete(cp, 0);
  // The second Delete found no member and did not reach the actor system, so index 0 is recorded
  // once.
  EXPECT_EQ(gC.deleted, std::vector<u32>{0});
  EXPECT_FALSE(CommPlayer_IsActive(cp, 0));
  CommPlayer_Exit(&sys_, cp);
  EXPECT_EQ(gC.frees, 1);
}

TEST_F(CommPlayers, HidingAndRestoringKeepsTheLastStatusOfPresentMembersOnly) {
  OpenField();
  CommPlayer *cp = CommPlayer_Init(4, &sys_, GAMESYS_HEAP, 0);
  CommPlayer_Update(&sys_, cp);
  CommPlayerStatus a = Status(10, 2, 1), b = Status(20, 1, 3), moved = Status(30, 0, 9, 1);
  CommPlayer_Add(cp, 1, 100, &a);
  CommPlayer_Add(cp, 3, 300, &b);
  // SetStatus replaces position, direction and busy but not the state: moved carries exState 9,
  // yet member 1 comes back below with state 1.
  CommPlayer_SetStatus(cp, 1, &moved);
  CommPlayer_SetStatus(cp, 2, &moved);  // never present
  EXPECT_EQ(cp->members[1].busy, 1u);

  CommPlayer_HideActors(cp);
  EXPECT_EQ(gC.deleted, (std::vector<u32>{1, 3}));
  EXPECT_EQ(gC.frees, 1);
  EXPECT_EQ(cp->actSys, nullptr);
  EXPECT_FALSE(CommPlayer_IsActive(cp, 1));
  u32 found = 0;
  // With the actor system gone there is nothing to search, so the lookup has to fail without
  // touching the null actSys.
  EXPECT_FALSE(CommPlayer_FindActor(cp, 0, 0, 0, &found));

  gC.created.clear();
  // No Update runs in between: restoring recreates the actors by itself, in index order, from what
  // each member kept.
  CommPlayer_RestoreActors(cp);
  ASSERT_EQ(gC.created.size(), 2u);
  EXPECT_EQ(gC.created[0].index, 1u);
  EXPECT_EQ(gC.created[0].objCode, 100);
  EXPECT_EQ(State(cp, 1), 1u);  // the state it was added with
  EXPECT_EQ(gC.created[0].dir, 0);
  EXPECT_EQ(gC.created[0].pos.x, 30);
  EXPECT_EQ(gC.created[1].index, 3u);
  EXPECT_EQ(State(cp, 3), 3u);
  EXPECT_EQ(gC.created[1].pos.z, 60);
  // The busy mark set through moved does not survive the restore, unlike the position and
  // direction from the same status.
  EXPECT_EQ(cp->members[1].busy, 0u);
  EXPECT_TRUE(CommPlayer_IsActive(cp, 1));
  EXPECT_FALSE(CommPlayer_IsActive(cp, 2));
  EXPECT_FALSE(cp->members[1].flags & COMM_PLAYER_HIDDEN);
  CommPlayer_Exit(&sys_, cp);
}

TEST_F(CommPlayers, AFinishedBubbleIsClearedWhileTheFieldIsOpen) {
  OpenField();
  CommPlayer *cp = CommPlayer_Init(4, &sys_, GAMESYS_HEAP, 0);
  CommPlayer_Update(&sys_, cp);
  CommPlayerStatus a = Status(1, 0, 0);
  CommPlayer_Add(cp, 0, 1, &a);
  FldEffTask *bubble = (FldEffTask *)&fieldStandIn_;
  cp->members[0].bubble = bubble;
  CommPlayer_Update(&sys_, cp);
  EXPECT_EQ(cp->members[0].bubble, bubble);
  gC.bubbleDone = TRUE;
  // The bubble is already finished here, so the closed field is the only thing that keeps Update
  // from clearing it.
  GSYS_SetField(&sys_, nullptr);
  CommPlayer_Update(&sys_, cp);
  EXPECT_EQ(cp->members[0].bubble, bubble);  // field closed: left alone
  OpenField();
  CommPlayer_Update(&sys_, cp);
  EXPECT_EQ(cp->members[0].bubble, nullptr);
  CommPlayer_Exit(&sys_, cp);
}

TEST_F(CommPlayers, TheLocalStatusIsSentOnlyWhenItChanged) {
  GameData *gd = GSYS_GetGameData(&sys_);
  PlayerState *state = GameData_GetPlayerState(gd);
  state->pos = VEC_Vec{5, 6, 7};
  state->exState = 2;
  CommPlayerSendWork work{};
  work.system = &sys_;
  CommPlayerStatus out{};

  // Tried before anything was sent: had the refused call remembered the status as sent, the first
  // call in mode 0 would find no change and return FALSE.
  work.mode = 1;
  EXPECT_FALSE(CommPlayer_GetMyStatus(&work, &out));
  work.mode = 0;

  // No field: the saved position.
  EXPECT_TRUE(CommPlayer_GetMyStatus(&work, &out));
  EXPECT_EQ(out.pos.x, 5);
  EXPECT_EQ(out.exState, 2);
  EXPECT_EQ(out.busy, 0u);
  EXPECT_FALSE(CommPlayer_GetMyStatus(&work, &out));  // unchanged: not resent

  // With the map loaded: the actor's position, or the world position on a rail.
  OpenField();
  // Both sources are filled at once with different values, so the derived state alone decides
  // which one appears in out.
  gC.actorPos = VEC_Vec{100, 0, 200};
  gC.wpos = VEC_Vec{300, 0, 400};
  EXPECT_TRUE(CommPlayer_GetMyStatus(&work, &out));
  EXPECT_EQ(out.pos.x, 100);
  gC.derived = FIELD_PLAYER_DERIVED_RAIL;
  EXPECT_TRUE(CommPlayer_GetMyStatus(&work, &out));
  EXPECT_EQ(out.pos.z, 400);
  EXPECT_FALSE(CommPlayer_GetMyStatus(&work, &out));

  // Inside an event the last sent values go out marked busy, once.
  state->exState = 0;
  // Position and state both change just before the event, so the old 300 and 2 in out prove that
  // neither was read again while busy.
  gC.wpos = VEC_Vec{1, 1, 1};
  FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), FIELD_STATUS_BUSY_EVENT);
  EXPECT_TRUE(CommPlayer_GetMyStatus(&work, &out));
  EXPECT_EQ(out.busy, 1u);
  EXPECT_EQ(out.pos.x, 300);
  EXPECT_EQ(out.exState, 2);
  EXPECT_FALSE(CommPlayer_GetMyStatus(&work, &out));
  FieldStatus_SetBusyFlag(GameData_GetFieldStatus(gd), 0);
}

} // namespace
}  // namespace comm_player_test
#undef WRAP
