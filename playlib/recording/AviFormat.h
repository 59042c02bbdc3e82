#pragma once

// Every byte of a recording that the library reads or writes: the AVI structure (RIFF, the
// "hdrl" headers, the movie lists, the "idx1" index, AVIX continuation parts), the blocks that
// follow audio and video chunks ("USR1", "RLOG"), the recorder's fixed fields and data blocks
// of card recordings, the recorder chunks after the RIFF ("wzh1", "gps1", "gsrh", "gsr1",
// "iqdh", "iqd1", "cryp") and the recorder header. Integers are little-endian; each record is
// packed and its size checked here, so the structures can be read and written as they lie in
// the file.

#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are read and written in host order");

// ---- Four-character codes ----

// The four bytes in the order written, read as one little-endian word.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kFccRIFF = MakeFourCC('R', 'I', 'F', 'F');
constexpr uint32_t kFccQIFF = MakeFourCC('Q', 'I', 'F', 'F');  // first id of a vendor-only recording
constexpr uint32_t kFccAVI = MakeFourCC('A', 'V', 'I', ' ');
constexpr uint32_t kFccAVIX = MakeFourCC('A', 'V', 'I', 'X');
constexpr uint32_t kFccLIST = MakeFourCC('L', 'I', 'S', 'T');
constexpr uint32_t kFccHdrl = MakeFourCC('h', 'd', 'r', 'l');
constexpr uint32_t kFccAvih = MakeFourCC('a', 'v', 'i', 'h');
constexpr uint32_t kFccStrl = MakeFourCC('s', 't', 'r', 'l');
constexpr uint32_t kFccStrh = MakeFourCC('s', 't', 'r', 'h');
constexpr uint32_t kFccStrf = MakeFourCC('s', 't', 'r', 'f');
constexpr uint32_t kFccStrd = MakeFourCC('s', 't', 'r', 'd');
constexpr uint32_t kFccOdml = MakeFourCC('o', 'd', 'm', 'l');
constexpr uint32_t kFccDmlh = MakeFourCC('d', 'm', 'l', 'h');
constexpr uint32_t kFccMovi = MakeFourCC('m', 'o', 'v', 'i');
constexpr uint32_t kFccIdx1 = MakeFourCC('i', 'd', 'x', '1');
constexpr uint32_t kFccJUNK = MakeFourCC('J', 'U', 'N', 'K');
constexpr uint32_t kFccVids = MakeFourCC('v', 'i', 'd', 's');
constexpr uint32_t kFccAuds = MakeFourCC('a', 'u', 'd', 's');
constexpr uint32_t kFccMJPG = MakeFourCC('M', 'J', 'P', 'G');
constexpr uint32_t kFccH264 = MakeFourCC('H', '2', '6', '4');
// Movie-list members.
constexpr uint32_t kFcc00db = MakeFourCC('0', '0', 'd', 'b');
constexpr uint32_t kFcc00dc = MakeFourCC('0', '0', 'd', 'c');
constexpr uint32_t kFcc01wb = MakeFourCC('0', '1', 'w', 'b');
// Blocks behind audio and video chunk data.
constexpr uint32_t kFccUSR1 = MakeFourCC('U', 'S', 'R', '1');
constexpr uint32_t kFccRLOG = MakeFourCC('R', 'L', 'O', 'G');
// Recorder chunks after the RIFF.
constexpr uint32_t kFccWzh1 = MakeFourCC('w', 'z', 'h', '1');
constexpr uint32_t kFccGps1 = MakeFourCC('g', 'p', 's', '1');
constexpr uint32_t kFccGsrh = MakeFourCC('g', 's', 'r', 'h');
constexpr uint32_t kFccGsr1 = MakeFourCC('g', 's', 'r', '1');
constexpr uint32_t kFccIqdh = MakeFourCC('i', 'q', 'd', 'h');
constexpr uint32_t kFccIqd1 = MakeFourCC('i', 'q', 'd', '1');
constexpr uint32_t kFccCryp = MakeFourCC('c', 'r', 'y', 'p');
// Recorder data blocks of card recordings.
constexpr uint32_t kFccWZGI = MakeFourCC('W', 'Z', 'G', 'I');
constexpr uint32_t kFccWZGS = MakeFourCC('W', 'Z', 'G', 'S');
constexpr uint32_t kFccWZIQ = MakeFourCC('W', 'Z', 'I', 'Q');

// The recorder header's chunk id for a vendor: 'w', 'z', 'h' + (id >> 8), '1' + (id & 0xFF),
// each byte wrapping at 256.
constexpr uint32_t VendorHeaderChunkId(uint32_t vendorId)
{
    return MakeFourCC('w', 'z', static_cast<char>('h' + ((vendorId >> 8) & 0xFF)),
                      static_cast<char>('1' + (vendorId & 0xFF)));
}

#pragma pack(push, 1)

// ---- Chunks and lists ----

// Lengths are never padded: the next chunk begins right after the last data byte.
struct AviChunkHeader {
    uint32_t id;
    uint32_t length;
};
static_assert(sizeof(AviChunkHeader) == 8, "chunk header");

// "RIFF", "QIFF" or "LIST": the length counts the type and the members.
struct AviListHeader {
    uint32_t id;
    uint32_t length;
    uint32_t type;
};
static_assert(sizeof(AviListHeader) == 12, "list header");

// ---- "hdrl" ----

// "avih"
struct AviMainHeader {
    uint32_t microSecPerFrame;
    uint32_t maxBytesPerSec;
    uint32_t paddingGranularity;
    uint32_t flags;
    uint32_t totalFrames;  // of the first RIFF; 0 means unknown
    uint32_t initialFrames;
    uint32_t streams;
    uint32_t suggestedBufferSize;
    uint32_t width;
    uint32_t height;
    uint32_t reserved[4];
};
static_assert(sizeof(AviMainHeader) == 56, "avih");
static_assert(offsetof(AviMainHeader, totalFrames) == 16, "avih total frames is its fifth word");
constexpr uint32_t kAviFlagHasIndex = 0x10;

// "strh": frames (or blocks) per second = rate / scale.
struct AviStreamHeader {
    uint32_t type;  // "vids" or "auds"
    uint32_t handler;
    uint32_t flags;
    uint16_t priority;
    uint16_t language;
    uint32_t initialFrames;
    uint32_t scale;
    uint32_t rate;
    uint32_t start;
    uint32_t length;
    uint32_t suggestedBufferSize;
    uint32_t quality;
    uint32_t sampleSize;
};
static_assert(sizeof(AviStreamHeader) == 48, "strh");
static_assert(offsetof(AviStreamHeader, scale) == 20, "strh scale");

// "strf" of "vids".
struct AviBitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(AviBitmapInfoHeader) == 40, "BITMAPINFOHEADER");

// "strf" of "auds".
struct AviWaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};
static_assert(sizeof(AviWaveFormat) == 16, "WAVEFORMAT");
constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatPcmAlt = 2;     // read as PCM too
constexpr uint16_t kWaveFormatImaAdpcm = 17;  // 4 bits per sample; a block of A bytes holds 2A - 7 samples

// "strd" is kept only when it is exactly this long.
constexpr uint32_t kAviStreamDataLength = 136;

// ---- "movi" and "idx1" ----

// The offset counts from the list type "movi": the chunk header lies at (position of "movi")
// + offset, its data 8 bytes further.
struct AviIndexEntry {
    uint32_t id;
    uint32_t flags;
    uint32_t offset;
    uint32_t length;
};
static_assert(sizeof(AviIndexEntry) == 16, "idx1 entry");
constexpr uint32_t kAviIndexKeyFrame = 0x10;
constexpr uint32_t kAviIndexVideoFlags = 0x12;  // what the writer puts on video entries
constexpr uint32_t kAviIndexAudioFlags = 0;

// Movie data of one RIFF past this many bytes makes the writer start an AVIX part.
constexpr uint32_t kAviMovieLimit = 0x7D000000;
// A chunk the reader does not know that claims this many bytes or more ends the walk.
constexpr uint32_t kAviWalkLengthLimit = 0x78000000;

// "USR1" user data directly after an audio chunk's last byte (outside its length).
struct AviUserDataHeader {
    uint32_t magic;   // "USR1"
    uint16_t length;  // 1..498, else there is no block
};
static_assert(sizeof(AviUserDataHeader) == 6, "USR1 header");
constexpr uint16_t kMaxUserDataLength = 498;

// The user-data record the reader puts behind the audio bytes of an audio chunk.
struct AviUserDataRecord {
    uint32_t chunkNumber;  // audio chunk (second) it belongs to
    uint32_t headerSize;   // kAviUserDataRecordHeader
    uint32_t length;       // L
};
static_assert(sizeof(AviUserDataRecord) == 12, "user-data record header");
constexpr uint32_t kAviUserDataRecordHeader = 12;
constexpr uint32_t kMaxUserDataRecord = kAviUserDataRecordHeader + kMaxUserDataLength;  // 510

// "RLOG" log block, kAviLogGap bytes after a video chunk's data.
struct AviLogHeader {
    uint32_t magic;  // "RLOG"
    uint32_t unknown;
    uint32_t length;  // taken when below kAviLogLengthLimit
};
static_assert(sizeof(AviLogHeader) == 12, "RLOG header");
constexpr uint32_t kAviLogGap = 10;
constexpr uint32_t kAviLogLengthLimit = 512;

// ---- Header of a file written by the system's writer ----

// RIFF, "hdrl" list and "avih" (88 bytes).
struct AviFileHeader {
    AviListHeader riff;        // "RIFF", length, "AVI "
    AviListHeader hdrl;        // "LIST", header bytes - 20, "hdrl"
    AviChunkHeader avihChunk;  // "avih", 56
    AviMainHeader avih;
};
static_assert(sizeof(AviFileHeader) == 88, "file header");
static_assert(offsetof(AviFileHeader, avih) == 32, "avih data");
static_assert(offsetof(AviFileHeader, avih) + offsetof(AviMainHeader, totalFrames) == 48, "avih total frames");
static_assert(offsetof(AviFileHeader, avih) + offsetof(AviMainHeader, width) == 64, "avih width");
static_assert(offsetof(AviFileHeader, avih) + offsetof(AviMainHeader, height) == 68, "avih height");

// Video "strl" (116 bytes).
struct AviVideoStreamList {
    AviListHeader strl;        // "LIST", 108, "strl"
    AviChunkHeader strhChunk;  // "strh", 48
    AviStreamHeader strh;
    AviChunkHeader strfChunk;  // "strf", 40
    AviBitmapInfoHeader strf;
};
static_assert(sizeof(AviVideoStreamList) == 116, "video strl");

// Audio "strl" (92 bytes).
struct AviAudioStreamList {
    AviListHeader strl;        // "LIST", 84, "strl"
    AviChunkHeader strhChunk;  // "strh", 48
    AviStreamHeader strh;
    AviChunkHeader strfChunk;  // "strf", 16
    AviWaveFormat strf;
};
static_assert(sizeof(AviAudioStreamList) == 92, "audio strl");

// "odml" list (24 bytes): total frames of all RIFF parts.
struct AviOdmlList {
    AviListHeader odml;        // "LIST", 16, "odml"
    AviChunkHeader dmlhChunk;  // "dmlh", 4
    uint32_t totalFrames;
};
static_assert(sizeof(AviOdmlList) == 24, "odml list");

// Start of an AVIX continuation part (24 bytes): RIFF length = chunk bytes + 16, list length
// = chunk bytes + 4.
struct AviContinuationHeader {
    AviListHeader riff;  // "RIFF", length, "AVIX"
    AviListHeader movi;  // "LIST", length, "movi"
};
static_assert(sizeof(AviContinuationHeader) == 24, "AVIX part header");

// With both streams: 88 + 116 + 92 + 24 = 320 bytes, then the "movi" list header.
constexpr uint32_t kAviHeaderBytesBoth =
    sizeof(AviFileHeader) + sizeof(AviVideoStreamList) + sizeof(AviAudioStreamList) + sizeof(AviOdmlList);
static_assert(kAviHeaderBytesBoth == 320, "writer's header bytes");
// 132 = offset of the video stream's rate in a file whose video "strl" follows the 88 bytes.
static_assert(sizeof(AviFileHeader) + offsetof(AviVideoStreamList, strh) + offsetof(AviStreamHeader, rate) == 132,
              "video rate");

// ---- Fixed fields of recordings written by the recorder (card recordings) ----

constexpr uint32_t kCardAviTotalFramesOffset = 48;
constexpr uint32_t kCardAviWidthOffset = 64;
constexpr uint32_t kCardAviHeightOffset = 68;
constexpr uint32_t kCardAviFpsOffset = 132;        // low byte of the video rate
constexpr uint32_t kCardAviStartTimeOffset = 310;  // year - 2000, month, day, hour, minute, second
constexpr uint32_t kCardAviStartTimeLength = 6;
constexpr uint32_t AVI_GSENSOR_XYZ_ADDR = 317;  // 3 G-sensor parameter bytes
constexpr uint32_t kCardAviRecorderByteOffset = 321;
constexpr uint32_t kCardAviDirectoryOffset = 322;
constexpr uint32_t kCardAviVendorIdOffset = 338;
constexpr uint32_t kCardAviMovieListOffset = 500;    // "LIST"
constexpr uint32_t kCardAviMovieLengthOffset = 504;  // S
constexpr uint32_t kCardAviMovieTypeOffset = 508;    // "movi"; "idx1" begins at 508 + S

// The 32 bytes at kCardAviDirectoryOffset: block addresses (0 = the default address).
struct CardAviDirectory {
    uint32_t iqAddress;
    uint32_t gsensorAddress;
    uint32_t gpsAddress;
    uint8_t unknown[4];
    uint16_t vendorId;
    uint8_t rest[14];
};
static_assert(sizeof(CardAviDirectory) == 32, "card recording directory");
static_assert(kCardAviDirectoryOffset + offsetof(CardAviDirectory, vendorId) == kCardAviVendorIdOffset, "vendor id");

// Default block addresses: the last 96 KiB of a 128 MiB recording.
constexpr uint32_t kCardIqBlockDefault = 0x7FE8000;
constexpr uint32_t kCardGsensorBlockDefault = 0x7FF0000;
constexpr uint32_t kCardGpsBlockDefault = 0x7FF8000;
// The room each block has from its address, its header included: the distance between the
// default addresses (the GPS block's ends with the file). Nothing the recorder writes is longer.
constexpr uint32_t kCardDataBlockSpan = 0x8000;

// A recorder data block: magic, data length L; the data begin at kCardBlockDataOffset
// (kCardIqBlockDataOffset for image quality). It is read as whole sectors:
// ((L + 519) / 512) x 512 bytes.
struct CardDataBlockHeader {
    uint32_t magic;  // "WZGI", "WZGS" or "WZIQ"
    uint32_t length;
};
static_assert(sizeof(CardDataBlockHeader) == 8, "card data block header");
constexpr uint32_t kCardBlockDataOffset = 8;
constexpr uint32_t kCardIqBlockDataOffset = 12;

constexpr uint32_t CardDataBlockReadLength(uint32_t dataLength)
{
    return (dataLength + 519) / 512 * 512;
}

// ---- Recorder records ----

constexpr uint32_t kGpsRecordSize = 32;
constexpr uint32_t kGsensorRecordSize = 8;
constexpr uint32_t kIqRecordStride = 24;
constexpr uint32_t kIqHeaderSize = 12;  // "iqdh", passed through unchanged

// "gsrh": byte length of the "gsr1" data and the 3 parameter bytes.
struct GsensorChunkHeader {
    uint32_t dataLength;
    uint8_t params[3];
};
static_assert(sizeof(GsensorChunkHeader) == 7, "gsrh");

// The recorder header ("wzh1" or its vendor variant): 72 bytes, 36 in old "0400" files.
struct WZAviHeader {
    char version[4];  // "0500", or "0400" for an old 36-byte header
    uint8_t kind;     // 4 in the header built for a card recording
    uint16_t width;
    uint16_t height;
    uint8_t unknown9[6];
    uint8_t resolutionClass;
    uint8_t zero16;
    uint8_t framesPerSecond;
    uint8_t startTime[6];  // year - 2000, month, day, hour, minute, second
    uint16_t sizeMiB;      // at most 128 for card recordings
    uint8_t zero26;
    uint8_t noFrames;      // 1 when the recording has no usable frames
    uint8_t recorderByte;  // card offset 321
    uint8_t zero29[3];
    uint32_t totalFrames;
    uint32_t vendorId;  // the card stores 16 bits
    uint32_t flags;     // kHeaderFlagVendorOnly
    uint8_t unknown44[28];
};
static_assert(sizeof(WZAviHeader) == 72, "recorder header");
static_assert(offsetof(WZAviHeader, resolutionClass) == 15, "resolution class");
static_assert(offsetof(WZAviHeader, framesPerSecond) == 17, "frames per second");
static_assert(offsetof(WZAviHeader, sizeMiB) == 24, "size");
static_assert(offsetof(WZAviHeader, totalFrames) == 32, "total frames");
static_assert(offsetof(WZAviHeader, vendorId) == 36, "vendor id");
static_assert(offsetof(WZAviHeader, flags) == 40, "flags");
constexpr uint32_t kWZAviHeaderSize = sizeof(WZAviHeader);
constexpr uint32_t kWZAviHeaderOldSize = 36;  // version "0400": the first 36 bytes
constexpr char kWZAviHeaderVersion[] = "0500";
constexpr char kWZAviHeaderVersionOld[] = "0400";
constexpr uint32_t kHeaderFlagVendorOnly = 1;

// Resolution class of the recorder header by frame size; 0 for any other size.
constexpr uint8_t ResolutionClass(uint32_t width, uint32_t height)
{
    if (width == 1920 && height == 1080)
        return 8;
    if (width == 1280 && height == 720)
        return 1;
    if ((width == 1280 && height == 480) || (width == 1440 && height == 240))
        return 5;
    if (width == 640 && height == 480)
        return 2;
    if (width == 640 && (height == 360 || height == 390))
        return 6;
    if (width == 720 && (height == 480 || height == 240))
        return 3;
    if (width == 720 && (height == 576 || height == 288))
        return 4;
    return 0;
}

// ---- Protection ----

// "cryp": check block, mode and hint.
struct AviProtectionChunk {
    uint8_t check[16];   // r0..r7 (0..127), then r0+0 .. r7+7, enciphered after a cipher reset
    uint32_t mode;       // 1
    char16_t hint[128];  // up to 127 units and a terminator, zero-filled
};
static_assert(sizeof(AviProtectionChunk) == 276, "cryp");
static_assert(offsetof(AviProtectionChunk, hint) == 20, "cryp hint");
constexpr uint32_t kProtectionMode = 1;

// The writer adds this to each byte of "RIFF".
constexpr uint8_t kProtectDelta = 0x15;
// Deltas the reader accepts: below 32 and d & 3 == 1.
constexpr bool IsProtectDelta(uint8_t d)
{
    return d < 32 && (d & 3) == 1;
}
// Cipher mode and the enciphered bytes from offset 8 (their first 8 are "AVI LIST" in plain).
constexpr int ProtectCipherMode(uint8_t d)
{
    return d & 3;
}
constexpr uint32_t ProtectedWindowLength(uint8_t d)
{
    return ((d >> 2) & 7) * 64;
}
constexpr uint32_t kProtectedWindowOffset = 8;
constexpr char kProtectCheckText[] = "AVI LIST";

#pragma pack(pop)

// A recorder header chunk of 36 bytes with version "0400" is an old header; any other one
// shorter than 72 bytes is an old header of unknown version. Old headers are read as they are
// and never rewritten in the current form.
enum class RecorderHeaderKind { Current, Old0400, OldUnknown };

inline RecorderHeaderKind ClassifyRecorderHeader(const uint8_t* header, uint32_t length)
{
    if (length >= kWZAviHeaderSize)
        return RecorderHeaderKind::Current;
    if (length == kWZAviHeaderOldSize && header[0] == '0' && header[1] == '4' && header[2] == '0' && header[3] == '0')
        return RecorderHeaderKind::Old0400;
    return RecorderHeaderKind::OldUnknown;
}

// What the first 12 bytes of a file make of it.
enum class AviFileStart { Plain, Protected, NotRecording };

// "RIFF"/"QIFF" with "AVI "/"AVIX" at 8 is plain; bytes 0..3 that are "RIFF" each raised by the
// same accepted delta are protected (delta out); anything else is not a recording.
inline AviFileStart ClassifyAviStart(const uint8_t* first12, uint8_t* delta)
{
    auto word = [first12](int at) {
        return static_cast<uint32_t>(first12[at]) | static_cast<uint32_t>(first12[at + 1]) << 8 |
               static_cast<uint32_t>(first12[at + 2]) << 16 | static_cast<uint32_t>(first12[at + 3]) << 24;
    };
    const uint32_t id = word(0);
    const uint32_t form = word(8);
    if ((id == kFccRIFF || id == kFccQIFF) && (form == kFccAVI || form == kFccAVIX)) {
        *delta = 0;
        return AviFileStart::Plain;
    }
    const uint8_t d = static_cast<uint8_t>(first12[0] - 'R');
    if (static_cast<uint8_t>(first12[1] - 'I') != d || static_cast<uint8_t>(first12[2] - 'F') != d ||
        static_cast<uint8_t>(first12[3] - 'F') != d || !IsProtectDelta(d)) {
        return AviFileStart::NotRecording;
    }
    *delta = d;
    return AviFileStart::Protected;
}
