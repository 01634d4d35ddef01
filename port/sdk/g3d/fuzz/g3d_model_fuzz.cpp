// Fuzz entry point over one whole model or texture file, as an engine uses
// it: the default set-up (VRAM keys, loads and the binding of every model's
// materials), then each model drawn and its bindings released. The file
// sits in its own heap block of its own length, which its loader records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../tests/g3d_resfix.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 16 || size > 1 << 20) return 0;
  static const bool once = [] {
    g3dfix::FillRomTables();
    QVS_G3dInit();
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    return true;
  }();
  (void)once;
  QVS_GfdInitFrmTexVramManager(1, TRUE);
  QVS_GfdInitFrmPlttVramManager(0x2000, TRUE);
  u8 *file = new u8[size];
  std::memcpy(file, data, size);
  QVS_ResSetLength(file, (u32)size, "the fuzz input");
  const G3dRes *res = (const G3dRes *)file;
  (void)QVS_G3dResDefaultSetup(file);
  if (res->signature == G3D_SIG_BMD0)
    if (G3dModelSet *set = QVS_G3dGetMdlSet(res)) {
      for (u32 i = 0; i < set->dict.numEntry; i++) {
        G3dModel *mdl = QVS_G3dGetMdlByIdx(set, i);
        if (!mdl) break;
        QVS_G3dRenderObj obj;
        QVS_G3dRenderObjInit(&obj, mdl);
        QVS_G3dDraw(&obj);
        PORT_QvsG3Flush();
      }
      QVS_G3dReleaseMdlSet(set);
    }
  QVS_ResForgetRange(file, file + size);
  delete[] file;
  return 0;
}
