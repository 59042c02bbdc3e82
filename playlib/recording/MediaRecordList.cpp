/*
 * Chooses between file codecs and card codecs by source mode, walks the record list and opens
 * single entries in an auxiliary codec. The current and next codecs serve the engine, while the
 * auxiliary one serves queries, so opening an entry does not disturb the engine's two slots. Mode,
 * records, cursor and auxiliary codec share m_lock, which is not recursive: a thread that holds it
 * must not call another method that takes it. Engine calls are made without the lock.
 */
#include "recording/MediaRecordList.h"

#include "card/QDiskSystem.h"

// The three card codecs keep using the same card reader, so m_card has to be declared, and so
// initialised, before them.
MediaRecordList::MediaRecordList(PlayListEngine& engine, QDiskSystem* card)
    : m_engine(engine),
      m_card(card ? *card : LibDiskSystem()),
      m_currentCard(&m_card),
      m_nextCard(&m_card),
      m_auxCard(&m_card)
{
}

MediaRecordList::~MediaRecordList()
{
    // Member codecs are destroyed after this body ends, so the engine must let go of them here.
    m_engine.CloseAll();
}

MediaDecoderInstance* MediaRecordList::CurrentDecoder()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mode == kSourceCard ? static_cast<MediaDecoderInstance*>(&m_currentCard) : &m_currentFile;
}

MediaDecoderInstance* MediaRecordList::NextDecoder()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mode == kSourceCard ? static_cast<MediaDecoderInstance*>(&m_nextCard) : &m_nextFile;
}

WZCodecInstance* MediaRecordList::CurrentRecorderData()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mode == kSourceCard ? static_cast<WZCodecInstance*>(&m_currentCard) : &m_currentFile;
}

// Each comparison converts the codec's address to its decoder base, so the pointer must be one
// that CurrentDecoder or NextDecoder could return. Only addresses are compared, so no lock is
// needed.
WZCodecInstance* MediaRecordList::RecorderDataOf(const MediaDecoderInstance* decoder)
{
    if (decoder == &m_currentFile)
        return &m_currentFile;
    if (decoder == &m_nextFile)
        return &m_nextFile;
    if (decoder == &m_currentCard)
        return &m_currentCard;
    if (decoder == &m_nextCard)
        return &m_nextCard;
    return nullptr;
}

int MediaRecordList::SetMediaSourceMode(int32_t mode)
{
    // The engine is closed before the lock is taken and bound again after it is released. Records
    // returned earlier become invalid once the list is cleared.
    m_engine.CloseAll();
    MediaDecoderInstance* current = nullptr;
    MediaDecoderInstance* next = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_records.clear();
        m_paths.clear();
        m_cursor = 0;
        m_mode = mode == kSourceCard ? kSourceCard : kSourceHostFiles;
        current = m_mode == kSourceCard ? static_cast<MediaDecoderInstance*>(&m_currentCard) : &m_currentFile;
        next = m_mode == kSourceCard ? static_cast<MediaDecoderInstance*>(&m_nextCard) : &m_nextFile;
    }
    return m_engine.BindDecoders(current, next);
}

int32_t MediaRecordList::GetMediaSourceMode()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mode;
}

WZFileInfo* MediaRecordList::GetFirstRecord(int32_t* index)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_records.empty())
        return nullptr;
    m_cursor = 0;
    if (index)
        *index = 0;
    return &m_records.front();
}

WZFileInfo* MediaRecordList::GetNextRecord(const WZFileInfo* previous)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_records.empty())
        return nullptr;
    // In a plain forward walk previous is the record at the cursor, and one step is enough.
    // Otherwise the list is searched by address: with three records and previous the third, the
    // search stops at 2, the step makes it 3 and the result is null.
    if (m_cursor < m_records.size() && &m_records[m_cursor] == previous) {
        ++m_cursor;
    } else {
        m_cursor = 0;
        while (m_cursor < m_records.size() && &m_records[m_cursor] != previous)
            ++m_cursor;
        if (m_cursor < m_records.size())
            ++m_cursor;
    }
    return m_cursor < m_records.size() ? &m_records[m_cursor] : nullptr;
}

std::vector<std::u16string> MediaRecordList::GetFileNameList()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<std::u16string> names;
    names.reserve(m_records.size());
    for (const WZFileInfo& record : m_records) {
        const char16_t* path = record.path;
        names.emplace_back(path);
    }
    // A later GetNextRecord finds the cursor past the end and falls back to the search.
    m_cursor = m_records.size();
    return names;
}

// The lock moves to the caller and is released when the returned object is destroyed.
std::unique_lock<std::mutex> MediaRecordList::LockRecords()
{
    return std::unique_lock<std::mutex>(m_lock);
}

// The caller must hold m_lock. There is one auxiliary codec per source mode, so opening an entry
// closes the one opened before, and interfaces handed out for it now refer to the new entry.
MediaDecoderInstance* MediaRecordList::OpenAuxiliary(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_records.size())
        return nullptr;
    const char16_t* path = m_records[static_cast<size_t>(index)].path;
    MediaDecoderInstance* decoder = m_mode == kSourceCard ? static_cast<MediaDecoderInstance*>(&m_auxCard) : &m_auxFile;
    decoder->Close();
    return decoder->Open(path, true) == 0 ? decoder : nullptr;
}

MediaDecoderInstance* MediaRecordList::OpenDecoderByIndex(int32_t index, MediaDecoderInstance** decoder,
                                                          MediaEncoderInstance** encoder, WZCodecInstance** recorder)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // On failure the out pointers are left as they were.
    MediaDecoderInstance* opened = OpenAuxiliary(index);
    if (!opened)
        return nullptr;
    if (decoder)
        *decoder = opened;
    if (encoder)
        *encoder = m_mode == kSourceCard ? static_cast<MediaEncoderInstance*>(&m_auxCard) : &m_auxFile;
    if (recorder)
        *recorder = m_mode == kSourceCard ? static_cast<WZCodecInstance*>(&m_auxCard) : &m_auxFile;
    return opened;
}

WZCodecInstance* MediaRecordList::OpenCodecInstanceByIndex(int32_t index)
{
    WZCodecInstance* recorder = nullptr;
    return OpenDecoderByIndex(index, nullptr, nullptr, &recorder) ? recorder : nullptr;
}

void MediaRecordList::CloseCodecInstance(WZCodecInstance* recorder)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Both bases of the codec have a Close, so each is named in full: one ends reading, the other
    // writing.
    if (recorder == static_cast<WZCodecInstance*>(&m_auxFile)) {
        m_auxFile.AVIDec::Close();
        m_auxFile.AVIEnc::Close();
    } else if (recorder == static_cast<WZCodecInstance*>(&m_auxCard)) {
        m_auxCard.AVIDec::Close();
        m_auxCard.AVIEnc::Close();
    }
}
