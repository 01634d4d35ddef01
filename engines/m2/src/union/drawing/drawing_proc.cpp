// The drawing board's screen: the process, its sequences, the pen and the
// buttons on the touch panel, the others' cursors, the messages and the end
// menu. The parent admits one newcomer at a time and may end the drawing for
// everybody; a child asks the parent before it leaves.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/drawing.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// By sequence number: whether the row runs while the board is ending.
QZ_MACHDATA u8 drawing_sSeqTable[DRAWING_SEQUENCES];
QZ_ASSET(QZ_GAME_CODE, "drawing_sSeqTable", drawing_sSeqTable, "u8")

namespace {

enum : u32 {
  HEAP = DRAWING_HEAP,
  MSG_ARCHIVE = 2,
  FONT_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  PALETTE_BYTES = 32,
  LAYER_MESSAGE = 0,
  LAYER_DRAW = 1,
  LAYER_BACK = 2,
  LAYER_NAMES = 4,
  LAYER_SUB_BACK = 5,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  TEXT_PALETTE = 15,
  SPRITES = 32,
  // Sequences.
  SEQ_NONE = 0,
  // These numbers index both kSequences and drawing_sSeqTable, so a new or moved sequence needs
  // its row moved in both. Their order matters too: Drawing_ParentCheck compares against
  // SEQ_PARENT_END_SELECT to tell whether the ending has begun.
  SEQ_NEWCOMER = 1,
  SEQ_NEWCOMER_WAIT = 2,
  SEQ_NEWCOMER_END = 3,
  SEQ_MAIN = 4,
  SEQ_END_SELECT_MSG_WAIT = 5,
  SEQ_END_SELECT = 6,
  SEQ_END_ANSWER_WAIT = 7,
  SEQ_END_REQUEST = 8,
  SEQ_END_OK = 9,
  SEQ_END_LEAVE = 10,
  SEQ_END_REFUSED = 11,
  SEQ_END_MSG = 12,
  SEQ_END_MSG_WAIT = 13,
  SEQ_END_WAIT = 14,
  SEQ_PARENT_END_SELECT_MSG_WAIT = 15,
  SEQ_PARENT_END_SELECT = 16,
  SEQ_PARENT_END_SEND = 17,
  SEQ_PARENT_END_MSG = 18,
  SEQ_PARENT_END_MSG_WAIT = 19,
  SEQ_PARENT_END_SYNC_WAIT = 20,
  SEQ_21 = 21,
  SEQ_NO_MEMBERS_MSG = 22,
  SEQ_NO_MEMBERS_MSG_WAIT = 23,
  SEQ_MEMBER_LEFT = 24,
  SEQ_MEMBER_LEFT_MSG_WAIT = 25,
  SEQ_MEMBER_LEFT_WAIT = 26,
  // Messages of file 103.
  MSG_NEWCOMER_OTHER = 0,
  MSG_END_QUESTION = 1,
  MSG_MEMBER_LEFT = 2,
  MSG_PARENT_ENDED = 3,
  MSG_PARENT_END_QUESTION = 4,
  MSG_NO_MEMBERS = 5,
  MSG_LEAVING = 6,
  MSG_END_LABEL = 7,
  MSG_NEWCOMER_SELF = 13,
  // Sounds.
  SE_SELECT = 1352,
  SE_BUZZ = 1355,
  SE_DIM = 1356,
  SE_END = 1361,
  // Buttons.
  BUTTON_END = 8,
  BUTTON_SIZE = 9,
  END_LOOK_ALONE = 21,
  SIZE_SEQ_BASE = 29,
  RECT_END = 8,
  RECT_SIZE = 9,
  // Timings.
  GRANT_FRAMES = 30,
  LEAVE_FRAMES = 60,
  MEMBER_LEFT_FRAMES = 60,
  TIMING_END = 200,
  // Texts.
  NAME_CHARS = 8,
  END_CHARS = 10,
  EXPANDED_CHARS = 80,
  OWN_NAME_COLOUR = 3200,
  NAME_COLOUR = 1103,
  MENU_COLOUR = 0x39E3,
  DIM_PLANES = 14,
  DIM = 6,
  WIPE_IN_KIND = 9,
  WIPE_OUT_KIND = 8,
};

enum : u32 { END_NORMAL = 0, END_PRESSED = 1 };

// A row gets the state of Drawing_Main and returns the state to go on with: the same one to carry
// on, 2 once the parent has ended the board, 3 once the closing wipe has started. It changes row
// through nextSequence, which takes effect at the start of the next frame.
typedef u32 (*Sequence)(DrawingWork *, u32);

u32 Own() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }
u32 Bit(u32 machine) { return machine < DRAWING_MACHINES ? 1u << machine : 0; }
// The board may run without a parameter or an app; the helpers below then give 0 or null, and
// callers must allow for that.
UnionApp *App(const DrawingWork *w) { return w->param ? w->param->app : nullptr; }
u32 Joined(const DrawingWork *w) { return App(w) ? UnionApp_GetJoined(App(w)) : 0; }
GameData *Data(const DrawingWork *w) { return w->param ? (GameData *)w->param->gameData : nullptr; }

// Tells which machines the link itself has negotiated, as opposed to Joined, which asks the union
// app. SeqParentEndSyncWait uses it to notice a dropped link.
u32 NegotiatedMask() {
  u32 m = 0;
  for (u32 i = 0; i < DRAWING_MACHINES; i++)
    if (QJL_NetIsNegotiated(i)) m |= Bit(i);
  return m;
}

// This is the state as of the last frame received from the parent, so it can lag behind the
// parent's own entryState.
u32 ParentEntryState(const DrawingWork *w) { return w->received[0].extra; }

// Takes a null actor quietly, because Actor returns null when a sprite resource failed to load.
void SetSeq(ClActor *a, u32 seq) {
  if (a) ClActor_SetSequence(a, (u16)seq);
}

// A button's resting look; colour buttons show the next sequence when chosen.
u32 ButtonSeq(u32 i) { return i < DRAWING_BUTTONS ? drawing_sButtonData[i * 3 + 2] : 0; }

void ShowColours(DrawingWork *w) {
  for (u32 i = 0; i < DRAWING_COLOURS; i++) SetSeq(w->buttons[i], ButtonSeq(i) + (i == w->colour ? 1 : 0));
}

// Each size owns two neighbouring looks, resting and chosen. With size 1 chosen, size 0 shows 29 +
// 0 = 29 and size 1 shows 29 + 2 + 1 = 32.
void ShowSizes(DrawingWork *w) {
  for (u32 b = 0; b < DRAWING_BRUSH_SIZES; b++)
    SetSeq(w->buttons[BUTTON_SIZE + b], SIZE_SEQ_BASE + 2 * b + (b == w->brushSize ? 1 : 0));
}

void Dim(BOOL on) { G2_SetBlendBrightness(DIM_PLANES, on ? -(s32)DIM : 0); }

// Besides moving the sprite data, the handler must set the check flag, since code that waits for
// this interrupt watches that flag.
void VBlank(QJL_TCB *, void *) {
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// ---------------------------------------------------------------- set-up

const QJL_BGSysHeader kLayers[5] = {
    {0, 0, 0x800, 0, 1, 0, 31, 0, 0x4000, 0, 0, 0, 0},  // 0: messages
    {0, 0, 0x800, 0, 1, 0, 30, 1, 0x4000, 0, 1, 0, 0},  // 1: the drawing window
    {0, 0, 0x800, 0, 1, 0, 29, 2, 0x4000, 0, 2, 0, 0},  // 2: the board
    {0, 0, 0x800, 0, 1, 0, 31, 0, 0x4000, 0, 0, 0, 0},  // 4: names
    {0, 0, 0x800, 0, 1, 0, 30, 1, 0x4000, 0, 1, 0, 0},  // 5: the upper screen's back
};
// Runs parallel to kLayers: row 3 there belongs to layer 4, as layer 3 is not used. Both arrays
// must keep the same order.
const u32 kLayerIds[5] = {LAYER_MESSAGE, LAYER_DRAW, LAYER_BACK, LAYER_NAMES, LAYER_SUB_BACK};

void InitBGs(DrawingWork *w) {
  (void)w;
  QJL_BGSysSetVRAMBanks((const QJL_BGSysVRAMBanks *)sDrawingVRAMConfig);
  QJL_BGSysCreate(HEAP);
  BmpWin_InitAllocator(HEAP);
  for (u32 i = 0; i < 5; i++) {
    const u32 layer = kLayerIds[i];
    QJL_BGSysCreateBG(layer, &kLayers[i], BG_MODE_TEXT);
    QJL_BGSysSetBGEnabled(layer, TRUE);
    QJL_BGSysClearScr(layer);
    QJL_BGSysLoadScr(layer);
  }
}

void LoadGraphics(DrawingWork *w) {
  // Marks each resource as not loaded before any load is tried. Actor refuses a set with such a
  // mark and FreeScreen skips it, so a missing archive leaves the board without those sprites but
  // still able to close.
  for (auto &set : w->resources)
    for (u32 &r : set) r = 0xFFFFFFFF;
  // A failed load returns a negative slot, which becomes the same mark.
  auto res = [](s32 slot) { return slot < 0 ? 0xFFFFFFFF : (u32)slot; };
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DRAWING_GFX_ARCHIVE, HEAP)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, HEAP);
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_SUB_BG, 0, 0, HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, 1, LAYER_BACK, 0, 0, FALSE, HEAP);
    QJL_G2DIOLoadVSCRSync(arc, 2, LAYER_BACK, 0, 0, 0, FALSE, HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, 1, LAYER_SUB_BACK, 0, 0, FALSE, HEAP);
    QJL_G2DIOLoadVSCRSync(arc, 3, LAYER_SUB_BACK, 0, 0, 0, FALSE, HEAP);
    // Two sprite sets: the board's buttons and cursors, and the name tags.
    for (u32 s = 0; s < 2; s++) {
      // The first pass fills set 0 from files 4 to 7, the second fills set 2 from files 8 to 11.
      // Within a set, index 0 holds characters, 1 the palette and 2 the cell animations. Set 1 is
      // left for the touch bar, whose palette offset 4 follows the 0 and 2 used here.
      const u32 set = s == 0 ? 0 : 2, base = 4 + 4 * s;
      w->resources[set][1] = res(ClActSys_LoadPlttRange(arc, base, CLACT_VRAM_MAIN, 0, 2 * s, 2, HEAP));
      w->resources[set][0] = res(ClActSys_LoadChars(arc, base + 1, FALSE, CLACT_VRAM_MAIN, HEAP));
      w->resources[set][2] = res(ClActSys_LoadCellAnims(arc, base + 2, base + 3, HEAP));
    }
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), HEAP)) {
    w->resources[1][1] = res(ClActSys_LoadPlttRange(arc, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, 0,
                                                    4, 2, HEAP));
    w->resources[1][0] = res(ClActSys_LoadChars(arc, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, HEAP));
    w->resources[1][2] = res(ClActSys_LoadCellAnims(arc, AppMenuCommon_GetTouchBarCellFile(0),
                                                    AppMenuCommon_GetTouchBarAnimFile(0), HEAP));
    QJL_ArcToolFree(arc);
  }
}

ClActor *Actor(DrawingWork *w, u32 set, s16 x, s16 y, u32 seq, u8 bgPriority) {
  const u32 *r = w->resources[set];
  // All three resources must be present, so a partly loaded set gives no actor at all.
  if (!w->actorUnit || r[0] == 0xFFFFFFFF || r[1] == 0xFFFFFFFF || r[2] == 0xFFFFFFFF) return nullptr;
  ClActorSetup s{};
  s.x = x;
  s.y = y;
  s.bgPriority = bgPriority;
  ClActor *a = ClActor_Create(w->actorUnit, (u16)r[0], (u16)r[1], (u16)r[2], &s, CLACT_VRAM_MAIN, HEAP);
  if (a) {
    ClActor_SetAutoAnim(a, TRUE);
    ClActor_SetSequence(a, (u16)seq);
  }
  return a;
}

void CreateActors(DrawingWork *w) {
  ClActSysSetup setup{};
  setup.oamMainCount = setup.oamSubCount = 128;
  setup.transferCount = 32;
  // Three slots of each kind match the three resource sets of LoadGraphics; a fourth set would
  // need more.
  setup.charSlots = 3;
  setup.plttSlots = 3;
  setup.cellAnimSlots = 3;
  ClActSys_Create(&setup, (const QJL_BGSysVRAMBanks *)sDrawingVRAMConfig, HEAP);
  w->actorUnit = ClActUnit_Create(SPRITES, 0, HEAP);
  ClActUnit_UseSystemRenderer(w->actorUnit);
  LoadGraphics(w);
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    // Cursors start hidden at x 24, 64, 104 and so on, each with its own look from 40 up. They
    // appear when a pen is down.
    w->cursors[i] = Actor(w, 0, (s16)(24 + 40 * i), 64, 40 + i, 0);
    if (w->cursors[i]) ClActor_SetVisible(w->cursors[i], FALSE);
    w->nameTags[i] = Actor(w, 2, 24, (s16)(32 + 32 * i), i, 0);
    if (w->nameTags[i]) ClActor_SetVisible(w->nameTags[i], FALSE);
  }
  for (u32 i = 0; i < DRAWING_BUTTONS; i++) {
    // Three values per button: x, y and the resting look that ButtonSeq returns.
    const u16 *row = &drawing_sButtonData[i * 3];
    w->buttons[i] = Actor(w, 0, (s16)row[0], (s16)row[1], row[2], i >= BUTTON_END ? 2 : 1);
  }
  // InitWork has already chosen colour 0, so its button starts in the chosen look. CreateActors
  // must therefore run after InitWork, and ShowSizes needs brushSize in the same way.
  SetSeq(w->buttons[0], ButtonSeq(0) + 1);
  ShowSizes(w);
  w->endButton = Actor(w, 1, 212, 160, 0, 1);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
}

void CreateWindows(DrawingWork *w) {
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, HEAP);
  w->wordSet = QJL_WordSetSystemCreateDefault(HEAP);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, DRAWING_MSG_FILE, HEAP);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 0, TEXT_PALETTE * PALETTE_BYTES,
                    PALETTE_BYTES, HEAP);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, TEXT_PALETTE * PALETTE_BYTES,
                    PALETTE_BYTES, HEAP);
  LoadSysMsgBox(LAYER_MESSAGE, FRAME_CHAR, FRAME_PALETTE, 0, HEAP);
  for (QJL_StrBuf *&n : w->names) n = QJL_StrBufCreate(NAME_CHARS + 1, HEAP);
  w->endText = QJL_StrBufCreate(END_CHARS, HEAP);
  w->expanded = QJL_StrBufCreate(EXPANDED_CHARS, HEAP);
  if (w->messages && w->endText) QJL_MsgDataLoadStrbuf(w->messages, MSG_END_LABEL, w->endText);
  w->printQueue[0] = PrintQueue_CreateDefault(HEAP);
  w->printQueue[1] = PrintQueue_CreateDefault(HEAP);
  // Message streams run as tasks of this manager, so text only moves on while Drawing_Main updates
  // it each frame.
  w->tasks = QJL_TCBExMgrCreate(HEAP, HEAP, 8, 16);
  // The menu prints through the second queue, so it is created after the queues and must be freed
  // before the screen is gone.
  w->menuRes = AppTaskMenuRes_Create(LAYER_MESSAGE, 11, w->font, w->printQueue[1], HEAP);
  w->msgWin = BmpWin_CreateDynamic(LAYER_MESSAGE, 2, 1, 27, 4, TEXT_PALETTE, 0);
  if (w->msgWin) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 15);
    BmpWin_FlushChar(w->msgWin);
  }
  w->drawWin = BmpWin_CreateDynamic(LAYER_DRAW, 1, 2, 30, 15, TEXT_PALETTE, 0);
  if (w->drawWin) {
    // The canvas is the drawing window's own bitmap, not a copy. It is what
    // DrawingComm_SendPicture reads and what received chunks are written to, and it is valid only
    // as long as the window.
    w->canvas = BmpWin_GetBitmap(w->drawWin);
    QJL_BitmapFill(w->canvas, 2);
    BmpWin_FlushChar(w->drawWin);
    BmpWin_FlushMap(w->drawWin);
  }
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    w->nameWins[i] = BmpWin_CreateDynamic(LAYER_NAMES, 5, (u8)(3 + 4 * i), 10, 2, TEXT_PALETTE, 0);
    if (!w->nameWins[i]) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(w->nameWins[i]), 0);
    BmpWin_FlushChar(w->nameWins[i]);
    BmpWin_FlushMap(w->nameWins[i]);
  }
  QJL_BGSysLoadScr(LAYER_MESSAGE);
  QJL_BGSysLoadScr(LAYER_DRAW);
  QJL_BGSysLoadScr(LAYER_NAMES);
}

void AddMetTrainers(DrawingWork *w) {
  GameData *gd = Data(w);
  UnionApp *app = App(w);
  if (!gd || !app) return;
  MiscBlock *met = (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd));
  const u32 own = Own();
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    // The own machine is skipped, so a player is not entered among the trainers they have met.
    const UnionAppProfile *p = i == own ? nullptr : UnionApp_GetMember(app, i);
    if (p && met) Misc_AddMetTrainer(met, getTrainerID(&p->info));
  }
}

void InitWork(DrawingWork *w, DrawingParam *param) {
  w->param = param;
  w->nextSequence = SEQ_MAIN;
  // A board starts as a pair. On the parent a third machine makes the joined count larger than
  // this, which is how Drawing_ParentCheck recognises a newcomer.
  w->recordedCount = 2;
  w->recordedMask = Joined(w);
  w->brushSize = 1;
  w->colour = 0;
  w->entryState = DRAWING_ENTRY_OPEN;
}

// ---------------------------------------------------------------- sequences

BOOL Menu(DrawingWork *w, u32 *choice) {
  if (!w->menuOpen) return FALSE;
  const u32 r = Drawing_UpdateMenu(w);
  if (r == 2) return FALSE;
  *choice = r;
  return TRUE;
}

// Answering no undoes what pressing the end button did: the look of the button, the question and,
// on the parent, the closed entry that kept the children from starting their own end.
void Continue(DrawingWork *w) {
  w->nextSequence = SEQ_MAIN;
  Drawing_SetEndButton(w, END_NORMAL);
  Drawing_ClearMessage(w);
  if (QJL_NetIsParent()) {
    DrawingComm_LimitEntry(w, 1);
    w->entryState = DRAWING_ENTRY_OPEN;
  }
}

void WipeOut() { QJL_WipeSet(0, WIPE_OUT_KIND, WIPE_OUT_KIND, 0, 16, 1, HEAP); }

u32 SeqNone(DrawingWork *, u32 s) { return s; }

// Runs for one frame. The name goes into word slot 0 before the message is printed, as the text is
// expanded from the word set.
u32 SeqNewcomer(DrawingWork *w, u32 s) {
  Drawing_SetName(w, 0, w->newcomer);
  Drawing_PrintMessage(w, w->newcomer == Own() ? MSG_NEWCOMER_SELF : MSG_NEWCOMER_OTHER, FALSE);
  w->nextSequence = SEQ_NEWCOMER_WAIT;
  Drawing_CloseMenu(w);
  QJL_SndSEPlay(SE_DIM);
  Dim(TRUE);
  return s;
}

// This row does not set nextSequence, so it repeats until the end of the picture transfer is
// reported from outside. No pen is read or sent meanwhile.
u32 SeqNewcomerWait(DrawingWork *w, u32 s) {
  for (ClActor *c : w->cursors)
    if (c) ClActor_SetVisible(c, FALSE);
  return s;
}

u32 SeqNewcomerEnd(DrawingWork *w, u32 s) {
  Dim(FALSE);
  if (QJL_NetIsParent()) DrawingComm_LimitEntry(w, 1);
  w->nextSequence = SEQ_MAIN;
  w->joinPending = 0;
  return s;
}

// One frame of drawing: the own pen is queued, the oldest entry is sent, and what came back from
// the parent is shown. The own stroke therefore appears on the board after its trip through the
// parent, like everybody else's.
u32 SeqMain(DrawingWork *w, u32 s) {
  Drawing_UpdateTouch(w);
  // A parent with no other member sends nothing.
  if (!(QJL_NetIsParent() && Drawing_CountMembers(w) <= 1)) Drawing_SendTouch(w);
  Drawing_UpdateCursors(w);
  Drawing_DrawTouches(w, TRUE);
  return s;
}

u32 SeqEndSelectMsgWait(DrawingWork *w, u32 s) {
  if (!Drawing_IsMessageDone(w)) return s;
  Drawing_CreateMenu(w);
  w->nextSequence = SEQ_END_SELECT;
  return s;
}

u32 SeqEndSelect(DrawingWork *w, u32 s) {
  // No pen is read while the menu is open, so the points of the last record are dropped.
  w->ownTouch.flags &= (u8)~DRAWING_POINTS_MASK;
  const BOOL parent = QJL_NetIsParent();
  // The answer is held back here because the parent would refuse a request while its membership is
  // changing. A touch on the menu area gets the buzzer instead.
  if (!parent && ParentEntryState(w) == DRAWING_ENTRY_CLOSED) {
    // Somebody is being admitted: the menu only refreshes.
    if (w->menu) AppTaskMenu_UpdateText(w->menu);
    u32 x, y;
    if (QJL_HIDGetTouchPressedPoint(&x, &y) && QJL_HIDGetTouchRectAt(sMenuAreaRects, x, y) >= 0) QJL_SndSEPlay(SE_BUZZ);
    return s;
  }
  // The parent waits until the leaver is gone; Drawing_Main then drops its bit from the mask and
  // the menu reacts again.
  if (parent && w->leavingMask) return s;
  u32 choice;
  if (!Menu(w, &choice)) return s;
  // Choice 0 ends. The parent is asked a second time, because its answer ends the board for all,
  // while a child goes on to ask the parent.
  if (choice == 0) {
    if (parent) {
      w->nextSequence = SEQ_PARENT_END_SELECT_MSG_WAIT;
      Drawing_PrintMessage(w, MSG_PARENT_END_QUESTION, TRUE);
    } else {
      w->nextSequence = SEQ_END_REQUEST;
      Drawing_ClearMessage(w);
    }
  } else {
    Continue(w);
  }
  return s;
}

u32 SeqEndAnswerWait(DrawingWork *w, u32 s) {
  // Holds the counter at 0 while the answer is on its way, so that SeqEndOk counts its full time
  // from there.
  w->frameCounter = 0;
  return s;
}

u32 SeqEndRequest(DrawingWork *w, u32 s) {
  const u8 signal[4] = {(u8)Own(), 0, DRAWING_SIGNAL_END, 0};
  std::memcpy(w->signal, signal, sizeof signal);
  // With the request list full the row stays and tries again next frame. The parent fills in the
  // count and the answer, so they are sent as 0.
  if (Drawing_RequestSend(w, DRAWING_CMD_SIGNAL, 0)) w->nextSequence = SEQ_END_ANSWER_WAIT;
  return s;
}

u32 SeqEndOk(DrawingWork *w, u32 s) {
  // The counter starts at 0, so the move comes on the 31st call.
  if (++w->frameCounter > (s16)GRANT_FRAMES) w->nextSequence = SEQ_END_LEAVE;
  return s;
}

// Announces the leave after it was granted. The parent passes the signal on, and the other
// machines show the message about the member who left.
u32 SeqEndLeave(DrawingWork *w, u32 s) {
  const u8 signal[4] = {(u8)Own(), 0, DRAWING_SIGNAL_LEAVING, 0};
  std::memcpy(w->signal, signal, sizeof signal);
  if (Drawing_RequestSend(w, DRAWING_CMD_SIGNAL, 0)) w->nextSequence = SEQ_END_MSG;
  return s;
}

u32 SeqEndRefused(DrawingWork *w, u32 s) {
  // Without this the machine would go on ignoring notices of other members leaving, as
  // DrawingComm_RecvSignal skips them while endFlag is set.
  w->endFlag = 0;
  w->nextSequence = SEQ_MAIN;
  Drawing_SetEndButton(w, END_NORMAL);
  return s;
}

u32 SeqEndMsg(DrawingWork *w, u32 s) {
  Drawing_PrintMessage(w, MSG_LEAVING, TRUE);
  w->nextSequence = SEQ_END_MSG_WAIT;
  return s;
}

u32 SeqEndMsgWait(DrawingWork *w, u32 s) {
  if (!Drawing_IsMessageDone(w)) return s;
  w->frameCounter = 0;
  w->nextSequence = SEQ_END_WAIT;
  return s;
}

u32 SeqEndWait(DrawingWork *w, u32 s) {
  // SeqEndMsgWait and SeqNoMembersMsgWait set the counter to 0 before they lead here, so the wipe
  // starts on the 61st call.
  if (++w->frameCounter <= (s16)LEAVE_FRAMES) return s;
  WipeOut();
  return 3;
}

u32 SeqParentEndSelectMsgWait(DrawingWork *w, u32 s) {
  if (!Drawing_IsMessageDone(w)) return s;
  Drawing_CreateMenu(w);
  w->nextSequence = SEQ_PARENT_END_SELECT;
  return s;
}

u32 SeqParentEndSelect(DrawingWork *w, u32 s) {
  UnionApp *app = App(w);
  // The menu stands still while somebody is joining or leaving, so the parent cannot end the board
  // in the middle of a change of members.
  if (!app || w->recordedCount != UnionApp_CountJoined(app) || w->leavingMask) return s;
  u32 choice;
  if (!Menu(w, &choice)) return s;
  if (choice == 0) {
    w->nextSequence = SEQ_PARENT_END_SEND;
    // Entry is closed before the end is sent, so nobody new joins a board that is about to close.
    UnionApp_CloseEntry(app);
  } else {
    Continue(w);
  }
  return s;
}

u32 SeqParentEndSend(DrawingWork *w, u32 s) {
  if (!Drawing_RequestSend(w, DRAWING_CMD_PARENT_END, 0)) return s;
  w->nextSequence = SEQ_PARENT_END_MSG;
  Drawing_SetName(w, 0, 0);
  // State 2 lets only rows marked in drawing_sSeqTable run, and Drawing_ParentCheck is no longer
  // called. Members dropping out from now on cannot restart the ending.
  return 2;
}

u32 SeqParentEndMsg(DrawingWork *w, u32 s) {
  // Machine 0 is the parent, so the message names the parent on each machine.
  Drawing_SetName(w, 0, 0);
  Drawing_PrintMessage(w, MSG_PARENT_ENDED, TRUE);
  w->nextSequence = SEQ_PARENT_END_MSG_WAIT;
  return s;
}

u32 SeqParentEndMsgWait(DrawingWork *w, u32 s) {
  if (!Drawing_IsMessageDone(w)) return s;
  w->nextSequence = SEQ_PARENT_END_SYNC_WAIT;
  // Sent once, to the members as recorded. The next row waits for the matching answers.
  NetHandle_SendTimingPairToMachines(NetHandle_GetOwn(), TIMING_END, DRAWING_COMMAND_BASE, (u8)w->recordedMask);
  return s;
}

u32 SeqParentEndSyncWait(DrawingWork *w, u32 s) {
  const BOOL met = NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_END, DRAWING_COMMAND_BASE) != 0;
  const u32 joined = App(w) ? UnionApp_CountJoined(App(w)) : 0;
  // The wait ends when all have answered. It also ends when nobody else is left or when the
  // negotiated machines differ from the recorded ones, since a dropped machine can no longer
  // answer. Without those two ways out the board would hang.
  if (!met && joined > 1 && NegotiatedMask() == w->recordedMask) return s;
  WipeOut();
  return 3;
}

u32 Seq21(DrawingWork *, u32 s) { return s; }

u32 SeqNoMembersMsg(DrawingWork *w, u32 s) {
  Drawing_PrintMessage(w, MSG_NO_MEMBERS, TRUE);
  w->nextSequence = SEQ_NO_MEMBERS_MSG_WAIT;
  return s;
}

u32 SeqNoMembersMsgWait(DrawingWork *w, u32 s) {
  if (Drawing_IsMessageDone(w)) {
    w->frameCounter = 0;
    w->nextSequence = SEQ_END_WAIT;
  }
  return s;
}

u32 SeqMemberLeft(DrawingWork *w, u32 s) {
  Drawing_PrintMessage(w, MSG_MEMBER_LEFT, TRUE);
  Drawing_CloseMenu(w);
  w->nextSequence = SEQ_MEMBER_LEFT_MSG_WAIT;
  QJL_SndSEPlay(SE_DIM);
  if (QJL_NetIsParent()) DrawingComm_LimitEntry(w, 0);
  // Keeps the count with the leaver still in it, which CheckLeft compares with the count of later
  // frames.
  w->waitingCount = App(w) ? UnionApp_CountJoined(App(w)) : 0;
  return s;
}

// The wait for a leaver ends once the count has changed or no leaver is left.
void CheckLeft(DrawingWork *w) {
  const u32 joined = App(w) ? UnionApp_CountJoined(App(w)) : 0;
  // With 3 joined when the message began, the count falling to 2 sets waitingCount to 0. It then
  // stays 0, because later calls can only write 0 again.
  if (joined != w->waitingCount || !(w->leavingMask & Joined(w))) w->waitingCount = 0;
}

u32 SeqMemberLeftMsgWait(DrawingWork *w, u32 s) {
  CheckLeft(w);
  if (Drawing_IsMessageDone(w)) {
    w->frameCounter = 0;
    w->nextSequence = SEQ_MEMBER_LEFT_WAIT;
  }
  return s;
}

u32 SeqMemberLeftWait(DrawingWork *w, u32 s) {
  CheckLeft(w);
  // Both are needed: the message has stood for more than 60 frames and the leaver is really gone.
  // Then the remaining members become the recorded ones, so that a later joiner is seen as new.
  if (++w->frameCounter <= (s16)MEMBER_LEFT_FRAMES || w->waitingCount) return s;
  Drawing_ClearMessage(w);
  w->nextSequence = SEQ_MAIN;
  if (QJL_NetIsParent()) {
    w->entryState = DRAWING_ENTRY_OPEN;
    DrawingComm_LimitEntry(w, 1);
  }
  if (App(w)) {
    w->recordedCount = UnionApp_CountJoined(App(w));
    w->recordedMask = Joined(w);
  }
  return s;
}

// The row index is the SEQ number, and Drawing_RunSequence calls the row without checking for
// null, so no entry may be left empty.
QZ_MACHDATA Sequence kSequences[DRAWING_SEQUENCES] = {
    SeqNone,
    SeqNewcomer,
    SeqNewcomerWait,
    SeqNewcomerEnd,
    SeqMain,
    SeqEndSelectMsgWait,
    SeqEndSelect,
    SeqEndAnswerWait,
    SeqEndRequest,
    SeqEndOk,
    SeqEndLeave,
    SeqEndRefused,
    SeqEndMsg,
    SeqEndMsgWait,
    SeqEndWait,
    SeqParentEndSelectMsgWait,
    SeqParentEndSelect,
    SeqParentEndSend,
    SeqParentEndMsg,
    SeqParentEndMsgWait,
    SeqParentEndSyncWait,
    Seq21,
    SeqNoMembersMsg,
    SeqNoMembersMsgWait,
    SeqMemberLeft,
    SeqMemberLeftMsgWait,
    SeqMemberLeftWait,
};

// Tells whether a row may run in state 2; a number past the table counts as not ending.
BOOL Ending(u32 seq) { return seq < DRAWING_SEQUENCES && drawing_sSeqTable[seq] != 0; }

void FreeScreen(DrawingWork *w) {
  // Goes first, because the handler works on the sprite system that is taken down below.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  // The actors go before the resources they were made from, and those before the unit and the
  // sprite system.
  for (ClActor *&a : w->cursors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActor *&a : w->nameTags)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActor *&a : w->buttons)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->endButton) ClActor_Delete(w->endButton), w->endButton = nullptr;
  for (auto &set : w->resources) {
    if (set[2] != 0xFFFFFFFF) ClActSys_FreeCellAnims(set[2]);
    if (set[0] != 0xFFFFFFFF) ClActSys_FreeChars(set[0]);
    if (set[1] != 0xFFFFFFFF) ClActSys_FreePltt(set[1]);
  }
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit), w->actorUnit = nullptr;
  ClActSys_Delete();
  // The open menu was built from menuRes, so it is closed before menuRes is freed.
  Drawing_CloseMenu(w);
  // The stream's task and the menu's print slot go before the windows.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
  Drawing_FreeWindows(w);
  Drawing_FreeBG();
  if (w->messages) QJL_MsgDataFree(w->messages), w->messages = nullptr;
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet), w->wordSet = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

} // namespace

// Init and Exit work in steps kept in seq: they return 0 to be called again and 1 when done. Main
// returns 1 to end the board.
QZ_MACHDATA PROC_FUNCTIONS DRAWING_PROC_FUNCTIONS = {Drawing_Init, Drawing_Main, Drawing_Exit};

// ---------------------------------------------------------------- the process

int Drawing_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  switch (*seq) {
  case 0:
    QJL_BGSysDisableAllA();
    QJL_BGSysDisableAllB();
    GX_SetVisiblePlane(0);
    GXS_SetVisiblePlane(0);
    // The heap must exist before the work, which is allocated from it. Building the screen waits
    // for the second call, when the work is passed in.
    QJL_HeapCreateChild(1, HEAP, DRAWING_HEAP_SIZE);
    if (DrawingWork *w = (DrawingWork *)QJL_ProcInitSubsystem(proc, sizeof(DrawingWork), HEAP))
      std::memset(w, 0, sizeof *w);
    (*seq)++;
    return 0;
  default: {
    DrawingWork *w = (DrawingWork *)work;
    InitBGs(w);
    QJL_WipeSet(0, WIPE_IN_KIND, WIPE_IN_KIND, 0, 16, 1, HEAP);
    InitWork(w, (DrawingParam *)param);
    CreateWindows(w);
    CreateActors(w);
    w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, 1);
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    // Comes after the windows and actors, because from here on a received command may touch the
    // work and the canvas.
    DrawingComm_AddCommands(w);
    AddMetTrainers(w);
    QJL_NetSetIconScreen(1, HEAP);
    return 1;
  }
  }
}

u32 Drawing_ParentCheck(DrawingWork *w, u32 state) {
  UnionApp *app = App(w);
  if (!app) return state;
  // The parent compares the joined machines with the recorded ones each frame and spots three
  // cases: it is alone, the count fell, or somebody new has joined.
  const u32 n = UnionApp_CountJoined(app), mask = Joined(w);
  // Later sequences are already ending the board and must not be interrupted by this message.
  if (n == 1 && w->sequence <= SEQ_PARENT_END_SELECT) {
    // One member is counted but the mask is not just the own bit, so the link has not settled yet.
    // Drawing_Exit then waits for it.
    if (mask != Bit(Own())) w->waitAtExit = 1;
    w->nextSequence = SEQ_NO_MEMBERS_MSG;
    if (w->menuOpen) {
      Drawing_CloseMenu(w);
      SetSeq(w->buttons[BUTTON_END], END_LOOK_ALONE);
    }
    state = 2;
  }
  if (n >= 2 && n <= 4 && n < w->lastCount)
    DrawingComm_LimitEntry(w, w->entryState != DRAWING_ENTRY_CLOSED && !w->joinPending ? 1 : 0);
  if (n < w->lastCount) {
    w->recordedCount = n;
    w->recordedMask = mask;
    // The newcomer left before being admitted: none of the pending bits is joined any more. The
    // entry is opened again, as no picture end will come to do it.
    if (w->joinPending && !(w->joinPendingMask & mask)) {
      DrawingComm_LimitEntry(w, 1);
      w->entryState = DRAWING_ENTRY_OPEN;
      w->joinPending = 0;
      w->joinPendingMask = 0;
    }
  }
  w->lastCount = n;
  // The recorded values are not raised here but when the picture end arrives, so the entry stays
  // closed for the whole transfer.
  if (w->recordedCount < n) {
    w->entryState = DRAWING_ENTRY_CLOSED;
    w->joinPending = 1;
    // XOR leaves the machines that differ: 0b0111 joined against 0b0011 recorded gives 0b0100, the
    // newcomer.
    w->joinPendingMask = mask ^ w->recordedMask;
  }
  return state;
}

u32 Drawing_RunSequence(DrawingWork *w, u32 state) {
  if (w->sequence >= DRAWING_SEQUENCES) {
    std::fprintf(stderr, "qzport: drawing board sequence %u has no row; the board returns to drawing\n",
                 (unsigned)w->sequence);
    w->sequence = w->nextSequence = SEQ_MAIN;
  }
  const u32 seq = w->sequence;
  state = kSequences[seq](w, state);
  // Strokes from others keep arriving while a message or menu is up and are drawn here. SeqMain
  // has already drawn them itself, and while the newcomer's picture comes in none are drawn.
  if (seq != SEQ_NEWCOMER_WAIT && seq != SEQ_MAIN && seq != SEQ_21) Drawing_DrawTouches(w, FALSE);
  return state;
}

// Runs one frame. State 0 waits for the opening wipe, 1 draws, 2 ends the board, 3 waits for the
// closing wipe and 4 waits until the app has started again. Requests made by a row are sent in the
// same frame, after it has run.
int Drawing_Main(QJL_Proc *, int *seq, void *, void *work) {
  DrawingWork *w = (DrawingWork *)work;
  const BOOL parent = QJL_NetIsParent();
  // Machines that are gone lose their leaving bit, which releases the rows that wait for
  // leavingMask to be empty.
  if (parent) w->leavingMask &= Joined(w);
  u32 state = (u32)*seq;
  w->state = state;
  // The one regular place where the sequence changes, so a row runs to its end before the next
  // begins. In state 2 a change to a row that is not an ending one is held back.
  if (w->sequence != w->nextSequence && (state != 2 || Ending(w->nextSequence))) w->sequence = w->nextSequence;
  switch (state) {
  case 0:
    if (QJL_WipeIsFinished()) {
      if (App(w)) UnionApp_SetCallbacks(App(w), Drawing_OnJoin, Drawing_OnLeave, w);
      if (parent) DrawingComm_LimitEntry(w, 1);
      state = 1;
    }
    break;
  case 1:
    state = Drawing_RunSequence(w, state);
    Drawing_PrintNames(w);
    // A row that has just returned another state has started the ending, and the check must not
    // replace it.
    if (parent && state == 1) state = Drawing_ParentCheck(w, state);
    Drawing_UpdatePalette(w);
    break;
  case 2:
    if (Ending(w->sequence)) state = Drawing_RunSequence(w, state);
    break;
  case 3:
    if (QJL_WipeIsFinished()) {
      // The handlers are taken out before the work they write to is freed in Drawing_Exit.
      DrawingComm_RemoveCommands();
      if (App(w)) UnionApp_RequestStart(App(w));
      state = 4;
    }
    break;
  case 4:
    if (!App(w) || UnionApp_IsStarted(App(w))) return 1;
    break;
  default: break;
  }
  *seq = (int)state;
  // Stored again so that handlers running between frames see the new state; the parent starts a
  // picture transfer only in state 1.
  w->state = state;
  Drawing_SendRequest(w);
  ClActSys_Draw();
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  for (PrintQueue *q : w->printQueue)
    if (q) PrintQueue_Main(q);
  if (w->menuOpen && w->menu) AppTaskMenu_UpdateText(w->menu);
  if (QJL_WipeIsFinished() && QJL_NetErrCheck()) return 1;
  return 0;
}

int Drawing_Exit(QJL_Proc *proc, int *seq, void *, void *work) {
  DrawingWork *w = (DrawingWork *)work;
  // The screen is freed once; later calls only repeat the wait below.
  if (*seq == 0) {
    FreeScreen(w);
    (*seq)++;
  }
  // The parent left alone waits until the link holds only itself.
  if (w->waitAtExit && Joined(w) != Bit(Own()) && !QJL_NetErrCheck()) return 0;
  Drawing_FreeWork(w);
  QJL_ProcReleaseSubsystem(proc);
  // Last, since the work and the rest of the board came from this heap.
  QJL_HeapDelete(HEAP);
  return 1;
}

// ---------------------------------------------------------------- the pen and the buttons

void Drawing_UpdateTouch(DrawingWork *w) {
  const BOOL parent = QJL_NetIsParent();
  BOOL endPressed = FALSE;
  // The rectangle number gives the button: colours from 0, 8 for end and sizes from 9, so
  // rectangle 10 is brush size 1.
  const int rect = QJL_HIDGetTouchPressedRect(drawing_sDrawingButtonRects);
  if (rect >= 0 && rect < (int)DRAWING_COLOURS) {
    if ((u32)rect != w->colour) {
      w->colour = (u8)rect;
      ShowColours(w);
      QJL_SndSEPlay(SE_SELECT);
    }
  } else if (rect == (int)RECT_END && w->sequence == SEQ_MAIN) {
    // The parent compares the masks itself, while a child relies on the entry state sent by the
    // parent. In both cases the end button only buzzes while somebody is being admitted.
    const BOOL admitting = parent ? Joined(w) != w->recordedMask : ParentEntryState(w) == DRAWING_ENTRY_CLOSED;
    if (admitting) {
      QJL_SndSEPlay(SE_BUZZ);
    } else {
      // Travels to the children with the next touch frame and holds back their end menus while the
      // parent decides.
      if (parent) w->entryState = DRAWING_ENTRY_CLOSED;
      Drawing_PrintMessage(w, MSG_END_QUESTION, TRUE);
      w->nextSequence = SEQ_END_SELECT_MSG_WAIT;
      Drawing_SetEndButton(w, END_PRESSED);
      QJL_SndSEPlay(SE_END);
      endPressed = TRUE;
    }
  } else if (rect >= (int)RECT_SIZE && rect < (int)RECT_SIZE + (int)DRAWING_BRUSH_SIZES) {
    const u8 b = (u8)(rect - RECT_SIZE);
    if (b != w->brushSize) {
      w->brushSize = b;
      QJL_SndSEPlay(SE_SELECT);
    }
    ShowSizes(w);
  }
  ClActor *own = Own() < DRAWING_MACHINES ? w->cursors[Own()] : nullptr;
  // Hidden first and shown again only if the pen is on the drawing area, so the cursor vanishes
  // when the pen lifts or slides off.
  if (own) ClActor_SetVisible(own, FALSE);
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  if (held && own && QJL_HIDGetTouchRectAt(sDrawAreaRects, x, y) >= 0) {
    ClActor_SetPos(own, (s16)x, (s16)y);
    ClActor_SetVisible(own, TRUE);
  }
  DrawingTouch record;
  if (held) {
    u16 samples[4] = {w->samples[0][0], w->samples[0][1], (u16)x, (u16)y};
    Drawing_MakeTouchInfo(&record, samples, 2, w->colour, w->brushSize);
    w->sampleCount = 1;
    w->samples[0][0] = (u16)x;
    w->samples[0][1] = (u16)y;
  } else {
    Drawing_MakeTouchInfo(&record, nullptr, 0, w->colour, w->brushSize);
    w->sampleCount = 0;
    w->samples[0][0] = w->samples[0][1] = 0;
  }
  // The touch that pressed the end button must not leave a mark, so its record goes out without
  // points.
  if (endPressed) record.flags &= (u8)~DRAWING_POINTS_MASK;
  // Slot 0 holds the own pen on parent and child alike. The push must come before the advance,
  // which looks at this record to decide whether to move on.
  Drawing_QueuePush(&record, &w->queue, 0);
  if (parent) Drawing_QueueAdvanceParent(&w->queue);
  else Drawing_QueueAdvanceChild(&w->queue);
}

void Drawing_UpdateCursors(DrawingWork *w) {
  UnionApp *app = App(w);
  const u32 own = Own();
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    // The own cursor follows the panel directly in Drawing_UpdateTouch and would lag if it were
    // set from the received frame.
    if (i == own || !w->cursors[i]) continue;
    const DrawingTouch &t = w->received[i];
    const BOOL member = app && UnionApp_GetMember(app, i) != nullptr;
    const BOOL shown = member && Drawing_TouchPoints(&t) != 0;
    if (shown) ClActor_SetPos(w->cursors[i], t.endX, (s16)(t.endY - 8));
    ClActor_SetVisible(w->cursors[i], shown);
  }
}

// ---------------------------------------------------------------- texts

void Drawing_SetName(DrawingWork *w, u32 slot, u32 machine) {
  // For a machine that is out of range or not a member, the word slot keeps its former name.
  const UnionAppProfile *p = App(w) && machine < DRAWING_MACHINES ? UnionApp_GetMember(App(w), machine) : nullptr;
  if (!p || !w->wordSet) return;
  QJL_StrBuf *text = QJL_StrBufCreate(PLAYER_NAME_CHARS + 1, HEAP);
  QJL_StrBufLoadFixedString(text, p->info.name, PLAYER_NAME_CHARS);
  QJL_WordSetSetStrbuf(w->wordSet, slot, text, p->info.sex & 1, TRUE);
  QJL_StrBufFree(text);
}

void Drawing_PrintNames(DrawingWork *w) {
  UnionApp *app = App(w);
  BOOL changed = FALSE;
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    w->prevMembers[i] = w->members[i];
    w->members[i] = app ? UnionApp_GetMember(app, i) : nullptr;
    // Compares with the last frame's pointers, so the name windows are redrawn only when somebody
    // came or went. The pointers start as null, which makes the first frame with members draw
    // them.
    changed |= w->members[i] != w->prevMembers[i];
  }
  if (!changed) return;
  const u32 own = Own();
  for (u32 i = 0; i < DRAWING_MACHINES; i++) {
    BmpWin *b = w->nameWins[i];
    if (w->nameTags[i]) ClActor_SetVisible(w->nameTags[i], w->members[i] != nullptr);
    if (!b) continue;
    // The window is cleared even without a member, which removes the name of somebody who left.
    QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
    if (w->members[i] && w->names[i] && w->font) {
      QJL_StrBufLoadFixedString(w->names[i], w->members[i]->info.name, PLAYER_NAME_CHARS);
      PrintQueue_PrintColor(w->printQueue[0], BmpWin_GetBitmap(b), 0, 0, w->names[i], w->font,
                            i == own ? OWN_NAME_COLOUR : NAME_COLOUR);
    }
    BmpWin_FlushChar(b);
  }
}

// With wait set, the text runs as a stream at the player's text speed and Drawing_IsMessageDone
// reports its end. Without it, the text goes to the print queue, no stream exists and the message
// counts as done at once.
void Drawing_PrintMessage(DrawingWork *w, u32 id, BOOL wait) {
  if (!w->msgWin || !w->messages || !w->expanded) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->messages, id);
  if (!raw) return;
  if (w->wordSet) QJL_WordSetFormatStrbuf(w->wordSet, w->expanded, raw);
  else QJL_StrBufCopy(w->expanded, raw);
  QJL_StrBufFree(raw);
  QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 15);
  BmpWin_DrawFrame(w->msgWin, FALSE, FRAME_CHAR, FRAME_PALETTE);
  // One stream at a time: a message still running is stopped before the next one takes over the
  // window.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (wait) {
    w->stream = PrintStream_Create(w->msgWin, 0, 0, w->expanded, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0,
                                   HEAP, 15);
  } else {
    PrintQueue_PrintColor(w->printQueue[1], BmpWin_GetBitmap(w->msgWin), 0, 0, w->expanded, w->font, NAME_COLOUR);
  }
  BmpWin_FlushChar(w->msgWin);
  BmpWin_FlushMap(w->msgWin);
  QJL_BGSysLoadScr(LAYER_MESSAGE);
}

// Also drives the message: it must be called each frame, as this is where the A button continues a
// paused text and where the finished stream is deleted.
BOOL Drawing_IsMessageDone(DrawingWork *w) {
  if (!w->stream) return TRUE;
  switch (PrintStream_GetState(w->stream)) {
  case STREAM_WAITING:
    if (GCTX_HIDGetPressedKeys() & KEY_A) PrintStream_Continue(w->stream);
    return FALSE;
  case STREAM_DONE:
    PrintStream_Delete(w->stream);
    w->stream = nullptr;
    return TRUE;
  default: return FALSE;
  }
}

void Drawing_ClearMessage(DrawingWork *w) {
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (!w->msgWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 0);
  BmpWin_ClearFrame(w->msgWin, FALSE);
  BmpWin_FlushChar(w->msgWin);
  QJL_BGSysLoadScr(LAYER_MESSAGE);
}

// ---------------------------------------------------------------- the end menu

void Drawing_CreateMenu(DrawingWork *w) {
  // An earlier menu is closed first, so its pointer is not lost.
  Drawing_CloseMenu(w);
  if (!w->menuRes || !w->messages) return;
  AppTaskMenuItem items[2]{};
  for (u32 i = 0; i < 2; i++) {
    items[i].label = QJL_MsgDataLoadStrbufNew(w->messages, sDrawingMenuItems[2 * i]);
    // A missing text is replaced by an empty one, so both items have a label to show and to free
    // below.
    if (!items[i].label) items[i].label = QJL_StrBufCreate(1, HEAP);
    items[i].colour = MENU_COLOUR;
    items[i].type = APPTASKMENU_PLAIN;
  }
  AppTaskMenuInit init{};
  init.heapId = HEAP;
  init.itemCount = 2;
  init.items = items;
  init.x = 21;
  init.y = 7;
  init.width = 10;
  init.height = 3;
  w->menu = AppTaskMenu_Create(&init, w->menuRes);
  for (AppTaskMenuItem &i : items) QJL_StrBufFree(i.label);
  w->menuOpen = w->menu != nullptr;
}

u32 Drawing_UpdateMenu(DrawingWork *w) {
  // No menu counts as no, so the board returns to drawing rather than ending.
  if (!w->menu) return 1;
  AppTaskMenu_Update(w->menu);
  // The choice is reported after the flash of the chosen item has finished; until then the answer
  // is 2, undecided.
  if (!AppTaskMenu_IsDecided(w->menu) || !AppTaskMenu_IsFlashFinished(w->menu)) return 2;
  // Read before the menu is closed, since closing frees it.
  const u32 pos = AppTaskMenu_GetCursorPos(w->menu);
  Drawing_CloseMenu(w);
  const u32 value = pos < 2 ? sDrawingMenuItems[2 * pos + 1] : 1;
  return value == 0 ? 0 : 1;
}

// May be called with no menu open; it then just resets the fields.
void Drawing_CloseMenu(DrawingWork *w) {
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
  w->menuOpen = 0;
}

void Drawing_SetEndButton(DrawingWork *w, u32 look) {
  SetSeq(w->buttons[BUTTON_END], ButtonSeq(BUTTON_END) + (look == END_PRESSED ? 1 : 0));
}

} // namespace QZ_NS
