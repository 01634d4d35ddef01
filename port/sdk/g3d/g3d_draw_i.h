// Helpers the draw's units share.
#pragma once
#include "g3d/g3d_draw.h"
#include "g3d/g3d_staging.h"

namespace g3di {
// Runs callback point k of op when the op's timing is k; true asks to skip
// the point's default work.
bool Point(G3dRenderState *rs, u32 op, u32 &timing, u32 k);
// Bounded reads of the clip and vector matrices.
void ReadClip(MTX_Mtx44 *m);
void ReadVector(MTX_Mtx33 *m);
// Direct command-port writes, with a parameter or without.
void PortWrite(u32 op, u32 param);
void PortWrite0(u32 op);
// The colour mask of a 3-bit selector.
u32 ColorMask(u32 k);
// Reads a node's rest pose: want bit 0 the translation, bit 1 the rotation
// (pivot rows from lut). Gives the node's scale data.
const u8 *RestParts(const u8 *nd, G3dJointResult *res, const u8 *lut, u32 want);
// The bytes a node's rest pose holds from its flags: u16 flags, m00, then
// its translation, rotation and (unless bit 2) the scale data.
inline u32 RestLength(u16 f) {
  return 4 + ((f & 1) ? 0 : 12) + ((f & 2) ? 0 : (f & 8) ? 4 : 16) + ((f & 4) ? 0 : 24);
}
// Hands the node's scale data to the draw's joint scale function.
void RestScale(G3dRenderState *rs, G3dJointResult *res, const u8 *nd, const u8 *scale, const u8 *cmd);
// The value a thinned track gives at integer frame c without interpolation;
// step 1, 2 or 4.
template <class S, class Mix, class Mix3>
auto Stepped(u32 step, u32 c, u32 last, S s, Mix mix, Mix3 mix3) -> decltype(s(0u)) {
  if (step == 2) {
    if (!(c & 1)) return s(c / 2);
    if (c <= last) return mix(s(c / 2), s(c / 2 + 1));
    return s(last / 2 + 1);
  }
  if (step == 4) {
    const u32 r = c & 3;
    if (!r) return s(c / 4);
    if (c > last) return s(last / 4 + r);
    if (r == 2) return mix(s(c / 4), s(c / 4 + 1));
    if (r == 1) return mix3(s(c / 4), s(c / 4 + 1));
    return mix3(s(c / 4 + 1), s(c / 4));
  }
  return s(c);
}
// A name read where the file put it, copied so that the word-wise compare
// of the dictionary search reads it aligned.
inline G3dResName NameAt(const G3dResName *n) {
  G3dResName c;
  __builtin_memcpy(&c, n, sizeof c);
  return c;
}
// An object's map entry for a node or material that is present and enabled.
inline bool Active(const QVS_G3dAnmObj *p, u32 id) {
  return id < p->numMapData && (p->mapData[id] & 0x300) == QVS_G3DANMOBJ_MAPDATA_EXIST;
}
// Steps of a track info word: bit 31 every 4th frame, bit 30 every 2nd.
inline u32 StepOf(u32 info) { return (info & 0x80000000u) ? 4 : (info & 0x40000000u) ? 2 : 1; }
}  // namespace g3di
