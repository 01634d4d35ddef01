// The camera a rail network steers: each point and line names a camera
// record whose function sets the field camera once whenever the followed
// unit has stepped (or when forced); the camera keeps it until the next call.
#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "m1/field_camera.h"
#include "m1/field_rail.h"

namespace QZ_NS {

namespace {

// What every function reads: the followed unit, its line's end records and
// its place along the line.
struct View {
  FieldRailSystem *s;
  FieldCamera *cam;
  RailUnit *u;
  // Records of the line itself and of its end points a and b. Each may be null, which P reads as
  // zeros.
  const RailCamera *own, *atA, *atB;
  s32 v, n;
  // Share of the line covered, with 12 fraction bits: v = 3 of n = 12 gives 1024, a quarter.
  FX_fx32 t;
};

// Gathers the records afresh for one call. A unit on no line comes back early with null records, n
// = 1 and t = 0, so the row functions can still divide by n.
View ViewOf(FieldRailSystem *s) {
  View w{s, s->camera, s->cameraParent, nullptr, nullptr, nullptr, 0, 1, 0};
  const RailUnit *u = w.u;
  if (!u || !u->line) return w;
  const RailDataHandle &h = s->data;
  const RailCamera *c = FieldRailSystem_GetCamera(&h, u->line->camera);
  w.own = c;
  const RailPoint *a = FieldRailSystem_GetPoint(s, u->line->a), *b = FieldRailSystem_GetPoint(s, u->line->b);
  const RailCamera *ca = a ? FieldRailSystem_GetCamera(&h, a->camera) : nullptr;
  const RailCamera *cb = b ? FieldRailSystem_GetCamera(&h, b->camera) : nullptr;
  w.atA = ca;
  w.atB = cb;
  w.v = u->progress;
  // A zero length becomes 1, because both t and the blends in Run divide by it.
  w.n = u->length ? u->length : 1;
  w.t = FX_Div(w.v << 12, w.n << 12);
  return w;
}

// A missing record reads as zeros.
FX_fx32 P(const RailCamera *c, u32 i) { return c ? (FX_fx32)c->p[i - 1] : 0; }
// Keeps the low 16 bits, so a stored -1 reads as 0xFFFF and sums wrap round the circle. Parameter
// numbers count from 1.
u16 Angle(const RailCamera *c, u32 i) { return (u16)P(c, i); }
VEC_Vec Triple(const RailCamera *c, u32 first) { return {P(c, first), P(c, first + 1), P(c, first + 2)}; }

// The shorter way round between the two end records' angles.
u16 ArcBlend(const View &w, u32 i) {
  // From 0xF000 to 0x1000 the plain difference is -0xE000; adding a full turn makes it 0x2000, so
  // halfway along the line the angle is 0, not 0x8000. Ends exactly half a turn apart pass both
  // tests or the second one and come out as +0x8000, so that blend runs upward whichever end is
  // larger.
  s32 d = (s32)Angle(w.atB, i) - (s32)Angle(w.atA, i);
  if (d >= 0x8000) d -= 0x10000;
  if (d <= -0x8000) d += 0x10000;
  return (u16)(Angle(w.atA, i) + (FX_MulFunc(d << 12, w.t) >> 12));
}
// Straight blend with no wrapping, meant for distances and offsets; angles that may cross zero go
// through ArcBlend.
FX_fx32 LineBlend(const View &w, u32 i) { return P(w.atA, i) + FX_MulFunc(P(w.atB, i) - P(w.atA, i), w.t); }

void Angles(const View &w, u32 transform, bool reset, u16 pitch, u16 yaw, FX_fx32 dist) {
  FieldCamera_SetTransformType(w.cam, transform);
  if (reset) FieldCamera_ResetBind(w.cam);
  else FieldCamera_ClearBind(w.cam);
  FieldCamera_CoordsSetPitch(w.cam, pitch);
  FieldCamera_CoordsSetYaw(w.cam, yaw);
  FieldCamera_CoordsSetZoom(w.cam, dist);
}

// Fixes both ends of the view in world space, so the binding is cleared and no angle or distance
// is set.
void EyeTarget(const View &w, const VEC_Vec &eye, const VEC_Vec &target) {
  FieldCamera_SetTransformType(w.cam, FIELD_CAMERA_FIXED_ALL);
  FieldCamera_ClearBind(w.cam);
  FieldCamera_CoordsSetEye(w.cam, &eye);
  FieldCamera_CoordsSetTarget(w.cam, &target);
}

VEC_Vec ParentPos(const View &w) { return w.u->pos; }
// The unit's place with its side offset taken as 0: the same progress, but on the middle of the
// line.
VEC_Vec CentrePos(const View &w) {
  VEC_Vec c = w.u->pos;
  RailUnit_PosAt(w.u, w.u->progress, 0, &c);
  return c;
}
// Leaves the transform type alone, so callers run Angles first and then replace the target with
// this point.
void TargetAt(const View &w, const VEC_Vec &p) {
  FieldCamera_ClearBind(w.cam);
  FieldCamera_CoordsSetTarget(w.cam, &p);
}

// Puts the eye on the unit's side of the centre, looking at the centre. Only the ground direction
// from centre to unit counts, so the unit's height has no effect. Elevation 0 sets the eye level
// with the centre at the full distance; 0x4000, a quarter turn, sets it straight above.
void Orbit(const View &w, u16 elevation, FX_fx32 dist, const VEC_Vec &centre) {
  const VEC_Vec flatC = {centre.x, 0, centre.z}, flatP = {w.u->pos.x, 0, w.u->pos.z};
  VEC_Vec d = {flatP.x - flatC.x, 0, flatP.z - flatC.z}, dir;
  VEC_Normalize(&d, &dir);
  const FX_fx32 up = FX_MulFunc(FX_SinIdx(elevation), dist), across = FX_MulFunc(FX_CosIdx(elevation), dist);
  EyeTarget(w, {flatC.x + FX_MulFunc(dir.x, across), up + centre.y, flatC.z + FX_MulFunc(dir.z, across)}, centre);
}

// Both step components are negated, so a step along -z gives yaw 0 and one along +z gives 0x8000.
// The slope is positive when the step leads downward, and is worked out only when asked for.
u16 Heading(const View &w, u16 *slope) {
  VEC_Fx16 s;
  RailUnit_GetStepVector(w.u, &s);
  const VEC_Fx16 flat = {s.x, 0, s.z};
  if (slope) *slope = FX_Atan2Idx(-s.y, VEC_Fx16Mag(&flat));
  return FX_Atan2Idx(-s.x, -s.z);
}

// Parameters 1 and 2 change places against row 1: here 1 is added to the heading as yaw and 2 is
// the pitch. Without withSlope the slope stays 0 and the pitch is the record's alone.
void FollowHeading(const View &w, bool withSlope, bool atCentre) {
  u16 slope = 0;
  const u16 heading = Heading(w, withSlope ? &slope : nullptr);
  Angles(w, FIELD_CAMERA_TARGET_REL, !atCentre, (u16)(Angle(w.own, 2) + slope), (u16)(heading + Angle(w.own, 1)),
         P(w.own, 3));
  if (atCentre) TargetAt(w, CentrePos(w));
}

void AtPoint(const View &w, bool atB) {
  if (!w.u->line) return;
  const RailPoint *p = FieldRailSystem_GetPoint(w.s, atB ? w.u->line->b : w.u->line->a);
  const RailCamera *c = p ? FieldRailSystem_GetCamera(&w.s->data, p->camera) : nullptr;
  VEC_Vec target;
  // The end's progress with the unit's own side: the target shifts sideways with the unit but does
  // not follow it along the line.
  RailUnit_PosAt(w.u, atB ? w.u->length : 0, w.u->side, &target);
  FieldCamera_SetTransformType(w.cam, FIELD_CAMERA_TARGET_REL);
  FieldCamera_ClearBind(w.cam);
  FieldCamera_CoordsSetTarget(w.cam, &target);
  FieldCamera_CoordsSetPitch(w.cam, Angle(c, 1));
  FieldCamera_CoordsSetYaw(w.cam, Angle(c, 2));
  FieldCamera_CoordsSetZoom(w.cam, P(c, 3));
}

void Run(FieldRailSystem *s, u32 row) {
  const View w = ViewOf(s);
  // A unit without a line still passes, and the rows that read records then work with zeros.
  if (!w.u || !w.cam) return;
  switch (row) {
    case 0: {
      FieldCamera_SetTransformType(w.cam, FIELD_CAMERA_FIXED_ALL);
      FieldCamera_ResetBind(w.cam);
      // The record holds an offset from the unit; only the eye is set here, not the target.
      const VEC_Vec off = Triple(w.own, 1), p = ParentPos(w);
      const VEC_Vec eye = {p.x + off.x, p.y + off.y, p.z + off.z};
      FieldCamera_CoordsSetEye(w.cam, &eye);
      break;
    }
    case 1: case 15:
      Angles(w, FIELD_CAMERA_TARGET_REL, true, Angle(w.own, 1), Angle(w.own, 2), P(w.own, 3));
      if (row == 15) TargetAt(w, CentrePos(w));
      break;
    case 2: case 14: case 16: case 18:
      Angles(w, FIELD_CAMERA_TARGET_REL, true, ArcBlend(w, 1), ArcBlend(w, 2), LineBlend(w, 3));
      // These must follow Angles, since TargetAt clears the binding that Angles has just reset.
      if (row == 14) TargetAt(w, ParentPos(w));
      if (row == 16) TargetAt(w, CentrePos(w));
      if (row == 18) {
        const VEC_Vec off = {LineBlend(w, 4), LineBlend(w, 5), LineBlend(w, 6)};
        FieldCamera_CoordsSetTargetOffset(w.cam, &off);
      }
      break;
    case 3: EyeTarget(w, Triple(w.own, 1), Triple(w.own, 4)); break;
    case 4: {
      VEC_Vec eye, target;
      // The pointers step through x, y and z, so this relies on the three lying next to each other
      // in VEC_Vec.
      FX_fx32 *e = &eye.x, *g = &target.x;
      for (u32 i = 0; i < 3; i++) {
        // Multiplies by v before dividing by n instead of using the rounded t. For a difference of
        // 12288 at v = 1, n = 3 this gives 4096, where LineBlend with t = 1365 gives 4095.
        e[i] = P(w.atA, 1 + i) + FX_Div(FX_MulFunc(P(w.atB, 1 + i) - P(w.atA, 1 + i), w.v << 12), w.n << 12);
        g[i] = P(w.atA, 4 + i) + FX_Div(FX_MulFunc(P(w.atB, 4 + i) - P(w.atA, 4 + i), w.v << 12), w.n << 12);
      }
      EyeTarget(w, eye, target);
      break;
    }
    case 5: {
      const RailCamera *a = w.u->line ? w.atA : w.own, *b = w.u->line ? w.atB : w.own;
      const s32 v = w.u->line ? w.v : 0, n = w.u->line ? w.n : 1;
      // Plain blend without the shorter way round: from 0xF000 to 0x1000 the middle is 0x8000,
      // unlike ArcBlend.
      const u16 elevation = (u16)(P(a, 1) + v * (P(b, 1) - P(a, 1)) / n);
      // The product is taken in 64 bits, as a distance times the progress can pass 32 bits. The
      // centre below comes from the first record alone.
      const FX_fx32 dist = P(a, 2) + (FX_fx32)((s64)(P(b, 2) - P(a, 2)) * v / n);
      Orbit(w, elevation, dist, Triple(a, 3));
      break;
    }
    case 6: Orbit(w, Angle(w.own, 1), P(w.own, 2), Triple(w.own, 3)); break;
    case 7: {
      // The centre slides from parameters 3 to 5 to parameters 6 to 8 of the line's own record as
      // t grows.
      const VEC_Vec from = Triple(w.own, 3), to = Triple(w.own, 6);
      const VEC_Vec c = {from.x + FX_MulFunc(to.x - from.x, w.t), from.y + FX_MulFunc(to.y - from.y, w.t),
                         from.z + FX_MulFunc(to.z - from.z, w.t)};
      Orbit(w, Angle(w.own, 1), P(w.own, 2), c);
      break;
    }
    case 8: {
      const VEC_Vec p = ParentPos(w);
      // Parameters 3 and 4 are a fixed ground point, x and z. The yaw is the direction from it to
      // the unit, so it turns as the unit moves round the point.
      VEC_Vec d = {p.x - P(w.own, 3), 0, p.z - P(w.own, 4)}, n;
      VEC_Normalize(&d, &n);
      Angles(w, FIELD_CAMERA_TARGET_REL, true, Angle(w.own, 1), FX_Atan2Idx(n.x, n.z), P(w.own, 2));
      break;
    }
    case 9: FollowHeading(w, false, false); break;
    case 10: FollowHeading(w, true, false); break;
    case 11: FollowHeading(w, false, true); break;
    case 12: AtPoint(w, false); break;
    case 13: AtPoint(w, true); break;
    case 17: case 19: {
      Angles(w, FIELD_CAMERA_TARGET_REL, true, Angle(w.own, 1), Angle(w.own, 2), P(w.own, 3));
      const VEC_Vec off = Triple(w.own, 4);
      FieldCamera_CoordsSetTargetOffset(w.cam, &off);
      if (row == 19) {
        TargetAt(w, ParentPos(w));
        FieldCamera_EnableDelay(w.cam);
      }
      break;
    }
    default: break;
  }
}

// The table's rows in index order: static angles, blends between the end
// points' records, fixed eyes, orbits, headings, the line's end points and
// shifted targets.
template <u32 Row> void CameraRow(FieldRailSystem *s) { Run(s, Row); }

}  // namespace

// The position in the table is the row number Run switches on, so reordering entries changes which
// camera a number selects. A new row needs a case in Run, an entry here and a larger count, which
// RailDataHandle_Reset copies into each handle.
QZ_MACHDATA static RailCameraFunc RAIL_CAMERA_CURVE_FUNC_SET[RAIL_CAMERA_FUNC_COUNT] = {
    CameraRow<0>,  CameraRow<1>,  CameraRow<2>,  CameraRow<3>,  CameraRow<4>,  CameraRow<5>,  CameraRow<6>,
    CameraRow<7>,  CameraRow<8>,  CameraRow<9>,  CameraRow<10>, CameraRow<11>, CameraRow<12>, CameraRow<13>,
    CameraRow<14>, CameraRow<15>, CameraRow<16>, CameraRow<17>, CameraRow<18>, CameraRow<19>};

RailCameraFunc *RailCamera_FuncTable(void) { return RAIL_CAMERA_CURVE_FUNC_SET; }

}  // namespace QZ_NS
