// What the recorder's shared pieces use of its resources, fades, ball
// effects and buttons.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct ClActorSetup;
struct ClActUnit;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct BrRes;
struct BrFade;
struct BrBallEff;
struct BrBtn;

// A point on a display, in pixels.
struct BrPoint {
  s32 x, y;
};

// The three sprite handles of a loaded object resource.
struct BrResObjData {
  u32 cellAnim;
  u32 chars;
  u32 pltt;
};

BrRes *BrRes_Init(u32 colour, u32 offline, HeapID heap);
void BrRes_Exit(BrRes *res);
QJL_Font *BrRes_GetFont(BrRes *res);
QJL_MsgData *BrRes_GetMsgData(BrRes *res);
QJL_WordSet *BrRes_GetWordSet(BrRes *res);
void BrRes_LoadBG(BrRes *res, u32 id, HeapID heap);
void BrRes_UnloadBG(BrRes *res, u32 id);
void BrRes_LoadOBJ(BrRes *res, u32 id, HeapID heap);
void BrRes_UnloadOBJ(BrRes *res, u32 id);
BOOL BrRes_GetObjData(BrRes *res, u32 id, BrResObjData *out);

BrFade *BrFade_Init(HeapID heap);
void BrFade_Exit(BrFade *fade);
void BrFade_StartFade(BrFade *fade, u32 kind, u32 screens, u32 direction);
BOOL BrFade_IsEnd(BrFade *fade);

BrBallEff *BrBallEff_Init(ClActUnit *cellUnit, BrRes *res, u32 display, HeapID heap);
void BrBallEff_Exit(BrBallEff *effect);
void BrBallEff_Start(BrBallEff *effect, u32 sequence, const BrPoint *position);
BOOL BrBallEff_IsEnd(BrBallEff *effect);
void BrBallEff_Main(BrBallEff *effect);

BrBtn *BrBtn_InitEx(const ClActorSetup *position, u32 msgId, u32 width, u32 display, ClActUnit *cellUnit,
                    BmpOam *bmpOam, QJL_Font *font, QJL_MsgData *msgData, const BrResObjData *obj, HeapID heap);
void BrBtn_Exit(BrBtn *button);
BOOL BrBtn_GetTrg(BrBtn *button, u32 x, u32 y);

}  // namespace QZ_NS
