// The film studio's poster board: a zone gimmick whose board shows the
// last picture of each of the four film series the studio has recorded.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;

enum : u32 { ZURIDOVU_POSTER_GIMMICK = 49, ZURIDOVU_POSTERS = 4 };

struct ZuridovuPosterWork {
  FieldExpObj *set;
  Field *field;
};

void GimmickZuridovuPoster_Setup(Field *field);
void GimmickZuridovuPoster_End(Field *field);
void GimmickZuridovuPoster_Update(Field *field);
void ZuridovuPoster_Init(ZuridovuPosterWork *work);
void ZuridovuPoster_LoadPoster(ZuridovuPosterWork *work, u32 series);

}  // namespace QZ_NS
