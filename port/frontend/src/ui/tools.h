// The tool windows' rows and the shown form of a peer's name.
#pragma once
#include <cstddef>
#include <string>

#include "base/qz_types.h"

namespace SIM::GUI {
void KeySettingButton(const char *label, int id, i32 *binding);
void JoystickKeySettingButton(const char *label, int id, i32 *binding);
// A name field of `size` bytes that may lack its terminator, as drawn:
// bytes that are not UTF-8 become '?'.
std::string ShownName(const char *field, size_t size);
// The same rule for any text.
std::string ValidUtf8(const std::string &text);
// The Config window's texture filter switch: the TextureSmoothing to store.
u8 TextureSmoothingFor(bool filter, u8 current);
// The Multiplayer window's address field.
const char *NetHostText();
}  // namespace SIM::GUI
