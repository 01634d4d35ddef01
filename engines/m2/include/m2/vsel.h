// The starter selection: the process a new game's script starts to choose
// the first creature, its work record and the scene it drives (the box and
// its balls in 3D on the lower screen, the creatures that jump forward on
// the upper one, their colours and the background's).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "m2/app_graphic.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct QJL_Font;
struct PrintQueue;
struct QJL_MsgData;
struct BmpWin;
struct PrintStream;
struct QJL_TCBExMgr;
struct QJL_StrBuf;
struct AppTaskMenuRes;
struct AppTaskMenuWin;
struct AppTaskMenu;
struct ClActor;

enum : u32 {
  VSEL_HEAP = 135,
  VSEL_BALLS = 3,
  VSEL_NONE = 4,  // no ball
  VSEL_OBJECTS = 4,
  VSEL_BG_SETS = 4,
  VSEL_BG_COLOURS = 128,
  VSEL_INTRO_FRAMES = 278,
};

// Display requests the V-blank task applies.
enum : u32 {
  VSEL_SHOW_MAIN_BANDS = 0x04,
  VSEL_HIDE_MAIN_BANDS = 0x08,
  VSEL_SHOW_SUB_LAYERS = 0x10,
  VSEL_HIDE_SUB_LAYERS = 0x20,
};

// Made by the script command on heap 4.
struct VselParam {
  u16 *resultVar;
  u32 chosen;
};

struct VselObj {
  u16 actorIndex;
  VEC_Vec position;
  VEC_Vec scale;
  MTX_Mtx33 rotation;
  u32 drawn;
};

struct VselVoskSlot {
  u32 chars, palette, cells;        // the standard sprite
  u32 jumpChars, jumpCells;         // the jumping sprite, on the standard palette
  ClActor *resting;
  ClActor *jumping;
  u16 normal[16], dimmed[16], current[16];
  u16 blendState;  // 0 normal, 1 dimming, 2 dimmed, 3 brightening
  u16 blendStep;   // 0 normal to 16 dimmed
  u16 jumpTimer;
  u32 jumpState;   // 0 resting, 1 first jump, 2 pause, 3 second jump, 4 at the front
  u32 moveRequest; // 0 none, 1 forward, 2 back
  u32 quiet;
};

struct VselWork {
  u16 heapId;
  VselParam *param;
  u32 usingTouch;
  u32 subState;
  u32 frame;
  AppGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_TCB *vblankTask;
  u32 displayRequests;
  // the scene
  QJL_G3DMgr *g3dMgr;
  u16 sceneId;
  u16 actorMap[VSEL_OBJECTS];
  u16 objectCount;
  VselObj *objects;
  QJL_G3DCurve *curve;
  s32 cameraBall;
  u32 cameraDirection;
  u32 cameraFrame;
  u32 introFrame;
  VselVoskSlot vosk[VSEL_BALLS];
  u32 fadeInCounter;
  u32 fadeInState;
  // the cursor
  u32 cursorChars, cursorPalette, cursorCells;
  ClActor *cursorActor;
  s32 cursor;
  s32 selectedBall;
  u32 arrived;
  // text and menus
  QJL_MsgData *msgData;
  BmpWin *windows[3];
  u32 transferred[3];
  PrintStream *stream;
  QJL_TCBExMgr *textTasks;
  QJL_StrBuf *streamText;
  AppTaskMenuRes *menuRes;
  AppTaskMenuWin *button;
  AppTaskMenu *yesNo;
  // the upper background's colours
  u16 bgSets[VSEL_BG_SETS][VSEL_BG_COLOURS];
  u16 bgStart[VSEL_BG_COLOURS];
  u16 bgCurrent[VSEL_BG_COLOURS];
  u32 bgBlending;
  u8 bgStep;
  u8 bgTarget;
  u32 savedFadeFreq;
};

// ROM-filled tables of the scene.
struct VselVoskMove {
  u8 restX, restY, middleX, middleY, frontX, frontY;
  u8 restScale, middleScale, frontScale;  // sixteenths
  u8 pauseFrames, firstFrames, secondFrames;
  u8 firstHeight, secondHeight;
};
static_assert(sizeof(VselVoskMove) == 14, "a creature's jump");

struct VselVoskFiles {
  u8 jumpChars, normalPalette, jumpCells, jumpAnims, dimmedPalette;
};
static_assert(sizeof(VselVoskFiles) == 5, "a creature's files");

// In application frames (half frames of the curve).
struct VselCameraFrames {
  u16 zoomStart, zoomEnd, decideStart, decideEnd, fadeFrame;
};

extern QJL_G3DScene sVselScene;
extern VEC_Vec sVselBallPositions[VSEL_BALLS];
extern u16 sVselSpecies[VSEL_BALLS];
extern u8 sVselVoskPaletteSlots[VSEL_BALLS];
extern VselVoskMove sVselVoskMoves[VSEL_BALLS];
extern VselVoskFiles sVselVoskFiles[VSEL_BALLS];
extern u8 sVselCursorPositions[VSEL_BALLS][2];
extern u8 sVselBGPaletteFiles[VSEL_BG_SETS];
extern VselCameraFrames sVselCameraFrames[VSEL_BALLS];
extern u8 sVselTouchRects[20];

// The process.
extern PROC_FUNCTIONS VselProcFunctions;

// The scene.
void Vsel3D_Init(VselWork *w);
void Vsel3D_Load(VselWork *w);
void Vsel3D_UpdateIntro(VselWork *w);
void Vsel3D_Draw(VselWork *w);
void Vsel3D_Unload(VselWork *w);
void Vsel3D_Free(VselWork *w);
VselObj *VselObj_AllocAll(HeapID heap, u32 count);
void VselObj_FreeAll(VselObj *objects);
void VselBall_Update(VselWork *w);
void VselBall_Select(VselWork *w, s32 ball);
void VselCamera_StartZoom(VselWork *w, s32 ball, u32 direction);
void VselCamera_UpdateZoom(VselWork *w);
BOOL VselCamera_IsZoomDone(const VselWork *w);
void VselCamera_StartDecide(VselWork *w, s32 ball);
void VselCamera_UpdateDecide(VselWork *w);
void VselCurve_SetFrame(QJL_G3DCurve *curve, FX_fx32 frame);
void VselCursor_Load(VselWork *w);
void VselCursor_Show(VselWork *w, BOOL shown);
void VselCursor_Move(VselWork *w);
void VselCursor_Unload(VselWork *w);
void VselVosk_Load(VselWork *w);
void VselVosk_Update(VselWork *w);
s32 VselVosk_CalcJump(s32 x0, s32 y0, s32 x1, s32 y1, s32 s0, s32 s1, s32 frames, s32 height, s32 t, s16 *x,
                      s16 *y, FX_fx32 *scale);
void VselVosk_Select(VselWork *w, s32 ball);
void VselVosk_StartFadeIn(VselWork *w);
void VselVosk_UpdateFadeIn(VselWork *w);
BOOL VselVosk_IsFadeInDone(const VselWork *w);
void VselVosk_Unload(VselWork *w);
void VselVoskPal_Load(VselWork *w);
void VselVoskPal_Request(VselWork *w, u32 creature, u32 kind);
void VselVoskPal_Update(VselWork *w);
void VselVoskPal_Free(VselWork *w);
void VselBGPal_Load(VselWork *w);
void VselBGPal_SetTarget(VselWork *w, u32 set);
void VselBGPal_Update(VselWork *w);
void VselBGPal_Free(VselWork *w);
void VselPal_Load(VselWork *w);
void VselPal_Update(VselWork *w);
void VselPal_Free(VselWork *w);
void Vsel_SplitColor(u16 colour, u32 *red, u32 *green, u32 *blue);
void VselBand_Init(VselWork *w);
void VselBand_LoadScreens(VselWork *w);
void VselBand_ClearScreens(VselWork *w);
void VselBand_Free(VselWork *w);
void VselSubBG_Load(VselWork *w);
void VselSubBG_Unload(VselWork *w);

} // namespace QZ_NS
