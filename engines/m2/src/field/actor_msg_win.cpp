// Where an actor's speech balloon goes: the top or bottom talk window by the
// message's position code, its first tail, and a point near the actor that
// the tail aims at, kept up to date while the actor or the camera moves.
// With them, the script's system message and information window, closing
// every window, the key wait and auto-advance.
#include "m2/actor_msg_win.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "host/asset.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

// Attachment offsets in view space by screen half and horizontal zone, and
// the axis the camera's side is taken against.
QZ_MACHDATA VEC_Vec ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE[ACTOR_MSGWIN_ROWS][ACTOR_MSGWIN_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "actor_msg_win_ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE", ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE, "s32*3")
QZ_MACHDATA VEC_Vec ACTOR_MSGWIN_CALC_AXIS_Y;
QZ_ASSET(QZ_GAME_CODE, "actor_msg_win_ACTOR_MSGWIN_CALC_AXIS_Y", ACTOR_MSGWIN_CALC_AXIS_Y, "s32*3")

namespace {

enum : u32 {
  SUB_EVENT_AUTO = 9,
  INFO_X = 1,
  TOP_ROW = 1,
  BOTTOM_ROW = 19,
  // Starting at column 1, a width of 30 leaves one free column on either side of a 32 tile screen;
  // from row 19, a height of 4 leaves one free row below.
  INFO_WIDTH = 30,
  INFO_HEIGHT = 4,
  INFO_TEXT_X = 8,
  // Half of the 24 tile rows, so dividing a tile row by this gives the screen half.
  ZONE_ROWS = 12,
};

// Slot, first tail and offset entry of each code (7 and above as 7); a row
// of 2 takes its offset from the screen zone.
struct CodeRow {
  u8 slot, tail, row, column;
};
// Code 3, for example, uses slot 0, first tail 7 and the offset at row 0, column 1. Codes 0, 1 and
// 2 have row 2, so their offset depends on where the actor is seen.
constexpr CodeRow kCodes[ACTOR_MSGWIN_CODES + 1] = {{1, 2, 2, 0}, {0, 0, 2, 0}, {1, 0, 2, 0}, {0, 7, 0, 1},
                                                    {1, 5, 1, 1}, {0, 8, 0, 2}, {1, 6, 1, 2}, {0, 0, 0, 0}};
constexpr u8 kByZone = 2;

// Larger codes share the last entry, so a value from a script cannot index past the table.
const CodeRow &RowOf(u32 code) { return kCodes[code < ACTOR_MSGWIN_CODES ? code : ACTOR_MSGWIN_CODES]; }

// Turns a pixel x into one of four zones with borders at 80, 128 and 176. For x 100 the tile is
// 12, which falls in zone 1.
u32 Column(int sx) {
  const u32 tile = (u32)sx / 8;
  return tile < 10 ? 0 : tile < 16 ? 1 : tile < 22 ? 2 : 3;
}

Field *FieldOf(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetFieldWork(work) : nullptr;
}

// The registered sub-event is what tells which kind of window is open. The environment keeps a
// single window pointer without its type, so this has to be asked before the pointer is cast.
BOOL IsOpen(u32 kind) { return FieldScriptSubEvent_IsRegistered(kind); }

// A field position's screen point, taken as the balloons take theirs: from
// the camera moved to look at the origin, with the point relative to the
// target. Whole field positions do not project in the fixed-point range.
void ProjectFromTarget(QJL_G3DCamera *camera, const VEC_Vec &pos, const VEC_Vec &up, const VEC_Vec &target,
                       const VEC_Vec &point, int *sx, int *sy) {
  VEC_Vec eye, rel;
  const VEC_Vec origin{0, 0, 0};
  // Taking the target from both the camera and the point shifts the scene as a whole, so the
  // screen point stays the same while the numbers become small.
  VEC_Subtract(&pos, &target, &eye);
  VEC_Subtract(&point, &target, &rel);
  QJL_G3DCameraSetLookatPos(camera, &eye);
  QJL_G3DCameraSetLookatTarget(camera, &origin);
  // Flushed before the projection so that it works with the shifted camera.
  QJL_G3DCameraFlush(camera);
  QVS_G3dWorldPosToScrPos(&rel, sx, sy);
  // The camera is put back and flushed again, since it is the field's own and the shift must not
  // reach the drawing.
  QJL_G3DCameraSetLookatPos(camera, &pos);
  QJL_G3DCameraSetLookatTarget(camera, &target);
  QJL_G3DCameraFlush(camera);
}

} // namespace

// A speaker with a smaller z than the player gets code 1, any other, equal z included, code 2.
// Without a player the comparison is with z 0.
u8 ActorMsgWin_CalcWinPosAuto(FieldActor *player, const VEC_Vec *speaker) {
  VEC_Vec at{0, 0, 0};
  if (player) CopyActorWPos(player, &at);
  return speaker->z < at.z ? 1 : 2;
}

void ActorMsgWin_GetBalloonTailParams(u32 code, u16 *slot, u32 *tail) {
  const CodeRow &r = RowOf(code);
  if (slot) *slot = r.slot;
  if (tail) *tail = r.tail;
}

// Finds the world space offset from the actor to the point the tail aims at. The table holds
// offsets as seen by the camera, so one is picked by code or by screen zone and then turned by the
// camera's rotation. Without a camera, or with a point above or below the screen, the offset stays
// zero.
void ActorMsgWin_GetBalloonOffset(const VEC_Vec *actorPos, VEC_Vec *offset, QJL_G3DCamera *camera,
                                  FieldCamera *cameraSystem, u32 code) {
  *offset = VEC_Vec{0, 0, 0};
  // A camera handed in takes precedence; the camera system is asked only when there is none.
  if (!camera && cameraSystem) camera = FieldCamera_GetG3DCamera(cameraSystem);
  if (!camera) return;
  const CodeRow &r = RowOf(code);
  VEC_Vec pos, up, target;
  QJL_G3DCameraGetLookatPos(camera, &pos);
  QJL_G3DCameraGetLookatUpVector(camera, &up);
  QJL_G3DCameraGetLookatTarget(camera, &target);
  VEC_Vec view = {0, 0, 0};
  if (r.row == kByZone) {
    VEC_Subtract(&target, &pos, &view);
    // The height is dropped from the line of sight so that the side vector is built from its
    // horizontal direction.
    VEC_Vec flat{view.x, 0, view.z}, side, screenUp, probe;
    VEC_Normalize(&flat, &flat);
    VEC_CrossProduct(&flat, &ACTOR_MSGWIN_CALC_AXIS_Y, &side);
    // This vector is at right angles to the line of sight, so a step along it moves the point
    // across the picture and not in depth.
    VEC_CrossProduct(&view, &side, &screenUp);
    VEC_Normalize(&screenUp, &screenUp);
    VEC_Add(actorPos, &screenUp, &probe);
    int sx = 0, sy = 0;
    ProjectFromTarget(camera, pos, up, target, probe, &sx, &sy);
    // For y 95 the tile is 11 and the row 0; for y 100 the tile is 12 and the row 1. A negative y
    // becomes a huge unsigned number and fails the check below.
    const u32 row = ((u32)sy / 8) / ZONE_ROWS;
    if (row >= ACTOR_MSGWIN_ROWS) return;
    *offset = ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE[row][Column(sx)];
  } else {
    *offset = ACTOR_MSGWIN_ORIGIN_OFFSET_TABLE[r.row][r.column];
  }
  // From view space into the world: the inverse of the look-at rotation.
  MTX_Mtx43 lookAt;
  MTX_Mtx33 rotation, inverse;
  MTX_LookAt(&pos, &up, &target, &lookAt);
  // An offset is a direction with a length, not a place, so the camera's translation is left out
  // and the rotation alone is inverted.
  MTX_Copy43To33(&lookAt, &rotation);
  if (MTX_Inverse33(&rotation, &inverse) != 0) return;
  VEC_Vec world;
  MTX_MultVec33(offset, &inverse, &world);
  *offset = world;
}

// Refreshes the point the tail aims at. The offset needs a projection and a matrix inverse, so it
// is worked out again only when the speaker has moved or the caller forces it, as is needed when
// the camera alone has moved. If the speaker is gone, the last point stays.
void ActorMsgWin_CalcAttachmentPos(FieldScriptEnv *env, BOOL force) {
  ActorMsgWinWork *talk = GetFieldScriptActorWk(env);
  FieldActor *speaker = FindFieldActor(GetScrEnvActorSys(env), talk->actorId);
  if (!speaker) return;
  VEC_Vec pos;
  CopyActorWPos(speaker, &pos);
  if (force || pos.x != talk->lastSeen.x || pos.y != talk->lastSeen.y || pos.z != talk->lastSeen.z) {
    talk->lastSeen = pos;
    Field *field = FieldOf(env);
    // Uses the position as the script gave it, not the code chosen for it. A position of 0 still
    // fits: codes 0, 1 and 2 all take their offset by zone.
    ActorMsgWin_GetBalloonOffset(&pos, &talk->offset, nullptr, field ? Field_GetCameraSystem(field) : nullptr,
                                 ActorMsgWin_GetPos(env));
  }
  VEC_Add(&talk->lastSeen, &talk->offset, &talk->attach);
}

void ActorMsgWin_CreateWindow(FieldScriptEnv *env, MsgBGPrinter *printer, u16 slot, const VEC_Vec *attach,
                              const QJL_StrBuf *string, u16 type, u16 tail) {
  // The pointer and the registration go together: later calls read the registration to know that
  // this pointer is a talk window.
  setMapDisplayInfoPtr(env, ActorMsgWin_CheckAndCreate(printer, slot, attach, const_cast<QJL_StrBuf *>(string), type,
                                                       tail));
  FieldScriptSubEvent_Register(SCRIPT_SE_ACTOR_MSG);
}

BOOL SetupActorMessageWindow(FieldScriptEnv *env, const QJL_StrBuf *string, u16 actor, u16 position, u16 type) {
  FldActSys *actors = GetScrEnvActorSys(env);
  FieldActor *player = FindFieldActor(actors, PLAYER_ACTOR_ID);
  FieldActor *speaker = FindFieldActor(actors, actor);
  if (speaker == nullptr) return FALSE;
  // With a talk window already open just the new string is printed; the actor, position and type
  // passed in are not used, so the balloon stays where it is.
  if (IsOpen(SCRIPT_SE_ACTOR_MSG)) {
    MsgBGPrinter_TalkWinPrintStr((TalkMsgWinSlot *)getMapDisplayInfoPtr(env), string);
    return TRUE;
  }
  // Cleared so that nothing of an earlier speaker is left in the seen position, offset or
  // attachment point.
  ActorMsgWinWork *talk = GetFieldScriptActorWk(env);
  *talk = ActorMsgWinWork{};
  talk->actorId = actor;
  u8 code = (u8)position;
  if (code == 0) {
    VEC_Vec where{0, 0, 0};
    CopyActorWPos(speaker, &where);
    // Position 0 asks for an automatic choice, made from where the speaker stands relative to the
    // player.
    code = ActorMsgWin_CalcWinPosAuto(player, &where);
  }
  u32 tail = 0;
  ActorMsgWin_GetBalloonTailParams(code, &talk->slot, &tail);
  // Two values are kept: the code really used, which a later system message with position 0
  // follows, and the requested position, which CalcAttachmentPos reads. Both must be set before
  // that call.
  ActorMsgWin_SetPosActual(env, code);
  ActorMsgWin_SetPos(env, (u8)position);
  // Forced because the seen position was just cleared: a speaker standing exactly at the origin
  // would look unmoved and get no offset. It runs before the window is made, which takes the
  // address of the result.
  ActorMsgWin_CalcAttachmentPos(env, TRUE);
  ActorMsgWin_CreateWindow(env, FieldScriptEnv_GetMsgBGSys(env), talk->slot, &talk->attach, string, type, (u16)tail);
  return TRUE;
}

u32 CallFieldActorMessageDispStrBuf(VM *vm, FieldScriptEnv *env, const QJL_StrBuf *string, u16 actor, u16 code,
                                    u16 style) {
  // Without a speaker no window appears, so no wait is installed and the script goes on.
  if (!SetupActorMessageWindow(env, string, actor, code, style)) return 0;
  VM_SetNativeCallback(vm, ScriptNative_ActorMsgWinWait);
  return 1;
}

// Position 1 is the top, 0 the half used last, and anything else the bottom. An open window is
// just cleared and keeps its place, whatever position is asked for.
void SystemMsgWin_Open(FieldScriptEnv *env, u16 position) {
  if (IsOpen(SCRIPT_SE_SYSTEM_MSG)) {
    MsgBGPrinter_ClearInfoSysWin((InfoSysWin *)getMapDisplayInfoPtr(env));
    return;
  }
  u8 code = position == 1 ? 1 : 2;
  if (position == 0) {
    const u8 last = ActorMsgWin_GetPosActual(env);
    // These are the codes that use talk slot 0. After an actor message with code 5, for instance,
    // position 0 opens the system window at the top.
    code = last == 1 || last == 3 || last == 5 ? 1 : 2;
  }
  // Stored as 1 or 2, so a following message with position 0 stays on the same half.
  ActorMsgWin_SetPosActual(env, code);
  setMapDisplayInfoPtr(env, MsgBGPrinter_CreateInfoSysWin(FieldScriptEnv_GetMsgBGSys(env), GetFieldScriptMsgData(env),
                                                          code == 1 ? TOP_ROW : BOTTOM_ROW));
  FieldScriptSubEvent_Register(SCRIPT_SE_SYSTEM_MSG);
}

QJL_StrBuf *LoadFieldScriptMessage(FieldScriptEnv *env, u32 file, u32 id) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return setupFormattedTextBuffer(env, work ? ScriptWork_GetMainStrBuf(work) : nullptr, file, id);
}

u32 Scrcmd_Msg_SystemMsg(VM *vm, FieldScriptEnv *env) {
  const u16 msg = ScriptReadAny(vm, env);
  // Both operands are read before the check below can leave, so the script continues after them
  // even when no message is shown.
  const u16 position = VM_Read16(vm);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  if (work == nullptr || ScriptWork_GetWordSet(work) == nullptr) return 0;
  SystemMsgWin_Open(env, position);
  QJL_StrBuf *text = LoadFieldScriptMessage(env, SCRIPT_MSG_OWN_FILE, msg);
  // The window pointer is fetched after the open call, which may just have created the window.
  MsgBGPrinter_InfoSysWinPrintStr((InfoSysWin *)getMapDisplayInfoPtr(env), 0, 0, text);
  VM_SetNativeCallback(vm, ScriptNative_SystemMsgWinWait);
  return 1;
}

u32 loadMsgBox(VM *vm, FieldScriptEnv *env, const QJL_StrBuf *string, u32 style, u32 top) {
  // Whatever window was stored last; it is used as a plain window only if the registration
  // confirms it and is replaced otherwise. A reused window keeps its first style and row.
  PlainWin *window = (PlainWin *)getMapDisplayInfoPtr(env);
  if (IsOpen(SCRIPT_SE_INFO_MSG)) {
    MsgBGPrinter_ClearPlainWin(window);
  } else {
    window = MsgBGPrinter_CreatePlainWin(FieldScriptEnv_GetMsgBGSys(env), GetFieldScriptMsgData(env), style, INFO_X,
                                         top == 1 ? TOP_ROW : BOTTOM_ROW, INFO_WIDTH, INFO_HEIGHT);
    setMapDisplayInfoPtr(env, window);
  }
  MsgBGPrinter_PlainWinPrintStream(window, INFO_TEXT_X, 0, string);
  FieldScriptSubEvent_Register(SCRIPT_SE_INFO_MSG);
  VM_SetNativeCallback(vm, ScriptNative_InfoMsgWinWait);
  return 1;
}

// The closers are called without asking which window is open, and the result of the actor window's
// closer is handed back to the script.
u32 Scrcmd_Msg_MsgWinCloseAll(VM *vm, FieldScriptEnv *env) {
  SystemMsgWin_Close(env);
  InfoMsgWin_Close(env);
  SignMsgWin_Close(env);
  CheckerMsgWin_Close(env);
  return Scrcmd_Msg_ActorMsgClose(vm, env);
}

// A or B ends the wait with its sound; meanwhile the open window's cursor
// bounces. With no system, information or talk window it ends at once.
int ScriptNative_AdvanceMessages(VM *, FieldScriptEnv *env) {
  if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
    QJL_SndSEPlay(MSGBG_SE_ADVANCE);
    return 1;
  }
  void *window = getMapDisplayInfoPtr(env);
  // The registration decides the cast, with the system window asked first, then information, then
  // talk.
  if (IsOpen(SCRIPT_SE_SYSTEM_MSG)) MsgBGPrinter_SysWinDrawCursor((InfoSysWin *)window);
  else if (IsOpen(SCRIPT_SE_INFO_MSG)) MsgBGPrinter_PlainWinDrawCursor((PlainWin *)window);
  else if (IsOpen(SCRIPT_SE_ACTOR_MSG)) MsgBGPrinter_TalkWinDrawCursor((TalkMsgWinSlot *)window);
  else return 1;
  return 0;
}

u32 Scrcmd_Msg_MsgWaitAdvance(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, ScriptNative_AdvanceMessages);
  return 1;
}

u32 Scrcmd_Msg_MsgSetAutoscrolls(VM *vm, FieldScriptEnv *env) {
  const BOOL on = VM_Read16(vm) != 0;
  MsgBGPrinter_SetAutoMode(FieldScriptEnv_GetMsgBGSys(env), on);
  // The registration mirrors the printer's mode, which lets ActorMsgWin_CleanupAutoMode see later
  // whether there is anything to turn off.
  if (on) FieldScriptSubEvent_Register(SUB_EVENT_AUTO);
  else FieldScriptSubEvent_Unregister(SUB_EVENT_AUTO);
  return 0;
}

// Undoes Scrcmd_Msg_MsgSetAutoscrolls when the script left the mode on. It returns TRUE on every
// path, so it is done in a single call.
BOOL ActorMsgWin_CleanupAutoMode(void *data, u32 *) {
  if (!IsOpen(SUB_EVENT_AUTO)) return TRUE;
  FieldScriptEnv *env = data ? ((FieldScriptSubEventFinishWork *)data)->env : nullptr;
  if (env) MsgBGPrinter_SetAutoMode(FieldScriptEnv_GetMsgBGSys(env), FALSE);
  FieldScriptSubEvent_Unregister(SUB_EVENT_AUTO);
  return TRUE;
}

BOOL FieldScriptSubEventFinish_CheckerMsg(void *data, u32 *) {
  if (data) CheckerMsgWin_Close(((FieldScriptSubEventFinishWork *)data)->env);
  return TRUE;
}

} // namespace QZ_NS
