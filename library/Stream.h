#pragma once
// The object streams' common base: the stream buffer, the registry of identities and factories,
// the state bits and the exception mask. A state bit that the mask covers raises
// tovak::io::Failure, whose text names the file.
#include "library/ErrorInfo.h"
#include "library/StreamBufEx.h"

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <cstdint>
#include <memory>
#include <set>
#include <streambuf>
#include <string>

namespace tovak::io {

class Registry;
namespace stream {
class BoostRegistry;
}

enum StreamState : int {
    state_bad = 1,
    state_eof = 2,
    state_fail = 4,
    state_object_lost = 8, // an object was skipped or a body length left unpatched
};

enum StreamFlags : int {
    flag_object_lengths = 2, // every object body is preceded by its length
    flag_no_header = 4, // file streams neither write nor read the header
};

// The 17 bytes every file stream starts with.
inline constexpr char kStreamSignature[] = "tovak::io::Stream";
inline constexpr size_t kStreamSignatureLength = 17;

class Stream {
public:
    // Objects written or read inside the bodies of others: deeper nesting fails the stream, the
    // same for writer and reader, so that nothing is saved that cannot be loaded.
    static constexpr int kMaxObjectNesting = 1000;

    // A format error of the stream (codes 1 to 5 have texts), then the file's own error.
    class Error : public ErrorInfo {
    public:
        Error(int code, const Stream* stream, const char* context = nullptr, const ErrorInfo* next = nullptr)
            : ErrorInfo(context, next), m_code(code), m_stream(stream)
        {
        }
        size_t text(char* out, size_t size) const override;

    private:
        int m_code;
        const Stream* m_stream;
    };

    using KeepAliveSet = std::set<boost::shared_ptr<void>, boost::owner_less<boost::shared_ptr<void>>>;

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual const char* description() const { return ""; }
    virtual ~Stream();

    int rdstate() const { return m_state; }
    // No bit but "object lost".
    bool good() const { return (m_state & ~state_object_lost) == 0; }
    // Adds bits; raises when the mask covers one, with `cause` as the error information.
    void setstate(int bits, const ErrorInfo* cause = nullptr);
    // Sets the state (bad added without a buffer); raises like setstate.
    void clear(int state = 0, const ErrorInfo* cause = nullptr);
    int exceptions() const { return m_exceptions; }
    void exceptions(int mask);
    int flags() const { return m_flags; }
    void flags(int flags) { m_flags = flags; }

    std::streambuf* rdbuf() const { return m_buffer; }
    // Sets a new buffer and answers the old one.
    std::streambuf* rdbuf(std::streambuf* buffer);
    StreamBufEx* file_buffer() const { return m_file_buffer; }

    Registry* registry() const { return m_registry; }
    // Takes `registry` (not owned); an owned registry goes.
    void set_registry(Registry* registry);
    // The registry, made (and owned) when there is none.
    Registry& ensure_registry();

    const std::string& name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    // Pairs of shared pointers and counted references met in this stream, and the shared objects
    // kept alive while the stream lives.
    stream::BoostRegistry& boost_registry();
    KeepAliveSet& keep_alive_set();
    // Whether shared pointers met in this stream own the object at `object` (its address as the
    // shared pointers hold it).
    bool shares(const void* object) const;

    // What failures name: the file buffer's name, else the buffer's class, else the stream's name.
    std::string failure_context() const;

protected:
    Stream();
    void init(std::streambuf* buffer, Registry* registry);
    void drop_tables();
    void set_file_buffer(StreamBufEx* buffer) { m_file_buffer = buffer; }
    void raise_if_covered(const ErrorInfo* cause)
    {
        if (m_state & m_exceptions)
            throw_failure_(cause);
    }
    [[noreturn]] void throw_failure_(const ErrorInfo* cause);

    std::string m_name;
    std::streambuf* m_buffer = nullptr;
    StreamBufEx* m_file_buffer = nullptr;
    Registry* m_registry = nullptr;
    bool m_owns_registry = false;
    int m_state = state_bad;
    int m_exceptions = state_bad | state_fail | state_object_lost;
    int m_flags = flag_object_lengths;

private:
    std::unique_ptr<stream::BoostRegistry> m_boost_registry;
    std::unique_ptr<KeepAliveSet> m_keep_alive;
};

} // namespace tovak::io
