/*
 * Keeps undo snapshots of a document, serialized by write_doc and reloaded by read_doc. With
 * m_cursor at the end the live document is in no snapshot; elsewhere it marks the one last loaded.
 * Call save_state before an edit, and undo_state or redo_state only while can_undo or can_redo
 * holds.
 */
#include "editor/DocWithUndo.h"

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
        auto buffer = std::make_shared<io::MemBuf>();
        {
            io::OStream stream(buffer.get());
            write_doc(stream);
        }
        m_history.push_back(std::move(buffer));
    } else {
        // The snapshot at the cursor already holds the state before the edit, so only the redo
        // states go.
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
        // With A and B saved and C live, save_state appends C; two back from the end is B.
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
    // An earlier undo or redo may have read this buffer to its end.
    buffer.pubseekoff(0, std::ios_base::beg, std::ios_base::in);
    io::IStream stream(&buffer);
    read_doc(stream);
}

} // namespace tovak
