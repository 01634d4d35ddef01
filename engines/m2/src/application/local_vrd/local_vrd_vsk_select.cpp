// The creature picker of a call: six panels, one per party slot, each with
// the creature's icon and name, and the return bar below. The cursor's
// panel glows; an egg can be pointed at but not chosen; a chosen panel
// blinks before the caller reads the result. Dimmed, the picker waits.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"

namespace QZ_NS {

// Rectangle i is party slot i; the grid holds the slots row by row.
QZ_MACHDATA u8 sLocalVrdVoskSelectRects[28] = {};
// Four bytes a rectangle, in pixels: top, bottom, left, right. Panel treats a top of 0xFF as no
// rectangle.
QZ_ASSET(QZ_GAME_CODE, "local_vrd_vsk_select_sLocalVrdVoskSelectRects", sLocalVrdVoskSelectRects, "u8")
QZ_MACHDATA u32 sLocalVrdVoskSelectGrid[6] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_vsk_select_sLocalVrdVoskSelectGrid", sLocalVrdVoskSelectGrid, "u32")

namespace {
enum : u32 {
  NAME_LAYER = 4,
  PANEL_LAYER = 5,
  BACK_LAYER = 6,
  FACE_ARC = 132,
  ICON_ARC = 7,
  PANEL_PALETTES = 123,
  PANEL_CHARS = 124,
  PANEL_SCREEN = 125,
  BACK_PALETTE = 126,
  BACK_CHARS = 127,
  BACK_SCREEN = 128,
  PAL_BACK = 11,
  PAL_NORMAL = 12,
  PAL_SELECTED = 13,
  PAL_EGG = 14,
  PAL_NAME = 15,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_ERROR = 1367,
  PULSE_STEP = 1024,
  HALF_TURN = 32768,
  BLINK_LAST = 16,
  ROWS = 3,
  COLUMNS = 2,
  STRIP_TOP = 168,
  STRIP_BOTTOM = 192,
  PARAM_SPECIES = 5,
  PARAM_EGG = 76,
};
enum : s32 { ST_INPUT = 0, ST_BLINK = 1, ST_RETURN = 2, ST_DONE = 3 };
} // namespace

struct PanelRect {
  u8 x, y, w, h;
};

// Rectangle i in tiles; a slot past the table gives an empty area.
static PanelRect Panel(u32 i) {
  const u8 *r = &sLocalVrdVoskSelectRects[4 * i];
  if (i >= LOCAL_VRD_PARTY_SLOTS || r[0] == 0xFF) return {0, 0, 0, 0};
  // Both edges are inclusive, hence the added 1. Top 8, bottom 55, left 0 and right 127 give x 0,
  // y 1, width 16 and height 6 in tiles.
  return {(u8)(r[2] / 8), (u8)(r[0] / 8), (u8)(r[3] / 8 - r[2] / 8 + 1), (u8)(r[1] / 8 - r[0] / 8 + 1)};
}

static u32 Count(const LocalVrdVoskSelect *s) { return s->setup.party ? VoskParty_GetVskCount(s->setup.party) : 0; }

// An empty slot or a missing party gives null, and IsEgg builds on that by answering no for such a
// slot.
static PartyVsk *At(const LocalVrdVoskSelect *s, u32 slot) {
  return slot < Count(s) ? VoskParty_GetVsk(s->setup.party, slot) : nullptr;
}

static BOOL IsEgg(const LocalVrdVoskSelect *s, u32 slot) {
  PartyVsk *c = At(s, slot);
  return c && VoskParty_GetParam(c, PARAM_EGG, nullptr) != 0;
}

// An area of width 0 means there is no panel. The change is made in the screen buffer, so the
// caller has to load or queue the panel layer to show it.
static void SetPanel(u32 slot, u32 palette) {
  const PanelRect r = Panel(slot);
  if (r.w) QJL_BGSysSetScrPaletteNo(PANEL_LAYER, r.x, r.y, r.w, r.h, palette);
}

static void UploadPalette(const u16 *colours, u32 palette) {
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, palette * 32, colours, 32);
}

void LocalVrdVoskSelect_DrawPanels(LocalVrdVoskSelect *s, BOOL cursor) {
  // Bounded both by what the party can hold and by the six rectangles. Panels get their colours
  // afresh from the party, which also removes an earlier cursor.
  const s32 capacity = s->setup.party ? VoskParty_GetCapacity(s->setup.party) : 0;
  for (s32 i = 0; i < capacity && i < (s32)LOCAL_VRD_PARTY_SLOTS; i++) {
    PartyVsk *c = At(s, (u32)i);
    if (c && VoskParty_GetParam(c, PARAM_SPECIES, nullptr) != 0) {
      SetPanel((u32)i, IsEgg(s, (u32)i) ? PAL_EGG : PAL_NORMAL);
    } else {
      const PanelRect r = Panel((u32)i);
      if (r.w) QJL_BGSysFillScrArea(PANEL_LAYER, 0, r.x, r.y, r.w, r.h, 0x11);
    }
  }
  // Drawn after the loop, which would otherwise paint the cursor's panel back to its normal or egg
  // palette.
  if (cursor) SetPanel((u32)s->cursor, PAL_SELECTED);
  QJL_BGSysQueueScrLoad(PANEL_LAYER);
}

static void StripWindows(void) {
  GXS_SetVisibleWnd(3);
  G2S_SetWnd0Position(0, STRIP_TOP, 255, STRIP_BOTTOM);
  G2S_SetWnd1Position(1, STRIP_TOP, 0, STRIP_BOTTOM);
  G2S_SetWnd0InsidePlane(PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, FALSE);
  G2S_SetWnd1InsidePlane(PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, FALSE);
  G2S_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
}

// The weights are sixteenths and add up to 16, so the panels cover most of the back layer without
// a change in overall brightness.
static void Blend(void) { G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG2, 13, 3); }

static void LocalVrdVoskSelect_VBlank(QJL_TCB *, void *work) {
  auto *s = (LocalVrdVoskSelect *)work;
  // Runs once after creation. Icons, bar and layers were hidden while they were being built and
  // are switched on together here, so that no half-built picker is seen.
  if (!s->showPending) return;
  for (ClActor *a : s->icons)
    if (a) ClActor_SetVisible(a, TRUE);
  s->showPending = 0;
  LocalVrdReturnBar_SetVisible(s->bar, TRUE);
  for (u32 layer : {PANEL_LAYER, BACK_LAYER, NAME_LAYER}) QJL_BGSysSetBGEnabled(layer, TRUE);
  Blend();
  StripWindows();
}

static void ReadPalettes(QJL_ArcTool *arc, u32 member, u16 *out, u32 count, HeapID heap) {
  G2dPaletteData *pd = nullptr;
  void *file = QJL_G2DIOReadVCLRArc(arc, member, &pd, heap);
  if (!file) return;
  // A file with too few colours is not copied and out keeps its contents. The copy has to be made
  // before the file is freed, because pd points into it.
  if (pd && pd->pRawData && pd->szByte >= 32 * count) std::memcpy(out, pd->pRawData, 32 * count);
  QJL_HeapFree(file);
}

static void LoadGraphics(LocalVrdVoskSelect *s, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FACE_ARC, heap);
  if (!arc) return;
  u16 three[48] = {};
  ReadPalettes(arc, PANEL_PALETTES, three, 3, heap);
  // The three palettes follow each other in the file as normal, selected and egg, 16 colours
  // apiece. They are kept in the picker because the pulse blends between them later and the
  // uploads must not point at the local array.
  std::memcpy(s->normal, three, 32);
  std::memcpy(s->selected, three + 16, 32);
  std::memcpy(s->egg, three + 32, 32);
  UploadPalette(s->normal, PAL_NORMAL);
  UploadPalette(s->selected, PAL_SELECTED);
  UploadPalette(s->egg, PAL_EGG);
  s->panelChars = QJL_BGSysLoadArcVCGRDynamic(arc, PANEL_CHARS, PANEL_LAYER, 0, FALSE, heap);
  // The characters were placed wherever there was room, so the screen is told their position, the
  // low half of panelChars.
  QJL_G2DIOLoadVSCRSync(arc, PANEL_SCREEN, PANEL_LAYER, 0, s->panelChars & 0xFFFF, 0, FALSE, heap);
  LocalVrdVoskSelect_DrawPanels(s, FALSE);
  QJL_G2DIOLoadArcVCLR(arc, BACK_PALETTE, G2DIO_PLTT_SUB_BG, 0, PAL_BACK * 32, 32, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, BACK_CHARS, BACK_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, BACK_SCREEN, BACK_LAYER, 0, 0, 0, FALSE, heap);
  QJL_BGSysSetScrPaletteNo(BACK_LAYER, 0, 0, 32, 24, PAL_BACK);
  QJL_BGSysLoadScr(BACK_LAYER);
  QJL_ArcToolFree(arc);
}

static void CreateIcons(LocalVrdVoskSelect *s, HeapID heap) {
  // Set before the early returns, so that Free can tell loaded resources from missing ones; 0
  // would look like a valid slot.
  s->iconPltt = s->iconCells = -1;
  for (s32 &c : s->iconChars) c = -1;
  if (!s->setup.actorUnit) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, heap);
  if (!arc) return;
  s->iconPltt = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 256, heap);
  s->iconCells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), heap);
  const u32 count = Count(s) < LOCAL_VRD_PARTY_SLOTS ? Count(s) : LOCAL_VRD_PARTY_SLOTS;
  for (u32 i = 0; i < count; i++) {
    BoxVsk *box = VoskParty_GetBoxVsk(At(s, i));
    s->iconChars[i] = ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(box), FALSE, CLACT_VRAM_SUB, heap);
    // The panel goes without an icon if a part is missing. Characters that did load keep their
    // slot number and are still released by Free.
    if (s->iconChars[i] < 0 || s->iconPltt < 0 || s->iconCells < 0) continue;
    const u8 *r = &sLocalVrdVoskSelectRects[4 * i];
    // Placed 24 pixels right and 16 down from the panel's corner: left 128 and top 8 give 152 and
    // 24.
    ClActorSetup setup = {(s16)(r[2] + 24), (s16)(r[0] + 16), 0, 0, 1};
    ClActor *a = ClActor_Create(s->setup.actorUnit, (u16)s->iconChars[i], (u16)s->iconPltt, (u16)s->iconCells,
                                &setup, CLACT_VRAM_SUB, heap);
    s->icons[i] = a;
    if (!a) continue;
    ClActor_SetSequence(a, 1);
    ClActor_SetPalette(a, VoskIcon_GetPaletteOfVsk(box), 1);
    ClActor_SetVisible(a, FALSE);
  }
  QJL_ArcToolFree(arc);
}

LocalVrdVoskSelect *LocalVrdVoskSelect_Create(const LocalVrdVoskSelectSetup *setup, HeapID heap) {
  auto *s = (LocalVrdVoskSelect *)QJL_HeapAlloc(heap, sizeof(LocalVrdVoskSelect), TRUE);
  s->setup = *setup;
  s->cursor = 0;
  s->active = 1;
  for (u32 layer : {PANEL_LAYER, BACK_LAYER, NAME_LAYER}) QJL_BGSysSetBGEnabled(layer, FALSE);
  LoadGraphics(s, heap);
  s->bar = LocalVrdReturnBar_Create(s->setup.actorUnit, heap);
  LocalVrdReturnBar_SetVisible(s->bar, FALSE);
  // The key and touch handler calls these with the picker as owner. Touch and Key return 0 for
  // nothing, 1 for a panel pointed at and 2 for a choice.
  const LocalVrdKeyTouchCallbacks cb = {s, LocalVrdVoskSelect_Touch, LocalVrdVoskSelect_Key,
                                        LocalVrdVoskSelect_Draw};
  s->keyTouch = LocalVrdKeyTouch_Create(&cb, heap);
  CreateIcons(s, heap);
  const u32 count = Count(s) < LOCAL_VRD_PARTY_SLOTS ? Count(s) : LOCAL_VRD_PARTY_SLOTS;
  for (u32 i = 0; i < count; i++) {
    const PanelRect r = Panel(i);
    if (!r.w) continue;
    // The name window starts one tile in from the panel's left and top but reaches its right and
    // bottom edges: a panel at x 0 of width 16 gets a window at x 1 of width 15.
    BmpWin *w = BmpWin_CreateDynamic(NAME_LAYER, (u8)(r.x + 1), (u8)(r.y + 1), (u8)(r.w - 1), (u8)(r.h - 1), PAL_NAME, 0);
    s->names[i] = w;
    if (!w) continue;
    BmpWin_FlushMap(w);
    if (s->setup.message) LocalVrdMessage_PrintVoskel(s->setup.message, w, At(s, i));
  }
  QJL_BGSysQueueScrLoad(NAME_LAYER);
  s->vblankTask = QJL_VBlankTCBAdd(LocalVrdVoskSelect_VBlank, s, 0);
  s->showPending = 1;
  return s;
}

u32 LocalVrdVoskSelect_Touch(void *owner) {
  auto *s = (LocalVrdVoskSelect *)owner;
  const int hit = QJL_HIDGetTouchPressedRect(sLocalVrdVoskSelectRects);
  // Covers a touch outside the rectangles as well as one on a slot without a creature; with four
  // creatures, rectangles 4 and 5 do nothing.
  if (hit < 0 || (u32)hit >= Count(s)) return 0;
  LocalVrdVoskSelect_DrawPanels(s, FALSE);
  if (IsEgg(s, (u32)hit)) {
    QJL_SndSEPlay(SE_ERROR);
    s->cursor = hit;
    // Phase 0 is the full glow, so the egg's panel lights up at once. The rejected mark then lets
    // Main fade it and take it away.
    s->phase = 0;
    s->rejected = 1;
    LocalVrdVoskSelect_DrawPanels(s, TRUE);
    return 1;
  }
  QJL_SndSEPlay(SE_DECIDE);
  s->cursor = hit;
  return 2;
}

// Rows and columns that hold creatures, counted from the grid's start.
static s32 GridEntry(s32 row, s32 column) { return (s32)sLocalVrdVoskSelectGrid[(row * COLUMNS + column) % 6]; }

u32 LocalVrdVoskSelect_Key(void *owner) {
  auto *s = (LocalVrdVoskSelect *)owner;
  const s32 count = (s32)Count(s);
  if (count <= 0) return 0;
  s32 row = s->cursor / 2, column = s->cursor % 2;
  // Counts the filled rows in the cursor's column, so that up and down wrap within them. If the
  // grid lists the slots in order and there are five creatures, the left column has three rows and
  // the right one two.
  s32 rows = 0, columns = 0;
  while (rows < (s32)ROWS && GridEntry(rows, column) < count) rows++;
  while (columns < (s32)COLUMNS && GridEntry(row, columns) < count) columns++;
  // Keeps the remainder for KEY_DOWN from dividing by zero.
  if (rows == 0) rows = 1;
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  BOOL moved = TRUE;
  if (typed & KEY_UP) {
    row = row == 0 ? rows - 1 : row - 1;
  } else if (typed & KEY_DOWN) {
    row = (row + 1) % rows;
  } else if (typed & KEY_LEFT) {
    // Left and right walk through the slots in order and wrap at the ends, crossing rows on the
    // way. With five creatures, left from slot 0 goes to slot 4, which is row 2, column 0.
    const s32 slot = s->cursor == 0 ? count - 1 : s->cursor - 1;
    row = slot / 2, column = slot % 2;
  } else if (typed & KEY_RIGHT) {
    const s32 slot = s->cursor + 1 >= count ? 0 : s->cursor + 1;
    row = slot / 2, column = slot % 2;
  } else {
    moved = FALSE;
  }
  (void)columns;
  if (moved) {
    QJL_SndSEPlay(SE_MOVE);
    s->cursor = GridEntry(row, column);
    LocalVrdVoskSelect_DrawPanels(s, TRUE);
    s->phase = 0;
    QJL_BGSysQueueScrLoad(PANEL_LAYER);
  }
  // Read after the move, so a direction and A in the same frame decide on the new panel.
  if (pressed & KEY_A) {
    if (IsEgg(s, (u32)s->cursor)) {
      QJL_SndSEPlay(SE_ERROR);
      s->phase = 0;
      return 0;
    }
    QJL_SndSEPlay(SE_DECIDE);
    return 2;
  }
  return moved ? 1 : 0;
}

void LocalVrdVoskSelect_Draw(void *owner, s32 mode) {
  auto *s = (LocalVrdVoskSelect *)owner;
  if (mode == LOCAL_VRD_INPUT_TOUCH) {
    // Touch input shows no cursor, except that a refused egg keeps its glow until Main ends it.
    if (!s->rejected) LocalVrdVoskSelect_DrawPanels(s, FALSE);
  } else {
    s->rejected = 0;
    LocalVrdVoskSelect_DrawPanels(s, TRUE);
  }
}

void LocalVrdVoskSelect_Main(LocalVrdVoskSelect *s) {
  // While dimmed, the picker takes no input and its blink and pulse stand still.
  if (!s->active) return;
  switch (s->state) {
  case ST_INPUT:
    LocalVrdKeyTouch_Main(s->keyTouch);
    LocalVrdReturnBar_Main(s->bar);
    if (LocalVrdKeyTouch_IsDecided(s->keyTouch)) {
      s->blink = 0;
      s->phase = 0;
      s->state = ST_BLINK;
      // The pulse has left this palette somewhere between two colours, so the full one is restored
      // before the blink uses it.
      UploadPalette(s->selected, PAL_SELECTED);
      LocalVrdVoskSelect_DrawPanels(s, FALSE);
      break;
    }
    if (LocalVrdReturnBar_IsPressed(s->bar)) s->state = ST_RETURN;
    // The refused egg's glow lasts half a pulse. From phase 0 in steps of 1024 the test is met on
    // the 32nd frame, when the glow has nearly faded into the egg's own colours.
    if (s->rejected && (u32)s->phase + PULSE_STEP >= HALF_TURN) {
      LocalVrdVoskSelect_DrawPanels(s, FALSE);
      s->rejected = 0;
    }
    // The 16-bit phase wraps at 65536, so a full pulse takes 64 frames.
    s->phase = (u16)(s->phase + PULSE_STEP);
    LocalVrdUtil_BlendPalette(QVS_GFD_DST_2D_BG_PLTT_SUB, s->blend, s->phase, PAL_SELECTED,
                              IsEgg(s, (u32)s->cursor) ? s->egg : s->normal, s->selected);
    break;
  case ST_BLINK: {
    const u16 was = s->blink;
    // The panel changes palette every four frames: normal for counts 0 to 3, selected for 4 to 7,
    // and so on. At count 17 it is left selected and the result is set.
    SetPanel((u32)s->cursor, (was / 4) % 2 ? PAL_SELECTED : PAL_NORMAL);
    s->blink++;
    if (was > BLINK_LAST) {
      SetPanel((u32)s->cursor, PAL_SELECTED);
      s->result = 1;
      s->state = ST_DONE;
    }
    QJL_BGSysLoadScr(PANEL_LAYER);
    break;
  }
  case ST_RETURN:
    // The result waits until the icon's press animation has ended.
    if (LocalVrdReturnBar_IsAnimEnd(s->bar)) {
      s->result = 2;
      s->state = ST_DONE;
    }
    break;
  default: break;
  }
}

s32 LocalVrdVoskSelect_GetResult(const LocalVrdVoskSelect *s) { return s->result; }
// Follows the cursor whatever the result is, so the caller should look for result 1 first. It is
// null when the cursor's slot is empty.
PartyVsk *LocalVrdVoskSelect_GetVsk(const LocalVrdVoskSelect *s) { return At(s, (u32)s->cursor); }

void LocalVrdVoskSelect_SetActive(LocalVrdVoskSelect *s, BOOL on) {
  if (on) {
    s->active = 1;
    // The dimming and the panels' transparency use the same blend unit, so the one is cleared
    // before the other is set up again.
    G2S_BlendNone();
    StripWindows();
    Blend();
    return;
  }
  s->active = 0;
  GXS_SetVisibleWnd(3);
  // The window's effect is off inside, so with the network running the 16 by 16 corner at the top
  // right is not dimmed. Otherwise the windows are empty and the whole screen is.
  if (QJL_NetIsInitialized()) {
    G2S_SetWnd0Position(240, 0, 0, 16);
    G2S_SetWnd1Position(240, 0, 0, 16);
  } else {
    G2S_SetWnd0Position(0, 0, 0, 0);
    G2S_SetWnd1Position(0, 0, 0, 0);
  }
  G2S_SetWnd0InsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, FALSE);
  G2S_SetWnd1InsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, FALSE);
  G2S_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  G2S_SetBlendBrightness(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 8);
}

// The cursor stays on the last panel, and a dimmed picker also needs SetActive before it takes
// input again.
void LocalVrdVoskSelect_Restart(LocalVrdVoskSelect *s) {
  s->result = 0;
  s->state = ST_INPUT;
  LocalVrdKeyTouch_Reset(s->keyTouch);
}

void LocalVrdVoskSelect_Free(LocalVrdVoskSelect *s) {
  if (!s) return;
  // The task holds a pointer to the picker, so it goes before anything that it would touch.
  if (s->vblankTask) QJL_TCBRemove(s->vblankTask);
  GXS_SetVisibleWnd(0);
  G2S_BlendNone();
  for (BmpWin *w : s->names) {
    if (!w) continue;
    // The message may still have a name waiting to be printed into this window. Its slots are
    // cleared first, so that it does not draw into a freed window.
    if (s->setup.message)
      for (LocalVrdPrintSlot &slot : s->setup.message->slots)
        if (slot.window == w) slot.window = nullptr, slot.pending = 0;
    BmpWin_Free(w);
  }
  for (u32 i = 0; i < LOCAL_VRD_PARTY_SLOTS; i++) {
    if (s->icons[i]) ClActor_Delete(s->icons[i]);
    if (s->iconChars[i] >= 0) ClActSys_FreeChars((u32)s->iconChars[i]);
  }
  // Shared by the icons, so they are released after the loop has deleted the last actor.
  if (s->iconPltt >= 0) ClActSys_FreePltt((u32)s->iconPltt);
  if (s->iconCells >= 0) ClActSys_FreeCellAnims((u32)s->iconCells);
  LocalVrdKeyTouch_Free(s->keyTouch);
  LocalVrdReturnBar_Free(s->bar);
  if (s->panelChars) QJL_BGSysFreeCharMemory(PANEL_LAYER, s->panelChars & 0xFFFF, s->panelChars >> 16);
  // Blanks the layers, so that leftover tiles do not show up once other graphics take over the
  // freed character memory.
  for (u32 layer : {BACK_LAYER, PANEL_LAYER, NAME_LAYER}) {
    QJL_BGSysFillScr(layer, 0);
    QJL_BGSysQueueScrLoad(layer);
  }
  QJL_HeapFree(s);
}

} // namespace QZ_NS
