// The touch bar: the band from the UI archive, the icons as cell actors,
// and the touched - animating - decided cycle of one icon at a time.
#include "m2/app_menu_common.h"
#include "m2/touch_bar.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/services.h"

namespace QZ_NS {

// Builds a touch bar from archive files and runs the choice of one icon at a time. Creation loads
// the band and the icon resources, then makes an actor for each icon and gives it press or toggle
// behaviour through two function pointers. TouchBar_Main, called repeatedly, looks for a touch or
// key, waits for the icon's animation and then reports it as decided for one call. The setters
// find an icon by its id and change the stored item, the actor or both; an icon without an actor
// keeps its state but is never shown or triggered.
enum : u32 {
  UI_BAND_PALETTE = 27,
  UI_BAND_CHARS = 28,
  UI_BAND_SCREEN = 29,
  UI_ICON_PALETTE = 19,
  UI_ICON_CHARS = 20,
  UI_ICON_CELLS = 21,
  UI_ICON_ANIMS = 24,
  BAND_CHAR_BYTES = 2048,
  BAND_ROW = 21,
  BAND_ROWS = 3,
  SCREEN_W = 32,
  SCREEN_H = 24,
  ICON_PALETTES = 3,
};
enum : s32 { HIT_SIZE = 24 };

// The built-in icon kinds 0-6.
QZ_MACHDATA static TouchBarIconKind sTouchBarIconKinds[TOUCHBAR_BUILTIN_COUNT];
QZ_ASSET(QZ_GAME_CODE, "touch_bar_sTouchBarIconKinds", sTouchBarIconKinds, "u16*6,u32*2")

static bool OnSub(const TouchBar *bar) { return bar->bgFrame >= 4; }

// Changes only what is displayed, not icon->current, and needs an actor.
static void Show(TouchBarIcon *icon, u16 seq) { ClActor_SetSequence(icon->actor, seq); }

// A sound of 0 means silence.
static void Play(const TouchBarIcon *icon) {
  if (icon->item.se) QJL_SndSEPlay((u16)icon->item.se);
}

static void PressTouch(TouchBarIcon *icon) {
  icon->current = icon->item.seqPressed;
  Show(icon, icon->current);
  Play(icon);
}

// While inactive, the icon shows another sequence but `current` keeps the former one. Making it
// active again releases a pressed icon to normal.
static void PressActive(TouchBarIcon *icon, BOOL active) {
  if (active) {
    if (icon->current == icon->item.seqPressed) icon->current = icon->item.seqNormal;
    Show(icon, icon->current);
  } else {
    Show(icon, icon->item.seqInactive);
  }
}

static void ToggleTouch(TouchBarIcon *icon) {
  // Both the pressed and the lasting on sequence count as on, so a touch in either switches the
  // icon off.
  const bool pressed = icon->current == icon->item.seqPressed || icon->current == icon->item.seqOn;
  icon->current = pressed ? icon->item.seqNormal : icon->item.seqPressed;
  Show(icon, icon->current);
  Play(icon);
}

// The on or off state survives inactivity by being held in another sequence: on is kept as
// seqPressed and normal as seqInactive, and activation turns them back. It also turns a freshly
// pressed icon into the lasting seqOn.
static void ToggleActive(TouchBarIcon *icon, BOOL active) {
  const TouchBarItem &it = icon->item;
  if (active) {
    if (icon->current == it.seqPressed) icon->current = it.seqOn;
    else if (icon->current == it.seqInactive) icon->current = it.seqNormal;
    Show(icon, icon->current);
  } else {
    if (icon->current == it.seqOn) icon->current = it.seqPressed;
    else if (icon->current == it.seqNormal) icon->current = it.seqInactive;
    Show(icon, it.seqInactive);
  }
}

static void LoadBand(TouchBar *bar, QJL_ArcTool *arc, const TouchBarSetup *s, HeapID heap) {
  const u32 layer = s->bgFrame;
  // A palette row takes 32 bytes, so bgPalette 3 loads at byte 96.
  QJL_G2DIOLoadArcVCLR(arc, UI_BAND_PALETTE, OnSub(bar) ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG, 0,
                       s->bgPalette * 32u, 32, heap);
  bar->bandChars = QJL_BGSysLoadArcVCGRDynamic(arc, UI_BAND_CHARS, layer, BAND_CHAR_BYTES, FALSE, heap);
  // The low half is the first character's number and the high half the size; TouchBar_Free splits
  // the value the same way.
  const u32 firstChar = bar->bandChars & 0xFFFF;
  void *data = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(arc, UI_BAND_SCREEN, FALSE, &data, heap);
  if (file && data) {
    u32 bytes;
    std::memcpy(&bytes, (u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
    u16 *entries = (u16 *)((u8 *)data + G2DIO_SCREEN_ENTRIES_AT);
    // The code below addresses a whole screen of 32 x 24 two-byte entries, so a file with fewer
    // than 1536 bytes is turned away.
    if (bytes >= SCREEN_W * SCREEN_H * 2) {
      // The file numbers its characters from 0, but they were loaded at firstChar, so the entries
      // of rows 21 to 23, which are 672 to 767, are moved up by that much.
      if (QJL_BGSysGetBGColorPaletteMode(layer) == 0)
        for (u32 i = BAND_ROW * SCREEN_W; i < SCREEN_H * SCREEN_W; i++) entries[i] = (u16)(entries[i] + firstChar);
      QJL_BGSysLoadScrArea(layer, 0, BAND_ROW, SCREEN_W, BAND_ROWS, entries, 0, BAND_ROW, SCREEN_W, SCREEN_H);
      QJL_BGSysSetScrPaletteNo(layer, 0, BAND_ROW, SCREEN_W, BAND_ROWS, s->bgPalette);
      QJL_BGSysLoadScr(layer);
    } else {
      std::fprintf(stderr, "qzport: touch bar screen (UI archive member %u): %u bytes, too few\n", (unsigned)UI_BAND_SCREEN,
                   (unsigned)bytes);
    }
  }
  if (file) QJL_HeapFree(file);
}

TouchBar *TouchBar_Create(const TouchBarSetup *s, HeapID heapId) {
  TouchBar *bar = (TouchBar *)QJL_HeapAlloc(heapId, sizeof(TouchBar), TRUE);
  bar->touched = TOUCHBAR_NONE;
  bar->bgFrame = s->bgFrame;
  bar->iconCount = s->itemCount;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heapId);
  if (!s->noBand) LoadBand(bar, arc, s, heapId);
  const u32 vram = OnSub(bar) ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  // The mode picks matching cell and animation files: mode 1 uses members 22 and 25. Values above
  // 2 fall back to 0.
  const u32 mode = s->mappingMode <= 2 ? s->mappingMode : 0;
  bar->paletteRes = ClActSys_LoadPlttRange(arc, UI_ICON_PALETTE, vram, s->objPalette * 32u, 0, ICON_PALETTES, heapId);
  bar->charRes = ClActSys_LoadChars(arc, UI_ICON_CHARS, FALSE, vram, heapId);
  bar->cellRes = ClActSys_LoadCellAnims(arc, UI_ICON_CELLS + mode, UI_ICON_ANIMS + mode, heapId);
  QJL_ArcToolFree(arc);
  // The built-in icons draw with the UI archive's files; without them they
  // are left out rather than made on resources that do not exist.
  const bool iconFiles = bar->paletteRes >= 0 && bar->charRes >= 0 && bar->cellRes >= 0;
  if (!iconFiles)
    std::fprintf(stderr, "qzport: touch bar: the UI archive (archive %u) gave no icon files; its icons are not shown\n",
                 (unsigned)getUIVarcIdx());

  // A bar without items still gets room for one icon, so the size asked for is never zero.
  bar->icons = (TouchBarIcon *)QJL_HeapAlloc(heapId, sizeof(TouchBarIcon) * (s->itemCount ? s->itemCount : 1), TRUE);
  for (u32 i = 0; i < s->itemCount; i++) {
    TouchBarIcon *icon = &bar->icons[i];
    // The item is copied, so the table values below and later setter calls leave the caller's list
    // unchanged.
    icon->item = s->items[i];
    TouchBarItem &it = icon->item;
    icon->behaviour = TOUCHBAR_PRESS;
    // A built-in id takes its sequences, sound, key and resources from the table, and the caller's
    // values for them are overwritten; only the position and id remain. Other ids use what the
    // caller filled in.
    if (it.id >= 0 && it.id < TOUCHBAR_BUILTIN_COUNT) {
      const TouchBarIconKind &k = sTouchBarIconKinds[it.id];
      it.seqNormal = k.seqNormal;
      it.seqInactive = k.seqInactive;
      it.seqPressed = k.seqPressed;
      it.seqOn = k.seqOn;
      it.se = k.se;
      it.key = k.key;
      it.charRes = (u16)bar->charRes;
      it.paletteRes = (u16)bar->paletteRes;
      it.cellRes = (u16)bar->cellRes;
      icon->behaviour = k.behaviour == TOUCHBAR_TOGGLE ? TOUCHBAR_TOGGLE : TOUCHBAR_PRESS;
    }
    icon->onTouch = icon->behaviour == TOUCHBAR_TOGGLE ? ToggleTouch : PressTouch;
    icon->setActive = icon->behaviour == TOUCHBAR_TOGGLE ? ToggleActive : PressActive;
    const ClActorSetup a = {it.x, it.y, it.seqNormal, 0, 0};
    const bool builtIn = it.id >= 0 && it.id < TOUCHBAR_BUILTIN_COUNT;
    // A null actor is a normal state for a built-in icon whose files did not load, so code that
    // uses the actor has to check for it.
    icon->actor = builtIn && !iconFiles
                      ? nullptr
                      : ClActor_Create(s->unit, it.charRes, it.paletteRes, it.cellRes, &a, OnSub(bar) ? 1 : 0, heapId);
    if (icon->actor) ClActor_SetAutoAnim(icon->actor, TRUE);
    icon->active = 1;
    icon->current = it.seqNormal;
  }
  return bar;
}

// The actors go before the palettes, characters and cells they draw with. Negative resource
// numbers and a zero bandChars mean that nothing was loaded.
void TouchBar_Free(TouchBar *bar) {
  for (u32 i = 0; i < bar->iconCount; i++)
    if (bar->icons[i].actor) ClActor_Delete(bar->icons[i].actor);
  if (bar->paletteRes >= 0) ClActSys_FreePltt((u32)bar->paletteRes);
  if (bar->charRes >= 0) ClActSys_FreeChars((u32)bar->charRes);
  if (bar->cellRes >= 0) ClActSys_FreeCellAnims((u32)bar->cellRes);
  if (bar->bandChars) QJL_BGSysFreeCharMemory(bar->bgFrame, bar->bandChars & 0xFFFF, bar->bandChars >> 16);
  QJL_HeapFree(bar->icons);
  QJL_HeapFree(bar);
}

// Reacts only for an icon that has an actor, is visible and is active. Touch is tried before the
// key, and either one also records which way of input is in use.
static bool Triggered(TouchBarIcon *icon) {
  if (!icon->actor || !ClActor_IsVisible(icon->actor) || !icon->active) return false;
  u32 tx, ty;
  if (QJL_HIDGetTouchPressedPoint(&tx, &ty)) {
    const s32 dx = (s32)tx - icon->item.x, dy = (s32)ty - icon->item.y;
    // Both ends count, so an icon at x 200 takes touches from 200 to 224.
    if (dx >= 0 && dx <= HIT_SIZE && dy >= 0 && dy <= HIT_SIZE) {
      GCTX_HIDSetUsingTouch(TRUE);
      icon->onTouch(icon);
      return true;
    }
  }
  // A key of 0 means that the icon has none; otherwise any one of its bits is enough.
  if (icon->item.key && (GCTX_HIDGetPressedKeys() & (u32)icon->item.key)) {
    GCTX_HIDSetUsingTouch(FALSE);
    icon->onTouch(icon);
    return true;
  }
  return false;
}

// An icon without an actor has no animation to wait for and counts as finished. A `touched`
// outside the list leaves the state as it is.
static void CheckAnim(TouchBar *bar) {
  if (bar->touched < 0 || (u32)bar->touched >= bar->iconCount) return;
  const ClActor *a = bar->icons[bar->touched].actor;
  if (!a || !ClActor_IsAnimActive(a)) bar->state = TOUCHBAR_DECIDED;
}

// Each call makes at most one move for the caller to see. The touched state lasts until the next
// call, which goes to animating or, if the animation is already over, straight to decided. The
// call after decided only returns to idle, so new input is looked at one call later.
void TouchBar_Main(TouchBar *bar) {
  switch (bar->state) {
    case TOUCHBAR_IDLE:
      bar->touched = TOUCHBAR_NONE;
      for (u32 i = 0; i < bar->iconCount; i++)
        if (Triggered(&bar->icons[i])) {
          bar->touched = (s32)i;
          bar->state = TOUCHBAR_TOUCHED;
          // The first icon in list order wins, so overlapping icons or shared keys trigger just
          // one.
          break;
        }
      break;
    case TOUCHBAR_TOUCHED:
      // Set before the check, which may replace it with the decided state.
      bar->state = TOUCHBAR_ANIMATING;
      CheckAnim(bar);
      break;
    case TOUCHBAR_ANIMATING:
      CheckAnim(bar);
      break;
    default:
      bar->state = TOUCHBAR_IDLE;
      break;
  }
}

// Gives the icon's id, not its index, and TOUCHBAR_NONE in any other state.
static s32 TouchedId(const TouchBar *bar, u32 state) {
  if (bar->state != state || bar->touched < 0) return TOUCHBAR_NONE;
  return bar->icons[bar->touched].item.id;
}

s32 TouchBar_GetTouched(const TouchBar *bar) { return TouchedId(bar, TOUCHBAR_TOUCHED); }
s32 TouchBar_GetDecided(const TouchBar *bar) { return TouchedId(bar, TOUCHBAR_DECIDED); }
BOOL TouchBar_IsTouching(const TouchBar *bar) { return bar->state != TOUCHBAR_IDLE; }

// If several icons share an id, only the first is found.
static TouchBarIcon *Find(const TouchBar *bar, s32 id) {
  for (u32 i = 0; i < bar->iconCount; i++)
    if (bar->icons[i].item.id == id) return &bar->icons[i];
  return nullptr;
}

static void SetIconActive(TouchBarIcon *icon, BOOL active) {
  // Recorded even without an actor; the behaviour function is then left out because it shows a
  // sequence.
  icon->active = active;
  if (icon->actor) icon->setActive(icon, active);
}

// Drops a touch in progress and makes the icon with this id active, which releases a pressed press
// icon and settles a pressed toggle icon to on. An unknown id still resets the bar.
void TouchBar_Reset(TouchBar *bar, s32 id) {
  bar->state = TOUCHBAR_IDLE;
  bar->touched = TOUCHBAR_NONE;
  if (TouchBarIcon *icon = Find(bar, id)) SetIconActive(icon, TRUE);
}

void TouchBar_SetActive(TouchBar *bar, BOOL active) {
  for (u32 i = 0; i < bar->iconCount; i++) SetIconActive(&bar->icons[i], active);
}

void TouchBar_SetVisible(TouchBar *bar, BOOL shown) {
  for (u32 i = 0; i < bar->iconCount; i++)
    if (bar->icons[i].actor) ClActor_SetVisible(bar->icons[i].actor, shown);
}

void TouchBar_SetBgPriority(TouchBar *bar, u32 priority) {
  for (u32 i = 0; i < bar->iconCount; i++)
    if (bar->icons[i].actor) ClActor_SetBgPriority(bar->icons[i].actor, priority);
}

void TouchBar_SetPriority(TouchBar *bar, u8 priority) {
  for (u32 i = 0; i < bar->iconCount; i++)
    if (bar->icons[i].actor) ClActor_SetPriority(bar->icons[i].actor, priority);
}

// The per-icon calls address an id the caller gave; one that no icon has
// changes nothing.
void TouchBar_SetIconActive(TouchBar *bar, s32 id, BOOL active) {
  if (TouchBarIcon *icon = Find(bar, id)) SetIconActive(icon, active);
}

void TouchBar_SetIconVisible(TouchBar *bar, s32 id, BOOL shown) {
  TouchBarIcon *icon = Find(bar, id);
  if (icon && icon->actor) ClActor_SetVisible(icon->actor, shown);
}

void TouchBar_SetIconSe(TouchBar *bar, s32 id, s32 se) {
  if (TouchBarIcon *icon = Find(bar, id)) icon->item.se = se;
}

// For a built-in icon this has to come after creation, which sets the key from the table.
void TouchBar_SetIconKey(TouchBar *bar, s32 id, s32 key) {
  if (TouchBarIcon *icon = Find(bar, id)) icon->item.key = key;
}

void TouchBar_SetIconBgPriority(TouchBar *bar, s32 id, u32 priority) {
  TouchBarIcon *icon = Find(bar, id);
  if (icon && icon->actor) ClActor_SetBgPriority(icon->actor, priority);
}

// Changes the look without playing the sound or starting the touch cycle.
void TouchBar_SetIconPressed(TouchBar *bar, s32 id, BOOL pressed) {
  TouchBarIcon *icon = Find(bar, id);
  if (!icon) return;
  icon->current = pressed ? icon->item.seqPressed : icon->item.seqNormal;
  if (icon->actor) Show(icon, icon->current);
}

BOOL TouchBar_IsIconPressed(const TouchBar *bar, s32 id) {
  const TouchBarIcon *icon = Find(bar, id);
  // Looks at `current`, not at what is displayed, so an icon made inactive while pressed still
  // counts as pressed.
  return icon && (icon->current == icon->item.seqPressed || icon->current == icon->item.seqOn);
}

} // namespace QZ_NS
