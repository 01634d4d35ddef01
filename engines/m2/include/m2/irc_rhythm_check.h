// The rhythm game of the compatibility check: after a countdown each player
// taps ten times; the two tap records are exchanged and both machines score
// how alike the two rhythms were.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/irc_app_bar.h"
#include "m2/irc_compatible.h"
#include "m2/irc_screen.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs the rhythm game as a process whose work record holds one current step function: start,
// countdown, tapping and result, plus a step for an interruption. Taps are gathered in a packed
// record that goes out as raw bytes; the peer's record comes back into a buffer of the same size,
// and a score is computed from the two. The countdown, the particles and the flash are small state
// blocks inside the work, each with its own set-up call and its own update.
struct IrcRhythmCheckWork;

enum : u32 {
  IRC_RHYTHM_HEAP = 56,
  IRC_RHYTHM_HEAP_SIZE = 0x20000,
  IRC_RHYTHM_CMD = 3840,
  IRC_RHYTHM_TAPS = 10,
  // Five slots more than the ten taps: the record keeps its fixed size whatever was tapped, so the
  // slots past the recorded count travel too and carry no taps.
  IRC_RHYTHM_SLOTS = 15,
  IRC_RHYTHM_EXTRA_MAX = 99,
  IRC_RHYTHM_RECORD_SIZE = 132,
  IRC_RHYTHM_PARTICLES = 30,
  IRC_RHYTHM_BURST = 12,
  IRC_RHYTHM_LAYERS = 7,
};

#pragma pack(push, 1)
struct IrcRhythmTap {
  u32 time;
  s32 interval;
};
// The tap record, kept and sent as it is (little-endian, no padding).
struct IrcRhythmData {
  IrcRhythmTap taps[IRC_RHYTHM_SLOTS];
  u16 count;
  u16 extra;
  // Packing puts this at offset 124 (15 * 8 + 2 + 2). Aligned to 8 it would move to 128 and the
  // record would grow to 136 bytes, which the assertion below rejects. Reach it through the
  // struct, since a plain u64 pointer would assume an alignment it lacks.
  u64 start;
};
#pragma pack(pop)
static_assert(sizeof(IrcRhythmData) == IRC_RHYTHM_RECORD_SIZE, "the tap record");

struct IrcRhythmNet {
  CompatibleIrcSys *link;
  u32 state;
  // The three buffers are plain bytes of exactly one record each, so they follow the record's size
  // through the constant, and a record has to be copied in or out whole.
  u8 peer[IRC_RHYTHM_RECORD_SIZE];
  u8 ownEcho[IRC_RHYTHM_RECORD_SIZE];
  u8 send[IRC_RHYTHM_RECORD_SIZE];
  u32 received;
};

struct IrcRhythmCountdown {
  u32 frame;
  u32 elapsed;
  // Two flags, so that a countdown that has finished can be told from one that was never started.
  u32 running, done;
  u32 shown;     // the digit actor is shown
  u32 sequence;  // its animation sequence
};

struct IrcRhythmParticle {
  u32 surface;
  u32 active;
  // Fixed-point vectors, unlike the whole pixels in x and y below; the two must not be mixed
  // without converting.
  VEC_Vec start, target;
  u32 frame, frames;
  u32 palette;
  s32 x, y;  // where the actor stands, in pixels
};

struct IrcRhythmParticles {
  IrcRhythmParticle slots[IRC_RHYTHM_PARTICLES];
  u32 mode, spawnTimer, spawnInterval;
};

struct IrcRhythmFlash {
  u16 colour, phase;
  u32 enabled, running;
};

typedef void (*IrcRhythmCheckStep)(IrcRhythmCheckWork *work, u16 *seq);

struct IrcRhythmCheckWork {
  IrcScreenGraphics graphics;
  IrcScreenText text;
  IrcScreenWindow message;
  IrcRhythmNet net;
  IrcRhythmParticles particles;
  IrcAppBar *bar;
  IrcRhythmCountdown countdown;
  IrcRhythmFlash flash;
  IrcScreenWindow title;
  IrcScreenWindow blank;
  // The step gets the address of stepSeq as its u16 counter, separate from the int counter that
  // the process functions receive.
  IrcRhythmCheckStep step;
  u16 stepSeq;
  u16 resultFrames;
  u32 done;
  IrcRhythmData own;
  u32 full;
  u16 resultSeq;
  u16 settle;
  u32 blendOffRequest;
  u32 tapped;
  IrcRhythmCheckParam *param;
  u32 blend;  // the main screen's brightness blend is on
  // One actor for each particle slot, so both arrays take the same index and must stay the same
  // length.
  ClActor *particleActors[IRC_RHYTHM_PARTICLES];  // follow the particles each frame
  ClActor *digits[3];                             // the countdown's; the last one is driven
  // Since -1 means not loaded, 0 counts as a real slot: zero-filled work would look loaded and has
  // to be set to -1 before anything can free it.
  s32 digitRes[3];                                // palette, characters, cells; -1 when not loaded
};

extern PROC_FUNCTIONS IRC_RHYTHM_CHECK_PROC_FUNCTIONS;

int IrcRhythmCheck_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcRhythmCheck_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcRhythmCheck_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void IrcRhythmCheck_VBlank(void *task, void *work);
void IrcRhythmCheck_SetStep(IrcRhythmCheckWork *work, IrcRhythmCheckStep step);
void IrcRhythmCheck_StepStart(IrcRhythmCheckWork *work, u16 *seq);
void IrcRhythmCheck_StepCountdown(IrcRhythmCheckWork *work, u16 *seq);
void IrcRhythmCheck_StepTap(IrcRhythmCheckWork *work, u16 *seq);
void IrcRhythmCheck_StepResult(IrcRhythmCheckWork *work, u16 *seq);
void IrcRhythmCheck_StepInterrupted(IrcRhythmCheckWork *work, u16 *seq);
// Both records are read-only here, and the result must fit in a byte.
u8 IrcRhythmCheck_ComputeScore(const IrcRhythmData *own, const IrcRhythmData *peer);

void IrcRhythmData_Start(IrcRhythmData *data);
u32 IrcRhythmData_GetTapGrade(const IrcRhythmData *data);
void IrcRhythmData_AddTap(IrcRhythmData *data);
BOOL IrcRhythmData_IsFull(const IrcRhythmData *data);

void IrcRhythmNet_Init(IrcRhythmNet *net, CompatibleIrcSys *link);
void IrcRhythmNet_Free(IrcRhythmNet *net);
BOOL IrcRhythmNet_Send(IrcRhythmNet *net, const IrcRhythmData *record);
void IrcRhythmNet_GetReceived(const IrcRhythmNet *net, IrcRhythmData *destination);
void *IrcRhythmNet_GetBuffer(s32 netId, void *work, s32 size);
void IrcRhythmNet_OnReceive(s32 netId, s32 size, const void *data, void *work, void *handle);

void IrcRhythmParticles_Init(IrcRhythmParticles *particles, u32 mode, u32 surface);
void IrcRhythmParticles_Burst(IrcRhythmParticles *particles, s32 x, s32 y, u32 palette);
void IrcRhythmParticles_Update(IrcRhythmParticles *particles);
void IrcRhythmParticle_Start(IrcRhythmParticle *particle, s32 sx, s32 sy, s32 tx, s32 ty, u32 frames, u32 palette);
void IrcRhythmParticle_Update(IrcRhythmParticle *particle);

void IrcRhythmCountdown_Start(IrcRhythmCountdown *countdown);
void IrcRhythmCountdown_Update(IrcRhythmCountdown *countdown);
void IrcRhythmFlash_Start(IrcRhythmFlash *flash);
void IrcRhythmFlash_Update(IrcRhythmFlash *flash);

} // namespace QZ_NS
