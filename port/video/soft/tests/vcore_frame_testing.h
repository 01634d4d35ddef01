// The frame's video state as the capture hands it to a renderer, drawn by
// the software video core: both screens as RGBA, upper screen first.
#pragma once
#include <memory>
#include <vector>

#include "hw/vcap.h"
#include "vcore/vcore.h"

namespace vcoretest {

// Empty when the core cannot be made or the capture gathers nothing.
inline std::vector<u8> CapturedFrameRgba() {
  std::unique_ptr<vcore, void (*)(vcore *)> vc(vcore_create(), vcore_destroy);
  if (!vc) return {};
  u32 cap = 0;
  vc->gxCount = SIM_VCapGather(vc->io, vc->iob, vc->vram, vc->pltt, vc->oam, &vc->gx, &cap);
  if (!vc->gxCount) return {};
  vcore_render(vc.get());
  std::vector<u8> rgba(VC_PIXELS * 8);
  vcore_frame_rgba(vc.get(), rgba.data());
  return rgba;
}

}  // namespace vcoretest
