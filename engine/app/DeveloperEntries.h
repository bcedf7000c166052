#pragma once
// Entries of the crash reporter and of the tunable constants that the application's switches
// and debug keys call. Until those parts exist they are stand-ins that do nothing.
namespace Engine {

// "-crash": hands control to the crash reporter as an unhandled fault would.
void ProvokeCrashReport();
// Alt+R: reloads the tunable constants; true when that succeeded.
bool ReloadTunableConstants();

} // namespace Engine
