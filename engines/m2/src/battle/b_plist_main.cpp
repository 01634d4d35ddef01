// The battle party list's task: the screen's set-up, the pages' input, the
// page changes, the message waits and the ending fade. Windows, buttons and
// actors are drawn by their own units; the rules by the rule unit.

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/b_plist.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/app_menu_common.h"
#include "m2/cursor_move.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Per page, the screen files of BG layers 6 and 7.
QZ_MACHDATA static u32 sPageScreens[BPLIST_PAGES][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_main_sPageScreens", sPageScreens, "u32")
// The sub screen's mode and its four layers' headers (7, 6, 5, 4).
QZ_MACHDATA static QJL_BGSysLCDConfig sSubMode = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_main_sSubMode", sSubMode, "s32")
QZ_MACHDATA static QJL_BGSysHeader sLayerHeaders[4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_main_sLayerHeaders", sLayerHeaders, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

// The PAL_ values are palette rows of 16 colours, hence the * 16 where they are used: row 14
// starts at colour 224. EXP_CELLS cells of 8 dots make up EXP_DOTS (8 * 8 = 64), and EXP_FULL_TILE
// is EXP_TILE + 8, so these must change together.
enum : u32 {
  ARC_GRAPHICS = 99,
  ARC_FONT = 23,
  FONT_NUMBERS = 3,
  FONT_PALETTE = 5,
  MSG_ARC = 2,
  MSG_FILE = 2,
  MSG_HM = 70,
  GFX_CHARS = 18,
  GFX_BUTTONS = 16,
  GFX_PAGE_BUTTONS = 17,
  GFX_PALETTE_MORVANE = 20,
  GFX_PALETTE_LUNVANE = 19,
  LAYER_BACK = 7,
  LAYER_BUTTONS = 6,
  LAYER_TEXT = 5,
  LAYER_FRAME = 4,
  FADE_SLOT_BG = 1,
  FADE_SLOT_OBJ = 3,
  FADE_BYTES = 480,
  PAL_BUTTONS = 12,
  PAL_FONT = 13,
  PAL_FRAME = 14,
  SE_DECIDE = 1357,
  SE_BACK = 1362,
  SE_CURSOR = 1352,
  SE_MESSAGE = 1351,
  EXP_ROW = 8,
  EXP_COL = 10,
  EXP_CELLS = 8,
  EXP_TILE = 22,
  EXP_FULL_TILE = 30,
  EXP_DOTS = 64,
  MAX_LEVEL = 100,
  PRINTER_PRIORITY = 10,
  MSG_COLOURS = (1u << 10) | (2u << 5),
};

BOOL Morvane() { return QZ_EDITION == 23; }

// Only a soundFlag of exactly 1 gives sound; other values keep the list silent.
void PlaySE(const BPlistWork *wk, u32 se) {
  if (wk->setup->soundFlag == 1) QJL_SndSEPlay((u16)se);
}

// Without a fade object this is FALSE, so the states that wait for a fade go straight on.
BOOL FadeActive(const BPlistWork *wk) { return wk->fade && PaletteFade_GetActiveMask(wk->fade) != 0; }

// Clears the results and starts the end when the caller asked to quit.
BOOL QuitRequested(BPlistWork *wk) {
  // Only the request is reported here; each caller must itself return BPLIST_ST_START_EXIT when
  // this is TRUE.
  if (!wk->setup->quitRequest) return FALSE;
  BPlistMain_ClearChosen(wk);
  return TRUE;
}

// A page's input: a position, -2 for B; moves and shows play the cursor sound.
s32 ReadCursor(BPlistWork *wk) {
  // With no cursor object the page sees no input and stays in its state.
  if (!wk->cursor) return CURSOR_MOVE_NONE;
  const s32 r = CursorMove_Update(wk->cursor);
  if (r == CURSOR_MOVE_MOVED || r == CURSOR_MOVE_SHOWN) PlaySE(wk, SE_CURSOR);
  return r;
}

// Starts the button's animation and parks the follow-up state in nextState; StateWaitButtonAnm
// moves on to it once the animation stops running. The message states use the same field, so only
// one follow-up can be pending at a time.
u32 WaitButton(BPlistWork *wk, u32 button, u32 next) {
  BPlistAnm_StartButtonAnm(wk, button);
  wk->nextState = next;
  return BPLIST_ST_WAIT_BUTTON;
}

// selectedIndex is a position on the screen, not a slot number: it goes through
// BPlistMain_GetPartySlot before it indexes slots. It must hold a real position here, not
// BPLIST_POS_NONE.
const BPlistSlot &Shown(const BPlistWork *wk) {
  return wk->slots[BPlistMain_GetPartySlot(wk, wk->setup->selectedIndex)];
}

BOOL IsEggShown(const BPlistWork *wk) { return (Shown(wk).flags & BPLIST_FLAG_EGG) != 0; }

// ---------------------------------------------------------------- snapshots

void SetVoskel(BPlistWork *wk, u32 index, VoskParty *party, u32 member) {
  BPlistSlot &s = wk->slots[index];
  // Clearing first means a missing member ends up with species 0 and four move ids of 0, which the
  // input states treat as empty.
  std::memset(&s, 0, sizeof s);
  if (!party || member >= VoskParty_GetVskCount(party)) return;
  PartyVsk *c = VoskParty_GetVsk(party, member);
  s.creature = c;
  s.species = (u16)VoskParty_GetParam(c, 5, nullptr);
  if (s.species == 0) return;
  s.attack = (u16)VoskParty_GetParam(c, 162, nullptr);
  s.defense = (u16)VoskParty_GetParam(c, 163, nullptr);
  s.speed = (u16)VoskParty_GetParam(c, 164, nullptr);
  s.spAttack = (u16)VoskParty_GetParam(c, 165, nullptr);
  s.spDefense = (u16)VoskParty_GetParam(c, 166, nullptr);
  s.hp = (u16)VoskParty_GetParam(c, 160, nullptr);
  s.maxHp = (u16)VoskParty_GetParam(c, 161, nullptr);
  s.type1 = (u8)VoskParty_GetParam(c, 174, nullptr);
  s.type2 = (u8)VoskParty_GetParam(c, 175, nullptr);
  // Level, sex, status icon and the egg mark are packed into one 16-bit flags word, each shifted
  // and masked to its own bits so that no value can spill into its neighbour.
  const u32 level = VoskParty_GetParam(c, 158, nullptr);
  u32 flags = level & BPLIST_FLAG_LEVEL;
  if (VoskParty_GetParam(c, 173, nullptr) != 1) flags |= BPLIST_FLAG_NO_SEX_MARK;
  flags |= (VoskParty_GetSex(c) << BPLIST_FLAG_SEX_SHIFT) & BPLIST_FLAG_SEX;
  flags |= (AppMenuCommon_GetStatusIcon(c) << BPLIST_FLAG_STATUS_SHIFT) & BPLIST_FLAG_STATUS;
  if (VoskParty_GetParam(c, 76, nullptr)) flags |= BPLIST_FLAG_EGG;
  s.flags = (u16)flags;
  s.ability = (u16)VoskParty_GetParam(c, 10, nullptr);
  s.heldItem = (u16)VoskParty_GetParam(c, 6, nullptr);
  s.exp = VoskParty_GetParam(c, 8, nullptr);
  s.form = VoskParty_GetParam(c, 111, nullptr);
  s.expFloor = getExpForVsk_Wrapper(VoskParty_GetBoxVsk(c));
  // At level 100 there is no next level to look up, so expNext equals expFloor and the range is 0;
  // at level 42 the experience for level 43 is fetched.
  s.expNext = level >= MAX_LEVEL ? s.expFloor : QVL_UtilGetVskLvExp(s.species, s.form, level + 1);
  for (u32 m = 0; m < BPLIST_MOVES; m++) {
    BPlistMove &mv = s.moves[m];
    mv.id = (u16)VoskParty_GetParam(c, 54 + m, nullptr);
    // An empty move keeps the zeros from the memset; the loop goes on to the remaining moves
    // instead of stopping.
    if (mv.id == 0) continue;
    mv.pp = (u8)VoskParty_GetParam(c, 58 + m, nullptr);
    mv.maxPp = (u8)QVL_MoveGetMaxPP(mv.id, VoskParty_GetParam(c, 62 + m, nullptr));
    mv.type = (u8)QVL_MoveGetParam(mv.id, 0);
    mv.category = (u8)QVL_MoveGetParam(mv.id, 2);
    // Accuracy 0 marks a move that always hits, whatever the move data holds for it.
    mv.accuracy = QVL_MoveIsAlwaysHit(mv.id) ? (u8)0 : (u8)QVL_MoveGetParam(mv.id, 4);
    mv.power = (u8)QVL_MoveGetParam(mv.id, 3);
  }
}

void SetVoskels(BPlistWork *wk) {
  const BPlistSetup *s = wk->setup;
  for (u32 i = 0; i < BPLIST_SLOTS; i++) {
    // In a multi battle slots 0 to 2 are members 0 to 2 of the own party and slots 3 to 5 those of
    // the ally: i = 4 reads allyParty member 4 % 3 = 1.
    if (BPlistMain_IsMulti(wk)) SetVoskel(wk, i, i < 3 ? s->party : s->allyParty, i % 3);
    else SetVoskel(wk, i, s->party, i);
  }
}

// ---------------------------------------------------------------- screen

void InitBG(BPlistWork *wk) {
  QJL_BGSysSetLCDConfigForEngine(&sSubMode, 1);
  const u32 layers[4] = {LAYER_BACK, LAYER_BUTTONS, LAYER_TEXT, LAYER_FRAME};
  for (u32 i = 0; i < 4; i++) QJL_BGSysCreateBG(layers[i], &sLayerHeaders[i], BG_MODE_TEXT);
  // Only the text and frame layers are cleared here; the other two get their screens from
  // LoadPageScreens.
  for (u32 layer : {LAYER_TEXT, LAYER_FRAME}) {
    QJL_BGSysClearScr(layer);
    QJL_BGSysClearCharCore(layer, 32, 0, wk->setup->heap);
    QJL_BGSysQueueScrLoad(layer);
  }
  // 15 has the four low bits set, one for each layer created above; ExitBG switches off the same
  // mask.
  QJL_BGSysSetBGEnabledB(15, TRUE);
}

// The layers are hidden before they are released, and released in the reverse of the order InitBG
// created them.
void ExitBG() {
  QJL_BGSysSetBGEnabledB(15, FALSE);
  for (u32 layer : {LAYER_FRAME, LAYER_TEXT, LAYER_BUTTONS, LAYER_BACK}) QJL_BGSysReleaseBG(layer);
}

void CutButtons(BPlistWork *wk, QJL_ArcTool *arc, u32 member, BOOL page, HeapID heap) {
  void *screen = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(arc, member, FALSE, &screen, heap);
  if (!file) return;
  const u16 *map = screen ? (const u16 *)((const u8 *)screen + G2DIO_SCREEN_ENTRIES_AT) : nullptr;
  if (map) {
    if (page) BPlistAnm_CutPageScrn(wk, map);
    else BPlistAnm_CutButtonScrn(wk, map);
  }
  // The file is freed on this path whether or not a screen was found in it. The map is reached
  // through the loaded file, so the cutting has to come before this.
  QJL_HeapFree(file);
}

// Loads the shared characters, cuts the button pieces out of their screen files and fills the
// palettes. The order of the palette steps matters: the main palette covers rows 0 to 14 (480
// bytes at 32 a row), so the font's row 13 and the frame's row 14 must be loaded after it or they
// would be overwritten.
void LoadGraphics(BPlistWork *wk) {
  const HeapID heap = wk->setup->heap;
  const HeapID tail = (HeapID)(heap | 0x8000);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, tail);
  if (arc) {
    QJL_BGSysLoadArcVCGRStatic(arc, GFX_CHARS, LAYER_BACK, 0, 0, FALSE, tail);
    CutButtons(wk, arc, GFX_BUTTONS, FALSE, tail);
    CutButtons(wk, arc, GFX_PAGE_BUTTONS, TRUE, tail);
    if (wk->fade)
      PaletteFade_LoadArcVCLR(wk->fade, arc, Morvane() ? GFX_PALETTE_MORVANE : GFX_PALETTE_LUNVANE, tail,
                              FADE_SLOT_BG, FADE_BYTES, 0);
    QJL_ArcToolFree(arc);
  }
  if (wk->fade) {
    // Keeps a copy of the unfaded colours from row 12 on (colour 12 * 16 = 192). It has to follow
    // the palette load above, which puts those colours there.
    if (wk->fade->slots[FADE_SLOT_BG].unfaded)
      std::memcpy(wk->savedPalette, wk->fade->slots[FADE_SLOT_BG].unfaded + PAL_BUTTONS * 16, sizeof wk->savedPalette);
  }
  LoadSysMsgBox(LAYER_FRAME, 1, PAL_FRAME, 0, tail);
  if (wk->fade) {
    // LoadSysMsgBox does not go through the fade object, so the frame's row is read back from VRAM
    // into the fade's slot afterwards. 32 bytes are one row of 16 colours.
    PaletteFade_LoadFromVRAM(wk->fade, FADE_SLOT_BG, PAL_FRAME * 16, 32);
    PaletteFade_LoadVCLR(wk->fade, ARC_FONT, FONT_PALETTE, tail, FADE_SLOT_BG, 32, PAL_FONT * 16);
  }
}

void InitText(BPlistWork *wk) {
  const HeapID heap = wk->setup->heap;
  wk->numFont = QJL_FontCreate(ARC_FONT, FONT_NUMBERS, 0, 0, heap);
  wk->msg = QJL_MsgSysLoadData(1, MSG_ARC, MSG_FILE, heap);
  wk->wordSet = QJL_WordSetSystemCreateDefault(heap);
  wk->strBuf = QJL_StrBufCreate(BPLIST_STRBUF, heap);
  wk->queue = PrintQueue_Create(BPLIST_PRINT_QUEUE, heap);
}

// Frees in the reverse of InitText's order, the queue first, and clears each pointer so that a
// second call finds nothing to free and QueueEmpty reports TRUE.
void ExitText(BPlistWork *wk) {
  if (wk->queue) PrintQueue_Free(wk->queue);
  if (wk->strBuf) QJL_StrBufFree(wk->strBuf);
  if (wk->wordSet) QJL_WordSetSystemFree(wk->wordSet);
  if (wk->msg) QJL_MsgDataFree(wk->msg);
  if (wk->numFont) QJL_FontFree(wk->numFont);
  wk->queue = nullptr;
  wk->strBuf = nullptr;
  wk->wordSet = nullptr;
  wk->msg = nullptr;
  wk->numFont = nullptr;
}

void LoadPageScreens(BPlistWork *wk, u32 page) {
  const HeapID tail = (HeapID)(wk->setup->heap | 0x8000);
  // The modulo keeps the page inside the table. Both layers are replaced on each page change,
  // including any experience bar cells written into layer 7.
  loadBGScrToVramByVarcNoReserve(ARC_GRAPHICS, sPageScreens[page % BPLIST_PAGES][0], LAYER_BUTTONS, 0, 0, 0, FALSE,
                                 tail);
  loadBGScrToVramByVarcNoReserve(ARC_GRAPHICS, sPageScreens[page % BPLIST_PAGES][1], LAYER_BACK, 0, 0, 0, FALSE,
                                 tail);
}

// A missing queue counts as empty, so neither a page change nor the exit can wait for it forever.
BOOL QueueEmpty(const BPlistWork *wk) { return !wk->queue || PrintQueue_IsEmpty(wk->queue); }

// Decides where the cursor starts on the new page, from the choices made on the pages before, and
// hands that position to BPlistCursor_ChangePage.
void InitPageCursor(BPlistWork *wk, u32 page) {
  BPlistSetup *s = wk->setup;
  u32 pos = 0;
  switch (page) {
  case BPLIST_PAGE_PARTY:
  case BPLIST_PAGE_POSITION:
    // Back on the party or position page, the remembered button and move belong to an earlier
    // choice and are dropped.
    wk->selectedButton = 0;
    s->selectedMoveSlot = 0;
    pos = s->selectedIndex;
    break;
  case BPLIST_PAGE_SELECTED:
    s->selectedMoveSlot = 0;
    // StateSummary and StateMoves set selectedButton on Back, so the cursor returns to the button
    // that led to them.
    pos = wk->selectedButton;
    break;
  case BPLIST_PAGE_MOVES:
  case BPLIST_PAGE_MOVE_INFO: pos = s->selectedMoveSlot; break;
  // Returning from the confirm page puts the cursor on the move picked in StateForget.
  case BPLIST_PAGE_FORGET: pos = wk->forgetPos; break;
  default: pos = 0; break;
  }
  BPlistCursor_ChangePage(wk, page, pos);
}

// Runs a page change one step a frame; 1 once the new page shows.
BOOL ChangePage(BPlistWork *wk, u32 page) {
  // Queued text must be finished before the old windows are freed in the first step. The same test
  // holds back the second step until the new page's text is drawn, so a change takes two calls at
  // least and more while printing goes on.
  if (!QueueEmpty(wk)) return FALSE;
  if (wk->pageStep == 0) {
    BPlistBmp_FreePageWindows(wk);
    BPlistBmp_CreatePageWindows(wk, page);
    BPlistBmp_DrawPage(wk, page);
    wk->pageStep = 1;
    return FALSE;
  }
  LoadPageScreens(wk, page);
  QJL_BGSysFillScrAsync(LAYER_FRAME, 0);
  QJL_BGSysFillScrAsync(LAYER_TEXT, 0);
  BPlistBmp_TransferPage(wk, page);
  BPlistBmp_DrawInfoFrame(wk);
  // The bar is written into layer 7's screen, which LoadPageScreens has just replaced, so it has
  // to be drawn after that call.
  if (page == BPLIST_PAGE_SUMMARY) BPlistMain_DrawExpBar(wk);
  BPlistObj_SetPage(wk, page);
  InitPageCursor(wk, page);
  BPlistAnm_PutPageButtons(wk, page);
  BPlistAnm_RestorePalette(wk);
  wk->page = (u8)page;
  // Back to step 0, or the next page change would skip freeing and creating its windows.
  wk->pageStep = 0;
  return TRUE;
}

// ---------------------------------------------------------------- states

u32 StateInit(BPlistWork *wk) {
  // Builds the whole screen in one frame while it is black. The slots are filled by SetVoskels
  // before a page is drawn, and the layers exist before graphics are loaded into them.
  BPlistSetup *s = wk->setup;
  G2S_BlendNone();
  // -16 is the darkest setting, so nothing of the set-up below can be seen.
  GXS_SetMasterBrightness(-16);
  wk->tcbEx = QJL_TCBExMgrCreate(s->heap, s->heap, 1, 0);
  // The first page follows from the list's mode; StateWaitWipe picks the input state by the same
  // modes, so the two choices must agree.
  wk->page = s->listType == BPLIST_MODE_FORGET      ? BPLIST_PAGE_FORGET
             : s->listType == BPLIST_MODE_MOVE_INFO ? BPLIST_PAGE_MOVE_INFO
                                                    : BPLIST_PAGE_PARTY;
  wk->appCursor = BAppCursor_Create(s->heap);
  BPlistMain_InitOrder(wk);
  SetVoskels(wk);
  InitBG(wk);
  LoadGraphics(wk);
  InitText(wk);
  LoadPageScreens(wk, wk->page);
  BPlistAnm_PutPageButtons(wk, wk->page);
  BPlistAnm_RestorePalette(wk);
  BPlistObj_Init(wk);
  if (s->listType == BPLIST_MODE_MOVE_INFO) BPlistObj_ShowMoveTypes(wk);
  BPlistObj_SetPage(wk, wk->page);
  BPlistBmp_Init(wk);
  BPlistBmp_DrawPage(wk, wk->page);
  BPlistBmp_TransferPage(wk, wk->page);
  // The caller's key cursor flag is taken over here and written back in Exit, so the cursor's
  // visibility carries over between screens.
  wk->keyCursorShown = s->keyCursorFlag && *s->keyCursorFlag == 1;
  BAppCursor_SetVisible(wk->appCursor, wk->keyCursorShown);
  u32 pos = s->listType == BPLIST_MODE_MOVE_INFO ? s->selectedMoveSlot : 0u;
  if (wk->page == BPLIST_PAGE_PARTY) {
    // If position 0 shows a partner's creature, the cursor starts on position 1 instead.
    if (BPlistMain_IsPartnerSlot(wk, BPlistMain_GetPartySlot(wk, 0))) s->selectedIndex = 1;
    pos = s->selectedIndex;
  }
  BPlistCursor_Create(wk, wk->page, pos);
  if (wk->page == BPLIST_PAGE_SUMMARY) BPlistMain_DrawExpBar(wk);
  // The mask is 2 | 8 = 10, the background and object slots. The fade runs from 16 to 0 here and
  // from 0 to 16 in StateStartExit; several input states wait for it through FadeActive.
  if (wk->fade)
    PaletteFade_StartFade(wk->fade, (1u << FADE_SLOT_BG) | (1u << FADE_SLOT_OBJ), 0xFFFF, 0, 16, 0, 0, s->tasks);
  // From here on Exit has resources to release; before this it frees only the task and the work.
  wk->initialised = 1;
  return BPLIST_ST_START_WIPE;
}

u32 StateStartWipe(BPlistWork *wk) {
  // The wipe starts only after the first page's text has been printed, so no half-drawn page is
  // shown.
  if (!QueueEmpty(wk)) return BPLIST_ST_START_WIPE;
  QJL_WipeSet(4, 1, 1, 0, 6, 1, wk->setup->heap);
  return BPLIST_ST_WAIT_WIPE;
}

u32 StateWaitWipe(BPlistWork *wk) {
  if (!QJL_WipeIsFinished()) return BPLIST_ST_WAIT_WIPE;
  if (wk->setup->listType == BPLIST_MODE_FORGET) return BPLIST_ST_FORGET;
  if (wk->setup->listType == BPLIST_MODE_MOVE_INFO) return BPLIST_ST_MOVE_INFO_ONLY;
  return BPLIST_ST_PARTY;
}

// Handles the party page: a plate selects a creature, and what Back does depends on the mode.
// Until the fade is over no input is read.
u32 StateParty(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  if (FadeActive(wk)) return BPLIST_ST_PARTY;
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  s32 r = ReadCursor(wk);
  // A position that BPlistMain_CheckPos answers with 0 cannot be picked; it is turned into no
  // input at all.
  if (r >= 0 && r < (s32)BPLIST_SLOTS && BPlistMain_CheckPos(wk, (u32)r) == 0) r = CURSOR_MOVE_NONE;
  // B becomes the Back position, so the key and the button share one path below. Past the range
  // check, a value that is no plate goes to the Back handling.
  if (r == CURSOR_MOVE_CANCEL) r = BPLIST_POS_BACK;
  if (r < 0 || r > (s32)BPLIST_POS_BACK) return BPLIST_ST_PARTY;
  if (r < (s32)BPLIST_SLOTS) {
    s->selectedIndex = (u8)r;
    PlaySE(wk, SE_DECIDE);
    BPlistAnm_StartButtonAnm(wk, BPLIST_BTN_PLATE + (u32)r);
    // In item mode the creature is the item's target, and BPlistMain_SelectItemTarget decides the
    // next state.
    if (s->listType == BPLIST_MODE_ITEM) return BPlistMain_SelectItemTarget(wk);
    wk->nextState = BPLIST_ST_TO_PAGE1;
    return BPLIST_ST_WAIT_BUTTON;
  }
  if (s->listType == BPLIST_MODE_FAINTED) {
    u32 target, origin;
    // After a faint Back does not leave the list but takes back the last swap. With no swap to
    // take back nothing happens and the page stays.
    if (!BPlistMain_PopSwap(wk, &target, &origin, TRUE)) return BPLIST_ST_PARTY;
    // The result to clear sits at the lower of the two positions: with target 3 and origin 0 it is
    // results[0].
    s->results[target < origin ? target : origin] = BPLIST_RESULT_NONE;
    wk->swapPos[0] = (u8)target;
    wk->swapPos[1] = (u8)origin;
    PlaySE(wk, SE_BACK);
    return BPLIST_ST_SWAP_ANM;
  }
  // A forced choice cannot be left with Back, so the input is ignored without a sound.
  if (s->listType == BPLIST_MODE_FORCED) return BPLIST_ST_PARTY;
  PlaySE(wk, SE_BACK);
  BPlistAnm_StartButtonAnm(wk, BPLIST_BTN_BACK);
  BPlistMain_ClearChosen(wk);
  // BPLIST_POS_NONE tells the caller that nothing was chosen; StateStartExit leaves this value as
  // it is.
  s->selectedIndex = BPLIST_POS_NONE;
  return BPLIST_ST_START_EXIT;
}

u32 StateSelected(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  const s32 r = ReadCursor(wk);
  if (r == BPLIST_SEL_SWITCH) {
    PlaySE(wk, SE_DECIDE);
    BPlistAnm_StartButtonAnm(wk, BPLIST_BTN_SWITCH);
    // The reason a switch is refused is shown as a message; StateCloseMessage then returns to this
    // page.
    if (!BPlistMain_CanSwitch(wk)) {
      wk->nextState = BPLIST_ST_OPEN_SWITCH_MSG;
      return BPLIST_ST_WAIT_BUTTON;
    }
    if (s->listType != BPLIST_MODE_FAINTED) {
      // The result is a party slot, not the screen position, stored under the battle position that
      // is choosing. An index outside the results array stores nothing.
      if (s->firstCursor < BPLIST_RESULTS)
        s->results[s->firstCursor] = BPlistMain_GetPartySlot(wk, s->selectedIndex);
      return BPLIST_ST_START_EXIT;
    }
    // Unless two have fainted, the place to fill needs no asking and the list ends at once;
    // otherwise page 8 lets the player pick the position.
    if (!BPlistMain_HasTwoFainted(wk)) {
      BPlistMain_ChooseFaintedPos(wk);
      return BPLIST_ST_START_EXIT;
    }
    wk->nextState = BPLIST_ST_TO_PAGE8;
    return BPLIST_ST_WAIT_BUTTON;
  }
  if (r == BPLIST_SEL_SUMMARY || r == BPLIST_SEL_MOVES) {
    // An egg shows neither summary nor moves, so both buttons do nothing for it.
    if (IsEggShown(wk)) return BPLIST_ST_SELECTED;
    PlaySE(wk, SE_DECIDE);
    return WaitButton(wk, r == BPLIST_SEL_SUMMARY ? BPLIST_BTN_SUMMARY1 : BPLIST_BTN_MOVES1,
                      r == BPLIST_SEL_SUMMARY ? BPLIST_ST_TO_PAGE2 : BPLIST_ST_TO_PAGE3);
  }
  if (r == BPLIST_SEL_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE0);
  }
  return BPLIST_ST_SELECTED;
}

// The previous/next arrows of the summary and moves pages; 0 when nothing moves.
u32 StepCreature(BPlistWork *wk, s32 step, u32 stay) {
  // Called by the summary and moves pages with their own state as stay, which is returned when
  // there is no other position to move to. Otherwise the selection changes at once and the page is
  // redrawn after the button animation.
  const u8 next = BPlistMain_GetNextPos(wk, wk->setup->selectedIndex, step);
  if (next == BPLIST_RESULT_NONE) return stay;
  wk->setup->selectedIndex = next;
  PlaySE(wk, SE_DECIDE);
  return WaitButton(wk, step < 0 ? BPLIST_BTN_PREV : BPLIST_BTN_NEXT, BPLIST_ST_REDRAW_PAGE);
}

u32 StateSummary(BPlistWork *wk) {
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  const s32 r = ReadCursor(wk);
  if (r == BPLIST_SUM_PREV || r == BPLIST_SUM_NEXT)
    return StepCreature(wk, r == BPLIST_SUM_PREV ? -1 : 1, BPLIST_ST_SUMMARY);
  if (r == BPLIST_SUM_MOVES) {
    PlaySE(wk, SE_DECIDE);
    return WaitButton(wk, BPLIST_BTN_MOVES2, BPLIST_ST_TO_PAGE3);
  }
  if (r == BPLIST_SUM_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    // Makes InitPageCursor put page 1's cursor on the Summary button.
    wk->selectedButton = BPLIST_SEL_SUMMARY;
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE1);
  }
  return BPLIST_ST_SUMMARY;
}

u32 StateMoves(BPlistWork *wk) {
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  const s32 r = ReadCursor(wk);
  if (r >= 0 && r < (s32)BPLIST_MOVES) {
    // An empty move slot has id 0 and cannot be opened.
    if (Shown(wk).moves[r].id == 0) return BPLIST_ST_MOVES;
    PlaySE(wk, SE_DECIDE);
    // InitPageCursor reads this to place the cursor on page 4.
    wk->setup->selectedMoveSlot = (u8)r;
    return WaitButton(wk, BPLIST_BTN_MOVE + (u32)r, BPLIST_ST_TO_PAGE4);
  }
  if (r == BPLIST_MOVES_PREV || r == BPLIST_MOVES_NEXT)
    return StepCreature(wk, r == BPLIST_MOVES_PREV ? -1 : 1, BPLIST_ST_MOVES);
  if (r == BPLIST_MOVES_SUMMARY) {
    PlaySE(wk, SE_DECIDE);
    return WaitButton(wk, BPLIST_BTN_SUMMARY3, BPLIST_ST_TO_PAGE2);
  }
  if (r == BPLIST_MOVES_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    wk->selectedButton = BPLIST_SEL_MOVES;
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE1);
  }
  return BPLIST_ST_MOVES;
}

// The move info page; in mode 5 its Back ends the list.
u32 MoveInfoInput(BPlistWork *wk, u32 self, BOOL only) {
  if (FadeActive(wk)) return self;
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  const s32 r = ReadCursor(wk);
  if (r >= 0 && r < (s32)BPLIST_MOVES) {
    // Picking the move already shown, or an empty one, changes nothing and makes no sound.
    if ((u32)r == wk->setup->selectedMoveSlot || Shown(wk).moves[r].id == 0) return self;
    PlaySE(wk, SE_DECIDE);
    wk->setup->selectedMoveSlot = (u8)r;
    return BPLIST_ST_TO_PAGE4;
  }
  if (r == BPLIST_INFO_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    if (only) {
      BPlistAnm_StartButtonAnm(wk, BPLIST_BTN_BACK);
      return BPLIST_ST_START_EXIT;
    }
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE3);
  }
  return self;
}

u32 StateMoveInfo(BPlistWork *wk) { return MoveInfoInput(wk, BPLIST_ST_MOVE_INFO, FALSE); }
u32 StateMoveInfoOnly(BPlistWork *wk) { return MoveInfoInput(wk, BPLIST_ST_MOVE_INFO_ONLY, TRUE); }

// Page 8: picks which battle position the creature at swapOrigin takes. Each way out without a
// swap sets selectedIndex back to swapOrigin, because page 1 and Shown read it.
u32 StatePosition(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  if (FadeActive(wk)) return BPLIST_ST_POSITION;
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  s32 r = ReadCursor(wk);
  if (r >= 0 && r < (s32)BPLIST_SLOTS && BPlistMain_CheckPos(wk, (u32)r) == 0) r = CURSOR_MOVE_NONE;
  if (r == CURSOR_MOVE_CANCEL) r = BPLIST_POS_BACK;
  if (r < 0 || r > (s32)BPLIST_POS_BACK) return BPLIST_ST_POSITION;
  if (r == BPLIST_POS_BACK) {
    PlaySE(wk, SE_BACK);
    s->selectedIndex = wk->swapOrigin;
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE1);
  }
  // Picking the creature's own position cancels the move, just as Back does but without the button
  // animation.
  if ((u32)r == wk->swapOrigin) {
    s->selectedIndex = wk->swapOrigin;
    return BPLIST_ST_TO_PAGE1;
  }
  // BPlistMain_CanPlace gets only the work, so the new position must be in selectedIndex before
  // the call; if it is refused, the origin is put back before the message opens.
  s->selectedIndex = (u8)r;
  if (!BPlistMain_CanPlace(wk)) {
    s->selectedIndex = wk->swapOrigin;
    BPlistBmp_OpenMessage(wk);
    wk->nextState = BPLIST_ST_CLOSE_SWAP_MSG;
    return BPLIST_ST_PRINT_MSG;
  }
  PlaySE(wk, SE_DECIDE);
  // The swap is recorded so that Back in StateParty can take it back, and swapPos gives the pair
  // to the plate animation.
  BPlistMain_PushSwap(wk, (u32)r, wk->swapOrigin);
  BPlistMain_SetChosenSlot(wk, (u32)r, wk->swapOrigin);
  wk->swapPos[0] = (u8)r;
  wk->swapPos[1] = wk->swapOrigin;
  return BPLIST_ST_SWAP_ANM;
}

u32 StateSwapAnm(BPlistWork *wk) {
  // Called once a frame until the plates have changed places. Choosing a position and taking one
  // back both come through here.
  if (BPlistMain_SwapPlatesAnm(wk)) return BPLIST_ST_SWAP_ANM;
  // With no reserve left there is nothing more to pick and the list ends; otherwise input goes on
  // in StateParty.
  if (!BPlistMain_HasReserve(wk)) return BPLIST_ST_START_EXIT;
  BPlistAnm_PutReturnButton(wk);
  BPlistBmp_PrintInfo9(wk);
  BPlistBmp_DrawInfoFrame(wk);
  return BPLIST_ST_PARTY;
}

void ClearMessageFrame(BPlistWork *wk) {
  // The window may not exist, in which case there is no frame to clear.
  if (wk->fixedWin[BPLIST_WIN_MSG].win) BmpWin_ClearFrame(wk->fixedWin[BPLIST_WIN_MSG].win, 0);
}

u32 StateCloseSwapMessage(BPlistWork *wk) {
  ClearMessageFrame(wk);
  BPlistBmp_PrintInfo10(wk);
  BPlistBmp_DrawInfoFrame(wk);
  return BPLIST_ST_POSITION;
}

// Repeats the page change each frame by returning self until ChangePage reports that the new page
// shows, then hands over to that page's input state.
u32 ToPage(BPlistWork *wk, u32 page, u32 self, u32 next) { return ChangePage(wk, page) ? next : self; }

u32 StateToPage0(BPlistWork *wk) { return ToPage(wk, 0, BPLIST_ST_TO_PAGE0, BPLIST_ST_PARTY); }
u32 StateToPage1(BPlistWork *wk) { return ToPage(wk, 1, BPLIST_ST_TO_PAGE1, BPLIST_ST_SELECTED); }
u32 StateToPage2(BPlistWork *wk) { return ToPage(wk, 2, BPLIST_ST_TO_PAGE2, BPLIST_ST_SUMMARY); }
u32 StateToPage3(BPlistWork *wk) { return ToPage(wk, 3, BPLIST_ST_TO_PAGE3, BPLIST_ST_MOVES); }
// Page 4 has two input states; in the move info mode the one whose Back ends the list must follow,
// since there is no moves page to return to.
u32 StateToPage4(BPlistWork *wk) {
  return ToPage(wk, 4, BPLIST_ST_TO_PAGE4,
                wk->setup->listType == BPLIST_MODE_MOVE_INFO ? BPLIST_ST_MOVE_INFO_ONLY : BPLIST_ST_MOVE_INFO);
}
u32 StateToPage6(BPlistWork *wk) { return ToPage(wk, 6, BPLIST_ST_TO_PAGE6, BPLIST_ST_FORGET); }
u32 StateToPage7(BPlistWork *wk) { return ToPage(wk, 7, BPLIST_ST_TO_PAGE7, BPLIST_ST_CONFIRM); }
u32 StateToPage5(BPlistWork *wk) { return ToPage(wk, 5, BPLIST_ST_TO_PAGE5, BPLIST_ST_PP_RESTORE); }
u32 StateToPage8(BPlistWork *wk) {
  // The origin is fixed before the page shows, because StatePosition then moves selectedIndex.
  if (wk->pageStep == 0) wk->swapOrigin = wk->setup->selectedIndex;
  return ToPage(wk, 8, BPLIST_ST_TO_PAGE8, BPLIST_ST_POSITION);
}

// Shows another creature on the same page, so windows and screens are kept and only the contents
// are drawn again. StepCreature is the one that leads here, from the summary or moves page, hence
// the two possible return states.
u32 StateRedrawPage(BPlistWork *wk) {
  BPlistObj_SetPage(wk, wk->page);
  BPlistBmp_DrawPage(wk, wk->page);
  BPlistAnm_PutPageButtons(wk, wk->page);
  if (wk->page == BPLIST_PAGE_SUMMARY) BPlistMain_DrawExpBar(wk);
  return wk->page == BPLIST_PAGE_SUMMARY ? BPLIST_ST_SUMMARY : BPLIST_ST_MOVES;
}

u32 StateOpenSwitchMessage(BPlistWork *wk) {
  BPlistBmp_OpenMessage(wk);
  // The state to enter after the text has been printed and a key pressed: printing goes to
  // StateWaitMessageKey, which returns nextState.
  wk->nextState = BPLIST_ST_CLOSE_MSG;
  return BPLIST_ST_PRINT_MSG;
}

u32 StateCloseMessage(BPlistWork *wk) {
  ClearMessageFrame(wk);
  return BPLIST_ST_SELECTED;
}

u32 StatePrintMessage(BPlistWork *wk) {
  PrintStream *p = wk->stream;
  // Without a running stream there is nothing to print, so only the key press is waited for.
  if (!p) return BPLIST_ST_WAIT_MSG_KEY;
  const u32 held = GCTX_HIDGetHeldKeys(), pressed = GCTX_HIDGetPressedKeys();
  const BOOL touched = QJL_HIDIsTouchPressed();
  switch (PrintStream_GetState(p)) {
  case STREAM_PRINTING:
    // msgKeyLatch allows one Continue for each pause: it is set when a key is taken in
    // STREAM_WAITING and released only once printing has resumed, so one pause cannot be continued
    // twice.
    wk->msgKeyLatch = 0;
    // Holding a key is enough to speed up the text, while going past a pause needs a fresh press
    // or a touch.
    if ((held & (KEY_A | KEY_B)) || touched) PrintStream_SetFastWait(p, 0);
    return BPLIST_ST_PRINT_MSG;
  case STREAM_WAITING:
    if (!wk->msgKeyLatch && ((pressed & (KEY_A | KEY_B)) || touched)) {
      PlaySE(wk, SE_MESSAGE);
      PrintStream_Continue(p);
      wk->msgKeyLatch = 1;
    }
    return BPLIST_ST_PRINT_MSG;
  default:
    PrintStream_Delete(p);
    // Cleared so that Exit does not delete the stream a second time.
    wk->stream = nullptr;
    return BPLIST_ST_WAIT_MSG_KEY;
  }
}

u32 StateWaitMessageKey(BPlistWork *wk) {
  if (wk->setup->quitRequest) {
    BPlistMain_ClearChosen(wk);
    return BPLIST_ST_START_EXIT;
  }
  if (!(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) && !QJL_HIDIsTouchPressed()) return BPLIST_ST_WAIT_MSG_KEY;
  // Set by StateHMMessage, whose message has no closing state of its own; the switch and swap
  // messages clear their frame in the state that follows.
  if (wk->clearMsgOnKey) {
    ClearMessageFrame(wk);
    wk->clearMsgOnKey = 0;
  }
  return wk->nextState;
}

u32 StateForget(BPlistWork *wk) {
  if (FadeActive(wk)) return BPLIST_ST_FORGET;
  const s32 r = ReadCursor(wk);
  // The range includes BPLIST_FORGET_NEW, so the new move can be picked too and goes through the
  // same confirm page.
  if (r >= 0 && r <= (s32)BPLIST_FORGET_NEW) {
    wk->setup->selectedMoveSlot = (u8)r;
    wk->forgetPos = (u8)r;
    PlaySE(wk, SE_DECIDE);
    return WaitButton(wk, BPLIST_BTN_FORGET_MOVE + (u32)r, BPLIST_ST_TO_PAGE7);
  }
  if (r == BPLIST_FORGET_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    // Leaving with Back reports the new move, the same value BPlistMain_Start gives for this mode
    // when the list cannot run.
    wk->setup->selectedMoveSlot = BPLIST_MOVE_NEW;
    BPlistAnm_StartButtonAnm(wk, BPLIST_BTN_BACK);
    return BPLIST_ST_START_EXIT;
  }
  return BPLIST_ST_FORGET;
}

BOOL IsHMMove(const BPlistWork *wk) {
  const u32 slot = wk->setup->selectedMoveSlot;
  // The new move is not among the creature's own moves, so it has no entry to test here.
  if (slot >= BPLIST_MOVES) return FALSE;
  return isVskMoveHmMove(nullptr, Shown(wk).moves[slot].id, wk->setup->heap);
}

u32 StateConfirm(BPlistWork *wk) {
  const s32 r = ReadCursor(wk);
  if (r == BPLIST_CONFIRM_FORGET) {
    PlaySE(wk, SE_DECIDE);
    // An HM move is refused: the message shows and StateHMMessage leads back to this page. For
    // others the list ends with selectedMoveSlot, set in StateForget, as the answer.
    return WaitButton(wk, BPLIST_BTN_FORGET, IsHMMove(wk) ? BPLIST_ST_HM_MSG : BPLIST_ST_START_EXIT);
  }
  if (r == BPLIST_CONFIRM_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE6);
  }
  return BPLIST_ST_CONFIRM;
}

u32 StateHMMessage(BPlistWork *wk) {
  BPlistBmp_PrintMessage(wk);
  wk->clearMsgOnKey = 1;
  wk->nextState = BPLIST_ST_CONFIRM;
  return BPLIST_ST_PRINT_MSG;
}

u32 StatePPRestore(BPlistWork *wk) {
  if (QuitRequested(wk)) return BPLIST_ST_START_EXIT;
  const s32 r = ReadCursor(wk);
  if (r >= 0 && r < (s32)BPLIST_MOVES) {
    if (Shown(wk).moves[r].id == 0) return BPLIST_ST_PP_RESTORE;
    wk->setup->selectedMoveSlot = (u8)r;
    // Two values go back to the caller: the party slot in results[0] and the move in
    // selectedMoveSlot.
    wk->setup->results[0] = BPlistMain_GetPartySlot(wk, wk->setup->selectedIndex);
    PlaySE(wk, SE_DECIDE);
    BPlistAnm_StartButtonAnm(wk, BPLIST_BTN_PP_MOVE + (u32)r);
    return BPLIST_ST_START_EXIT;
  }
  if (r == BPLIST_PP_BACK || r == CURSOR_MOVE_CANCEL) {
    PlaySE(wk, SE_BACK);
    return WaitButton(wk, BPLIST_BTN_BACK, BPLIST_ST_TO_PAGE0);
  }
  return BPLIST_ST_PP_RESTORE;
}

u32 StateWaitButtonAnm(BPlistWork *wk) { return wk->buttonAnm.running ? BPLIST_ST_WAIT_BUTTON : wk->nextState; }

u32 StateStartExit(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  // In a multi battle the screen position is halved for the caller: positions 4 and 5 both give 2.
  // BPLIST_POS_NONE must stay whole or it would look like a choice.
  if (BPlistMain_IsMulti(wk) && s->selectedIndex != BPLIST_POS_NONE) s->selectedIndex = (u8)(s->selectedIndex / 2);
  if (wk->fade)
    PaletteFade_StartFade(wk->fade, (1u << FADE_SLOT_BG) | (1u << FADE_SLOT_OBJ), 0xFFFF, 0, 0, 16, 0, s->tasks);
  return BPLIST_ST_WAIT_FADE_OUT;
}

u32 StateWaitFadeOut(BPlistWork *wk) { return FadeActive(wk) ? BPLIST_ST_WAIT_FADE_OUT : BPLIST_ST_END; }

// A state runs once a frame and returns the state for the next one, its own number to stay. The
// table below is indexed by the BPLIST_ST_ values, so its order must match theirs.
typedef u32 (*StateFunc)(BPlistWork *wk);

// The state functions by state; the end state has none.
QZ_MACHDATA StateFunc sStates[BPLIST_STATES] = {
    StateInit,        StateStartWipe,        StateWaitWipe,       StateParty,          StateSelected,
    StateSummary,     StateMoves,            StateMoveInfo,       StatePosition,       StateSwapAnm,
    StateCloseSwapMessage, StateToPage0,     StateToPage1,        StateToPage2,        StateToPage3,
    StateToPage4,     StateToPage6,          StateToPage7,        StateToPage5,        StateToPage8,
    StateRedrawPage,  StateOpenSwitchMessage, StateCloseMessage,  StatePrintMessage,   StateWaitMessageKey,
    StateForget,      StateConfirm,          StateHMMessage,      StatePPRestore,      StateWaitButtonAnm,
    StateMoveInfoOnly, StateStartExit,       StateWaitFadeOut,    nullptr,
};

// Returns FALSE while printing or a wipe is still going on; the state stays BPLIST_ST_END, so Task
// tries again next frame. With immediateEnd set, both are cut short instead.
BOOL Exit(BPlistWork *wk) {
  BPlistSetup *s = wk->setup;
  if (wk->initialised) {
    if (!QueueEmpty(wk)) {
      if (!s->immediateEnd) return FALSE;
      PrintQueue_Clear(wk->queue);
    }
    if (!QJL_WipeIsFinished()) {
      if (!s->immediateEnd) return FALSE;
      QJL_WipeForceEnd();
    }
    // The stream goes before ExitText, which frees the font and the string buffer.
    if (wk->stream) PrintStream_Delete(wk->stream);
    wk->stream = nullptr;
    if (wk->swapFrames) BGWinFrame_Delete(wk->swapFrames);
    wk->swapFrames = nullptr;
    ExitText(wk);
    BPlistObj_Exit(wk);
    BPlistBmp_Exit(wk);
    ExitBG();
    if (wk->tcbEx) QJL_TCBExMgrFree(wk->tcbEx);
    BPlistCursor_Delete(wk);
    if (wk->appCursor) BAppCursor_Delete(wk->appCursor);
    if (s->keyCursorFlag) *s->keyCursorFlag = wk->keyCursorShown ? 1 : 0;
  }
  // The caller polls this flag, so it is set only when the screen's resources have been released.
  // The setup and its palette fade belong to the caller and are not freed.
  s->finished = 1;
  QJL_TCBRemove(wk->task);
  QJL_HeapFree(wk);
  return TRUE;
}

void Task(QJL_TCB *, void *work) {
  BPlistWork *wk = (BPlistWork *)work;
  if (wk->setup->immediateEnd == 1) {
    BPlistMain_ClearChosen(wk);
    // An immediate end skips the remaining states and the closing fade. It can come before
    // StateInit has run; initialised is then 0 and Exit leaves the screen alone.
    wk->state = BPLIST_ST_END;
  }
  // The end state has a null entry in the table and must never be called through it.
  if (wk->state != BPLIST_ST_END) wk->state = sStates[wk->state](wk);
  if (wk->state == BPLIST_ST_END) {
    // A successful Exit has freed wk, so nothing below may run after it.
    Exit(wk);
    return;
  }
  if (wk->tcbEx) QJL_TCBExMgrUpdate(wk->tcbEx);
  BPlistObj_UpdateVoskIconAnims(wk);
  BPlistAnm_MainButtonAnm(wk);
  BPlistBmp_FlushWindows(wk);
}

} // namespace

BPlistWork *BPlistMain_Start(BPlistSetup *setup) {
  // Positions run from 0 to 5; anything else, such as a BPLIST_POS_NONE left from an earlier run,
  // starts at 0.
  if (setup->selectedIndex > 5) setup->selectedIndex = 0;
  if (!setup->tasks) {
    // Nothing would ever run the list: end it now with nothing chosen, so
    // the caller polling the done flag goes on.
    std::fprintf(stderr, "qzport: the battle party list has no task manager to run on; it closes with nothing chosen\n");
    for (u8 &r : setup->results) r = BPLIST_RESULT_NONE;
    setup->selectedIndex = BPLIST_POS_NONE;
    setup->selectedMoveSlot = setup->listType == BPLIST_MODE_FORGET ? (u8)BPLIST_MOVE_NEW : (u8)0;
    setup->finished = 1;
    return nullptr;
  }
  BPlistWork *wk = (BPlistWork *)QJL_HeapAlloc(setup->heap, sizeof(BPlistWork), TRUE);
  wk->setup = setup;
  wk->task = QJL_TCBMgrAddTask(setup->tasks, Task, wk, BPLIST_TASK_PRIORITY);
  // The move info mode opens on the caller's move, so its slot is kept; the other modes start at
  // 0. For the second trainer of a communication multi battle the position moves up by one, 0
  // becoming 1.
  if (setup->listType != BPLIST_MODE_MOVE_INFO) setup->selectedMoveSlot = 0;
  else if (setup->commMulti && setup->multiTrainerIndex == 1) setup->selectedIndex++;
  // Borrowed from the caller and possibly null, which is why each use tests it.
  wk->fade = setup->paletteFade;
  wk->state = BPLIST_ST_INIT;
  wk->initialised = 0;
  return wk;
}

void BPlistMain_DrawExpBar(BPlistWork *wk) {
  const BPlistSlot &c = Shown(wk);
  const u32 level = c.flags & BPLIST_FLAG_LEVEL;
  u32 progress = 0, range = 0;
  // The comparisons keep the unsigned subtractions from wrapping round. At level 100, or with
  // values out of order, progress and range stay 0 and the bar is empty. With a floor of 8000, a
  // next level at 9261 and 8500 points, progress is 500 and range 1261.
  if (level < MAX_LEVEL && c.exp >= c.expFloor && c.expNext >= c.expFloor) {
    progress = c.exp - c.expFloor;
    range = c.expNext - c.expFloor;
  }
  u32 dots = range == 0 ? 0 : HPGauge_GetFill(progress, range, EXP_DOTS);
  // Any progress at all shows at least one dot, even where the scaling rounds down to none.
  if (progress != 0 && range != 0 && dots == 0) dots = 1;
  u16 *screen = QJL_BGSysIsScrHeapExists(LAYER_BACK);
  if (screen) {
    for (u32 i = 0; i < EXP_CELLS; i++) {
      // Each cell takes up to 8 dots from the left. With 20 dots the cells hold 8, 8 and 4, giving
      // tiles 30, 30 and 22 + 4 = 26; the other five get the empty tile 22.
      const u32 left = dots >= 8 ? 8 : dots;
      dots -= left;
      u16 &cell = screen[EXP_ROW * 32 + EXP_COL + i];
      // The top four bits of a screen entry are its palette and are kept; the tile number is
      // replaced and the flip bits are cleared.
      cell = (u16)((cell & 0xF000) | (left < 8 ? EXP_TILE + left : EXP_FULL_TILE));
    }
  }
  QJL_BGSysQueueScrLoad(LAYER_BACK);
}

} // namespace QZ_NS
