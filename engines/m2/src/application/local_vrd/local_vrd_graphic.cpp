// The video-call device's screens and its printer: both displays, their
// eight layers and the sprites, driven at the V-blank; the fonts, message
// files, word set and print queue, the windows texts go into, and the talk
// window the faces speak in with its key rules.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Sets up both displays from tables and then prints on them. LocalVrdGraphic_Update draws the
// sprites each frame, and a V-blank task sends layers and sprites to the hardware. On the text
// side, a print fills in the word set, goes into the shared queue and marks a slot;
// LocalVrdMessage_Update runs the queue and sends each window's characters once its bitmap is
// finished. A talk uses a print stream instead, and a null stream is how the rest of the code
// knows that it has ended.
struct LocalVrdBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};
// The asset's type list must add up to the same size: 4 + 8 + 8 + 4 + 4 + 4 + 4 + 8 = 44. A
// changed field needs both changed.
static_assert(sizeof(LocalVrdBGSetup) == 44, "a layer's set-up");

// Used twice, for the background system and again when the sprite system is created, so that both
// work with the same bank layout.
QZ_MACHDATA QJL_BGSysVRAMBanks sLocalVrdVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_graphic_sLocalVrdVRAMConfig", sLocalVrdVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sLocalVrdLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_graphic_sLocalVrdLCDConfig", sLocalVrdLCDConfig, "s32*4")
QZ_MACHDATA LocalVrdBGSetup sLocalVrdBGSetups[8] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_graphic_sLocalVrdBGSetups", sLocalVrdBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sLocalVrdClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_graphic_sLocalVrdClActSetup", sLocalVrdClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA u8 sLocalVrdKeyCursor[128] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_graphic_sLocalVrdKeyCursor", sLocalVrdKeyCursor, "u8")

namespace {
// The frame characters and palette numbers are shared by LocalVrdMessage_Create, which loads them,
// and DrawFrame, which refers to them.
enum : u32 {
  SPRITES = 32,
  MSG_ARC = 2,
  MENU_FILE = 393,
  CREATURE_FILE = 178,
  FONT_ARC = 23,
  FONT_MAIN = 0,
  FONT_SMALL = 3,
  FONT_PALETTE_MAIN = 7,
  FONT_PALETTE_SUB = 5,
  TEXT_CHARS = 1024,
  TASKS = 3,
  TASK_WORK = 256,
  UPPER_FRAME_CHAR = 1,
  UPPER_FRAME_PALETTE = 13,
  LOWER_FRAME_CHAR = 320,
  LOWER_FRAME_PALETTE = 9,
  TALK_PALETTE = 12,
  TALK_COLOUR = 15,
  KEYS_OR_TOUCH = PRINTSYS_KEYS | PRINTSYS_TOUCH,
  SE_CONTINUE = 1351,
  PARAM_EGG = 76,
  PARAM_GENDER = 110,
  PARAM_LEVEL = 158,
  NICKNAME_CHARS = 32,
};
// The low five bits are the background colour, as the fills below use them; both values have 0
// there.
enum : u16 { COLOUR_MALE = 0x14C0, COLOUR_FEMALE = 0x0C80 };
} // namespace

// ---------------------------------------------------------------- the screens

void LocalVrdGraphicBG_Init(HeapID heap) {
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sLocalVrdLCDConfig);
  for (const LocalVrdBGSetup &row : sLocalVrdBGSetups) {
    // A row with no valid layer is skipped. LocalVrdGraphicBG_Free makes the same test, so it
    // releases just the layers created here.
    if (row.frame >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(row.frame, &row.header, row.mode);
    // The map is cleared before the layer may be switched on, so that no leftover tiles show.
    QJL_BGSysClearScr(row.frame);
    QJL_BGSysSetBGEnabled(row.frame, row.visible ? TRUE : FALSE);
  }
}

void LocalVrdGraphicBG_Free(void) {
  for (const LocalVrdBGSetup &row : sLocalVrdBGSetups) {
    if (row.frame >= BG_LAYER_COUNT) continue;
    QJL_BGSysSetBGEnabled(row.frame, FALSE);
    QJL_BGSysReleaseBG(row.frame);
  }
  // Layers first, then the window allocator, then the system itself: the reverse of Init.
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

void LocalVrdGraphicBG_VBlank(void) { QJL_BGSysUpdate(); }

void LocalVrdGraphicClAct_Init(LocalVrdGraphic *g, HeapID heap) {
  // The sprite system must exist before a unit is made in it; LocalVrdGraphicClAct_Free takes them
  // down the other way round.
  ClActSys_Create(&sLocalVrdClActSetup, &sLocalVrdVRAMConfig, heap);
  g->actorUnit = ClActUnit_Create(SPRITES, 0, heap);
  ClActUnit_UseSystemRenderer(g->actorUnit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

void LocalVrdGraphicClAct_Free(LocalVrdGraphic *g) {
  if (g->actorUnit) ClActUnit_Delete(g->actorUnit);
  g->actorUnit = nullptr;
  ClActSys_Delete();
}

void LocalVrdGraphicClAct_Update(LocalVrdGraphic *) { ClActSys_Draw(); }
void LocalVrdGraphicClAct_VBlank(void) { ClActSys_VBlank(); }
ClActUnit *LocalVrdGraphicClAct_GetUnit(LocalVrdGraphic *g) { return g->actorUnit; }

// Runs as a V-blank task, when layer and sprite memory can be changed without tearing the picture.
void LocalVrdGraphic_VBlank(QJL_TCB *, void *) {
  LocalVrdGraphicBG_VBlank();
  LocalVrdGraphicClAct_VBlank();
}

LocalVrdGraphic *LocalVrdGraphic_Create(int displayLayout, HeapID heap) {
  auto *g = (LocalVrdGraphic *)QJL_HeapAlloc(heap, sizeof(LocalVrdGraphic), TRUE);
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sLocalVrdVRAMConfig);
  QJL_BGSysSetDisplayLayout((u32)displayLayout);
  GX_DispOn();
  GXS_DispOn();
  // Both displays are on by now, but all their planes go off until the set-up below turns on the
  // ones it has prepared.
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_TextRndInitColorIndexLUT();
  LocalVrdGraphicBG_Init(heap);
  LocalVrdGraphicClAct_Init(g, heap);
  // Added last, because the task uses the layer and sprite systems that the two calls above
  // create.
  g->vblankTask = QJL_VBlankTCBAdd(LocalVrdGraphic_VBlank, g, 0);
  return g;
}

void LocalVrdGraphic_Update(LocalVrdGraphic *g) {
  if (g) LocalVrdGraphicClAct_Update(g);
}

ClActUnit *LocalVrdGraphic_GetClActUnit(LocalVrdGraphic *g) { return g ? LocalVrdGraphicClAct_GetUnit(g) : nullptr; }

void LocalVrdGraphic_Free(LocalVrdGraphic *g) {
  if (!g) return;
  // Removed first, so that no V-blank can reach the sprite and layer systems while they are taken
  // down.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  LocalVrdGraphicClAct_Free(g);
  LocalVrdGraphicBG_Free();
  QJL_TextRndResetColorIndexLUT();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- the printer

static HeapID Heap(const LocalVrdMessage *m) { return (HeapID)m->heapId; }

LocalVrdMessage *LocalVrdMessage_Create(HeapID heap) {
  auto *m = (LocalVrdMessage *)QJL_HeapAlloc(heap, sizeof(LocalVrdMessage), TRUE);
  m->heapId = (u16)heap;
  m->menuMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MENU_FILE, heap);
  m->talkMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, LOCAL_VRD_TALK_ARC_FILE, heap);
  m->creatureMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, CREATURE_FILE, heap);
  m->font = QJL_FontCreate(FONT_ARC, FONT_MAIN, 0, FALSE, heap);
  m->smallFont = QJL_FontCreate(FONT_ARC, FONT_SMALL, 0, FALSE, heap);
  // Loads a frame for layer 0 on the upper side and one for layer 4 on the lower, at the character
  // and palette numbers that DrawFrame uses.
  LoadSysMsgBox(0, UPPER_FRAME_CHAR, UPPER_FRAME_PALETTE, 0, heap);
  LoadSysMsgBox(4, LOWER_FRAME_CHAR, LOWER_FRAME_PALETTE, 0, heap);
  // Palettes are 32 bytes each, so 416 is palette 13, the upper frame's, 384 below is palette 12,
  // used by the talk window and the name tags, and 480 on the sub side is palette 15.
  QJL_G2DIOLoadVCLR(SYSMSGBOX_ARCHIVE, GetSysMsgBoxPaletteDatID(0), G2DIO_PLTT_MAIN_BG, 32, 416, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_MAIN, G2DIO_PLTT_MAIN_BG, 0, 384, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_SUB, G2DIO_PLTT_SUB_BG, 0, 480, 32, heap);
  QJL_TextRndResetColorIndexLUT();
  m->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
  m->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  m->words = QJL_WordSetSystemCreateDefault(heap);
  m->queue = PrintQueue_CreateDefault(heap);
  m->keyCursor = KeyCursor_CreateEx(TALK_COLOUR, TRUE, TRUE, heap, sLocalVrdKeyCursor);
  // Comes after the reset above, which would undo it. The 15 is the same as TALK_COLOUR, which
  // fills the talk window.
  QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
  m->colour = LOCAL_VRD_COLOUR_DEFAULT;
  // The talk window and the name tags are half seen over the pictures.
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 16, 4);
  return m;
}

void LocalVrdMessage_Free(LocalVrdMessage *m) {
  if (!m) return;
  G2_BlendNone();
  // The stream goes first, since it was made with the talk window, the font and the task manager,
  // all of which are freed further down.
  if (m->stream) PrintStream_Delete(m->stream);
  if (m->talkWindow) BmpWin_Free(m->talkWindow);
  if (m->keyCursor) KeyCursor_Free(m->keyCursor);
  if (m->queue) PrintQueue_Clear(m->queue), PrintQueue_Free(m->queue);
  if (m->words) QJL_WordSetSystemFree(m->words);
  if (m->text) QJL_StrBufFree(m->text);
  if (m->tasks) QJL_TCBExMgrFreeTasks(m->tasks), QJL_TCBExMgrFree(m->tasks);
  if (m->smallFont) QJL_FontFree(m->smallFont);
  if (m->font) QJL_FontFree(m->font);
  for (QJL_MsgData *d : {m->menuMsg, m->talkMsg, m->creatureMsg})
    if (d) QJL_MsgDataFree(d);
  QJL_TextRndResetColorIndexLUT();
  QJL_HeapFree(m);
}

void LocalVrdMessage_Update(LocalVrdMessage *m) {
  if (!m) return;
  // The talk stream was created on this task manager, so its printing moves on here, before
  // talkUpdate looks at its state.
  QJL_TCBExMgrUpdate(m->tasks);
  if (m->stream && m->talkWindow && m->talkUpdate) m->talkUpdate(m);
  PrintQueue_Main(m->queue);
  for (LocalVrdPrintSlot &s : m->slots) {
    if (!s.pending || !s.window) continue;
    // The queue prints over several frames; sending the characters earlier would show half a text.
    // The slot is free again once they are sent.
    if (PrintQueue_IsBitmapPending(m->queue, BmpWin_GetBitmap(s.window))) continue;
    BmpWin_FlushChar(s.window);
    s.pending = 0;
  }
}

QJL_Font *LocalVrdMessage_GetFont(LocalVrdMessage *m) { return m->font; }
PrintQueue *LocalVrdMessage_GetPrintQueue(LocalVrdMessage *m) { return m->queue; }
QJL_MsgData *LocalVrdMessage_GetMenuMsgData(LocalVrdMessage *m) { return m->menuMsg; }
QJL_MsgData *LocalVrdMessage_GetTalkMsgData(LocalVrdMessage *m) { return m->talkMsg; }

void LocalVrdMessage_SetColor(LocalVrdMessage *m, u16 colour) { m->colour = colour; }

// Holds for the next LocalVrdMessage_Print only, which sets it back. In mode 1, x and y are
// offsets from the centred place instead of a corner.
void LocalVrdMessage_SetPosition(LocalVrdMessage *m, s16 x, s16 y, u32 mode) {
  m->x = x;
  m->y = y;
  m->positionMode = mode;
}

// The last free slot; with all 32 waiting for the queue the print is dropped.
static LocalVrdPrintSlot *TakeSlot(LocalVrdMessage *m, BmpWin *window) {
  LocalVrdPrintSlot *found = nullptr;
  for (LocalVrdPrintSlot &s : m->slots)
    if (!s.pending) found = &s;
  if (!found) {
    std::fprintf(stderr, "local_vrd: all %u prints pending, print dropped\n", (unsigned)LOCAL_VRD_PRINT_SLOTS);
    return nullptr;
  }
  // The slot isn't taken yet: the caller must set pending, or the next print gets the same one and
  // this window is never flushed.
  found->window = window;
  return found;
}

static void ResetPrint(LocalVrdMessage *m) {
  LocalVrdMessage_SetPosition(m, 0, 0, 0);
  m->colour = LOCAL_VRD_COLOUR_DEFAULT;
}

void LocalVrdMessage_Print(LocalVrdMessage *m, BmpWin *window, const QJL_StrBuf *text) {
  LocalVrdPrintSlot *s = window && text ? TakeSlot(m, window) : nullptr;
  // Position and colour are put back even when the print is dropped, so they can't carry over to
  // some later text.
  if (!s) {
    ResetPrint(m);
    return;
  }
  // Must come before the measuring below, which needs the text with its words filled in.
  QJL_WordSetFormatStrbuf(m->words, m->text, text);
  QJL_BitmapFill(BmpWin_GetBitmap(window), (u8)(m->colour & 0x1F));
  s32 x = m->x, y = m->y;
  if (m->positionMode == 1) {
    // Centres by size: a window 20 tiles wide and a text of 100 pixels give 80 + m->x - 50. The
    // casts keep a text wider than its window from wrapping, so x just turns negative.
    x = (s32)BmpWin_GetSizeX(window) * 8 / 2 + m->x - (s32)QJL_FontGetBlockWidth(m->text, m->font, 0) / 2;
    y = (s32)BmpWin_GetSizeY(window) * 8 / 2 + m->y - (s32)QJL_FontGetBlockHeight(m->text, m->font) / 2;
  }
  PrintQueue_PrintColor(m->queue, BmpWin_GetBitmap(window), x, y, m->text, m->font, m->colour);
  s->pending = 1;
  ResetPrint(m);
}

void LocalVrdMessage_PrintMsg(LocalVrdMessage *m, BmpWin *window, QJL_MsgData *file, u32 number) {
  QJL_StrBuf *raw = file ? QJL_MsgDataLoadStrbufNew(file, number) : nullptr;
  // Called even when the message couldn't be loaded: with a null text it prints nothing but still
  // resets position and colour.
  LocalVrdMessage_Print(m, window, raw);
  if (raw) QJL_StrBufFree(raw);
}

// Formats with the words as they are at this moment, into the shared m->text, so whatever that
// held before is gone. The caller looks after the slot and the fill.
static void PrintLine(LocalVrdMessage *m, BmpWin *window, u32 number, s32 x, s32 y, QJL_Font *font, u16 colour) {
  QJL_StrBuf *raw = m->creatureMsg ? QJL_MsgDataLoadStrbufNew(m->creatureMsg, number) : nullptr;
  if (!raw) return;
  QJL_WordSetFormatStrbuf(m->words, m->text, raw);
  QJL_StrBufFree(raw);
  PrintQueue_PrintColor(m->queue, BmpWin_GetBitmap(window), x, y, m->text, font, colour);
}

void LocalVrdMessage_PrintVoskel(LocalVrdMessage *m, BmpWin *window, PartyVsk *creature) {
  LocalVrdPrintSlot *s = window && creature ? TakeSlot(m, window) : nullptr;
  if (!s) return;
  // Set before the early return for an egg, whose window must be sent as well.
  s->pending = 1;
  QJL_BitmapFill(BmpWin_GetBitmap(window), (u8)(m->colour & 0x1F));
  loadVoskelNicknameToStrbuf(m->words, 0, creature);
  PrintLine(m, window, 3, 32, 8, m->font, LOCAL_VRD_COLOUR_DEFAULT);
  // An egg gets its name line only, without level or gender.
  if (VoskParty_GetParam(creature, PARAM_EGG, nullptr)) return;
  // Word 0 is used again, for the level, which works because the nickname line has already been
  // formatted. A player name set there earlier is overwritten too.
  WordSetNumber(m->words, 0, (s32)VoskParty_GetParam(creature, PARAM_LEVEL, nullptr), 3, NUMBER_LEFT, TRUE);
  PrintLine(m, window, 2, 0, 24, m->smallFont, LOCAL_VRD_COLOUR_DEFAULT);
  // Values other than 0 and 1 print no sign.
  switch (VoskParty_GetParam(creature, PARAM_GENDER, nullptr)) {
  case 0: PrintLine(m, window, 7, 96, 8, m->font, COLOUR_MALE); break;
  case 1: PrintLine(m, window, 8, 96, 8, m->font, COLOUR_FEMALE); break;
  default: break;
  }
}

void LocalVrdMessage_DrawFrame(LocalVrdMessage *, BmpWin *window) {
  if (!window) return;
  // Layers 4 and up belong to the lower screen, which has its own copy of the frame at other
  // character and palette numbers.
  const BOOL lower = BmpWin_GetBGIndex(window) >= 4;
  BmpWin_DrawFrame(window, BMPWIN_FRAME_NONE, lower ? LOWER_FRAME_CHAR : UPPER_FRAME_CHAR,
                   lower ? LOWER_FRAME_PALETTE : UPPER_FRAME_PALETTE);
}

void LocalVrdMessage_ClearFrame(LocalVrdMessage *, BmpWin *window) {
  if (window) BmpWin_ClearFrame(window, BMPWIN_FRAME_NONE);
}

// Takes word 0, the one LocalVrdMessage_PrintVoskel writes over, so the name has to be set again
// after such a print if a text needs it.
void LocalVrdMessage_SetPlayerName(LocalVrdMessage *m, GameData *gameData) {
  if (m && gameData) copyVarForText(m->words, 0, GetGameDataPlayerInfo(gameData)->name);
}

void LocalVrdMessage_SetSurveyAnswer(LocalVrdMessage *m, u32 word, const QJL_StrBuf *answer) {
  if (answer) QJL_WordSetSetStrbuf(m->words, word, answer, 2, TRUE);
}

void LocalVrdMessage_SetVoskelNickname(LocalVrdMessage *m, PartyVsk *creature, u32 word) {
  if (creature) loadVoskelNicknameToStrbuf(m->words, word, creature);
}

// A message that can't be loaded leaves the word with its former content. The loaded string is
// only needed for the call and is freed here.
void LocalVrdMessage_SetWord(LocalVrdMessage *m, QJL_MsgData *file, u32 number, u32 word) {
  QJL_StrBuf *raw = file ? QJL_MsgDataLoadStrbufNew(file, number) : nullptr;
  if (!raw) return;
  QJL_WordSetSetStrbuf(m->words, word, raw, 2, TRUE);
  QJL_StrBufFree(raw);
}

void LocalVrdMessage_SetPlaceName(LocalVrdMessage *m, GameData *gameData, u32 word) {
  // Without a present location the word stays as it was.
  if (!gameData || !gameData->nowLocation) return;
  loadLocationNameToStrbuf(m->words, word, ZoneData_GetPlaceNameID(gameData->nowLocation->zone));
}

void LocalVrdMessage_SetNumber(LocalVrdMessage *m, u32 value, u32 digits, u32 word) {
  WordSetNumber(m->words, word, (s32)value, digits, NUMBER_LEFT, TRUE);
}

// ---------------------------------------------------------------- the talk

// The first talk places the window for the rest of the process.
void LocalVrdMessage_OpenTalkWindow(LocalVrdMessage *m, u32 bottom) {
  if (!m->talkWindow) {
    // Four rows from 19 take up 19 to 22, or 1 to 4 at the top, and 30 columns from 1 leave one
    // tile on each side for the frame. Later calls ignore bottom, because the window already
    // exists.
    m->talkWindow = BmpWin_CreateDynamic(0, 1, bottom == 1 ? 19 : 1, 30, 4, TALK_PALETTE, 0);
    if (m->talkWindow) {
      BmpWin_DrawFrame(m->talkWindow, BMPWIN_FRAME_QUEUE, UPPER_FRAME_CHAR, UPPER_FRAME_PALETTE);
      QJL_BitmapFill(BmpWin_GetBitmap(m->talkWindow), TALK_COLOUR);
      BmpWin_FlushChar(m->talkWindow);
      BmpWin_FlushMap(m->talkWindow);
      QJL_BGSysQueueScrLoad(0);
    }
  }
  // Outside the test above, so the key handling starts afresh for each talk, even though the
  // window stays.
  AppPrintsysCommon_Init(&m->printCommon, KEYS_OR_TOUCH);
}

static void EndStream(LocalVrdMessage *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  // Setting null is the signal: LocalVrdMessage_IsTalkFinished looks at nothing else, and Update
  // stops calling talkUpdate.
  m->stream = nullptr;
}

static void TalkPlain(LocalVrdMessage *m) {
  // The cursor is updated while the stream still exists, as the next line may delete it.
  KeyCursor_Update(m->keyCursor, m->stream, m->talkWindow);
  if (AppPrintsysCommon_Update(&m->printCommon, m->stream)) EndStream(m);
}

// Done text holds until the owner allows the end and a key or touch comes.
static void TalkKeyWait(LocalVrdMessage *m) {
  KeyCursor_Update(m->keyCursor, m->stream, m->talkWindow);
  if (PrintStream_GetState(m->stream) == STREAM_DONE) {
    // Returning here skips the common update below, so the stream stays in its done state and the
    // text remains in the window.
    if (!m->allowEnd) return;
    if (!AppPrintsysCommon_IsPressed(KEYS_OR_TOUCH)) return;
    // After the sound, control goes on to the common update, which decides whether the stream
    // ends.
    QJL_SndSEPlay(SE_CONTINUE);
  }
  if (AppPrintsysCommon_Update(&m->printCommon, m->stream)) EndStream(m);
}

void LocalVrdMessage_StartTalk(LocalVrdMessage *m, QJL_MsgData *file, u32 number, u32 keyWait) {
  // An unfinished talk is cut off here. If the window or the message turns out to be missing, the
  // stream stays null, so the talk counts as finished and a caller waiting for it doesn't hang.
  EndStream(m);
  if (!m->talkWindow) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->talkWindow), TALK_COLOUR);
  QJL_StrBuf *raw = file ? QJL_MsgDataLoadStrbufNew(file, number) : nullptr;
  if (!raw) return;
  QJL_WordSetFormatStrbuf(m->words, m->text, raw);
  QJL_StrBufFree(raw);
  m->stream = PrintStream_Create(m->talkWindow, 0, 0, m->text, m->font, TextSpeed_GetCurrentWait(), m->tasks, 2,
                                 Heap(m), TALK_COLOUR);
  if (keyWait == 1) {
    m->talkUpdate = TalkKeyWait;
    // Cleared for each waiting talk, so the owner must call LocalVrdMessage_AllowTalkEnd after
    // this one has started; a permission given earlier is lost.
    m->allowEnd = 0;
  } else {
    m->talkUpdate = TalkPlain;
  }
}

BOOL LocalVrdMessage_IsTalkFinished(const LocalVrdMessage *m) { return m->stream == nullptr; }

// Anything but printing counts, including done text, so the speaking face rests its mouth in both
// cases. With no stream this is false.
BOOL LocalVrdMessage_IsTalkPaused(const LocalVrdMessage *m) {
  return m->stream && PrintStream_GetState(m->stream) != STREAM_PRINTING;
}

// True only while the finished text still has its stream, which a waiting talk keeps until it is
// allowed to end. Once the stream is deleted, IsTalkFinished turns true instead.
BOOL LocalVrdMessage_IsTalkDone(const LocalVrdMessage *m) {
  return m->stream && PrintStream_GetState(m->stream) == STREAM_DONE;
}

void LocalVrdMessage_AllowTalkEnd(LocalVrdMessage *m) {
  // Only lifts the block in TalkKeyWait; the talk still needs a key or touch, and the key cursor
  // is told to show once the text is done.
  m->allowEnd = 1;
  KeyCursor_ShowWhenDone(m->keyCursor);
}

} // namespace QZ_NS
