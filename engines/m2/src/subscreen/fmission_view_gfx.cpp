// The festival mission view's screen: its four layers and button menu, the
// six buttons and the three line panels' sprites, and its four windows.
#include "m2/fmission_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/beacon_view_sub.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/field_subscreen.h"
#include "m2/field_fest_mission.h"
#include "m2/font.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/link_festival.h"
#include "m2/main.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/vsbtx_to_clwk.h"

namespace QZ_NS {

// Indexed by layer minus LAYER_4, so row 0 sets up layer 4 and row 3 layer 7. The asset's layout
// string spells out one record four times and has to change together with the header struct.
QZ_MACHDATA static QJL_BGSysHeader sBGSetups[4];  // layers 4-7
QZ_ASSET(QZ_GAME_CODE, "fmission_view_gfx_sBGSetups", sBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
// Per resource set (the festival's, the looks'): palette count and first
// member, character count and first member, cell count and first member.
QZ_MACHDATA static u8 sResourceSets[2][6];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_gfx_sResourceSets", sResourceSets, "u8*6")
// The texts' print colours: names and messages, then scores.
QZ_MACHDATA static u16 sTextColours[2];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_gfx_sTextColours", sTextColours, "u16")
// Button positions {x, y}.
QZ_MACHDATA static u8 sButtonPositions[FMISSION_VIEW_BUTTONS][2];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_gfx_sButtonPositions", sButtonPositions, "u8*2")
// The looks' palette rows (low four bits) of the sixteen looks.
QZ_MACHDATA static u8 sLookRows[BEACON_VIEW_LOOKS];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_gfx_sLookRows", sLookRows, "u8")
// The player's field model textures in their archive: male, female.
QZ_MACHDATA static u16 sModelMembers[2];
QZ_ASSET(QZ_GAME_CODE, "fmission_view_gfx_sModelMembers", sModelMembers, "u16")

namespace {

// Archive members, layers, sequences and positions used below. Several of them depend on each
// other, as noted at the single values.
enum : u32 {
  VIEW_ARCHIVE = 259,
  LOOK_ARCHIVE = 31,
  BG_PALETTES = 4,
  BG_PALETTE_BYTES = 416,
  BG_CHARS = 5,
  // Members 6, 7 and 8 go to layers 5, 6 and 7 in that order.
  BG_SCREEN_FIRST = 6,
  FONT_ARCHIVE = 23,
  FONT_COLOURS = 5,
  // Counted in colours: 208 * 2 is byte 416, exactly where the BG_PALETTE_BYTES of the view's own
  // palettes end. The font's 32 bytes then end at 448, which is FADE_BG_BYTES.
  FONT_COLOUR_AT = 208,
  LAYER_4 = 4,
  LAYER_5 = 5,
  LAYER_6 = 6,
  LAYER_7 = 7,
  ACTORS = 64,
  SET_VIEW = 0,
  SET_LOOKS = 1,
  RES_PALETTE = 0,
  RES_CHARS = 1,
  RES_CELLS = 2,
  BUTTON_SEQ = 3,
  BUTTON_BG_PRIORITY = 1,
  PANEL_BG_PRIORITY = 3,
  FRAME_SEQ = 0,
  MARK_SEQ = 20,
  LOOK_SEQ = 1,
  LOOK_PALETTE = 9,
  LINE_X = 8,
  LINE_Y = 48,
  LINE_HEIGHT = 40,
  BUFFER_BYTES = 0x20000,
  NONE = (u32)-1,
  VIEW_MSG_ARCHIVE = 2,
  VIEW_MSG_FILE = 40,
  MSG_CHARS = 217,
  MSG_MEMBERS = 5,
  FADE_BG = 1,  // the palette fader's slots of the lower screen
  FADE_OBJ = 3,
  FADE_BG_BYTES = 448,
  FADE_OBJ_BYTES = 512,
  // 224 colours are fourteen rows of sixteen. That is the whole background buffer (448 bytes), but
  // it leaves the last two rows of the 512-byte sprite buffer undimmed.
  FADE_COLOURS = 224,
  DIM = 6,
  WIN_MESSAGE = 0,
  WIN_TITLE = 1,
  WIN_INFO = 2,
  TITLE_WIDTH = 184,
  TITLE_Y = 4,
  NUMBER_SHIFT = 49,
  NUMBER_MASK = 0x3FFF,
  INFO_MSG_SHIFT = 6,
  WIN_MEMBERS = 3,
  WIN_COLOUR = 13,
  MESSAGE_TIMER = 90,
  TEXT_NAME = 0,
  TEXT_MESSAGE = 1,
  TEXT_SCORE = 2,
  MSG_SCORE = 14,
  FRAME_SPECIAL = 2,
  SPECIAL_SHIFT = 6,
  NAME_CHARS = 8,
  VBLANK_PRIORITY = 1,
  MODEL_ARCHIVE = 48,
  MODEL_CHARS = 4,  // the model's texture: 4 x 4 characters
  CHAR_BYTES = 32,
  // Layout of a panel's flags: bit 0 asks for a text transfer, the look number starts at bit 3,
  // bit 8 picks the female model and bit 9 marks the player's own line.
  PANEL_LOOK_SHIFT = 3,
  PANEL_FEMALE = 1 << 8,
  PANEL_OWN = 1 << 9,
};

// {width in tiles, x, y} of the name, message and score beside the line.
constexpr u8 kTexts[3][3] = {{8, 48, 4}, {24, 48, 20}, {12, 128, 4}};

// Runs in the vertical blank, where sprite characters and palettes can change without tearing the
// picture. It reads the panels and the fader each time, so it has to be removed before either is
// freed.
void VBlankTask(QJL_TCB *, void *work) {
  FMissionView *view = (FMissionView *)work;
  FMissionView_TransferPanels(view);
  if (view->fade) PaletteFade_Transfer(view->fade);
}

// Sends a window's drawn characters and its map, then queues the layer's screen for loading.
// Drawing into the window's bitmap alone changes nothing on the screen.
void FlushWindow(BmpWin *win) {
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win));
}

// Work of one MessageTask, zeroed by FMissionView_ShowMessage so that it starts at step 0 with no
// slide running.
struct MessageWork {
  FMissionView *view;
  // Handed by address to the layer slide; the task stands still while it is above zero.
  s32 own;
  u8 step;
  u8 timer;
};

// The message shown by itself: printed, slid in, held 91 frames or until
// its text is touched, slid out.
void MessageTask(QJL_TCBEx *task, void *data) {
  MessageWork *w = (MessageWork *)data;
  FMissionView *view = w->view;
  // The step is advanced as soon as a slide is started, so this wait is what keeps the next step
  // from running before the layer has arrived.
  if (w->own > 0) return;
  switch (w->step) {
    case 0:
      // Without a window or font only the printing is skipped. The slides still run, so the task
      // reaches its end and pendingTasks is counted down.
      if (BmpWin *win = view->windows[WIN_MESSAGE]; win && view->font) {
        QJL_Bitmap *b = BmpWin_GetBitmap(win);
        QJL_BitmapFill(b, 9);
        QJL_TextRendererDrawToBitmapEx(b, 0, 0, view->msgFormatted, view->font, QJL_TextRndPackColour(1, 2, 9));
        FlushWindow(win);
      }
      BeaconView_StartBGSlide(view->tasks, LAYER_6, FALSE, &w->own);
      w->step = 1;
      return;
    case 1:
      if (!BeaconView_WaitTimerOrTouch(&w->timer, LAYER_6)) return;
      BeaconView_StartBGSlide(view->tasks, LAYER_6, TRUE, &w->own);
      w->step = 2;
      return;
    // Reached at step 2 once the slide out is over. The decrement pairs with the increment in
    // FMissionView_ShowMessage.
    default:
      view->pendingTasks--;
      QJL_TCBExRequestEnd(task);
      return;
  }
}

// {layer, x, y, width, height}, all palette 1.
constexpr u8 kWindows[FMISSION_VIEW_WINDOWS][5] = {
    {LAYER_6, 2, 22, 28, 6}, {LAYER_5, 5, 0, 23, 3}, {LAYER_5, 2, 3, 15, 2}, {LAYER_5, 18, 3, 12, 2}};

// False for a missing archive as well as for a member past its end, so callers can skip a resource
// without testing the archive first.
bool Has(QJL_ArcTool *arc, u32 member) { return arc && member < QJL_ArcToolGetDataMax(arc); }

// Sprites are allocated from the subscreen's heap when there is a subscreen, otherwise from the
// view's own.
HeapID ActorHeap(const FMissionView *view) { return view->subscreen ? (HeapID)view->subscreen->heapId : view->heap; }

// Creates the four layers, clears their contents, loads palettes, characters and screens, and only
// then switches the layers on, so no half-loaded picture is shown.
void LoadBackgrounds(FMissionView *view) {
  const HeapID heap = view->heap;
  for (u32 i = 0; i < 4; i++) {
    QJL_BGSysCreateBG(LAYER_4 + i, &sBGSetups[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(LAYER_4 + i);
  }
  // Wipes 128 KB of character memory, starting at BG0's characters, before the new characters are
  // loaded into it.
  std::memset(G2S_GetBG0CharPtr(), 0, BUFFER_BYTES);
  GXS_SetVisibleWnd(0);
  G2S_BlendNone();
  QJL_ArcTool *arc = view->archive;
  if (Has(arc, BG_PALETTES)) QJL_G2DIOLoadArcVCLR(arc, BG_PALETTES, G2DIO_PLTT_SUB_BG, 0, 0, BG_PALETTE_BYTES, heap);
  // Has to target the row behind the view's palettes: the load above fills bytes 0 to 415 and this
  // one 416 to 447, so neither overwrites the other.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_COLOURS, G2DIO_PLTT_SUB_BG, 0, FONT_COLOUR_AT * 2, 32, heap);
  if (Has(arc, BG_CHARS)) QJL_BGSysLoadArcVCGRStatic(arc, BG_CHARS, LAYER_7, 0, 0, FALSE, heap);
  for (u32 i = 0; i < 3; i++)
    if (Has(arc, BG_SCREEN_FIRST + i)) QJL_G2DIOLoadVSCRSync(arc, BG_SCREEN_FIRST + i, LAYER_5 + i, 0, 0, 0, FALSE, heap);
  // Layer 6, which carries the message window, is mixed as 13/16 of itself and 3/16 of what lies
  // behind it. FMissionView_Dim sets the same values again when it brightens the view.
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 13, 3);
  for (u32 l = LAYER_4; l <= LAYER_7; l++) {
    QJL_BGSysLoadScr(l);
    QJL_BGSysSetBGEnabled(l, TRUE);
  }
}

// Fills view->resources with the ids of both sets. A resource whose count is zero or whose member
// is absent keeps NONE, which is negative.
void LoadResources(FMissionView *view) {
  const HeapID heap = view->heap;
  // Zero can be a real id, so everything starts at -1. NewActor and FMissionView_FreeGraphics both
  // test for ids of zero or more.
  for (auto &set : view->resources)
    for (s32 &r : set) r = (s32)NONE;
  for (u32 s = 0; s < 2; s++) {
    // The looks' archive is opened just for this pass and closed at its end, while the view's
    // archive stays open until FMissionView_FreeGraphics.
    QJL_ArcTool *arc = s == SET_LOOKS ? QJL_ArcSysCreateFileHandle(LOOK_ARCHIVE, heap) : view->archive;
    const u8 *d = sResourceSets[s];
    if (d[0] && Has(arc, d[1]))
      view->resources[s][RES_PALETTE] = ClActSys_LoadPlttRange(arc, d[1], CLACT_VRAM_SUB, 0, 0, d[0], heap);
    if (d[2] && Has(arc, d[3])) view->resources[s][RES_CHARS] = ClActSys_LoadChars(arc, d[3], FALSE, CLACT_VRAM_SUB, heap);
    // Cells and their animations are neighbouring members, so testing the higher one covers both.
    // With 7 as the first member, 7 and 8 are loaded.
    if (d[4] && Has(arc, d[5] + 1u)) view->resources[s][RES_CELLS] = ClActSys_LoadCellAnims(arc, d[5], d[5] + 1u, heap);
    if (s == SET_LOOKS && arc) {
      // Must come before the archive is closed, since the looks are loaded through the same
      // handle.
      BeaconViewLooks_Load(&view->looks, arc, heap);
      QJL_ArcToolFree(arc);
    }
  }
}

// Creates a hidden actor from one resource set, or returns null if the unit, palette, characters
// or cells are missing. Callers have to accept null, and have to show the actor themselves.
ClActor *NewActor(FMissionView *view, u32 set, s16 x, s16 y, u16 anim, u8 priority, u8 bgPriority,
                  s32 ownChars = -1) {
  const s32 *r = view->resources[set];
  // Characters passed by the caller replace the set's; a negative ownChars means use the set's.
  const s32 chars = ownChars >= 0 ? ownChars : r[RES_CHARS];
  // A set without a palette of its own borrows the view's, so its actors can still be created.
  const s32 palette = r[RES_PALETTE] >= 0 ? r[RES_PALETTE] : view->resources[SET_VIEW][RES_PALETTE];
  if (!view->unit || palette < 0 || chars < 0 || r[RES_CELLS] < 0) return nullptr;
  const ClActorSetup setup = {x, y, anim, priority, bgPriority};
  ClActor *a = ClActor_Create(view->unit, (u16)chars, (u16)palette, (u16)r[RES_CELLS], &setup, CLACT_VRAM_SUB,
                              ActorHeap(view));
  if (a) ClActor_SetVisible(a, FALSE);
  return a;
}

// Builds the actor unit, the buttons, and for each panel the frame, mark, look and three text
// sprites. Panels are left hidden here; only the buttons are shown at once.
void CreateActors(FMissionView *view) {
  view->unit = ClActUnit_Create(ACTORS, 0, ActorHeap(view));
  if (!view->unit) return;
  ClActUnit_UseSystemRenderer(view->unit);
  view->bmpOam = BmpOam_Init(ActorHeap(view), view->unit);
  for (u32 b = 0; b < FMISSION_VIEW_BUTTONS; b++) {
    // Each button's sequences start three after the previous button's: button 0 at 3, button 1 at
    // 6, button 5 at 18.
    ClActor *a = NewActor(view, SET_VIEW, sButtonPositions[b][0], sButtonPositions[b][1], (u16)(BUTTON_SEQ + 3 * b), 0,
                          BUTTON_BG_PRIORITY);
    if (a) {
      ClActor_SetAutoAnim(a, TRUE);
      ClActor_SetVisible(a, TRUE);
    }
    view->buttons[b] = a;
  }
  // The looks' cells come from their own set when it is there, else the view's.
  const u32 lookSet = view->resources[SET_LOOKS][RES_CELLS] >= 0 ? SET_LOOKS : SET_VIEW;
  for (FMissionViewPanel &p : view->panels) {
    // Lines are 40 pixels apart, so ids 0, 1 and 2 sit at y 48, 88 and 128.
    const s16 x = LINE_X, y = (s16)(LINE_Y + LINE_HEIGHT * p.id);
    p.x = x;
    p.y = y;
    // The priorities are spaced by kind: marks from 10, looks from 15 and frames from 20. Adding
    // the panel's id therefore never makes two kinds share a value.
    p.frame = NewActor(view, SET_VIEW, x, y, FRAME_SEQ, (u8)(20 + p.id), PANEL_BG_PRIORITY);
    p.mark = NewActor(view, SET_VIEW, (s16)(x + 16), y, MARK_SEQ, (u8)(10 + p.id), PANEL_BG_PRIORITY);
    // Each line's look changes with its entry: it has characters of its own,
    // room for a trainer look or the player's model.
    p.lookChars = BeaconViewLooks_AllocChars(&view->looks, MODEL_CHARS * MODEL_CHARS * CHAR_BYTES, view->heap);
    p.look = NewActor(view, lookSet, (s16)(x + 16), (s16)(y + 16), LOOK_SEQ, (u8)(15 + p.id), PANEL_BG_PRIORITY,
                      p.lookChars);
    // A palette row per line lets one line change its look without recolouring the others.
    if (p.look) ClActor_SetPalette(p.look, LOOK_PALETTE + p.id, 1);
    for (u32 t = 0; t < 3; t++) {
      p.texts[t] = QJL_BitmapCreate(kTexts[t][0], 2, 32, view->heap);
      // The bitmap is kept even if no sprite can show it; FMissionView_PrintPanel tests for the
      // bitmap and FMissionView_PlacePanelTexts for the sprite.
      if (!view->bmpOam || !p.texts[t]) continue;
      BmpOamActorDesc d{};
      d.bitmap = p.texts[t];
      // Offsets are relative to the panel. The score of panel 1, for example, lands at x 8 + 128 =
      // 136 and y 88 + 4 = 92.
      d.x = (s16)(x + kTexts[t][1]);
      d.y = (s16)(y + kTexts[t][2]);
      d.paletteRes = (u32)view->resources[SET_VIEW][RES_PALETTE];
      d.softPriority = 1;
      d.bgPriority = PANEL_BG_PRIORITY;
      d.surface = CLACT_VRAM_SUB;
      d.screen = 1;
      p.textSprites[t] = BmpOam_ActorAdd(view->bmpOam, &d);
      // Stays hidden until FMissionView_PlacePanelTexts is called with shown set.
      if (p.textSprites[t]) BmpOam_ActorSetDrawEnable(p.textSprites[t], FALSE);
    }
  }
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

} // namespace

// Builds everything visible in dependency order: font and print queue before the menu that takes
// them, layers before the windows on them, and all palettes before the fader copies them.
void FMissionView_InitGraphics(FMissionView *view) {
  // Leaves drawn at zero, so FMissionView_FreeGraphics later has nothing to undo.
  if (!QJL_BGSysGet()) return;  // no screen to draw on
  view->drawn = 1;
  view->archive = QJL_ArcSysCreateFileHandle(VIEW_ARCHIVE, view->heap);
  // Not fatal: Has turns down a null archive, so the loads from it are skipped and the remaining
  // objects are still created.
  if (!view->archive) std::fprintf(stderr, "qzport: the festival mission view's graphics are missing; it draws nothing\n");
  view->printQueue = PrintQueue_CreateDefault(view->heap);
  PrintQueue_SetQueueAlways(view->printQueue, TRUE);
  BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
  view->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, view->heap);
  LoadBackgrounds(view);
  view->menu = BeaconViewMenu_Create(LAYER_4, 14, view->font, view->printQueue, view->heap);
  LoadResources(view);
  // Without the actor system the buttons, panels and text sprites don't exist, and the drawing
  // functions test for that.
  if (ClActSys_Get()) CreateActors(view);
  for (u32 i = 0; i < FMISSION_VIEW_WINDOWS; i++) {
    const u8 *d = kWindows[i];
    view->windows[i] = BmpWin_CreateDynamic(d[0], d[1], d[2], d[3], d[4], 1, FALSE);
  }
  view->msg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, VIEW_MSG_ARCHIVE, VIEW_MSG_FILE, view->heap);
  view->msgSource = QJL_StrBufCreate(MSG_CHARS, view->heap);
  view->msgFormatted = QJL_StrBufCreate(MSG_CHARS, view->heap);
  // The palettes as loaded, kept by the fader that dims them while the field is busy.
  view->fade = PaletteFade_Create(view->heap);
  PaletteFade_AllocBuffer(view->fade, FADE_BG, FADE_BG_BYTES, view->heap);
  PaletteFade_AllocBuffer(view->fade, FADE_OBJ, FADE_OBJ_BYTES, view->heap);
  // Copies the palettes as they are now. A palette loaded later has to go through the fader too,
  // which is why FMissionView_LoadPanelIcon passes view->fade along.
  PaletteFade_LoadFromVRAM(view->fade, FADE_BG, 0, FADE_BG_BYTES);
  PaletteFade_LoadFromVRAM(view->fade, FADE_OBJ, 0, FADE_OBJ_BYTES);
  PaletteFade_SetTransferAll(view->fade, TRUE);
  // Added only after the fader has its buffers, because the task transfers from them at the next
  // vertical blank.
  view->vblankTask = QJL_VBlankTCBAdd(VBlankTask, view, VBLANK_PRIORITY);
  QJL_NetSetIconScreen(0, view->heap);
}

// Blends both palette buffers towards black at strength 6, or at strength 0 for the loaded
// colours. The result reaches the screen through VBlankTask.
void FMissionView_Dim(FMissionView *view, BOOL dimmed) {
  // Kept even without a fader, because looks loaded later read it to match the current brightness.
  view->dimmed = dimmed ? 1 : 0;
  if (!view->fade) return;
  const u8 strength = dimmed ? (u8)DIM : (u8)0;
  PaletteFade_BlendBuffer(view->fade, FADE_BG, 0, FADE_COLOURS, strength, 0x0000);
  PaletteFade_BlendBuffer(view->fade, FADE_OBJ, 0, FADE_COLOURS, strength, 0x0000);
  // While dimmed, layer 4 with the button menu is blended as well, at 10 to 6 instead of 13 to 3.
  // Both pairs add up to 16, so the mix keeps its overall brightness.
  if (dimmed)
    G2S_SetBlendAlpha(PLANE_BG0 | PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 10, 6);
  else
    G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 13, 3);
}

// Redraws a line's name, message and score into its three bitmaps. Only memory changes here; the
// sprites follow when FMissionView_TransferPanels sees the flag.
void FMissionView_PrintPanel(FMissionView *view, FMissionViewPanel *panel, const FestMissionLogEntry *entry,
                             u32 frameKind) {
  if (!view->font || !view->msg || !view->words) return;
  const bool special = frameKind == FRAME_SPECIAL;
  const u16 text = special ? (u16)0x0860 : sTextColours[0], score = special ? (u16)0x1880 : sTextColours[1];
  // One character more than the name's longest length, for the terminator.
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS + 1, view->heap);
  QJL_StrBufLoadFixedString(name, entry->name, NAME_CHARS);
  // The score is formatted into a string of its own before the entry's words are set, so the words
  // that follow can't alter it.
  WordSetNumber(view->words, 0, (s32)FMissionLogEntryFV_GetScore(entry), 4, NUMBER_SPACES, FALSE);
  QJL_StrBuf *scoreText = QJL_StrBufCreate(MSG_CHARS, view->heap);
  QJL_MsgDataLoadStrbuf(view->msg, MSG_SCORE, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, scoreText, view->msgSource);
  FMissionLogEntryFV_SetWords(entry, view->words, view->heap);
  // The entry's kind is added to the score's message number, so kind 1 reads message 15.
  QJL_MsgDataLoadStrbuf(view->msg, MSG_SCORE + FMissionLogEntryFV_GetKind(entry), view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  // In the order of kTexts and panel->texts: name, message, score. A special line's message starts
  // 6 pixels further right.
  const struct {
    const QJL_StrBuf *s;
    s32 x;
    u16 colour;
  } texts[3] = {{name, 0, text}, {view->msgFormatted, special ? (s32)SPECIAL_SHIFT : 0, text}, {scoreText, 0, score}};
  for (u32 t = 0; t < 3; t++) {
    if (!panel->texts[t]) continue;
    // Clears the previous entry's text, which would otherwise show through behind a shorter one.
    QJL_BitmapFill(panel->texts[t], 0);
    QJL_TextRendererDrawToBitmapEx(panel->texts[t], texts[t].x, 0, texts[t].s, view->font, texts[t].colour);
  }
  QJL_StrBufFree(scoreText);
  QJL_StrBufFree(name);
  panel->flags |= 1;  // transferred at the next vertical blank
}

// The player's own lines show the player's field model, the others one of
// the sixteen trainer looks with its palette row.
void FMissionView_LoadPanelIcon(FMissionView *view, FMissionViewPanel *panel) {
  // The picture is written into the line's own characters, so without them there is nowhere to
  // load it.
  if (!panel->look || panel->lookChars < 0) return;
  const u32 palette = LOOK_PALETTE + panel->id;
  if (panel->flags & PANEL_OWN) {
    const u32 member = sModelMembers[(panel->flags & PANEL_FEMALE) ? 1 : 0];
    VsbtxToClwk_LoadTextureEx(panel->look, MODEL_ARCHIVE, member, 0, MODEL_CHARS, MODEL_CHARS, 0, CLACT_VRAM_SUB,
                              view->fade, (u8)palette, view->heap);
    // The palette row just loaded has full brightness and would stand out on a dimmed view, so
    // that row alone is darkened. For palette 10 these are colours 160 to 175.
    if (view->fade && view->dimmed)
      PaletteFade_BlendBuffer(view->fade, FADE_OBJ, palette * 16, 16, DIM, 0x0000);
    return;
  }
  // The mask cuts off the female and own bits above the look number. Flags of 0x28 give 0x28 >> 3
  // = 5, so look 5.
  const u32 look = (panel->flags >> PANEL_LOOK_SHIFT) & (BEACON_VIEW_LOOKS - 1);
  BeaconViewLooks_Show(&view->looks, look, sLookRows[look] & 15, panel->lookChars, palette, view->fade, view->dimmed);
}

// Recomputes the texts' places from the panel's x and y, so it has to be called again whenever the
// panel moves. The frame, mark and look actors are not touched.
void FMissionView_PlacePanelTexts(FMissionViewPanel *panel, BOOL shown) {
  for (u32 t = 0; t < 3; t++) {
    if (!panel->textSprites[t]) continue;
    BmpOam_ActorSetPos(panel->textSprites[t], (s16)(panel->x + kTexts[t][1]), (s16)(panel->y + kTexts[t][2]));
    BmpOam_ActorSetDrawEnable(panel->textSprites[t], shown);
  }
}

// Called from VBlankTask; uploads only panels that FMissionView_PrintPanel has marked since the
// last transfer.
void FMissionView_TransferPanels(FMissionView *view) {
  for (FMissionViewPanel &p : view->panels) {
    if (!(p.flags & 1)) continue;
    for (BmpOamActor *a : p.textSprites)
      if (a) BmpOam_ActorBmpTrans(a);
    // Clears bit 0 alone, because the same field holds the look number and the female and own
    // bits.
    p.flags &= (u16)~1u;
  }
}

// The running mission's text centred in the title, its number in the information window.
void FMissionView_DrawMission(FMissionView *view) {
  // No running mission leaves both windows as they are.
  if (!view->mission || !view->font) return;
  const u32 colour = QJL_TextRndPackColour(1, 2, WIN_COLOUR);
  if (BmpWin *title = view->windows[WIN_TITLE]; title && view->missionTexts) {
    QJL_StrBuf *text = QJL_StrBufCreate(MSG_CHARS, view->heap);
    FestMission_GetMessage(view->missionTexts, text, view->mission, view->heap);
    const u32 width = QJL_FontGetBlockWidth(text, view->font, 0);
    QJL_Bitmap *b = BmpWin_GetBitmap(title);
    QJL_BitmapFill(b, WIN_COLOUR);
    // The title window is 23 tiles, or 184 pixels, wide. A text of 100 pixels starts at (184 -
    // 100) / 2 = 42. The comparison keeps the unsigned subtraction from wrapping, and a wider text
    // starts at 0.
    QJL_TextRendererDrawToBitmapEx(b, width < TITLE_WIDTH ? (TITLE_WIDTH - width) / 2 : 0, TITLE_Y, text, view->font,
                                   colour);
    FlushWindow(title);
    QJL_StrBufFree(text);
  }
  BmpWin *info = view->windows[WIN_INFO];
  if (!info || !view->msg || !view->words) return;
  // The number is the fourteen bits from bit 49 of the mission value.
  const u32 number = (u32)(view->mission->mission >> NUMBER_SHIFT & NUMBER_MASK);
  WordSetNumber(view->words, 0, (s32)number, 4, NUMBER_SPACES, FALSE);
  // Bits 6 to 8 of extra choose one of messages 0 to 7; an extra of 0x80 gives message 2.
  QJL_MsgDataLoadStrbuf(view->msg, view->mission->extra >> INFO_MSG_SHIFT & 7, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  QJL_Bitmap *b = BmpWin_GetBitmap(info);
  QJL_BitmapFill(b, WIN_COLOUR);
  QJL_TextRendererDrawToBitmapEx(b, 0, 0, view->msgFormatted, view->font, colour);
  FlushWindow(info);
}

// Prints shownMembers as it stands and counts nothing itself, so the count has to be refreshed
// before this is called.
void FMissionView_DrawMemberCount(FMissionView *view) {
  BmpWin *win = view->windows[WIN_MEMBERS];
  if (!win || !view->msg || !view->words || !view->font) return;
  WordSetNumber(view->words, 0, view->shownMembers, 3, NUMBER_SPACES, FALSE);
  QJL_MsgDataLoadStrbuf(view->msg, MSG_MEMBERS, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  QJL_Bitmap *b = BmpWin_GetBitmap(win);
  QJL_BitmapFill(b, WIN_COLOUR);
  QJL_TextRendererDrawToBitmapEx(b, 0, 0, view->msgFormatted, view->font, QJL_TextRndPackColour(1, 2, WIN_COLOUR));
  FlushWindow(win);
}

// Formats the message with the words already set in view->words, so the caller fills those first.
// The text stays in msgFormatted until MessageTask prints it on its first run.
void FMissionView_ShowMessage(FMissionView *view, u32 messageId) {
  if (!view->msg || !view->words || !view->tasks) return;
  QJL_MsgDataLoadStrbuf(view->msg, messageId, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  QJL_TCBEx *t = QJL_TCBExMgrAddTask(view->tasks, MessageTask, sizeof(MessageWork), 0);
  // Returns before pendingTasks is raised, as no task would exist to lower it again.
  if (!t) {
    std::fprintf(stderr, "qzport: the festival mission view has no task slot left; a message is not shown\n");
    return;
  }
  MessageWork *w = (MessageWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->timer = MESSAGE_TIMER;
  view->pendingTasks++;
}

// Takes the screen down with users before what they use. The drawn flag makes a second call, or a
// call after a skipped setup, do nothing.
void FMissionView_FreeGraphics(FMissionView *view) {
  if (!view->drawn) return;
  for (BmpWin *&w : view->windows)
    if (w) BmpWin_Free(w), w = nullptr;
  // Must go before the fader and panels are freed, or the next vertical blank would read freed
  // memory.
  if (view->vblankTask) QJL_TCBRemove(view->vblankTask), view->vblankTask = nullptr;
  if (view->fade) {
    PaletteFade_FreeBuffer(view->fade, FADE_BG);
    PaletteFade_FreeBuffer(view->fade, FADE_OBJ);
    PaletteFade_Free(view->fade);
    view->fade = nullptr;
  }
  for (FMissionViewPanel &p : view->panels) {
    // The actors go before the characters, palettes and cells they draw from, and before the unit
    // that holds them.
    for (ClActor **a : {&p.frame, &p.mark, &p.look})
      if (*a) ClActor_Delete(*a), *a = nullptr;
    if (p.lookChars >= 0) ClActSys_FreeChars((u32)p.lookChars), p.lookChars = (s32)NONE;
    for (u32 t = 0; t < 3; t++) {
      // The sprite is deleted before the bitmap it was created with.
      if (p.textSprites[t]) BmpOam_ActorDel(p.textSprites[t]), p.textSprites[t] = nullptr;
      if (p.texts[t]) QJL_BitmapFree(p.texts[t]), p.texts[t] = nullptr;
    }
  }
  // The bitmap sprites were set up on the actor unit, so their system is closed before the unit is
  // deleted.
  if (view->bmpOam) BmpOam_Exit(view->bmpOam), view->bmpOam = nullptr;
  BeaconViewLooks_Free(&view->looks);
  for (ClActor *&b : view->buttons)
    if (b) ClActor_Delete(b), b = nullptr;
  if (view->unit) ClActUnit_Delete(view->unit), view->unit = nullptr;
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  // Shared by buttons and panels, hence freed only now that all their actors are gone.
  for (auto &set : view->resources) {
    if (set[RES_PALETTE] >= 0) ClActSys_FreePltt((u32)set[RES_PALETTE]);
    if (set[RES_CHARS] >= 0) ClActSys_FreeChars((u32)set[RES_CHARS]);
    if (set[RES_CELLS] >= 0) ClActSys_FreeCellAnims((u32)set[RES_CELLS]);
  }
  // The menu was given layer 4, the font and the print queue, so it is freed ahead of all three.
  if (view->menu) BeaconViewMenu_Free(view->menu), view->menu = nullptr;
  for (u32 l = LAYER_4; l <= LAYER_7; l++) {
    QJL_BGSysSetBGEnabled(l, FALSE);
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysReleaseBG(l);
  }
  G2S_BlendNone();
  if (view->font) QJL_FontFree(view->font), view->font = nullptr;
  for (QJL_StrBuf **b : {&view->msgSource, &view->msgFormatted})
    if (*b) QJL_StrBufFree(*b), *b = nullptr;
  if (view->msg) QJL_MsgDataFree(view->msg), view->msg = nullptr;
  if (view->printQueue) {
    PrintQueue_Clear(view->printQueue);
    PrintQueue_Free(view->printQueue);
    view->printQueue = nullptr;
  }
  if (view->archive) QJL_ArcToolFree(view->archive), view->archive = nullptr;
  view->drawn = 0;
}

} // namespace QZ_NS
