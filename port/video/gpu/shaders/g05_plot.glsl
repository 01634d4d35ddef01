// The handheld's pixel write: depth test, alpha test, translucency, shadow
// polygons, polygon IDs and the fog flag.

bool g5_pass(uint attr, uint depth, uint old) {
  if ((attr & 0x4000u) != 0u) return (old > depth ? old - depth : depth - old) <= 0x200u;
  return depth < old;
}

uvec4 g5_blend(uvec4 o, uvec4 n, uint a) {
  return uvec4(((a + 1u) * n.rgb + (31u - a) * o.rgb) >> 5, max(o.a, a));
}

void g5_trans(inout GPix px, uint attr, uvec4 col, uint a, uint depth, uint id, bool mayBlend) {
  if ((px.flags & PF_TRANS) != 0u && px.tid == id) return;
  uvec4 nc = uvec4(col.rgb, a);
  if (mayBlend && (uDisp3d & 8u) != 0u && px.col.a != 0u) px.col = g5_blend(px.col, nc, a);
  else px.col = nc;
  if ((attr & 0x8000u) == 0u) px.flags &= ~PF_FOG;
  px.flags |= PF_TRANS | PF_WRITTEN;
  px.tid = id;
  if ((attr & 0x800u) != 0u) px.depth = depth;
}

// One sample; true when it changed (colour, depth or flags).
bool g_plot(inout GPix px, uint attr, uvec4 col, uint depth, bool edge) {
  uvec4 oc = px.col;
  uint od = px.depth, of = px.flags;
  bool pass = g5_pass(attr, depth, px.depth);
  uint a = col.a;
  if (((attr >> 16) & 31u) == 0u) a = 31u;
  if (a == 0u) return false;
  if ((uDisp3d & 4u) != 0u && a <= uAlphaRef) return false;
  uint mode = (attr >> 4) & 3u, id = (attr >> 24) & 63u;
  if (mode != 3u) {
    if (!pass) return false;
    if (a == 31u) {
      px.col = uvec4(col.rgb, 31u);
      px.depth = depth;
      px.oid = id;
      px.tid = 255u;
      px.flags = (px.flags & PF_STENCIL) | PF_WRITTEN | ((attr & 0x8000u) != 0u ? PF_FOG : 0u) |
                 (edge ? PF_EDGE : 0u);
    } else {
      g5_trans(px, attr, col, a, depth, id, true);
    }
  } else if (id == 0u) {
    if (!pass) px.flags |= PF_STENCIL;
  } else {
    bool had = (px.flags & PF_STENCIL) != 0u;
    px.flags &= ~PF_STENCIL;
    if (had && pass) {
      uint cur = (px.flags & PF_TRANS) != 0u ? px.tid : px.oid;
      if (cur != id) g5_trans(px, attr, col, a, depth, id, a < 31u);
    }
  }
  return px.col != oc || px.depth != od || px.flags != of;
}
