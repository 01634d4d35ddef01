// The avenue street's speech bubbles (bursts of two or three small text
// windows on the upper screen) and its two camera-following scene
// animations.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"

namespace QZ_NS {

// Keeps two independent parts: a pool of text bubbles and a pair of scene animations.
// ResortBubbles_Update is the regular entry for the bubbles; it has the timers, the shown and
// planned counts and the chosen positions of a burst to work with, and a single bubble ages
// through ResortBubble_Update until ResortBubble_IsDone. The scene side picks an animation by
// index and runs it through start, update and end functions that share the ResortFieldScene.
struct Field;
struct FieldCamera;
struct FieldExpObj;
struct MsgBGPrinter;
struct QJL_MsgData;
struct QJL_StrBuf;
struct ResortData;
struct ResortDatas;

enum : u32 {
  RESORT_BUBBLE_SLOTS = 16,
  RESORT_BUBBLE_CHARS = 33,
  RESORT_BUBBLE_LIFE = 60,
  RESORT_BUBBLE_KINDS = 4,
  RESORT_BUBBLE_MSG_FILE = 203,
  RESORT_SCENE_ANIMS = 2,
  RESORT_FIELD_SCENE_ANGLE = 0xDD00,
};

struct ResortBubble {
  QJL_StrBuf *text;
  u16 visible;
  u16 slot;
  s16 age;
};

struct ResortBubbles {
  u32 active;
  u32 enabled;
  s16 wait;
  s16 interval;
  s16 delayCounter;
  s16 delay;
  u32 style;
  u16 shown;
  u16 planned;
  // Three entries match the largest burst, although the pool has 16 slots. They hold the places
  // already chosen, which ResortBubble_Overlaps needs to compare a new place with the earlier ones
  // of the same burst.
  u16 positions[3];
  u16 state;
  MsgBGPrinter *printer;
  ResortDatas *datas;
  DideDovuviInfo *info;
  DideDovuviOccupants *occupants;
  ResortBubble bubbles[RESORT_BUBBLE_SLOTS];
  u32 eventMode;
  QJL_MsgData *messages;
};

ResortBubbles *ResortBubbles_Create(HeapID heap, MsgBGPrinter *printer, ResortDatas *datas, DideDovuviInfo *info,
                                    DideDovuviOccupants *occupants, BOOL enabled);
void ResortBubbles_Free(ResortBubbles *bubbles);
void ResortBubbles_Update(ResortBubbles *bubbles, Field *field);
void ResortBubbles_Enable(ResortBubbles *bubbles);
void ResortBubbles_SetEventMode(ResortBubbles *bubbles);
void ResortBubbles_SetActive(ResortBubbles *bubbles, BOOL active);
void ResortBubbles_HideAll(ResortBubbles *bubbles);
ResortData *ResortBubbles_PickData(ResortBubbles *bubbles);
void ResortBubbles_UpdateInterval(ResortBubbles *bubbles);

void ResortBubble_Init(ResortBubble *bubble, u32 slot, HeapID heap);
void ResortBubble_Hide(ResortBubble *bubble, MsgBGPrinter *printer);
void ResortBubble_Show(ResortBubble *bubble, MsgBGPrinter *printer, ResortData *speaker, DideDovuviInfo *info,
                       DideDovuviOccupants *occupants, QJL_MsgData *messages, u32 style, BOOL eventMode);
void ResortBubble_Update(ResortBubble *bubble, MsgBGPrinter *printer);
BOOL ResortBubble_IsDone(const ResortBubble *bubble);
BOOL ResortBubble_Overlaps(u32 p, u32 q, BOOL eventMode);

// The scene animations: row i of the start, update and end functions.
struct ResortFieldScene;
typedef void (*ResortSceneAnimFunc)(ResortFieldScene *scene);
// Unlike start and end it returns a BOOL, because only the update has a result to report on each
// run.
typedef BOOL (*ResortSceneAnimUpdate)(ResortFieldScene *scene);
struct ResortSceneAnim {
  ResortSceneAnimFunc start;
  ResortSceneAnimUpdate update;
  ResortSceneAnimFunc end;
};

struct ResortFieldScene {
  FieldExpObj *expObj;
  FieldCamera *camera;
  // Indexed like the rows of functions, so i must be below RESORT_SCENE_ANIMS, 2, in the
  // StartAnim, IsAnimDone and EndAnim calls.
  ResortSceneAnim *anims[RESORT_SCENE_ANIMS];
};

ResortFieldScene *ResortFieldScene_Create(HeapID heap, FieldExpObj *expObj, FieldCamera *camera);
void ResortFieldScene_Free(ResortFieldScene *scene);
void ResortFieldScene_StartAnim(ResortFieldScene *scene, u32 i);
BOOL ResortFieldScene_IsAnimDone(ResortFieldScene *scene, u32 i);
void ResortFieldScene_EndAnim(ResortFieldScene *scene, u32 i);
void ResortFieldScene_Update(ResortFieldScene *scene);

void ResortSceneAnim0_Start(ResortFieldScene *scene);
BOOL ResortSceneAnim0_Update(ResortFieldScene *scene);
void ResortSceneAnim0_End(ResortFieldScene *scene);
void ResortSceneAnim1_Start(ResortFieldScene *scene);
BOOL ResortSceneAnim1_Update(ResortFieldScene *scene);
void ResortSceneAnim1_End(ResortFieldScene *scene);

}  // namespace QZ_NS
