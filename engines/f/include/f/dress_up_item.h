// One item of the dress-up: an accessory (id 0-99) or a backdrop thumbnail
// (id 0-17), and the software sprite that draws it (null while its pool
// slot is free).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SoftwareSprite;

struct DressUpItem {
  s32 id;
  SoftwareSprite *sprite;
};

} // namespace QZ_NS
