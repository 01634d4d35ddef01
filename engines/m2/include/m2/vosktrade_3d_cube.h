// The box cube ring behind the trade screen's creatures: the partner's
// party and boxes as textured panels turned by the partner's scroll.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct VoskelTradeWork;
struct QJL_G3DObjStatus;

// Textures of 32 x 32 texels, 4 bits each; a cell is a 3 x 3 square.
void Vosktrade3D_FillTextureCell(u16 *texture, u32 column, u32 row, u8 code);
void Vosktrade3D_FillTextureHeader(u16 *texture, const u8 *party);
void Vosktrade3D_FillTexturePage(u16 *texture, const u8 *codes, u32 box);
void Vosktrade3D_UploadTexturePages(VoskelTradeWork *work, u32 count);
void Vosktrade3D_LoadTexturePalette(VoskelTradeWork *work);
void Vosktrade3D_FadeTexturePalette(VoskelTradeWork *work);

// The ring's 16-bit angle for the partner's scroll position.
u16 Vosktrade3D_GetRingAngle(VoskelTradeWork *work);
// The frame step of the cube parameters: it advances the scene's animations and curves.
FX_fx32 Vosktrade3D_GetCubeFrameStep(void);
// The 3D unit's draw function: its transform is not used.
void Vosktrade3D_DrawBoxCubes(VoskelTradeWork *work, QJL_G3DObjStatus *transform);
void Vosktrade3D_DrawRotatingCube(VoskelTradeWork *work);
void Vosktrade3D_DrawCubeFace(s32 distance, u32 texture, u16 panelAngle, u16 ringAngle);
void Vosktrade3D_SetCubeTexCoord(u32 index);
void Vosktrade3D_SetCubeNormal(u32 index);
void Vosktrade3D_EmitCubeVertex(u32 index);
void Vosktrade3D_SetToonEdgeColors(BOOL setVertexColour, BOOL shininess);

} // namespace QZ_NS
