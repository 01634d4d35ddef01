// The introduction's process and its script machine: fourteen scripts of
// lines, up to eight running side by side, each line finishing when its
// command says so; a flag on a line starts the next one with it. Scripts
// are ROM data, so a line outside what the data can hold ends the script
// (with one line on standard error) instead of reaching past a table.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/intro.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/config.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

// Six 32-bit words a line. The commands below read up to four of them as operands, op[0] to op[3],
// beside the command number and the flags.
#define INTRO_LINE "u32*6"
// Each table starts zeroed and the asset entry names the data that fills it. A line left at zero
// carries command 0, which KnownCommand refuses, so an unfilled table ends the script at its first
// line.
#define INTRO_SCRIPT(Name) \
  QZ_MACHDATA static IntroScriptLine Name[INTRO_SCRIPT_LINES] = {}; \
  namespace t_##Name { QZ_ASSET(QZ_GAME_CODE, "intro_proc_" #Name, Name, INTRO_LINE) }

INTRO_SCRIPT(sScriptBegin)
INTRO_SCRIPT(sScriptStart)
INTRO_SCRIPT(sScriptGreeting)
INTRO_SCRIPT(sScriptVoskel)
INTRO_SCRIPT(sScriptAboutYou)
INTRO_SCRIPT(sScriptGender)
INTRO_SCRIPT(sScriptAskName)
INTRO_SCRIPT(sScriptPlayerNamed)
INTRO_SCRIPT(sScriptRenamePlayer)
INTRO_SCRIPT(sScriptAskRivalName)
INTRO_SCRIPT(sScriptRivalNamed)
INTRO_SCRIPT(sScriptRenameRival)
INTRO_SCRIPT(sScriptFarewell)
INTRO_SCRIPT(sScriptFinish)

#undef INTRO_SCRIPT
#undef INTRO_LINE

QZ_MACHDATA static const IntroScriptLine *sScripts[INTRO_SCRIPTS] = {
    sScriptBegin,       sScriptStart,        sScriptGreeting,     sScriptVoskel,     sScriptAboutYou,
    sScriptGender,      sScriptAskName,      sScriptPlayerNamed,  sScriptRenamePlayer, sScriptAskRivalName,
    sScriptRivalNamed,  sScriptRenameRival,  sScriptFarewell,     sScriptFinish};

// The process runs through these three: Init builds everything, Main runs once a frame until it
// returns 1, and Exit takes it all down.
QZ_MACHDATA PROC_FUNCTIONS INTRO_PROC_FUNCTIONS = {IntroProc_Init, IntroProc_Main, IntroProc_Exit};

namespace {

enum : u32 {
  INTRO_HEAP_SIZE = 0x100000,
  // Upper bound on the lines one IntroCmd_Update may start, so a long run of chained lines cannot
  // hold the loop.
  STARTS_PER_FRAME = 9,
  LINE_CHAINS = 1,
  BRIGHTNESS_PLANES = 29,
  BRIGHTNESS_MAIN = 1,
  BAND_LAYER = 2,
  SE_APPEAR = 2036,
  SE_PICK = 1357,
  SE_MOVE = 1352,
  LUNVANE2 = 22,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  OBJ_MODE_NORMAL = 0,
  OBJ_MODE_XLU = 1,
  BLEND_LAYER0 = 0x1,
  BLEND_LAYERS03 = 0x9,
  BLEND_LAYERS23 = 0xC,
  BAND_FILE_BYTES = INTRO_BAND_ENTRIES * 2,
};

// Positions are fixed point with 4096 as 1.0, so the rest height -0xb800 is -47104 / 4096 = -11.5.
enum : s32 { ONE = 4096, VOSKEL_REST_Y = -0xb800 };

HeapID Heap(const IntroCmdWork *m) { return (HeapID)m->heapId; }

// Ends the script at the next start, as the end command would.
BOOL Refuse(IntroCmdWork *m, const char *what, u32 value) {
  std::fprintf(stderr, "qzport: intro: %s %u in script %u is not in the data's range; the script ends\n", what,
               (unsigned)value, (unsigned)m->script);
  // The flag is sticky: only the clearing in IntroCmd_Create resets it. IntroCmd_Update tests it
  // after each step that can refuse. The TRUE result lets a command write "return Refuse(...)" and
  // give up its slot at once.
  m->refused = TRUE;
  return TRUE;
}

// The line at index of the current script, or none past its table.
const IntroScriptLine *LineAt(IntroCmdWork *m, u32 index) {
  const IntroScriptLine *script = IntroScript_Get(m->script);
  if (!script) return nullptr;
  // The index only grows while a script runs, so a script without an end or go-to line would walk
  // off its table; this check turns that into a refusal.
  if (index >= INTRO_SCRIPT_LINES) {
    Refuse(m, "line", index);
    return nullptr;
  }
  return &script[index];
}

// Only moves the position; the new script's first line starts when IntroCmd_Update next fetches
// one. It returns TRUE even when it refuses, so callers must look at m->refused to tell the two
// apart.
BOOL GoToScript(IntroCmdWork *m, u32 script) {
  if (script >= INTRO_SCRIPTS) return Refuse(m, "go-to script", script);
  m->script = script;
  m->index = 0;
  return TRUE;
}

// Command 0 is rejected along with numbers past the end command, because entry 0 of sCommands is
// null.
BOOL KnownCommand(IntroCmdWork *m, const IntroScriptLine *line) {
  if (line->command >= 1 && line->command <= INTRO_CMD_END) return TRUE;
  Refuse(m, "command", line->command);
  return FALSE;
}

// Puts a line into the first free slot; its chain flag. A line with an
// unknown command ends the script instead of running.
BOOL IntroCmd_Start(IntroCmdWork *m, const IntroScriptLine *line) {
  if (!line || !KnownCommand(m, line)) return FALSE;
  for (u32 i = 0; i < INTRO_SLOTS; i++) {
    // A non-null line pointer is what marks a slot as taken, so no separate flag has to be kept in
    // step with it.
    if (m->running[i]) continue;
    m->running[i] = line;
    // Commands rely on this: step 0 means "first call" to them, and counters are expected to begin
    // at 0.
    std::memset(&m->states[i], 0, sizeof m->states[i]);
    break;
  }
  // The flag is handed back rather than acted on. IntroCmd_Update uses it to start the next line
  // in the same frame, while Branch ignores it.
  return (line->flags & LINE_CHAINS) != 0;
}

void IntroCmd_End(IntroCmdWork *m, u32 slot) {
  m->running[slot] = nullptr;
  std::memset(&m->states[slot], 0, sizeof m->states[slot]);
}

// A branch: the next line for the first answer, the one after it otherwise;
// both are skipped.
void Branch(IntroCmdWork *m, bool first) {
  const u32 at = m->index + (first ? 0 : 1);
  m->index += 2;
  // The branch command still holds its own slot here, so the chosen line lands in another one. A
  // branch alone in slot 0 puts it in slot 1, which the same pass of IntroCmd_RunCommands then
  // reaches.
  IntroCmd_Start(m, LineAt(m, at));
}

// Choice 0 is the first menu option, so it takes the line right after the branch; other values
// take the second line.
void IntroCmd_FinishYesNo(IntroCmdWork *m, s32 choice) { Branch(m, choice == 0); }

// ---------------------------------------------------------------- conditions and words

BOOL IntroCond_PlayerIsMale(IntroCmdWork *m) { return getTrainerGender(m->param->playerInfo) == GENDER_MALE; }

void IntroWord_PlayerName(IntroCmdWork *m, u32 slot) {
  copyVarForText(IntroMsg_GetWordSet(m->msg), slot, m->param->playerInfo->name);
}

void IntroWord_RivalName(IntroCmdWork *m, u32 slot) {
  QJL_WordSetLoadStr(IntroMsg_GetWordSet(m->msg), slot, m->param->rivalName);
}

typedef BOOL (*IntroCondFunc)(IntroCmdWork *);
typedef void (*IntroWordFunc)(IntroCmdWork *, u32);
// Indexed by the first operand of the "if" command, which checks it against the table's size; a
// new condition goes at the end so that existing numbers keep their meaning.
QZ_MACHDATA IntroCondFunc sConditions[1] = {IntroCond_PlayerIsMale};
// Indexed by the first operand of the set-word command: 0 is the player's name, 1 the rival's. The
// second operand is the word slot to fill.
QZ_MACHDATA IntroWordFunc sWordFuncs[2] = {IntroWord_PlayerName, IntroWord_RivalName};

// ---------------------------------------------------------------- the commands

BOOL IntroCmd_GoTo(IntroCmdWork *m, IntroCmdState *, const u32 *op) { return GoToScript(m, op[0]); }

// A nonzero mode is itself the script number to jump to, and GoToScript checks its range. Mode 0
// is replaced because script 0 is the one the machine begins with.
BOOL IntroCmd_GoToModeScript(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  const u32 mode = m->param->introMode;
  return GoToScript(m, mode == 0 ? INTRO_MODE_FIRST : mode);
}

// The first call opens the menu, with op[0] and op[1] as the options for values 0 and 1. Later
// calls poll it, and the line finishes by branching on the answer.
BOOL IntroCmd_YesNo(IntroCmdWork *m, IntroCmdState *st, const u32 *op) {
  if (st->step == 0) {
    const IntroMenuOption options[2] = {{op[0], 0}, {op[1], 1}};
    IntroMsg_OpenMenu(m->msg, options, 2, op[2] != 0);
    st->step = 1;
    return FALSE;
  }
  IntroMsg_UpdateMenu(m->msg);
  s32 value = 0;
  // Result 1 keeps the value the menu wrote. Result 2 forces value 1, the second answer, whatever
  // was highlighted. Other results mean the menu is still open.
  switch (IntroMsg_GetMenuResult(m->msg, &value)) {
  case 1: break;
  case 2: value = 1; break;
  default: return FALSE;
  }
  IntroMsg_CloseMenu(m->msg);
  IntroCmd_FinishYesNo(m, value);
  return TRUE;
}

BOOL IntroCmd_If(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  if (op[0] >= sizeof sConditions / sizeof sConditions[0]) return Refuse(m, "condition", op[0]);
  Branch(m, sConditions[op[0]](m) != 0);
  return TRUE;
}

BOOL IntroCmd_LoadGraphics(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  const HeapID heap = Heap(m);
  // One of two palette files is picked by game version and used for both the main and the sub
  // background.
  const u32 palette = getGameVersion() == LUNVANE2 ? 1 : 2;
  QJL_BGSysLoadVCLRDefault(INTRO_ARC, palette, G2DIO_PLTT_MAIN_BG, 0, 64, heap);
  QJL_BGSysLoadVCLRDefault(INTRO_ARC, palette, G2DIO_PLTT_SUB_BG, 0, 32, heap);
  QJL_BGSysLoadVCGRStatic(INTRO_ARC, 0, 6, 0, 0, TRUE, heap);
  loadBGScrToVramByVarcNoReserve(INTRO_ARC, 3, 6, 0, 0, 0, TRUE, heap);
  QJL_BGSysLoadVCGRStatic(INTRO_ARC, 0, 3, 0, 0, TRUE, heap);
  loadBGScrToVramByVarcNoReserve(INTRO_ARC, 4, 3, 0, 0, 0, TRUE, heap);
  // Only this variant loads the band. Its characters go to video memory now, while its screen
  // stays in m->band, from which IntroCmd_OpenBand later copies rows.
  if (op[0] == 1) {
    QJL_BGSysLoadVCGRStatic(INTRO_ARC, 5, BAND_LAYER, 0, 0, TRUE, heap);
    void *screen = nullptr;
    if (void *file = QJL_G2DIOReadVSCR(INTRO_ARC, 7, FALSE, &screen, heap)) {
      // The screen's own size bounds the copy.
      u32 size = 0;
      std::memcpy(&size, (u8 *)screen + G2DIO_SCREEN_SIZE_AT, 4);
      // Cleared first so that a screen smaller than the band leaves zero entries behind it, not
      // those of an earlier load.
      std::memset(m->band, 0, sizeof m->band);
      std::memcpy(m->band, (u8 *)screen + G2DIO_SCREEN_ENTRIES_AT, size < BAND_FILE_BYTES ? size : BAND_FILE_BYTES);
      QJL_HeapFree(file);
    }
  }
  return TRUE;
}

BOOL IntroCmd_SetResult(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  m->param->introResult = op[0];
  return TRUE;
}

// The test comes before the count, so the line finishes on call op[0] + 2: with 0 it takes two
// calls, with 30 it takes 32.
BOOL IntroCmd_Wait(IntroCmdWork *, IntroCmdState *st, const u32 *op) {
  if ((u32)st->counter > op[0]) return TRUE;
  st->counter++;
  return FALSE;
}

// The step keeps the fade from being set again on each frame; the first call also falls through to
// the check, so a fade that is not running ends the line at once.
BOOL IntroCmd_Fade(IntroCmdWork *, IntroCmdState *st, const u32 *op) {
  if (st->step == 0) {
    QJL_FadeSet(op[0], (s32)op[1], (s32)op[2], (s32)op[3]);
    st->step = 1;
  }
  return !QJL_FadeIsRunning();
}

BOOL IntroCmd_SetBrightness(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  BrightnessController_SetScreenBrightness((s32)op[0], BRIGHTNESS_PLANES, BRIGHTNESS_MAIN);
  return TRUE;
}

// Finishes at once while the transition goes on. A script that must wait for it follows with the
// check-brightness line, which holds until the transition is complete.
BOOL IntroCmd_StartBrightnessTransition(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  BrightnessController_StartTransition(op[0], (s32)op[1], (s32)op[2], BRIGHTNESS_PLANES, BRIGHTNESS_MAIN);
  return TRUE;
}

BOOL IntroCmd_CheckBrightness(IntroCmdWork *, IntroCmdState *, const u32 *) {
  return BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN);
}

BOOL IntroCmd_BGMPlay(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  QJL_SndBGMPlay((u16)op[0], 0xffff);
  return TRUE;
}

BOOL IntroCmd_BGMFadeOut(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  QJL_SndBGMFadeOut((u16)op[0]);
  return TRUE;
}

BOOL IntroCmd_BGMFadeIn(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  QJL_SndBGMFadeIn((u16)op[0]);
  return TRUE;
}

// Holds the script until music is playing, not until it stops.
BOOL IntroCmd_WaitBGMPlaying(IntroCmdWork *, IntroCmdState *, const u32 *) { return QJL_SndBGMIsPlaying(); }

BOOL IntroCmd_SEPlay(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  QJL_SndSEPlay((u16)op[0]);
  const u32 player = QJL_SndSeqGetPlayerIndex((u16)op[0]);
  // Volume and the other parameter belong to the player, so they are set after the sound has
  // started on it. A zero operand means "leave as is", so a script cannot ask for volume 0 this
  // way.
  if (op[1] != 0) QJL_SndPlayerSetVolume(player, (s32)op[1]);
  if (op[2] != 0) QJL_SndPlayerSetParams(player, -1, -1, (s32)op[2]);
  return TRUE;
}

BOOL IntroCmd_SEStop(IntroCmdWork *, IntroCmdState *, const u32 *op) {
  QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex((u16)op[0]));
  return TRUE;
}

BOOL IntroCmd_WaitInput(IntroCmdWork *, IntroCmdState *, const u32 *) {
  return QJL_HIDIsTouchPressed() || GCTX_HIDGetPressedKeys() != 0;
}

BOOL IntroCmd_LoadMessages(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  IntroMsg_LoadMessages(m->msg, op[0], op[1]);
  return TRUE;
}

BOOL IntroCmd_SetWord(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  if (op[0] >= sizeof sWordFuncs / sizeof sWordFuncs[0]) return Refuse(m, "word", op[0]);
  sWordFuncs[op[0]](m, op[1]);
  return TRUE;
}

// Prints once, then drives the print on each call. The line lasts until IntroMsg_UpdatePrint
// reports the end, which holds back the next line unless this one is chained.
BOOL IntroCmd_Message(IntroCmdWork *m, IntroCmdState *st, const u32 *op) {
  if (st->step == 0) {
    IntroMsg_Print(m->msg, op[0], op[1]);
    st->step = 1;
  }
  return IntroMsg_UpdatePrint(m->msg);
}

BOOL IntroCmd_ClearMessage(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  IntroMsg_Clear(m->msg);
  return TRUE;
}

// Operand 1 picks the kind of sprite: nonzero is passed on to IntroMcss_AddVoskel, zero adds the
// professor. Operands 2 and 3 are the position in both cases.
BOOL IntroCmd_AddSprite(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  if (op[1] != 0) IntroMcss_AddVoskel(m->sprites, (FX_fx32)op[2], (FX_fx32)op[3], ONE, op[1], op[0]);
  else IntroMcss_Add(m->sprites, (FX_fx32)op[2], (FX_fx32)op[3], 0, IntroMcss_GetProfessorLoadInfo(), op[0]);
  return TRUE;
}

BOOL IntroCmd_SetSpriteVisible(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  // The visible flag goes before the sprite's slot here, unlike the other sprite calls, which take
  // the slot first.
  IntroMcss_SetVisible(m->sprites, op[1], op[0]);
  return TRUE;
}

BOOL IntroCmd_SetSpriteAnimation(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  IntroMcss_SetAnimation(m->sprites, op[0], op[1], op[2]);
  return TRUE;
}

BOOL IntroCmd_WaitSpriteAnimation(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  return IntroMcss_IsAnimationEnded(m->sprites, op[0]);
}

BOOL IntroCmd_ClearSpriteAnimationEnded(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  IntroMcss_ClearAnimationEnded(m->sprites, op[0]);
  return TRUE;
}

// Keeps no state of its own: the same target and step operands are passed on each frame until
// IntroMcss_MoveX reports that it is done.
BOOL IntroCmd_MoveSpriteX(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  return IntroMcss_MoveX(m->sprites, op[0], (FX_fx32)op[1], (FX_fx32)op[2]);
}

// Fades over 17 calls. After the setup call the counter runs 29, 27, down to 1, giving alpha 2, 4,
// up to 30 when fading in and 29, 27, down to 1 when fading out; the call that brings it to -1
// finishes.
BOOL IntroCmd_FadeSprite(IntroCmdWork *m, IntroCmdState *st, const u32 *op) {
  const u32 slot = op[0];
  const bool in = op[1] != 0;
  if (st->step == 0) {
    IntroMcss_SetAlpha(m->sprites, slot, in ? 1 : 31);
    IntroMcss_SetVisible(m->sprites, 1, slot);
    st->counter = 31;
    st->step = 1;
    return FALSE;
  }
  st->counter -= 2;
  if (st->counter <= 0) {
    // Alpha goes back to full in both directions. A faded-out sprite is hidden by its visible flag
    // instead, so showing it again later gives an opaque one.
    IntroMcss_SetAlpha(m->sprites, slot, 31);
    IntroMcss_SetVisible(m->sprites, in ? 1 : 0, slot);
    return TRUE;
  }
  IntroMcss_SetAlpha(m->sprites, slot, (u32)(in ? 31 - st->counter : st->counter));
  return FALSE;
}

BOOL IntroCmd_Talk(IntroCmdWork *m, IntroCmdState *st, const u32 *op) {
  const u32 slot = op[1];
  if (st->step == 0) {
    IntroMsg_Print(m->msg, op[0], op[2]);
    st->step = 1;
  }
  if (IntroMsg_UpdatePrint(m->msg)) return TRUE;
  if (IntroMsg_GetPrintState(m->msg) == STREAM_PRINTING) {
    // While text is being printed the sprite flips every six calls: counts 0 to 5 are flipped, 6
    // to 11 are not.
    IntroMcss_SetFlipV(m->sprites, slot, st->counter % 12 < 6);
    st->counter++;
  } else {
    // When printing pauses, for instance at a prompt, the sprite holds the flipped pose, and the
    // zeroed counter makes the movement resume from that same pose.
    IntroMcss_SetFlipV(m->sprites, slot, TRUE);
    st->counter = 0;
  }
  return FALSE;
}

BOOL IntroCmd_SetMsgLanguage(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  Config_SetKanji(m->param->config, op[0] != 0);
  return TRUE;
}

BOOL IntroCmd_SetGender(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  // The comparison reduces the operand to 0 or 1, which are the male and female values.
  setTrainerGender(m->param->playerInfo, op[0] != 0);
  return TRUE;
}

// A sequence of a short delay, a descent, a sound and a cry, each waiting for the one before. It
// addresses sprite slot 1 directly, so the script must have put the sprite there first.
BOOL IntroCmd_VoskelAppear(IntroCmdWork *m, IntroCmdState *st, const u32 *) {
  switch (st->step) {
  case 0:
    // Three calls only count; the fourth falls through and begins the descent in that same call.
    if (st->counter < 3) {
      st->counter++;
      return FALSE;
    }
    st->counter = 0;
    st->step = 1;
    [[fallthrough]];
  case 1:
    if (!IntroMcss_DecreaseY(m->sprites, ONE, VOSKEL_REST_Y)) return FALSE;
    QJL_SndSEPlay(SE_APPEAR);
    st->step = 2;
    return FALSE;
  case 2:
    // Waits until no sound player is active at all, so any other sound still playing also holds
    // back the cry.
    if (QJL_SndPlayerIsActiveAny()) return FALSE;
    IntroMcss_SetAnimation(m->sprites, 1, 0, 1);
    VoskVoice_StartPlayback(m->param->cryHandle);
    st->step = 3;
    return FALSE;
  default:
    if (VoskVoice_IsPlaying(m->param->cryHandle)) return FALSE;
    st->step = 0;
    return TRUE;
  }
}

BOOL IntroCmd_Particles(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  G2_SetBlendAlpha(BLEND_LAYER0, BLEND_LAYERS03, 0, 0);
  IntroParticle_SetPos(m->particles, (FX_fx32)op[0], (FX_fx32)op[1], 0);
  return TRUE;
}

BOOL IntroCmd_SetModelVisible(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  IntroG3d_SetVisible(m->model, op[0]);
  return TRUE;
}

BOOL IntroCmd_SetModelFrame(IntroCmdWork *m, IntroCmdState *, const u32 *op) {
  IntroG3d_SetFrame(m->model, op[0]);
  return TRUE;
}

BOOL IntroCmd_OpenModel(IntroCmdWork *m, IntroCmdState *, const u32 *) { return IntroG3d_Open(m->model); }

// The counter holds the highlighted side and starts at 0, male. Steps go 0, 4, 1: set up, animate,
// read keys. A move returns to 4, and the A key goes through 2, which stores the gender, to 3,
// which waits for the closing animation and finishes.
BOOL IntroCmd_ChooseGender(IntroCmdWork *m, IntroCmdState *st, const u32 *) {
  switch (st->step) {
  case 0:
    IntroG3d_SetMode(m->model, 0);
    st->step = 4;
    return FALSE;
  case 1: {
    const u32 pressed = GCTX_HIDGetPressedKeys();
    s32 side = -1;
    // If several keys go down in one frame, right wins over left and left over A, so a move and a
    // confirmation cannot happen together.
    if (pressed & KEY_RIGHT) side = GENDER_FEMALE;
    else if (pressed & KEY_LEFT) side = GENDER_MALE;
    else if (pressed & KEY_A) {
      QJL_SndSEPlay(SE_PICK);
      st->step = 2;
      return FALSE;
    }
    // Pressing towards the side already chosen does nothing. From male, right gives side 1, so
    // model mode 2 is set and the counter becomes 1.
    if (side >= 0 && side != st->counter) {
      QJL_SndSEPlay(SE_MOVE);
      IntroG3d_SetMode(m->model, (u32)side + 1);
      st->counter = side;
      st->step = 4;
    }
    return FALSE;
  }
  case 2:
    if (st->counter == GENDER_FEMALE) {
      setTrainerGender(m->param->playerInfo, GENDER_FEMALE);
      // Modes 1 and 2 highlight a side while choosing; 3 and 4 are the matching modes once the
      // choice is made.
      IntroG3d_SetMode(m->model, 4);
    } else {
      setTrainerGender(m->param->playerInfo, GENDER_MALE);
      IntroG3d_SetMode(m->model, 3);
    }
    st->step = 3;
    return FALSE;
  case 3: return IntroG3d_Animate(m->model);
  // Step 4. Keys are not read until the model's animation ends, so presses during it have no
  // effect.
  default:
    if (IntroG3d_Animate(m->model)) st->step = 1;
    return FALSE;
  }
}

BOOL IntroCmd_ModelBack(IntroCmdWork *m, IntroCmdState *, const u32 *) { return IntroG3d_AnimateBack(m->model); }

BOOL IntroCmd_SaveStart(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  SaveControlIntr_Start(m->save);
  return TRUE;
}

// Asks for the pause once, then waits until the save has either paused or finished, so the script
// also moves on when there is nothing left to pause.
BOOL IntroCmd_SavePause(IntroCmdWork *m, IntroCmdState *st, const u32 *) {
  if (st->step == 0) {
    SaveControlIntr_Pause(m->save);
    st->step = 1;
  }
  return SaveControlIntr_IsPausedOrDone(m->save) == 1;
}

BOOL IntroCmd_SaveResume(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  SaveControlIntr_Resume(m->save);
  return TRUE;
}

// Its name is its command number: it sits at index 43 of sCommands and must keep that place.
BOOL IntroCmd_Save43(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  SaveControlIntr_Nop(m->save);
  return TRUE;
}

BOOL IntroCmd_SaveWait(IntroCmdWork *m, IntroCmdState *st, const u32 *) {
  switch (st->step) {
  case 0:
    // A save that is already done skips the message and the icon, so the player sees them only
    // when there is a real wait.
    if (SaveControlIntr_IsDone(m->save) == 1) return TRUE;
    IntroMsg_Print(m->msg, 5, 0);
    st->step = 1;
    return FALSE;
  case 1:
    if (!IntroMsg_UpdatePrint(m->msg)) return FALSE;
    // The icon appears only after the message is fully printed, and stays until the save reports
    // that it is done.
    IntroMsg_ShowWaitIcon(m->msg);
    st->step = 2;
    return FALSE;
  default:
    if (SaveControlIntr_IsDone(m->save) != 1) return FALSE;
    IntroMsg_HideWaitIcon(m->msg);
    return TRUE;
  }
}

// Copies one full row, 64 entries wide, from the 64 by 32 band screen to the same row of the
// layer.
void CopyBandRow(IntroCmdWork *m, u8 row) {
  QJL_BGSysLoadScrAreaLarge(BAND_LAYER, 0, row, 64, 1, m->band, 0, row, 64, 32);
}

// Opens from the middle outwards over five calls: rows 8 and 9 first, then 7 and 10, 6 and 11, 5
// and 12, and last 4 and 13. The band must have been loaded by the graphics command with operand
// 1.
BOOL IntroCmd_OpenBand(IntroCmdWork *m, IntroCmdState *st, const u32 *) {
  if (st->step == 0) {
    QJL_BGSysSetBGEnabled(BAND_LAYER, TRUE);
    QJL_BGSysLoadScrAreaLarge(BAND_LAYER, 0, 8, 64, 2, m->band, 0, 8, 64, 32);
  } else {
    CopyBandRow(m, (u8)(8 - st->step));
    CopyBandRow(m, (u8)(9 + st->step));
  }
  QJL_BGSysQueueScrLoad(BAND_LAYER);
  if (++st->step <= 4) return FALSE;
  st->step = 0;
  return TRUE;
}

BOOL IntroCmd_CloseBand(IntroCmdWork *m, IntroCmdState *st, const u32 *) {
  static constexpr u8 kRows[4][2] = {{7, 16}, {8, 15}, {6, 14}, {5, 13}};
  // Four calls blank two rows each; the fifth turns the layer off and ends the line.
  if (st->step < 4) {
    for (u8 row : kRows[st->step]) QJL_BGSysFillScrArea(BAND_LAYER, 0, 0, row, 64, 1, 0);
    QJL_BGSysQueueScrLoad(BAND_LAYER);
    st->step++;
    return FALSE;
  }
  QJL_BGSysSetBGEnabled(BAND_LAYER, FALSE);
  QJL_BGSysQueueScrLoad(BAND_LAYER);
  st->step = 0;
  return TRUE;
}

// Can be called at any time and more than once, since the handles go back to -1 and the object to
// null. The object is deleted before the characters, palette and cells it was created from.
void FreeObjResources(IntroCmdWork *m) {
  if (m->object) ClActor_Delete(m->object);
  m->object = nullptr;
  // Handles are stored unsigned but tested as signed, because 0 counts as a valid handle and
  // negative values mean "not loaded".
  if ((s32)m->objChars >= 0) ClActSys_FreeChars(m->objChars);
  if ((s32)m->objPltt >= 0) ClActSys_FreePltt(m->objPltt);
  if ((s32)m->objCells >= 0) ClActSys_FreeCellAnims(m->objCells);
  m->objChars = m->objPltt = m->objCells = (u32)-1;
}

BOOL IntroCmd_CreateObj(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  const HeapID heap = Heap(m);
  // Releases an object left from an earlier create line before its handles are overwritten.
  FreeObjResources(m);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(INTRO_ARC, heap)) {
    m->objChars = (u32)ClActSys_LoadChars(arc, 10, FALSE, CLACT_VRAM_MAIN, heap);
    m->objPltt = (u32)ClActSys_LoadPltt(arc, 11, CLACT_VRAM_MAIN, 32, heap);
    m->objCells = (u32)ClActSys_LoadCellAnims(arc, 9, 8, heap);
    QJL_ArcToolFree(arc);
  }
  ClActUnit *unit = IntroGraphic_GetClActUnit(m->frame);
  // If the archive or any one resource fails to load, no object is made and the line still
  // finishes. The fade commands test m->object, so the script runs on without it.
  if (unit && (s32)m->objChars >= 0 && (s32)m->objPltt >= 0 && (s32)m->objCells >= 0) {
    const ClActorSetup at = {0, 0, 0, 0, 0};
    m->object = ClActor_Create(unit, (u16)m->objChars, (u16)m->objPltt, (u16)m->objCells, &at, CLACT_VRAM_MAIN, heap);
    // Stays hidden until FadeObj shows it, so it does not flash up before its fade.
    if (m->object) ClActor_SetVisible(m->object, FALSE);
  }
  return TRUE;
}

BOOL IntroCmd_FreeObj(IntroCmdWork *m, IntroCmdState *, const u32 *) {
  FreeObjResources(m);
  return TRUE;
}

// The object's fade: in raises its blend factor, out lowers it, 16 steps.
BOOL FadeObj(IntroCmdWork *m, IntroCmdState *st, bool in) {
  if (st->step == 0) {
    // The two factors add up to 16 throughout, and the fade starts from 0 and 16 or the reverse.
    G2_SetBlendAlpha(0, BLEND_LAYERS23, in ? 0 : 16, in ? 16 : 0);
    if (m->object) {
      ClActor_SetObjMode(m->object, OBJ_MODE_XLU);
      ClActor_SetVisible(m->object, TRUE);
    }
    st->step = 1;
    return FALSE;
  }
  // The step is raised before it is used, so fading in gives 2 and 14 on the second call and
  // reaches 16 and 0 on the sixteenth. The seventeenth call puts the object back to normal mode.
  if (st->step < 16) {
    st->step++;
    const s32 up = st->step, down = 16 - st->step;
    G2_SetBlendAlpha(0, BLEND_LAYERS23, in ? up : down, in ? down : up);
    return FALSE;
  }
  if (m->object) {
    ClActor_SetObjMode(m->object, OBJ_MODE_NORMAL);
    if (!in) ClActor_SetVisible(m->object, FALSE);
  }
  return TRUE;
}

BOOL IntroCmd_ObjFadeIn(IntroCmdWork *m, IntroCmdState *st, const u32 *) { return FadeObj(m, st, true); }
BOOL IntroCmd_ObjFadeOut(IntroCmdWork *m, IntroCmdState *st, const u32 *) { return FadeObj(m, st, false); }

BOOL IntroCmd_Nop(IntroCmdWork *, IntroCmdState *, const u32 *) { return TRUE; }

} // namespace

// The position in this table is the command number used in the script data, so entries must not be
// reordered or removed. The null entries at both ends have no handler; IntroCmd_RunCommands just
// frees a slot that holds one.
QZ_MACHDATA static IntroCmdFunc sCommands[INTRO_COMMANDS] = {
    nullptr,
    IntroCmd_GoTo,
    IntroCmd_GoToModeScript,
    IntroCmd_YesNo,
    IntroCmd_If,
    IntroCmd_LoadGraphics,
    IntroCmd_SetResult,
    IntroCmd_Wait,
    IntroCmd_Fade,
    IntroCmd_SetBrightness,
    IntroCmd_StartBrightnessTransition,
    IntroCmd_CheckBrightness,
    IntroCmd_BGMPlay,
    IntroCmd_BGMFadeOut,
    IntroCmd_BGMFadeIn,
    IntroCmd_WaitBGMPlaying,
    IntroCmd_SEPlay,
    IntroCmd_SEStop,
    IntroCmd_WaitInput,
    IntroCmd_LoadMessages,
    IntroCmd_SetWord,
    IntroCmd_Message,
    IntroCmd_ClearMessage,
    IntroCmd_AddSprite,
    IntroCmd_SetSpriteVisible,
    IntroCmd_SetSpriteAnimation,
    IntroCmd_WaitSpriteAnimation,
    IntroCmd_ClearSpriteAnimationEnded,
    IntroCmd_MoveSpriteX,
    IntroCmd_FadeSprite,
    IntroCmd_Talk,
    IntroCmd_SetMsgLanguage,
    IntroCmd_SetGender,
    IntroCmd_VoskelAppear,
    IntroCmd_Particles,
    IntroCmd_SetModelVisible,
    IntroCmd_SetModelFrame,
    IntroCmd_OpenModel,
    IntroCmd_ChooseGender,
    IntroCmd_ModelBack,
    IntroCmd_SaveStart,
    IntroCmd_SavePause,
    IntroCmd_SaveResume,
    IntroCmd_Save43,
    IntroCmd_SaveWait,
    IntroCmd_OpenBand,
    IntroCmd_CloseBand,
    IntroCmd_CreateObj,
    IntroCmd_FreeObj,
    IntroCmd_ObjFadeIn,
    IntroCmd_ObjFadeOut,
    IntroCmd_Nop,
    nullptr,
};

const IntroScriptLine *IntroScript_Get(u32 n) { return n < INTRO_SCRIPTS ? sScripts[n] : nullptr; }

IntroCmdWork *IntroCmd_Create(IntroG3d *model, IntroParticle *particles, IntroMcss *sprites, IntroParam *param,
                              DemoGraphic *frame, HeapID heap) {
  IntroCmdWork *m = (IntroCmdWork *)QJL_HeapAlloc(heap, sizeof(IntroCmdWork), TRUE);
  std::memset(m, 0, sizeof *m);
  m->heapId = (u16)heap;
  m->param = param;
  m->sprites = sprites;
  m->model = model;
  m->particles = particles;
  m->frame = frame;
  m->msg = IntroMsg_Create(heap);
  m->save = param->saveIntr;
  // Zero would pass as a loaded handle, so these need an explicit -1 for FreeObjResources to skip
  // them.
  m->objChars = m->objPltt = m->objCells = (u32)-1;
  return m;
}

// Frees only what the machine made itself: the object's resources and the message part. Sprites,
// model, particles and frame belong to the process, which frees them in IntroProc_Exit.
void IntroCmd_Free(IntroCmdWork *m) {
  FreeObjResources(m);
  IntroMsg_Free(m->msg);
  QJL_HeapFree(m);
}

// Calls each occupied slot once, in slot order, and frees those whose command returns TRUE. The
// result tells whether a command it called still needs more frames.
static BOOL IntroCmd_RunCommands(IntroCmdWork *m) {
  BOOL busy = FALSE;
  for (u32 i = 0; i < INTRO_SLOTS; i++) {
    const IntroScriptLine *line = m->running[i];
    if (!line) continue;
    const IntroCmdFunc f = line->command < INTRO_COMMANDS ? sCommands[line->command] : nullptr;
    if (!f || f(m, &m->states[i], line->operands)) IntroCmd_End(m, i);
    else busy = TRUE;
  }
  return busy;
}

// Returns FALSE when the introduction is over. New lines start only in a frame where no command is
// left waiting, so a chained group must finish as a whole before the script moves on. A line
// started here gets its first call in the next update.
BOOL IntroCmd_Update(IntroCmdWork *m) {
  IntroMsg_Update(m->msg);
  if (IntroCmd_RunCommands(m)) return m->refused ? FALSE : TRUE;
  if (m->refused) return FALSE;
  u32 goTos = 0;
  for (u32 started = 0; started < STARTS_PER_FRAME; started++) {
    const IntroScriptLine *line = LineAt(m, m->index);
    // Go-to lines are followed right here and take no slot or frame of their own. The go-to
    // command in the table serves those that Branch starts.
    while (line && line->command == INTRO_CMD_GOTO) {
      // Counted over the whole update, not per line, so scripts that only jump to each other end
      // with a refusal instead of looping forever within one frame.
      if (++goTos > INTRO_GOTO_CHAIN) {
        Refuse(m, "go-to chain past", INTRO_GOTO_CHAIN);
        return FALSE;
      }
      if (!GoToScript(m, line->operands[0]) || m->refused) return FALSE;
      line = LineAt(m, m->index);
    }
    if (!line || m->refused) return FALSE;
    // Ends at once, so a line chained directly to the end line is started but gets no call.
    if (line->command == INTRO_CMD_END) return FALSE;
    // Must come before the line runs: Branch counts from the line after it, and a go-to sets the
    // index to 0, which a later increment would spoil.
    m->index++;
    const BOOL chained = IntroCmd_Start(m, line);
    if (m->refused) return FALSE;
    if (!chained) break;
  }
  return TRUE;
}

// ---------------------------------------------------------------- the process

namespace {
// Holds what IntroProc_Init creates so that Main and Exit can reach it; it lives in the
// introduction's own heap.
struct IntroProcWork {
  u16 heapId;
  IntroParam *param;
  DemoGraphic *frame;
  IntroCmdWork *machine;
  IntroMcss *sprites;
  IntroG3d *model;
  IntroParticle *particles;
};
} // namespace

// The overlay and the heap come first, since everything after is allocated from that heap. The
// frame is made before the model and particles that take it, and the machine last because it keeps
// pointers to them all.
int IntroProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(INTRO_SUB_OVERLAY);
  QJL_HeapCreateChild(1, INTRO_HEAP, INTRO_HEAP_SIZE);
  auto *w = (IntroProcWork *)QJL_ProcInitSubsystem(proc, sizeof(IntroProcWork), INTRO_HEAP);
  std::memset(w, 0, sizeof *w);
  IntroParam *p = (IntroParam *)param;
  w->heapId = INTRO_HEAP;
  w->param = p;
  w->frame = IntroGraphic_Create(DEMO_GRAPHIC_LAYOUT_MAIN_UP, p->introMode, INTRO_HEAP);
  w->sprites = IntroMcss_Create(INTRO_HEAP, p->introMode);
  w->model = IntroG3d_Create(w->frame, p->introMode, INTRO_HEAP);
  w->particles = IntroParticle_Create(w->frame, INTRO_HEAP);
  w->machine = IntroCmd_Create(w->model, w->particles, w->sprites, p, w->frame, INTRO_HEAP);
  return 1;
}

int IntroProc_Main(QJL_Proc *, int *, void *, void *work) {
  auto *w = (IntroProcWork *)work;
  // Runs the script before drawing, so its changes show in the same frame. When it ends, Main
  // returns before the 3D section is begun, so no begin is left without its end.
  if (!IntroCmd_Update(w->machine)) return 1;
  IntroGraphic_Update(w->frame);
  IntroGraphic_Begin3D(w->frame);
  IntroMcss_Update(w->sprites);
  IntroMcss_Draw(w->sprites);
  IntroParticle_Update(w->particles);
  IntroG3d_Draw(w->model);
  IntroGraphic_End3D(w->frame);
  return 0;
}

// The machine is freed before the frame because its object was created in the frame's actor unit.
// The work goes back before its heap is deleted, and the overlay is unloaded last.
int IntroProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (IntroProcWork *)work;
  IntroParticle_Free(w->particles);
  IntroMcss_Free(w->sprites);
  IntroG3d_Free(w->model);
  IntroCmd_Free(w->machine);
  IntroGraphic_Free(w->frame);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(INTRO_HEAP);
  QJL_OvlUnload(INTRO_SUB_OVERLAY);
  return 1;
}

} // namespace QZ_NS
