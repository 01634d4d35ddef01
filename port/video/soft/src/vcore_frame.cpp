// The frame driver: the 3D frame and engine B's 2D as tasks beside the
// caller's engine A, everything joined before the pictures go onto the
// screens; and the 3D rendered again over engine A's kept lines.
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "vcore/vcore3d.h"
#include "base/options.h"

extern "C" {
s32 vc_threads = 1;
double vc_stage_ns[8];
double vc_nwall_ns[5];
}

namespace {

int draw_3d(vcore *c, int mode, void (*before)(void *), void *arg, bool place = false);

struct Job {
  vcore *c;
  s32 v;
};

inline double now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

// The stage times are the process's: several renderers (the picture's and
// a check's, each with its tasks) add into them at once.
struct Stage {
  double *slot;
  double t0 = now_ns();
  explicit Stage(double *s) : slot(s) {}
  ~Stage() { std::atomic_ref<double>(*slot).fetch_add(now_ns() - t0, std::memory_order_relaxed); }
};


inline bool capture_on(const vcore *c) { return vcreg::reg32(c, 0, VC_REG_DISPCAPCNT) & 0x80000000u; }
inline bool bg0_3d(const vcore *c) { return vcreg::reg16(c, 0, VC_REG_DISPCNT) & 8; }
inline bool top_a(const vcore *c) { return c->io[VC_REG_POWCNT + 1] & 0x80; }

void place_screens(vcore *c) { vc_place_rows(c, 0, (int)VC_H); }

// A native frame's work state comes without its 3D planes cleared: a frame
// that draws the 3D clears them before its raster, one that draws none
// here.
void no_3d(vcore *c) { memset(&c->f3, 0, sizeof c->f3); }

void frame_3d(vcore *c) {
  vc_3d_frame(c);
  if (!c->swapSeen) no_3d(c);
}

void *job_3d(void *p) {
  frame_3d(((Job *)p)->c);
  return nullptr;
}
void *job_3d_n(void *p) {
  frame_3d_n(((Job *)p)->c, ((Job *)p)->v);
  return nullptr;
}
void *job_2d(void *p) {
  Job *j = (Job *)p;
  render_engine(j->c, j->v, &j->c->jobLine);
  return nullptr;
}

// Engine A's layers of every line into the kept buffers, 3D left for later.
void engine_a_layers(vcore *c) {
  for (int line = 0; line < (int)VC_H; line++) vc_keep_layers_line(c, line);
}

void engine_b(vcore *c, bool started, vcore_task *t) {
  if (started) {
    vcore_task_join(t);
    return;
  }
  Stage s(&vc_stage_ns[6]);
  if (c->picB) memcpy(c->pic[1], c->picB, sizeof c->pic[1]);
  else
    for (int line = 0; line < (int)VC_H; line++) vc_render_line_ln(c, 1, line, &c->line);
}

// One 2D step of lines_2d's modes over all lines: on a band pool, or here.
void lines(vcore *c, int mode) {
  if (lines_2d(c, mode)) return;
  for (int line = 0; line < (int)VC_H; line++) switch (mode) {
    case 0: vc_keep_layers_line(c, line); break;
    case 1: vc_render_line_a2(c, line, &c->keep[line]); break;
    default: vc_render_line_ln(c, mode == 2 ? 0 : 1, line, &c->line); break;
    }
}

// Engine A's layers (with the 3D on BG0) and engine B's lines on the
// caller's band pool, beside the 3D.
void *job_2d_lines(void *p) {
  Job *j = (Job *)p;
  if (j->v) {
    Stage s(&vc_stage_ns[5]);
    lines(j->c, 0);
  }
  Stage s(&vc_stage_ns[6]);
  if (j->c->picB) memcpy(j->c->pic[1], j->c->picB, sizeof j->c->pic[1]);
  else lines(j->c, 3);
  return nullptr;
}

// The frame with both pools: the 3D on this thread, whose path is the
// frame's longest, and the 2D beside it as a task, which is done by the time
// the 3D is; false with fewer than two bands (the serial steps then).
bool frame_2d_pool(vcore *c) {
  if (vc_band_count(0, 0) < 2) return false;
  const bool keep = bg0_3d(c);
  Job j2{c, keep ? 1 : 0};
  vcore_task t2;
  // The 2D from the start, beside the geometry: the two pools together
  // take the processors, and a 2D started after the geometry would end
  // about when the 3D's raster does.
  const bool s2 = vcore_task_start(&t2, job_2d_lines, &j2);
  if (!s2) job_2d_lines(&j2);
  const bool any = geometry_stream(c);
  if (!any) no_3d(c);
  // Engine A's lines ride on the post pass's strips, each after its rows.
  const auto join = [](void *t) { vcore_task_join((vcore_task *)t); };
  const int mode = keep ? 1 : 2;
  // The post pass's strips put their rows on the screens too.
  if (!any || !draw_3d(c, mode, s2 ? +join : nullptr, &t2, true)) {
    if (s2) vcore_task_join(&t2);
    Stage s(&vc_stage_ns[5]);
    lines(c, mode);
    place_screens(c);
  }
  if (keep) c->kept2d = 1;
  return true;
}

} // namespace

extern "C" {

int geometry_stream(vcore *c) {
  Stage s(&vc_stage_ns[1]);
  vc_mtx_reset(c);
  vc_poly_reset(c);
  vc_light_reset(c);
  const u32 n = c->gx ? c->gxCount : 0;
  for (u32 i = vc_geo_split(c); i < n;) {
    const u32 h = c->gx[i];
    u32 cnt = (h >> 8) & 0xFF;
    if (cnt > n - i - 1) cnt = n - i - 1;
    vc_gx_command(c, h & 0xFF, c->gx + i + 1, (int)cnt);
    i += 1 + cnt;
  }
  return c->swapSeen != 0;
}

void vc_3d_frame(vcore *c) { vc_3d_frame_lines(c, -1, nullptr, nullptr); }

int vc_3d_frame_lines(vcore *c, int mode, void (*before)(void *), void *arg) {
  if (!geometry_stream(c)) return 0;
  return draw_3d(c, mode, before, arg);
}

} // extern "C"

namespace {

// The 3D frame after its geometry, then as post_lines.
int draw_3d(vcore *c, int mode, void (*before)(void *), void *arg, bool place) {
  if (vc_band_count(0, 0) >= 2 && c->plot == vc_3d_plot) {
    // On bands the clear is each raster strip's first step: its time
    // counts as the raster's.
    Stage s(&vc_stage_ns[3]);
    clear_raster_all(c, 1);
  } else {
    {
      Stage s(&vc_stage_ns[2]);
      vc_3d_clear(c);
    }
    Stage s(&vc_stage_ns[3]);
    raster_all(c);
  }
  Stage s(&vc_stage_ns[4]);
  return post_lines(c, mode, before, arg, place ? 1 : 0);
}

} // namespace

extern "C" {

void render_engine(vcore *c, int e, vc_line *lb) {
  Stage s(&vc_stage_ns[e ? 6 : 5]);
  if (e && c->picB) {
    memcpy(c->pic[1], c->picB, sizeof c->pic[1]);
    return;
  }
  for (int line = 0; line < (int)VC_H; line++) vc_render_line_ln(c, e, line, lb);
}

void vc_render_frame(vcore *c) {
  {
    Stage s(&vc_stage_ns[0]);
    vc_vram_map(c);
  }
  const bool cap = capture_on(c);
  Job j3{c, 0}, jb{c, 1};
  vcore_task t3, tb;
  if (vc_threads && !cap && frame_2d_pool(c)) {
    vc_capture_end(c);
    return;
  }
  const bool s3 = vc_threads && vcore_task_start(&t3, job_3d, &j3);
  if (!s3) frame_3d(c);
  const bool sb = vc_threads && !cap && !c->picB && vcore_task_start(&tb, job_2d, &jb);
  if (s3 && bg0_3d(c)) {
    {
      Stage s(&vc_stage_ns[5]);
      engine_a_layers(c);
    }
    vcore_task_join(&t3);
    Stage s(&vc_stage_ns[5]);
    for (int line = 0; line < (int)VC_H; line++) vc_render_line_a2(c, line, &c->keep[line]);
    c->kept2d = cap ? 0 : 1;
  } else {
    if (s3) vcore_task_join(&t3);
    Stage s(&vc_stage_ns[5]);
    for (int line = 0; line < (int)VC_H; line++) vc_render_line_ln(c, 0, line, &c->line);
  }
  engine_b(c, sb, &tb);
  vc_capture_end(c);
  place_screens(c);
}

void frame_3d_n(vcore *c, int native) {
  if (!geometry_stream(c)) {
    vc_n_none(c);
    return;
  }
  const int b = vc_band_count(1, c->nFactor);
  vc_pool *p = b >= 2 ? pool_get(c, b) : nullptr;
  {
    Stage s(&vc_nwall_ns[0]);
    if (p) {
      int parts = 2 * b;
      vc_pool_each(p, c, parts, [](vcore *cc, void *n, int i) { vc_n_plan_part(cc, i, *(int *)n); }, &parts);
      vc_n_plan_end(c);
    } else {
      vc_n_plan(c);
    }
  }
  if (!p) {
    {
      Stage s(&vc_nwall_ns[1]);
      vc_n_clear(c);
    }
    Stage s(&vc_nwall_ns[2]);
    vc_n_raster_rows(c, 0, (c->nFactor > 1 ? c->nFactor : 1) * (int)VC_H);
  } else {
    // On bands each raster strip clears its own rows first: its time
    // counts as the raster's, and a row's clear weighs about as much as
    // drawing a twelfth of its width.
    Stage s(&vc_nwall_ns[2]);
    const int W = (c->nFactor > 1 ? c->nFactor : 1) * (int)VC_W;
    vc_n_plan_strips_row(c, 2 * b, vc_pool_plan(p, c, 1, 2 * b), 1 + W / 24);
    vc_pool_run(p, 1);
  }
  {
    Stage s(&vc_nwall_ns[3]);
    if (vc_pool *q = rows_n(c, 4)) {
      const int passes = vc_n_post_begin(c);
      for (int i = 0; i < passes; i++) vc_pool_run(q, i);
    } else {
      vc_n_post(c);
    }
  }
  if (native) {
    vc_3d_clear(c);
    raster_all(c);
    vc_3d_post(c);
  }
}

vc_nframe *vc_render_frame_n(vcore *c) {
  const u32 disp = vcreg::reg32(c, 0, VC_REG_DISPCNT);
  const bool full = (disp & 8) && ((disp >> 16) & 3) == 1 && (vcreg::reg16(c, 0, VC_REG_POWCNT) & 2) && !(disp & 0x80);
  if (!vc_n_begin(c)) {
    vc_render_frame(c);
    return nullptr;
  }
  if (!full) {
    vc_render_frame(c);
    return vc_n_picture_from_screens(c);
  }
  {
    Stage s(&vc_stage_ns[0]);
    vc_vram_map(c);
  }
  const bool cap = capture_on(c);
  Job j3{c, cap ? 1 : 0}, jb{c, 1};
  vcore_task t3, tb;
  const bool s3 = vc_threads && vcore_task_start(&t3, job_3d_n, &j3);
  if (!s3) frame_3d_n(c, cap);
  const bool sb = vc_threads && !cap && !c->picB && vcore_task_start(&tb, job_2d, &jb);
  {
    Stage s(&vc_stage_ns[5]);
    engine_a_layers(c);
  }
  if (s3) vcore_task_join(&t3);
  {
    Stage s(&vc_stage_ns[5]);
    for (int line = 0; line < (int)VC_H; line++)
      if (!c->keep[line].has3d || cap) vc_render_line_a2(c, line, &c->keep[line]);
  }
  engine_b(c, sb, &tb);
  vc_capture_end(c);
  place_screens(c);
  {
    Stage s(&vc_nwall_ns[4]);
    picture_n(c, top_a(c) ? 0 : 1);
  }
  vc_nframe *f = vc_n_picture_done(c);
  c->kept2d = cap ? 0 : 2;
  return f;
}

int vc_render_3d_again(vcore *c) {
  if (c->kept2d == 1) {
    vc_reset_geo(c);
    memset(&c->f3, 0, sizeof c->f3);
    vc_3d_frame(c);
    for (int line = 0; line < (int)VC_H; line++)
      if (c->keep[line].has3d) vc_render_line_a2(c, line, &c->keep[line]);
    memcpy(c->screen[top_a(c) ? 0 : 1], c->pic[0], sizeof c->screen[0]);
    return 1;
  }
  if (c->kept2d == 2) {
    if (!vc_n_begin(c)) return 0;
    frame_3d_n(c, 0);
    picture_n(c, top_a(c) ? 0 : 1);
    vc_n_picture_done(c);
    return 1;
  }
  return 0;
}

int vc_npath_env(void) {
  static const int on = [] {
    const char *v = QzOptionText("QZPORT_VCORE_NPATH");
    return v && v[0] == '1' ? 1 : 0;
  }();
  return on;
}

bool vc_p21_active(const vcore *c) { return c->nFactor > 1 || c->forceN || vc_npath_env(); }

void vc_render_line_ln(vcore *c, int e, int line, vc_line *lb) {
  memset(lb, 0, sizeof *lb);
  memset(lb->win, 0x3F, sizeof lb->win);
  vc_obj_line(c, e, line, lb);
  for (int bg = 0; bg < 4; bg++) bg_line(c, e, bg, line, lb, false);
  vc_window_line(c, e, line, lb);
  vc_compose_line(c, e, line, lb);
  vc_display_line(c, e, line, lb, &c->pic[e ? 1 : 0][line * VC_W]);
  if (e == 0) vc_capture_line(c, line, lb);
}

void vc_render_line(vcore *c, int e, int line) { vc_render_line_ln(c, e, line, &c->line); }

void vc_place_rows(vcore *c, int a, int b) {
  const bool top = top_a(c);
  const size_t from = (size_t)a * VC_W, n = (size_t)(b - a) * VC_W * sizeof(u32);
  memcpy(c->screen[top ? 0 : 1] + from, c->pic[0] + from, n);
  memcpy(c->screen[top ? 1 : 0] + from, c->pic[1] + from, n);
}

void vc_keep_layers_line(vcore *c, int line) {
  vc_line *lb = &c->keep[line];
  memset(lb, 0, sizeof *lb);
  memset(lb->win, 0x3F, sizeof lb->win);
  vc_obj_line(c, 0, line, lb);
  for (int bg = 0; bg < 4; bg++) bg_line(c, 0, bg, line, lb, true);
  vc_window_line(c, 0, line, lb);
}

void vc_render_line_a2(vcore *c, int line, vc_line *lb) {
  if (lb->has3d) vc_3d_layer_line(c, line, lb);
  vc_compose_line(c, 0, line, lb);
  vc_display_line(c, 0, line, lb, &c->pic[0][line * VC_W]);
  vc_capture_line(c, line, lb);
}

} // extern "C"
