/*
 * Keeps a class's hand-ins as a tree of entries: each file added is a root, and a ZIP is expanded
 * in place into member entries. Stored members are copied and CRC-checked at once; deflated ones
 * stay awaited until a caller collects them with takeInflations and answers through inflated,
 * which may expand nested archives in turn. Once ready, addTo walks each root depth first, passes
 * every entry that is not an archive to the ClassPool as bytes or as a named problem, then drops
 * the entries.
 */
#include "pool/intake.h"

#include "pool/archive.h"

#include <cassert>

namespace rw::pool {

namespace {

// An archive within an archive is read; one more within that is not (what a class hands in is
// never deeper, and each level could multiply the bytes).
constexpr int kDeepestArchive = 2;

// Only a file whose stem starts with this prefix takes its pupil's name from its folders; any
// other file is named by its own stem.
constexpr std::string_view kProgramsOwnName = "ランダムウォーク";

std::string_view BaseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Stem(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 leaves the name whole, so ".csv" stays ".csv", while "a.b.txt" gives
    // "a.b".
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Moodle names a pupil's folder "山田 太郎_1234_assignsubmission_file_".
std::string_view WithoutPlatformNumbers(std::string_view folder)
{
    const std::size_t marker = folder.find("_assignsubmission_");
    if (marker == std::string_view::npos)
        return folder;
    std::string_view name = folder.substr(0, marker);
    // "山田 太郎_1234_assignsubmission_file_" is cut to "山田 太郎_1234", then to "山田 太郎" because only
    // digits follow the last underscore; a non-numeric tail is kept.
    const std::size_t underscore = name.rfind('_');
    if (underscore != std::string_view::npos &&
        name.find_first_not_of("0123456789", underscore + 1) == std::string_view::npos)
        name = name.substr(0, underscore);
    return name;
}

} // namespace

std::string PupilNameOfPath(std::string_view path)
{
    const std::string_view stem = Stem(BaseName(path));
    const std::size_t slash = path.find_last_of("/\\");
    // "b.csv" gives "b", and so does a name with no folder.
    if (!stem.starts_with(kProgramsOwnName) || slash == std::string_view::npos)
        return std::string(stem);
    // The folders, innermost first: a learning platform's pupil folder wherever it lies, else the
    // innermost one, unless that is the archive itself (the class's, not a pupil's).
    std::string_view folders = path.substr(0, slash);
    std::string_view innermost;
    while (!folders.empty()) {
        const std::string_view folder = BaseName(folders);
        if (folder.find("_assignsubmission_") != std::string_view::npos)
            return std::string(WithoutPlatformNumbers(folder));
        if (innermost.empty())
            innermost = folder;
        const std::size_t up = folders.find_last_of("/\\");
        folders = up == std::string_view::npos ? std::string_view() : folders.substr(0, up);
    }
    // For "c.zip/ランダムウォーク.txt" the innermost folder is the archive, so the stem "ランダムウォーク" is
    // used.
    if (innermost.empty() || innermost.ends_with(".zip") || innermost.ends_with(".ZIP"))
        return std::string(stem);
    return std::string(innermost);
}

void Intake::addFile(std::string name, std::string bytes)
{
    Entry entry;
    entry.pupilName = PupilNameOfPath(name);
    entry.name = std::move(name);
    entry.bytes = std::move(bytes);
    m_roots.push_back(m_entries.size());
    m_entries.push_back(std::move(entry));
    // A root ZIP is expanded at once, so its stored members are ready before any inflation is
    // asked for.
    take(m_entries.size() - 1);
}

void Intake::addUnread(std::string name, std::string_view reason)
{
    Entry entry;
    entry.pupilName = PupilNameOfPath(name);
    entry.name = std::move(name);
    entry.problem = reason;
    m_roots.push_back(m_entries.size());
    m_entries.push_back(std::move(entry));
}

// Expands an archive that has just been read whole into its members.
void Intake::take(std::size_t index)
{
    // Entries with a problem, and bytes that do not look like a ZIP, stay plain sources.
    if (!m_entries[index].problem.empty() || !LooksLikeZip(m_entries[index].bytes))
        return;
    // Roots are at depth 0 and members one deeper, so archives at depths 0 and 1 expand and one at
    // depth 2 is named instead.
    if (m_entries[index].depth >= kDeepestArchive) {
        m_entries[index].problem = kZipTooMuch;
        return;
    }
    const ZipListing listing = ReadZipDirectory(m_entries[index].bytes);
    if (listing.members.empty()) {
        // An archive listing no members gets the listing's reason, or kNotResults when there is
        // none.
        m_entries[index].problem = listing.problem.empty() ? std::string(kNotResults) : listing.problem;
        return;
    }
    m_entries[index].isArchive = true;
    for (const ZipMember& member : listing.members) {
        Entry entry;
        entry.name = m_entries[index].name + "/" + member.path;
        entry.pupilName = PupilNameOfPath(member.path);
        entry.depth = m_entries[index].depth + 1;
        entry.problem = member.problem;
        entry.archive = index;
        entry.crc = member.crc;
        entry.size = member.size;
        if (entry.problem.empty() && member.size > kMaxSourceBytes)
            entry.problem = kTooLarge;
        if (entry.problem.empty()) {
            // Method 0 is stored: the member's bytes lie in the archive as they are, and only the
            // CRC is checked.
            if (member.method == 0) {
                entry.bytes = m_entries[index].bytes.substr(member.offset, member.size);
                if (Crc32(entry.bytes) != member.crc) {
                    entry.problem = kZipDamaged;
                    entry.bytes.clear();
                }
            } else {
                entry.offset = member.offset;
                entry.deflatedSize = member.compressedSize;
                entry.awaited = true;
                // m_awaited counts the members still waiting to be inflated.
                ++m_awaited;
            }
        }
        // Entries are reached by index rather than by reference because push_back can move the
        // vector's elements.
        m_entries[index].members.push_back(m_entries.size());
        m_entries.push_back(std::move(entry));
        // A stored member can itself be a ZIP and is expanded now; an awaited one is expanded
        // later, in inflated.
        if (!m_entries.back().awaited)
            take(m_entries.size() - 1);
    }
    if (!listing.problem.empty()) {
        // What could be listed counts; the rest is named on the archive.
        Entry entry;
        entry.name = m_entries[index].name;
        entry.problem = listing.problem;
        m_entries[index].members.push_back(m_entries.size());
        m_entries.push_back(std::move(entry));
    }
}

std::vector<Intake::Inflation> Intake::takeInflations()
{
    std::vector<Inflation> asked;
    // Each awaited entry is handed out only once, because asked is set; its id is its index in
    // m_entries.
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        Entry& entry = m_entries[k];
        if (!entry.awaited || entry.asked)
            continue;
        entry.asked = true;
        const std::string& archive = m_entries[entry.archive].bytes;
        asked.push_back({static_cast<int>(k), std::string_view(archive).substr(entry.offset, entry.deflatedSize),
                         entry.size});
    }
    return asked;
}

void Intake::inflated(int id, std::optional<std::string> bytes)
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_entries.size())
        return;
    const auto index = static_cast<std::size_t>(id);
    Entry& entry = m_entries[index];
    // Ids out of range and entries not awaiting bytes are ignored, so a repeated answer does
    // nothing.
    if (!entry.awaited)
        return;
    entry.awaited = false;
    --m_awaited;
    // A missing result, a wrong size or a wrong CRC all mark the member damaged.
    if (!bytes || bytes->size() != entry.size || Crc32(*bytes) != entry.crc) {
        entry.problem = kZipDamaged;
        return;
    }
    entry.bytes = std::move(*bytes);
    // Inflated bytes may be another archive, whose members can add new awaited entries; InflateAll
    // therefore loops until the intake is ready.
    take(index);
}

void Intake::order(std::size_t index, std::vector<std::size_t>& out) const
{
    // Preorder: an archive, then its members in listing order, recursively.
    out.push_back(index);
    for (std::size_t member : m_entries[index].members)
        order(member, out);
}

void Intake::addTo(ClassPool& pool)
{
    assert(ready());
    // Only the first call while ready adds anything; later calls return at once.
    if (m_added || !ready())
        return;
    m_added = true;
    std::vector<std::size_t> sequence;
    for (std::size_t root : m_roots)
        order(root, sequence);
    for (std::size_t k : sequence) {
        Entry& entry = m_entries[k];
        if (entry.isArchive)
            continue; // its members stand for it
        if (!entry.problem.empty())
            pool.addUnread(entry.name, entry.problem, entry.pupilName);
        else
            pool.add(entry.name, entry.bytes, entry.pupilName);
    }
    // The entries are cleared, so the bytes are released once the pool has read them.
    m_entries.clear();
    m_roots.clear();
}

} // namespace rw::pool
