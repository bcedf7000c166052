#include "library/FileStreams.h"

#include "library/FileSystem.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Registry.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <exception>

namespace tovak::io {
namespace {

// Clears the stream, sets its exception mask and opens the file buffer on `path`; a failure sets
// the stream's state with the file's error. Buffer and failures are named by `name` (the path,
// unless the bytes go to a stand-in file). Answers whether the file opened.
bool open_file_buf(
    Stream& stream, FileBuf& file_buf, const char* path, int mode, int exception_mask, const char* name = nullptr)
{
    if (!name)
        name = path;
    stream.clear(0);
    stream.exceptions(exception_mask);
    file_buf.set_name(name);
    if (file_buf.open(path, mode))
        return true;
    ErrorInfo info(name, file_buf.error_info());
    stream.setstate(state_fail | (stream.rdbuf() ? 0 : state_bad), &info);
    return false;
}

} // namespace

IFStream::IFStream() { init(&m_file_buf, nullptr); }

IFStream::IFStream(const char* path, int mode, int exception_mask) : IFStream() { open(path, mode, exception_mask); }

IFStream::~IFStream() { m_file_buf.close(); }

void IFStream::open(const char* path, int mode, int exception_mask)
{
    if (m_file_buf.is_open()) {
        m_file_buf.close();
        drop_tables();
        if (registry())
            registry()->clear();
    }
    if (open_file_buf(*this, m_file_buf, path, mode | mode_in | mode_binary, exception_mask)
        && !(m_flags & flag_no_header))
        read_header();
}

void IFStream::close()
{
    m_file_buf.close();
    drop_tables();
    if (registry())
        registry()->clear();
    init(&m_file_buf, nullptr);
}

OFStream::OFStream() { init(&m_file_buf, nullptr); }

OFStream::OFStream(const char* path, int mode, int exception_mask) : OFStream() { open(path, mode, exception_mask); }

OFStream::~OFStream()
{
    // A stream abandoned by an exception, or failed, leaves the old file as it was.
    finish(good() && std::uncaught_exceptions() <= m_uncaught_at_open);
}

bool OFStream::finish(bool keep)
{
    if (!m_file_buf.is_open()) {
        m_target.clear();
        return true;
    }
    bool replacing = !m_target.empty();
    bool ok = true;
    if (keep) {
        ok = m_file_buf.pubsync() == 0;
        // On the disk before it takes the old file's place.
        if (ok && replacing)
            ok = m_file_buf.file()->flush();
    }
    if (!m_file_buf.close())
        ok = false;
    if (replacing) {
        if (keep && ok)
            ok = move_file(m_temporary.c_str(), m_target.c_str());
        if (!keep || !ok)
            delete_file(m_temporary.c_str());
        m_target.clear();
        m_temporary.clear();
    }
    return ok;
}

void OFStream::open(const char* path, int mode, int exception_mask)
{
    if (m_file_buf.is_open()) {
        finish(good());
        drop_tables();
        if (registry())
            registry()->clear();
        reset_identities();
    }
    mode |= mode_out | mode_binary;
    // A file written afresh is written beside the old one and takes its place when complete, so a
    // failed or abandoned save never leaves a damaged file.
    bool replace = path && *path && (mode & mode_trunc) && !(mode & (mode_in | mode_app));
    // Each save has a stand-in of its own, so two writers of one file never share one; the next
    // save removes those that killed writers left behind.
    std::string temporary;
    bool made = false;
    if (replace) {
        std::string disk = platform::MapPath(path);
        std::string disk_temporary;
        if (platform::CreateTemporaryBeside(disk, disk_temporary) && disk_temporary.size() > disk.size()) {
            temporary = std::string(path) + disk_temporary.substr(disk.size());
            made = true;
        } else {
            // The stand-in cannot be made (no folder, no permission): opening it fails the same way.
            temporary = std::string(path) + kTemporarySuffix;
        }
    }
    m_uncaught_at_open = std::uncaught_exceptions();
    if (!open_file_buf(*this, m_file_buf, replace ? temporary.c_str() : path, mode, exception_mask, path)) {
        if (made)
            delete_file(temporary.c_str());
        return;
    }
    if (replace) {
        m_target = path;
        m_temporary = temporary;
    }
    if (!(m_flags & flag_no_header))
        write_header();
}

void OFStream::open_with_folders(const char* path, int mode, int exception_mask)
{
    if (!path)
        return;
    if (!create_directories(path)) {
        // Unopened and not failed yet; what the caller writes next fails, and names the file.
        m_file_buf.set_name(path);
        return;
    }
    open(path, mode, exception_mask);
}

void OFStream::close()
{
    bool was_open = m_file_buf.is_open();
    if (!finish(good()) && was_open && good()) {
        // The last bytes could not be written, or the new file could not take the old one's place.
        setstate(state_bad | state_fail);
    }
    drop_tables();
    if (registry())
        registry()->clear();
    reset_identities();
    // The state survives, so a caller without exceptions learns whether the file was saved.
    int state = m_state;
    int mask = m_exceptions;
    init(&m_file_buf, nullptr);
    m_state = state;
    m_exceptions = mask;
}

ArcFormatsManager& ArcFormatsManager::instance()
{
    static ArcFormatsManager* manager = new ArcFormatsManager;
    return *manager;
}

std::unique_ptr<BasicFileBuf> ArcFormatsManager::open(const char* path)
{
    ProfileTimeMeasure measure("ArcFormatsManager::open");
    auto buffer = std::make_unique<FileBuf>(path, mode_in | mode_binary);
    if (buffer->is_open())
        return buffer;
    if (const ErrorInfo* error = buffer->error_info()) {
        if (auto* system = dynamic_cast<const SystemErrorInfo*>(error))
            m_last_error.set_code(system->code());
    }
    return nullptr;
}

IArcStream::IArcStream() { init(nullptr, nullptr); }

IArcStream::~IArcStream() { set_registry(nullptr); }

void IArcStream::open(const char* path, int, int exception_mask)
{
    ArcFormatsManager& manager = ArcFormatsManager::instance();
    std::unique_ptr<BasicFileBuf> buffer = manager.open(path);
    drop_tables();
    if (registry())
        registry()->clear();
    m_arc_buf = std::move(buffer);
    rdbuf(m_arc_buf.get());
    ErrorInfo named(path, manager.last_error());
    clear(0, &named);
    exceptions(exception_mask);
    if (m_arc_buf && m_arc_buf->is_open()) {
        if (!(m_flags & flag_no_header))
            read_header();
        return;
    }
    setstate(state_fail | (m_buffer ? 0 : state_bad), &named);
}

} // namespace tovak::io
