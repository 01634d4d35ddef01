// Fuzz entry point for the structure byte-code interpreter: bytes 0 and 1
// are the model's joint scaling rule and texture-matrix mode, the rest its
// byte-code, drawn on a fixture model with every kind of rest pose, a
// textured material with an effect matrix, one shape and an envelope for
// every node index a byte names. A run of RET bytes follows the input so a
// cut op ends there. The display-list call takes a 32-bit offset that no
// length bounds, so here its slot only steps over the op.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../tests/g3d_resfix.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"

namespace {

void StepOverCallDl(G3dRenderState *rs, u32) { rs->c += 9; }

g3dfix::Model Fixture() {
  g3dfix::Model m("m", {"root", "pivot", "full", "scaled"});
  m.nodeData = {{0x7},
                {0x0000410E, 4096, 0, 8192, (u32)(2896 | 2896 << 16)},  // translated, pivot 4, scale one
                {0x0005, 0x10001000, 0, 0, 0, 0},                        // full rotation
                {0x0003, 8192, 8192, 8192, 2048, 2048, 2048}};           // scale 2
  g3dfix::Material plain("plain"), srt("srt");
  srt.flag = 0x07C0 | 1 | 0x2000;  // texture matrix with every part, effect matrix
  srt.origWidth = 16;
  srt.origHeight = 8;
  srt.extra = {8192, 4096, (u32)(2896 | 2896 << 16), 1024, 2048};
  for (int i = 0; i < 16; i++) srt.extra.push_back(i % 5 == 0 ? 4096 : 0);
  m.materials = {plain, srt};
  m.shapes = {{"tri", {0x22, 0x00100010}}};
  for (int n = 0; n < 256; n++)
    m.envelopes.insert(m.envelopes.end(), {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, (u32)n, 0, 0, 4096, 0, 0, 0, 4096,
                                           0, 0, 0, 4096});
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  static const bool once = [] {
    g3dfix::FillRomTables();
    QVS_G3dInit();
    QVS_G3dFuncSbcTable[10] = StepOverCallDl;
    return true;
  }();
  (void)once;
  // The fixture is made once: its envelopes alone are hundreds of allocations.
  static const g3dfix::Model fixture = Fixture();
  g3dfix::Model m = fixture;
  m.scalingRule = data[0] % 4;
  m.texMtxMode = data[1] % 5;
  m.sbc.assign(data + 2, data + size);
  m.sbc.insert(m.sbc.end(), 16, 1);
  // At one address for every input, as a game's model stays put: the draw
  // notes each model it logs about once, and a new address every input grew
  // that note without end (a leak check for every input).
  static g3dfix::Bytes file;
  file.reserve(1 << 16);
  const g3dfix::Bytes made = g3dfix::Bmd0({m});
  if (made.size() > file.capacity()) return 0;
  file.assign(made.begin(), made.end());
  G3dModel *mdl = QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((const G3dRes *)file.data()), 0);
  QVS_G3dRenderObj obj;
  QVS_G3dRenderObjInit(&obj, mdl);
  G3dMaterialResult rec[2];
  G3dJointResult jrec[4];
  if (size & 1) {
    obj.recMatAnm = rec;
    obj.recJntAnm = jrec;
    obj.flag |= QVS_G3DRENDEROBJ_FLAG_RECORD;
  }
  QVS_G3dDraw(&obj);
  PORT_QvsG3Flush();
  return 0;
}
