/*
 * Turns a fault into a call stack in the log file and a dump file. Installation works out folders,
 * program path and log path in advance and keeps them in fixed global buffers, so the fault path
 * only has to read them. On a fault, control runs from crash_filter through
 * write_minidump_for_module, which derives the dump's name, to write_minidump, which writes the
 * log first and the dump second.
 */
#include "library/CrashDump.h"

#include "library/CallStack.h"
#include "library/DumpFile.h"
#include "platform/Folders.h"
#include "platform/crash/FixedText.h"
#include "platform/crash/SafeIo.h"

#include <atomic>

namespace tovak {

namespace {

// A value of -1 means that no log descriptor has been handed over; write_minidump then opens
// g_log_path itself.
std::atomic<int> g_log_handle{-1};
char g_dump_folder[1024] = {};
char g_fallback_folder[1024] = {};
char g_module_path[1024] = {};
char g_log_path[1200] = {};
bool g_installed = false;

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Opens folder + "/" + name for writing, an existing file of that name first renamed to the
// name with ".prev" before its extension.
int open_in_folder(const char* folder, const char* name)
{
    // An empty folder means none is set. Without this test the path would become "/" + name, a
    // file in the root folder.
    if (folder[0] == '\0')
        return -1;
    char path[1400];
    char previous[1400];
    platform::crash::FixedText target(path, sizeof(path));
    target.Append(folder).Append('/').Append(name);
    platform::crash::FixedText kept(previous, sizeof(previous));
    // Starting at the end covers names without a dot: "/tmp/Game" becomes "/tmp/Game.prev", while
    // "/tmp/Game.dmp" becomes "/tmp/Game.prev.dmp". The scan stops at a separator, so a dot in a
    // folder's name is not taken for the extension.
    size_t dot = target.Size();
    for (size_t i = target.Size(); i > 0; --i) {
        if (path[i - 1] == '.') {
            dot = i - 1;
            break;
        }
        if (is_separator(path[i - 1]))
            break;
    }
    kept.Append(path, dot).Append(".prev").Append(path + dot);
    if (platform::crash::FileExists(path))
        platform::crash::RenameFile(path, previous);
    return platform::crash::OpenForWriting(path);
}

struct InstallAtStart {
    InstallAtStart() { install_crash_filter(); }
};
InstallAtStart g_install_at_start;

} // namespace

// Keeps what follows the last separator and cuts it at its last dot, so "C:\Games\Game.v2.exe"
// gives "Game.v2.dmp". A null path, a path ending in a separator, a name such as ".exe" with
// nothing before the dot, and a name the buffer refuses all give "minidump.dmp".
void dump_file_name(const char* module_path, PathBuffer& out)
{
    const char* name = module_path != nullptr ? module_path : "";
    for (const char* p = name; *p != '\0'; ++p) {
        if (is_separator(*p))
            name = p + 1;
    }
    const char* end = name;
    const char* dot = nullptr;
    for (; *end != '\0'; ++end) {
        if (*end == '.')
            dot = end;
    }
    if (dot != nullptr)
        end = dot;
    out.clear();
    if (end == name || !out.assign(name, end))
        out.assign("minidump");
    if (!out.append(".dmp"))
        out.assign("minidump.dmp");
}

void note_crash_log_handle(int handle) { g_log_handle = handle; }

void set_dump_location(const char* folder, const char* module_path)
{
    platform::crash::CopyText(g_dump_folder, sizeof(g_dump_folder), folder);
    platform::crash::CopyText(g_module_path, sizeof(g_module_path), module_path);
}

void install_crash_filter()
{
    // The flag takes the result of PushFaultHandler, so a repeated call does nothing after a
    // success but tries again after a failure.
    if (g_installed)
        return;
    const std::string program = platform::ProgramPath();
    set_dump_location(platform::ProgramFolder().c_str(), program.c_str());
    platform::crash::CopyText(g_fallback_folder, sizeof(g_fallback_folder), platform::TempFolder().c_str());
    PathBuffer log_name;
    dump_file_name(program.c_str(), log_name);
    platform::crash::FixedText log(g_log_path, sizeof(g_log_path));
    // Subtracting 4 drops the ".dmp" that dump_file_name puts at the end: of the 8 characters of
    // "Game.dmp" 4 remain, giving "Game.log". The path is fixed here; a later set_dump_location
    // does not move it.
    log.Append(g_dump_folder).Append('/').Append(log_name.c_str(), log_name.size() - 4).Append(".log");
    // The symbols are opened before the handler is registered, so the handler does not have to
    // open them during a fault.
    open_program_symbols();
    g_installed = platform::crash::PushFaultHandler(crash_filter, nullptr, platform::crash::ChainPlace::Bottom);
}

void crash_filter(const platform::crash::FaultInfo& fault, void*) { write_minidump_for_module(fault); }

void write_minidump_for_module(const platform::crash::FaultInfo& fault)
{
    PathBuffer name;
    dump_file_name(g_module_path, name);
    write_minidump(name.c_str(), fault);
}

bool write_minidump(const char* file_name, const platform::crash::FaultInfo& fault)
{
    // The stack goes straight to the log file: the log's own lock may be held by the thread that
    // faulted.
    CallStack stack;
    stack.set_context(&fault);
    int log = g_log_handle.load();
    bool opened_log = false;
    if (log < 0 && g_log_path[0] != '\0') {
        log = platform::crash::OpenForAppending(g_log_path);
        // Only a descriptor opened here is closed below; one handed over by the log layer stays
        // open.
        opened_log = log >= 0;
    }
    if (log >= 0)
        stack.write(log);
    if (opened_log)
        platform::crash::CloseFile(log);

    int handle = open_in_folder(g_dump_folder, file_name);
    // The fallback folder is tried when the dump cannot be opened, not when writing it fails
    // later.
    if (handle < 0)
        handle = open_in_folder(g_fallback_folder, file_name);
    if (handle < 0)
        return false;
    const bool written = write_dump_file(handle, fault);
    // The close has its own statement so that it runs even after a failed write; joined to the
    // write with && it would be skipped and the descriptor left open.
    const bool closed = platform::crash::CloseFile(handle);
    return written && closed;
}

} // namespace tovak
