#include "recording/WZAVICodec.h"

// The bases keep the files' addresses only; the files are built before anything uses them.
WZAVICodec::WZAVICodec() : AVIDec(&m_readFile), AVIEnc(&m_writeFile), HostRecorderData(&m_readFile, &m_writeFile) {}

WZAVICodec::~WZAVICodec()
{
    AVIDec::Close();
    AVIEnc::Close();
}
