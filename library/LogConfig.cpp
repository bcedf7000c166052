/*
 * Turns the text of a level file into thresholds and decides when that file is loaded. A tokenizer
 * pulls characters from a stream buffer, and read_log_config applies each value token to the level
 * set of the current section, using the token before it to pick the channel. Loading, reloading
 * and resetting take one mutex and move a state from pending through loading to loaded. A
 * per-thread flag lets the loading thread call back into ensure_log_config_loaded without locking
 * again.
 */
#include "library/LogConfig.h"

#include "library/FileBuf.h"
#include "library/LogLevels.h"
#include "library/LogStream.h"
#include "library/OpenWithFallbacks.h"
#include "platform/DebugOutput.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <mutex>
#include <string>

namespace tovak {
namespace {

enum class Token { end, section, error, warning, info, value, comment, directive, unknown };

// A parsed value. The sign is already folded into `number`, so "-3" has number -3; `star` also
// covers a sign with no digits after it.
struct Value {
    bool star = false;
    int sign = 0; // -1, 0 (none) or +1
    int32_t number = 0;
};

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// One-token lookahead parser: next() returns the kind, and section() or value() holds the payload
// until a later token of that kind overwrites it.
class Reader {
public:
    explicit Reader(std::streambuf& source) : m_source(source) { }

    Token next()
    {
        skip_space();
        int c = peek();
        if (c == EOF)
            return Token::end;
        switch (c) {
        case '[':
            take();
            read_section();
            return Token::section;
        case 'e':
        case 'w':
        case 'i':
            // The first letter alone decides the channel; the remaining letters are consumed so
            // that they don't become tokens of their own.
            while (is_letter(peek()))
                take();
            return c == 'e' ? Token::error : c == 'w' ? Token::warning : Token::info;
        case '=':
            take();
            skip_space();
            read_value(read_sign());
            return Token::value;
        case '+':
        case '-': {
            take();
            skip_space();
            int next = peek();
            if (next == EOF)
                return Token::unknown;
            if (next == '=') {
                // A sign directly followed by "=" has no meaning: the token is dropped.
                take();
                warn_sign_equals();
                return Token::unknown;
            }
            read_value(c == '+' ? 1 : -1);
            return Token::value;
        }
        case '*':
            take();
            // A star without a sign gives the same value as "+*".
            m_value = Value{true, 1, LogLevels::kAll};
            return Token::value;
        case ';':
            skip_line();
            return Token::comment;
        case '/':
            take();
            if (peek() == '/') {
                skip_line();
                return Token::comment;
            }
            // A single slash takes the character after it along, so "/x" is one unknown token.
            if (peek() != EOF)
                take();
            return Token::unknown;
        case '#':
            take();
            while (is_letter(peek()))
                take();
            skip_line();
            return Token::directive;
        default:
            take();
            return Token::unknown;
        }
    }

    const std::string& section() const { return m_section; }
    const Value& value() const { return m_value; }

private:
    int peek()
    {
        int c = m_source.sgetc();
        return c == std::char_traits<char>::eof() ? EOF : static_cast<unsigned char>(c);
    }
    // Advances by one character; callers peek first, so the end of the source is seen before
    // anything is taken.
    void take() { m_source.sbumpc(); }
    void skip_space()
    {
        while (is_space(peek()))
            take();
    }
    // Stops before the newline, which the next skip_space consumes.
    void skip_line()
    {
        for (int c = peek(); c != EOF && c != '\n'; c = peek())
            take();
    }
    int read_sign()
    {
        int c = peek();
        if (c == '+' || c == '-') {
            take();
            skip_space();
            return c == '+' ? 1 : -1;
        }
        return 0;
    }

    // Parses what follows an optional sign: a star, digits, or neither. With neither, the
    // character stays unread for the next token.
    void read_value(int sign)
    {
        skip_space();
        m_value = Value{};
        m_value.sign = sign;
        int c = peek();
        if (c == '*') {
            take();
            m_value.star = true;
            m_value.sign = sign < 0 ? -1 : 1;
        } else if (is_digit(c)) {
            int64_t number = 0;
            while (is_digit(peek())) {
                number = number * 10 + (peek() - '0');
                // Clamping after each digit keeps the 64-bit product from overflowing however long
                // the number is, and lets the negated result fit in int32_t.
                if (number > INT32_MAX)
                    number = INT32_MAX;
                take();
            }
            m_value.number = static_cast<int32_t>(sign < 0 ? -number : number);
            return;
        } else {
            m_value.star = true; // a sign alone is a star after the sign; "=" alone a bare star
        }
        m_value.number = m_value.sign > 0 ? LogLevels::kAll : m_value.sign < 0 ? -LogLevels::kAll : 0;
    }

    char escaped(int c)
    {
        switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        default:
            return static_cast<char>(c);
        }
    }

    // Reads the name after "[", across line ends if need be. A backslash takes the next character
    // into the name, so "\]" adds a bracket instead of ending it.
    void read_section()
    {
        m_section.clear();
        int quote = peek();
        bool quoted = quote == '"' || quote == '\'';
        if (quoted)
            take();
        for (int c = peek(); c != EOF; c = peek()) {
            take();
            if (c == ']' || (quoted && c == quote))
                break;
            if (c == '\\') {
                int e = peek();
                if (e == EOF)
                    break;
                take();
                m_section += escaped(e);
            } else {
                m_section += static_cast<char>(c);
            }
        }
        // The closing quote ended the loop, so in ["Core"] the "]" is still unread and is taken
        // here.
        if (quoted) {
            skip_space();
            if (peek() != EOF)
                take();
        }
    }

    void warn_sign_equals()
    {
        static std::atomic<bool> said{false};
        if (!said.exchange(true)) {
            platform::DebugOutput(
                "log configuration: a sign directly followed by \"=\" is not supported; token skipped\n");
        }
    }

    std::streambuf& m_source;
    std::string m_section;
    Value m_value;
};

// Merges a value into one channel's threshold: positive numbers only raise it, negative ones only
// lower it, and zero sets it to 0. "-*" lowers it to at most -1.
void apply(LogLevels& set, int kind, const Value& v)
{
    int32_t t = set.threshold(kind);
    if (v.star && v.sign < 0) {
        set.set_threshold(kind, t < -1 ? t : -1);
    } else if (v.number > 0) {
        set.set_threshold(kind, t > v.number ? t : v.number);
    } else if (v.number < 0) {
        // "-3" excludes level 3 itself: the limit is 3 - 1 = 2, so a threshold of 5 becomes 2 and
        // one of 1 stays.
        int32_t limit = -v.number - 1;
        set.set_threshold(kind, t < limit ? t : limit);
    } else {
        set.set_threshold(kind, 0);
    }
}

// 0 pending, 1 loading, 2 loaded.
std::atomic<int> g_config_state{0};
// Set only on the thread that is parsing the file. A record logged there would otherwise wait on
// config_mutex, which that same thread already holds.
thread_local bool t_loading = false;

// Allocated and never freed, so it can still be locked while statics are destroyed.
std::mutex& config_mutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

// Returns whether the file could be opened, not whether its contents made sense.
bool load_file(const char* path)
{
    LogLevels& global = LogLevelsRegistry::global_levels();
    global.suspend();
    bool loaded = false;
    {
        File file;
        if (open_with_fallbacks(file, path, mode_in)) {
            io::BasicFileBuf buffer;
            buffer.attach(&file, path);
            read_log_config(buffer);
            buffer.close();
            loaded = true;
        }
    }
    global.resume();
    return loaded;
}

} // namespace

void read_log_config(std::streambuf& source)
{
    Reader reader(source);
    // Starts empty, so values before the first section header go to the set with the empty name.
    std::string current;
    Token previous = Token::unknown;
    for (;;) {
        Token token = reader.next();
        if (token == Token::end)
            break;
        if (token == Token::comment)
            continue;
        if (token == Token::section) {
            current = reader.section();
            if (current != "*" && current != "!")
                LogLevelsRegistry::levels(current);
        } else if (token == Token::value) {
            LogLevels& set = LogLevelsRegistry::levels(current);
            switch (previous) {
            case Token::error:
                apply(set, log_kind_error, reader.value());
                break;
            case Token::warning:
                apply(set, log_kind_warning, reader.value());
                break;
            case Token::info:
                apply(set, log_kind_info, reader.value());
                break;
            // Without a keyword directly before it, a value applies to all three channels. In
            // "error +3 -5" the +3 is for errors only, but -5 follows a value and so reaches every
            // channel.
            default:
                for (int kind = 0; kind < 3; ++kind)
                    apply(set, kind, reader.value());
            }
            if (current == "*")
                LogLevelsRegistry::copy_default_to_all();
        }
        previous = token;
    }
}

void ensure_log_config_loaded()
{
    if (g_config_state.load(std::memory_order_acquire) == 2 || t_loading)
        return;
    std::lock_guard<std::mutex> guard(config_mutex());
    // Checked again under the lock: a thread that waited here finds the state at 2 and leaves
    // without loading a second time.
    if (g_config_state.load(std::memory_order_acquire) != 0)
        return;
    g_config_state.store(1);
    t_loading = true;
    load_file(log_config_file_name());
    t_loading = false;
    // Stored even when the file could not be opened, so a missing file is not tried again for each
    // record. The release pairs with the acquire load above, making the thresholds visible to
    // threads that skip the lock.
    g_config_state.store(2, std::memory_order_release);
}

bool reload_log_config(const char* path)
{
    std::lock_guard<std::mutex> guard(config_mutex());
    // Values merge with existing thresholds, so the sets are reset first to keep earlier settings
    // from affecting the result.
    LogLevelsRegistry::reset_all();
    g_config_state.store(1);
    t_loading = true;
    bool loaded = load_file(path);
    t_loading = false;
    g_config_state.store(2, std::memory_order_release);
    return loaded;
}

void reset_log_config()
{
    std::lock_guard<std::mutex> guard(config_mutex());
    LogLevelsRegistry::reset_all();
    // Back to pending: the next ensure_log_config_loaded call reads the program's file again.
    g_config_state.store(0, std::memory_order_release);
}

} // namespace tovak
