// The cut-scene demo: the studio logo and the opening movie before the title.
// Its scripts come from the ROM image, so every command is bounded by its
// script's room and the command table before it runs.
#include "m2/cdemo.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/math.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {
// Plays one cut-scene by stepping through a script of word-sized commands. CDemo_Update calls
// CDemo_Main once a frame, which runs the current state's function and stores the state it
// returns. Init leads through a short fade to the script state, which runs commands until one asks
// to wait; fades, transitions and movies are states of their own that lead back to the script. The
// script's end, a bad command or a skip key leads to the exit state, which waits for fades, frees
// what Init made and ends the demo.
enum : u32 {
  LOGO_ROOM = 20,
  SCRIPT1_ROOM = 24,
  OPENING_ROOM = 20,
  LENGTHS = 21,
  SKIP_KEYS = KEY_A | KEY_B | KEY_START,
  SCREEN_BYTES = 0x18000,  // 256 x 192 at two bytes a pixel
  PLANES_2_3 = 12,
  PLANES_0_1_OBJ = 19,
  WIPE_IN = 1,
  WIPE_OUT = 0,
  BLACK = 0,
  WHITE = 0x7FFF,
};
} // namespace

QZ_MACHDATA static u32 CDEMO_SCRIPT_QJX_LOGO[LOGO_ROOM] = {};
QZ_ASSET(QZ_GAME_CODE, "cdemo_script_CDEMO_SCRIPT_QJX_LOGO", CDEMO_SCRIPT_QJX_LOGO, "u32")
QZ_MACHDATA static u32 CDEMO_SCRIPT_1[SCRIPT1_ROOM] = {};
QZ_ASSET(QZ_GAME_CODE, "cdemo_script_CDEMO_SCRIPT_1", CDEMO_SCRIPT_1, "u32")
QZ_MACHDATA static u32 CDEMO_SCRIPT_OPENING[OPENING_ROOM] = {};
QZ_ASSET(QZ_GAME_CODE, "cdemo_script_CDEMO_SCRIPT_OPENING", CDEMO_SCRIPT_OPENING, "u32")
QZ_MACHDATA static CDemoMovie CDEMO_MOVIES[CDEMO_COUNT] = {};
QZ_ASSET(QZ_GAME_CODE, "cdemo_script_CDEMO_MOVIES", CDEMO_MOVIES, "u16*2,u32*2")
QZ_MACHDATA static u32 CDEMO_COMMAND_LENGTHS[LENGTHS] = {};
// Indexed by command number. A length counts words including the command's own, so a command with
// two operands needs 3.
QZ_ASSET(QZ_GAME_CODE, "cdemo_script_CDEMO_COMMAND_LENGTH", CDEMO_COMMAND_LENGTHS, "u32")
QZ_MACHDATA static QJL_BGSysVRAMBanks CDEMO_VRAM_CONFIG = {};
QZ_ASSET(QZ_GAME_CODE, "cdemo_script_CDEMO_VRAM_CONFIG", CDEMO_VRAM_CONFIG, "s32")

namespace {
// Keeps a script's size beside its pointer, which lets CommandAt bound the position.
struct ScriptRoom {
  u32 *words;
  u32 room;
};
} // namespace
// Indexed by the demo number, like CDEMO_MOVIES, so the order of both has to agree.
QZ_MACHDATA static ScriptRoom CDEMO_SCRIPTS[CDEMO_COUNT] = {
    {CDEMO_SCRIPT_QJX_LOGO, LOGO_ROOM}, {CDEMO_SCRIPT_1, SCRIPT1_ROOM}, {CDEMO_SCRIPT_OPENING, OPENING_ROOM}};

// Indexed by state, so the order has to follow the state numbers. The done state has no function;
// its number is the table's size.
QZ_MACHDATA static CDemoState CDEMO_STATES[CDEMO_STATE_DONE] = {CDemo_StateInit,       CDemo_StateExit,  CDemo_StateWaitFade,
                                                   CDemo_StateTransition, CDemo_StateMovie, CDemo_StateScript};

// Indexed by command number, so the commands that do nothing still hold their places: without
// CDemoCmd_Unused12, a script's 18 would no longer start the movie.
QZ_MACHDATA static CDemoCommand CDEMO_COMMANDS[CDEMO_COMMANDS_COUNT] = {
    CDemoCmd_WaitFrames,         CDemoCmd_FadeInBlack,           CDemoCmd_FadeOutBlack,
    CDemoCmd_FadeInWhite,        CDemoCmd_FadeOutWhite,          CDemoCmd_WaitFade,
    CDemoCmd_LoadBackground,     CDemoCmd_EnableBackground,      CDemoCmd_SetBackgroundPriority,
    CDemoCmd_SetBackgroundSettings, CDemoCmd_SetTransitionSettings, CDemoCmd_ResetBackgroundSettings,
    CDemoCmd_Unused12,           CDemoCmd_ResetSound,            CDemoCmd_PlayBGM,
    CDemoCmd_Unused15,           CDemoCmd_Unused16,              CDemoCmd_Unused17,
    CDemoCmd_StartMovie,         CDemoCmd_Nop19};

namespace {
const CDemoMovie &MovieOf(const CDemoWork *w) { return CDEMO_MOVIES[w->param->demo]; }

// The command to act on at the script position: a number past the table, a
// length of 0 or a command that runs past its script's room ends the script.
u32 CommandAt(const CDemoWork *w) {
  const ScriptRoom &s = CDEMO_SCRIPTS[w->param->demo];
  // The distance in words; a position before the script would wrap to a huge number and fail the
  // same test.
  const u32 pos = (u32)(w->scriptPos - s.words);
  if (pos >= s.room) {
    std::fprintf(stderr, "qzport: cut-scene %u: its script runs past its %u words; it ends\n",
                 (unsigned)w->param->demo, (unsigned)s.room);
    return CDEMO_CMD_END;
  }
  const u32 cmd = *w->scriptPos;
  if (cmd == CDEMO_CMD_END) return cmd;
  // The number is tested first, so the length lookup stays in its table. A length of 0 would leave
  // the position where it is and repeat the command. In a room of 20 words at word 18, a length of
  // 3 exceeds the 2 left and ends the script.
  if (cmd > CDEMO_CMD_END || CDEMO_COMMAND_LENGTHS[cmd] == 0 || CDEMO_COMMAND_LENGTHS[cmd] > s.room - pos) {
    std::fprintf(stderr, "qzport: cut-scene %u: command %u at word %u can't run; the script ends\n",
                 (unsigned)w->param->demo, (unsigned)cmd, (unsigned)pos);
    return CDEMO_CMD_END;
  }
  return cmd;
}

// Starts the fade but doesn't change the state: fadeNext counts only once the state is
// CDEMO_STATE_WAIT_FADE.
void Wipe(CDemoWork *w, u32 kind, u16 colour, s32 steps, s32 framesPerStep, u32 next) {
  QJL_WipeSet(0, kind, kind, colour, steps, framesPerStep, CDEMO_HEAP);
  w->fadeNext = next;
}

// Marks the vertical blank as having happened, for code that waits on that interrupt.
void CDemo_VBlankCallback(QJL_TCB *, void *) { OS_SetIrqCheckFlag(OS_IE_V_BLANK); }

} // namespace

QZ_MACHDATA PROC_FUNCTIONS CDEMO_PROC_FUNCTIONS = {CDemo_Init, CDemo_Update, CDemo_Exit};

int CDemo_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, CDEMO_HEAP, CDEMO_HEAP_SIZE);
  CDemoWork *w = (CDemoWork *)QJL_ProcInitSubsystem(proc, sizeof(CDemoWork), CDEMO_HEAP);
  // Clearing leaves the state at 0, the table's init entry.
  std::memset(w, 0, sizeof *w);
  w->param = (CDemoParam *)param;
  w->graphicsReady = 0;
  return 1;
}

// Turns the sense round: CDemo_Main is true while running, the process returns 1 when finished.
int CDemo_Update(QJL_Proc *, int *, void *, void *work) { return CDemo_Main((CDemoWork *)work) ? 0 : 1; }

int CDemo_Exit(QJL_Proc *proc, int *, void *, void *) {
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(CDEMO_HEAP);
  return 1;
}

BOOL CDemo_Main(CDemoWork *w) {
  // Tested before the state runs, so the exit state acts in this same call. A skip sets second to
  // 1, while a script that reaches its end sets it to 0.
  if (w->param->first && (GCTX_HIDGetPressedKeys() & SKIP_KEYS)) {
    if (QJL_SndBGMIsPlaying() == 1) QJL_SndBGMFadeOut(8);
    w->state = CDEMO_STATE_EXIT;
    w->param->second = 1;
  }
  if (w->state < CDEMO_STATE_DONE) w->state = CDEMO_STATES[w->state](w);
  return w->state != CDEMO_STATE_DONE;
}

// ---------------------------------------------------------------- states

u32 CDemo_StateInit(CDemoWork *w) {
  // Has to come before any table is indexed by the demo number. graphicsReady is still 0, so the
  // exit state frees nothing.
  if (w->param->demo >= CDEMO_COUNT) {
    std::fprintf(stderr, "qzport: cut-scene %u is past the %u there are; it ends\n", (unsigned)w->param->demo,
                 (unsigned)CDEMO_COUNT);
    w->param->second = 0;
    return CDEMO_STATE_EXIT;
  }
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(1);
  CDemo_ConfigureVRAM();
  CDemo_InitGraphics();
  w->archive = QJL_ArcSysCreateFileHandle(MovieOf(w).archive, CDEMO_HEAP);
  CDemo_InitScript(w);
  CDemo_StartVBlank(w);
  CDemo_FadeInBlack(w, 1, 1, CDEMO_STATE_SCRIPT);
  // Set only when everything the exit state undoes has been set up; a skip before this point
  // leaves the teardown out.
  w->graphicsReady = 1;
  return CDEMO_STATE_WAIT_FADE;
}

u32 CDemo_StateExit(CDemoWork *w) {
  // Stays here, call after call, until the running wipe and the music's fade are over.
  if (!QJL_WipeIsFinished() || QJL_SndBGMIsFading() == 1) return CDEMO_STATE_EXIT;
  QJL_SndBGMStopImmediate();
  if (w->graphicsReady == 1) {
    CDemo_StopVBlank(w);
    if (w->archive) QJL_ArcToolFree(w->archive);
    w->archive = nullptr;
    CDemo_FreeScript(w);
    CDemo_DisableGraphics();
  }
  return CDEMO_STATE_DONE;
}

// fadeNext has to be set before this state is entered, by a fade or by the command that enters it.
u32 CDemo_StateWaitFade(CDemoWork *w) { return QJL_WipeIsFinished() == 1 ? w->fadeNext : CDEMO_STATE_WAIT_FADE; }

// Nothing here gives the transition a picture of its own: the script goes
// on rather than holding there until skipped.
u32 CDemo_StateTransition(CDemoWork *) { return CDEMO_STATE_SCRIPT; }

// Shows a movie on two bitmap layers in turn: one is in front while the next picture loads into
// the other. At most one picture step is taken a call, and the script goes on after the last.
u32 CDemo_StateMovie(CDemoWork *w) {
  const u64 now = PORT_GetTick();
  if (w->lastTick == 0) {
    // Zero means that the clock hasn't started, so a real tick of 0 is stored as 1. The first call
    // skips the wait and loads at once.
    w->lastTick = now ? now : 1;
  } else {
    // A tick is 64 cycles of a 33.514 MHz clock, so 33514 ticks make 64000 microseconds.
    w->elapsedUs += (now - w->lastTick) * 64 * 1000 / 33514;
    w->lastTick = now;
    if (w->elapsedUs < CDEMO_PICTURE_US) return CDEMO_STATE_MOVIE;
    // The surplus is carried over rather than dropped, so a late picture doesn't delay those after
    // it.
    w->elapsedUs -= CDEMO_PICTURE_US;
  }
  const CDemoMovie &m = MovieOf(w);
  switch (w->moviePhase) {
  case 0:
    // The file number is the picture number. Picture 0 goes to layer 2, in front, and picture 1
    // waits behind it on layer 3.
    CDemo_LoadMovieFrame(w->archive, 0, m.offset, m.frameSize, 0);
    CDemo_LoadMovieFrame(w->archive, 1, m.offset, m.frameSize, 1);
    w->nextFrame = 2;
    QJL_BGSysSetBGPriority(2, 0);
    QJL_BGSysSetBGPriority(3, 1);
    w->moviePhase = 1;
    break;
  case 1:
    // Brings the waiting picture forward before loading over the one just shown. With 4 pictures,
    // the first pass shows 1 and loads 2 into layer 2, the second shows 2 and loads 3 into layer
    // 3.
    QJL_BGSysSetBGPriority(2 + (w->backLayer ^ 1u), 0);
    QJL_BGSysSetBGPriority(2 + w->backLayer, 1);
    CDemo_LoadMovieFrame(w->archive, w->nextFrame, m.offset, m.frameSize, w->backLayer);
    w->nextFrame++;
    // After the last load backLayer isn't flipped, so it still names the layer with the final
    // picture, which phase 2 brings to the front.
    if (w->nextFrame < m.frames) w->backLayer ^= 1;
    else w->moviePhase = 2;
    break;
  case 2:
    QJL_BGSysSetBGPriority(2 + w->backLayer, 0);
    QJL_BGSysSetBGPriority(2 + (w->backLayer ^ 1u), 1);
    w->moviePhase = 3;
    break;
  default:
    // Comes one picture's time after phase 2, so the last picture is held as long as the others.
    return CDEMO_STATE_SCRIPT;
  }
  return CDEMO_STATE_MOVIE;
}

// A command's result steers the loop: 0 runs the same command again next frame, 1 goes straight on
// to the next, and 2 moves on but ends this frame's run.
u32 CDemo_StateScript(CDemoWork *w) {
  u32 result;
  do {
    // Has to be asked before each command, as CDemo_RunCommand reads the position and the tables
    // unchecked.
    if (CommandAt(w) == CDEMO_CMD_END) {
      w->param->second = 0;
      return CDEMO_STATE_EXIT;
    }
    result = CDemo_RunCommand(w);
  } while (result == 1);
  // Commands that wait have set the state themselves; otherwise it is still the script state.
  return w->state;
}

// ---------------------------------------------------------------- steps

void CDemo_ConfigureVRAM(void) { QJL_BGSysSetVRAMBanks(&CDEMO_VRAM_CONFIG); }

void CDemo_InitGraphics(void) {
  GX_SetGraphicsMode(1, 5, 0);
  G2_SetBG2ControlDCBmp(1, 0, 0);
  // Screen bases of bitmap layers count in 16 KB steps: 8 puts layer 3 at 0x20000, past the
  // 0x18000 bytes of layer 2's picture.
  G2_SetBG3ControlDCBmp(1, 0, 8);
  MTX_Mtx22 m;
  // 4096 is 1.0 in fixed point with 12 fraction bits; both layers share the matrix.
  MAT2_SetScaleRot(&m, 0, 4096, 4096, 0);
  G2_SetBG2Affine(&m, 0, 0, 0, 0);
  G2_SetBG3Affine(&m, 0, 0, 0, 0);
  void *clear = QJL_HeapAlloc(CDEMO_HEAP_BACK, SCREEN_BYTES, TRUE);
  GX_LoadBG2Scr(clear, 0, SCREEN_BYTES);
  GX_LoadBG3Scr(clear, 0, SCREEN_BYTES);
  QJL_HeapFree(clear);
  // The planes are bit masks: 19 is 1 + 2 + 16, layers 0 and 1 and the sprites, and 12 is 4 + 8,
  // layers 2 and 3. The bitmap layers are switched on only after being cleared, so old video
  // memory doesn't show.
  QJL_BGSysSetBGEnabledA(PLANES_0_1_OBJ, 0);
  QJL_BGSysSetBGEnabledA(PLANES_2_3, 1);
}

void CDemo_DisableGraphics(void) { QJL_BGSysSetBGEnabledA(PLANES_2_3, 0); }

void CDemo_InitScript(CDemoWork *w) { w->scriptStart = w->scriptPos = CDEMO_SCRIPTS[w->param->demo].words; }

void CDemo_FreeScript(CDemoWork *) {}

void CDemo_StartVBlank(CDemoWork *w) { w->vblank = QJL_VBlankTCBAdd(CDemo_VBlankCallback, w, 0); }

void CDemo_StopVBlank(CDemoWork *w) {
  // The callback may be missing, and clearing the pointer keeps a second call from removing it
  // twice.
  if (w->vblank) QJL_TCBRemove(w->vblank);
  w->vblank = nullptr;
}

void CDemo_FadeInBlack(CDemoWork *w, s32 steps, s32 frames, u32 next) { Wipe(w, WIPE_IN, BLACK, steps, frames, next); }
void CDemo_FadeOutBlack(CDemoWork *w, s32 steps, s32 frames, u32 next) { Wipe(w, WIPE_OUT, BLACK, steps, frames, next); }
void CDemo_FadeInWhite(CDemoWork *w, s32 steps, s32 frames, u32 next) { Wipe(w, WIPE_IN, WHITE, steps, frames, next); }
void CDemo_FadeOutWhite(CDemoWork *w, s32 steps, s32 frames, u32 next) { Wipe(w, WIPE_OUT, WHITE, steps, frames, next); }

void CDemo_LoadPalette(CDemoWork *w, u32 slot, u32 file) {
  G2dPaletteData *pal = nullptr;
  void *buf = QJL_G2DIOReadVCLRArc(w->archive, file, &pal, CDEMO_HEAP_BACK);
  CDemoPalette &p = w->palettes[slot];
  // A palette that can't be read leaves the slot with size 0. A larger one is cut to the slot
  // before the copy, and the file's buffer is freed only after it.
  p.size = 0;
  if (buf && pal && pal->pRawData) {
    p.size = pal->szByte;
    if (p.size > CDEMO_PALETTE_BYTES) {
      std::fprintf(stderr, "qzport: cut-scene palette %u holds %u bytes; its slot keeps %u\n", (unsigned)file,
                   (unsigned)p.size, (unsigned)CDEMO_PALETTE_BYTES);
      p.size = CDEMO_PALETTE_BYTES;
    }
    std::memcpy(p.data, pal->pRawData, p.size);
  }
  if (buf) QJL_HeapFree(buf);
}

// The position moves only on a nonzero result, which is how a waiting command gets called again.
// Commands find their own number in cmd[0] and their operands from cmd[1] on.
u32 CDemo_RunCommand(CDemoWork *w) {
  const u32 cmd = *w->scriptPos;
  const u32 result = CDEMO_COMMANDS[cmd](w, w->scriptPos);
  if (result != 0) w->scriptPos += CDEMO_COMMAND_LENGTHS[cmd];
  return result;
}

// If the file can't be read, the layer keeps the picture it had.
void CDemo_LoadMovieFrame(QJL_ArcTool *archive, u32 file, u32 offset, u32 size, u32 layer) {
  if (!archive) return;
  u32 length = 0;
  void *block = QJL_ArcToolReadHeapNewLZGetLen(archive, file, TRUE, CDEMO_HEAP_BACK, &length);
  if (!block) return;
  // A picture shorter than the row's size fills only what it holds.
  const u32 n = length < size ? length : size;
  // The data has to leave the cache first, as a DMA transfer into video memory reads main memory
  // directly.
  DC_FlushRange(block, n);
  if (layer == 0) GX_LoadBG2Scr(block, offset, n);
  else GX_LoadBG3Scr(block, offset, n);
  QJL_HeapFree(block);
}

// ---------------------------------------------------------------- commands

u32 CDemoCmd_WaitFrames(CDemoWork *w, u32 *cmd) {
  // With an operand of 2, two calls count up and return 0, and the third resets the counter for
  // the next wait and returns 2. An operand of 0 still ends the frame's run.
  if (w->waitCounter == cmd[1]) {
    w->waitCounter = 0;
    return 2;
  }
  w->waitCounter++;
  return 0;
}

// Returns 1, so the script goes on while the fade runs; a script that needs the fade finished has
// to follow it with CDemoCmd_WaitFade. The other three fades work alike.
u32 CDemoCmd_FadeInBlack(CDemoWork *w, u32 *cmd) {
  CDemo_FadeInBlack(w, (s32)cmd[1], (s32)cmd[2], CDEMO_STATE_SCRIPT);
  return 1;
}
u32 CDemoCmd_FadeOutBlack(CDemoWork *w, u32 *cmd) {
  CDemo_FadeOutBlack(w, (s32)cmd[1], (s32)cmd[2], CDEMO_STATE_SCRIPT);
  return 1;
}
u32 CDemoCmd_FadeInWhite(CDemoWork *w, u32 *cmd) {
  CDemo_FadeInWhite(w, (s32)cmd[1], (s32)cmd[2], CDEMO_STATE_SCRIPT);
  return 1;
}
u32 CDemoCmd_FadeOutWhite(CDemoWork *w, u32 *cmd) {
  CDemo_FadeOutWhite(w, (s32)cmd[1], (s32)cmd[2], CDEMO_STATE_SCRIPT);
  return 1;
}

// The result 2 both steps past this command and leaves the script loop, so the new state takes
// over next frame.
u32 CDemoCmd_WaitFade(CDemoWork *w, u32 *) {
  w->state = CDEMO_STATE_WAIT_FADE;
  w->fadeNext = CDEMO_STATE_SCRIPT;
  return 2;
}

u32 CDemoCmd_LoadBackground(CDemoWork *w, u32 *cmd) {
  const u32 layer = cmd[1], file = cmd[2];
  // The layer also picks a slot in palettes[], hence the bound. A refused load returns 1, and the
  // script goes on without it.
  if (layer >= CDEMO_PALETTE_SLOTS) {
    std::fprintf(stderr, "qzport: cut-scene background layer %u has no palette slot; nothing loaded\n",
                 (unsigned)layer);
    return 1;
  }
  if (!w->archive) return 1;
  QJL_BGSysLoadArcVCGRStatic(w->archive, file, layer, 0, 0, TRUE, CDEMO_HEAP);
  // Only file 0 brings a screen map; other files replace the characters and keep the map already
  // there.
  if (file == 0) loadBGScrToVramByFileNoReserveNegAlign(w->archive, 0, layer, 0, 0, FALSE, CDEMO_HEAP);
  CDemo_LoadPalette(w, layer, file);
  return 1;
}

u32 CDemoCmd_EnableBackground(CDemoWork *, u32 *cmd) {
  QJL_BGSysSetBGEnabled(cmd[1], cmd[2]);
  return 1;
}

u32 CDemoCmd_SetBackgroundPriority(CDemoWork *, u32 *cmd) {
  QJL_BGSysSetBGPriority(cmd[1], cmd[2]);
  return 1;
}

u32 CDemoCmd_SetBackgroundSettings(CDemoWork *w, u32 *cmd) {
  // Any layer but 0 goes to the second pair, so the index can't leave the array.
  u32 *pair = w->bgSettings[cmd[1] == 0 ? 0 : 1];
  pair[0] = cmd[2];
  pair[1] = cmd[3];
  return 1;
}

// Stores the two settings and gives up the frame; the transition state leads back to the script on
// the next one.
u32 CDemoCmd_SetTransitionSettings(CDemoWork *w, u32 *cmd) {
  w->transitionSettings[0] = cmd[1];
  w->transitionSettings[1] = cmd[2];
  w->state = CDEMO_STATE_TRANSITION;
  w->fadeNext = CDEMO_STATE_SCRIPT;
  return 2;
}

u32 CDemoCmd_ResetBackgroundSettings(CDemoWork *w, u32 *) {
  G2_BlendNone();
  std::memset(w->bgSettings, 0, sizeof w->bgSettings);
  return 1;
}

u32 CDemoCmd_Unused12(CDemoWork *, u32 *) { return 1; }

u32 CDemoCmd_ResetSound(CDemoWork *, u32 *) {
  QJL_SndBGMStopImmediate();
  return 1;
}

u32 CDemoCmd_PlayBGM(CDemoWork *, u32 *cmd) {
  QJL_SndBGMStop((u16)cmd[1]);
  return 1;
}

u32 CDemoCmd_Unused15(CDemoWork *, u32 *) { return 1; }
u32 CDemoCmd_Unused16(CDemoWork *, u32 *) { return 1; }
u32 CDemoCmd_Unused17(CDemoWork *, u32 *) { return 1; }

u32 CDemoCmd_StartMovie(CDemoWork *w, u32 *) {
  const CDemoMovie &m = MovieOf(w);
  // The offset is tested before it is subtracted, so the room left for the picture can't wrap
  // below zero. A movie that fails returns 1 and the script goes on.
  if (m.frames < CDEMO_MIN_MOVIE_FRAMES || m.offset > CDEMO_BITMAP_BYTES || m.frameSize > CDEMO_BITMAP_BYTES - m.offset ||
      !w->archive) {
    std::fprintf(stderr, "qzport: cut-scene %u: a movie of %u frames of %u bytes at %u can't play; it is left out\n",
                 (unsigned)w->param->demo, (unsigned)m.frames, (unsigned)m.frameSize, (unsigned)m.offset);
    return 1;
  }
  w->nextFrame = 0;
  w->backLayer = 0;
  w->moviePhase = 0;
  // Zero makes CDemo_StateMovie start its clock afresh and load the first pictures without
  // waiting.
  w->lastTick = 0;
  w->elapsedUs = 0;
  w->state = CDEMO_STATE_MOVIE;
  return 2;
}

u32 CDemoCmd_Nop19(CDemoWork *, u32 *) { return 1; }

} // namespace QZ_NS
