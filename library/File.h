#pragma once
// A file on the disk behind a system file descriptor. Paths are program paths (Windows-1251,
// "\" or "/"), mapped to the disk through the platform's path mapping. Text mode (no
// mode_binary) turns CR LF into LF and ends the data at a Ctrl-Z when reading; writing is never
// converted. No operation throws: failures are logged to "tovak.io" and kept in last_error.
#include "library/AbstractFile.h"
#include "library/ErrorInfo.h"

namespace tovak {

class File : public AbstractFile {
public:
    File() = default;
    ~File() override;

    // Refused when already open. Accepted modes, ate and binary aside: in; out or out+app;
    // out+trunc; in+out; in+out+trunc. A folder is never opened.
    bool open(const char* path, int mode) override;
    bool close() override;
    uint32_t size() override;
    bool flush() override;
    size_t read(void* buffer, size_t count) override;
    size_t write(const void* buffer, size_t count) override;
    int32_t seek(int32_t distance, int direction) override;
    const ErrorInfo* last_error() const override { return &m_error; }

    // Adopts a descriptor opened elsewhere, without owning it.
    bool attach(int handle, int mode);
    int handle() const { return m_handle; }

private:
    void capture_error();

    int m_handle = -1;
    bool m_owns_handle = false;
    SystemErrorInfo m_error{-1};
};

} // namespace tovak
