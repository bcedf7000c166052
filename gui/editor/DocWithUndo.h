#pragma once
// A document that can step back and forth through whole snapshots of itself. Before every change
// the owner calls save_state, which writes the complete document into a memory buffer kept in the
// history; undo_state and redo_state read an older or a newer snapshot back. There are no inverse
// operations: undo is a full reload.
#include "library/MemBuf.h"

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>

namespace tovak {

namespace io {
class IStream;
class OStream;
} // namespace io

class DocWithUndo {
public:
    static constexpr size_t kMaxSnapshots = 1000;

    DocWithUndo();
    virtual ~DocWithUndo();
    DocWithUndo(const DocWithUndo&) = delete;
    DocWithUndo& operator=(const DocWithUndo&) = delete;

    // Records the present document before a change. After an undo or a redo it only drops the
    // snapshots past the one read last, which then stands for the state before the change.
    void save_state();
    // Preconditions: can_undo / can_redo. A snapshot that cannot be read raises the stream's
    // failure; the document then holds what was read before it.
    void undo_state();
    void redo_state();
    bool can_undo() const;
    bool can_redo() const;
    // Drops every snapshot: the document starts a history of its own.
    void clear_history();

    size_t snapshot_count() const { return m_history.size(); }
    // The snapshot at that index, oldest first (for tests and measurements).
    const io::MemBuf& snapshot(size_t index) const { return **std::next(m_history.begin(), index); }

protected:
    virtual void write_doc(io::OStream& stream) const = 0;
    virtual bool read_doc(io::IStream& stream) = 0;

private:
    using History = std::list<std::shared_ptr<io::MemBuf>>;
    void read_at_cursor();

    History m_history;
    // end(): the document was not produced by the last undo or redo.
    History::iterator m_cursor;
};

} // namespace tovak
