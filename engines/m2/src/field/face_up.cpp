// The face-up portrait over the field's upper screen: the face's layers,
// its fade-in by blending, the mouth that moves while the message window
// prints and the eyes that blink, and the way back to the field.
#include "m2/face_up.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/config.h"
#include "m2/fade.h"
#include "m2/field_effect_cutin.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_msg.h"
#include "m2/script_work.h"
#include "m2/text_speed.h"

namespace QZ_NS {

enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  LAYER_FACE = 2,
  LAYER_BACK = 3,
  BG3_CONTROL = GX_REG_BG0CNT + 6,
  BG3_FACE_CONTROL = (1u << 7) | (2u << 8) | (1u << 2),  // size 0, 256 colours, screen base 2, characters 1
  BG_CONTROL_FIELDS = 0xC000 | 0x80 | 0x1F00 | 0x3C,      // size, colour mode, screen base, character base
  PICTURE_HEAP = 21 | HEAPID_TAIL,
  PALETTE_BYTES = 320,
  VBLANK_PRIORITY = 1,
  TASK_PRIORITY = 0,
  STREAM_PRINTING = 0,
  STREAM_FINISHED = 2,
  // Tile numbers, at 4 by 2 tiles for each mouth picture and 6 by 2 for each eye picture. Eye
  // pictures 0 to 2 end just before the mouth's tiles, as 352 + 3 * 12 = 388.
  MOUTH_FIRST = 388,
  MOUTH_TILES = 8,
  MOUTH_WIDTH = 4,
  // Positions are map entries, not bytes, in a map 32 entries wide: 366 is row 11, column 14, and
  // 398 lies right below it.
  MOUTH_ROW0 = 366,
  MOUTH_ROW1 = 398,
  EYE_FIRST = 352,
  EYE_TILES = 12,
  EYE_WIDTH = 6,
  EYE_ROW0 = 269,
  EYE_ROW1 = 301,
  EYE_DURATION = 2,
};
enum : s32 { QUICK_FADE = -8 };

QZ_MACHDATA static u32 sMouthFrames[FACE_UP_MOUTH_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "face_up_sMouthFrames", sMouthFrames, "u32")
QZ_MACHDATA static u32 sEyeFrames[FACE_UP_EYE_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "face_up_sEyeFrames", sEyeFrames, "u32")
QZ_MACHDATA static QJL_BGSysHeader sFaceBGSetup;
QZ_ASSET(QZ_GAME_CODE, "face_up_sFaceBGSetup", sFaceBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")

// ---- the field's slot

FaceUp *FaceUp_Get(Field *field) {
  void *slot = Field_GetNDemoDataHandle(field);
  FaceUp *faceUp = nullptr;
  if (slot) std::memcpy(&faceUp, slot, sizeof(faceUp));
  return faceUp;
}

static void SetSlot(Field *field, FaceUp *faceUp) {
  if (void *slot = Field_GetNDemoDataHandle(field)) std::memcpy(slot, &faceUp, sizeof(faceUp));
}

// Gives the wait between mouth pictures. With the upload done between task calls, option 0 brings
// a new picture every 4 calls, option 1 every 3 and the others every 2, because the building call
// comes on top of the wait.
static u8 MouthDuration(void) {
  const u32 option = Config_GetTextSpeed(SaveControl_GetBlockPtr(SaveControl_GetInstance(), OPTIONS_BLOCK));
  return option == 0 ? 3 : option == 1 ? 2 : 1;
}

static void InitAnim(FaceUpAnim *a, u8 duration) {
  std::memset(a, 0, sizeof(*a));
  a->idle = 1;
  a->duration = duration;
}

// A field has one face at most: a second request, or one without a field, gets null. The face
// outlives this event, whose work holds just a pointer to it.
GameEvent *EventFaceUpStart_Create(u16 kind, u16, u16 endStyle, GameSystem *system, FieldScriptEnv *env) {
  Field *field = GSYS_GetField(system);
  if (!field || FaceUp_Get(field)) return nullptr;
  FaceUp *f = (FaceUp *)QJL_HeapAlloc(FACE_UP_HEAP, sizeof(FaceUp), TRUE);
  // The kind picks archive members kind, 4 + kind and 8 + kind. A kind of 3 would reach 7 and 11,
  // which belong to the other layer, so anything above 2 becomes 0.
  f->kind = (u8)(kind < 3 ? kind : 0);
  f->env = env;
  f->endStyle = endStyle;
  f->field = field;
  InitAnim(&f->mouth, MouthDuration());
  InitAnim(&f->eyes, EYE_DURATION);
  if (QJL_TCBMgr *tasks = Field_GetTCBMgr(field)) f->task = QJL_TCBMgrAddTask(tasks, FaceUp_Task, f, TASK_PRIORITY);
  f->vblankTask = QJL_VBlankTCBAdd(FaceUp_VBlankTask, f, VBLANK_PRIORITY);
  f->talkOver = 0;
  f->waitingForText = 1;
  SetSlot(field, f);
  GameEvent *event = GameEvent_Create(system, nullptr, EventFaceUpStart_Callback, sizeof(FaceUp *));
  *(FaceUp **)GameEvent_GetData(event) = f;
  return event;
}

BOOL EventFaceUpStart_Callback(GameEvent *, int *seq, void *work) {
  FaceUp *f = *(FaceUp **)work;
  switch (*seq) {
  case 0:
    QJL_FadeSet(FADE_MAIN_BLACK, 0, 16, 0);
    *seq = 1;
    return WAIT;
  case 1:
    if (QJL_FadeIsRunning()) return WAIT;
    FaceUp_LoadGraphics(f);
    QJL_FadeSet(FADE_MAIN_BLACK, 16, 0, 0);
    *seq = 2;
    return WAIT;
  case 2:
    if (QJL_FadeIsRunning()) return WAIT;
    f->frame = 0;
    *seq = 3;
    return WAIT;
  default: {
    f->frame++;
    // The weights add up to 16: halfway both are 8, and on the last call ev is 16, so the event
    // ends on a finished blend.
    const u32 ev = f->frame * 16 / FACE_UP_FADE_IN_FRAMES;
    G2_SetBlendAlpha(PLANE_BG3, PLANE_BG2, ev, 16 - ev);
    return f->frame >= FACE_UP_FADE_IN_FRAMES ? END : WAIT;
  }
  }
}

void FaceUp_LoadGraphics(FaceUp *f) {
  for (u32 i = 0; i < 4; i++) f->savedPriorities[i] = (u8)QJL_BGSysGetBGPriority(i);
  f->savedLayers = QJL_BGSysGetEnabledBGsA();
  f->savedBg3Control = GXi_Reg16(BG3_CONTROL);
  G2i_Set16(BG3_CONTROL, BG_CONTROL_FIELDS, BG3_FACE_CONTROL);
  // Weight 0 keeps layer 3 from showing over layer 2 while the screen fades in, until the event's
  // last step raises it.
  G2_SetBlendAlpha(PLANE_BG3, PLANE_BG2, 0, 16);
  // The printer's system frame gives way on layer 2 for the face.
  MsgBGPrinter *printer = Field_GetMsgBGSys(f->field);
  if (printer && MsgBGPrinter_ReleaseSysFrame(printer)) MsgBGPrinter_RequestSysFrame(printer);
  else QJL_BGSysReleaseBG(LAYER_FACE);
  QJL_BGSysCreateBG(LAYER_FACE, &sFaceBGSetup, 0);
  const HeapID heap = (HeapID)PICTURE_HEAP;
  QJL_BGSysLoadVCGRStatic(FACE_UP_ARC, 4 + f->kind, LAYER_FACE, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(FACE_UP_ARC, 8 + f->kind, LAYER_FACE, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVCLR(FACE_UP_ARC, f->kind, G2DIO_PLTT_MAIN_BG, 0, 0, PALETTE_BYTES, heap);
  QJL_BGSysLoadVCGRStatic(FACE_UP_ARC, 7, LAYER_BACK, 0, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(FACE_UP_ARC, 11, LAYER_BACK, 0, 0, 0, FALSE, heap);
  // A lower number is drawn in front, so the order from the front is 1, 3, 2, 0. Blending needs
  // its first plane, layer 3, in front of its second, layer 2.
  QJL_BGSysSetBGPriority(0, 3);
  QJL_BGSysSetBGPriority(1, 0);
  QJL_BGSysSetBGPriority(2, 2);
  QJL_BGSysSetBGPriority(3, 1);
  QJL_BGSysSetBGEnabledA(PLANE_BG2, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_BG3, TRUE);
}

// Builds the map entries for the next picture and leaves the copying to FaceUp_VBlankTask. The
// rows are written here only while uploadPending is 0 and read there only while it is 1.
void FaceUpAnim_Update(const u32 *frames, u32 count, u32 firstTile, u32 tilesPerFrame, u32 width, FaceUpAnim *a) {
  if (a->uploadPending) return;
  if (a->wait > 0) {
    a->wait--;
    return;
  }
  // Idle counts only at index 0, so a started sequence runs through all its entries even when
  // printing stops midway.
  if (a->index == 0 && a->idle) return;
  const u32 picture = frames[a->index] & 0xFFFF;
  // For the eyes' picture 2, row 1, column 3 the entry is 352 + 2 * 12 + 1 * 6 + 3 = 385.
  for (u32 r = 0; r < 2; r++)
    for (u32 c = 0; c < width && c < FACE_UP_ROW_ENTRIES; c++)
      a->rows[r][c] = (u16)(firstTile + picture * tilesPerFrame + r * width + c);
  a->uploadPending = 1;
  a->wait = a->duration;
  // After the last entry the sequence stops unless idle is cleared again. That entry's picture
  // stays on the map, so it is the resting one.
  if (++a->index >= count) {
    a->index = 0;
    a->idle = 1;
  }
}

void FaceUp_Task(QJL_TCB *, void *work) {
  FaceUp *f = (FaceUp *)work;
  if (!f->talkOver && f->env && FieldScriptSubEvent_IsRegistered(FACE_UP_TEXT_SUB_EVENT)) {
    PlainWin *window = (PlainWin *)getMapDisplayInfoPtr(f->env);
    const u32 state = window ? MsgBGPrinter_GetPlainWinStreamState(window) : STREAM_FINISHED;
    // A missing window counts as finished. waitingForText keeps a finished state seen before any
    // text was printing from ending the talk.
    if (state == STREAM_PRINTING) {
      // Cleared on each call while text prints, which makes the mouth start over after every wrap.
      f->mouth.idle = 0;
      f->waitingForText = 0;
    } else if (state == STREAM_FINISHED && !f->waitingForText) {
      f->talkOver = 1;
    }
  }
  FaceUpAnim_Update(sMouthFrames, FACE_UP_MOUTH_FRAMES, MOUTH_FIRST, MOUTH_TILES, MOUTH_WIDTH, &f->mouth);
  if (f->blinkCountdown > 0) {
    f->blinkCountdown--;
  } else {
    f->eyes.idle = 0;
    f->blinkCountdown = (u16)(FACE_UP_BLINK_BASE + QJL_RandomLC(FACE_UP_BLINK_RANGE));
  }
  FaceUpAnim_Update(sEyeFrames, FACE_UP_EYE_FRAMES, EYE_FIRST, EYE_TILES, EYE_WIDTH, &f->eyes);
}

// Copies during vertical blank so that the map does not change while it is drawn. Each flag drops
// only after both rows are copied.
void FaceUp_VBlankTask(QJL_TCB *, void *work) {
  FaceUp *f = (FaceUp *)work;
  if (f->eyes.uploadPending) {
    QJL_BGSysUploadScr(LAYER_BACK, f->eyes.rows[0], EYE_ROW0 * 2, EYE_WIDTH * 2);
    QJL_BGSysUploadScr(LAYER_BACK, f->eyes.rows[1], EYE_ROW1 * 2, EYE_WIDTH * 2);
    f->eyes.uploadPending = 0;
  }
  if (f->mouth.uploadPending) {
    QJL_BGSysUploadScr(LAYER_BACK, f->mouth.rows[0], MOUTH_ROW0 * 2, MOUTH_WIDTH * 2);
    QJL_BGSysUploadScr(LAYER_BACK, f->mouth.rows[1], MOUTH_ROW1 * 2, MOUTH_WIDTH * 2);
    f->mouth.uploadPending = 0;
  }
}

// Rearms the text watch for a further message; once talkOver is set, FaceUp_Task no longer looks
// at the window and the mouth stays still.
void FaceUp_StartTalk(Field *field) {
  if (FaceUp *f = FaceUp_Get(field)) {
    f->talkOver = 0;
    f->waitingForText = 1;
  }
}

// Both tasks must be removed first, since they hold this pointer. The slot is emptied before the
// memory goes, so FaceUp_Get cannot return a freed face.
void FaceUp_Free(FaceUp *f) {
  if (!f) return;
  QJL_BGSysClearBG(LAYER_FACE);
  G2i_Set16(BG3_CONTROL, BG_CONTROL_FIELDS, f->savedBg3Control & BG_CONTROL_FIELDS);
  PlaceName_RestoreWindow(Field_GetPlaceName(f->field));
  if (MsgBGPrinter *printer = Field_GetMsgBGSys(f->field)) MsgBGPrinter_RequestSysFrame(printer);
  G2_BlendNone();
  for (u32 i = 0; i < 4; i++) QJL_BGSysSetBGPriority(i, f->savedPriorities[i]);
  QJL_BGSysSetEnabledBGsA(f->savedLayers);
  SetSlot(f->field, nullptr);
  QJL_HeapFree(f);
}

// Clearing the pointers lets the end event remove the main task early and still call this later.
static void RemoveTasks(FaceUp *f) {
  if (f->task) QJL_TCBRemove(f->task);
  f->task = nullptr;
  if (f->vblankTask) QJL_TCBRemove(f->vblankTask);
  f->vblankTask = nullptr;
}

void FaceUp_FreeNow(Field *field) {
  FaceUp *f = FaceUp_Get(field);
  if (!f) return;
  RemoveTasks(f);
  FaceUp_Free(f);
}

// Holds the field rather than the face, which is gone before the event ends. endStyle is copied
// because it is still needed after that.
struct FaceUpEndWork {
  Field *field;
  u16 endStyle;
};

GameEvent *EventFaceUpEnd_Create(GameSystem *system) {
  Field *field = GSYS_GetField(system);
  FaceUp *f = field ? FaceUp_Get(field) : nullptr;
  if (!f) return nullptr;
  GameEvent *event = GameEvent_Create(system, nullptr, EventFaceUpEnd_Callback, sizeof(FaceUpEndWork));
  *(FaceUpEndWork *)GameEvent_GetData(event) = {field, f->endStyle};
  return event;
}

BOOL EventFaceUpEnd_Callback(GameEvent *, int *seq, void *work) {
  FaceUpEndWork *w = (FaceUpEndWork *)work;
  FaceUp *f = FaceUp_Get(w->field);
  switch (*seq) {
  case 0:
    if (w->endStyle) QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, QUICK_FADE);
    else QJL_FadeSet(FADE_MAIN_BLACK, 0, 16, 0);
    *seq = 1;
    return WAIT;
  case 1:
    if (QJL_FadeIsRunning()) return WAIT;
    // The main task goes first so that it can queue no new upload, while the vertical blank task
    // stays to finish a pending one for the next step's test.
    if (f && f->task) QJL_TCBRemove(f->task);
    if (f) f->task = nullptr;
    *seq = 2;
    return WAIT;
  case 2:
    if (f && (f->eyes.uploadPending || f->mouth.uploadPending)) return WAIT;
    if (f) {
      RemoveTasks(f);
      FaceUp_Free(f);
    }
    // A nonzero endStyle ends the event with both screens still black; only the other style fades
    // back in here.
    if (w->endStyle) return END;
    QJL_FadeSet(FADE_MAIN_BLACK, 16, 0, 0);
    *seq = 3;
    return WAIT;
  default: return QJL_FadeIsRunning() ? WAIT : END;
  }
}

} // namespace QZ_NS
