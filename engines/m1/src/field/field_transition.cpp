// The ways out of a field and into the next: the pair of zones picks a
// type from two ROM tables by each zone's transition group; a type turns
// into a fade, a wipe, the building capture and its cross-fade, or the
// season banner, each a game event of a few steps.
#include "m1/field_transition.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "m1/bg_sys.h"
#include "m1/fade.h"
#include "m1/field_g3d.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_services.h"
#include "m1/season_banner.h"
#include "m1/vram.h"
#include "m1/wipe.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Looks up how to leave one zone and enter the next, then builds the game event that shows it. The
// two CallFieldMapEntrance functions turn a type into an event, whose GameTransitionWork tells its
// Run function what to do, and the Run functions keep their place in *step between calls. The
// building way spans both halves: setupScreenForEnterBuilding leaves a captured picture in bank D
// with a VBlank callback set, and RunDefaultFadeIn dissolves the picture, clears the bank and
// resets the callback. Those two therefore belong together, in that order.
QZ_MACHDATA char field_transition_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_transition_sFileName", field_transition_sFileName, "u8")
// Row: the group of the zone left; column: the group of the zone entered.
QZ_MACHDATA static u32 TRANSITION_TABLE[TRANSITION_GROUPS][TRANSITION_GROUPS];
// Same rows and columns as the table above, but read for the way in, so a pair of zones can leave
// by one effect and arrive by another.
QZ_MACHDATA static u32 TRANSITION_TABLE_2[TRANSITION_GROUPS][TRANSITION_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "field_transition_TRANSITION_TABLE", TRANSITION_TABLE, nullptr)
QZ_ASSET(QZ_GAME_CODE, "field_transition_TRANSITION_TABLE_2", TRANSITION_TABLE_2, nullptr)

namespace {

enum : u32 {
  KIND_BLACK = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  KIND_WHITE = FADE_MAIN_WHITE | FADE_SUB_WHITE,
  // Fades the sub screen alone, for the ways where a wipe or the captured picture covers the main
  // one.
  KIND_SUB = FADE_SUB_BLACK,
  WIPE_MODE = 3,
  WIPE_DIVISIONS = 6,
  WIPE_SYNC = 1,
  CAPTURE_WHOLE_MAIN_TO_D = 0x80330010,
  BANK_D = 3,
  BANK_D_BYTES = 0x20000,
  BG2_KEPT_BITS = 0x0043,  // priority and mosaic
  BG2_DIRECT_256 = 0x4084,  // bitmap, direct colour, 256 x 256
  // Also the full blend weight: the two layers' weights add up to 16 throughout the cross-fade.
  CROSS_FADE_FRAMES = 16,
  LAYER_BG0 = 1,
  LAYER_BG2 = 4,
};

// Types 0, 1 and 3 darken (or whiten) both screens, the season's too.
u32 WholeScreenKind(u32 type) { return type == WAY_FADE_WHITE ? KIND_WHITE : KIND_BLACK; }

// A group past the tables reads group 0.
u32 Group(u32 group) { return group < TRANSITION_GROUPS ? group : 0; }

u32 ZoneGroup(u16 zone) { return Group(GetMapTransitionEffectType(zone)); }

GameTransitionWork *Work(void *work) { return (GameTransitionWork *)work; }

GameEvent *NewTransition(GSYS *gsys, Field *field, GameEventFunc run, u32 type) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, run, sizeof(GameTransitionWork));
  GameTransitionWork *w = Work(GameEvent_GetData(event));
  w->gsys = gsys;
  w->field = field;
  w->type = type;
  // A default by type. Fade() below replaces the kind and speed for the events that are plain
  // fades.
  w->fadeKind = EventGameTransition_GetFadeKind(type);
  w->fadeSpeed = -1;
  return event;
}

// The second call of a fade ends it, at once with the skip-wait flag.
int FadeWait(const GameTransitionWork *w) {
  // With skipWait set, the event ends while the fade begun on the first call may still be running.
  return w->skipWait == 1 || !QJL_FadeIsRunning() ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
}

void RestoreField2D(Field *field) {
  FieldG3D_SetLCDConfigKeepBGs(field);
  EventGameTransition_ResetBgAffine(field);
}

int RunFadeOut(GameEvent *, int *step, void *work) {
  GameTransitionWork *w = Work(work);
  if (*step != 0) return FadeWait(w);
  // The level goes from 0, the plain picture, to 16, fully covered. The fades in use 16 to 0.
  QJL_FadeSet((s32)w->fadeKind, 0, 16, -1);
  *step = 1;
  return GAME_EVENT_CONTINUE;
}

int RunFadeIn(GameEvent *, int *step, void *work) {
  GameTransitionWork *w = Work(work);
  if (*step != 0) return FadeWait(w);
  // Done before the fade in begins, while the screens are still covered.
  if (w->restore) RestoreField2D(w->field);
  QJL_FadeSet((s32)w->fadeKind, 16, 0, -1);
  *step = 1;
  return GAME_EVENT_CONTINUE;
}

int RunFadeInWithBgRestore(GameEvent *, int *step, void *work) {
  GameTransitionWork *w = Work(work);
  if (*step != 0) return FadeWait(w);
  // Unlike RunFadeIn, this uses the speed stored in the work and restores the screens on every
  // run, whatever the restore field says.
  QJL_FadeSet((s32)w->fadeKind, 16, 0, w->fadeSpeed);
  RestoreField2D(w->field);
  *step = 1;
  return GAME_EVENT_CONTINUE;
}

// A wipe in restores the field's screens first.
int RunWipe(GameEvent *, int *step, void *work) {
  GameTransitionWork *w = Work(work);
  const bool in = w->restore != 0;
  switch (*step) {
    case 0:
      if (in) RestoreField2D(w->field);
      // The sub screen fades alongside the wipe on the main one. Later steps wait for the wipe
      // only, not for this fade.
      QJL_FadeSet(KIND_SUB, in ? 16 : 0, in ? 0 : 16, -1);
      break;
    case 1:
      QJL_WipeSet(WIPE_MODE, w->pattern, w->pattern, 0, WIPE_DIVISIONS, WIPE_SYNC, Field_GetHeapID(w->field));
      break;
    case 2:
      // Returning without raising the step repeats this case on the next call until the wipe is
      // done.
      if (!QJL_WipeIsFinished()) return GAME_EVENT_CONTINUE;
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  ++*step;
  return GAME_EVENT_CONTINUE;
}

GameEvent *Fade(GameEvent *event, u32 kind, u32 skipWait, u32 restore, s32 speed) {
  GameTransitionWork *w = Work(GameEvent_GetData(event));
  w->fadeKind = kind;
  w->skipWait = skipWait;
  w->restore = restore;
  w->fadeSpeed = speed;
  return event;
}

// The whole capture happens inside one call, including its waits for VBlank, so there are no steps
// to count.
int RunBuildingEntry(GameEvent *, int *, void *work) {
  setupScreenForEnterBuilding(Work(work)->field);
  return GAME_EVENT_FINISHED;
}

u8 *BankDThroughLcdc() { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[BANK_D]; }

// The captured still dissolves into the live field, then the field's own
// screens and window graphics come back.
int RunDefaultFadeIn(GameEvent *, int *step, void *work) {
  GameTransitionWork *w = Work(work);
  switch (*step) {
    case 0:
      // Stays set through every step and is cleared only when the last one finishes, so it covers
      // the reloading after the dissolve too.
      Field_SetEffectRunningFlag(w->field, 1);
      w->blend = CROSS_FADE_FRAMES;
      // The captured still on background 2 goes in front of the live field on background 0. At
      // first it has the full weight of 16 and the field has 0.
      G2_SetBG2Priority(0);
      G2_SetBG0Priority(1);
      QJL_BGSysSetBGEnabledA(LAYER_BG0, TRUE);
      G2_SetBlendAlpha(LAYER_BG2, LAYER_BG0, CROSS_FADE_FRAMES, 0);
      QJL_FadeSet(KIND_SUB, 16, 0, -1);
      break;
    case 1:
      // Runs for 16 calls, from weights 15 and 1 down to 0 and 16, and the call after that moves
      // on to the cleanup.
      if (w->blend > 0) {
        w->blend--;
        G2_ChangeBlendAlpha(w->blend, CROSS_FADE_FRAMES - w->blend);
        return GAME_EVENT_CONTINUE;
      }
      // The still is hidden before its bank is taken away. Bank D must be mapped to LCDC for the
      // processor to clear it at that address, and only then goes back to the backgrounds.
      QJL_BGSysSetBGEnabledA(LAYER_BG2, FALSE);
      GX_SetBankForLCDC(GX_VRAM_D);
      std::memset(BankDThroughLcdc(), 0, BANK_D_BYTES);
      GX_SetBankForBG(GX_VRAM_D);
      resetBuildingEnterVBlankCallback();
      break;
    // From here each call does one piece of the rebuilding, which spreads the work over several
    // calls.
    case 2: FieldG3D_SetLCDConfigKeepBGs(w->field); break;
    case 3: FieldG2D_Prepare3DSurfaceDelayed(w->field); break;
    case 4:
      // The window graphics may load only once the printer's setup is done, so this step repeats
      // until then.
      if (!MsgBGPrinter_IsSetupDone(Field_GetMsgBGSys(w->field))) return GAME_EVENT_CONTINUE;
      MsgBGPrinter_LoadWindowGraphicsStep(Field_GetMsgBGSys(w->field), 0);
      break;
    case 5:
    // Steps 5 and 6 load parts 1 and 2, after part 0 in step 4.
    case 6: MsgBGPrinter_LoadWindowGraphicsStep(Field_GetMsgBGSys(w->field), (u32)(*step - 4)); break;
    default:
      Field_SetEffectRunningFlag(w->field, 0);
      return GAME_EVENT_FINISHED;
  }
  ++*step;
  return GAME_EVENT_CONTINUE;
}

int RunSeasonBanner(GameEvent *event, int *step, void *work) {
  GameTransitionWork *w = Work(work);
  if (*step != 0) return GAME_EVENT_FINISHED;
  *step = 1;
  // The banner is an event of its own, chained onto this one. The variant with a callback is used
  // only when one was given. This event finishes on its next call.
  GameEvent_ChainNext(event, w->callback ? EventSeasonBanner_CreateFieldTransitionEx(w->gsys, w->field,
                                                                                      w->previousSeason, w->newSeason,
                                                                                      w->callback, w->user)
                                         : EventSeasonBanner_CreateFieldTransition(w->gsys, w->field,
                                                                                   w->previousSeason, w->newSeason));
  return GAME_EVENT_CONTINUE;
}

// Facing 0 up, 1 down, 3 right, anything else left.
u32 FacingWipe(Field *field) {
  static constexpr u32 BY_FACING[4] = {WAY_WIPE_UP, WAY_WIPE_DOWN, WAY_WIPE_LEFT, WAY_WIPE_RIGHT};
  // Without a field or a player the facing counts as 2, which gives the wipe to the left, as does
  // a value out of range.
  const s32 face = field && Field_HasPlayer(field) ? FieldPlayer_GetFaceDir(Field_GetPlayer(field)) : 2;
  return BY_FACING[face >= 0 && face < 4 ? face : 2];
}

// Wipe patterns by type 4-8, out and in (type 4 has no wipe in).
constexpr u32 WIPE_OUT_PATTERN[5] = {8, 2, 4, 10, 6};
// The 0 only fills the place of type 4. CallFieldMapEntranceInTransition never asks for that wipe.
constexpr u32 WIPE_IN_PATTERN[5] = {0, 3, 5, 7, 11};

GameEvent *Wipe(GSYS *gsys, Field *field, u32 type, bool in) {
  GameEvent *event = NewTransition(gsys, field, RunWipe, type);
  GameTransitionWork *w = Work(GameEvent_GetData(event));
  // The tables start at WAY_WIPE, so type 6 reads index 2: pattern 4 going out, 5 coming in. The
  // type must be one of the five wipes, as nothing checks the index here.
  w->pattern = (in ? WIPE_IN_PATTERN : WIPE_OUT_PATTERN)[type - WAY_WIPE];
  w->restore = in ? 1 : 0;
  return event;
}
GameEvent *WipeOut(GSYS *gsys, Field *field, u32 type) { return Wipe(gsys, field, type, false); }
GameEvent *WipeIn(GSYS *gsys, Field *field, u32 type) { return Wipe(gsys, field, type, true); }

}  // namespace

u32 EventGameTransition_LookupExitEffect(u32 fromGroup, u32 toGroup) {
  // Both groups are brought into range first, so an unknown group reads row or column 0.
  return TRANSITION_TABLE[Group(fromGroup)][Group(toGroup)];
}
u32 EventGameTransition_LookupEntranceEffect(u32 fromGroup, u32 toGroup) {
  return TRANSITION_TABLE_2[Group(fromGroup)][Group(toGroup)];
}
u32 GetOutTransitionTypeBetweenZones(u16 from, u16 to) {
  return EventGameTransition_LookupExitEffect(ZoneGroup(from), ZoneGroup(to));
}
u32 GetInTransitionTypeBetweenZones(u16 from, u16 to) {
  return EventGameTransition_LookupEntranceEffect(ZoneGroup(from), ZoneGroup(to));
}

// Relies on the building and wipe types being numbered in one run from WAY_BUILDING to
// WAY_WIPE_FACING. Those fade the sub screen only, white has its own kind, and everything else
// blackens both screens.
u32 EventGameTransition_GetFadeKind(u32 type) {
  if (type == WAY_FADE_WHITE) return KIND_WHITE;
  return type >= WAY_BUILDING && type <= WAY_WIPE_FACING ? KIND_SUB : KIND_BLACK;
}

GameEvent *EventGameTransition_CreateFadeOutEventForEffect(GSYS *gsys, Field *field, u32 type, u32 skipWait) {
  return Fade(NewTransition(gsys, field, RunFadeOut, type), WholeScreenKind(type), skipWait, 0, -1);
}
GameEvent *EventGameTransition_CreateFadeOutEvent(GSYS *gsys, Field *field, u32 type, u32 skipWait) {
  return EventGameTransition_CreateFadeOutEventForEffect(gsys, field, type, skipWait);
}
GameEvent *EventGameTransition_CreateFadeInEventForEffect(GSYS *gsys, Field *field, u32 type, u32 skipWait,
                                                          u32 restore) {
  return Fade(NewTransition(gsys, field, RunFadeIn, type), WholeScreenKind(type), skipWait, restore, -1);
}
GameEvent *EventGameTransition_CreateFadeInEventWithBgRestore(GSYS *gsys, Field *field, u32 type, u32 skipWait,
                                                              s32 speed) {
  // Takes the kind by type rather than the whole-screen kind, so a building or wipe type brings
  // back only the sub screen here.
  return Fade(NewTransition(gsys, field, RunFadeInWithBgRestore, type), EventGameTransition_GetFadeKind(type),
              skipWait, 1, speed);
}
GameEvent *EventGameTransition_CreateFadeOutEventDefault(GSYS *gsys, Field *field) {
  return NewTransition(gsys, field, RunBuildingEntry, WAY_BUILDING);
}
GameEvent *EventGameTransition_CreateFadeInEventDefault(GSYS *gsys, Field *field) {
  return NewTransition(gsys, field, RunDefaultFadeIn, WAY_BUILDING);
}
// The wipes by type: 4 (out only) and 5-8 up, down, left, right.
GameEvent *EventGameTransition_CreateWipeOutEvent(GSYS *gsys, Field *field) { return WipeOut(gsys, field, WAY_WIPE); }
GameEvent *EventGameTransition_CreateWipeOutEventUp(GSYS *gsys, Field *field) { return WipeOut(gsys, field, WAY_WIPE_UP); }
GameEvent *EventGameTransition_CreateWipeOutEventDown(GSYS *gsys, Field *field) { return WipeOut(gsys, field, WAY_WIPE_DOWN); }
GameEvent *EventGameTransition_CreateWipeOutEventLeft(GSYS *gsys, Field *field) { return WipeOut(gsys, field, WAY_WIPE_LEFT); }
GameEvent *EventGameTransition_CreateWipeOutEventRight(GSYS *gsys, Field *field) { return WipeOut(gsys, field, WAY_WIPE_RIGHT); }
GameEvent *EventGameTransition_CreateWipeInEventUp(GSYS *gsys, Field *field) { return WipeIn(gsys, field, WAY_WIPE_UP); }
GameEvent *EventGameTransition_CreateWipeInEventDown(GSYS *gsys, Field *field) { return WipeIn(gsys, field, WAY_WIPE_DOWN); }
GameEvent *EventGameTransition_CreateWipeInEventLeft(GSYS *gsys, Field *field) { return WipeIn(gsys, field, WAY_WIPE_LEFT); }
GameEvent *EventGameTransition_CreateWipeInEventRight(GSYS *gsys, Field *field) { return WipeIn(gsys, field, WAY_WIPE_RIGHT); }
GameEvent *EventGameTransition_StartFadeOutByFacing(GSYS *gsys, Field *field) { return WipeOut(gsys, field, FacingWipe(field)); }
GameEvent *EventGameTransition_StartFadeInByFacing(GSYS *gsys, Field *field) { return WipeIn(gsys, field, FacingWipe(field)); }
GameEvent *EventGameTransition_SeasonBanner_Create(GSYS *gsys, Field *field, u8 previousSeason, u8 newSeason) {
  return EventGameTransition_CreateSeasonFadeInEventWithCallback(gsys, field, previousSeason, newSeason, nullptr,
                                                                 nullptr);
}
GameEvent *EventGameTransition_CreateSeasonFadeInEventWithCallback(GSYS *gsys, Field *field, u8 previousSeason,
                                                                   u8 newSeason, SeasonBannerCallback callback,
                                                                   void *user) {
  // The whole work is then assigned by position, replacing what NewTransition stored. A field
  // added to or moved within GameTransitionWork shifts these values, so the list must change with
  // it.
  GameEvent *event = NewTransition(gsys, field, RunSeasonBanner, WAY_SEASON);
  *Work(GameEvent_GetData(event)) = {gsys, field, WAY_SEASON, EventGameTransition_GetFadeKind(WAY_SEASON), -1, 0, 0,
                                     0, 0, previousSeason, newSeason, callback, user};
  return event;
}

GameEvent *CallFieldMapEntranceOutTransitionDefault(GSYS *gsys, void *fieldWork, u32 type, u32 skipWait) {
  Field *field = (Field *)fieldWork;
  switch (type) {
    case WAY_FADE:
    case WAY_FADE_WHITE:
    // On the way out a season change is a plain fade to black. The banner appears only on the way
    // in.
    case WAY_SEASON: return EventGameTransition_CreateFadeOutEventForEffect(gsys, field, type, skipWait);
    case WAY_WIPE:
    case WAY_WIPE_UP:
    case WAY_WIPE_DOWN:
    case WAY_WIPE_LEFT:
    case WAY_WIPE_RIGHT: return WipeOut(gsys, field, type);
    case WAY_WIPE_FACING: return EventGameTransition_StartFadeOutByFacing(gsys, field);
    // Takes the building type and any number without a case, so an unexpected table entry still
    // gives an event.
    default: return EventGameTransition_CreateFadeOutEventDefault(gsys, field);
  }
}

GameEvent *CallFieldMapEntranceInTransition(GSYS *gsys, void *fieldWork, u32 type, u32 skipWait, u32 restore,
                                            u32 previousSeason, u32 newSeason) {
  Field *field = (Field *)fieldWork;
  switch (type) {
    case WAY_FADE:
    case WAY_FADE_WHITE: return EventGameTransition_CreateFadeInEventForEffect(gsys, field, type, skipWait, restore);
    case WAY_SEASON: return EventGameTransition_SeasonBanner_Create(gsys, field, (u8)previousSeason, (u8)newSeason);
    case WAY_WIPE_UP:
    case WAY_WIPE_DOWN:
    case WAY_WIPE_LEFT:
    case WAY_WIPE_RIGHT: return WipeIn(gsys, field, type);
    case WAY_WIPE_FACING: return EventGameTransition_StartFadeInByFacing(gsys, field);
    // WAY_WIPE has no case here, as it has no wipe in, so it shares the cross-fade with the
    // building type.
    default: return EventGameTransition_CreateFadeInEventDefault(gsys, field);
  }
}

void FieldG3D_SetLCDConfigKeepBGs(Field *) {
  // Read before the configuration is set again, so the same backgrounds can be switched back on
  // after it.
  const u8 main = QJL_BGSysGetEnabledBGsA(), sub = QJL_BGSysGetEnabledBGsB();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(main);
  QJL_BGSysSetEnabledBGsB(sub);
}

void EventGameTransition_ResetBgAffine(Field *field) { FieldG2D_Prepare3DSurface(field); }

// The main picture is kept in bank D and shown as background 2 while the
// field is freed and rebuilt behind it.
void setupScreenForEnterBuilding(Field *) {
  QJL_FadeSet(KIND_SUB, 0, 16, -1);
  // The display capture can write to bank D only while the bank is mapped to LCDC.
  GX_SetBankForLCDC(GX_VRAM_D);
  GXi_Reg32(GX_REG_DISPCAPCNT) = CAPTURE_WHOLE_MAIN_TO_D;
  // A capture begins at the top of a frame. The first wait ends the frame already being drawn, and
  // the second ends the one that was captured.
  PORT_WaitVBlankIntr();
  PORT_WaitVBlankIntr();
  const QJL_BGSysLCDConfig none{};
  // Has to follow the capture, as it replaces the display setup the picture was taken from.
  QJL_BGSysSetLCDConfig(&none);
  // Background 2's control register lies two 16-bit registers after background 0's. The mask
  // spares the priority and mosaic bits and rewrites the rest.
  G2i_Set16(GX_REG_BG0CNT + 4, (u16)~BG2_KEPT_BITS, BG2_DIRECT_256);
  // Bank D now holds the finished picture, so it can be handed to the backgrounds. It stays there
  // until RunDefaultFadeIn clears it.
  GX_SetBankForBG(GX_VRAM_D);
  // Priority 0 puts the still in front, before the layer is switched on.
  G2_SetBG2Priority(0);
  QJL_BGSysSetBGEnabledA(LAYER_BG2, TRUE);
  setBuildingEnterVBlankCallback();
}

}  // namespace QZ_NS
