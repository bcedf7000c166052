/*
 * Lists a folder once, in the constructor, and keeps the matching entries in a shared read-only
 * list. The kind mask is not applied there but by the iterators, which step over unwanted entries
 * as they move. Iterators share ownership of the list, so they stay usable after the search object
 * is gone, and they do not see later changes on disk. Names are matched in UTF-8 and stored in
 * Windows-1251.
 */
#include "library/DirectorySearch.h"

#include "library/PathText.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace tovak {

std::string DirectorySearch::Entry::path() const { return join_path(folder_text, name); }

DirectorySearch::DirectorySearch(const char* pattern, int kind_mask)
    : m_pattern(pattern ? pattern : ""), m_mask(kind_mask)
{
    PathParts parts = split_path(m_pattern);
    std::string wildcard(parts.name);
    wildcard += parts.extension;
    bool rooted = !m_pattern.empty() && is_path_separator(m_pattern[0]);
    std::string folder(parts.folder);
    // A rooted pattern such as "\*.txt" may have an empty folder part. Without this step the
    // current folder would be listed instead of the root.
    if (folder.empty() && rooted)
        folder = "/";
    std::vector<platform::DirectoryEntry> listing;
    // With an empty wildcard or a failed listing m_handle stays empty, which makes begin() equal
    // to end(); the caller gets no separate error.
    if (wildcard.empty()
        || !platform::ListDirectory(folder.empty() ? std::string(".") : platform::MapPath(folder), listing)) {
        return;
    }
    std::string utf8Wildcard = platform::Cp1251ToUtf8(wildcard);
    auto found = std::make_shared<std::vector<FindData>>();
    for (const auto& entry : listing) {
        if (!platform::MatchWildcard(utf8Wildcard, entry.name))
            continue;
        FindData data;
        const platform::FileStatus& st = entry.status;
        if (st.isDirectory)
            data.attributes |= find_directory;
        // Whatever is not a folder counts as archive: a plain file gets 0x20, a hidden read-only
        // one 0x20 + 0x02 + 0x01 = 0x23.
        if (!st.isDirectory)
            data.attributes |= find_archive;
        if (st.isReadOnly)
            data.attributes |= find_read_only;
        if (st.isHidden)
            data.attributes |= find_hidden;
        data.creation_time = st.changedSeconds;
        data.access_time = st.accessedSeconds;
        data.write_time = st.modifiedSeconds;
        data.size = st.size;
        data.name = platform::Utf8ToCp1251(entry.name);
        found->push_back(std::move(data));
    }
    if (!found->empty())
        m_handle = std::move(found);
}

DirectorySearch::iterator DirectorySearch::begin() const
{
    if (!m_handle)
        return iterator();
    // The folder is derived again by the constructor's rule, but without MapPath, so the paths of
    // the entries keep the spelling of the caller's pattern.
    PathParts parts = split_path(m_pattern);
    std::string folder(parts.folder);
    if (folder.empty() && !m_pattern.empty() && is_path_separator(m_pattern[0]))
        folder = "/";
    return iterator(m_handle, folder, m_mask);
}

DirectorySearch::iterator::iterator(Handle handle, std::string folder, int mask)
    : m_handle(std::move(handle)), m_folder(std::move(folder)), m_mask(mask)
{
    settle();
}

// Folders need bit 1 of the mask and everything else bit 2, so a mask of 3 accepts both and 0
// accepts nothing.
bool DirectorySearch::iterator::wanted(const FindData& data) const
{
    bool isFolder = (data.attributes & find_directory) != 0;
    return isFolder ? (m_mask & folders) != 0 : (m_mask & files) != 0;
}

// Leaves m_index alone when the current entry is already wanted, so a caller that wants to advance
// must increment it first. At the end of the list only m_valid changes and m_entry keeps its
// previous content, so compare with end() before dereferencing.
void DirectorySearch::iterator::settle()
{
    m_valid = false;
    if (!m_handle)
        return;
    while (m_index < m_handle->size() && !wanted((*m_handle)[m_index]))
        ++m_index;
    if (m_index >= m_handle->size())
        return;
    const FindData& data = (*m_handle)[m_index];
    // The attributes are or-ed in below, so bits of the previous entry would remain without this
    // reset. A hidden file, 0x22 in the find data, becomes 1 + 2 = 3 here.
    m_entry = Entry();
    if (data.attributes & find_archive)
        m_entry.attributes |= Entry::archive;
    if (data.attributes & find_hidden)
        m_entry.attributes |= Entry::hidden;
    if (data.attributes & find_read_only)
        m_entry.attributes |= Entry::read_only;
    if (data.attributes & find_directory)
        m_entry.attributes |= Entry::folder;
    if (data.attributes & find_system)
        m_entry.attributes |= Entry::system;
    m_entry.folder_text = m_folder;
    m_entry.name = data.name;
    m_entry.size = data.size;
    m_entry.write_time = data.write_time;
    m_valid = true;
}

DirectorySearch::iterator& DirectorySearch::iterator::operator++()
{
    // Incrementing an iterator that has reached the end does nothing.
    if (m_valid) {
        ++m_index;
        settle();
    }
    return *this;
}

} // namespace tovak
