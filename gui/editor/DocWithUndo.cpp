/*
 * Keeps the undo history as a list of whole-document buffers with a cursor into it. While the
 * cursor is at the end, the live document is not in the list; otherwise the cursor marks the
 * snapshot last read. Saving, undoing and redoing all branch on or move this cursor, and loading
 * goes through read_at_cursor.
 */
#include "gui/editor/DocWithUndo.h"

#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"

namespace tovak {

namespace {
Logger g_undo_log("UndoBug", Logger::info);
} // namespace

DocWithUndo::DocWithUndo() : m_cursor(m_history.end()) { }

DocWithUndo::~DocWithUndo() = default;

void DocWithUndo::save_state()
{
    g_undo_log << "DocWithUndo::save_state()" << std::endl;
    if (m_cursor == m_history.end()) {
        std::shared_ptr<io::MemBuf> buffer;
        if (m_history.size() >= kMaxSnapshots) {
            // The oldest snapshot goes anyway: its block takes the new one, already grown to size.
            buffer = std::move(m_history.front());
            m_history.pop_front();
            buffer->pubseekpos(0, std::ios_base::in | std::ios_base::out);
        } else {
            buffer = std::make_shared<io::MemBuf>();
            // A snapshot is about as long as the one before it.
            if (!m_history.empty())
                buffer->reserve(m_history.back()->size() + 256);
        }
        {
            io::OStream stream(buffer.get());
            write_doc(stream);
        }
        m_history.push_back(std::move(buffer));
    } else {
        // With A, B, C stored and the cursor on B, this drops C; B already holds the present
        // document, so nothing is written.
        m_history.erase(std::next(m_cursor), m_history.end());
        m_cursor = m_history.end();
    }
    if (m_history.size() > kMaxSnapshots)
        m_history.pop_front();
}

void DocWithUndo::undo_state()
{
    g_undo_log << "DocWithUndo::undo_state()" << std::endl;
    if (m_cursor == m_history.end()) {
        save_state();
        // The live document was just saved so that redo can reach it. With A, B stored and C live,
        // the list becomes A, B, C, and the cursor goes to B, the second from the end.
        m_cursor = std::prev(m_history.end(), 2);
    } else {
        --m_cursor;
    }
    read_at_cursor();
}

void DocWithUndo::redo_state()
{
    ++m_cursor;
    read_at_cursor();
}

bool DocWithUndo::can_undo() const { return !m_history.empty() && m_cursor != m_history.begin(); }

bool DocWithUndo::can_redo() const { return m_cursor != m_history.end() && std::next(m_cursor) != m_history.end(); }

void DocWithUndo::clear_history()
{
    m_history.clear();
    m_cursor = m_history.end();
}

void DocWithUndo::read_at_cursor()
{
    io::MemBuf& buffer = **m_cursor;
    // Only the read position is rewound, as a snapshot may be read many times.
    buffer.pubseekoff(0, std::ios_base::beg, std::ios_base::in);
    io::IStream stream(&buffer);
    read_doc(stream);
}

} // namespace tovak
