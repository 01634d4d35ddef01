// The SDK functions this engine links its own copies of: they shadow the
// global ones inside the copy's namespace.
#pragma once
#include "base/qz_types.h"

struct MATH_MD5Context;

namespace QZ_NS {

u16 OS_EnableIrq(void);
void MI_SetMainMemoryPriority(u32 priority);
void MATH_MD5Init(MATH_MD5Context *context);
void MATH_MD5Update(MATH_MD5Context *context, const void *data, u32 length);
void MATH_MD5GetHash(MATH_MD5Context *context, void *digest);
u32 PAD_Read(void);
BOOL PAD_DetectFold(void);

} // namespace QZ_NS
