// The video-call device's communication screen. It listens to the wireless
// beacons while it runs: the calls nearby devices announce are summed over
// the callers heard in the last 600 frames, and a registered friend's
// invitation rings the device and turns the start parameter to answer mode.
// A touched button plays its icon, then the screen fades out and leaves its
// choice for the field event.
#include "m2/comm_vrd_field.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"
#include "wm/wm.h"

#include "m2/arc.h"
#include "m2/beacon_status.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/colosseum_battle.h"
#include "m2/field_snd.h"
#include "m2/g2d_io.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_whpipe.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/wih_xnc.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Rectangles are in tiles, not pixels. NewSlot refuses any that is empty or reaches past 32 by 24
// tiles.
struct CommVrdFieldRect {
  u32 x, y, width, height;  // tiles
};
// Stored column by column: three x values, three y values, then three sequences. InitGraphics
// takes entry i of each column for sprites 0 to 2.
struct CommVrdFieldSprites {
  u8 x[3], y[3], sequence[3];
};

// Buttons 0-4 and the end mark.
QZ_MACHDATA u8 sCommVrdFieldTouchRects[24];
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sCommVrdFieldTouchRects", sCommVrdFieldTouchRects, "u8")
QZ_MACHDATA CommVrdFieldRect sButtonWindows[2];
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sButtonWindows", sButtonWindows, "u32")
QZ_MACHDATA s32 sButtonCenterX[2];
// The centre points are pixels within the label's own window, as DrawInto subtracts half the text
// size and draws into that window's bitmap.
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sButtonCenterX", sButtonCenterX, "s32")
QZ_MACHDATA s32 sButtonCenterY_raw[2];
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sButtonCenterY_raw", sButtonCenterY_raw, "s32")
QZ_MACHDATA s32 sButtonMessages[2];
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sButtonMessages", sButtonMessages, "s32")
QZ_MACHDATA CommVrdFieldRect sMessageWindow;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sMessageWindow", sMessageWindow, "u32")
QZ_MACHDATA CommVrdFieldRect sCallWindow;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sCallWindow", sCallWindow, "u32")
QZ_MACHDATA CommVrdFieldRect sNoticeWindow;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sNoticeWindow", sNoticeWindow, "u32")
QZ_MACHDATA s32 sTitleCenterX;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sTitleCenterX", sTitleCenterX, "s32")
QZ_MACHDATA s32 sTitleCenterY;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sTitleCenterY", sTitleCenterY, "s32")
QZ_MACHDATA CommVrdFieldRect sStatusWindows[10];
// Indexed by slot number, so slot 9 is the last it can place. Slot 10, the notice, takes its
// rectangle from sNoticeWindow instead.
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sStatusWindows", sStatusWindows, "u32")
QZ_MACHDATA CommVrdFieldSprites sSpritePlacement;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sSpritePlacement", sSpritePlacement, "u8")
QZ_MACHDATA QJL_BGSysVRAMBanks sCommVrdFieldVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sCommVrdFieldVRAMConfig", sCommVrdFieldVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysLCDConfig sCommVrdFieldLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sCommVrdFieldLCDConfig", sCommVrdFieldLCDConfig, "s32")
// Layers 0, 4, 5, 6 and 7.
QZ_MACHDATA QJL_BGSysHeader sCommVrdFieldBGSetups[5];
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sCommVrdFieldBGSetups", sCommVrdFieldBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA ClActSysSetup sCommVrdFieldClActSetup;
QZ_ASSET(QZ_GAME_CODE, "comm_vrd_field_sCommVrdFieldClActSetup", sCommVrdFieldClActSetup, "s16*4,u8*4,u32,u16*6")

QZ_MACHDATA PROC_FUNCTIONS COMM_VRD_FIELD_PROC_FUNCTIONS = {CommVrdFieldApp_Init, CommVrdFieldApp_Main,
                                                             CommVrdFieldApp_Exit};

namespace {

enum : u32 {
  LAYER_UPPER = 0,
  LAYER_SCROLL = 4,
  LAYER_FRAME = 5,
  LAYER_PICTURE = 6,
  LAYER_TEXT = 7,
  GFX_ARCHIVE = 29,
  MSG_ARCHIVE = 2,
  FONT_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  // One palette row: 16 colours of two bytes. The font palette's destination, 12 * 32 = 384, is
  // therefore the byte offset of row 12.
  PALETTE_BYTES = 32,
  SPRITES = 40,
  TEXT_CHARS = 200,
  WORD_SLOTS = 11,
  NAME_CHARS = 8,
  SLOT_NOTICE = 10,
  SE_BUTTON = 1850,
  SE_BACK = 1851,
  // Both ends belong to the range, so OnBeacon takes eight service numbers, 20 to 27, and drops
  // the rest.
  SERVICE_FIRST = 20,
  SERVICE_LAST = 27,
  MOVE_SET_Y = 3,
  // Marks a sprite resource that did not load. Zero cannot serve as the mark, because the res
  // lambda in InitGraphics passes slot 0 on as a good one.
  NO_RES = 0xFFFFFFFF,
  // sprites
  SPR_ALERT = 0,
  SPR_CALL = 1,
  SPR_INDICATOR = 3,
  SPR_CALLER = 4,
  SPR_REQUESTER = 5,
};
enum : u16 {
  // The three colour numbers are packed five bits apiece: (14 << 10) | (15 << 5) | 3 = 0x3800 +
  // 0x1E0 + 3 = 0x39E3.
  COLOUR_TEXT = 0x39E3,  // letter 14, shadow 15, background 3
  SEQ_CALL_IDLE = 11,
  SEQ_ALERT_IDLE = 12,
  SEQ_NO_INVITE = 15,
  SEQ_INVITE = 16,
  SEQ_CALLER = 18,
  SEQ_RINGING = 19,
  SEQ_ALERT = 20,
  SEQ_REQUESTER = 25,
};

HeapID Heap(const CommVrdField *w) { return w->heapId; }

// Gives null when there is no game data, so callers test the result before they ring or stop the
// ringtone.
FieldSnd *Sound(CommVrdField *w) { return w->gameData ? GameData_GetFieldSoundSystem(w->gameData) : nullptr; }

// Runs in the vertical blank, when sprite data can be sent to the hardware. Setting the check flag
// tells code that waits for this interrupt that it has come.
void VBlank(QJL_TCB *, void *) {
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Accepts a null actor, since the sprites stay null when their resources fail to load.
void SetSequence(ClActor *a, u16 seq, BOOL animate) {
  if (!a) return;
  ClActor_SetSequence(a, seq);
  ClActor_SetAutoAnim(a, animate);
}

// ---------------------------------------------------------------- window slots

void FreeSlot(CommVrdField *w, u32 slot) {
  // A reference to the table entry, so that clearing it at the end empties the slot itself. An
  // empty slot is skipped, which lets callers free slots freely.
  BmpWin *&b = w->windows[slot];
  if (!b) return;
  BmpWin_ClearScreen(b);
  BmpWin_Free(b);
  b = nullptr;
}

// Frees the old window first, so a slot owns at most one and its memory is back before the new one
// is asked for. On a bad rectangle it returns null and leaves the slot empty.
BmpWin *NewSlot(CommVrdField *w, u32 slot, const CommVrdFieldRect &r) {
  FreeSlot(w, slot);
  // The edge itself is allowed: x 20 with width 12 ends at 32 and passes, while width 13 is
  // refused. The check also makes the narrowing to u8 below lossless.
  if (!r.width || !r.height || r.x + r.width > 32 || r.y + r.height > 24) return nullptr;
  BmpWin *b = BmpWin_CreateDynamic(LAYER_TEXT, (u8)r.x, (u8)r.y, (u8)r.width, (u8)r.height, 13, 0);
  if (b) QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  w->windows[slot] = b;
  return b;
}

// Draws a text into a slot at (0, 0) or centred on a point, and shows it.
void DrawInto(CommVrdField *w, BmpWin *b, const QJL_StrBuf *text, const s32 *centreX, const s32 *centreY) {
  if (!b || !text || !w->font) return;
  s32 x = 0, y = 0;
  // Both centre pointers must be given or neither, because centreY is read whenever centreX is
  // set. With a centre of 64 and a text 50 pixels wide, x becomes 64 - 25 = 39.
  if (centreX) {
    x = *centreX - (s32)(QJL_FontGetBlockWidth(text, w->font, 0) / 2);
    y = *centreY - (s32)(QJL_FontGetBlockHeight(text, w->font) / 2);
  }
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(b), x, y, text, w->font, COLOUR_TEXT);
  // Callers queue the layer's screen load after drawing, as CreateLabels does for the text layer
  // and UpdateCalls for the frame layer.
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
}

// The message, expanded with the word set.
const QJL_StrBuf *Message(CommVrdField *w, u32 id) {
  // The result lives in expandBuf, which the next call overwrites, so it must be drawn at once.
  // Numbers used by the message have to be put into the word set before this call.
  if (!w->messages) return nullptr;
  QJL_MsgDataLoadStrbuf(w->messages, id, w->readBuf);
  QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, w->readBuf);
  return w->expandBuf;
}

void DrawWindowText(CommVrdField *w, u32 slot, u32 message) {
  DrawInto(w, NewSlot(w, slot, sStatusWindows[slot]), Message(w, message), nullptr, nullptr);
}

// Slot 0 is the title and is centred on the title point; other slots draw from their top left
// corner.
void CreateWindow(CommVrdField *w, u32 slot, const CommVrdFieldRect &r, const QJL_StrBuf *text) {
  BmpWin *b = NewSlot(w, slot, r);
  if (slot == 0) DrawInto(w, b, text, &sTitleCenterX, &sTitleCenterY);
  else DrawInto(w, b, text, nullptr, nullptr);
}

// Empties all slots and deletes the button manager as well as drawing the labels, so InitUI has to
// create the manager after this call.
void CreateLabels(CommVrdField *w, u32 count) {
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 12 * PALETTE_BYTES, PALETTE_BYTES, Heap(w));
  for (u32 slot = 0; slot < COMM_VRD_FIELD_SLOTS; slot++) FreeSlot(w, slot);
  // The bound of 2 is the length of the button tables, whatever count is asked for.
  for (u32 i = 0; i < count && i < 2; i++) {
    BmpWin *b = NewSlot(w, i, sButtonWindows[i]);
    if (b && w->messages) {
      QJL_MsgDataLoadStrbuf(w->messages, (u32)sButtonMessages[i], w->readBuf);
      DrawInto(w, b, w->readBuf, &sButtonCenterX[i], &sButtonCenterY_raw[i]);
    }
  }
  w->labelCount = (s32)count;
  if (w->buttons) QJL_BMN_Delete(w->buttons), w->buttons = nullptr;
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
}

// Acts on the touch event alone. OnButton clears the handler once a choice is made, so a further
// touch finds null here and does nothing.
void Touched(u32 button, u32 event, void *arg) {
  if (event != QJL_BMN_EVENT_TOUCH) return;
  CommVrdField *w = (CommVrdField *)arg;
  if (w->onButton) w->onButton(button, w);
}

// Holds the screen while the pressed icon plays. The step stays non-null, so Main keeps returning
// 0 until IconEnded moves on.
void Idle(CommVrdField *) {}

// Clearing the step is what ends the process: Main returns 1 on the next frame, when it finds no
// step to run. A call exit also waits here until the game communication no longer reports itself
// running.
void WaitExit(CommVrdField *w) {
  if (!QJL_WipeIsFinished()) return;
  if (w->exitKind == COMM_VRD_EXIT_CALL && GameCommSys_BootCheck(GSYS_GetGameCommSystem(w->system)) != 0) return;
  w->step = nullptr;
}

// The parameter is the work pointer that StartPress stored in the callback.
void IconEnded(uintptr_t param, u32) {
  CommVrdField *w = (CommVrdField *)param;
  w->step = CommVrdField_StartExit;
}

// Five buttons share three icons: 0 and 3 the first, 1 and 4 the second, and 2 the third.
ClActor *PressedIcon(CommVrdField *w) {
  switch (w->lastButton) {
  case 0: case 3: return w->sprites[0];
  case 1: case 4: return w->sprites[1];
  default: return w->sprites[2];
  }
}

// ---------------------------------------------------------------- set-up and freeing

void CreateLayer(u32 index, u32 layer) {
  QJL_BGSysCreateBG(layer, &sCommVrdFieldBGSetups[index], BG_MODE_TEXT);
  QJL_BGSysSetBGEnabled(layer, TRUE);
}

void InitGraphics(CommVrdField *w) {
  const HeapID heap = Heap(w);
  w->readBuf = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->expandBuf = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->callerName = QJL_StrBufCreate(TEXT_CHARS, heap);
  // The caller's name window is on the frame layer and outside the slot table, so clearing the
  // slots leaves it alone. FreeGraphics frees it separately.
  w->callerWindow = BmpWin_CreateDynamic(LAYER_FRAME, 16, 10, 10, 2, 13, 0);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, heap);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, COMM_VRD_FIELD_MSG_FILE, heap);
  // Marked before the archive is opened, so that if it cannot be opened Exit still sees that there
  // is nothing to free.
  for (u32 &r : w->spriteRes) r = NO_RES;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    // The value packs the character position in its low 16 bits and the size in its high 16 bits.
    // FreeGraphics splits it the same way.
    w->layer4Chars = QJL_BGSysLoadArcVCGRDynamic(arc, 4, LAYER_SCROLL, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 9, LAYER_SCROLL, 0, w->layer4Chars & 0xFFFF, 0, FALSE, heap);
    // The picture layer's map is loaded against the scroll layer's character position, so the two
    // layers use one block of characters, which is freed once through the scroll layer.
    QJL_G2DIOLoadVSCRSync(arc, 15, LAYER_PICTURE, 0, w->layer4Chars & 0xFFFF, 0, FALSE, heap);
    // The loaders report failure as a negative slot, which becomes NO_RES here.
    auto res = [](s32 slot) { return slot < 0 ? (u32)NO_RES : (u32)slot; };
    // Index 1 holds characters, 0 the palette and 2 the cell animations. ClActor_Create below and
    // the frees in Exit rely on this order.
    w->spriteRes[1] = res(ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_SUB, heap));
    w->spriteRes[0] = res(ClActSys_LoadPlttRange(arc, 3, CLACT_VRAM_SUB, 0, 0, 10, heap));
    w->spriteRes[2] = res(ClActSys_LoadCellAnims(arc, 7, 16, heap));
    QJL_ArcToolFree(arc);
  }
  w->frameChars = LoadCursorImageEndOfHeap(LAYER_FRAME, 11, 0, heap);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 12 * PALETTE_BYTES, PALETTE_BYTES, heap);
  // Without all three resources no sprite is made and the table stays null. The screen still
  // works: StartPress then skips the icon and goes straight to the exit.
  if (w->spriteRes[0] == NO_RES || w->spriteRes[1] == NO_RES || w->spriteRes[2] == NO_RES) return;
  for (u32 i = 0; i < COMM_VRD_FIELD_SPRITES; i++) {
    ClActorSetup s{};
    s.bgPriority = 2;
    // The first three are the button icons, placed from the table and left still until pressed.
    // The others start at (128, 96), the middle of a 256 by 192 screen, and animate at once.
    if (i < 3) {
      s.x = sSpritePlacement.x[i];
      s.y = sSpritePlacement.y[i];
      s.sequence = sSpritePlacement.sequence[i];
      s.priority = 1;
    } else {
      s.x = 128;
      s.y = 96;
      s.sequence = i == SPR_INDICATOR ? SEQ_NO_INVITE : i == SPR_CALLER ? SEQ_CALLER : SEQ_REQUESTER;
    }
    ClActor *a = ClActor_Create(w->actorUnit, (u16)w->spriteRes[1], (u16)w->spriteRes[0], (u16)w->spriteRes[2], &s,
                                CLACT_VRAM_SUB, heap);
    w->sprites[i] = a;
    if (!a) continue;
    ClActor_SetObjMode(a, 1);
    ClActor_SetAutoAnim(a, i >= 3);
    // Sprites 0 to 3 show from the start. The caller and requester sprites stay hidden until
    // UpdateCalls and UpdateStatus need them.
    ClActor_SetVisible(a, i <= SPR_INDICATOR);
  }
}

void FreeGraphics(CommVrdField *w) {
  QJL_TextRndResetColorIndexLUT();
  if (w->buttons) QJL_BMN_Delete(w->buttons), w->buttons = nullptr;
  // Windows go before the layers they were drawn on. This function releases layers 5 and 4; Exit
  // releases 0, 6 and 7 afterwards.
  for (u32 slot = 0; slot < COMM_VRD_FIELD_SLOTS; slot++) FreeSlot(w, slot);
  QJL_BGSysFillChar(LAYER_FRAME, 0, 1, 0);
  FreeCursorImageEndOfHeap(LAYER_FRAME, w->frameChars);
  if (w->layer4Chars) QJL_BGSysFreeCharMemory(LAYER_SCROLL, w->layer4Chars & 0xFFFF, w->layer4Chars >> 16);
  if (w->callerWindow) BmpWin_Free(w->callerWindow), w->callerWindow = nullptr;
  QJL_BGSysReleaseBG(LAYER_FRAME);
  QJL_BGSysReleaseBG(LAYER_SCROLL);
  if (w->messages) QJL_MsgDataFree(w->messages), w->messages = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  for (QJL_StrBuf **s : {&w->readBuf, &w->expandBuf, &w->callerName})
    if (*s) QJL_StrBufFree(*s), *s = nullptr;
}

void StopListening(void) {
  // Called from StartExit and again from Exit, because the low battery way out of Main skips
  // StartExit. The callback holds the work pointer, so it must be gone before the work is freed.
  if (QJL_NetIsInitialized()) NetWhpipe_SetScanCallback(nullptr, nullptr);
}

} // namespace

// ---------------------------------------------------------------- steps

void CommVrdField_InitUI(CommVrdField *w) {
  // Labels come first, since CreateLabels would delete a button manager made before it.
  CreateLabels(w, 2);
  w->buttons = QJL_BMN_Create(sCommVrdFieldTouchRects, Touched, w, Heap(w));
  w->onButton = CommVrdField_OnButton;
  w->step = CommVrdField_Run;
}

void CommVrdField_Run(CommVrdField *w) {
  // Touches are not read until the fade-in has finished.
  if (QJL_WipeIsFinished() && w->buttons) QJL_BMN_Main(w->buttons);
  if (w->step != CommVrdField_Run) return;  // a button was touched this frame
  const u32 alert = Intrude_GetAlertState();
  if (ClActor *a = w->sprites[SPR_ALERT]) {
    // The sequence is changed only when it differs from what the alert state calls for, so a
    // running animation is not restarted each frame. States 0 and 1 rest; 2 and above animate.
    if (alert <= 1 && ClActor_GetSequence(a) == SEQ_ALERT) SetSequence(a, SEQ_ALERT_IDLE, FALSE);
    else if (alert >= 2 && ClActor_GetSequence(a) == SEQ_ALERT_IDLE) SetSequence(a, SEQ_ALERT, TRUE);
  }
  CommVrdField_UpdateStatus(w);
}

void CommVrdField_OnButton(u32 button, CommVrdField *w) {
  // Kept for PressedIcon, which picks the icon to play from it.
  w->lastButton = (s32)button;
  if (button >= COMM_VRD_FIELD_BUTTONS) return;
  // The manager runs no more once a button is chosen.
  w->onButton = nullptr;
  switch (button) {
  case 0:
  case 3:
    QJL_SndSEPlay(SE_BUTTON);
    w->exitKind = COMM_VRD_EXIT_ALERT;
    // The alert state is taken at the moment of the press, so a later change during the animation
    // or the fade does not alter what is handed over.
    w->param->alert = Intrude_GetAlertState();
    break;
  case 2:
    QJL_SndSEPlay(SE_BACK);
    w->exitKind = COMM_VRD_EXIT_BACK;
    break;
  default:
    QJL_SndSEPlay(SE_BUTTON);
    w->exitKind = COMM_VRD_EXIT_CALL;
    break;
  }
  // The new step also tells Run, which is still on the call stack, to leave out the status update
  // for this frame.
  w->step = CommVrdField_StartPress;
}

void CommVrdField_StartPress(CommVrdField *w) {
  ClActor *icon = PressedIcon(w);
  if (!icon) {
    w->step = CommVrdField_StartExit;
    return;
  }
  // The button icons were created with automatic animation off, so it has to be turned on for the
  // press.
  ClActor_SetAutoAnim(icon, TRUE);
  ClActAnimCallback cb{};
  cb.kind = CLACT_CB_END;
  cb.param = (uintptr_t)w;
  cb.function = IconEnded;
  // The callback is in place before the animation restarts. The chosen sequence must come to an
  // end, as IconEnded is the one thing that leads out of Idle.
  ClActor_SetAnimCallback(icon, &cb);
  ClActor_RestartAnim(icon);
  w->step = Idle;
}

void CommVrdField_StartExit(CommVrdField *w) {
  // Set first, because Main tries to boot the game communication later in this same frame and must
  // not do so once the exit has begun.
  w->exiting = 1;
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, Heap(w));
  StopListening();
  GameCommSys *comm = GSYS_GetGameCommSystem(w->system);
  // For a call, a running game communication is asked to stop here; WaitExit then waits until it
  // has.
  if (w->exitKind == COMM_VRD_EXIT_CALL && comm && GameCommSys_BootCheck(comm) != 0) GameCommSys_ExitReq(comm);
  w->step = WaitExit;
}

// Keeps one entry per sender address. A known sender has its life renewed and its count replaced,
// not added to, so repeated beacons do not inflate the total.
void CommVrdField_OnBeacon(void *work, const void *desc, u8 service, u8 calls) {
  CommVrdField *w = (CommVrdField *)work;
  if (!w || !desc || service < SERVICE_FIRST || service > SERVICE_LAST) return;
  const u8 *address = (const u8 *)desc + WM_BSS_BSSID;
  CommVrdCaller *free = nullptr;
  for (CommVrdCaller &c : w->callers) {
    // An expired entry keeps its old address, so the life must be tested along with it.
    if (c.life && std::memcmp(c.address, address, sizeof c.address) == 0) {
      c.life = COMM_VRD_FIELD_CALLER_LIFE;
      c.calls = calls;
      return;
    }
    // The search goes on past a free entry, because the sender may be further down. Stopping here
    // could enter the same caller twice and count its calls double.
    if (!c.life && !free) free = &c;
  }
  if (!free) return;  // sixteen callers alive: this one waits
  std::memcpy(free->address, address, sizeof free->address);
  free->life = COMM_VRD_FIELD_CALLER_LIFE;
  free->calls = calls;
}

// Runs from Main each frame until a call is chosen, and keeps the ringtone, the sprites and the
// start parameter in step with whether a friend's invitation is present.
void CommVrdField_UpdateCalls(CommVrdField *w) {
  WifiList *friends = w->gameData ? GameData_GetWifiList(w->gameData) : nullptr;
  // A negative number means no friend is inviting; otherwise it is the beacon's index, used below
  // for both name and address.
  const s32 n = WihXnc_FindFriendInvite(friends);
  CommVrdCallParam &call = w->param->call;
  if (n < 0) {
    if (FieldSnd *snd = Sound(w)) FieldSnd_StopRingtone(snd);
    if (w->sprites[SPR_CALLER]) ClActor_SetVisible(w->sprites[SPR_CALLER], FALSE);
    if (w->callerWindow) {
      QJL_BitmapFill(BmpWin_GetBitmap(w->callerWindow), 0);
      BmpWin_FlushChar(w->callerWindow);
    }
    // Falls back to placing a call and wipes the address, so that no former inviter is left in the
    // start parameter.
    call.mode = COMM_VRD_MODE_CALL;
    std::memset(call.address, 0, sizeof call.address);
    if (ClActor *a = w->sprites[SPR_CALL]; a && ClActor_GetSequence(a) == SEQ_RINGING) SetSequence(a, SEQ_CALL_IDLE, FALSE);
    if (ClActor *a = w->sprites[SPR_INDICATOR]; a && ClActor_GetSequence(a) == SEQ_INVITE)
      ClActor_SetSequence(a, SEQ_NO_INVITE);
    return;
  }
  ClActor *caller = w->sprites[SPR_CALLER];
  // The caller sprite's visibility doubles as the mark that this invitation was already taken in.
  // Name, address and answer mode are thus set when it first appears, not on each frame.
  if (!caller || !ClActor_IsVisible(caller)) {
    if (void *beacon = (void *)NetWhpipe_GetBeaconData((u32)n)) {
      QJL_StrBufClear(w->callerName);
      QJL_StrBufCopyString(w->callerName, CvrdBeacon_GetPlayerName(beacon), NAME_CHARS);
    }
    if (w->callerWindow) {
      QJL_BitmapFill(BmpWin_GetBitmap(w->callerWindow), 0);
      DrawInto(w, w->callerWindow, w->callerName, nullptr, nullptr);
    }
    if (caller) ClActor_SetVisible(caller, TRUE);
    QJL_BGSysQueueScrLoad(LAYER_FRAME);
    call.mode = COMM_VRD_MODE_ANSWER;
    if (const u8 *mac = NetWhpipe_GetBeaconMac((u32)n)) std::memcpy(call.address, mac, sizeof call.address);
  }
  if (FieldSnd *snd = Sound(w)) FieldSnd_RingRingtone(snd);
  if (ClActor *a = w->sprites[SPR_INDICATOR]; a && ClActor_GetSequence(a) == SEQ_NO_INVITE)
    ClActor_SetSequence(a, SEQ_INVITE);
  // The sequence test makes the ringing animation start once rather than begin anew every frame.
  if (ClActor *a = w->sprites[SPR_CALL]; a && ClActor_GetSequence(a) == SEQ_CALL_IDLE) SetSequence(a, SEQ_RINGING, TRUE);
}

void CommVrdField_UpdateStatus(CommVrdField *w) {
  const u32 alert = Intrude_GetAlertState();
  // Once set, the flag stays set for as long as the screen lives. A result of 30 counts as nothing
  // new.
  if (!w->newNotice) {
    u32 cursor = 0;
    if (GameBeaconSys_GetNextNew(&cursor) != 30) w->newNotice = 1;
  }
  // Slot and message pairs for the fixed captions. They are drawn when their slot is empty, so in
  // practice once after CreateLabels has cleared the slots.
  const struct {
    u32 slot, message;
  } fixed[3] = {{4, 2}, {6, 4}, {8, 12}};
  for (const auto &f : fixed)
    if (!w->windows[f.slot]) DrawWindowText(w, f.slot, f.message);
  if (alert != 0) {
    // The values beside the captions vanish during an alert. Their slots become null, which makes
    // the branch below redraw them when the state returns to 0.
    for (u32 slot : {5u, 7u, 9u}) FreeSlot(w, slot);
  } else {
    // Word 0 must be set before DrawWindowText expands message 3 with it.
    WordSetNumber(w->wordSet, 0, w->callCount, 2, NUMBER_SPACES, FALSE);
    // Main shifts current to previous after this step has run. If the count goes from 2 to 3, the
    // next frame sees 3 against 2 and redraws; after that both are 3 and the windows rest.
    const BOOL redraw = w->apStatus != w->apStatusPrevious || w->callCount != w->callCountPrevious;
    if (!w->windows[5] || redraw) DrawWindowText(w, 5, 3);
    if (!w->windows[7] || redraw) DrawWindowText(w, 7, (w->apStatus & WIHXNC_SERVICE_9) ? 5 : 6);
    if (!w->windows[9] || redraw) DrawWindowText(w, 9, w->newNotice ? 5 : 6);
  }
  // State 2 shows the number of peers. When that number changes, resetting shownAlert to 0 makes
  // the comparison below fail and the window is drawn again.
  if (alert == 2 && (s32)Intrude_CountEventPeers() != w->shownPeers) w->shownAlert = 0;
  // The work starts zeroed, so with no alert nothing is drawn here at first and the button label
  // in slot 0 stays until the state changes.
  if ((s32)alert != w->shownAlert) {
    if (alert != 3 && w->sprites[SPR_REQUESTER]) ClActor_SetVisible(w->sprites[SPR_REQUESTER], FALSE);
    switch (alert) {
    case 0:
      FreeSlot(w, SLOT_NOTICE);
      CreateWindow(w, 0, sMessageWindow, Message(w, 0));
      break;
    case 1:
      FreeSlot(w, SLOT_NOTICE);
      CreateWindow(w, 0, sCallWindow, Message(w, 15));
      break;
    case 2:
      w->shownPeers = (s32)Intrude_CountEventPeers();
      FreeSlot(w, SLOT_NOTICE);
      // State 0 uses the same word for the call count, so it is set again right before message 16
      // is expanded.
      WordSetNumber(w->wordSet, 0, w->shownPeers, 1, NUMBER_SPACES, FALSE);
      CreateWindow(w, 0, sCallWindow, Message(w, 16));
      break;
    default:
      CreateWindow(w, 0, sCallWindow, Message(w, 17));
      if (Intrude_GetRequesterStatus()) {
        CreateWindow(w, SLOT_NOTICE, sNoticeWindow, w->expandBuf);
        if (w->sprites[SPR_REQUESTER]) ClActor_SetVisible(w->sprites[SPR_REQUESTER], TRUE);
      }
      break;
    }
    w->shownAlert = (s32)alert;
  }
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
}

// ---------------------------------------------------------------- the process

int CommVrdFieldApp_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, COMM_VRD_FIELD_HEAP, COMM_VRD_FIELD_HEAP_SIZE);
  CommVrdField *w = (CommVrdField *)QJL_ProcInitSubsystem(proc, sizeof(CommVrdField), COMM_VRD_FIELD_HEAP);
  // Zeroing comes before all else: null windows, callers with no life left and a cleared exit flag
  // are the starting state the other functions count on.
  std::memset(w, 0, sizeof *w);
  w->heapId = COMM_VRD_FIELD_HEAP;
  w->param = (CommVrdWork *)param;
  w->gameData = w->param->gameData;
  w->system = w->param->system;
  const HeapID heap = Heap(w);
  QJL_BGSysSetDisplayLayout(1);
  GX_DispOn();
  GXS_DispOn();
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_TextRndResetColorIndexLUT();
  QJL_BGSysSetVRAMBanks(&sCommVrdFieldVRAMConfig);
  QJL_BGSysSetLCDConfig(&sCommVrdFieldLCDConfig);
  // All layers are turned off first; CreateLayer then enables them one by one as they are set up.
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  ClActSys_Create(&sCommVrdFieldClActSetup, &sCommVrdFieldVRAMConfig, heap);
  w->actorUnit = ClActUnit_Create(SPRITES, 0, heap);
  ClActUnit_UseSystemRenderer(w->actorUnit);
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, 0);
  CreateLayer(0, LAYER_UPPER);
  QJL_BGSysClearScr(LAYER_UPPER);
  QJL_BGSysLoadScr(LAYER_UPPER);
  QJL_BGSysSetBGPriority(LAYER_UPPER, 0);
  CreateLayer(1, LAYER_SCROLL);
  CreateLayer(2, LAYER_FRAME);
  QJL_BGSysFillChar(LAYER_FRAME, 0, 1, 0);
  QJL_BGSysFillScrArea(LAYER_FRAME, 0, 0, 0, 32, 32, 0);
  CreateLayer(3, LAYER_PICTURE);
  CreateLayer(4, LAYER_TEXT);
  // Creates the font, which the task menu resources below need together with the print queue.
  InitGraphics(w);
  w->wordSet = QJL_WordSetSystemCreate(WORD_SLOTS, TEXT_CHARS, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  w->taskMenuRes = AppTaskMenuRes_Create(LAYER_FRAME, 13, w->font, w->printQueue, heap);
  // The weights are in sixteenths: plane 2 counts 15/16 and plane 0 behind it 4/16.
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG0, 15, 4);
  QJL_WipeSet(4, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, heap);
  QJL_BGSysSetBGEnabledB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  w->step = CommVrdField_InitUI;
  w->param->call.mode = COMM_VRD_MODE_CALL;
  w->param->call.gameData = w->gameData;
  QJL_NetSetIconScreen(0, heap);
  // Registered near the end, when the caller table is ready to be written. Without the network no
  // beacons arrive and the call count stays 0.
  if (QJL_NetIsInitialized()) NetWhpipe_SetScanCallback(CommVrdField_OnBeacon, w);
  GCTX_HIDSetUsingTouch(TRUE);
  return 1;
}

// The step runs first, then invitations, caller lives and the sum, so a step sees the status
// gathered on the frame before. The result is 1 once no step is left.
int CommVrdFieldApp_Main(QJL_Proc *, int *, void *, void *work) {
  CommVrdField *w = (CommVrdField *)work;
  int result = 1;
  if (w->step) {
    w->step(w);
    result = 0;
  }
  // After a call is chosen the start parameter is frozen. Otherwise an invitation that ended
  // during the fade would turn answer mode back to call mode and erase the address.
  if (w->exitKind != COMM_VRD_EXIT_CALL) CommVrdField_UpdateCalls(w);
  // Lives drop before the sum is taken. Two callers with lives 600 and 1 and calls 2 and 3 become
  // 599 and 0, so the sum is 2 and the second entry is free again.
  for (CommVrdCaller &c : w->callers)
    if (c.life) c.life--;
  ClActSys_Draw();
  if (QJL_NetIsInitialized()) {
    w->apStatusPrevious = w->apStatus;
    w->apStatus = (s32)WihXnc_GetStatus(w->gameData ? GameData_GetWifiList(w->gameData) : nullptr);
    w->callCountPrevious = w->callCount;
    s32 sum = 0;
    for (const CommVrdCaller &c : w->callers)
      if (c.life) sum += c.calls;
    w->callCount = sum;
  }
  PrintQueue_Main(w->printQueue);
  QJL_BGSysMoveBGReq(LAYER_SCROLL, MOVE_SET_Y, w->scroll);
  // One step per frame makes the scroll layer drift steadily.
  w->scroll--;
  if (QJL_WipeIsFinished() && !w->exiting && w->system) GSYS_TryBootGameComm(w->system);
  // This way out ends the process at once, without StartExit or a fade, and is reported as going
  // back.
  if (QJL_WipeIsFinished() && w->system && GSYS_IsLowBatteryHaloxOff(w->system)) {
    w->exitKind = COMM_VRD_EXIT_BACK;
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    return 1;
  }
  return result;
}

int CommVrdFieldApp_Exit(QJL_Proc *proc, int *, void *, void *work) {
  CommVrdField *w = (CommVrdField *)work;
  // Returning 0 has Exit called again, so nothing is freed while a wipe is still running.
  if (!QJL_WipeIsFinished()) return 0;
  StopListening();
  FreeGraphics(w);
  // The choice is handed to the caller's parameter block while the work that holds it still
  // exists.
  w->param->deviceAnswer = w->exitKind;
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  // Actors go before the characters, palette and cells they were created from, and before their
  // unit.
  for (ClActor *a : w->sprites)
    if (a) ClActor_Delete(a);
  if (w->spriteRes[2] != NO_RES) ClActSys_FreeCellAnims(w->spriteRes[2]);
  if (w->spriteRes[1] != NO_RES) ClActSys_FreeChars(w->spriteRes[1]);
  if (w->spriteRes[0] != NO_RES) ClActSys_FreePltt(w->spriteRes[0]);
  // The task calls ClActSys_VBlank, so it must be removed before the actor system is deleted
  // below.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit);
  ClActSys_Delete();
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->taskMenuRes) AppTaskMenuRes_Free(w->taskMenuRes);
  for (u32 layer : {LAYER_UPPER, LAYER_PICTURE, LAYER_TEXT}) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_ProcReleaseSubsystem(proc);
  // The work itself came from this heap, so the heap goes last, after the process has released it.
  QJL_HeapDelete(COMM_VRD_FIELD_HEAP);
  return 1;
}

} // namespace QZ_NS
