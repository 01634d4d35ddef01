// The compositor's record, shared by pass C and its upscaling styles.
#pragma once
#include <stdint.h>

#include "gpu/gpu_compose.h"
#include "gpu/gpu_program.h"

enum { G07_STYLES = 4 };

struct G07 {
  int n, width, height;
  GLuint progN, progPlan, vao;
  GLuint outTex, outFbo, stageTex, linesTex, oneTex, planTex, planFbo, capTex, capFbo, up3dTex;
  int up3dS;
  // The last plan's key: stage serial and the nine plan uniforms.
  int planValid;
  uint32_t planKey[10];
  int uploadValid;
  uint32_t uploaded;
  // The captured-bank BG.
  GLuint capBank;
  int capBg, capOx, capOy, capY0, capY1;
  uint32_t capCount;
  // 2D upscaling.
  int style;
  GLuint upAnal[G07_STYLES], upProg[G07_STYLES], upSecond[G07_STYLES];
  GLuint infoTex, infoFbo, firstTex, firstFbo;
  int upFailed[G07_STYLES];
  int upValid;
  uint32_t upKey[4];
  // Options.
  int hiprec, reuse;
  uint32_t id3d;
  // Reuse: per screen (top, bottom) the key it was last drawn with.
  uint8_t key[2][G07_KEY_BYTES];
  int keyValid[2];
  uint8_t *check[2];
  int checkCur;
  uint64_t counts[5];
  uint64_t gen;
  G07Pack *ownPack;
  vc_line *ownLines;
};

// The style to draw with (0 none), building it on first use.
int up_style(G07 *obj);
// Runs the style's analysis when needed; returns the N x program to use.
GLuint up_prepare(G07 *obj, const GpuU *u, uint32_t serial, int planDrawn);
void up_release(G07 *obj);
// The first GL error raised since the last call, 0 for none; drains the rest.
int g07_gl_error();
// A 2D texture clamped to its edge, filtered as given.
GLuint g07_texture(GLenum ifmt, GLenum fmt, GLenum type, int w, int h, GLenum filter, const void *data);
GLuint g07_target(GLenum ifmt, GLenum fmt, GLenum type, int w, int h);
GLuint g07_fbo(GLuint tex);
// A target texture with its framebuffer; false (both released) when incomplete.
bool g07_target_fbo(GLuint *tex, GLuint *fbo, GLenum ifmt, GLenum fmt, GLenum type, int w, int h);
void g07_del_tex(GLuint *t);
void g07_del_fbo(GLuint *f);
