// Texture and palette VRAM keys, their loads, and the binding of a model's
// materials to the loaded images and palettes by name.
#include "fx/fx.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_draw_i.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_tex.h"

namespace {

// The low 16 bits of a key count 8-byte units, so key 0x100 is VRAM address 0x800; bits above 15
// don't affect the address.
u32 KeyAddr(u32 key) { return (key & 0xFFFF) << 3; }

// A binding dictionary entry: material index list offset, count, flags.
struct BindEntry {
  // Counted in bytes from the start of the material block, not from the dictionary.
  u16 ofsList;
  u8 num;
  // Bit 0 is set while the binding is applied. The bind functions skip such an entry and the
  // release functions clear the bit.
  u8 flag;
};

using g3di::In;

// A dictionary at ofs from base, when its header lies in the file.
G3dNameDict *DictAt(const void *base, u32 ofs, const char *what) {
  u8 *d = (u8 *)base + ofs;
  return In(base, d, 8, what, alignof(G3dNameDict)) ? (G3dNameDict *)d : nullptr;
}
G3dNameDict *TexToMat(const G3dMaterialBlock *mb) {
  // A null material block gives a null dictionary, which the bind functions take as nothing to
  // bind and report as success.
  return mb ? DictAt(mb, mb->ofsDictTexToMatList, "its texture bindings lie past its end") : nullptr;
}
G3dNameDict *PlttToMat(const G3dMaterialBlock *mb) {
  return mb ? DictAt(mb, mb->ofsDictPlttToMatList, "its palette bindings lie past its end") : nullptr;
}
G3dNameDict *PlttDict(const G3dTextureBlock *tex) {
  // Offset 0 means the block has no palette dictionary, so it is tested before the offset is used.
  return tex && tex->ofsPlttDict ? DictAt(tex, tex->ofsPlttDict, "its palette names lie past its end") : nullptr;
}

// A binding's list of material indices, when it lies in the file.
const u8 *BindList(const G3dMaterialBlock *mb, const BindEntry *e) {
  const u8 *list = (const u8 *)mb + e->ofsList;
  return In(mb, list, e->num, "a binding's material list lies past its end") ? list : nullptr;
}

// The binding entry idx (4 bytes), when it lies in the file.
BindEntry *BindAt(G3dNameDict *d, u32 i) {
  void *e = QVS_G3dGetResDataByIdx(d, i);
  return e && In(d, e, sizeof(BindEntry), "a binding lies past its end", alignof(BindEntry)) ? (BindEntry *)e
                                                                                              : nullptr;
}

// size bytes at ofs from the texture block, when they lie in the file.
const u8 *TexBytes(const G3dTextureBlock *tex, u32 ofs, u32 size) {
  const u8 *p = (const u8 *)tex + ofs;
  return In(tex, p, size, "its texture images lie past its end") ? p : nullptr;
}

// Ratio of the real size to the material's nominal one in 20.12 fixed point: 64 against 128 gives
// 2048, equal sizes give 4096. The equality test also covers 0 against 0 without a division.
FX_fx32 Mag(u32 size, u16 nominal) { return size == nominal ? 4096 : FX_Div((FX_fx32)(size << 12), (FX_fx32)nominal << 12); }

// ORs the texture's address into every listed material.
void BindTex(G3dMaterialBlock *mb, BindEntry *e, const G3dTextureBlock *tex, const u8 *texEntry) {
  const u32 w0 = G3dRd32(texEntry), w1 = G3dRd32(texEntry + 4);
  // Bits 26-28 of the first word are the texture format. Format 5, the 4x4 compressed one, is
  // allocated under a key of its own, so its address must come from that key.
  const u32 a = KeyAddr(((w0 >> 26) & 7) == 5 ? tex->tex4x4Key : tex->texKey);
  const u8 *list = BindList(mb, e);
  // Leaves before the flag is set, so the entry still counts as unbound.
  if (!list) return;
  for (u32 j = 0; j < e->num; j++) {
    G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(mb, list[j]);
    if (!mat) continue;
    // The entry's address field is relative to the block's images, so adding the key's address
    // relocates it: key 0x100 and word 0x1C000020 give 0x1C000120. The OR keeps the material's own
    // bits but needs the address bits to be clear beforehand; QVS_G3dReleaseMdlTex clears them
    // again.
    mat->texImageParam |= (a >> 3) + w0;
    // The second word packs the real width in bits 0-10 and the height in bits 11-21.
    mat->magW = Mag(w1 & 0x7FF, mat->origWidth);
    mat->magH = Mag((w1 >> 11) & 0x7FF, mat->origHeight);
  }
  e->flag |= 1;
}

// Assigns the palette base instead of ORing it, so a later bind simply replaces the old value.
void BindPltt(G3dMaterialBlock *mb, BindEntry *e, const G3dTextureBlock *tex, const u8 *plttEntry) {
  const u16 base = (u16)QVSi_G3dPlttBase(tex->plttKey, G3dRd16(plttEntry), G3dRd16(plttEntry + 2));
  const u8 *list = BindList(mb, e);
  if (!list) return;
  for (u32 j = 0; j < e->num; j++)
    if (G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(mb, list[j])) mat->texPlttBase = base;
  e->flag |= 1;
}

// Allocates VRAM for the images, the 4x4 images and the palettes, then stores the keys and loads.
// The block is untouched until all needed allocations have succeeded, and a failure frees the keys
// already taken.
BOOL SetupTexBlock(G3dTextureBlock *tex) {
  if (!tex) return 1;
  const u32 sz = QVS_G3dTexGetRequiredSize(tex), sz4 = QVS_G3dTex4x4GetRequiredSize(tex),
            szp = QVS_G3dPlttGetRequiredSize(tex);
  u32 key = 0, key4 = 0, pk = 0;
  // A zero size skips the allocation, and a zero key from the allocator means it failed.
  if (sz && !(key = QVS_GfdAllocTexVram(sz, 0, 0))) return 0;
  if (sz4 && !(key4 = QVS_GfdAllocTexVram(sz4, 1, 0))) {
    if (key) QVS_GfdFreeTexVram(key);
    return 0;
  }
  if (szp && !(pk = QVS_GfdAllocPlttVram(szp, (tex->plttFlag >> 15) & 1, 0))) {
    if (key4) QVS_GfdFreeTexVram(key4);
    if (key) QVS_GfdFreeTexVram(key);
    return 0;
  }
  // The keys go in before the loads, which derive their destination addresses from them.
  QVS_G3dTexSetTexKey(tex, key, key4);
  QVS_G3dPlttSetPlttKey(tex, pk);
  QVS_G3dTexLoad(tex, 1);
  QVS_G3dPlttLoad(tex, 1);
  return 1;
}

}  // namespace

extern "C" {

// The base counts 8-byte units when flag bit 0 is set, else 16-byte units. Key 0x40 is address
// 0x200: with offset 4 the base is 0x40 + 4 = 0x44 with the flag and 0x20 + 2 = 0x22 without.
u32 QVSi_G3dPlttBase(u32 plttKey, u16 ofs, u16 flags) {
  const u32 a = KeyAddr(plttKey);
  return (flags & 1) ? (a >> 3) + ofs : ((a >> 4) & 0x7FFF) + (ofs >> 1u);
}

// Sizes are stored in 8-byte units, hence the shift to bytes; a null block needs nothing.
u32 QVS_G3dTexGetRequiredSize(const G3dTextureBlock *tex) { return tex ? (u32)tex->texSize << 3 : 0; }
u32 QVS_G3dTex4x4GetRequiredSize(const G3dTextureBlock *tex) { return tex ? (u32)tex->tex4x4Size << 3 : 0; }
u32 QVS_G3dPlttGetRequiredSize(const G3dTextureBlock *tex) { return tex ? (u32)tex->plttSize << 3 : 0; }

// A zero key leaves the stored one as it is, so either key can be set alone.
void QVS_G3dTexSetTexKey(G3dTextureBlock *tex, u32 texKey, u32 tex4x4Key) {
  if (texKey) tex->texKey = texKey;
  if (tex4x4Key) tex->tex4x4Key = tex4x4Key;
}

void QVS_G3dPlttSetPlttKey(G3dTextureBlock *tex, u32 plttKey) { tex->plttKey = plttKey; }

// With wrap the load is bracketed by its own begin and end calls; pass 0 when the caller has
// already opened the bracket.
void QVS_G3dTexLoad(G3dTextureBlock *tex, BOOL wrap) {
  if (wrap) GX_BeginLoadTex();
  if (tex->texSize) {
    const u32 size = (u32)tex->texSize << 3;
    if (const u8 *p = TexBytes(tex, tex->ofsTex, size)) GX_LoadTex(p, KeyAddr(tex->texKey), size);
    tex->texFlag |= 1;
  }
  if (tex->tex4x4Size) {
    // The index data is half the size of the images. Images at 0x8000 put it at 0x20000 + 0x4000 =
    // 0x24000, images at 0x40000 at 0x20000 + 0x10000 = 0x30000.
    const u32 a = KeyAddr(tex->tex4x4Key), size = (u32)tex->tex4x4Size << 3;
    if (const u8 *p = TexBytes(tex, tex->ofsTex4x4, size)) GX_LoadTex(p, a, size);
    // Index data of slot 0 goes to the first half of slot 1, of slot 2 to its second half.
    if (const u8 *p = TexBytes(tex, tex->ofsTex4x4Info, size >> 1))
      GX_LoadTex(p, 0x20000 + ((a & 0x1FFFF) >> 1) + ((a & 0x40000) >> 2), size >> 1);
    tex->tex4x4Flag |= 1;
  }
  if (wrap) GX_EndLoadTex();
}

void QVS_G3dPlttLoad(G3dTextureBlock *tex, BOOL wrap) {
  if (wrap) GX_BeginLoadTexPltt();
  if (tex->plttSize)
    if (const u8 *p = TexBytes(tex, tex->ofsPlttData, (u32)tex->plttSize << 3))
      GX_LoadTexPltt(p, KeyAddr(tex->plttKey), (u32)tex->plttSize << 3);
  tex->plttFlag |= 1;
  if (wrap) GX_EndLoadTexPltt();
}

// Hands the keys to the caller, who then has to free the VRAM, since the block forgets them. A
// null pointer leaves that key and its loaded flag alone.
void QVS_G3dTexReleaseTexKey(G3dTextureBlock *tex, u32 *texKey, u32 *tex4x4Key) {
  if (texKey) {
    tex->texFlag &= (u16)~1u;
    *texKey = tex->texKey;
    tex->texKey = 0;
  }
  if (tex4x4Key) {
    tex->tex4x4Flag &= (u16)~1u;
    *tex4x4Key = tex->tex4x4Key;
    tex->tex4x4Key = 0;
  }
}

u32 QVS_G3dPlttReleasePlttKey(G3dTextureBlock *tex) {
  tex->plttFlag &= (u16)~1u;
  const u32 k = tex->plttKey;
  tex->plttKey = 0;
  return k;
}

// Returns 1 when each binding is bound or there is none, 0 when a name was not found. Bound
// entries are skipped, so a model can be completed by calling this with several texture blocks in
// turn.
BOOL QVS_G3dBindMdlTex(G3dModel *mdl, const G3dTextureBlock *tex) {
  G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  G3dNameDict *d = TexToMat(mb);
  if (!d) return 1;
  BOOL all = 1;
  for (u32 i = 0; i < d->numEntry; i++) {
    BindEntry *e = BindAt(d, i);
    const G3dResName *stored = QVS_G3dGetResNameByIdx(d, i);
    // An unreadable entry ends the walk at once, whereas a missing name only clears the result and
    // lets the later entries bind.
    if (!e || !stored) return 0;
    if (e->flag & 1) continue;
    const G3dResName name = g3di::NameAt(stored);
    const u8 *t = tex ? (const u8 *)QVS_G3dGetTexDataByName(tex, &name) : nullptr;
    if (!t) {
      all = 0;
      continue;
    }
    BindTex(mb, e, tex, t);
  }
  return all;
}

BOOL QVS_G3dBindMdlPltt(G3dModel *mdl, const G3dTextureBlock *tex) {
  G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  G3dNameDict *d = PlttToMat(mb);
  if (!d) return 1;
  const G3dNameDict *pd = PlttDict(tex);
  BOOL all = 1;
  for (u32 i = 0; i < d->numEntry; i++) {
    BindEntry *e = BindAt(d, i);
    const G3dResName *stored = QVS_G3dGetResNameByIdx(d, i);
    if (!e || !stored) return 0;
    if (e->flag & 1) continue;
    const G3dResName name = g3di::NameAt(stored);
    // Without a palette dictionary no name can be found, so the unbound entries make the result 0.
    const u8 *p = pd ? (const u8 *)QVS_G3dGetResDataByName(pd, &name) : nullptr;
    if (!p) {
      all = 0;
      continue;
    }
    BindPltt(mb, e, tex, p);
  }
  return all;
}

// Pairs a binding with a texture by index, ignoring names. An entry that is already bound is
// refused with 0 and must be released first.
BOOL QVS_G3dForceBindMdlTex(G3dModel *mdl, const G3dTextureBlock *tex, u32 idxBind, u32 idxTex) {
  G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  G3dNameDict *d = TexToMat(mb);
  BindEntry *e = d ? BindAt(d, idxBind) : nullptr;
  const u8 *t = tex ? (const u8 *)QVS_G3dGetTexDataByIdx(tex, idxTex) : nullptr;
  if (!e || !t || (e->flag & 1)) return 0;
  BindTex(mb, e, tex, t);
  return 1;
}

BOOL QVS_G3dForceBindMdlPltt(G3dModel *mdl, const G3dTextureBlock *tex, u32 idxBind, u32 idxPltt) {
  G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  G3dNameDict *d = PlttToMat(mb);
  BindEntry *e = d ? BindAt(d, idxBind) : nullptr;
  const G3dNameDict *pd = PlttDict(tex);
  const u8 *p = pd ? (const u8 *)QVS_G3dGetResDataByIdx(pd, idxPltt) : nullptr;
  if (!e || !p || (e->flag & 1)) return 0;
  BindPltt(mb, e, tex, p);
  return 1;
}

void QVS_G3dReleaseMdlTex(G3dModel *mdl) {
  G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  G3dNameDict *d = TexToMat(mb);
  if (!d) return;
  for (u32 i = 0; i < d->numEntry; i++) {
    BindEntry *e = BindAt(d, i);
    if (!e) return;
    if (!(e->flag & 1)) continue;
    const u8 *list = BindList(mb, e);
    // The mask keeps bits 16-19 and 30-31, the repeat, flip and coordinate-mode bits, and clears
    // address, size, format and colour-0 bits so the next bind can OR new ones in.
    for (u32 j = 0; list && j < e->num; j++)
      if (G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(mb, list[j])) mat->texImageParam &= 0xC00F0000u;
    e->flag &= (u8)~1u;
  }
}

// Only the flag is cleared; the stale palette base can stay, because the next bind overwrites it.
void QVS_G3dReleaseMdlPltt(G3dModel *mdl) {
  G3dNameDict *d = PlttToMat(QVS_G3dGetMat(mdl));
  if (!d) return;
  for (u32 i = 0; i < d->numEntry; i++)
    if (BindEntry *e = BindAt(d, i)) e->flag &= (u8)~1u;
}

BOOL QVS_G3dBindMdlSet(G3dModelSet *set, const G3dTextureBlock *tex) {
  BOOL all = 1;
  for (u32 i = 0; i < set->dict.numEntry; i++) {
    G3dModel *m = QVS_G3dGetMdlByIdx(set, i);
    if (!m) return 0;
    // Textures and palettes are tried separately, so a missing texture doesn't keep the model's
    // palettes from binding.
    if (!QVS_G3dBindMdlTex(m, tex)) all = 0;
    if (!QVS_G3dBindMdlPltt(m, tex)) all = 0;
  }
  return all;
}

void QVS_G3dReleaseMdlSet(G3dModelSet *set) {
  for (u32 i = 0; i < set->dict.numEntry; i++) {
    G3dModel *m = QVS_G3dGetMdlByIdx(set, i);
    if (!m) return;
    QVS_G3dReleaseMdlTex(m);
    QVS_G3dReleaseMdlPltt(m);
  }
}

BOOL QVS_G3dResDefaultSetup(void *res) {
  const G3dRes *r = (const G3dRes *)res;
  if (!g3di::InFile(r, r, sizeof(G3dRes), "shorter than a 3D file's header")) return 0;
  switch (r->signature) {
  case G3D_SIG_BMD0: {
    G3dTextureBlock *tex = QVS_G3dGetTex(r);
    if (!SetupTexBlock(tex)) return 0;
    // Binds only when the file carries its own textures; otherwise the model is left for a later
    // bind. The result is dropped, so unmatched names don't fail the setup.
    if (G3dModelSet *set = tex ? QVS_G3dGetMdlSet(r) : nullptr) (void)QVS_G3dBindMdlSet(set, tex);
    return 1;
  }
  // Animation files have nothing to allocate or load.
  case G3D_SIG_BCA0:
  case G3D_SIG_BMA0:
  case G3D_SIG_BTA0:
  case G3D_SIG_BVA0:
  case G3D_SIG_BTP0:
    return 1;
  case G3D_SIG_BTX0:
    return SetupTexBlock(QVS_G3dGetTex(r));
  default:
    return 0;
  }
}

}  // extern "C"
