// The creature index's list screen: the frame list of species rows, its
// steps from the fade-in through the list, page scrolls, button waits and
// the chosen row's blink to the fade-out, the keys and touch rectangles of
// the screen's buttons, and the upper screen's blend gradient.
#include "m2/voskzuv_list.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// CreateFrames takes the banks, the display modes and the settings of all eight frames from this
// one record, the latter by frame number.
QZ_MACHDATA VoskzuvListVRAMConfig sVoskzuvListVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_sVoskzuvListVRAMConfig", sVoskzuvListVRAMConfig,
         "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static FrameListTouch sVoskzuvListTouch[11];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_sVoskzuvListTouch", sVoskzuvListTouch, "u8*4,s32")
// The widget's settings; the touch table, callbacks and work are set here.
QZ_MACHDATA static FrameListSetup sVoskzuvListSetup;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_sVoskzuvListSetup", sVoskzuvListSetup, "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr")
QZ_MACHDATA static u8 sVoskzuvListTouchHabitat[17][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_sVoskzuvListTouchHabitat", sVoskzuvListTouchHabitat, "u8")
QZ_MACHDATA static u8 sVoskzuvListTouchNoHabitat[17][4];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_sVoskzuvListTouchNoHabitat", sVoskzuvListTouchNoHabitat, "u8")

namespace {

enum : u32 {
  OVERLAY = 139,
  ARC_GRAPHICS = 157,
  ARC_FONT = 23,
  FONT_PALETTE = 5,
  BAR_PALETTE = 14,
  FONT_PALETTE_NO = 15,
  // The slide is counted down in steps of 8, so 48 pixels take six moves. A step that does not
  // divide it would leave the bars off their resting place.
  SLIDE = 48,
  BG_SET_Y = 3,
  BG_ADD_Y = 4,
  // These four numbers serve both as buffer numbers and as bit positions in the fade request, and
  // loops run from the first to the last. They have to stay consecutive from 0.
  FADE_MAIN_BG = 0,
  FADE_SUB_BG = 1,
  FADE_MAIN_OBJ = 2,
  FADE_SUB_OBJ = 3,
  BLINK_WAIT = 4,
};
enum : u16 { SE_DECIDE = 1356, SE_BACK = 1361, SE_CLOSE = 1366, SE_SHORTCUT = 1606 };
// A code is the position of a rectangle in either touch table and also what VoskzuvListUI_Main
// returns for the matching key. Codes 1 to 7 are the visible rows from the top down. Changing the
// order here means changing both tables.
enum : s32 {
  IN_OPEN = 0,
  IN_ROW_LAST = 7,
  IN_SEARCH = 8,
  IN_CHANGE = 9,
  IN_SHORTCUT = 10,
  IN_CLOSE = 11,
  IN_BACK = 12,
  IN_REGIONAL = 13,
  IN_NATIONAL = 14,
  IN_HABITAT = 15,
  IN_BACK2 = 16,
};

VoskZuvSave *Index(VoskzuvListWork *w) { return w->param->voskzuv; }
bool Search(const VoskzuvListWork *w) { return w->param->isSearchResult != 0; }

u32 Mode(VoskzuvListWork *w) {
  // A stored mode above the known range is read as the regional one, so later comparisons meet no
  // unknown value.
  const u32 m = VoskZuv_GetMode(Index(w));
  return m > VOSKZUV_MODE_HABITAT ? VOSKZUV_MODE_REGIONAL : m;
}

// ---------------------------------------------------------------- tasks

void VBlankTask(QJL_TCB *, void *arg) {
  auto *w = (VoskzuvListWork *)arg;
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  // The faded colours are copied during the V-blank so that a picture is not drawn with half of
  // its palette changed.
  if (w->paletteFade) PaletteFade_Transfer(w->paletteFade);
}

// The upper screen's blend grows with the line: the coefficients of the
// line about to be drawn, line 0 after the last line and all through the
// V-blank.
void HBlankTask(QJL_TCB *, void *) {
  // If the H-blank has already passed, the change is dropped, since it would show in the middle of
  // a line.
  if (!GX_IsHBlank()) return;
  const s32 count = GX_GetVCount();
  const s32 line = count >= 191 ? 0 : count + 1;
  // Each pair adds up to 16, the full weight, so the brightness stays even while the share of the
  // first plane grows.
  u32 a = 4, b = 12;
  if (line >= 168) a = 11, b = 5;
  else if (line >= 144) a = 10, b = 6;
  else if (line >= 120) a = 9, b = 7;
  else if (line >= 96) a = 8, b = 8;
  else if (line >= 72) a = 6, b = 10;
  G2S_ChangeBlendAlpha(a, b);
}

// ---------------------------------------------------------------- frame-list callbacks

void ListPrint(void *work, u32 position, PrintWindow *window, s32 y, u32 onTouchScreen) {
  auto *w = (VoskzuvListWork *)work;
  // A list shorter than the window still has rows to print. They stay blank, as neither a name nor
  // a value exists for them.
  if (position >= w->param->count) return;
  // The value packs the species into the low 16 bits and the seen and caught marks above them, as
  // VoskzuvListMain_InitList stored it.
  const u32 value = (u32)FrameList_GetValue(w->frameList, position);
  VoskzuvListBmp_PrintItem(w, window, w->names[position], value & 0xFFFF);
  if (value & VOSKZUV_LIST_KNOWN) VoskzuvListObj_PutIcon(w, value, y, onTouchScreen);
}

void ListSelect(void *work, u32 position, u32) {
  auto *w = (VoskzuvListWork *)work;
  // A position past the end counts as value 0, which has no mark and so takes the same path as a
  // species not yet seen.
  const u32 value = position < w->param->count ? (u32)FrameList_GetValue(w->frameList, position) : 0;
  VoskzuvListObj_PutZuz(w, value & VOSKZUV_LIST_KNOWN ? value : 0);
  // The icons are numbered by visible row, so the scroll is taken off: position 12 with scroll 10
  // is row 2.
  VoskzuvListObj_SelectIcon(w, position - FrameList_GetScroll(w->frameList));
}

void ListScroll(void *work, s8 pixels) {
  auto *w = (VoskzuvListWork *)work;
  // The icons are moved by the negated amount the widget reports. Row selection and page buttons
  // are then refreshed for the new scroll state.
  VoskzuvListObj_ScrollIcons(w, (s8)-pixels);
  VoskzuvListObj_SelectIcon(w, FrameList_GetCursor(w->frameList));
  VoskzuvListObj_SetPageButtons(w, TRUE);
}

}  // namespace

QZ_MACHDATA static FrameListCallbacks sVoskzuvListCallbacks = {ListPrint, ListSelect, ListScroll};

namespace {

// ---------------------------------------------------------------- set-up

void LoadGraphics(VoskzuvListWork *w) {
  const HeapID heap = (HeapID)VOSKZUV_LIST_HEAP;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, heap)) {
    // Lengths and offsets of palettes are in bytes, 32 to a palette: this loads four palettes, and
    // the next line five. The bar and font palettes go to 14 and 15, clear of both.
    QJL_G2DIOLoadArcVCLR(arc, 49, G2DIO_PLTT_MAIN_BG, 0, 0, 128, heap);
    QJL_G2DIOLoadArcVCLR(arc, 51, G2DIO_PLTT_SUB_BG, 0, 0, 160, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 60, 2, 0, 0, FALSE, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 58, 3, 0, 0, FALSE, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 61, 6, 0, 0, FALSE, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 59, 7, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 64, 3, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 71, 5, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 65, 7, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), 1, 0, 0, FALSE, heap);
    QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, 0, BAR_PALETTE * 32, 32, heap);
    AppMenuCommon_LoadBarScreen(ui, 1, heap, 0, BAR_PALETTE);
    QJL_ArcToolFree(ui);
  }
  // Rows 21 to 23 are the bottom three of the 24 tile rows on the screen. The change is made to
  // the screen data in memory, so it has to be queued afterwards to reach the display.
  QJL_BGSysSetScrPaletteNo(1, 0, 21, 32, 3, BAR_PALETTE);
  QJL_BGSysQueueScrLoad(1);
  QJL_G2DIOLoadVCLR(ARC_FONT, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, FONT_PALETTE_NO * 32, 32, heap);
  QJL_G2DIOLoadVCLR(ARC_FONT, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, FONT_PALETTE_NO * 32, 32, heap);
  (void)w;
}

// Has to run before VoskzuvListMain_InitList, which takes the placeholder name for unseen species
// from msgData.
void InitMsg(VoskzuvListWork *w) {
  const HeapID heap = (HeapID)VOSKZUV_LIST_HEAP;
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 478, heap);
  w->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, heap);
  w->wordSet = QJL_WordSetSystemCreateDefault(heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  w->strBuf = QJL_StrBufCreate(128, heap);
}

// Releases in the reverse order of InitMsg. The tests allow for parts that were never created, and
// clearing the pointers makes a second call harmless.
void ExitMsg(VoskzuvListWork *w) {
  if (w->strBuf) QJL_StrBufFree(w->strBuf);
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->font) QJL_FontFree(w->font);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  w->strBuf = nullptr, w->printQueue = nullptr, w->wordSet = nullptr, w->font = nullptr, w->msgData = nullptr;
}

void CreateFrames() {
  const VoskzuvListVRAMConfig &c = sVoskzuvListVRAMConfig;
  QJL_BGSysSetVRAMBanks(&c.banks);
  QJL_BGSysCreate((HeapID)VOSKZUV_LIST_HEAP);
  QJL_BGSysSetLCDConfig(&c.lcd);
  for (u32 f = 0; f < 8; f++) {
    // A frame that could not be created is left out, and FreeFrames asks for each frame whether it
    // exists before releasing it.
    if (!QJL_BGSysCreateBG(f, &c.frames[f], BG_MODE_TEXT)) continue;
    // Even frames start out empty because they are drawn at run time. The odd ones receive their
    // screens from LoadGraphics.
    if (f % 2 == 0) QJL_BGSysClearScr(f);
    // Fills tile 0 with colour 0, so that cleared screen entries pointing to it show nothing.
    if (f == 0 || f == 4) QJL_BGSysFillChar(f, 0, 1, 0);
    QJL_BGSysSetBGEnabled(f, TRUE);
  }
}

void FreeFrames() {
  // The frames are released one by one before the background system itself is freed, since the
  // system manages them.
  for (u32 f = 0; f < 8; f++)
    if (QJL_BGSysIsScrHeapExists(f)) QJL_BGSysReleaseBG(f);
  QJL_BGSysFree();
}

void SetBlend() {
  // These are just starting weights. Once HBlankTask runs, it sets them anew line by line.
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 6, 10);
  GXS_SetVisibleWnd(4);
  // The plane mask has a bit for each background and one for the objects. 31 is all five planes,
  // and 27 lacks bit 2, so BG2 is not drawn inside the object window.
  G2S_SetWndOBJInsidePlane(27, TRUE);
  G2S_SetWndOutsidePlane(31, TRUE);
}

// Works on a range of actor numbers, so the bar's buttons must stay together between
// VOSKZUV_LIST_ACT_BACK and VOSKZUV_LIST_ACT_SEARCH. They are sprites and do not follow the
// background's scroll by themselves.
void MoveBarActors(VoskzuvListWork *w, s32 dy) {
  for (u32 a = VOSKZUV_LIST_ACT_BACK; a <= VOSKZUV_LIST_ACT_SEARCH; a++) {
    if (!w->actors[a]) continue;
    ClActor_SetPosAxis(w->actors[a], 1, (s16)(ClActor_GetPosAxis(w->actors[a], 1) + dy));
  }
}

// ---------------------------------------------------------------- steps

u32 SeqInit(VoskzuvListWork *w) {
  const HeapID heap = (HeapID)VOSKZUV_LIST_HEAP;
  QJL_OvlLoad(OVERLAY);
  // Both screens are switched off and turned fully dark before VRAM is set up again, so none of
  // the loading is visible.
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysSetDisplayLayout(0);
  w->paletteFade = PaletteFade_Create(heap);
  // 512 bytes hold the 256 colours, or sixteen palettes, of one background or object palette
  // memory.
  for (u32 s = FADE_MAIN_BG; s <= FADE_SUB_OBJ; s++) PaletteFade_AllocBuffer(w->paletteFade, s, 512, heap);
  // The order matters from here on: graphics need the frames, and the list needs the messages.
  // SeqExit takes it all down again.
  CreateFrames();
  LoadGraphics(w);
  InitMsg(w);
  VoskzuvListBmp_Init(w);
  VoskzuvListObj_Init(w);
  w->regionalNumbers = QVL_PersonalLoadDuzivuzeRudTable(heap, &w->regionalCount);
  VoskzuvListMain_InitList(w);
  if (Search(w)) VoskzuvListBmp_PutSearchCount(w);
  else VoskzuvListBmp_PutCounts(w);
  QJL_NetSetIconScreen(1, heap);
  SetBlend();
  // The bars begin 48 pixels off their resting place, with the buttons moved by the same amount.
  // SeqStart then brings them back with steps of -8.
  QJL_BGSysMoveBGReq(5, BG_SET_Y, SLIDE);
  QJL_BGSysMoveBGReq(1, BG_SET_Y, -(s32)SLIDE);
  MoveBarActors(w, SLIDE);
  // The interrupt tasks are added last, when the fade buffers and frames they work on are in
  // place.
  w->vblankTask = QJL_VBlankTCBAdd(VBlankTask, w, 0);
  w->hblankTask = QJL_HBlankTCBAdd(HBlankTask, w, 0);
  return VOSKZUV_LIST_SEQ_START;
}

u32 SeqExit(VoskzuvListWork *w) {
  // Returns to this step until slide and fade are both over. The slide is advanced by the test
  // itself, so it must be called here on each pass.
  if (VoskzuvListMain_UpdateFrameMove(w) || PaletteFade_GetActiveMask(w->paletteFade)) return VOSKZUV_LIST_SEQ_EXIT;
  // The tasks go first, because they could otherwise run while the fade buffers and frames are
  // being freed.
  if (w->hblankTask) QJL_TCBRemove(w->hblankTask);
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  w->hblankTask = w->vblankTask = nullptr;
  GXS_SetVisibleWnd(0);
  if (w->frameList) FrameList_Free(w->frameList);
  w->frameList = nullptr;
  // Iterates by reference, so that the entry in the work is cleared and not a copy of the pointer.
  for (QJL_StrBuf *&s : w->names)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (w->regionalNumbers) QJL_HeapFree(w->regionalNumbers);
  w->regionalNumbers = nullptr;
  VoskzuvListObj_Exit(w);
  VoskzuvListBmp_Exit(w);
  ExitMsg(w);
  FreeFrames();
  for (u32 s = FADE_MAIN_BG; s <= FADE_SUB_OBJ; s++) PaletteFade_FreeBuffer(w->paletteFade, s);
  PaletteFade_Free(w->paletteFade);
  w->paletteFade = nullptr;
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  QJL_OvlUnload(OVERLAY);
  return VOSKZUV_LIST_SEQ_END;
}

u32 SeqStart(VoskzuvListWork *w) {
  switch (w->startStep) {
  case 0:
    // The rows may take several calls to draw. The fade buffers are read from VRAM after that,
    // when the palettes are all loaded.
    if (FrameList_Draw(w->frameList)) return VOSKZUV_LIST_SEQ_START;
    VoskzuvListObj_SetPageButtons(w, FALSE);
    VoskzuvListObj_UpdateScrollBar(w);
    VoskzuvListObj_SaveIcons(w);
    for (u32 s = FADE_MAIN_BG; s <= FADE_SUB_OBJ; s++) PaletteFade_LoadFromVRAM(w->paletteFade, s, 0, 512);
    // A fade from 16 to 16 holds the colours fully faded. The next step can then lift the master
    // brightness without the picture flashing up.
    VoskzuvListMain_StartFade(w, 16, 16);
    w->startStep = 1;
    break;
  case 1:
    if (PaletteFade_GetActiveMask(w->paletteFade)) break;
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    VoskzuvListMain_StartFade(w, 16, 0);
    VoskzuvListMain_StartFrameMove(w, -8);
    w->startStep = 2;
    break;
  default:
    // The slide is tested first and moves with each call. The list takes over when neither slide
    // nor fade is running, and the step is set back to 0 for a later start.
    if (VoskzuvListMain_UpdateFrameMove(w) || PaletteFade_GetActiveMask(w->paletteFade)) break;
    w->startStep = 0;
    return VOSKZUV_LIST_SEQ_LIST;
  }
  return VOSKZUV_LIST_SEQ_START;
}

// Puts all three mode buttons into the same unlit animation. The caller then plays another one on
// the button that was chosen.
void ModeButtonsOff(VoskzuvListWork *w) {
  for (u32 a = VOSKZUV_LIST_ACT_MODE_REGIONAL; a <= VOSKZUV_LIST_ACT_MODE_HABITAT; a++)
    VoskzuvListObj_SetAnm(w, a, 13);
}

void SaveSelected(VoskzuvListWork *w) {
  VoskzuvListSeq_SaveLastSpecies(w, FrameList_GetSelected(w->frameList));
}

// Common way out for the buttons. The result tells the caller of the screen what comes next: 0
// goes with back, 1 with close, 2 with the regional or national list, 3 with a chosen species, 4
// with the search and 5 with the habitat mode. The button's animation plays out before the fade
// starts.
u32 Finish(VoskzuvListWork *w, u32 result, u32 actor, u32 sequence) {
  w->param->result = result;
  SaveSelected(w);
  return VoskzuvListSeq_SetButtonAnm(w, actor, sequence, VOSKZUV_LIST_SEQ_FINISH);
}

u32 ByInput(VoskzuvListWork *w, s32 code, BOOL touchBefore) {
  switch (code) {
  case IN_OPEN: {
    const u32 pos = FrameList_GetSelected(w->frameList);
    if (VoskzuvListSeq_IsItemKnown(w, pos)) {
      QJL_SndSEPlay(SE_DECIDE);
      return VoskzuvListSeq_SetDecide(w, pos);
    }
    // VoskzuvListUI_Main has already switched to touch for this hit. As nothing is opened, the
    // earlier input mode is put back.
    GCTX_HIDSetUsingTouch(touchBefore);
    return VOSKZUV_LIST_SEQ_LIST;
  }
  case 1: case 2: case 3: case 4: case 5: case 6: case IN_ROW_LAST: {
    QJL_SndSEPlay(SE_DECIDE);
    // A row past the list's end holds nothing to choose.
    const u32 pos = FrameList_GetScroll(w->frameList) + (u32)code - 1;
    if (pos >= w->param->count || !VoskzuvListSeq_IsItemKnown(w, pos)) return VOSKZUV_LIST_SEQ_LIST;
    FrameList_SetCursor(w->frameList, (u8)(code - 1));
    return VoskzuvListSeq_SetDecide(w, pos);
  }
  case IN_SEARCH:
    QJL_SndSEPlay(SE_DECIDE);
    return Finish(w, 4, VOSKZUV_LIST_ACT_SEARCH, 4);
  case IN_CHANGE: {
    QJL_SndSEPlay(SE_DECIDE);
    ModeButtonsOff(w);
    // The change button steps on to the next mode: from regional to national if that has been
    // obtained, otherwise to habitat. The habitat values are therefore the default, and the
    // national case replaces all three together.
    u32 result = 5, lit = VOSKZUV_LIST_ACT_MODE_HABITAT, mode = VOSKZUV_MODE_HABITAT;
    if (Mode(w) == VOSKZUV_MODE_REGIONAL && VoskZuv_IsNationalObtained(Index(w)))
      result = 2, lit = VOSKZUV_LIST_ACT_MODE_NATIONAL, mode = VOSKZUV_MODE_NATIONAL;
    w->param->result = result;
    SaveSelected(w);
    VoskzuvListObj_SetAnm(w, lit, 14);
    VoskZuv_SetMode(Index(w), mode);
    return VoskzuvListSeq_SetButtonAnm(w, VOSKZUV_LIST_ACT_CHANGE_MODE, 5, VOSKZUV_LIST_SEQ_FINISH);
  }
  case IN_SHORTCUT:
    QJL_SndSEPlay(SE_SHORTCUT);
    VoskzuvListSeq_ToggleShortcut(w);
    return VOSKZUV_LIST_SEQ_LIST;
  case IN_CLOSE:
    QJL_SndSEPlay(SE_CLOSE);
    return Finish(w, 1, VOSKZUV_LIST_ACT_CLOSE, 8);
  case IN_BACK:
  case IN_BACK2:
    QJL_SndSEPlay(SE_BACK);
    return Finish(w, 0, VOSKZUV_LIST_ACT_BACK, 9);
  case IN_REGIONAL:
    QJL_SndSEPlay(SE_DECIDE);
    ModeButtonsOff(w);
    VoskZuv_SetMode(Index(w), VOSKZUV_MODE_REGIONAL);
    return Finish(w, 2, VOSKZUV_LIST_ACT_MODE_REGIONAL, 42);
  case IN_NATIONAL:
    QJL_SndSEPlay(SE_DECIDE);
    ModeButtonsOff(w);
    if (VoskZuv_IsNationalObtained(Index(w))) {
      VoskZuv_SetMode(Index(w), VOSKZUV_MODE_NATIONAL);
      return Finish(w, 2, VOSKZUV_LIST_ACT_MODE_NATIONAL, 42);
    }
    // Without the national list this button leads to the habitat mode, with result 5, though its
    // own animation still plays.
    VoskZuv_SetMode(Index(w), VOSKZUV_MODE_HABITAT);
    return Finish(w, 5, VOSKZUV_LIST_ACT_MODE_NATIONAL, 42);
  case IN_HABITAT:
    QJL_SndSEPlay(SE_DECIDE);
    ModeButtonsOff(w);
    w->param->result = 5;
    SaveSelected(w);
    VoskZuv_SetMode(Index(w), VOSKZUV_MODE_HABITAT);
    return VoskzuvListSeq_SetButtonAnm(w, VOSKZUV_LIST_ACT_MODE_HABITAT, 42, VOSKZUV_LIST_SEQ_FINISH);
  default:
    return VOSKZUV_LIST_SEQ_LIST;
  }
}

// Runs on each frame that ends in the list step, keeping the scroll bar current and the saved icon
// state up to date for the next jump or scroll.
u32 StayInList(VoskzuvListWork *w) {
  VoskzuvListObj_UpdateScrollBar(w);
  VoskzuvListObj_SaveIcons(w);
  return VOSKZUV_LIST_SEQ_LIST;
}

u32 SeqList(VoskzuvListWork *w) {
  // The widget gets the input first. The screen's own buttons and keys are looked at when it
  // reports FRAMELIST_NONE, so one frame does not serve both.
  const s32 r = FrameList_Main(w->frameList);
  u32 next = VOSKZUV_LIST_SEQ_LIST;
  switch (r) {
  case FRAMELIST_SHOW: break;
  case FRAMELIST_MOVE: case FRAMELIST_SCROLL: case FRAMELIST_BAR: case FRAMELIST_DRAG:
    VoskzuvListObj_SetPageButtons(w, FALSE);
    break;
  case FRAMELIST_PAGE_UP:
    VoskzuvListObj_SetAnm(w, VOSKZUV_LIST_ACT_PAGE_UP, 12);
    // The low bit of buttonAnm is kept, and the bits above it name the actor whose animation is
    // being waited for.
    w->buttonAnm = (u16)((w->buttonAnm & 1) | VOSKZUV_LIST_ACT_PAGE_UP << 1);
    w->scrollStep = 0;
    next = VOSKZUV_LIST_SEQ_LIST_SCROLL;
    break;
  case FRAMELIST_PAGE_DOWN:
    VoskzuvListObj_SetAnm(w, VOSKZUV_LIST_ACT_PAGE_DOWN, 13);
    w->buttonAnm = (u16)((w->buttonAnm & 1) | VOSKZUV_LIST_ACT_PAGE_DOWN << 1);
    w->scrollStep = 0;
    next = VOSKZUV_LIST_SEQ_LIST_SCROLL;
    break;
  case FRAMELIST_FIRST_ROW:
    next = VoskzuvListSeq_SetButtonAnm(w, VOSKZUV_LIST_ACT_PAGE_UP, 12, VOSKZUV_LIST_SEQ_LIST);
    break;
  case FRAMELIST_LAST_ROW:
    next = VoskzuvListSeq_SetButtonAnm(w, VOSKZUV_LIST_ACT_PAGE_DOWN, 13, VOSKZUV_LIST_SEQ_LIST);
    break;
  case FRAMELIST_JUMP_TOP: case FRAMELIST_JUMP_BOTTOM:
    VoskzuvListObj_HideSavedIcons(w);
    // A jump presses no page button, so there is no animation to await. Starting at scroll step 1
    // lets SeqListScroll finish on its first pass.
    w->buttonAnm = (u16)((w->buttonAnm & 1) | VOSKZUV_LIST_NO_ACTOR << 1);
    w->scrollStep = 1;
    next = VOSKZUV_LIST_SEQ_LIST_SCROLL;
    break;
  case FRAMELIST_NONE: {
    // This must be read in a statement of its own, before VoskzuvListUI_Main can change the input
    // mode.
    const BOOL touchBefore = GCTX_HIDIsUsingTouch();
    next = ByInput(w, VoskzuvListUI_Main(w), touchBefore);
    break;
  }
  default:
    // Results that are not negative mean that a row was chosen. The position is asked from the
    // widget, and an unseen species is ignored without a sound.
    if (r >= 0) {
      VoskzuvListObj_SetPageButtons(w, FALSE);
      const u32 pos = FrameList_GetSelected(w->frameList);
      if (VoskzuvListSeq_IsItemKnown(w, pos)) {
        QJL_SndSEPlay(SE_DECIDE);
        next = VoskzuvListSeq_SetDecide(w, pos);
      }
    }
    break;
  }
  return next == VOSKZUV_LIST_SEQ_LIST ? StayInList(w) : next;
}

u32 AwaitedActor(const VoskzuvListWork *w) { return w->buttonAnm >> 1; }

BOOL AwaitedEnded(VoskzuvListWork *w) {
  // An actor number of VOSKZUV_LIST_NO_ACTOR or more means that nothing is awaited and counts as
  // ended.
  const u32 a = AwaitedActor(w);
  return a >= VOSKZUV_LIST_NO_ACTOR || !VoskzuvListObj_IsAnmPlaying(w, a);
}

u32 SeqListScroll(VoskzuvListWork *w) {
  // First the widget is run until the page has come to rest, then the button's animation is waited
  // out. Resetting the page buttons earlier would cut that animation short.
  if (w->scrollStep == 0) {
    if (FrameList_Main(w->frameList) == FRAMELIST_NONE) w->scrollStep = 1;
    VoskzuvListObj_UpdateScrollBar(w);
    return VOSKZUV_LIST_SEQ_LIST_SCROLL;
  }
  if (!AwaitedEnded(w)) return VOSKZUV_LIST_SEQ_LIST_SCROLL;
  w->scrollStep = 0;
  VoskzuvListObj_SetPageButtons(w, FALSE);
  return VOSKZUV_LIST_SEQ_LIST;
}

u32 SeqButtonAnm(VoskzuvListWork *w) {
  if (!AwaitedEnded(w)) return VOSKZUV_LIST_SEQ_BUTTON_ANM;
  VoskzuvListObj_SetPageButtons(w, FALSE);
  // VoskzuvListSeq_SetButtonAnm stored the step to follow: the list again for a key press at the
  // first or last row, the finish step for a button that leaves the screen.
  return w->nextSeq;
}

// The chosen row blinks twice: palettes 1, 2, 1, 2, each held 4 frames.
u32 SeqDecide(VoskzuvListWork *w) {
  // Setting a palette takes one call, and the countdown takes 4 more before the next change. The
  // end is reached after the fourth palette has had its wait too.
  if (w->decideWait) {
    w->decideWait--;
    return VOSKZUV_LIST_SEQ_DECIDE;
  }
  if (w->decideStep == 4) {
    w->decideStep = 0;
    return VOSKZUV_LIST_SEQ_FINISH;
  }
  FrameList_SetRowPalette(w->frameList, FrameList_GetCursor(w->frameList), w->decideStep % 2 == 0 ? 1 : 2);
  w->decideStep++;
  w->decideWait = BLINK_WAIT;
  return VOSKZUV_LIST_SEQ_DECIDE;
}

// Just starts the fade-out and the slide by 8 a frame. SeqExit, the next step, carries them
// through before it frees anything.
u32 SeqFinish(VoskzuvListWork *w) {
  VoskzuvListObj_StopBlink(w, 1);
  VoskzuvListMain_StartFade(w, 0, 16);
  VoskzuvListMain_StartFrameMove(w, 8);
  return VOSKZUV_LIST_SEQ_EXIT;
}

}  // namespace

// Indexed by the step number, so the order must follow the VOSKZUV_LIST_SEQ_ values. The work is
// cleared at the start, which makes SeqInit, entry 0, the first step.
QZ_MACHDATA static VoskzuvListSeqFunc sVoskzuvListSeqFuncs[VOSKZUV_LIST_SEQ_END] = {
    SeqInit, SeqExit, SeqStart, SeqList, SeqListScroll, SeqButtonAnm, SeqDecide, SeqFinish,
};

// ---------------------------------------------------------------- list building

void VoskzuvListMain_InitList(VoskzuvListWork *w) {
  const HeapID heap = (HeapID)VOSKZUV_LIST_HEAP;
  const u32 n = w->param->count;
  const u32 last = VoskZuv_GetLastSpecies(Index(w));
  // A copy is filled in, so the loaded settings stay unchanged for the next time the screen opens.
  FrameListSetup s = sVoskzuvListSetup;
  s.maxItems = VOSKZUV_SPECIES_MAX;
  s.cursorStart = 0;
  s.scrollStart = 0;
  for (u32 i = 0; i < n; i++) {
    if (w->param->list[i] != last) continue;
    // Puts the last viewed species under the cursor without scrolling past the end. Supposing 7
    // rows and 20 entries, entry 17 gives scroll 13 and cursor 4, entry 5 gives scroll 0 and
    // cursor 5, and entry 10 gives scroll 10 and cursor 0. With fewer entries than rows the
    // unsigned subtraction wraps, and the second test keeps that result out of use.
    if (i > n - VOSKZUV_LIST_ROWS && n >= VOSKZUV_LIST_ROWS) {
      s.cursorStart = (u8)(i - (n - VOSKZUV_LIST_ROWS));
      s.scrollStart = (u16)(n - VOSKZUV_LIST_ROWS);
    } else if (i < VOSKZUV_LIST_ROWS) {
      s.cursorStart = (u8)i;
    } else {
      s.scrollStart = (u16)i;
    }
    // If the last species is not in this list, no branch is taken and the list opens at its top.
    break;
  }
  s.touchTable = sVoskzuvListTouch;
  s.callbacks = &sVoskzuvListCallbacks;
  s.work = w;
  w->frameList = FrameList_Create(&s, heap);
  w->shownRows = n < VOSKZUV_LIST_ROWS ? n : VOSKZUV_LIST_ROWS;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, heap)) {
    FrameList_LoadScreen(w->frameList, arc, 68, FALSE, 0);
    FrameList_LoadScreen(w->frameList, arc, 69, FALSE, 1);
    FrameList_LoadScreen(w->frameList, arc, 70, FALSE, 2);
    FrameList_LoadCursorPalette(w->frameList, arc, 49, 2, 3);
    QJL_ArcToolFree(arc);
  }
  // Names and items are added in step, so position i in the widget matches names[i]. The second
  // bound is the item limit given to the widget.
  for (u32 i = 0; i < n && i < VOSKZUV_SPECIES_MAX; i++) {
    const u32 species = w->param->list[i];
    // A species outside the index is listed as one not seen, under its
    // placeholder name, and looked up nowhere.
    const bool listed = species >= 1 && species <= VOSKZUV_SPECIES_MAX;
    QJL_MsgData *names = g_QVLSpeciesNamesResident;
    // Caught is tested before seen, so that a species which is both gets the caught mark.
    if (listed && VoskZuv_IsCaught(Index(w), species)) {
      w->names[i] = names ? QJL_MsgDataLoadStrbufNew(names, species) : nullptr;
      FrameList_AddItem(w->frameList, 0, (s32)(species + VOSKZUV_LIST_CAUGHT));
    } else if (listed && VoskZuv_IsSeen(Index(w), species)) {
      w->names[i] = names ? QJL_MsgDataLoadStrbufNew(names, species) : nullptr;
      FrameList_AddItem(w->frameList, 1, (s32)(species + VOSKZUV_LIST_SEEN));
    } else {
      w->names[i] = w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, 7) : nullptr;
      // An unseen species keeps its number but carries no mark, so VoskzuvListSeq_IsItemKnown
      // refuses it and it cannot be opened.
      FrameList_AddItem(w->frameList, 2, (s32)(listed ? species : 0));
    }
  }
}

// ---------------------------------------------------------------- the bar's slide and the fades

void VoskzuvListMain_StartFrameMove(VoskzuvListWork *w, s16 step) {
  // The distance is fixed and the sign of step gives the direction: -8 slides the bars in, 8
  // slides them out. A step of 0 would never use up the distance.
  w->frameMoveLeft = SLIDE;
  w->frameMoveStep = step;
}

// Returns TRUE on the call that makes the last move as well, so callers see FALSE one call later.
// The two backgrounds go opposite ways, and the buttons move by the same step.
BOOL VoskzuvListMain_UpdateFrameMove(VoskzuvListWork *w) {
  if (w->frameMoveLeft <= 0) return FALSE;
  QJL_BGSysMoveBGReq(5, BG_ADD_Y, w->frameMoveStep);
  QJL_BGSysMoveBGReq(1, BG_ADD_Y, -w->frameMoveStep);
  MoveBarActors(w, w->frameMoveStep);
  // The size of the step is subtracted whatever its sign, so both directions count down to 0.
  w->frameMoveLeft = (s16)(w->frameMoveLeft - (w->frameMoveStep < 0 ? -w->frameMoveStep : w->frameMoveStep));
  return TRUE;
}

void VoskzuvListMain_StartFade(VoskzuvListWork *w, u8 from, u8 to) {
  // The sixteen bits of a mask match the sixteen palettes of a buffer, and a clear bit leaves its
  // palette out of the fade. 0xBFFF leaves out 14, which on the main backgrounds is BAR_PALETTE,
  // 0xFFEF leaves out 4, and 0xF87F leaves out 7 to 10.
  static constexpr u16 kMasks[4] = {0xBFFF, 0xFFEF, 0xF87F, 0xBFFF};
  for (u32 s = FADE_MAIN_BG; s <= FADE_SUB_OBJ; s++)
    PaletteFade_StartFade(w->paletteFade, 1u << s, kMasks[s], -14, from, to, 0, QJL_VBlankGetTCBMgr());
}

// ---------------------------------------------------------------- small operations

BOOL VoskzuvListSeq_IsItemKnown(VoskzuvListWork *w, u32 position) {
  if (position >= w->param->count) return FALSE;
  return ((u32)FrameList_GetValue(w->frameList, position) & VOSKZUV_LIST_KNOWN) != 0;
}

void VoskzuvListSeq_SaveLastSpecies(VoskzuvListWork *w, u32 position) {
  // On an unseen species or an empty position the previously saved species is kept.
  if (!VoskzuvListSeq_IsItemKnown(w, position)) return;
  VoskZuv_SetLastSpecies(Index(w), (u32)FrameList_GetValue(w->frameList, position) & 0xFFFF);
}

// The species is stored before the blink starts. By the time the screen ends, result 3 tells the
// caller to look at it.
u32 VoskzuvListSeq_SetDecide(VoskzuvListWork *w, u32 position) {
  VoskzuvListSeq_SaveLastSpecies(w, position);
  w->param->result = 3;
  return VOSKZUV_LIST_SEQ_DECIDE;
}

u32 VoskzuvListSeq_SetButtonAnm(VoskzuvListWork *w, u32 actor, u32 sequence, u32 next) {
  VoskzuvListObj_SetAnm(w, actor, sequence);
  w->buttonAnm = (u16)((w->buttonAnm & 1) | actor << 1);
  w->nextSeq = next;
  return VOSKZUV_LIST_SEQ_BUTTON_ANM;
}

void VoskzuvListSeq_ToggleShortcut(VoskzuvListWork *w) {
  GameData *gd = w->param->gameData;
  // This is the new state, the opposite of the present one, and it chooses the button's animation
  // as well.
  const BOOL on = !GameData_IsShortcutRegistered(gd, 18);
  GameData_SetKeyItemRegistration(gd, 18, on);
  VoskzuvListObj_SetAnm(w, VOSKZUV_LIST_ACT_SHORTCUT, on ? 7 : 6);
}

// ---------------------------------------------------------------- input

s32 VoskzuvListUI_Main(VoskzuvListWork *w) {
  VoskZuvSave *z = Index(w);
  const bool habitat = VoskZuv_IsHabitatListEnabled(z);
  const bool national = VoskZuv_IsNationalObtained(z);
  // The habitat list changes the layout of the buttons, hence the two tables. Both yield the same
  // input codes.
  const s32 hit = QJL_HIDGetTouchPressedRect(habitat ? &sVoskzuvListTouchHabitat[0][0] : &sVoskzuvListTouchNoHabitat[0][0]);
  if (hit >= 0) {
    bool ok;
    switch (hit) {
    case IN_SEARCH: ok = VoskZuv_IsGiven(z) == 1; break;
    case IN_CHANGE: case IN_HABITAT: ok = habitat && !Search(w); break;
    case IN_SHORTCUT:
      ok = !Search(w);
      // The cursor is redrawn when the player changes over from keys to touch, before the input
      // mode is switched below.
      if (ok && !GCTX_HIDIsUsingTouch()) FrameList_RedrawCursor(w->frameList);
      break;
    // The two mode buttons are accepted when they would change something: regional from the
    // national mode, national from another mode. Search results accept neither.
    case IN_REGIONAL: ok = national && habitat && !Search(w) && Mode(w) == VOSKZUV_MODE_NATIONAL; break;
    case IN_NATIONAL: ok = national && habitat && !Search(w) && Mode(w) != VOSKZUV_MODE_NATIONAL; break;
    default: ok = hit <= IN_BACK2; break;
    }
    // A refused touch ends the input for this frame. The keys are not read, and the input mode
    // stays as it was.
    if (!ok) return -1;
    GCTX_HIDSetUsingTouch(TRUE);
    return hit;
  }
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & KEY_B) return GCTX_HIDSetUsingTouch(FALSE), IN_BACK;
  if (keys & KEY_X) return GCTX_HIDSetUsingTouch(FALSE), IN_CLOSE;
  // When the search is not available, START does not end the checks, and SELECT or Y pressed in
  // the same frame still counts.
  if ((keys & KEY_START) && VoskZuv_IsGiven(z) == 1) return GCTX_HIDSetUsingTouch(FALSE), IN_SEARCH;
  if (keys & KEY_SELECT) {
    GCTX_HIDSetUsingTouch(FALSE);
    // SELECT leaves touch mode even when it is refused. The -1 reaches the default case of
    // ByInput, which stays in the list.
    return habitat && !Search(w) ? IN_CHANGE : -1;
  }
  if (keys & KEY_Y) {
    if (Search(w)) return -1;
    const BOOL wasTouch = GCTX_HIDIsUsingTouch();
    GCTX_HIDSetUsingTouch(FALSE);
    // Coming from touch, the cursor has to be brought back. The old mode was saved first because
    // the line above overwrites it.
    if (wasTouch) FrameList_ShowCursor(w->frameList);
    return IN_SHORTCUT;
  }
  return -1;
}

// ---------------------------------------------------------------- process

BOOL VoskzuvListSeq_Main(VoskzuvListWork *w) {
  // A step number out of range ends the screen instead of reading past the function table.
  w->seq = w->seq < VOSKZUV_LIST_SEQ_END ? sVoskzuvListSeqFuncs[w->seq](w) : VOSKZUV_LIST_SEQ_END;
  // SeqExit has freed the sprites, windows and frames by now, so the updates below must not run
  // any more.
  if (w->seq == VOSKZUV_LIST_SEQ_END) return FALSE;
  VoskzuvListObj_Update(w);
  VoskzuvListBmp_Update(w);
  VoskzuvCommon_ScrollBGs(3, 7, &w->scrollCounter);
  return TRUE;
}

int VoskzuvList_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, VOSKZUV_LIST_HEAP, VOSKZUV_LIST_HEAP_SIZE);
  auto *w = (VoskzuvListWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvListWork), VOSKZUV_LIST_HEAP);
  // Later code relies on this: null pointers mean "not created", and zero counters mean the first
  // step of each sequence.
  std::memset(w, 0, sizeof *w);
  w->param = (VoskzuvListParam *)param;
  // Zero would name actor 0, so the waiting field needs an explicit "no actor".
  w->buttonAnm = VOSKZUV_LIST_NO_ACTOR << 1;
  return 1;
}

int VoskzuvList_ProcMain(QJL_Proc *, int *, void *, void *work) {
  // Turns the meaning around: the process reports 0 while it is still running and 1 when it is
  // finished.
  return VoskzuvListSeq_Main((VoskzuvListWork *)work) ? 0 : 1;
}

int VoskzuvList_ProcEnd(QJL_Proc *proc, int *, void *, void *) {
  // The work lies in the screen's own heap, so it is released before that heap is deleted.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VOSKZUV_LIST_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VoskzuvList_ProcFunctions = {VoskzuvList_ProcInit, VoskzuvList_ProcMain,
                                                        VoskzuvList_ProcEnd};

} // namespace QZ_NS
