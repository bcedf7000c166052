#include "library/FileStreams.h"

#include "library/FileSystem.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Registry.h"

namespace tovak::io {
namespace {

// Clears the stream, sets its exception mask and opens the file buffer on the path; a failure sets
// the stream's state with the file's error, named by the path. Answers whether the file opened.
bool open_file_buf(Stream& stream, FileBuf& file_buf, const char* path, int mode, int exception_mask) {
  stream.clear(0);
  stream.exceptions(exception_mask);
  file_buf.set_name(path);
  if (file_buf.open(path, mode)) return true;
  ErrorInfo info(path, file_buf.error_info());
  stream.setstate(state_fail | (stream.rdbuf() ? 0 : state_bad), &info);
  return false;
}

}  // namespace

IFStream::IFStream() { init(&m_file_buf, nullptr); }

IFStream::IFStream(const char* path, int mode, int exception_mask) : IFStream() {
  open(path, mode, exception_mask);
}

IFStream::~IFStream() { m_file_buf.close(); }

void IFStream::open(const char* path, int mode, int exception_mask) {
  if (m_file_buf.is_open()) {
    m_file_buf.close();
    drop_tables();
    if (registry()) registry()->clear();
  }
  if (open_file_buf(*this, m_file_buf, path, mode | mode_in | mode_binary, exception_mask) &&
      !(m_flags & flag_no_header))
    read_header();
}

void IFStream::close() {
  m_file_buf.close();
  drop_tables();
  if (registry()) registry()->clear();
  init(&m_file_buf, nullptr);
}

OFStream::OFStream() { init(&m_file_buf, nullptr); }

OFStream::OFStream(const char* path, int mode, int exception_mask) : OFStream() {
  open(path, mode, exception_mask);
}

OFStream::~OFStream() { m_file_buf.close(); }

void OFStream::open(const char* path, int mode, int exception_mask) {
  if (m_file_buf.is_open()) {
    m_file_buf.close();
    drop_tables();
    if (registry()) registry()->clear();
    reset_identities();
  }
  if (open_file_buf(*this, m_file_buf, path, mode | mode_out | mode_binary, exception_mask) &&
      !(m_flags & flag_no_header))
    write_header();
}

void OFStream::open_with_folders(const char* path, int mode, int exception_mask) {
  if (!path || !create_directories(path)) return;
  open(path, mode, exception_mask);
}

void OFStream::close() {
  if (!m_file_buf.close() && good() && m_file_buf.file()) {
    // The last bytes could not be written.
    setstate(state_bad | state_fail);
  }
  drop_tables();
  if (registry()) registry()->clear();
  reset_identities();
  init(&m_file_buf, nullptr);
}

ArcFormatsManager& ArcFormatsManager::instance() {
  static ArcFormatsManager* manager = new ArcFormatsManager;
  return *manager;
}

std::unique_ptr<BasicFileBuf> ArcFormatsManager::open(const char* path) {
  ProfileTimeMeasure measure("ArcFormatsManager::open");
  auto buffer = std::make_unique<FileBuf>(path, mode_in | mode_binary);
  if (buffer->is_open()) return buffer;
  if (const ErrorInfo* error = buffer->error_info()) {
    if (auto* system = dynamic_cast<const SystemErrorInfo*>(error)) m_last_error.set_code(system->code());
  }
  return nullptr;
}

IArcStream::IArcStream() { init(nullptr, nullptr); }

IArcStream::~IArcStream() { set_registry(nullptr); }

void IArcStream::open(const char* path, int, int exception_mask) {
  ArcFormatsManager& manager = ArcFormatsManager::instance();
  std::unique_ptr<BasicFileBuf> buffer = manager.open(path);
  drop_tables();
  if (registry()) registry()->clear();
  m_arc_buf = std::move(buffer);
  rdbuf(m_arc_buf.get());
  ErrorInfo named(path, manager.last_error());
  clear(0, &named);
  exceptions(exception_mask);
  if (m_arc_buf && m_arc_buf->is_open()) {
    if (!(m_flags & flag_no_header)) read_header();
    return;
  }
  setstate(state_fail | (m_buffer ? 0 : state_bad), &named);
}

}  // namespace tovak::io
