// An area's lights by time of day: a light set's templates parsed from its
// text, the one of the current time written into the field map's model
// attributes, and the next one taken when its time comes.
#pragma once
#include "base/qz_types.h"

struct G3dModel;

namespace QZ_NS {

struct ModelAttributes;

enum : u32 {
  AREA_LIGHT_ARCHIVE = 176,
  AREA_LIGHT_SETS = 4,
  AREA_LIGHT_LINE_MAX = 255,
};

struct AreaLightTemplate {
  u32 endTime;  // 2-second units after midnight
  u32 lightMask;
  u16 lightColors[4];
  s16 lightVectors[4][3];
  u16 diffuse;
  u16 ambient;
  u16 specular;
  u16 emission;
};

struct AreaLightManager {
  u32 templateCount;
  AreaLightTemplate *templates;
  s32 activeIndex;
  ModelAttributes *modelAttributes;
  s32 applyOnChange;
};

AreaLightManager *AreaLightManager_New(ModelAttributes *modelAttributes, u32 lightSetID);
void AreaLightManager_UpdateActiveTemplate(AreaLightManager *manager);
void AreaLightManager_Free(AreaLightManager **slot);
void AreaLightTemplate_ApplyToModelAttributes(const AreaLightTemplate *lightTemplate, ModelAttributes *attributes);
void AreaLight_UseGlobalModelAttributes(G3dModel *model);
// The templates of a light text of `size` bytes (at least one; one with
// every light off when the text holds none), from heap 4.
AreaLightTemplate *AreaLightTemplate_New(const u8 *text, u32 size, u32 *count);

} // namespace QZ_NS
