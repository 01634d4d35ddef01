// The kit's zone 0 entered as a map change enters it and opened by the game
// system's field process: the talker's and the player's drawings are made
// and their billboards' quads reach the geometry recorder; the map chunk
// under the player is in view and drawn; the actors' height offset follows
// the zone camera's pitch.
#include <cstring>
#include <filesystem>
#include <vector>

#include "kit_field_process.h"

#include "m2/billboard_actor.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_camera.h"
#include "m2/field_chunk.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_events.h"
#include "m2/field_map_control.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "fx/fx.h"
#include "g3d/g3d_res.h"

using namespace QZ_NS;

using m2test::KitFieldProcess;

namespace {

constexpr u16 kTalker = 1;  // the kit's talker in zone 0, at (3, 5)
enum : u32 { MULT_TRANS_MSG = 16, BEGIN_MSG = 35, VTX_MSG = 23, END_MSG = 36 };

// Whether the recorded messages draw one quad at the billboard actor's
// place: its translation (the position over the scene's scale), then a
// quad of four vertices.
bool QuadAt(const std::vector<m2test::G3Seen> &seen, BillboardActorSys *billboards, u16 index) {
  BillboardActorScene *scene = BillboardActorSys_GetScene(billboards);
  const BillboardActor &a = scene->actors[BillboardActorSys_GetSceneActor(billboards, index)];
  const FX_fx32 s = scene->setup.scale.x;
  const u32 t[3] = {(u32)FX_Div(a.position.x, s), (u32)FX_Div(a.position.y, s), (u32)FX_Div(a.position.z, s)};
  for (size_t i = 0; i < seen.size(); i++) {
    if (seen[i].type != MULT_TRANS_MSG || seen[i].words[9] != t[0] || seen[i].words[10] != t[1] ||
        seen[i].words[11] != t[2])
      continue;
    int vertices = 0;
    bool begun = false;
    for (size_t j = i + 1; j < seen.size() && seen[j].type != MULT_TRANS_MSG; j++) {
      begun |= seen[j].type == BEGIN_MSG;
      if (begun && seen[j].type == VTX_MSG) vertices++;
      if (seen[j].type == END_MSG) break;
    }
    if (begun && vertices == 4) return true;
  }
  return false;
}

TEST_F(KitFieldProcess, TheTalkerAndThePlayerAreDrawnAsBillboards) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  FldActSys *actors = Field_GetActorSystem(field);
  FieldActor *talker = FindFieldActor(actors, kTalker);
  FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
  ASSERT_NE(talker, nullptr);
  ASSERT_NE(player, nullptr);
  // A main and an alternate frame: the whole 3D scene once.
  m2test::G3SeenMessages().clear();
  for (int n = 0; n < 2; n++) GSYS_Update(&sys_);
  const std::vector<m2test::G3Seen> seen = m2test::G3SeenMessages();
  for (FieldActor *a : {talker, player}) {
    SCOPED_TRACE(a == talker ? "the talker" : "the player");
    EXPECT_TRUE(FldAct_IsDrawCreated(a));
    ASSERT_NE(a->drawFuncs, nullptr);
    ASSERT_NE(a->drawFuncs->getBillboardActorIdx, nullptr);
    const u32 index = a->drawFuncs->getBillboardActorIdx(a, 0);
    ASSERT_NE(index, (u32)FLDBB_NONE) << "a billboard was made";
    EXPECT_TRUE(BillboardActorSys_IsActorVisible(field->actorBillboards, (u16)index));
    EXPECT_TRUE(QuadAt(seen, field->actorBillboards, (u16)index)) << "its quad reached the recorder";
  }
  Leave(field);
}

// The chunk under the player (the kit's chunk 10) has a model with shapes
// and a box: the frame's box test finds it in view and the map is drawn;
// its counts name the ground's 64 quads and the walls' 4 blocks of 5.
TEST_F(KitFieldProcess, TheMapChunkUnderThePlayerIsInViewAndDrawn) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  for (int n = 0; n < 2; n++) GSYS_Update(&sys_);
  FieldG3DMapper *mapper = field->g3dMapper;
  FieldChunk *chunk = nullptr;
  for (u32 i = 0; i < mapper->slotCount; i++)
    if (FieldChunk_GetDatID(mapper->slots[i].chunk) == 10) chunk = mapper->slots[i].chunk;
  ASSERT_NE(chunk, nullptr);
  G3dModel *model = FieldChunk_GetFirstMdl(chunk->mdlRes);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(QVS_G3dGetShp(model), nullptr) << "the model has shapes";
  EXPECT_EQ(QVS_G3dGetShp(model)->dict.numEntry, 2u);
  u16 quads;
  std::memcpy(&quads, model->info.reserved16 + 6, 2);
  EXPECT_EQ(quads, 64u + 4 * 5);
  EXPECT_TRUE(FieldChunk_RenderMap(chunk)) << "its box is in view";
  Leave(field);
}

// The zone camera turned to two pitches: the next main frame's offset is
// |cos(view pitch)| x 4 - 4 tiles' sixteenths, held at -2.
TEST_F(KitFieldProcess, TheActorsHeightOffsetFollowsTheZoneCamerasPitch) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  FieldCamera *camera = Field_GetCameraSystem(field);
  struct Case {
    u16 pitch, view;
    FX_fx32 offset;
  } cases[] = {
      // The table arctangent gives 0x0FFF back: its cosine, at index 255 of
      // 4096 (22.41 degrees), is 0.9245, 3786 / 4096; x 4 = 15144 / 4096,
      // less 4.0 (16384) is -1240.
      {0x1000, 0x0FFF, 15144 - 16384},
      // 45 degrees: cos 0.7071, 2896 / 4096; x 4 = 11584, less 16384.
      {0x2000, 0x2000, 11584 - 16384},
      // 67.5 degrees: cos 0.3827 x 4 - 4 = -2.47, held at -2.0.
      {0x3000, 0x3001, -0x2000},
  };
  // Looking at the player itself, the view's pitch is the camera's.
  const VEC_Vec none{0, 0, 0};
  FieldCamera_CoordsSetTargetOffset(camera, &none);
  for (const Case &c : cases) {
    FieldCamera_CoordsSetPitch(camera, c.pitch);
    // A main frame: the transform, then the offset.
    for (int n = 0; n < 2; n++) GSYS_Update(&sys_);
    EXPECT_EQ(*FieldCamera_GetViewPitchPtr(camera), c.view) << "the view has the camera's pitch";
    EXPECT_EQ(Field_GetActorYOffset(field), c.offset) << std::hex << c.pitch;
  }
  Leave(field);
}

} // namespace
