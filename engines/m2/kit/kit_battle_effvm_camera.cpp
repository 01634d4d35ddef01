// Engine M2's kit: where the effect scripts' camera presets look from and
// at. Every entry is its own place, so a case tells the presets apart.
#include <array>

#include "m2_kit.h"

namespace m2kit {
namespace {

Bytes Places(std::initializer_list<std::array<int32_t, 3>> v) {
  Bytes b;
  for (const auto &p : v) {
    Bytes one = Vec(p[0], p[1], p[2]);
    b.insert(b.end(), one.begin(), one.end());
  }
  return b;
}

} // namespace

// Close views over each position's shoulder, looking at the opposite
// place; the wide view stands back twice the default distance.
void BattleEffvmCameraTables(std::vector<Table> &t) {
  const char *v = "fx32*3";
  t.push_back({"btlv_effvm_camera_sCamPosSingle", v, Places({{16384, 12288, 61440}, {-20480, 16384, -8192}})});
  t.push_back({"btlv_effvm_camera_sCamTargetSingle", v, Places({{8192, 4096, -16384}, {-4096, 4096, 12288}})});
  t.push_back(
      {"btlv_effvm_camera_sCamPosDouble", v,
       Places({{12288, 12288, 57344}, {-16384, 16384, -4096}, {20480, 12288, 61440}, {-24576, 16384, -12288}})});
  t.push_back({"btlv_effvm_camera_sCamTargetDouble", v,
               Places({{4096, 4096, -12288}, {-8192, 4096, 8192}, {12288, 4096, -20480}, {0, 4096, 16384}})});
  t.push_back({"btlv_effvm_camera_sCamPosTriple", v,
               Places({{8192, 12288, 53248},
                       {-12288, 16384, 0},
                       {16384, 12288, 57344},
                       {-16384, 16384, -4096},
                       {24576, 12288, 65536},
                       {-28672, 16384, -16384}})});
  t.push_back({"btlv_effvm_camera_sCamTargetTriple", v,
               Places({{0, 4096, -8192},
                       {-4096, 4096, 4096},
                       {8192, 4096, -12288},
                       {-8192, 4096, 8192},
                       {16384, 4096, -20480},
                       {4096, 4096, 20480}})});
  t.push_back({"btlv_effvm_camera_sCamPosWide", v, Places({{54886, 54886, 141722}})});
  t.push_back({"btlv_effvm_camera_sCamTargetWide", v, Places({{0, 8192, 0}})});
  t.push_back({"btlv_effvm_camera_sCamPosTriple3", v, Places({{-8192, 20480, 40960}})});
  t.push_back({"btlv_effvm_camera_sCamTargetTriple3", v, Places({{-4096, 6144, -4096}})});
  t.push_back({"btlv_effvm_camera_sCamPosRotation", v, Places({{0, 36864, 98304}})});
  t.push_back({"btlv_effvm_camera_sCamTargetRotation", v, Places({{0, 6144, -8192}})});
}

} // namespace m2kit
