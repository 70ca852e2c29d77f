#pragma once

// A batch of hand-ins on their way into the class pool: files as a platform read them (from a
// dialog, a drop, a folder, the command line), and the files inside ZIP archives among them, each
// named by its path, in the order given. Inflating an archive's members is the platform's, and may
// answer later (the page's decompression does): the batch goes into the pool whole, once nothing is
// awaited, so that the pool's order is the order given whatever answered first. No Qt.

#include "pool/classpool.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::pool {

// The most files read of one folder and everything below it.
inline constexpr std::size_t kMaxFolderFiles = 2000;

class Intake {
public:
    // A file read: its name as given (a path below a dropped folder keeps its folders, "a/b.csv"),
    // and its bytes, read up to kMaxSourceBytes + 1.
    void addFile(std::string name, std::string bytes);
    // A file that could not be read, with the reason.
    void addUnread(std::string name, std::string_view reason);

    // A member to inflate: its deflated bytes, and the size it must inflate to.
    struct Inflation {
        int id = 0;
        std::string_view deflated; // valid until the batch goes into the pool
        std::size_t size = 0;
    };
    // The members to inflate that were not asked for before.
    std::vector<Inflation> takeInflations();
    // The platform's answer for one of them: its bytes (at most size + 1), or none when it could
    // not inflate them.
    void inflated(int id, std::optional<std::string> bytes);

    // Nothing is awaited any more.
    bool ready() const { return m_awaited == 0; }
    // Adds the batch to the pool in the order given; only once, and only when ready.
    void addTo(ClassPool& pool);
    bool added() const { return m_added; }

private:
    struct Entry {
        std::string name;
        std::string pupilName;
        std::string bytes;
        std::string problem;
        std::size_t archive = 0;  // the entry of the archive it came from, for an inflation
        std::size_t offset = 0;   // of its deflated bytes in that archive
        std::size_t deflatedSize = 0;
        std::size_t size = 0;
        uint32_t crc = 0;
        int depth = 0;            // archives it lies in
        bool awaited = false;     // its inflation not answered yet
        bool asked = false;
        bool isArchive = false;   // expanded into the entries after it
        std::vector<std::size_t> members;
    };
    void take(std::size_t index);
    void order(std::size_t index, std::vector<std::size_t>& out) const;

    std::vector<Entry> m_entries;
    std::vector<std::size_t> m_roots;
    int m_awaited = 0;
    bool m_added = false;
};

// The name of the pupil a file's path suggests, for results that name none themselves: the file's
// name without its suffix, or, for a file the program named itself (ランダムウォーク-...), the folder it
// lies in, as a learning platform names a pupil's folder (without the platform's own numbers).
std::string PupilNameOfPath(std::string_view path);

} // namespace rw::pool
