#include "recording/WZCardAVICodec.h"

// The bases keep the files' addresses only; the files are built before anything uses them.
WZCardAVICodec::WZCardAVICodec(QDiskSystem* card)
    : AVIDec(&m_readFile), AVIEnc(&m_writeFile), CardRecorderData(&m_readFile), m_readFile(card), m_writeFile(card)
{
}

WZCardAVICodec::~WZCardAVICodec()
{
    AVIDec::Close();
    AVIEnc::Close();
}
