// The face-up portrait: a character's face over the field's upper screen
// while it speaks, its mouth moving with the message window's text and its
// eyes blinking now and then.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldScriptEnv;

enum : u32 {
  FACE_UP_HEAP = 80,
  FACE_UP_ARC = 184,
  FACE_UP_FADE_IN_FRAMES = 30,
  FACE_UP_MOUTH_FRAMES = 4,
  FACE_UP_EYE_FRAMES = 5,
  FACE_UP_ROW_ENTRIES = 6,
  FACE_UP_BLINK_BASE = 80,
  FACE_UP_BLINK_RANGE = 20,
  FACE_UP_TEXT_SUB_EVENT = 3,  // the plain message window's
};

struct FaceUpAnim {
  u32 idle;  // 1: resting on frame 0 after its last frame
  u32 uploadPending;
  u8 wait;
  u8 duration;
  u16 index;
  u16 rows[2][FACE_UP_ROW_ENTRIES];
};

struct FaceUp {
  u8 savedPriorities[4];
  u32 savedLayers;
  u16 savedBg3Control;
  u8 kind;  // 0-2
  FieldScriptEnv *env;
  QJL_TCB *task;
  QJL_TCB *vblankTask;
  u32 talkOver;
  u16 frame;
  u16 blinkCountdown;
  FaceUpAnim eyes;
  FaceUpAnim mouth;
  u16 endStyle;  // 0: the main screen out and in again; else ends black
  u32 waitingForText;
  Field *field;
};

GameEvent *EventFaceUpStart_Create(u16 kind, u16 unused, u16 endStyle, GameSystem *system, FieldScriptEnv *env);
GameEvent *EventFaceUpEnd_Create(GameSystem *system);
BOOL EventFaceUpStart_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFaceUpEnd_Callback(GameEvent *event, int *seq, void *work);
void FaceUp_StartTalk(Field *field);
void FaceUp_FreeNow(Field *field);
FaceUp *FaceUp_Get(Field *field);
void FaceUp_LoadGraphics(FaceUp *faceUp);
void FaceUp_Task(QJL_TCB *task, void *work);
void FaceUp_VBlankTask(QJL_TCB *task, void *work);
void FaceUpAnim_Update(const u32 *frames, u32 count, u32 firstTile, u32 tilesPerFrame, u32 width, FaceUpAnim *anim);
void FaceUp_Free(FaceUp *faceUp);

} // namespace QZ_NS
