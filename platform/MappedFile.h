#pragma once
// A whole file mapped read-only into memory (the archive layer reads its archives this way).
#include <cstddef>
#include <string>

namespace platform {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file at `utf8Path` (a path on disk, see MapPath); false when it cannot be opened or
    // mapped. An empty file opens with no bytes. A mapping already held is let go first.
    bool Open(const std::string& utf8Path);
    void Close();

    bool IsOpen() const { return m_open; }
    const unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    bool m_open = false;
};

} // namespace platform
