// Item use, scoring and the audience's focus on the stage.
#include "m2/sta_act_item.h"

#include "m2/main.h"
#include "m2/mus_comm.h"
#include "m2/musical_program.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/sta_act_audience.h"
#include "m2/sta_act_button.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"

namespace QZ_NS {

namespace {

// Turns requests to use a held item into an effect on the performer, a score and a new focus for
// the audience. Requests come from the player through StaActing_UseItem or from NPC timers that
// count down in StaActing_UpdateNpcItemUse. StaActing_UpdateItemUse collects them, from
// itemRequests offline or from the link when comm is set, starts the effects and puts the
// spotlight on one performer. When the spotlight runs out, its item may be scored and the ranks
// rebuilt. Changes of focus only set audienceRefresh, and StaActing_UpdateAudience does the work
// later.
enum : u32 {
  TIMING_NONE = 0,
  // An itemTiming between TIMING_NONE and this value is a delay; from here up the values select a
  // rule instead.
  TIMING_APPEAL = 0xfffd,
  TIMING_QUARTER = 0xfffe,
  TIMING_HALF = 0xffff,
  SCORE_LOUD_POINTS = 7,
};

BOOL Online(const StaActingWork *w) { return w->param->comm != nullptr; }
// In a linked show only the parent runs the NPC timers, so the random draws are made on one
// machine.
BOOL Schedules(const StaActingWork *w) { return !Online(w) || MusComm_IsParent(w->param->comm); }
MusicalVoskParam *Participant(const StaActingWork *w, u32 pos) {
  return pos < STA_ACT_POSITIONS ? w->param->performers[pos] : nullptr;
}
u32 Total(const StaActingWork *w, u32 pos) {
  const MusicalVoskParam *p = Participant(w, pos);
  // An empty position counts as 0 points plus its bonus. The bonus is read without a range check,
  // so pos must be below STA_ACT_POSITIONS.
  return (u16)((p ? p->totalPoints : 0) + w->bonusPoints[pos]);
}
u32 Hand(u32 slot) { return slot == STA_ACT_HAND_RIGHT ? 1 : 0; }
BOOL Effecting(const StaActingWork *w, u32 pos) { return w->vosks[pos] && StaActVosk_IsItemEffect(w->vosks[pos]); }

// The effect and the used hand are recorded before the NPC timing runs, because that step reads
// both to decide who may still be scheduled.
void StartUse(StaActingWork *w, u32 pos, u32 slot) {
  if (w->vosks[pos]) StaActVosk_StartItemEffect(w->voskSys, w->vosks[pos], (u8)slot);
  w->handsUsed[pos][Hand(slot)] = 1;
  StaActing_SetNpcItemTiming(w, STA_ACT_TIMING_AFTER_USE, (u8)pos);
}

void Spotlight(StaActingWork *w, u32 pos, u32 slot) {
  // Must be read before spotlightPos is overwritten below. Only a spotlight that starts from
  // nothing scores; one that takes over a running spotlight clears the flag and restarts the
  // timer.
  w->spotlightScores = w->spotlightPos == STA_ACT_NONE;
  w->spotlightTimer = STA_ACT_SPOTLIGHT_FRAMES;
  w->spotlightPos = (u8)pos;
  w->spotlightSlot = (u8)slot;
  w->audienceRefresh = 1;
}

} // namespace

void StaActing_UseItem(StaActingWork *w, u8 slot) {
  if (Online(w)) {
    // Online the slot is only noted here; StaActing_UpdateItemUse passes it to the link.
    w->linkRequestPending = 1;
    w->linkRequestedSlot = slot;
  } else if (w->ownPos < STA_ACT_POSITIONS) {
    w->itemRequests[w->ownPos] = 1;
    w->requestedSlots[w->ownPos] = slot;
  }
}

u32 StaActing_IsUsingItem(StaActingWork *w) {
  if (w->ownPos >= STA_ACT_POSITIONS) return 0;
  // A request that is still waiting counts as use, so the gap before the effect starts is covered.
  return Effecting(w, w->ownPos) ? 1 : w->itemRequests[w->ownPos];
}

void StaActing_SetNpcItemTiming(StaActingWork *w, u32 mode, u8 pos) {
  if (!Schedules(w)) return;
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) {
    const MusicalVoskParam *p = Participant(w, i);
    // An NPC has at most one use under way: a running effect, a waiting request or a counting
    // timer each rule out a new one.
    if (!p || p->kind != MUSICAL_VOSK_NPC || Effecting(w, i) || w->itemRequests[i] || w->npcItemTimers[i]) continue;
    // A hand can be chosen only if it holds a prop and has not been used before.
    const BOOL left = p->equips[STA_ACT_HAND_LEFT].prop != MUSICAL_NO_PROP && !w->handsUsed[i][0];
    const BOOL right = p->equips[STA_ACT_HAND_RIGHT].prop != MUSICAL_NO_PROP && !w->handsUsed[i][1];
    if (!left && !right) continue;
    u32 hand = left ? STA_ACT_HAND_LEFT : STA_ACT_HAND_RIGHT;
    if (left && right) hand = QJL_RandomMTRange(2) == 1 ? STA_ACT_HAND_RIGHT : STA_ACT_HAND_LEFT;
    const u32 v = p->itemTiming;
    switch (mode) {
    case STA_ACT_TIMING_BUTTONS:
      if (v != TIMING_NONE && v < TIMING_APPEAL) {
        // Spreads the delay by up to 60 either way. A delay of 200 with a draw of 120 gives 260; a
        // delay of 30 with a draw of 0 gives -30, stored as 0, which schedules nothing.
        const s32 t = (s32)v + (s32)QJL_RandomMTRange(121) - 60;
        w->npcItemTimers[i] = (u16)(t < 0 ? 0 : t > 0xffff ? 0xffff : t);
        w->npcHands[i] = hand;
      }
      break;
    case STA_ACT_TIMING_APPEAL:
      // This is the one mode that looks at pos: only the performer who made the appeal reacts.
      if (v == TIMING_APPEAL && i == pos) {
        w->npcItemTimers[i] = (u16)(30 + QJL_RandomMTRange(30));
        w->npcHands[i] = hand;
      }
      break;
    case STA_ACT_TIMING_AFTER_USE:
      // Each NPC draws for itself, so one item use can set off several others or none.
      if ((v == TIMING_HALF && QJL_RandomMTRange(100) < 50) || (v == TIMING_QUARTER && QJL_RandomMTRange(100) < 25)) {
        w->npcItemTimers[i] = (u16)(60 + QJL_RandomMTRange(60));
        w->npcHands[i] = hand;
      }
      break;
    default: break;
    }
  }
}

void StaActing_UpdateNpcItemUse(StaActingWork *w) {
  if (!Schedules(w)) return;
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) {
    // Zero means idle, so the use fires only on the step from 1 to 0, once per schedule.
    if (w->npcItemTimers[i] == 0 || --w->npcItemTimers[i] != 0) continue;
    if (Online(w)) {
      MusComm_SetEquipRequest(w->param->comm, (u8)i, (u8)w->npcHands[i]);
    } else {
      w->itemRequests[i] = 1;
      w->requestedSlots[i] = w->npcHands[i];
    }
  }
}

void StaActing_UpdateItemUse(StaActingWork *w) {
  if (!Online(w)) {
    u32 candidates[STA_ACT_POSITIONS], n = 0;
    for (u32 j = 0; j < STA_ACT_POSITIONS; j++) {
      if (!w->itemRequests[j]) continue;
      // Cleared before StartUse. Positions later in the loop still hold their requests, so the NPC
      // timing inside StartUse passes over them.
      w->itemRequests[j] = 0;
      candidates[n++] = j;
      StartUse(w, j, w->requestedSlots[j]);
    }
    if (n) {
      // Everyone who asked gets the effect, but one of them gets the spotlight. With requests from
      // positions 1 and 3, candidates holds {1, 3} and the draw picks an index below 2.
      const u32 pos = candidates[QJL_RandomLCAlt(n)];
      Spotlight(w, pos, w->requestedSlots[pos]);
    }
  } else {
    void *comm = w->param->comm;
    // The request stays pending until the link accepts it, so a refusal is tried again on the next
    // call.
    if (w->linkRequestPending && MusComm_RequestEquip(comm, (u8)w->linkRequestedSlot)) w->linkRequestPending = 0;
    // The limelight is handled before the loop below, which clears the used slots that Spotlight
    // needs to read.
    const u8 lit = MusComm_GetLimelightPos(comm);
    if (lit < STA_ACT_POSITIONS) {
      Spotlight(w, lit, MusComm_GetEquipUsed(comm, lit));
      MusComm_ClearLimelightPos(comm);
    }
    for (u32 j = 0; j < STA_ACT_POSITIONS; j++) {
      const u8 slot = MusComm_GetEquipUsed(comm, (u8)j);
      if (slot == STA_ACT_NO_HAND) continue;
      MusComm_ClearEquipUsed(comm, (u8)j);
      StartUse(w, j, slot);
    }
  }
  if (w->spotlightTimer == 0) return;
  // The timer falls by the updates covered in this call. With 5 left and 2 updates per call it
  // goes 5, 3, 1 and runs out on the third call.
  if (w->spotlightTimer > w->updateCount) {
    w->spotlightTimer = (u16)(w->spotlightTimer - w->updateCount);
    return;
  }
  w->spotlightTimer = 0;
  const u8 pos = w->spotlightPos, slot = w->spotlightSlot;
  // The slot check keeps a value that names no equipment from indexing equips and itemUsed.
  if (w->spotlightScores == 1 && pos < STA_ACT_POSITIONS && slot < MUSICAL_EQUIPS) {
    if (!Online(w)) {
      const u16 se = StaActing_ScoreItem(w, pos, slot);
      if (MusicalVoskParam *p = Participant(w, pos)) p->itemUsed[slot] = 1;
      QJL_SndSEPlay(se);
    } else if (MusComm_IsParent(w->param->comm)) {
      const u16 se = StaActing_ScoreItem(w, pos, slot);
      // The parent alone scores and sends the result on: 1 for small applause, 2 for medium. The
      // other machines just end the spotlight.
      MusComm_QueueEquipResult(w->param->comm, pos, slot, se == STA_ACT_SE_APPLAUSE_SMALL ? 1 : 2);
    }
  }
  w->spotlightPos = STA_ACT_NONE;
  w->audienceRefresh = 1;
}

u16 StaActing_ScoreItem(StaActingWork *w, u8 pos, u8 slot) {
  const MusicalVoskParam *p = Participant(w, pos);
  u32 points = 0;
  if (p && slot < MUSICAL_EQUIPS && w->param->program)
    points = MusicalProgram_GetPropPoints(w->param->program,
                                          MusItemData_GetKind(StaActing_GetItemData(w), p->equips[slot].prop));
  w->bonusPoints[pos] = (u8)(w->bonusPoints[pos] + points);
  // Ranks depend on the bonus, so they are rebuilt straight after it changes.
  StaActing_UpdateRanks(w);
  // 7 points or more give medium applause; 6 or fewer, including an item that earns nothing, give
  // small.
  return points >= SCORE_LOUD_POINTS ? STA_ACT_SE_APPLAUSE_MEDIUM : STA_ACT_SE_APPLAUSE_SMALL;
}

// A rank is the number of positions with a strictly higher total, so ties share one. Totals of 50,
// 50 and 30 give ranks 0, 0 and 2.
void StaActing_UpdateRanks(StaActingWork *w) {
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) {
    u8 rank = 0;
    for (u32 j = 0; j < STA_ACT_POSITIONS; j++)
      if (j != i && Total(w, j) > Total(w, i)) rank++;
    w->ranks[i] = rank;
  }
}

void StaActing_PlayApplause(StaActingWork *w) {
  u32 m = 255;
  // The lowest total decides the sound, capped at 255. A lowest total of 45 plays medium applause,
  // and 0 plays nothing.
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) m = Total(w, i) < m ? Total(w, i) : m;
  if (m >= 70) QJL_SndSEPlay(STA_ACT_SE_APPLAUSE_LARGE);
  else if (m >= 30) QJL_SndSEPlay(STA_ACT_SE_APPLAUSE_MEDIUM);
  else if (m >= 1) QJL_SndSEPlay(STA_ACT_SE_APPLAUSE_SMALL);
}

// Rebuilds the focus from scratch when marked. The order of choice is the spotlight, then the
// focus set by StaActing_SetAudienceFocus, then a single stage light, and last every performer of
// rank 0.
void StaActing_UpdateAudience(StaActingWork *w) {
  if (!w->audienceRefresh) return;
  StaActAudienceSys *a = w->audience;
  for (u8 i = 0; i < STA_ACT_POSITIONS; i++) StaActAudience_SetCheerVosk(a, i, 0);
  StaActAudience_SetLookLight(a, 255);
  w->cheeredPos = w->watchedLight = STA_ACT_NONE;
  // light keeps the last index found, so it is meaningful only when lights ends at exactly 1.
  u32 lights = 0, light = 0;
  for (u32 i = 0; i < STA_ACT_LIGHTS; i++)
    if (w->lights[i]) lights++, light = i;
  if (w->spotlightPos < STA_ACT_POSITIONS) {
    w->cheeredPos = w->spotlightPos;
    StaActAudience_SetCheerVosk(a, w->cheeredPos, 1);
  } else if (w->focusPos < STA_ACT_POSITIONS) {
    w->cheeredPos = w->focusPos;
    StaActAudience_SetCheerVosk(a, w->cheeredPos, 1);
  } else if (lights == 1) {
    w->watchedLight = (u8)light;
    StaActAudience_SetLookLight(a, (u8)light);
  } else {
    for (u8 i = 0; i < STA_ACT_POSITIONS; i++)
      if (w->ranks[i] == 0) StaActAudience_SetCheerVosk(a, i, 1);
  }
  w->audienceRefresh = 0;
}

u8 StaActing_GetLightUpVosk(StaActingWork *w) { return w->spotlightPos; }
// Gives the points without the bonus, unlike the totals used for ranking.
u16 StaActing_GetPoints(StaActingWork *w, u8 pos) {
  const MusicalVoskParam *p = Participant(w, pos);
  return p ? p->totalPoints : 0;
}
u8 StaActing_GetBonusPoints(StaActingWork *w, u8 pos) { return pos < STA_ACT_POSITIONS ? w->bonusPoints[pos] : 0; }
void StaActing_SetAudienceFocus(StaActingWork *w, u8 pos, u32 on) {
  // Any value of on other than 1 drops the focus, whichever position is passed.
  w->focusPos = on == 1 ? pos : (u8)STA_ACT_NONE;
  w->audienceRefresh = 1;
}
void StaActing_RefreshAudience(StaActingWork *w) { w->audienceRefresh = 1; }

} // namespace QZ_NS
