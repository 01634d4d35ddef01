// The effect script commands of sound: effects panned to a creature's side,
// now or delayed, slides of a player's pitch, volume or pan, stops, and the
// creatures' cries, which lower the battle music while they play.
#include "m2/btlv_effvm.h"

#include "fx/fx.h"
#include "qvssnd/qvssnd.h"

#include "m2/btlv_effect.h"
#include "m2/btlv_mcss.h"
#include "m2/heap.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

namespace {

// Each script command reads its operands first, gives up if the script overran, and then either
// acts at once or allocates a small data block and hands it to a per-frame task. AddTask registers
// these tasks, and the end callbacks of the delayed and slide tasks clear the flag in the shared
// BtlvEffvmWork that was set when the task was added. Cries also share the work's slot array:
// PlayCries fills it and lowers the music, and one waiting task empties it and raises the music
// again.
enum : u32 {
  OWN_PLAYER = 5,  // the sound's own player
  SOUND_PLAYERS = 5,
  ALL_TRACKS = 0xFFFF,
  MOD_MAX = 255,
  TASK_PRIORITY = 0,
  SCRIPT_GROUP = 1,
  CRY_GROUP = 0,  // outlives the script
  PAN_CODE_CENTRE = 2,
  SLIDE_ONCE = 0,
  SLIDE_BACK_AND_FORTH = 1,
  SLIDE_PITCH = 0,
  SLIDE_VOLUME = 1,
  SLIDE_PAN = 2,
  FX_SHIFT = 12,
  CRY_FADE_FRAMES = 10,
};

// The pans are whole numbers, while the music levels are fixed point with 12 fraction bits, so 127
// is held as 520192.
enum : s32 { PAN_SIDE_1 = 127, PAN_SIDE_0 = -128, BGM_HIGH = 127 << FX_SHIFT, BGM_LOW = 107 << FX_SHIFT };

BtlvEffvmWork *W(void *work) { return (BtlvEffvmWork *)work; }
HeapID Tail(const BtlvEffvmWork *w) { return (HeapID)(w->heap | HEAPID_TAIL); }
// Operands are read as unsigned words and reinterpreted, so 0xFFFFFFFF arrives as -1.
s32 Op(VM *vm) { return (s32)VM_Read32(vm); }
u32 Yield(void *work) { return (u32)W(work)->yield; }

template <class T> T *NewWork(BtlvEffvmWork *w) { return (T *)QJL_HeapAlloc(Tail(w), sizeof(T), TRUE); }

// Adds a task on the machine's manager; false (its work freed) when none
// can be had.
bool AddTask(BtlvEffvmWork *w, QJL_TCBFunc func, void *data, BtlvEffectTaskEnd end, s32 group) {
  // Takes over data: on false the block is already freed, so callers must not touch it again.
  QJL_TCB *task = w->tasks ? QJL_TCBMgrAddTask(w->tasks, func, data, TASK_PRIORITY) : nullptr;
  if (!task) {
    QJL_HeapFree(data);
    return false;
  }
  BtlvEffect_AddTask(task, end, group);
  return true;
}

// Odd positions are panned to 127 and even ones to -128.
s32 SidePan(u32 pos) { return (pos & 1) ? PAN_SIDE_1 : PAN_SIDE_0; }

s32 PanOf(VM *vm, s32 code) {
  if (code == (s32)PAN_CODE_CENTRE) return 0;
  return SidePan(BtlvEffvm_GetTargetPosition(vm, code));
}

// The sound is started before its player is adjusted, because with OWN_PLAYER the player is known
// only by asking which one the sound uses.
void PlaySENow(s32 sound, s32 player, s32 pan, s32 pitch, s32 volume, s32 depth, s32 speed) {
  u32 index = (u32)player;
  if (index == OWN_PLAYER) {
    QJL_SndSEPlay((u16)sound);
    index = QJL_SndSeqGetPlayerIndex((u16)sound);
  } else {
    QJL_SEPlayKeepVol((u16)sound, index);
  }
  // The index is unsigned, so a negative player such as -1 becomes a huge number and is turned
  // away here too. The sound has been started by then; only the settings are skipped.
  if (index >= SOUND_PLAYERS) return;  // no such player
  QVS_SndHandle *handle = QJL_SndPlayerGetHandle(index);
  QVS_SndPlayerSetVolume(handle, volume);
  QJL_SndPlayerSetParams(index, -1, -1, pan);
  QJL_SndPlayerSetParams(index, -1, pitch, -1);
  // A depth of 0 leaves the track modulation untouched, and speed is then ignored.
  if (depth != 0) {
    QVS_SndPlayerSetTrackModDepth(handle, ALL_TRACKS, depth);
    QVS_SndPlayerSetTrackModSpeed(handle, ALL_TRACKS, speed);
  }
}

// ---------------------------------------------------------------- delayed sounds

struct DelayedSE {
  BtlvEffvmWork *work;
  s32 sound, player, pan, frames, pitch, volume, depth, speed;
};

void DelayedSETask(QJL_TCB *task, void *data) {
  DelayedSE *d = (DelayedSE *)data;
  // Counts down before testing, so a delay of 3 plays on the third run and a delay of 1 on the
  // first.
  if (--d->frames > 0) return;
  PlaySENow(d->sound, d->player, d->pan, d->pitch, d->volume, d->depth, d->speed);
  BtlvEffect_EndTask(task);
}

// Reaches the work through the task's data, so that block must still be allocated when this runs.
void DelayedSEEnd(QJL_TCB *task) { ((DelayedSE *)QJL_TCBGetData(task))->work->flags &= ~EFFVM_SE_DELAYED; }

// ---------------------------------------------------------------- slides

struct SESlide {
  BtlvEffvmWork *work;
  s32 player;
  s32 kind;
  s32 parameter;
  s32 from;
  s32 to;
  FX_fx32 current;
  FX_fx32 step;
  s32 startWait;
  // Steps left in the current sweep, reloaded from frames when a sweep ends.
  s32 framesLeft;
  s32 frames;
  s32 waitCounter;
  s32 stepWait;
  // Counts single sweeps, not round trips. Even means running toward to, odd means running back
  // toward from.
  s32 sweepsLeft;
};

void SlideTask(QJL_TCB *task, void *data) {
  SESlide *s = (SESlide *)data;
  if (s->startWait != 0) {
    s->startWait--;
    return;
  }
  if (s->waitCounter != 0) {
    s->waitCounter--;
    return;
  }
  // With a stepWait of 2 the slide moves on every third run, so frames counts steps rather than
  // runs.
  s->waitCounter = s->stepWait;
  s->current = (FX_fx32)((u32)s->current + (u32)s->step);
  s32 value = s->current >> FX_SHIFT;
  // Held at the end of the sweep it runs toward.
  const s32 limit = (s->sweepsLeft & 1) ? s->from : s->to;
  // A sweep makes frames + 1 steps, and this keeps the extra one in range. From 0 to 100 in 10
  // frames moves by 10: the tenth step reaches 100, and the eleventh would give 110 but is held at
  // 100.
  if ((s->step > 0 && value > limit) || (s->step < 0 && value < limit)) value = limit;
  s->current = (FX_fx32)((u32)value << FX_SHIFT);
  const u32 player = (u32)s->player;
  if (s->parameter == SLIDE_PITCH)
    QJL_SndPlayerSetParams(player, -1, value, -1);
  else if (s->parameter == SLIDE_VOLUME)
    QJL_SndPlayerSetVolume(player, value);
  else if (s->parameter == SLIDE_PAN)
    QJL_SndPlayerSetParams(player, -1, -1, value);
  if (s->framesLeft != 0) {
    s->framesLeft--;
    return;
  }
  s->framesLeft = s->frames;
  if (s->kind == SLIDE_ONCE) {
    BtlvEffect_EndTask(task);
  } else if (s->kind == SLIDE_BACK_AND_FORTH) {
    // One round trip starts with 2: the first sweep leaves 1 and reverses the step, and the second
    // finds 1 and ends the task.
    if (s->sweepsLeft-- <= 1) {
      BtlvEffect_EndTask(task);
      return;
    }
    s->step = -s->step;
  }
}

void SlideEnd(QJL_TCB *task) { ((SESlide *)QJL_TCBGetData(task))->work->flags &= ~EFFVM_SE_SLIDING; }

void StartSlide(BtlvEffvmWork *w, s32 player, s32 kind, s32 parameter, s32 from, s32 to, s32 startWait, s32 frames,
                s32 stepWait, s32 sweeps) {
  // Checked before allocating, so without a task manager nothing is allocated and no flag is set.
  if (!w->tasks) return;
  SESlide *s = NewWork<SESlide>(w);
  s->work = w;
  s->player = player;
  s->kind = kind;
  s->parameter = parameter;
  s->from = from;
  s->to = to;
  s->startWait = startWait;
  s->framesLeft = s->frames = frames;
  s->waitCounter = 0;
  s->stepWait = stepWait;
  // Each requested sweep is a trip there and back, hence the doubling; a back-and-forth slide
  // asked for 0 still makes one round trip.
  s->sweepsLeft = (s32)((u32)sweeps * 2);
  if (s->sweepsLeft == 0 && kind == SLIDE_BACK_AND_FORTH) s->sweepsLeft = 2;
  // The shift is done unsigned because from may be negative, as with a pan of -128.
  s->current = (FX_fx32)((u32)from << FX_SHIFT);
  // The divider's rule stands for a slide of no frames.
  s->step = FX_Div((FX_fx32)(((u32)to - (u32)from) << FX_SHIFT), (FX_fx32)((u32)frames << FX_SHIFT));
  // The flag is set only once the task exists, since SlideEnd is what clears it.
  if (AddTask(w, SlideTask, s, SlideEnd, SCRIPT_GROUP)) w->flags |= EFFVM_SE_SLIDING;
}

// ---------------------------------------------------------------- cries

// The first free cry slot; slot 0 when all six are taken.
u32 BtlvEffvm_GetFreeVoiceSlot(const BtlvEffvmWork *w) {
  // A slot holding -1 is free; any other value is the voice stored by PlayCries.
  for (u32 i = 0; i < BTLV_EFFVM_CRIES; i++)
    if (w->cries[i] == -1) return i;
  return 0;
}

void BtlvEffvm_CryWaitTask(QJL_TCB *task, void *data) {
  // The block holds only a pointer to the work, not a copy, so slots filled after this task
  // started are watched too.
  BtlvEffvmWork *w = *(BtlvEffvmWork **)data;
  BOOL playing = FALSE;
  for (s32 &slot : w->cries) {
    if (slot == -1) continue;
    if (VoskVoice_IsPlaying((u32)slot))
      playing = TRUE;
    else
      slot = -1;
  }
  // One cry still playing keeps the music low, so overlapping cries share a single raise after the
  // last of them.
  if (playing) return;
  BtlvEffvm_StartBgmFade(w, BGM_LOW, BGM_HIGH, CRY_FADE_FRAMES);
  w->flags &= ~EFFVM_BGM_LOWERED_TWICE;
  BtlvEffect_EndTask(task);
}

// Plays the cries and lowers the music; the wait that raises it again is
// started unless the music was lowered already (its raise is someone
// else's then).
void PlayCries(BtlvEffvmWork *w, const u32 *positions, u32 n, s32 pitch, s32 volume, s32 o1, s32 o2, s32 o3) {
  for (u32 i = 0; i < n; i++)
    w->cries[BtlvEffvm_GetFreeVoiceSlot(w)] =
        (s32)BtlvMcss_PlayCry(BtlvEffect_GetMcss(), positions[i], pitch, volume, o1, o2, o3);
  // Read before the fade call, so it tells whether the music was low before this cry.
  const BOOL lowered = (w->flags & EFFVM_BGM_LOWERED) != 0;
  BtlvEffvm_StartBgmFade(w, BGM_HIGH, BGM_LOW, CRY_FADE_FRAMES);
  if (lowered) return;
  BtlvEffvmWork **data = NewWork<BtlvEffvmWork *>(w);
  *data = w;
  // No end callback is needed as no flag marks this task. It goes in the cry group, so the raise
  // does not depend on the script's own group.
  AddTask(w, BtlvEffvm_CryWaitTask, data, nullptr, CRY_GROUP);
}

// Holds a single position, so a delayed cry for several creatures needs one block and one task for
// each.
struct DelayedCry {
  BtlvEffvmWork *work;
  s32 position, pitch, volume, option1, option2, option3, frames;
};

void DelayedCryTask(QJL_TCB *task, void *data) {
  DelayedCry *d = (DelayedCry *)data;
  if (--d->frames > 0) return;
  const u32 pos = (u32)d->position;
  PlayCries(d->work, &pos, 1, d->pitch, d->volume, d->option1, d->option2, d->option3);
  BtlvEffect_EndTask(task);
}

void DelayedCryEnd(QJL_TCB *task) { ((DelayedCry *)QJL_TCBGetData(task))->work->flags &= ~EFFVM_CRY_DELAYED; }

} // namespace

// ---------------------------------------------------------------- operations

void BtlvEffvm_PlaySEAt(BtlvEffvm *machine, s32 sound, s32 player, s32 panCode, s32 pitch, s32 volume, s32 depth,
                        s32 speed, s32 delay) {
  VM *vm = BtlvEffvm_VM(machine);
  BtlvEffvmWork *w = BtlvEffvm_GetWork(machine);
  // Returns before the flag is set, so a muted sound does not count as played.
  if (BtlvEffect_GetMuteSE()) return;
  w->flags |= EFFVM_SE_PLAYED;
  // The pan is settled now, even for a delayed sound, which therefore keeps the side found when
  // the command ran.
  const s32 pan = PanOf(vm, panCode);
  // Depth and speed are capped at 255, so 300 becomes 255; negative values pass through unchanged.
  if (depth >= 256) depth = MOD_MAX;
  if (speed >= 256) speed = MOD_MAX;
  if (delay == 0) {
    PlaySENow(sound, player, pan, pitch, volume, depth, speed);
    return;
  }
  if (!w->tasks) return;
  DelayedSE *d = NewWork<DelayedSE>(w);
  *d = {w, sound, player, pan, delay, pitch, volume, depth, speed};
  if (AddTask(w, DelayedSETask, d, DelayedSEEnd, SCRIPT_GROUP)) w->flags |= EFFVM_SE_DELAYED;
}

void BtlvEffvm_SlideSE(BtlvEffvm *machine, s32 player, s32 kind, s32 parameter, s32 from, s32 to, s32 startWait,
                       s32 frames, s32 stepWait, s32 sweeps) {
  StartSlide(BtlvEffvm_GetWork(machine), player, kind, parameter, from, to, startWait, frames, stepWait, sweeps);
}

// ---------------------------------------------------------------- commands

u32 BtlvEffvm_CmdPlaySE(VM *vm, void *work) {
  s32 o[9];
  for (s32 &v : o) v = Op(vm);
  // The fourth operand, o[3], is the delay, which the function takes last, so the operands after
  // it shift by one place.
  if (!vm->overrun) BtlvEffvm_PlaySEAt(BtlvEffvm_Of(vm), o[0], o[1], o[2], o[4], o[5], o[6], o[7], o[3]);
  return Yield(work);
}

u32 BtlvEffvm_CmdStopSE(VM *vm, void *work) {
  const s32 player = Op(vm);
  if (vm->overrun) return Yield(work);
  // Player 5 has no index to stop by, so it goes to the general stop call instead.
  if (player == (s32)OWN_PLAYER)
    QJL_SndStop();
  else
    QJL_SndPlayerStop((u32)player);
  return Yield(work);
}

u32 BtlvEffvm_CmdPanSE(VM *vm, void *work) {
  // Declarators are initialised from left to right, which keeps the reads in script order; as
  // function arguments their order would not be guaranteed.
  const s32 player = Op(vm), kind = Op(vm), fromCode = Op(vm), toCode = Op(vm), startWait = Op(vm), frames = Op(vm),
            stepWait = Op(vm), sweeps = Op(vm);
  if (vm->overrun) return Yield(work);
  // Side pans only: code 2 is not centred here.
  const s32 from = SidePan(BtlvEffvm_GetTargetPosition(vm, fromCode));
  const s32 to = SidePan(BtlvEffvm_GetTargetPosition(vm, toCode));
  // From an odd to an even position in 15 frames the pan runs from 127 to -128, a step of -17.
  StartSlide(W(work), player, kind, SLIDE_PAN, from, to, startWait, frames, stepWait, sweeps);
  return Yield(work);
}

u32 BtlvEffvm_CmdMoveSE(VM *vm, void *work) {
  s32 o[9];
  for (s32 &v : o) v = Op(vm);
  // The operands are already in StartSlide's order. Here from and to are plain values, not
  // position codes as in the pan command.
  if (!vm->overrun) StartSlide(W(work), o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]);
  return Yield(work);
}

u32 BtlvEffvm_CmdPlayCry(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 code = Op(vm), pitch = Op(vm), volume = Op(vm), o1 = Op(vm), o2 = Op(vm), o3 = Op(vm), delay = Op(vm);
  if (vm->overrun) return Yield(work);
  u32 list[BTLV_EFFVM_MAX_POSITIONS] = {};
  const u32 n = BtlvEffvm_GetTargetPositions(w, code, list);
  // With no creature to cry, the music is not lowered either.
  if (n == 0) return Yield(work);
  if (delay == 0) {
    PlayCries(w, list, n, pitch, volume, o1, o2, o3);
    return Yield(work);
  }
  if (!w->tasks) return Yield(work);
  for (u32 i = 0; i < n; i++) {
    DelayedCry *d = NewWork<DelayedCry>(w);
    *d = {w, (s32)list[i], pitch, volume, o1, o2, o3, delay};
    // A task that cannot be added loses only its own cry; the loop goes on with the other
    // positions.
    if (AddTask(w, DelayedCryTask, d, DelayedCryEnd, SCRIPT_GROUP)) w->flags |= EFFVM_CRY_DELAYED;
  }
  return Yield(work);
}

} // namespace QZ_NS
