// The detail's info page: two entry displays of the shown creature, the
// game's language below and a picked language above, the language buttons
// with their press animation and the picked button's glow, and the touch
// bar's commands as this page answers them.
#include "m2/voskzuv_detail_info.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_graphic.h"
#include "m2/voskzuv_info.h"

namespace QZ_NS {

// One row per language button, read as bytes: position, touch rectangle, the two animation
// sequences and the language. CreateButtons copies what is needed later into the work.
QZ_MACHDATA static VoskzuvDetailInfoLanguageButton sVoskzuvDetailInfoLanguageButtons[VOSKZUV_DETAIL_INFO_BUTTONS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_info_sVoskzuvDetailInfoLanguageButtons", sVoskzuvDetailInfoLanguageButtons,
         "u8")

QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_INFO_PROC_FUNCS = {
    VoskzuvDetailInfo_Init, VoskzuvDetailInfo_Main, VoskzuvDetailInfo_Exit, VoskzuvDetailInfo_Command, nullptr};

namespace {

enum : u32 {
  OVERLAY_INDEX = 139,
  OVERLAY_INDEX_DATA = 296,
  FONT_ARC = 23,
  MSG_ARC = 2,
  MSG_CATEGORY = 464,
  MSG_HEIGHT = 451,
  MSG_WEIGHT = 471,
  GRAPHICS_ARC = 157,
  BUTTON_CHARS = 13,
  BUTTON_CELLS = 28,
  BUTTON_ANIMS = 45,
  GLOW_PALETTE_FILE = 3,
  GLOW_DEST = 192,  // sprite palette row 6
  GLOW_OFFSET = 2,  // the icon palette's third row
  // Added to a 16-bit angle once per glow update, so a full cycle takes 0x10000 / 0x400 = 64
  // updates.
  GLOW_STEP = 0x400,
  PALETTE_COLOURS = 16,
  SE_PICK = 1354,
  SHORTCUT_INFO = 20,
  TORO_SPECIES = 327,
  BG_PRIORITY = 1,
  MOVE_SET_X = 0,
  MOVE_SET_Y = 3,
};

// The parameter block starts with the heap number as a u16, written there by
// VoskzuvDetailInfo_InitParam.
HeapID Heap(const void *param) { return (HeapID)*(const u16 *)param; }
VoskZuvSave *Zuv(const VoskzuvDetailCommon *c) { return GameData_GetVoskzuv(VoskzuvDetailCommon_GetGameData(c)); }

// The creature's state as the entry displays take it, gathered once so both get the same values.
struct Shown {
  u32 species, form, sex, colour, personality, caught;
};

// Also fills flags, one entry per button, with whether the entry exists in that button's language.
// It reads the languages from w->buttons, so CreateButtons has to run first.
Shown VoskzuvDetailInfo_GetVoskel(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap, BOOL flags[]) {
  Shown s{};
  VoskZuvSave *z = Zuv(c);
  s.species = VoskzuvDetailCommon_GetSpecies(c);
  VoskZuv_GetShownSexRareForm(z, s.species, &s.sex, &s.colour, &s.form, heap);
  // One species has a personality that selects its look, and for the others the value is 0.
  s.personality = s.species == TORO_SPECIES ? VoskZuv_GetTorofePersonality(z, 0) : 0;
  s.caught = VoskZuv_IsCaught(z, s.species);
  for (u32 i = 0; i < VOSKZUV_DETAIL_INFO_BUTTONS; i++)
    flags[i] = VoskZuv_HasLanguage(z, s.species, w->buttons[i].language);
  return s;
}

// A button without its actor (graphics missing) counts as hidden.
bool ButtonShown(const VoskzuvDetailInfoWork *w, u32 i) {
  return w->buttons[i].actor && ClActor_IsVisible(w->buttons[i].actor);
}

// Tolerates a missing actor, so the press states keep working when the graphics could not be
// loaded.
void SetSequence(VoskzuvDetailInfoButton &b, u16 seq) {
  if (b.actor) ClActor_SetSequence(b.actor, seq);
}

void VoskzuvDetailInfo_CreateButtons(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GRAPHICS_ARC, heap);
  // This palette belongs to the touch bar. The page borrows the number, and Exit does not free it.
  w->iconPalette = VoskzuvDetailTouchbar_GetIconPalette(VoskzuvDetailCommon_GetTouchbar(c));
  w->charRes = ClActSys_LoadChars(arc, BUTTON_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
  w->cellRes = ClActSys_LoadCellAnims(arc, BUTTON_CELLS, BUTTON_ANIMS, heap);
  QJL_ArcToolFree(arc);
  ClActUnit *unit = VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailCommon_GetGraphic(c));
  // Without their graphics the buttons are left out rather than made on
  // resources that do not exist.
  const bool files = unit && w->iconPalette >= 0 && w->charRes >= 0 && w->cellRes >= 0;
  // The rows are copied even when the graphics are missing, because GetVoskel still needs each
  // button's language.
  for (u32 i = 0; i < VOSKZUV_DETAIL_INFO_BUTTONS; i++) {
    const VoskzuvDetailInfoLanguageButton &row = sVoskzuvDetailInfoLanguageButtons[i];
    VoskzuvDetailInfoButton &b = w->buttons[i];
    b.touchX = row.touchX;
    b.touchY = row.touchY;
    b.touchW = row.touchW;
    b.touchH = row.touchH;
    b.seqNormal = row.seqNormal;
    b.seqPressed = row.seqPressed;
    b.language = row.language;
    b.pressState = VOSKZUV_DETAIL_INFO_IDLE;
    b.actor = nullptr;
    if (!files) continue;
    const ClActorSetup a = {(s16)row.posX, (s16)row.posY, b.seqNormal, 0, 0};
    b.actor = ClActor_Create(unit, (u16)w->charRes, (u16)w->iconPalette, (u16)w->cellRes, &a, 0, heap);
    if (!b.actor) continue;
    ClActor_SetAutoAnim(b.actor, TRUE);
    // Translucent mode ties the buttons to the alpha coefficients of the screen blend, so they
    // fade together with the page.
    ClActor_SetObjMode(b.actor, GX_OAM_MODE_XLU);
  }
}

// Brings the buttons in line with a newly shown creature: those whose language it lacks are
// hidden, and a press in progress is dropped. The picked button is left to the caller.
void VoskzuvDetailInfo_ResetButtons(VoskzuvDetailInfoWork *w, const BOOL flags[]) {
  for (u32 i = 0; i < VOSKZUV_DETAIL_INFO_BUTTONS; i++) {
    VoskzuvDetailInfoButton &b = w->buttons[i];
    if (b.actor) ClActor_SetVisible(b.actor, flags[i]);
    b.pressState = VOSKZUV_DETAIL_INFO_IDLE;
    SetSequence(b, b.seqNormal);
  }
  w->pressedButton = VOSKZUV_DETAIL_INFO_NONE;
}

// ---------------------------------------------------------------- glow

void QueueGlow(VoskzuvDetailInfoWork *w) {
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, GLOW_DEST, w->glowNow, sizeof w->glowNow);
}

// Loads the two colour rows between which the glow swings. Both are cleared first, so a file that
// cannot be read leaves them black rather than undefined.
void VoskzuvDetailInfo_InitGlow(VoskzuvDetailInfoWork *w, HeapID heap) {
  std::memset(w->glowFrom, 0, sizeof w->glowFrom);
  std::memset(w->glowTo, 0, sizeof w->glowTo);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GRAPHICS_ARC, heap);
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, GLOW_PALETTE_FILE, &pd, heap)) {
    // Rows 1 and 3: a shorter palette leaves the glow black.
    if (pd && pd->pRawData && pd->szByte >= 4 * PALETTE_COLOURS * sizeof(u16)) {
      const u16 *colours = (const u16 *)pd->pRawData;
      for (u32 i = 0; i < PALETTE_COLOURS; i++) {
        // Row 1 is colours 16 to 31 and row 3 is colours 48 to 63, which is why the size test asks
        // for 64 colours, or 128 bytes.
        w->glowFrom[i] = colours[PALETTE_COLOURS + i];
        w->glowTo[i] = colours[3 * PALETTE_COLOURS + i];
      }
    }
    // The colour pointer leads into this file, so it is freed only after both rows are copied.
    QJL_HeapFree(file);
  }
  QJL_ArcToolFree(arc);
  // Queues a first row right away, so the palette row has defined colours before a button is
  // switched to it.
  std::memcpy(w->glowNow, w->glowFrom, sizeof w->glowNow);
  w->glowAngle = 0;
  QueueGlow(w);
}

// Only raises a flag. The button changes palette in UpdateGlow, which Main holds back until the
// press animation is over. With no button picked there is nothing to start.
void VoskzuvDetailInfo_StartGlow(VoskzuvDetailInfoWork *w) {
  if (w->pickedButton >= VOSKZUV_DETAIL_INFO_BUTTONS) return;
  w->glowAngle = 0;
  w->glowStart = TRUE;
}

// Acts on the button that pickedButton names, so it must be called before that index changes. A
// start that is still waiting is cancelled as well.
void VoskzuvDetailInfo_StopGlow(VoskzuvDetailInfoWork *w) {
  if (w->pickedButton >= VOSKZUV_DETAIL_INFO_BUTTONS) return;
  // Offset 0 returns the button to the ordinary icon palette.
  if (ClActor *a = w->buttons[w->pickedButton].actor) ClActor_SetPalette(a, 0, 0);
  w->glowStart = FALSE;
}

// Blends two 15-bit colours channel by channel, with t from 0 for the first to 4096 for the
// second. For channels 10 and 20 at t = 2048 the result is 10 + (10 * 2048 >> 12) = 15. Bit 15
// stays clear.
u16 Mix(u16 from, u16 to, s32 t) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    // The shift binds tighter than the mask, so this picks out one 5-bit channel. Signed values
    // are needed because b - a may be negative.
    const s32 a = from >> shift & 31, b = to >> shift & 31;
    out |= (u16)(((a + ((b - a) * t >> 12)) & 31) << shift);
  }
  return out;
}

void VoskzuvDetailInfo_UpdateGlow(VoskzuvDetailInfoWork *w) {
  // The palette switch waits for the first update after StartGlow, then the flag drops so that it
  // happens once for each pick.
  if (w->glowStart) {
    if (w->pickedButton < VOSKZUV_DETAIL_INFO_BUTTONS)
      if (ClActor *a = w->buttons[w->pickedButton].actor) ClActor_SetPalette(a, GLOW_OFFSET, 0);
    w->glowStart = FALSE;
  }
  // The mask wraps the angle at a full turn, so the cycle runs on without a jump.
  w->glowAngle = (w->glowAngle + GLOW_STEP) & 0xFFFF;
  // Maps the cosine from -4096..4096 to 0..4096. Near angle 0 the row is close to glowTo, and at
  // 0x8000 it equals glowFrom.
  const s32 t = (FX_CosIdx((int)w->glowAngle) + 4096) / 2;
  for (u32 i = 0; i < PALETTE_COLOURS; i++) w->glowNow[i] = Mix(w->glowFrom[i], w->glowTo[i], t);
  // Sent even when no button glows, in which case no button uses the offset and the change stays
  // unseen.
  QueueGlow(w);
}

// ---------------------------------------------------------------- languages

void VoskzuvDetailInfo_SetLanguage(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap, u32 button) {
  // Picking the current button again would restart its glow, so it is ignored.
  if (button == w->pickedButton) return;
  // For the first pick the upper display is still hidden and may hold an older creature, so it
  // gets the full data before it is shown. Later picks change just the language.
  if (w->pickedButton == VOSKZUV_DETAIL_INFO_NONE) {
    BOOL flags[VOSKZUV_DETAIL_INFO_BUTTONS];
    const Shown s = VoskzuvDetailInfo_GetVoskel(w, c, heap, flags);
    VoskzuvInfo_SetVoskelInLanguage(w->langDisplay, s.species, s.form, s.sex, s.colour, s.personality, s.caught,
                                    button);
    VoskzuvInfo_Show(w->langDisplay);
  } else {
    VoskzuvInfo_SetLanguage(w->langDisplay, button);
  }
  // The order matters: the old button loses its glow while pickedButton still names it, and only
  // then is the index moved and the new glow started.
  VoskzuvDetailInfo_StopGlow(w);
  w->pickedButton = button;
  VoskzuvDetailInfo_StartGlow(w);
}

// Common path of touch and keys. It changes the language at once, then starts the press animation
// that UpdateButton follows to its end.
void Pick(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap, u32 button, BOOL touch) {
  VoskzuvDetailInfo_SetLanguage(w, c, heap, button);
  VoskzuvDetailInfoButton &b = w->buttons[button];
  b.pressState = VOSKZUV_DETAIL_INFO_PRESSED;
  SetSequence(b, b.seqPressed);
  // While this is set, CheckTouch and CheckKeys refuse further input, so presses cannot overlap.
  w->pressedButton = button;
  QJL_SndSEPlay(SE_PICK);
  GCTX_HIDSetUsingTouch(touch);
  // The touch bar stays inactive during the animation. UpdateButton turns it on again when the
  // button returns to idle.
  VoskzuvDetailTouchbar_SetActive(VoskzuvDetailCommon_GetTouchbar(c), FALSE);
}

// Returns true only when a touch picked a button. Any other outcome lets Main go on to the keys in
// the same frame.
bool VoskzuvDetailInfo_CheckTouch(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  if (w->pressedButton != VOSKZUV_DETAIL_INFO_NONE) return false;
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return false;
  for (u32 i = 0; i < VOSKZUV_DETAIL_INFO_BUTTONS; i++) {
    if (!ButtonShown(w, i)) continue;
    const VoskzuvDetailInfoButton &b = w->buttons[i];
    // The right and bottom edges are exclusive: touchX 40 with width 24 accepts 40 to 63. The sums
    // are made in u32, so they do not wrap at 256.
    if (x < b.touchX || x >= (u32)b.touchX + b.touchW || y < b.touchY || y >= (u32)b.touchY + b.touchH) continue;
    // Touching the picked button does nothing.
    if (i == w->pickedButton) return false;
    Pick(w, c, heap, i, TRUE);
    return true;
  }
  return false;
}

// The first shown button from `from` on, `step` apart, at most `count` tries.
u32 FindShown(const VoskzuvDetailInfoWork *w, u32 from, u32 step, u32 count) {
  for (u32 n = 0; n < count; n++) {
    // The modulo closes the list into a ring. A step of one less than the count walks backwards:
    // with 5 buttons, from 2 by steps of 4 gives 2, 1, 0, 4.
    const u32 i = (from + n * step) % VOSKZUV_DETAIL_INFO_BUTTONS;
    if (ButtonShown(w, i)) return i;
  }
  return VOSKZUV_DETAIL_INFO_NONE;
}

void VoskzuvDetailInfo_CheckKeys(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  if (w->pressedButton != VOSKZUV_DETAIL_INFO_NONE) return;
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  constexpr u32 n = VOSKZUV_DETAIL_INFO_BUTTONS;
  u32 found = VOSKZUV_DETAIL_INFO_NONE;
  // Without a picked button, R, L and A alike take the first shown button from the start of the
  // list.
  if (w->pickedButton >= n) {
    if ((typed & (KEY_R | KEY_L)) || (pressed & KEY_A)) found = FindShown(w, 0, 1, n);
  } else if ((typed & KEY_R) || (pressed & KEY_A)) {
    // Begins after the picked button and tries n - 1 places, so the picked one is left out and a
    // lone button finds nothing.
    found = FindShown(w, w->pickedButton + 1, 1, n - 1);
  } else if (typed & KEY_L) {
    // Adding n - 1 means one place back without going below zero: with 5 buttons and button 0
    // picked, the search starts at 4.
    found = FindShown(w, w->pickedButton + n - 1, n - 1, n - 1);
  }
  // The NONE value does not pass this test, so a search without a result plays no sound and starts
  // no animation.
  if (found < n) Pick(w, c, heap, found, FALSE);
}

// Walks the pressed button through pressed, animating and animated back to idle, at most one state
// per frame. Main calls it after the input checks, so a new press takes its first step in the same
// frame.
void VoskzuvDetailInfo_UpdateButton(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c) {
  if (w->pressedButton >= VOSKZUV_DETAIL_INFO_BUTTONS) return;
  VoskzuvDetailInfoButton &b = w->buttons[w->pressedButton];
  switch (b.pressState) {
  case VOSKZUV_DETAIL_INFO_PRESSED: b.pressState = VOSKZUV_DETAIL_INFO_ANIMATING; break;
  case VOSKZUV_DETAIL_INFO_ANIMATING:
    // A button without an actor counts as finished at once. Otherwise the press would never end,
    // and the touch bar would stay inactive.
    if (!b.actor || !ClActor_IsAnimActive(b.actor)) b.pressState = VOSKZUV_DETAIL_INFO_ANIMATED;
    break;
  case VOSKZUV_DETAIL_INFO_ANIMATED:
    SetSequence(b, b.seqNormal);
    b.pressState = VOSKZUV_DETAIL_INFO_IDLE;
    // Frees the input checks for the next press and lets Main resume the glow.
    w->pressedButton = VOSKZUV_DETAIL_INFO_NONE;
    VoskzuvDetailTouchbar_SetActive(VoskzuvDetailCommon_GetTouchbar(c), TRUE);
    break;
  default: break;
  }
}

// Refreshes both displays and the buttons after the shown creature changed. The picked language is
// kept when the new creature has an entry in it, and dropped otherwise.
void VoskzuvDetailInfo_ChangeVoskel(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  BOOL flags[VOSKZUV_DETAIL_INFO_BUTTONS];
  const Shown s = VoskzuvDetailInfo_GetVoskel(w, c, heap, flags);
  VoskzuvInfo_SetVoskel(w->mainDisplay, s.species, s.form, s.sex, s.colour, s.personality, s.caught);
  if (w->pickedButton < VOSKZUV_DETAIL_INFO_BUTTONS && flags[w->pickedButton]) {
    VoskzuvInfo_SetVoskelInLanguage(w->langDisplay, s.species, s.form, s.sex, s.colour, s.personality, s.caught,
                                    w->pickedButton);
  } else {
    // Comes before the index is cleared, because StopGlow needs it to find the button.
    VoskzuvDetailInfo_StopGlow(w);
    w->pickedButton = VOSKZUV_DETAIL_INFO_NONE;
    VoskzuvInfo_Hide(w->langDisplay);
  }
  // Runs last, after the picked button is settled, and sets each button's visibility from the new
  // flags.
  VoskzuvDetailInfo_ResetButtons(w, flags);
}

// ---------------------------------------------------------------- set-up

void SetUp(VoskzuvDetailInfoWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  // Font and messages are loaded first because the two displays made further down are handed them.
  // Exit frees the displays before these.
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_CACHED, FALSE, heap);
  w->msgCategory = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_CATEGORY, heap);
  w->msgHeight = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_HEIGHT, heap);
  w->msgWeight = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_WEIGHT, heap);
  for (u32 frame = 0; frame < VOSKZUV_DETAIL_LAYERS; frame++) {
    // The two bars can already be on screen from an earlier page, so their layers are not moved or
    // cleared.
    if (frame == VOSKZUV_DETAIL_TOUCHBAR_LAYER || frame == VOSKZUV_DETAIL_HEADBAR_LAYER) continue;
    QJL_BGSysMoveBG(frame, MOVE_SET_X, 0);
    QJL_BGSysMoveBG(frame, MOVE_SET_Y, 0);
    QJL_BGSysClearScr(frame);
  }
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  // A bar that is already shown just changes page. Otherwise it gets its type, with the last
  // argument true when there is more than one creature to step through, and slides in.
  if (VoskzuvDetailTouchbar_GetState(t) == VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
    VoskzuvDetailTouchbar_SetPage(t, 0);
  } else {
    VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL, 0, VoskzuvDetailCommon_GetCount(c) > 1);
    VoskzuvDetailTouchbar_Appear(t, 0);
  }
  // Kept inactive until the fade in is over. Step 2 of Main turns it on.
  VoskzuvDetailTouchbar_SetActive(t, FALSE);
  GameData *gd = VoskzuvDetailCommon_GetGameData(c);
  VoskzuvDetailTouchbar_SetCheck(t, GameData_IsShortcutRegistered(gd, SHORTCUT_INFO));
  VoskzuvDetailHeadbar *h = VoskzuvDetailCommon_GetHeadbar(c);
  if (VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
    VoskzuvDetailHeadbar_SetTitle(h, 0);
    VoskzuvDetailHeadbar_Appear(h);
  }
  // Must come before the GetVoskel call below, which reads the languages stored in the buttons.
  VoskzuvDetailInfo_CreateButtons(w, c, heap);

  VoskZuvSave *z = Zuv(c);
  // Tells the displays whether to use national data: mode 1 always does, mode 2 only once it is
  // obtained, and other modes do not.
  u32 national = 0;
  switch (VoskZuv_GetMode(z)) {
  case 1: national = 1; break;
  case 2: national = VoskZuv_IsNationalObtained(z); break;
  default: break;
  }
  BOOL flags[VOSKZUV_DETAIL_INFO_BUTTONS];
  const Shown s = VoskzuvDetailInfo_GetVoskel(w, c, heap, flags);
  ClActUnit *unit = VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailCommon_GetGraphic(c));
  PrintQueue *queue = VoskzuvDetailCommon_GetPrintQueue(c);
  // Screen 0 gets the display in the game's language and screen 1 the one for a picked language.
  // The second stays hidden until SetLanguage shows it.
  for (u32 screen = 0; screen < 2; screen++) {
    VoskzuvInfo *info = VoskzuvInfo_Create(heap, s.species, s.form, s.sex, s.colour, s.personality, national,
                                           s.caught, VOSKZUV_INFO_KIND_DETAIL, screen, BG_PRIORITY, unit, w->font,
                                           queue, w->msgCategory, w->msgHeight, w->msgWeight);
    (screen == 0 ? w->mainDisplay : w->langDisplay) = info;
  }
  VoskzuvInfo_Hide(w->langDisplay);
  VoskzuvDetailInfo_ResetButtons(w, flags);
  VoskzuvDetailInfo_InitGlow(w, heap);
  VoskzuvDetailInfo_StartGlow(w);
}

}  // namespace

// Stores the heap number where Heap reads it, so it has to be called on the block before the
// page's functions receive it.
void *VoskzuvDetailInfo_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}

void VoskzuvDetailInfo_VBlank(QJL_TCB *, void *) {}

// Prepares the work and darkens both screens. The graphics and displays follow in SetUp, at the
// first step of Main.
int VoskzuvDetailInfo_Init(VoskzuvDetailProcSys *proc, int *, void *param, void *, VoskzuvDetailCommon *) {
  const HeapID heap = Heap(param);
  // The overlays are loaded before anything that may rely on them, and Exit unloads them in
  // reverse order.
  QJL_OvlLoad(OVERLAY_INDEX);
  QJL_OvlLoad(OVERLAY_INDEX_DATA);
  auto *w = (VoskzuvDetailInfoWork *)VoskzuvDetailProcSys_AllocWork(proc, sizeof(VoskzuvDetailInfoWork), heap);
  // Null pointers tell Exit and Command what SetUp has not made yet.
  std::memset(w, 0, sizeof *w);
  w->vblankTask = QJL_VBlankTCBAdd(VoskzuvDetailInfo_VBlank, w, 1);
  w->pressedButton = VOSKZUV_DETAIL_INFO_NONE;
  w->pickedButton = VOSKZUV_DETAIL_INFO_NONE;
  w->glowStart = FALSE;
  // Minus 1 marks "not loaded", since 0 passes the tests for a valid resource number.
  w->charRes = w->cellRes = w->iconPalette = -1;
  w->blendMain = VoskzuvDetailBlend_Create(heap);
  w->blendSub = VoskzuvDetailBlend_Create(heap);
  VoskzuvDetailBlend_InitPlanes(w->blendMain);
  VoskzuvDetailBlend_InitPlanes(w->blendSub);
  // Goes dark at once, after the planes are chosen, so the layers can be rebuilt in SetUp without
  // being seen.
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
  w->exitKind = VOSKZUV_DETAIL_INFO_STAY;
  w->inputEnabled = TRUE;
  return 1;
}

// Runs one step per frame: 0 builds the page, 1 starts the fade in, 2 waits for fade and bars, 3
// takes input, 4 waits for the way out and 5 reports the end by returning 1.
int VoskzuvDetailInfo_Main(VoskzuvDetailProcSys *, int *seq, void *param, void *work, VoskzuvDetailCommon *c) {
  auto *w = (VoskzuvDetailInfoWork *)work;
  const HeapID heap = Heap(param);
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  VoskzuvDetailHeadbar *h = VoskzuvDetailCommon_GetHeadbar(c);
  switch (*seq) {
  case 0:
    SetUp(w, c, heap);
    *seq = 1;
    break;
  case 1:
    VoskzuvDetailBlend_StartIn(w->blendMain);
    VoskzuvDetailBlend_StartIn(w->blendSub);
    *seq = 2;
    break;
  case 2:
    // One blend is enough to test here, because both start in the same frame with the same speed.
    if (VoskzuvDetailBlend_IsActive(w->blendMain) || VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN ||
        VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN)
      break;
    VoskzuvDetailTouchbar_Unlock(t);
    VoskzuvDetailTouchbar_SetActive(t, TRUE);
    *seq = 3;
    break;
  case 3:
    // An exit asked for during the fade in is kept in exitKind and acted on once this step is
    // reached.
    if (w->exitKind != VOSKZUV_DETAIL_INFO_STAY) {
      VoskzuvDetailBlend_StartOut(w->blendMain);
      VoskzuvDetailBlend_StartOut(w->blendSub);
      VoskzuvDetailHeadbar_Disappear(h);
      // The touch bar leaves only with the whole detail. On a change of page it stays for the next
      // one.
      if (w->exitKind == VOSKZUV_DETAIL_INFO_LEAVE_DETAIL) VoskzuvDetailTouchbar_Disappear(t, 0);
      *seq = 4;
    } else if (!VoskzuvDetailTouchbar_IsArrowTriggered(t) && w->inputEnabled) {
      // Keys count only when no touch picked a button, so one frame cannot pick twice. A triggered
      // arrow of the touch bar blocks both.
      if (!VoskzuvDetailInfo_CheckTouch(w, c, heap)) VoskzuvDetailInfo_CheckKeys(w, c, heap);
    }
    break;
  case 4:
    if (VoskzuvDetailBlend_IsActive(w->blendMain) || VoskzuvDetailBlend_IsActive(w->blendSub) ||
        VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN)
      break;
    // The touch bar was told to leave only for this exit kind, so waiting for it in the other case
    // would never end.
    if (w->exitKind == VOSKZUV_DETAIL_INFO_LEAVE_DETAIL &&
        VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN)
      break;
    *seq = 5;
    break;
  default: return 1;
  }
  // SetUp has finished by the time the step is 2 or more, so both displays exist.
  if (*seq >= 2) {
    VoskzuvDetailInfo_UpdateButton(w, c);
    VoskzuvInfo_Update(w->mainDisplay);
    VoskzuvInfo_Update(w->langDisplay);
    // The glow rests while a button is pressed, so the new button keeps its ordinary palette
    // during the press animation.
    if (w->pressedButton == VOSKZUV_DETAIL_INFO_NONE) VoskzuvDetailInfo_UpdateGlow(w);
  }
  // Comes after the steps, so a blend started above already moves in this frame. Idle blends are
  // left untouched.
  VoskzuvDetailBlend_Update(w->blendMain, w->blendSub);
  return 0;
}

void VoskzuvDetailInfo_Command(VoskzuvDetailProcSys *, int *, void *param, void *work, VoskzuvDetailCommon *c,
                               u32 code) {
  auto *w = (VoskzuvDetailInfoWork *)work;
  // A command may arrive when the page has no work, and it is then ignored.
  if (!w) return;
  // Updated before the command is carried out. Step 3 of Main reads it to decide whether the page
  // listens to touch and keys.
  w->inputEnabled = VoskzuvDetailCommon_InputAfterCommand(code, VOSKZUV_DETAIL_CMD_INFO, w->inputEnabled);
  // A creature change needs the displays, which the set-up makes.
  if (VoskzuvDetailCommon_StepByCommand(c, code) && w->mainDisplay) VoskzuvDetailInfo_ChangeVoskel(w, c, Heap(param));
  // Stepping to another creature releases the bar's lock even when the creature did not change, so
  // the bar can take the next command.
  if (code == VOSKZUV_DETAIL_CMD_NEXT || code == VOSKZUV_DETAIL_CMD_PREV)
    VoskzuvDetailTouchbar_Unlock(VoskzuvDetailCommon_GetTouchbar(c));
  // A nonzero answer names the way out. It is only stored here, and Main starts the fade out.
  if (const u32 leave = VoskzuvDetailCommon_AnswerCommand(c, code, VOSKZUV_DETAIL_CMD_INFO, SHORTCUT_INFO))
    w->exitKind = leave;
}

// Also works when SetUp never ran, since each resource is tested for null or a negative number
// before it is freed.
int VoskzuvDetailInfo_Exit(VoskzuvDetailProcSys *proc, int *, void *, void *work, VoskzuvDetailCommon *) {
  auto *w = (VoskzuvDetailInfoWork *)work;
  if (w) {
    // Must run while the actors still exist, because it sets the palette of the picked one.
    VoskzuvDetailInfo_StopGlow(w);
    if (w->langDisplay) VoskzuvInfo_Free(w->langDisplay);
    if (w->mainDisplay) VoskzuvInfo_Free(w->mainDisplay);
    // The actors go before the character and cell resources they were created from.
    for (VoskzuvDetailInfoButton &b : w->buttons)
      if (b.actor) ClActor_Delete(b.actor);
    if (w->charRes >= 0) ClActSys_FreeChars((u32)w->charRes);
    if (w->cellRes >= 0) ClActSys_FreeCellAnims((u32)w->cellRes);
    if (w->font) QJL_FontFree(w->font);
    for (QJL_MsgData *m : {w->msgWeight, w->msgHeight, w->msgCategory})
      if (m) QJL_MsgDataFree(m);
    VoskzuvDetailBlend_Free(w->blendSub);
    VoskzuvDetailBlend_Free(w->blendMain);
    if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
    VoskzuvDetailProcSys_FreeWork(proc);
  }
  // Unloaded last and in reverse order, after the displays and the work are gone.
  QJL_OvlUnload(OVERLAY_INDEX_DATA);
  QJL_OvlUnload(OVERLAY_INDEX);
  return 1;
}

}  // namespace QZ_NS
