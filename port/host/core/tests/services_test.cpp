// The host services record: a name the SDK calls goes through the record
// installed, an entry left unset stops the program naming it, and the
// host's installer leaves no entry unset.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/host_services.h"

namespace {

struct Unset {
  const char *entry;
  std::function<void()> call;
};

TEST(HostServices, AnUnsetEntryStopsTheProgramNamingIt) {
  const Unset cases[] = {
      {"Sleep", [] { PORT_Sleep(1); }},
      {"ResetSystem", [] { PORT_ResetSystem(0, "test"); }},
      {"DiagRecLeft", [] { (void)qzport_diagrec_left(); }},
      {"LauncherDrop", [] { qzport_launcher_drop("x"); }},
      {"SoundLock", [] { PORT_HostEntry(&HostServices::SoundLock, "SoundLock")(); }},
      {"AudioLock", [] { SIM_Audio_Lock(); }},
      {"TouchSampled", [] { (void)SIM_TouchSampled(nullptr); }},
  };
  for (const Unset &c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_DEATH(
        {
          PORT_InstallHostServices(HostServices{});
          c.call();
        },
        std::string("^qzport: the host service ") + c.entry + " is not installed\n");
  }
}

TEST(HostServices, ANameCallsTheEntryInstalled) {
  const HostServices saved = PORT_HostServices();
  static u32 slept;
  static int left;
  HostServices s = saved;
  s.Sleep = [](u32 ms) { slept += ms; };
  s.DiagRecLeft = [] { return ++left; };
  PORT_InstallHostServices(s);
  PORT_Sleep(7);
  PORT_Sleep(5);
  const int got = qzport_diagrec_left();
  PORT_InstallHostServices(saved);
  EXPECT_EQ(slept, 12u);
  EXPECT_EQ(got, 1);
}

// The test program installs the host's record as main does: every entry is
// filled by some library of the host or the front end.
TEST(HostServices, TheHostsRecordLeavesNoEntryUnset) {
  const HostServices &s = PORT_HostServices();
  static_assert(sizeof s % sizeof(void (*)(void)) == 0);
  void (*entries[sizeof s / sizeof(void (*)(void))])(void);
  std::memcpy(entries, &s, sizeof s);
  for (size_t i = 0; i < sizeof entries / sizeof entries[0]; i++) EXPECT_NE(entries[i], nullptr) << "entry " << i;
}

} // namespace
