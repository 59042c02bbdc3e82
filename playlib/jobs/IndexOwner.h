#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "jobs/MovieChunks.h"

// How an index's entries stand against the chunks of the file it lies in: whose index it is.
// The recorder reuses its files, so the index found in a recording may be one an older recording
// left there; a damaged entry, or a run of them, does not make a recording's own index another's.
class IndexOwner {
public:
    // What stands at the place one entry names.
    enum class Naming { AsItStands, Otherwise, Unread };

    // Counts one entry naming a sound or video chunk at file offset `at`.
    void Count(uint64_t at, Naming naming);
    // Whether the index is the recording's own: most of the chunks it names stand as it names
    // them, wherever in it those entries lie, and it names no other first chunk than the one
    // standing at the movie's start. Every recording's first chunk lies there, so an older
    // recording's index names its own first chunk where a newer one wrote another.
    bool Own() const;

private:
    size_t m_named = 0;
    size_t m_standing = 0;
    bool m_firstNamedOtherwise = false;
    bool m_firstStands = false;
};

// Whose index `named` (chunks by the place of their header) is, against the chunks of a chain
// (by place) that ends at `chainEnd`: a place behind the chain's end tells nothing.
IndexOwner OwnerAgainstChain(const std::map<uint64_t, ChunkHeader>& named, const std::map<uint64_t, ChunkHeader>& chain,
                             uint64_t chainEnd);
