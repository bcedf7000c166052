#pragma once
// The engine's crash reporter, the part that runs inside the fault handler: it builds the crash
// report in fixed storage, writes "crash.txt", closes a demo being recorded, and hands the
// windows, the clipboard, the map-file names and the upload to the separate reporter program.
// It is installed by a static initialiser; its handler replaces the library's while installed.
#include "platform/crash/FaultHook.h"
#include "platform/crash/FixedText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

class AppBase;

void InstallCrashHandler();
void RemoveCrashHandler();
// The handler: hides the application, then builds, stores and hands over the report.
void CrashFilter(const platform::crash::FaultInfo& fault, void* data);
void HandleCrash(const platform::crash::FaultInfo& fault);
// The part of HandleCrash up to "crash.txt" written: the report in fixed storage.
void WriteCrashReport(const platform::crash::FaultInfo& fault);

// Settings of the reporter (kept in fixed storage, read by the handler).
void SetCrashReportHost(const std::string& host);
std::string GetCrashReportHost();
void SetShowCrashWindow(bool show);
void SetAllowReportSubmission(bool allow);
// The reporter program; by default "brakken-crash-reporter" in the program's folder.
void SetCrashReporterProgram(const std::string& path);
// Copies what the report needs of the application into fixed storage; the application calls it
// when it is built and when those values change.
void RefreshCrashRecord(AppBase& app);

// The name of a fault code, or null for a code not in the table.
const char* GetExceptionName(uint32_t code);
// "Exception: …" or "Unknown exception: …" with its line end.
void AppendExceptionLine(platform::crash::FixedText& out, uint32_t code, uint64_t address, long threadId);
// There is no symbol service inside the fault handler: always false there.
bool LoadDebugHelp();
// The module holding an address and its segment and offset; false when it lies in no file.
bool GetLogicalAddress(uint64_t address, char* moduleName, size_t nameSize, unsigned& section, uint64_t& offset);
// One line per frame along the frame-pointer chain, starting at the fault.
void FramePointerStackTrace(const platform::crash::FaultInfo& fault, int skip, platform::crash::FixedText& out);
void GetSystemInfoText(platform::crash::FixedText& out);
// The application's crash information ("Product: " …) from the fixed record and `app`.
void AppendCrashInfoText(platform::crash::FixedText& out, AppBase* app);
// Writes "crash.txt" in the current folder; a failure is ignored.
void WriteCrashFile(const char* text, size_t length);
// Writes the demo being recorded, ended by the crash record, to `path`; false when it fails.
bool WriteCrashDemo(AppBase& app, const char* path);

} // namespace Engine
