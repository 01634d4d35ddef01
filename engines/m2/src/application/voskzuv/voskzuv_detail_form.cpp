// The detail's form page: the seen variants of the shown species gathered
// in list order, the page's sequence, its modes (single view, slide,
// comparison and the motions between them), its buttons and keys, the
// touch bar's form commands, its texts, icon and marks.
#include "m2/voskzuv_detail_form.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_graphic.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One row for each decor actor, read by VoskzuvDetailForm_CreatePageSprites. The chars, palette
// and cells of a row are indexes into the work's `res`, not archive members, so they depend on the
// order in which the three sets are loaded there.
QZ_MACHDATA static VoskzuvDetailFormActorRow VOSKZUV_DETAIL_FORM_ACTORS[VOSKZUV_DETAIL_FORM_DECOR] = {};
QZ_ASSET(QZ_GAME_CODE, "VOSKZUV_DETAIL_FORM_ACTORS", VOSKZUV_DETAIL_FORM_ACTORS, "u8")
QZ_MACHDATA static u16 VOSKZUV_DETAIL_FORM_STRBUF_MESSAGES[VOSKZUV_DETAIL_FORM_LABELS] = {};
QZ_ASSET(QZ_GAME_CODE, "VOSKZUV_DETAIL_FORM_STRBUF_MESSAGES", VOSKZUV_DETAIL_FORM_STRBUF_MESSAGES, "u16")
QZ_MACHDATA static VoskzuvDetailFormWindowRow qzasset_local_windows_44518[VOSKZUV_DETAIL_FORM_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "qzasset_local_windows_44518", qzasset_local_windows_44518, "u8")

QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_FORM_PROC_FUNCS = {VoskzuvDetailForm_Init, VoskzuvDetailForm_Main,
                                                                     VoskzuvDetailForm_Exit, VoskzuvDetailForm_Command,
                                                                     VoskzuvDetailForm_Draw};

namespace {

enum : u32 {
  GRAPHICS_ARC = 157,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_ARC = 2,
  MSG_LABELS = 441,
  MSG_FORM_NAMES = 450,
  MSG_COUNT_KINDS = 185,
  MSG_COUNT_COLOURS = 186,
  SEARCH_ARC = 97,
  FORM_CHAIN_MEMBER = 0,
  TEXT_COLOUR = 0x3C40,
  TEXT_CHARS = 64,
  SHORTCUT_FORM = 23,
  PAGE_FORM = 3,
  HEAD_TITLE = 3,
  HEAD_TITLE_COMPARE = 4,
  SE_BUTTON = 1356,
  // Touches on rows 0 to 167 can open the comparison; from row 168 down they are left to the touch
  // bar.
  BAR_TOP = 168,
  WIN_NAME = 0,
  WIN_COUNTS = 1,
  WIN_LABELS = 2,
  WIN_CUR = 3,
  WIN_NEXT = 4,
  LABEL_KINDS = 0,
  LABEL_COLOURS = 1,
  LABEL_NO_SEX = 2,
  LABEL_MALE = 3,
  LABEL_FEMALE = 4,
  LABEL_RARE = 5,
  // A press runs through these states in order, one step for each call of
  // VoskzuvDetailForm_UpdateButtons, and goes back to idle when its animation has ended.
  PRESS_IDLE = 0,
  PRESS_STARTED = 1,
  PRESS_ANIMATING = 2,
  PRESS_ENDED = 3,
  MOVE_SET_X = 0,
  MOVE_SET_Y = 3,
};

// The four buttons: position, first resource of their set in `res`, touch
// rectangle, sequences, key and sound.
struct ButtonRow {
  s16 x, y;
  // Index of the first of three consecutive `res` entries: characters, palette, cells. The value 6
  // therefore means entries 6, 7 and 8.
  u32 set;
  // The touch rectangle is kept apart from x and y: the third row is placed at 128, 96 but is
  // touched at columns 0 to 23 and rows 0 to 15.
  u8 tx, ty, tw, th, idle, pressed;
  u32 key, sound;
};
// A row's index is also the button's identity: VoskzuvDetailForm_GetButtonInput returns it and the
// callers switch on it, so the rows must stay in the order of the button constants, with the two
// arrows last.
constexpr ButtonRow kButtons[VOSKZUV_DETAIL_FORM_BUTTONS] = {
    {64, 152, 0, 64, 152, 64, 16, 24, 26, KEY_SELECT, 1356},
    {128, 152, 0, 128, 152, 64, 16, 23, 25, KEY_START, 1356},
    {128, 96, 6, 0, 0, 24, 16, 4, 5, KEY_L, 1354},
    {228, 96, 6, 232, 0, 24, 16, 2, 3, KEY_R, 1354},
};

// The parameter block begins with the heap number as a u16, stored there by
// VoskzuvDetailForm_InitParam.
HeapID Heap(const void *param) { return (HeapID)*(const u16 *)param; }
VoskZuvSave *Zuv(const VoskzuvDetailFormWork *w) {
  return GameData_GetVoskzuv(VoskzuvDetailCommon_GetGameData(w->common));
}
VoskzuvDetailTouchbar *Bar(const VoskzuvDetailFormWork *w) { return VoskzuvDetailCommon_GetTouchbar(w->common); }
VoskzuvDetailHeadbar *Head(const VoskzuvDetailFormWork *w) { return VoskzuvDetailCommon_GetHeadbar(w->common); }
u16 Species(const VoskzuvDetailFormWork *w) { return VoskzuvDetailCommon_GetSpecies(w->common); }
// With fewer than two entries there is nothing to slide to or to compare, so arrows, opening and
// swapping all hang on this test.
bool Several(const VoskzuvDetailFormWork *w) { return w->entryCount >= 2; }

void SetObjMode(ClActor *a, u32 mode) {
  if (a) ClActor_SetObjMode(a, mode);
}

// A button that is hidden, or whose actor could not be made, answers neither its key nor a touch.
bool ButtonShown(const VoskzuvDetailFormWork *w, u32 i) {
  return w->buttons[i].actor && ClActor_IsVisible(w->buttons[i].actor);
}

bool AnySpriteFading(const VoskzuvDetailFormWork *w) {
  for (const VoskzuvDetailFormSprite &s : w->sprites)
    if (s.mcss && MCSS_IsFading(s.mcss)) return true;
  return false;
}

// Empty slots are passed over. Level 16 is the end where the sprites are out of sight and 0 the
// one where they are fully seen, as the entering and leaving steps of VoskzuvDetailForm_Main use
// them.
void FadeSprites(VoskzuvDetailFormWork *w, u8 from, u8 to, s8 wait) {
  for (VoskzuvDetailFormSprite &s : w->sprites)
    if (s.mcss) MCSS_StartFade(s.mcss, from, to, wait, 0);
}

// ---------------------------------------------------------------- texts

void SendWindow(BmpWin *win) {
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(win));
}

// Only the bitmap is emptied here; the dirty flag makes FlushWindows send it to the screen later.
// A clear followed by a print in the same frame thus leads to one transfer.
void ClearWindow(VoskzuvDetailFormWork *w, u32 i) {
  if (!w->windows[i]) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i]), 0);
  w->windowDirty[i] = TRUE;
}

// Centred when x is negative.
void Print(VoskzuvDetailFormWork *w, u32 i, const QJL_StrBuf *str, s32 x, s32 y) {
  BmpWin *win = w->windows[i];
  if (!win || !str || !w->font) return;
  // Window width comes in tiles of 8 dots. A window of 16 tiles with a text 50 dots wide gives
  // (128 - 50) / 2 = 39 as the left edge.
  if (x < 0) x = ((s32)BmpWin_GetSizeX(win) * 8 - (s32)QJL_FontGetBlockWidth(str, w->font, 0)) / 2;
  // The print goes through the window's queue and may not be finished on return, which is why the
  // window is only marked dirty here instead of being sent.
  PrintQueue_PrintColor(w->printQueues[i], BmpWin_GetBitmap(win), x, y, str, w->font, TEXT_COLOUR);
  w->windowDirty[i] = TRUE;
}

void FlushWindows(VoskzuvDetailFormWork *w) {
  for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_WINDOWS; i++) {
    if (!w->printQueues[i]) continue;
    PrintQueue_Main(w->printQueues[i]);
    if (!w->windowDirty[i] || !w->windows[i]) continue;
    // While the queue still holds work for this bitmap the flag stays set, so the window is tried
    // again next frame and no half-drawn text is shown.
    if (PrintQueue_IsBitmapPending(w->printQueues[i], BmpWin_GetBitmap(w->windows[i]))) continue;
    SendWindow(w->windows[i]);
    w->windowDirty[i] = FALSE;
  }
}

void VoskzuvDetailForm_CreateText(VoskzuvDetailFormWork *w) {
  const HeapID heap = w->heapId;
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, 32, heap);
  for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_WINDOWS; i++) {
    const VoskzuvDetailFormWindowRow &r = qzasset_local_windows_44518[i];
    w->windows[i] = BmpWin_CreateDynamic(r.frame, r.x, r.y, r.width, r.height, r.palette, r.fromTail);
    // Marks the new window dirty as well, so its empty bitmap reaches the screen even if nothing
    // is printed into it.
    ClearWindow(w, i);
  }
  w->msgLabels = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_LABELS, heap);
  w->msgFormNames = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_FORM_NAMES, heap);
  u32 length = 0;
  w->formChain = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(SEARCH_ARC, FORM_CHAIN_MEMBER, TRUE, heap, &length);
  // The length is in bytes and the entries are u16: 1000 bytes make 500 entries. A failed load
  // gives 0, and FormMessage then stays at the species number.
  w->formChainCount = w->formChain ? length / 2 : 0;
  if (w->msgLabels) {
    u32 y = 1;
    // These two headings never change, so they are printed once at rows 1 and 17 and their strings
    // freed at once. PrintName puts the matching numbers at the same two rows of the counts
    // window.
    for (u32 m : {MSG_COUNT_KINDS, MSG_COUNT_COLOURS}) {
      QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(w->msgLabels, m);
      Print(w, WIN_LABELS, s, 0, (s32)y);
      if (s) QJL_StrBufFree(s);
      y += 16;
    }
    // These strings stay loaded until FreeText, because each change of species or entry formats or
    // prints them again.
    for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_LABELS; i++)
      w->labels[i] = QJL_MsgDataLoadStrbufNew(w->msgLabels, VOSKZUV_DETAIL_FORM_STRBUF_MESSAGES[i]);
  }
}

// The message number of a form's name: the species' own number followed
// through the chain `form` times, stopping at the chain's end.
u32 FormMessage(const VoskzuvDetailFormWork *w, u32 species, u32 form) {
  u32 m = species;
  for (u32 i = 0; i < form; i++) {
    // A number past the table or a zero entry ends the walk early, leaving the last name reached.
    // With chain[100] = 700 and chain[700] = 0, species 100 gives message 700 for form 1 and for
    // form 2 alike.
    if (!w->formChain || m >= w->formChainCount || w->formChain[m] == 0) break;
    m = w->formChain[m];
  }
  return m;
}

// Both lines of an entry; the caller frees what it is handed back.
void VoskzuvDetailForm_GetEntryText(VoskzuvDetailFormWork *w, const VoskzuvDetailFormEntry &e, QJL_StrBuf **first,
                                    bool *ownFirst, QJL_StrBuf **second) {
  *first = nullptr;
  *ownFirst = false;
  switch (e.kind) {
  // The label is a format with a slot for the species name, so the line is built in a fresh string
  // that the caller must free.
  case VOSKZUV_DETAIL_FORM_KIND_NO_SEX:
    if (w->labels[LABEL_NO_SEX]) {
      QJL_WordSet *words = QJL_WordSetSystemCreateDefault(w->heapId);
      WordSet_LoadSpeciesName(words, 0, Species(w));
      *first = QJL_StrBufCreate(TEXT_CHARS, w->heapId);
      QJL_WordSetFormatStrbuf(words, *first, w->labels[LABEL_NO_SEX]);
      QJL_WordSetSystemFree(words);
      *ownFirst = true;
    }
    break;
  // Group 0 is male and 1 female. The string belongs to `labels`, so ownFirst stays false and the
  // caller must not free it.
  case VOSKZUV_DETAIL_FORM_KIND_SEXES: *first = w->labels[e.group ? LABEL_FEMALE : LABEL_MALE]; break;
  // Species with several forms take the form's own name, found through the chain; here the group
  // is the form number.
  default:
    if (w->msgFormNames) {
      *first = QJL_MsgDataLoadStrbufNew(w->msgFormNames, FormMessage(w, Species(w), e.group));
      *ownFirst = true;
    }
    break;
  }
  *second = e.colour == VOSKZUV_DETAIL_FORM_RARE ? w->labels[LABEL_RARE] : nullptr;
}

void VoskzuvDetailForm_PrintEntry(VoskzuvDetailFormWork *w, u32 window, const VoskzuvDetailFormEntry &e) {
  ClearWindow(w, window);
  QJL_StrBuf *first, *second;
  bool own;
  VoskzuvDetailForm_GetEntryText(w, e, &first, &own, &second);
  // A lone line sits at row 9, halfway between the rows 1 and 17 that are used when the rare line
  // follows.
  Print(w, window, first, -1, second ? 1 : 9);
  if (second) Print(w, window, second, -1, 17);
  // Only the first line can be a fresh string; the second is always borrowed from `labels`.
  if (own && first) QJL_StrBufFree(first);
}

void VoskzuvDetailForm_PrintName(VoskzuvDetailFormWork *w) {
  ClearWindow(w, WIN_NAME);
  ClearWindow(w, WIN_COUNTS);
  if (g_QVLSpeciesNamesResident) {
    QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(g_QVLSpeciesNamesResident, Species(w));
    Print(w, WIN_NAME, name, -1, 1);
    if (name) QJL_StrBufFree(name);
  }
  // The first number counts the groups, the second only the rare entries, both as
  // VoskzuvDetailForm_GatherEntries left them. The list must therefore be gathered before this
  // runs.
  const u16 counts[2] = {w->groupCount, w->colourCount};
  for (u32 i = 0; i < 2; i++) {
    const QJL_StrBuf *format = w->labels[i == 0 ? LABEL_KINDS : LABEL_COLOURS];
    if (!format) continue;
    QJL_WordSet *words = QJL_WordSetSystemCreateDefault(w->heapId);
    // Two places, padded with spaces, keep a count of 5 in line with a count of 12.
    WordSetNumber(words, 0, counts[i], 2, NUMBER_SPACES, TRUE);
    QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, w->heapId);
    QJL_WordSetFormatStrbuf(words, s, format);
    Print(w, WIN_COUNTS, s, 0, i == 0 ? 1 : 17);
    QJL_StrBufFree(s);
    QJL_WordSetSystemFree(words);
  }
}

// Each pointer is tested and then nulled, so this also works when the texts were never created.
void FreeText(VoskzuvDetailFormWork *w) {
  for (BmpWin *&win : w->windows)
    if (win) BmpWin_Free(win), win = nullptr;
  for (QJL_StrBuf *&s : w->labels)
    if (s) QJL_StrBufFree(s), s = nullptr;
  if (w->msgLabels) QJL_MsgDataFree(w->msgLabels), w->msgLabels = nullptr;
  if (w->msgFormNames) QJL_MsgDataFree(w->msgFormNames), w->msgFormNames = nullptr;
  if (w->formChain) QJL_HeapFree(w->formChain), w->formChain = nullptr;
}

// ---------------------------------------------------------------- page sprites

void LoadSet(VoskzuvDetailFormWork *w, QJL_ArcTool *arc, u32 first, u32 chars, u32 palette, u32 row, u32 rows,
             u32 cells, u32 anims) {
  w->res[first] = ClActSys_LoadChars(arc, chars, FALSE, CLACT_VRAM_MAIN, w->heapId);
  // A palette row is 16 colours of 2 bytes, hence 32 bytes: row 4 starts at byte 128.
  w->res[first + 1] = ClActSys_LoadPlttRange(arc, palette, CLACT_VRAM_MAIN, row * 32, 0, rows, w->heapId);
  w->res[first + 2] = ClActSys_LoadCellAnims(arc, cells, anims, w->heapId);
}

// An actor of resources i, j, k of `res`; none when one is missing.
ClActor *MakeActor(VoskzuvDetailFormWork *w, u32 chars, u32 palette, u32 cells, const ClActorSetup &setup) {
  if (!w->cellUnit) return nullptr;
  // Handles are checked as signed values before the casts below, since a missing one, -1, would
  // turn into 65535 as a u16.
  for (u32 r : {chars, palette, cells})
    if (r >= VOSKZUV_DETAIL_FORM_RES || w->res[r] < 0) return nullptr;
  ClActor *a = ClActor_Create(w->cellUnit, (u16)w->res[chars], (u16)w->res[palette], (u16)w->res[cells], &setup, 0,
                              w->heapId);
  if (!a) return nullptr;
  ClActor_SetAutoAnim(a, TRUE);
  // Actors start semi-transparent so that they can take part in the opening blend.
  // VoskzuvDetailForm_Opaque later turns the icons, the slider pair and the buttons to normal; the
  // other decor actors keep this mode.
  ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  return a;
}

void VoskzuvDetailForm_CreatePageSprites(VoskzuvDetailFormWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GRAPHICS_ARC, w->heapId);
  // The three sets fill `res` entries 0 to 2, 3 to 5 and 6 to 8 and palette rows 0 to 2, 3, and 4
  // to 5. A set that grows by a palette row must push the later ones on.
  LoadSet(w, arc, 0, 13, 3, 0, 3, 28, 45);
  LoadSet(w, arc, 3, 10, 0, 3, 1, 27, 44);
  LoadSet(w, arc, 6, 16, 6, 4, 2, 30, 47);
  if (arc) QJL_ArcToolFree(arc);
  for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_BUTTONS; i++) {
    const ButtonRow &r = kButtons[i];
    VoskzuvDetailFormButton &b = w->buttons[i];
    b.posX = r.x;
    b.posY = r.y;
    b.chars = r.set;
    b.palette = r.set + 1;
    b.cells = r.set + 2;
    b.touchX = r.tx;
    b.touchY = r.ty;
    b.touchW = r.tw;
    b.touchH = r.th;
    b.seqNormal = r.idle;
    b.seqPressed = r.pressed;
    b.keyMask = r.key;
    b.sound = r.sound;
    b.pressState = PRESS_IDLE;
    b.actor = MakeActor(w, b.chars, b.palette, b.cells, {b.posX, b.posY, b.seqNormal, 0, 3});
  }
  for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_DECOR; i++) {
    const VoskzuvDetailFormActorRow &r = VOSKZUV_DETAIL_FORM_ACTORS[i];
    w->decor[i] = MakeActor(w, r.chars, r.palette, r.cells, {r.x, r.y, r.seq, r.priority, r.bgPriority});
    // Decor starts hidden, and the update functions show what the current mode and entry call for.
    if (w->decor[i]) ClActor_SetVisible(w->decor[i], FALSE);
  }
}

void SetButtonSeq(VoskzuvDetailFormButton &b, u8 seq) {
  if (b.actor) ClActor_SetSequence(b.actor, seq);
}

// Only the actors that change between blended and plain drawing are listed; the colour marks are
// left as they were made.
void VoskzuvDetailForm_SetSpriteModes(VoskzuvDetailFormWork *w, u32 mode) {
  for (ClActor *a : w->icons) SetObjMode(a, mode);
  SetObjMode(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_BAR], mode);
  SetObjMode(w->decor[VOSKZUV_DETAIL_FORM_SLIDER_KNOB], mode);
  for (VoskzuvDetailFormButton &b : w->buttons) SetObjMode(b.actor, mode);
}

void VoskzuvDetailForm_Opaque(VoskzuvDetailFormWork *w) {
  VoskzuvDetailForm_SetSpriteModes(w, GX_OAM_MODE_NORMAL);
  // The weights 12 and 4 add up to 16, so blended dots are three quarters of the front and one
  // quarter of what lies behind, without a loss of brightness.
  G2_SetBlendAlpha(0, 63, 12, 4);
  G2S_SetBlendAlpha(8, 63, 12, 4);
}

// The counterpart of VoskzuvDetailForm_Opaque: VoskzuvDetailForm_Main calls it just before the
// closing blend, so that the sprites fade along with the planes.
void VoskzuvDetailForm_SemiTransparent(VoskzuvDetailFormWork *w) {
  VoskzuvDetailForm_SetSpriteModes(w, GX_OAM_MODE_XLU);
  VoskzuvDetailBlend_InitPlanes(w->blendMain);
  VoskzuvDetailBlend_InitPlanes(w->blendSub);
}

void VoskzuvDetailForm_UpdateArrows(VoskzuvDetailFormWork *w) {
  // Arrows are for the single view alone. Hiding them also takes away their keys and touch areas,
  // because ButtonShown tests visibility.
  const bool on = w->mode == VOSKZUV_DETAIL_FORM_SINGLE && Several(w);
  for (u32 i : {VOSKZUV_DETAIL_FORM_ARROW_NEXT, VOSKZUV_DETAIL_FORM_ARROW_PREV})
    if (w->buttons[i].actor) ClActor_SetVisible(w->buttons[i].actor, on);
}

void ScrollBackground(VoskzuvDetailFormWork *w) {
  // Two entries side by side need the background at 0, a lone one at -64, the same 64 dots by
  // which the current colour mark is moved. In the moving modes neither branch applies and the
  // scroll is left alone.
  if (w->mode == VOSKZUV_DETAIL_FORM_COMPARING && Several(w)) QJL_BGSysMoveBGReq(2, MOVE_SET_X, 0);
  else if (w->mode == VOSKZUV_DETAIL_FORM_SINGLE || w->mode == VOSKZUV_DETAIL_FORM_COMPARING)
    QJL_BGSysMoveBGReq(2, MOVE_SET_X, -64);
}

// Run when an opening or closing has come to rest. The mode must already be the new one, since the
// helpers called here choose by it.
void VoskzuvDetailForm_Refresh(VoskzuvDetailFormWork *w) {
  ScrollBackground(w);
  VoskzuvDetailForm_PrintNext(w);
  VoskzuvDetailForm_UpdateColorMarks(w);
  VoskzuvDetailForm_UpdateSlider(w);
  VoskzuvDetailForm_UpdateArrows(w);
  // Lifts the guard by which VoskzuvDetailForm_GetButtonInput refuses a new press while another is
  // running.
  w->pressedButton = VOSKZUV_DETAIL_FORM_NO_BUTTON;
  VoskzuvDetailTouchbar_SetActive(Bar(w), TRUE);
}

// ---------------------------------------------------------------- icon

void LoadIconResources(VoskzuvDetailFormWork *w) {
  // The archive stays open for the life of the page, because VoskzuvDetailForm_ChangeIcon loads
  // new characters from it at each change of species. Palette and cells are shared by both icon
  // slots and loaded once.
  w->iconsArc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, w->heapId);
  if (!w->iconsArc) return;
  w->iconPalette = ClActSys_LoadPltt(w->iconsArc, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 0, w->heapId);
  w->iconCells = ClActSys_LoadCellAnims(w->iconsArc, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), w->heapId);
}

void FreeIcon(VoskzuvDetailFormWork *w, u32 i) {
  // The actor goes before its characters, which it draws from. Null and -1 then mark the slot as
  // empty, so freeing it again does nothing.
  if (w->icons[i]) ClActor_Delete(w->icons[i]), w->icons[i] = nullptr;
  if (w->iconChars[i] >= 0) ClActSys_FreeChars((u32)w->iconChars[i]), w->iconChars[i] = -1;
}

// ---------------------------------------------------------------- buttons

u32 VoskzuvDetailForm_GetButtonInput(VoskzuvDetailFormWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  u32 found = VOSKZUV_DETAIL_FORM_NO_BUTTON;
  BOOL touch = FALSE;
  for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_BUTTONS && found == VOSKZUV_DETAIL_FORM_NO_BUTTON; i++) {
    if (!ButtonShown(w, i)) continue;
    const u32 mask = w->buttons[i].keyMask;
    // The two arrows also accept typed keys, while turn and play need a fresh press. If several
    // keys match, the lowest button index wins.
    if ((mask & pressed) || (i >= VOSKZUV_DETAIL_FORM_ARROW_NEXT && (mask & typed))) found = i;
  }
  u32 x = 0, y = 0;
  // Touch is looked at only when no key matched, so a key and a touch in the same frame count as
  // the key.
  if (found == VOSKZUV_DETAIL_FORM_NO_BUTTON && QJL_HIDGetTouchPressedPoint(&x, &y)) {
    for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_BUTTONS && found == VOSKZUV_DETAIL_FORM_NO_BUTTON; i++) {
      if (!ButtonShown(w, i)) continue;
      const VoskzuvDetailFormButton &b = w->buttons[i];
      // Right and lower edges are outside: the first button covers columns 64 to 127 and rows 152
      // to 167, and column 128 already belongs to the second.
      if (x >= b.touchX && x < (u32)b.touchX + b.touchW && y >= b.touchY && y < (u32)b.touchY + b.touchH) {
        found = i;
        touch = TRUE;
      }
    }
  }
  if (found == VOSKZUV_DETAIL_FORM_NO_BUTTON) return found;
  // Something was hit while an earlier press is still running. The separate answer matters: with
  // NO_BUTTON the same touch would go on in VoskzuvDetailForm_CheckInput and open the comparison.
  if (w->pressedButton != VOSKZUV_DETAIL_FORM_NO_BUTTON) return VOSKZUV_DETAIL_FORM_BUSY;
  GCTX_HIDSetUsingTouch(touch);
  // The bar stays off until the press has ended and the page is at rest;
  // VoskzuvDetailForm_UpdateButtons or VoskzuvDetailForm_SetMode turns it on again.
  VoskzuvDetailTouchbar_SetActive(Bar(w), FALSE);
  VoskzuvDetailFormButton &b = w->buttons[found];
  b.pressState = PRESS_STARTED;
  SetButtonSeq(b, b.seqPressed);
  QJL_SndSEPlay(b.sound);
  if (found >= VOSKZUV_DETAIL_FORM_ARROW_NEXT) {
    const u32 other = found == VOSKZUV_DETAIL_FORM_ARROW_NEXT ? VOSKZUV_DETAIL_FORM_ARROW_PREV
                                                              : VOSKZUV_DETAIL_FORM_ARROW_NEXT;
    // The other arrow is held at the start of its animation while this one plays. When the press
    // ends, VoskzuvDetailForm_UpdateButtons sets the idle sequence of both in one call, so the
    // pair moves in step.
    if (ClActor *a = w->buttons[other].actor) {
      ClActor_SetAutoAnim(a, FALSE);
      ClActor_SetAnimTime(a, 0);
    }
  }
  w->pressedButton = found;
  return found;
}

void VoskzuvDetailForm_UpdateButtons(VoskzuvDetailFormWork *w) {
  // Also keeps the "no button" value from being used as an index into `buttons`.
  if (w->pressedButton >= VOSKZUV_DETAIL_FORM_BUTTONS) return;
  VoskzuvDetailFormButton &b = w->buttons[w->pressedButton];
  switch (b.pressState) {
  // Input is read earlier in the same call of VoskzuvDetailForm_Main, so this step only lets a
  // frame pass; the animation is first tested on the next one.
  case PRESS_STARTED: b.pressState = PRESS_ANIMATING; break;
  case PRESS_ANIMATING:
    // A button without an actor counts as finished, otherwise the press would never end and block
    // all further ones.
    if (!b.actor || !ClActor_IsAnimActive(b.actor)) b.pressState = PRESS_ENDED;
    break;
  case PRESS_ENDED: {
    SetButtonSeq(b, b.seqNormal);
    b.pressState = PRESS_IDLE;
    if (w->pressedButton >= VOSKZUV_DETAIL_FORM_ARROW_NEXT) {
      const u32 other = w->pressedButton == VOSKZUV_DETAIL_FORM_ARROW_NEXT ? VOSKZUV_DETAIL_FORM_ARROW_PREV
                                                                            : VOSKZUV_DETAIL_FORM_ARROW_NEXT;
      VoskzuvDetailFormButton &o = w->buttons[other];
      if (o.actor && o.pressState == PRESS_IDLE) {
        ClActor_SetAutoAnim(o.actor, TRUE);
        ClActor_SetSequence(o.actor, o.seqNormal);
      }
    }
    w->pressedButton = VOSKZUV_DETAIL_FORM_NO_BUTTON;
    // If a slide is still running when the press ends, the bar stays off here and
    // VoskzuvDetailForm_SetMode turns it on at the slide's end. If the slide ended first, this
    // line does it. Whichever finishes last opens the bar.
    if (w->mode == VOSKZUV_DETAIL_FORM_SINGLE || w->mode == VOSKZUV_DETAIL_FORM_COMPARING)
      VoskzuvDetailTouchbar_SetActive(Bar(w), TRUE);
    break;
  }
  default: break;
  }
}

// All sprites are loaded before the first animation is started, so the slots begin in the same
// call rather than one after another.
void Play(VoskzuvDetailFormWork *w) {
  VoskzuvDetailForm_LoadAllSprites(w);
  for (u32 slot = 0; slot < VOSKZUV_DETAIL_FORM_SLOTS; slot++) VoskzuvDetailForm_PlaySpriteAnim(w, slot);
}

void VoskzuvDetailForm_CheckInput(VoskzuvDetailFormWork *w) {
  if (!w->inputEnabled) return;
  switch (VoskzuvDetailForm_GetButtonInput(w)) {
  case VOSKZUV_DETAIL_FORM_TURN: VoskzuvDetailForm_Turn(w); break;
  case VOSKZUV_DETAIL_FORM_PLAY: Play(w); break;
  case VOSKZUV_DETAIL_FORM_ARROW_NEXT:
  case VOSKZUV_DETAIL_FORM_ARROW_PREV:
    // 1 for the next arrow, 0 for the previous one. It is set before VoskzuvDetailForm_StepNext
    // and the change of mode, so both already find the new direction.
    w->slideDir = w->pressedButton == VOSKZUV_DETAIL_FORM_ARROW_NEXT;
    VoskzuvDetailForm_StepNext(w);
    VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_SLIDING);
    break;
  case VOSKZUV_DETAIL_FORM_NO_BUTTON: {
    u32 x = 0, y = 0;
    BOOL touch = FALSE;
    bool open = GCTX_HIDGetPressedKeys() & KEY_A;
    // Touches on the page's buttons never come this far, as they were answered above; what remains
    // over the bar's top row opens the comparison.
    if (!open && QJL_HIDGetTouchPressedPoint(&x, &y) && y < BAR_TOP) open = true, touch = TRUE;
    if (!open || !Several(w)) break;
    // Slots 0 and 1 hold the current entry, 2 and 3 the one beside it. The even slot of each pair
    // is used while facingFront is set, the odd one otherwise.
    const u32 shown = w->facingFront ? 2 : 3;
    // In the single view VoskzuvDetailForm_ChangeVoskel makes only the current entry's sprite. The
    // partner is loaded and placed here on demand, since the opening motion is about to bring it
    // in.
    if (!w->sprites[shown].mcss) {
      w->slideDir = 1;
      VoskzuvDetailForm_LoadNext(w);
      VoskzuvDetailForm_PlaceNext(w);
    }
    VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_OPENING);
    QJL_SndSEPlay(SE_BUTTON);
    GCTX_HIDSetUsingTouch(touch);
    VoskzuvDetailTouchbar_SetActive(Bar(w), FALSE);
    break;
  }
  default: break;
  }
}

void VoskzuvDetailForm_CheckCompareInput(VoskzuvDetailFormWork *w) {
  // When one of the bar's form buttons has been triggered, the page's own buttons do not answer in
  // that frame.
  if (VoskzuvDetailTouchbar_IsFormButtonTriggered(Bar(w))) return;
  // The slider owns the touch while it is dragged. Of the four buttons only turn and play are
  // handled, as the arrows are hidden in this mode.
  if (!w->inputEnabled || w->dragging) return;
  switch (VoskzuvDetailForm_GetButtonInput(w)) {
  case VOSKZUV_DETAIL_FORM_TURN: VoskzuvDetailForm_Turn(w); break;
  case VOSKZUV_DETAIL_FORM_PLAY: Play(w); break;
  default: break;
  }
}

// ---------------------------------------------------------------- creature

void VoskzuvDetailForm_ChangeVoskel(VoskzuvDetailFormWork *w) {
  // The order counts: the old sprites go first, then the list is gathered, and everything after it
  // reads the new entries, curEntry and nextEntry.
  for (u32 slot = 0; slot < VOSKZUV_DETAIL_FORM_SLOTS; slot++) VoskzuvDetailForm_FreeSprite(w, slot);
  VoskzuvDetailForm_GatherEntries(w, w->entries, &w->entryCount, &w->groupCount, &w->colourCount, &w->curEntry,
                                  &w->nextEntry);
  const bool comparing = VoskzuvDetailForm_IsComparing(w);
  const u32 front = w->facingFront;
  // Only the side that faces the viewer is created; 4 is passed in place of the slot for the other
  // side. Facing front gives slots 0 and 4, facing back 4 and 1.
  VoskzuvDetailForm_CreateSprites(w, front ? 0 : 4, front ? 4 : 1, comparing ? 1 : 0, &w->entries[w->curEntry]);
  // The partner is needed at once only when both stand side by side; in the single view it waits
  // until a slide or an opening asks for it.
  if (comparing)
    VoskzuvDetailForm_CreateSprites(w, front ? 2 : 4, front ? 4 : 3, 2, &w->entries[w->nextEntry]);
  VoskzuvDetailForm_ChangeIcon(w);
  VoskzuvDetailForm_PrintName(w);
  ScrollBackground(w);
  VoskzuvDetailForm_PrintCur(w);
  VoskzuvDetailForm_PrintNext(w);
  VoskzuvDetailForm_UpdateColorMarks(w);
  VoskzuvDetailForm_UpdateSlider(w);
  VoskzuvDetailForm_UpdateArrows(w);
}

// Steps through the list; in the comparison only to a creature with at
// least two entries. True when the creature changed.
bool StepSpecies(VoskzuvDetailFormWork *w, bool forward) {
  VoskzuvDetailCommon *c = w->common;
  const u16 start = Species(w);
  const auto step = [&] { forward ? VoskzuvDetailCommon_GoNext(c) : VoskzuvDetailCommon_GoPrev(c); };
  if (w->mode != VOSKZUV_DETAIL_FORM_SINGLE && w->mode != VOSKZUV_DETAIL_FORM_COMPARING) return false;
  if (w->mode == VOSKZUV_DETAIL_FORM_SINGLE) {
    step();
    // Stepping has already moved the list's index. If that led back to the same species nothing
    // needs reloading, and before the set-up has made the sprite system the new species is simply
    // picked up by VoskzuvDetailForm_SetUp.
    if (Species(w) == start || !w->mcssSys) return false;
    VoskzuvDetailForm_ChangeVoskel(w);
    return true;
  }
  // Scratch gathering on the heap: the work's own list stays the shown one.
  auto *scratch = (VoskzuvDetailFormEntry *)QJL_HeapAlloc(
      w->heapId, sizeof(VoskzuvDetailFormEntry) * VOSKZUV_DETAIL_FORM_ENTRIES, TRUE);
  // Kept so that a search without result can put the list back where it was.
  const u16 index = *c->index;
  bool found = false;
  // Walks on until a species has two entries, at most once round the list. With entry counts 2, 1
  // and 3, going forward from the first passes over the second and stops at the third.
  for (u32 n = 0; n < c->count && !found; n++) {
    step();
    if (Species(w) == start) break;
    u16 count = 0, groups = 0, colours = 0, cur = 0, next = 0;
    VoskzuvDetailForm_GatherEntries(w, scratch, &count, &groups, &colours, &cur, &next);
    found = count >= 2;
  }
  QJL_HeapFree(scratch);
  if (!found) {
    *c->index = index;
    return false;
  }
  if (!w->mcssSys) return false;
  VoskzuvDetailForm_ChangeVoskel(w);
  // One entry is the current one and one is already beside it, so choosing another makes sense
  // only from three entries up.
  VoskzuvDetailTouchbar_SetFormArrowsVisible(Bar(w), w->entryCount > 2);
  return true;
}

void ChangeCompared(VoskzuvDetailFormWork *w, u32 k) {
  if (w->entryCount < 3) return;
  VoskzuvDetailForm_AddNext(w, k);
  // The compared entry must not be the current one. With 4 entries, current 1 and next 0, a step
  // forward lands on 1 and the second step takes it to 2. The check for three entries above makes
  // one extra step enough.
  if (w->nextEntry == w->curEntry) VoskzuvDetailForm_AddNext(w, k);
  VoskzuvDetailForm_ChangeNext(w);
  // VoskzuvDetailForm_Command clears both flags at the start of each command, so they must be set
  // during its handling, as here, to outlast it.
  w->snapRequest = 1;
  w->sliderByCommand = 1;
}

// ---------------------------------------------------------------- set-up

void VoskzuvDetailForm_SetUp(VoskzuvDetailFormWork *w) {
  const HeapID heap = w->heapId;
  for (u32 frame = 0; frame < VOSKZUV_DETAIL_LAYERS; frame++) {
    // The two bars outlive a change of page and own these layers; clearing them would wipe what
    // they show.
    if (frame == VOSKZUV_DETAIL_TOUCHBAR_LAYER || frame == VOSKZUV_DETAIL_HEADBAR_LAYER) continue;
    QJL_BGSysMoveBG(frame, MOVE_SET_X, 0);
    QJL_BGSysMoveBG(frame, MOVE_SET_Y, 0);
    QJL_BGSysClearScr(frame);
  }
  // Pairs of background and priority, where a lower priority is drawn in front.
  const u32 priorities[][2] = {{0, 0}, {2, 2}, {3, 3}, {6, 1}, {4, 3}, {7, 2}};
  for (const auto &p : priorities) QJL_BGSysSetBGPriority(p[0], p[1]);
  // Set for this page only; VoskzuvDetailForm_Exit puts it back to 0.
  VoskzuvDetailTouchbar_SetBGPriority(Bar(w), 2);
  // The last argument gives background 0 to the 3D engine, which the creature sprites need. The
  // final step of VoskzuvDetailForm_Main returns it to 2D.
  GX_SetGraphicsMode(1, 0, 1);
  VoskzuvDetailGraphic_Create3D(VoskzuvDetailCommon_GetGraphic(w->common), heap);
  VoskzuvDetailForm_CreateMCSS(w);
  VoskzuvDetailForm_CreateText(w);
  VoskzuvDetailForm_CreatePageSprites(w);
  LoadIconResources(w);
  // Must follow the sprite system, windows, page actors and icon resources, since it creates,
  // prints to or moves something of each.
  VoskzuvDetailForm_ChangeVoskel(w);
  // VoskzuvDetailForm_ChangeIcon makes icons in normal mode, which suits a change on the running
  // page. The first one has to join the opening blend like the other actors.
  SetObjMode(w->icons[w->iconCur], GX_OAM_MODE_XLU);
  // The sprites are hidden and set to level 16 at once; VoskzuvDetailForm_Main shows them and
  // fades them in when the page is ready.
  for (u32 slot : {0u, 2u})
    if (MCSS *m = w->sprites[slot].mcss) {
      MCSS_Hide(m);
      MCSS_StartFade(m, 16, 16, 0, 0);
    }
  w->bg = VoskzuvDetail_LoadBG(FALSE, heap, 7, 1, 1, 0, GRAPHICS_ARC, 2, 12, 36, 0);
  w->bgScroll1 = VoskzuvDetailBackground_Create(heap, 3, 3, 1, 2);
  w->bgScroll2 = VoskzuvDetailBackground_Create(heap, 3, 4, 2, 3);
  // Comes after the page's palettes have been loaded, so that the fade reads the colours this page
  // really uses before hiding them.
  VoskzuvDetailPalFade_ReadPalettes(w->palFade);
  VoskzuvDetailPalFade_SetHidden(w->palFade);
}

void ShowBars(VoskzuvDetailFormWork *w) {
  VoskzuvDetailTouchbar *t = Bar(w);
  // Coming from another page the bar may already stand there, and then only its page changes.
  // Otherwise it is given its type and slides in.
  if (VoskzuvDetailTouchbar_GetState(t) == VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
    VoskzuvDetailTouchbar_SetPage(t, PAGE_FORM);
  } else {
    VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL, PAGE_FORM,
                                  VoskzuvDetailCommon_GetCount(w->common) > 1);
    VoskzuvDetailTouchbar_Appear(t, 0);
  }
  // The bar takes no input while the page is fading in; step 4 of VoskzuvDetailForm_Main switches
  // it on.
  VoskzuvDetailTouchbar_SetActive(t, FALSE);
  VoskzuvDetailTouchbar_SetCheck(t, GameData_IsShortcutRegistered(VoskzuvDetailCommon_GetGameData(w->common),
                                                                   SHORTCUT_FORM));
  VoskzuvDetailHeadbar *h = Head(w);
  if (VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
    VoskzuvDetailHeadbar_SetTitle(h, HEAD_TITLE);
    VoskzuvDetailHeadbar_Appear(h);
  }
}

void VoskzuvDetailForm_VBlank(QJL_TCB *, void *work) {
  auto *w = (VoskzuvDetailFormWork *)work;
  // The task is registered in VoskzuvDetailForm_Init before the fade is created, so it can run
  // with the pointer still null.
  if (w->palFade) VoskzuvDetailPalFade_VBlank(w->palFade);
}

}  // namespace

// ---------------------------------------------------------------- gathering

void VoskzuvDetailForm_GatherEntries(VoskzuvDetailFormWork *w, VoskzuvDetailFormEntry *list, u16 *count, u16 *groups,
                                     u16 *colours, u16 *cur, u16 *next) {
  const u32 species = Species(w);
  VoskZuvSave *z = Zuv(w);
  // Loaded only for the gender ratio, and freed again right after reading it.
  PersonalData *p = QVL_PersonalLoad(species, 0, w->heapId);
  const u32 ratio = QVL_PersonalGetParam(p, PERSONAL_GENDER);
  QVL_PersonalFree(p);
  const u32 forms = getNumberOfForms(species);
  const bool several = forms > 1;
  u32 shownSex = 0, shownRare = 0, shownForm = 0;
  VoskZuv_GetShownSexRareForm(z, species, &shownSex, &shownRare, &shownForm, w->heapId);
  u32 sexes[2] = {0, 1}, sexCount = 2;
  // Ratio 0 leaves only sex 0, 254 only sex 1 and 255 only sex 2, the sexless one; with any other
  // value both sexes are tried.
  if (ratio == 0) sexes[0] = 0, sexCount = 1;
  else if (ratio == 254) sexes[0] = 1, sexCount = 1;
  else if (ratio == 255) sexes[0] = 2, sexCount = 1;
  u16 n = 0;
  *cur = 0;
  // The nesting fixes the list's order: by form, then sex, then normal before rare. One form with
  // everything seen gives male, male rare, female, female rare. The group count below depends on
  // equal groups lying side by side.
  for (u32 form = 0; form < forms; form++)
    for (u32 s = 0; s < sexCount; s++)
      for (u32 rare = 0; rare < 2; rare++) {
        const u32 sex = sexes[s];
        const bool shown = sex == shownSex && rare == shownRare && form == shownForm;
        // The shown variant skips the seen test, so what the player has set to be shown is not
        // dropped for lack of a seen mark.
        if (!shown) {
          // With several forms, both sexes share one entry per form and colour. If a female of
          // form 0 is shown, the male comes first in the loop and would take that entry; passing
          // him over leaves the place to her.
          if (several && form == shownForm && rare == shownRare) continue;
          if (VoskZuv_HasSeenVariant(z, species, sex, rare, form) <= 0) continue;
        }
        const u32 colour = rare ? VOSKZUV_DETAIL_FORM_RARE : VOSKZUV_DETAIL_FORM_NORMAL;
        bool taken = false;
        // Merges sexes only for species with several forms. With a single form the sexes are what
        // the page tells apart, so nothing is merged.
        for (u32 i = 0; i < n && several && !taken; i++) taken = list[i].form == form && list[i].colour == colour;
        if (taken) continue;
        // The list is full: what is not in it is not shown.
        if (n >= VOSKZUV_DETAIL_FORM_ENTRIES) continue;
        VoskzuvDetailFormEntry &e = list[n];
        e.kind = several ? VOSKZUV_DETAIL_FORM_KIND_FORMS
                         : ratio == 255 ? VOSKZUV_DETAIL_FORM_KIND_NO_SEX : VOSKZUV_DETAIL_FORM_KIND_SEXES;
        e.colour = colour;
        // Form number for species with several forms, otherwise 0 or 1 for male and female.
        // Sexless species get 0.
        e.group = (u16)(several ? form : sex == 1);
        e.sex = (u8)sex;
        e.rare = (u8)rare;
        e.form = (u16)form;
        if (shown) *cur = n;
        n++;
      }
  // A shown variant that the species cannot have (a save past its ranges)
  // still gives the page its one entry.
  if (n == 0) {
    list[0] = {ratio == 255 ? (u32)VOSKZUV_DETAIL_FORM_KIND_NO_SEX : (u32)VOSKZUV_DETAIL_FORM_KIND_SEXES,
               VOSKZUV_DETAIL_FORM_NORMAL, 0, (u8)(ratio == 255 ? 2 : ratio == 254 ? 1 : 0), 0, 0};
    // From here on n is at least 1, which the remainder below needs. The next entry wraps round:
    // after 3 of 4 comes 0, and a lone entry is its own next.
    n = 1;
  }
  *count = n;
  *next = (u16)((*cur + 1) % n);
  u16 c = 0, g = 0;
  bool noSex = false;
  for (u32 i = 0; i < n; i++) {
    // Only rare entries are counted, not the number of different colours.
    c += list[i].colour == VOSKZUV_DETAIL_FORM_RARE;
    noSex = noSex || list[i].kind == VOSKZUV_DETAIL_FORM_KIND_NO_SEX;
    // Counts the changes of group between neighbours, so groups 0, 0, 1, 1 give 2. This works only
    // because the list is in group order.
    if (i == 0 || list[i].group != list[i - 1].group) g++;
  }
  *colours = c;
  *groups = noSex ? 1 : g;
}

// ---------------------------------------------------------------- offered

BOOL VoskzuvDetailForm_IsComparing(const VoskzuvDetailFormWork *w) {
  return w->mode == VOSKZUV_DETAIL_FORM_COMPARING && w->entryCount > 1;
}

void VoskzuvDetailForm_PrintCur(VoskzuvDetailFormWork *w) {
  VoskzuvDetailForm_PrintEntry(w, WIN_CUR, w->entries[w->curEntry]);
}

// Outside the comparison the window is emptied, so the partner's name does not remain after
// closing.
void VoskzuvDetailForm_PrintNext(VoskzuvDetailFormWork *w) {
  if (w->mode == VOSKZUV_DETAIL_FORM_COMPARING && Several(w)) VoskzuvDetailForm_PrintEntry(w, WIN_NEXT, w->entries[w->nextEntry]);
  else ClearWindow(w, WIN_NEXT);
}

void VoskzuvDetailForm_UpdateColorMarks(VoskzuvDetailFormWork *w) {
  ClActor *cur = w->decor[VOSKZUV_DETAIL_FORM_MARK_CUR], *next = w->decor[VOSKZUV_DETAIL_FORM_MARK_NEXT];
  const bool two = w->mode == VOSKZUV_DETAIL_FORM_COMPARING && Several(w);
  if (cur) {
    // Each mark belongs to a half 128 dots wide: two stand at 0 and 128, a lone one at 64 in the
    // middle. Sequence 1 is the rare mark, 0 the normal one.
    ClActor_SetPos(cur, two ? 0 : 64, 0);
    ClActor_SetSequence(cur, w->entries[w->curEntry].colour == VOSKZUV_DETAIL_FORM_RARE);
    ClActor_SetVisible(cur, TRUE);
  }
  if (next) {
    ClActor_SetVisible(next, two);
    if (two) {
      ClActor_SetPos(next, 128, 0);
      ClActor_SetSequence(next, w->entries[w->nextEntry].colour == VOSKZUV_DETAIL_FORM_RARE);
    }
  }
}

void VoskzuvDetailForm_ChangeIcon(VoskzuvDetailFormWork *w) {
  if (w->icons[w->iconCur]) ClActor_SetVisible(w->icons[w->iconCur], FALSE);
  // Two slots take turns. The icon just hidden keeps its actor and characters until the next
  // change, and only the older one, already out of sight, is freed for the new icon.
  w->iconCur ^= 1;
  FreeIcon(w, w->iconCur);
  if (!w->iconsArc || w->iconPalette < 0 || w->iconCells < 0 || !w->cellUnit) return;
  const VoskzuvDetailFormEntry &e = w->entries[w->curEntry];
  const u32 species = Species(w);
  const s32 chars = ClActSys_LoadChars(w->iconsArc, VoskParty_GetIconIndex(species, e.form, e.sex, 0), FALSE,
                                       CLACT_VRAM_SUB, w->heapId);
  // Stored before the actor is made, so that FreeIcon can release the characters even if that
  // fails.
  w->iconChars[w->iconCur] = chars;
  if (chars < 0) return;
  const ClActorSetup setup = {128, 128, 1, 1, 0};
  ClActor *a = ClActor_Create(w->cellUnit, (u16)chars, (u16)w->iconPalette, (u16)w->iconCells, &setup, 1, w->heapId);
  w->icons[w->iconCur] = a;
  if (!a) return;
  ClActor_SetPalette(a, VoskIcon_GetPalette(species, e.form, e.sex, 0), 0);
  ClActor_SetObjMode(a, GX_OAM_MODE_NORMAL);
  ClActor_SetAutoAnim(a, FALSE);
}

void VoskzuvDetailForm_SetMode(VoskzuvDetailFormWork *w, u32 mode) {
  VoskzuvDetailTouchbar *t = Bar(w);
  const bool arrows = VoskzuvDetailCommon_GetCount(w->common) > 1;
  const u32 old = w->mode;
  // Stored before the switch, because VoskzuvDetailForm_Refresh and the functions it calls read
  // the mode from the work.
  w->mode = mode;
  // The old mode is the upper hex digit and the new one the lower, so 0x34 is the change from 3 to
  // 4. Pairs without a case only store the mode. The scheme holds for mode values up to 15.
  switch (old << 4 | mode) {
  case 0x01:
    // A slide that is already under way is not started afresh.
    if (w->slideState == VOSKZUV_DETAIL_FORM_SLIDE_IDLE) {
      VoskzuvDetailForm_StopSpriteAnim(w, 2);
      VoskzuvDetailForm_StopSpriteAnim(w, 3);
      w->slideState = VOSKZUV_DETAIL_FORM_SLIDE_MOVING;
    }
    break;
  case 0x02:
    w->curArrived = w->nextArrived = 0;
    if (Several(w)) {
      w->slideDir = 1;
      VoskzuvDetailForm_PlaceNext(w);
    }
    break;
  case 0x10:
    // If the arrow's press animation is still running, VoskzuvDetailForm_UpdateButtons turns the
    // bar on when it ends.
    if (w->pressedButton == VOSKZUV_DETAIL_FORM_NO_BUTTON) VoskzuvDetailTouchbar_SetActive(t, TRUE);
    break;
  case 0x23:
  // The bar's buttons vanish during the motion, before the end of the opening or closing gives the
  // bar its other type.
  case 0x67: VoskzuvDetailTouchbar_SetVisibleAll(t, FALSE); break;
  case 0x34:
    if (Several(w)) {
      for (u32 slot : {0u, 1u}) VoskzuvDetailForm_SetSpritePlace(w, slot, 3);
      for (u32 slot : {2u, 3u}) VoskzuvDetailForm_SetSpritePlace(w, slot, 4);
    }
    VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_FORM, PAGE_FORM, arrows);
    VoskzuvDetailTouchbar_SetFormArrowsVisible(t, w->entryCount > 2);
    VoskzuvDetailHeadbar_SetTitle(Head(w), HEAD_TITLE_COMPARE);
    VoskzuvDetailForm_Refresh(w);
    break;
  case 0x45:
    if (!w->selectRunning) {
      w->selectRunning = 1;
      w->selectAngle = 0;
    }
    break;
  case 0x46: w->curArrived = w->nextArrived = 0; break;
  case 0x54:
    // Selecting waits for two things in either order: the end of the swap, noted here, and the
    // SELECTED command. The later of the two clears selectPending and unlocks the bar.
    if (w->selectPending) {
      w->selectAnimDone = 1;
      if (w->selectDecided) {
        w->selectPending = 0;
        VoskzuvDetailTouchbar_Unlock(t);
      }
    }
    break;
  case 0x70:
    if (Several(w)) {
      for (u32 slot : {0u, 1u}) VoskzuvDetailForm_SetSpritePlace(w, slot, 0);
      for (u32 slot : {2u, 3u}) VoskzuvDetailForm_SetSpritePlace(w, slot, 4);
    }
    VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL, PAGE_FORM, arrows);
    VoskzuvDetailTouchbar_SetCheck(t, GameData_IsShortcutRegistered(VoskzuvDetailCommon_GetGameData(w->common),
                                                                     SHORTCUT_FORM));
    VoskzuvDetailHeadbar_SetTitle(Head(w), HEAD_TITLE);
    if (Several(w)) {
      // Sets the partner up for the next slide or opening again, since closing the comparison
      // leaves it elsewhere.
      w->slideDir = 1;
      VoskzuvDetailForm_PlaceNext(w);
    }
    VoskzuvDetailForm_Refresh(w);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- page

void *VoskzuvDetailForm_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}

int VoskzuvDetailForm_Init(VoskzuvDetailProcSys *proc, int *, void *param, void *, VoskzuvDetailCommon *c) {
  const HeapID heap = Heap(param);
  auto *w = (VoskzuvDetailFormWork *)VoskzuvDetailProcSys_AllocWork(proc, sizeof(VoskzuvDetailFormWork), heap);
  // VoskzuvDetailForm_Exit and the drawing and updating steps tell by null pointers what has not
  // been created yet, so the work must start as zeros.
  std::memset(w, 0, sizeof *w);
  w->heapId = heap;
  w->common = c;
  w->cellUnit = VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailCommon_GetGraphic(c));
  w->font = VoskzuvDetailCommon_GetFont(c);
  w->iconCur = 0;
  w->facingFront = 1;
  // Resource handles count as valid from 0 up, so the zeros of the cleared work would pass for
  // loaded resources; -1 marks them as missing.
  w->iconChars[0] = w->iconChars[1] = w->iconPalette = w->iconCells = -1;
  for (s32 &r : w->res) r = -1;
  w->pressedButton = VOSKZUV_DETAIL_FORM_NO_BUTTON;
  w->vblankTask = QJL_VBlankTCBAdd(VoskzuvDetailForm_VBlank, w, 1);
  for (PrintQueue *&q : w->printQueues) q = PrintQueue_CreateDefault(heap);
  w->blendMain = VoskzuvDetailBlend_Create(heap);
  w->blendSub = VoskzuvDetailBlend_Create(heap);
  VoskzuvDetailBlend_InitPlanes(w->blendMain);
  VoskzuvDetailBlend_InitPlanes(w->blendSub);
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
  w->palFade = VoskzuvDetailPalFade_Create(heap);
  w->exitKind = 0;
  w->inputEnabled = 1;
  w->mode = VOSKZUV_DETAIL_FORM_SINGLE;
  w->sliderByCommand = 0;
  w->selectPending = 0;
  // Both halves of the select handshake start as done, with nothing pending.
  w->selectAnimDone = 1;
  w->selectDecided = 1;
  return 1;
}

int VoskzuvDetailForm_Main(VoskzuvDetailProcSys *, int *seq, void *, void *work, VoskzuvDetailCommon *) {
  auto *w = (VoskzuvDetailFormWork *)work;
  VoskzuvDetailTouchbar *t = Bar(w);
  VoskzuvDetailHeadbar *h = Head(w);
  // Steps 0 to 4 bring the page in, 5 is the running page, 6 to 8 take it out, and the last frees
  // the 3D side and ends the process with 1. Each step runs once a frame and stays until its fades
  // and bars are ready; the shared updates after the switch go on meanwhile.
  switch (*seq) {
  case 0:
    VoskzuvDetailForm_SetUp(w);
    *seq = 1;
    break;
  case 1:
    VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
    VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
    VoskzuvDetailForm_Opaque(w);
    *seq = 2;
    break;
  // Lets one more frame pass after the blend was started before the sprites are looked at.
  case 2: *seq = 3; break;
  case 3:
    if (AnySpriteFading(w)) break;
    VoskzuvDetailPalFade_StartIn(w->palFade);
    ShowBars(w);
    for (u32 slot : {0u, 2u})
      if (MCSS *m = w->sprites[slot].mcss) {
        MCSS_Show(m);
        MCSS_StartFade(m, 16, 0, -2, 0);
      }
    *seq = 4;
    break;
  case 4:
    // Input opens only when palette, both bars and the sprites have all come to rest.
    if (VoskzuvDetailPalFade_IsFading(w->palFade) || VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN ||
        VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN || AnySpriteFading(w))
      break;
    VoskzuvDetailTouchbar_Unlock(t);
    VoskzuvDetailTouchbar_SetActive(t, TRUE);
    *seq = 5;
    break;
  case 5:
    // A wish to leave comes before input, so no new motion is started once exitKind is set.
    if (w->exitKind) {
      FadeSprites(w, 0, 0, 0);
      *seq = 6;
    } else if (w->mode == VOSKZUV_DETAIL_FORM_SINGLE) {
      VoskzuvDetailForm_CheckInput(w);
    } else if (w->mode == VOSKZUV_DETAIL_FORM_COMPARING) {
      VoskzuvDetailForm_CheckCompareInput(w);
    }
    break;
  case 6:
    if (AnySpriteFading(w)) break;
    VoskzuvDetailPalFade_StartOut(w->palFade);
    VoskzuvDetailHeadbar_Disappear(h);
    // With kind 2 the touch bar leaves too, and the next step waits for it. Otherwise it stays up
    // and only the head bar goes.
    if (w->exitKind == 2) VoskzuvDetailTouchbar_Disappear(t, 0);
    FadeSprites(w, 0, 16, -2);
    *seq = 7;
    break;
  case 7:
    if (VoskzuvDetailPalFade_IsFading(w->palFade) || VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN ||
        AnySpriteFading(w))
      break;
    if (w->exitKind == 2 && VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN) break;
    *seq = 8;
    break;
  case 8:
    VoskzuvDetailForm_SemiTransparent(w);
    VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
    VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
    *seq = 9;
    break;
  default:
    // Sprites go before the sprite system, and that before the 3D graphics it draws with.
    for (u32 slot = 0; slot < VOSKZUV_DETAIL_FORM_SLOTS; slot++) VoskzuvDetailForm_FreeSprite(w, slot);
    VoskzuvDetailForm_FreeMCSS(w);
    VoskzuvDetailGraphic_Free3D(VoskzuvDetailCommon_GetGraphic(w->common));
    GX_SetGraphicsMode(1, 0, 0);
    return 1;
  }
  if (w->mcssSys) {
    QJL_TCBMgrUpdate(w->taskMgr);
    MCSSSys_Update(w->mcssSys);
    for (u32 slot = 0; slot < VOSKZUV_DETAIL_FORM_SLOTS; slot++) VoskzuvDetailForm_UpdateSprite(w, slot);
  }
  // Before step 3 the page is not yet up, so buttons, slider and motions stand still.
  if (*seq >= 3) {
    VoskzuvDetailForm_UpdateButtons(w);
    VoskzuvDetailForm_UpdateSelect(w);
    VoskzuvDetailForm_CheckSlider(w);
    VoskzuvDetailForm_UpdateSlide(w);
    VoskzuvDetailForm_UpdateOpenClose(w);
    if (w->bgScroll1) VoskzuvDetailBackground_Update(w->bgScroll1);
    if (w->bgScroll2) VoskzuvDetailBackground_Update(w->bgScroll2);
  }
  VoskzuvDetailBlend_Update(w->blendMain, w->blendSub);
  VoskzuvDetailPalFade_Update(w->palFade);
  // Last in the frame, so that texts printed by the input and motions above can go out in the same
  // call.
  FlushWindows(w);
  return 0;
}

void VoskzuvDetailForm_Command(VoskzuvDetailProcSys *, int *, void *, void *work, VoskzuvDetailCommon *c, u32 code) {
  auto *w = (VoskzuvDetailFormWork *)work;
  if (!w) return;
  // Both flags speak of the last command only; the entry commands below set them again.
  w->snapRequest = 0;
  w->sliderByCommand = 0;
  w->inputEnabled = VoskzuvDetailCommon_InputAfterCommand(code, VOSKZUV_DETAIL_CMD_FORM, w->inputEnabled);
  // The form buttons' own touched and plain commands.
  if (code >= 29 && code <= 33) w->inputEnabled = 0;
  if (code >= 22 && code <= 26) w->inputEnabled = 1;
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  switch (code) {
  case VOSKZUV_DETAIL_CMD_TOUCH_NEXT:
  case VOSKZUV_DETAIL_CMD_FORM_NEXT_SPECIES: StepSpecies(w, true); break;
  case VOSKZUV_DETAIL_CMD_TOUCH_PREV:
  case VOSKZUV_DETAIL_CMD_FORM_PREV_SPECIES: StepSpecies(w, false); break;
  case VOSKZUV_DETAIL_CMD_FORM_NEXT_ENTRY: ChangeCompared(w, 1); break;
  // One step back is made as count - 1 steps forward: with 5 entries, 4 steps round the list end
  // one place before the start.
  case VOSKZUV_DETAIL_CMD_FORM_PREV_ENTRY: ChangeCompared(w, w->entryCount ? w->entryCount - 1u : 0); break;
  case VOSKZUV_DETAIL_CMD_FORM_SELECT:
    // With a lone entry there is no swap to play, so the animation half counts as done at once and
    // only the SELECTED command is awaited.
    if (Several(w)) {
      VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_SWAPPING);
      w->selectAnimDone = 0;
    } else {
      w->selectAnimDone = 1;
    }
    w->selectPending = 1;
    w->selectDecided = 0;
    break;
  default: break;
  }
  // Only an answer other than 0 is stored, so a later command cannot take back a leave already
  // asked for.
  if (const u32 leave = VoskzuvDetailCommon_AnswerCommand(c, code, VOSKZUV_DETAIL_CMD_FORM, SHORTCUT_FORM))
    w->exitKind = leave;
  switch (code) {
  case VOSKZUV_DETAIL_CMD_FORM_CLOSE:
    if (w->mode == VOSKZUV_DETAIL_FORM_COMPARING) VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_CLOSING);
    break;
  case VOSKZUV_DETAIL_CMD_FORM_SELECTED:
    // The command half of the select handshake. If the swap is still playing,
    // VoskzuvDetailForm_SetMode unlocks the bar at its end.
    if (w->selectPending) {
      w->selectDecided = 1;
      if (w->selectAnimDone) {
        w->selectPending = 0;
        VoskzuvDetailTouchbar_Unlock(t);
      }
    }
    break;
  // These commands are complete when this call returns, so the bar is unlocked right away instead
  // of waiting for a motion.
  case VOSKZUV_DETAIL_CMD_NEXT:
  case VOSKZUV_DETAIL_CMD_PREV:
  case 22:
  case 23:
  case 24:
  case 25: VoskzuvDetailTouchbar_Unlock(t); break;
  default: break;
  }
}

void VoskzuvDetailForm_Draw(VoskzuvDetailProcSys *, int *, void *, void *work, VoskzuvDetailCommon *) {
  auto *w = (VoskzuvDetailFormWork *)work;
  // Can be called before the set-up has run, when there is no sprite system to draw.
  if (w && w->mcssSys) MCSSSys_Draw(w->mcssSys);
}

int VoskzuvDetailForm_Exit(VoskzuvDetailProcSys *proc, int *, void *, void *work, VoskzuvDetailCommon *c) {
  auto *w = (VoskzuvDetailFormWork *)work;
  if (!w) return 1;
  if (w->bgScroll1) VoskzuvDetailBackground_Free(w->bgScroll1);
  if (w->bgScroll2) VoskzuvDetailBackground_Free(w->bgScroll2);
  VoskzuvDetail_FreeBG(7, w->bg);
  // Actors are deleted before the characters, palettes and cells that they use.
  for (VoskzuvDetailFormButton &b : w->buttons)
    if (b.actor) ClActor_Delete(b.actor), b.actor = nullptr;
  for (ClActor *&a : w->decor)
    if (a) ClActor_Delete(a), a = nullptr;
  for (u32 set = 0; set < 3; set++) {
    if (w->res[set * 3] >= 0) ClActSys_FreeChars((u32)w->res[set * 3]);
    if (w->res[set * 3 + 1] >= 0) ClActSys_FreePltt((u32)w->res[set * 3 + 1]);
    if (w->res[set * 3 + 2] >= 0) ClActSys_FreeCellAnims((u32)w->res[set * 3 + 2]);
  }
  FreeIcon(w, 0);
  FreeIcon(w, 1);
  if (w->iconPalette >= 0) ClActSys_FreePltt((u32)w->iconPalette);
  if (w->iconCells >= 0) ClActSys_FreeCellAnims((u32)w->iconCells);
  if (w->iconsArc) QJL_ArcToolFree(w->iconsArc);
  FreeText(w);
  VoskzuvDetailTouchbar_SetBGPriority(VoskzuvDetailCommon_GetTouchbar(c), 0);
  // Leaving before the set-up ran leaves the sprite system to free here.
  for (u32 slot = 0; slot < VOSKZUV_DETAIL_FORM_SLOTS; slot++) VoskzuvDetailForm_FreeSprite(w, slot);
  VoskzuvDetailForm_FreeMCSS(w);
  if (w->palFade) VoskzuvDetailPalFade_Free(w->palFade);
  VoskzuvDetailBlend_Free(w->blendSub);
  VoskzuvDetailBlend_Free(w->blendMain);
  for (PrintQueue *&q : w->printQueues)
    if (q) PrintQueue_Clear(q), PrintQueue_Free(q), q = nullptr;
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  // Last of all, because everything above still reads the work.
  VoskzuvDetailProcSys_FreeWork(proc);
  return 1;
}

}  // namespace QZ_NS
