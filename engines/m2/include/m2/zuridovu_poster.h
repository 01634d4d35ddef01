// The film studio's poster board: a zone gimmick whose board shows the
// last picture of each of the four film series the studio has recorded.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

struct G3dResName;
struct G3dTextureBlock;

namespace QZ_NS {

struct Field;
struct FieldExpObj;
struct QJL_G3DRes;

enum : u32 {
  ZURIDOVU_POSTER_GIMMICK = 49,
  ZURIDOVU_POSTERS = 4,
  ZURIDOVU_POSTER_ARCHIVE = 294,
  ZURIDOVU_POSTER_TEX_BYTES = 2048,  // 8 x 8 characters of 16 colours
  ZURIDOVU_POSTER_PLTT_BYTES = 32,
};

struct ZuridovuPosterWork {
  FieldExpObj *set;
  Field *field;
};

void GimmickZuridovuPoster_Setup(Field *field);
void GimmickZuridovuPoster_End(Field *field);
void GimmickZuridovuPoster_Update(Field *field);
void ZuridovuPoster_Init(ZuridovuPosterWork *work);
// Draws ring entry `index` of the studio's last series into poster frame
// `index`; an empty entry leaves the frame as the model has it.
void ZuridovuPoster_LoadPoster(ZuridovuPosterWork *work, u32 index);
void ZuridovuPoster_StepAnimations(Field *field);
void ZuridovuPoster_Free(Field *field);
void ZuridovuPoster_WriteImage(QJL_G3DRes *texRes, const char *texName, const char *plttName, u32 series, HeapID heap);
// Texture (palette) memory address of the named texture (palette); 0 when
// the block has no such name.
u32 ZuridovuPoster_FindTexAddr(const G3dTextureBlock *tex, const char *name);
u32 ZuridovuPoster_FindPlttAddr(const G3dTextureBlock *tex, const char *name);
void ZuridovuPoster_MakeResName(G3dResName *buffer, const char *name);
// The start of the block's texture (palette) memory.
u32 ZuridovuPoster_GetTexAddr(const G3dTextureBlock *tex);
u32 ZuridovuPoster_GetPlttAddr(const G3dTextureBlock *tex);

}  // namespace QZ_NS
