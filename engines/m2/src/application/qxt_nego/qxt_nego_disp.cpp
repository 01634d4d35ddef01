// The negotiation's screens: the key cursor, the criteria arrows, the
// searching animation and partner figure, the friend list's knob, scroll and
// figures, the touch bar and the darkening of the touch screen behind
// dialogs. The record keeps what each sprite and layer shows; the pictures
// themselves are the ROM's.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "gx/gx_g2.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/blink_pal_anm.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/main.h"
#include "m2/tcb.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/qxt_nego.h"
#include "m2/touch_bar.h"

namespace QZ_NS {

// By cursor id: idle sequence, x, y, press sequence.
QZ_MACHDATA u8 sQxtNegoDispCursors[10][4];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispCursors", sQxtNegoDispCursors, "u8")
// By union-room look: the figure's sequence past sequence 11.
QZ_MACHDATA u32 qzasset_local_sequences_41378[QXTNEGO_LOOKS];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_qzasset_local_sequences_41378", qzasset_local_sequences_41378, "u32")
// By dim mode: the sprite palette's range, then the background's two
// (start line, line count).
QZ_MACHDATA u8 sQxtNegoDispDimRanges[4][6];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispDimRanges", sQxtNegoDispDimRanges, "u8")
// The touch bar's one icon (the return icon).
QZ_MACHDATA TouchBarItem sQxtNegoDispTouchBarItem;
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispTouchBarItem", sQxtNegoDispTouchBarItem, "s32,s16*2,u16*7,s32*2")

// The eight layers (0-3 the top screen, 4-7 the touch screen), the sprite
// system and the screens' banks.
QZ_MACHDATA QJL_BGSysHeader sQxtNegoDispLayers[8];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispLayers", sQxtNegoDispLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA ClActSysSetup sQxtNegoDispClActSetup;
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispClActSetup", sQxtNegoDispClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA QJL_BGSysVRAMBanks sQxtNegoDispVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispVRAMConfig", sQxtNegoDispVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sQxtNegoDispLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispLCDConfig", sQxtNegoDispLCDConfig, "s32*4")
// The two blinking palettes (blinkA, blinkB).
QZ_MACHDATA QxtNegoDispBlink sQxtNegoDispBlinks[2];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispBlinks", sQxtNegoDispBlinks, "u16,s16,u16*2")
QZ_MACHDATA u16 sQxtNegoDispListPattern[3];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispListPattern", sQxtNegoDispListPattern, "u16")

namespace {

enum : u32 {
  // Slots are bytes holding 0 to 3 for an arrow, so 0xFF can't be a real state, and a plain memset
  // can free every slot at once.
  FREE_ARROW = 0xFF,
  PRESS_FRAMES = 8,
  PRESS_LAST_IDLE = 28,  // press sequences come after it
  // Sequences 11 to 26 are the sixteen figures shown in turn during a search. At SEARCH_FRAMES
  // each, the cycle repeats after 64 frames.
  SEARCH_FIRST = 11,
  SEARCH_LAST = 26,
  SEARCH_FRAMES = 4,  // frames of one figure sequence before its end callback
  EFFECT_SEARCH = 27,
  EFFECT_PARTNER = 28,
  KNOB_TOP = 26,
  KNOB_SPAN = 132,
  // Slot s lies one row height times s down the layer. With rows of 48 pixels and a scroll of 72,
  // slot 0 ends 24 pixels above the screen's top and slot 2 covers 24 to 72, so one slot is always
  // spare above for a scroll to reveal.
  LIST_VSCROLL = 72,
  // It must divide QXTNEGO_ROW_PIXELS without a remainder, because QxtNegoDisp_UpdateListScroll
  // stops only when the offset equals its target exactly.
  SCROLL_STEP = 8,
  DIM_STRENGTH = 6,
  TOUCH_BAR_VARIANT_LIST = 8,
  LINE_COLOURS = 16,
  RETURN_ICON = 1,
};

// Kept outside the record, so it is shared by whichever record is live. QxtNegoDisp_Create and
// QxtNegoDisp_ShowSearching both start it at zero.
QZ_MACHBSS s32 sSearchFrames;

// Gives the touch screen's palette memory itself, not a copy. Whatever is written through it shows
// at once.
u16 *TouchPalette(bool obj) { return (u16 *)(obj ? s_HW_DB_OBJ_PLTT : s_HW_DB_BG_PLTT); }

// The darkened lines of one palette: the whole palette blended, then the
// ranges copied in.
void DimInto(const u16 *from, u16 *to, const u8 *ranges, u32 count) {
  u16 dark[256];
  BlendColors(from, dark, 256, DIM_STRENGTH, 0x0000);
  // The target starts as an undarkened copy, so lines outside the ranges keep their colours, and a
  // second call with other ranges leaves nothing of the first.
  std::memcpy(to, from, sizeof dark);
  for (u32 r = 0; r < count; r++) {
    const u32 start = ranges[2 * r], lines = ranges[2 * r + 1];
    for (u32 l = start; l < start + lines && l < 256 / LINE_COLOURS; l++)
      std::memcpy(to + l * LINE_COLOURS, dark + l * LINE_COLOURS, LINE_COLOURS * 2);
  }
}

enum : u32 {
  NEGO_ARCHIVE = 144,
  FIGURE_ARCHIVE = 31,
  NEGO_OVERLAY = 139,
  ACTORS = 64,
  LINE_BYTES = 32,
  TOUCH_SURFACE = 1,
  TOP_SURFACE = 0,
  FIGURE_LINE = 0,    // the figures' 8 lines on the touch screen
  FOOTER_LINE = 7,    // the footer's one line
  CURSOR_LINE = 8,    // the cursor set's 8 lines
  KNOB_X = 250,
  BG_SET_Y = 3,
  BLINK_PALETTE_FILE = 1,
  BLINK_COLOURS = 16,
  PALETTE_COLOURS = 256,
  LIST_LAYER = 4,
  MAIN_SCREEN = 18,
  ROW_LINES = QXTNEGO_ROW_PIXELS / 8,
  LINE_TILES = 32,
};

QJL_ArcTool *NegoArc(HeapID heap) { return QJL_ArcSysCreateFileHandle(NEGO_ARCHIVE, heap); }
BOOL Has(QJL_ArcTool *arc, u32 m) { return arc && QJL_ArcToolGetDataLength(arc, m) != 0; }
BOOL LayerUp(u32 l) { return QJL_BGSysIsScrHeapExists(l) != nullptr; }

// A screen of archive 144 onto `layer`, over the characters of its area.
void LoadScreen(QxtNegoDisp *d, u32 member, u32 layer) {
  // Without a screen heap the layer has nowhere to put the data, so the request is dropped before
  // the archive is opened.
  if (!LayerUp(layer)) return;
  QJL_ArcTool *arc = NegoArc(d->heapId);
  if (Has(arc, member)) {
    // Each group of layers shares one character area: 0-3 use topChars, 4-6 use listChars and 7
    // uses backChars. The low half of the value is where the area starts and the high half its
    // size, so only the low half is passed on as the offset.
    const u32 area = layer >= 4 && layer != 7 ? d->listChars : layer == 7 ? d->backChars : d->topChars;
    QJL_G2DIOLoadVSCRSync(arc, member, layer, 0, area & 0xFFFF, 0, FALSE, d->heapId);
    QJL_BGSysQueueScrLoad(layer);
  }
  if (arc) QJL_ArcToolFree(arc);
}

// Returns 0 when the member or the layer is missing. FreeChars reads a size of 0 in the high half
// as nothing to free, so the result can be stored unchecked.
u32 LoadChars(QJL_ArcTool *arc, u32 member, u32 layer, HeapID heap) {
  return Has(arc, member) && LayerUp(layer) ? QJL_BGSysLoadArcVCGRDynamic(arc, member, layer, 0, FALSE, heap) : 0;
}

// Takes the area by reference and clears it, so freeing it a second time does nothing. The layer
// must still exist here, or the characters are left unreleased.
void FreeChars(u32 layer, u32 &area) {
  if (area >> 16 && LayerUp(layer)) QJL_BGSysFreeCharMemory(layer, area & 0xFFFF, area >> 16);
  area = 0;
}

s32 ObjChars(QJL_ArcTool *arc, u32 member, u32 vram, HeapID heap) {
  return Has(arc, member) ? ClActSys_LoadChars(arc, member, FALSE, vram, heap) : -1;
}
s32 ObjPalette(QJL_ArcTool *arc, u32 member, u32 vram, u32 line, u32 lines, HeapID heap) {
  return Has(arc, member) ? ClActSys_LoadPlttRange(arc, member, vram, line * LINE_BYTES, 0, lines, heap) : -1;
}
// Cells and animations are loaded as a pair. If either member is missing the result is -1 and no
// actor is made from it.
s32 ObjCells(QJL_ArcTool *arc, u32 cells, u32 anims, HeapID heap) {
  return Has(arc, cells) && Has(arc, anims) ? ClActSys_LoadCellAnims(arc, cells, anims, heap) : -1;
}

// 16 colours of palette file 1; a run that would pass the end of its
// destination palette is not made.
BlinkPalAnm *MakeBlink(QJL_ArcTool *arc, const QxtNegoDispBlink &b, HeapID heap) {
  if (!Has(arc, BLINK_PALETTE_FILE)) return nullptr;
  // A start of 240 just fits, since 240 + 16 = 256; 241 is refused. Both pointers may therefore be
  // null, and the users of blinkA and blinkB test them.
  if ((u32)b.firstColour + BLINK_COLOURS > PALETTE_COLOURS) {
    std::fprintf(stderr, "qzport: negotiation blink at colour %u runs past its palette; not shown\n", b.firstColour);
    return nullptr;
  }
  BlinkPalAnm *a = BlinkPalAnm_Create(b.firstColour, BLINK_COLOURS, b.palette, heap);
  if (a) BlinkPalAnm_SetPalBufferArcTool(a, arc, BLINK_PALETTE_FILE, b.firstA, b.firstB);
  return a;
}

void LoadGraphics(QxtNegoDisp *d) {
  const HeapID heap = d->heapId;
  // The record was zeroed, but 0 is a valid resource id. Everything is set to -1 first so that a
  // load skipped for lack of an archive is never taken for resource 0 when actors are made or
  // resources freed.
  d->cursorPalette = d->searchPalette = d->figurePalette = d->footerPalette = -1;
  d->cursorChars = d->searchChars = d->footerChars = -1;
  d->cursorCells = d->searchCells = d->footerCells = -1;
  for (u32 i = 0; i < QXTNEGO_LOOKS; i++) d->figureChars[i] = d->figureCells[i] = -1;
  if (QJL_ArcTool *arc = NegoArc(heap)) {
    if (Has(arc, 3)) QJL_G2DIOLoadArcVCLRDefault(arc, 3, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    if (Has(arc, 1)) QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    // The characters come before the screens below, because LoadScreen adds the start of these
    // areas to the entries it loads.
    d->backChars = LoadChars(arc, 6, 7, heap);
    d->listChars = LoadChars(arc, 8, 4, heap);
    d->topChars = LoadChars(arc, 6, 0, heap);
    d->footerChars = ObjChars(arc, 5, CLACT_VRAM_SUB, heap);
    d->footerPalette = ObjPalette(arc, 0, CLACT_VRAM_SUB, FOOTER_LINE, 1, heap);
    d->footerCells = ObjCells(arc, 10, 22, heap);
    d->cursorChars = ObjChars(arc, 7, CLACT_VRAM_SUB, heap);
    d->cursorPalette = ObjPalette(arc, 2, CLACT_VRAM_SUB, CURSOR_LINE, 8, heap);
    d->cursorCells = ObjCells(arc, 11, 23, heap);
    d->searchChars = ObjChars(arc, 7, CLACT_VRAM_MAIN, heap);
    d->searchPalette = ObjPalette(arc, 2, CLACT_VRAM_MAIN, 0, 8, heap);
    d->searchCells = ObjCells(arc, 11, 23, heap);
    d->blinkA = MakeBlink(arc, sQxtNegoDispBlinks[0], heap);
    d->blinkB = MakeBlink(arc, sQxtNegoDispBlinks[1], heap);
    QJL_ArcToolFree(arc);
  }
  LoadScreen(d, 17, 7);
  LoadScreen(d, 18, 4);
  LoadScreen(d, 12, 0);
  if (QJL_ArcTool *fig = QJL_ArcSysCreateFileHandle(FIGURE_ARCHIVE, heap)) {
    // Look i has its characters in member 1 + i, its cells in 17 + 2i and its animations in 18 +
    // 2i. Look 3 uses members 4, 23 and 24. One palette serves all the looks.
    for (u32 i = 0; i < QXTNEGO_LOOKS; i++) {
      d->figureChars[i] = ObjChars(fig, 1 + i, CLACT_VRAM_SUB, heap);
      d->figureCells[i] = ObjCells(fig, 17 + 2 * i, 18 + 2 * i, heap);
    }
    d->figurePalette = ObjPalette(fig, 0, CLACT_VRAM_SUB, FIGURE_LINE, 8, heap);
    QJL_ArcToolFree(fig);
  }
  // Layers 4 and 6 are blended over layer 7 and the sprites, with weights 15/16 and 9/16. The
  // weights add up to more than one, so bright colours saturate.
  G2S_SetBlendAlpha(PLANE_BG0 | PLANE_BG2, PLANE_BG3 | PLANE_OBJ, 15, 9);
}

// The actors built from these resources must be dropped first, as FreePictures does. Each id goes
// back to -1 once freed, so a repeated call finds nothing left.
void FreeGraphics(QxtNegoDisp *d) {
  auto chars = [](s32 &r) { if (r >= 0) ClActSys_FreeChars((u32)r); r = -1; };
  auto pltt = [](s32 &r) { if (r >= 0) ClActSys_FreePltt((u32)r); r = -1; };
  auto cells = [](s32 &r) { if (r >= 0) ClActSys_FreeCellAnims((u32)r); r = -1; };
  chars(d->cursorChars), chars(d->searchChars), chars(d->footerChars);
  pltt(d->cursorPalette), pltt(d->searchPalette), pltt(d->figurePalette), pltt(d->footerPalette);
  cells(d->cursorCells), cells(d->searchCells), cells(d->footerCells);
  for (u32 i = 0; i < QXTNEGO_LOOKS; i++) chars(d->figureChars[i]), cells(d->figureCells[i]);
}

ClActor *Actor(QxtNegoDisp *d, s32 chars, s32 pltt, s32 cells, s16 x, s16 y, u16 seq, u8 pri, u8 bgPri, u16 surface) {
  // One missing resource means no sprite rather than a failure. Callers keep the null, and
  // SyncActors tries again on its next run.
  if (!d->actorUnit || chars < 0 || pltt < 0 || cells < 0) return nullptr;
  const ClActorSetup setup = {x, y, seq, pri, bgPri};
  ClActor *a = ClActor_Create(d->actorUnit, (u16)chars, (u16)pltt, (u16)cells, &setup, surface, d->heapId);
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

// Clears the caller's own pointer, which is what lets SyncActors see an empty slot and build a new
// actor later.
void Drop(ClActor *&a) {
  if (a) ClActor_SetVisible(a, FALSE), ClActor_Delete(a), a = nullptr;
}

void Seq(ClActor *a, u32 seq) {
  // SyncActors runs every frame, so the sequence is set only when it differs; a running one is
  // left to play on.
  if (a && ClActor_GetSequence(a) != seq) ClActor_SetSequence(a, (u16)seq);
}

void SyncTouchBar(QxtNegoDisp *d) {
  // The wish (touchBar, touchBarVariant) is kept apart from the bar that exists (touchBarUi,
  // touchBarUiVariant). A bar is never altered to another variant: it is freed and made again, so
  // a pointer from QxtNegoDisp_GetTouchBar must not be kept across a change.
  const BOOL want = d->touchBar && d->actorUnit;
  if (d->touchBarUi && (!want || d->touchBarUiVariant != d->touchBarVariant))
    TouchBar_Free(d->touchBarUi), d->touchBarUi = nullptr;
  if (want && !d->touchBarUi) {
    const TouchBarSetup setup = {&sQxtNegoDispTouchBarItem, 1, d->actorUnit, 7, 15, (u32)d->touchBarVariant, 2, 0};
    d->touchBarUi = TouchBar_Create(&setup, d->heapId);
    d->touchBarUiVariant = d->touchBarVariant;
  }
  if (d->touchBarUi) TouchBar_SetIconVisible(d->touchBarUi, sQxtNegoDispTouchBarItem.id, d->returnIconShown);
}

// The sprites follow the state the screens keep.
void SyncActors(QxtNegoDisp *d) {
  // Makes, moves and drops actors until they match the record. Main calls it each frame, and some
  // methods call it directly to show a change at once. Nothing here writes the state, so it can
  // run any number of times in a frame.
  if (!d->actorUnit) return;
  if (d->cursor) {
    ClActor_SetVisible(d->cursor, d->cursorShown);
    if (d->cursorShown) ClActor_SetSurfacePos(d->cursor, d->cursorX, d->cursorY, TOUCH_SURFACE);
    Seq(d->cursor, d->cursorSeq);
  }
  // Slot i decides the place: even slots are the left arrows, odd ones the right arrows, in three
  // rows at y 56, 96 and 136. The slots must therefore be filled in this order.
  const u8 kAt[6][2] = {{96, 56}, {240, 56}, {120, 96}, {240, 96}, {120, 136}, {240, 136}};
  for (u32 i = 0; i < QXTNEGO_ARROW_SLOTS; i++) {
    if (d->arrows[i] == FREE_ARROW) {
      Drop(d->arrowActors[i]);
      continue;
    }
    // The table has six places, so a slot beyond them never gets a sprite, whatever its state. The
    // slot's value serves directly as the starting sequence.
    if (!d->arrowActors[i] && i < 6)
      d->arrowActors[i] = Actor(d, d->cursorChars, d->cursorPalette, d->cursorCells, kAt[i][0], kAt[i][1],
                                (u16)d->arrows[i], 0, 1, TOUCH_SURFACE);
    if (d->arrows[i] == 1 || d->arrows[i] == 3) Seq(d->arrowActors[i], d->arrows[i]);
  }
  if (d->searching) {
    if (!d->searchEffect)
      d->searchEffect = Actor(d, d->searchChars, d->searchPalette, d->searchCells, 128, 52, EFFECT_SEARCH, 2, 1, TOP_SURFACE);
    if (!d->figure)
      d->figure = Actor(d, d->searchChars, d->searchPalette, d->searchCells, 128, 52, SEARCH_FIRST, 1, 1, TOP_SURFACE);
    Seq(d->searchEffect, d->effectSeq);
    // A partner is shown once QxtNegoDisp_ShowPartner has both stopped the scroll and switched the
    // effect. Until then the figure keeps following the cycling figureSeq.
    if (d->figure && !d->topScrollOn && d->effectSeq == EFFECT_PARTNER) {
      // The partner stands still on the fifth frame of the figure.
      if (ClActor_GetSequence(d->figure) != d->figureSeq) {
        // The frame is chosen only along with a new sequence, since changing the sequence would
        // otherwise lose it.
        ClActor_SetSequence(d->figure, (u16)d->figureSeq);
        ClActor_SetAnimFrame(d->figure, 4);
      }
      // Nothing here turns the animation on again. A figure moves again only after it has been
      // dropped and Actor has made a new one.
      ClActor_SetAutoAnim(d->figure, FALSE);
    } else {
      Seq(d->figure, d->figureSeq);
    }
  } else {
    Drop(d->searchEffect), Drop(d->figure);
  }
  if (d->footer && !d->listFooter)
    d->listFooter = Actor(d, d->footerChars, d->footerPalette, d->footerCells, 128, 200, 0, 1, 1, TOUCH_SURFACE);
  if (!d->footer) Drop(d->listFooter);
  if (d->knobShown && !d->listSprites[0])
    d->listSprites[0] = Actor(d, d->cursorChars, d->cursorPalette, d->cursorCells, KNOB_X, 96, 4, 0, 0, TOUCH_SURFACE);
  if (!d->knobShown) Drop(d->listSprites[0]);
  if (d->listSprites[0]) {
    // The knob's position comes from the record every frame, so QxtNegoDisp_SetKnob and
    // QxtNegoDisp_DragKnob only need to store knobY.
    ClActor_SetSurfacePos(d->listSprites[0], KNOB_X, (s16)d->knobY, TOUCH_SURFACE);
    ClActor_SetAutoAnim(d->listSprites[0], d->knobAnimating);
  }
  // These two sprites follow listShown, not knobShown. QxtNegoDisp_LeaveFriendList leaves them up;
  // QxtNegoDisp_HideFriendList takes them down.
  if (d->listShown) {
    if (!d->listSprites[1])
      d->listSprites[1] = Actor(d, d->cursorChars, d->cursorPalette, d->cursorCells, KNOB_X, 96, 10, 1, 0, TOUCH_SURFACE);
    if (!d->listSprites[2])
      d->listSprites[2] = Actor(d, d->cursorChars, d->cursorPalette, d->cursorCells, 128, 16, 9, 2, 0, TOUCH_SURFACE);
  } else {
    Drop(d->listSprites[1]), Drop(d->listSprites[2]);
  }
  for (u32 s = 0; s < QXTNEGO_LIST_SLOTS; s++) {
    const s32 look = d->friendLooks[s];
    // Each look has its own characters and cells, so an actor can't be switched to another look;
    // it is dropped and rebuilt. A look of -1 also ends here, and the next test then leaves the
    // slot empty.
    if (d->friendIcons[s] && d->friendIconLooks[s] != look) Drop(d->friendIcons[s]);
    if (look < 0 || look >= (s32)QXTNEGO_LOOKS) continue;
    if (!d->friendIcons[s]) {
      d->friendIcons[s] = Actor(d, d->figureChars[look], d->figurePalette, d->figureCells[look], 0, 0, 1, 10, 2,
                                TOUCH_SURFACE);
      d->friendIconLooks[s] = look;
    }
    if (d->friendIcons[s]) ClActor_SetSurfacePos(d->friendIcons[s], 16, (s16)d->friendY[s], TOUCH_SURFACE);
  }
  SyncTouchBar(d);
}

void SyncLayers(QxtNegoDisp *d) {
  // Only differing layers are touched. With 0xFF applied and 0xF3 wanted, the XOR is 0x0C, and
  // just layers 2 and 3 are switched off. A layer without a screen heap is passed over but still
  // counted as applied.
  if (d->layersApplied == d->layersShown) return;
  for (u32 l = 0; l < 8; l++)
    if (((d->layersApplied ^ d->layersShown) >> l & 1) && LayerUp(l)) QJL_BGSysSetBGEnabled(l, d->layersShown >> l & 1);
  d->layersApplied = d->layersShown;
}

// The order matters: the sprite system must exist before its unit, the layers before LoadGraphics
// (which skips layers that aren't up), and the graphics before the cursor actor that uses them.
void CreatePictures(QxtNegoDisp *d) {
  d->overlayLoaded = QJL_OvlLoad(NEGO_OVERLAY);
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysCreate(d->heapId);
  ClActSys_Create(&sQxtNegoDispClActSetup, &sQxtNegoDispVRAMConfig, d->heapId);
  d->actorUnit = ClActUnit_Create(ACTORS, 0, d->heapId);
  ClActUnit_UseSystemRenderer(d->actorUnit);
  QJL_BGSysSetVRAMBanks(&sQxtNegoDispVRAMConfig);
  QJL_BGSysSetLCDConfig(&sQxtNegoDispLCDConfig);
  for (u32 l = 0; l < 8; l++) {
    QJL_BGSysCreateBG(l, &sQxtNegoDispLayers[l], 0);
    // The other three layers, 0, 4 and 7, get their first screens from LoadGraphics, so only these
    // need clearing.
    if (l == 1 || l == 2 || l == 3 || l == 5 || l == 6) QJL_BGSysClearScr(l);
  }
  LoadGraphics(d);
  d->cursor = Actor(d, d->cursorChars, d->cursorPalette, d->cursorCells, 0, 0, 0, 0, 2, TOUCH_SURFACE);
  // Translucent sprite mode makes the cursor take part in the blend set by LoadGraphics. It stays
  // hidden until QxtNegoDisp_SetCursor names a place.
  if (d->cursor) ClActor_SetObjMode(d->cursor, GX_OAM_MODE_XLU), ClActor_SetVisible(d->cursor, FALSE);
  for (s32 &l : d->friendIconLooks) l = -1;
  QJL_BGSysSetEnabledBGsA(0x1F);
  QJL_BGSysSetEnabledBGsB(0x1F);
  // All eight layers have just been switched on, so this is the true starting point for the
  // comparison in SyncLayers.
  d->layersApplied = 0xFF;
  SyncTouchBar(d);
}

// Undoes CreatePictures from the inside out: actors, then the resources they use, then their unit,
// then the sprite system. The touch bar goes before the unit because it was created in it.
void FreePictures(QxtNegoDisp *d) {
  Drop(d->cursor);
  if (d->touchBarUi) TouchBar_Free(d->touchBarUi), d->touchBarUi = nullptr;
  Drop(d->listFooter);
  for (ClActor *&a : d->arrowActors) Drop(a);
  for (ClActor *&a : d->listSprites) Drop(a);
  for (ClActor *&a : d->friendIcons) Drop(a);
  Drop(d->searchEffect), Drop(d->figure);
  FreeGraphics(d);
  if (d->actorUnit) ClActUnit_Delete(d->actorUnit), d->actorUnit = nullptr;
  ClActSys_Delete();
  if (d->blinkA) BlinkPalAnm_Free(d->blinkA), d->blinkA = nullptr;
  if (d->blinkB) BlinkPalAnm_Free(d->blinkB), d->blinkB = nullptr;
  // This has to precede the release of the layers below, since FreeChars gives memory back only
  // while the layer is up.
  FreeChars(7, d->backChars), FreeChars(4, d->listChars), FreeChars(0, d->topChars);
  for (u32 l : {1u, 5u, 6u})
    if (LayerUp(l)) QJL_BGSysClearScr(l), QJL_BGSysLoadScr(l);
  if (LayerUp(5)) QJL_BGSysSetBGEnabled(5, FALSE);
  for (u32 l = 0; l < 8; l++) QJL_BGSysReleaseBG(l);
  QJL_BGSysFree();
  if (d->overlayLoaded) QJL_OvlUnload(NEGO_OVERLAY), d->overlayLoaded = FALSE;
}

// Reads little-endian byte by byte, so the data needs no alignment.
u32 Rd16(const u8 *b) { return (u32)b[0] | (u32)b[1] << 8; }

// The pattern's width and height in tiles; 0 x 0 when its entries are not
// all there.
void PatternSize(const QxtNegoDisp *d, u32 *w, u32 *h) {
  *w = *h = 0;
  if (!d->listScreen) return;
  const u8 *b = (const u8 *)d->listScreen;
  // The data size is 32 bits wide and is put together from two halves, low half first.
  const u32 bytes = Rd16(b + G2DIO_SCREEN_SIZE_AT) | Rd16(b + G2DIO_SCREEN_SIZE_AT + 2) << 16;
  const u32 tw = Rd16(b) / 8, th = Rd16(b + 2) / 8;
  // Each entry takes 2 bytes: a 256 x 144 screen is 32 x 18 tiles and needs 1152 bytes. The 64-bit
  // product can't overflow with sizes read from the file.
  if ((u64)tw * th * 2 <= bytes) *w = tw, *h = th;
}

void ReadListPattern(QxtNegoDisp *d) {
  // Already read patterns are kept, so calling this again neither leaks nor reloads them.
  if (d->listScreenData) return;
  const u32 member = sQxtNegoDispListPattern[0];
  QJL_ArcTool *arc = NegoArc(d->heapId);
  if (Has(arc, member)) d->listScreenData = QJL_G2DIOReadVSCRArc(arc, member, FALSE, &d->listScreen, d->heapId);
  if (arc) QJL_ArcToolFree(arc);
  if (!d->listScreenData) {
    d->listScreen = nullptr;
    return;
  }
  u32 w, h;
  PatternSize(d, &w, &h);
  const u32 frame = sQxtNegoDispListPattern[1], blank = sQxtNegoDispListPattern[2];
  // Only reported, not refused: PatternLine gives empty lines past the pattern's end.
  if (frame + ROW_LINES > h || blank + ROW_LINES > h)
    std::fprintf(stderr,
                 "qzport: friend-list row patterns (member %u): lines %u and %u run past its %u lines; "
                 "those rows stay empty\n",
                 member, frame, blank, h);
}

// Only listScreenData is an allocation to free. listScreen is cleared with it, which is what makes
// QxtNegoDisp_DrawListRows and PatternSize stop early.
void FreeListPattern(QxtNegoDisp *d) {
  if (d->listScreenData) QJL_HeapFree(d->listScreenData);
  d->listScreenData = nullptr;
  d->listScreen = nullptr;
}

// One tile line of the patterns over the list layer's characters; empty past
// the pattern.
void PatternLine(const QxtNegoDisp *d, u32 line, u16 out[LINE_TILES]) {
  std::memset(out, 0, LINE_TILES * sizeof(u16));
  u32 w, h;
  PatternSize(d, &w, &h);
  // Also catches a missing or short pattern, whose height is given as 0, so listScreen is never
  // read when it is null.
  if (line >= h) return;
  const u8 *entries = (const u8 *)d->listScreen + G2DIO_SCREEN_ENTRIES_AT + (u64)line * w * 2;
  // Entries number their tiles from 0, so the start of the list layer's character area is added,
  // the same offset LoadScreen passes. A pattern wider than 32 tiles is cut; a narrower one leaves
  // zeros on the right.
  for (u32 x = 0; x < w && x < LINE_TILES; x++) out[x] = (u16)(Rd16(entries + 2 * x) + (d->listChars & 0xFFFF));
}

// The list layer's height in tiles: its vertical scroll wraps there.
u32 ListLayerLines() {
  u32 w = 0, h = 0;
  QJL_BGSysGetTileDimensions(sQxtNegoDispLayers[LIST_LAYER].screenSize, &w, &h);
  // A height of 0 would make the wrap in QxtNegoDisp_DrawListRows divide by zero.
  return h ? h : 32;
}

} // namespace

// Maps any look outside the table to 0, so the result can index both the figure arrays and the
// sequence table.
u32 QxtNegoDisp_Look(u32 look) { return look < QXTNEGO_LOOKS ? look : 0; }

QxtNegoDisp *QxtNegoDisp_Create(u16 heapId, GameData *gameData) {
  QxtNegoDisp *d = (QxtNegoDisp *)QJL_HeapAlloc(heapId, sizeof(QxtNegoDisp), TRUE);
  std::memset(d, 0, sizeof *d);
  d->heapId = heapId;
  d->gameData = gameData;
  // Zero would mean a left arrow in every slot, and below it would mean look 0 for every friend,
  // so both arrays need their own empty value after the memset.
  std::memset(d->arrows, FREE_ARROW, sizeof d->arrows);
  for (s32 &l : d->friendLooks) l = -1;
  d->cursorId = QXTNEGO_CURSOR_HIDDEN;
  d->layersShown = 0xFF;
  CreatePictures(d);
  // Only states the wish. The bar itself appears with the next SyncActors, so
  // QxtNegoDisp_GetTouchBar gives null until then.
  QxtNegoDisp_CreateTouchBar(d, 0);
  // Added last, so the V-blank work never meets half-made pictures.
  d->vblankTask = QJL_VBlankTCBAdd(QxtNegoDisp_VBlank, d, 0);
  sSearchFrames = 0;
  return d;
}

void QxtNegoDisp_Free(QxtNegoDisp *disp) {
  if (!disp) return;
  // Removed first, so no V-blank can reach the record while its pictures are being taken apart.
  if (disp->vblankTask) QJL_TCBRemove(disp->vblankTask), disp->vblankTask = nullptr;
  QxtNegoDisp_Reset(disp);
  FreeListPattern(disp);
  // Must follow the reset, which asks for a touch bar again. The bar itself is freed in
  // FreePictures.
  QxtNegoDisp_FreeTouchBar(disp);
  FreePictures(disp);
  QJL_HeapFree(disp);
}

void QxtNegoDisp_Main(QxtNegoDisp *disp) {
  if (disp->cursorPress > 0) disp->cursorPress--;
  for (u8 &a : disp->arrows)
    if (a == 1 || a == 3) a = (u8)(a - 1);  // the press plays once and falls back to idle
  // Runs only during a search: QxtNegoDisp_ShowPartner clears topScrollOn, which also stops the
  // figures from changing.
  if (disp->searching && disp->topScrollOn && ++sSearchFrames >= (s32)SEARCH_FRAMES) {
    sSearchFrames = 0;
    QxtNegoDisp_OnSearchAnimEnd(disp);
  }
  SyncLayers(disp);
  SyncActors(disp);
  if (disp->blinkA) BlinkPalAnm_Main(disp->blinkA);
  if (disp->blinkB) BlinkPalAnm_Main(disp->blinkB);
  if (disp->topScrollOn) {
    // Layer 2 drifts by one pixel a frame for as long as the search runs.
    if (LayerUp(2)) QJL_BGSysMoveBGReq(2, BG_SET_Y, disp->topScroll);
    disp->topScroll++;
  }
  if (disp->actorUnit) ClActSys_Draw();
}

void QxtNegoDisp_VBlank(QJL_TCB *, void *arg) {
  QxtNegoDisp *d = (QxtNegoDisp *)arg;
  // Palette memory is written here, during V-blank, so the change doesn't show halfway down a
  // frame. Clearing the flag makes it happen once.
  if (d->dimQueued) {
    std::memcpy(TouchPalette(true), d->dimObj, sizeof d->dimObj);
    std::memcpy(TouchPalette(false), d->dimBg, sizeof d->dimBg);
    d->dimQueued = FALSE;
  }
  if (d->scrollChanged) {
    d->vscroll = d->scrollOffset + LIST_VSCROLL;
    // Both layers move together, so whatever layer 6 holds stays aligned with layer 4.
    for (u32 l : {4u, 6u})
      if (LayerUp(l)) QJL_BGSysMoveBG(l, BG_SET_Y, d->vscroll);
    d->scrollChanged = 0;
  }
  QJL_BGSysUpdate();
  if (d->actorUnit) ClActSys_VBlank();
}

TouchBar *QxtNegoDisp_GetTouchBar(QxtNegoDisp *disp) { return disp ? disp->touchBarUi : nullptr; }
ClActUnit *QxtNegoDisp_GetClActUnit(QxtNegoDisp *disp) { return disp ? disp->actorUnit : nullptr; }

// Also the way to change variants: SyncTouchBar rebuilds the bar when the number differs. Every
// call shows the return icon again, undoing an earlier QxtNegoDisp_ShowReturnIcon.
void QxtNegoDisp_CreateTouchBar(QxtNegoDisp *disp, u32 variant) {
  disp->touchBar = TRUE;
  disp->touchBarVariant = (s32)variant;
  disp->returnIconShown = TRUE;
}

void QxtNegoDisp_FreeTouchBar(QxtNegoDisp *disp) { disp->touchBar = FALSE; }

// An icon being touched holds the screens' own touch handling back.
BOOL QxtNegoDisp_IsTouchBarHeld(QxtNegoDisp *disp) {
  return disp->touchBarUi && TouchBar_IsTouching(disp->touchBarUi);
}

// Runs the bar for this frame: the return icon counts once its press has
// played. The decision is taken here, so the bar is idle for the next
// screen, which may not run it.
BOOL QxtNegoDisp_TouchBarReturned(QxtNegoDisp *disp) {
  if (!disp->touchBarUi) return FALSE;
  TouchBar_Main(disp->touchBarUi);
  if (TouchBar_GetDecided(disp->touchBarUi) != (s32)RETURN_ICON) return FALSE;
  TouchBar_Reset(disp->touchBarUi, RETURN_ICON);
  return TRUE;
}

void QxtNegoDisp_ShowReturnIcon(QxtNegoDisp *disp, BOOL on) { disp->returnIconShown = on; }

// Records the wish only; the layer changes at the next SyncLayers.
void QxtNegoDisp_ShowLayer(QxtNegoDisp *disp, u32 layer, BOOL on) {
  if (layer >= 8) return;
  disp->layersShown = on ? disp->layersShown | 1u << layer : disp->layersShown & ~(1u << layer);
}

void QxtNegoDisp_SetCursor(QxtNegoDisp *disp, QxtNegoButton *buttonWindow, s32 id) {
  if (id < 0 || id > (s32)QXTNEGO_CURSOR_HIDDEN) id = QXTNEGO_CURSOR_HIDDEN;
  disp->cursorId = id;
  // The search button shows its own selection through buttonWindow->active, so the cursor sprite
  // is hidden for it.
  if (id == (s32)QXTNEGO_CURSOR_HIDDEN || id == (s32)QXTNEGO_CURSOR_SEARCH_BUTTON) {
    disp->cursorShown = FALSE;
    if (id == (s32)QXTNEGO_CURSOR_SEARCH_BUTTON && buttonWindow) buttonWindow->active = TRUE;
    return;
  }
  // Ids 2-4 and 6-8 switch the search button off. The remaining ids that show the cursor leave its
  // state as it was.
  if (buttonWindow && ((id >= 2 && id <= 4) || (id >= 6 && id <= 8))) buttonWindow->active = FALSE;
  disp->cursorSeq = sQxtNegoDispCursors[id][0];
  disp->cursorX = sQxtNegoDispCursors[id][1];
  disp->cursorY = sQxtNegoDispCursors[id][2];
  disp->cursorShown = TRUE;
}

// A hidden cursor plays its press too, and stays hidden.
BOOL QxtNegoDisp_PressCursor(QxtNegoDisp *disp, s32 id) {
  if (id < 0 || id > (s32)QXTNEGO_CURSOR_HIDDEN) id = QXTNEGO_CURSOR_HIDDEN;
  // The sequence is stored as well as set on the actor below. Otherwise the next SyncActors would
  // put the idle sequence back and cut the press short.
  disp->cursorSeq = sQxtNegoDispCursors[id][3];
  disp->cursorPress = PRESS_FRAMES;
  if (disp->cursor) ClActor_SetSequence(disp->cursor, disp->cursorSeq);
  return TRUE;
}

// The press has played out. Without the cursor's pictures a count of frames
// stands for it, so a screen never waits on a sprite it could not make.
BOOL QxtNegoDisp_IsCursorPressDone(QxtNegoDisp *disp) {
  if (!disp->cursor) return disp->cursorPress == 0;
  // Both tests are needed: an idle sequence that has stopped must not pass for a finished press,
  // so the sequence must also lie past 28.
  return ClActor_GetSequence(disp->cursor) > PRESS_LAST_IDLE && !ClActor_IsAnimActive(disp->cursor);
}

// The two coordinates are ignored; the slot taken decides the place. Even values are idle (0 left,
// 2 right) and the odd value after each is its press. With no slot free, nothing is added.
void QxtNegoDisp_AddArrow(QxtNegoDisp *disp, u32, u32, BOOL right) {
  for (u8 &a : disp->arrows)
    if (a == FREE_ARROW) {
      a = right ? 2 : 0;
      return;
    }
}

void QxtNegoDisp_ShowSearchMenu(QxtNegoDisp *disp) {
  disp->searchMenu = TRUE;
  const u8 kAt[6][2] = {{96, 56}, {240, 56}, {120, 96}, {240, 96}, {120, 136}, {240, 136}};
  // The slots are expected to be empty, so arrow i lands in slot i and agrees with the table in
  // SyncActors.
  for (u32 i = 0; i < 6; i++) QxtNegoDisp_AddArrow(disp, kAt[i][0], kAt[i][1], i & 1);
  LoadScreen(disp, 19, 4);
  LoadScreen(disp, 20, 6);
  SyncActors(disp);
}

void QxtNegoDisp_PressArrow(QxtNegoDisp *disp, u32 index) {
  if (index >= QXTNEGO_ARROW_SLOTS || disp->arrows[index] == FREE_ARROW) return;
  // Goes to the odd value of the arrow's own side: 0 or 1 becomes 1, 2 or 3 becomes 3. Pressing
  // twice changes nothing.
  disp->arrows[index] = disp->arrows[index] < 2 ? 1 : 3;
}

void QxtNegoDisp_HideSearchMenu(QxtNegoDisp *disp) {
  std::memset(disp->arrows, FREE_ARROW, sizeof disp->arrows);
  for (ClActor *&a : disp->arrowActors) Drop(a);
  // Layers 4 and 6 are restored only if the menu had replaced them; otherwise layer 4 may be
  // carrying something else, such as the friend list's rows.
  if (disp->searchMenu) {
    if (LayerUp(6)) QJL_BGSysClearScr(6), QJL_BGSysQueueScrLoad(6);
    LoadScreen(disp, 18, 4);
  }
  disp->searchMenu = FALSE;
}

void QxtNegoDisp_ShowSearching(QxtNegoDisp *disp) {
  disp->searching = TRUE;
  disp->figureSeq = SEARCH_FIRST;
  disp->effectSeq = EFFECT_SEARCH;
  disp->topScroll = 0;
  disp->topScrollOn = TRUE;
  sSearchFrames = 0;
  LoadScreen(disp, 14, 2);
  LoadScreen(disp, 13, 0);
  LoadScreen(disp, 16, 3);
  // QxtNegoDisp_Reset hides layers 2 and 3, so they must be shown again for the search.
  for (u32 l = 0; l < 4; l++) QxtNegoDisp_ShowLayer(disp, l, TRUE);
  SyncLayers(disp);
  SyncActors(disp);
}

void QxtNegoDisp_OnSearchAnimEnd(QxtNegoDisp *disp) {
  // After sequence 26 the cycle returns to 11.
  disp->figureSeq = disp->figureSeq >= SEARCH_LAST ? SEARCH_FIRST : disp->figureSeq + 1;
}

void QxtNegoDisp_ShowPartner(QxtNegoDisp *disp, u32 look) {
  disp->figureSeq = SEARCH_FIRST + qzasset_local_sequences_41378[QxtNegoDisp_Look(look)];
  disp->effectSeq = EFFECT_PARTNER;
  // Stops the figure's cycle in Main and selects the still figure in SyncActors. Layer 2 stays
  // where it last was, since Main moves it only while this is set.
  disp->topScrollOn = FALSE;
  disp->topScroll = 0;
  LoadScreen(disp, 15, 0);
  SyncActors(disp);
}

void QxtNegoDisp_Reset(QxtNegoDisp *disp) {
  for (s32 &l : disp->friendLooks) l = -1;
  disp->footer = FALSE;
  disp->listShown = FALSE;
  disp->knobShown = FALSE;
  disp->searching = FALSE;
  FreeListPattern(disp);
  QxtNegoDisp_HideSearchMenu(disp);
  // With the flags and looks above cleared, this one call drops the list, knob, footer, friend and
  // search sprites.
  SyncActors(disp);
  LoadScreen(disp, 12, 0);
  LoadScreen(disp, 18, 4);
  if (QJL_ArcTool *arc = NegoArc(disp->heapId)) {
    if (Has(arc, 2)) QJL_G2DIOLoadArcVCLR(arc, 2, G2DIO_PLTT_SUB_OBJ, 0, CURSOR_LINE * LINE_BYTES, 8 * LINE_BYTES, disp->heapId);
    QJL_ArcToolFree(arc);
  }
  QxtNegoDisp_CreateTouchBar(disp, 0);
  QxtNegoDisp_ShowLayer(disp, 2, FALSE);
  QxtNegoDisp_ShowLayer(disp, 3, FALSE);
  SyncLayers(disp);
  disp->topScrollOn = FALSE;
}

void QxtNegoDisp_SetDim(QxtNegoDisp *disp, BOOL on, u32 mode) {
  u16 *obj = TouchPalette(true), *bg = TouchPalette(false);
  if (!on) {
    if (!disp->dimmed) return;  // nothing to give back
    // A darkening still waiting for V-blank would otherwise be written over the restored colours.
    disp->dimQueued = FALSE;
    std::memcpy(obj, disp->objPaletteBackup, sizeof disp->objPaletteBackup);
    std::memcpy(bg, disp->bgPaletteBackup, sizeof disp->bgPaletteBackup);
    disp->dimmed = FALSE;
    return;
  }
  if (mode > 3) return;
  // Darkening twice would keep darkened colours as the backup.
  if (!disp->dimmed) {
    // The backup is read from live palette memory and restored whole, so colours changed elsewhere
    // while dimmed are lost when the dim ends.
    std::memcpy(disp->objPaletteBackup, obj, sizeof disp->objPaletteBackup);
    std::memcpy(disp->bgPaletteBackup, bg, sizeof disp->bgPaletteBackup);
  }
  const u8 *r = sQxtNegoDispDimRanges[mode];
  u8 objRanges[4] = {r[0], r[1], 0, 0};
  u32 objCount = 1;
  if (mode == 2) objRanges[0] = 0;
  // Always built from the backup, so changing modes while dimmed replaces the darkened ranges
  // instead of adding to them.
  DimInto(disp->objPaletteBackup, disp->dimObj, objRanges, objCount);
  DimInto(disp->bgPaletteBackup, disp->dimBg, r + 2, 2);
  disp->dimmed = TRUE;
  disp->dimMode = mode;
  if (mode == 3) {
    disp->dimQueued = TRUE;  // the next V-blank writes it
  } else {
    std::memcpy(obj, disp->dimObj, sizeof disp->dimObj);
    std::memcpy(bg, disp->dimBg, sizeof disp->dimBg);
  }
}

// ---------------------------------------------------------------- the friend list

void QxtNegoDisp_ShowFriendList(QxtNegoDisp *disp, BOOL withKnob) {
  disp->listShown = TRUE;
  disp->knobShown = withKnob;
  disp->knobAnimating = withKnob;
  disp->footer = TRUE;
  // The patterns must be in memory before QxtNegoDisp_DrawListRows, which draws nothing without
  // them.
  ReadListPattern(disp);
  QxtNegoDisp_CreateTouchBar(disp, TOUCH_BAR_VARIANT_LIST);
}

// Removes the figures, footer and knob but keeps the list's patterns, layer and other two sprites;
// QxtNegoDisp_HideFriendList clears those.
void QxtNegoDisp_LeaveFriendList(QxtNegoDisp *disp) {
  for (s32 &l : disp->friendLooks) l = -1;
  disp->footer = FALSE;
  disp->knobShown = FALSE;
  QxtNegoDisp_CreateTouchBar(disp, 0);
}

// The rows covered the list layer: its main screen comes back with the list
// taken down.
void QxtNegoDisp_HideFriendList(QxtNegoDisp *disp) {
  disp->listShown = FALSE;
  // Without patterns no rows were drawn, so there is nothing on the layer to replace.
  if (!disp->listScreenData) return;
  FreeListPattern(disp);
  LoadScreen(disp, MAIN_SCREEN, LIST_LAYER);
}

void QxtNegoDisp_ResetList(QxtNegoDisp *disp) {
  disp->scrollOffset = 0;
  disp->scrollDir = 0;
  disp->scrollTarget = 0;
  // Makes the next V-blank put layers 4 and 6 back at their resting scroll even if the offset was
  // already 0.
  disp->scrollChanged = 1;
  if (LayerUp(1)) QJL_BGSysClearScr(1);
}

void QxtNegoDisp_DrawListRows(QxtNegoDisp *disp, GameData *gameData, s32 first) {
  if (!LayerUp(LIST_LAYER) || !disp->listScreen) return;
  const u32 lines = ListLayerLines();
  u16 line[LINE_TILES];
  for (s32 s = 0; s < (s32)QXTNEGO_LIST_SLOTS; s++) {
    // Element 1 is the first pattern line of a row with a friend, element 2 that of an empty row.
    const u32 from = sQxtNegoDispListPattern[QxtNego_GetFriend(gameData, first + s) ? 1 : 2];
    // Slot s starts 6 s lines down; the last slots wrap to the top, out of sight.
    for (u32 k = 0; k < ROW_LINES; k++) {
      PatternLine(disp, from + k, line);
      QJL_BGSysLoadScrAreaAll(LIST_LAYER, line, 0, (u8)((ROW_LINES * (u32)s + k) % lines), LINE_TILES, 1);
    }
  }
  QJL_BGSysQueueScrLoad(LIST_LAYER);
}

void QxtNegoDisp_SetFriendIcons(QxtNegoDisp *disp, GameData *gameData, s32 first) {
  for (s32 s = 0; s < (s32)QXTNEGO_LIST_SLOTS; s++) {
    // A slot whose entry does not exist keeps its figure.
    if (PlayerInfo *p = QxtNego_GetFriend(gameData, first + s)) {
      disp->friendLooks[s] = (s32)QxtNegoDisp_Look(p->unionView);
      // Puts the figure at the middle of its row. With 48-pixel rows, slot 1 covers -24 to 24 on
      // the screen and its figure is at 0.
      disp->friendY[s] = QXTNEGO_ROW_PIXELS * s - QXTNEGO_ROW_PIXELS;
    }
  }
}

// Used after the list has scrolled down a row. The figures have then moved up by a row, and taking
// over the next slot's look and height brings each slot back to its resting place; `entry` fills
// the last one.
void QxtNegoDisp_ShiftFriendIconsUp(QxtNegoDisp *disp, GameData *gameData, s32 entry) {
  for (u32 s = 0; s + 1 < QXTNEGO_LIST_SLOTS; s++)
    disp->friendLooks[s] = disp->friendLooks[s + 1], disp->friendY[s] = disp->friendY[s + 1];
  PlayerInfo *p = QxtNego_GetFriendClamped(gameData, entry);
  disp->friendLooks[5] = p ? (s32)QxtNegoDisp_Look(p->unionView) : -1;
  disp->friendY[5] = QXTNEGO_ROW_PIXELS * 5 - QXTNEGO_ROW_PIXELS;
}

void QxtNegoDisp_ShiftFriendIconsDown(QxtNegoDisp *disp, GameData *gameData, s32 entry) {
  // Runs from the last slot to the first, so each value is copied before it is overwritten.
  for (u32 s = QXTNEGO_LIST_SLOTS - 1; s > 0; s--)
    disp->friendLooks[s] = disp->friendLooks[s - 1], disp->friendY[s] = disp->friendY[s - 1];
  PlayerInfo *p = QxtNego_GetFriendClamped(gameData, entry);
  disp->friendLooks[0] = p ? (s32)QxtNegoDisp_Look(p->unionView) : -1;
  disp->friendY[0] = -QXTNEGO_ROW_PIXELS;
}

void QxtNegoDisp_MoveFriendIcons(QxtNegoDisp *disp, BOOL up) {
  for (s32 &y : disp->friendY) y += up ? -(s32)QXTNEGO_ROW_PIXELS : (s32)QXTNEGO_ROW_PIXELS;
}

// Returns 1 if the cursor moved within the three visible rows, 2 if the list must scroll, 0 at the
// end. With 5 entries, row goes to 2 first, then top goes to 2, where 2 + 3 < 5 fails and entry 4
// is selected.
u32 QxtNegoDisp_ScrollDown(QxtNegoDisp *, QxtNegoList *list) {
  if (list->row < 2 && list->row < list->count - 1) return list->row++, 1;
  if (list->row == 2 && list->top + 3 < list->count) return list->top++, 2;
  return 0;
}

u32 QxtNegoDisp_ScrollUp(QxtNegoDisp *, QxtNegoList *list) {
  if (list->row > 0) return list->row--, 1;
  if (list->top > 0) return list->top--, 2;
  return 0;
}

void QxtNegoDisp_SetScrollCursor(QxtNegoDisp *, QxtNegoList *list, s32 row) {
  if (row < list->count) list->row = row;
  // Only three rows are visible, so the cursor never goes below row 2.
  if (list->row > 2) list->row = 2;
}

void QxtNegoDisp_StartListScroll(QxtNegoDisp *disp, s32 dir) {
  disp->scrollDir = dir;
  // Only 2 means down; any other direction scrolls up.
  disp->scrollTarget = disp->scrollOffset + (dir == 2 ? (s32)QXTNEGO_ROW_PIXELS : -(s32)QXTNEGO_ROW_PIXELS);
}

// Leaves the layer and figures where they are, even partway through a row.
void QxtNegoDisp_StopListScroll(QxtNegoDisp *disp) {
  disp->scrollDir = 0;
  disp->scrollTarget = disp->scrollOffset;
}

// Moves 8 pixels a frame; `finished` gets the direction (1 up, 2 down) on
// the frame the target is reached. The return value is the running direction.
s32 QxtNegoDisp_UpdateListScroll(QxtNegoDisp *disp, s32 *finished) {
  *finished = 0;
  if (disp->scrollDir == 0) return 0;
  const bool down = disp->scrollDir == 2;
  disp->scrollOffset += down ? (s32)SCROLL_STEP : -(s32)SCROLL_STEP;
  // The figures are sprites and don't move with the layer, so they are shifted by hand, opposite
  // to the scroll offset.
  for (s32 &y : disp->friendY) y += down ? -(s32)SCROLL_STEP : (s32)SCROLL_STEP;
  disp->scrollChanged = 1;
  if (disp->scrollOffset != disp->scrollTarget) return disp->scrollDir;
  *finished = disp->scrollDir;
  // The layer jumps back by the row it has just scrolled, keeping the offset within one row. The
  // caller must redraw the rows from the new first entry and shift the figures in the same frame,
  // or the list appears to spring back.
  disp->scrollOffset += down ? -(s32)QXTNEGO_ROW_PIXELS : (s32)QXTNEGO_ROW_PIXELS;
  disp->scrollDir = 0;
  return 0;
}

void QxtNegoDisp_SetKnob(QxtNegoDisp *disp, s32 index, s32 count) {
  s32 at = 0;
  // Tested first, so a list of one entry puts the knob at the top. The last entry gets the full
  // span; with 5 entries, index 2 gives 2 * 132 / 4 = 66, so y is 92.
  if (index == 0) at = 0;
  else if (index == count - 1) at = KNOB_SPAN;
  else if (count > 1) at = index * (s32)KNOB_SPAN / (count - 1);
  disp->knobY = (s32)KNOB_TOP + at;
}

// The top entry for a drag at `y`. A touch above the bar would give a
// negative top, the value that means any friend: it is held at 0.
s32 QxtNegoDisp_DragKnob(QxtNegoDisp *disp, s32 y, s32 count) {
  disp->knobY = y;
  // Three entries or fewer all fit on the screen, so the top can't move. This also keeps the
  // divisor below above zero.
  if (count <= 3) return 0;
  // With 10 entries each top gets 132 / 8 = 16.5 pixels, so y 59 gives 33 / 16.5 = 2.
  float p = (float)(y - (s32)KNOB_TOP) / ((float)KNOB_SPAN / (float)(count - 2));
  // Holds the result at the last top that still fills three rows: 7 for 10 entries, showing 7, 8
  // and 9.
  if (p >= (float)(count - 2)) p = (float)(count - 3);
  const s32 top = (s32)p;
  return top < 0 ? 0 : top;
}

void QxtNegoDisp_SetKnobAnimating(QxtNegoDisp *disp, BOOL on) { disp->knobAnimating = on; }

} // namespace QZ_NS
