// The hub's sprites, touches and colours: the sprite set-up, the buttons and
// markers a touch hits, dragging a marker to a free spot in editing mode,
// the panel colours and their dimming, the refusal touch effects and the
// beacon-view button's flash.
#include "m2/halox_sw.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/palette_fade.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/rtc_cache.h"
#include "m2/snd.h"

#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "os/os_system.h"

namespace QZ_NS {

// One table row of a fixed sprite. The last byte packs two values: the low nibble is the
// background priority and the high nibble the resource set, so 0x12 means priority 2 with set 1,
// the skin's characters and cells.
struct HaloxActorData {
  u8 anim, x, y, priority, bgPriorityAndSet;
};
// A place where a marker may sit. The panel number decides whose colours a marker takes while it
// sits there.
struct HaloxSpot {
  u8 x, y, panel;
};

// Row i fills sprite slot 4 + i, as slots 0 to 3 hold the clock digits. Reordering rows therefore
// changes which slot each sprite gets.
QZ_MACHDATA static HaloxActorData sActorData[16];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sActorData", sActorData, "u8*5")
QZ_MACHDATA static u8 sClockDigitSteps[4];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sClockDigitSteps", sClockDigitSteps, "u8")
QZ_MACHDATA static ClActSurfaceSetup sSurfaceSetup;
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sSurfaceSetup", sSurfaceSetup, "s16*4,u32*2")
QZ_MACHDATA static HaloxSpot sMarkerPositions[HALOX_MARKER_SPOTS];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sMarkerPositions", sMarkerPositions, "u8*3")
QZ_MACHDATA static u8 sHaloxSwButtonRects[32];
// Eight entries of four bytes, copied behind the three marker entries in HaloxSw_ReadTouch, so row
// i answers as hit 3 + i. The HIT_ numbers depend on this order.
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sHaloxSwButtonRects", sHaloxSwButtonRects, "u8")
QZ_MACHDATA static u8 sColorButtonRects[52];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sColorButtonRects", sColorButtonRects, "u8")
QZ_MACHDATA static u8 sBatteryFrames[6];
QZ_ASSET(QZ_GAME_CODE, "halox_sw_input_sBatteryFrames", sBatteryFrames, "u8")

namespace {

// The SKIN_ offsets describe one saved block: 8160 bytes of characters, a 32-byte palette up to
// 8192, then 32 x 24 screen entries of two bytes, 1536 in all, which end at 9728. SKIN_CHECKED is
// that end, so the checksum covers all three parts.
enum : u32 {
  SPRITE_PALETTE_FILE = 14,  // + gender
  COMMON_CHAR_FILE = 16,
  COMMON_CELL_FILE = 17,
  COMMON_ANIM_FILE = 18,
  SKIN_CHAR_FILE = 19,  // + 5 gender + skin
  SKIN_CELL_FILE = 29,
  SKIN_ANIM_FILE = 30,
  PANEL_COLOUR_FILE = 6,
  SKIN_COLOUR_FILE = 7,
  SPRITE_PALETTES = 14,
  RES_PALETTE = 0,
  RES_COMMON = 1,
  RES_SKIN = 2,
  RES_CELLS0 = 3,
  RES_CELLS1 = 4,
  CLOCK_X = 33,
  CLOCK_Y = 18,
  MARKER_RADIUS = 20,
  MARKER_ENTRIES = 3,
  BUTTON_ENTRIES = 8,
  HIT_POWER = 5,
  HIT_HELP = 6,
  HIT_EDIT = 7,
  HIT_RADAR = 8,
  HIT_BEACON_VIEW = 9,
  HIT_SKIN = 10,
  HIT_COLOUR_FIRST = 11,
  ANIM_EDIT_OFF = 10,
  ANIM_EDIT_ON = 11,
  ANIM_FRAME = 22,
  ANIM_FRAME_EDIT = 25,
  ANIM_TOUCH = 28,
  SE_BUTTON = 1576,
  FLASH_STEPS = 12,
  FLASH_STRENGTH = 9,
  SPOT_CLEARANCE = 40,
  SPOT_REACH = 32,
  FX_SHIFT = 12,
  NO_RESOURCE = 0xFFFFFFFF,
  SKIN_EXTRA_BLOCK = 4,
  SKIN_BLOCK_SIZE = 10240,
  SKIN_CHARS = 8160,
  SKIN_PALETTE_AT = 8160,
  SKIN_SCREEN_AT = 8192,
  SKIN_CHECKED = 9728,
  SKIN_LAYER = 5,
  SKIN_PALETTE = 13,
  SKIN_WIDTH = 32,
  SKIN_HEIGHT = 24,
  SKIN_EV1 = 21,
  SKIN_EV2 = 10,
};

// Indexed by the marker number that a touch returns, so the order must match the markers.
constexpr u32 kMarkerActions[HALOX_LAMPS] = {HALOX_ACTION_IRC, HALOX_ACTION_VRD, HALOX_ACTION_SYNC};

// A slot out of range gives null, as does one whose sprite was not created, and the helpers below
// test for it. That lets the panel run without sprites.
ClActor *Sprite(HaloxSw *w, u32 slot) { return slot < HALOX_SPRITES ? w->sprites[slot] : nullptr; }

void Show(HaloxSw *w, u32 slot, BOOL on) {
  if (ClActor *s = Sprite(w, slot)) ClActor_SetVisible(s, on);
}

// A frame is written only when it differs from the one shown.
void SetFrame(HaloxSw *w, u32 slot, u16 frame) {
  ClActor *s = Sprite(w, slot);
  if (s && ClActor_GetAnimFrame(s) != frame) ClActor_SetAnimFrame(s, frame);
}

// A nonzero set picks the skin's characters and cells, zero the common ones; the palette resource
// is shared by both. The result is null when there is no unit or creation fails.
ClActor *NewSprite(HaloxSw *w, s16 x, s16 y, u16 anim, u8 priority, u8 bgPriority, u32 set) {
  if (!w->unit) return nullptr;
  const ClActorSetup setup = {x, y, anim, priority, bgPriority};
  const u32 chars = set ? w->resources[RES_SKIN] : w->resources[RES_COMMON];
  const u32 cells = set ? w->resources[RES_CELLS1] : w->resources[RES_CELLS0];
  ClActor *a = ClActor_Create(w->unit, (u16)chars, (u16)w->resources[RES_PALETTE], (u16)cells, &setup, 0, w->heapId);
  if (!a) return nullptr;
  // New sprites start hidden with draw animation off, so a caller that wants the sprite seen at
  // once, such as HaloxSw_StartTouchEffect, has to turn both on.
  ClActor_SetVisible(a, FALSE);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetDrawAnim(a, FALSE);
  return a;
}

// Both buffers of the fader's slot, so later blends start from the colour.
void SetColours(HaloxSw *w, u32 slot, u32 first, const u16 *colours, u32 count) {
  if (!w->fade || !PaletteFade_GetFadedBuffer(w->fade, slot)) return;
  u16 *unfaded = PaletteFade_GetUnfadedBuffer(w->fade, slot), *faded = PaletteFade_GetFadedBuffer(w->fade, slot);
  // Colours that would run past the end of the buffer are dropped.
  for (u32 i = 0; i < count && first + i < HALOX_FADE_COLOURS; i++) unfaded[first + i] = faded[first + i] = colours[i];
}

void Blend(HaloxSw *w, u32 slot, u32 first, u32 count, u8 strength, u16 colour) {
  if (w->fade && PaletteFade_GetFadedBuffer(w->fade, slot)) PaletteFade_BlendBuffer(w->fade, slot, first, count, strength, colour);
}

// The panel comes from the spot and not from the marker, so moving a marker can change its
// colours. The remainder keeps a stored spot number inside the table.
u32 MarkerPanel(const HaloxSw *w, u32 m) { return sMarkerPositions[w->markerSpots[m] % HALOX_MARKER_SPOTS].panel; }

// The set is looked up by the panel's chosen colour, not by its own number. Its nine colours are
// used as three groups of three: 0 to 2 for the background, 3 to 5 and 6 to 8 for sprites.
const u16 *PanelSet(const HaloxSw *w, u32 panel) { return w->panelColours[w->panelColour[panel] % HALOX_PANELS]; }

// Each marker has its own sprite palette, from palette 2 on, and uses colours 1 to 3 of it. Marker
// 1 starts at 33 + 16 = 49, which is palette 3, colour 1.
void LoadMarkerColours(HaloxSw *w, u32 m) {
  SetColours(w, HALOX_FADE_OBJ, 33 + 16 * m, PanelSet(w, MarkerPanel(w, m)) + 3, 3);
}

void ReadColourSets(HaloxSw *w) {
  for (u32 file : {(u32)PANEL_COLOUR_FILE, (u32)SKIN_COLOUR_FILE}) {
    if (!w->archive) return;
    G2dPaletteData *p = nullptr;
    void *data = QJL_G2DIOReadVCLRArc(w->archive, file, &p, (HeapID)((u32)HALOX_HEAP | (u32)HEAPID_TAIL));
    // A file that can't be read leaves its sets as they were, and the loop still tries the other
    // one.
    if (!data) continue;
    // Colours are two bytes each, so this turns the byte size into a colour count. It bounds the
    // copy below.
    const u32 have = p ? p->szByte / 2 : 0;
    const u16 *c = p ? (const u16 *)p->pRawData : nullptr;
    for (u32 k = 0; k < HALOX_PANELS; k++) {
      // The file holds rows of 16 colours, six rows for each gender. Gender 1 with k = 2 starts at
      // 16 * (6 + 2) = 128. Only nine of the 16 are kept for a panel, all 16 for a skin, and
      // colours past the end of the file become 0.
      const u32 base = 16 * (6 * w->gender + k);
      u16 *out = file == PANEL_COLOUR_FILE ? w->panelColours[k] : w->skinColours[k];
      const u32 n = file == PANEL_COLOUR_FILE ? 9 : 16;
      for (u32 i = 0; i < n; i++) out[i] = base + i < have ? c[base + i] : 0;
    }
    QJL_HeapFree(data);
  }
}

// ---------------------------------------------------------------- markers

enum : u8 { LOOK_NORMAL = 0, LOOK_EDITABLE = 1, LOOK_DRAGGED = 2 };

// A marker is two sprites in neighbouring slots, the body and its frame. Dragging hides the body
// and leaves only the frame, at priority 0 in place of 6. The frame's sequence is 22 + m normally
// and 25 + m in both editing looks, so marker 1 uses 23 or 26.
void MarkerLook(HaloxSw *w, u32 m, u8 look) {
  ClActor *body = Sprite(w, HALOX_SPR_MARKER + 2 * m), *frame = Sprite(w, HALOX_SPR_MARKER + 2 * m + 1);
  if (body) {
    ClActor_SetSequence(body, (u16)m);
    ClActor_SetVisible(body, look != LOOK_DRAGGED);
  }
  if (frame) {
    ClActor_SetSequence(frame, (u16)((look == LOOK_NORMAL ? ANIM_FRAME : ANIM_FRAME_EDIT) + m));
    ClActor_SetPriority(frame, look == LOOK_DRAGGED ? 0 : 6);
    ClActor_SetDrawAnim(frame, look != LOOK_NORMAL);
    ClActor_SetVisible(frame, TRUE);
  }
}

void MoveMarker(HaloxSw *w, u32 m, s16 x, s16 y) {
  for (u32 slot : {HALOX_SPR_MARKER + 2 * m, HALOX_SPR_MARKER + 2 * m + 1})
    if (ClActor *s = Sprite(w, slot)) ClActor_SetPos(s, x, y);
}

// Squared distances avoid a square root; callers compare them with squared limits.
u32 Distance2(s32 dx, s32 dy) { return (u32)(dx * dx + dy * dy); }

// The spot a marker dropped at (x, y) lands on, or -1 when none is near.
s32 FindSpot(const HaloxSw *w, u32 m, s32 x, s32 y) {
  s32 best = -1;
  u64 bestDistance = 0;
  for (u32 s = 0; s < HALOX_MARKER_SPOTS; s++) {
    const HaloxSpot &spot = sMarkerPositions[s];
    BOOL taken = FALSE;
    for (u32 o = 0; o < HALOX_LAMPS; o++) {
      // The marker's own spot is not counted as occupied, so it can be dropped back where it came
      // from.
      if (o == m) continue;
      const HaloxSpot &other = sMarkerPositions[w->markerSpots[o] % HALOX_MARKER_SPOTS];
      // A spot is ruled out when another marker sits within 40 pixels of it, the limit included.
      // An offset of 30 and 26 gives 900 + 676 = 1576, under 1600, so that spot is taken.
      if (Distance2(spot.x - other.x, spot.y - other.y) <= SPOT_CLEARANCE * SPOT_CLEARANCE) taken = TRUE;
    }
    if (taken) continue;
    // Squared distances in fixed point order the spots as the distances do.
    const u64 d = (u64)Distance2(spot.x - x, spot.y - y) << (2 * FX_SHIFT);
    // The strict comparison lets the lower-numbered spot win when two are equally near.
    if (best < 0 || d < bestDistance) {
      best = (s32)s;
      bestDistance = d;
    }
  }
  // The nearest free spot must also lie within 32 pixels of the drop point. An offset of 20 and 25
  // gives 1025, just over 1024, and is refused. Both sides carry the same shift, so it does not
  // alter the outcome.
  if (best < 0 || bestDistance > ((u64)SPOT_REACH * SPOT_REACH << (2 * FX_SHIFT))) return -1;
  return best;
}

// Runs through HaloxSw_ReadTouch for as long as dragging is set. While the touch is held the
// marker follows it; the first call without a held point is the drop.
void Drag(HaloxSw *w) {
  const u32 m = w->touchedMarker % HALOX_LAMPS;
  u32 x, y;
  if (QJL_HIDGetTouchHeldPoint(&x, &y)) {
    // The last held point is kept because none can be read once the touch has ended, and the drop
    // is judged from it.
    w->touchX = (u8)x;
    w->touchY = (u8)y;
    MoveMarker(w, m, (s16)x, (s16)y);
    return;
  }
  const s32 spot = FindSpot(w, m, w->touchX, w->touchY);
  // Without a spot in reach markerSpots is left alone, so the placing below returns the marker to
  // where it was.
  if (spot >= 0) {
    w->markerSpots[m] = (u8)spot;
    // What is stored for the marker is its spot number.
    HaloxSettings_SetColor(w->settings, m, (u32)spot);
  }
  HaloxSw_PlaceMarker(w, m, w->markerSpots[m]);
  w->dragging = 0;
  // Starting the drag gave the other markers their normal look, so all of them are set back to the
  // editable one.
  for (u32 k = 0; k < HALOX_LAMPS; k++) MarkerLook(w, k, LOOK_EDITABLE);
}

// The skin's sprite characters reloaded into the resource they have.
void ReloadSkin(HaloxSw *w) {
  if (!ClActSys_Get() || !w->archive || w->resources[RES_SKIN] == NO_RESOURCE) return;
  G2dCharacterData *chars = nullptr;
  void *file = QJL_G2DIOReadOBJVCGRArc(w->archive, SKIN_CHAR_FILE + 5 * w->gender + w->skin, FALSE, &chars,
                                       (HeapID)((u32)HALOX_HEAP | (u32)HEAPID_TAIL));
  if (!file) return;
  // The characters are replaced under the same resource number, so the sprites made from it need
  // not be created again.
  if (chars) ClActSys_ReplaceCharData(w->resources[RES_SKIN], chars);
  QJL_HeapFree(file);
}

}  // namespace

// ---------------------------------------------------------------- sprites

void HaloxSw_CreateSprites(HaloxSw *w) {
  if (!ClActSys_Get() || !w->archive) return;
  const HeapID heap = w->heapId;
  // Resources come first, then the unit and its renderer, then the sprites, since NewSprite needs
  // the unit and the resource numbers.
  w->resources[RES_PALETTE] = (u32)ClActSys_LoadPlttRange(w->archive, SPRITE_PALETTE_FILE + w->gender, CLACT_VRAM_SUB,
                                                          0, 0, SPRITE_PALETTES, heap);
  w->resources[RES_COMMON] = (u32)ClActSys_LoadChars(w->archive, COMMON_CHAR_FILE, FALSE, CLACT_VRAM_SUB, heap);
  w->resources[RES_SKIN] =
      (u32)ClActSys_LoadChars(w->archive, SKIN_CHAR_FILE + 5 * w->gender + w->skin, FALSE, CLACT_VRAM_SUB, heap);
  w->resources[RES_CELLS0] = (u32)ClActSys_LoadCellAnims(w->archive, COMMON_CELL_FILE, COMMON_ANIM_FILE, heap);
  w->resources[RES_CELLS1] = (u32)ClActSys_LoadCellAnims(w->archive, SKIN_CELL_FILE, SKIN_ANIM_FILE, heap);
  for (u32 r : w->resources)
    if (r == NO_RESOURCE) return;  // a set the archive lacks: the panel goes without sprites
  w->unit = ClActUnit_Create(HALOX_UNIT_SPRITES, 0, heap);
  w->renderer = ClActRenderer_Create(&sSurfaceSetup, 1, heap);
  ClActUnit_SetRenderer(w->unit, w->renderer);
  s32 x = CLOCK_X;
  for (u32 i = 0; i < 4; i++) {
    // The steps add up: each digit stands its own step to the right of the one before, and the
    // first stands one step right of CLOCK_X.
    x += sClockDigitSteps[i];
    w->sprites[i] = NewSprite(w, (s16)x, CLOCK_Y, 0, 1, 1, 0);
    // HaloxSw_UpdateClock picks the digit's frame by hand, so the sprite must not advance by
    // itself.
    if (w->sprites[i]) ClActor_SetAutoAnim(w->sprites[i], FALSE);
  }
  for (u32 i = 0; i < 16; i++) {
    const HaloxActorData &d = sActorData[i];
    w->sprites[4 + i] = NewSprite(w, d.x, d.y, d.anim, d.priority, d.bgPriorityAndSet & 0xF, d.bgPriorityAndSet >> 4);
  }
  if (ClActor *colon = Sprite(w, HALOX_SPR_COLON)) ClActor_SetAutoAnim(colon, FALSE);
  if (OS_IsRunOnQvw()) HaloxSw_SetSpriteAnim(w, HALOX_SPR_BATTERY, 4);
  if (ClActor *t = Sprite(w, HALOX_SPR_TOUCH)) ClActor_SetDrawAnim(t, TRUE);
  HaloxSw_UpdateClock(w);
}

// Sprites are deleted before the unit they were created in, and the characters, palette and cells
// are released last. Entries that hold NO_RESOURCE after a partial load are skipped.
void HaloxSw_FreeSprites(HaloxSw *w) {
  HaloxSw_FreeTouchEffects(w);
  for (ClActor *&s : w->sprites) {
    if (s) ClActor_Delete(s);
    s = nullptr;
  }
  if (w->unit) ClActUnit_Delete(w->unit);
  if (w->renderer) ClActRenderer_Delete(w->renderer);
  w->unit = nullptr;
  w->renderer = nullptr;
  if (!ClActSys_Get() || !w->archive) return;
  if (w->resources[RES_PALETTE] != NO_RESOURCE) ClActSys_FreePltt(w->resources[RES_PALETTE]);
  for (u32 r : {RES_COMMON, RES_SKIN})
    if (w->resources[r] != NO_RESOURCE) ClActSys_FreeChars(w->resources[r]);
  for (u32 r : {RES_CELLS0, RES_CELLS1})
    if (w->resources[r] != NO_RESOURCE) ClActSys_FreeCellAnims(w->resources[r]);
}

// Hiding reaches each slot below HALOX_SPR_TOUCH, while showing leaves out the slots from
// HALOX_SPR_HELP on when the hub is off, and the beacon unless beaconShown is set.
void HaloxSw_ShowSprites(HaloxSw *w, BOOL shown) {
  for (HaloxTouchEffect &t : w->touchEffects)
    if (t.sprite) ClActor_SetVisible(t.sprite, shown);
  for (u32 slot = 0; slot < HALOX_SPR_TOUCH; slot++) {
    if (slot >= HALOX_SPR_HELP && shown && !w->hubOn) continue;
    Show(w, slot, shown && (slot != HALOX_SPR_BEACON || w->beaconShown));
  }
  // The time may have moved on while the sprites were hidden.
  if (shown) HaloxSw_UpdateClock(w);
}

// This only turns sprites on; hiding is left to HaloxSw_ShowSprites. Markers appear with the panel
// their spot belongs to, so a moved marker comes up with its new panel.
void HaloxSw_ShowPanelSprites(HaloxSw *w, u32 panel) {
  if (w->hubOn)
    for (u32 m = 0; m < HALOX_LAMPS; m++)
      if (MarkerPanel(w, m) == panel) {
        Show(w, HALOX_SPR_MARKER + 2 * m, TRUE);
        Show(w, HALOX_SPR_MARKER + 2 * m + 1, TRUE);
      }
  if (panel == 0) {
    Show(w, HALOX_SPR_PANEL0, TRUE);
    if (w->hubOn && w->beaconShown) Show(w, HALOX_SPR_BEACON, TRUE);
  } else if (panel == 2) {
    Show(w, HALOX_SPR_PANEL2, TRUE);
  } else if (panel == 4) {
    for (u32 slot = 0; slot <= HALOX_SPR_RADAR; slot++)
      if (slot != HALOX_SPR_PANEL2 && (slot < HALOX_SPR_HELP || w->hubOn)) Show(w, slot, TRUE);
  }
}

// The four digits are slots 0 to 3. At 13:07 they show frames 1, 3, 0 and 7.
void HaloxSw_UpdateClock(HaloxSw *w) {
  RTC_Time t;
  RTC_GetCachedTime(&t);
  const u32 hour = t.hour % 24, minute = t.minute % 60;
  SetFrame(w, 0, (u16)(hour / 10));
  SetFrame(w, 1, (u16)(hour % 10));
  SetFrame(w, 2, (u16)(minute / 10));
  SetFrame(w, 3, (u16)(minute % 10));
  if (ClActor *colon = Sprite(w, HALOX_SPR_COLON)) {
    // Sequence 1 serves the hours 0 to 11 and sequence 2 the hours 12 to 23. The colon's frame
    // then alternates with each second.
    const u16 anim = (u16)(hour / 12 + 1);
    if (ClActor_GetSequence(colon) != anim) ClActor_SetSequence(colon, anim);
  }
  SetFrame(w, HALOX_SPR_COLON, (u16)(t.second % 2));
  const u32 level = GCTX_HIDGetBatteryLevel();
  // The two cases read the level differently: one maps levels 0 to 5 through the table and uses
  // frame 0 above that, the other shows frame 1 at level 5 and frame 0 otherwise.
  if (OS_IsRunOnQvw()) SetFrame(w, HALOX_SPR_BATTERY, level < sizeof sBatteryFrames ? sBatteryFrames[level] : 0);
  else SetFrame(w, HALOX_SPR_BATTERY, level == 5 ? 1 : 0);
}

void HaloxSw_SetSpriteAnim(HaloxSw *w, u32 slot, u16 anim) {
  if (ClActor *s = Sprite(w, slot)) ClActor_SetSequence(s, anim);
}

void HaloxSw_SetSpriteAutoAnim(HaloxSw *w, u32 slot, BOOL on) {
  if (ClActor *s = Sprite(w, slot)) ClActor_SetAutoAnim(s, on);
}

// ---------------------------------------------------------------- colours

void HaloxSw_LoadPanelColours(HaloxSw *w, u32 panel) {
  // The last panel number stands for the skin: it fills all 16 colours of background palette 0 and
  // touches no sprite colours.
  if (panel >= HALOX_PANELS - 1) {
    SetColours(w, HALOX_FADE_BG, 0, w->skinColours[w->panelColour[HALOX_PANELS - 1] % HALOX_PANELS], 16);
    return;
  }
  const u16 *set = PanelSet(w, panel);
  // The panels share background palette 1, three colours each from colour 1 on. Panel 2 gets 17 +
  // 6 = 23 to 25.
  SetColours(w, HALOX_FADE_BG, 17 + 3 * panel, set, 3);
  for (u32 m = 0; m < HALOX_LAMPS; m++)
    if (MarkerPanel(w, m) == panel) LoadMarkerColours(w, m);
  // Panels 2 and 4 also colour fixed sprites, in sprite palettes 0 and 1. HaloxSw_DimPanel repeats
  // these positions, so the two must be changed together.
  if (panel == 2) {
    SetColours(w, HALOX_FADE_OBJ, 4, set + 3, 3);
    SetColours(w, HALOX_FADE_OBJ, 20, set + 6, 3);
  } else if (panel == 4) {
    SetColours(w, HALOX_FADE_OBJ, 1, set + 3, 3);
    SetColours(w, HALOX_FADE_OBJ, 17, set + 6, 3);
  }
}

void HaloxSw_LoadAllColours(HaloxSw *w) {
  // The sets are read from the archive only while the first colour of both tables is still 0, so
  // later calls reuse what was loaded.
  if (!w->panelColours[0][0] && !w->skinColours[0][0]) ReadColourSets(w);
  for (u32 k = 0; k < HALOX_PANELS; k++) HaloxSw_LoadPanelColours(w, k);
}

void HaloxSw_DimPanel(HaloxSw *w, u32 panel, u8 strength, u16 colour) {
  // The panel's colours sit one palette further on while the hub is off: panel 1 is dimmed at 20
  // to 22 with the hub on and at 36 to 38 with it off.
  Blend(w, HALOX_FADE_BG, (w->hubOn ? 17 : 33) + 3 * panel, 3, strength, colour);
  for (u32 m = 0; m < HALOX_LAMPS; m++)
    if (MarkerPanel(w, m) == panel) Blend(w, HALOX_FADE_OBJ, 33 + 16 * m, 3, strength, colour);
  if (panel == 2) {
    Blend(w, HALOX_FADE_OBJ, 4, 3, strength, colour);
    Blend(w, HALOX_FADE_OBJ, 20, 3, strength, colour);
  } else if (panel == 4) {
    Blend(w, HALOX_FADE_OBJ, 1, 3, strength, colour);
    Blend(w, HALOX_FADE_OBJ, 17, 3, strength, colour);
  }
}

// The position comes from the spot passed in, but the colours come from w->markerSpots[m]. Store
// the new spot there before calling, as Drag does, or the marker takes the colours of its old
// panel.
void HaloxSw_PlaceMarker(HaloxSw *w, u32 m, u32 spot) {
  const HaloxSpot &s = sMarkerPositions[spot % HALOX_MARKER_SPOTS];
  MoveMarker(w, m, s.x, s.y);
  LoadMarkerColours(w, m);
}

// Loading colours writes only to the fader's buffers, so a change has to be followed by a
// transfer.
void HaloxSw_Transfer(HaloxSw *w) {
  if (w->fade) PaletteFade_Transfer(w->fade);
}

// ---------------------------------------------------------------- the custom skin

void HaloxSw_LoadCustomSkin(HaloxSw *w) {
  // Without the settings' mark that a skin exists, the extra block is not loaded at all.
  if (!HaloxSettings_GetSkinValid(w->settings) || !w->gameData) return;
  SaveControl *save = GameData_GetSaveControl(w->gameData);
  auto *buffer = (u8 *)QJL_HeapAllocate(HALOX_HEAP, SKIN_BLOCK_SIZE, TRUE, __FILE_NAME__, __LINE__);
  const u32 loaded = SaveControl_LoadExtraBlock(save, SKIN_EXTRA_BLOCK, HALOX_HEAP, buffer, SKIN_BLOCK_SIZE);
  // The picture is used only if the block loads, its checksum equals the one held in the settings
  // and its contents pass the validity check. If one of these fails, the layer is left as it was.
  if (loaded == SAVE_LOAD_OK && getCRC16(buffer, SKIN_CHECKED) == HaloxSettings_GetSkinCrc(w->settings) &&
      HaloxPictureSave_IsValid(buffer)) {
    QJL_BGSysLoadChar(SKIN_LAYER, buffer, SKIN_CHARS, 0);
    // Palette 13 begins at byte 13 * 32 = 416, and 32 bytes make one palette of 16 colours.
    GXS_LoadBGPltt(buffer + SKIN_PALETTE_AT, SKIN_PALETTE * 32, 32);
    QJL_BGSysLoadScrAreaAll(SKIN_LAYER, buffer + SKIN_SCREEN_AT, 0, 0, SKIN_WIDTH, SKIN_HEIGHT);
    // The screen entries must point at palette 13, where the colours were just loaded. This is set
    // before the screen is sent.
    QJL_BGSysSetScrPaletteNo(SKIN_LAYER, 0, 0, SKIN_WIDTH, SKIN_HEIGHT, SKIN_PALETTE);
    QJL_BGSysLoadScr(SKIN_LAYER);
    G2S_SetBlendAlpha(PLANE_BG1, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, SKIN_EV1, SKIN_EV2);
  }
  // Reached whether or not the picture was accepted, so both the save's intermediate data and the
  // buffer are released.
  freeIntermediateSaveExtraBlksAfterLoad(save, SKIN_EXTRA_BLOCK);
  QJL_HeapFree(buffer);
}

// ---------------------------------------------------------------- touch

void HaloxSw_ReadTouch(HaloxSw *w) {
  // A pending action blocks further touches until it is cleared, so a second tap can't replace it.
  if (HaloxSw_IsDark(w) || w->touchedAction != HALOX_ACTION_NONE) return;
  if (w->dragging) {
    Drag(w);
    return;
  }
  if (!QJL_HIDIsTouchPressed()) return;
  // Eleven entries of four bytes and room for the end mark: 12 + 32 + 4 = 48 bytes.
  u8 table[4 * (MARKER_ENTRIES + BUTTON_ENTRIES) + 4];
  for (u32 m = 0; m < MARKER_ENTRIES; m++) {
    const HaloxSpot &s = sMarkerPositions[w->markerSpots[m] % HALOX_MARKER_SPOTS];
    u8 *e = table + 4 * m;
    // 254 marks a circle, given by centre and radius, in place of a rectangle. Markers come first,
    // so hits 0 to 2 are marker numbers.
    e[0] = 254;
    e[1] = s.x;
    e[2] = s.y;
    e[3] = MARKER_RADIUS;
  }
  for (u32 i = 0; i < sizeof sHaloxSwButtonRects; i++) table[4 * MARKER_ENTRIES + i] = sHaloxSwButtonRects[i];
  table[sizeof table - 4] = 255;
  s32 hit = QJL_HIDGetTouchPressedRect(table);
  // With the hub off, only the power button still responds.
  if (!w->hubOn && hit != (s32)HIT_POWER) hit = -1;
  if (hit < 0 && w->hubOn && w->editing) {
    // The table's own end mark ends it; a table without one ends at its size.
    u8 colours[sizeof sColorButtonRects + 4];
    for (u32 i = 0; i < sizeof sColorButtonRects; i++) colours[i] = sColorButtonRects[i];
    colours[sizeof sColorButtonRects] = 255;
    const s32 n = QJL_HIDGetTouchPressedRect(colours);
    // Only odd entries change a colour, two entries to a panel: entry 5 becomes 11 + 2 = 13, which
    // is panel 2. Even entries count as no hit.
    if (n >= 0 && (n & 1)) hit = (s32)HIT_COLOUR_FIRST + n / 2;
  }
  if (hit < 0) return;
  GCTX_HIDSetUsingTouch(TRUE);
  if (hit < (s32)MARKER_ENTRIES) {
    const HaloxSpot &s = sMarkerPositions[w->markerSpots[hit] % HALOX_MARKER_SPOTS];
    // The spot's centre is kept, not the point touched, so a touch effect starts in the middle of
    // the marker. It is also the drop point if the touch ends before Drag reads a held one.
    w->touchX = s.x;
    w->touchY = s.y;
    w->touchedMarker = (u8)hit;
    if (w->editing) {
      w->dragging = 1;
      for (u32 k = 0; k < HALOX_LAMPS; k++) MarkerLook(w, k, k == (u32)hit ? LOOK_DRAGGED : LOOK_NORMAL);
    } else {
      w->touchedAction = kMarkerActions[hit];
    }
    return;
  }
  switch ((u32)hit) {
  case HIT_POWER: w->touchedAction = HALOX_ACTION_POWER; break;
  case HIT_HELP: w->touchedAction = HALOX_ACTION_HELP; break;
  case HIT_EDIT:
    QJL_SndSEPlay(SE_BUTTON);
    // Editing is switched here directly and leaves touchedAction alone, so touches go on being
    // read.
    w->editing = (u8)!w->editing;
    HaloxSw_SetSpriteAnim(w, HALOX_SPR_EDIT, w->editing ? ANIM_EDIT_ON : ANIM_EDIT_OFF);
    for (u32 k = 0; k < HALOX_LAMPS; k++) MarkerLook(w, k, w->editing ? LOOK_EDITABLE : LOOK_NORMAL);
    break;
  case HIT_RADAR: w->touchedAction = HALOX_ACTION_RADAR; break;
  case HIT_BEACON_VIEW: w->touchedAction = HALOX_ACTION_BEACON_VIEW; break;
  case HIT_SKIN:
    QJL_SndSEPlay(SE_BUTTON);
    // The skins go round from 4 back to 0. The new number must be set before ReloadSkin, which
    // picks the file by it.
    w->skin = (u8)((w->skin + 1) % 5);
    HaloxSettings_SetSkin(w->settings, w->skin);
    ReloadSkin(w);
    break;
  default:
    // Hits 3 and 4 also arrive here and fall through this range check without effect.
    if (hit >= (s32)HIT_COLOUR_FIRST && hit < (s32)HIT_COLOUR_FIRST + (s32)HALOX_PANELS) {
      const u32 k = (u32)hit - HIT_COLOUR_FIRST;
      QJL_SndSEPlay(SE_BUTTON);
      w->panelColour[k] = (u8)((w->panelColour[k] + 1) % HALOX_PANELS);
      HaloxSettings_SetPanel(w->settings, k, w->panelColour[k]);
      HaloxSw_LoadPanelColours(w, k);
    }
    break;
  }
}

// ---------------------------------------------------------------- touch effects and the flash

void HaloxSw_StartTouchEffect(HaloxSw *w) {
  // Sequences 28 to 30, one for each marker.
  const u16 anim = (u16)(ANIM_TOUCH + w->touchedMarker);
  HaloxTouchEffect *slot = nullptr;
  for (HaloxTouchEffect &t : w->touchEffects)
    if (!t.sprite) {
      slot = &t;
      break;
    }
  if (!slot) {
    // All in use: the one furthest in its animation is taken again.
    for (HaloxTouchEffect &t : w->touchEffects) {
      if (!slot) {
        slot = &t;
        continue;
      }
      // A higher frame counts as further on, and on equal frames the longer time within the frame
      // decides.
      const u16 f = ClActor_GetAnimFrame(t.sprite), sf = ClActor_GetAnimFrame(slot->sprite);
      if (f > sf || (f == sf && ClActor_GetAnimTime(t.sprite) > ClActor_GetAnimTime(slot->sprite))) slot = &t;
    }
    ClActor_SetSequence(slot->sprite, anim);
    ClActor_SetPos(slot->sprite, w->touchX, w->touchY);
  } else {
    // If no sprite can be made the slot stays empty and is tried again by the next effect.
    slot->sprite = NewSprite(w, w->touchX, w->touchY, anim, 2, 3, 0);
    if (slot->sprite) {
      ClActor_SetVisible(slot->sprite, TRUE);
      ClActor_SetDrawAnim(slot->sprite, TRUE);
    }
  }
  slot->x = w->touchX;
  slot->y = w->touchY;
}

// An effect keeps its sprite after its animation ends, until HaloxSw_FreeTouchEffects, so a filled
// slot alone doesn't mean it is running.
BOOL HaloxSw_TouchEffectsRunning(const HaloxSw *w) {
  for (const HaloxTouchEffect &t : w->touchEffects)
    if (t.sprite && ClActor_IsAnimActive(t.sprite)) return TRUE;
  return FALSE;
}

void HaloxSw_FreeTouchEffects(HaloxSw *w) {
  for (HaloxTouchEffect &t : w->touchEffects) {
    if (t.sprite) ClActor_Delete(t.sprite);
    t = {};
  }
}

// Each bit of the mask selects a sprite palette; only the low 16 bits are used.
void HaloxSw_StartFlash(HaloxSw *w, u32 mask) {
  w->flash.step = 0;
  w->flash.mask = mask;
}

// One call is one step, and TRUE means the flash is over. Bit 1 of the step switches the strength
// every two calls: steps 0 and 1 blend at 0, steps 2 and 3 at 9, and so on through step 11. After
// that calls change nothing until HaloxSw_StartFlash resets the step.
BOOL HaloxSw_RunFlash(HaloxSw *w) {
  if (w->flash.step >= FLASH_STEPS) return TRUE;
  const u8 strength = (w->flash.step & 2) ? (u8)FLASH_STRENGTH : (u8)0;
  if (w->fade) PaletteFade_BlendPalettes(w->fade, HALOX_FADE_OBJ, (u16)w->flash.mask, strength, 0);
  w->flash.step++;
  return FALSE;
}

}  // namespace QZ_NS
