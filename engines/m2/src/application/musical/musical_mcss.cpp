// The musical's multi-cell creature sprites: loading from the creature
// sprite archive, the texture upload, the animation by elapsed V-blanks,
// the quads' geometry and the marker points. The quad table is outside
// input: cells and markers past its end draw and report nothing.
#include "m2/musical_mcss.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "hw/g3sim.h"
#include "os/os_tick.h"

#include "m2/arc.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// These three vectors replace the scene's own camera while the sprite system is in orthographic
// mode.
QZ_MACHDATA static VEC_Vec MUSICAL_MCSS_ORTHO_POS;
QZ_ASSET(QZ_GAME_CODE, "musical_mcss_MUSICAL_MCSS_ORTHO_POS", MUSICAL_MCSS_ORTHO_POS, "fx32*3")
QZ_MACHDATA static VEC_Vec MUSICAL_MCSS_ORTHO_UP;
QZ_ASSET(QZ_GAME_CODE, "musical_mcss_MUSICAL_MCSS_ORTHO_UP", MUSICAL_MCSS_ORTHO_UP, "fx32*3")
QZ_MACHDATA static VEC_Vec MUSICAL_MCSS_ORTHO_TARGET;
QZ_ASSET(QZ_GAME_CODE, "musical_mcss_MUSICAL_MCSS_ORTHO_TARGET", MUSICAL_MCSS_ORTHO_TARGET, "fx32*3")

namespace {

// The two matrix slots are fixed: drawing stores the projection and each sprite's body matrix
// there and restores them for each quad, so pushes must not reach slot 29.
enum : u32 {
  ONE = 4096,
  SIXTEENTH = ONE / 16,
  MTX_PROJECTION = 0,
  MTX_POSITION_VECTOR = 2,
  MTX_TEXTURE = 3,
  SLOT_PROJECTION = 0,
  SLOT_BODY = 29,
  QUADS = 1,
  CULL_NONE = 3,
  TEXGEN_TEXCOORD = 1,
  REPEAT_ST = 3,
  FLIP_ST = 3,
  TAG_BODY = 0x4000000,
  FILES_PER_BASE = 20,
  BACK_OFFSET = 9,
  PALETTE_OFFSET = 18,
  BASE_EGG = 13000,
  BASE_EGG_490 = 13020,
  SPECIES_EGG_490 = 490,
  BASE_FORMS = 13020,
  PALETTE_COLOUR_FORMS = 14251,
  PERSONAL_FIRST_FORM = 31,
  PERSONAL_COLOUR_ONLY = 35,
  SPOTTED_QUADS = 6548,
  LOAD_AT_VBLANK = 1,
};

// Builds the value byte by byte, lowest first, so it works at any alignment: bytes 1, 2, 0, 0 give
// 513.
u32 Rd32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

void FreeIf(void *p) {
  if (p) QJL_HeapFree(p);
}

// ---- the upload

void FreeTransfer(MusicalMcssTransfer *t) {
  FreeIf(t->charFile);
  FreeIf(t->plttFile);
  QJL_HeapFree(t);
}

// Uploads both images and shows the sprite by clearing the flag Load set. A sprite meant to stay
// unseen therefore has to be hidden after this has run, as MusVoskDraw_AddVosk does for the back
// view.
void RunTransfer(MusicalMcssTransfer *t) {
  MusicalMcssWork *s = t->sprite;
  s->flags &= (u8)~MUSICAL_MCSS_HIDDEN;
  QVS_G2dLoadImage2DMapping(t->chars, t->texAddr, G2D_VRAM_TYPE_3DMAIN, t->imageProxy);
  QVS_G2dLoadPalette(t->pltt, t->plttAddr, G2D_VRAM_TYPE_3DMAIN, t->paletteProxy);
  // Cleared before the memory goes, so a later DropTransfer finds nothing to free a second time.
  s->transfer = nullptr;
  FreeTransfer(t);
}

void TransferTask(QJL_TCB *task, void *work) {
  RunTransfer((MusicalMcssTransfer *)work);
  // The task removes itself, so the upload happens once. It uses its own argument because the
  // transfer record is already freed by now.
  QJL_TCBRemove(task);
}

// A sprite removed before its V-blank drops its upload with it.
void DropTransfer(MusicalMcssWork *s) {
  MusicalMcssTransfer *t = s->transfer;
  if (!t) return;
  // The task goes before the record it would read at the next V-blank.
  if (t->task) QJL_TCBRemove(t->task);
  FreeTransfer(t);
  s->transfer = nullptr;
}

// A pending upload is dropped first because it points at the sprite's image proxies. The banks lie
// inside the files freed here, so their pointers are cleared along with them.
void FreeFiles(MusicalMcssWork *s) {
  DropTransfer(s);
  for (void **f : {&s->cellFile, &s->animFile, &s->mcFile, &s->mcAnimFile, &s->mcWork, (void **)&s->quadFile}) {
    FreeIf(*f);
    *f = nullptr;
  }
  s->cellBank = nullptr;
  s->animBank = nullptr;
  s->mcBank = nullptr;
  s->mcAnimBank = nullptr;
  s->markers = nullptr;
  s->quadCount = s->markerCount = 0;
}

// True once a sequence is really bound; both the update and the drawing test it before they use
// the animation.
bool Animating(const MusicalMcssWork *s) { return s->mcAnimBank && s->mcAnim.animCtrl.pAnimSequence; }

// Used at load time and to change animation. The old work area is freed and the state zeroed
// first, so a sprite lacking one of its banks ends up unbound and not tied to freed memory.
void BindSequence(MusicalMcssWork *s, u32 sequence) {
  FreeIf(s->mcWork);
  s->mcWork = nullptr;
  std::memset(&s->mcAnim, 0, sizeof s->mcAnim);
  if (!s->mcBank || !s->mcAnimBank || !s->animBank || !s->cellBank) return;
  // With shared cell animations, nodes refer by index to a common set, which is why DrawSprite
  // looks its cells up in that array. A reported size of 0 still allocates 4 bytes.
  const u32 size = QVS_G2dGetMCWorkAreaSize(s->mcBank, G2D_MCTYPE_SHARE_CELLANIM);
  s->mcWork = QJL_HeapAlloc(s->heapId, size ? size : 4, TRUE);
  QVS_G2dInitMCAnimationInstance(&s->mcAnim, s->mcWork, s->animBank, s->cellBank, s->mcBank,
                                 G2D_MCTYPE_SHARE_CELLANIM);
  // A sequence the bank does not hold leaves the animation unbound: nothing steps or draws.
  if (const G2dAnimSequence *q = QVS_G2dGetAnimSequenceByIdx(s->mcAnimBank, (u16)sequence))
    QVS_G2dSetAnimSequenceToMCAnimation(&s->mcAnim, q);
}

// Fills a zeroed sprite in steps: banks, first sequence, quad table, then the upload. The sprite
// stays hidden until the upload has run, so it is not drawn from texture memory that is not yet
// filled.
void Load(MusicalMcssSys *sys, MusicalMcssWork *s, const MusicalMcssLoadInfo *li, u32 loadMode) {
  const HeapID heap = sys->heapId;
  const ARCID arc = li->archiveId;
  s->flags |= MUSICAL_MCSS_HIDDEN;
  QVS_G2dInitImageProxy(&s->imageProxy);
  QVS_G2dInitImagePaletteProxy(&s->paletteProxy);
  s->cellFile = QJL_G2DIOReadVCER(arc, li->cellFile, FALSE, &s->cellBank, heap);
  s->animFile = QJL_G2DIOReadVANR(arc, li->animFile, TRUE, &s->animBank, heap);
  s->mcFile = QJL_G2DIOReadVMCR(arc, li->mcFile, FALSE, &s->mcBank, heap);
  s->mcAnimFile = QJL_G2DIOReadVMAR(arc, li->mcAnimFile, FALSE, &s->mcAnimBank, heap);
  BindSequence(s, 0);
  u32 length = 0;
  s->quadFile = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(arc, li->quadFile, FALSE, heap, &length);
  // The count is read from the file and kept in 64 bits, because a huge one multiplied in 32 bits
  // could wrap to a small offset and pass the check. A file shorter than its header counts 0 cells
  // and still fails the check.
  const u64 cells = length >= MUSICAL_MCSS_QUAD_HEADER ? Rd32(s->quadFile) : 0;
  const u64 markersAt = MUSICAL_MCSS_QUAD_HEADER + cells * MUSICAL_MCSS_QUAD_SIZE;
  if (markersAt > length) {
    std::fprintf(stderr, "qzport: musical sprite quads (archive %u, member %u): %llu cells past its %u bytes\n",
                 (unsigned)arc, (unsigned)li->quadFile, (unsigned long long)cells, (unsigned)length);
  } else {
    s->quadCount = (u32)cells;
    s->markers = s->quadFile + markersAt;
    // Markers fill the rest of the file; the division drops an incomplete record at the end.
    s->markerCount = (u32)((length - markersAt) / MUSICAL_MCSS_MARKER_SIZE);
  }
  MusicalMcssTransfer *t =
      (MusicalMcssTransfer *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), sizeof(MusicalMcssTransfer), TRUE);
  t->imageProxy = &s->imageProxy;
  t->paletteProxy = &s->paletteProxy;
  // Each slot owns a fixed stretch of texture and palette memory: slot 2 starts two steps past the
  // base. The bases are read here, so they must be set before sprites are added.
  t->texAddr = sys->texBase + s->slot * MUSICAL_MCSS_TEX_STEP;
  t->plttAddr = sys->plttBase + s->slot * MUSICAL_MCSS_PLTT_STEP;
  t->sprite = s;
  t->charFile = QJL_G2DIOReadBGVCGR(arc, li->charFile, TRUE, &t->chars, (HeapID)(heap | HEAPID_TAIL));
  t->plttFile = QJL_G2DIOReadVCLR(arc, li->paletteFile, &t->pltt, (HeapID)(heap | HEAPID_TAIL));
  if (!t->charFile || !t->plttFile) {
    // Nothing to upload: the sprite stays hidden.
    std::fprintf(stderr, "qzport: musical sprite (archive %u): its characters %u or palette %u can't be read\n",
                 (unsigned)arc, (unsigned)li->charFile, (unsigned)li->paletteFile);
    // Frees whichever of the two files did load. The sprite itself is still returned to the
    // caller, hidden.
    FreeTransfer(t);
    return;
  }
  // 6548 is 20 * 327 + 8, the front quad file of species 327. Its spots depend on the personality,
  // so they are drawn into the character data before that is uploaded.
  if (li->quadFile == SPOTTED_QUADS)
    MCSS_DrawTorofeSpots((u8 *)t->chars->pRawData, t->chars->szByte, li->personality);
  // Stored before the upload because RunTransfer clears the pointer; set afterwards, it would be
  // left pointing at freed memory.
  s->transfer = t;
  if (loadMode == LOAD_AT_VBLANK) t->task = QJL_VBlankTCBAdd(TransferTask, t, 0);
  else RunTransfer(t);
}

// ---- drawing

void RotZNeg(u16 angle) { G3_RotZ(-FX_SinIdx(angle), FX_CosIdx(angle)); }

void FrameSrt(const G2dAnimController *ctrl, MusicalMcssSrt *out) {
  MCSSFrameSRT f;
  MCSS_GetFrameSRT(ctrl, &f);
  *out = {f.index, f.rotation, f.scaleX, f.scaleY, f.tx, f.ty};
}

// Carries one sprite's state from quad to quad. The multi-cell frame holds for the whole sprite,
// node and cell frame change with each node, and depth keeps falling as quads are drawn.
struct QuadDraw {
  MusicalMcssSys *sys;
  MusicalMcssWork *s;
  const G2dMultiCellHierarchyData *node;
  MusicalMcssSrt mf;  // the multi-cell frame
  MusicalMcssSrt cf;  // the cell frame
  bool ortho;
  bool mirrored;
  FX_fx32 depth;
};

void PortMusMcss_Tag(const QuadDraw &d) {
  if (SIM_G3TagOn) SIM_G3Tag(SIM_G3TagId(d.s) | TAG_BODY, SIM_G3TagId(d.node), d.cf.index);
}

// Draws one rectangle from six values: x, y, width, height and the texture position s and t.
// DrawSprite must have stored the body matrix and set the texture beforehand.
void PortMusMcss_Node(QuadDraw &d, const s32 *q) {
  const FX_fx32 x = q[0], y = q[1], w = q[2], h = q[3];
  FX_fx32 s = q[4];
  const FX_fx32 t = q[5];
  if (d.ortho) {
    // Orthographic drawing measures in pixels from the screen's centre, so the view runs from -127
    // to 128 across and -95 to 96 upwards. It replaces the projection, which is restored after the
    // quad.
    G3i_OrthoW_(96 * ONE, -95 * ONE, -127 * ONE, 128 * ONE, ONE, 1000 * ONE, ONE, TRUE, nullptr);
    G3_MtxMode(MTX_POSITION_VECTOR);
  }
  PortMusMcss_Tag(d);
  // Each quad starts again from the sprite's body matrix, so the moves made for one do not add up
  // in the next.
  G3_RestoreMtx(SLOT_BODY);
  G3_TexPlttBase(QVS_G2dGetImagePaletteLocation(&d.s->paletteProxy, G2D_VRAM_TYPE_3DMAIN), d.s->paletteProxy.fmt);
  G3_PolygonAttr(0, 0, CULL_NONE, 0, 31, 0);
  // Mirroring reverses the sense of rotation. For an angle of 0 the result 65536 wraps back to 0.
  RotZNeg(d.mirrored ? (u16)(65536 - d.s->rotation) : d.s->rotation);
  // Cell offsets are whole pixels, a sixteenth of a unit each, and count downwards, hence the
  // minus sign on y.
  G3_Translate((d.mf.tx + d.node->posX) * (FX_fx32)SIXTEENTH, -(d.mf.ty + d.node->posY) * (FX_fx32)SIXTEENTH, d.depth);
  RotZNeg(d.cf.rotation);
  if (!d.mirrored) {
    G3_Scale(d.cf.scaleX, d.cf.scaleY, ONE);
    G3_Translate(x, y, 0);
    // The quad's corners span 1/16 of a unit, so a width of 32.0 texels is drawn 2 units wide
    // before the body's scale.
    G3_Scale(w, h, ONE);
  } else {
    // The body's scale is already negative in x; this second minus cancels it, and the mirroring
    // is made by placing the quad at -x, shifting it by its own width and reversing the texture.
    G3_Scale(-d.cf.scaleX, d.cf.scaleY, ONE);
    G3_Translate(-x, y, 0);
    G3_Scale(w, h, ONE);
    G3_Translate(-(FX_fx32)SIXTEENTH, 0, 0);
    // 0x200000 is 512.0 texels. A part at s 64 and 32 wide moves to 416. On a 256-texel texture
    // with flipped repeat, 416 to 448 reads texels 96 down to 64, the same part backwards.
    s = 0x200000 - s - w;
  }
  G3_Begin(QUADS);
  G3_TexCoord(s, t);
  G3_Vtx(0, 0, 0);
  G3_TexCoord(s + w, t);
  G3_Vtx((FX_fx16)SIXTEENTH, 0, 0);
  G3_TexCoord(s + w, t + h);
  G3_Vtx((FX_fx16)SIXTEENTH, (FX_fx16)-SIXTEENTH, 0);
  G3_TexCoord(s, t + h);
  G3_Vtx(0, (FX_fx16)-SIXTEENTH, 0);
  G3_End();
  // Back to the projection saved by MusicalMcss_DrawSystem_game, then to the position matrices
  // that the caller expects to be current.
  G3_MtxMode(MTX_PROJECTION);
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
  G3_RestoreMtx(SLOT_PROJECTION);
  G3_MtxMode(MTX_POSITION_VECTOR);
  // Each quad is set a little apart in depth, 0.25 in orthographic mode and 0.0625 otherwise, so
  // overlapping parts do not share one depth.
  d.depth -= d.ortho ? 1024 : 256;
}

// Multiplies fixed-point numbers through 64 bits, so the product can't overflow before the shift:
// 8192 times 6144, or 2.0 times 1.5, gives 12288, which is 3.0.
FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b) >> 12); }

// Works out where a marker lies relative to the sprite and reports it. It follows the same frames
// as the quad, so markers move with the animated part they belong to.
void Marker(QuadDraw &d, const VEC_Vec &p, u32 m, MusicalMcssMarkerFunc callback) {
  if (m >= d.s->markerCount) return;
  const u8 *mk = d.s->markers + m * MUSICAL_MCSS_MARKER_SIZE;
  const u32 kind = Rd32(mk + 4);
  const s32 mx = (s32)Rd32(mk + 8), my = (s32)Rd32(mk + 12), step = (s32)Rd32(mk + 16);
  // Both rotations add up and wrap at a full turn of 65536.
  const u16 a = (u16)(d.mf.rotation + d.cf.rotation);
  const FX_fx32 sx = Mul(d.mf.scaleX, d.cf.scaleX), sy = Mul(d.mf.scaleY, d.cf.scaleY);
  const FX_fx32 sa = FX_SinIdx(a), ca = FX_CosIdx(a);
  // The marker's point is in whole pixels, so multiplying it by a fixed-point sine already gives
  // fixed point. It turns by both angles and takes both scales.
  FX_fx32 rx = Mul(mx * ca - my * sa, sx), ry = Mul(mx * sa + my * ca, sy);
  const s32 qx = d.node->posX + d.mf.tx, qy = d.node->posY + d.mf.ty;
  const FX_fx32 sm = FX_SinIdx(d.mf.rotation), cm = FX_CosIdx(d.mf.rotation);
  // The node's place in the multi-cell turns with the multi-cell alone, not with the cell, so it
  // is added as a separate term.
  rx += Mul(qx * cm - qy * sm, d.mf.scaleX);
  ry += Mul(qx * sm + qy * cm, d.mf.scaleY);
  rx += d.cf.tx * (FX_fx32)ONE;
  ry += d.cf.ty * (FX_fx32)ONE;
  MusicalMcssMarkerInfo info;
  // The y sign turns from upwards, as used for drawing, to downwards.
  info.pos = {p.x, -p.y, d.s->position.z};
  // A sprite scale of 16.0 counts as 1.0 here, so an offset of 10 pixels stays 10. The product is
  // taken in 64 bits because both factors are fixed point.
  info.offsetX = (FX_fx32)(((s64)rx * (d.s->scale.x / 16)) >> 12);
  info.offsetY = (FX_fx32)(((s64)ry * (d.s->scale.y / 16)) >> 12);
  info.depth = d.depth;
  info.scale = d.s->scale;
  info.pivot = d.s->pivot;
  info.rotation = d.s->rotation;
  // A step is 2048 of 65536, or 1/32 of a turn; step 8 adds 16384, a quarter turn.
  info.angle = (u16)(a + step * 2048);
  // The callback gets the low byte of the kind, while the pivot test below compares the whole
  // value.
  if (callback) callback(kind & 0xFF, &info, d.s->context);
  // Stored after the report, so markers handled earlier in the pass still carry the pivot from the
  // previous drawing.
  if (kind == MUSICAL_MCSS_MARKER_PIVOT) d.s->pivot = {info.offsetX, info.offsetY, 0};
}

// Builds the body matrix from position, multi-cell frame and scale, then walks the nodes, drawing
// up to two quads each and reporting their markers.
void DrawSprite(MusicalMcssSys *sys, MusicalMcssWork *s, const MTX_Mtx44 &billboard, MusicalMcssMarkerFunc callback) {
  G3_PushMtx();
  QuadDraw d = {};
  d.sys = sys;
  d.s = s;
  d.ortho = (sys->flags & MUSICAL_MCSS_SYS_ORTHO) != 0;
  FrameSrt(&s->mcAnim.animCtrl, &d.mf);
  VEC_Vec p = s->position;
  if (d.ortho) {
    MTX_Mtx44 cam, vp;
    MTX_Copy43To44_(QVS_G3dGlbGetCameraMtx(), &cam);
    MTX_Concat44(&cam, QVS_G3dGlbGetProjectionMtx(), &vp);
    // The orthographic path projects the sprite's position through the scene's camera itself,
    // since the quads are then drawn with a pixel view of their own.
    FX_fx32 c[4];
    for (int k = 0; k < 4; k++)
      c[k] = (FX_fx32)(((s64)p.x * vp.m[0][k] + (s64)p.y * vp.m[1][k] + (s64)p.z * vp.m[2][k]) >> 12) + vp.m[3][k];
    const FX_fx32 px = FX_Div(c[0], c[3]), py = FX_Div(c[1], c[3]);
    // Through the viewport rows: x * 128 and y * 96 pixels from the centre.
    p = {px * 128, py * 96, s->position.z};
  }
  // One pixel is a whole unit in orthographic drawing and a sixteenth otherwise.
  const FX_fx32 ox = d.ortho ? d.mf.tx * (FX_fx32)ONE : d.mf.tx * (FX_fx32)SIXTEENTH;
  const FX_fx32 oy = d.ortho ? -d.mf.ty * (FX_fx32)ONE : -d.mf.ty * (FX_fx32)SIXTEENTH;
  d.mirrored = s->scale.x < 0;
  G3_Translate(p.x, p.y, p.z);
  // Turns the sprite to face the camera; the orthographic view looks straight on and needs no such
  // turn.
  if (!d.ortho) G3_MultMtx44(&billboard);
  G3_Translate(ox, oy, 0);
  RotZNeg(d.mirrored ? (u16)(65536 - d.mf.rotation) : d.mf.rotation);
  G3_Scale(Mul(d.mf.scaleX, s->scale.x), Mul(d.mf.scaleY, s->scale.y), ONE);
  // Saved with everything the quads have in common; PortMusMcss_Node restores it each time.
  G3_StoreMtx(SLOT_BODY);
  G3_MaterialColorDiffAmb(0x7FFF, 0x4210, TRUE);
  G3_MaterialColorSpecEmi(0x4210, 0, FALSE);
  G3_PolygonAttr(0, 0, CULL_NONE, 0, 31, 0);
  const G2dImageAttr &img = s->imageProxy.attr;
  // Repeat and flip in both directions are what lets the mirrored branch reach a reversed texture
  // through coordinates past its edge.
  G3_TexImageParam(img.fmt, TEXGEN_TEXCOORD, img.sizeS, img.sizeT, REPEAT_ST, FLIP_ST, img.plttUse,
                   QVS_G2dGetImageLocation(&s->imageProxy, G2D_VRAM_TYPE_3DMAIN));
  const G2dMultiCellData *mc = QVS_G2dGetMultiCellDataByIdx(s->mcBank, d.mf.index);
  const G2dMultiCellInstance &in = s->mcAnim.multiCellInstance;
  const G2dMCCellAnimation *shared = (const G2dMCCellAnimation *)in.pCellAnimInstasnces;
  for (u32 j = 0; mc && j < mc->numNodes; j++) {
    d.node = &mc->pHierDataArray[j];
    const u32 r = QVSi_G2dGetMC2NodeCellAinmIdx(d.node);
    // Node and cell numbers come from files, so both are checked against their tables, and a node
    // that points outside is skipped.
    if (r >= in.numSharedCellAnim) continue;
    FrameSrt(&shared[r].cellAnim.animCtrl, &d.cf);
    if (d.cf.index >= s->quadCount) continue;
    // A record holds six words for the main quad, six from byte 24 for a second one, and marker
    // numbers from byte 48.
    const u8 *rec = s->quadFile + MUSICAL_MCSS_QUAD_HEADER + d.cf.index * MUSICAL_MCSS_QUAD_SIZE;
    s32 a[6], b[6];
    for (int k = 0; k < 6; k++) {
      a[k] = (s32)Rd32(rec + 4 * k);
      b[k] = (s32)Rd32(rec + 24 + 4 * k);
    }
    // A width of 0 means there is no second quad. It is drawn before the main one and so takes the
    // earlier depth.
    if (b[2] != 0) {
      // The flip flag picks the picture stored directly below in the texture: t 32 and height 16
      // become t 48. Mirroring the whole sprite is separate and comes from a negative x scale.
      if (s->flags & MUSICAL_MCSS_FLIP) b[5] += b[3];
      PortMusMcss_Node(d, b);
    }
    PortMusMcss_Node(d, a);
    // The marker list ends at its end mark or, when full, at its fixed length.
    for (u32 k = 0; k < MUSICAL_MCSS_CELL_MARKERS && rec[48 + k] != MUSICAL_MCSS_MARKER_END; k++)
      Marker(d, p, rec[48 + k], callback);
  }
  G3_PopMtx(1);
}

} // namespace

// ---------------------------------------------------------------- system

MusicalMcssSys *MusicalMcss_InitSystem(s32 count, HeapID heap) {
  MusicalMcssSys *sys = (MusicalMcssSys *)QJL_HeapAlloc(heap, sizeof(MusicalMcssSys), TRUE);
  sys->count = count > 0 ? count : 0;
  // A count of 0 or less holds no sprites, but one pointer is still allocated.
  sys->sprites = (MusicalMcssWork **)QJL_HeapAlloc(heap, (sys->count ? sys->count : 1) * sizeof(MusicalMcssWork *), TRUE);
  sys->texBase = MUSICAL_MCSS_TEX_BASE;
  sys->plttBase = MUSICAL_MCSS_PLTT_BASE;
  sys->heapId = heap;
  // Starts the clock now, so the first update does not count the V-blanks that passed before the
  // system existed.
  sys->vblankLast = OS_GetVBlankCount();
  return sys;
}

void MusicalMcss_TermSystem(MusicalMcssSys *sys) {
  for (s32 i = 0; i < sys->count; i++)
    if (sys->sprites[i]) MusicalMcss_Del(sys, sys->sprites[i]);
  QJL_HeapFree(sys->sprites);
  QJL_HeapFree(sys);
}

// Takes the lowest free slot, which also fixes the sprite's texture addresses, and returns null
// when all are taken. A sprite whose files fail to load is still returned.
MusicalMcssWork *MusicalMcss_Add_game(MusicalMcssSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z,
                                      const MusicalMcssLoadInfo *info, void *context, u32 loadMode) {
  s32 i = 0;
  while (i < sys->count && sys->sprites[i]) i++;
  if (i == sys->count) return nullptr;
  MusicalMcssWork *s = (MusicalMcssWork *)QJL_HeapAlloc(sys->heapId, sizeof(MusicalMcssWork), TRUE);
  s->slot = (u32)i;
  s->heapId = sys->heapId;
  s->position = {x, y, z};
  s->scale = {ONE, ONE, ONE};
  s->rotation = 0;
  s->context = context;
  sys->sprites[i] = s;
  Load(sys, s, info, loadMode);
  return s;
}

MusicalMcssWork *MusicalMcss_Add(MusicalMcssSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MusicalMcssLoadInfo *info,
                                 void *context, u32 loadMode) {
  MusicalMcssWork *s = MusicalMcss_Add_game(sys, x, y, z, info, context, loadMode);
  // A sprite at a reused address is never paired with the one before it.
  if (s) SIM_G3TagDrop(s);
  return s;
}

void MusicalMcss_Del(MusicalMcssSys *sys, MusicalMcssWork *sprite) {
  FreeFiles(sprite);
  // Clears the slot only if it still holds this very sprite, so another sprite's slot is left
  // alone.
  if (sprite->slot < (u32)sys->count && sys->sprites[sprite->slot] == sprite) sys->sprites[sprite->slot] = nullptr;
  QJL_HeapFree(sprite);
}

void MusicalMcss_UpdateSystem(MusicalMcssSys *sys) {
  const u32 now = OS_GetVBlankCount();
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFFF to 1 is 2
  // V-blanks, or 8192 in fixed point.
  const FX_fx32 frames = (FX_fx32)((now - sys->vblankLast) * ONE);
  for (s32 i = 0; i < sys->count; i++) {
    MusicalMcssWork *s = sys->sprites[i];
    if (s && Animating(s) && !(s->flags & MUSICAL_MCSS_STOPPED)) QVS_G2dTickMCAnimation(&s->mcAnim, frames);
  }
  // Moves on for stopped sprites as well, so a restarted one continues from its frame and does not
  // jump ahead by the time it stood still.
  sys->vblankLast = now;
}

// Sets up what all sprites share and then draws them in slot order. The matrix push and pop around
// it give the caller's position matrix back.
void MusicalMcss_DrawSystem_game(MusicalMcssSys *sys, MusicalMcssMarkerFunc callback) {
  G3_PushMtx();
  G3_MtxMode(MTX_PROJECTION);
  // Saved because each quad restores the projection from this slot, in either mode.
  G3_StoreMtx(SLOT_PROJECTION);
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  G3_MtxMode(MTX_POSITION_VECTOR);
  if (sys->flags & MUSICAL_MCSS_SYS_ORTHO)
    G3i_LookAt_(&MUSICAL_MCSS_ORTHO_POS, &MUSICAL_MCSS_ORTHO_UP, &MUSICAL_MCSS_ORTHO_TARGET, TRUE, nullptr);
  else G3i_LookAt_(&QVS_G3dGlb.camPos, &QVS_G3dGlb.camUp, &QVS_G3dGlb.camTarget, TRUE, nullptr);
  MTX_Mtx43 inv;
  // The rotation part of the inverted camera undoes the camera's turn. It is worked out once,
  // since it is the same for all sprites in the pass.
  MTX_Inverse43(QVS_G3dGlbGetCameraMtx(), &inv);
  MTX_Mtx33 rot;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) rot.m[r][c] = inv.m[r][c];
  MTX_Mtx44 billboard;
  MTX_Copy33To44_(&rot, &billboard);
  for (s32 i = 0; i < sys->count; i++) {
    MusicalMcssWork *s = sys->sprites[i];
    // A sprite skipped here reports no markers either, so whoever listens keeps the values from
    // its last drawing.
    if (!s || (s->flags & MUSICAL_MCSS_HIDDEN) || !Animating(s) || !s->quadFile) continue;
    DrawSprite(sys, s, billboard, callback);
  }
  G3_PopMtx(1);
}

void MusicalMcss_DrawSystem(MusicalMcssSys *sys, MusicalMcssMarkerFunc callback) {
  MusicalMcss_DrawSystem_game(sys, callback);
  // Clears the tag at the end, so geometry drawn after the sprites is not taken as part of one.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

void MusicalMcss_SetOrthoMode(MusicalMcssSys *sys) { sys->flags |= MUSICAL_MCSS_SYS_ORTHO; }
void MusicalMcss_SetTexBase(MusicalMcssSys *sys, u32 address) { sys->texBase = address; }
void MusicalMcss_SetPlttBase(MusicalMcssSys *sys, u32 address) { sys->plttBase = address; }

// ---------------------------------------------------------------- sprite

void MusicalMcss_SetPosition(MusicalMcssWork *s, const VEC_Vec *v) { s->position = *v; }
void MusicalMcss_SetScale(MusicalMcssWork *s, const VEC_Vec *v) { s->scale = *v; }
void MusicalMcss_SetRotation(MusicalMcssWork *s, u16 rotation) { s->rotation = rotation; }
void MusicalMcss_SetFlip(MusicalMcssWork *s) { s->flags |= MUSICAL_MCSS_FLIP; }
void MusicalMcss_ResetFlip(MusicalMcssWork *s) { s->flags &= (u8)~MUSICAL_MCSS_FLIP; }
void MusicalMcss_StopAnime(MusicalMcssWork *s) { s->flags |= MUSICAL_MCSS_STOPPED; }
void MusicalMcss_StartAnime(MusicalMcssWork *s) { s->flags &= (u8)~MUSICAL_MCSS_STOPPED; }
void MusicalMcss_Hide(MusicalMcssWork *s) { s->flags |= MUSICAL_MCSS_HIDDEN; }
void MusicalMcss_Show(MusicalMcssWork *s) { s->flags &= (u8)~MUSICAL_MCSS_HIDDEN; }
BOOL MusicalMcss_IsHidden(const MusicalMcssWork *s) { return (s->flags & MUSICAL_MCSS_HIDDEN) ? TRUE : FALSE; }
// Restarts from a fresh animation state; asking for the running sequence again also starts it
// over.
void MusicalMcss_ChangeAnime(MusicalMcssWork *s, u32 sequence) { BindSequence(s, sequence); }

// Copies placement, pivot and three flags. Animation progress, files, slot and context stay each
// sprite's own.
void MusicalMcss_CopyState(const MusicalMcssWork *from, MusicalMcssWork *to) {
  to->position = from->position;
  to->scale = from->scale;
  const u8 bits = MUSICAL_MCSS_FLIP | MUSICAL_MCSS_STOPPED | MUSICAL_MCSS_HIDDEN;
  to->flags = (u8)((to->flags & ~bits) | (from->flags & bits));
  to->rotation = from->rotation;
  to->pivot = from->pivot;
}

// ---------------------------------------------------------------- member numbers

// A form not below the species' form count counts as 0.
static u32 CountedForm(u32 species, u32 form) {
  return form && form < QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_COUNT) ? form : 0;
}

// Each base covers 20 files: species 25 starts at 500. A form with its own sprites has a base past
// the species; with a first form value of 0, form 1 starts at 13040. Forms that differ in colour
// alone share the species' base.
u32 MusicalMcss_GetDataIDBase(u32 species, u32 form, u32 egg) {
  if (egg) return species == SPECIES_EGG_490 ? BASE_EGG_490 : BASE_EGG;
  const u32 f = CountedForm(species, form);
  if (f && !QVL_PersonalGetParamSingle(species, 0, PERSONAL_COLOUR_ONLY))
    return BASE_FORMS + FILES_PER_BASE * (QVL_PersonalGetParamSingle(species, 0, PERSONAL_FIRST_FORM) + f);
  return species * FILES_PER_BASE;
}

static u32 View(u32 back) { return back ? (u32)BACK_OFFSET : 0u; }
// Within a base the front view uses offsets 2 to 8 and the back view the same plus 9, so 11 to 17;
// the palettes follow at 18 and 19.
static u32 Member(u32 species, u32 form, u32 back, u32 egg, u32 offset) {
  return MusicalMcss_GetDataIDBase(species, form, egg) + View(back) + offset;
}

u32 MusicalMcss_GetCharacterDataNo(u32 arc, u32 species, u32 form, u32 sex, u32, u32 back, u32 egg) {
  const u32 n = Member(species, form, back, egg, 2);
  // Sex 1 has its own characters in the next member where that is not empty. For species 25 from
  // the front that is 503, otherwise 502.
  return sex == 1 && QJL_ArcSysGetDataLength((ARCID)arc, n + 1) != 0 ? n + 1 : n;
}
// Front and back share a palette, so the view is not used. Species 25 gives 518, or 519 when rare
// is 1.
u32 MusicalMcss_GetPaletteDataNo(u32, u32 species, u32 form, u32, u32 rare, u32, u32 egg) {
  const u32 r = rare == 1 ? 1 : 0;
  const u32 f = egg ? 0 : CountedForm(species, form);
  if (f && QVL_PersonalGetParamSingle(species, 0, PERSONAL_COLOUR_ONLY))
    return PALETTE_COLOUR_FORMS + 2 * (QVL_PersonalGetParamSingle(species, 0, PERSONAL_FIRST_FORM) + f) + r;
  return MusicalMcss_GetDataIDBase(species, form, egg) + PALETTE_OFFSET + r;
}
u32 MusicalMcss_GetCellsDataNo(u32, u32 species, u32 form, u32, u32, u32 back, u32 egg) {
  return Member(species, form, back, egg, 4);
}
u32 MusicalMcss_GetCellAnimeDataNo(u32, u32 species, u32 form, u32, u32, u32 back, u32 egg) {
  return Member(species, form, back, egg, 5);
}
u32 MusicalMcss_GetMultiCellsDataNo(u32, u32 species, u32 form, u32, u32, u32 back, u32 egg) {
  return Member(species, form, back, egg, 6);
}
u32 MusicalMcss_GetMultiCellAnimeDataNo(u32, u32 species, u32 form, u32, u32, u32 back, u32 egg) {
  return Member(species, form, back, egg, 7);
}
// The quad and marker table, offset 8. Load compares this number to find the sprite that needs its
// spots drawn.
u32 MusicalMcss_GetBinFileDataNo(u32, u32 species, u32 form, u32, u32, u32 back, u32 egg) {
  return Member(species, form, back, egg, 8);
}

} // namespace QZ_NS
