// The touch screen of an index entry's cry page: a player for the species'
// cry. Play and loop buttons start, stop and repeat it; while it plays the
// ring around the play button bends its pitch and, as the switch chooses,
// sets its pan or the echo's volume; the dial adds a filter or a reverb to
// all sound. A reel turns with the playing cry.
#include "f/voskzuv_cry_sub.h"

#include <cstring>

#include "f/bg_config.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sound_waveout.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/voskzuv_cry.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry_sub.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HANDLE_CRY = 1,
  HANDLE_ECHO = 8,
  ALL_TRACKS = 0xFFFF,
  CRY_TYPE_PLAYER = 13,
  CRY_VOLUME = 127,
  CRY_HEAP = 511,
  SOUND_LOOP = 1501,
  SOUND_CLICK = 1527,
  MEMBER_CHARS = 34,
  MEMBER_MAP = 71,
  MEMBER_REEL_CHARS = 35,
  MEMBER_REEL_MAP = 72,
  MEMBER_BALL_PALETTE = 20,
  LAYER_BACK = 6,
  LAYER_REEL = 7,
  PRIORITY = 31,
  TRANSFER_SUB_BG_PALETTE = 31,
  BALL_SLOT = 7,
  PALETTE_LINE = 32,
  MSG_ECHO = 41,
  MSG_PAN = 42,
  PALETTE_ID = 10018,
};

// The switch and the two buttons have one animation for each state, so a change of state means a
// change of animation.
enum : s32 {
  ANIM_SWITCH_ECHO = 4,
  ANIM_SWITCH_PAN = 0,
  ANIM_DIAL = 1,
  ANIM_PLAY_ACTIVE = 2,
  ANIM_PLAY_IDLE = 3,
  ANIM_LOOP_ON = 5,
  ANIM_LOOP_OFF = 6,
};

// The echo range starts at the ring's left edge, 179 - 72 = 107, and spans its full width of 144.
// The dial's dead band from 32 to 56 lies around FILTER_TOP, which parts the filter from the
// reverb.
constexpr s32 FX32_ONE = 4096, FX_SHIFT = 12, BLEND_STEPS = 3, KEY_INPUT_ON_PAGE = 2, SWITCH_DRAG = 12, RING_X = 179,
              RING_RADIUS = 72, ECHO_LEFT = 107, ECHO_WIDTH = 144, LOW_RING_Y = 131, LOW_PITCH = -1536, ECHO_PITCH = 20,
              DIAL_X = 51, DIAL_Y = 157, DIAL_RADIUS = 14, DEAD_LOW = 32, DEAD_HIGH = 56, FILTER_TOP = 44,
              REEL_STEP = 16, UNITS_PER_DEGREE = 182, PLAY_X = 180, PLAY_Y = 131, CURSOR_SIZE = 24;

// Characters, palette (three lines), cells, animations.
constexpr u32 kMembers[4] = {113, 18, 114, 112};
// Same order as kMembers: characters, palette, cells, animations. The palette's id is named
// because the labels look it up by itself.
constexpr u32 kIds[4] = {10113, PALETTE_ID, 10114, 10112};

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---------------------------------------------------------------- the player

void Apply(const CrySubState *s) {
  // The ring's settings live in the state and reach the sound handles just while a cry plays. Play
  // calls this again, so a repeated cry starts with the settings now in force.
  if (!s->playing) return;
  Sound_SetPitchForHandle(HANDLE_CRY, ALL_TRACKS, s->pitch);
  Sound_SetPitchForHandle(HANDLE_ECHO, ALL_TRACKS, s->pitch + ECHO_PITCH);
  Sound_SetPanForHandle(HANDLE_CRY, ALL_TRACKS, s->pan);
  Sound_FadeVolumeForHandle(HANDLE_ECHO, s->echoVolume, 0);
}

// The playing flag goes up first because Apply returns early without it, and the handles must
// exist before their pitch and pan are set.
void Play(CrySubState *s) {
  s->playing = 1;
  Sound_PlayVoskelCryEx(CRY_TYPE_PLAYER, (u16)VoskzuvSort_CurrentSpecies(s->data->sortData), 0, CRY_VOLUME, CRY_HEAP,
                        0);
  Apply(s);
}

void Stop(CrySubState *s) {
  Sound_StopVoskelCries(0);
  s->playing = 0;
}

// The effect field records which effect is running, so a second call finds none and does nothing.
// DataMain and DataExit may both call this.
void StopEffect(CrySubState *s) {
  if (s->effect == CRY_SUB_EFFECT_REVERB) Sound_StopReverb(0);
  if (s->effect == CRY_SUB_EFFECT_FILTER) Sound_StopFilter();
  s->effect = CRY_SUB_EFFECT_NONE;
}

// With the loop on, a press switches between playing and stopped, as a looping cry has no end of
// its own.
void PlayAction(CrySubState *s) {
  if (s->loop) {
    if (s->playing)
      Stop(s);
    else
      Play(s);
    return;
  }
  // Without the loop a press restarts the cry.
  if (s->playing) Stop(s);
  Play(s);
}

void LoopAction(CrySubState *s) {
  s->loop = !s->loop;
  // Starting a full gap here keeps a partly used countdown from an earlier loop out of the next
  // one.
  s->loopCountdown = CRY_SUB_LOOP_GAP;
  Sound_PlayEffect(SOUND_LOOP);
}

// ---------------------------------------------------------------- the dial

void SetEffect(CrySubState *s) {
  // Position 0 is off, low positions choose the filter and high ones the reverb. One effect is
  // stopped before the other starts, and a running one is just adjusted, because this is called on
  // each held frame of the dial.
  if (s->dialPosition == 0) {
    StopEffect(s);
  } else if (s->dialPosition > FILTER_TOP) {
    if (s->effect == CRY_SUB_EFFECT_FILTER) Sound_StopFilter();
    // The reverb gets louder as the dial comes down towards the dead band: magnitude 14, at
    // position 56, gives 8 * 8 - 1 = 63, while magnitude 20 gives 15.
    const s32 volume = (22 - s->dialMagnitude) * 8 - 1;
    if (s->effect != CRY_SUB_EFFECT_REVERB) Sound_StartReverb(volume);
    s->effect = CRY_SUB_EFFECT_REVERB;
    Sound_SetReverbVolume(volume, 0);
  } else {
    if (s->effect == CRY_SUB_EFFECT_REVERB) Sound_StopReverb(0);
    if (s->effect != CRY_SUB_EFFECT_FILTER) Sound_StartFilter();
    s->effect = CRY_SUB_EFFECT_FILTER;
    // Positions 1 to 3 have magnitude 0, which is raised to the smallest size used, 1. Position 32
    // gives 8.
    Sound_SetFilterSize(s->dialMagnitude > 1 ? s->dialMagnitude : 1);
  }
}

void TurnDial(CrySubState *s, s32 x, s32 y) {
  // The signed arc between the last touch and this one, both taken relative to the dial's centre,
  // so the sign gives the direction of the turn.
  const s32 length = ApproximateArcLength(s->lastX - DIAL_X, s->lastY - DIAL_Y, x - DIAL_X, y - DIAL_Y);
  if (length != 0) s->dialPosition = CrySub_TurnDial(s->dialPosition, length);
  // Four positions make one click, so moving from 7 to 8 changes the magnitude from 1 to 2 and
  // sounds. SetEffect reads the magnitude and so comes after this update.
  if (s->dialPosition / 4 != s->dialMagnitude) {
    Sound_PlayEffect(SOUND_CLICK);
    s->dialMagnitude = s->dialPosition / 4;
  }
  SetEffect(s);
}

// ---------------------------------------------------------------- touches

void OnSwitch(CrySubState *s, u32 event, s32 x) {
  if (event == TOUCH_BUTTON_PRESSED) {
    if (s->playing) Stop(s);
    s->switchStartX = x;
    s->switchDragging = 1;
  } else if (event == TOUCH_BUTTON_HELD) {
    if (!s->switchDragging) return;
    const s32 drag = x - s->switchStartX;
    // A drag of 12 pixels flips the switch, rightwards from position 0 and leftwards from 1. The
    // start then moves to the flip point: pressed at 60 it flips at 72, and has to return to 60 to
    // flip back.
    if ((s->switchPosition == 0 && drag >= SWITCH_DRAG) || (s->switchPosition == 1 && -drag >= SWITCH_DRAG)) {
      s->switchPosition ^= 1;
      s->switchStartX = x;
      Sound_PlayEffect(SOUND_CLICK);
    }
  } else {
    s->switchDragging = 0;
  }
}

// Pressing the dial stops the cry, holding turns it, and letting go rounds the position down to a
// whole click, so 31 settles at 28.
void OnDial(CrySubState *s, u32 event, s32 x, s32 y) {
  if (event == TOUCH_BUTTON_PRESSED) {
    if (s->playing) Stop(s);
    s->dialDragging = 1;
  } else if (event == TOUCH_BUTTON_HELD) {
    // The flag is set by a press on the dial, so a held event without one neither turns it nor
    // uses a stale last touch.
    if (!s->dialDragging) return;
    TurnDial(s, x, y);
  } else {
    // The dial settles on its magnitude; the effect stays as it was.
    s->dialPosition = s->dialMagnitude * 4;
    s->dialDragging = 0;
    return;
  }
  // Recorded on the press too, so that the first held frame measures its arc from where the touch
  // landed.
  s->lastX = x, s->lastY = y;
}

// The play button lies inside the ring's circle and the loop button overlaps it, so OnRing uses
// this to leave such touches to the buttons. All four edges count as inside.
bool InButtons(const CrySubState *s, s32 x, s32 y) {
  for (u32 i = 0; i < CRY_SUB_BUTTONS; i++) {
    const auto &r = s->buttonTable[i].rect;
    if (y >= r.top && y <= r.bottom && x >= r.left && x <= r.right) return true;
  }
  return false;
}

void OnRing(CrySubState *s, u32 event, s32 x, s32 y) {
  if (event == TOUCH_BUTTON_PRESSED) {
    // A touch that lands while no cry plays stays inert to its end.
    s->ringLocked = s->playing ? InButtons(s, x, y) : 1;
    return;
  }
  // The lock is decided at the press and lasts until the next one, so sliding off a button does
  // not begin to bend the pitch.
  if (s->ringLocked) return;
  if (event == TOUCH_BUTTON_HELD) {
    // The cry ended or was stopped during the touch. The settings return to neutral and the touch
    // is locked, so a cry started meanwhile is not bent by it.
    if (!s->playing) {
      s->ringLocked = 1;
      s->ballActive = 0;
      s->pitch = s->pan = s->echoVolume = 0;
    } else if (y >= LOW_RING_Y) {
      s->ballActive = 0;
      s->pitch = LOW_PITCH;
    } else {
      if (s->switchPosition == 1) {
        // Pan runs from the ring's centre: x 179 gives 0, x 215 gives 63, and the left edge at 107
        // gives -127. The clamp holds touches beyond the edges.
        const s32 fx = (s32)(((s64)(x - RING_X) * 127 * FX32_ONE) / RING_RADIUS);
        s->pan = Clamp(fx >> FX_SHIFT, -127, 127);
      } else {
        // The echo volume runs from the left edge across the ring: x 107 gives 0, x 179 gives 63
        // and x 251 gives 127.
        const s32 fx = (s32)(((s64)(x - ECHO_LEFT) * 127 * FX32_ONE) / ECHO_WIDTH);
        s->echoVolume = Clamp(fx >> FX_SHIFT, 0, 127);
      }
      s->pitch = 0;
      s->ballActive = 1;
    }
  } else {
    s->ballActive = 0;
    s->pitch = s->pan = s->echoVolume = 0;
  }
  // Release comes through here as well, so the zeroed settings reach a cry that is still playing.
  Apply(s);
}

// The area number is the index in adjusterTable, so the tests here must follow the order in which
// DataInit fills it.
void OnAdjuster(u32 area, u32 event, void *userData) {
  CrySubState *s = (CrySubState *)userData;
  const s32 x = gSystem.touchX, y = gSystem.touchY;
  if (area == 0) OnSwitch(s, event, x);
  if (area == 1) OnDial(s, event, x, y);
  if (area == 2) OnRing(s, event, x, y);
}

void OnButton(u32 button, u32 event, void *userData) {
  CrySubState *s = (CrySubState *)userData;
  if (button >= CRY_SUB_BUTTONS) return;
  // Kept for Draw, which picks the button's frame from the event of the current frame.
  s->buttonEvent[button] = (s32)event;
  if (event == TOUCH_BUTTON_PRESSED) {
    EntrySub_SetPageFocus(s->data->tabBar, 1);
    s->pressLatch = 0;
  } else if (event == TOUCH_BUTTON_HELD && !s->pressLatch) {
    s->pressLatch = 1;
    if (button == 0)
      PlayAction(s);
    else
      LoopAction(s);
  }
}

// The events are cleared first, so a frame without a touch leaves both buttons at
// CRY_SUB_NO_EVENT. ReadKeys has to run after this or its event would be wiped.
void RunHandlers(CrySubState *s) {
  s->buttonEvent[0] = s->buttonEvent[1] = CRY_SUB_NO_EVENT;
  if (s->adjusters) TouchScreenActions_HandleAction(s->adjusters);
  if (s->buttons) TouchScreenActions_HandleAction(s->buttons);
}

// Key A acts at once, then plays out a press, a hold and a release over three frames, so Draw
// animates the button as it does for a touch. It needs the focus to be on the page.
void ReadKeys(CrySubState *s) {
  const CrySubData *d = s->data;
  if (EntrySub_HasPageFocus(d->tabBar) != 1 || VoskzuvSort_KeyInputState(d->sortData) != KEY_INPUT_ON_PAGE) return;
  if (gSystem.pressedKeys & PAD_BUTTON_A) {
    s->keyPhase = 1;
    s->buttonEvent[0] = TOUCH_BUTTON_PRESSED;
    PlayAction(s);
  } else if (s->keyPhase == 1) {
    s->keyPhase = 2;
    s->buttonEvent[0] = TOUCH_BUTTON_HELD;
  } else if (s->keyPhase == 2) {
    s->keyPhase = 0;
    s->buttonEvent[0] = TOUCH_BUTTON_RELEASED;
  }
}

// While the loop is on, playing stays set after the cry falls silent. Each silent frame then takes
// one off the countdown, and the cry starts again on the frame that finds it at 1.
void Repeat(CrySubState *s) {
  if (!s->loop || !s->playing || Sound_IsVoskelCryPlaying()) return;
  if (s->loopCountdown-- == 1) {
    Play(s);
    s->loopCountdown = CRY_SUB_LOOP_GAP;
  }
}

int DataInit(VoskzuvDataMan *man, void *data) {
  CrySubData *d = (CrySubData *)data;
  CrySubState *s = (CrySubState *)Heap_Alloc((u32)man->heapId, sizeof(CrySubState));
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(s, 0, sizeof *s);
  // Set before the handlers are registered and run, because OnButton reaches the tab bar through
  // it.
  s->data = d;
  // The arguments are top, bottom, left and right, which centres the area on the switch sprite at
  // (64, 67).
  VoskzuvMain_SetHitTableRect(&s->adjusterTable[0], 53, 81, 22, 106);
  s->adjusterTable[1].circle = {TOUCHSCREEN_CIRCLE, DIAL_X, DIAL_Y, 32};
  s->adjusterTable[2].circle = {TOUCHSCREEN_CIRCLE, RING_X, 123, RING_RADIUS};
  // Each table has one entry more than its areas, and the end mark goes there.
  s->adjusterTable[CRY_SUB_ADJUSTERS].rect.top = TOUCHSCREEN_END;
  VoskzuvMain_SetHitTableRect(&s->buttonTable[0], 107, 155, 156, 204);
  VoskzuvMain_SetHitTableRect(&s->buttonTable[1], 150, 182, 214, 246);
  s->buttonTable[CRY_SUB_BUTTONS].rect.top = TOUCHSCREEN_END;
  // The handlers keep the state's address as their user data, so the state has to outlive them;
  // DataExit frees them first.
  s->adjusters =
      TouchScreenActions_RegisterHandler(s->adjusterTable, CRY_SUB_ADJUSTERS, OnAdjuster, s, (u32)man->heapId);
  s->buttons = TouchScreenActions_RegisterHandler(s->buttonTable, CRY_SUB_BUTTONS, OnButton, s, (u32)man->heapId);
  // Puts both button events at CRY_SUB_NO_EVENT, since the zeroes from memset are not that marker
  // by themselves.
  RunHandlers(s);
  s->wave = Sound_LoadVoskzuvDataForSpecies((u32)VoskzuvSort_CurrentSpecies(d->sortData));
  // Published last, so that drawing and DataMain find either no state or a complete one.
  man->work = s;
  return 1;
}

// The order matters: the end of a cry is noticed before touches are handled, keys follow touches,
// and Repeat comes last so it sees what both of them chose.
int DataMain(VoskzuvDataMan *man, void *data) {
  CrySubData *d = (CrySubData *)data;
  CrySubState *s = (CrySubState *)man->work;
  if (!s) return man->exit;
  if (man->exit) {
    Stop(s);
    StopEffect(s);
    return 1;
  }
  if (man->unchanged) return 0;
  // Copies the pitch to the screen's data, where CrySub_GetPitch finds it. This comes before the
  // handlers, so a change made in this frame is passed on in the next.
  d->pitch = s->pitch;
  if (EntrySub_IsReady(d->tabBar) != 1) return 0;
  // Without the loop the flag drops when the cry ends. With it the flag stays up, as Repeat
  // depends on it.
  if (!Sound_IsVoskelCryPlaying() && !s->loop) s->playing = 0;
  RunHandlers(s);
  ReadKeys(s);
  Repeat(s);
  return 0;
}

int DataExit(VoskzuvDataMan *man, void *) {
  CrySubState *s = (CrySubState *)man->work;
  if (s) {
    // No effect outlives the page, however it ends.
    StopEffect(s);
    // The handlers hold a pointer to the state, so they are freed before it.
    if (s->adjusters) TouchScreenActions_Free(s->adjusters);
    if (s->buttons) TouchScreenActions_Free(s->buttons);
    Heap_Free(s);
  }
  man->work = nullptr;
  return 1;
}

// ---------------------------------------------------------------- display

s32 PaletteSlot(VoskzuvGraphicData *g) {
  // Finds where the page's sprite palette was placed in video memory, so the labels use the same
  // lines as the sprites. A missing resource falls back to offset 0.
  SpriteResource *r = SpriteResourceCollection_Find(g->resources[1], PALETTE_ID);
  return r ? SpriteTransfer_GetPlttOffset(r, G2D_VRAM_TYPE_2DSUB) : 0;
}

VoskzuvTextData *SwitchLabel(VoskzuvGraphicData *g, Sprite *anchor, u32 entry, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, 8, 2);
  if (!window) return nullptr;
  const s32 width = (s32)VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, entry, 0, 0);
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], PALETTE_ID);
  // Centred at x 64, y 84: the switch stands at (64, 67).
  VoskzuvTextSetup setup = {};
  setup.textManager = g->textManager;
  setup.window = window;
  setup.paletteProxy = palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr;
  setup.anchor = anchor;
  // The offsets are relative to the switch sprite: a text 40 pixels wide starts at -20, which is x
  // 44 on the screen.
  setup.x = -width / 2;
  setup.y = 84 - 67;
  setup.screen = VOSKZUV_SCREEN_TOUCH;
  setup.heapId = (s32)heapId;
  VoskzuvTextData *label = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  if (label && label->fontOAM) FontOAM_SetExplicitPaletteOffset(label->fontOAM, (u32)PaletteSlot(g));
  return label;
}

void SetMode(CrySubGraphics *v, u32 mode) {
  for (Sprite *sp : v->sprites)
    if (sp) Sprite_SetExplicitOAMMode(sp, mode);
  for (VoskzuvTextData *l : v->labels)
    if (l && l->fontOAM) FontOAM_SetExplicitOAMMode(l->fontOAM, mode);
}

// Label 0 is the echo and label 1 the pan, matching the values of switchPosition, so one
// comparison shows one and hides the other.
void ShowSwitchLabels(CrySubGraphics *v, s32 position) {
  for (u32 i = 0; i < 2; i++)
    if (v->labels[i] && v->labels[i]->fontOAM) FontOAM_SetDrawFlag(v->labels[i]->fontOAM, (s32)i == position);
}

Sprite *AddSprite(VoskzuvGraphicData *g, s32 x, s32 y, s32 anim, s32 frame, u32 heapId) {
  Sprite *sp = VoskzuvGraphics_AddTouchSprite(g, kIds, x, y, (u32)anim, PRIORITY, heapId);
  // A negative frame leaves the animation where it starts, as for the dial, which turns by
  // rotation instead.
  if (sp && frame >= 0) Sprite_SetAnimFrame(sp, (u16)frame);
  return sp;
}

void Load(VoskzuvGraphicData *g, CrySubGraphics *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_REEL_CHARS, g->bgConfig, LAYER_REEL, 0, 0, TRUE, heapId);
  if (varc)
    Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, MEMBER_REEL_MAP, g->bgConfig, LAYER_REEL, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_REEL);
  Bg_ScheduleScroll(g->bgConfig, LAYER_REEL, BG_OP_SET_X, -48);
  Bg_ScheduleScroll(g->bgConfig, LAYER_REEL, BG_OP_SET_Y, -16);
  Bg_ScheduleAffineRotationCenter(g->bgConfig, LAYER_REEL, BG_OP_SET_CENTER_X, 131);
  Bg_ScheduleAffineRotationCenter(g->bgConfig, LAYER_REEL, BG_OP_SET_CENTER_Y, 99);
  // The reel layer goes to priority 3 for this page, and Unload puts it back to 1.
  Bg_SetPriority(LAYER_REEL, 3);
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, varc, kMembers, kIds, 3, G2D_VRAM_TYPE_2DSUB, heapId);
  // Frame 8 is the top of the range that Draw mirrors, so the switch opens at rest and does not
  // slide into place. The two buttons start at frame 5 for the same reason.
  v->sprites[CRY_SUB_SWITCH] = AddSprite(g, 64, 67, ANIM_SWITCH_ECHO, 8, heapId);
  v->sprites[CRY_SUB_DIAL] = AddSprite(g, DIAL_X, DIAL_Y, ANIM_DIAL, -1, heapId);
  v->sprites[CRY_SUB_PLAY] = AddSprite(g, PLAY_X, PLAY_Y, ANIM_PLAY_IDLE, 5, heapId);
  v->sprites[CRY_SUB_LOOP] = AddSprite(g, 230, 166, ANIM_LOOP_OFF, 5, heapId);
  for (Sprite *sp : v->sprites)
    if (sp) Sprite_SetAnimSpeed(sp, 2 * FX32_ONE);
  // The labels are anchored to the switch, so without that sprite they are not made and their
  // pointers are tested wherever they are used.
  if (Sprite *sw = v->sprites[CRY_SUB_SWITCH]) {
    v->labels[0] = SwitchLabel(g, sw, MSG_ECHO, heapId);
    v->labels[1] = SwitchLabel(g, sw, MSG_PAN, heapId);
  }
  ShowSwitchLabels(v, 0);
  // The palette data is read out of the loaded file, so ballFile has to stay allocated as long as
  // ballPalette is used; Unload drops both together.
  v->ballFile = varc ? Graphics_GetPlttDataFromOpenVARC(varc, MEMBER_BALL_PALETTE, &v->ballPalette, heapId) : nullptr;
}

void Unload(VoskzuvGraphicData *g, CrySubGraphics *v) {
  for (Sprite *&sp : v->sprites)
    if (sp) Sprite_Delete(sp), sp = nullptr;
  for (VoskzuvTextData *&l : v->labels)
    if (l) VoskzuvTextManager_FreeTextData(l), l = nullptr;
  // Done after the sprites are deleted, since they draw from these resources.
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
  Bg_ClearTilemap(g->bgConfig, LAYER_BACK);
  Bg_ClearTilemap(g->bgConfig, LAYER_REEL);
  Bg_SetPriority(LAYER_REEL, 1);
  if (v->ballFile) Heap_Free(v->ballFile), v->ballFile = nullptr;
  v->ballPalette = nullptr;
}

// The ball's colours: the file's first line lit, its second at rest. A
// file too short for the line sends nothing.
void ColourBall(CrySubGraphics *v, s32 active) {
  // Recorded even when nothing can be sent, so Draw does not try again on each frame.
  v->shownBall = active;
  const G2dPaletteData *p = v->ballPalette;
  const u32 line = active ? 0 : 1;
  if (!p || !p->pRawData || p->szByte < (line + 1) * PALETTE_LINE) return;
  if (!VramTransfer_Request(TRANSFER_SUB_BG_PALETTE, BALL_SLOT * PALETTE_LINE, (u8 *)p->pRawData + line * PALETTE_LINE,
                            PALETTE_LINE))
    ErrorHandling_AssertFail();
}

// A two-state button: a change of state plays the other animation from the
// mirrored frame; holding it stops at its pressed-in frame.
void TwoState(Sprite *sp, s32 *shown, s32 state, s32 offAnim, s32 onAnim, s32 event, bool pressShowsActive) {
  if (!sp) return;
  const s32 anim = state ? onAnim : offAnim;
  if (state != *shown) {
    const u16 frame = Sprite_GetAnimFrame(sp);
    Sprite_SetAnim(sp, (u32)anim);
    // The two animations run over the same movement in opposite directions, so a change at frame 4
    // continues at frame 1 of the other and the button does not jump.
    Sprite_SetAnimFrame(sp, (u16)(frame <= 5 ? 5 - frame : 0));
    *shown = state;
  }
  if (event == (s32)TOUCH_BUTTON_HELD) {
    // A held button runs up to frame 2 at most and is frozen there; the last branch starts it
    // again after release.
    if (Sprite_GetAnimFrame(sp) > 2) Sprite_SetAnimFrame(sp, 2);
    Sprite_SetAnimateFlag(sp, 0);
  } else if (event == (s32)TOUCH_BUTTON_PRESSED) {
    // The play button without the loop has no lasting active state, so the press itself shows the
    // active animation while the shown state stays at idle.
    if (pressShowsActive) {
      Sprite_SetAnim(sp, (u32)onAnim);
      Sprite_SetAnimFrame(sp, 1);
    }
  } else {
    // Returns to the animation of the true state after a press that showed the active one. Not
    // restarting lets an animation already under way finish.
    Sprite_SetAnimNoRestart(sp, (u32)anim);
    Sprite_SetAnimSpeed(sp, 2 * FX32_ONE);
    Sprite_SetAnimateFlag(sp, 1);
  }
}

void Draw(VoskzuvGraphicData *g, CrySubGraphics *v, const CrySubState *s, const CrySubData *d) {
  if (Sprite *sw = v->sprites[CRY_SUB_SWITCH]; sw && s->switchPosition != v->shownSwitch) {
    // The slide runs over frames 0 to 8, so a flip at frame 3 continues from frame 5 of the
    // opposite slide.
    const u16 frame = Sprite_GetAnimFrame(sw);
    Sprite_SetAnim(sw, (u32)(s->switchPosition ? ANIM_SWITCH_PAN : ANIM_SWITCH_ECHO));
    Sprite_SetAnimFrame(sw, (u16)(frame <= 8 ? 8 - frame : 0));
    v->shownSwitch = s->switchPosition;
    ShowSwitchLabels(v, s->switchPosition);
  }
  // Without the loop the state is passed as 0 even during a cry, because a press then restarts the
  // cry and there is no stop state to show.
  TwoState(v->sprites[CRY_SUB_PLAY], &v->shownPlay, s->loop ? s->playing : 0, ANIM_PLAY_IDLE, ANIM_PLAY_ACTIVE,
           s->buttonEvent[0], !s->loop);
  TwoState(v->sprites[CRY_SUB_LOOP], &v->shownLoop, s->loop, ANIM_LOOP_OFF, ANIM_LOOP_ON, s->buttonEvent[1], false);
  if (Sprite *dial = v->sprites[CRY_SUB_DIAL])
    Sprite_SetAffineZRotation(dial, (u16)CalcRadialAngle(DIAL_RADIUS, s->dialPosition));
  const u32 played = Sound_GetNumberOfPlayedCrySamples(1, s->wave, s->pitch);
  // A count back at 0 means a new start, and clearing the old count keeps the reel from spinning
  // by the whole difference.
  if (played == 0) v->playedSamples = 0;
  // The reel turns by the samples played since the last frame, so it keeps pace with the cry and
  // stands still in silence. 100 samples make 1600 units, about 8 degrees at 182 units each, and
  // the 16-bit angle wraps after a full turn.
  v->reelAngle = (u16)(v->reelAngle - (played - v->playedSamples) * REEL_STEP);
  Bg_ScheduleAffineRotation(g->bgConfig, LAYER_REEL, 0, (u16)(v->reelAngle / UNITS_PER_DEGREE));
  v->playedSamples = played;
  // The palette is sent just when the ball's state changes, not on each frame.
  if (s->ballActive != v->shownBall) ColourBall(v, s->ballActive);
  if (EntrySub_HasPageFocus(d->tabBar) == 1)
    VoskzuvGraphics_TransformCursor(g, PLAY_X, PLAY_Y, CURSOR_SIZE, CURSOR_SIZE);
}

void BuildPage(VoskzuvGraphicData *g, void *work, u32 heapId) { Load(g, (CrySubGraphics *)work, heapId); }
void PageMode(void *work, u32 mode) { SetMode((CrySubGraphics *)work, mode); }
// Puts the ball's palette line back to its resting colours when the page is left during a touch on
// the ring.
void LeavePage(VoskzuvGraphicData *, void *work) { ColourBall((CrySubGraphics *)work, 0); }
void UnloadPage(VoskzuvGraphicData *g, void *work, u32) { Unload(g, (CrySubGraphics *)work); }

// Made where used: a table of functions would stand outside machine memory.
EntrySubPageSteps PageSteps() {
  // Gives the shared entry page routines the work size, the blend length and the functions that
  // build, fade, leave and unload this page.
  return {sizeof(CrySubGraphics), BLEND_STEPS, BuildPage, PageMode, LeavePage, UnloadPage};
}

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntrySubPageSteps steps = PageSteps();
  return EntrySub_PageGraphicsInit(man, ((CrySubParts *)graphics)->graphics, ((const CrySubData *)data)->tabBar,
                                   &steps);
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((CrySubParts *)graphics)->graphics;
  const CrySubData *d = (const CrySubData *)data;
  CrySubGraphics *v = (CrySubGraphics *)man->work;
  const CrySubState *s = (const CrySubState *)dataMan->work;
  // The data state may be missing and the tab bar may still be changing pages; drawing waits for
  // both.
  if (!v || !s || EntrySub_IsReady(d->tabBar) != 1) return 0;
  Draw(g, v, s, d);
  return 0;
}

int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntrySubPageSteps steps = PageSteps();
  return EntrySub_PageGraphicsExit(man, ((CrySubParts *)graphics)->graphics, ((const CrySubData *)data)->tabBar,
                                   &steps);
}

}  // namespace

// Wraps the position within one turn and keeps it out of the dead band. From 30 a turn of 5 stops
// at 32, and from 58 a turn of -4 stops at 56. From 32 a single turn of 24 is still held, while 25
// crosses over to 57. A negative turn must be shorter than a full one, as one turn is added back.
s32 CrySub_TurnDial(s32 position, s32 length) {
  s32 p = position + length;
  p = p < 0 ? p + (s32)CRY_SUB_DIAL_TURN : p % (s32)CRY_SUB_DIAL_TURN;
  if (p >= DEAD_LOW && p <= DEAD_HIGH) p = length <= 0 ? DEAD_HIGH : DEAD_LOW;
  return p;
}

void CrySub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  // When the allocation fails the screen gets no data, and CrySub_GetPitch answers 0 for such a
  // screen.
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(CrySubData), sizeof(CrySubParts), 0, steps, drawing)) return;
  CrySubData *d = (CrySubData *)screen->data;
  d->sortData = VoskzuvMain_GetSortData(app);
  d->tabBar = VoskzuvMain_GetTouchScreen(app, 3);
  ((CrySubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

// The upper screen calls this each frame to convert the playing time into samples, and 0 stands
// for the unbent pitch.
s32 CrySub_GetPitch(VoskzuvScreen *screen) {
  return screen && screen->data ? ((const CrySubData *)screen->data)->pitch : 0;
}

void CrySub_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
