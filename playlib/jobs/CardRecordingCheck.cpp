#include "jobs/CardRecordingCheck.h"

#include <map>

#include "card/FileReadAt.h"
#include "card/CardLayout.h"
#include "card/QDiskFileIO.h"
#include "jobs/IndexOwner.h"
#include "jobs/MovieChunks.h"
#include "recording/AviFormat.h"
#include "recording/CardRecorderData.h"
#include "recording/WZCardAVICodec.h"

namespace {

// Where an index entry's chunk header lies in the file, when the chunk stands whole inside the
// recording's one movie list; -1 otherwise. Entries count their offsets from the movie list's
// type ("movi"), 4 bytes before its start.
int64_t ChunkInsideMovie(const avi_reader_t& ctx, const AviIndexEntry& entry)
{
    if (ctx.movieLists.size() != 1 || !IsMovieChunk(entry.id))
        return -1;
    const avi_movie_list_t& movie = ctx.movieLists.front();
    const int64_t at = movie.start - 4 + entry.offset;
    const int64_t end = at + static_cast<int64_t>(sizeof(AviChunkHeader)) + entry.length;
    return at >= movie.start && end <= movie.start + movie.length ? at : -1;
}

// What stands where the entry points, inside the movie list.
IndexOwner::Naming NamingOf(FileIOInstance& file, const avi_reader_t& ctx, const AviIndexEntry& entry)
{
    const int64_t at = ChunkInsideMovie(ctx, entry);
    AviChunkHeader header{};
    if (at < 0)
        return IndexOwner::Naming::Otherwise;
    if (!ReadAt(file, at, &header, sizeof(header)))
        return IndexOwner::Naming::Unread;
    return header.id == entry.id && header.length == entry.length ? IndexOwner::Naming::AsItStands
                                                                  : IndexOwner::Naming::Otherwise;
}

// How the index's entries agree with the chunks that stand where they point, looked at once.
struct IndexStanding {
    size_t standing = 0;        // entries naming a chunk inside the movie list as it stands
    uint32_t videoEntries = 0;  // of those, the video ones
    IndexOwner owner;
};

IndexStanding LookAtIndex(FileIOInstance& file, const avi_reader_t& ctx)
{
    IndexStanding look;
    for (const AviIndexEntry& entry : ctx.index) {
        if (!IsMovieChunk(entry.id))
            continue;
        const IndexOwner::Naming naming = NamingOf(file, ctx, entry);
        const bool stands = naming == IndexOwner::Naming::AsItStands;
        const int64_t at = ChunkInsideMovie(ctx, entry);
        look.owner.Count(at < 0 ? 0 : static_cast<uint64_t>(at), naming);
        look.standing += stands ? 1 : 0;
        look.videoEntries += stands && IsVideoChunk(entry.id) ? 1 : 0;
    }
    return look;
}

// Whether every index entry names the chunk that stands where it points, inside the movie list,
// and the header counts the index's video entries. A chunk after the last one indexed is left
// out on purpose: a repair leaves out the chunk that a cut cut off.
bool IndexAgreesWithMovie(const avi_reader_t& ctx, const IndexStanding& look)
{
    return !ctx.index.empty() && ctx.indexLength == ctx.index.size() * sizeof(AviIndexEntry) &&
           look.standing == ctx.index.size() && ctx.mainHeader.totalFrames == look.videoEntries;
}

// The chunks the recording's own index reaches inside the movie list, each marked with whether a
// repair must keep it: it stands as named, or the card cannot tell (the drive cannot read it).
std::vector<ReachedChunk> ReachedChunks(FileIOInstance& file, const avi_reader_t& ctx)
{
    std::map<uint64_t, ReachedChunk> byPlace;
    for (const AviIndexEntry& entry : ctx.index) {
        const int64_t at = ChunkInsideMovie(ctx, entry);
        if (at < 0)
            continue;
        const bool stands = NamingOf(file, ctx, entry) != IndexOwner::Naming::Otherwise;
        const auto [place, added] = byPlace.emplace(
            static_cast<uint64_t>(at), ReachedChunk{static_cast<uint64_t>(at), entry.id, entry.length, stands});
        // Two entries naming one place (one of them damaged): the one that stands there counts.
        if (!added && stands && !place->second.standsAsNamed)
            place->second = ReachedChunk{static_cast<uint64_t>(at), entry.id, entry.length, stands};
    }
    std::vector<ReachedChunk> reached;
    reached.reserve(byPlace.size());
    for (const auto& [at, chunk] : byPlace)
        reached.push_back(chunk);
    return reached;
}

// A recording enciphered with a password would make the reader ask for it.
bool Enciphered(FileIOInstance& file)
{
    uint8_t start[12] = {};
    uint8_t delta = 0;
    return ReadAt(file, 0, start, sizeof(start)) && ClassifyAviStart(start, &delta) == AviFileStart::Protected;
}

bool GsensorReadable(FileIOInstance& file)
{
    CardRecorderData recorder(&file);
    int32_t length = 0;
    GsensorChunkHeader header{};
    uint8_t* samples = recorder.ReadGSensorData(&length, &header);
    if (!samples)
        return false;
    recorder.FreeData(samples);
    return length > 0;
}

}  // namespace

CardRecordingCondition ExamineCardRecording(QDiskSystem& card, const std::u16string& name)
{
    CardRecordingCondition condition;
    QDiskFileIO file(&card);
    if (!file.Open(name.c_str(), u"rb"))
        return condition;
    condition.gsensorReadable = GsensorReadable(file);
    if (!Enciphered(file)) {
        WZCardAVICodec reader(&card);
        if (reader.AVIDec::Open(name.c_str(), true) == 0 && reader.GetContext()) {
            const avi_reader_t& ctx = *reader.GetContext();
            const IndexStanding look = LookAtIndex(file, ctx);
            condition.whole = IndexAgreesWithMovie(ctx, look);
            if (look.owner.Own())
                condition.reached = ReachedChunks(file, ctx);
        }
        reader.AVIDec::Close();
    }
    file.Close();
    return condition;
}

bool OpensWhole(QDiskSystem& card, const std::u16string& name, size_t entries, uint32_t frames)
{
    WZCardAVICodec reader(&card);
    bool whole = reader.AVIDec::Open(name.c_str(), true) == 0 && reader.GetContext();
    if (whole) {
        const avi_reader_t& ctx = *reader.GetContext();
        whole = ctx.videoFormat.format != kVideoFormatNone && ctx.index.size() == entries &&
                ctx.mainHeader.totalFrames == frames;
        for (size_t i = 0; whole && i < ctx.index.size(); ++i)
            whole = ChunkInsideMovie(ctx, ctx.index[i]) >= 0;
    }
    reader.AVIDec::Close();
    return whole;
}
