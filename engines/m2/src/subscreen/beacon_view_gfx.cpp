// The beacon view's screen: its four layers, the nine screen actors and the
// line panels' sprites, the message and total windows, the count and line
// text sprites, and the message task that shows a text for 91 frames.
#include "m2/beacon_view_sub.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/field_subscreen.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wordset.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_BGSysHeader sBGSetups[4];  // layers 4-7
QZ_ASSET(QZ_GAME_CODE, "beacon_view_gfx_sBGSetups", sBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
// {x, y, animation in bits 0-4 and background priority in bits 5-7}: the
// four buttons, the arrows, the bar's knob and two decorations.
QZ_MACHDATA static u8 sActorRows[9][3];
// For example a third byte of 101 is binary 011 00101, which gives animation 5 and background
// priority 3. CreateActors takes x and y from bytes too, so a row can place its actor only at 0 to
// 255.
QZ_ASSET(QZ_GAME_CODE, "beacon_view_gfx_sActorRows", sActorRows, "u8*3")
// Per resource set: palette count and first member, character count and
// first member, cell count and first member (cells and animations pair).
QZ_MACHDATA static u8 sResourceSets[3][6];
// A count of zero skips that load, so its handle stays at -1. The first two rows read from the
// view's archive and the third from the look archive.
QZ_ASSET(QZ_GAME_CODE, "beacon_view_gfx_sResourceSets", sResourceSets, "u8*6")

namespace {

enum : u32 {
  VIEW_ARCHIVE = 171,
  LOOK_ARCHIVE = 31,
  SPRITE_PALETTES = 0,
  LOOK_PALETTES = 0,
  LOOK_SETS_FIRST = 49,
  ICON_SETS_FIRST = 7,
  SET_COLOURS = 4,
  BG_PALETTES = 19,
  BG_PALETTE_BYTES = 416,
  BG_CHARS = 20,
  BG_SCREEN_FIRST = 21,
  FONT_ARCHIVE = 23,
  FONT_COLOURS = 5,
  // In colours, so 208 is the start of palette 13 and byte 416, right behind the 416 bytes of
  // background palettes. The total window draws with this palette.
  FONT_COLOUR_AT = 208,
  VIEW_MSG_ARCHIVE = 2,
  VIEW_MSG_FILE = 11,
  MSG_CHARS = 217,
  MSG_COUNT = 0,
  LAYER_4 = 4,
  LAYER_6 = 6,
  LAYER_7 = 7,
  ACTORS = 64,
  SCREEN_ACTORS = 9,
  SET_SCREEN = 0,
  SET_PANELS = 1,
  RES_PALETTE = 0,
  RES_CHARS = 1,
  RES_CELLS = 2,
  LINE_PALETTE = 4,
  LOOK_PALETTE = 9,
  BASE_SEQ = 0,
  LOOK_SEQ = 1,
  ICON_SEQ = 2,
  MEDAL_SEQ = 22,
  DIGIT_SEQ = 25,
  PANEL_BG_PRIORITY = 3,
  TEXT_TILES_X = 12,
  TEXT_TILES_Y = 2,
  COUNT_TILES_X = 6,
  COUNT_X = 8,
  COUNT_Y = 152,
  MESSAGE_X = 2,
  MESSAGE_Y = 22,
  MESSAGE_W = 28,
  MESSAGE_H = 6,
  TOTAL_X = 1,
  TOTAL_Y = 21,
  TOTAL_W = 15,
  TOTAL_H = 3,
  TOTAL_PALETTE = 13,
  MESSAGE_TIMER = 90,
  BUFFER_BYTES = 0x20000,
  // Cast to s32 this is -1, which is why handles are tested with >= 0.
  NONE = (u32)-1,
  FADE_BG = 1,  // the palette fader's slots of the lower screen
  FADE_OBJ = 3,
  // 448 bytes are 224 colours, palettes 0 to 13, so the font's palette at colour 208 is the last
  // one the background fade covers.
  FADE_BG_BYTES = 448,
  FADE_OBJ_BYTES = 512,
  FADE_COLOURS = 224,
  DIM = 6,
  VBLANK_PRIORITY = 1,
};

// Copies the fader's buffers to the palettes during vertical blank. BeaconView_FreeGraphics
// removes this task before it frees the fader it reads.
void VBlankTask(QJL_TCB *, void *work) {
  BeaconView *view = (BeaconView *)work;
  if (view->fade) PaletteFade_Transfer(view->fade);
}

// A null archive counts as having no members, so the loads guarded by this are skipped when the
// archive failed to open and the rest of the setup still runs.
bool Has(QJL_ArcTool *arc, u32 member) { return arc && member < QJL_ArcToolGetDataMax(arc); }

// The actor unit and its actors come from the subscreen's heap when there is one. Bitmaps and
// character blocks use the view's own heap instead.
HeapID ActorHeap(const BeaconView *view) {
  return view->subscreen ? (HeapID)view->subscreen->heapId : view->heap;
}

void LoadBackgrounds(BeaconView *view) {
  const HeapID heap = view->heap;
  for (u32 i = 0; i < 4; i++) {
    QJL_BGSysCreateBG(LAYER_4 + i, &sBGSetups[i], BG_MODE_TEXT);
    QJL_BGSysClearScr(LAYER_4 + i);
  }
  // This clears 128 KB of character memory, so it has to come before the loads below, whose data
  // it could otherwise wipe.
  std::memset(G2S_GetBG0CharPtr(), 0, BUFFER_BYTES);
  GXS_SetVisibleWnd(0);
  G2S_BlendNone();
  QJL_ArcTool *arc = view->archive;
  if (Has(arc, BG_PALETTES)) QJL_G2DIOLoadArcVCLR(arc, BG_PALETTES, G2DIO_PLTT_SUB_BG, 0, 0, BG_PALETTE_BYTES, heap);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, FONT_COLOURS, G2DIO_PLTT_SUB_BG, 0, FONT_COLOUR_AT * 2, 32, heap);
  if (Has(arc, BG_CHARS)) QJL_BGSysLoadArcVCGRStatic(arc, BG_CHARS, LAYER_7, 0, 0, FALSE, heap);
  // Members 21, 22 and 23 go to layers 5, 6 and 7. Layer 4 gets no screen from the archive, as it
  // carries the menu and the total window.
  for (u32 i = 0; i < 3; i++)
    if (Has(arc, BG_SCREEN_FIRST + i)) QJL_G2DIOLoadVSCRSync(arc, BG_SCREEN_FIRST + i, 5 + i, 0, 0, 0, FALSE, heap);
  // The weights are in sixteenths, 13 for the upper plane and 3 for what lies under it.
  // BeaconView_Dim sets the same values again when dimming ends, so change both together.
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 13, 3);
  for (u32 l = LAYER_4; l <= LAYER_7; l++) {
    QJL_BGSysLoadScr(l);
    QJL_BGSysSetBGEnabled(l, TRUE);
  }
}

// A sprite of its own characters, as big as the first set it takes them from.
s32 OwnChars(const BeaconView *view, G2dCharacterData *const *sets) {
  // On NONE the caller's NewActor falls back to the set's shared characters, and
  // BeaconViewPanel_SetIconChars then leaves those untouched.
  return sets[0] ? ClActSys_AllocChars(sets[0]->szByte, CLACT_VRAM_SUB, view->heap) : (s32)NONE;
}

void LoadResources(BeaconView *view) {
  const HeapID heap = view->heap;
  // Every handle starts at -1, so a load that is skipped can be told from handle 0, both in
  // NewActor and when the handles are freed.
  for (auto &set : view->resources)
    for (s32 &r : set) r = (s32)NONE;
  for (u32 s = 0; s < 3; s++) {
    // The look archive is open only for the third round. The looks are read into heap buffers of
    // their own, so the archive can be closed at the end of that round.
    QJL_ArcTool *arc = s == 2 ? QJL_ArcSysCreateFileHandle(LOOK_ARCHIVE, heap) : view->archive;
    const u8 *d = sResourceSets[s];
    if (d[0] && Has(arc, d[1]))
      view->resources[s][RES_PALETTE] = ClActSys_LoadPlttRange(arc, d[1], CLACT_VRAM_SUB, 0, 0, d[0], heap);
    if (d[2] && Has(arc, d[3])) view->resources[s][RES_CHARS] = ClActSys_LoadChars(arc, d[3], FALSE, CLACT_VRAM_SUB, heap);
    // The animations are the member right after the cells, so checking the later one covers both.
    if (d[4] && Has(arc, d[5] + 1u)) view->resources[s][RES_CELLS] = ClActSys_LoadCellAnims(arc, d[5], d[5] + 1u, heap);
    if (s == 2 && arc) BeaconViewLooks_Load(&view->looks, arc, heap);
    if (s == 2 && arc) QJL_ArcToolFree(arc);
  }
  // The files stay in memory after this, because a panel's icon is changed later by copying one of
  // these sets over its characters.
  for (u32 i = 0; i < BEACON_VIEW_ICON_SETS; i++)
    if (Has(view->archive, ICON_SETS_FIRST + i))
      view->iconFiles[i] = QJL_G2DIOReadOBJVCGRArc(view->archive, ICON_SETS_FIRST + i, FALSE, &view->iconSets[i], heap);
  // The colour sets' base colours and rank markers.
  if (Has(view->archive, SET_COLOURS)) {
    G2dPaletteData *colours = nullptr;
    if (void *raw = QJL_G2DIOReadVCLRArc(view->archive, SET_COLOURS, &colours, heap)) {
      // The copy is cut to the smaller of the file and the array, so a longer file can't write
      // past setColours and a shorter one isn't read past its end.
      const u32 bytes = colours->szByte < sizeof view->setColours ? colours->szByte : (u32)sizeof view->setColours;
      std::memcpy(view->setColours, colours->pRawData, bytes);
      QJL_HeapFree(raw);
    }
  }
}

// Returns null unless the unit, palette, characters and cells are all there, so callers have to
// check the result. A negative ownChars selects the set's shared characters.
ClActor *NewActor(BeaconView *view, u32 set, s16 x, s16 y, u16 anim, u8 priority, u8 bgPriority,
                  s32 ownChars = -1) {
  const s32 *r = view->resources[set];
  const s32 chars = ownChars >= 0 ? ownChars : r[RES_CHARS];
  // Panels take the screen set's palettes: the line palettes live there.
  const s32 palette = r[RES_PALETTE] >= 0 ? r[RES_PALETTE] : view->resources[SET_SCREEN][RES_PALETTE];
  if (!view->unit || palette < 0 || chars < 0 || r[RES_CELLS] < 0) return nullptr;
  const ClActorSetup setup = {x, y, anim, priority, bgPriority};
  ClActor *a = ClActor_Create(view->unit, (u16)chars, (u16)palette, (u16)r[RES_CELLS], &setup, CLACT_VRAM_SUB,
                              ActorHeap(view));
  // Actors start hidden. CreateActors shows the screen's actors itself but leaves the panels'
  // parts hidden.
  if (a) ClActor_SetVisible(a, FALSE);
  return a;
}

// The sprite is given the caller's bitmap, which stays the caller's to free, after the sprite is
// deleted.
BmpOamActor *NewTextSprite(BeaconView *view, QJL_Bitmap *bitmap, s16 x, s16 y) {
  if (!view->bmpOam || !bitmap) return nullptr;
  BmpOamActorDesc d{};
  d.bitmap = bitmap;
  d.x = x;
  d.y = y;
  d.paletteRes = (u32)view->resources[SET_SCREEN][RES_PALETTE];
  d.paletteOffset = 0;
  d.softPriority = 1;
  d.bgPriority = PANEL_BG_PRIORITY;
  d.surface = CLACT_VRAM_SUB;
  d.screen = 1;
  return BmpOam_ActorAdd(view->bmpOam, &d);
}

// Without a unit this returns early and leaves the actor and sprite pointers as they were. The
// unit has to exist before the bitmap sprites, which are set up on top of it.
void CreateActors(BeaconView *view) {
  const HeapID heap = ActorHeap(view);
  view->unit = ClActUnit_Create(ACTORS, 0, heap);
  if (!view->unit) return;
  ClActUnit_UseSystemRenderer(view->unit);
  view->bmpOam = BmpOam_Init(heap, view->unit);
  // The order must match the rows of sActorRows, since one index picks both the row and the
  // pointer to fill.
  ClActor **screen[SCREEN_ACTORS] = {&view->buttons[0], &view->buttons[1], &view->buttons[2], &view->buttons[3],
                                     &view->upArrow,    &view->downArrow,  &view->barKnob,    &view->decorations[0],
                                     &view->decorations[1]};
  for (u32 i = 0; i < SCREEN_ACTORS; i++) {
    const u8 *row = sActorRows[i];
    ClActor *a = NewActor(view, SET_SCREEN, row[0], row[1], (u16)(row[2] & 31), 0, (u8)(row[2] >> 5));
    if (a) {
      // The buttons come first in the table, so this test turns automatic animation on for them
      // and off for the arrows, knob and decorations.
      ClActor_SetAutoAnim(a, i < BEACON_VIEW_BUTTONS);
      // Index 6 is the bar's knob, which stays hidden here.
      ClActor_SetVisible(a, i != 6);
    }
    *screen[i] = a;
  }
  for (BeaconViewPanel &p : view->panels) {
    const s16 x = BEACON_VIEW_LINE_X, y = (s16)(BEACON_VIEW_LINE_HEIGHT * p.id);
    p.base = NewActor(view, SET_PANELS, x, y, BASE_SEQ, (u8)(31 + p.id), PANEL_BG_PRIORITY);
    // The look and the icon change per line: each has characters of its own.
    p.lookChars = BeaconViewLooks_AllocChars(&view->looks, 0, view->heap);
    p.iconChars = OwnChars(view, view->iconSets);
    p.look = NewActor(view, SET_PANELS, (s16)(x + 24), (s16)(y + 24), LOOK_SEQ, (u8)(21 + p.id), PANEL_BG_PRIORITY,
                      p.lookChars);
    p.icon = NewActor(view, SET_PANELS, (s16)(x + 52), (s16)(y + 24), ICON_SEQ, (u8)(16 + p.id), PANEL_BG_PRIORITY,
                      p.iconChars);
    // The medals start at 11, the icons at 16 and the looks at 21, so the kinds keep separate
    // priority ranges for ids 0 to 4. A higher id would run into the next range.
    p.medal = NewActor(view, SET_PANELS, (s16)(x + 188), (s16)(y + 12), MEDAL_SEQ, (u8)(11 + p.id), PANEL_BG_PRIORITY);
    // Digit 0 is the rightmost at x + 200, followed by x + 192 and x + 184 to its left, so index 0
    // is the place for the units.
    for (u32 i = 0; i < 3; i++)
      p.digits[i] = NewActor(view, SET_PANELS, (s16)(x + 200 - 8 * i), (s16)(y + 28), DIGIT_SEQ, (u8)(6 + p.id),
                             PANEL_BG_PRIORITY);
    // The base and digits share the line's palette, 4 + id, which BeaconViewPanel_TransferPalette
    // fills. Looks use 9 + id, so the two ranges stay apart for ids 0 to 4.
    for (ClActor *a : {p.base, p.digits[0], p.digits[1], p.digits[2]})
      if (a) ClActor_SetPalette(a, LINE_PALETTE + p.id, 1);
    if (p.look) ClActor_SetPalette(p.look, LOOK_PALETTE + p.id, 1);
    if (p.medal) ClActor_SetAutoAnim(p.medal, TRUE);
    p.textBitmap = QJL_BitmapCreate(TEXT_TILES_X, TEXT_TILES_Y, 32, view->heap);
    p.textSprite = NewTextSprite(view, p.textBitmap, (s16)(x + 72), (s16)(y + 16));
    // The text sprite stays off here, unlike the count sprite below, which is left enabled.
    if (p.textSprite) BmpOam_ActorSetDrawEnable(p.textSprite, FALSE);
  }
  view->countBitmap = QJL_BitmapCreate(COUNT_TILES_X, TEXT_TILES_Y, 32, view->heap);
  view->countSprite = NewTextSprite(view, view->countBitmap, COUNT_X, COUNT_Y);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// The window's characters and map entries are written first, so the queued screen load picks up
// the finished map.
void FlushWindow(BmpWin *win) {
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win));
}

// ---------------------------------------------------------------- the message task

struct MessageWork {
  // State of one running message, kept in the task's own data. BeaconView_StartMessage clears it,
  // so step and own start at 0.
  BeaconView *view;
  // The caller's count of pending tasks, or null. It is raised when the task is added and lowered
  // when it ends, so it must outlive the task.
  s32 *counter;
  // Passed to the layer slides as their counter. MessageTask does nothing while it is above zero.
  s32 own;
  u8 step;
  u8 timer;
};

// Runs in three steps: draw the text and start the first slide, wait for the timer or a touch and
// start the second slide, then report back and end.
void MessageTask(QJL_TCBEx *task, void *data) {
  MessageWork *w = (MessageWork *)data;
  BeaconView *view = w->view;
  // Each slide holds the address of own, which lies in this task's data. Waiting here keeps the
  // task, and so that memory, alive until the slide is done.
  if (w->own > 0) return;
  switch (w->step) {
    case 0:
      if (view->messageWin && view->font) {
        QJL_Bitmap *b = BmpWin_GetBitmap(view->messageWin);
        QJL_BitmapFill(b, 9);
        // The third colour is the background and matches the fill of 9 above. A different value
        // would show as boxes around the letters.
        QJL_TextRendererDrawToBitmapEx(b, 0, 0, view->msgShown, view->font, QJL_TextRndPackColour(1, 2, 9));
        FlushWindow(view->messageWin);
      }
      BeaconView_StartBGSlide(view->tasks, LAYER_6, FALSE, &w->own);
      w->step = 1;
      return;
    case 1:
      if (!BeaconView_WaitTimerOrTouch(&w->timer, LAYER_6)) return;
      BeaconView_StartBGSlide(view->tasks, LAYER_6, TRUE, &w->own);
      w->step = 2;
      return;
    default:
      // Lowered only after the second slide has finished, so whoever waits on the counter also
      // waits for the window to leave.
      if (w->counter) (*w->counter)--;
      QJL_TCBExRequestEnd(task);
      return;
  }
}

} // namespace

// Builds the screen in an order the parts rely on: archive, font and messages first, then layers,
// menu, sprites and windows, and the palette fader last.
void BeaconView_InitGraphics(BeaconView *view) {
  // drawn stays unset here, so BeaconView_FreeGraphics has nothing to undo.
  if (!QJL_BGSysGet()) return;  // no screen to draw on
  view->drawn = 1;
  view->archive = QJL_ArcSysCreateFileHandle(VIEW_ARCHIVE, view->heap);
  if (!view->archive) std::fprintf(stderr, "qzport: the beacon view's graphics are missing; the view draws nothing\n");
  view->printQueue = PrintQueue_CreateDefault(view->heap);
  PrintQueue_SetQueueAlways(view->printQueue, TRUE);
  BeaconView_SetPrintTimeLimit(view->printQueue, FALSE);
  view->font = QJL_FontCreate(FONT_ARCHIVE, 0, FONT_STREAMED, FALSE, view->heap);
  view->msg = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, VIEW_MSG_ARCHIVE, VIEW_MSG_FILE, view->heap);
  view->msgSource = QJL_StrBufCreate(MSG_CHARS, view->heap);
  view->msgFormatted = QJL_StrBufCreate(MSG_CHARS, view->heap);
  // Separate from msgFormatted because MessageTask draws it on a later run, by which time the
  // count or total may have reused the other two buffers.
  view->msgShown = QJL_StrBufCreate(MSG_CHARS, view->heap);
  LoadBackgrounds(view);
  view->menu = BeaconViewMenu_Create(LAYER_4, 14, view->font, view->printQueue, view->heap);
  LoadResources(view);
  if (ClActSys_Get()) CreateActors(view);
  // Rows 22 to 27 reach past the 24 tile rows of the screen, so layer 6 has to be scrolled for the
  // whole window to show.
  view->messageWin = BmpWin_CreateDynamic(LAYER_6, MESSAGE_X, MESSAGE_Y, MESSAGE_W, MESSAGE_H, 1, FALSE);
  view->totalWin = BmpWin_CreateDynamic(LAYER_4, TOTAL_X, TOTAL_Y, TOTAL_W, TOTAL_H, TOTAL_PALETTE, FALSE);
  view->fade = PaletteFade_Create(view->heap);
  PaletteFade_AllocBuffer(view->fade, FADE_BG, FADE_BG_BYTES, view->heap);
  PaletteFade_AllocBuffer(view->fade, FADE_OBJ, FADE_OBJ_BYTES, view->heap);
  // The buffers are filled from palette memory, so this must follow the palette loads above. Taken
  // earlier, the transfer would put old colours back over them.
  PaletteFade_LoadFromVRAM(view->fade, FADE_BG, 0, FADE_BG_BYTES);
  PaletteFade_LoadFromVRAM(view->fade, FADE_OBJ, 0, FADE_OBJ_BYTES);
  PaletteFade_SetTransferAll(view->fade, TRUE);
  view->vblankTask = QJL_VBlankTCBAdd(VBlankTask, view, VBLANK_PRIORITY);
  // With the fader in place these go into its buffers and reach the screen through the vertical
  // blank task.
  for (const BeaconViewPanel &p : view->panels) BeaconViewPanel_TransferPalette(view, &p);
}

// Sets the fade strength of both palettes and the layer blending together. The flag is stored even
// without a fader, since later palette loads read it.
void BeaconView_Dim(BeaconView *view, BOOL dimmed) {
  view->dimmed = dimmed ? 1 : 0;
  if (!view->fade) return;
  const u8 strength = dimmed ? (u8)DIM : (u8)0;
  PaletteFade_BlendBuffer(view->fade, FADE_BG, 0, FADE_COLOURS, strength, 0x0000);
  // 224 colours are palettes 0 to 13. The object buffer holds 256, so object palettes 14 and 15
  // keep their brightness.
  PaletteFade_BlendBuffer(view->fade, FADE_OBJ, 0, FADE_COLOURS, strength, 0x0000);
  // While dimmed, BG0 is blended as well as BG2, at 10 and 6 sixteenths instead of 13 and 3.
  if (dimmed)
    G2S_SetBlendAlpha(PLANE_BG0 | PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 10, 6);
  else
    G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 13, 3);
}

// Takes the screen down users first: sprites before their bitmaps, actors before their characters
// and unit, and the menu before the font and print queue it was given.
void BeaconView_FreeGraphics(BeaconView *view) {
  if (!view->drawn) return;
  // Removed first, because the task reads view->fade, which is freed next.
  if (view->vblankTask) QJL_TCBRemove(view->vblankTask), view->vblankTask = nullptr;
  if (view->fade) {
    PaletteFade_FreeBuffer(view->fade, FADE_BG);
    PaletteFade_FreeBuffer(view->fade, FADE_OBJ);
    PaletteFade_Free(view->fade);
    view->fade = nullptr;
  }
  for (BmpWin **w : {&view->messageWin, &view->totalWin})
    if (*w) BmpWin_Free(*w), *w = nullptr;
  for (BeaconViewPanel &p : view->panels) {
    if (p.textSprite) BmpOam_ActorDel(p.textSprite);
    if (p.textBitmap) QJL_BitmapFree(p.textBitmap);
    p.textSprite = nullptr;
    p.textBitmap = nullptr;
    for (ClActor **a : {&p.base, &p.look, &p.icon, &p.medal, &p.digits[0], &p.digits[1], &p.digits[2]})
      if (*a) ClActor_Delete(*a), *a = nullptr;
    // Freed after the look and icon actors that display these blocks. A negative handle means the
    // actor used shared characters, which are freed with the resource sets below.
    for (s32 *c : {&p.lookChars, &p.iconChars})
      if (*c >= 0) ClActSys_FreeChars((u32)*c), *c = (s32)NONE;
  }
  BeaconViewLooks_Free(&view->looks);
  for (void *&f : view->iconFiles)
    if (f) QJL_HeapFree(f), f = nullptr;
  for (G2dCharacterData *&c : view->iconSets) c = nullptr;
  if (view->countSprite) BmpOam_ActorDel(view->countSprite);
  if (view->countBitmap) QJL_BitmapFree(view->countBitmap);
  for (ClActor **a : {&view->buttons[0], &view->buttons[1], &view->buttons[2], &view->buttons[3], &view->upArrow,
                      &view->downArrow, &view->barKnob, &view->decorations[0], &view->decorations[1]})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  // The bitmap sprite system was set up on the actor unit, so it goes before the unit does.
  if (view->bmpOam) BmpOam_Exit(view->bmpOam);
  if (view->unit) ClActUnit_Delete(view->unit);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  for (auto &set : view->resources) {
    if (set[RES_PALETTE] >= 0) ClActSys_FreePltt((u32)set[RES_PALETTE]);
    if (set[RES_CHARS] >= 0) ClActSys_FreeChars((u32)set[RES_CHARS]);
    if (set[RES_CELLS] >= 0) ClActSys_FreeCellAnims((u32)set[RES_CELLS]);
  }
  if (view->menu) BeaconViewMenu_Free(view->menu), view->menu = nullptr;
  for (u32 l = LAYER_4; l <= LAYER_7; l++) {
    QJL_BGSysSetBGEnabled(l, FALSE);
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysReleaseBG(l);
  }
  G2S_BlendNone();
  for (QJL_StrBuf *b : {view->msgSource, view->msgFormatted, view->msgShown})
    if (b) QJL_StrBufFree(b);
  if (view->msg) QJL_MsgDataFree(view->msg);
  if (view->font) QJL_FontFree(view->font);
  if (view->printQueue) {
    PrintQueue_Clear(view->printQueue);
    PrintQueue_Free(view->printQueue);
    view->printQueue = nullptr;
  }
  if (view->archive) QJL_ArcToolFree(view->archive);
  // Makes a second call return at once, so nothing is freed twice.
  view->drawn = 0;
}

void BeaconViewPanel_SetLook(BeaconView *view, BeaconViewPanel *panel) {
  // The mask works as a wrap only while BEACON_VIEW_LOOKS is a power of two. It keeps an id that
  // is too large inside the table.
  const u32 look = panel->lookId & (BEACON_VIEW_LOOKS - 1);
  // Without a look actor NONE is passed, so the characters are left alone but the palette is still
  // loaded.
  BeaconViewLooks_Show(&view->looks, look, BeaconView_LookRow(look), panel->look ? panel->lookChars : (s32)NONE,
                       LOOK_PALETTE + panel->id, view->fade, view->dimmed);
}

void BeaconViewLooks_Load(BeaconViewLooks *looks, QJL_ArcTool *arc, HeapID heap) {
  G2dPaletteData *rows = nullptr;
  // The palette file is kept, as palettes points at data read from it. Two bytes make a colour, so
  // a file with 512 bytes of colours gives 256.
  if (Has(arc, LOOK_PALETTES) && (looks->paletteFile = QJL_G2DIOReadVCLRArc(arc, LOOK_PALETTES, &rows, heap))) {
    looks->palettes = (const u16 *)rows->pRawData;
    looks->paletteColours = rows->szByte / 2;
  }
  for (u32 i = 0; i < BEACON_VIEW_LOOKS; i++)
    if (Has(arc, LOOK_SETS_FIRST + i))
      looks->files[i] = QJL_G2DIOReadOBJVCGRArc(arc, LOOK_SETS_FIRST + i, FALSE, &looks->sets[i], heap);
}

// Clears the pointers as it frees, so it can be called again, and BeaconViewLooks_Show then finds
// nothing to copy.
void BeaconViewLooks_Free(BeaconViewLooks *looks) {
  for (void *&f : looks->files)
    if (f) QJL_HeapFree(f), f = nullptr;
  for (G2dCharacterData *&c : looks->sets) c = nullptr;
  if (looks->paletteFile) QJL_HeapFree(looks->paletteFile), looks->paletteFile = nullptr;
  looks->palettes = nullptr;
  looks->paletteColours = 0;
}

// The size comes from the first look, raised to least. If another look is bigger, least must cover
// it. With neither a first look nor a least size the result is NONE.
s32 BeaconViewLooks_AllocChars(const BeaconViewLooks *looks, u32 least, HeapID heap) {
  u32 size = looks->sets[0] ? looks->sets[0]->szByte : 0;
  if (size < least) size = least;
  return size ? ClActSys_AllocChars(size, CLACT_VRAM_SUB, heap) : (s32)NONE;
}

void BeaconViewLooks_Show(const BeaconViewLooks *looks, u32 look, u32 row, s32 chars, u32 palette, PaletteFade *fade,
                          BOOL dimmed) {
  look &= BEACON_VIEW_LOOKS - 1;
  if (chars >= 0 && looks->sets[look]) ClActSys_ReplaceCharData((u32)chars, looks->sets[look]);
  // The look's palette row, where the file has it.
  const u32 at = row * BEACON_VIEW_PALETTE_COLOURS;
  // With 16 colours to a palette, row 2 starts at colour 32 and needs at least 48 in the file. A
  // row past the end leaves the old palette in place.
  if (!looks->palettes || at + BEACON_VIEW_PALETTE_COLOURS > looks->paletteColours) return;
  BeaconView_LoadSubObjColours(looks->palettes + at, palette, fade, dimmed);
}

// With a fader the colours go into its buffers, because the next transfer would overwrite a direct
// write to palette memory. Without one they are loaded directly.
void BeaconView_LoadSubObjColours(const u16 *colours, u32 palette, PaletteFade *fade, BOOL dimmed) {
  const u32 first = palette * BEACON_VIEW_PALETTE_COLOURS;
  const u32 bytes = BEACON_VIEW_PALETTE_COLOURS * 2;
  if (fade && PaletteFade_GetFadedBuffer(fade, FADE_OBJ)) {
    // The unfaded copy keeps the true colours for later fades, while the faded copy is what gets
    // shown.
    std::memcpy(PaletteFade_GetUnfadedBuffer(fade, FADE_OBJ) + first, colours, bytes);
    std::memcpy(PaletteFade_GetFadedBuffer(fade, FADE_OBJ) + first, colours, bytes);
    // Blends just this palette, so a look loaded while the view is dimmed matches the rest.
    if (dimmed) PaletteFade_BlendBuffer(fade, FADE_OBJ, first, BEACON_VIEW_PALETTE_COLOURS, DIM, 0x0000);
    return;
  }
  // The offset is in bytes: with 16 colours to a palette, palette 9 starts at colour 144, byte
  // 288.
  GXS_LoadOBJPltt(colours, first * 2u, bytes);
}

void BeaconViewPanel_SetIconChars(BeaconView *view, BeaconViewPanel *panel) {
  // A negative iconChars means the icon shares the set's characters, and replacing those would
  // change other sprites too.
  if (panel->icon && panel->iconChars >= 0 && panel->iconSet < BEACON_VIEW_ICON_SETS && view->iconSets[panel->iconSet])
    ClActSys_ReplaceCharData((u32)panel->iconChars, view->iconSets[panel->iconSet]);
}

// Call this after changing panel->palette, which is not shown until it is copied. It takes the
// same two routes as BeaconView_LoadSubObjColours.
void BeaconViewPanel_TransferPalette(BeaconView *view, const BeaconViewPanel *panel) {
  const u32 first = (LINE_PALETTE + panel->id) * BEACON_VIEW_PALETTE_COLOURS;
  if (view->fade && PaletteFade_GetFadedBuffer(view->fade, FADE_OBJ)) {
    u16 *unfaded = PaletteFade_GetUnfadedBuffer(view->fade, FADE_OBJ);
    u16 *faded = PaletteFade_GetFadedBuffer(view->fade, FADE_OBJ);
    std::memcpy(unfaded + first, panel->palette, sizeof panel->palette);
    std::memcpy(faded + first, panel->palette, sizeof panel->palette);
    if (view->dimmed) PaletteFade_BlendBuffer(view->fade, FADE_OBJ, first, BEACON_VIEW_PALETTE_COLOURS, DIM, 0x0000);
    return;
  }
  // Without a fader the colours are written directly, but only once the screen has been set up.
  if (view->drawn) GXS_LoadOBJPltt(panel->palette, first * 2u, sizeof panel->palette);
}

void BeaconView_PrintCount(BeaconView *view) {
  if (!view->countBitmap || !view->msg || !view->words || !view->font) return;
  // Fills word slot 0 with two places padded by spaces, so a count of 7 takes as much room as 12.
  WordSetNumber(view->words, 0, view->count, 2, NUMBER_SPACES, FALSE);
  QJL_MsgDataLoadStrbuf(view->msg, MSG_COUNT, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  QJL_BitmapFill(view->countBitmap, 0);
  QJL_TextRendererDrawToBitmapEx(view->countBitmap, 0, 0, view->msgFormatted, view->font, QJL_TextRndPackColour(4, 5, 0));
  // Drawing changes only the bitmap, so the sprite's characters have to be updated from it
  // afterwards.
  if (view->countSprite) BmpOam_ActorBmpTrans(view->countSprite);
}

// mode is used directly as the message number, so it must be an entry of the view's message file.
void BeaconView_PrintTotal(BeaconView *view, u32 mode, s32 *) {
  if (!view->totalWin || !view->msg || !view->words || !view->font) return;
  WordSetNumber(view->words, 0, (s32)view->passerbyTotal, 5, NUMBER_LEFT, FALSE);
  QJL_MsgDataLoadStrbuf(view->msg, mode, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  QJL_Bitmap *b = BmpWin_GetBitmap(view->totalWin);
  QJL_BitmapFill(b, 0);
  QJL_TextRendererDrawToBitmapEx(b, 0, 4, view->msgFormatted, view->font, QJL_TextRndPackColour(15, 2, 0));
  FlushWindow(view->totalWin);
}

void BeaconView_StartMessage(BeaconView *view, const QJL_StrBuf *text, s32 *counter) {
  // Copied because the caller's text may change before the task draws it. A second message started
  // before then replaces the first one's text.
  if (view->msgShown && text) QJL_StrBufCopy(view->msgShown, text);
  BeaconView_SetButtonAnim(view, BEACON_VIEW_ALL_BUTTONS, BEACON_LOOK_DISABLED);
  QJL_TCBEx *t = BeaconView_AddTask(view, MessageTask, sizeof(MessageWork));
  if (!t) return;
  MessageWork *w = (MessageWork *)QJL_TCBExGetData(t);
  std::memset(w, 0, sizeof *w);
  w->view = view;
  w->counter = counter;
  w->timer = MESSAGE_TIMER;
  // Raised here and not in the task, so the caller sees the message as pending at once, and only
  // if the task could be added.
  if (counter) (*counter)++;
}

// Expands the message with the words already set in view->words, so those must be filled in first.
// The message counts in pendingTasks until its task ends.
void BeaconView_ShowMessage(BeaconView *view, u32 messageId) {
  if (!view->msg || !view->words || !view->msgSource) return;
  QJL_MsgDataLoadStrbuf(view->msg, messageId, view->msgSource);
  QJL_WordSetFormatStrbuf(view->words, view->msgFormatted, view->msgSource);
  BeaconView_StartMessage(view, view->msgFormatted, &view->pendingTasks);
}

} // namespace QZ_NS
