// The field effects' archive 134: one-material models and material
// animations of chosen lengths, the field-move model record and the effect
// templates' priorities and handheld work sizes.
#pragma once
#include <map>
#include <vector>

#include "g3d_resfix.h"

#include "ekit.h"

namespace ekit {

constexpr uint32_t kEffectArchive = 134, kEffectMembers = 24;
// Models: the scripts' effects A (3), B (8, the puff trails' too) and C
// (19); the whirlpool (9); the waterfall's two (11, 12); the sweet scent's
// cloud (23, its animations 21, 22 and 20).
constexpr uint32_t kEffectModels[] = {3, 8, 9, 11, 12, 19, 23};
// The record: whirlpool model 9 with animation 10; waterfall models 11
// and 12 with animations 13-14 and 15-16; the whirlpool's turn in degrees
// facing north, south, west and east.
constexpr uint8_t kFieldMoveModels[6] = {9, 10, 11, 12, 13, 15};
constexpr uint16_t kWhirlpoolAngles[4] = {0, 180, 90, 270};
// Each animation member's frame count: effect A's longest is 5, B's 6,
// C's 8, the waterfall's first object's 4, the scent cloud's 6.
inline const std::map<uint32_t, uint16_t> kEffectAnimFrames = {
    {0, 3}, {1, 5}, {2, 4}, {4, 2}, {5, 3}, {6, 6}, {7, 4}, {10, 6},
    {13, 3}, {14, 4}, {15, 5}, {16, 5}, {17, 8}, {18, 5}, {20, 3}, {21, 6}, {22, 4}};
constexpr uint32_t kScentCloudFrames = 6;
// Priority and the handheld's work size of the templates the ROM fills.
constexpr uint32_t kEffectPriority = 1024;
constexpr uint16_t kWaterfallWork = 736, kWhirlpoolWork = 384, kScriptEffectWork = 384;

// A one-material model and a material animation of `frames` frames, for
// the field's effects and the gyms' 3D resources.
inline Bytes KitEffectModel() { return g3dfix::Bmd0({g3dfix::Model("fx", {"root"}, {g3dfix::Material("mat")})}); }
inline Bytes KitEffectAnim(uint16_t frames) { return g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, frames}}); }

inline std::vector<Bytes> EffectMembers() {
  std::vector<Bytes> members;
  for (uint32_t m = 0; m < kEffectMembers; m++) {
    bool model = false;
    for (uint32_t id : kEffectModels) model = model || id == m;
    if (model) {
      members.push_back(KitEffectModel());
      continue;
    }
    auto frames = kEffectAnimFrames.find(m);
    members.push_back(KitEffectAnim(frames == kEffectAnimFrames.end() ? (uint16_t)1 : frames->second));
  }
  return members;
}

// The invisible-wall gym's archive 248: models 0-11, then animation k of
// model m at 12 + 12k + m, lasting 3 + k frames.
constexpr uint32_t kWallArchive = 248;
inline std::vector<Bytes> WallMembers() {
  std::vector<Bytes> members;
  for (uint32_t m = 0; m < 12; m++) members.push_back(KitEffectModel());
  for (uint32_t k = 0; k < 4; k++)
    for (uint32_t m = 0; m < 12; m++) members.push_back(KitEffectAnim((uint16_t)(3 + k)));
  return members;
}

// The sliding-tile gym's archive 257: arrow animations 0-3 (lasting 4 to
// 7 frames), then models 0-3.
constexpr uint32_t kArrowArchive = 257;
inline std::vector<Bytes> ArrowMembers() {
  std::vector<Bytes> members;
  for (uint16_t k = 0; k < 4; k++) members.push_back(KitEffectAnim((uint16_t)(4 + k)));
  for (uint32_t k = 0; k < 4; k++) members.push_back(KitEffectModel());
  return members;
}

// The shrine of origin's archive 174: the three legends' models (0-2) and
// their two animations each (3-8), 60 frames: the idle segment, then the
// chosen one.
constexpr uint32_t kShrineArchive = 174;
constexpr uint32_t kShrineModels[3] = {0, 1, 2}, kShrineAnims[3][2] = {{3, 4}, {5, 6}, {7, 8}};
constexpr int32_t kShrinePositions[3][3] = {{0x40000, 0, 0x80000}, {0x80000, 0, 0x80000}, {0xC0000, 0, 0x80000}};
// The ruins' scenes share it: the circles are models 0 and 1 with
// animations 40-43 (40 frames), the centre model 85 with 44 and 45 (30);
// the eggs are models 0-2, each with four animations (46-57) whose longest
// lasts 5, 8 and 12 frames. Members 18, 25 and 32 are models too (the
// bell scene's), with one-frame animations between them.
constexpr uint32_t kMufirkModels[2] = {0, 1}, kMufirkAnims[4] = {40, 41, 42, 43}, kMufirkCentreAnims[2] = {44, 45};
constexpr uint32_t kMufirkCentreModel = 85;
constexpr uint32_t kVragrivEggModels[3] = {0, 1, 2};
constexpr uint32_t kVragrivEggAnims[3][4] = {{46, 47, 48, 49}, {50, 51, 52, 53}, {54, 55, 56, 57}};
constexpr uint16_t kVragrivEggFrames[3][4] = {{3, 5, 4, 2}, {8, 8, 8, 8}, {12, 1, 1, 1}};
// The time-travel light: model 75 with animations 58-60 (20 frames); its
// swirl turns the up direction a quarter turn over 150 frames.
constexpr uint32_t kGrytheModel = 75, kGrytheAnims[3] = {58, 59, 60};
constexpr uint16_t kGrytheAnimFrames = 20;
constexpr uint32_t kGrytheSwirl[3] = {0x4000, 150, 0xABCD0000};
constexpr int32_t kGrytheSwirlUp[3] = {0, 0x1000, 0};
// The bell scene: the bell (18) rises over 6 frames (19-21) and glitters
// over 10 (22-24); the shimmer (25) lasts 8 (26, 27), the lights (32) 4 (33).
inline const std::map<uint32_t, uint16_t> kBellSceneFrames = {{19, 6}, {20, 6}, {21, 6}, {22, 10}, {23, 10}, {24, 10},
                                                              {26, 8}, {27, 8}, {33, 4}};
// Its camera: Emberoak's four shots and Frostvane's five, each distance
// 0x100000 + row, angle (row, 0, 0), perspective 0x0800 + row; offsets one
// tile up per row.
constexpr uint32_t kBellTaskPriority = 5;
// The overlays scripts load and unload by index (command 784).
constexpr uint32_t kScriptOverlayIds[5] = {110, 111, 112, 113, 114};
inline std::vector<Bytes> ShrineMembers() {
  std::vector<Bytes> members;
  for (int i = 0; i < 3; i++) members.push_back(KitEffectModel());
  for (int i = 0; i < 6; i++) members.push_back(KitEffectAnim(60));
  while (members.size() < kMufirkAnims[0]) {
    const size_t i = members.size();
    const auto frames = kBellSceneFrames.find((uint32_t)i);
    members.push_back(i == 18 || i == 25 || i == 32 ? KitEffectModel()
                                                    : KitEffectAnim(frames == kBellSceneFrames.end() ? 1 : frames->second));
  }
  for (int i = 0; i < 4; i++) members.push_back(KitEffectAnim(40));
  for (int i = 0; i < 2; i++) members.push_back(KitEffectAnim(30));
  for (const auto &row : kVragrivEggFrames)
    for (uint16_t frames : row) members.push_back(KitEffectAnim(frames));
  for (int i = 0; i < 3; i++) members.push_back(KitEffectAnim(kGrytheAnimFrames));
  while (members.size() <= kMufirkCentreModel)
    members.push_back(members.size() == kGrytheModel || members.size() == kMufirkCentreModel ? KitEffectModel()
                                                                                             : KitEffectAnim(1));
  return members;
}

} // namespace ekit
