// In-between pictures: frame records, pairing of display lists across two
// keyframes, the cut decision, windows, texture hold and the blend.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcore/vcore3d.h"
#include "base/options.h"

constexpr u32 IP_FNV_START = 2166136261u;
inline u32 ip_fnv(u32 h, u32 w) { return (h ^ w) * 16777619u; }

// 1 when the environment variable's value begins with "0".
inline bool ip_env_off(const char *name) {
  const char *v = QzOptionText(name);
  return v && v[0] == '0';
}

// Two affine motions are the same within 3/2048 in the 3 x 3 part and 1/16
// in the translation.
inline bool ip_affine_match(const double *a, const double *b) {
  for (int i = 0; i < 9; i++)
    if (std::fabs(a[i] - b[i]) > 0.00146484375) return false;
  for (int i = 9; i < 12; i++)
    if (std::fabs(a[i] - b[i]) > 0.0625) return false;
  return true;
}

constexpr double IP_IDENTITY3[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr double IP_IDENTITY4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A list of the older keyframe without a partner, drawn from the older
// keyframe while the picture lies near it.
struct IpWindowItem {
  s32 list;
  s32 after;
  float screenMove[2];
  s32 leaves;
  double motion[16];
  s32 group;
};

struct IpAffine {
  double m[12]; // 3 x 3 in rows 0-2, translation in row 3
};

struct IpMotions {
  IpAffine motion[64];
  IpAffine inverse0;
  s32 count;
  u32 inverse0Valid;
  s32 trials;
  u8 slotMask[64];
};

struct IpPairReport {
  s32 newerLists, olderLists;
  u32 newerVertices, olderVertices;
  s32 strictPairs, loosePairs, removedLists, addedLists, jumpLists, behindLists;
  u32 pairedVertices, removedVertices, addedVertices;
  s32 same, trials, hiddenLists, identityPairs, motionsValid, tagPairs, taggedLists;
  u32 slotMask;
  IpAffine slotMotions[8];
  s32 enteringLists, leavingItems, stayingItems, groupLists;
  double meanDistance, maxDistance;
  s32 newerSwapped, olderSwapped;
};

inline void ip_affine_of(const IpList &l, double *m) {
  for (int i = 0; i < 12; i++) m[i] = l.position[i] / 4096.0;
}

extern "C" {
// The bridges' side of recording and drawing.
int vc_ip_record(vcore *ctx);
void vc_ip_take(vcore *ctx, IpRecord *out);
void vc_ip_free(IpRecord *rec);
void vc_ip_apply_begin(vcore *ctx, const IpRecord *other, const s32 *pairs, const u8 *flags, s32 weight);
void vc_ip_apply_keep(vcore *ctx, IpWindowItem *items, s32 count);
void vc_ip_apply_enter(vcore *ctx, const double (*windowState)[16]);
void vc_ip_apply_end(vcore *ctx);
int vc_geo_replay(vcore *ctx);

// The blend.
int vc_ip_blend_list(vcore *ctx, const VC_VertexRec *src, VC_VertexRec *dst, u32 n);
double vc_ip_moved(const VC_Vertex *v, const double *motion, double f, s32 *out);
s32 vc_ip_tex_step(u32 texParam, u32 otherTexParam, int axis, s32 d);
int vc_ip_texwrap_on(void);

// Motion maths.
int id_inv(const double *m, double *out);
void id_mul(const double *a, const double *b, double *out);
int id_plausible(const IpMotions *motions, const double *r);
double id_far(const IpMotions *motions, const IpList *newer, const IpList *older, int *out);
int m4_inv(const double *m, double *out);
void m4_mul(const double *a, const double *b, double *out);
void m4_of_affine(const double *a, double *out);
int clip_motion(const IpRecord *newer, int slot, const IpRecord *older, const double *v, double *out);
int ident_pair(const IpRecord *newer, const IpRecord *older, s32 *pairs, s32 *back, IpMotions *motions, int pass,
               const u8 *newerTagged, const u8 *olderTagged);

// Pairing and the cut decision.
void vc_ip_pair_how(const IpRecord *newer, const IpRecord *older, s32 *pairs, u8 *codes, IpPairReport *report);
void vc_ip_pair(const IpRecord *newer, const IpRecord *older, s32 *pairs, IpPairReport *report);
int vc_ip_restpx_on(void);
int vc_ip_list_seen(const IpVertex *vertices, const IpList *list);
int vc_ip_scene_cut(const s32 *pairs, s32 count, s32 *out);
int vc_ip_cut(const IpRecord *newer, const s32 *pairs, s32 *unexplained, s32 *seen);
int vc_ip_cut_id(const IpRecord *newer, const IpRecord *older, const s32 *pairs, const u8 *codes, s32 *unexplained,
                 s32 *seen);
int vc_ip_cutid_on(void);

// Windows, texture hold and state.
int vc_ip_windows(const IpRecord *newer, const IpRecord *older, s32 *pairs, const IpRecord *beforeOlder,
                  const s32 *olderPairs, IpPairReport *report, IpWindowItem *items, double (*windowState)[16]);
void vc_ip_texhold(const IpRecord *newer, const IpRecord *older, const s32 *pairs, u8 *flags, s32 threshold,
                   double extent, const s32 *previousSteps, s32 *steps);
void vc_ip_texsig(vcore *ctx, IpRecord *rec);
int vc_ip_state(vcore *ctx, const IpRecord *newer, const IpRecord *older, s32 *pairs, u8 *flags, IpWindowItem *items,
                int count);
int vc_ip_state_on(void);
extern const s32 vc_ip_nostep[2];

// The statistics line of a frame rendered in record mode.
void vc_ip_log_frame(vcore *ctx, FILE *file, u32 frame);
}
