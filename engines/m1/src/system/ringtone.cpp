// The player volume fader (the music's fade and the ringtone's mute) and
// the ringtone's states and events.
#include "m1/ringtone.h"

#include "host/asset.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"

#include "m1/snd.h"
#include "m1/ui.h"

namespace QZ_NS {

// ---- the fader

u8 PlayerVolumeFader_CalcVolume(const PlayerVolumeFader *f) {
  // This also keeps the division below away from fadeFrames 0, as SetVolume zeroes both fields
  // together.
  if (f->counter == 0) return f->startVolume;
  const s32 start = f->startVolume, target = f->targetVolume;
  // Multiplying before dividing keeps the fraction: from 127 to 0 in 4 frames, counter 1 gives 127
  // - 31 = 96 and counter 4 gives 0.
  return (u8)(start + (target - start) * (s32)f->counter / (s32)f->fadeFrames);
}

static void PlayerVolumeFader_Commit(PlayerVolumeFader *f) {
  // Muting only changes what is sent to the player. The fade keeps counting underneath, so
  // unmuting lands on the level it has reached by then.
  QVS_SndPlayerSetPlayerVolume(f->player, f->muted ? 0 : PlayerVolumeFader_CalcVolume(f));
}

static void PlayerVolumeFader_SetVolume(PlayerVolumeFader *f, u8 volume) {
  f->startVolume = f->targetVolume = volume;
  f->fadeFrames = f->counter = 0;
  PlayerVolumeFader_Commit(f);
}

PlayerVolumeFader *PlayerVolumeFader_Create(HeapID heap, u8 player) {
  auto *f = (PlayerVolumeFader *)QJL_HeapAllocate(heap, sizeof(PlayerVolumeFader), TRUE, __FILE_NAME__, __LINE__);
  // Applied before the player number is set: player 0 goes to 127.
  PlayerVolumeFader_SetVolume(f, 127);
  f->muted = 0;
  f->player = player;
  return f;
}

void PlayerVolumeFader_Free(PlayerVolumeFader *fader) { QJL_HeapFree(fader); }

void PlayerVolumeFader_Update(PlayerVolumeFader *f) {
  // Once the counter reaches fadeFrames the target has been sent, and later updates send nothing.
  if (f->counter < f->fadeFrames) {
    f->counter++;
    PlayerVolumeFader_Commit(f);
  }
}

void PlayerVolumeFader_SetFade(PlayerVolumeFader *f, u8 volume, u16 frames) {
  if (!frames) {
    PlayerVolumeFader_SetVolume(f, volume);
    return;
  }
  // Taken first, while the old fade's fields are still intact. A fade that interrupts another
  // starts from the level reached, without a jump.
  f->startVolume = PlayerVolumeFader_CalcVolume(f);
  f->targetVolume = volume;
  f->fadeFrames = frames;
  f->counter = 0;
}

void PlayerVolumeFader_SetMuted(PlayerVolumeFader *f, BOOL muted) {
  f->muted = muted ? 1 : 0;
  PlayerVolumeFader_Commit(f);
}

// ---- the ringtone

QZ_MACHDATA static u8 sRingtoneStateTransitions[RINGTONE_STATES][4];
// Indexed by the current state and then the event; the entry is the next state.
QZ_ASSET(QZ_GAME_CODE, "ringtone_sRingtoneStateTransitions", sRingtoneStateTransitions, "u8")

QZ_MACHBSS static RingtoneSys *sRingtoneSys;

static void RingtoneSys_SetMuted(RingtoneSys *r, BOOL muted) {
  // Players 1 to 4 have no fade, so they switch between 0 and 127. The fader's player goes through
  // the fader to keep its level.
  for (int p = 1; p <= 4; p++) QVS_SndPlayerSetPlayerVolume(p, muted ? 0 : 127);
  PlayerVolumeFader_SetMuted(r->fader, muted);
}

static void RingtoneSys_StartTone(RingtoneSys *r) {
  // Ringing again while the tone plays doesn't restart it but only refills the timer.
  if (!QJL_SndPlayerIsActive(RINGTONE_SLOT)) QJL_SEPlayKeepVol(RINGTONE_SEQ, RINGTONE_SLOT);
  r->timer = RINGTONE_FRAMES;
}

static void RingtoneSys_StopTone(RingtoneSys *r) {
  QJL_SndPlayerStop(RINGTONE_SLOT);
  r->timer = 0;
}

void RingtoneSys_SendEvent(RingtoneSys *r, s32 event) {
  // The table is ROM data: a state past the four reads as its low bits.
  const s32 next = sRingtoneStateTransitions[r->state & 3][event & 3] & 3;
  switch (next) {
  case 0:
    QVS_SndSetMasterVolume(127);
    RingtoneSys_SetMuted(r, FALSE);
    RingtoneSys_StopTone(r);
    break;
  // States 1 and 3 sound the same; they differ in the event that RingtoneSys_Update sends when the
  // time is up.
  case 1:
  case 3:
    QVS_SndSetMasterVolume(127);
    RingtoneSys_SetMuted(r, TRUE);
    RingtoneSys_StartTone(r);
    break;
  default:
    // Silences all output through the master volume and leaves the player mutes as they were. The
    // other states set the master back to 127.
    QVS_SndSetMasterVolume(0);
    RingtoneSys_StopTone(r);
    break;
  }
  r->state = next;
}

void RingtoneSys_OnLidOpen(void *) {
  // The callback argument is ignored in favour of the global, which is null once the ringtone is
  // freed.
  if (sRingtoneSys) RingtoneSys_SendEvent(sRingtoneSys, RINGTONE_EVENT_LID_OPEN);
}

void RingtoneSys_OnLidClose(void *) {
  if (sRingtoneSys) RingtoneSys_SendEvent(sRingtoneSys, RINGTONE_EVENT_LID_CLOSE);
}

void RingtoneSys_RestoreLidCallbacks(void) {
  // Can be called again after other code has installed lid callbacks of its own.
  if (sRingtoneSys) GCTX_HIDSetLidCallbacks(RingtoneSys_OnLidClose, RingtoneSys_OnLidOpen, sRingtoneSys);
}

RingtoneSys *RingtoneSys_Create(HeapID heap, PlayerVolumeFader *fader) {
  auto *r = (RingtoneSys *)QJL_HeapAllocate(heap, sizeof(RingtoneSys), TRUE, __FILE_NAME__, __LINE__);
  r->timer = 0;
  r->fader = fader;
  sRingtoneSys = r;
  RingtoneSys_RestoreLidCallbacks();
  return r;
}

void RingtoneSys_Free(RingtoneSys *r) {
  // The lid callbacks must never reach a freed ringtone.
  if (sRingtoneSys == r) sRingtoneSys = nullptr;
  // The fader was only borrowed, so it isn't freed here.
  QJL_HeapFree(r);
}

void RingtoneSys_Ring(RingtoneSys *r) { RingtoneSys_SendEvent(r, RINGTONE_EVENT_RING); }
void RingtoneSys_Stop(RingtoneSys *r) { RingtoneSys_SendEvent(r, RINGTONE_EVENT_STOP); }

// Whether the tone still rings: within its time it is replayed whenever it ends.
static BOOL RingtoneSys_UpdateTimer(RingtoneSys *r) {
  // Counted down before the test: a timer of 3 reports ringing for two updates, and the third
  // stops the tone.
  if (r->timer) r->timer--;
  if (r->timer) {
    if (!QJL_SndPlayerIsActive(RINGTONE_SLOT)) QJL_SEPlayKeepVol(RINGTONE_SEQ, RINGTONE_SLOT);
    return TRUE;
  }
  if (QJL_SndPlayerIsActive(RINGTONE_SLOT)) QJL_SndPlayerStop(RINGTONE_SLOT);
  return FALSE;
}

void RingtoneSys_Update(RingtoneSys *r) {
  const BOOL ringing = RingtoneSys_UpdateTimer(r);
  if (ringing) return;
  // Only the ringing states react to the time running out, and the transition table decides where
  // the event leads.
  if (r->state == 1) RingtoneSys_SendEvent(r, RINGTONE_EVENT_STOP);
  else if (r->state == 3) RingtoneSys_SendEvent(r, RINGTONE_EVENT_LID_OPEN);
}

} // namespace QZ_NS
