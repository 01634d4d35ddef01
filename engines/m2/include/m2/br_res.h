// The battle recorder's shared services: the display set-up of both screens,
// its font, messages, colour and pictures, and its own fades.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_TCB;
struct PaletteFade;
struct QJL_ArcTool;

enum : u32 {
  BR_COLORS = 8,
  BR_BG_LAYERS = 7,
  BR_BG_RES_COUNT = 31,
  BR_OBJ_RES_COUNT = 14,
  BR_RES_ARC = 137,
  BR_MSG_ARC = 2,
  BR_MSG_FILE = 8,
  BR_FONT_ARC = 23,
  BR_CLUNIT_ACTORS = 128,
  BR_FADE_SLOTS = 4,
  BR_FADE_SCREEN_MAIN = 1,
  BR_FADE_SCREEN_SUB = 2,
  BR_FADE_SCREEN_BOTH = 3,
  BR_FADE_SCREEN_FLASH = 15,  // the prompt flash: sub background palettes 12 and 13
  BR_FADE_IN = 0,
  BR_FADE_OUT = 1,
  BR_FADE_KIND_BLACK = 0,
  BR_FADE_KIND_WHITE = 1,
  BR_FADE_KIND_ALPHA = 2,
  BR_FADE_KIND_PLTT = 3,
  BR_FADE_KIND_BRIGHT_ALPHA = 4,
  BR_RES_NONE = 0xFFFFFFFFu,
};

struct BrBgCntData {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};

struct BrGraphic {
  ClActUnit *clunit;
  QJL_TCB *vblank;
};

struct BrResObjData {
  u32 cellAnim, chars, pltt;
};

struct BrRes {
  u32 commonPltt[2];  // sprite palettes of displays 0 and 1
  BrResObjData obj[BR_OBJ_RES_COUNT];
  u32 objLoaded[BR_OBJ_RES_COUNT];
  QJL_Font *font;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  u32 offline;
  u32 color;
  HeapID heap;
  QJL_ArcTool *arc;  // the recorder's pictures, or none
};

struct BrFade;
typedef BOOL (*BrFadeFunc)(BrFade *fade, u32 *state);

struct BrFade {
  u32 end;
  u32 screens;
  u32 direction;
  u32 state;
  u32 counter, total;
  u32 frames;
  BrFadeFunc func;
  PaletteFade *pfd;
  u16 color;
};

// The display: musical selects the photo screens' banks; layout 1 puts the
// main engine on the upper screen.
BrGraphic *BrGraphic_Init(BOOL musical, u32 layout, HeapID heap);
void BrGraphic_Exit(BrGraphic *g);
void BrGraphic_Main(BrGraphic *g);
ClActUnit *BrGraphic_GetClunit(BrGraphic *g);
void BrGraphic_StartMain3D(BrGraphic *g);
void BrGraphic_EndMain3D(BrGraphic *g);

BrRes *BrRes_Init(u32 color, BOOL offline, HeapID heap);
void BrRes_Exit(BrRes *res);
void BrRes_LoadCommonPltt(BrRes *res, u32 display, HeapID heap);
void BrRes_UnloadCommonPltt(BrRes *res, u32 display);
void BrRes_LoadBG(BrRes *res, u32 id, HeapID heap);
void BrRes_UnloadBG(BrRes *res, u32 id);
void BrRes_LoadOBJ(BrRes *res, u32 id, HeapID heap);
void BrRes_UnloadOBJ(BrRes *res, u32 id);
BOOL BrRes_GetObjData(const BrRes *res, u32 id, BrResObjData *out);
QJL_Font *BrRes_GetFont(const BrRes *res);
QJL_MsgData *BrRes_GetMsgData(const BrRes *res);
QJL_WordSet *BrRes_GetWordSet(const BrRes *res);
u32 BrRes_GetColor(const BrRes *res);
void BrRes_SetColor(BrRes *res, u32 color);
u16 BrRes_GetFadeColor(const BrRes *res);
void BrRes_LoadColorPlttToFade(BrRes *res, BrFade *fade, HeapID heap);

BrFade *BrFade_Init(HeapID heap);
void BrFade_Exit(BrFade *fade);
void BrFade_LoadPltt(BrFade *fade);
void BrFade_SetColor(BrFade *fade, u16 color);
void BrFade_FillColor(BrFade *fade, u32 screens);
void BrFade_SetAlpha(BrFade *fade, u32 screens, u32 level);
void BrFade_StartFade(BrFade *fade, u32 kind, u32 screens, u32 direction);
void BrFade_StartFadeEx(BrFade *fade, u32 kind, u32 screens, u32 direction, u32 frames);
void BrFade_Main(BrFade *fade);
BOOL BrFade_IsEnd(const BrFade *fade);
void BrFade_LoadPlttArc(BrFade *fade, u32 archive, u32 file, u32 slot, u32 destColor, u32 bytes, HeapID heap);
// The level (or first weight) of a blending fade at its counter; 0 for a
// direction other than in or out.
u32 BrFade_Level(u32 kind, u32 direction, u32 counter, u32 total);

}  // namespace QZ_NS
