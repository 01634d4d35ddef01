// The evolution's pieces: a creature's sprite cut into an 18 x 18 grid of
// textured squares that fly onto a spinning helix and back, with a palette
// fade to and from white and a rest quad for the rows still in place.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/g3.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/bitmap.h"
#include "m2/evolution_demo.h"
#include "m2/g2d_io.h"
#include "m2/voskgra.h"

namespace QZ_NS {

// The rest quad's top vertex y and top texture row, by rows started.
QZ_MACHDATA static s16 sRestTops[EVO_REST_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_pieces_sRestTops", sRestTops, "s16")
QZ_MACHDATA static u8 sRestTexTops[EVO_REST_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_pieces_sRestTexTops", sRestTexTops, "u8")
// The helix's drop per band and its top height.
QZ_MACHDATA static float sHelixBandDrop = 0;
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_pieces_sHelixBandDrop", sHelixBandDrop, "u32")
QZ_MACHDATA static float sHelixTop = 0;
QZ_ASSET(QZ_GAME_CODE, "evolution_demo_pieces_sHelixTop", sHelixTop, "u32")

namespace {

// The 18 columns span 18 * 2.0220568 = 36.397 units, twice kHalfGrid, and 18 * 5.3333 = 96 texels,
// the width of 12 characters. These values and their fixed-point copies below have to change
// together.
constexpr float kPieceSize = 2.0220568f;
constexpr float kPieceTexels = 5.3333335f;
constexpr float kHalfGrid = 18.198511f;
// The sprite starts two characters, or 16 texels, in from the bitmap's edge, where CopySprite
// places it.
constexpr float kTexelOffset = 16.0f;
constexpr float kBandStep = 0.13580248f;

enum : s32 {
  ONE = 4096,
  // Compared with squared distances: 4523 / 4096 is about 1.104, so a piece has arrived within
  // about 1.05 units. That is more than a flight step (0.875 out, 1 back), so a piece can't jump
  // past its goal.
  NEAR_ENOUGH = 4523,
  FLIGHT_STEP = 3584,
  PIECE_HALF = 4141,
  PIECE_TEXELS = 21845,
  REST_HALF = 2048,
  // Scales a quad one unit wide to 149082 / 4096 = 36.397, the whole grid. Half that width, 18.2,
  // would not fit the 16-bit vertices, which end just below 8.
  REST_SCALE = 149082,
  START_SPEED = 1536,
  SPEED_STEP = 32,
  LEVEL_MAX = 31,
};

enum : u32 {
  BITMAP_TILES = 16,
  BITMAP_BYTES = 8192,
  CHAR_BYTES = 32,
  SPRITE_CHARS = 12,
  SPRITE_CHAR_BYTES = SPRITE_CHARS * SPRITE_CHARS * CHAR_BYTES,
  PALETTE_BYTES = 32,
  HELIX_POINTS = 54,
  TOKENS = 2,
  // The speed climbs by 32 in each of the first 100 spin updates, from 1536 to 4736, holds, then
  // falls during updates 200 to 239 to 3456, which the return keeps.
  SPIN_RISE = 100,
  SPIN_FALL = 200,
  SPIN_FRAMES = 240,
  HIDE_AFTER = 29,
  REST_POLYGON = 59,
  TEX_PLTT16 = 3,
  TEXGEN_TEXCOORD = 1,
  TEX_SIZE_128 = 4,
  TEX_REPEAT_ST = 3,
  COLOR0_CLEAR = 1,
  POLY_MODULATE = 0,
  CULL_ALL = 0,
  CULL_BACK = 2,
  PRIM_QUADS = 1,
};

// Rounds to the nearest step. The cast cuts towards zero, so negative values need the half
// subtracted.
FX_fx32 Fx(float c) {
  const float v = c * 4096.0f;
  return (FX_fx32)(v >= 0 ? v + 0.5f : v - 0.5f);
}

EvolutionDemoPiece &PieceAt(EvolutionDemoPieces *set, s32 row, s32 column) {
  return set->pieces[row * EVO_PIECE_COLUMNS + column];
}

// The corners must come in the order SetVertices writes: top left, bottom left, bottom right, top
// right. t0 belongs to the top pair.
void Quad(FX_fx32 s0, FX_fx32 s1, FX_fx32 t0, FX_fx32 t1, const VEC_Fx16 *v) {
  G3_Begin(PRIM_QUADS);
  G3_Normal(0, 0, -ONE);
  G3_TexCoord(s0, t0);
  G3_Vtx(v[0].x, v[0].y, v[0].z);
  G3_TexCoord(s0, t1);
  G3_Vtx(v[1].x, v[1].y, v[1].z);
  G3_TexCoord(s1, t1);
  G3_Vtx(v[2].x, v[2].y, v[2].z);
  G3_TexCoord(s1, t0);
  G3_Vtx(v[3].x, v[3].y, v[3].z);
  G3_End();
}

// Palette entry 0 is drawn clear, so the empty margin around the sprite doesn't show.
void Texture(u32 texAddress, u32 plttAddress) {
  G3_TexImageParam(TEX_PLTT16, TEXGEN_TEXCOORD, TEX_SIZE_128, TEX_SIZE_128, TEX_REPEAT_ST, 0, COLOR0_CLEAR,
                   texAddress);
  G3_TexPlttBase(plttAddress, TEX_PLTT16);
}

void SetVertices(VEC_Fx16 *v, s16 half) {
  v[0] = {(s16)-half, half, 0};
  v[1] = {(s16)-half, (s16)-half, 0};
  v[2] = {half, (s16)-half, 0};
  v[3] = {half, half, 0};
}

// The sprite's characters in the file's four blocks, row by row.
void CopySprite(EvolutionDemoPieces *set) {
  u8 *dst = set->bitmap->pixels;
  std::memset(dst, 0, BITMAP_BYTES);
  if (!set->characters || !set->characters->pRawData) return;
  const u8 *src = (const u8 *)set->characters->pRawData;
  // A short file fills what it has; the rest of the sprite stays clear.
  const u32 have = set->characters->szByte;
  // First and end row, then first and end column. The 8 x 8 block comes first, then the strip to
  // its right, the strip below and the corner: 64 + 32 + 32 + 16 = 144 characters.
  static const u8 kBlocks[4][4] = {{0, 8, 0, 8}, {0, 8, 8, 12}, {8, 12, 0, 8}, {8, 12, 8, 12}};
  u32 offset = 0;
  for (const auto &b : kBlocks)
    for (u32 r = b[0]; r < b[1]; r++)
      for (u32 c = b[2]; c < b[3]; c++, offset += CHAR_BYTES) {
        if (offset + CHAR_BYTES > have) return;
        // The added 2s make the margin: the first character lands on tile 2 * 16 + 2 = 34, at byte
        // 1088.
        std::memcpy(dst + ((2 + r) * BITMAP_TILES + (2 + c)) * CHAR_BYTES, src + offset, CHAR_BYTES);
      }
}

u16 SourceColor(const EvolutionDemoPieces *set, u32 i) {
  // Colour i needs (i + 1) * 2 bytes; an entry the palette doesn't reach counts as black.
  if (!set->palette || !set->palette->pRawData || set->palette->szByte < (i + 1) * 2) return 0;
  return ((const u16 *)set->palette->pRawData)[i];
}

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

// Height is left out because the flights test horizontal and vertical distance apart. The result
// keeps the 4096 scale, so it can be compared with NEAR_ENOUGH or ONE without taking a root.
FX_fx32 SquaredLengthXZ(FX_fx32 x, FX_fx32 z) { return FX_Mul(x, x) + FX_Mul(z, z); }

// ---------------------------------------------------------------- set-up

EvolutionDemoPieces *EvolutionDemoPieces_Create(u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg,
                                                u32 texAddress, u32 plttAddress, HeapID heap) {
  EvolutionDemoPieces *set = (EvolutionDemoPieces *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoPieces), TRUE);
  std::memset(set, 0, sizeof *set);
  set->bitmap = QJL_BitmapCreate(BITMAP_TILES, BITMAP_TILES, CHAR_BYTES, heap);
  set->texAddress = texAddress;
  set->plttAddress = plttAddress;
  const u32 arc = GetVoskelGraphicsARCID();
  const u32 chars = GetVoskelSingleCellCharacterDataNo(arc, species, form, sex, rare, direction, egg);
  const u32 pltt = GetVoskelPaletteDataNo(arc, species, form, sex, rare, direction, egg);
  set->characterFile = QJL_G2DIOReadOBJVCGR((ARCID)arc, chars, TRUE, &set->characters, heap);
  set->paletteFile = QJL_G2DIOReadVCLR((ARCID)arc, pltt, &set->palette, heap);
  // With these pointers null, CopySprite leaves an empty texture and SourceColor returns black, so
  // a failed read needs no other handling.
  if (!set->characterFile) set->characters = nullptr;
  if (!set->paletteFile) set->palette = nullptr;
  CopySprite(set);
  // CopySprite writes whole characters, while the texture is read in rows of texels, so the
  // conversion must come between the copy and the upload.
  QJL_BitmapMakeLinear(set->bitmap, FALSE, heap);
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, texAddress, set->bitmap->pixels, BITMAP_BYTES);
  // A palette of fewer than 16 colours is not uploaded, as the transfer would read past its end.
  if (set->palette && set->palette->pRawData && set->palette->szByte >= PALETTE_BYTES)
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, plttAddress, set->palette->pRawData, PALETTE_BYTES);
  return set;
}

// Lays the pieces out as the whole, still sprite, with all rows drawn. It also resets the base, so
// a position set earlier is lost: call SetPosition after this or after Init.
void EvolutionDemoPieces_Layout(EvolutionDemoPieces *set, HeapID) {
  set->base = {0, 0, 0};
  set->rowsStarted = EVO_PIECE_ROWS;
  for (u32 i = 0; i < EVO_PIECE_ROWS; i++)
    for (u32 j = 0; j < EVO_PIECE_COLUMNS; j++) {
      EvolutionDemoPiece &p = PieceAt(set, (s32)i, (s32)j);
      p.alpha = LEVEL_MAX;
      SetVertices(p.vertices, PIECE_HALF);
      // Centre of the square: column 0 gives -18.1985 + 1.0110 = -17.1875, and each further column
      // adds 2.0221. Rows run down from +17.1875.
      p.position.x = Fx(-kHalfGrid + kPieceSize / 2 + (float)j * kPieceSize) + set->base.x;
      p.position.y = Fx(kHalfGrid - kPieceSize / 2 - (float)i * kPieceSize) + set->base.y;
      p.position.z = set->base.z;
      p.s0 = Fx(kTexelOffset + (float)j * kPieceTexels);
      p.t0 = Fx(kTexelOffset + (float)i * kPieceTexels);
      p.s1 = p.s0 + PIECE_TEXELS;
      p.t1 = p.t0 + PIECE_TEXELS;
      p.home = p.position;
    }
}

void EvolutionDemoPieces_Init(EvolutionDemoPieces *set, HeapID heap) {
  EvolutionDemoPieces_Layout(set, heap);
  set->fadeState = EVO_FADE_IDLE;
  for (u16 &c : set->faded) c = 0x7FFF;
  set->fadeColor = 0x7FFF;
  set->fadeStart = set->fadeEnd = set->fadeWait = set->fadeStep = set->fadeLevel = set->fadeWaitCounter = 0;
  // Two cursors for hiding pieces in Spin. The upper one runs back from the end of row 8 to the
  // first piece, the lower one forward from the start of row 9 to the last.
  set->upperColumn = 17;
  set->upperRow = 8;
  set->lowerColumn = 0;
  set->lowerRow = 9;
  set->motion = EVO_MOTION_START;
  set->spinAngle = 0;
  set->spinSpeed = 0;
  set->spinCounter = 0;
  // Undoes the full count set by Layout: no piece is drawn until Gather releases some.
  set->rowsStarted = 0;
  for (u32 i = 0; i < EVO_PIECE_ROWS; i++)
    for (u32 j = 0; j < EVO_PIECE_COLUMNS; j++) {
      EvolutionDemoPiece &p = PieceAt(set, (s32)i, (s32)j);
      p.counter = 0;
      p.home = p.position;
      // Three rows make one band, whose 54 pieces take the 54 points of a turn: the left half of
      // the columns gets the even points, the right half the odd ones. Row 4, column 10 is band 1
      // and point 6 * 1 + 2 * 1 + 1 = 9, a sixth of a turn.
      const u32 band = i / 3;
      const u32 b = j < 9 ? 6 * j + 2 * (i % 3) : 6 * (j - 9) + 2 * (i % 3) + 1;
      p.helixAngle = b * 65536 / HELIX_POINTS;
      const float y = -(float)band * sHelixBandDrop + sHelixTop - (float)b * kBandStep;
      p.height = Fx(y);
      // The radius grows with the square of the height: 10 at height 0, 20 at 22 above or below,
      // so the helix has a waist.
      p.radius = Fx(10.0f + 2.0f * 2.0f * 10.0f * y * y / 44.0f / 44.0f);
      p.helix.x = FX_MulFunc(p.radius, FX_CosIdx((u16)p.helixAngle));
      p.helix.y = p.height;
      p.helix.z = FX_MulFunc(p.radius, FX_SinIdx((u16)p.helixAngle));
      FX_fx32 dx = p.helix.x - p.position.x, dy = p.helix.y - p.position.y, dz = p.helix.z - p.position.z;
      const FX_fx32 len = FX_Sqrt(SquaredLengthXZ(dx, dz));
      // The first step of the flight. Only distances above one unit are cut to length 1, so a
      // close piece isn't pushed past its point and a zero length is never divided by.
      if (len > ONE) {
        dx = FX_Div(dx, len);
        dz = FX_Div(dz, len);
      }
      const FX_fx32 ay = dy < 0 ? -dy : dy;
      if (ay > ONE) dy = FX_Div(dy, ay);
      p.direction = {dx, dy, dz};
      p.state = EVO_PIECE_WAITING;
    }
}

// Piece positions are relative to this base, which Draw applies as an outer translation, so moving
// the set leaves them and their homes unchanged.
void EvolutionDemoPieces_SetPosition(EvolutionDemoPieces *set, HeapID, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  set->base = {x, y, z};
}

void EvolutionDemoPieces_Free(EvolutionDemoPieces *set) {
  // Accepts null and a set whose file reads failed. The character and palette pointers are not
  // freed separately from their files.
  if (!set) return;
  if (set->bitmap) QJL_BitmapFree(set->bitmap);
  if (set->characterFile) QJL_HeapFree(set->characterFile);
  if (set->paletteFile) QJL_HeapFree(set->paletteFile);
  QJL_HeapFree(set);
}

// One field carries both the fade's progress and the milestones of the motion, so a later event
// replaces an earlier one and a caller should poll every update.
BOOL EvolutionDemoPieces_IsIdle(const EvolutionDemoPieces *set) { return set->fadeState == EVO_FADE_IDLE; }
BOOL EvolutionDemoPieces_IsGathered(const EvolutionDemoPieces *set) { return set->fadeState == EVO_FADE_GATHERED; }
BOOL EvolutionDemoPieces_IsWhite(const EvolutionDemoPieces *set) { return set->fadeState == EVO_FADE_WHITE; }
BOOL EvolutionDemoPieces_IsReturned(const EvolutionDemoPieces *set) { return set->fadeState == EVO_FADE_RETURNED; }
// Looks at the step alone, so it is also true before the first fade.
BOOL EvolutionDemoPieces_IsFadeDone(const EvolutionDemoPieces *set) { return set->fadeStep == 0; }

// ---------------------------------------------------------------- palette fade

void EvolutionDemoPieces_SetFade(EvolutionDemoPieces *set, HeapID, u16 color, s32 start, s32 end, s32 wait,
                                 s32 step) {
  start = Clamp(start, 0, LEVEL_MAX);
  end = Clamp(end, 0, LEVEL_MAX);
  step = Clamp(step, -LEVEL_MAX, LEVEL_MAX);
  // The sign of the step is made to fit the direction: from 31 to 0 with step 1 becomes -1. Equal
  // ends give step 0, a fade that is done at once.
  if (start == end) step = 0;
  else if ((end > start) != (step > 0)) step = -step;
  set->fadeColor = color;
  set->fadeStart = (s16)start;
  set->fadeEnd = (s16)end;
  set->fadeWait = (s16)wait;
  set->fadeStep = (s16)step;
  set->fadeLevel = (s16)start;
  set->fadeWaitCounter = (s16)wait;
  // Shows the start level right away, without waiting for the first update.
  EvolutionDemoPieces_ApplyFade(set);
}

// Moves one step every wait + 1 calls: with a wait of 2, two calls count down and the third
// changes the level.
void EvolutionDemoPieces_UpdateFade(EvolutionDemoPieces *set) {
  if (set->fadeStep == 0) return;
  if (set->fadeWaitCounter > 0) {
    set->fadeWaitCounter--;
  } else {
    s32 level = Clamp(set->fadeLevel + set->fadeStep, 0, LEVEL_MAX);
    // A step past the end stops at the end, so the fade always ends.
    if ((set->fadeStep > 0 && level > set->fadeEnd) || (set->fadeStep < 0 && level < set->fadeEnd))
      level = set->fadeEnd;
    set->fadeLevel = (s16)level;
    if (level == set->fadeEnd) set->fadeStep = 0;
    else set->fadeWaitCounter = set->fadeWait;
  }
  EvolutionDemoPieces_ApplyFade(set);
}

void EvolutionDemoPieces_ApplyFade(EvolutionDemoPieces *set) {
  const s32 level = set->fadeLevel;
  const u16 target = set->fadeColor;
  // Entry 0 is left out because it is drawn clear.
  for (u32 i = 1; i < 16; i++) {
    // The blend below divides by 32, so at level 31 it would stop short: from 0 to 31 it gives 31
    // * 31 / 32 = 30. The last level therefore takes the target colour directly.
    if (level >= LEVEL_MAX) {
      set->faded[i] = target;
      continue;
    }
    const u16 source = SourceColor(set, i);
    u16 out = 0;
    for (u32 shift = 0; shift < 15; shift += 5) {
      const s32 s = (source >> shift) & 31, t = (target >> shift) & 31;
      // Each 5-bit channel moves level / 32 of the way: from 10 to 31 at level 16 it adds 21 * 16
      // / 32 = 10 and gives 20.
      out |= (u16)(Clamp(s + (((t - s) * level) >> 5), 0, 31) << shift);
    }
    set->faded[i] = out;
  }
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, set->plttAddress, set->faded, PALETTE_BYTES);
}

void EvolutionDemoPieces_Update(EvolutionDemoPieces *set, HeapID) {
  // Tested before the fade is advanced, so the state changes one update after the final colours
  // were applied.
  if (set->fadeState == EVO_FADE_WHITENING && EvolutionDemoPieces_IsFadeDone(set)) set->fadeState = EVO_FADE_WHITE;
  else if (set->fadeState == EVO_FADE_UNWHITENING && EvolutionDemoPieces_IsFadeDone(set))
    set->fadeState = EVO_FADE_IDLE;
  EvolutionDemoPieces_UpdateFade(set);
}

void EvolutionDemoPieces_Whiten(EvolutionDemoPieces *set, HeapID heap) {
  set->fadeState = EVO_FADE_WHITENING;
  // White is reached on the 31st update, and the 32nd reports it.
  EvolutionDemoPieces_SetFade(set, heap, 0x7FFF, 0, LEVEL_MAX, 0, 1);
}

// ---------------------------------------------------------------- motion

void EvolutionDemoPieces_SpinTarget(const EvolutionDemoPieces *set, const EvolutionDemoPiece *p, VEC_Vec *out) {
  const u16 angle = (u16)((p->helixAngle + set->spinAngle) & 0xFFFF);
  MTX_Mtx43 m;
  MTX_Identity43_(&m);  // the rotation writes the 3x3 part only: no translation
  MTX_RotY43_(&m, FX_SinIdx(angle), FX_CosIdx(angle));
  const VEC_Vec r = {p->radius, 0, 0};
  MTX_MultVec43(&r, &m, out);
  // The rotation only carries the piece around the axis; its height on the helix is fixed by Init.
  out->y = p->height;
}

namespace {

void TakeSpinTarget(const EvolutionDemoPieces *set, EvolutionDemoPiece &p) {
  EvolutionDemoPieces_SpinTarget(set, &p, &p.position);
}

FX_fx32 Square(FX_fx32 v) { return FX_Mul(v, v); }

// Flies towards the fixed point worked out by Init. Once both distances are small the piece takes
// the point for the current spin angle and turns with the helix from then on.
void FlyToHelix(const EvolutionDemoPieces *set, EvolutionDemoPiece &p) {
  const FX_fx32 dx = p.helix.x - p.position.x, dy = p.helix.y - p.position.y, dz = p.helix.z - p.position.z;
  const FX_fx32 xz = SquaredLengthXZ(dx, dz);
  const bool farXZ = xz > NEAR_ENOUGH, farY = Square(dy) > NEAR_ENOUGH;
  if (!farXZ && !farY) {
    TakeSpinTarget(set, p);
    p.counter = 0;
    p.state = EVO_PIECE_ON_HELIX;
    return;
  }
  // The two directions finish separately: the one that arrives first is pinned to its goal while
  // the other goes on.
  if (!farXZ) {
    p.position.x = p.helix.x;
    p.position.z = p.helix.z;
  } else {
    const FX_fx32 inv = FX_InvSqrt(xz);
    p.position.x += FX_Mul(FX_Mul(dx, inv), FLIGHT_STEP);
    p.position.z += FX_Mul(FX_Mul(dz, inv), FLIGHT_STEP);
  }
  if (!farY) p.position.y = p.helix.y;
  else p.position.y += dy > 0 ? FLIGHT_STEP : -FLIGHT_STEP;
  p.counter++;
}

// Releases two waiting pieces per update in row order, so all 324 are under way after 162 updates.
// A released piece makes its first move in the following update.
void Gather(EvolutionDemoPieces *set) {
  u32 tokens = TOKENS;
  bool allSpinning = true;
  for (s32 i = 0; i < (s32)EVO_PIECE_ROWS; i++)
    for (s32 j = 0; j < (s32)EVO_PIECE_COLUMNS; j++) {
      EvolutionDemoPiece &p = PieceAt(set, i, j);
      switch (p.state) {
      case EVO_PIECE_WAITING:
        if (tokens) {
          tokens--;
          p.counter = 0;
          p.state = EVO_PIECE_TO_HELIX;
        }
        allSpinning = false;
        break;
      case EVO_PIECE_TO_HELIX:
        if (p.counter == 0) {
          p.position.x += p.direction.x;
          p.position.y += p.direction.y;
          p.position.z += p.direction.z;
          p.counter++;
          // A row counts from its first moving piece on; Draw then shows the whole row, including
          // pieces still in place.
          set->rowsStarted = (u8)(i + 1);
        } else {
          FlyToHelix(set, p);
        }
        allSpinning = false;
        break;
      case EVO_PIECE_ON_HELIX: TakeSpinTarget(set, p); break;
      default: break;
      }
    }
  // Reached only in an update where every piece already began on the helix. A whitening that is
  // under way keeps its state.
  if (allSpinning) {
    set->motion = EVO_MOTION_SPIN;
    if (set->fadeState != EVO_FADE_GATHERED && set->fadeState != EVO_FADE_WHITENING)
      set->fadeState = EVO_FADE_GATHERED;
  }
}

void Spin(EvolutionDemoPieces *set) {
  if (set->spinCounter < SPIN_RISE) set->spinSpeed += SPEED_STEP;
  else if (set->spinCounter >= SPIN_FALL && set->spinCounter < SPIN_FRAMES) set->spinSpeed -= SPEED_STEP;
  for (EvolutionDemoPiece &p : set->pieces) TakeSpinTarget(set, p);
  // Hides one piece per cursor and update, so each half of 162 pieces takes 162 updates. Alpha
  // stays 0 until Layout sets it again.
  if (set->fadeState == EVO_FADE_WHITE && set->spinCounter > HIDE_AFTER) {
    if (set->upperRow >= 0 && set->upperColumn >= 0) {
      PieceAt(set, set->upperRow, set->upperColumn).alpha = 0;
      if (--set->upperColumn < 0) {
        set->upperColumn = EVO_PIECE_COLUMNS - 1;
        set->upperRow--;
      }
    }
    if (set->lowerRow < (s32)EVO_PIECE_ROWS && set->lowerColumn < (s32)EVO_PIECE_COLUMNS) {
      PieceAt(set, set->lowerRow, set->lowerColumn).alpha = 0;
      if (++set->lowerColumn >= (s32)EVO_PIECE_COLUMNS) {
        set->lowerColumn = 0;
        set->lowerRow++;
      }
    }
  }
  // Leaves only when both halves are hidden and 240 updates have passed. Hiding needs
  // EVO_FADE_WHITE, so without a call to Whiten and a finished fade the spin goes on without end.
  if (set->upperRow < 0 && set->lowerRow > (s32)EVO_PIECE_ROWS - 1 && set->spinCounter >= SPIN_FRAMES) {
    set->motion = EVO_MOTION_RETURN;
    set->spinCounter = 0;
  } else {
    set->spinCounter++;
  }
}

FX_fx32 LimitOne(FX_fx32 v) { return v > ONE ? ONE : v < -ONE ? -ONE : v; }

// Sends two pieces per update home, from the last row back to the first, while the others keep
// turning. A piece just chosen stays where it is for that update.
void Return(EvolutionDemoPieces *set) {
  u32 tokens = TOKENS;
  bool allHome = true;
  for (s32 i = EVO_PIECE_ROWS - 1; i >= 0; i--)
    for (s32 j = EVO_PIECE_COLUMNS - 1; j >= 0; j--) {
      EvolutionDemoPiece &p = PieceAt(set, i, j);
      if (p.state == EVO_PIECE_ON_HELIX) {
        if (tokens) {
          tokens--;
          p.counter = 0;
          p.state = EVO_PIECE_HOMEWARD;
        } else {
          TakeSpinTarget(set, p);
        }
        allHome = false;
      } else if (p.state == EVO_PIECE_HOMEWARD && p.counter == 0) {
        // The difference from the previous position is the piece's motion on the helix, so its
        // first step, cut to one unit, carries it on in the direction it was turning.
        TakeSpinTarget(set, p);
        FX_fx32 mx = p.position.x - p.previous.x, my = p.position.y - p.previous.y, mz = p.position.z - p.previous.z;
        const FX_fx32 xz = SquaredLengthXZ(mx, mz);
        if (xz > ONE) {
          const FX_fx32 len = FX_Sqrt(xz);
          mx = FX_Div(mx, len);
          mz = FX_Div(mz, len);
        }
        my = LimitOne(my);
        p.position.x += mx;
        p.position.y += my;
        p.position.z += mz;
        p.counter++;
        allHome = false;
      } else if (p.state == EVO_PIECE_HOMEWARD) {
        FX_fx32 dx = p.home.x - p.position.x, dy = p.home.y - p.position.y, dz = p.home.z - p.position.z;
        const FX_fx32 xz = SquaredLengthXZ(dx, dz);
        // Distance is tested afresh each update, and within reach the piece snaps to its exact
        // home so that no rounding error remains.
        if (xz > NEAR_ENOUGH || Square(dy) > NEAR_ENOUGH) {
          if (xz > ONE) {
            const FX_fx32 len = FX_Sqrt(xz);
            dx = FX_Div(dx, len);
            dz = FX_Div(dz, len);
          }
          if (Square(dy) > ONE) dy = dy > 0 ? ONE : -ONE;
          p.position.x += dx;
          p.position.y += dy;
          p.position.z += dz;
        } else {
          p.position = p.home;
          p.counter = 0;
          p.state = EVO_PIECE_HOME;
        }
        allHome = false;
      }
    }
  // Even the update that brings the last piece home clears the flag, so the end is reported one
  // update later.
  if (allHome) {
    set->motion = EVO_MOTION_DONE;
    set->fadeState = EVO_FADE_RETURNED;
  }
}

} // namespace

void EvolutionDemoPieces_Move(EvolutionDemoPieces *set, HeapID) {
  set->spinAngle += (u32)set->spinSpeed;
  // One subtraction is enough, as the spin speed stays far below a full turn.
  if (set->spinAngle >= 0x10000) set->spinAngle -= 0x10000;
  // Must come before the motion step: Return reads it to find the direction a piece was moving in.
  for (EvolutionDemoPiece &p : set->pieces) p.previous = p.position;
  switch (set->motion) {
  case EVO_MOTION_START:
    set->motion = EVO_MOTION_GATHER;
    set->spinCounter = 0;
    set->spinSpeed = START_SPEED;
    break;
  case EVO_MOTION_GATHER: Gather(set); break;
  case EVO_MOTION_SPIN: Spin(set); break;
  case EVO_MOTION_RETURN: Return(set); break;
  default: break;
  }
}

// ---------------------------------------------------------------- drawing

void EvolutionDemoPieces_Draw(EvolutionDemoPieces *set, HeapID) {
  Texture(set->texAddress, set->plttAddress);
  G3_PushMtx();
  G3_Translate(set->base.x, set->base.y, set->base.z);
  G3_PolygonAttr(0, POLY_MODULATE, CULL_BACK, 0, LEVEL_MAX, 0);
  // Pieces are stored row by row, so the started rows are the front of the array.
  const u32 rows = set->rowsStarted < EVO_PIECE_ROWS ? (u32)set->rowsStarted : (u32)EVO_PIECE_ROWS;
  for (u32 i = 0; i < rows * EVO_PIECE_COLUMNS; i++) {
    const EvolutionDemoPiece &p = set->pieces[i];
    // Piece alpha works as a switch only; the polygon alpha above is the same for all.
    if (!p.alpha) continue;
    G3_PushMtx();
    G3_Translate(p.position.x, p.position.y, p.position.z);
    Quad(p.s0, p.s1, p.t0, p.t1, p.vertices);
    G3_PopMtx(1);
  }
  G3_PopMtx(1);
}

EvolutionDemoRest *EvolutionDemoRest_Create(u32 texAddress, u32 plttAddress, HeapID heap) {
  EvolutionDemoRest *rest = (EvolutionDemoRest *)QJL_HeapAlloc(heap, sizeof(EvolutionDemoRest), TRUE);
  std::memset(rest, 0, sizeof *rest);
  rest->texAddress = texAddress;
  rest->plttAddress = plttAddress;
  rest->scale = {REST_SCALE, REST_SCALE, ONE};
  rest->polygonId = REST_POLYGON;
  rest->s0 = Fx(16.0f);
  rest->s1 = Fx(112.0f);
  rest->t0 = Fx(16.0f);
  rest->t1 = Fx(112.0f);
  rest->alpha = LEVEL_MAX;
  SetVertices(rest->vertices, REST_HALF);
  return rest;
}

void EvolutionDemoRest_Update(EvolutionDemoRest *rest, HeapID) {
  // Beyond the table the last entry is used. This count is separate from the set's own, and the
  // two must agree for quad and pieces to meet without a gap.
  const u32 row = rest->rowsStarted < EVO_REST_ROWS ? (u32)rest->rowsStarted : (u32)EVO_REST_ROWS - 1;
  // Vertices 0 and 3 are the top edge. Lowering it together with t0 cuts rows off the top without
  // squeezing the picture.
  rest->vertices[0].y = sRestTops[row];
  rest->vertices[3].y = sRestTops[row];
  rest->t0 = (FX_fx32)sRestTexTops[row] << 12;
}

void EvolutionDemoRest_Draw(EvolutionDemoRest *rest, HeapID) {
  // With all 18 rows started nothing is left for the quad to show.
  if (rest->rowsStarted > EVO_PIECE_ROWS - 1) return;
  Texture(rest->texAddress, rest->plttAddress);
  G3_PushMtx();
  // An alpha of 0 would be drawn as wireframe by the hardware, so both faces are culled instead.
  G3_PolygonAttr(0, POLY_MODULATE, rest->alpha ? CULL_BACK : CULL_ALL, rest->polygonId, rest->alpha, 0);
  // Set before the scale, so the position is not multiplied by it.
  G3_Translate(rest->position.x, rest->position.y, rest->position.z);
  G3_Scale(rest->scale.x, rest->scale.y, rest->scale.z);
  Quad(rest->s0, rest->s1, rest->t0, rest->t1, rest->vertices);
  G3_PopMtx(1);
}

void EvolutionDemoRest_SetPosition(EvolutionDemoRest *rest, HeapID, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  rest->position = {x, y, z};
}

void EvolutionDemoRest_Free(EvolutionDemoRest *rest) {
  if (rest) QJL_HeapFree(rest);
}

} // namespace QZ_NS
