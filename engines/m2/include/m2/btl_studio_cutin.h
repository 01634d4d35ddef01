// The film studio's cut-ins: up to four pictures that slide, bounce, show
// and hide on the main screen while messages and sounds play, driven by a
// small script of fixed-size steps, one state step a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlvCore;
struct ClActor;
struct ClActRenderer;
struct ClActUnit;

enum : u32 {
  CUTIN_SCRIPT_ARC = 275,
  CUTIN_PICTURE_ARC = 274,
  CUTIN_INDEX_ENTRIES = 185,
  CUTIN_ACTORS = 4,
  CUTIN_ARGS = 8,
  CUTIN_HEADER_WORDS = 11,
  CUTIN_STEP_WORDS = 9,
  CUTIN_COMMANDS = 11,
  CUTIN_NONE = 0xFFFF,
  CUTIN_MSG_KIND = 8,  // the view's movie-script line
  // The main state machine.
  CUTIN_STATE_LOAD = 1,
  CUTIN_STATE_FETCH = 2,
  CUTIN_STATE_RUN = 3,
  CUTIN_STATE_NEXT = 4,
  CUTIN_STATE_FINISH = 5,
  // The studio-rules record, read as 16-bit words: each scene's block of 60.
  CUTIN_RULES_SCENE_WORD = 124,
  CUTIN_RULES_SCENE_WORDS = 60,
  CUTIN_RULES_SCENES = 12,
};

// A loaded script: its words and its length in bytes.
struct CutinScript {
  u16 *data;
  u32 length;
};

// Positions in whole pixels; the steps in 12-bit fixed point.
struct CutinLinear {
  s32 x, y;
  s32 startX, startY;
  s32 endX, endY;
  s32 stepX, stepY;
  u32 counter;
  u32 frames;
};

// Positions in 12-bit fixed point, z 0.
struct CutinAccel {
  VEC_Vec pos, start, end, dir;
  FX_fx32 speed;
  FX_fx32 accel;
  u32 counter;
  u32 frames;
};

union CutinMotion {
  CutinLinear linear;
  CutinAccel accel;
};

struct CutinNudge {
  u32 phase;
  s32 startX, startY;
  s32 endX, endY;
  CutinLinear linear;
};

struct ZuridovuCutin;
typedef BOOL (*CutinCommand)(ZuridovuCutin *cutin, u16 *subState, const u16 *args);

struct ZuridovuCutin {
  ClActUnit *unit;
  ClActRenderer *renderer;
  HeapID heap;
  const void *rules;
  u8 scene;
  u8 choice;
  u8 gender;
  u8 state;
  u16 step;
  u16 subState;
  CutinCommand command;
  u16 args[CUTIN_ARGS];
  CutinScript *script;
  ClActor *actors[CUTIN_ACTORS];
  s32 plttRes, charRes, cellAnimRes;
  void *cellData;
  BOOL loaded;
  u32 waitCounter;
  u16 message;  // the id of the message now shown
  CutinMotion motion;
  CutinNudge nudge;
  BtlvCore *viewCore;
  BOOL done;
};

ZuridovuCutin *ZuridovuCutin_Create(HeapID heap);
void ZuridovuCutin_Delete(ZuridovuCutin *cutin);
BOOL ZuridovuCutin_HasCutin(const void *rules, u32 scene, u32 ending);
void ZuridovuCutin_SetViewCore(ZuridovuCutin *cutin, BtlvCore *core);
void ZuridovuCutin_Start(ZuridovuCutin *cutin, const void *rules, u32 scene, u32 choice, u32 gender);
void ZuridovuCutin_Main(ZuridovuCutin *cutin);
BOOL ZuridovuCutin_IsDone(const ZuridovuCutin *cutin);

u16 Cutin_FindScript(u32 film, u32 scene);
CutinScript *CutinScript_Load(u32 member, HeapID heap);
u16 CutinScript_GetHeader(const CutinScript *script, u32 word);
u16 CutinScript_GetStepValue(const CutinScript *script, u32 step, u32 word);
u32 CutinScript_GetStepCount(const CutinScript *script);
void CutinScript_Free(CutinScript *script);
void Cutin_LoadResources(ZuridovuCutin *cutin, u32 palette, u32 chars, u32 cells, u32 anims);
void Cutin_UnloadResources(ZuridovuCutin *cutin);

// The motions, by themselves (start and end in whole pixels).
void LinearMotion_Init(CutinLinear *m, s32 startX, s32 startY, s32 endX, s32 endY, u32 frames);
BOOL Cutin_LinearUpdate(CutinMotion *m);
void AccelMotion_Init(CutinAccel *m, s32 startX, s32 startY, s32 endX, s32 endY, FX_fx32 speed, u32 frames);
BOOL Cutin_AccelUpdate(CutinMotion *m);
// The offset of a move: a centre move's 256 pixels, or a distance move's d.
void Cutin_GetCenterMove(s32 x, s32 y, u32 direction, s32 *startX, s32 *startY, s32 *endX, s32 *endY);
void Cutin_GetDistMove(s32 x, s32 y, u32 direction, u32 distance, s32 *endX, s32 *endY);

} // namespace QZ_NS
