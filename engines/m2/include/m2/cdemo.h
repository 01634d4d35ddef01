// The cut-scene demo: a short script of fades, waits, music and a movie of
// direct-colour bitmaps flipped between main layers 2 and 3 at 15 pictures
// a second by the system tick.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"
#include "m2/start_menu.h"

namespace QZ_NS {

struct QJL_ArcTool;
struct QJL_TCB;

enum : u32 {
  CDEMO_HEAP = 127,
  // This is CDEMO_HEAP with bit 15 set: 127 is 0x7F, and 0x7F | 0x8000 gives 0x807F. The two
  // values have to change together.
  CDEMO_HEAP_BACK = 0x807F,
  CDEMO_HEAP_SIZE = 0x80000,
  CDEMO_COUNT = 3,
  CDEMO_COMMANDS_COUNT = 20,
  // Command codes run from 0 to 19, so the end mark is the first number past them. It equals the
  // count, and as an index into a table of 20 handlers it would read past the end, so it has to be
  // tested for first.
  CDEMO_CMD_END = 20,
  CDEMO_PALETTE_SLOTS = 3,
  CDEMO_PALETTE_BYTES = 8192,
  CDEMO_MIN_MOVIE_FRAMES = 3,
  // Two bytes a pixel give 256 * 256 * 2 = 131072 bytes.
  CDEMO_BITMAP_BYTES = 0x20000,  // one 256 x 256 direct-colour layer
  // A fifteenth of a second is 66666.67 microseconds, rounded up here; about four frames of a 60
  // Hz screen go by for each picture.
  CDEMO_PICTURE_US = 66667,      // 15 pictures a second
};

enum : u32 {
  CDEMO_STATE_INIT = 0,
  CDEMO_STATE_EXIT = 1,
  CDEMO_STATE_WAIT_FADE = 2,
  CDEMO_STATE_TRANSITION = 3,
  CDEMO_STATE_MOVIE = 4,
  CDEMO_STATE_SCRIPT = 5,
  CDEMO_STATE_DONE = 6,
};

// The buffer has a fixed length whatever the file holds: 8192 bytes are 4096 colours of 16 bits,
// and size must not go beyond that.
struct CDemoPalette {
  u8 data[CDEMO_PALETTE_BYTES];
  u32 size;
};

struct CDemoMovie {
  u16 archive;
  u16 frames;
  u32 frameSize;
  u32 offset;
};

struct CDemoWork {
  CDemoParam *param;
  QJL_ArcTool *archive;
  CDemoPalette palettes[CDEMO_PALETTE_SLOTS];
  QJL_TCB *vblank;
  // The start is kept apart from the position, so that stepping through the commands does not lose
  // the address of the script's beginning.
  u32 *scriptStart;
  u32 *scriptPos;
  u32 waitCounter;
  u32 bgSettings[2][2];
  u32 transitionSettings[2];
  // The movie; cleared together when one starts.
  u16 nextFrame;
  // The layer's number is 2 plus this value. A new picture belongs in the back layer while the
  // other one is on show, so that a half-loaded picture is not seen.
  u8 backLayer;  // 0: main layer 2 is the back one, 1: layer 3
  u8 moviePhase;
  u64 lastTick;  // 0: no picture shown yet
  // Microseconds need the 64 bits: a 32-bit count would wrap after about 71 minutes.
  u64 elapsedUs;
  u32 state;
  u32 fadeNext;
  u32 graphicsReady;
};

typedef u32 (*CDemoCommand)(CDemoWork *work, u32 *cmd);
typedef u32 (*CDemoState)(CDemoWork *work);

extern PROC_FUNCTIONS CDEMO_PROC_FUNCTIONS;

int CDemo_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int CDemo_Update(QJL_Proc *proc, int *seq, void *param, void *work);
int CDemo_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL CDemo_Main(CDemoWork *work);

u32 CDemo_StateInit(CDemoWork *work);
u32 CDemo_StateExit(CDemoWork *work);
u32 CDemo_StateWaitFade(CDemoWork *work);
u32 CDemo_StateTransition(CDemoWork *work);
u32 CDemo_StateMovie(CDemoWork *work);
u32 CDemo_StateScript(CDemoWork *work);

void CDemo_ConfigureVRAM(void);
void CDemo_InitGraphics(void);
void CDemo_DisableGraphics(void);
void CDemo_InitScript(CDemoWork *work);
void CDemo_FreeScript(CDemoWork *work);
void CDemo_StartVBlank(CDemoWork *work);
void CDemo_StopVBlank(CDemoWork *work);
// The four fades take the same arguments, and next lets the caller choose what follows the fade.
void CDemo_FadeInBlack(CDemoWork *work, s32 steps, s32 framesPerStep, u32 next);
void CDemo_FadeOutBlack(CDemoWork *work, s32 steps, s32 framesPerStep, u32 next);
void CDemo_FadeInWhite(CDemoWork *work, s32 steps, s32 framesPerStep, u32 next);
void CDemo_FadeOutWhite(CDemoWork *work, s32 steps, s32 framesPerStep, u32 next);
void CDemo_LoadPalette(CDemoWork *work, u32 slot, u32 file);
u32 CDemo_RunCommand(CDemoWork *work);
void CDemo_LoadMovieFrame(QJL_ArcTool *archive, u32 file, u32 offset, u32 size, u32 layer);

// The handlers stand in the order of their codes, from 0 for WaitFrames to 19 for Nop19. The
// unused ones hold their places so that the codes after them keep their numbers.
u32 CDemoCmd_WaitFrames(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_FadeInBlack(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_FadeOutBlack(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_FadeInWhite(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_FadeOutWhite(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_WaitFade(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_LoadBackground(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_EnableBackground(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_SetBackgroundPriority(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_SetBackgroundSettings(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_SetTransitionSettings(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_ResetBackgroundSettings(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_Unused12(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_ResetSound(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_PlayBGM(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_Unused15(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_Unused16(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_Unused17(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_StartMovie(CDemoWork *work, u32 *cmd);
u32 CDemoCmd_Nop19(CDemoWork *work, u32 *cmd);

} // namespace QZ_NS
