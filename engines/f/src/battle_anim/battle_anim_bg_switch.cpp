// The background switch: a move's background replaces the battle's on
// layer 3 (the battle's own goes to layer 2 meanwhile) and comes back at
// the end, by cross-blend, by a fade through black or white, or at once,
// with the constant scroll or banded wave some backgrounds run.
#include "f/battle_anim_bg_switch.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_scroll.h"
#include "f/battle_anim_util.h"
#include "f/battle_screen.h"
#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

// Per animation background its archive 7 members: tiles, palette,
// tilemap, the tilemap mirrored for the sides, the contest's tilemap.
QZ_MACHDATA static u32 sBgVarcIndices[BATTLE_ANIM_BGS][BATTLE_ANIM_BG_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_bg_switch_sBgVarcIndices", sBgVarcIndices, "u32")
// The flag values a switch tests, in order (their bits in the high half).
QZ_MACHDATA static u32 sBgSwitchFlagValues[4];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_bg_switch_sBgSwitchFlagValues", sBgSwitchFlagValues, "u32")
QZ_MACHDATA static s16 sBgWaveScrollSpeeds[BATTLE_ANIM_BG_WAVE_BANDS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_bg_switch_sBgWaveScrollSpeeds", sBgWaveScrollSpeeds, "s16")

namespace {

// A higher number runs later, so the switch's task comes before the animations' tasks, and a stop
// it sets can be seen by them later in the same pass.
constexpr u32 kArchive = 7, kSwitchPriority = 1100, kMovePriority = 4097, kWavePriority = 4096;
constexpr u32 kPlaneBG2 = 4, kPlaneBG3 = 8, kSidePlayer = 3, kSideEnemy = 4;
// Bit 9: BattleBgSwitch_SetBg loads the new background's colours at entry 144 = 9 * 16, so this
// mask fades that palette apart from the battle's own.
constexpr u16 kSwitchPalette = 0x200;
// The switched background is shown on layer 3; layer 2 holds a copy of the battle's own during a
// cross-blend.
constexpr u8 kLayer = 3, kBaseCopyLayer = 2;
// Three switch modes come first and the three restore modes follow in the same order: blend, fade,
// flags only. A script's mode number is added to one of the two starts.
enum : u32 { kModeSwitch = 0, kModeRestore = 3, kModes = 6 };

BattleBgAnim *Running(BattleAnimSystem *s) { return (BattleBgAnim *)s->bgAnim; }

u16 FadeColour(const BattleBgSwitch *r) { return r->brightFade ? 0xFFFF : 0x0000; }
// A caller without palettes fades nothing.
BOOL Fading(BattleAnimSystem *s) { return s->paletteData && PaletteData_GetSelectedBuffersMask(s->paletteData) != 0; }
// Level 0 is the plain colours and 16 the full fade colour. Without palettes nothing starts, and
// Fading then reports FALSE, so the fade modes step straight on.
void Fade(BattleAnimSystem *s, u16 palettes, u8 from, u8 to, u16 colour) {
  if (s->paletteData) PaletteData_StartFade(s->paletteData, 1, palettes, 0, from, to, colour);
}
// Sets the palettes to the full colour at once. The fade modes use it on the palettes that come in
// second, so they don't show before their own fade.
void Tint(BattleAnimSystem *s, u16 palettes, u16 colour) {
  if (s->paletteData) PaletteData_BlendMulti(s->paletteData, 0, palettes, 16, colour);
}
// The size is in bytes, 32 for one palette of 16 colours, while start counts colours.
void LoadPalette(BattleAnimSystem *s, u32 archive, u32 member, u32 size, u32 start) {
  if (s->paletteData) PaletteData_LoadBufferFromFileStart(s->paletteData, archive, member, s->heapID, 0, size, (u16)start);
}

// Steps both coefficients 2 toward their targets; true once both are there.
BOOL StepBlend(BattleBgSwitch *r) {
  // From 0 and 31 toward 29 and 2, fifteen steps give 30 and 1, past both targets, and the
  // sixteenth call reports done without moving. Callers then set the exact levels. An old target
  // of at least 1 keeps evOld from dropping below 0.
  u32 done = 0;
  if (r->evNew < r->evNewTarget) r->evNew += 2;
  else done++;
  if (r->evOld > r->evOldTarget) r->evOld -= 2;
  else done++;
  return done == 2;
}

// The first weight is for layer 2 and the second for layer 3. A switch passes the old weight first
// and a restore the new one, because layer 2 holds the battle's background in both.
void Blend(u32 bg2, u32 bg3) { G2_SetBlendAlpha(kPlaneBG2, kPlaneBG3, bg2, bg3); }

// The battle's own background back on layer 3.
void ReloadBase(BattleAnimSystem *s) {
  BgConfig *bg = s->bgConfig;
  const BattleAnimBaseBg &base = s->baseBg;
  if (s->isContest) {
    Graphics_LoadTilesToBgLayer(base.archive, base.tilesMember, bg, kLayer, 0, 0, TRUE, s->heapID);
    LoadPalette(s, base.archive, base.paletteMember, (u32)base.paletteCount * 32, (u32)base.paletteOffset);
  } else {
    // Takes back the colour mode 0 that the switch set, before the battle's tiles are loaded.
    Bg_SetControlParam(bg, kLayer, BG_CONTROL_PARAM_COLOR_MODE, 1);
    BattleAnimSystem_LoadBattleBgTiles(s, kLayer);
    BattleAnimSystem_LoadBattleBgPaletteBuffer(s);
  }
  Graphics_LoadTilemapToBgLayer(base.archive, base.tilemapMember, bg, kLayer, 0, 0, TRUE, s->heapID);
}

void StopStarted(BattleBgSwitch *r) {
  // Bit 1 stands for a scroll and bit 2 for a wave. One background animation runs at a time, so a
  // single cancel serves both.
  if (r->startedAnims & 3) BattleAnimSystem_CancelBgAnim(r->system);
}

// A scroll leaves the layer wherever it had got to; the battle's background has to start from 0
// again.
void ZeroOffsets(BattleAnimSystem *s) {
  Bg_SetOffset(s->bgConfig, kLayer, BG_OP_SET_X, 0);
  Bg_SetOffset(s->bgConfig, kLayer, BG_OP_SET_Y, 0);
}

// ---------------------------------------------------------------- modes

BOOL Switch_Blend(BattleBgSwitch *r) {
  // Covers layer 3 with a copy of the battle's background on layer 2, swaps layer 3 behind it and
  // blends across. The copy stays loaded when the switch ends, and Restore_Blend depends on it.
  BattleAnimSystem *s = r->system;
  switch (r->state) {
  case 0:
    // Returns after showing the copy, so the swap of layer 3 waits for the next run. At equal
    // priority the lower-numbered layer is in front, and layer 2 hides layer 3.
    BattleAnimSystem_LoadBaseBg(s, kBaseCopyLayer);
    Bg_SetPriority(kLayer, (u8)BattleAnimSystem_GetBgPriority(s, 2));
    Bg_SetPriority(kBaseCopyLayer, (u8)BattleAnimSystem_GetBgPriority(s, 2));
    Bg_ToggleLayer(kBaseCopyLayer, 1);
    r->state++;
    return TRUE;
  case 1:
    // The switched background uses another tile base and, in a battle, another colour mode. Both
    // are set before SetBg loads into the layer, and the restore sets them back.
    Bg_SetControlParam(s->bgConfig, kLayer, BG_CONTROL_PARAM_CHAR_BASE, 3);
    if (!s->isContest) Bg_SetControlParam(s->bgConfig, kLayer, BG_CONTROL_PARAM_COLOR_MODE, 0);
    BattleBgSwitch_SetBg(r, s, kLayer, (u32)r->background);
    // Runs straight after the load with the old weight still high and the new one at its start, so
    // the new background comes in gradually.
    Blend(r->evOld, r->evNew);
    BattleBgSwitch_ApplyFlags(r);
    r->state++;
    [[fallthrough]];
  case 2:
    if (StepBlend(r)) {
      // Puts both weights exactly on their targets, since StepBlend can pass them by 1.
      r->evNew = r->evNewTarget;
      r->evOld = r->evOldTarget;
      r->state++;
    }
    Blend(r->evOld, r->evNew);
    // FALSE in the same call that finishes the blend, so the record is freed without another run.
    return r->state == 2;
  default: return FALSE;
  }
}

// Fades the battle's palettes to one colour, changes layer 3 while nothing can be told apart, then
// fades the new palette back.
BOOL Switch_Fade(BattleBgSwitch *r) {
  BattleAnimSystem *s = r->system;
  const u16 colour = FadeColour(r);
  switch (r->state) {
  case 0:
    Fade(s, (u16)s->baseBgPalettes, 0, 16, colour);
    Tint(s, kSwitchPalette, colour);
    r->state++;
    [[fallthrough]];
  case 1:
    // The change must wait for the full colour, or the swap of tiles and tilemap would be visible.
    if (Fading(s)) return TRUE;
    Bg_SetControlParam(s->bgConfig, kLayer, BG_CONTROL_PARAM_COLOR_MODE, 0);
    BattleBgSwitch_SetBg(r, s, kLayer, (u32)r->background);
    Fade(s, kSwitchPalette, 16, 0, colour);
    BattleBgSwitch_ApplyFlags(r);
    // The midpoint, which BattleAnimScriptCmd_WaitForPartialBgSwitch waits for: the new background
    // is in place but still coming out of the colour.
    s->bgSwitchState = 2;
    r->state++;
    return TRUE;
  case 2: return Fading(s);
  default: return FALSE;
  }
}

BOOL Switch_FlagsOnly(BattleBgSwitch *r) {
  BattleBgSwitch_ApplyFlags(r);
  return FALSE;
}

// Blends the copy on layer 2 back in over the switched background, reloads layer 3 behind it, and
// only then takes the copy away. It shows layer 2 but does not load it, so a Switch_Blend has to
// come first.
BOOL Restore_Blend(BattleBgSwitch *r) {
  BattleAnimSystem *s = r->system;
  switch (r->state) {
  case 0:
    Bg_ToggleLayer(kBaseCopyLayer, 1);
    r->state++;
    [[fallthrough]];
  case 1:
    Bg_SetPriority(kLayer, (u8)BattleAnimSystem_GetBgPriority(s, 2));
    Bg_SetPriority(kBaseCopyLayer, (u8)BattleAnimSystem_GetBgPriority(s, 2));
    Blend(r->evNew, r->evOld);
    // A restore's flags do not just start things: Anim_Stop and Anim_RegisterWave mark what
    // StopStarted cancels in state 3.
    BattleBgSwitch_ApplyFlags(r);
    r->state++;
    [[fallthrough]];
  case 2:
    if (StepBlend(r)) {
      // Goes 2 past the targets to make the exchange complete: targets 29 and 2 become 31 and 0,
      // and the switched background has no weight left when layer 3 is reloaded.
      r->evNew = (u8)(r->evNewTarget + 2);
      r->evOld = (u8)(r->evOldTarget - 2);
      r->state++;
    }
    Blend(r->evNew, r->evOld);
    return TRUE;
  case 3:
    // The animation is stopped before the offsets are zeroed, otherwise it would go on moving the
    // battle's background.
    StopStarted(r);
    ZeroOffsets(s);
    Bg_SetControlParam(s->bgConfig, kLayer, BG_CONTROL_PARAM_CHAR_BASE, 4);
    ReloadBase(s);
    r->state++;
    return TRUE;
  case 4:
    // Waits a run after the reload: layer 3 shows the battle's background again before the blend
    // is reset and the copy on layer 2 is unloaded.
    if (s->isContest) ov17_022413D8();
    else Battle_SetDefaultBlend();
    BattleAnimSystem_UnloadBaseBg(s, kBaseCopyLayer);
    r->state++;
    return TRUE;
  default: return FALSE;
  }
}

// Fades the switched palette to the colour, puts the battle's background back on layer 3 and fades
// its palettes in. Needs no copy on layer 2.
BOOL Restore_Fade(BattleBgSwitch *r) {
  BattleAnimSystem *s = r->system;
  const u16 colour = FadeColour(r);
  switch (r->state) {
  case 0:
    // Applied first, since the marks set by the flags decide whether StopStarted in state 2
    // cancels the animation.
    BattleBgSwitch_ApplyFlags(r);
    r->state++;
    [[fallthrough]];
  case 1:
    Fade(s, kSwitchPalette, 0, 16, colour);
    // The battle's palettes are set to the colour now, so their background comes back hidden and
    // appears with the fade in state 3.
    Tint(s, (u16)s->baseBgPalettes, colour);
    r->state++;
    [[fallthrough]];
  case 2:
    if (Fading(s)) return TRUE;
    StopStarted(r);
    // Off while tiles, colour mode and tilemap change one after the other, as a mix of old and new
    // would show garbage.
    Bg_ToggleLayer(kLayer, 0);
    ReloadBase(s);
    Bg_ToggleLayer(kLayer, 1);
    r->state++;
    [[fallthrough]];
  case 3:
    ZeroOffsets(s);
    Fade(s, (u16)s->baseBgPalettes, 16, 0, colour);
    r->state++;
    [[fallthrough]];
  case 4:
    if (Fading(s)) return TRUE;
    s->bgSwitchState = 2;
    r->state++;
    return FALSE;
  default: return FALSE;
  }
}

BOOL Restore_FlagsOnly(BattleBgSwitch *r) {
  BattleBgSwitch_ApplyFlags(r);
  // With no transition to wait for, a marked scroll is cancelled in the same call that applied the
  // flags.
  if (r->startedAnims & 1) BattleAnimSystem_CancelBgAnim(r->system);
  return FALSE;
}

// Indexed by BattleBgSwitch::mode. The order must match kModeSwitch and kModeRestore, and the
// length kModes.
QZ_MACHDATA BOOL (*sBattleBgSwitchFuncs[kModes])(BattleBgSwitch *) = {Switch_Blend,  Switch_Fade,  Switch_FlagsOnly,
                                                                 Restore_Blend, Restore_Fade, Restore_FlagsOnly};

// ---------------------------------------------------------------- animations

void Task_Move(SysTask *task, void *data) {
  auto *a = (BattleBgAnim *)data;
  // The system has already let go of the record when stop is set, so the task frees it here, where
  // it is also the last to use it.
  if (a->stop == 1) {
    Heap_Free(a);
    return SysTask_Done(task);
  }
  a->x = (s16)(a->x + a->dx);
  a->y = (s16)(a->y + a->dy);
  // An axis without speed is not written, so its offset stays as it was, and a start position on
  // that axis has no effect.
  if (a->dx) Bg_SetOffset(a->bgConfig, (u8)a->layer, BG_OP_SET_X, a->x);
  if (a->dy) Bg_SetOffset(a->bgConfig, (u8)a->layer, BG_OP_SET_Y, a->y);
}

void Task_Wave(SysTask *task, void *data) {
  auto *a = (BattleBgAnim *)data;
  if (a->stop == 1) {
    // Freed from the inside out, as each pointer is reached through the next.
    CustomBgScrollContext_Free(a->bands->scroll);
    Heap_Free(a->bands);
    Heap_Free(a);
    return SysTask_Done(task);
  }
  u32 *lines = CustomBgScrollContext_GetWriteBuffer(a->bands->scroll);
  for (BattleBgWaveBand &b : a->bands->bands) {
    // Each band adds up its own speed, so neighbouring bands drift apart. The offset goes into the
    // X half (the low 16 bits) and the Y half is passed on unchanged.
    b.offset = (s16)(b.offset + b.speed);
    // Stops at the screen's 192 lines even when a band is set to reach further.
    for (s32 line = b.firstLine; line < b.endLine && line < 192; line++)
      lines[line] = BattleAnimUtil_MakeBgOffsetValue((u16)((u32)b.baseValue + (u32)b.offset), (u32)b.baseValue >> 16);
  }
}

// The running animation becomes `a`; one still running would go on
// unreachable for the rest of the battle, so it is asked to end.
void Install(BattleAnimSystem *s, BattleBgAnim *a) {
  if (Running(s)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: a background animation ends for a new one\n",
                 s->scriptArchive, s->scriptMember);
    // Cancelled before the new record is stored: the cancel works on s->bgAnim and clears it, so
    // the other order would stop the new animation.
    BattleAnimSystem_CancelBgAnim(s);
  }
  s->bgAnim = a;
}

BattleBgAnim *NewAnim(BattleAnimSystem *s) {
  auto *a = (BattleBgAnim *)BattleAnimUtil_Alloc(s, sizeof(BattleBgAnim));
  if (a) {
    a->bgConfig = s->bgConfig;
    a->layer = kLayer;
  }
  return a;
}

void Anim_None(BattleBgSwitch *) {}

// Variables 0 and 1 are the speeds, 2 and 3 the start position. Reversing turns the signs of all
// four, so the path is mirrored and not just its direction.
void Anim_MoveStart(BattleBgSwitch *r) {
  BattleAnimSystem *s = r->system;
  BattleBgAnim *a = NewAnim(s);
  if (!a) return;
  a->x = (s16)s->scriptVars[2];
  a->y = (s16)s->scriptVars[3];
  a->dx = (s16)s->scriptVars[0];
  a->dy = (s16)s->scriptVars[1];
  if (BattleBgSwitch_ShouldBeReversed(r, s, 6)) {
    a->x = (s16)-a->x, a->y = (s16)-a->y;
    a->dx = (s16)-a->dx, a->dy = (s16)-a->dy;
  }
  // The task is started before Install, so on failure the record is freed and an animation already
  // running goes on.
  if (!SysTask_Start(Task_Move, a, kMovePriority)) return Heap_Free(a);
  Install(s, a);
  r->startedAnims |= 1;
}

// Stops nothing by itself: it leaves a mark in this record, and the restore modes cancel on it at
// the point where the background can change.
void Anim_Stop(BattleBgSwitch *r) { r->startedAnims |= 1; }
// Unlike Anim_Stop, cancels at once, whatever the switch does later.
void Anim_Cancel(BattleBgSwitch *r) { BattleAnimSystem_CancelBgAnim(r->system); }
// Marks a wave begun by an earlier record, so that this record's StopStarted cancels it.
void Anim_RegisterWave(BattleBgSwitch *r) { r->startedAnims |= 2; }

// Builds the record, its bands and the line scroll before anything is installed; on a failure at
// any stage, what was made so far is freed and a running animation is left alone.
void Anim_StartWave(BattleBgSwitch *r) {
  BattleAnimSystem *s = r->system;
  BattleBgAnim *a = NewAnim(s);
  if (!a) return;
  a->bands = (BattleBgWaveBands *)BattleAnimUtil_Alloc(s, sizeof(BattleBgWaveBands));
  const u32 base = BattleAnimUtil_MakeBgOffsetValue(0, 0);
  if (a->bands)
    a->bands->scroll = CustomBgScrollContext_New(
        BattleAnimUtil_GetHOffsetRegisterForBg((u32)BattleAnimSystem_GetBgID(s, 2)), base, s->heapID);
  if (!a->bands || !a->bands->scroll) {
    if (a->bands) Heap_Free(a->bands);
    return Heap_Free(a);
  }
  const BOOL reversed = BattleBgSwitch_ShouldBeReversed(r, s, 6);
  for (u32 i = 0; i < BATTLE_ANIM_BG_WAVE_BANDS; i++) {
    BattleBgWaveBand &b = a->bands->bands[i];
    b.firstLine = (s16)(8 * i);
    b.endLine = (s16)(8 * i + 8);
    b.speed = reversed ? (s16)-sBgWaveScrollSpeeds[i] : sBgWaveScrollSpeeds[i];
    b.baseValue = (s32)base;
  }
  if (!SysTask_Start(Task_Wave, a, kWavePriority)) {
    CustomBgScrollContext_Free(a->bands->scroll);
    Heap_Free(a->bands);
    return Heap_Free(a);
  }
  Install(s, a);
  r->startedAnims |= 2;
}

// Indexed by the bit position that BattleBgSwitch_ApplyFlags works out, so moving an entry changes
// what the scripts' flags do.
QZ_MACHDATA void (*sBattleBgAnimFuncs[7])(BattleBgSwitch *) = {Anim_None, Anim_MoveStart, Anim_Stop,        Anim_Cancel,
                                                         Anim_None, Anim_StartWave, Anim_RegisterWave};

// ---------------------------------------------------------------- commands

// A record and its task, or nothing (with one line) when either can't be had.
void StartSwitch(BattleAnimSystem *s, s32 background, u32 mode, u32 flags, u8 brightFade) {
  // Made before the running switch is stopped, so that a failed allocation leaves the old one
  // going.
  BattleBgSwitch *r = BattleAnimSystem_CreateBgSwitch(s);
  if (!r) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: no memory for a background switch\n",
                 s->scriptArchive, s->scriptMember);
    return;
  }
  r->background = background;
  r->mode = (s32)mode;
  r->flags = flags;
  r->brightFade = brightFade;
  if (s->bgSwitchTask) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation archive %u, member %u: a background switch ends for a new one\n",
                 s->scriptArchive, s->scriptMember);
    BattleAnimSystem_StopBgSwitch(s);
    // BattleAnimSystem_StopBgSwitch has just set the state to 0, overwriting the 1 from
    // BattleAnimSystem_CreateBgSwitch; without this a waiting script would go on too early.
    s->bgSwitchState = 1;
  }
  s->bgSwitchTask = SysTask_Start(BattleBgSwitchTask_Start, r, kSwitchPriority);
  if (s->bgSwitchTask) return;
  // No task will ever finish this switch, so the state returns to 0 and the wait commands don't
  // hang.
  s->bgSwitchState = 0;
  Heap_Free(r);
}

// The second argument packs two values: 0x00020001 gives mode 1 and flags 2. For a restore, 3 is
// added, making mode 4, Restore_Fade.
void SwitchOrRestore(BattleAnimSystem *s, u32 first) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const s32 background = (s32)BattleAnimScript_Arg(s, 0);
  const u32 word = BattleAnimScript_Arg(s, 1);
  const u32 mode = (word & 0xFFFF) + first;
  // Refused before anything starts, because the mode is an index into the function table.
  if (mode >= kModes) return BattleAnimScript_Refuse(s, "names a switch mode past its table");
  BattleAnimScript_Skip(s, 2);
  StartSwitch(s, background, mode, word >> 16, (u8)s->scriptVars[4]);
}

}  // namespace

u32 BattleAnimSystem_GetBgVarcMemberIndex(u32 background, u32 column) {
  // A background or column past the table reads the first row's tiles.
  if (background >= BATTLE_ANIM_BGS || column >= BATTLE_ANIM_BG_COLUMNS) {
    ErrorHandling_AssertFail();
    return sBgVarcIndices[0][0];
  }
  return sBgVarcIndices[background][column];
}

BattleBgSwitch *BattleAnimSystem_CreateBgSwitch(BattleAnimSystem *s) {
  auto *r = (BattleBgSwitch *)BattleAnimUtil_Alloc(s, sizeof(BattleBgSwitch));
  if (!r) return nullptr;
  r->system = s;
  // Variable 5 picks the cross-blend's range: 1 stops at 15 and 7, leaving both visible; 2 starts
  // from there, at 7 and 15, and goes on to 29 and 2; other values run the full way.
  switch (s->scriptVars[5]) {
  case 1: r->evNew = 0, r->evOld = 31, r->evNewTarget = 15, r->evOldTarget = 7; break;
  case 2: r->evNew = 7, r->evOld = 15, r->evNewTarget = 29, r->evOldTarget = 2; break;
  default: r->evNew = 0, r->evOld = 31, r->evNewTarget = 29, r->evOldTarget = 2; break;
  }
  // A snapshot, so the reversal variables 6 and 7 keep their values if the script changes them
  // while the switch is running.
  std::memcpy(r->vars, s->scriptVars, sizeof r->vars);
  s->bgSwitchState = 1;
  return r;
}

// Runs the mode's function once a pass until it returns FALSE, then clears the state, frees the
// record and ends. A mode outside the table counts as finished.
void BattleBgSwitchTask_Start(SysTask *task, void *data) {
  auto *r = (BattleBgSwitch *)data;
  if ((u32)r->mode < kModes && sBattleBgSwitchFuncs[r->mode](r)) return;
  r->system->bgSwitchState = 0;
  // Cleared only if it still names this task, so the pointer to a newer switch is not lost.
  if (r->system->bgSwitchTask == task) r->system->bgSwitchTask = nullptr;
  Heap_Free(r);
  SysTask_Done(task);
}

// Breaks a switch off where it stands: record and task go, while the layers, blend and palettes
// stay as they are and a background animation keeps running.
void BattleAnimSystem_StopBgSwitch(BattleAnimSystem *s) {
  if (!s->bgSwitchTask) return;
  // The record is reached through the task, so it has to be fetched before the task is ended.
  Heap_Free(SysTask_GetParam(s->bgSwitchTask));
  SysTask_Done(s->bgSwitchTask);
  s->bgSwitchTask = nullptr;
  s->bgSwitchState = 0;
}

// Loads tiles, palette and tilemap into a layer. The record is used just for variable 7, which
// says whether the mirrored tilemap may be chosen; variable 6 does the same for movement.
void BattleBgSwitch_SetBg(BattleBgSwitch *r, BattleAnimSystem *s, u32 layer, u32 background) {
  BgConfig *bg = s->bgConfig;
  Graphics_LoadTilesToBgLayer(kArchive, BattleAnimSystem_GetBgVarcMemberIndex(background, 0), bg, layer, 0, 0, TRUE,
                              s->heapID);
  LoadPalette(s, kArchive, BattleAnimSystem_GetBgVarcMemberIndex(background, 1), 32, 144);
  Bg_ClearTilemap(bg, (u8)layer);
  const u32 column = s->isContest ? 4 : BattleBgSwitch_ShouldBeReversed(r, s, 7) ? 3 : 2;
  Graphics_LoadTilemapToBgLayer(kArchive, BattleAnimSystem_GetBgVarcMemberIndex(background, column), bg, layer, 0, 0,
                                TRUE, s->heapID);
}

// True if every bit of value is set once flags are moved to the high half: flags 2 match 0x20000.
// A value with bits in its low half can't match.
BOOL BattleBgSwitch_IsFlagSet(u32 flags, u32 value) { return (value & (flags << 16)) == value; }

// Runs the action of each matching flag in the table's order. The action's number is the position
// of the highest bit: 0x80000 gives 8, halved three times down to 1, so n = 3, Anim_Cancel.
void BattleBgSwitch_ApplyFlags(BattleBgSwitch *r) {
  for (u32 value : sBgSwitchFlagValues) {
    if (!BattleBgSwitch_IsFlagSet(r->flags, value)) continue;
    u32 n = 0;
    for (u32 v = value >> 16; v >= 2; v >>= 1) n++;
    if (n < 7) sBattleBgAnimFuncs[n](r);
  }
}

// 0 means no reversal. Otherwise it is reversed when the defender is on the player's side. With 2,
// and attacker and defender on the same side, it is reversed on the enemy's side instead, so a
// move on one's own side faces as if sent from there.
BOOL BattleBgSwitch_ShouldBeReversed(BattleBgSwitch *r, BattleAnimSystem *s, u32 variable) {
  const s32 m = variable < BATTLE_ANIM_SCRIPT_VARS ? r->vars[variable] : 0;
  if (m == 0) return FALSE;
  const u32 a = BattleAnimUtil_GetBattlerSide(s, BattleAnimSystem_GetAttacker(s));
  const u32 d = BattleAnimUtil_GetBattlerSide(s, BattleAnimSystem_GetDefender(s));
  if (m == 2 && a == d) return d == kSideEnemy;
  return d == kSidePlayer;
}

// The record goes to its task, which frees it on its next run: the system
// forgets it now, so nothing writes to it after.
void BattleAnimSystem_CancelBgAnim(BattleAnimSystem *s) {
  if (!s) return ErrorHandling_AssertFail();
  // Only a request: the task sees stop on its next run and frees the record itself.
  if (BattleBgAnim *a = Running(s)) a->stop = 1;
  s->bgAnim = nullptr;
}

// ---------------------------------------------------------------- script commands

void BattleAnimScriptCmd_SwitchBg(BattleAnimSystem *s) { SwitchOrRestore(s, kModeSwitch); }
void BattleAnimScriptCmd_RestoreBg(BattleAnimSystem *s) { SwitchOrRestore(s, kModeRestore); }

// Picks one of three backgrounds: the first normally, the second when the defender is on the
// player's side, the third in a contest. Runs as mode 0, a cross-blend, with no flags.
void BattleAnimScriptCmd_SwitchBgEx(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 4)) return;
  const u32 side = BattleAnimUtil_GetBattlerSide(s, BattleAnimSystem_GetDefender(s));
  const u32 pick = s->isContest ? 2 : side == kSidePlayer ? 1 : 0;
  const s32 background = (s32)BattleAnimScript_Arg(s, pick);
  BattleAnimScript_Skip(s, 3);
  StartSwitch(s, background, 0, 0, 0);
}

namespace {

// Only a fade reaches its midpoint; with no switch running there is
// nothing to wait for.
void WaitUntil(BattleAnimSystem *s, BOOL over) {
  if (!over) {
    // The command is not skipped, so the script meets it again after the delay and tests once
    // more.
    s->delay = 1;
    return;
  }
  s->delay = 0;
  BattleAnimScript_Skip(s, 0);
}

}  // namespace

void BattleAnimScriptCmd_WaitForPartialBgSwitch(BattleAnimSystem *s) {
  // 0 is accepted too, because a cross-blend goes from 1 to 0 without a midpoint and would
  // otherwise hold the script forever.
  WaitUntil(s, s->bgSwitchState == 2 || s->bgSwitchState == 0);
}

void BattleAnimScriptCmd_WaitForBgSwitch(BattleAnimSystem *s) { WaitUntil(s, s->bgSwitchState == 0); }

// Changes layer 3 at once, without a switch record, a transition or any mirroring: column 2 is
// used for both sides and for contests.
void BattleAnimScriptCmd_SetBg(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 2)) return;
  const u32 background = BattleAnimScript_Arg(s, 0);
  BattleAnimScript_Skip(s, 1);
  Graphics_LoadTilesToBgLayer(kArchive, BattleAnimSystem_GetBgVarcMemberIndex(background, 0), s->bgConfig, kLayer, 0,
                              0, TRUE, s->heapID);
  Graphics_LoadPalette(kArchive, BattleAnimSystem_GetBgVarcMemberIndex(background, 1), 0, 0, 0, s->heapID);
  Graphics_LoadTilemapToBgLayer(kArchive, BattleAnimSystem_GetBgVarcMemberIndex(background, 2), s->bgConfig, kLayer, 0,
                                0, TRUE, s->heapID);
}

// Changes speed or position of the running animation. Task_Move uses dx, dy, x and y; the wave's
// task works from its bands and does not read them.
void BattleAnimScriptCmd_SetBgSwitchVar(BattleAnimSystem *s) {
  if (!BattleAnimScript_Has(s, 3)) return;
  const u32 which = BattleAnimScript_Arg(s, 0);
  const s16 value = (s16)BattleAnimScript_Arg(s, 1);
  // The arguments are passed over before the check for an animation, so the script goes on
  // correctly when none is running.
  BattleAnimScript_Skip(s, 2);
  BattleBgAnim *a = Running(s);
  if (!a) return;
  switch (which) {
  case 0: a->dx = value; break;
  case 1: a->dy = value; break;
  case 2: a->x = value; break;
  case 3: a->y = value; break;
  default: break;
  }
}

}  // namespace QZ_NS
