// The battle's effect script machine: starts move animations and battle
// effects from their script files, runs them a frame at a time on the
// engine's script machine and cleans up after them. Script files come from
// the ROM image, so every entry and every change of file is checked against
// the file that holds the position.
#include "m2/btlv_effvm.h"
#include "m2/btlv_bg.h"
#include "m2/btlv_effvm_particle.h"
#include "m2/btlv_clact.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/btlv_camera.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_efftool.h"
#include "m2/btlv_gauge.h"
#include "m2/btlv_mcss.h"
#include "m2/btlv_scu.h"
#include "m2/heap.h"
#include "m2/particle.h"
#include "m2/player_volume_fader.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

// The machine's sizes come from the ROM; its command table is the program's.
QZ_MACHDATA static VMInitParam EFFVM_VM_INIT_PARAM = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_EFFVM_VM_INIT_PARAM", EFFVM_VM_INIT_PARAM, "u16*2,ptr,u32,ptr,u32*2")
// Effects that leave the sprites' mirroring as it is.
QZ_MACHDATA static s32 GAUGE_KEPT_EFFECTS[BTLV_EFFVM_GAUGE_KEPT] = {};
QZ_ASSET(QZ_GAME_CODE, "vm_GAUGE_KEPT_EFFECTS", GAUGE_KEPT_EFFECTS, "s32")
// What a move reaching every other creature hits from an edge of a triple
// battle, by (attacker & 1) + 2 for attackers above 3.
QZ_MACHDATA static s32 vm_targets_a[4][3] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_vm_targets_a", vm_targets_a, "s32*3")
QZ_MACHDATA s32 vm_targets_b[4][3] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_vm_targets_b", vm_targets_b, "s32*3")

namespace {

enum : u32 {
  STYLE_SINGLE = 0,
  STYLE_DOUBLE = 1,
  STYLE_TRIPLE = 2,
  STYLE_ROTATION = 3,
  MOVE_TRANSFORMING = 144,
  MOVE_NO_GAUGE_HIDE_A = 119,
  MOVE_NO_GAUGE_HIDE_B = 267,
  MOVE_TWO_TURN_A = 248,
  MOVE_TWO_TURN_B = 353,
  MOVE_SHOWS_ATTACKER = 502,
  MOVE_NO_RETURN = 226,
  EFFECT_SUBSTITUTE_PRE = 612,
  EFFECT_SUBSTITUTE_POST = 613,
  EFFECT_ONCE_A = 609,
  EFFECT_ONCE_B = 610,
  EFFECT_KEEP_MIRROR = 638,
  EFFECT_CLEAR_MIRROR = 657,
  EFFECT_RETURN = 646,
  EFFECT_BLEND_CHECK = 598,
  SPRITE_BEHIND_SUBSTITUTE = 1u << 0,
  SPRITE_RARE = 1u << 1,
  SPRITE_FLAG_3 = 1u << 3,
  SPRITE_FLAG_4 = 1u << 4,
  CALL_SELF_ATTACKER = 14,
  CALL_SELF_DEFENDER = 16,
  FADE_PRIORITY = 0,
  MOVE_BG_SET_X = 0,
  MOVE_BG_SET_Y = 3,
  FX_SHIFT = 12,
  FX_ONE = 1 << FX_SHIFT,
  BGM_HIGH = 127 << FX_SHIFT,
  BGM_LOW = 107 << FX_SHIFT,
  BGM_FADE_FRAMES = 20,
  SOUND_PLAYERS = 5,
};

BtlvEffvmWork *W(VM *vm) { return (BtlvEffvmWork *)VM_GetWork(vm); }
BtlvEffvmWork *W(void *work) { return (BtlvEffvmWork *)work; }
HeapID Tail(const BtlvEffvmWork *w) { return (HeapID)(w->heap | HEAPID_TAIL); }
BtlvMcss *Mcss() { return BtlvEffect_GetMcss(); }

u32 Turn(const BtlvEffvmWork *w) { return w->param.bytes[1]; }

// Takes the pointer by reference and clears it, so freeing the same slot twice does nothing the
// second time.
void Free(u8 *&file) {
  if (file) QJL_HeapFree(file);
  file = nullptr;
}

// The script of an effect or move number: its archive and member.
void ArcOf(u32 number, u32 *arc, u32 *member) {
  *arc = number < BTLV_EFFVM_FIRST_EFFECT ? BTLV_EFFVM_MOVE_ARC : BTLV_EFFVM_EFFECT_ARC;
  *member = number < BTLV_EFFVM_FIRST_EFFECT ? number : number - BTLV_EFFVM_FIRST_EFFECT;
}

// Reads a script file; null (with one line) when the member is missing or
// empty.
u8 *LoadFile(BtlvEffvmWork *w, u32 arc, u32 member, u32 *size) {
  *size = 0;
  // The count is reset by BtlvEffvm_Start and BtlvEffvm_Main. It stops scripts that keep changing
  // into one another without a wait, which would otherwise hold the game inside one VM_Run.
  if (++w->frameLoads > BTLV_EFFVM_FRAME_LOADS) {
    std::fprintf(stderr, "qzport: effect script %u/%u: more than %u script loads in one frame; stopped\n", arc, member,
                 (unsigned)BTLV_EFFVM_FRAME_LOADS);
    VM_Halt(w->vm);
    return nullptr;
  }
  if (member >= QJL_ArcSysGetDataMax(arc)) {
    std::fprintf(stderr, "qzport: effect script %u/%u is missing; not run\n", arc, member);
    return nullptr;
  }
  u32 length = 0;
  u8 *file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(arc, member, FALSE, Tail(w), &length);
  if (length == 0) {
    QJL_HeapFree(file);
    std::fprintf(stderr, "qzport: effect script %u/%u is empty; not run\n", arc, member);
    return nullptr;
  }
  *size = length;
  return file;
}

u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Where the entry whose offset word sits at `at` begins; null (with one
// line) when the word or its target lies outside the file.
const u8 *EntryOf(const u8 *file, u32 size, u32 at, u32 arc, u32 member) {
  // Testing at <= size first keeps size - at from wrapping. With a size of 16, a word at 12 is
  // accepted and one at 13 is not, as only three bytes remain.
  if (file && size >= 1 && at <= size && size - at >= 4) {
    const u32 offset = Get32(file + at);
    if (offset < size) return file + offset;
  }
  std::fprintf(stderr, "qzport: effect script %u/%u has no entry at byte %u; not run\n", arc, member, at);
  return nullptr;
}

// The file and its first entry, both checked; null when either is bad.
u8 *LoadEntry0(BtlvEffvmWork *w, u32 number, u32 *size, const u8 **entry) {
  u32 arc, member;
  ArcOf(number, &arc, &member);
  u8 *file = LoadFile(w, arc, member, size);
  *entry = file ? EntryOf(file, *size, 4, arc, member) : nullptr;
  if (!*entry) {
    Free(file);
    *size = 0;
  }
  // When the entry was bad, Free has set file to null, so callers need to test only the result.
  return file;
}

// Does not free the file it replaces, because a caller may have moved that pointer to the held or
// the called slots. Whoever is finished with the old file frees it first.
void SetFile(BtlvEffvmWork *w, u8 *file, u32 size) {
  w->script = file;
  w->scriptSize = size;
  VM_SetScriptBounds(w->vm, file, size);
}

// Needs SetFile first, as the bounds come from the record. They are set again after VM_LoadScript
// so that they hold for the first command whatever the load does to them.
void RunFrom(BtlvEffvmWork *w, const u8 *entry) {
  VM_LoadScript(w->vm, entry);
  VM_SetScriptBounds(w->vm, w->script, w->scriptSize);
}

// The files of open calls, no longer needed once the script has ended.
void FreeCalls(BtlvEffvmWork *w) {
  for (s32 d = 0; d < w->callDepth && d < (s32)BTLV_EFFVM_CALLS; d++) {
    Free(w->calledScripts[d]);
    w->calledSizes[d] = 0;
  }
  w->callDepth = 0;
}

// Tells whether the attacker is flagged as behind a substitute and the script has to allow for it.
// Moves 144, 119 and 267 are left out, as are 248 and 353 on turn 1. BtlvEffvm_Start asks before a
// run, EndScript after it.
BOOL IsSubstituteFlag(BtlvEffvmWork *w, u32 number, u32 turn) {
  if (!BtlvMcss_Exists(Mcss(), (u32)w->attacker)) return FALSE;
  if (number == MOVE_TRANSFORMING || number == MOVE_NO_GAUGE_HIDE_A || number == MOVE_NO_GAUGE_HIDE_B) return FALSE;
  if ((number == MOVE_TWO_TURN_A || number == MOVE_TWO_TURN_B) && turn == 1) return FALSE;
  return (BtlvMcss_GetFlags(Mcss(), (u32)w->attacker) & SPRITE_BEHIND_SUBSTITUTE) ? TRUE : FALSE;
}

void SetLayers123(BOOL on) {
  for (u32 layer = 1; layer <= 3; layer++) QJL_BGSysSetBGEnabled(layer, on);
}

BOOL InGaugeKept(u32 number) {
  for (s32 n : GAUGE_KEPT_EFFECTS)
    if (n == (s32)number) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- music fade

struct BgmFade {
  BtlvEffvmWork *work;
  FX_fx32 value;
  FX_fx32 goal;
  FX_fx32 step;
};

void BgmFadeTask(QJL_TCB *task, void *data) {
  BgmFade *f = (BgmFade *)data;
  BOOL finished = FALSE;
  BtlvEffTool_Step(&f->value, f->step, f->goal, &finished);
  NetBgmVolume_Set(0xFFFF, f->value >> FX_SHIFT);
  if (finished) BtlvEffect_EndTask(task);
}

// ---------------------------------------------------------------- end of a script

// The end command's clean-up; 1 when a follow-up script was loaded.
void EndScript(BtlvEffvmWork *w) {
  // The slots for particles, actors and work blocks go back to their empty value, null or -1, so
  // that a second clean-up finds nothing to free again.
  for (u32 i = 0; i < BTLV_EFFVM_PARTICLES; i++) {
    // The system and the work block it was made in.
    BtlvEffvm_DeleteParticle(w->particles[i]);
    w->particles[i] = nullptr;
    w->particleNumbers[i] = -1;
  }
  for (s32 &slot : w->clacts) {
    if (slot != -1) BtlvClact_DeleteActor((BtlvClact *)BtlvEffect_GetClact(), slot);
    slot = -1;
  }
  for (s32 i = 0; i < w->workCount && i < (s32)BTLV_EFFVM_WORKS; i++) {
    if (w->works[i]) QJL_HeapFree(w->works[i]);
    w->works[i] = nullptr;
  }
  w->workCount = 0;
  BtlvEffect_EndTaskGroup(1);
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) {
    if (!BtlvMcss_Exists(Mcss(), pos)) continue;
    BtlvMcss_ResetPosition(Mcss(), pos);
    BtlvMcss_SetShadowVanish(Mcss(), pos, FALSE);
  }
  // The flag is raised by effect 638 and dropped by 657, so this step is skipped for whatever runs
  // between the two.
  if (!(w->flags & EFFVM_KEEP_MIRROR)) BtlvEffect_SetVoskelReverse(TRUE);
  VM_Halt(w->vm);
  w->yield = 1;
  if (w->flags & EFFVM_BG3_CHANGED) {
    if (BtlvScu *scu = BtlvEffect_GetScu()) BtlvScu_RestoreBG3(scu);
    QJL_BGSysSetBGPriority(3, 0);
    w->flags &= ~EFFVM_BG3_CHANGED;
    QJL_BGSysMoveBG(3, MOVE_BG_SET_X, w->savedBgX);
    QJL_BGSysMoveBG(3, MOVE_BG_SET_Y, w->savedBgY);
  }
  if (w->flags & EFFVM_BLEND_CHANGED) {
    G2_SetBlendAlpha(2, 0x3D, 31, 7);
    w->flags &= ~EFFVM_BLEND_CHANGED;
  }
  if (w->flags & EFFVM_SE_PLAYED) QJL_SndStop();
  // A script ended inside a call leaves its callers' files.
  FreeCalls(w);
  const BOOL substitute = IsSubstituteFlag(w, w->effect, Turn(w));
  // Reached when effect 612 ends: the script that BtlvEffvm_Start set aside now runs from its own
  // entry. The held pointer is cleared first, so the next end passes on to the test for 613.
  if (w->heldScript) {
    Free(w->script);
    u8 *held = w->heldScript;
    const u32 size = w->heldSize, at = w->heldEntry;
    w->heldScript = nullptr;
    w->heldSize = 0;
    SetFile(w, held, size);
    w->flags &= ~EFFVM_EFFECT_SCRIPT;
    SetLayers123(FALSE);
    w->value = 0;
    RunFrom(w, held + Get32(held + at));  // checked when it was held
    return;
  }
  // effect is still the number given to BtlvEffvm_Start, whichever of 612, the held script or a
  // called one has just ended.
  const u32 n = w->effect;
  // Closes a move made from behind a substitute with effect 613. Between 638 and 657 the flag
  // EFFVM_SUBSTITUTE_638 holds this back for the moves, and 657 brings 613 instead.
  const BOOL afterMove = (n == EFFECT_RETURN || !(w->flags & EFFVM_EFFECT_SCRIPT)) && n != MOVE_TRANSFORMING &&
                         n != MOVE_NO_RETURN && !(w->flags & EFFVM_SUBSTITUTE_638) && substitute;
  if (((w->flags & EFFVM_SUBSTITUTE_638) && n == EFFECT_CLEAR_MIRROR) || afterMove) {
    if (n == MOVE_SHOWS_ATTACKER) BtlvMcss_SetVanish(Mcss(), (u32)w->attacker, 0);
    u32 size;
    const u8 *entry;
    u8 *file = LoadEntry0(w, EFFECT_SUBSTITUTE_POST, &size, &entry);
    if (file) {
      Free(w->script);
      SetFile(w, file, size);
      // For a move this flag also keeps the end of 613 from loading 613 again.
      w->flags |= EFFVM_EFFECT_SCRIPT;
      w->value = 0;
      w->flags &= ~EFFVM_SUBSTITUTE_638;
      RunFrom(w, entry);
      return;
    }
  }
  // Layers 1 to 3 come back only when no further script was loaded; 638 leaves them as they are.
  if (n != EFFECT_KEEP_MIRROR) SetLayers123(TRUE);
}

// ---------------------------------------------------------------- waits

int WaitNative(VM *vm, FieldScriptEnv *) {
  // Returns 1 once the awaited thing is over. Kind 0 joins most tests but leaves out kind 4, the
  // sounds of 10 to 15 and the cries of 16. A kind no test knows ends the wait at once.
  BtlvEffvmWork *w = W(vm);
  const s32 k = w->waitKind;
  auto is = [k](std::initializer_list<s32> kinds) {
    for (s32 x : kinds)
      if (x == k) return true;
    return false;
  };
  if (is({0, 1})) {
    if (BtlvCamera *camera = BtlvEffect_GetCamera(); camera && BtlvCamera_IsMoving(camera)) return 0;
    // The side view ends with the camera's movement; clearing the flag makes the switch to flat
    // sprites happen once.
    if (w->flags & EFFVM_SIDE_VIEW) {
      w->flags &= ~EFFVM_SIDE_VIEW;
      w->spriteMode = 1;
      BtlvMcss_SetFlatAll(Mcss());
    }
  }
  if (is({0, 3}))
    for (u32 pos = 0; pos <= BTLV_MCSS_POS_MAX; pos++)
      if (BtlvMcss_IsBusy(Mcss(), pos)) return 0;
  if (k == 4)
    for (u32 pos = 8; pos <= BTLV_MCSS_POS_MAX; pos++)
      if (BtlvMcss_Exists(Mcss(), pos) && BtlvMcss_IsAnimationSet(Mcss(), pos)) return 0;
  if (is({0, 5}) && BtlvEffect_GetBg() && BtlvBg_IsMoving(BtlvEffect_GetBg())) return 0;
  if (is({0, 2}))
    for (Particle *p : w->particles)
      if (p && Particle_GetEmitterCount(p) != 0) return 0;
  if (is({0, 6, 8}) && BtlvEffect_IsPaletteFading(0)) return 0;
  if (is({0, 7, 8}) && BtlvEffect_IsPaletteFading(1)) return 0;
  if (is({0, 9}) && BtlvEffect_IsPaletteFading(3)) return 0;
  // A sound still waiting for its delay or sliding counts as playing, even if no player is active
  // yet.
  const BOOL sliding = (w->flags & (EFFVM_SE_DELAYED | EFFVM_SE_SLIDING)) != 0;
  if (k == 10 && (QJL_SndPlayerIsActiveAny() || sliding)) return 0;
  static const u32 kPlayers[5] = {1, 2, 4, 3, 0};
  // Kinds 11 to 15 index the player table: kind 13 gives entry 2, player 4.
  if (k >= 11 && k <= 15 && (QJL_SndPlayerIsActive(kPlayers[k - 11]) || sliding)) return 0;
  if (k == 16) {
    BOOL playing = (w->flags & EFFVM_CRY_DELAYED) != 0;
    // Cries that have stopped are dropped from their slots here, while a delayed one is covered by
    // the flag alone.
    for (s32 &slot : w->cries) {
      if (slot == -1) continue;
      if (VoskVoice_IsPlaying((u32)slot))
        playing = TRUE;
      else
        slot = -1;
    }
    if (playing) return 0;
  }
  if (is({0, 17}) && (w->flags & EFFVM_WIPE)) return 0;
  if (is({0, 18}) && (w->flags & EFFVM_PAL_ANIM)) return 0;
  if (is({0, 19}) && BtlvEffect_GetBg() && BtlvBg_IsWaving(BtlvEffect_GetBg())) return 0;
  return 1;
}

int WaitTimerNative(VM *vm, FieldScriptEnv *) {
  BtlvEffvmWork *w = W(vm);
  // Counts down before testing, so 3 ends on the third call and 0 or less on the first.
  return --w->frameCounter <= 0 ? 1 : 0;
}

int WaitResumeNative(VM *vm, FieldScriptEnv *) { return (W(vm)->flags & EFFVM_PAUSED) ? 0 : 1; }

// Also sets yield back to 1, so a script that had set it to 0 must do so again after each wait.
u32 StartWait(VM *vm, BtlvEffvmWork *w, VMNativeFunc fn) {
  VM_SetNativeCallback(vm, fn);
  w->yield = 1;
  return 1;
}

// ---------------------------------------------------------------- positions

BOOL Present(u32 pos) { return BtlvEffect_CheckExist(pos); }

u32 FirstPresent(std::initializer_list<u32> list, u32 none) {
  for (u32 p : list)
    if (Present(p)) return p;
  return none;
}

// Drops absent creatures and anything past BTLV_EFFVM_MAX_POSITIONS, so the lists below may name
// positions that are empty.
void Take(u32 pos, u32 *out, u32 *n) {
  if (*n < BTLV_EFFVM_MAX_POSITIONS && Present(pos)) out[(*n)++] = pos;
}

// Lists the positions a move reaches, by its kind in parameter byte 0. In single and rotation
// battles that is the position across, atk ^ 1, with the attacker put first for kinds 8 and 10.
// The count may be 0.
u32 MoveTargets(BtlvEffvmWork *w, u32 *out) {
  const u32 atk = (u32)w->attacker, kind = w->param.bytes[0];
  const s32 style = BtlvEffect_GetBattleStyle();
  u32 n = 0;
  if (style == STYLE_SINGLE || style == STYLE_ROTATION) {
    if (kind == 8 || kind == 10) Take(atk, out, &n);
    Take(atk ^ 1, out, &n);
    return n;
  }
  const u32 last = style == STYLE_TRIPLE ? 7 : 5;
  switch (kind) {
  case 4:
    // Only the ends of a triple row use the table, as the middle positions 4 and 5 reach everyone
    // else. Attacker 7 takes row 1 + 2 = 3, attacker 2 row 0.
    if (style == STYLE_TRIPLE && atk != 4 && atk != 5 && atk < 8) {
      const u32 row = (atk & 1) + (atk > 3 ? 2 : 0);
      for (s32 p : vm_targets_a[row]) Take((u32)p, out, &n);
    } else {
      for (u32 p = 2; p <= 7; p++)
        if (p != atk) Take(p, out, &n);
    }
    break;
  case 5:
  case 7:
  case 9:
  case 13: {
    // Walks the other side in steps of two. In a triple battle the far corner is cut off: attacker
    // 2 starts at 5 and reaches 5 and 7, attacker 6 ends at 5 and reaches 3 and 5, attacker 4
    // reaches all three.
    u32 first = (atk & 1) ? 2 : 3, end = last;
    if (style == STYLE_TRIPLE && (atk == 2 || atk == 3)) first += 2;
    if (style == STYLE_TRIPLE && (atk == 6 || atk == 7)) end -= 2;
    for (u32 p = first; p <= end; p += 2) Take(p, out, &n);
    break;
  }
  case 6:
  case 12:
    for (u32 p = 2 + (atk & 1); p <= 7; p += 2) Take(p, out, &n);
    break;
  case 8:
  case 10:
    for (u32 p = 2; p <= 7; p++) Take(p, out, &n);
    break;
  case 11:
    for (u32 p = (atk & 1) ? 2 : 3; p <= 7; p += 2) Take(p, out, &n);
    break;
  default: break;
  }
  return n;
}

// ---------------------------------------------------------------- variables

s32 ParamField(const BtlvEffvmParam &p, u32 index) {
  // Fields 0 to 3 are single bytes, 4 and 5 are words at bytes 4 and 8, and the last is a 16-bit
  // value at byte 12 that reads as unsigned.
  switch (index) {
  case 0:
  case 1:
  case 2:
  case 3: return p.bytes[index];
  case 4:
  case 5: {
    s32 v;
    std::memcpy(&v, &p.bytes[4 + 4 * (index - 4)], 4);
    return v;
  }
  default: return (s32)((u32)p.bytes[12] | (u32)p.bytes[13] << 8);
  }
}

void SetParamField(BtlvEffvmParam &p, u32 index, s32 v) {
  // Narrow fields keep only their low bits: 300 stored in a byte reads back as 44, and -1 in the
  // last field as 65535.
  if (index <= 3) {
    p.bytes[index] = (u8)v;
  } else if (index <= 5) {
    std::memcpy(&p.bytes[4 + 4 * (index - 4)], &v, 4);
  } else {
    p.bytes[12] = (u8)v;
    p.bytes[13] = (u8)(v >> 8);
  }
}

// A per-position variable: n for 0-7, the attacker for the row's ninth.
u32 RowPos(BtlvEffvmWork *w, u32 variable, u32 first) {
  // With first = 20, variable 23 means position 3 and variable 28 the attacker.
  return variable - first == 8 ? (u32)w->attacker : variable - first;
}

} // namespace

// ---------------------------------------------------------------- operations

BtlvEffvmWork *BtlvEffvm_GetWork(BtlvEffvm *vm) { return W(BtlvEffvm_VM(vm)); }

BtlvEffvm *BtlvEffvm_Create(QJL_TCBMgr *tasks, HeapID heap) {
  BtlvEffvmWork *w = (BtlvEffvmWork *)QJL_HeapAlloc(heap, sizeof(BtlvEffvmWork), TRUE);
  w->heap = (u16)heap;
  w->tasks = tasks;
  w->yield = 1;
  w->spriteMode = 1;
  for (s32 &n : w->particleNumbers) n = -1;
  for (s32 &c : w->clacts) c = -1;
  for (s32 &c : w->cries) c = -1;
  const VMWorkInitParam init{EFFVM_VM_INIT_PARAM.stackCapacity, EFFVM_VM_INIT_PARAM.registerCount, MOVE_SCRCMD,
                             BTLV_EFFVM_COMMANDS};
  w->vm = VM_CreateForWork(heap, &init, BTLV_EFFVM_COMMANDS, w);
  return BtlvEffvm_Of(w->vm);
}

void BtlvEffvm_Delete(BtlvEffvm *vm) {
  if (!vm) return;
  BtlvEffvmWork *w = BtlvEffvm_GetWork(vm);
  BtlvEffvm_Stop(vm);
  VM_Free(w->vm);
  QJL_HeapFree(w);
}

void *BtlvEffvm_Stop(BtlvEffvm *vm) {
  BtlvEffvmWork *w = BtlvEffvm_GetWork(vm);
  // Runs the script's ordinary clean-up, which may itself load the held script or 613 and start
  // the machine. Hence the second round of frees and the halt.
  if (w->script) {
    EndScript(w);
    // A follow-up the clean-up loaded never runs.
    Free(w->script);
    Free(w->heldScript);
    FreeCalls(w);
    SetFile(w, nullptr, 0);
    VM_Halt(w->vm);
  }
  return w;
}

// The previous run is dropped before anything is checked, so a refused start leaves the machine
// without a script. Parameters and positions are then recorded, the file is checked, and only
// after that are mirroring, layers and music touched.
void BtlvEffvm_Start(BtlvEffvm *machine, u32 atkPos, u32 defPos, u16 number, const BtlvEffvmParam *param) {
  VM *vm = BtlvEffvm_VM(machine);
  BtlvEffvmWork *w = W(vm);
  w->frameLoads = 0;
  // Whatever a previous run left loaded is freed rather than dropped.
  Free(w->script);
  Free(w->heldScript);
  FreeCalls(w);
  SetFile(w, nullptr, 0);
  VM_Halt(vm);
  BtlvEffect_EndTaskGroup(1);
  if (param)
    w->param = *param;
  else
    std::memset(&w->param, 0, sizeof w->param);
  w->attacker = (s32)atkPos;
  w->defender = (s32)defPos;
  w->spriteMode = 1;
  w->effect = number;
  // Effects 609 and 610 are not repeated for the same attacker in a row; BtlvEffvm_ClearLastEffect
  // lifts this.
  if ((number == EFFECT_ONCE_A || number == EFFECT_ONCE_B) && (s32)number == w->lastEffect &&
      (s32)atkPos == w->lastAttacker)
    return;
  w->lastEffect = number;
  w->lastAttacker = (s32)atkPos;

  u32 arc, member;
  ArcOf(number, &arc, &member);
  u32 size = 0;
  u8 *file = LoadFile(w, arc, member, &size);
  if (!file) return;
  u32 at = 4;
  if (param) {
    // Byte 0 of the file limits the turns it has entries for. With 2 there, turn 1 is kept and
    // turn 2 falls back to 0, whose entry word sits at byte 4.
    if (file[0] <= w->param.bytes[1]) {
      w->param.bytes[1] = 0;
      ((BtlvEffvmParam *)param)->bytes[1] = 0;  // the caller's record is set back too
    }
    at = 4 + BTLV_EFFVM_ENTRY_STRIDE * w->param.bytes[1];
  }
  const u8 *entry = EntryOf(file, size, at, arc, member);
  if (!entry) {
    Free(file);
    return;
  }
  SetFile(w, file, size);

  if (!InGaugeKept(number)) BtlvEffect_SetVoskelReverse(FALSE);
  if (number < BTLV_EFFVM_FIRST_EFFECT) {
    if (number != MOVE_TRANSFORMING && number != MOVE_NO_GAUGE_HIDE_A && number != MOVE_NO_GAUGE_HIDE_B)
      BtlvEffect_SetGaugeDrawEnableBySide(FALSE, 2);
    SetLayers123(FALSE);
    w->flags &= ~EFFVM_EFFECT_SCRIPT;
    BtlvEffvm_StartBgmFade(w, BGM_HIGH, BGM_LOW, BGM_FADE_FRAMES);
  } else {
    w->flags |= EFFVM_EFFECT_SCRIPT;
    if (number >= EFFECT_BLEND_CHECK && (GXi_Reg16(GX_REG_BLDALPHA) & 0x1F) == 0) QJL_BGSysSetBGEnabled(1, FALSE);
  }
  // Asked only now because the turn may have been set back to 0 above.
  const BOOL substitute = IsSubstituteFlag(w, number, Turn(w));
  if (number == EFFECT_KEEP_MIRROR) w->flags |= EFFVM_KEEP_MIRROR;
  if (number == EFFECT_CLEAR_MIRROR) w->flags &= ~EFFVM_KEEP_MIRROR;
  // Effect 612 runs ahead of 638, or of a move, when the attacker is behind a substitute. After
  // 638 the moves skip it, since the flag set below says that 612 has already run.
  if ((number == EFFECT_KEEP_MIRROR && substitute) ||
      (!(w->flags & EFFVM_EFFECT_SCRIPT) && number != MOVE_TRANSFORMING && !(w->flags & EFFVM_SUBSTITUTE_638) &&
       substitute)) {
    u32 preSize;
    const u8 *preEntry;
    u8 *pre = LoadEntry0(w, EFFECT_SUBSTITUTE_PRE, &preSize, &preEntry);
    if (pre) {
      // The script loaded above is moved, not freed: EndScript takes it up when 612 ends. If 612
      // cannot be loaded, the script starts directly.
      w->heldScript = w->script;
      w->heldSize = w->scriptSize;
      w->heldEntry = at;
      SetFile(w, pre, preSize);
      w->flags |= EFFVM_EFFECT_SCRIPT;
      entry = preEntry;
      if (number == EFFECT_KEEP_MIRROR) w->flags |= EFFVM_SUBSTITUTE_638;
    }
  }
  w->value = 0;
  w->flags &= ~EFFVM_SE_PLAYED;
  w->ballSource = 8;
  RunFrom(w, entry);
}

BOOL BtlvEffvm_Main(BtlvEffvm *machine) {
  VM *vm = BtlvEffvm_VM(machine);
  BtlvEffvmWork *w = W(vm);
  w->frameLoads = 0;
  const BOOL result = VM_Run(vm);
  // A paused script reports FALSE like a finished one, yet stays loaded and skips the restoring
  // below.
  if (w->flags & EFFVM_PAUSED) return FALSE;
  // script is cleared in this block, so the restoring is done once per run and idle calls do
  // nothing here.
  if (!result && w->script) {
    BtlvEffect_SetGaugeDrawEnableBySide(TRUE, 2);
    if (!(w->flags & EFFVM_EFFECT_SCRIPT)) BtlvEffvm_StartBgmFade(w, BGM_LOW, BGM_HIGH, BGM_FADE_FRAMES);
    Free(w->heldScript);
    FreeCalls(w);
    Free(w->script);
    SetFile(w, nullptr, 0);
  }
  return result;
}

void BtlvEffvm_Resume(BtlvEffvm *vm) { BtlvEffvm_GetWork(vm)->flags &= ~EFFVM_PAUSED; }

s32 BtlvEffvm_GetScriptKind(BtlvEffvm *vm) {
  const BtlvEffvmWork *w = BtlvEffvm_GetWork(vm);
  if (!w->script) return -1;
  return (w->flags & EFFVM_EFFECT_SCRIPT) ? 1 : 0;
}

void BtlvEffvm_ReleaseVoices(BtlvEffvm *vm) {
  for (s32 slot : BtlvEffvm_GetWork(vm)->cries)
    if (slot != -1) VoskVoice_Release((u32)slot);
}

void BtlvEffvm_ClearLastEffect(BtlvEffvm *vm) {
  BtlvEffvmWork *w = BtlvEffvm_GetWork(vm);
  w->lastEffect = 0;
  w->lastAttacker = 0;
}

void BtlvEffvmParam_Clear(BtlvEffvmParam *param) { std::memset(param, 0, sizeof *param); }

void BtlvEffvm_StartBgmFade(BtlvEffvmWork *w, FX_fx32 from, FX_fx32 to, s32 frames) {
  // The direction decides the case. A second lowering only leaves a mark, because fading again
  // from the high level would make the lowered music jump up first.
  if (to < from) {
    if (w->flags & EFFVM_BGM_LOWERED) {
      w->flags |= EFFVM_BGM_LOWERED_TWICE;
      return;
    }
    w->flags |= EFFVM_BGM_LOWERED;
  } else {
    w->flags &= ~EFFVM_BGM_LOWERED;
  }
  if (!w->tasks) return;
  BgmFade *f = (BgmFade *)QJL_HeapAlloc(Tail(w), sizeof(BgmFade), TRUE);
  f->work = w;
  f->value = from;
  f->goal = to;
  // Frame counts are fixed point too: from 127.0 to 107.0 over 20.0 frames the step is -1.0, or
  // -4096.
  BtlvEffTool_CalcStep(from, to, &f->step, frames * (s32)FX_ONE);
  QJL_TCB *task = QJL_TCBMgrAddTask(w->tasks, BgmFadeTask, f, FADE_PRIORITY);
  if (!task) {
    QJL_HeapFree(f);
    return;
  }
  // Being in group 1, the fade is cut off by EndScript or the next BtlvEffvm_Start. BtlvEffvm_Main
  // starts its raising fade after EndScript has run, so that clean-up does not touch it.
  BtlvEffect_AddTask(task, nullptr, 1);
}

// Turns a script's position code into a list. Codes 15 and 17 flip bit 1, so attacker 4 gives 6;
// 16 without a defender lists what the move reaches; 18, 19 and 20 list all, the even or the odd
// creatures.
u32 BtlvEffvm_GetTargetPositions(BtlvEffvmWork *w, s32 code, u32 *out) {
  u32 n = 1;
  const u32 atk = (u32)w->attacker, def = (u32)w->defender;
  if (code >= 0 && code <= 13) {
    out[0] = (u32)code;
  } else if (code == 14) {
    out[0] = atk != BTLV_EFFVM_NO_POS ? atk : FirstPresent({0, 2, 4, 6}, BTLV_EFFVM_NO_POS);
  } else if (code == 15) {
    out[0] = atk < 2 ? BTLV_EFFVM_NO_POS : atk ^ 2;
  } else if (code == 16) {
    if (def != BTLV_EFFVM_NO_POS)
      out[0] = def;
    else
      n = MoveTargets(w, out);
  } else if (code == 17) {
    out[0] = def < 2 ? BTLV_EFFVM_NO_POS : def ^ 2;
  } else if (code >= 18 && code <= 20) {
    n = 0;
    for (u32 p = 0; p < BTLV_MCSS_CREATURES; p++) {
      if (code == 19 && (p & 1)) continue;
      if (code == 20 && !(p & 1)) continue;
      Take(p, out, &n);
    }
  }
  // A single position below 8 with no creature gives a count of 0; positions 8 to 13 pass without
  // being looked up.
  if (n > 0 && out[0] < 8 && !(code >= 8 && code <= 13) && !Present(out[0])) {
    out[0] = BTLV_EFFVM_NO_POS;
    n = 0;
  }
  return n;
}

// Gives one position where the list form may give several, and does not test codes 15 and 17 for
// presence. Without a defender, attacker 2 gets the first creature present at 3, 5 or 7, or else
// 1.
u32 BtlvEffvm_GetTargetPosition(VM *vm, s32 code) {
  BtlvEffvmWork *w = W(vm);
  const u32 atk = (u32)w->attacker, def = (u32)w->defender;
  if (code >= 0 && code <= 13) return (u32)code;
  switch (code) {
  case 14: return atk != BTLV_EFFVM_NO_POS ? atk : FirstPresent({2, 4, 6}, 0);
  case 15: return atk < 2 ? BTLV_EFFVM_NO_POS : atk ^ 2;
  case 16:
    if (def != BTLV_EFFVM_NO_POS) return def;
    return (atk & 1) ? FirstPresent({2, 4, 6}, 0) : FirstPresent({3, 5, 7}, 1);
  case 17: return def < 2 ? BTLV_EFFVM_NO_POS : def ^ 2;
  default: return 0;
  }
}

s32 BtlvEffvm_GetVariable(BtlvEffvmWork *w, u32 v) {
  BtlvMcss *m = Mcss();
  // The tests run in rising order and each range starts where the one before ended, so a new range
  // has to go in its place: 25 fails the tests up to 19 and reads position 5 of the row from 20.
  if (v <= 8) return (s32)(BtlvMcss_GetWeight(m, RowPos(w, v, 0)) & 0xFFFF);
  if (v <= 15) return ParamField(w->param, v - 9);
  if (v == 16) return w->value;
  if (v == 17) return w->attacker;
  if (v == 18) return (s32)BtlvMcss_GetVanish(m, (u32)w->attacker);
  if (v == 19) return w->attacker & 1;
  if (v <= 28) return (BtlvMcss_GetFlags(m, RowPos(w, v, 20)) & SPRITE_RARE) ? 1 : 0;
  if (v <= 37) return BtlvMcss_IsNoBounce(m, RowPos(w, v, 29)) ? 1 : 0;
  if (v == 38) return BtlvEffect_IsMulti() ? 1 : 0;
  if (v == 39) return BtlvEffect_GetBattleStyle();
  if (v <= 43) return (s32)(u16)BtlvEffect_GetTrainerType(v - 40);
  if (v <= 52) return BtlvMcss_GetStopCellFlags(m, RowPos(w, v, 44)) & 0xFF;
  if (v == 53) return (w->flags & EFFVM_WIDE_SCALE) ? 1 : 0;
  if (v == 54) return w->cameraSaved;
  if (v == 55) return w->userValue;
  if (v == 56) return (w->flags & EFFVM_NO_PRESETS) ? 1 : 0;
  if (v == 57) return w->defender;
  if (v <= 66) return (BtlvMcss_GetFlags(m, RowPos(w, v, 58)) & SPRITE_FLAG_3) ? 1 : 0;
  if (v <= 75) return (BtlvMcss_GetFlags(m, RowPos(w, v, 67)) & SPRITE_FLAG_4) ? 1 : 0;
  return 0;
}

BOOL BtlvEffvm_JumpIf(s32 a, s32 condition, s32 b) {
  switch (condition) {
  case 0: return a == b;
  case 1: return a != b;
  case 2: return a < b;
  case 3: return a > b;
  case 4: return a <= b;
  case 5: return a >= b;
  default: return FALSE;
  }
}

// ---------------------------------------------------------------- commands

namespace {

s32 Op(VM *vm) { return (s32)VM_Read32(vm); }

// A jump by `offset` from the current position (the end of the command).
void JumpBy(VM *vm, s32 offset) { VM_Jump(vm, vm->pc + offset); }

} // namespace

u32 BtlvEffvm_CmdWait(VM *vm, void *work) {
  W(work)->waitKind = Op(vm);
  return StartWait(vm, W(work), WaitNative);
}

u32 BtlvEffvm_CmdWaitFrames(VM *vm, void *work) {
  W(work)->frameCounter = Op(vm);
  return StartWait(vm, W(work), WaitTimerNative);
}

u32 BtlvEffvm_CmdWaitExternal(VM *vm, void *work) {
  W(work)->flags |= EFFVM_PAUSED;
  return StartWait(vm, W(work), WaitResumeNative);
}

u32 BtlvEffvm_CmdSetYield(VM *vm, void *work) {
  W(work)->yield = Op(vm);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdIfVarConst(VM *vm, void *work) {
  const s32 var = Op(vm), cond = Op(vm), value = Op(vm), offset = Op(vm);
  // If the read ran past the end of the script, the operands mean nothing and no jump is made.
  if (!vm->overrun && BtlvEffvm_JumpIf(BtlvEffvm_GetVariable(W(work), (u32)var), cond, value)) JumpBy(vm, offset);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdIfVarVar(VM *vm, void *work) {
  const s32 a = Op(vm), cond = Op(vm), b = Op(vm), offset = Op(vm);
  if (!vm->overrun && BtlvEffvm_JumpIf(BtlvEffvm_GetVariable(W(work), (u32)a), cond,
                                       BtlvEffvm_GetVariable(W(work), (u32)b)))
    JumpBy(vm, offset);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdIfVoskExists(VM *vm, void *work) {
  const s32 pos = Op(vm), expected = Op(vm), offset = Op(vm);
  if (!vm->overrun && (BtlvEffect_CheckExist((u32)pos) ? 1 : 0) == expected) JumpBy(vm, offset);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdSetValue(VM *vm, void *work) {
  W(work)->value = Op(vm);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdLoadVar(VM *vm, void *work) {
  const s32 var = Op(vm);
  W(work)->value = BtlvEffvm_GetVariable(W(work), (u32)var);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdSetVar(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 var = Op(vm), value = Op(vm);
  // Only variables 9 to 15 and 53 to 56 can be written; for the rest the operands are read and
  // dropped. Variables 53 and 56 take just the low bit.
  if (var >= 9 && var <= 15)
    SetParamField(w->param, (u32)var - 9, value);
  else if (var == 53)
    w->flags = (value & 1) ? w->flags | EFFVM_WIDE_SCALE : w->flags & ~EFFVM_WIDE_SCALE;
  else if (var == 54)
    w->cameraSaved = value;
  else if (var == 55)
    w->userValue = value;
  else if (var == 56)
    w->flags = (value & 1) ? w->flags | EFFVM_NO_PRESETS : w->flags & ~EFFVM_NO_PRESETS;
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdCall(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 number = Op(vm), atk = Op(vm), def = Op(vm);
  // The operands are already read, so a refused call goes on with the next command. Numbers below
  // BTLV_EFFVM_FIRST_EFFECT, the moves, cannot be called.
  if (vm->overrun || w->callDepth >= (s32)BTLV_EFFVM_CALLS || number < (s32)BTLV_EFFVM_FIRST_EFFECT)
    return (u32)w->yield;  // runs nothing; the script goes on
  u32 size;
  const u8 *entry;
  u8 *file = LoadEntry0(w, (u32)number, &size, &entry);
  if (!file) return (u32)w->yield;
  const s32 d = w->callDepth;
  // The caller's file is stored rather than freed, since VM_Return goes back into it.
  w->calledAttackers[d] = w->attacker;
  w->calledDefenders[d] = w->defender;
  w->calledScripts[d] = w->script;
  w->calledSizes[d] = w->scriptSize;
  w->calledValues[d] = w->value;
  if (atk != CALL_SELF_ATTACKER) w->attacker = atk;
  if (def != CALL_SELF_DEFENDER) w->defender = def;
  w->value = 0;
  SetFile(w, file, size);
  VM_Call(vm, entry);
  w->callDepth = d + 1;
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdReturn(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  if (w->callDepth <= 0) return BtlvEffvm_CmdEnd(vm, work);  // no open call: the script ends
  const s32 d = --w->callDepth;
  // The called file is freed and the caller's bounds are restored before VM_Return, so the machine
  // does not resume with the bounds of the wrong file.
  Free(w->script);
  w->attacker = w->calledAttackers[d];
  w->defender = w->calledDefenders[d];
  w->value = w->calledValues[d];
  SetFile(w, w->calledScripts[d], w->calledSizes[d]);
  w->calledScripts[d] = nullptr;
  w->calledSizes[d] = 0;
  VM_Return(vm);
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdJump(VM *vm, void *work) {
  const s32 offset = Op(vm);
  if (!vm->overrun) JumpBy(vm, offset);
  return (u32)W(work)->yield;
}

u32 BtlvEffvm_CmdChangeScript(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 number = Op(vm);
  if (vm->overrun || number < (s32)BTLV_EFFVM_FIRST_EFFECT) return (u32)w->yield;
  u32 size;
  const u8 *entry;
  // Loaded before the old file is freed, so the current script can go on if this fails. Open calls
  // are left alone: a return from the new script still reaches the caller.
  u8 *file = LoadEntry0(w, (u32)number, &size, &entry);
  if (!file) return (u32)w->yield;
  Free(w->script);
  SetFile(w, file, size);
  w->value = 0;
  VM_Jump(vm, entry);
  return (u32)w->yield;
}

u32 BtlvEffvm_CmdEnd(VM *, void *work) {
  EndScript(W(work));
  return 1;
}

// The command number in a script is the index here, so the order of BTLV_EFFVM_COMMAND_LIST is
// part of the script format.
QZ_MACHDATA VMWorkCmdFunc MOVE_SCRCMD[BTLV_EFFVM_COMMANDS] = {
#define BTLV_EFFVM_ENTRY(name) name,
    BTLV_EFFVM_COMMAND_LIST(BTLV_EFFVM_ENTRY)
#undef BTLV_EFFVM_ENTRY
};
static_assert(sizeof(MOVE_SCRCMD) / sizeof(MOVE_SCRCMD[0]) == BTLV_EFFVM_COMMANDS, "one handler a command");

} // namespace QZ_NS
