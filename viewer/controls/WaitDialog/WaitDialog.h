#pragma once

#include "controls/ControlStrings.h"

#include "platform/ui/Dialog.h"

#include <atomic>
#include <cstdint>
#include <thread>

// Posted by the wait dialog's worker to the dialog when the job has returned.
constexpr uint32_t WM_WAITDLG_DONE = 0x401;

// Runs a job on a worker thread while the calling thread keeps handling window messages, and
// returns the job's result. The dialog (template 274) shows only when the job still runs a
// second after the start, so short jobs never show it; the thread's other windows take no
// input until the job has returned. One object runs one job.
class CWaitDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 274;
    static constexpr int kProgressId = 1152;
    static constexpr int kTextId = 1153;

    // The job: runs whole on the worker, reads its context with GetUserData and stores its
    // outcome with SetResult; what it returns is not used.
    using WaitJobProc = int (*)(CWaitDialog* dialog);

    // `owner` keeps the dialog above that window (none: a free window); `strings` gives the text
    // shown with the moving bar in the UI language (none: in English).
    explicit CWaitDialog(platform::HWND owner, StringLookup strings = EnglishString);
    // Waits for the worker, without a limit.
    ~CWaitDialog() override;

    // Runs the job (none: nothing to do) and returns the result it stored, 0 unless it stored
    // one. With `showProgress` the bar runs from 0 to `total` (as a 16-bit count) and is set
    // to the total when the job ends, unless Cancel was pressed; otherwise it is a moving
    // marquee under the text "booting...".
    int Run(WaitJobProc job, void* userData, int total, bool showProgress);

    void* GetUserData() const { return m_userData; }
    void SetResult(int result) { m_result = result; }
    // Set by the Cancel button; the job may read it to stop early.
    bool IsCancelled() const { return m_cancelled; }

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, platform::HWND control) override;

private:
    platform::HWND m_owner;
    StringLookup m_strings;
    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};
    bool m_showProgress = false;
    int m_total = 0;
    WaitJobProc m_job = nullptr;
    void* m_userData = nullptr;
    std::atomic<int> m_result{0};

    void SetUpDeterminate(platform::HWND bar);
    void SetUpMarquee(platform::HWND bar);
    void Work();
};
