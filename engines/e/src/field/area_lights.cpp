// The area light files are text from the game folder: parsing stops at the
// file's end whether or not an "EOF" line ends it, a line is taken to its
// first 255 characters, colour components keep their low 5 bits and
// directions are clamped to one unit; a file that holds no template (or
// can't be read) gives one with every light off.
#include "e/area_lights.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "g3d/g3d_mdl.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/model_attributes.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

// The five light files' paths, by the area's light archive id.
QZ_MACHDATA static char sLightPaths[AREA_LIGHT_FILES][AREA_LIGHT_PATH];
VAZ_ROM_TABLE("area_lights_sLightPaths", sLightPaths, "u8")

namespace {

// TEMPLATE_LINES must match what ParseTemplate takes: the end time, one line for each light, four
// material lines and a closing line.
enum : u32 { LINE_MAX = 255, TEMPLATE_LINES = 10, ONE = 4096 };

// A read position in the file's buffer, which has no terminating zero; end is one past the last
// byte. It doesn't own the text.
struct Text {
  const char *at;
  const char *end;
};

// The next line (to its carriage return, a line feed after it skipped),
// its first 255 characters; false at the file's end.
bool NextLine(Text *t, char *line) {
  // At the end the buffer is left untouched, so callers that parse it regardless empty it first.
  if (t->at >= t->end) return false;
  u32 n = 0;
  // Only a carriage return ends a line; a line feed without one before it stays part of the line.
  while (t->at < t->end && *t->at != '\r') {
    // Characters past the limit are still consumed, so an overlong line counts as one line and the
    // next starts in the right place.
    if (n < LINE_MAX) line[n++] = *t->at;
    t->at++;
  }
  line[n] = '\0';
  if (t->at < t->end) t->at++;
  if (t->at < t->end && *t->at == '\n') t->at++;
  return true;
}

// The line's comma-separated decimal fields, at most `most`; the count.
u32 Fields(const char *line, s32 *out, u32 most) {
  // The text "1, -20,x" gives 1, -20 and 0 with a count of 3: a field without digits is 0, and
  // whatever follows the digits is skipped up to the comma.
  u32 n = 0;
  const char *p = line;
  while (n < most) {
    while (*p == ' ' || *p == '\t') p++;
    const bool minus = *p == '-';
    if (minus) p++;
    s64 v = 0;
    while (*p >= '0' && *p <= '9') {
      // Growth stops once the value reaches the 32-bit limit, so a long run of digits can't
      // overflow v; the rest is consumed and the result clamped below.
      if (v < 0x7FFFFFFF) v = v * 10 + (*p - '0');
      p++;
    }
    out[n++] = (s32)(minus ? -(v > 0x7FFFFFFF ? 0x7FFFFFFF : v) : (v > 0x7FFFFFFF ? 0x7FFFFFFF : v));
    while (*p && *p != ',') p++;
    if (*p != ',') break;
    p++;
  }
  // Missing fields become 0, so callers can use all of them without checking the count.
  for (u32 i = n; i < most; i++) out[i] = 0;
  return n;
}

// Red is in the lowest bits: 31, 0, 16 gives 31 + (16 << 10) = 16415. A component of 33 wraps to
// 1.
u16 Colour(const s32 *rgb) { return (u16)((rgb[0] & 31) | (rgb[1] & 31) << 5 | (rgb[2] & 31) << 10); }

// Clamped before the cast, as a larger value would change when cut to 16 bits: 5000 becomes 4096.
s16 Clamped(s32 v) { return (s16)(v < -(s32)ONE ? -(s32)ONE : v > (s32)ONE ? (s32)ONE : v); }

bool IsEnd(const char *line) { return std::strncmp(line, "EOF", 3) == 0; }

// Expects a zeroed template: the mask is built up by OR, and a light that is off leaves its colour
// and direction alone.
void ParseTemplate(Text *t, AreaLightTemplate *light) {
  char line[LINE_MAX + 1] = "";
  s32 f[7];
  NextLine(t, line);
  Fields(line, f, 1);
  light->endTime = (u32)f[0];
  for (u32 i = 0; i < AREA_LIGHTS; i++) {
    // Without this a file cut short would repeat its last line for all the remaining lights.
    line[0] = '\0';
    NextLine(t, line);
    Fields(line, f, 7);
    // The first field switches the light on. In "1,31,31,31,0,-4096,0" the next three are the
    // colour and the last three the direction.
    if (f[0] != 1) continue;
    light->lightMask |= (u16)(1u << i);
    light->lightColors[i] = Colour(f + 1);
    for (u32 k = 0; k < 3; k++) light->lightDirections[i][k] = Clamped(f[4 + k]);
  }
  u16 *materials[4] = {&light->diffuse, &light->ambient, &light->specular, &light->emission};
  for (u16 *m : materials) {
    line[0] = '\0';
    NextLine(t, line);
    Fields(line, f, 3);
    *m = Colour(f);
  }
  // The closing line is read and dropped, which leaves the position at the next template's end
  // time.
  NextLine(t, line);
}

// The file's text on heap 4 and its length; none when it can't be read.
char *ReadWhole(const char *path, u32 *length) {
  *length = 0;
  if (!path || !*path) return nullptr;
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) return nullptr;
  const u32 size = FS_GetFileLength(&file);
  char *text = size ? static_cast<char *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, size)) : nullptr;
  if (text && FS_ReadFile(&file, text, (s32)size) == (s32)size) *length = size;
  FS_CloseFile(&file);
  // A failed or short read drops the text, so the result is either a text with its full length or
  // null with 0.
  if (text && !*length) {
    Heap_Free(text);
    text = nullptr;
  }
  return text;
}

const char *PathOf(u32 archive) {
  if (archive < AREA_LIGHT_FILES) return sLightPaths[archive];
  QJX_AssertFail();
  return nullptr;
}

// Counts in steps of two seconds, the unit that the templates' end times are compared in: 21600
// seconds give 10800.
u32 Now() { return QJX_RTC_TimeToSec() / 2; }

} // namespace

// Reads the text twice, first to count the templates and then to fill an array of that size. The
// caller owns the array.
u32 ov01_021EA3E0(const char *path, AreaLightTemplate **templates) {
  u32 length = 0;
  char *text = ReadWhole(path, &length);
  const Text whole = {text, text + length};
  Text t = whole;
  char line[LINE_MAX + 1];
  u32 count = 0;
  // "EOF" is looked for only where a template would start. A last template with fewer than ten
  // lines still counts, and its missing values are 0.
  while (NextLine(&t, line) && !IsEnd(line)) {
    count++;
    for (u32 i = 1; i < TEMPLATE_LINES && NextLine(&t, line); i++) {}
  }
  if (!count) std::fprintf(stderr, "qzport: vaz: the light file %s holds no template; every light is off\n", path ? path : "");
  // At least one template is made, so index 0 is valid for every caller.
  const u32 made = count ? count : 1;
  auto *out = static_cast<AreaLightTemplate *>(Heap_Alloc(HEAP_FIELD_MAP, made * sizeof(AreaLightTemplate)));
  std::memset(out, 0, made * sizeof(AreaLightTemplate));
  t = whole;
  for (u32 i = 0; i < count; i++) ParseTemplate(&t, &out[i]);
  if (text) Heap_Free(text);
  *templates = out;
  return made;
}

// The end time is exclusive and the first match wins, so the times must ascend. With ends 100, 200
// and 300, time 100 picks index 1 and time 350 falls back to index 0.
u32 AreaLights_TemplateFor(const AreaLightTemplate *templates, u32 count, u32 t) {
  for (u32 i = 0; i < count; i++)
    if (templates[i].endTime > t) return i;
  return 0;
}

// Lights that are off are written as zeros, so nothing of the template applied before stays
// behind.
void ov01_021EA300(const AreaLightTemplate *light, ModelAttributes *attributes) {
  for (u8 i = 0; i < AREA_LIGHTS; i++) {
    const bool on = light->lightMask & (1u << i);
    const s16 *d = light->lightDirections[i];
    ov01_021EAAB8(attributes, i, on ? d[0] : 0, on ? d[1] : 0, on ? d[2] : 0);
    ov01_021EAAE0(attributes, i, on ? light->lightColors[i] : 0);
  }
  ov01_021EAAF4(attributes, light->diffuse, FALSE, FALSE);
  ov01_021EAB08(attributes, light->ambient, TRUE);
  ov01_021EAB1C(attributes, light->specular, FALSE, FALSE);
  ov01_021EAB30(attributes, light->emission, TRUE);
}

void ov01_021EA3B0(G3dModel *model) {
  if (!model) return;
  QVS_G3dMdlUseGlbDiff(model);
  QVS_G3dMdlUseGlbAmb(model);
  QVS_G3dMdlUseGlbSpec(model);
  QVS_G3dMdlUseGlbEmi(model);
}

AreaLightManager *AreaLightManager_New(ModelAttributes *attributes, u32 archive) {
  auto *m = static_cast<AreaLightManager *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(AreaLightManager)));
  std::memset(m, 0, sizeof *m);
  m->attributes = attributes;
  m->applyOnChange = 1;
  m->count = ov01_021EA3E0(PathOf(archive), &m->templates);
  m->active = AreaLights_TemplateFor(m->templates, m->count, Now());
  ov01_021EA300(&m->templates[m->active], attributes);
  return m;
}

void AreaLightManager_UpdateActiveTemplate(AreaLightManager *m) {
  if (!m) {
    QJX_AssertFail();
    return;
  }
  if (m->count <= 1) return;
  const u32 t = Now(), lower = m->active ? m->templates[m->active - 1].endTime : 0;
  // A template holds from the end time of the one before it up to, but not including, its own.
  if (lower <= t && t < m->templates[m->active].endTime) return;
  // Moves one template per call and wraps after the last, so after a large clock change it can
  // take several calls to reach the right one.
  m->active = (m->active + 1) % m->count;
  if (m->applyOnChange) ov01_021EA300(&m->templates[m->active], m->attributes);
}

// The template array belongs to the manager and is freed first, while the manager can still be
// read.
void AreaLightManager_Free(AreaLightManager **manager) {
  if (!*manager) return;
  Heap_Free((*manager)->templates);
  Heap_Free(*manager);
  *manager = nullptr;
}

// Applies the lights once and keeps nothing, so they don't follow the clock afterwards as a
// manager's do.
void LoadAreaOrDungeonLightTxt(u32 archive, ModelAttributes *attributes) {
  AreaLightTemplate *templates = nullptr;
  const u32 count = ov01_021EA3E0(PathOf(archive), &templates);
  ov01_021EA300(&templates[AreaLights_TemplateFor(templates, count, Now())], attributes);
  Heap_Free(templates);
}

} // namespace QZ_NS
