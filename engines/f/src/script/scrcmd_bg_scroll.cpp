// The sign's board and background layer 3's scroll. The board's picture
// and type are the script's; the field system carries out its pending
// command each frame, and the scripts print into its window and read the
// player's answer. Layer 3's speeds, counts and directions wait in the
// special variables, an axis with a speed moves on every frame of the
// wait, and the wait lasts the longer count.
#include <cstdio>
#include <initializer_list>

#include "f/bg_config.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/message_bank.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/signpost.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"

namespace QZ_NS {

namespace {

enum : u16 {
  VAR_X_SPEED = 0x8008,
  VAR_X_FRAMES = 0x8004,
  VAR_X_DIRECTION = 0x8009,
  VAR_Y_SPEED = 0x800A,
  VAR_Y_FRAMES = 0x8005,
  VAR_Y_DIRECTION = 0x800B,
};

enum : u8 {
  SCROLL_LAYER = 3,
  OFFSET_ADD_X = 1,
  OFFSET_SUB_X = 2,
  OFFSET_ADD_Y = 4,
  OFFSET_SUB_Y = 5,
};

u16 *Var(ScriptContext *context, u16 id) { return FieldSystem_GetVarPointer(context->fieldSystem, id); }

void *Member(ScriptContext *context, u32 id) { return FieldSystem_GetScriptMemberPtr(context->fieldSystem, id); }

enum : u32 { SIGNPOST_FONT = 1, SIGNPOST_AB = PAD_BUTTON_A | PAD_BUTTON_B };

// The field's sign, or null with a line.
Signpost *Sign(ScriptContext *context) {
  Signpost *sign = (Signpost *)context->fieldSystem->signpost;
  if (!sign)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no sign on this field; nothing done\n", context->scriptId);
  return sign;
}

// Message `id` of the script's bank, formatted into member 16; null when a
// buffer is missing.
String *Formatted(ScriptContext *context, u32 id) {
  String **message = (String **)Member(context, SCRIPT_MANAGER_MESSAGE_BUF);
  String **temp = (String **)Member(context, SCRIPT_MANAGER_TMP_BUF);
  StringTemplate **strTemplate = (StringTemplate **)Member(context, SCRIPT_MANAGER_STR_TEMPLATE);
  if (!message || !*message || !temp || !*temp || !context->loader) return nullptr;
  MessageLoader_GetString(context->loader, id, *temp);
  if (strTemplate && *strTemplate)
    StringTemplate_Format(*strTemplate, *message, *temp);
  else
    String_Copy(*message, *temp);
  return *message;
}

// The board's window, once it has been added to its layer.
Window *SignWindow(Signpost *sign) {
  Window *window = Signpost_GetWindow(sign);
  return window && Window_IsInUse(window) ? window : nullptr;
}

void Answer(ScriptContext *context, u16 value) {
  if (u16 *result = Var(context, (u16)context->data[0])) *result = value;
}

// A newly pressed direction (up, down, left, right), or -1.
s32 PressedDirection() {
  static const u32 kDirections[] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  for (s32 dir = 0; dir < 4; dir++)
    if (gSystem.pressedKeys & kDirections[dir]) return dir;
  return -1;
}

BOOL WaitForSignpostDone(ScriptContext *context) {
  Signpost *sign = (Signpost *)context->fieldSystem->signpost;
  return !sign || Signpost_IsDone(sign);
}

// 2 once the text is out; a direction stops it and turns the player (0),
// X stops it (1).
BOOL WaitScrollingSignpostInput(ScriptContext *context) {
  const u8 *printerId = (const u8 *)Member(context, SCRIPT_MANAGER_PRINTER_ID);
  if (!printerId || FieldMessage_FinishedPrinting(*printerId)) {
    Answer(context, 2);
    return TRUE;
  }
  if (const s32 dir = PressedDirection(); dir >= 0) {
    Text_RemovePrinter(*printerId);
    PlayerAvatar_TryFace(context->fieldSystem->playerAvatar, dir);
    Answer(context, 0);
    return TRUE;
  }
  if (gSystem.pressedKeys & PAD_BUTTON_X) {
    Text_RemovePrinter(*printerId);
    Answer(context, 1);
    return TRUE;
  }
  return FALSE;
}

// A, B or a direction (turning the player) answer 0; X 1.
BOOL HandleSignpostInput(ScriptContext *context) {
  if (gSystem.pressedKeys & SIGNPOST_AB) {
    Answer(context, 0);
    return TRUE;
  }
  if (const s32 dir = PressedDirection(); dir >= 0) {
    PlayerAvatar_TryFace(context->fieldSystem->playerAvatar, dir);
    Answer(context, 0);
    return TRUE;
  }
  if (gSystem.pressedKeys & PAD_BUTTON_X) {
    Answer(context, 1);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL ScrCmd_DrawSignpostInstantMessage(ScriptContext *context) {
  const u8 messageId = ScriptContext_ReadByte(context);
  const u8 type = ScriptContext_ReadByte(context);
  u16 graphics = ScriptContext_ReadHalfWord(context);
  ScriptContext_ReadHalfWord(context);
  Signpost *sign = Sign(context);
  if (!sign) return TRUE;
  if (graphics == 0) {
    MapObject **target = (MapObject **)Member(context, SCRIPT_MANAGER_TARGET_OBJECT);
    graphics = target && *target ? (u16)MapObject_GetDataAt(*target, 0) : 0;
  }
  Signpost_SetTypeAndVARCMemberIdx(sign, type, graphics);
  Signpost_SetCommand(sign, SIGNPOST_CMD_DRAW);
  Signpost_DoCurrentCommand(context->fieldSystem);
  Window *window = SignWindow(sign);
  String *message = Formatted(context, messageId);
  if (window && message) FieldMessage_PrintWithParams(window, message, SIGNPOST_FONT, 0, FALSE, 0);
  return TRUE;
}

BOOL ScrCmd_DrawSignpostTextBox(ScriptContext *context) {
  const u8 type = ScriptContext_ReadByte(context);
  const u16 graphics = ScriptContext_ReadHalfWord(context);
  if (Signpost *sign = Sign(context)) {
    Signpost_SetTypeAndVARCMemberIdx(sign, type, graphics);
    Signpost_SetCommand(sign, SIGNPOST_CMD_DRAW);
  }
  return TRUE;
}

BOOL ScrCmd_SetSignpostCommand(ScriptContext *context) {
  const u8 command = ScriptContext_ReadByte(context);
  if (Signpost *sign = Sign(context)) Signpost_SetCommand(sign, command);
  return TRUE;
}

BOOL ScrCmd_WaitForSignpostDone(ScriptContext *context) {
  if (WaitForSignpostDone(context)) return FALSE;
  ScriptContext_Pause(context, WaitForSignpostDone);
  return TRUE;
}

BOOL ScrCmd_DrawSignpostScrollingMessage(ScriptContext *context) {
  const u8 messageId = ScriptContext_ReadByte(context);
  context->data[0] = ScriptContext_ReadHalfWord(context);
  Signpost *sign = Sign(context);
  Window *window = sign ? SignWindow(sign) : nullptr;
  String *message = Formatted(context, messageId);
  u8 *printerId = (u8 *)Member(context, SCRIPT_MANAGER_PRINTER_ID);
  if (!window || !message || !printerId) {
    // Nothing to print: the text is out at once.
    Answer(context, 2);
    return TRUE;
  }
  *printerId = FieldMessage_Print(window, message, (const Options *)SaveData_GetOptions(context->fieldSystem->saveData),
                                  TRUE);
  ScriptContext_Pause(context, WaitScrollingSignpostInput);
  return TRUE;
}

BOOL ScrCmd_GetSignpostInput(ScriptContext *context) {
  context->data[0] = ScriptContext_ReadHalfWord(context);
  ScriptContext_Pause(context, HandleSignpostInput);
  return TRUE;
}

BOOL ScriptContext_ScrollBG3(ScriptContext *context) {
  u16 *xFrames = Var(context, VAR_X_FRAMES), *yFrames = Var(context, VAR_Y_FRAMES);
  const u16 xSpeed = *Var(context, VAR_X_SPEED), ySpeed = *Var(context, VAR_Y_SPEED);
  if (*xFrames == 0 && *yFrames == 0) return TRUE;
  BgConfig *bg = context->fieldSystem->bgConfig;
  if (xSpeed != 0)
    Bg_SetOffset(bg, SCROLL_LAYER, *Var(context, VAR_X_DIRECTION) ? OFFSET_SUB_X : OFFSET_ADD_X, xSpeed);
  if (ySpeed != 0)
    Bg_SetOffset(bg, SCROLL_LAYER, *Var(context, VAR_Y_DIRECTION) ? OFFSET_SUB_Y : OFFSET_ADD_Y, ySpeed);
  if (*xFrames != 0) --*xFrames;
  if (*yFrames != 0) --*yFrames;
  return FALSE;
}

BOOL ScrCmd_ScrollBG3(ScriptContext *context) {
  for (u16 id : {VAR_X_SPEED, VAR_X_FRAMES, VAR_X_DIRECTION, VAR_Y_SPEED, VAR_Y_FRAMES, VAR_Y_DIRECTION})
    *Var(context, id) = ScriptContext_ReadByte(context);
  ScriptContext_Pause(context, ScriptContext_ScrollBG3);
  return TRUE;
}

}  // namespace QZ_NS
