// The trace game of the compatibility check: each player holds a thumb in a
// first area for 152 frames, then a second thumb in a second area; the two
// machines exchange their traces and score how alike they were.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/irc_app_bar.h"
#include "m2/irc_compatible.h"
#include "m2/irc_screen.h"
#include "m2/proc.h"

namespace QZ_NS {

struct IrcSyncCheckWork;

enum : u32 {
  IRC_SYNC_HEAP = 55,
  IRC_SYNC_HEAP_SIZE = 151552,
  IRC_SYNC_CMD = 3584,
  IRC_SYNC_POINTS = 10,
  IRC_SYNC_TRACE_SIZE = 96,
  IRC_SYNC_MESSAGE_SIZE = 216,
  IRC_SYNC_LAYERS = 7,
  IRC_SYNC_THUMBS = 2,
};

struct IrcSyncPoint {
  s32 x, y;
};

struct IrcSyncTrace {
  IrcSyncPoint points[IRC_SYNC_POINTS];
  u16 sample;
  u16 zero;
  u32 frame;
  u32 pacing;
  u32 done;
};
static_assert(sizeof(IrcSyncTrace) == IRC_SYNC_TRACE_SIZE, "the trace");

// The trace message (command 3584), little-endian.
struct IrcSyncTraceMessage {
  IrcSyncPoint first, second;
  IrcSyncTrace a, b;
  u32 retries;
  u32 firstMeeting;
};
static_assert(sizeof(IrcSyncTraceMessage) == IRC_SYNC_MESSAGE_SIZE && offsetof(IrcSyncTraceMessage, a) == 16 &&
                  offsetof(IrcSyncTraceMessage, b) == 112 && offsetof(IrcSyncTraceMessage, retries) == 208,
              "the trace message");

// Left, top, right, bottom in lower-screen pixels.
struct IrcSyncRect {
  s32 left, top, right, bottom;
};

struct IrcSyncNet {
  CompatibleIrcSys *link;
  u32 state;
  u8 peer[IRC_SYNC_MESSAGE_SIZE];
  u8 ownEcho[IRC_SYNC_MESSAGE_SIZE];
  u8 send[IRC_SYNC_MESSAGE_SIZE];
  u32 received;
};

// A thumb: shown and animating (1) or hidden (0), and the screen point it
// stands on; the anchor is where thumb 0 was last placed.
// A thumb: its screen point, and the model drawn there while it animates.
struct IrcSyncThumb {
  u32 animation;
  u32 looped;
  s32 x, y;
  QJL_G3DRes *res[3];  // the model with its textures, then the two animations
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anms[2];
  QJL_G3DActor *actor;
  VEC_Vec position;
};

struct IrcSyncThumbs {
  IrcSyncThumb thumbs[IRC_SYNC_THUMBS];
  s32 anchorX, anchorY;
  const QJL_G3DCamera *camera;  // the screen points are taken through it
};

typedef void (*IrcSyncCheckStep)(IrcSyncCheckWork *work, u16 *seq);

struct IrcSyncCheckWork {
  IrcScreenGraphics graphics;
  QJL_G3DCamera *camera;  // with the 3D system, while the screen runs
  IrcSyncThumbs thumbs;
  u32 outlines;  // bit 0: the first area's outline, bit 1: the second's
  IrcScreenText text;
  IrcScreenWindow main;
  IrcSyncCheckStep step;
  u16 stepSeq;
  u16 resultFrames;
  u32 done;
  u32 retries;
  u32 wait;
  u32 promptTimer, promptToggle;
  IrcScreenWindow title;
  IrcSyncNet net;
  IrcAppBar *bar;
  IrcSyncPoint first, second;
  IrcSyncTrace a, b;
  IrcSyncCheckParam *param;
};

extern PROC_FUNCTIONS IRC_SYNC_CHECK_PROC_FUNCTIONS;
extern IrcSyncRect sIrcSyncCheckRectFirst;
extern IrcSyncRect sIrcSyncCheckRectSecond;

int IrcSyncCheck_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcSyncCheck_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcSyncCheck_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void IrcSyncCheck_SetStep(IrcSyncCheckWork *work, IrcSyncCheckStep step);
void IrcSyncCheck_SetStepAt(IrcSyncCheckWork *work, IrcSyncCheckStep step, u16 seq);
void IrcSyncCheck_StepWaitFirst(IrcSyncCheckWork *work, u16 *seq);
void IrcSyncCheck_StepTraceA(IrcSyncCheckWork *work, u16 *seq);
void IrcSyncCheck_StepTraceB(IrcSyncCheckWork *work, u16 *seq);
void IrcSyncCheck_StepResult(IrcSyncCheckWork *work, u16 *seq);
void IrcSyncCheck_StepInterrupted(IrcSyncCheckWork *work, u16 *seq);
void IrcSyncCheck_ShowOutlines(IrcSyncCheckWork *work, u32 flags);
void IrcSyncCheck_BuildMessage(const IrcSyncCheckWork *work, IrcSyncTraceMessage *message);
u8 IrcSyncCheck_ComputeScore(const IrcSyncTraceMessage *own, const IrcSyncTraceMessage *peer);
u32 IrcSyncCheck_CompareTraces(const IrcSyncTrace *own, const IrcSyncTrace *peer);

void IrcSyncTrace_Clear(IrcSyncTrace *trace);
BOOL IrcSyncTrace_Update(IrcSyncTrace *trace, const IrcSyncRect *rect);
BOOL IrcSyncRect_IsPressed(const IrcSyncRect *rect, IrcSyncPoint *out);
BOOL IrcSyncRect_IsHeld(const IrcSyncRect *rect, IrcSyncPoint *out);
BOOL IrcSyncRect_Contains(const IrcSyncRect *rect, s32 x, s32 y);

void IrcSyncCheckThumbs_Place(IrcSyncThumbs *thumbs, u32 index, s32 x, s32 y);
void IrcSyncCheckModel_SetAnimation(IrcSyncThumb *thumb, u32 animation);
void IrcSyncCheckModel_Load(IrcSyncThumb *thumb, QJL_ArcTool *arc, const u32 *fileIds, u32 polygonId);
void IrcSyncCheckModel_Free(IrcSyncThumb *thumb);
BOOL IrcSyncCheckModel_Update(IrcSyncThumb *thumb);

void IrcSyncNet_Init(IrcSyncNet *net, CompatibleIrcSys *link);
void IrcSyncNet_Free(IrcSyncNet *net);
BOOL IrcSyncNet_Send(IrcSyncNet *net, const IrcSyncTraceMessage *message);
void IrcSyncNet_GetReceived(const IrcSyncNet *net, IrcSyncTraceMessage *destination);
void *IrcSyncNet_GetBuffer(s32 netId, void *work, s32 size);
void IrcSyncNet_OnReceive(s32 netId, s32 size, const void *data, void *work, void *handle);

} // namespace QZ_NS
