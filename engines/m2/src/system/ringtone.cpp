// The video-call ringtone's states and events.
#include "m2/ringtone.h"

#include "host/asset.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"

#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

// Runs a four-state ringtone whose next state comes from a table indexed by current state and
// event. RingtoneSys_SendEvent looks up that state and applies its sound settings; the lid
// callbacks, RingtoneSys_Ring, RingtoneSys_Stop and the timeout in RingtoneSys_Update feed events
// into it. The callbacks reach the object through sRingtoneSys. RingtoneSys_Update has to run once
// per frame to count the timer down.
QZ_MACHDATA static u8 sRingtoneStateTransitions[RINGTONE_STATES][4];
QZ_ASSET(QZ_GAME_CODE, "ringtone_sRingtoneStateTransitions", sRingtoneStateTransitions, "u8")

QZ_MACHBSS static RingtoneSys *sRingtoneSys;

static void SetMuted(RingtoneSys *r, BOOL muted) {
  for (int p = 1; p <= 4; p++) QVS_SndPlayerSetPlayerVolume(p, muted ? 0 : 127);
  PlayerVolumeFader_SetMuted(r->fader, muted);
}

static void StartTone(RingtoneSys *r) {
  // A tone already playing isn't restarted; a new ring just refills the timer.
  if (!QJL_SndPlayerIsActive(RINGTONE_PLAYER)) QJL_SEPlayKeepVol(RINGTONE_SEQ, RINGTONE_PLAYER);
  r->timer = RINGTONE_FRAMES;
}

static void StopTone(RingtoneSys *r) {
  QJL_SndPlayerStop(RINGTONE_PLAYER);
  r->timer = 0;
}

void RingtoneSys_SendEvent(RingtoneSys *r, s32 event) {
  const u8 next = sRingtoneStateTransitions[r->state & 3][event & 3];
  // The effects belong to the state being entered and run again even when it equals the current
  // one.
  switch (next & 3) {
  case 0:
    QVS_SndSetMasterVolume(127);
    SetMuted(r, FALSE);
    StopTone(r);
    break;
  case 1:
  case 3:
    QVS_SndSetMasterVolume(127);
    SetMuted(r, TRUE);
    StartTone(r);
    break;
  default:
    QVS_SndSetMasterVolume(0);
    StopTone(r);
    break;
  }
  // The table is ROM data: a state past the four reads as its low bits.
  r->state = next & 3;
}

void RingtoneSys_OnLidOpen(void *) {
  if (sRingtoneSys) RingtoneSys_SendEvent(sRingtoneSys, RINGTONE_EVENT_LID_OPEN);
}

void RingtoneSys_OnLidClose(void *) {
  if (sRingtoneSys) RingtoneSys_SendEvent(sRingtoneSys, RINGTONE_EVENT_LID_CLOSE);
}

void RingtoneSys_RestoreLidCallbacks(void) {
  if (sRingtoneSys) GCTX_HIDSetLidCallbacks(RingtoneSys_OnLidClose, RingtoneSys_OnLidOpen, sRingtoneSys);
}

RingtoneSys *RingtoneSys_Create(HeapID heap, PlayerVolumeFader *fader) {
  auto *r = (RingtoneSys *)QJL_HeapAlloc(heap, sizeof(RingtoneSys), TRUE);
  r->fader = fader;
  // Set before the restore call, which does nothing while this is null.
  sRingtoneSys = r;
  RingtoneSys_RestoreLidCallbacks();
  return r;
}

void RingtoneSys_Free(RingtoneSys *r) {
  // The lid callbacks must never reach a freed ringtone.
  if (sRingtoneSys == r) sRingtoneSys = nullptr;
  QJL_HeapFree(r);
}

void RingtoneSys_Ring(RingtoneSys *r) { RingtoneSys_SendEvent(r, RINGTONE_EVENT_RING); }
void RingtoneSys_Stop(RingtoneSys *r) { RingtoneSys_SendEvent(r, RINGTONE_EVENT_STOP); }

void RingtoneSys_Update(RingtoneSys *r) {
  BOOL ringing = FALSE;
  // Counts before testing: a timer of 3 keeps the tone going for two updates and stops it on the
  // third, when states 1 and 3 also get the stop event.
  if (r->timer) r->timer--;
  if (r->timer) {
    if (!QJL_SndPlayerIsActive(RINGTONE_PLAYER)) QJL_SEPlayKeepVol(RINGTONE_SEQ, RINGTONE_PLAYER);
    ringing = TRUE;
  } else if (QJL_SndPlayerIsActive(RINGTONE_PLAYER)) {
    QJL_SndPlayerStop(RINGTONE_PLAYER);
  }
  if (!ringing && (r->state == 1 || r->state == 3)) RingtoneSys_SendEvent(r, RINGTONE_EVENT_STOP);
}

} // namespace QZ_NS
