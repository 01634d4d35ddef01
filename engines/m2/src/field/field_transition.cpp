// The field's screen transitions: the effect of a zone pair from the two
// ROM tables, and the fade, wipe, banner and building-entry events.
#include "m2/field_transition.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/field_actor_grid.h"
#include "m2/field_g3d.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Picks the visual effect for moving between two zones and builds the event that plays it. The
// zones' types index one table for leaving and another for arriving, and the resulting effect
// selects a creator function. Creators fill a GameTransitionWork through Make, and the callback
// then advances its sequence number from 0, returning WAIT until it is done. The building pair
// shares screen state across two events: the out event leaves a captured picture in VRAM bank D on
// BG2 with a VBlank callback installed, and the default in event blends the picture away and
// removes both.
enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  WIPE_MODE = 3,
  WIPE_STEPS = 6,
  WIPE_FRAMES = 1,
  BG2_DIRECT_BITMAP = 0x4084,
  BG2_KEEP_BITS = 0x0043,
  CAPTURE_SIZE_FULL = 3,
  CAPTURE_BANK_D = 3,
  CAPTURE_EVA = 16,
  BANK_D_LCDC_OFFSET = 0x60000,
  BANK_D_SIZE = 0x20000,
  BLEND_STEPS = 16,
  WINDOW_GRAPHICS_STEPS = 3,
};

// Rows: the source zone's transition type; columns: the destination's.
QZ_MACHDATA static u32 sExitEffects[TRANSITION_TYPES][TRANSITION_TYPES];
// Laid out like the exit table: the source zone's type picks the row here too, although the effect
// plays on arrival.
QZ_MACHDATA static u32 sEntranceEffects[TRANSITION_TYPES][TRANSITION_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_transition_table", sExitEffects, nullptr)
QZ_ASSET(QZ_GAME_CODE, "field_transition_table_2", sEntranceEffects, nullptr)

// Types past the tables read the plain fade.
static u32 Lookup(const u32 (&table)[TRANSITION_TYPES][TRANSITION_TYPES], u32 src, u32 dst) {
  // Both indices are unsigned, so this one comparison each is enough to keep the read inside the
  // table.
  if (src >= TRANSITION_TYPES || dst >= TRANSITION_TYPES) return TRANSITION_FADE;
  return table[src][dst];
}

u32 EventGameTransition_LookupExitEffect(u32 srcType, u32 dstType) { return Lookup(sExitEffects, srcType, dstType); }
u32 EventGameTransition_LookupEntranceEffect(u32 srcType, u32 dstType) {
  return Lookup(sEntranceEffects, srcType, dstType);
}

// Zone numbers are first mapped to transition types; the tables know nothing of single zones.
u32 GetOutTransitionTypeBetweenZones(u32 srcZone, u32 dstZone) {
  return EventGameTransition_LookupExitEffect(GetMapTransitionEffectType(srcZone), GetMapTransitionEffectType(dstZone));
}
u32 GetInTransitionTypeBetweenZones(u32 srcZone, u32 dstZone) {
  return EventGameTransition_LookupEntranceEffect(GetMapTransitionEffectType(srcZone),
                                                  GetMapTransitionEffectType(dstZone));
}

// The range test depends on the order of the effect constants: an effect placed between
// TRANSITION_BUILDING and TRANSITION_WIPE_FACING gets FADE_KIND_SUB, both ends included. White is
// tested first and therefore wins over the range.
u32 EventGameTransition_GetFadeKind(u32 effect) {
  if (effect == TRANSITION_FADE_WHITE) return FADE_KIND_WHITE;
  if (effect >= TRANSITION_BUILDING && effect <= TRANSITION_WIPE_FACING) return FADE_KIND_SUB;
  return FADE_KIND_BLACK;
}

// ---------------------------------------------------------------- creation

static GameEvent *Make(GameSystem *system, Field *field, GameEventFunc callback, u32 effect) {
  // Sets what the callbacks have in common. The creator must itself fill noWait, restoreBg, the
  // seasons or the banner callback when its event function reads them.
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(GameTransitionWork));
  GameTransitionWork *w = (GameTransitionWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->effect = effect;
  w->fadeKind = EventGameTransition_GetFadeKind(effect);
  w->fadeSpeed = FADE_SPEED_DEFAULT;
  return event;
}

// With noWait set to 1 the event ends on its second call while the fade may still be running.
GameEvent *EventGameTransition_CreateFadeOutEventForEffect(GameSystem *system, Field *field, u32 effect, u32 noWait,
                                                           s32 fadeSpeed) {
  GameEvent *event = Make(system, field, EventGameTransition_RunFadeOut, effect);
  GameTransitionWork *w = (GameTransitionWork *)GameEvent_GetData(event);
  w->noWait = noWait;
  w->fadeSpeed = fadeSpeed;
  return event;
}

// Takes no speed, because the fade-in callback uses FADE_SPEED_DEFAULT whatever the work holds.
GameEvent *EventGameTransition_CreateFadeInEventForEffect(GameSystem *system, Field *field, u32 effect, u32 noWait,
                                                          u32 restoreBg) {
  GameEvent *event = Make(system, field, EventGameTransition_RunFadeIn, effect);
  GameTransitionWork *w = (GameTransitionWork *)GameEvent_GetData(event);
  w->noWait = noWait;
  w->restoreBg = restoreBg;
  return event;
}

GameEvent *EventGameTransition_CreateFadeOutEvent(GameSystem *system, Field *field, u32 effect, u32 noWait) {
  // The literal 0 replaces the FADE_SPEED_DEFAULT that Make has put in the work.
  return EventGameTransition_CreateFadeOutEventForEffect(system, field, effect, noWait, 0);
}

// Differs from the plain fade-in in that its callback uses the given speed and restores the
// backgrounds in every case.
GameEvent *EventGameTransition_CreateFadeInEventWithBgRestore(GameSystem *system, Field *field, u32 effect, u32 noWait,
                                                              s32 fadeSpeed) {
  GameEvent *event = Make(system, field, EventGameTransition_RunFadeInWithBgRestore, effect);
  GameTransitionWork *w = (GameTransitionWork *)GameEvent_GetData(event);
  w->noWait = noWait;
  w->fadeSpeed = fadeSpeed;
  w->restoreBg = 1;
  return event;
}

// Pairs with EventGameTransition_CreateFadeInEventDefault, which undoes the bank, background and
// callback set-up this event leaves behind.
GameEvent *EventGameTransition_CreateFadeOutEventDefault(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunBuildingEntry, TRANSITION_BUILDING);
}
GameEvent *EventGameTransition_CreateFadeInEventDefault(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunDefaultFadeIn, TRANSITION_BUILDING);
}
GameEvent *EventGameTransition_CreateWipeOutEvent(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeOut, TRANSITION_WIPE);
}
GameEvent *EventGameTransition_CreateWipeOutEventUp(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeOutUp, TRANSITION_WIPE_UP);
}
GameEvent *EventGameTransition_CreateWipeOutEventDown(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeOutDown, TRANSITION_WIPE_DOWN);
}
GameEvent *EventGameTransition_CreateWipeOutEventLeft(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeOutLeft, TRANSITION_WIPE_LEFT);
}
GameEvent *EventGameTransition_CreateWipeOutEventRight(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeOutRight, TRANSITION_WIPE_RIGHT);
}
GameEvent *EventGameTransition_CreateWipeInEventUp(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeInUp, TRANSITION_WIPE_UP);
}
GameEvent *EventGameTransition_CreateWipeInEventDown(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeInDown, TRANSITION_WIPE_DOWN);
}
GameEvent *EventGameTransition_CreateWipeInEventLeft(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeInLeft, TRANSITION_WIPE_LEFT);
}
GameEvent *EventGameTransition_CreateWipeInEventRight(GameSystem *system, Field *field) {
  return Make(system, field, EventGameTransition_RunWipeInRight, TRANSITION_WIPE_RIGHT);
}

// Without a field or a player the answer is DIR_LEFT, so the facing wipes below still get a valid
// direction.
static u32 PlayerFacing(Field *field) {
  FieldPlayer *player = field && Field_HasPlayer(field) ? Field_GetPlayer(field) : nullptr;
  return player ? FieldPlayer_GetFaceDir(player) : DIR_LEFT;
}

// The facing is read when the event is created, not when it runs; a player who turns in between
// does not change the wipe.
GameEvent *EventGameTransition_StartFadeOutByFacing(GameSystem *system, Field *field) {
  switch (PlayerFacing(field)) {
  case DIR_UP: return EventGameTransition_CreateWipeOutEventUp(system, field);
  case DIR_DOWN: return EventGameTransition_CreateWipeOutEventDown(system, field);
  case DIR_RIGHT: return EventGameTransition_CreateWipeOutEventRight(system, field);
  default: return EventGameTransition_CreateWipeOutEventLeft(system, field);
  }
}

GameEvent *EventGameTransition_StartFadeInByFacing(GameSystem *system, Field *field) {
  switch (PlayerFacing(field)) {
  case DIR_UP: return EventGameTransition_CreateWipeInEventUp(system, field);
  case DIR_DOWN: return EventGameTransition_CreateWipeInEventDown(system, field);
  case DIR_RIGHT: return EventGameTransition_CreateWipeInEventRight(system, field);
  default: return EventGameTransition_CreateWipeInEventLeft(system, field);
  }
}

GameEvent *EventGameTransition_SeasonBanner_Create(GameSystem *system, Field *field, u32 firstSeason, u32 lastSeason) {
  GameEvent *event = Make(system, field, EventGameTransition_SeasonBanner_Callback, TRANSITION_SEASON);
  GameTransitionWork *w = (GameTransitionWork *)GameEvent_GetData(event);
  w->firstSeason = (u8)firstSeason;
  w->lastSeason = (u8)lastSeason;
  return event;
}

// The callback and its argument are only stored here and passed to the banner on the event's first
// run, so the argument must still be valid by then.
GameEvent *EventGameTransition_CreateSeasonFadeInEventWithCallback(GameSystem *system, Field *field, u32 firstSeason,
                                                                   u32 lastSeason, SeasonBannerCallback callback,
                                                                   void *argument) {
  GameEvent *event = Make(system, field, EventGameTransition_RunSeasonFadeInWithCallback, TRANSITION_SEASON);
  GameTransitionWork *w = (GameTransitionWork *)GameEvent_GetData(event);
  w->firstSeason = (u8)firstSeason;
  w->lastSeason = (u8)lastSeason;
  w->callback = callback;
  w->argument = argument;
  return event;
}

// noWait and fadeSpeed matter only to the fades; wipes and the building entry ignore them. A
// season change leaves with an ordinary fade, since the banner belongs to the arrival. Effects
// without a case take the building entry.
GameEvent *CallFieldMapEntranceOutTransition(GameSystem *system, Field *field, u32 effect, u32 noWait, s32 fadeSpeed) {
  switch (effect) {
  case TRANSITION_FADE:
  case TRANSITION_FADE_WHITE:
  case TRANSITION_SEASON:
    return EventGameTransition_CreateFadeOutEventForEffect(system, field, effect, noWait, fadeSpeed);
  case TRANSITION_WIPE: return EventGameTransition_CreateWipeOutEvent(system, field);
  case TRANSITION_WIPE_UP: return EventGameTransition_CreateWipeOutEventUp(system, field);
  case TRANSITION_WIPE_DOWN: return EventGameTransition_CreateWipeOutEventDown(system, field);
  case TRANSITION_WIPE_LEFT: return EventGameTransition_CreateWipeOutEventLeft(system, field);
  case TRANSITION_WIPE_RIGHT: return EventGameTransition_CreateWipeOutEventRight(system, field);
  case TRANSITION_WIPE_FACING: return EventGameTransition_StartFadeOutByFacing(system, field);
  default: return EventGameTransition_CreateFadeOutEventDefault(system, field);
  }
}

GameEvent *CallFieldMapEntranceOutTransitionDefault(GameSystem *system, Field *field, u32 effect, u32 noWait) {
  return CallFieldMapEntranceOutTransition(system, field, effect, noWait, FADE_SPEED_DEFAULT);
}

// restoreBg and noWait reach only the two fades, and the seasons only the banner. TRANSITION_WIPE
// has no case here and takes the default cross-fade along with TRANSITION_BUILDING.
GameEvent *CallFieldMapEntranceInTransition(GameSystem *system, Field *field, u32 effect, u32 noWait, u32 restoreBg,
                                            u32 firstSeason, u32 lastSeason) {
  switch (effect) {
  case TRANSITION_FADE:
  case TRANSITION_FADE_WHITE:
    return EventGameTransition_CreateFadeInEventForEffect(system, field, effect, noWait, restoreBg);
  case TRANSITION_SEASON: return EventGameTransition_SeasonBanner_Create(system, field, firstSeason, lastSeason);
  case TRANSITION_WIPE_UP: return EventGameTransition_CreateWipeInEventUp(system, field);
  case TRANSITION_WIPE_DOWN: return EventGameTransition_CreateWipeInEventDown(system, field);
  case TRANSITION_WIPE_LEFT: return EventGameTransition_CreateWipeInEventLeft(system, field);
  case TRANSITION_WIPE_RIGHT: return EventGameTransition_CreateWipeInEventRight(system, field);
  case TRANSITION_WIPE_FACING: return EventGameTransition_StartFadeInByFacing(system, field);
  default: return EventGameTransition_CreateFadeInEventDefault(system, field);
  }
}

// ---------------------------------------------------------------- screen set-up

void FieldG3D_SetLCDConfigKeepBGs(Field *) {
  // The enabled planes of both screens are saved before the configuration is set and put back
  // afterwards, so a plane that was hidden stays hidden.
  const u32 mainMask = QJL_BGSysGetEnabledBGsA();
  const u32 subMask = QJL_BGSysGetEnabledBGsB();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(mainMask);
  QJL_BGSysSetEnabledBGsB(subMask);
}

void EventGameTransition_ResetBgAffine(Field *field) { FieldG2D_Prepare3DSurface(field); }

// The CPU's view of bank D while it is mapped there.
static u8 *BankD() { return s_HW_LCDC_VRAM + BANK_D_LCDC_OFFSET; }

// Freezes the current picture: the display is captured into bank D, and BG2 then shows that bank
// as a bitmap. The order is fixed, because the bank has to be in LCDC mode while the capture
// writes it and in BG mode before BG2 can read it.
void setupScreenForEnterBuilding(Field *field) {
  QJL_FadeSet(FADE_KIND_SUB, 0, 16, FADE_SPEED_DEFAULT);
  FieldLensFlare_Cancel(Field_GetLensFlare(field));
  GX_SetBankForLCDC(GX_VRAM_D);
  GX_SetCapture(CAPTURE_SIZE_FULL, 0, 0, 0, CAPTURE_BANK_D, CAPTURE_EVA, 0);
  // The capture starts with a new frame, so the first wait reaches that start and the second lets
  // a full frame be written. Remapping bank D sooner would cut the picture short.
  PORT_WaitVBlankIntr();
  PORT_WaitVBlankIntr();
  const QJL_BGSysLCDConfig none = {0, 0, 0, 0};
  QJL_BGSysSetLCDConfig(&none);
  // The mask works out as ~0x0043 & 0xFFFF = 0xFFBC, which leaves bits 0, 1 and 6 of the BG2
  // control register out of the write.
  G2i_Set16(GX_REG_BG0CNT + 4, (u32)~BG2_KEEP_BITS & 0xFFFF, BG2_DIRECT_BITMAP);
  GX_SetBankForBG(GX_VRAM_D);
  // Priority 0 is the front-most, so the frozen picture covers the field behind it.
  G2_SetBG2Priority(0);
  QJL_BGSysSetBGEnabledA(PLANE_BG2, TRUE);
  // Stays installed after this event has ended; step 1 of EventGameTransition_RunDefaultFadeIn
  // takes it out.
  setBuildingEnterVBlankCallback();
}

// ---------------------------------------------------------------- running

static GameTransitionWork *W(void *work) { return (GameTransitionWork *)work; }

// Only the exact value 1 skips the wait; any other noWait value still waits for the fade.
static BOOL FadeDone(const GameTransitionWork *w) { return w->noWait == 1 || !QJL_FadeIsRunning(); }

// The field comes back: its screens first when asked, then the fade and the
// lens flare.
static void StartFadeIn(GameTransitionWork *w, u32 fadeKind, u32 restoreBg) {
  // The screens are put in order while the picture is still faded out, before the fade starts to
  // reveal them.
  if (restoreBg) {
    FieldG3D_SetLCDConfigKeepBGs(w->field);
    EventGameTransition_ResetBgAffine(w->field);
  }
  QJL_FadeSet(fadeKind, 16, 0, FADE_SPEED_DEFAULT);
  FieldLensFlare_GreenlightStart(Field_GetLensFlare(w->field));
}

// The first call starts the fade and always returns WAIT, so the event takes at least two calls
// even with noWait.
BOOL EventGameTransition_RunFadeOut(GameEvent *, int *seq, void *work) {
  GameTransitionWork *w = W(work);
  if (*seq == 0) {
    // Levels run from 0 (visible) to 16 (faded out); the fade-ins pass the same two numbers the
    // other way round.
    QJL_FadeSet(w->fadeKind, 0, 16, w->fadeSpeed);
    FieldLensFlare_Cancel(Field_GetLensFlare(w->field));
    ++*seq;
    return WAIT;
  }
  return FadeDone(w) ? END : WAIT;
}

BOOL EventGameTransition_RunFadeIn(GameEvent *, int *seq, void *work) {
  GameTransitionWork *w = W(work);
  if (*seq == 0) {
    StartFadeIn(w, w->fadeKind, w->restoreBg);
    ++*seq;
    return WAIT;
  }
  return FadeDone(w) ? END : WAIT;
}

// Unlike StartFadeIn, this cancels the lens flare instead of letting it start, and restores the
// screens without looking at restoreBg.
BOOL EventGameTransition_RunFadeInWithBgRestore(GameEvent *, int *seq, void *work) {
  GameTransitionWork *w = W(work);
  if (*seq == 0) {
    QJL_FadeSet(w->fadeKind, 16, 0, w->fadeSpeed);
    FieldLensFlare_Cancel(Field_GetLensFlare(w->field));
    FieldG3D_SetLCDConfigKeepBGs(w->field);
    EventGameTransition_ResetBgAffine(w->field);
    ++*seq;
    return WAIT;
  }
  return FadeDone(w) ? END : WAIT;
}

// Finishes in a single call, but that call blocks for the two VBlank waits inside the set-up.
BOOL EventGameTransition_RunBuildingEntry(GameEvent *, int *, void *work) {
  setupScreenForEnterBuilding(W(work)->field);
  return END;
}

// Blends from the frozen picture to the live field, then gives the screen back one step a call.
// The field's effect-running flag is raised in step 0 and lowered only in the last step, so it
// covers the whole sequence.
BOOL EventGameTransition_RunDefaultFadeIn(GameEvent *, int *seq, void *work) {
  GameTransitionWork *w = W(work);
  switch (*seq) {
  case 0:
    Field_SetEffectRunningFlag(w->field, 1);
    w->blend = BLEND_STEPS;
    // The frozen picture on BG2 must lie in front of BG0 for the blend, which starts at weights 16
    // and 0, so nothing visibly changes yet.
    G2_SetBG2Priority(0);
    G2_SetBG0Priority(1);
    QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
    G2_SetBlendAlpha(PLANE_BG2, PLANE_BG0, BLEND_STEPS, 0);
    QJL_FadeSet(FADE_KIND_SUB, 16, 0, FADE_SPEED_DEFAULT);
    FieldLensFlare_Cancel(Field_GetLensFlare(w->field));
    ++*seq;
    return WAIT;
  case 1:
    // The first call sets the weights to 15 and 1, the sixteenth to 0 and 16. The call after that
    // finds blend at 0 and goes on to the clean-up.
    if (w->blend > 0) {
      w->blend--;
      G2_ChangeBlendAlpha(w->blend, BLEND_STEPS - w->blend);
      return WAIT;
    }
    {
      // BG2 is switched off before its bank is taken away, or it would show whatever the remapping
      // leaves there.
      QJL_BGSysSetBGEnabledA(PLANE_BG2, FALSE);
      // Remembered first because moving bank D to LCDC takes it out of the BG mapping, which is
      // restored from this value below.
      const GX_Bank bg = GX_GetBankForBG();
      GX_SetBankForLCDC(GX_VRAM_D);
      // The CPU can reach the bank at this address only in LCDC mode. Clearing all 0x20000 bytes
      // (128 KB) keeps the old picture from turning up once the bank serves the backgrounds again.
      std::memset(BankD(), 0, BANK_D_SIZE);
      GX_SetBankForBG(bg);
      resetBuildingEnterVBlankCallback();
    }
    ++*seq;
    return WAIT;
  case 2:
    FieldG3D_SetLCDConfigKeepBGs(w->field);
    ++*seq;
    return WAIT;
  case 3:
    FieldG2D_Prepare3DSurfaceDelayed(w->field);
    ++*seq;
    return WAIT;
  case 4:
    // Polls by staying in step 4 until the message background is ready. It then falls through in
    // the same call, so steps 4, 5 and 6 load window graphics parts 0, 1 and 2.
    if (!MsgBGPrinter_IsSetupDone(Field_GetMsgBGSys(w->field))) return WAIT;
    [[fallthrough]];
  case 5:
  case 6:
    MsgBGPrinter_LoadWindowGraphicsStep(Field_GetMsgBGSys(w->field), (u32)(*seq - 4));
    ++*seq;
    return WAIT;
  // Reached with the sequence at 7, one call after the last graphics part.
  default:
    Field_SetEffectRunningFlag(w->field, 0);
    return END;
  }
}

// Shared tail of the wipes. Step 0 belongs to the caller, so counting starts at 1; END comes one
// call after the wipe is seen to be finished.
static BOOL WipeSteps(int *seq, GameTransitionWork *w, u32 pattern) {
  switch (*seq) {
  case 1:
    QJL_WipeSet(WIPE_MODE, pattern, pattern, 0, WIPE_STEPS, WIPE_FRAMES, Field_GetHeapID(w->field));
    ++*seq;
    return WAIT;
  case 2:
    if (!QJL_WipeIsFinished()) return WAIT;
    ++*seq;
    return WAIT;
  default: return END;
  }
}

// The fade starts one call before the wipe, and its end is not checked: only the wipe decides when
// the event is over.
static BOOL WipeOut(int *seq, void *work, u32 pattern) {
  GameTransitionWork *w = W(work);
  if (*seq == 0) {
    QJL_FadeSet(FADE_KIND_SUB, 0, 16, FADE_SPEED_DEFAULT);
    FieldLensFlare_Cancel(Field_GetLensFlare(w->field));
    ++*seq;
    return WAIT;
  }
  return WipeSteps(seq, w, pattern);
}

static BOOL WipeIn(int *seq, void *work, u32 pattern) {
  GameTransitionWork *w = W(work);
  if (*seq == 0) {
    // Passes 1 for restoreBg, so the field's screens are always rebuilt before a wipe uncovers
    // them.
    StartFadeIn(w, FADE_KIND_SUB, 1);
    ++*seq;
    return WAIT;
  }
  return WipeSteps(seq, w, pattern);
}

// Out wipes use even pattern numbers and in wipes odd ones. Up (2 and 3) and down (4 and 5) are
// neighbours, but left pairs 10 with 7 and right pairs 6 with 11, so an in pattern can't be worked
// out as the out pattern plus one.
BOOL EventGameTransition_RunWipeOut(GameEvent *, int *seq, void *work) { return WipeOut(seq, work, 8); }
BOOL EventGameTransition_RunWipeOutUp(GameEvent *, int *seq, void *work) { return WipeOut(seq, work, 2); }
BOOL EventGameTransition_RunWipeOutDown(GameEvent *, int *seq, void *work) { return WipeOut(seq, work, 4); }
BOOL EventGameTransition_RunWipeOutLeft(GameEvent *, int *seq, void *work) { return WipeOut(seq, work, 10); }
BOOL EventGameTransition_RunWipeOutRight(GameEvent *, int *seq, void *work) { return WipeOut(seq, work, 6); }
BOOL EventGameTransition_RunWipeInUp(GameEvent *, int *seq, void *work) { return WipeIn(seq, work, 3); }
BOOL EventGameTransition_RunWipeInDown(GameEvent *, int *seq, void *work) { return WipeIn(seq, work, 5); }
BOOL EventGameTransition_RunWipeInLeft(GameEvent *, int *seq, void *work) { return WipeIn(seq, work, 7); }
BOOL EventGameTransition_RunWipeInRight(GameEvent *, int *seq, void *work) { return WipeIn(seq, work, 11); }

// A banner that could not be made ends the transition at once.
static BOOL ChainOnce(GameEvent *event, int *seq, GameEvent *sub) {
  // Any call after the first means the chained banner has had its turn, and the transition ends.
  if (*seq != 0) return END;
  ++*seq;
  if (!sub) return END;
  GameEvent_ChainNext(event, sub);
  return WAIT;
}

// The callback runs again after the banner, so the banner event is created only at sequence 0; a
// second one would never be chained.
BOOL EventGameTransition_SeasonBanner_Callback(GameEvent *event, int *seq, void *work) {
  GameTransitionWork *w = W(work);
  GameEvent *sub =
      *seq == 0 ? EventSeasonBanner_CreateFieldTransition(w->system, w->field, w->firstSeason, w->lastSeason) : nullptr;
  return ChainOnce(event, seq, sub);
}

// Same course as the plain season banner, with the stored callback and argument handed on to the
// banner event.
BOOL EventGameTransition_RunSeasonFadeInWithCallback(GameEvent *event, int *seq, void *work) {
  GameTransitionWork *w = W(work);
  GameEvent *sub = *seq == 0 ? EventSeasonBanner_CreateFieldTransitionEx(w->system, w->field, w->firstSeason,
                                                                         w->lastSeason, w->callback, w->argument)
                             : nullptr;
  return ChainOnce(event, seq, sub);
}

} // namespace QZ_NS
