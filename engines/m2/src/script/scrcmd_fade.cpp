// Fade commands: free brightness fades, the field's fade task to black or
// white, the field fade event and the season banner.
#include "m2/fade.h"
#include "m2/field_events.h"
#include "m2/field_fade_event.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/scrcmd_sound.h"
#include "m2/services.h"

namespace QZ_NS {

// Two kinds of fade are driven from the script here: a brightness fade with raw numbers taken from
// the script, and the field's own fade task in black or white. Their start commands return at
// once, and each kind has its own wait command, which parks the script on a native callback that
// polls until the fade is over. The fade event and the season banner are game events instead,
// handed to the script work. Of these two, only the fade event makes the script wait by itself.
enum : u32 {
  FADE_QUICK_IN = 0,
  FADE_QUICK_OUT = 1,
  FADE_IN = 2,
  FADE_OUT = 3,
  COLOUR_BLACK = 0,
  COLOUR_WHITE = 1,
  SEASON_BANNER_TRANSITION = 3,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
// Null when there is no game system or no field, so callers that look into the field must test for
// it.
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}

u32 Scrcmd_Fade_FadeEx(VM *vm, FieldScriptEnv *) {
  const u16 screens = VM_Read16(vm);
  const u16 start = VM_Read16(vm);
  const u16 end = VM_Read16(vm);
  const u16 wait = VM_Read16(vm);
  // Start, end and wait are signed: a script halfword of 0xFFF0 arrives as -16. The screens mask
  // stays unsigned.
  QJL_FadeSet(screens, (s16)start, (s16)end, (s16)wait);
  return SCRCMD_CONTINUE;
}

// Polled while the script waits; a nonzero answer means the fade has ended.
int letBrightnessFinishAdjusting(VM *, FieldScriptEnv *) { return !QJL_FadeIsRunning(); }

u32 Scrcmd_Fade_FadeExWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, letBrightnessFinishAdjusting);
  return SCRCMD_WAIT;
}

// Starts the task and goes straight on, so a script that needs the finished picture must follow
// with Scrcmd_Fade_FadeWait.
static u32 FieldFade(FieldScriptEnv *env, u32 mode, u32 colour) {
  FieldFadeTCB_Start(GS(env), FieldOf(env), mode, colour, 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Fade_FadeInBlackQ(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_QUICK_IN, COLOUR_BLACK); }
u32 Scrcmd_Fade_FadeOutBlackQ(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_QUICK_OUT, COLOUR_BLACK); }
u32 Scrcmd_Fade_FadeInWhiteQ(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_QUICK_IN, COLOUR_WHITE); }
u32 Scrcmd_Fade_FadeOutWhiteQ(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_QUICK_OUT, COLOUR_WHITE); }
// Same mode and colour as Scrcmd_Fade_FadeInBlackQ, under a second command; a change to one does
// not reach the other.
u32 Scrcmd_Fade_FadeInBlackQ_01A8(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_QUICK_IN, COLOUR_BLACK); }
u32 Scrcmd_Fade_FadeInBlack(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_IN, COLOUR_BLACK); }
u32 Scrcmd_Fade_FadeOutBlack(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_OUT, COLOUR_BLACK); }
u32 Scrcmd_Fade_FadeInWhite(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_IN, COLOUR_WHITE); }
u32 Scrcmd_Fade_FadeOutWhite(VM *, FieldScriptEnv *env) { return FieldFade(env, FADE_OUT, COLOUR_WHITE); }

int ScriptNative_WaitFieldFade(VM *, FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  // Without a field nothing could clear the flag, so that counts as finished and the script cannot
  // hang. Only a flag of exactly 1 keeps it waiting.
  return field == nullptr || Field_GetFadeFlag(field) != 1;
}

u32 Scrcmd_Fade_FadeWait(VM *vm, FieldScriptEnv *) {
  VM_SetNativeCallback(vm, ScriptNative_WaitFieldFade);
  return SCRCMD_WAIT;
}

// The banner waits in front of the script until it next stops: the commands
// after this one still run in this frame.
u32 Scrcmd_Fade_CallSeasonBanner(VM *, FieldScriptEnv *env) {
  const u32 season = GameData_GetSeason(FieldScriptEnv_GetGameData(env));
  // The current season is passed for both season arguments.
  GameEvent *banner =
      CallFieldMapEntranceInTransition(GS(env), FieldOf(env), SEASON_BANNER_TRANSITION, 0, 0, season, season);
  if (banner) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), banner);
  return SCRCMD_CONTINUE;
}

// The script waits for the event's end; no event, no wait.
static u32 FieldFadeEvent(VM *vm, FieldScriptEnv *env, u32 black, u32 white) {
  // Both operands are read before the event is made, so the script position is right even when
  // creation fails and the script goes on.
  const u16 colour = ScriptReadAny(vm, env);
  const u16 variant = ScriptReadAny(vm, env);
  GameEvent *event = GameEvent_Create(GS(env), nullptr, FieldFadeEvent_Callback, sizeof(FieldFadeEventWork));
  if (event == nullptr) return SCRCMD_CONTINUE;
  FieldFadeEventWork *w = (FieldFadeEventWork *)GameEvent_GetData(event);
  w->field = FieldOf(env);
  // Here 1 picks black and every other value white, unlike COLOUR_BLACK and COLOUR_WHITE above. A
  // script value of 0 given to Scrcmd_Fade_CallFieldFadeOut therefore yields FIELD_FADE_OUT_WHITE.
  w->type = colour == 1 ? black : white;
  w->variant = variant;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Fade_CallFieldFadeOut(VM *vm, FieldScriptEnv *env) {
  return FieldFadeEvent(vm, env, FIELD_FADE_OUT_BLACK, FIELD_FADE_OUT_WHITE);
}

u32 Scrcmd_Fade_CallFieldFadeIn(VM *vm, FieldScriptEnv *env) {
  return FieldFadeEvent(vm, env, FIELD_FADE_IN_BLACK, FIELD_FADE_IN_WHITE);
}

} // namespace QZ_NS
