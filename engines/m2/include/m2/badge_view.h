// The badge case: the eight badges on the touch screen, a badge's date or
// its leader's words on a sliding panel, and the polish that fades with
// the hours.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"

#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpWin;
struct ClActUnit;
struct ClActor;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_G3DCamera;
struct QJL_G3DLight;
struct QJL_G3DMgr;
struct QJL_G3DSys;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;
struct TimeSigSave;
struct TrainerCardParam;

enum : u32 {
  BADGEVIEW_HEAP = 39,
  BADGEVIEW_HEAP_SIZE = 0x28000,
  BADGEVIEW_OVERLAY = 147,
  // Sizes four arrays in BadgeViewWork together: leaderRes, scenes, obtained and polish. They
  // share the same index, 0 to 7.
  BADGEVIEW_BADGES = 8,
  BADGEVIEW_ACTORS = 44,
  // Multiplied by whole hours, so a started hour costs nothing: 2 hours 59 minutes count as 2
  // hours and give 2 * 2 = 4.
  BADGEVIEW_POLISH_PER_HOUR = 2,
  // The steps run from 0 without gaps and stand in the same order as the five BadgeView_Seq
  // functions below. A new step has to go before BADGEVIEW_SEQS and raise it, or the count no
  // longer covers the last step.
  BADGEVIEW_SEQ_FADE_IN = 0,
  BADGEVIEW_SEQ_MAIN = 1,
  BADGEVIEW_SEQ_BUTTON = 2,
  BADGEVIEW_SEQ_FADE_OUT_START = 3,
  BADGEVIEW_SEQ_FADE_OUT = 4,
  BADGEVIEW_SEQS = 5,
  BADGEVIEW_CODE_A = 16,
  BADGEVIEW_CODE_Y = 17,
  BADGEVIEW_CODE_X = 18,
  BADGEVIEW_CODE_B = 19,
  BADGEVIEW_TOUCH_NONE = 0,
  BADGEVIEW_TOUCH_BADGE = 1,
  BADGEVIEW_TOUCH_LEADER = 2,
  BADGEVIEW_FLAG_MOVING = 1 << 0,
  BADGEVIEW_FLAG_MOVED = 1 << 1,
  BADGEVIEW_FLAG_MODEL = 1 << 2,
  BADGEVIEW_FLAG_PALETTE = 1 << 3,
  // The NO_ bits run A, B, X, Y while the codes above run A, Y, X, B, so a code can't be shifted
  // into its bit. Code 17 (Y) less 12 is 5, which is the bit of B; Y has bit 7.
  BADGEVIEW_FLAG_NO_A = 1 << 4,
  BADGEVIEW_FLAG_NO_B = 1 << 5,
  BADGEVIEW_FLAG_NO_X = 1 << 6,
  BADGEVIEW_FLAG_NO_Y = 1 << 7,
};

struct BadgeViewMover {
  s16 start, end, flags;
  s32 step, acc;
};

struct BadgeViewWork {
  QJL_ArcTool *arc;
  QJL_Font *font;
  BmpWin *window;
  BOOL windowPending;
  PrintQueue *queue;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *buffer;
  ClActUnit *unit;
  ClActor *actors[BADGEVIEW_ACTORS];
  s32 res[3][3];  // {palette, characters, cells} of the case and of the touch bar
  s32 leaderRes[BADGEVIEW_BADGES][3];
  QJL_TCB *vblank;
  QJL_G3DSys *g3d;
  QJL_G3DMgr *g3dMgr;
  QJL_G3DLight *light;
  QJL_G3DCamera *camera;
  TrainerCardParam *param;
  s32 seq;
  s32 code;
  s32 frame;
  s32 touch;
  s32 move;
  s32 badge;
  s32 kind;
  s16 panelY;
  s16 page;
  s32 timers[2];
  BadgeViewMover movers[3];
  // 256 colours of two bytes, 512 bytes in all, counted as 16 rows of 16.
  u16 badgeColours[16 * 16];
  FX_fx32 translation[3];
  FX_fx32 scale[3];
  MTX_Mtx33 rotation;
  u16 scenes[BADGEVIEW_BADGES];
  s32 panelPhase;
  u16 panelColours[48];
  u8 obtained[BADGEVIEW_BADGES];
  TimeSigSave *sig;
  s32 polish[BADGEVIEW_BADGES];
  u32 flags;
  BOOL fromTouch;
};

int BadgeView_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BadgeView_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BadgeView_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
s32 BadgeView_SeqFadeIn(BadgeViewWork *w);
s32 BadgeView_SeqMain(BadgeViewWork *w);
s32 BadgeView_SeqButton(BadgeViewWork *w);
s32 BadgeView_SeqFadeOutStart(BadgeViewWork *w);
s32 BadgeView_SeqFadeOut(BadgeViewWork *w);
void BadgeView_StartMove(BadgeViewWork *w, u32 move);
void BadgeViewMover_Start(BadgeViewMover *m, s16 start, s16 end, s32 frames);
// Receives nothing but the mover, so its progress has to live in the struct, and
// BadgeViewMover_Start must have filled it first.
s32 BadgeViewMover_Update(BadgeViewMover *m);
// Polish aged by the whole hours from the stored time to now.
void BadgeView_AgePolish(s32 *polish, s64 stored, s64 now);

extern PROC_FUNCTIONS BADGE_VIEW_PROC_FUNCTIONS;

} // namespace QZ_NS
