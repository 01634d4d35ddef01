// The 3D demo's timed commands: the list is walked against the camera
// path's whole frames, each command runs on its frame, and what lasts
// (sound ramps, music changes, fades, flashes, messages, captions) runs as
// a task once per engine step. Freeing the scene runs the end list and
// brings every task to its final state at once.
#include "m2/demo3d_engine.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/brightness.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {

// Runs a scene's command list and the tasks it starts. Creation runs the rows for frame -1 and
// finds the first row at or after the start frame; from then on Demo3DCmdSys_Main first updates
// the tasks and then runs the rows of the current frame. Commands that last fill a work block
// through AddTask, and a task function counts it down and ends itself. The tasks share the command
// system for its heaps, font, caption archive and the ending flag, which brightness, flash,
// message and caption tasks check. Demo3DCmdSys_Free must run while the engine is still whole.
enum : u32 {
  FONT_ARC = 23,
  CAPTION_ARC = 159,
  MSG_ARC = 2,
  TAIL_BIT = 0x8000,
  ALL_PLANES = 63,
  MSG_LAYER = 1,
  FX_ONE = 4096,
  ANY_EDITION = 255,
  BGM_ALL_TRACKS = 0xffff,
  MUSIC_POP_FADE = 60,
};

enum : u8 { RAMP_VOLUME = 0, RAMP_PAN = 1, RAMP_PITCH = 2 };

// One sound ramp. The current value and its step are fx32, while start and end are whole numbers.
struct SeFade {
  Demo3DCmdSys *sys;
  u8 kind;
  u8 player;
  s32 remaining;
  s32 start, end;
  FX_fx32 current, step;
};

// One music change. Step 0 waits for the old music's fade-out and step 1 acts; kind decides
// between stopping, replacing, pushing and popping.
struct BgmChange {
  Demo3DCmdSys *sys;
  u8 step;
  u8 push, pop;
  u32 kind;
  u16 music;
  s32 fadeOut, fadeIn;
};

// One brightness ramp. The counter may be null; otherwise it points into the work of the flash
// that started the ramp, so that work has to outlive it.
struct BrightnessFade {
  Demo3DCmdSys *sys;
  u32 screens, planes;
  s32 remaining;
  s32 start, end;
  FX_fx32 current, step;
  s32 *counter;
};

// A flash is two brightness ramps in a row, from the first level to the peak and on to the last.
// The counter holds the ramps still running.
struct Flash {
  Demo3DCmdSys *sys;
  u8 step;
  s8 from, peak, to;
  s32 rise, fall;
  s32 counter;
  u32 screens, planes;
};

struct Message {
  Demo3DCmdSys *sys;
  u32 bank, message;
  s32 frames;
  u32 step;
  s32 count;
  u32 frameChars;
  BmpWin *window;
  QJL_StrBuf *str;
  PrintStream *stream;
};

// A caption's level is an fx32 blend weight that runs from 0 to 16 in both fades.
struct Telop {
  Demo3DCmdSys *sys;
  u32 paletteFile, charFile, screenFile;
  s32 hold, fadeIn, fadeOut;
  u32 step;
  s32 count;
  FX_fx32 level, levelStep;
};

constexpr u32 Max(u32 a, u32 b) { return a > b ? a : b; }
// The task manager gets a single work size for its tasks, so this must cover the largest. A new
// kind of task work has to be added here, or AddTask would clear memory past its block.
constexpr u32 kTaskWork =
    Max(Max(Max(sizeof(SeFade), sizeof(BgmChange)), Max(sizeof(BrightnessFade), sizeof(Flash))),
        Max(Max(sizeof(Message), sizeof(Telop)), sizeof(Demo3DCapture)));

// A frame count of 0 can reach this as the divisor, which the C++ operator leaves undefined, so
// the division goes through the library routine. The ramps then do not use the result.
s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }

// A fixed-point step from start to end over frames (0 frames: no step).
FX_fx32 RampStep(s32 start, s32 end, s32 frames) { return Div(end * FX_ONE - start * FX_ONE, frames); }

// The sound's own player for an operand of -1.
u32 Player(s32 sound, s32 player) {
  return player == -1 ? QJL_SndSeqGetPlayerIndex((u16)sound) : (u32)player;
}

// Returns cleared work, which the tasks rely on for their first step and their counters. Null
// means there is no free slot, and the caller drops its command or goes on without the effect.
void *AddTask(Demo3DCmdSys *sys, QJL_TCBExFunc func, u32 size, u32 priority, const char *what) {
  QJL_TCBEx *t = QJL_TCBExMgrAddTask(sys->tasks, func, size, priority);
  if (!t) {
    std::fprintf(stderr, "qzport: 3D demo %s has no task slot left: skipped\n", what);
    return nullptr;
  }
  void *work = QJL_TCBExGetData(t);
  std::memset(work, 0, size);
  return work;
}

// ---------------------------------------------------------------- sound ramps

void SetSeParam(u8 kind, u32 player, s32 value) {
  switch (kind) {
  case RAMP_VOLUME: QJL_SndPlayerSetVolume(player, value); break;
  case RAMP_PAN: QJL_SndPlayerSetParams(player, -1, -1, value); break;
  default: QJL_SndPlayerSetParams(player, -1, value, -1); break;
  }
}

// Writes the current level and moves it on. The last run writes the end value itself, so rounding
// in the step leaves no trace: 0 to 100 over 3 frames gives 0, 33, 66 and then 100.
void SeFadeTask(QJL_TCBEx *task, void *work) {
  SeFade *w = (SeFade *)work;
  if (w->remaining <= 0) {
    SetSeParam(w->kind, w->player, w->end);
    QJL_TCBExRequestEnd(task);
    return;
  }
  SetSeParam(w->kind, w->player, w->current >> 12);
  w->current += w->step;
  w->remaining--;
}

void AddSeFade(Demo3DCmdSys *sys, u8 kind, const s32 *op) {
  SeFade *w = (SeFade *)AddTask(sys, SeFadeTask, sizeof(SeFade), 0, "sound ramp");
  if (!w) return;
  w->sys = sys;
  w->kind = kind;
  // Operands are the sound, start, end, frames and player. The player is worked out once here, so
  // the ramp stays on it.
  w->player = (u8)Player(op[0], op[4]);
  w->remaining = Demo3DCmd_ConvFrames(sys, op[3]);
  w->start = op[1];
  w->end = op[2];
  w->current = op[1] * FX_ONE;
  w->step = RampStep(op[1], op[2], w->remaining);
}

// ---------------------------------------------------------------- music

void BgmAct(QJL_TCBEx *task, BgmChange *w) {
  Demo3DCmdSys *sys = w->sys;
  // Kind 1 only stops the music, 2 stops it and plays another, 3 sets it aside and plays another,
  // and 4 stops the current piece and brings back the one set aside.
  if (!w->push) {
    QJL_SndBGMStopImmediate();
    if (w->kind == 1) {
      QJL_TCBExRequestEnd(task);
      // Kind 1 leaves here, before the part that would start new music.
      return;
    }
  } else if (!sys->musicPushed) {
    QJL_SndBGMSetPaused(TRUE);
    QJL_SndBGMPush();
    // The flag allows a single push. A second change of kind 3 just plays its music over the
    // first, and one pop still brings back the original.
    sys->musicPushed = 1;
  }
  if (!w->pop) {
    // The push has to come before this, or the new piece would be saved in place of the old one.
    QJL_SndBGMPlay(w->music, BGM_ALL_TRACKS);
  } else if (sys->musicPushed) {
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    sys->musicPushed = 0;
  }
  if (w->fadeIn) QJL_SndBGMFadeIn((u16)w->fadeIn);
  QJL_TCBExRequestEnd(task);
}

void BgmChangeTask(QJL_TCBEx *task, void *work) {
  BgmChange *w = (BgmChange *)work;
  if (w->step == 0) {
    if (QJL_SndBGMIsFading()) return;
    w->step = 1;
  }
  BgmAct(task, w);
}

// Starts the old music's fade-out at once and leaves the rest to the task. Without a fade-out the
// task acts on its first run.
void AddBgmChange(Demo3DCmdSys *sys, const s32 *op) {
  BgmChange *w = (BgmChange *)AddTask(sys, BgmChangeTask, sizeof(BgmChange), 0, "music change");
  if (!w) return;
  w->sys = sys;
  w->kind = (u32)op[3];
  w->push = w->kind == 3;
  w->pop = w->kind == 4;
  w->music = (u16)op[0];
  w->fadeOut = Demo3DCmd_ConvFrames(sys, op[1]);
  w->fadeIn = Demo3DCmd_ConvFrames(sys, op[2]);
  if (w->fadeOut) {
    QJL_SndBGMFadeOut((u16)w->fadeOut);
    w->step = 0;
  } else {
    w->step = 1;
  }
}

// ---------------------------------------------------------------- brightness

void BrightnessFadeTask(QJL_TCBEx *task, void *work) {
  BrightnessFade *w = (BrightnessFade *)work;
  // When the scene is ending, the ramp jumps straight to its end level. Otherwise 0 to 16 over 4
  // frames gives 0, 4, 8, 12 and then 16.
  if (!w->sys->ending && w->remaining > 0) {
    BrightnessController_SetScreenBrightness(w->current >> 12, w->planes, w->screens);
    w->current += w->step;
    w->remaining--;
    return;
  }
  BrightnessController_SetScreenBrightness(w->end, w->planes, w->screens);
  if (w->counter) (*w->counter)--;
  QJL_TCBExRequestEnd(task);
}

// The counter goes up only after a slot was found, so a failed start cannot leave a flash waiting.
// The start level is set at once, ahead of the task's first run.
BOOL AddBrightnessFade(Demo3DCmdSys *sys, u32 screens, u32 planes, s32 frames, s32 start, s32 end, s32 *counter) {
  BrightnessFade *w =
      (BrightnessFade *)AddTask(sys, BrightnessFadeTask, sizeof(BrightnessFade), 0, "brightness fade");
  if (!w) return FALSE;
  w->sys = sys;
  w->screens = screens;
  w->planes = planes;
  w->remaining = frames;
  w->start = start;
  w->end = end;
  w->current = start * FX_ONE;
  w->step = RampStep(start, end, frames);
  w->counter = counter;
  if (counter) (*counter)++;
  BrightnessController_SetScreenBrightness(start, planes, screens);
  return TRUE;
}

// Steps 0 and 2 start the rise and the fall, while steps 1 and 3 wait for the counter to drop to
// 0, which the brightness task does as it ends. An ending scene goes directly to the last level.
void FlashTask(QJL_TCBEx *task, void *work) {
  Flash *w = (Flash *)work;
  if (w->sys->ending) {
    BrightnessController_SetScreenBrightness(w->to, w->planes, w->screens);
    QJL_TCBExRequestEnd(task);
    return;
  }
  switch (w->step) {
  case 0:
    // Without a slot for its fade the flash goes straight on.
    AddBrightnessFade(w->sys, w->screens, w->planes, w->rise, w->from, w->peak, &w->counter);
    w->step = 1;
    break;
  case 1:
    if (w->counter == 0) w->step = 2;
    break;
  case 2:
    AddBrightnessFade(w->sys, w->screens, w->planes, w->fall, w->peak, w->to, &w->counter);
    w->step = 3;
    break;
  default:
    if (w->counter == 0) QJL_TCBExRequestEnd(task);
    break;
  }
}

// ---------------------------------------------------------------- message

void FreeMessage(QJL_TCBEx *task, Message *w) {
  // The stream prints the string into the window, so it is deleted before either of them.
  if (w->stream) PrintStream_Delete(w->stream);
  if (w->str) QJL_StrBufFree(w->str);
  QJL_TextRndResetColorIndexLUT();
  if (w->window) {
    BmpWin_ClearFrame(w->window, TRUE);
    BmpWin_Free(w->window);
  }
  FreeCursorImageEndOfHeap(MSG_LAYER, w->frameChars);
  // Cleared only now, because the pointers and the frame's character number above are needed until
  // here.
  std::memset(w, 0, sizeof *w);
  QJL_BGSysSetBGPriority(MSG_LAYER, 1);
  QJL_BGSysSetBGPriority(0, 0);
  QJL_BGSysSetBGEnabled(MSG_LAYER, 0);
  QJL_TCBExRequestEnd(task);
}

// The first run loads the text, starts the printing and shows the window; later runs count the
// time. With 60 frames the message goes on the sixtieth run after that first one.
void MessageTask(QJL_TCBEx *task, void *work) {
  Message *w = (Message *)work;
  Demo3DCmdSys *sys = w->sys;
  if (sys->ending) {
    FreeMessage(task, w);
    return;
  }
  if (w->step == 0) {
    QJL_MsgData *msg = QJL_MsgSysLoadData(0, MSG_ARC, w->bank, sys->tailHeap);
    w->str = QJL_MsgDataLoadStrbufNew(msg, w->message);
    QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
    w->stream = PrintStream_Create(w->window, 0, 0, w->str, sys->font, sys->textWait, sys->tasks, 0, sys->heap, 15);
    BmpWin_FlushChar(w->window);
    BmpWin_FlushMap(w->window);
    QJL_BGSysLoadScr(MSG_LAYER);
    BmpWin_DrawFrameEndOfHeap(w->window, 1, w->frameChars, 0);
    // The message data can go while the text is still printing, since the stream works from the
    // separate string buffer.
    QJL_MsgDataFree(msg);
    // A lower priority number is drawn in front, so this brings the message layer before layer 0.
    // FreeMessage swaps them back.
    QJL_BGSysSetBGPriority(MSG_LAYER, 0);
    QJL_BGSysSetBGPriority(0, 1);
    QJL_BGSysSetBGEnabled(MSG_LAYER, 1);
    w->step = 1;
    return;
  }
  // Its time is up whether or not the printing has finished.
  if (++w->count >= w->frames) FreeMessage(task, w);
}

void AddMessage(Demo3DCmdSys *sys, const s32 *op) {
  Message *w = (Message *)AddTask(sys, MessageTask, sizeof(Message), 1, "message");
  if (!w) return;
  w->sys = sys;
  w->bank = (u32)op[0];
  // The scene's variant picks the text: a base of 10, a stride of 2 and variant 3 give message 16.
  // A stride of 0 gives the same text for each variant.
  w->message = (u32)(op[1] + op[2] * (s32)sys->engine->key.variant);
  w->frames = Demo3DCmd_ConvFrames(sys, op[3]);
  w->frameChars = LoadCursorImageEndOfHeap(MSG_LAYER, 0, 1, sys->tailHeap);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 5, 0, 32, 32, sys->tailHeap);
  w->window = BmpWin_CreateDynamic(MSG_LAYER, (u8)op[4], (u8)op[5], (u8)op[6], (u8)op[7], 1, 0);
  if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), 15);
}

// ---------------------------------------------------------------- caption

void FreeTelop(QJL_TCBEx *task, Telop *w) {
  std::memset(w, 0, sizeof *w);
  // The layer is hidden before blending is removed, since without the blend a faded caption could
  // show again at full strength.
  QJL_BGSysSetBGEnabled(MSG_LAYER, 0);
  QJL_BGSysSetBGPriority(0, 0);
  QJL_BGSysSetBGPriority(MSG_LAYER, 1);
  G2_BlendNone();
  QJL_BGSysClearScr(MSG_LAYER);
  QJL_TCBExRequestEnd(task);
}

// Goes through loading, preparing, fading in, holding, fading out and freeing, with one stage at
// work in each run. A fade or hold of 0 frames falls through its test at once and sets the final
// weights.
void TelopTask(QJL_TCBEx *task, void *work) {
  Telop *w = (Telop *)work;
  Demo3DCmdSys *sys = w->sys;
  if (sys->ending) {
    FreeTelop(task, w);
    return;
  }
  switch (w->step) {
  case 0:
    QJL_G2DIOLoadArcVCLRDefault(sys->captions, w->paletteFile, 0, 0, 0, sys->tailHeap);
    QJL_G2DIOLoadVSCRSync(sys->captions, w->screenFile, MSG_LAYER, 0, 0, 0, TRUE, sys->tailHeap);
    w->step = 1;
    break;
  case 1:
    w->count = 0;
    w->level = 0;
    w->levelStep = Div(16 * FX_ONE, w->fadeIn);
    QJL_BGSysSetBGPriority(MSG_LAYER, 0);
    QJL_BGSysSetBGPriority(0, 1);
    // The caption starts with weight 0 before its layer is switched on, so it does not flash up in
    // full ahead of the fade.
    G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 0, 16);
    QJL_BGSysSetBGEnabled(MSG_LAYER, 1);
    w->step = 2;
    break;
  case 2:
    if (w->count < w->fadeIn) {
      w->count++;
      // The two weights always add up to 16. Over 32 frames the level grows by 2048, half a unit,
      // so the visible weight changes on every second run.
      w->level += w->levelStep;
      G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0, (u32)(w->level >> 12), (u32)(16 - (w->level >> 12)));
      break;
    }
    G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 16, 0);
    w->count = 0;
    w->step = 3;
    break;
  case 3:
    if (w->count < w->hold) {
      w->count++;
      break;
    }
    w->count = 0;
    w->level = 0;
    // The fade-out moves in the same fixed-point steps as the fade-in.
    w->levelStep = Div(16 * FX_ONE, w->fadeOut);
    w->step = 4;
    break;
  case 4:
    if (w->count < w->fadeOut) {
      w->count++;
      w->level += w->levelStep;
      // The level counts up from 0 again here, so the caption's weight is 16 less the level.
      G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0, (u32)(16 - (w->level >> 12)), (u32)(w->level >> 12));
      break;
    }
    G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0, 0, 16);
    w->step = 5;
    break;
  default: FreeTelop(task, w); break;
  }
}

void AddTelop(Demo3DCmdSys *sys, const s32 *op) {
  Telop *w = (Telop *)AddTask(sys, TelopTask, sizeof(Telop), 1, "caption");
  if (!w) return;
  w->sys = sys;
  w->paletteFile = (u32)op[1];
  w->charFile = (u32)op[2];
  w->screenFile = (u32)op[3];
  w->hold = Demo3DCmd_ConvFrames(sys, op[4]);
  w->fadeIn = Demo3DCmd_ConvFrames(sys, op[5]);
  w->fadeOut = Demo3DCmd_ConvFrames(sys, op[6]);
  // The characters are loaded at once, while the palette and screen wait for the task's first run.
  QJL_BGSysLoadArcVCGRStatic(sys->captions, w->charFile, MSG_LAYER, 0, 0, TRUE, sys->tailHeap);
}

// ---------------------------------------------------------------- commands

typedef void (*CmdFunc)(Demo3DCmdSys *sys, Demo3DEngine *engine, const s32 *op);

// Starts a sound, then applies volume, pan and pitch in that order to the player that was used. An
// operand of -1 leaves that setting alone, or for the player means the sound's own.
void SePlay(Demo3DCmdSys *, Demo3DEngine *, const s32 *op) {
  const u16 sound = (u16)op[0];
  const s32 player = op[4];
  if (player == -1) QJL_SndSEPlay(sound);
  else QJL_SEPlayKeepVol(sound, (u32)player);
  const u32 p = Player(op[0], player);
  if (op[1] != -1) QJL_SndPlayerSetVolume(p, op[1]);
  if (op[2] != -1) QJL_SndPlayerSetParams(p, -1, -1, op[2]);
  if (op[3] != -1) QJL_SndPlayerSetParams(p, -1, op[3], -1);
}
void SeStop(Demo3DCmdSys *, Demo3DEngine *, const s32 *op) { QJL_SndPlayerStop(Player(op[0], op[1])); }
void SeVolumeFade(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) { AddSeFade(s, RAMP_VOLUME, op); }
void SePanFade(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) { AddSeFade(s, RAMP_PAN, op); }
void SePitchFade(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) { AddSeFade(s, RAMP_PITCH, op); }
void BgmPlay(Demo3DCmdSys *, Demo3DEngine *, const s32 *op) { QJL_SndBGMPlay((u16)op[0], BGM_ALL_TRACKS); }
void BgmStop(Demo3DCmdSys *, Demo3DEngine *, const s32 *) { QJL_SndBGMStopImmediate(); }
// A first operand other than 0 fades the music out, and 0 fades it in.
void BgmFade(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) {
  const u16 frames = (u16)Demo3DCmd_ConvFrames(s, op[1]);
  if (op[0]) QJL_SndBGMFadeOut(frames);
  else QJL_SndBGMFadeIn(frames);
}
// Kind 0 needs no task: it plays the new music right away and fades it in, so its fade-out operand
// is not used.
void BgmChangeCmd(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) {
  if (op[3] == 0) {
    QJL_SndBGMPlay((u16)op[0], BGM_ALL_TRACKS);
    QJL_SndBGMFadeIn((u16)Demo3DCmd_ConvFrames(s, op[2]));
    return;
  }
  if (op[3] > 4) {
    std::fprintf(stderr, "qzport: 3D demo music change kind %d is not one: skipped\n", (int)op[3]);
    return;
  }
  AddBgmChange(s, op);
}
void BrightnessFadeCmd(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) {
  const s32 frames = Demo3DCmd_ConvFrames(s, op[1]);
  if (frames == 0) BrightnessController_SetScreenBrightness(op[2], ALL_PLANES, (u32)op[0]);
  else AddBrightnessFade(s, (u32)op[0], ALL_PLANES, frames, op[2], op[3], nullptr);
}
// Just fills in the work; the first brightness change comes when the task runs.
void FlashCmd(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) {
  Flash *w = (Flash *)AddTask(s, FlashTask, sizeof(Flash), 1, "flash");
  if (!w) return;
  w->sys = s;
  w->screens = (u32)op[0];
  w->from = (s8)op[1];
  w->peak = (s8)op[2];
  w->to = (s8)op[3];
  w->rise = Demo3DCmd_ConvFrames(s, op[4]);
  w->fall = Demo3DCmd_ConvFrames(s, op[5]);
  w->planes = ALL_PLANES;
}
void LightColor(Demo3DCmdSys *, Demo3DEngine *e, const s32 *op) {
  // The unsigned comparison turns away negative light numbers as well as those above 3.
  if ((u32)op[0] > 3) return;
  // Packs three 5-bit channels into one color: 31, 31, 31 gives 32767. Each must lie within 0 to
  // 31, or it spills into the next channel.
  Demo3DGraphic_SetLightColor(e->frame, (u32)op[0], (u16)(op[1] + op[2] * 32 + op[3] * 1024));
}
void LightVector(Demo3DCmdSys *, Demo3DEngine *e, const s32 *op) {
  if ((u32)op[0] > 3) return;
  const VEC_Fx16 v = {(s16)op[1], (s16)op[2], (s16)op[3]};
  Demo3DGraphic_SetLightVector(e->frame, (u32)op[0], &v);
}
void MessageCmd(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) { AddMessage(s, op); }
// A caption names the edition it is for, so a list can hold one row for each edition and one alone
// is shown.
void TelopCmd(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) {
  if (op[0] == (s32)ANY_EDITION || op[0] == (s32)kEditionId) AddTelop(s, op);
}
void CaptureStart(Demo3DCmdSys *s, Demo3DEngine *, const s32 *op) {
  if (s->capture) Demo3DCapture_Stop(s->capture);  // one capture at a time
  s->capture = Demo3DCapture_Start(s->tasks, (u32)op[0], (u32)op[1]);
}
void CaptureEnd(Demo3DCmdSys *s, Demo3DEngine *, const s32 *) {
  if (s->capture) Demo3DCapture_Stop(s->capture);
  // The pointer is cleared so that Demo3DCmdSys_Exit does not stop the same capture again.
  s->capture = nullptr;
}
void Camera(Demo3DCmdSys *, Demo3DEngine *e, const s32 *op) { Demo3DEngine_SetCamera(e, op[0], op[1], op[2], op[3]); }

} // namespace

// The command number in a row is the index here, so the order is part of the data's format. Slot 0
// is empty, and Demo3DCmdSys_Run turns it away along with numbers past the table.
QZ_MACHDATA static CmdFunc gDemo3DCmdFuncs[DEMO3D_CMD_SLOTS] = {
    nullptr,      SePlay,  SeStop,       SeVolumeFade,      SePanFade, SePitchFade, BgmPlay,
    BgmStop,      BgmFade, BgmChangeCmd, BrightnessFadeCmd, FlashCmd,  LightColor,  LightVector,
    MessageCmd,   TelopCmd, CaptureStart, CaptureEnd,       Camera};

// Turns a list's frames into task runs. A half-rate scene takes two engine steps for each frame,
// so 30 frames become 60 runs and last as long as intended.
s32 Demo3DCmd_ConvFrames(const Demo3DCmdSys *sys, s32 frames) {
  const Demo3DSetup *setup = sys->engine->setup;
  return (setup && (setup->flags & DEMO3D_FLAG_HALF_RATE)) ? frames * 2 : frames;
}

void Demo3DCmdSys_Run(Demo3DCmdSys *sys, Demo3DEngine *engine, const Demo3DCmdEntry *entry) {
  if (entry->command == 0 || entry->command >= DEMO3D_CMD_SLOTS) return;
  gDemo3DCmdFuncs[entry->command](sys, engine, entry->operands);
}

// The rows behind a list: the data's own 9999 is capped at them.
static u32 ListRows(BOOL end) {
  const u32 rows = end ? DEMO3D_END_CMDS_MAX : DEMO3D_CMDS_MAX;
  return rows < DEMO3D_CMD_LIST_MAX ? rows : DEMO3D_CMD_LIST_MAX;
}

static void Demo3DCmdSys_Init(Demo3DCmdSys *sys) {
  sys->tasks = QJL_TCBExMgrCreate(sys->heap, sys->heap, DEMO3D_TASKS, kTaskWork);
  sys->font = QJL_FontCreate(FONT_ARC, 0, FONT_CACHED, FALSE, sys->heap);
  sys->captions = QJL_ArcSysCreateFileHandle(CAPTION_ARC, sys->heap);
  sys->textWait = (u8)TextSpeed_GetCurrentWait();
}

// Runs the rows for frame -1 and passes over those before the start frame. With a start on 100 and
// rows for -1, 40 and 120, the first runs, the second is dropped and the third becomes the next
// row. The search stops there, so rows for -1 must stand ahead of it. TRUE means there is nothing
// left to play.
static BOOL Demo3DCmdSys_RunStartCmds(Demo3DCmdSys *sys, Demo3DEngine *engine, u32 *next) {
  const Demo3DCmdEntry *list = Demo3DData_GetCmds(sys->demoId);
  const u32 rows = ListRows(FALSE);
  for (u32 i = 0; list && i < rows; i++) {
    const Demo3DCmdEntry &e = list[i];
    if (e.command == DEMO3D_CMD_END) return TRUE;
    if (e.frame == -1) {
      Demo3DCmdSys_Run(sys, engine, &e);
    } else if ((u32)e.frame >= engine->key.startFrame) {
      *next = i;
      return FALSE;
    }
  }
  if (list) std::fprintf(stderr, "qzport: 3D demo %u command list has no end: ended\n", (unsigned)sys->demoId);
  return TRUE;
}

Demo3DCmdSys *Demo3DCmdSys_Create(Demo3DEngine *engine, HeapID heap) {
  Demo3DCmdSys *sys = (Demo3DCmdSys *)QJL_HeapAlloc(heap, sizeof(Demo3DCmdSys), TRUE);
  sys->engine = engine;
  sys->heap = heap;
  sys->tailHeap = (HeapID)(heap | TAIL_BIT);
  sys->demoId = engine->key.demoId;
  sys->lastFrame = -1;
  // The start commands add tasks and load captions, so the task manager and the archive must exist
  // before they run.
  Demo3DCmdSys_Init(sys);
  sys->finished = Demo3DCmdSys_RunStartCmds(sys, engine, &sys->next);
  return sys;
}

// Updates the tasks before it reads the list, so a task started by a row has its first run in the
// following step. A stopped scene gets the task update alone.
void Demo3DCmdSys_Main(Demo3DCmdSys *sys, FX_fx32 frame, u32) {
  QJL_TCBExMgrUpdate(sys->tasks);
  if (sys->finished || frame == (FX_fx32)DEMO3D_STOPPED_FRAME) return;
  const s32 f = frame >> 12;
  const Demo3DCmdEntry *list = Demo3DData_GetCmds(sys->demoId);
  const u32 rows = ListRows(FALSE);
  // The frame must match exactly and the list waits on its next row, so a frame that is left out
  // would hold up the rows behind it. For that reason Demo3DEngine_Main calls this once for each
  // missed step too.
  if (list && sys->next < rows && list[sys->next].frame == f && f != sys->lastFrame) {
    // Several rows may share a frame; they run in list order within this one call.
    while (sys->next < rows && list[sys->next].frame == f && list[sys->next].command != DEMO3D_CMD_END) {
      Demo3DCmdSys_Run(sys, sys->engine, &list[sys->next]);
      sys->next++;
    }
    if (sys->next >= rows || list[sys->next].command == DEMO3D_CMD_END) sys->finished = 1;
  }
  sys->lastFrame = f;
}

static void Demo3DCmdSys_Exit(Demo3DCmdSys *sys) {
  // The capture was started on this task manager, so it is stopped before the tasks are freed.
  if (sys->capture) Demo3DCapture_Stop(sys->capture);
  sys->capture = nullptr;
  QJL_TCBExMgrFreeTasks(sys->tasks);
  // Music still set aside is brought back here. That also covers a pop whose fade-out had not
  // finished when its task was freed.
  if (sys->musicPushed) {
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    QJL_SndBGMFadeIn(MUSIC_POP_FADE);
  }
  if (sys->captions) QJL_ArcToolFree(sys->captions);
  QJL_FontFree(sys->font);
  QJL_TCBExMgrFree(sys->tasks);
  QJL_HeapFree(sys);
}

// Runs the whole end list, whatever the rows' frames, then raises the ending flag and updates the
// tasks once. That one update lets tasks that check the flag settle, including those the end list
// has just added, before the rest is freed.
void Demo3DCmdSys_Free(Demo3DCmdSys *sys) {
  const Demo3DCmdEntry *list = Demo3DData_GetEndCmds(sys->demoId);
  const u32 rows = ListRows(TRUE);
  for (u32 i = 0; list && i < rows && list[i].command != DEMO3D_CMD_END; i++) Demo3DCmdSys_Run(sys, sys->engine, &list[i]);
  sys->ending = 1;
  QJL_TCBExMgrUpdate(sys->tasks);
  Demo3DCmdSys_Exit(sys);
}

} // namespace QZ_NS
