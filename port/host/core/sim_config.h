// The host's settings: the live record and the file sim_config.ini.
#pragma once
#include <cstddef>
#include "base/qz_types.h"
#include "host/host_services.h"

// While set, saving does nothing (the performance test's run).
extern int s_SIM_configNoSave;
// Where the file is read and written; the launcher points it at the root.
extern char qzport_sim_config_path[1100];

void SIM_Config_LoadDefaults(SIM_Config *cfg);
// 1 when the file could be opened (bad lines are skipped), else 0.
int SIM_Config_LoadConfigFile(SIM_Config *cfg);
void SIM_Config_SaveConfigFile(SIM_Config *cfg);
// Writes the short default file into the working folder when it has none.
void WriteDefaultConfig(void);
char *ConfigSavePath(char *buffer, size_t size);
void PORT_LogSettings(void);

