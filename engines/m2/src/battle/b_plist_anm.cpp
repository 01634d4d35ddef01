// The battle party list's touch buttons: tile maps cut once from two screen
// files, drawn into BG layer 6 state by state (plates coloured by their
// creature) and animated when pressed; and the slide that takes two plates
// off the screen and brings them back exchanged.
#include "m2/b_plist.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

// Each button's place on BG layer 6: x, y, width, height in cells.
QZ_MACHDATA static u8 sBPlistButtonRects[BPLIST_BUTTONS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_anm_sBPlistButtonRects", sBPlistButtonRects, "u8")

// ---------------------------------------------------------------- the button store

namespace {

enum : u32 {
  SCREEN_WIDTH = 32,  // both button screens are 32 cells wide
  BUTTON_LAYER = 6,
  PLATE_LAYER_BACK = 5,
  PLATE_W = 16,
  PLATE_H = 6,
  PALETTE_SHIFT = 12,
  BG_SLOT = 1,
  // In palettes of 16 colours, colour 192 is the first of palette 12 (192 / 16), and 32 bytes hold
  // its 16 two-byte colours.
  SAVED_PALETTE_COLOUR = 192,
  SAVED_PALETTE_BYTES = 32,
  PRESS_FRAMES = 4,
  // A plate is 16 cells wide, so 16 steps of one cell carry it its full width: a left plate goes
  // from x 0 to -16, a right one from 16 to 32, both just outside the 32-cell screen. SLIDE_PIXELS
  // is that same cell in pixels, for the objects that travel with the plate.
  SLIDE_STEPS = 16,
  SLIDE_PIXELS = 8,
};

// Buttons that share one set of cut maps.
enum : u8 { K_PLATE, K_BACK, K_SWITCH, K_WIDE, K_PREV, K_NEXT, K_MOVE, K_FORGET, K_TAB, KINDS };

// Describes how one kind of button is cut. Kinds with three states still fill the fourth row of x
// and y by repeating the third; the loops in Cut stop at states, so that row is not read.
struct Kind {
  u8 member;  // 0 the button screen, 1 the page button screen
  u8 width, height, states, variants;
  u8 x[4][2], y[4][2];  // source cell of state s, variant v
};

// Where each state is cut from: plates (x 16v, y 6s); Back (26, 24 + 5s);
// Switch (0, 17s); the wide buttons and move buttons in a 2 x 2 block; the
// arrows and tabs along a row; Forget (0, 24 + 5s).
constexpr Kind kKinds[KINDS] = {
    {0, 16, 6, 4, 2, {{0, 16}, {0, 16}, {0, 16}, {0, 16}}, {{0, 0}, {6, 6}, {12, 12}, {18, 18}}},
    {0, 5, 5, 4, 1, {{26}, {26}, {26}, {26}}, {{24}, {29}, {34}, {39}}},
    {1, 30, 17, 3, 1, {{0}, {0}, {0}, {0}}, {{0}, {17}, {34}, {34}}},
    {0, 13, 5, 4, 1, {{0}, {0}, {13}, {13}}, {{39}, {44}, {39}, {44}}},
    {0, 5, 5, 4, 1, {{0}, {5}, {10}, {15}}, {{49}, {49}, {49}, {49}}},
    {0, 5, 5, 4, 1, {{0}, {5}, {10}, {15}}, {{54}, {54}, {54}, {54}}},
    {1, 16, 6, 4, 1, {{0}, {16}, {0}, {16}}, {{51}, {51}, {57}, {57}}},
    {0, 26, 5, 3, 1, {{0}, {0}, {0}, {0}}, {{24}, {29}, {34}, {34}}},
    {0, 5, 2, 3, 1, {{0}, {5}, {10}, {10}}, {{59}, {59}, {59}, {59}}},
};

constexpr u32 KindCells(u32 k) {
  return (u32)kKinds[k].width * kKinds[k].height * kKinds[k].states * kKinds[k].variants;
}

// Running sum of the sizes before kind k, in cells. The plates take 16 * 6 * 4 * 2 = 768, so Back
// starts at 768, and its 5 * 5 * 4 = 100 cells put Switch at 868. Called with KINDS it gives the
// total, 3662, which the assertion below holds against the store.
constexpr u32 KindFirst(u32 k) { return k == 0 ? 0 : KindFirst(k - 1) + KindCells(k - 1); }

static_assert(KindFirst(KINDS) <= BPLIST_BUTTON_STORE, "the cut maps fit the store");

// Relies on the order of the button numbers: plates first, then Back, Switch, the wide buttons,
// the arrows, the move buttons, Forget and the tabs. Each "less than" test counts on the lines
// above it having taken the smaller numbers, so neither the tests nor the enum can be reordered
// alone. Any number past Forget counts as a tab; PutButton checks the range first.
u32 KindOf(u32 button) {
  if (button < BPLIST_BTN_BACK) return K_PLATE;
  if (button == BPLIST_BTN_BACK) return K_BACK;
  if (button == BPLIST_BTN_SWITCH) return K_SWITCH;
  if (button < BPLIST_BTN_PREV) return K_WIDE;
  if (button == BPLIST_BTN_PREV) return K_PREV;
  if (button == BPLIST_BTN_NEXT) return K_NEXT;
  if (button < BPLIST_BTN_FORGET) return K_MOVE;
  if (button == BPLIST_BTN_FORGET) return K_FORGET;
  return K_TAB;
}

} // namespace

// Maps of a kind lie state by state, and within a state variant by variant. Plate state 3, variant
// 1 is map 3 * 2 + 1 = 7 of its kind and starts at cell 7 * 96 = 672.
static u16 *StoreOf(BPlistWork *wk, u32 kind, u32 state, u32 variant) {
  const Kind &k = kKinds[kind];
  // Lets callers ask for state 3 of a kind that has only three; they get its last state instead of
  // the start of the next kind's maps.
  if (state >= k.states) state = k.states - 1u;
  if (variant >= k.variants) variant = 0;
  return &wk->buttonScrn[KindFirst(kind) + (state * k.variants + variant) * k.width * k.height];
}

// Copies a rectangle of a 32-cell-wide screen row by row.
static void BPlistAnm_CopyScrnRect(u16 *dst, const u16 *screen, u32 x, u32 y, u32 width, u32 height) {
  for (u32 row = 0; row < height; row++) std::memcpy(dst + row * width, screen + (y + row) * SCREEN_WIDTH + x, width * 2);
}

// Fills only the kinds that belong to the given screen file, so the two files can be cut in either
// order. A null screen leaves the store as it was. Both cuts must have run before a page mixing
// both sorts of button is drawn.
static void Cut(BPlistWork *wk, const u16 *screen, u32 member) {
  if (!screen) return;
  for (u32 kind = 0; kind < KINDS; kind++) {
    const Kind &k = kKinds[kind];
    if (k.member != member) continue;
    for (u32 s = 0; s < k.states; s++)
      for (u32 v = 0; v < k.variants; v++)
        BPlistAnm_CopyScrnRect(StoreOf(wk, kind, s, v), screen, k.x[s][v], k.y[s][v], k.width, k.height);
  }
}

void BPlistAnm_CutButtonScrn(BPlistWork *wk, const u16 *screen) { Cut(wk, screen, 0); }
// Only Switch and the move buttons come from this screen; the other kinds come from the button
// screen.
void BPlistAnm_CutPageScrn(BPlistWork *wk, const u16 *screen) { Cut(wk, screen, 1); }

// The result points into the store, which buttons of one kind share, so it has to be copied before
// anything is changed in it.
static const u16 *BPlistAnm_GetButtonScrn(BPlistWork *wk, u32 button, u32 state, u32 variant) {
  return StoreOf(wk, KindOf(button), state, variant);
}

// The top four bits of a screen entry are its palette number; the mask keeps the tile number and
// flip bits below. With palette 7 the entry 0x1005 becomes 0x7005.
static void Repaint(u16 *map, u32 cells, u32 palette) {
  for (u32 i = 0; i < cells; i++) map[i] = (u16)((map[i] & 0x0FFF) | palette << PALETTE_SHIFT);
}

// A button's map in a buffer of its own; a plate shows its creature: an
// egg without the HP area, the partner's and the fainted in their palettes.
static void BPlistAnm_MakeButtonScrn(BPlistWork *wk, u32 button, u32 state, u32 variant, u16 *out) {
  const Kind &k = kKinds[KindOf(button)];
  const u32 cells = (u32)k.width * k.height;
  // Works on a copy because the egg and palette changes below belong to this one plate; made in
  // the store they would show on every plate drawn later.
  std::memcpy(out, BPlistAnm_GetButtonScrn(wk, button, state, variant), cells * 2);
  if (button >= BPLIST_BTN_BACK) return;
  const u32 slot = BPlistMain_GetPartySlot(wk, button) % BPLIST_SLOTS;
  const BPlistSlot &s = wk->slots[slot];
  if (s.species == 0) return;
  // Column 5 of rows 2 and 3 is repeated over columns 6 to 14, so the plate's own background
  // covers the HP area. Columns 0 to 5 and 15 stay as cut.
  if (s.flags & BPLIST_FLAG_EGG)
    for (u32 row : {2u, 3u})
      for (u32 col = 6; col <= 14; col++) out[row * k.width + col] = out[row * k.width + 5];
  // Zero HP is decided first, so a fainted partner gets the fainted colours. Each look has two
  // palettes, the second for odd states: 5 and 6 for the partner, 7 and 8 for the fainted. A
  // living creature of one's own keeps the palettes of the cut map.
  if (s.hp != 0) {
    if (BPlistMain_IsPartnerSlot(wk, slot)) Repaint(out, cells, 5 + state % 2);
  } else {
    Repaint(out, cells, 7 + state % 2);
  }
}

static void BPlistAnm_PutButton(BPlistWork *wk, u32 button, u32 state, u32 variant) {
  // Must come before the kind lookup, since KindOf accepts any number and the rectangle table
  // would be read past its end.
  if (button >= BPLIST_BUTTONS) return;
  const Kind &k = kKinds[KindOf(button)];
  // Sized for the largest kind, the Switch button of 30 x 17 = 510 cells. A larger kind in kKinds
  // needs a larger buffer here.
  u16 map[30 * 17];
  BPlistAnm_MakeButtonScrn(wk, button, state, variant, map);
  // Only the position is taken from the rectangle table. The size comes from the kind, because the
  // map was packed with rows of exactly that width.
  QJL_BGSysLoadScrAreaAll(BUTTON_LAYER, map, sBPlistButtonRects[button][0], sBPlistButtonRects[button][1], k.width,
                          k.height);
  QJL_BGSysQueueScrLoad(BUTTON_LAYER);
}

// True when more than one slot holds a creature that is not an egg.
static BOOL BPlistAnm_CanSwitch(const BPlistWork *wk) {
  // HP is not looked at: fainted creatures count too, since the arrows that depend on this only
  // change which creature is shown.
  u32 n = 0;
  for (const BPlistSlot &s : wk->slots)
    if (s.species != 0 && !(s.flags & BPLIST_FLAG_EGG)) n++;
  return n > 1;
}

static const BPlistSlot &ShownSlot(const BPlistWork *wk) {
  return wk->slots[BPlistMain_GetPartySlot(wk, wk->setup->selectedIndex) % BPLIST_SLOTS];
}

static void PutPlates(BPlistWork *wk) {
  for (u32 pos = 0; pos < BPLIST_SLOTS; pos++) {
    // CheckPos selects the look: 0 draws state 3, while 1 and the other results draw state 0 from
    // the left and the right source column.
    switch (BPlistMain_CheckPos(wk, pos)) {
    case 0: BPlistAnm_PutButton(wk, pos, 3, 1); break;
    case 1: BPlistAnm_PutButton(wk, pos, 0, 0); break;
    default: BPlistAnm_PutButton(wk, pos, 0, 1); break;
    }
  }
}

static void PutArrows(BPlistWork *wk) {
  const u32 state = BPlistAnm_CanSwitch(wk) ? 0 : 3;
  BPlistAnm_PutButton(wk, BPLIST_BTN_PREV, state, 0);
  BPlistAnm_PutButton(wk, BPLIST_BTN_NEXT, state, 0);
}

static void PutMoveButtons(BPlistWork *wk, u32 first) {
  const BPlistSlot &s = ShownSlot(wk);
  // The buttons for the moves must have consecutive numbers from first on. A slot without a move
  // is drawn in state 3.
  for (u32 m = 0; m < BPLIST_MOVES; m++) BPlistAnm_PutButton(wk, first + m, s.moves[m].id != 0 ? 0 : 3, 0);
}

void BPlistAnm_PutReturnButton(BPlistWork *wk) {
  // Only the return value matters here; target and origin just receive what PopSwap writes.
  // Without a swap to take back, the button is drawn in state 3.
  u32 target, origin;
  BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, BPlistMain_PopSwap(wk, &target, &origin, FALSE) ? 0 : 3, 0);
}

void BPlistAnm_PutPageButtons(BPlistWork *wk, u32 page) {
  const BOOL egg = (ShownSlot(wk).flags & BPLIST_FLAG_EGG) != 0;
  switch (page) {
  case BPLIST_PAGE_PARTY:
    PutPlates(wk);
    if (wk->setup->listType == BPLIST_MODE_FORCED || wk->setup->listType == BPLIST_MODE_FAINTED)
      BPlistAnm_PutReturnButton(wk);
    else
      BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  case BPLIST_PAGE_SELECTED:
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    BPlistAnm_PutButton(wk, BPLIST_BTN_SWITCH, 0, 0);
    // An egg has neither summary nor moves to show, so both buttons take state 3; DrawSelected
    // leaves their labels blank to match.
    BPlistAnm_PutButton(wk, BPLIST_BTN_SUMMARY1, egg ? 3 : 0, 0);
    BPlistAnm_PutButton(wk, BPLIST_BTN_MOVES1, egg ? 3 : 0, 0);
    break;
  case BPLIST_PAGE_SUMMARY:
    PutArrows(wk);
    BPlistAnm_PutButton(wk, BPLIST_BTN_MOVES2, 0, 0);
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  case BPLIST_PAGE_MOVES:
    PutArrows(wk);
    PutMoveButtons(wk, BPLIST_BTN_MOVE);
    BPlistAnm_PutButton(wk, BPLIST_BTN_SUMMARY3, 0, 0);
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  case BPLIST_PAGE_MOVE_INFO:
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    for (u32 m = 0; m < BPLIST_MOVES; m++)
      BPlistAnm_PutButton(wk, BPLIST_BTN_TAB + m, m == wk->setup->selectedMoveSlot ? 2 : 0, 0);
    break;
  case BPLIST_PAGE_PP_RESTORE:
    PutMoveButtons(wk, BPLIST_BTN_PP_MOVE);
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  case BPLIST_PAGE_FORGET:
    // One button more than there are moves: the last one stands for the move to learn.
    for (u32 b = 0; b <= BPLIST_MOVES; b++) BPlistAnm_PutButton(wk, BPLIST_BTN_FORGET_MOVE + b, 0, 0);
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  case BPLIST_PAGE_CONFIRM:
    BPlistAnm_PutButton(wk, BPLIST_BTN_FORGET, 0, 0);
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  case BPLIST_PAGE_POSITION:
    PutPlates(wk);
    BPlistAnm_PutButton(wk, BPLIST_BTN_BACK, 0, 0);
    break;
  default: break;
  }
}

void BPlistAnm_RestorePalette(BPlistWork *wk) {
  if (wk->fade) PaletteFade_LoadData(wk->fade, wk->savedPalette, BG_SLOT, SAVED_PALETTE_COLOUR, SAVED_PALETTE_BYTES);
}

void BPlistAnm_StartButtonAnm(BPlistWork *wk, u32 button) {
  BPlistButtonAnm &a = wk->buttonAnm;
  // The variant has to agree with the one PutPlates drew, or the plate would change colour while
  // pressed. CheckPos is asked only for plates, because other button numbers are not positions.
  a.variant = button < BPLIST_BTN_BACK && BPlistMain_CheckPos(wk, button) == 2 ? 1 : 0;
  a.button = (u8)button;
  a.step = 0;
  a.counter = 0;
  a.running = 1;
}

// Pressed for five frames, released, then one frame more before the
// animation reports done.
void BPlistAnm_MainButtonAnm(BPlistWork *wk) {
  // Call once a frame. The first call draws state 1, the next four count up to PRESS_FRAMES, the
  // sixth draws state 0, the seventh waits and the eighth clears running.
  BPlistButtonAnm &a = wk->buttonAnm;
  if (!a.running) return;
  switch (a.step) {
  case 0:
    BPlistAnm_PutButton(wk, a.button, 1, a.variant);
    a.step = 1;
    break;
  case 1:
    if (a.counter < PRESS_FRAMES) {
      a.counter++;
      break;
    }
    BPlistAnm_PutButton(wk, a.button, 0, a.variant);
    // The last step counts with the same field, so it has to start from zero again.
    a.counter = 0;
    a.step = 2;
    break;
  default:
    if (a.counter < 1) {
      a.counter++;
      break;
    }
    a.running = 0;
    break;
  }
}

// ---------------------------------------------------------------- the plate swap

// Plates stand in two columns, the right one a cell lower than the left.
static void BPlistMain_GetPlatePos(u32 pos, s8 *x, s8 *y) {
  *x = (s8)(PLATE_W * (pos % 2));
  *y = (s8)(PLATE_H * (pos / 2) + pos % 2);
}

static void BPlistMain_CopyPlateScrn(BGWinFrame *frames, u32 frame, u32 layer, u32 pos) {
  // Starts as zeros, so a layer without a screen buffer gives the frame blank cells rather than
  // stack contents.
  u16 buffer[PLATE_W * PLATE_H] = {};  // 192 bytes
  s8 x, y;
  BPlistMain_GetPlatePos(pos, &x, &y);
  if (const u16 *screen = QJL_BGSysIsScrHeapExists(layer))
    BPlistAnm_CopyScrnRect(buffer, screen, (u32)x, (u32)y, PLATE_W, PLATE_H);
  BGWinFrame_SetScreen(frames, frame, buffer);
}

// Outward for a plate of the right column (odd positions) is right.
static s8 Outward(u32 pos) { return pos % 2 ? 1 : -1; }

// Frames first and first + 1 are the two layers of one plate and must get the same movement, or
// the button map would drift off its background.
static void StartSlide(BGWinFrame *frames, u32 first, s8 direction) {
  BGWinFrame_StartMove(frames, first, direction, 0, SLIDE_STEPS);
  BGWinFrame_StartMove(frames, first + 1, direction, 0, SLIDE_STEPS);
}

// Call once a frame with swapStep 0 at the start, until it returns FALSE. Steps: 0 lifts both
// plates into window frames, 1 starts the slide out, 2 slides and exchanges them out of sight, 3
// starts the slide in, 4 slides back, 5 frees the frames. swapPos is read again on every call and
// must not change meanwhile.
BOOL BPlistMain_SwapPlatesAnm(BPlistWork *wk) {
  const u32 a = wk->swapPos[0] % BPLIST_SLOTS, b = wk->swapPos[1] % BPLIST_SLOTS;
  BGWinFrame *f = wk->swapFrames;
  // Steps 1 to 4 use the frames, so without them the sequence begins again at step 0, which
  // creates them.
  if (wk->swapStep != 0 && !f) wk->swapStep = 0;
  switch (wk->swapStep) {
  case 0: {
    f = wk->swapFrames = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, 4, wk->setup->heap);
    // Frames 0 and 1 carry the plate at a, frames 2 and 3 the one at b; in each pair the even
    // frame is on layer 5 and the odd one on layer 6.
    for (u32 i = 0; i < 4; i++) BGWinFrame_InitFrame(f, i, i % 2 ? BUTTON_LAYER : PLATE_LAYER_BACK, PLATE_W, PLATE_H);
    BPlistMain_CopyPlateScrn(f, 0, PLATE_LAYER_BACK, a);
    BPlistMain_CopyPlateScrn(f, 1, BUTTON_LAYER, a);
    BPlistMain_CopyPlateScrn(f, 2, PLATE_LAYER_BACK, b);
    BPlistMain_CopyPlateScrn(f, 3, BUTTON_LAYER, b);
    s8 x, y;
    BPlistMain_GetPlatePos(a, &x, &y);
    BGWinFrame_Put(f, 0, x, y);
    BGWinFrame_Put(f, 1, x, y);
    BPlistMain_GetPlatePos(b, &x, &y);
    BGWinFrame_Put(f, 2, x, y);
    BGWinFrame_Put(f, 3, x, y);
    BGWinFrame_UpdateMoves(f);
    wk->swapStep = 1;
    return TRUE;
  }
  case 1:
    BGWinFrame_UpdateMoves(f);
    StartSlide(f, 0, Outward(a));
    StartSlide(f, 2, Outward(b));
    wk->swapStep = 2;
    return TRUE;
  case 2: {
    BGWinFrame_UpdateMoves(f);
    BPlistObj_MovePlate(wk, a, Outward(a) * SLIDE_PIXELS);
    BPlistObj_MovePlate(wk, b, Outward(b) * SLIDE_PIXELS);
    // Asking one frame is enough: all four were started in the same call with the same number of
    // steps.
    if (BGWinFrame_IsMoving(f, 0)) return TRUE;
    // The order changes only now, while both plates are outside the screen, so the exchange itself
    // is not seen.
    BPlistMain_SwapOrder(wk, a, b);
    s8 ax, ay, bx, by;
    // The frames keep their pictures and trade places. With a = 0 and b = 1, pair 0 waits at x -16
    // and pair 2 at x 32; afterwards pair 0 stands at 32, ready to enter on the right.
    BGWinFrame_GetPos(f, 0, &ax, &ay);
    BGWinFrame_GetPos(f, 2, &bx, &by);
    BGWinFrame_Put(f, 0, bx, by);
    BGWinFrame_Put(f, 1, bx, by);
    BGWinFrame_Put(f, 2, ax, ay);
    BGWinFrame_Put(f, 3, ax, ay);
    BPlistObj_SwapPlates(wk, a, b);
    wk->swapStep = 3;
    return TRUE;
  }
  case 3:
    BGWinFrame_UpdateMoves(f);
    // Pair 0 now stands at b's place, so it comes in against b's outward direction, and pair 2
    // against a's.
    StartSlide(f, 0, (s8)-Outward(b));
    StartSlide(f, 2, (s8)-Outward(a));
    wk->swapStep = 4;
    return TRUE;
  case 4:
    BGWinFrame_UpdateMoves(f);
    // Objects are addressed by position, not by frame, so here a goes with Outward(a), unlike the
    // frames, whose directions were crossed in step 3.
    BPlistObj_MovePlate(wk, a, -Outward(a) * SLIDE_PIXELS);
    BPlistObj_MovePlate(wk, b, -Outward(b) * SLIDE_PIXELS);
    if (BGWinFrame_IsMoving(f, 0)) return TRUE;
    wk->swapStep = 5;
    return TRUE;
  default:
    // Resetting the pointer and the step lets the next swap start cleanly; FALSE tells the caller
    // that this one has ended.
    if (f) BGWinFrame_Delete(f);
    wk->swapFrames = nullptr;
    wk->swapStep = 0;
    return FALSE;
  }
}

} // namespace QZ_NS
