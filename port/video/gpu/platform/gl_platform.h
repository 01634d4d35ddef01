// What the driver choice needs of the operating system: loading libraries,
// the environment, a message box, the processor count.
#pragma once

namespace gpuplat {

void *Load(const char *path);            // null when it does not load
void Unload(void *library);              // null ignored
bool Loaded(const char *path);           // already in the process
void *Symbol(void *library, const char *name);
const char *LoadError();
void SetEnv(const char *name, const char *value);
void ErrorBox(const char *title, const char *message);
int CpuCount();

} // namespace gpuplat
