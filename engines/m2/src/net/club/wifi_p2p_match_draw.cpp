// The club's drawing: the room built and faded in, the lower screen's
// buttons and a friend's page, the player's info bar, the cell actors and
// the texts' buffers. Screen data comes from the club archive: every
// rectangle copied out of it is checked against the screen it is taken from.
#include "m2/wifi_p2p_match_view.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmn.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/confirm_dialog.h"
#include "m2/event_wifi_club.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wifi_mcr.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_menu.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_status.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

QZ_MACHDATA ClActSysSetup sWifiP2PMatchClActSysSetup;
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_draw_sWifiP2PMatchClActSysSetup", sWifiP2PMatchClActSysSetup,
         "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA ClActSurfaceSetup sWifiP2PMatchSurfaceSetups[2];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_draw_sWifiP2PMatchSurfaceSetups", sWifiP2PMatchSurfaceSetups, "s16*4,u32*2")
// Members of the club archive: the upper and lower screens' palettes, the
// icon characters and the icon screen.
QZ_MACHDATA u16 sWifiP2PMatchIconFiles[4];
// Entry 2 is loaded twice in WifiP2PMatch_DrawInit, once for LAYER_INFO_ICONS and once for
// LAYER_BUTTONS, because DrawIcon is used on both layers.
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_draw_sWifiP2PMatchIconFiles", sWifiP2PMatchIconFiles, "u16")

namespace {

// Rectangles and window sizes below are in tiles of 8 x 8 pixels, while the x and y given to
// DrawMsg count pixels inside a window. Four buttons of BUTTON_H 6 stack to 24 tiles, the height
// of the screen, and two columns of BUTTON_W 16 fill its 32 tiles of width.
enum : u32 {
  CLUB_ARC = 32,
  HEAP_ROOM = 33,
  ACTORS = 100,
  SURFACES = 2,
  FILE_BASE_SCREEN = 22,
  FILE_BUTTON_SCREEN = 23,
  FILE_DETAIL_SCREEN = 25,
  STATIC_CHARS = 128,
  LAYER_INFO_ICONS = 1,
  LAYER_WINDOWS = 2,
  LAYER_INFO = 3,
  LAYER_BASE = 4,
  LAYER_BUTTONS = 6,
  LAYER_NAMES = 7,
  TEXT_PALETTE = 15,
  MSG_FRAME_CHAR = 1,
  MSG_FRAME_PALETTE = 13,
  BUTTON_W = 16,
  BUTTON_H = 6,
  ICON_ROW = 16,  // icons in a row of the icon screen
  MSG_NAME = 33,
  MSG_WON_LABEL = 35,
  MSG_WON = 36,
  MSG_LOST = 37,
  MSG_TRADE_LABEL = 38,
  MSG_TRADES = 39,
  MSG_LAST_LABEL = 42,
  MSG_LAST_DATE = 44,
  PLAYER_FEMALE_VIEW = 17,
  PLAYER_MALE_VIEW = 16,
  TOUCHBAR_RETURN = 1,
  ICON_X = 22,
  ICON_Y = 54,
  ICON_STEP = 40,
};

// Selectors for WifiList_GetFriendParam, which takes them together with a friend's zero-based
// slot.
enum : u32 {
  R_WON = 2, R_LOST = 3, R_TRADES = 4, R_YEAR = 5, R_MONTH = 6, R_DAY = 7, R_VIEW = 8, R_GENDER = 9,
};

HeapID Heap() { return (HeapID)WIFI_P2PMATCH_HEAP; }

// The screen's width and height in tiles, and its entries.
struct Screen {
  // Points into the loaded screen file and owns nothing, so a Screen must not outlive the file it
  // was made from.
  const u16 *map = nullptr;
  u32 w = 0, h = 0;
};

// Reads the header byte by byte, low byte first, so the data needs no alignment. Null data gives a
// null map and zero sizes, which callers test for.
Screen ScreenOf(const void *data) {
  Screen s;
  if (!data) return s;
  const u8 *b = (const u8 *)data;
  const u32 size = (u32)b[G2DIO_SCREEN_SIZE_AT] | (u32)b[G2DIO_SCREEN_SIZE_AT + 1] << 8 |
                   (u32)b[G2DIO_SCREEN_SIZE_AT + 2] << 16 | (u32)b[G2DIO_SCREEN_SIZE_AT + 3] << 24;
  // The header holds pixels and the callers work in tiles: 256 x 192 pixels become 32 x 24 tiles.
  s.w = ((u32)b[0] | (u32)b[1] << 8) / 8;
  s.h = ((u32)b[2] | (u32)b[3] << 8) / 8;
  // An entry is two bytes, so 32 x 24 tiles need 1536 bytes. If the header's data size is smaller,
  // both sizes become 0: CopyRect then refuses a non-empty rectangle and ShiftChars loops over
  // nothing.
  if (s.w * s.h * 2 > size) s.w = s.h = 0;  // the entries the header claims are not there
  s.map = (const u16 *)(b + G2DIO_SCREEN_ENTRIES_AT);
  return s;
}

// A w x h-tile rectangle of `src` at (sx, sy) onto the layer at (dx, dy).
void CopyRect(u32 layer, u32 dx, u32 dy, u32 w, u32 h, const void *src, u32 sx, u32 sy) {
  const Screen s = ScreenOf(src);
  if (!s.map || sx + w > s.w || sy + h > s.h) {
    std::fprintf(stderr, "qzport: club screen rectangle (%u, %u) %u x %u lies outside its screen; not drawn\n",
                 (unsigned)sx, (unsigned)sy, (unsigned)w, (unsigned)h);
    return;
  }
  QJL_BGSysLoadScrArea(layer, (u8)dx, (u8)dy, (u8)w, (u8)h, s.map, (u8)sx, (u8)sy, (u8)s.w, (u8)s.h);
}

// Icon n of the icon set (2 x 2 tiles) at tile (x, y) of a layer.
void DrawIcon(WifiP2PMatchView *v, u32 layer, u32 x, u32 y, u32 n) {
  if (!v->iconScreen) return;
  CopyRect(layer, x, y, 2, 2, v->iconScreen, 2 * (n % ICON_ROW), 2 * (n / ICON_ROW));
}

// Takes the pointer by reference and nulls it, so a second call does nothing and the "create if
// missing" tests elsewhere hold. The screen is cleared first, while the window still exists to
// tell which tiles it covers.
void FreeWindow(BmpWin *&w) {
  if (!w) return;
  BmpWin_ClearScreen(w);
  BmpWin_Free(w);
  w = nullptr;
}

// Only the file is an allocation to free; data was handed out by the reader along with it and
// becomes invalid at the same moment, so both are nulled together.
void FreeFile(void *&file, void *&data) {
  if (file) QJL_HeapFree(file);
  file = data = nullptr;
}

// The screen's tiles follow 128 static characters.
void ShiftChars(void *data) {
  Screen s = ScreenOf(data);
  if (!s.map) return;
  u16 *e = (u16 *)s.map;
  // The low ten bits are the character number; the upper six hold flip and palette and must
  // survive. Entry 0x1005 becomes 0x1085. The mask keeps a carry out of the flip bits.
  for (u32 i = 0; i < s.w * s.h; i++) e[i] = (u16)((e[i] & 0xFC00) | ((e[i] + STATIC_CHARS) & 0x3FF));
}

WifiList *Roster(WifiP2PMatchWork *wk) { return GameData_GetWifiList(wk->param->gameData); }

// A message of the club file, expanded with the word set, at (x, y).
void DrawMsg(WifiP2PMatchView *v, BmpWin *w, u32 id, s32 x, s32 y, u16 colour) {
  if (!w || !v->msg || !v->fonts[0] || !v->texts[0] || !v->texts[1]) return;
  QJL_MsgDataLoadStrbuf(v->msg, id, v->texts[0]);
  QJL_WordSetFormatStrbuf(v->words, v->texts[1], v->texts[0]);
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), x, y, v->texts[1], v->fonts[0], colour);
}

u16 Colour(u32 letter, u32 shadow, u32 back) { return QJL_TextRndPackColour(letter, shadow, back); }

// Puts the friend's name in the word set for the MSG_NAME drawing that follows. With a slot out of
// range the word set keeps whatever it held.
void FriendName(WifiP2PMatchWork *wk, u32 slot) {
  if (wk->view.words && slot < WIFI_P2PMATCH_FRIENDS) WifiP2PMatch_SetFriendNameWord(wk, slot);
}

// The status text of a game mode; the last four battle ones show their plain form.
u32 StatusText(u32 mode) {
  const u32 id = WifiP2PMatch_GetStatusMsg(mode);
  return id >= 141 && id <= 144 ? id - 81 : id;
}

// A slot out of range gives null, and callers treat null as a friend without a status: mode 0,
// status 0 and voice off.
const WIFI_STATUS *Record(u32 slot) {
  return slot < WIFI_P2PMATCH_FRIENDS ? WifiP2PMatch_GetFriendStatusData((s32)slot) : nullptr;
}

u32 VoiceIcon(const WIFI_STATUS *r) {
  return r && WIFI_STATUS_GetUseVChat(r) ? WIFI_P2PMATCH_ICON_VOICE_ON : WIFI_P2PMATCH_ICON_VOICE_OFF;
}

// Resources are loaded only on the club's own unit: a view without one has none.
void FreeTrainer(WifiP2PMatchView *v) {
  if (v->trainer) ClActor_Delete(v->trainer);
  v->trainer = nullptr;
  if (!v->unit) return;
  if (v->trainerRes[2] >= 0) ClActSys_FreeCellAnims((u32)v->trainerRes[2]);
  if (v->trainerRes[1] >= 0) ClActSys_FreePltt((u32)v->trainerRes[1]);
  if (v->trainerRes[0] >= 0) ClActSys_FreeChars((u32)v->trainerRes[0]);
  v->trainerRes[0] = v->trainerRes[1] = v->trainerRes[2] = -1;
}

// Frees the previous trainer first, so opening another friend's page does not leave its actor and
// resources behind.
void CreateTrainer(WifiP2PMatchWork *wk, u32 slot) {
  WifiP2PMatchView *v = &wk->view;
  FreeTrainer(v);
  if (!v->unit) return;
  const u32 cls = UnionView_GetTrainerClass(WifiList_GetFriendParam(Roster(wk), slot, R_VIEW));
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRAINER_FRONT, Heap());
  if (!arc) return;
  v->trainerRes[0] = ClActSys_LoadChars(arc, GetTrSpriteCharacter1DatID(cls, 0), FALSE, CLACT_VRAM_SUB, Heap());
  v->trainerRes[1] = ClActSys_LoadPlttRange(arc, GetTrSpritePaletteDatID(cls, 0), CLACT_VRAM_SUB, 0, 0, 1, Heap());
  v->trainerRes[2] = ClActSys_LoadCellAnims(arc, GetTrSpriteCellDatID(cls, 0), GetTrSpriteCellAnmDatID(cls, 0), Heap());
  QJL_ArcToolFree(arc);
  // After a partial load no actor is made. The indexes that did load stay in trainerRes, and the
  // next FreeTrainer gives them back.
  if (v->trainerRes[0] < 0 || v->trainerRes[1] < 0 || v->trainerRes[2] < 0) return;
  const ClActorSetup s = {40, 104, 0, 0, 0};
  // The last number before the heap goes with the video memory used: 1 here for resources loaded
  // to the sub side, 0 for the party icons on the main side.
  v->trainer = ClActor_Create(v->unit, (u16)v->trainerRes[0], (u16)v->trainerRes[1], (u16)v->trainerRes[2], &s, 1,
                              Heap());
}

// Fills in only the windows that are missing, so both WifiP2PMatch_ViewInit and
// WifiP2PMatch_FreeFriendDetail can call it. Buttons run down a column of four and then to the
// next one: button 5 is column 1, row 1, so its window starts at tile (20, 7).
void NameWindows(WifiP2PMatchView *v) {
  for (u32 i = 0; i < WIFI_P2PMATCH_PAGE_BUTTONS; i++)
    if (!v->nameWins[i])
      v->nameWins[i] = BmpWin_CreateDynamic(LAYER_NAMES, (u8)(BUTTON_W * (i / 4) + 4), (u8)(BUTTON_H * (i % 4) + 1), 9,
                                            3, TEXT_PALETTE, FALSE);
}

// The bar is given LAYER_BASE, which is why closing the page loads the base screen onto that layer
// again. It also uses the actor unit, so it must be freed before the unit is.
void CreateTouchBar(WifiP2PMatchView *v) {
  if (v->touchBar || !v->unit) return;
  static const TouchBarItem kReturn[1] = {{TOUCHBAR_RETURN, 232, 168, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const TouchBarSetup s = {kReturn, 1, v->unit, LAYER_BASE, 15, 12, 2, TRUE};
  v->touchBar = TouchBar_Create(&s, Heap());
}

}  // namespace

// ---------------------------------------------------------------- texts

void WifiP2PMatch_InitMessages(WifiP2PMatchWork *wk) {
  static const u16 kChars[WIFI_P2PMATCH_TEXTS] = {380, 380, 380, 180};
  for (u32 i = 0; i < WIFI_P2PMATCH_TEXTS; i++)
    if (!wk->view.texts[i]) wk->view.texts[i] = QJL_StrBufCreate(kChars[i], Heap());
}

void WifiP2PMatch_ExitMessages(WifiP2PMatchWork *wk) {
  for (QJL_StrBuf *&t : wk->view.texts) {
    if (t) QJL_StrBufFree(t);
    t = nullptr;
  }
}

// Closes whatever menu, question or message is open along with the windows. The name windows and
// the friend's page are left alone, since they belong to WifiP2PMatch_ViewExit.
void WifiP2PMatch_FreeWindows(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  WifiP2PMatch_CloseListMenu(wk);
  WifiP2PMatch_FreeRulesWindow(wk);
  if (v->yesNo) ConfirmDialog_Free(v->yesNo);
  v->yesNo = nullptr;
  WifiP2PMatch_EndMessage(wk);
  FreeWindow(v->partyWin);
  FreeWindow(v->titleWin);
  FreeWindow(v->infoWin);
  FreeWindow(v->roomBox);
}

// ---------------------------------------------------------------- the cell actors, the icon set and the frame

void WifiP2PMatch_DrawInit(WifiP2PMatchWork *wk, const QJL_BGSysVRAMBanks *banks) {
  WifiP2PMatchView *v = &wk->view;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CLUB_ARC, Heap())) {
    QJL_G2DIOLoadArcVCLRDefault(arc, sWifiP2PMatchIconFiles[0], G2DIO_PLTT_MAIN_BG, 0, 0, Heap());
    QJL_G2DIOLoadArcVCLRDefault(arc, sWifiP2PMatchIconFiles[1], G2DIO_PLTT_SUB_BG, 0, 0, Heap());
    QJL_BGSysLoadArcVCGRStatic(arc, sWifiP2PMatchIconFiles[2], LAYER_INFO_ICONS, 0, 0, FALSE, Heap());
    QJL_BGSysLoadArcVCGRStatic(arc, sWifiP2PMatchIconFiles[2], LAYER_BUTTONS, 0, 0, FALSE, Heap());
    v->iconScreenFile = QJL_G2DIOReadVSCRArc(arc, sWifiP2PMatchIconFiles[3], FALSE, &v->iconScreen, Heap());
    QJL_ArcToolFree(arc);
  }
  // The actor system comes before the unit and renderer built on it; WifiP2PMatch_DrawExit deletes
  // them in an order that leaves the system for last.
  ClActSys_Create(&sWifiP2PMatchClActSysSetup, banks, Heap());
  v->unit = ClActUnit_Create(ACTORS, 0, Heap());
  v->renderer = ClActRenderer_Create(sWifiP2PMatchSurfaceSetups, SURFACES, Heap());
  if (v->unit && v->renderer) ClActUnit_SetRenderer(v->unit, v->renderer);
  // Zero could be a real resource index, so "not loaded" has to be written as -1 before a free
  // function tests for >= 0.
  for (s32 &r : v->trainerRes) r = -1;
  for (s32 &r : v->voskIconRes) r = -1;
  for (s32 &r : v->voskIconChars) r = -1;
  // The cursor's choice is 0 or 1, so 2 matches neither and makes WifiP2PMatch_PartyMenuMain draw
  // the party on its first pass.
  v->partyShown = 2;
}

// Actors and the touch bar use the unit, so they are freed before it, and the actor system is
// deleted after everything built on it.
void WifiP2PMatch_DrawExit(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  WifiP2PMatch_ViewExit(wk);
  FreeFile(v->iconScreenFile, v->iconScreen);
  WifiP2PMatch_FreeVoskIcons(wk);
  // WifiP2PMatch_ViewExit returns early when the view is not up, so the trainer and touch bar are
  // released here as well; both are null if it already did so.
  FreeTrainer(v);
  if (v->touchBar) TouchBar_Free(v->touchBar);
  v->touchBar = nullptr;
  if (v->unit) ClActUnit_Delete(v->unit);
  v->unit = nullptr;
  if (v->renderer) ClActRenderer_Delete(v->renderer);
  v->renderer = nullptr;
  ClActSys_Delete();
}

void WifiP2PMatch_DrawFrame(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  ClActSys_Draw();
  if (v->queues[0]) {
    u8 letter, shadow, back;
    // The text colours are global state. They are saved, changed for the tasks and the first
    // queue, and put back so that other text, including the second queue, keeps the colours it
    // had.
    QJL_TextRndGetGlobalColors(&letter, &shadow, &back);
    QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
    if (v->tasks) QJL_TCBExMgrUpdate(v->tasks);
    PrintQueue_Main(v->queues[0]);
    QJL_TextRndUpdateColorIndexLUT(letter, shadow, back);
  }
  if (v->queues[1]) PrintQueue_Main(v->queues[1]);
}

// ---------------------------------------------------------------- the lower screen's view

void WifiP2PMatch_ViewInit(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (v->viewUp || !v->graphicsUp) return;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CLUB_ARC, Heap())) {
    v->buttonScreenFile = QJL_G2DIOReadVSCRArc(arc, FILE_BUTTON_SCREEN, FALSE, &v->buttonScreen, Heap());
    v->detailScreenFile = QJL_G2DIOReadVSCRArc(arc, FILE_DETAIL_SCREEN, FALSE, &v->detailScreen, Heap());
    QJL_G2DIOLoadVSCRSync(arc, FILE_BASE_SCREEN, LAYER_BASE, 0, 0, 0, FALSE, Heap());
    QJL_ArcToolFree(arc);
  }
  ShiftChars(v->buttonScreen);
  ShiftChars(v->detailScreen);
  v->buttons = QJL_BMN_Create(sWifiP2PMatchViewButtonRects, WifiP2PMatch_ViewButtonCallback, wk, Heap());
  NameWindows(v);
  // Set before the redraw, because WifiP2PMatch_ViewDrawButton returns at once while it is 0.
  v->viewUp = 1;
  WifiP2PMatch_ViewRedrawButtons(wk);
}

void WifiP2PMatch_ViewExit(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->viewUp) return;
  // Cleared before the page is freed: WifiP2PMatch_FreeFriendDetail would otherwise take the view
  // as staying up, create the name windows again and reload the base screen.
  v->viewUp = 0;
  WifiP2PMatch_FreeFriendDetail(wk);
  for (BmpWin *&w : v->nameWins) FreeWindow(w);
  for (BmpWin *&w : v->detailWins) FreeWindow(w);
  if (v->buttons) QJL_BMN_Delete(v->buttons);
  v->buttons = nullptr;
  FreeFile(v->buttonScreenFile, v->buttonScreen);
  FreeFile(v->detailScreenFile, v->detailScreen);
  v->viewUp = 0;
}

// Draws one button of the current page from friendState, the roster and the friend's status. The
// button's picture goes down first, as it covers the tiles where the two icons are then placed.
void WifiP2PMatch_ViewDrawButton(WifiP2PMatchWork *wk, u32 button) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->viewUp || button >= WIFI_P2PMATCH_PAGE_BUTTONS) return;
  // The page is wrapped to a valid one before use. slot counts from 0 and serves the roster and
  // status calls; no counts from 1 and matches friendState and touchedFriend, where 0 means no
  // friend.
  const u32 slot = (v->page % WIFI_P2PMATCH_PAGES) * WIFI_P2PMATCH_PAGE_BUTTONS + button;
  const u32 no = slot + 1;
  const u32 x = BUTTON_W * (button / 4), y = BUTTON_H * (button % 4);
  BmpWin *name = v->nameWins[button];
  // Clearing the name even for an empty place removes the text of the friend shown there on the
  // page before.
  if (name) QJL_BitmapFill(BmpWin_GetBitmap(name), 0);
  const bool shown = v->friendState[no] != WIFI_P2PMATCH_FRIEND_NONE;
  if (!shown) {
    // Row 18 is 3 x 6, the fourth button picture down, and it is the same for both genders. The
    // pictures above it start at rows 0, 6 and 12.
    if (v->buttonScreen) CopyRect(LAYER_BUTTONS, x, y, BUTTON_W, BUTTON_H, v->buttonScreen, 0, 18);
  } else {
    const bool touched = v->touchedFriend == no;
    const u32 gender = WifiList_GetFriendParam(Roster(wk), slot, R_GENDER) ? 1 : 0;
    const u32 frame = touched ? v->buttonFrame : 0;
    // The gender picks the column and the animation frame the row: gender 1 with frame 2 is copied
    // from tile (16, 12). A button that is not touched stays at frame 0.
    if (v->buttonScreen) CopyRect(LAYER_BUTTONS, x, y, BUTTON_W, BUTTON_H, v->buttonScreen, BUTTON_W * gender,
                                  BUTTON_H * frame);
    FriendName(wk, slot);
    DrawMsg(v, name, MSG_NAME, 2, 8, Colour(15, 2, 0));
    const WIFI_STATUS *r = Record(slot);
    const u32 add = touched ? (u32)WIFI_P2PMATCH_ICON_TOUCHED : 0u;
    // Stays 0 unless the friend has a status and a record exists, so the record is never read
    // through a null pointer.
    const u32 status = WifiP2PMatch_GetFriendStatus((s32)slot) && r ? WIFI_STATUS_GetWifiStatus(r) : 0;
    DrawIcon(v, LAYER_BUTTONS, x + 2, y + 2, WifiP2PMatch_GetIconNo(r ? WIFI_STATUS_GetGameMode(r) : 0, status) + add);
    DrawIcon(v, LAYER_BUTTONS, x + 12, y + 2, VoiceIcon(r) + add);
  }
  if (name) {
    BmpWin_FlushChar(name);
    BmpWin_FlushMap(name);
  }
  QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
}

// Needs the view up and a touched friend. The order matters: the page's screen replaces the
// buttons, the name windows are freed, and only then are the page's windows created, drawn, and
// joined by the trainer and the touch bar.
void WifiP2PMatch_OpenFriendDetail(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->viewUp || !v->touchedFriend) return;
  if (v->detailScreen) {
    const Screen s = ScreenOf(v->detailScreen);
    // Limited to the 32 x 24 visible tiles and to the screen's own size, so a smaller screen is
    // drawn as far as it goes where CopyRect would refuse a full-size request.
    CopyRect(LAYER_BUTTONS, 0, 0, s.w < 32 ? s.w : 32, s.h < 24 ? s.h : 24, v->detailScreen, 0, 0);
    QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
  }
  // Background 7 is cleared: the page's windows take the names' characters.
  for (BmpWin *&w : v->nameWins) FreeWindow(w);
  if (!v->detailWins[0]) v->detailWins[0] = BmpWin_CreateDynamic(LAYER_NAMES, 1, 1, 30, 2, TEXT_PALETTE, FALSE);
  if (!v->detailWins[1]) v->detailWins[1] = BmpWin_CreateDynamic(LAYER_NAMES, 1, 5, 30, 17, TEXT_PALETTE, FALSE);
  WifiP2PMatch_DrawFriendDetail(wk);
  CreateTrainer(wk, v->touchedFriend - 1u);
  CreateTouchBar(v);
}

// Can be called again while the page is open to refresh it: the windows are cleared and redrawn,
// not created. A window that is missing is skipped.
void WifiP2PMatch_DrawFriendDetail(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->viewUp || !v->touchedFriend || v->touchedFriend > WIFI_P2PMATCH_FRIENDS) return;
  const u32 slot = v->touchedFriend - 1u;
  WifiList *roster = Roster(wk);
  const WIFI_STATUS *r = Record(slot);
  const u32 mode = r ? WIFI_STATUS_GetGameMode(r) : 0;
  const u32 status = WifiP2PMatch_GetFriendStatus((s32)slot) && r ? WIFI_STATUS_GetWifiStatus(r) : 0;
  const u16 body = Colour(15, 2, 0);
  BmpWin *top = v->detailWins[0], *main = v->detailWins[1];
  for (BmpWin *w : v->detailWins)
    if (w) QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
  FriendName(wk, slot);
  DrawMsg(v, top, MSG_NAME, 25, 0, body);
  DrawMsg(v, top, StatusText(mode), 96, 0, body);
  DrawMsg(v, main, MSG_WON_LABEL, 104, 0, body);
  // Word 0 is reused for the wins, losses and trades, so each number must be set right before the
  // message that shows it; grouping the three would print the last one three times.
  if (v->words) WordSetNumber(v->words, 0, (s32)WifiList_GetFriendParam(roster, slot, R_WON), 4, NUMBER_SPACES, FALSE);
  DrawMsg(v, main, MSG_WON, 176, 24, body);
  if (v->words) WordSetNumber(v->words, 0, (s32)WifiList_GetFriendParam(roster, slot, R_LOST), 4, NUMBER_SPACES, FALSE);
  DrawMsg(v, main, MSG_LOST, 176, 40, body);
  DrawMsg(v, main, MSG_TRADE_LABEL, 104, 64, body);
  if (v->words)
    WordSetNumber(v->words, 0, (s32)WifiList_GetFriendParam(roster, slot, R_TRADES), 4, NUMBER_SPACES, FALSE);
  DrawMsg(v, main, MSG_TRADES, 188, 64, body);
  DrawMsg(v, main, MSG_LAST_LABEL, 8, 96, body);
  // A day of 0 stands for no date: the label is still drawn, but the date after it is left out.
  const u32 day = WifiList_GetFriendParam(roster, slot, R_DAY);
  if (day && v->words) {
    WordSetNumber(v->words, 0, (s32)WifiList_GetFriendParam(roster, slot, R_YEAR), 4, NUMBER_LEFT, FALSE);
    WordSetNumber(v->words, 1, (s32)WifiList_GetFriendParam(roster, slot, R_MONTH), 2, NUMBER_LEFT, FALSE);
    WordSetNumber(v->words, 2, (s32)day, 2, NUMBER_LEFT, FALSE);
    DrawMsg(v, main, MSG_LAST_DATE, 152, 96, body);
  }
  for (BmpWin *w : v->detailWins)
    if (w) {
      BmpWin_FlushChar(w);
      BmpWin_FlushMap(w);
    }
  DrawIcon(v, LAYER_BUTTONS, 2, 1, WifiP2PMatch_GetIconNo(mode, status) + WIFI_P2PMATCH_ICON_DETAIL);
  DrawIcon(v, LAYER_BUTTONS, 28, 1, VoiceIcon(r) + WIFI_P2PMATCH_ICON_DETAIL);
  QJL_BGSysQueueScrLoad(LAYER_BUTTONS);
}

// Serves two cases: closing the page while the view stays, and tearing the view down, where viewUp
// is already 0 and the function stops after freeing.
void WifiP2PMatch_FreeFriendDetail(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  FreeTrainer(v);
  if (v->touchBar) TouchBar_Free(v->touchBar);
  v->touchBar = nullptr;
  for (BmpWin *&w : v->detailWins) FreeWindow(w);
  if (!v->viewUp) return;
  // Comes after the page's windows are gone, since both sets share the layer's characters. The new
  // name windows have no names yet; WifiP2PMatch_ViewDrawButton has to fill them and restore the
  // button pictures.
  NameWindows(v);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CLUB_ARC, Heap())) {
    QJL_G2DIOLoadVSCRSync(arc, FILE_BASE_SCREEN, LAYER_BASE, 0, 0, 0, FALSE, Heap());
    QJL_ArcToolFree(arc);
  }
}

// Also advances the bar before reading its answer, so the bar only moves on while this is being
// called. With no bar open it returns FALSE.
BOOL WifiP2PMatch_DetailTouchBarDecided(WifiP2PMatchWork *wk) {
  TouchBar *bar = wk->view.touchBar;
  if (!bar) return FALSE;
  TouchBar_Main(bar);
  return TouchBar_GetDecided(bar) != TOUCHBAR_NONE;
}

// ---------------------------------------------------------------- the upper screen's info bar

void WifiP2PMatch_DrawMyInfo(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->infoWin || !wk->param || !wk->myStatus) return;
  QJL_BitmapFill(BmpWin_GetBitmap(v->infoWin), 0);
  PlayerInfo *me = GetGameDataPlayerInfo(wk->param->gameData);
  const bool female = me && getTrainerGender(me);
  if (me && v->texts[3] && v->fonts[0]) {
    // This string buffer is a new one owned here, so it is freed as soon as it is drawn.
    QJL_StrBuf *name = copyTrainerNameToNewStrbuf(me, Heap());
    if (name) {
      QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(v->infoWin), 32, 0, name, v->fonts[0],
                                     female ? Colour(3, 4, 0) : Colour(5, 6, 0));
      QJL_StrBufFree(name);
    }
  }
  const WIFI_STATUS *own = wk->myStatus;
  const u32 mode = WIFI_STATUS_GetGameMode(own);
  const s32 partner = XNCRap_GetFriendIndex();
  // A partner's name is shown only when the player is playing in voice chat mode and the index is
  // a real slot. The range check also rejects a negative index before it is cast to unsigned.
  const bool chatting = WIFI_STATUS_GetWifiStatus(own) == WIFI_STATUS_PLAYING && mode == WIFI_GAME_VCHAT && partner >= 0 &&
                        partner < (s32)WIFI_P2PMATCH_FRIENDS;
  if (chatting) {
    FriendName(wk, (u32)partner);
    const bool hers = WifiList_GetFriendParam(Roster(wk), (u32)partner, R_GENDER) != 0;
    DrawMsg(v, v->infoWin, MSG_NAME, 102, 0, hers ? Colour(3, 4, 0) : Colour(5, 6, 0));
  } else {
    DrawMsg(v, v->infoWin, StatusText(mode), 102, 0, Colour(1, 2, 0));
  }
  BmpWin_FlushChar(v->infoWin);
  BmpWin_FlushMap(v->infoWin);
  DrawIcon(v, LAYER_INFO_ICONS, 2, 1,
           WifiP2PMatch_GetIconNo(mode, WIFI_STATUS_GetWifiStatus(own)) + WIFI_P2PMATCH_ICON_INFO);
  const u32 voice = WIFI_STATUS_GetVChatStatus(own) ? WIFI_P2PMATCH_ICON_VOICE_ON : WIFI_P2PMATCH_ICON_VOICE_OFF;
  DrawIcon(v, LAYER_INFO_ICONS, 26, 1, voice + WIFI_P2PMATCH_ICON_INFO);
  QJL_BGSysQueueScrLoad(LAYER_INFO_ICONS);
}

void WifiP2PMatch_DrawVChatTalkIcon(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->infoWin) return;
  const u32 icon = XNCRap_GetVoiceChatSpeaking() ? WIFI_P2PMATCH_ICON_TALK : WIFI_P2PMATCH_ICON_SILENT;
  // Uses tile (2, 1), the same place as the status icon in WifiP2PMatch_DrawMyInfo, so whichever
  // of the two ran last is what shows.
  DrawIcon(v, LAYER_INFO_ICONS, 2, 1, icon);
  QJL_BGSysQueueScrLoad(LAYER_INFO_ICONS);
}

// ---------------------------------------------------------------- building the room

void WifiP2PMatch_StartRoom(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  XNCRap_SetRequestFunc(WifiP2PMatch_ConnectRequestFunc);
  XNCRap_ResetVoiceChat();
  WifiP2PMatch_CloseListMenu(wk);
  std::memset(wk->prevRoomList, 0, sizeof wk->prevRoomList);
  if (!WIFI_MCR_GetInitFlag(&wk->room) && v->graphicsUp) {
    PlayerInfo *me = GetGameDataPlayerInfo(wk->param->gameData);
    const u32 chara = me && getTrainerGender(me) ? PLAYER_FEMALE_VIEW : PLAYER_MALE_VIEW;
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CLUB_ARC, Heap())) {
      // The room receives the unit and renderer from WifiP2PMatch_DrawInit, so that must have run
      // first. The player goes in right after as the first entry of moveObjs.
      WIFI_MCR_Init(&wk->room, (HeapID)HEAP_ROOM, arc, chara, WifiList_GetFriendSlotCount(Roster(wk)), CLUB_ARC,
                    v->unit, v->renderer);
      QJL_ArcToolFree(arc);
      wk->moveObjs[0] = WIFI_MCR_SetPlayer(&wk->room, chara);
    }
  }
  WifiP2PMatch_ViewInit(wk);
  WIFI_STATUS_ResetVChatMac(wk->param->status);
  WifiP2PMatch_ViewRedrawButtons(wk);
  WifiP2PMatch_EndMessage(wk);
  WifiP2PMatch_UpdateRoomFriendList(wk);
  if (v->graphicsUp && !v->infoWin) {
    // The framed box and the info text cover the same tiles on two layers, so
    // WifiP2PMatch_DrawMyInfo can clear and redraw the text without touching the frame.
    v->roomBox = BmpWin_CreateDynamic(LAYER_WINDOWS, 1, 1, 28, 2, TEXT_PALETTE, FALSE);
    if (v->roomBox) {
      QJL_BitmapFill(BmpWin_GetBitmap(v->roomBox), 0);
      BmpWin_DrawFrame(v->roomBox, BMPWIN_FRAME_QUEUE, MSG_FRAME_CHAR, MSG_FRAME_PALETTE);
      BmpWin_FlushMap(v->roomBox);
    }
    v->infoWin = BmpWin_CreateDynamic(LAYER_INFO, 1, 1, 28, 2, TEXT_PALETTE, FALSE);
  }
  WifiP2PMatch_DrawMyInfo(wk);
  WifiP2PMatch_NetInit(wk);
  wk->pendingPartner = -1;
  if (v->graphicsUp) QJL_WipeSet(0, 1, 1, 0, 6, 1, WIFI_P2PMATCH_HEAP);
}

// ---------------------------------------------------------------- the party choice's icons

void WifiP2PMatch_CreateVoskIcons(WifiP2PMatchWork *wk, VoskParty *party, VoskParty *team) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->unit) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, Heap());
  if (!arc) return;
  // One palette resource and one set of cell animations serve both groups, while characters are
  // loaded per icon. The flag keeps a second call from loading the shared ones again.
  if (!v->voskIconsLoaded) {
    v->voskIconRes[0] = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 0, Heap());
    v->voskIconRes[1] = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), Heap());
    v->voskIconsLoaded = 1;
  }
  VoskParty *sides[2] = {party, team};
  for (u32 side = 0; side < 2; side++) {
    const u32 n = sides[side] ? VoskParty_GetVskCount(sides[side]) : 0;
    for (u32 i = 0; i < PARTY_SLOTS; i++) {
      const u32 a = side * PARTY_SLOTS + i;
      if (i >= n || v->voskIcons[a] || v->voskIconRes[0] < 0 || v->voskIconRes[1] < 0) continue;
      PartyVsk *c = VoskParty_GetVsk(sides[side], i);
      if (!c) continue;
      v->voskIconChars[a] =
          ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(c)), FALSE, CLACT_VRAM_MAIN, Heap());
      if (v->voskIconChars[a] < 0) continue;
      // Both groups use the same positions, since only one is shown at a time. Slot 2 lands at x =
      // 40 * 2 + 22 = 102.
      const ClActorSetup s = {(s16)(ICON_STEP * i + ICON_X), ICON_Y, 0, 0, 0};
      ClActor *icon = ClActor_Create(v->unit, (u16)v->voskIconChars[a], (u16)v->voskIconRes[0], (u16)v->voskIconRes[1],
                                     &s, 0, Heap());
      v->voskIcons[a] = icon;
      if (!icon) continue;
      ClActor_SetPalette(icon, VoskIcon_GetPaletteOfVsk(VoskParty_GetBoxVsk(c)), 0);
      // Icons start hidden; WifiP2PMatch_ShowVoskIcons decides which group appears.
      ClActor_SetVisible(icon, FALSE);
    }
  }
  QJL_ArcToolFree(arc);
}

void WifiP2PMatch_ShowVoskIcons(WifiP2PMatchWork *wk, u32 partyShown) {
  WifiP2PMatchView *v = &wk->view;
  for (u32 a = 0; a < WIFI_P2PMATCH_VOSK_ICONS; a++) {
    ClActor *icon = v->voskIcons[a];
    if (!icon) continue;
    // True when the icon's group is the chosen one: with partyShown 0 the indexes below
    // PARTY_SLOTS are on, with another value the rest are. Hidden icons also stop animating.
    const bool on = (a < PARTY_SLOTS) == (partyShown == 0);
    ClActor_SetVisible(icon, on);
    ClActor_SetAutoAnim(icon, on);
  }
}

// Leaves partyShown as it is, so WifiP2PMatch_PartyMenuMain shows the icons again only after the
// choice changes or WifiP2PMatch_FreeVoskIcons resets it.
void WifiP2PMatch_HideVoskIcons(WifiP2PMatchWork *wk) {
  for (ClActor *icon : wk->view.voskIcons)
    if (icon) {
      ClActor_SetVisible(icon, FALSE);
      ClActor_SetAutoAnim(icon, FALSE);
    }
}

// Each actor is deleted before its characters, and the shared cells and palette go last, once no
// icon uses them. Everything is reset to "not loaded", so a later create starts afresh.
void WifiP2PMatch_FreeVoskIcons(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  for (u32 a = 0; a < WIFI_P2PMATCH_VOSK_ICONS; a++) {
    if (v->voskIcons[a]) ClActor_Delete(v->voskIcons[a]);
    v->voskIcons[a] = nullptr;
    if (v->voskIconChars[a] >= 0 && v->voskIconsLoaded) ClActSys_FreeChars((u32)v->voskIconChars[a]);
    v->voskIconChars[a] = -1;
  }
  if (v->voskIconsLoaded) {
    if (v->voskIconRes[1] >= 0) ClActSys_FreeCellAnims((u32)v->voskIconRes[1]);
    if (v->voskIconRes[0] >= 0) ClActSys_FreePltt((u32)v->voskIconRes[0]);
  }
  v->voskIconRes[0] = v->voskIconRes[1] = -1;
  v->voskIconsLoaded = 0;
  // Back to the value that matches no choice, so the next menu draws its window and icons at once.
  v->partyShown = 2;
}

// The party window and icons follow the menu's cursor; the window is drawn
// again only when the cursor moves to the other choice.
s32 WifiP2PMatch_PartyMenuMain(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  const s32 answer = WifiP2PMatch_ListMenuMain(wk);
  // Tested after the menu has run, because handling the answer can close it; the cursor can only
  // be read from a menu that still exists.
  if (!v->listMenu) return answer;
  u16 index = 0;
  BmpMenuList_GetCursorIndex(v->listMenu, &index);
  // Any index other than 0 counts as the second choice, the battle box party.
  const u32 pos = index ? 1u : 0u;
  if (pos != v->partyShown) {
    v->partyShown = (u8)pos;
    WifiP2PMatch_DrawPartyWindow(wk, pos == 0 ? GameData_GetParty(wk->param->gameData) : wk->battleBoxParty);
    WifiP2PMatch_ShowVoskIcons(wk, pos);
  }
  return answer;
}

// The table has two entries per mode, one for each rule, so mode 1 with rule 1 reads entry 3. The
// remainders bring out-of-range values back into the table.
u32 WifiP2PMatch_GetBattleCode(u32 battleMode, u32 battleRule) {
  return sWifiP2PMatchBattleCodes[(battleMode % WIFI_BATTLE_MODES) * 2 + battleRule % WIFI_BATTLE_RULES];
}

}  // namespace QZ_NS
