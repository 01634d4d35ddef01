// One complete 2D line of an engine, from its layers to its picture row.
#include <cstring>

#include "sim/src/vcore/vcore.h"

extern "C" {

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

void vc_render_line_a2(vcore *c, int line, vc_line *lb) {
  if (lb->has3d) vc_3d_layer_line(c, line, lb);
  vc_compose_line(c, 0, line, lb);
  vc_display_line(c, 0, line, lb, &c->pic[0][line * VC_W]);
  vc_capture_line(c, line, lb);
}

} // extern "C"
