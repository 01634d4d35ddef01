// The evolution scene's view: the old and new forms as sprites, the cry,
// the whitening, and the pieces spiral that exchanges one shape for the
// other. The sequence asks for each phase and reads progress from flags.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "host/asset.h"

#include "m2/evolution_demo.h"
#include "m2/g3d_sys.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

QZ_MACHDATA static VEC_Vec sPiecesCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_view_sPiecesCameraPosition", sPiecesCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sPiecesCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_view_sPiecesCameraUp", sPiecesCameraUp, "s32")
QZ_MACHDATA static VEC_Vec sPiecesBaseScale = {};
// DrawPieces sets this as the global base scale for the whole pieces pass, after clearing the base
// translation and rotation.
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_view_sPiecesBaseScale", sPiecesBaseScale, "s32")

namespace {

// Texture and palette addresses are spaced so the two piece sets do not share a start: textures
// 0x2000 apart, palettes 0x20 apart, with the sprites' base higher still at 0x30000.
enum : u32 {
  PARAM_SPECIES = 5,
  PARAM_SEX = 110,
  PARAM_FORM = 111,
  SPRITES = 2,
  TEX_BASE = 0x30000,
  OLD_TEX = 0x26000,
  OLD_PLTT = 0x960,
  NEW_TEX = 0x28000,
  NEW_PLTT = 0x980,
  WHITE = 0x7FFF,
  CRY_PAN = 64,
  HOLD_WHITE = 8,
  HOLD_RETURNED = 30,
  REVEAL_PAUSE = 30,
  // The run values gate the spiral. Only RUN_MOVING makes UpdatePieces step it and lets Cancel
  // succeed; RUN_EVOLVED is set at creation and StartPieces leaves it alone.
  RUN_IDLE = 0,
  RUN_MOVING = 1,
  RUN_EVOLVED = 3,
  MTX_POSITION = 1,
  MTX_TEXTURE = 3,
  HALF_ANGLE = 3640,
  ASPECT = 5461,
  FADE_TOP = 31,
  SPRITE_BOX = 96,
};

// Positions are fixed point with 12 fractional bits, so ONE is 1.0, OFF_SCREEN is 256.0 and
// PIECES_Y is -0.5.
enum : s32 { ONE = 4096, OFF_SCREEN = 256 * ONE, PIECES_Y = -ONE / 2 };

// Step walks these states. A cancel jumps to S_CANCELLED, which rejoins the normal path at
// S_WAIT_REVEAL. S_EVOLVED has no case in Step, so a view created in evolved mode stays there.
enum : u32 {
  S_WAIT_START = 0, S_CRY, S_WAIT_EVOLVE, S_WHITEN, S_WHITENING, S_HOLD_WHITE, S_TO_PIECES, S_SPARE, S_UNWHITEN,
  S_WAIT_IDLE, S_MOVING, S_HOLD_RETURNED, S_CANCELLED, S_WAIT_REVEAL, S_REVEAL, S_WAIT_FADE_IN, S_FADE_IN,
  S_FADING_IN, S_PAUSE, S_LAST_CRY, S_LAST_CRYING, S_DONE, S_EVOLVED,
};

// Rounds to the nearest step, with halves going away from zero, because the cast alone would
// truncate. For example -0.33 gives -1351.68, which becomes -1352 and not -1351.
FX_fx32 Fx(float c) {
  const float v = c * 4096.0f;
  return (FX_fx32)(v >= 0 ? v + 0.5f : v - 0.5f);
}

u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

void PlayCry(PartyVsk *c) {
  VoskVoice_Play(Param(c, PARAM_SPECIES), Param(c, PARAM_FORM), CRY_PAN, FALSE, 0, 0, FALSE, nullptr);
}

EvolutionDemoPieces *PiecesOf(PartyVsk *c, u32 tex, u32 pltt, HeapID heap) {
  return EvolutionDemoPieces_Create(Param(c, PARAM_SPECIES), Param(c, PARAM_FORM), Param(c, PARAM_SEX),
                                    QVL_VskIsRare(VoskParty_GetBoxVsk(c)), 0, 0, tex, pltt, heap);
}

HeapID Heap(const EvolutionDemoView *v) { return (HeapID)v->heapId; }

// Slot 0 holds the old form and slot 1 the new one; any index other than 0 maps back to 0.
u32 OtherMcss(u32 index) { return index == 0 ? 1 : 0; }

} // namespace

// Heights are fixed point: the default is -18.0, and the three listed species get -17.9, -27.0 and
// -39.0.
FX_fx32 EvolutionDemoView_GetSpriteY(PartyVsk *creature) {
  switch (Param(creature, PARAM_SPECIES)) {
  case 64: return -73318;
  case 608: return -110592;
  case 609: return -159744;
  default: return -73728;
  }
}

// ---------------------------------------------------------------- sprites

static void EvolutionDemoView_SetMcssOffsets(EvolutionDemoView *v) {
  // A view scale of 16 is life size, so s is 1 with the value Create sets.
  const float s = v->scale / 16.0f;
  for (MCSS *sprite : v->sprite) {
    if (!sprite) continue;
    float h = (float)MCSS_GetHeight(sprite) * s;
    // Capping the height at the box keeps the centring term below from going negative. A sprite 64
    // high with no offsets of its own gets (96 - 64) / 2 * 0.33 = 5.28, stored as 21627.
    if (h > (float)SPRITE_BOX) h = (float)SPRITE_BOX;
    const float oy = (float)(s16)MCSS_GetOffsetY(sprite) * s;
    const float ox = (float)(s16)MCSS_GetOffsetX(sprite) * s;
    const VEC_Vec offset = {Fx(-ox * 0.33f), Fx((((float)SPRITE_BOX - h) / 2.0f + oy) * 0.33f), 0};
    MCSS_SetPositionOffset(sprite, &offset);
  }
}

// Returns null when the system hands back no sprite, so every user of the sprite slots has to
// check them.
static MCSS *AddSprite(EvolutionDemoView *v, PartyVsk *record) {
  MCSS *sprite = MCSSSys_AddPartyVsk(v->sprites, record, 0, 0, EvolutionDemoView_GetSpriteY(record), 0);
  if (!sprite) return nullptr;
  const VEC_Vec scale = {16 * ONE, 16 * ONE, ONE};
  MCSS_SetNoShadow(sprite, TRUE);
  MCSS_SetLoopAnimation(sprite);
  MCSS_SetScale(sprite, &scale);
  return sprite;
}

static void EvolutionDemoView_InitMcss(EvolutionDemoView *v) {
  v->sprites = MCSSSys_Create(SPRITES, Heap(v));
  MCSSSys_SetTexBase(v->sprites, TEX_BASE);
  MCSSSys_EnableOrtho(v->sprites);
}

static void EvolutionDemoView_AddMcss(EvolutionDemoView *v) {
  // In evolved mode the only sprite goes into slot 1, matching the current index that Create sets;
  // slot 0 stays null from the cleared allocation.
  if (v->evolved) {
    v->sprite[1] = AddSprite(v, v->creature);
  } else {
    v->sprite[0] = AddSprite(v, v->creature);
    v->sprite[1] = AddSprite(v, v->evolvedCopy);
    if (v->sprite[1]) {
      // The new form waits hidden and frozen. S_REVEAL shows it, and its animation resumes only
      // once its fade from white has ended.
      MCSS_Hide(v->sprite[1]);
      MCSS_PauseAnimation(v->sprite[1]);
    }
  }
  EvolutionDemoView_SetMcssOffsets(v);
}

static void EvolutionDemoView_SetMcssX(EvolutionDemoView *v, FX_fx32 x) {
  for (MCSS *sprite : v->sprite) {
    if (!sprite) continue;
    VEC_Vec p;
    // The position is read back first so that only x changes; y differs by species and must
    // survive the trip off screen and back.
    MCSS_GetPosition(sprite, &p);
    p.x = x;
    MCSS_SetPosition(sprite, &p);
  }
}

// ---------------------------------------------------------------- pieces

static void EvolutionDemoView_SetPiecesPosition(EvolutionDemoView *v, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  // Moving the pieces between x = 0 and OFF_SCREEN is how they are brought in and put away. In
  // evolved mode only the old set exists, hence the checks.
  EvolutionDemoPiecesGroup *g = v->pieces;
  if (g->oldSet) EvolutionDemoPieces_SetPosition(g->oldSet, Heap(v), x, y, z);
  if (g->newSet) EvolutionDemoPieces_SetPosition(g->newSet, Heap(v), x, y, z);
  if (g->rest) EvolutionDemoRest_SetPosition(g->rest, Heap(v), x, y, z);
}

// Starts a set fully white. The sprites are faded to white before S_TO_PIECES swaps them for the
// pieces, so the exchange does not show.
static void WhiteSet(EvolutionDemoPieces *set, HeapID heap) {
  EvolutionDemoPieces_Init(set, heap);
  set->fadeState = EVO_FADE_WHITE;
  EvolutionDemoPieces_SetFade(set, heap, WHITE, FADE_TOP, FADE_TOP, 0, FADE_TOP);
}

static void EvolutionDemoView_InitPieces(EvolutionDemoView *v) {
  const HeapID heap = Heap(v);
  EvolutionDemoPiecesGroup *g = (EvolutionDemoPiecesGroup *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoPiecesGroup), TRUE);
  // Clearing the group leaves newSet and rest null in evolved mode, which the later checks rely
  // on.
  std::memset(g, 0, sizeof *g);
  v->pieces = g;
  g->run = v->evolved ? RUN_EVOLVED : RUN_IDLE;
  g->oldSet = PiecesOf(v->creature, OLD_TEX, OLD_PLTT, heap);
  if (v->evolved) {
    EvolutionDemoPieces_Layout(g->oldSet, heap);
  } else {
    WhiteSet(g->oldSet, heap);
    g->newSet = PiecesOf(v->evolvedCopy, NEW_TEX, NEW_PLTT, heap);
    WhiteSet(g->newSet, heap);
    // The new form starts invisible, and Reveal raises its pieces one by one as the old set's
    // cursors advance.
    for (EvolutionDemoPiece &p : g->newSet->pieces) p.alpha = 0;
    // Given the same texture and palette addresses as the old set.
    g->rest = EvolutionDemoRest_Create(OLD_TEX, OLD_PLTT, heap);
  }
  EvolutionDemoView_SetPiecesPosition(v, OFF_SCREEN, PIECES_Y, 0);
  const VEC_Vec target = {0, 0, 0};
  // The half angle is 3640 of 65536 steps in a turn, about 20 degrees; the aspect is 5461 / 4096,
  // about 1.333.
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(HALF_ANGLE), FX_CosIdx(HALF_ANGLE), ASPECT, 0, ONE,
                                  0x400000, 0, &sPiecesCameraPosition, &sPiecesCameraUp, &target, heap);
}

// A set that does not exist counts as being in the wanted state, so it cannot hold up a wait.
static BOOL EachSet(const EvolutionDemoView *v, u32 fadeState) {
  const EvolutionDemoPiecesGroup *g = v->pieces;
  if (g->oldSet && g->oldSet->fadeState != fadeState) return FALSE;
  if (g->newSet && g->newSet->fadeState != fadeState) return FALSE;
  return TRUE;
}

static BOOL EvolutionDemoView_ArePiecesIdle(const EvolutionDemoView *v) { return EachSet(v, EVO_FADE_IDLE); }
static BOOL EvolutionDemoView_ArePiecesReturned(const EvolutionDemoView *v) { return EachSet(v, EVO_FADE_RETURNED); }

// Stays true after the pieces have returned, since nothing here sets run back to idle. It is also
// true in evolved mode, where run is RUN_EVOLVED.
BOOL EvolutionDemoView_ArePiecesMoving(const EvolutionDemoView *v) { return v->pieces->run != RUN_IDLE; }

static void EvolutionDemoView_StartPieces(EvolutionDemoView *v) {
  if (v->pieces->run == RUN_IDLE) v->pieces->run = RUN_MOVING;
}

// Cuts the spiral short by marking the old set gathered; RunPieces then whitens both sets. A set
// already gathered or whitening is left alone so that its whitening does not start over.
static void EvolutionDemoView_StopPieces(EvolutionDemoView *v) {
  EvolutionDemoPieces *old = v->pieces->oldSet;
  if (old && old->fadeState != EVO_FADE_GATHERED && old->fadeState != EVO_FADE_WHITENING &&
      old->fadeState != EVO_FADE_WHITE)
    old->fadeState = EVO_FADE_GATHERED;
}

static void EvolutionDemoView_UnwhitenPieces(EvolutionDemoView *v) {
  for (EvolutionDemoPieces *set : {v->pieces->oldSet, v->pieces->newSet}) {
    if (!set) continue;
    set->fadeState = EVO_FADE_UNWHITENING;
    EvolutionDemoPieces_SetFade(set, Heap(v), WHITE, FADE_TOP, 0, 0, -1);
  }
}

// The new set shows each piece the old one has hidden since the last frame.
static void Reveal(EvolutionDemoPieces *next, const EvolutionDemoPieces *old) {
  // The upper cursor runs backwards through the grid and names the next piece still to be shown.
  // With next at row 3, column 1 and old at row 2, last column, pieces (3,1) and (3,0) appear,
  // then the cursor wraps to (2, last) and stops. The row test keeps the index inside the grid
  // once the top row is used up.
  while (next->upperRow >= 0 && (next->upperRow != old->upperRow || next->upperColumn != old->upperColumn)) {
    next->pieces[next->upperRow * EVO_PIECE_COLUMNS + next->upperColumn].alpha = FADE_TOP;
    if (--next->upperColumn < 0) {
      next->upperColumn = EVO_PIECE_COLUMNS - 1;
      next->upperRow--;
    }
  }
  // The lower cursor does the same going forwards, wrapping to column 0 of the following row and
  // ending past the last row.
  while (next->lowerRow < (s32)EVO_PIECE_ROWS &&
         (next->lowerRow != old->lowerRow || next->lowerColumn != old->lowerColumn)) {
    next->pieces[next->lowerRow * EVO_PIECE_COLUMNS + next->lowerColumn].alpha = FADE_TOP;
    if (++next->lowerColumn >= (s32)EVO_PIECE_COLUMNS) {
      next->lowerColumn = 0;
      next->lowerRow++;
    }
  }
  // The loops can also end at the edge of the grid with a column that differs from the old one, so
  // the cursors are copied outright.
  next->upperRow = old->upperRow;
  next->upperColumn = old->upperColumn;
  next->lowerRow = old->lowerRow;
  next->lowerColumn = old->lowerColumn;
}

static void EvolutionDemoView_RunPieces(EvolutionDemoView *v) {
  EvolutionDemoPiecesGroup *g = v->pieces;
  const HeapID heap = Heap(v);
  EvolutionDemoPieces *old = g->oldSet, *next = g->newSet;
  // Only the old set is simulated. It must move first, because everything below copies its results
  // or compares against its cursors.
  EvolutionDemoPieces_Move(old, heap);
  if (next) {
    next->spinAngle = old->spinAngle;
    // Sharing the angle and every position keeps the two sets in step, so each new piece appears
    // exactly where its old counterpart was.
    for (u32 i = 0; i < EVO_PIECES; i++) next->pieces[i].position = old->pieces[i].position;
    Reveal(next, old);
    next->rowsStarted = old->rowsStarted;
    // Copied before the test below, so both sets enter the whitening from the same state.
    next->fadeState = old->fadeState;
  }
  if (old->fadeState == EVO_FADE_GATHERED) {
    EvolutionDemoPieces_Whiten(old, heap);
    if (next) EvolutionDemoPieces_Whiten(next, heap);
  }
  if (g->rest) {
    g->rest->rowsStarted = old->rowsStarted;
    EvolutionDemoRest_Update(g->rest, heap);
  }
}

static void EvolutionDemoView_UpdatePieces(EvolutionDemoView *v) {
  EvolutionDemoPiecesGroup *g = v->pieces;
  if (g->run == RUN_MOVING) EvolutionDemoView_RunPieces(v);
  for (EvolutionDemoPieces *set : {g->oldSet, g->newSet}) {
    if (!set) continue;
    // After a cancel the pieces skip the trip back: once white they count as returned, which is
    // the state S_CANCELLED waits for.
    if (v->cancelled && set->fadeState == EVO_FADE_WHITE) set->fadeState = EVO_FADE_RETURNED;
    EvolutionDemoPieces_Update(set, Heap(v));
  }
}

static void EvolutionDemoView_DrawPieces(EvolutionDemoView *v) {
  EvolutionDemoPiecesGroup *g = v->pieces;
  const HeapID heap = Heap(v);
  QJL_G3DProjection projection;
  QJL_G3DLookAt lookAt;
  // Projection and view are global and shared with other 3D drawing, so they are saved here and
  // put back at the end.
  QJL_G3DSysMtxGetProjection(&projection);
  QJL_G3DSysMtxGetViewLookAt(&lookAt);
  const VEC_Vec zero = {0, 0, 0};
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  QVS_G3dGlbSetBaseTrans(&zero);
  QVS_G3dGlbSetBaseRot(&identity);
  QVS_G3dGlbSetBaseScale(&sPiecesBaseScale);
  QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
  // Buffered geometry commands must be sent before the direct G3 calls below, or the two would
  // reach the hardware out of order.
  QVS_G3dGeFlushBuffer();
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  G3_MtxMode(MTX_POSITION);
  G3_MaterialColorDiffAmb(WHITE, WHITE, FALSE);
  G3_MaterialColorSpecEmi(WHITE, WHITE, FALSE);
  if (g->oldSet) EvolutionDemoPieces_Draw(g->oldSet, heap);
  if (g->newSet) EvolutionDemoPieces_Draw(g->newSet, heap);
  if (g->rest) EvolutionDemoRest_Draw(g->rest, heap);
  QJL_G3DSysMtxSetProjection(&projection);
  QJL_G3DSysMtxSetViewLookAt(&lookAt);
  QJL_G3DSysMtxViewFlush();
  QVS_G3dGeFlushBuffer();
}

static void EvolutionDemoView_FreePieces(EvolutionDemoView *v) {
  EvolutionDemoPiecesGroup *g = v->pieces;
  // The pointer is cleared at the end, so a second call returns here.
  if (!g) return;
  if (g->camera) QJL_G3DCameraFree(g->camera);
  EvolutionDemoRest_Free(g->rest);
  EvolutionDemoPieces_Free(g->oldSet);
  EvolutionDemoPieces_Free(g->newSet);
  QJL_HeapFree(g);
  v->pieces = nullptr;
}

// ---------------------------------------------------------------- the view

EvolutionDemoView *EvolutionDemoView_Create(HeapID heap, BOOL evolved, PartyVsk *creature, u16 target) {
  EvolutionDemoView *v = (EvolutionDemoView *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoView), TRUE);
  // Zeroing clears the request and progress flags, the counter and both sprite slots, all of which
  // Step reads.
  std::memset(v, 0, sizeof *v);
  v->heapId = (u16)heap;
  v->evolved = evolved ? 1 : 0;
  // The pointer is kept, not copied. The record must outlive the view, since its cry is played at
  // the start and again after a cancel.
  v->creature = creature;
  v->target = target;
  if (!evolved) {
    // The species is changed on a private copy, so the caller's record is not altered here.
    v->evolvedCopy = (PartyVsk *)QJL_HeapAlloc(heap, VoskParty_GetVskRawSize(), TRUE);
    std::memset(v->evolvedCopy, 0, VoskParty_GetVskRawSize());
    copyPartyVsk(creature, v->evolvedCopy);
    setChangedVskSpecies(v->evolvedCopy, target);
  }
  v->state = evolved ? S_EVOLVED : S_WAIT_START;
  // Scale must be set before the sprites are added, because their offsets are computed from it.
  v->scale = 16.0f;
  v->current = evolved ? 1 : 0;
  EvolutionDemoView_InitMcss(v);
  EvolutionDemoView_AddMcss(v);
  EvolutionDemoView_InitPieces(v);
  v->spritesActive = 1;
  return v;
}

void EvolutionDemoView_Free(EvolutionDemoView *v) {
  // The sprites are removed before the system that holds them, and the view itself goes last
  // because it owns the other pointers.
  EvolutionDemoView_FreePieces(v);
  for (MCSS *&sprite : v->sprite) {
    if (!sprite) continue;
    MCSS_Hide(sprite);
    MCSSSys_Remove(v->sprites, sprite);
    sprite = nullptr;
  }
  MCSSSys_Free(v->sprites);
  if (v->evolvedCopy) QJL_HeapFree(v->evolvedCopy);
  QJL_HeapFree(v);
}

static MCSS *Current(const EvolutionDemoView *v) { return v->sprite[v->current]; }
static MCSS *Other(const EvolutionDemoView *v) { return v->sprite[OtherMcss(v->current)]; }
// A missing sprite counts as not fading, so the sequence moves on without it.
static bool Fading(const EvolutionDemoView *v) { return Current(v) && MCSS_IsFading(Current(v)); }

// Runs one state per update, so each change of state takes effect on the following frame.
static void Step(EvolutionDemoView *v) {
  switch (v->state) {
  case S_WAIT_START:
    if (!v->startRequest) break;
    v->state = S_CRY;
    PlayCry(v->creature);
    break;
  case S_CRY:
    if (VoskVoice_IsPlayingAny()) break;
    v->state = S_WAIT_EVOLVE;
    v->cryDone = 1;
    break;
  case S_WAIT_EVOLVE:
    if (v->evolveRequest) v->state = S_WHITEN;
    break;
  case S_WHITEN:
    v->state = S_WHITENING;
    if (Current(v)) {
      MCSS_StartFade(Current(v), 0, 16, 0, WHITE);
      MCSS_PauseAnimation(Current(v));
    }
    // The hidden new form is held at full white from now on, so that it is already white when
    // S_REVEAL shows it.
    if (Other(v)) MCSS_StartFade(Other(v), 16, 16, 0, WHITE);
    break;
  case S_WHITENING:
    if (!Fading(v)) v->state = S_HOLD_WHITE;
    break;
  case S_HOLD_WHITE:
    // Counts from 0 to 8 over eight updates; the ninth moves on and clears the counter for the
    // next hold.
    if (v->counter < HOLD_WHITE) {
      v->counter++;
    } else {
      v->state = S_TO_PIECES;
      v->counter = 0;
    }
    break;
  case S_TO_PIECES:
    v->state = S_UNWHITEN;
    EvolutionDemoView_SetMcssX(v, OFF_SCREEN);
    EvolutionDemoView_SetPiecesPosition(v, 0, PIECES_Y, 0);
    // Switches Draw from the sprites to the pieces and stops the sprite updates until S_REVEAL.
    v->spritesActive = 0;
    // The old sprite goes back to the start of its animation, which is seen only if a cancel
    // brings it back.
    if (Current(v)) QVS_G2dRestartMCAnimation(MCSS_GetMultiCellAnimation(Current(v)));
    break;
  case S_SPARE: v->state = S_UNWHITEN; break;
  case S_UNWHITEN:
    v->state = S_WAIT_IDLE;
    EvolutionDemoView_UnwhitenPieces(v);
    break;
  case S_WAIT_IDLE:
    // The idle state marks the end of the unwhitening, so the spiral starts only with both sets
    // back in full colour.
    if (!EvolutionDemoView_ArePiecesIdle(v)) break;
    v->state = S_MOVING;
    v->piecesStarted = 1;
    EvolutionDemoView_StartPieces(v);
    break;
  case S_MOVING:
    if (EvolutionDemoView_ArePiecesReturned(v)) v->state = S_HOLD_RETURNED;
    break;
  case S_HOLD_RETURNED:
    if (v->counter < HOLD_RETURNED) {
      v->counter++;
      break;
    }
    v->state = S_WAIT_REVEAL;
    v->counter = 0;
    v->pushMusic = 1;
    v->piecesReturned = 1;
    break;
  case S_CANCELLED:
    if (!EvolutionDemoView_ArePiecesReturned(v)) break;
    v->state = S_WAIT_REVEAL;
    v->pushMusic = 1;
    v->piecesReturned = 1;
    break;
  case S_WAIT_REVEAL:
    if (v->revealRequest) v->state = S_REVEAL;
    break;
  case S_REVEAL:
    v->state = S_WAIT_FADE_IN;
    if (v->cancelled) {
      // A cancel can arrive partway through the hold after the return, leaving a partial count
      // that S_PAUSE would otherwise wait out. The current sprite stays the old form.
      v->counter = 0;
    } else {
      MCSS *old = Current(v);
      // The index is swapped before the show, so Current now means the new form for the fade, the
      // animation and the later states.
      v->current = (u8)OtherMcss(v->current);
      if (Current(v)) MCSS_Show(Current(v));
      if (old) MCSS_Hide(old);
      // S_PAUSE counts this down, giving 30 updates of stillness before the last cry; after a
      // cancel there are none.
      v->counter = REVEAL_PAUSE;
    }
    EvolutionDemoView_SetMcssX(v, 0);
    EvolutionDemoView_SetPiecesPosition(v, OFF_SCREEN, PIECES_Y, 0);
    v->spritesActive = 1;
    break;
  case S_WAIT_FADE_IN:
    if (v->fadeInRequest) v->state = S_FADE_IN;
    break;
  case S_FADE_IN:
    v->state = S_FADING_IN;
    if (Current(v)) MCSS_StartFade(Current(v), 16, 0, 1, WHITE);
    break;
  case S_FADING_IN:
    if (Fading(v)) break;
    v->state = S_PAUSE;
    if (Current(v)) MCSS_ResumeAnimation(Current(v));
    break;
  case S_PAUSE:
    if (v->counter > 0) v->counter--;
    else v->state = S_LAST_CRY;
    break;
  case S_LAST_CRY:
    v->state = S_LAST_CRYING;
    PlayCry(v->cancelled ? v->creature : v->evolvedCopy);
    break;
  case S_LAST_CRYING:
    if (VoskVoice_IsPlayingAny()) break;
    v->state = S_DONE;
    v->counter = 0;
    v->done = 1;
    break;
  default: break;
  }
}

void EvolutionDemoView_Update(EvolutionDemoView *v) {
  // Step goes first, so a change to spritesActive or to the pieces already applies to this frame's
  // updates and drawing.
  Step(v);
  if (v->spritesActive) MCSSSys_Update(v->sprites);
  EvolutionDemoView_UpdatePieces(v);
}

void EvolutionDemoView_Draw(EvolutionDemoView *v) {
  // Sprites and pieces are never drawn in the same frame. In evolved mode the flag stays set, so
  // the sprites are what is drawn.
  if (v->spritesActive) MCSSSys_Draw(v->sprites);
  else EvolutionDemoView_DrawPieces(v);
}

// Requests stay set until the view is freed. One made early is not lost: it is honoured when Step
// reaches the state that waits for it.
void EvolutionDemoView_Start(EvolutionDemoView *v) { v->startRequest = 1; }
void EvolutionDemoView_Evolve(EvolutionDemoView *v) { v->evolveRequest = 1; }
void EvolutionDemoView_Reveal(EvolutionDemoView *v) { v->revealRequest = 1; }
void EvolutionDemoView_FadeIn(EvolutionDemoView *v) { v->fadeInRequest = 1; }

// Refused before the pieces move, and in evolved mode, which has none.
BOOL EvolutionDemoView_Cancel(EvolutionDemoView *v) {
  if (v->pieces->run != RUN_MOVING) return FALSE;
  // Besides ending the spiral early, the flag makes S_REVEAL keep the old form and the last cry
  // use the original record. The caller still has to request the reveal and the fade in.
  v->cancelled = 1;
  v->state = S_CANCELLED;
  EvolutionDemoView_StopPieces(v);
  return TRUE;
}

BOOL EvolutionDemoView_IsCryDone(const EvolutionDemoView *v) { return v->cryDone; }
BOOL EvolutionDemoView_HavePiecesStarted(const EvolutionDemoView *v) { return v->piecesStarted; }
// Reading does not clear these progress flags; once set they stay set, so a caller that must act
// once has to remember that it did.
BOOL EvolutionDemoView_ShouldPushBGM(const EvolutionDemoView *v) { return v->pushMusic; }
BOOL EvolutionDemoView_HavePiecesReturned(const EvolutionDemoView *v) { return v->piecesReturned; }
BOOL EvolutionDemoView_IsDone(const EvolutionDemoView *v) { return v->done; }

} // namespace QZ_NS
