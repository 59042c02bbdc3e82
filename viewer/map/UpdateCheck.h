#pragma once

#include "platform/core/Thread.h"
#include "platform/core/UrlClient.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The check for a newer program: it reads the vendor's version text and, when it names another
// version, offers to open the vendor's update page. The program carries it but never starts it.

constexpr char16_t kCurrentProgramVersion[] = u"2.0.0.0";
// The vendor's web host and the two files on it.
constexpr char kUpdateHost[] = "https://www.ondraviewer.org";
constexpr char kUpdateVersionPath[] = "/taiou/dr_updata/mv-tx650_tx660/mv-tx650_tx660_sw_version.txt";
constexpr char kUpdatePagePath[] = "/taiou/dr_updata/mv-tx650_tx660/mv-tx650_tx660.html";

// The version a downloaded text names: the text without the characters 'V', 'E', 'R' and ':' that
// lead it, when it holds "VER:"; empty otherwise.
std::u16string VersionFromText(const std::u16string& text);
// The version text at the address, read with the client; empty when it cannot be had (not
// reachable, not a success, not a version).
std::u16string DownloadVersionText(platform::UrlClient& client, const std::string& url);

using StringLoader = std::function<std::u16string(uint32_t id)>;
// The offer's text for a downloaded version; nullopt when there is nothing to offer (no version, or
// the current one). At most kMaxUpdateNotice characters.
std::optional<std::u16string> UpdateNotice(const std::u16string& downloaded, const std::u16string& pageUrl,
                                           const StringLoader& load);
constexpr size_t kMaxUpdateNotice = 2080;

// Runs the check on a thread of its own: download, compare, and the Yes/No box without owner; Yes
// opens the update page. The object stops a check under way when it goes.
class CUpdateCheck {
public:
    CUpdateCheck(std::string host, StringLoader load);
    ~CUpdateCheck();
    CUpdateCheck(const CUpdateCheck&) = delete;
    CUpdateCheck& operator=(const CUpdateCheck&) = delete;

    // False when a check still runs or no thread can be made.
    bool Start();
    // Waits for the check to end; false when the time ran out.
    bool Wait(uint32_t timeoutMs) { return m_thread.Join(timeoutMs); }

private:
    static constexpr uint32_t kTimeoutSeconds = 10;

    void Run();

    const std::string m_host;
    const StringLoader m_load;
    platform::UrlClient m_client{kTimeoutSeconds};
    platform::Thread m_thread;
};
