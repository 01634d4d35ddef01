// The film studio's poster board: the poster of each of the four most
// recent films' series is written straight into the board model's texture
// and palette memory, over the frame's named texture and palette.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "g3d/g3d_res.h"
#include "gx/gx_tex.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "m2/bitmap.h"
#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/g3d_object.h"
#include "m2/services.h"
#include "m2/gimmick_scene_models.h"
#include "m2/zuridovu_poster.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

namespace {

// Puts film posters on the board by overwriting the loaded model's images in video memory.
// ZuridovuPoster_LoadPoster takes the series from the save and the texture resource from the
// scene's actor; ZuridovuPoster_WriteImage then finds where the named texture and palette lie,
// reads the poster's two files and transfers them there. The scene must already be loaded in its
// slot when a poster is drawn. Updating and ending the gimmick depend on its work block, whose
// presence marks the scene as set up.
enum : u32 { POSTER_NAME = 16, POSTER_CHARS = 8, CHAR_BYTES = 32 };

}  // namespace

// A name may fill all 16 bytes and then has no terminator, so readers must stop at POSTER_NAME.
QZ_MACHDATA static char sPosterTexNames[ZURIDOVU_POSTERS][POSTER_NAME];
QZ_ASSET(QZ_GAME_CODE, "zuridovu_poster_sPosterTexNames", sPosterTexNames, "u8")
QZ_MACHDATA static char sPosterPlttNames[ZURIDOVU_POSTERS][POSTER_NAME];
QZ_ASSET(QZ_GAME_CODE, "zuridovu_poster_sPosterPlttNames", sPosterPlttNames, "u8")

void ZuridovuPoster_MakeResName(G3dResName *out, const char *name) {
  // Clearing the key pads a short name with zeros, so no leftover bytes take part in the lookup.
  std::memset(out, 0, sizeof *out);
  for (u32 i = 0; i < POSTER_NAME && name[i]; i++) out->name[i] = name[i];
}

// The low 16 bits of the key count units of 8 bytes: 0x0100 gives address 0x800. The bits above
// them are not part of the address.
u32 ZuridovuPoster_GetTexAddr(const G3dTextureBlock *tex) { return (tex->texKey & 0xFFFF) * 8; }
u32 ZuridovuPoster_GetPlttAddr(const G3dTextureBlock *tex) { return (tex->plttKey & 0xFFFF) * 8; }

// Reads a 16-bit offset low byte first, in units of 8 bytes: bytes 0x34 and 0x12 give 0x1234, or
// 0x91A0 bytes. Reading single bytes needs no alignment.
static u32 ZuridovuPoster_EntryOffset(const void *entry) {
  const u8 *p = (const u8 *)entry;
  return ((u32)p[0] | (u32)p[1] << 8) * 8;
}

// Adds the entry's offset to the block's base address. Zero means not found, so callers treat
// address 0 as no address.
u32 ZuridovuPoster_FindTexAddr(const G3dTextureBlock *tex, const char *name) {
  if (!tex) return 0;
  G3dResName key;
  ZuridovuPoster_MakeResName(&key, name);
  const void *entry = QVS_G3dGetResDataByName(&tex->dict, &key);
  return entry ? ZuridovuPoster_EntryOffset(entry) + ZuridovuPoster_GetTexAddr(tex) : 0;
}

u32 ZuridovuPoster_FindPlttAddr(const G3dTextureBlock *tex, const char *name) {
  // The palette dictionary is reached by a byte offset from the start of the block, and an offset
  // of 0 means there is none.
  if (!tex || !tex->ofsPlttDict) return 0;
  G3dResName key;
  ZuridovuPoster_MakeResName(&key, name);
  const void *entry = QVS_G3dGetResDataByName((const G3dNameDict *)((const u8 *)tex + tex->ofsPlttDict), &key);
  return entry ? ZuridovuPoster_EntryOffset(entry) + ZuridovuPoster_GetPlttAddr(tex) : 0;
}

// A name the model lacks would send the poster to the start of texture or
// palette memory, over other models' images: that transfer is left out.
void ZuridovuPoster_WriteImage(QJL_G3DRes *texRes, const char *texName, const char *plttName, u32 series, HeapID heap) {
  const G3dTextureBlock *tex = texRes ? QJL_G3DResGetTexData(texRes) : nullptr;
  const u32 texAddr = ZuridovuPoster_FindTexAddr(tex, texName);
  const u32 plttAddr = ZuridovuPoster_FindPlttAddr(tex, plttName);
  // When both are missing only the texture is reported.
  if (!texAddr || !plttAddr)
    std::fprintf(stderr, "qzport: studio posters: the board has no %s %.16s; that part of the poster is not drawn\n",
                 texAddr ? "palette" : "texture", texAddr ? plttName : texName);
  // One address is enough to go on; the half that was found is still drawn.
  if (!texAddr && !plttAddr) return;

  G2dCharacterData *chars = nullptr;
  G2dPaletteData *pltt = nullptr;
  // Each series has two members, the palette first and the image after it: series 3 uses 6 for the
  // palette and 7 for the image.
  void *charFile = QJL_G2DIOReadBGVCGR(ZURIDOVU_POSTER_ARCHIVE, 2 * series + 1, FALSE, &chars, heap);
  void *plttFile = QJL_G2DIOReadVCLR(ZURIDOVU_POSTER_ARCHIVE, 2 * series, &pltt, heap);
  // The transfers below read fixed byte counts, so a shorter file would be read past its end. Both
  // files must pass even if only one is going to be sent.
  if (chars && chars->pRawData && chars->szByte >= ZURIDOVU_POSTER_TEX_BYTES && pltt && pltt->pRawData &&
      pltt->szByte >= ZURIDOVU_POSTER_PLTT_BYTES) {
    QJL_Bitmap *bitmap = QJL_BitmapWrap(chars->pRawData, POSTER_CHARS, POSTER_CHARS, CHAR_BYTES, heap);
    // The tiles are rearranged into plain rows, the order in which a texture is read. The bitmap
    // wraps the file's own pixels, so the transfer below can send pRawData itself, but only after
    // this step.
    QJL_BitmapMakeLinear(bitmap, FALSE, heap);
    if (texAddr) {
      // The transfer reads main memory, so changed pixels still in the data cache must be written
      // back first.
      DC_FlushRange(chars->pRawData, ZURIDOVU_POSTER_TEX_BYTES);
      GX_BeginLoadTex();
      GX_LoadTex(chars->pRawData, texAddr, ZURIDOVU_POSTER_TEX_BYTES);
      GX_EndLoadTex();
    }
    if (plttAddr) {
      DC_FlushRange(pltt->pRawData, ZURIDOVU_POSTER_PLTT_BYTES);
      GX_BeginLoadTexPltt();
      GX_LoadTexPltt(pltt->pRawData, plttAddr, ZURIDOVU_POSTER_PLTT_BYTES);
      GX_EndLoadTexPltt();
    }
    // This drops the wrapper; the pixels belong to charFile and are freed with it below.
    QJL_BitmapFree(bitmap);
  } else {
    std::fprintf(stderr,
                 "qzport: studio posters: the poster of series %u (archive %u, members %u and %u) is missing or short; "
                 "not drawn\n",
                 (unsigned)series, (unsigned)ZURIDOVU_POSTER_ARCHIVE, (unsigned)(2 * series + 1), (unsigned)(2 * series));
  }
  // Freed last on both paths, since chars and pltt are views of these files.
  if (charFile) QJL_HeapFree(charFile);
  if (plttFile) QJL_HeapFree(plttFile);
}

void ZuridovuPoster_LoadPoster(ZuridovuPosterWork *w, u32 index) {
  if (index >= ZURIDOVU_POSTERS) return;
  const HeapID heap = Field_GetHeapID(w->field);
  const ZuridovuSave *save = ZuridovuSave_Get(GSYS_GetGameData(Field_GetGameSystem(w->field)));
  QJL_G3DActor *actor = FieldExpObj_GetActor(w->set, GIMMICK_SCENE_SLOT, 0);
  QJL_G3DRes *texRes = actor ? QJL_G3DMdlGetTexResource(QJL_G3DActorGetMdl(actor)) : nullptr;
  const u32 entry = save ? ZuridovuSave_GetLastSeries(save, index) : 0;
  // The save holds the series plus one, so 0 means no film for this place and the frame keeps its
  // own image. A stored 1 draws series 0.
  if (entry == 0) return;
  ZuridovuPoster_WriteImage(texRes, sPosterTexNames[index], sPosterPlttNames[index], entry - 1,
                            (HeapID)(heap | HEAPID_TAIL));
}

void ZuridovuPoster_StepAnimations(Field *field) { FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field)); }

void ZuridovuPoster_Free(Field *field) { FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_SCENE_SLOT); }

void GimmickZuridovuPoster_Update(Field *field) {
  if (Field_GetGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID)) ZuridovuPoster_StepAnimations(field);
}

void GimmickZuridovuPoster_End(Field *field) {
  if (!Field_GetGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID)) return;
  ZuridovuPoster_Free(field);
  // The block goes last, as it is the sign that there is a scene to free; a second call finds none
  // and returns.
  Field_DeleteGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID);
}

}  // namespace QZ_NS
