/*
 * Checks that a password-protected recording opens through the password callback and then reads
 * like its plain twin. The fixture builds a plain recording in memory, protects a copy, writes it
 * to a temporary directory and opens it with the decoder, while a PasswordAsker supplies answers
 * and records the requests. The callback registration and the remembered passwords are reached
 * through free functions, not the fixture. A test must therefore register its asker before
 * opening, and needs a password not yet remembered if it expects to be asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording/AVIDec.h"
#include "card/DiskFileIO.h"
#include "card/PWDInfo.h"
#include "support/recording/AviFixture.h"
#include "base/EventCallbacks.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

using namespace avitest;

// What the password callback was asked and what it answers, in turn.
struct PasswordAsker {
    std::vector<std::string> answers;
    size_t calls = 0;
    std::vector<std::u16string> paths;
    std::vector<bool> hadHint;
    std::u16string lastHint;

    // Static, so that it can serve as a plain function pointer; the asker itself travels in user
    // as an integer.
    static int Answer(int32_t key, void* data, uintptr_t user)
    {
        auto* self = reinterpret_cast<PasswordAsker*>(user);
        auto* request = static_cast<PasswordRequest*>(data);
        EXPECT_EQ(key, kEventKeyPassword);
        self->paths.emplace_back(request->path);
        self->hadHint.push_back(request->hint != nullptr);
        if (request->hint)
            self->lastHint = request->hint;
        // The request gets a pointer into answers, so that vector must stay unchanged while the
        // request is in use. Once the answers run out the password field is left as it came, which
        // stands for the user giving up.
        if (self->calls < self->answers.size())
            request->password = self->answers[self->calls].c_str();
        ++self->calls;
        return 0;
    }
};

class AviProtectedReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AviFixtureOptions options;
        // Two seconds of 5 frames at rate 5, the 10 frames that ExpectPlainContent counts.
        options.secondFrames = {5, 5};
        options.rate = 5;
        options.userDataLength = 12;
        m_plain = BuildAvi(options);
    }
    // The askers are locals of the test bodies and are gone by now; the registration must not keep
    // pointing at one.
    void TearDown() override { SetEventCallback(kEventKeyPassword, nullptr, 0); }

    // Writes a protected copy under a fresh name and opens it.
    int OpenProtected(const std::string& password, const std::u16string& hint = u"the usual",
                      uint8_t delta = kProtectDelta, uint32_t cryptLength = 276)
    {
        // Protects a copy, because m_plain remains the reference for ExpectPlainContent.
        std::vector<uint8_t> bytes = m_plain.bytes;
        ProtectAvi(bytes, password, hint, delta, cryptLength);
        return OpenFile(bytes);
    }
    int OpenFile(const std::vector<uint8_t>& bytes)
    {
        // The running number gives every open its own path, so a password remembered for an
        // earlier file of the test is not found under this one.
        const std::string path = m_dir.File("protected" + std::to_string(m_count++) + ".avi");
        EXPECT_TRUE(WriteFile(path, bytes));
        m_path = platform::ToUtf16(path);
        return m_dec.Open(m_path.c_str(), true);
    }
    void Ask(PasswordAsker& asker)
    {
        SetEventCallback(kEventKeyPassword, PasswordAsker::Answer, reinterpret_cast<uintptr_t>(&asker));
    }
    // The protected recording reads exactly as the plain one.
    void ExpectPlainContent()
    {
        // On disk the first four bytes are raised by the delta; the reader has to report the plain
        // code.
        EXPECT_EQ(m_dec.GetContext()->firstFourcc, kFccRIFF);
        EXPECT_EQ(m_dec.GetTotalFrames(), 10);
        EXPECT_EQ(m_dec.GetFramesPerSecond(), 5);
        video_buf_t* frame = nullptr;
        for (const auto& expected : m_plain.frames) {
            ASSERT_NE(m_dec.NextVideoFrame(&frame), nullptr);
            EXPECT_EQ(std::vector<uint8_t>(frame->data, frame->data + frame->size), expected);
        }
        m_dec.FreeVideoFrame(frame);
        audio_buf_t* audio = nullptr;
        // Audio starts at its first chunk although the video has been read to the end, so the two
        // keep separate read positions.
        for (const auto& expected : m_plain.audio) {
            ASSERT_NE(m_dec.ReadAudioFrame(&audio), nullptr);
            EXPECT_EQ(std::vector<uint8_t>(audio->data, audio->data + audio->size), expected);
        }
        m_dec.FreeAudioFrame(audio);
    }

    AviFixture m_plain;
    testsupport::TempDir m_dir;
    int m_count = 0;
    std::u16string m_path;
    // Declared before m_dec, which holds its address, and so destroyed after it. m_dir comes
    // earlier still and outlives both.
    DiskFileIO m_file;
    AVIDec m_dec{&m_file};
};

TEST_F(AviProtectedReaderTest, AsksUntilTheAnswerOpensAndRemembersIt)
{
    PasswordAsker asker;
    asker.answers = {"wrong-1", "wrong-2", "Kestrel-41"};
    Ask(asker);
    ASSERT_EQ(OpenProtected("Kestrel-41", u"bird and number"), 0);
    EXPECT_EQ(asker.calls, 3u);
    EXPECT_EQ(asker.paths.front(), m_path);
    EXPECT_EQ(asker.lastHint, u"bird and number");
    ExpectPlainContent();
    EXPECT_EQ(PWDInfo_Find(m_path.c_str()), std::optional<std::string>("Kestrel-41"));

    // Opened again, the remembered password does it without asking.
    const std::u16string path = m_path;
    m_dec.Close();
    // Restarts the count and with it the answers: a request now would get "wrong-1" and show in
    // calls.
    asker.calls = 0;
    ASSERT_EQ(m_dec.Open(path.c_str(), true), 0);
    EXPECT_EQ(asker.calls, 0u);
    ExpectPlainContent();
}

TEST_F(AviProtectedReaderTest, TheFifthAnswerIsNotTried)
{
    PasswordAsker asker;
    asker.answers = {"a1", "a2", "a3", "a4", "Osprey-5"};
    Ask(asker);
    EXPECT_EQ(OpenProtected("Osprey-5"), 1);
    // Four answers are tried. The fifth request is still made, but its answer, though right, does
    // not open the file and is not remembered.
    EXPECT_EQ(asker.calls, 5u);
    EXPECT_FALSE(m_dec.IsOpen());
    EXPECT_FALSE(m_file.IsOpen());
    EXPECT_FALSE(PWDInfo_Find(m_path.c_str()));
}

TEST_F(AviProtectedReaderTest, GivingUpOrNoCallbackFails)
{
    // No callback is registered at this point, so there is nobody to ask.
    EXPECT_EQ(OpenProtected("Heron-77"), 1);
    PasswordAsker asker;  // answers nothing
    Ask(asker);
    EXPECT_EQ(OpenProtected("Heron-77"), 1);
    EXPECT_EQ(asker.calls, 1u);
}

TEST_F(AviProtectedReaderTest, KnownPasswordsAreTriedBeforeAsking)
{
    const std::u16string elsewhere = platform::ToUtf16(m_dir.File("elsewhere.avi"));
    // Remembered for another path. The asker has no answers, so opening can succeed only through
    // this password, which is then stored for the new path too.
    PWDInfo_Set(elsewhere.c_str(), "Plover-12");
    PasswordAsker asker;
    Ask(asker);
    ASSERT_EQ(OpenProtected("Plover-12"), 0);
    EXPECT_EQ(asker.calls, 0u);
    EXPECT_EQ(PWDInfo_Find(m_path.c_str()), std::optional<std::string>("Plover-12"));
    ExpectPlainContent();
}

TEST_F(AviProtectedReaderTest, HintsAsTheProtectionRecordHoldsThem)
{
    PasswordAsker asker;
    Ask(asker);
    // A "cryp" chunk shorter than its record gives a request without a hint.
    EXPECT_EQ(OpenProtected("Curlew-3", u"short", kProtectDelta, 100), 1);
    ASSERT_EQ(asker.hadHint.size(), 1u);
    EXPECT_FALSE(asker.hadHint[0]);
    // A hint that fills all 128 units without a terminator is cut to 127.
    const std::u16string full(128, u'x');
    // hadHint still holds the entry of the first open, hence back() for this one.
    EXPECT_EQ(OpenProtected("Curlew-3", full), 1);
    ASSERT_TRUE(asker.hadHint.back());
    EXPECT_EQ(asker.lastHint, std::u16string(127, u'x'));
}

TEST_F(AviProtectedReaderTest, EveryAcceptedDeltaOpens)
{
    for (uint8_t delta : {5, 9, 21, 29}) {
        SCOPED_TRACE(static_cast<int>(delta));
        PasswordAsker asker;
        // A password per delta, since one remembered in an earlier round would be tried before
        // asking.
        asker.answers = {"Sanderling-" + std::to_string(delta)};
        Ask(asker);
        ASSERT_EQ(OpenProtected(asker.answers[0], u"", delta), 0);
        ExpectPlainContent();
    }
}

TEST_F(AviProtectedReaderTest, HintIsFoundPastAContinuationPart)
{
    AviFixtureOptions options;
    options.secondFrames = {5, 5};
    options.rate = 5;
    options.index = false;
    options.avixFrames = 3;
    std::vector<uint8_t> bytes = BuildAvi(options).bytes;
    // The protected bytes include a continuation part, so the search for the hint has to get past
    // it.
    ProtectAvi(bytes, "Dunlin-8", u"after the part");
    PasswordAsker asker;
    asker.answers = {"Dunlin-8"};
    Ask(asker);
    ASSERT_EQ(OpenFile(bytes), 0);
    EXPECT_EQ(asker.lastHint, u"after the part");
}

TEST_F(AviProtectedReaderTest, TruncatedProtectedFilesFailCleanly)
{
    std::vector<uint8_t> bytes = m_plain.bytes;
    ProtectAvi(bytes, "Godwit-2", u"hint");
    PasswordAsker asker;
    asker.answers = {"Godwit-2"};
    // The enciphered window covers offsets 8 to 327, so a cut at 327 leaves it one byte short. The
    // count restarts for each cut so that the right password is on offer every time.
    for (size_t cut : {size_t{4}, size_t{12}, size_t{16}, size_t{200}, size_t{327}}) {
        asker.calls = 0;
        Ask(asker);
        EXPECT_EQ(OpenFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))), 1) << cut;
    }
}

}  // namespace
