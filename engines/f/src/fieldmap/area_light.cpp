// The light set's text is read in two passes, counting templates of ten
// lines and then parsing them; reading stops at the member's end whether
// or not an EOF line came, and a long line is cut at 255 characters.
#include "f/area_light.h"

#include <cstring>

#include "g3d/g3d_mdl.h"

#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/model_attributes.h"
#include "f/rtc.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// One line for the end time, four for the lights, four for the material colours and one that is
// dropped: 1 + 4 + 4 + 1 = 10. CountTemplates and ParseTemplate must both step by this number or
// the two passes drift apart.
enum : u32 { TEMPLATE_LINES = 10 };

// A cursor over the member's bytes from at to end. field points into line, so ReadLine has to run
// before the first ReadField, and each new line resets it.
struct LightText {
  const u8 *at;
  const u8 *end;
  char line[AREA_LIGHT_LINE_MAX + 1];
  const char *field;  // the next field of the line
};

// Reads the next line into `line`; false at the member's end.
bool ReadLine(LightText *t) {
  // The line is emptied before the end test, so reading past the end leaves an empty line whose
  // fields read as 0. A template cut short is therefore filled out with zeros.
  t->line[0] = 0;
  t->field = t->line;
  if (t->at >= t->end) return false;
  u32 n = 0;
  while (t->at < t->end) {
    const u8 c = *t->at++;
    // A zero byte or a CR ends the line, and an LF right after the CR is taken with it. An LF on
    // its own is kept as an ordinary character.
    if (c == 0) break;
    if (c == '\r') {
      if (t->at < t->end && *t->at == '\n') t->at++;
      break;
    }
    // Characters past the limit are still consumed, so the next call starts at the next real line.
    if (n < AREA_LIGHT_LINE_MAX) t->line[n++] = (char)c;
  }
  t->line[n] = 0;
  return true;
}

// Compares just the first three characters, so anything may follow them on the line.
bool IsEndLine(const LightText *t) { return std::strncmp(t->line, "EOF", 3) == 0; }

// The line's next comma field as a number: empty 0; a leading minus
// negates, any other leading non-digit is passed over; a later non-digit
// makes the field -1.
s32 ReadField(LightText *t) {
  const char *p = t->field;
  const char *stop = p;
  while (*stop && *stop != ',') stop++;
  // The cursor moves on before the number is parsed, so a field that gives -1 doesn't hold up the
  // next one. At the line's end it rests on the terminator, and further reads give 0.
  t->field = *stop ? stop + 1 : stop;
  if (p == stop) return 0;
  bool negative = false;
  if (*p == '-') negative = true;
  // Unsigned, so a number with too many digits wraps instead of overflowing a signed value.
  u32 value = 0;
  bool first = true;
  for (; p < stop; p++, first = false) {
    if (*p >= '0' && *p <= '9') {
      value = value * 10 + (u32)(*p - '0');
    } else if (!first) {
      return -1;
    }
  }
  return negative ? (s32)(0u - value) : (s32)value;
}

// Three components as a 15-bit colour; -1 when the red reads as -1 (the
// colour then counts as none).
s32 ReadColor(LightText *t) {
  // Separate declarators run from left to right, which keeps red, green and blue in file order.
  // All three are consumed even when red is -1.
  const s32 r = ReadField(t), g = ReadField(t), b = ReadField(t);
  if (r == -1) return -1;
  // Five bits each with red lowest: 31, 16, 0 gives 31 | 512 = 543.
  return (r & 31) | (g & 31) << 5 | (b & 31) << 10;
}

s16 ReadDirection(LightText *t) {
  s16 v = (s16)ReadField(t);
  if (v > 4096) v = 4096;
  if (v < -4096) v = -4096;
  return v;
}

// The loop condition reads a template's first line and the body skips the other nine. A partial
// template still counts: 12 lines without an EOF line make 2.
u32 CountTemplates(const u8 *text, u32 size) {
  LightText t = {text, text + size, {}, nullptr};
  u32 count = 0;
  while (ReadLine(&t) && !IsEndLine(&t)) {
    for (u32 i = 1; i < TEMPLATE_LINES; i++) ReadLine(&t);
    count++;
  }
  return count;
}

// Expects a zeroed template: a light that is skipped writes nothing, and lightMask is built up bit
// by bit.
void ParseTemplate(LightText *t, AreaLightTemplate *out) {
  ReadLine(t);
  out->endTime = (u32)ReadField(t);
  for (u32 i = 0; i < 4; i++) {
    ReadLine(t);
    // A light's line holds a flag, three colour parts and three direction parts. Unless the flag
    // is 1 the light stays off, with its mask bit clear.
    if (ReadField(t) != 1) continue;
    const s32 colour = ReadColor(t);
    if (colour == -1) continue;
    out->lightColors[i] = (u16)colour;
    for (u32 c = 0; c < 3; c++) out->lightVectors[i][c] = ReadDirection(t);
    out->lightMask |= 1u << i;
  }
  // The order of these pointers is the order of the lines in the text. A colour that reads as -1
  // is not skipped as a light's is; the mask turns it into 0x7FFF.
  u16 *materials[4] = {&out->diffuse, &out->ambient, &out->specular, &out->emission};
  for (u16 *m : materials) {
    ReadLine(t);
    *m = (u16)(ReadColor(t) & 0x7FFF);
  }
  // Reads and drops the tenth line, so the next template starts at its own first line.
  ReadLine(t);
}

// Time in two-second units, the scale endTime is compared on: noon is 43,200 / 2 = 21,600.
u32 TimeNow(void) { return GetSecondsSinceMidnight() / 2; }

void Apply(AreaLightManager *manager) {
  AreaLightTemplate_ApplyToModelAttributes(&manager->templates[manager->activeIndex], manager->modelAttributes);
}

}  // namespace

// Gives at least one template, zeroed when there is no text or nothing was counted, so index 0 is
// valid whenever the result isn't null. The caller owns the array.
AreaLightTemplate *AreaLightTemplate_New(const u8 *text, u32 size, u32 *count) {
  const u32 found = text ? CountTemplates(text, size) : 0;
  const u32 n = found ? found : 1;
  auto *templates = (AreaLightTemplate *)Heap_Alloc(HEAP_FIELD_MAP, n * sizeof(AreaLightTemplate));
  if (!templates) {
    *count = 0;
    return nullptr;
  }
  std::memset(templates, 0, n * sizeof(AreaLightTemplate));
  LightText t = {text, text + (text ? size : 0), {}, nullptr};
  for (u32 i = 0; i < found; i++) ParseTemplate(&t, &templates[i]);
  *count = n;
  return templates;
}

AreaLightManager *AreaLightManager_New(ModelAttributes *modelAttributes, u32 lightSetID) {
  // The test and the load below both use the low eight bits, so an id of 256 is taken as set 0.
  if ((u8)lightSetID >= AREA_LIGHT_SETS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  auto *manager = (AreaLightManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(AreaLightManager));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof(*manager));
  u32 size = 0;
  u8 *text = (u8 *)LoadMemberFromVARC_OutFileSize(AREA_LIGHT_ARCHIVE, (u8)lightSetID, FALSE, HEAP_FIELD_MAP, FALSE, &size);
  manager->templates = AreaLightTemplate_New(text, size, &manager->templateCount);
  // The templates hold parsed values and no pointers into the text, so it can go at once.
  if (text) Heap_FreeExplicit(HEAP_FIELD_MAP, text);
  if (!manager->templates) {
    Heap_FreeExplicit(HEAP_FIELD_MAP, manager);
    return nullptr;
  }
  manager->modelAttributes = modelAttributes;
  const u32 now = TimeNow();
  manager->activeIndex = 0;
  // Picks the first template that ends after now, which needs end times in rising order. With ends
  // 7,200, 20,000 and 43,200 and now at 10,000 that is index 1; when none qualifies, index 0
  // stays.
  for (u32 i = 0; i < manager->templateCount; i++)
    if (manager->templates[i].endTime > now) {
      manager->activeIndex = (s32)i;
      break;
    }
  manager->applyOnChange = 1;
  Apply(manager);
  return manager;
}

void AreaLightManager_UpdateActiveTemplate(AreaLightManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  // A lone template stays in force whatever its end time, so there is nothing to change to.
  if (manager->templateCount <= 1) return;
  const s32 now = (s32)TimeNow();
  const s32 i = manager->activeIndex;
  // A template covers the time from its predecessor's end up to, but not including, its own end;
  // the first starts at 0.
  const s32 from = i == 0 ? 0 : (s32)manager->templates[i - 1].endTime;
  if (now < (s32)manager->templates[i].endTime && now >= from) return;
  // Moves one step per call, so after a large jump of the clock it takes several calls to arrive.
  // Past midnight the last of three templates finds now below its start, and (2 + 1) % 3 leads
  // back to 0.
  manager->activeIndex = (i + 1) % (s32)manager->templateCount;
  if (manager->applyOnChange) Apply(manager);
}

void AreaLightManager_Free(AreaLightManager **slot) {
  if (!slot) {
    ErrorHandling_AssertFail();
    return;
  }
  // A manager from AreaLightManager_New has a template array, since that function gives up without
  // one. The model attributes are the caller's and are left alone.
  if (*slot) {
    Heap_FreeExplicit(HEAP_FIELD_MAP, (*slot)->templates);
    Heap_FreeExplicit(HEAP_FIELD_MAP, *slot);
  }
  *slot = nullptr;
}

void AreaLightTemplate_ApplyToModelAttributes(const AreaLightTemplate *l, ModelAttributes *attributes) {
  for (u8 i = 0; i < 4; i++) {
    if (l->lightMask & (1u << i)) {
      ModelAttributes_SetLightVector(attributes, i, l->lightVectors[i][0], l->lightVectors[i][1],
                                     l->lightVectors[i][2]);
      ModelAttributes_SetLightColor(attributes, i, l->lightColors[i]);
    } else {
      // Lights that are off are zeroed explicitly, otherwise those of the previous template would
      // stay lit.
      ModelAttributes_SetLightVector(attributes, i, 0, 0, 0);
      ModelAttributes_SetLightColor(attributes, i, 0);
    }
  }
  ModelAttributes_SetDiffuseReflection(attributes, l->diffuse, FALSE, 0);
  ModelAttributes_SetAmbientReflection(attributes, l->ambient, 1);
  ModelAttributes_SetSpecularReflection(attributes, l->specular, FALSE, 0);
  ModelAttributes_SetEmissionColor(attributes, l->emission, 1);
}

// Makes the model take diffuse, ambient, specular and emission from the global state rather than
// from its own materials.
void AreaLight_UseGlobalModelAttributes(G3dModel *model) {
  QVS_G3dMdlUseGlbDiff(model);
  QVS_G3dMdlUseGlbAmb(model);
  QVS_G3dMdlUseGlbSpec(model);
  QVS_G3dMdlUseGlbEmi(model);
}

} // namespace QZ_NS
