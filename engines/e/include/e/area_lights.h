// The area's lights by the clock: the light file's templates, each until a
// time of day, the one for now applied to the field's model attributes and
// stepped on, one a frame, as the clock leaves it.
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct ModelAttributes;

enum : u32 { AREA_LIGHT_FILES = 5, AREA_LIGHT_PATH = 24, AREA_LIGHTS = 4 };

struct AreaLightTemplate {
  u32 endTime;  // 2-second units after midnight
  u16 lightMask;
  u16 lightColors[AREA_LIGHTS];
  s16 lightDirections[AREA_LIGHTS][3];
  u16 diffuse, ambient, specular, emission;
};

struct AreaLightManager {
  u32 count;
  AreaLightTemplate *templates;
  u32 active;
  ModelAttributes *attributes;
  u32 applyOnChange;
};

AreaLightManager *AreaLightManager_New(ModelAttributes *attributes, u32 archive);
void AreaLightManager_UpdateActiveTemplate(AreaLightManager *manager);
void AreaLightManager_Free(AreaLightManager **manager);
void LoadAreaOrDungeonLightTxt(u32 archive, ModelAttributes *attributes);
// The templates of the file (at least one, every light off when the file
// holds none), on heap 4.
u32 ov01_021EA3E0(const char *path, AreaLightTemplate **templates);
void ov01_021EA300(const AreaLightTemplate *light, ModelAttributes *attributes);
void ov01_021EA3B0(G3dModel *model);
// The template whose time holds `t` (2-second units), 0 past the last.
u32 AreaLights_TemplateFor(const AreaLightTemplate *templates, u32 count, u32 t);

} // namespace QZ_NS
