// The recorder's swaying side bars, and its requests to the online data
// service: one at a time, with a getter per answer and the service results
// turned into the messages the screens show.
#pragma once
#include "base/qz_types.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/heap.h"
#include "m2/qdz_rap.h"

namespace QZ_NS {

struct ClActor;
struct ClActUnit;
struct GameData;
struct QdzProfile;

enum : u32 {
  BR_SIDEBARS = 12,
  BR_SIDEBAR_END_SCALE = 410,
  BR_SIDEBAR_MOVE_NONE = 0,
  BR_SIDEBAR_MOVE_OPEN = 1,
  BR_SIDEBAR_MOVE_BOUND = 2,
  BR_SIDEBAR_MOVE_CLOSE = 3,
};

struct BrSidebarRow {
  s16 startX;
  s16 y;
  s16 startScale;
  s16 steps;
  s16 openX;
  s16 unused;
  s16 startAngle;
  s16 angleStep;
  u32 screen;     // 0 main, 1 sub
  u32 direction;  // non-zero +1, zero -1
};
static_assert(sizeof(BrSidebarRow) == 24, "a side bar row");

struct BrSidebarBar {
  ClActor *sprite;
  s32 x, y;     // 20.12
  s32 movingX;  // 20.12
  s32 scale;
  u32 state;
  s32 angle;  // degrees
  s32 counter;
  u32 toggle;
  s32 addX, addScale;
  BrSidebarRow row;
  u32 inUse;
  u32 move;
};

struct BrSidebar {
  BrSidebarBar bar[BR_SIDEBARS];
  BrRes *res;
};

BrSidebar *BrSidebar_Init(ClActUnit *cellUnit, BrFade *fade, BrRes *res, HeapID heap);
void BrSidebar_Exit(BrSidebar *bar, BrRes *res);
void BrSidebar_Main(BrSidebar *bar);
void BrSidebar_StartOpen(BrSidebar *bar);
void BrSidebar_StartBound(BrSidebar *bar);
void BrSidebar_StartClose(BrSidebar *bar);
void BrSidebar_SetEndPos(BrSidebar *bar);
void BrSidebar_SetVisible(BrSidebar *bar, u32 screen, BOOL visible);

enum : u32 {
  BR_NET_PHOTO_UPLOAD = 0,
  BR_NET_PHOTO_DOWNLOAD = 1,
  BR_NET_VIDEO_UPLOAD = 2,
  BR_NET_VIDEO_DOWNLOAD = 3,
  BR_NET_VIDEO_SEARCH = 4,
  BR_NET_VIDEO_LIST1 = 5,
  BR_NET_VIDEO_LIST3 = 6,
  BR_NET_VIDEO_LIST2 = 7,
  BR_NET_FAVOURITE = 8,
  BR_NET_KINDS = 9,
  BR_NET_OVERLAY = 201,
};

// The video search's condition, as the search screen fills it.
struct BrBvSearchCond {
  u16 species;
  u8 country;
  u8 region;
  u32 mode;  // 0-19, 19 no mode condition
};

struct BrNet;
typedef void (*BrNetStepFunc)(BrNet *net);

struct BrNet {
  QdzRap rap;  // first: the wrapper's own state
  u32 rapActive;
  QdzProfile *profile;
  BrNetStepFunc step;
  u32 kind;
  u64 param[2];
  u32 photoUploaded, photoDownloaded, videoUploaded, videoDownloaded, videoList, favourite;
  u32 failed;
  GameData *gameData;
  u32 loginResult;
  HeapID heap;
};

BrNet *BrNet_Init(GameData *gameData, u32 loginResult, HeapID heap);
void BrNet_Exit(BrNet *net);
void BrNet_Main(BrNet *net);
void BrNet_StartRequest(BrNet *net, u32 kind, const u64 *param);
BOOL BrNet_IsRequestEnd(const BrNet *net);
// 0 no result; 1 shown (or nothing to show); 2 a service message; 3 the
// connection is lost.
u32 BrNet_GetResultMsg(BrNet *net, u32 *messageId);
u32 BrNet_CheckError(BrNet *net);
BOOL BrNet_IsFailed(const BrNet *net);
BOOL BrNet_GetDownloadMusicalShot(BrNet *net, const void **buffer, u32 maxCount, u32 *count);
BOOL BrNet_GetUploadVideoNumber(BrNet *net, u64 *number);
BOOL BrNet_GetDownloadVideo(BrNet *net, void **recording, u64 *result);
BOOL BrNet_GetDownloadVideoListA(BrNet *net, void *buffer, u32 maxCount, u32 *count);
BOOL BrNet_GetDownloadVideoListB(BrNet *net, void *buffer, u32 maxCount, u32 *count);
BOOL BrNet_GetDownloadVideoListC(BrNet *net, void *buffer, u32 maxCount, u32 *count);
BOOL BrNet_EventFunc(void *net, s32 code, s32 type, s32 result);

}  // namespace QZ_NS
