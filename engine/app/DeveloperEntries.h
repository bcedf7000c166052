#pragma once
// Entries of the crash reporter and of the tunable constants that the application's switches
// and debug keys call.
namespace Engine {

// "-crash": a deliberate read through a null pointer on the calling thread, which the crash
// reporter reports as an access violation.
void ProvokeCrashReport();
// Alt+R: reloads the tunable constants; true when a source file changed.
bool ReloadTunableConstants();

} // namespace Engine
