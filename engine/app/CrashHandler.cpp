/*
 * Keeps a fixed-size record of the application ready in advance and, at a fault, turns it into a
 * text report, a crash file and the arguments of a separate reporter program. A static object
 * installs the handler at start-up, and RefreshCrashRecord copies in what the application knows;
 * until it has run, the product, demo and extra fields are empty. A fault goes through CrashFilter
 * to HandleCrash, which writes the report, saves a demo being recorded, and then runs the reporter
 * and waits. The handler and the setters share gRecord, while the report text and title are built
 * in static buffers.
 */
#include "engine/app/CrashHandler.h"

#include "engine/app/AppBase.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/crash/SafeIo.h"

#include <map>

namespace Engine {

namespace {

using platform::crash::CopyText;
using platform::crash::FixedText;

struct CodeName {
    uint32_t code;
    const char* name;
};

// Searched from the top by GetExceptionName. Code 0 has an entry, so it is reported as "Wait 0"
// and not as unknown.
constexpr CodeName kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// Bounds the stack walk, so that a damaged or circular chain of frames still comes to an end.
constexpr int kMaxFrames = 256;

// Everything the handler reads, fixed in size and filled before any fault.
struct CrashRecord {
    char reportHost[256] = {};
    bool showWindow = true;
    bool allowSubmit = true;
    char reporterProgram[1024] = {};
    char reportFile[1024] = "crash.txt"; // in the run files' folder once installed
    char backend[32] = "headless";
    char productName[256] = {};
    char productVersion[256] = {};
    char primaryThread[32] = {};
    char demoPath[1024] = {};
    char attachment[1024] = {}; // the application's further file to send in place of the demo
    char fields[4096] = {}; // the application's extra form fields, "name=value" lines
    char systemInfo[512] = {};
};

CrashRecord gRecord;
bool gInstalled = false;

// The handler's working storage, reserved up front.
char gMemoryMap[1024 * 1024];
// Number of bytes of gMemoryMap in use. It is 0 until WriteCrashReport reads the map, so LookUp
// has nothing to search before then.
size_t gMemoryMapSize = 0;
// Static because a buffer of 128 KB is too much to ask of the stack inside a handler, above all
// after a stack overflow.
platform::crash::FixedTextBuffer<128 * 1024> gReport;
platform::crash::FixedTextBuffer<64> gErrorTitle;

void AppendTextField(FixedText& out, const char* label, const char* value)
{
    out.Append(label).Append(value).Append("\r\n");
}

// Module, segment and offset through the memory map read at the start of the crash.
bool LookUp(uint64_t address, platform::crash::ModuleAddress& where)
{
    return platform::crash::FindModuleAddress(static_cast<uintptr_t>(address), where, gMemoryMap, gMemoryMapSize);
}

// Runs at installation, so the handler has only to copy ready text and need not query the system
// during a crash.
void FillSystemInfo()
{
    FixedText text(gRecord.systemInfo, sizeof(gRecord.systemInfo));
    char system[256];
    platform::crash::SystemVersionText(system, sizeof(system));
    text.Append("System Ver: ").Append(system).Append("\r\n");
}

struct AutoInstall {
    AutoInstall() { InstallCrashHandler(); }
    ~AutoInstall() { RemoveCrashHandler(); }
};
// Declared after the record and the buffers: objects of one source file are constructed in order
// and destroyed in reverse, so the storage exists before installation and until after removal.
AutoInstall gAutoInstall;

} // namespace

void InstallCrashHandler()
{
    if (gInstalled)
        return;
    // A path already given through SetCrashReporterProgram is kept; the default beside the program
    // is filled in only when none is set.
    if (gRecord.reporterProgram[0] == '\0') {
        const std::string program = platform::ProgramFolder() + "/brakken-crash-reporter";
        CopyText(gRecord.reporterProgram, sizeof(gRecord.reporterProgram), program.c_str());
    }
    const std::string report = platform::RunFilesFolder() + "crash.txt";
    CopyText(gRecord.reportFile, sizeof(gRecord.reportFile), report.c_str());
    FillSystemInfo();
    // Holds the result of the registration, so after a failed attempt a later call tries again,
    // while after a successful one it does nothing.
    gInstalled = platform::crash::PushFaultHandler(CrashFilter, nullptr);
}

void RemoveCrashHandler()
{
    if (!gInstalled)
        return;
    platform::crash::RemoveFaultHandler(CrashFilter, nullptr);
    gInstalled = false;
}

void SetCrashReportHost(const std::string& host)
{
    CopyText(gRecord.reportHost, sizeof(gRecord.reportHost), host.c_str());
}

std::string GetCrashReportHost() { return gRecord.reportHost; }

void SetShowCrashWindow(bool show) { gRecord.showWindow = show; }

void SetAllowReportSubmission(bool allow) { gRecord.allowSubmit = allow; }

void SetCrashReporterProgram(const std::string& path)
{
    CopyText(gRecord.reporterProgram, sizeof(gRecord.reporterProgram), path.c_str());
}

// Does the work that needs strings, a map, path mapping and calls into the application, so that
// the handler finds plain character arrays. It takes a snapshot: a product name or demo file name
// changed afterwards reaches the report only through another call.
void RefreshCrashRecord(AppBase& app)
{
    CopyText(gRecord.productName, sizeof(gRecord.productName), app.mProductName.c_str());
    CopyText(gRecord.productVersion, sizeof(gRecord.productVersion), app.mProductVersion.c_str());
    FixedText thread(gRecord.primaryThread, sizeof(gRecord.primaryThread));
    // The number a fault's exception line gives, so a reader sees whether the main thread failed.
    thread.AppendHex(static_cast<uint64_t>(app.mPrimaryThreadNumber));
    // An empty file name is not mapped, so demoPath stays empty, which HandleCrash takes to mean
    // that there is no demo to write.
    const std::string demo = app.mDemoFileName.empty() ? std::string() : platform::MapPath(app.mDemoFileName);
    CopyText(gRecord.demoPath, sizeof(gRecord.demoPath), demo.c_str());
    CopyText(gRecord.backend, sizeof(gRecord.backend), platform::GetBackend().Name());
    CopyText(gRecord.attachment, sizeof(gRecord.attachment), app.GetCrashAttachment().c_str());
    // The map sorts by name, so fields b = 2 and a = 1 come out as the line "a=1" followed by
    // "b=2".
    std::map<std::string, std::string> fields;
    app.FillCrashReportFields(fields);
    FixedText lines(gRecord.fields, sizeof(gRecord.fields));
    for (const auto& [name, value] : fields)
        lines.Append(name.c_str()).Append('=').Append(value.c_str()).Append('\n');
}

const char* GetExceptionName(uint32_t code)
{
    for (const CodeName& entry : kExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

void AppendExceptionLine(FixedText& out, uint32_t code, uint64_t address, long threadId)
{
    const char* name = GetExceptionName(code);
    if (name != nullptr)
        out.Append("Exception: ").Append(name).Append(" (code 0x");
    else
        out.Append("Unknown exception: (code 0x");
    out.AppendHex(code, 1, false).Append(") at address ").AppendHex(address, 8);
    out.Append(" in thread ").AppendHex(static_cast<uint64_t>(threadId)).Append("\r\n");
}

bool LoadDebugHelp() { return false; }

// The outputs are cleared first, so callers that ignore the result still print an empty module
// name and zeros for an unknown address. A module found with segment 0 fills in the path and
// offset but still returns false.
bool GetLogicalAddress(uint64_t address, char* moduleName, size_t nameSize, unsigned& section, uint64_t& offset)
{
    platform::crash::ModuleAddress where;
    section = 0;
    offset = 0;
    if (nameSize > 0)
        moduleName[0] = '\0';
    if (!LookUp(address, where))
        return false;
    CopyText(moduleName, nameSize, where.path);
    section = where.segment;
    offset = where.offset;
    return where.segment != 0;
}

// Prints one line per frame: instruction, frame, section and offset, module file name. The limit
// grows by skip so that skipped frames cost no output: with skip 2 the walk may take 258 frames,
// drops the first 2 and prints up to 256.
void FramePointerStackTrace(const platform::crash::FaultInfo& fault, int skip, FixedText& out)
{
    struct Walk {
        FixedText& out;
        int skip;
    } walk{out, skip};
    platform::crash::WalkFramePointers(
        fault.instruction, fault.framePointer, kMaxFrames + skip,
        [](uintptr_t instruction, uintptr_t frame, void* data) {
            Walk& walk = *static_cast<Walk*>(data);
            if (walk.skip > 0) {
                --walk.skip;
                return true;
            }
            char module[512];
            unsigned section = 0;
            uint64_t offset = 0;
            GetLogicalAddress(instruction, module, sizeof(module), section, offset);
            walk.out.AppendHex(instruction, 8).Append("  ").AppendHex(frame, 8).Append("  ");
            walk.out.AppendHex(section, 4).Append(':').AppendHex(offset, 8).Append(' ');
            walk.out.Append(platform::crash::FileNamePart(module)).Append("\r\n");
            return true;
        },
        &walk);
}

void GetSystemInfoText(FixedText& out) { out.Append(gRecord.systemInfo); }

void AppendCrashInfoText(FixedText& out, AppBase* app)
{
    if (app == nullptr)
        return;
    // Ticks are milliseconds: 3725000 of them since loading make 3725 seconds, printed below as 1
    // hour, 3725 / 60 % 60 = 2 minutes and 5 seconds.
    const uint32_t seconds = (platform::GetClock().Ticks() - app->mTimeLoaded) / 1000;
    AppendTextField(out, "Product: ", gRecord.productName);
    AppendTextField(out, "Version: ", gRecord.productVersion);
    out.Append("Time Loaded: ").AppendUnsigned(seconds / 3600, 2).Append(':');
    out.AppendUnsigned((seconds / 60) % 60, 2).Append(':').AppendUnsigned(seconds % 60, 2).Append("\r\n");
    AppendTextField(out, "Fullscreen: ", app->mIsWindowed ? "No" : "Yes");
    AppendTextField(out, "Primary ThreadId: ", gRecord.primaryThread);
}

void WriteCrashFile(const char* text, size_t length)
{
    platform::crash::SafeFileWriter file;
    // The file is committed only after it was opened and the text written. A failure is passed
    // over silently, and the crash handling goes on.
    if (file.Open(gRecord.reportFile) && file.Write(text, length))
        file.Commit();
}

void CrashFilter(const platform::crash::FaultInfo& fault, void*)
{
    // Hiding the window touches the display: the reporter program shows its own windows instead,
    // and the dying process only stops drawing by ending.
    HandleCrash(fault);
}

void WriteCrashReport(const platform::crash::FaultInfo& fault)
{
    // Must come before any address is resolved, because the exception's module, the title and each
    // stack line are looked up in this map.
    gMemoryMapSize = platform::crash::ReadMemoryMap(gMemoryMap, sizeof(gMemoryMap));
    FixedText& report = gReport;
    report.Clear();
    const bool debugHelp = LoadDebugHelp();

    AppendExceptionLine(report, fault.exceptionCode, fault.instruction, fault.threadId);
    char module[512];
    unsigned section = 0;
    uint64_t offset = 0;
    GetLogicalAddress(fault.instruction, module, sizeof(module), section, offset);
    report.Append("Module: ").Append(platform::crash::FileNamePart(module)).Append("\r\n");
    report.Append("Logical Address: ").AppendHex(section, 4).Append(':').AppendHex(offset, 8).Append("\r\n\r\n");
    gErrorTitle.Clear();
    gErrorTitle.Append("Exception at ").AppendHex(section, 4).Append(':').AppendHex(offset, 8);

    FramePointerStackTrace(fault, 0, report);
    report.Append("\r\n");
    platform::crash::AppendRegisterLines(report, fault);
    report.Append("\r\n");
    GetSystemInfoText(report);

    AppBase* app = gApplication;
    if (app != nullptr) {
        // Collected apart from the report so that the separating blank line is added only when
        // there is something to follow it.
        platform::crash::FixedTextBuffer<2048> info;
        AppendCrashInfoText(info, app);
        if (info.Size() > 0)
            report.Append("\r\n").Append(info.Data(), info.Size());
    }
    (void)debugHelp; // the map-file names are the reporter program's work
    WriteCrashFile(report.Data(), report.Size());
}

void HandleCrash(const platform::crash::FaultInfo& fault)
{
    // The report goes first: it is then on disk before the demo is attempted, and gErrorTitle is
    // filled for the arguments below.
    WriteCrashReport(fault);
    AppBase* app = gApplication;
    bool hasDemo = false;
    const char* demoPath = "";
    // The clipboard takes nothing while a demo is played back.
    const bool clipboard = app != nullptr && !app->mPlaying;
    if (app != nullptr) {
        // The demo counts only if one was being recorded, a path is on record and the file was
        // written to the end; otherwise the reporter is told there is none.
        if (app->mRecording && gRecord.demoPath[0] != '\0' && WriteCrashDemo(*app, gRecord.demoPath)) {
            hasDemo = true;
            demoPath = gRecord.demoPath;
        }
        // An attachment replaces the demo in the arguments, though a recorded demo has still been
        // written to its own file by then.
        if (gRecord.attachment[0] != '\0') {
            demoPath = gRecord.attachment;
            hasDemo = true;
        }
        // Cleared only now, since the demo decision above needs mRecording and the clipboard flag
        // had to be taken from mPlaying first.
        app->mRecording = false;
        app->mPlaying = false;
    }

    // Option and value pairs, ended by the null pointer that marks the end of the list. The array
    // only points at static buffers, literals and the record, so no argument text is copied or
    // allocated here.
    char* argv[] = {gRecord.reporterProgram, const_cast<char*>("--title"), const_cast<char*>(gErrorTitle.Data()),
        const_cast<char*>("--report"), gRecord.reportFile, const_cast<char*>("--demo"), const_cast<char*>(demoPath),
        const_cast<char*>("--has-demo"), const_cast<char*>(hasDemo ? "1" : "0"), const_cast<char*>("--host"),
        gRecord.reportHost, const_cast<char*>("--show-window"), const_cast<char*>(gRecord.showWindow ? "1" : "0"),
        const_cast<char*>("--allow-submit"), const_cast<char*>(gRecord.allowSubmit ? "1" : "0"),
        const_cast<char*>("--product"), gRecord.productName, const_cast<char*>("--version"), gRecord.productVersion,
        const_cast<char*>("--backend"), gRecord.backend, const_cast<char*>("--application"),
        const_cast<char*>(app != nullptr ? "1" : "0"), const_cast<char*>("--clipboard"),
        const_cast<char*>(clipboard ? "1" : "0"), const_cast<char*>("--fields"), gRecord.fields, nullptr};
    // Waiting keeps the failed process in the handler until the reporter program has ended.
    platform::crash::RunProgramAndWait(gRecord.reporterProgram, argv);
}

} // namespace Engine
