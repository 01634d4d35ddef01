// The film studio's briefing before a film and its credits after it: one
// application with two main functions over one work record, the film's 3D set
// behind the text with its camera path, and the audience on the other screen.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BtlSetup;
struct ClActUnit;
struct ClActor;
struct GameData;
struct PlayerInfo;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_G3DCamera;
struct QJL_G3DCurve;
struct QJL_G3DLight;
struct QJL_G3DMgr;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct SaveControl;
struct VoskParty;

enum : u32 {
  VSKW_BRIEFING_HEAP = 164,
  VSKW_BRIEFING_SEATS = 22,
  VSKW_BRIEFING_LINES = 10,
  VSKW_BRIEFING_CREDIT_STRINGS = 36,
  VSKW_BRIEFING_CREDIT_WINDOWS = 36,
  VSKW_BRIEFING_MOVIES = 41,
  VSKW_BRIEFING_SETS = 29,
  VSKW_BRIEFING_LAYOUTS = 3,
  VSKW_BRIEFING_LAYOUT_ENTRIES = 38,  // 152 bytes of four
  VSKW_BRIEFING_AUDIENCE_SEQUENCES = 9,
};

// Filled by the watch event before each application.
struct VskwBriefingParam {
  s32 movie;
  s32 audience;   // seats to fill
  u32 seatMask;   // out of the briefing, into the credits
  PlayerInfo *player;
  SaveControl *saveControl;
  GameData *gameData;
  BtlSetup *setup;  // its two parties and its ending
  s32 skipLock;     // 1 forbids skipping
  s32 skipped;      // out: 1 when the player skipped
};

struct VskwBriefingAudience {
  s32 chars, palette, cells;
  ClActUnit *unit;
  ClActor *seats[VSKW_BRIEFING_SEATS];
  s16 delays[VSKW_BRIEFING_SEATS];
  QJL_ArcTool *arc;
  u8 spriteColours[384];
  u8 bgColours[480];
  s32 tick, frame, pattern, repeats;
};

struct VskwBriefingText {
  // Shared.
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  VoskParty *parties[2];
  // The briefing.
  BmpWin *windows[2];
  PrintWindow printWindows[2];
  QJL_StrBuf *line, *line2, *endMarker;
  u8 lineCounts[VSKW_BRIEFING_LINES];
  s32 lineNumber;
  s32 blend, frames;
  // The credits.
  BmpWin *creditWindows[VSKW_BRIEFING_CREDIT_WINDOWS];
  PrintWindow creditPrints[VSKW_BRIEFING_CREDIT_WINDOWS];
  u32 creditCount;
  QJL_StrBuf *blankMarker;
  QJL_StrBuf *credits[VSKW_BRIEFING_CREDIT_STRINGS];
  BOOL starSwap;
  s32 height;      // tile rows
  s32 scroll;      // pixels
  s32 layer3Offset;
};

struct VskwBriefingWork {
  VskwBriefingParam *param;
  u16 step;
  u16 heapId;
  QJL_TCBExMgr *tasks;
  QJL_TCB *vblankTask;
  VskwBriefingText text;
  QJL_G3DMgr *g3dMgr;
  u16 sceneId;
  QJL_G3DLight *light;
  QJL_G3DCurve *curve;
  QJL_G3DCamera *camera;
  ClActUnit *unit;
  VskwBriefingAudience audience;
  s32 voice;  // the creature voice player's handle (never set)
  u32 lastVBlank;
  s32 subStep;
  u32 gender;
  u32 layout;
  s32 lineWait;
  s32 subFrames;  // frames counted by the credits' closing sub-steps
  BOOL musicRequested;
};

extern PROC_FUNCTIONS VSKW_BRIEFING_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS;

int VskwBriefing_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwBriefing_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwBriefing_CreditsMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwBriefing_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// Shared steps of both main functions.
s32 VskwBriefing_GetLineWait(void);
void VskwBriefing_ResetDisplay(void);
void VskwBriefing_SetVRAM(void);
void VskwBriefing_InitWindow(void);
void VskwBriefing_GetParties(VskwBriefingWork *w);
void VskwBriefingSystem_Init(VskwBriefingWork *w);
void VskwBriefingSystem_InitCredits(VskwBriefingWork *w);
void VskwBriefingSystem_Free(VskwBriefingWork *w);
void VskwBriefingText_InitBG(VskwBriefingWork *w);
void VskwBriefingText_FreeBG(VskwBriefingWork *w);
void VskwBriefingSet_Init(VskwBriefingWork *w);
void VskwBriefingSet_Free(VskwBriefingWork *w);
void VskwBriefingClAct_Init(VskwBriefingWork *w);
void VskwBriefingClAct_Free(VskwBriefingWork *w);
void VskwBriefing_InitAudience(VskwBriefingWork *w, BOOL pick);
void VskwBriefing_FreeAudience(VskwBriefingWork *w);
u32 VskwBriefingAudience_PickSeats(VskwBriefingWork *w, s32 count);
void VskwBriefing_UpdateAudience(VskwBriefingWork *w);
void VskwBriefing_Update(VskwBriefingWork *w);
void VskwBriefing_CheckSkip(VskwBriefingWork *w);
void VskwBriefing_React(VskwBriefingWork *w);
// Steps 5-8; true once finished. `freeText` frees the main function's text.
BOOL VskwBriefing_RunClosing(VskwBriefingWork *w, void (*freeText)(VskwBriefingWork *w),
                             void (*frame)(VskwBriefingWork *w));
void VskwBriefing_SetBlend(u32 first, u32 second, s32 a, s32 b);

// The briefing's text.
void VskwBriefingText_LoadBriefing(VskwBriefingWork *w);
void VskwBriefingText_CreateBriefingWindows(VskwBriefingWork *w);
void VskwBriefingText_CountLines(VskwBriefingWork *w);
void VskwBriefingText_PrintLine(VskwBriefingWork *w, s32 line);
BOOL VskwBriefing_IsLastLine(VskwBriefingWork *w, s32 line);
void VskwBriefing_RunBriefing(VskwBriefingWork *w);
void VskwBriefingText_FreeBriefing(VskwBriefingWork *w);

// The credits.
void VskwBriefingText_LoadCreditsBG(VskwBriefingWork *w, u32 layout);
void VskwBriefing_LoadCredits(VskwBriefingWork *w);
const QJL_StrBuf *VskwBriefing_GetCredit(const VskwBriefingWork *w, u32 code);
void VskwBriefingText_CreateCreditsWindows(VskwBriefingWork *w, u32 layout);
void VskwBriefingText_ShowCreditsWindows(VskwBriefingWork *w);
void VskwBriefing_ScrollCredits(VskwBriefingWork *w);
void VskwBriefing_CheckCreditsEnd(VskwBriefingWork *w);
void VskwBriefing_RunCredits(VskwBriefingWork *w);
void VskwBriefingText_FreeCredits(VskwBriefingWork *w);

}  // namespace QZ_NS
