// The union room's visitor figures: per beacon entry up to five figures (the
// sender and its group's members), each a slot of the work with its own
// small step machine. The beacons are other machines' records: a member
// that would need a fifty-first slot simply gets no figure.
#include "m2/union_actor.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/union_eff.h"
#include "m2/union_main.h"
#include "m2/union_msg.h"
#include "m2/wifi_list.h"
#include "os/os_system.h"

namespace QZ_NS {

// The MOVE_ values are movement codes, set when a figure is created and swapped later by the idle
// step. The ACMD_ values are commands handed to FldAct_SetAcmd, which the steps then wait on.
enum : u16 {
  MOVE_SENDER = 2,
  MOVE_MEMBER = 15,
  ACMD_HOP = 49,
  ACMD_LEAVE = 67,
  ACMD_APPEAR = 68,
};

// Base cell for each beacon entry. A figure stands at its entry's cell plus its member offset, so
// both tables have to be in the same grid units.
QZ_MACHDATA static UnionGridPos sUnionEntryPositions[UNION_BEACON_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "sUnionEntryPositions", sUnionEntryPositions, "s16*2")
QZ_MACHDATA static UnionGridPos sUnionMemberOffsets[UNION_MEMBERS];
QZ_ASSET(QZ_GAME_CODE, "sUnionMemberOffsets", sUnionMemberOffsets, "s16*2")

// What a step's function sees.
struct ActorCtx {
  UnionWork *work;
  UnionActorSlot *slot;
  // Looked up again by id for each phase, and may be null. The steps must cope with a slot that
  // has no figure.
  FieldActor *figure;
  Field *field;
};

// TRUE ends the current phase. FALSE means the same function is called again on the next update,
// so a step waits by returning FALSE and never by blocking.
typedef BOOL (*ActorStepFunc)(ActorCtx *ctx);

// The three phases run in this order. A null function counts as finished at once but still uses up
// one update.
struct ActorStep {
  ActorStepFunc begin;
  ActorStepFunc run;
  ActorStepFunc end;
};

static BOOL UnionOneself_ActorIdle(ActorCtx *ctx);
static BOOL UnionActor_StepAppear(ActorCtx *ctx);
static BOOL UnionOneself_ActorLeave(ActorCtx *ctx);
static BOOL UnionOneself_ActorTalk(ActorCtx *ctx);

// Indexed by the slot's step, so the rows must stay in the order of the UNION_ACTOR_ step values.
QZ_MACHDATA static ActorStep sUnionActorSteps[4] = {
    {nullptr, UnionOneself_ActorIdle, nullptr},
    {nullptr, UnionActor_StepAppear, nullptr},
    {nullptr, UnionOneself_ActorLeave, nullptr},
    {nullptr, UnionOneself_ActorTalk, nullptr},
};

// ---------------------------------------------------------------- ids

BOOL UnionActor_IsId(u32 id) { return (id & 0xFF) >= UNION_ACTOR_ID_BASE; }
// Meaningful only for an id that UnionActor_IsId accepts: it merely tells the sender's slot 0 from
// other low bytes.
BOOL UnionOneself_IsMemberId(u32 id) { return (id & 0xFF) != UNION_ACTOR_ID_BASE; }
u32 UnionOneself_GetEntryIndex(u32 id) { return id >> 8 & 0xFF; }
// The entry index goes in the high byte, the base plus the slot in the low byte. Entry 3, slot 2
// gives 770 plus the base, and UnionOneself_GetEntryIndex gets the 3 back with a shift. The base
// plus the highest slot must stay below 256, or the sum would carry into the entry index.
u32 UnionOneself_GetActorId(const UnionBeaconEntry *e, u32 slot) {
  return (u32)e->index * 256 + slot + UNION_ACTOR_ID_BASE;
}

static GameData *Data(UnionWork *w) { return w->boot->gameData; }
static FldActSys *Actors(UnionWork *w) { return GameData_GetActorSystem(Data(w)); }
static u32 SlotId(const UnionActorSlot *s) { return UnionOneself_GetActorId(s->entry, s->member); }
static BOOL InUse(const UnionBeaconEntry &e) { return (UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) != 0; }

// For callers that know the figure exists, as a missing one asserts. The code below that can meet
// a slot without a figure calls FindFieldActor itself.
FieldActor *UnionOneself_FindActor(UnionWork *w, const UnionBeaconEntry *e, u32 slot) {
  FieldActor *a = FindFieldActor(Actors(w), UnionOneself_GetActorId(e, slot));
  QJL_ASSERT(a);
  return a;
}

// Slots don't store their id. It is rebuilt from entry and member, so an id stops matching as soon
// as its slot is freed and zeroed.
static UnionActorSlot *SlotById(UnionWork *w, u32 id) {
  for (UnionActorSlot &s : w->actors)
    if (s.inUse && s.entry && SlotId(&s) == id) return &s;
  return nullptr;
}

BOOL UnionOneself_CanTalkTo(UnionWork *w, u32 id) {
  const UnionActorSlot *s = SlotById(w, id);
  if (!s || s->entry->life == 0) return FALSE;
  auto moving = [](u8 step) { return step == UNION_ACTOR_APPEAR || step == UNION_ACTOR_LEAVE; };
  // The next step is tested as well because idle picks the leave step before the switch happens:
  // the empty end phase still takes an update. In that gap the step is still idle, yet the visitor
  // is already going.
  return !moving(s->step) && !moving(s->nextStep);
}

u8 UnionOneself_GetActorGender(UnionWork *w, u32 id) {
  const UnionActorSlot *s = SlotById(w, id);
  // An unknown id gives 0, the same value as a member whose gender bit is clear.
  return s ? s->gender : 0;
}

// Wipes the slot records only. It neither deletes field actors nor resets the pointers that
// entries hold to the slots.
void UnionOneself_ClearActors(UnionWork *w) { std::memset(w->actors, 0, sizeof w->actors); }

// ---------------------------------------------------------------- figures

// The mark for a beacon's sender: a friend, else a trainer met before.
static BOOL MarkKind(UnionWork *w, const UnionBeaconEntry *e, u32 *kind) {
  GameData *gd = Data(w);
  // The friend test comes first, so a friend who was also met before gets the friend mark.
  if (UnionEff_IsFriendBeacon(GameData_GetWifiList(gd), e)) {
    *kind = UNION_MARK_FRIEND;
    return TRUE;
  }
  const MiscBlock *met = (const MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd));
  if (met && Misc_IsMetTrainer(met, UnionBeacon_GetTrainerId(&e->beacon))) {
    *kind = UNION_MARK_MET;
    return TRUE;
  }
  return FALSE;
}

static UnionEff *FieldEffects(UnionWork *w) {
  Field *field = GSYS_GetField(w->boot->system);
  return field ? field->unionEff : nullptr;
}

// The position is the member's place in the beacon. It indexes the offset table without a bounds
// check, so it must be below UNION_MEMBERS.
static FieldActor *UnionOneself_CreateActor(UnionWork *w, const UnionBeaconEntry *e, const UnionGroupMember *m,
                                            u32 position) {
  ZoneNPC npc;
  std::memset(&npc, 0, sizeof npc);
  npc.id = (u16)UnionOneself_GetActorId(e, position);
  npc.objCode = UnionView_GetTrainerType(m->view);
  npc.movement = position == 0 ? MOVE_SENDER : MOVE_MEMBER;
  npc.direction = 1;
  const UnionGridPos &at = sUnionEntryPositions[e->index % UNION_BEACON_ENTRIES];
  const UnionGridPos &off = sUnionMemberOffsets[position];
  // Offsets are signed: an entry at x 20 with an offset of -1 puts the figure at 19.
  npc.x = (u16)(at.x + off.x);
  npc.z = (u16)(at.z + off.z);
  return CreateNewActorByEntityNoWKOBJCODE(Actors(w), &npc, UNION_ROOM_ZONE);
}

// Takes the first free slot. With none free, both the result and the figure are null. A slot can
// also come back with a null figure: it stays claimed and simply passes through its steps.
static UnionActorSlot *UnionOneself_CreateActorSlot(UnionWork *w, UnionBeaconEntry *e, const UnionGroupMember *m,
                                                    u32 position, BOOL visible, FieldActor **figure) {
  *figure = nullptr;
  UnionActorSlot *s = nullptr;
  for (UnionActorSlot &free : w->actors)
    if (!free.inUse) {
      s = &free;
      break;
    }
  if (!s) {
    std::fprintf(stderr, "qzport: the union room has no figure left for a member of beacon %u; it is not shown\n",
                 (unsigned)e->index);
    return nullptr;
  }
  // Zeroing also sets phase and seq to 0, which is where the step machine has to start.
  std::memset(s, 0, sizeof *s);
  s->entry = e;
  // Kept so that the idle step can notice when the beacon later shows a different look for this
  // member.
  s->view = m->view;
  s->gender = m->flags & UNION_MEMBER_GENDER;
  s->member = (u8)position;
  s->inUse = 1;
  *figure = UnionOneself_CreateActor(w, e, m, position);
  if (*figure && !visible) SetActorHidden(*figure, 1);
  return s;
}

// The caller must also null the entry's pointer to this slot, or the entry would go on using a
// free one.
static void UnionOneself_FreeActorSlot(UnionWork *w, UnionActorSlot *s) {
  // The lookup has to precede the wipe, since the id is built from the slot's entry and member.
  // The mark goes before the actor it is attached to.
  FieldActor *a = FindFieldActor(Actors(w), SlotId(s));
  if (a && GSYS_GetField(w->boot->system)) UnionEff_RemoveMark(FieldEffects(w), a);
  if (a) DeleteActor(a);
  std::memset(s, 0, sizeof *s);
}

// A member that another entry lists is no visitor of its own: that entry
// then expires, so that a machine in someone's group leaves its own spot.
static BOOL UnionOneself_IsMemberNew(UnionWork *w, const UnionBeaconEntry *self, const UnionGroupMember *m) {
  for (UnionBeaconEntry &e : w->entries) {
    if (&e == self || !InUse(e)) continue;
    for (u32 i = 0; i < UNION_MEMBERS; i++) {
      UnionGroupMember o;
      UnionBeacon_GetMember(&e.beacon, i, &o);
      if (!(o.flags & UNION_MEMBER_VALID) || std::memcmp(o.mac, m->mac, UNION_MAC_SIZE) != 0) continue;
      // A life of 1 runs out at that entry's next timeout unless a group holds it. A life of 0 is
      // left alone, as raising it would revive an entry that is already leaving.
      if (e.life != 0) e.life = 1;
      return FALSE;
    }
  }
  return TRUE;
}

// Called once per update for an entry in use: a life of 3 reaches 0 on the third call. An entry
// held in the own group's slots doesn't count down, and one already at 0 is lifted back to 1, so
// its figures aren't sent away.
static void UnionOneself_UpdateTimeout(UnionWork *w, UnionBeaconEntry *e) {
  for (UnionBeaconEntry *held : w->situ.group.slots)
    if (held == e) {
      if (e->life == 0) e->life = 1;
      return;
    }
  if (e->life > 0) e->life--;
}

// Fills only the places that have no slot. A changed or vanished member is left to the idle step,
// which sends the old figure off. Once that slot is freed, a later update fills the place again.
static void UnionOneself_UpdateEntryActors(UnionWork *w, UnionBeaconEntry *e, Field *field) {
  u8 own[UNION_MAC_SIZE];
  OS_GetMacAddress(own);
  for (u32 p = 0; p < UNION_MEMBERS; p++) {
    if (e->actors[p]) continue;
    UnionGroupMember m;
    UnionBeacon_GetMember(&e->beacon, p, &m);
    // The own machine can be listed in someone else's group, but gets no visitor figure here.
    if (!(m.flags & UNION_MEMBER_VALID) || std::memcmp(m.mac, own, UNION_MAC_SIZE) == 0) continue;
    if (!UnionOneself_IsMemberNew(w, e, &m)) continue;
    FieldActor *figure;
    UnionActorSlot *s = UnionOneself_CreateActorSlot(w, e, &m, p, FALSE, &figure);
    // The place stays null, so creation is tried again on later updates, when a slot may have come
    // free.
    if (!s) continue;
    // The figure was created hidden, and the appear step is what reveals it.
    s->step = UNION_ACTOR_APPEAR;
    s->nextStep = UNION_ACTOR_IDLE;
    e->actors[p] = s;
    u32 kind;
    if (p == 0 && figure && field && MarkKind(w, e, &kind)) UnionEff_AddMark(field->unionEff, figure, kind);
  }
}

// TRUE means the address was found among this entry's members and the request is used up, even if
// no effect could be added. The caller then stops searching.
static BOOL UnionOneself_ShowFocus(UnionWork *w, UnionBeaconEntry *e) {
  u8 *focus = w->situ.focusMac;
  for (u32 p = 0; p < UNION_MEMBERS; p++) {
    if (!e->actors[p]) continue;
    UnionGroupMember m;
    UnionBeacon_GetMember(&e->beacon, p, &m);
    if (!(m.flags & UNION_MEMBER_VALID) || std::memcmp(m.mac, focus, UNION_MAC_SIZE) != 0) continue;
    if (UnionEff *eff = FieldEffects(w)) {
      if (FieldActor *a = FindFieldActor(Actors(w), UnionOneself_GetActorId(e, p))) UnionEff_AddFocus(eff, a);
    }
    std::memset(focus, 0, UNION_MAC_SIZE);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- steps

// A command ended but not yet taken back counts as none running.
static BOOL HasCommand(FieldActor *a) { return !FldAct_CheckAcmdEnd(a); }

// Stays in its run phase by returning FALSE, and ends only to leave or to talk. The beacon is read
// afresh each time, so changes sent by the other machine take effect here.
static BOOL UnionOneself_ActorIdle(ActorCtx *c) {
  UnionActorSlot *s = c->slot;
  UnionBeaconEntry *e = s->entry;
  UnionGroupMember m;
  UnionBeacon_GetMember(&e->beacon, s->member, &m);
  // A changed look also counts as leaving: the old figure goes, and the freed place gets a new one
  // with the new look. This test precedes the talk test, so an expired visitor can't start a talk.
  if (e->life == 0 || !(m.flags & UNION_MEMBER_VALID) || m.view != s->view) {
    s->nextStep = UNION_ACTOR_LEAVE;
    return TRUE;
  }
  const UnionSituation &situ = c->work->situ;
  if (situ.group.talkTargetId == (s16)SlotId(s)) {
    s->nextStep = UNION_ACTOR_TALK;
    return TRUE;
  }
  FieldActor *a = c->figure;
  if (!a || s->member != 0) return FALSE;
  const u16 flags = UnionBeacon_GetFlags(&e->beacon);
  const u32 activity = e->beacon.bytes[UNION_BEACON_ACTIVITY];
  u8 kind = UnionEff_GetKindStep(activity);
  // The current activity decides the kind. Only when it maps to 0 are the wanted bits in the flags
  // used instead.
  if (kind == 0) kind = (u8)(flags >> UNION_FLAG_WANTED_SHIFT & UNION_FLAG_WANTED_MASK);
  const u32 members = flags & UNION_FLAG_NEGOTIATED;
  // A sender hops while its kind is the one wanted here and its group has room. With an activity
  // for four players, it hops at two members and stops at four.
  if (situ.wantedKind != 0 && situ.wantedKind == kind && members < UnionMsg_GetActivityPlayerCount(activity)) {
    // A finished hop counts as no command, so the next one is issued and the hopping repeats.
    if (!HasCommand(a)) FldAct_SetAcmd(a, ACMD_HOP);
  } else {
    // A sender with company takes the members' movement code and returns to its own when alone.
    // Comparing with the current code means a change is requested only when needed, and other
    // codes are left as they are.
    const u16 move = GetActorMoveCode(a);
    if (move == MOVE_SENDER && members > 1) ChangeActorMoveCodeSeq(a, MOVE_MEMBER);
    else if (move == MOVE_MEMBER && members <= 1) ChangeActorMoveCodeSeq(a, MOVE_SENDER);
  }
  return FALSE;
}

// Waits for a free cell, starts the appear command, then waits for it to finish. A slot without a
// figure passes straight on.
static BOOL UnionActor_StepAppear(ActorCtx *c) {
  FieldActor *a = c->figure;
  if (!a) return TRUE;
  switch (c->slot->seq) {
  case 0: {
    if (HasCommand(a)) return FALSE;
    s32 x = 0, y = 0, z = 0;
    if (c->field && c->field->player) FieldPlayer_GetGPos(c->field->player, &x, &y, &z);
    // Nobody appears under the player's feet.
    if (c->field && c->field->player && GetGPosX(a) == x && GetGPosZ(a) == z) return FALSE;
    // The command is set before the figure is unhidden, so it isn't shown standing there first.
    FldAct_SetAcmd(a, ACMD_APPEAR);
    SetActorHidden(a, 0);
    c->slot->seq = 1;
    return FALSE;
  }
  default:
    if (!FldAct_CheckAcmdEnd(a)) return FALSE;
    FldAct_EndAcmd(a);
    return TRUE;
  }
}

// Starts the leave command once any running one, such as a hop, is over. It doesn't check the
// entry's life again, so a visitor whose beacon is renewed still finishes leaving and then gets a
// new figure. Deleting the figure is left to UnionOneself_UpdateActors.
static BOOL UnionOneself_ActorLeave(ActorCtx *c) {
  FieldActor *a = c->figure;
  if (!a) return TRUE;
  switch (c->slot->seq) {
  case 0:
    if (HasCommand(a)) return FALSE;
    FldAct_SetAcmd(a, ACMD_LEAVE);
    c->slot->seq = 1;
    return FALSE;
  default:
    if (!FldAct_CheckAcmdEnd(a)) return FALSE;
    FldAct_EndAcmd(a);
    return TRUE;
  }
}

// Turns the figure, locks its facing and holds until the talk target changes. Life isn't checked
// here, so a visitor whose entry expires mid-talk goes back to idle first and leaves from there.
static BOOL UnionOneself_ActorTalk(ActorCtx *c) {
  FieldActor *a = c->figure;
  UnionActorSlot *s = c->slot;
  if (!a) return TRUE;
  switch (s->seq) {
  case 0: {
    if (HasCommand(a)) return FALSE;
    // Pairs 0 with 1 and 2 with 3: a player facing 2 makes the figure take command 3. The mask
    // keeps the index inside the table, and without a player direction 0 is assumed.
    const u8 kFacing[4] = {1, 0, 3, 2};
    const u32 dir = c->field && c->field->player ? FieldPlayer_GetFaceDir(c->field->player) : 0;
    FldAct_SetAcmd(a, kFacing[dir & 3]);
    s->seq = 1;
    return FALSE;
  }
  case 1:
    if (!FldAct_EndAcmd(a)) return FALSE;
    // Set only after the turn is done, and cleared again below when the talk ends.
    SetActorFlag(a, FLDACT_FACE_LOCKED);
    s->seq = 2;
    return FALSE;
  default:
    if (c->work->situ.group.talkTargetId == (s16)SlotId(s)) return FALSE;
    ClearActorFlag(a, FLDACT_FACE_LOCKED);
    return TRUE;
  }
}

// One phase of the slot's step; TRUE when its leave step has finished.
static BOOL UnionOneself_RunActor(UnionWork *w, UnionActorSlot *s, Field *field) {
  ActorCtx ctx = {w, s, FindFieldActor(Actors(w), SlotId(s)), field};
  // A step outside the table falls back to the idle row.
  const ActorStep &step = sUnionActorSteps[s->step < 4 ? s->step : 0];
  const ActorStepFunc f = s->phase == 0 ? step.begin : s->phase == 1 ? step.run : step.end;
  if (f && !f(&ctx)) return FALSE;
  // Each phase function starts with seq 0, so a step's own counter must not carry over into the
  // next phase.
  s->seq = 0;
  // Phases 0 and 1 only advance here, and the step changes after phase 2. A new figure thus spends
  // its first update on the empty begin phase and runs the appear step from the second.
  if (s->phase++ < 2) return FALSE;
  if (s->step == UNION_ACTOR_LEAVE) return TRUE;
  s->phase = 0;
  s->step = s->nextStep;
  // Idle is the default successor, so appear and talk return to it without naming it.
  s->nextStep = UNION_ACTOR_IDLE;
  return FALSE;
}

// The order matters within an entry: its life is settled first, then missing figures are created,
// then the slots run, so a new slot starts its first phase in the same update.
void UnionOneself_UpdateActors(UnionWork *w, GameData *, Field *field) {
  const u8 kNone[UNION_MAC_SIZE] = {};
  BOOL focus = std::memcmp(w->situ.focusMac, kNone, UNION_MAC_SIZE) != 0;
  for (UnionBeaconEntry &e : w->entries) {
    if (!InUse(e)) continue;
    UnionOneself_UpdateTimeout(w, &e);
    // An expired entry gets no new figures. Otherwise its places would be refilled as they emptied
    // and it could never be released.
    if (e.life != 0) UnionOneself_UpdateEntryActors(w, &e, field);
    if (focus && UnionOneself_ShowFocus(w, &e)) focus = FALSE;
    u32 empty = 0;
    // A reference to the pointer, so that setting it to null changes the entry itself.
    for (UnionActorSlot *&s : e.actors) {
      if (s && UnionOneself_RunActor(w, s, field)) {
        UnionOneself_FreeActorSlot(w, s);
        s = nullptr;
      }
      empty += s == nullptr;
    }
    // The entry is wiped only after its last slot is gone, because slots point back to it for
    // their id and beacon.
    if (empty == UNION_MEMBERS && e.life == 0) std::memset(&e, 0, sizeof e);
  }
  // A focus request lasts one update, whether or not its machine was found.
  std::memset(w->situ.focusMac, 0, UNION_MAC_SIZE);
}

// Repeats the friend and met tests for senders that already have a figure, so a result that
// changed since creation is passed on. It only adds: marks are removed when a slot is freed.
void UnionOneself_UpdateMarks(UnionWork *w, GameData *, Field *field) {
  if (!field) return;
  for (UnionBeaconEntry &e : w->entries) {
    if (!InUse(e) || !e.actors[0]) continue;
    FieldActor *a = FindFieldActor(Actors(w), UnionOneself_GetActorId(&e, 0));
    u32 kind;
    if (a && MarkKind(w, &e, &kind)) UnionEff_AddMark(field->unionEff, a, kind);
  }
}

} // namespace QZ_NS
