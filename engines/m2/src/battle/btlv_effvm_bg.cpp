// The effect script commands of the upper screen's 2D side: the effect
// background on layer 3 with its scroll, wave and palette animation, the
// blend, palette fades, the window wipe, the effect cell actors and the
// gauges. Palette animation files come from the ROM image, so their lists
// are read within the file and the work's room.
#include "m2/btlv_effvm.h"

#include <cstdio>

#include "g3d/g3d_glb.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/btlv_bg.h"
#include "m2/btlv_clact.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_gauge.h"
#include "m2/btlv_mcss.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Two constants share the value 231 without being linked: ARC_PAL_ANIM is an archive number, while
// BALL_FIRST_CHARS is a member index inside ARC_EFFECT_BG. BG_FIRST_COLOUR is PAL_ANIM_ROW *
// PAL_COLOURS (8 * 16 = 128), so a loaded background's palette starts at the row the animation
// rewrites; change them together.
enum : u32 {
  ARC_EFFECT_BG = 94,
  ARC_PAL_ANIM = 231,
  EFFECT_LAYER = 3,
  PAL_ANIM_DURATIONS_AT = 128,
  PAL_ANIM_ROWS_END = 0xFF,
  PAL_ANIM_DURATIONS_END = 0xFF98,
  PAL_ANIM_ROW = 8,  // background palette 8 of the main screen
  PAL_COLOURS = 16,
  FADE_MAIN_BG = 0,
  BG_FIRST_COLOUR = 128,
  TASK_PRIORITY = 0,
  SCRIPT_GROUP = 1,
  BALL_FIRST_CHARS = 231,
  BALL_DEFAULT = 4,
  BALL_LAST = 25,
  BALL_LAST_SHOWN_AS = 17,
  WINDOWS_0_1 = 3,
  GAUGE_SHIFT_WIDE = 128,
};

// Kept apart from the enum above because -16 doesn't fit an unsigned underlying type.
enum : s32 { GAUGE_SHIFT = -16, FX_ONE = 4096 };

// START lets one task call pass, FIRST shows row 0 without looking at its duration, and RUN waits
// out a duration before each row.
enum : u8 { PAL_ANIM_START = 0, PAL_ANIM_FIRST = 1, PAL_ANIM_RUN = 2 };

BtlvEffvmWork *W(void *work) { return (BtlvEffvmWork *)work; }
HeapID Tail(const BtlvEffvmWork *w) { return (HeapID)(w->heap | HEAPID_TAIL); }
// Operands come in call order. Declarators and loops fix that order, function arguments would not,
// so commands read into locals first. They also read every operand before testing overrun or
// giving up, which keeps the script position right when a command does nothing.
s32 Op(VM *vm) { return (s32)VM_Read32(vm); }
u32 Yield(void *work) { return (u32)W(work)->yield; }
BtlvClact *Clact() { return (BtlvClact *)BtlvEffect_GetClact(); }

// Adds a task of the running script; false (its work freed) when none can
// be had.
bool AddScriptTask(BtlvEffvmWork *w, QJL_TCBFunc func, void *data, BtlvEffectTaskEnd end) {
  // Having no task manager counts as having no free task. After a false return the caller must not
  // touch data again.
  QJL_TCB *task = w->tasks ? QJL_TCBMgrAddTask(w->tasks, func, data, TASK_PRIORITY) : nullptr;
  if (!task) {
    QJL_HeapFree(data);
    return false;
  }
  BtlvEffect_AddTask(task, end, SCRIPT_GROUP);
  return true;
}

// The actor id in a slot operand's slot; -1 for an empty slot or a slot
// outside the four.
s32 SlotActor(const BtlvEffvmWork *w, s32 slot) {
  return slot >= 0 && slot < (s32)BTLV_EFFVM_CLACTS ? w->clacts[slot] : -1;
}

// The screen point of a position's sprite place moved by the offsets.
void ScreenPoint(VM *vm, s32 code, s32 dx, s32 dy, int *x, int *y) {
  VEC_Vec p;
  BtlvMcss_GetDefaultPos(BtlvEffect_GetMcss(), &p, BtlvEffvm_GetTargetPosition(vm, code));
  // The offsets are added in world space before the projection, so how many pixels they are worth
  // depends on the camera.
  p.x += dx;
  p.y += dy;
  *x = *y = 0;
  QVS_G3dWorldPosToScrPos(&p, x, y);
}

// Adds an effect actor into a work slot: nothing for a slot outside the four
// or when the actors' three places are taken, and the slot stays empty when
// the actor can't be made.
template <class Add> void AddActor(BtlvEffvmWork *w, s32 slot, Add add) {
  BtlvClact *c = Clact();
  if (!c || slot < 0 || slot >= (s32)BTLV_EFFVM_CLACTS) return;
  // The lowest free place is the id the add has to return. Script slots and actor places are
  // numbered separately: slot 3 may well hold actor 0.
  s32 free = -1;
  for (s32 i = 0; i < (s32)BTLV_CLACT_SLOTS && free < 0; i++)
    if (!c->slots[i].actor) free = i;
  if (free < 0) return;
  const s32 id = add(c);
  // Any other id, or a place that ended up without an actor, is stored as -1, which SlotActor
  // reports and the later commands skip.
  w->clacts[slot] = id == free && BtlvClact_GetActor(c, id) ? id : -1;
}

// ---------------------------------------------------------------- palette animation

void PalAnimShow(BtlvEffvmPalAnim *a) {
  // The palette file is read and freed again on every step, so nothing is held between steps. The
  // step must be below rowCount; PalAnimTask makes sure of that by ending early when there are no
  // rows.
  const u32 row = a->rows[a->step];
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  G2dPaletteData *pal = nullptr;
  void *file = fade ? QJL_G2DIOReadVCLR(ARC_PAL_ANIM, a->paletteMember, &pal, Tail(a->work)) : nullptr;
  const s32 first = pal ? BtlvEffvm_PalAnimColour(row, pal->szByte / 2) : -1;
  // The conditional yields a copy of the slot that lives to the end of the function, but its
  // unfaded pointer still leads to the shared buffer. Without fade work first is already -1, so
  // the empty slot is never written through.
  const PaletteFadeSlot &slot = fade ? fade->slots[FADE_MAIN_BG] : PaletteFadeSlot{};
  // The size is in bytes: row 8 ends at (8 + 1) * 16 * 2 = 288, and a smaller buffer is left
  // alone.
  if (first >= 0 && slot.unfaded && slot.size >= (PAL_ANIM_ROW + 1) * PAL_COLOURS * 2) {
    const u16 *colours = (const u16 *)pal->pRawData + first;
    // The colours go to the unfaded buffer rather than to palette memory; PaletteFade_ApplyPalette
    // is then called for this one row.
    for (u32 i = 0; i < PAL_COLOURS; i++) slot.unfaded[PAL_ANIM_ROW * PAL_COLOURS + i] = colours[i];
    PaletteFade_ApplyPalette(fade, PAL_ANIM_ROW, FADE_MAIN_BG);
  }
  if (file) QJL_HeapFree(file);
}

// Shows one row per step. Since step moves on right after a row is shown, durations[i] is the wait
// before row i, and durations[0] counts only from the second pass. With 3 rows and 2 loops the
// order is 0, 1, 2, 0, 1, 2, and the task ends on showing the last row, without waiting out a
// duration.
void PalAnimTask(QJL_TCB *task, void *data) {
  BtlvEffvmPalAnim *a = (BtlvEffvmPalAnim *)data;
  if (a->rowCount == 0) {  // nothing to show
    BtlvEffect_EndTask(task);
    return;
  }
  if (a->state == PAL_ANIM_START) {
    a->state = PAL_ANIM_FIRST;
    return;
  }
  // A duration of 4 holds for two calls and shows the row on the third. Durations of 2 or less
  // show a row on every call; the arithmetic is signed so that 0 - 2 stays below frame.
  if (a->state == PAL_ANIM_RUN && (s32)a->frame < (s32)a->durations[a->step] - 2) {
    a->frame++;
    return;
  }
  a->state = PAL_ANIM_RUN;
  PalAnimShow(a);
  a->frame = 0;
  if (a->step + 1u >= a->rowCount) {
    a->step = 0;
    // Loop counts of 0 and 1 both mean a single pass.
    if (a->loops <= 1) {
      BtlvEffect_EndTask(task);
      return;
    }
    a->loops--;
  } else {
    a->step++;
  }
}

void PalAnimEnd(QJL_TCB *task) {
  BtlvEffvmPalAnim *a = (BtlvEffvmPalAnim *)QJL_TCBGetData(task);
  a->work->flags &= ~EFFVM_PAL_ANIM;
}

// ---------------------------------------------------------------- window wipe

struct WindowWipe {
  BtlvEffvmWork *work;
  s32 state;
  // 0 opens and 1 closes the window vertically, 2 opens and 3 closes it horizontally, by one pixel
  // at both edges per step; other values leave the edges still.
  s32 direction;
  s32 horizontal;  // left << 8 | right
  s32 vertical;    // top << 8 | bottom
  s32 planes;      // low byte inside the windows, second byte outside
  s32 steps;
  s32 wait;
  // Calls skipped between steps: 2 gives a step on every third call.
  s32 stepWait;
  // Nonzero leaves the windows showing at their last edges when the wipe ends.
  s32 keep;
};

void WindowTask(QJL_TCB *task, void *data) {
  WindowWipe *wp = (WindowWipe *)data;
  if (wp->state == 0) {
    // The inside masks keep the five plane bits, the outside mask also bit 5, which enables colour
    // effects. Planes 0x3F17 give 0x17 inside and 0x3F outside.
    G2_SetWnd0InsidePlane((u32)wp->planes & 0x1F, FALSE);
    G2_SetWnd1InsidePlane((u32)wp->planes & 0x1F, FALSE);
    G2_SetWndOutsidePlane(((u32)wp->planes >> 8) & 0x3F, FALSE);
    GX_SetVisibleWnd(GX_GetVisibleWnd() | WINDOWS_0_1);
    G2_SetWnd1Position(0, 0, 0, 0);
    wp->state = 1;
  }
  // The wait starts at zero, so the first step falls in the same call as the setup.
  if (wp->wait != 0) {
    wp->wait--;
    return;
  }
  wp->wait = wp->stepWait;
  s32 left = (wp->horizontal >> 8) & 0xFF, right = wp->horizontal & 0xFF;
  s32 top = (wp->vertical >> 8) & 0xFF, bottom = wp->vertical & 0xFF;
  switch (wp->direction) {
  case 0: top--, bottom++; break;
  case 1: top++, bottom--; break;
  case 2: left--, right++; break;
  case 3: left++, right--; break;
  default: break;
  }
  // Masking keeps one edge's carry out of its neighbour: a right edge of 0xFF + 1 would otherwise
  // set a bit of left. Opening 0x40C0 horizontally gives 0x3FC1.
  wp->horizontal = (left & 0xFF) << 8 | (right & 0xFF);
  wp->vertical = (top & 0xFF) << 8 | (bottom & 0xFF);
  G2_SetWnd0Position((u32)left, (u32)top, (u32)right, (u32)bottom);
  // A window's right edge is exclusive and held in a byte, so window 0 alone can't cover column
  // 255. Window 1, which has the same inside planes, helps out there and is otherwise collapsed to
  // nothing.
  if ((right & 0xFF) == 0xFF)
    G2_SetWnd1Position(1, (u32)top, 0, (u32)bottom);  // the rows' last column up to the screen's edge
  else
    G2_SetWnd1Position(0, 0, 0, 0);
  // A wipe of no steps ends after its first, rather than never.
  if (--wp->steps <= 0) BtlvEffect_EndTask(task);
}

void BtlvEffvm_WindowTaskRemove(QJL_TCB *task) {
  WindowWipe *wp = (WindowWipe *)QJL_TCBGetData(task);
  if (!wp->keep) GX_SetVisibleWnd(GX_GetVisibleWnd() & ~(u32)WINDOWS_0_1);
  wp->work->flags &= ~EFFVM_WIPE;
}

// ---------------------------------------------------------------- gauges

void PlaceGauge(u32 pos, s32 mode) {
  // Odd positions get the mirrored offset: mode 2 shifts position 0 by 128 and position 1 by -128,
  // while other modes shift them by -16 and 16.
  s16 offset[2] = {(s16)(mode == 2 ? (s32)GAUGE_SHIFT_WIDE : GAUGE_SHIFT), 0};
  if (pos & 1) offset[0] = (s16)-offset[0];
  BtlvGauge_SetPos(BtlvEffect_GetGauge(), pos, offset);
}

} // namespace

// ---------------------------------------------------------------- the palette animation file

u32 BtlvEffvm_ReadPalAnim(BtlvEffvmPalAnim *a, const u8 *file, u32 size) {
  // The file holds row bytes from offset 0, ended by 0xFF, and little-endian 16-bit durations from
  // offset 128, ended by 0xFF98. Bytes 08 09 FF give two rows, 8 and 9. The lists are bounded
  // separately, and durations that aren't read keep what the work held, so it must come in
  // cleared.
  u32 n = 0;
  for (; n < BTLV_EFFVM_PAL_ANIM_STEPS && n < size && file[n] != PAL_ANIM_ROWS_END; n++) a->rows[n] = file[n];
  a->rowCount = (u8)n;
  for (u32 i = 0; i < BTLV_EFFVM_PAL_ANIM_STEPS; i++) {
    const u32 at = PAL_ANIM_DURATIONS_AT + 2 * i;
    // Both bytes must lie in the file: with a size of 131 the entry at 128 is read and the one at
    // 130 is not.
    if (at + 2 > size) break;
    const u16 d = (u16)(file[at] | file[at + 1] << 8);
    if (d == PAL_ANIM_DURATIONS_END) break;
    a->durations[i] = d;
  }
  return n;
}

// Turns a row number, counted from 8, into the index of its first colour, or -1 if the row isn't
// wholly in the palette. With 48 colours row 10 gives 32, and row 11 would need 64, so it gives
// -1.
s32 BtlvEffvm_PalAnimColour(u32 row, u32 colours) {
  // Must come before the subtraction, which would wrap in unsigned arithmetic.
  if (row < PAL_ANIM_ROW) return -1;
  const u32 first = (row - PAL_ANIM_ROW) * PAL_COLOURS;
  return first + PAL_COLOURS <= colours ? (s32)first : -1;
}

// ---------------------------------------------------------------- commands

u32 BtlvEffvm_CmdLoadBg(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 b = Op(vm);
  if (vm->overrun) return Yield(work);
  QJL_BGSysSetBGPriority(EFFECT_LAYER, 1);
  // One background takes three members in a row: the screen at b, the characters at b + 1 and the
  // palette at b + 2.
  QJL_BGSysLoadVCGRStatic(ARC_EFFECT_BG, (u32)b + 1, EFFECT_LAYER, 0, 0, FALSE, Tail(w));
  loadBGScrToVramByVarcNoReserveNegAlign(ARC_EFFECT_BG, (u32)b, EFFECT_LAYER, 0, 0, FALSE, Tail(w));
  if (PaletteFade *fade = BtlvEffect_GetPaletteFade())
    PaletteFade_LoadVCLREx(fade, ARC_EFFECT_BG, (u32)b + 2, Tail(w), FADE_MAIN_BG, 0, BG_FIRST_COLOUR, 0);
  // The offsets are saved before the request below asks for 0, 0; swapping the two could lose the
  // old scroll.
  w->savedBgX = QJL_BGSysGetBGOffsetX(EFFECT_LAYER);
  w->savedBgY = QJL_BGSysGetBGOffsetY(EFFECT_LAYER);
  if (BtlvBg *bg = BtlvEffect_GetBg()) BtlvBg_SetOffsetReq(bg, 0, 0);
  w->flags |= EFFVM_BG3_CHANGED;
  return Yield(work);
}

u32 BtlvEffvm_CmdBgMove(VM *vm, void *work) {
  s32 m[6];
  for (s32 &v : m) v = Op(vm);
  BtlvBg *bg = BtlvEffect_GetBg();
  if (!vm->overrun && bg)
    BtlvBg_StartMove(bg, BtlvEffvm_GetTargetPosition(vm, 14), m[0], m[1], m[2], m[3], m[4], m[5]);
  return Yield(work);
}

u32 BtlvEffvm_CmdBgWave(VM *vm, void *work) {
  s32 o[6];
  for (s32 &v : o) v = Op(vm);
  BtlvBg *bg = BtlvEffect_GetBg();
  if (!vm->overrun && bg) BtlvBg_StartWave(bg, (u32)o[0], o[1], o[2], o[3], o[4], o[5]);
  return Yield(work);
}

u32 BtlvEffvm_CmdBgPalAnim(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 number = Op(vm), loops = Op(vm);
  if (vm->overrun || !w->tasks) return Yield(work);
  // State, step and frame aren't set here and rely on the memory being cleared.
  BtlvEffvmPalAnim *a = (BtlvEffvmPalAnim *)QJL_HeapAlloc(Tail(w), sizeof(BtlvEffvmPalAnim), TRUE);
  a->work = w;
  // A negative number becomes a huge unsigned one and fails the member count test below.
  const u32 member = (u32)number;
  u32 size = 0;
  u8 *file = member < QJL_ArcSysGetDataMax(ARC_PAL_ANIM)
                 ? (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_PAL_ANIM, member, TRUE, Tail(w), &size)
                 : nullptr;
  if (file) {
    BtlvEffvm_ReadPalAnim(a, file, size);
    QJL_HeapFree(file);
  }
  if (a->rowCount == 0) std::fprintf(stderr, "qzport: palette animation %u/%u has no rows\n", ARC_PAL_ANIM, member);
  // The colours are in the member right after the step list: animation 4 uses palette member 5.
  a->paletteMember = (u8)(member + 1);
  a->loops = (u8)loops;
  // An animation without rows still gets its task, which ends on its first call, so the flag is
  // raised and dropped in the usual way.
  if (AddScriptTask(w, PalAnimTask, a, PalAnimEnd)) w->flags |= EFFVM_PAL_ANIM;
  return Yield(work);
}

u32 BtlvEffvm_CmdBgSetPriority(VM *vm, void *work) {
  const s32 priority = Op(vm);
  if (vm->overrun) return Yield(work);
  QJL_BGSysSetBGPriority(EFFECT_LAYER, (u32)priority);
  W(work)->flags |= EFFVM_BG3_CHANGED;
  return Yield(work);
}

u32 BtlvEffvm_CmdSetAlphaBlend(VM *vm, void *work) {
  s32 o[6];
  for (s32 &v : o) v = Op(vm);
  if (vm->overrun) return Yield(work);
  // Only the third of the six operands is used. A value of 31 blends layer 1 alone over the rest,
  // layer 3 included; other values put layer 3 beside layer 1 as a first plane and serve as the
  // second planes' weight.
  const s32 a = o[2];
  if (a == 31)
    G2_SetBlendAlpha(2, 0x3D, 31, 7);
  else
    G2_SetBlendAlpha(10, 0x35, 31, (u32)a);
  W(work)->flags |= EFFVM_BLEND_CHANGED;
  return Yield(work);
}

u32 BtlvEffvm_CmdPaletteFade(VM *vm, void *work) {
  s32 o[5];
  for (s32 &v : o) v = Op(vm);
  if (!vm->overrun) BtlvEffect_StartPaletteFade((u32)o[0], (u32)o[1], (u32)o[2], (u32)o[3], (u32)o[4]);
  return Yield(work);
}

u32 BtlvEffvm_CmdSetVanish(VM *vm, void *work) {
  const s32 target = Op(vm), flag = Op(vm);
  if (!vm->overrun) BtlvEffect_SetVanish((u32)target, flag);
  return Yield(work);
}

// Starts the window wipe. The task sets the windows up on its first call, so this only stores the
// operands; state and wait depend on the cleared memory.
u32 BtlvEffect_QueueCommands(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  s32 o[7];
  for (s32 &v : o) v = Op(vm);
  if (vm->overrun || !w->tasks) return Yield(work);
  WindowWipe *wp = (WindowWipe *)QJL_HeapAlloc(Tail(w), sizeof(WindowWipe), TRUE);
  wp->work = w;
  wp->direction = o[0];
  wp->horizontal = o[1];
  wp->vertical = o[2];
  wp->planes = o[3];
  wp->steps = o[4];
  wp->stepWait = o[5];
  wp->keep = o[6];
  // Layers 1 and 2 go off at once, and the wipe's end callback doesn't turn them on again.
  QJL_BGSysSetBGEnabled(1, FALSE);
  QJL_BGSysSetBGEnabled(2, FALSE);
  if (AddScriptTask(w, WindowTask, wp, BtlvEffvm_WindowTaskRemove)) w->flags |= EFFVM_WIPE;
  return Yield(work);
}

u32 BtlvEffvm_CmdClactAdd(VM *vm, void *work) {
  const s32 slot = Op(vm), first = Op(vm), code = Op(vm), dx = Op(vm), dy = Op(vm), s1 = Op(vm), s2 = Op(vm);
  if (vm->overrun) return Yield(work);
  AddActor(W(work), slot, [&](BtlvClact *c) {
    int x, y;
    ScreenPoint(vm, code, dx, dy, &x, &y);
    return BtlvClact_AddActor(c, ARC_EFFECT_BG, (u32)first, (s16)x, (s16)y, s1, s2);
  });
  return Yield(work);
}

u32 BtlvEffvm_CmdBallAdd(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 slot = Op(vm), code = Op(vm), dx = Op(vm), dy = Op(vm), s1 = Op(vm), s2 = Op(vm);
  if (vm->overrun) return Yield(work);
  // The item number is stored low byte first in bytes 12 and 13 of the parameters.
  const u16 item = (u16)(w->param.bytes[12] | w->param.bytes[13] << 8);
  u32 ball = QVL_ItemGetVrensBallID(item);
  // Ball 0 would select members 231 and 232, the pair all balls share, so it falls back to 4, as
  // do numbers above 25. Ball 4 uses members 239 and 240; ball 25 is drawn as 17, from 265 and
  // 266.
  if (ball == 0 || ball > BALL_LAST) ball = BALL_DEFAULT;
  if (ball == BALL_LAST) ball = BALL_LAST_SHOWN_AS;
  AddActor(w, slot, [&](BtlvClact *c) {
    int x, y;
    ScreenPoint(vm, code, dx, dy, &x, &y);
    return BtlvClact_AddActorEx(c, ARC_EFFECT_BG, BALL_FIRST_CHARS + 2 * ball, BALL_FIRST_CHARS + 1 + 2 * ball,
                                BALL_FIRST_CHARS, BALL_FIRST_CHARS + 1, (s16)x, (s16)y, s1, s2);
  });
  return Yield(work);
}

u32 BtlvEffvm_CmdClactMove(VM *vm, void *work) {
  const s32 slot = Op(vm), kind = Op(vm), x = Op(vm), y = Op(vm), frames = Op(vm), wait = Op(vm), count = Op(vm);
  const s32 actor = SlotActor(W(work), slot);
  if (!vm->overrun && actor != -1) {
    // Only the low 16 bits count, with their sign: 0xFFFF moves by -1.
    const VEC_Vec offset = {(s16)x, (s16)y, 0};
    BtlvClact_StartMove(Clact(), actor, kind, &offset, frames, wait, count);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdClactScale(VM *vm, void *work) {
  const s32 slot = Op(vm), kind = Op(vm), x = Op(vm), y = Op(vm), frames = Op(vm), wait = Op(vm), count = Op(vm);
  const s32 actor = SlotActor(W(work), slot);
  if (!vm->overrun && actor != -1) {
    // Scales are fixed point with 4096 as 1.0, so depth keeps its size.
    const VEC_Vec scale = {x, y, FX_ONE};
    BtlvClact_StartScale(Clact(), actor, kind, &scale, frames, wait, count);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdClactSetAnim(VM *vm, void *work) {
  const s32 slot = Op(vm), sequence = Op(vm);
  const s32 actor = SlotActor(W(work), slot);
  if (!vm->overrun && actor != -1) BtlvClact_SetAnimSeq(Clact(), actor, (u32)sequence);
  return Yield(work);
}

u32 BtlvEffvm_CmdClactPalFade(VM *vm, void *work) {
  const s32 slot = Op(vm), start = Op(vm), end = Op(vm), wait = Op(vm), colour = Op(vm);
  const s32 actor = SlotActor(W(work), slot);
  if (!vm->overrun && actor != -1) BtlvClact_StartPalFade(Clact(), actor, (u8)start, (u8)end, (s8)wait, (u16)colour);
  return Yield(work);
}

u32 BtlvEffvm_CmdClactDelete(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 slot = Op(vm);
  const s32 actor = SlotActor(w, slot);
  if (!vm->overrun && actor != -1) {
    BtlvClact_DeleteActor(Clact(), actor);
    // Without this, later commands on the slot would reach whatever actor takes the freed place
    // next.
    w->clacts[slot] = -1;
  }
  return Yield(work);
}

// Modes 0 and 1 pass the mode on as the draw switch, for the attacker (selector 3), the targets
// (4) or a side (other values). Other modes move gauges instead.
u32 BtlvEffvm_CmdGauge(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 mode = Op(vm), selector = Op(vm);
  if (vm->overrun) return Yield(work);
  u32 list[BTLV_EFFVM_MAX_POSITIONS] = {};
  u32 n = 0;
  if (mode == 0 || mode == 1) {
    if (selector == 3) {
      BtlvEffect_SetGaugeDrawEnable(mode, (u32)w->attacker);
    } else if (selector == 4) {
      n = BtlvEffvm_GetTargetPositions(w, 16, list);
      for (u32 i = 0; i < n; i++) BtlvEffect_SetGaugeDrawEnable(mode, list[i]);
    } else {
      BtlvEffect_SetGaugeDrawEnableBySide(mode, (u32)selector);
    }
    return Yield(work);
  }
  switch (selector) {
  case 0:
  case 1:
  case 2:
    // Selector 0 takes the even positions, 1 the odd ones and 2 all of them, leaving out positions
    // that don't exist. The attacker and target selectors below skip that test, and an unknown
    // selector leaves n at 0, so no gauge moves.
    for (u32 pos = selector == 1 ? 1 : 0; pos < BTLV_EFFVM_MAX_POSITIONS; pos += selector == 2 ? 1 : 2)
      if (BtlvEffect_CheckExist(pos)) list[n++] = pos;
    break;
  case 3: list[n++] = (u32)w->attacker; break;
  case 4: n = BtlvEffvm_GetTargetPositions(w, 16, list); break;
  default: break;
  }
  for (u32 i = 0; i < n; i++) PlaceGauge(list[i], mode);
  return Yield(work);
}

} // namespace QZ_NS
