/*
 * Looks for another program version and offers its page. Start runs Run on the thread member; Run
 * downloads the text, lets UpdateNotice decide whether there is an offer, and shows the box on
 * that same thread. The URL client is shared with the destructor, which cancels a download under
 * way.
 */
#include "map/UpdateCheck.h"

#include "map/MapStringIds.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"

namespace {

constexpr char16_t kVersionMark[] = u"VER:";
// A version text is a line; anything longer is not one.
constexpr size_t kMaxVersionText = 4096;
constexpr int kSuccessFirst = 200;
constexpr int kSuccessLast = 299;

}  // namespace

std::u16string VersionFromText(const std::u16string& text)
{
    if (text.find(kVersionMark) == std::u16string::npos)
        return {};
    const size_t start = text.find_first_not_of(u"VER:");
    return start == std::u16string::npos ? std::u16string() : text.substr(start);
}

std::u16string DownloadVersionText(platform::UrlClient& client, const std::string& url)
{
    const std::optional<platform::UrlAnswer> answer = client.Get(url, kMaxVersionText);
    if (!answer || answer->status < kSuccessFirst || answer->status > kSuccessLast)
        return {};
    return VersionFromText(platform::FromAnsi(answer->body));
}

std::optional<std::u16string> UpdateNotice(const std::u16string& downloaded, const std::u16string& pageUrl,
                                           const StringLoader& load)
{
    // The versions are compared for equality, not order, so an older version is offered as well.
    if (downloaded.empty() || downloaded == kCurrentProgramVersion)
        return std::nullopt;
    std::u16string text = load(MapString::kUpdateAvailable) + u"\r\n\r\n" + load(MapString::kCurrentVersion) +
                          kCurrentProgramVersion + u"   →   " + load(MapString::kUpdateVersion) + downloaded + u"\r\n" +
                          u"\r\n\r\n\r\nURL : \r\n" + pageUrl;
    // A cut takes the end of the text, where the page address stands.
    text.resize(std::min(text.size(), kMaxUpdateNotice));
    return text;
}

CUpdateCheck::CUpdateCheck(std::string host, StringLoader load) : m_host(std::move(host)), m_load(std::move(load)) {}

CUpdateCheck::~CUpdateCheck()
{
    // The thread member, which goes first, waits for the check that the cancel ends.
    m_client.Cancel();
}

bool CUpdateCheck::Start()
{
    return m_thread.Start([this] {
        Run();
        return 0u;
    });
}

void CUpdateCheck::Run()
{
    const std::u16string version = DownloadVersionText(m_client, m_host + kUpdateVersionPath);
    const std::u16string page = platform::ToUtf16(m_host + kUpdatePagePath);
    const std::optional<std::u16string> notice = UpdateNotice(version, page, m_load);
    if (!notice)
        return;
    // The thread stays here until the box is answered, so Wait can time out while it is open.
    if (platform::MessageBox(nullptr, *notice, m_load(MapString::kUpdateCaption), platform::MB_YESNO) ==
        platform::IDYES)
        platform::ShellExecute(nullptr, u"open", page);
}
