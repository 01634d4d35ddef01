// The encounter markers on the continued grid field: effect kinds 0-2
// take the grass kind's set of their number, the others set 0 of their
// own kind, a kind the field has not loaded starts nothing; the marker
// sits on its cell's centre and loops its animation, frozen while paused.
#include <vector>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/encount_effect.h"
#include "m1/field_effects.h"
#include "m1/fieldmap.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_encount_effect_test {

enum : s32 { UNIT = 4096, TILE = 16 * UNIT };

class EncountEffectRun : public m1test::FieldRunTest {};

TEST_F(EncountEffectRun, KindsTakeTheirSetSitOnTheCellAndLoopUnlessPaused) {
  FieldTerrainEffectTCB *marker = nullptr;
  std::vector<FX_fx32> frames;
  RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        const u32 kinds[] = {FLDEFF_ENCOUNT_FIRST, FLDEFF_ENCOUNT_FIRST + 1};  // the encounter logic's
        FieldEffects_Load(field->effects, kinds, 2);
        const struct {
          u32 kind;
          bool starts;
          u8 set;
        } cases[] = {{0, true, 0}, {1, true, 1}, {2, true, 2}, {3, true, 0}, {4, false, 0}, {8, false, 0}};
        for (const auto &c : cases) {
          SCOPED_TRACE(c.kind);
          FieldTerrainEffectTCB *o = EncountTask_Start(nullptr, field->effects, 12, 10, 3 * UNIT, c.kind);
          ASSERT_EQ(o != nullptr, c.starts);
          if (!o) continue;
          EXPECT_EQ(((EncountTaskWork *)FieldEffects_GetObjectWork(o))->p.set, c.set);
          EXPECT_EQ(FieldEffects_GetObjectMode(o), 1u);
          if (c.kind == 1) {
            marker = o;
            continue;
          }
          FieldEffects_DeleteObject(o);
        }
        ASSERT_NE(marker, nullptr);
        VEC_Vec pos;
        FieldEffects_GetObjectPos(marker, &pos);
        EXPECT_EQ(pos.x, 12 * TILE + 8 * UNIT);
        EXPECT_EQ(pos.z, 10 * TILE + 8 * UNIT);
        EXPECT_EQ(pos.y, 3 * UNIT);
      },
      [&](Field *, int n) { EncountTask_SetPaused(marker, n >= 12 && n < 15); },
      [&](Field *, int) {
        const EncountTaskWork *w = (const EncountTaskWork *)FieldEffects_GetObjectWork(marker);
        FX_fx32 f = -1;
        QJL_G3DActorGetAnmFrame(w->p.block->sets[w->p.set].actor, 0, &f);
        frames.push_back(f);
      },
      16);
  ASSERT_EQ(frames.size(), 16u);
  EXPECT_EQ(frames[0], 2 * UNIT) << "its start ran one step";
  EXPECT_EQ(frames[8], 0) << "looped after its 10 frames";
  EXPECT_EQ(frames[14], frames[11]) << "paused: frozen";
  EXPECT_EQ(frames[15], frames[11] + UNIT);
}

}  // namespace m1_encount_effect_test
