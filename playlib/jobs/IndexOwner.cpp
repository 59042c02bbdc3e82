/*
 * Tallies how an index's entries compare with a chunk chain and decides from that whether the
 * index belongs to the recording. OwnerAgainstChain sorts the entries into the three kinds and
 * Count adds them up for Own.
 */
#include "jobs/IndexOwner.h"

#include "card/CardLayout.h"

void IndexOwner::Count(uint64_t at, Naming naming)
{
    ++m_named;
    m_standing += naming == Naming::AsItStands ? 1 : 0;
    if (at != kCardSectorSize)
        return;
    m_firstStands = m_firstStands || naming == Naming::AsItStands;
    m_firstNamedOtherwise = m_firstNamedOtherwise || naming == Naming::Otherwise;
}

bool IndexOwner::Own() const
{
    // More than half must stand: 3 of 5 pass (6 > 5), 2 of 4 do not, nor does an empty index. An
    // unread first chunk adds to m_named but sets neither flag, so it cannot rule the index out by
    // itself.
    return m_standing * 2 > m_named && (m_firstStands || !m_firstNamedOtherwise);
}

IndexOwner OwnerAgainstChain(const std::map<uint64_t, ChunkHeader>& named, const std::map<uint64_t, ChunkHeader>& chain,
                             uint64_t chainEnd)
{
    IndexOwner owner;
    for (const auto& [at, chunk] : named) {
        if (at >= chainEnd)
            continue;
        const auto found = chain.find(at);
        if (found == chain.end() && at == kCardSectorSize) {
            // The chain could not take its first chunk (the drive could not read it): what stands
            // there is not known.
            owner.Count(at, IndexOwner::Naming::Unread);
            continue;
        }
        const bool stands =
            found != chain.end() && found->second.id == chunk.id && found->second.length == chunk.length;
        owner.Count(at, stands ? IndexOwner::Naming::AsItStands : IndexOwner::Naming::Otherwise);
    }
    return owner;
}
