/*
 * Stands in for the main window's map and graph so that a test can see what the window asks of
 * them without either real view. RecordingMap and RecordingGSensor implement the view interfaces,
 * and most commands append one line to a shared ViewCalls list, prefixed with map or gs, so the
 * order between the two views can be checked as well. Plain state queries mostly return fixed
 * answers and leave no line. The graph can also open a real window and count its paints.
 * RecordingViews builds both views over one list, which has to outlive them, and hands them over
 * as the dialog's ViewSet.
 */
#pragma once

#include "gsensor/GSensorView.h"
#include "map/MapView.h"
#include "main/WZPLAYDlg.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <memory>
#include <string>
#include <vector>

namespace viewermain {

// The calls the main window makes of its views, one line each ("map.SetReady",
// "gs.OnPlayFrame 12"), in the order made.
using ViewCalls = std::vector<std::string>;

// A map whose connection is up and that holds no track: what the window asks of it is written
// down, and its page is ready when the test says so.
class RecordingMap final : public MapView {
public:
    // The list is held by reference, so the test's vector must stay in place for as long as the
    // view is in use.
    explicit RecordingMap(ViewCalls& calls) : m_calls(calls) {}

    MapSwitches& Switches() override { return m_switches; }
    platform::HWND Window() const override { return nullptr; }
    void SetReady() override { Note("SetReady"); }
    void SetPause() override { Note("SetPause"); }
    void SetStop() override { Note("SetStop"); }
    void SetMark() override { Note("SetMark"); }
    // Only the sample's time goes into the line; the second argument is not recorded.
    void UpdatePosition(const _GpsValEntry& sample, int) override { Note("UpdatePosition", sample.time); }
    void SetGroupPosition(const MapGroupPosition& position) override
    {
        Note("SetGroupPosition " + std::to_string(position.m_nFirstGroupFile) + " " +
             std::to_string(position.m_nGroupFiles) + " " + std::to_string(position.m_nPosInGroup));
    }
    void ShowMap() override { Note("ShowMap"); }
    // A bool passes as an int to the two-argument Note, so the line reads map.ShowWindow 1 or
    // map.ShowWindow 0.
    void ShowWindow(bool show) override { Note("ShowWindow", show); }
    void EnableWindow(bool enable) override { Note("EnableWindow", enable); }
    bool Dock() override { return false; }
    void CallPageFunction(const std::u16string& name) override
    {
        // Only the function that clears the crash positions is noted by name; any other page
        // function leaves the bare call.
        Note(name == kClearCrashPos ? "CallPageFunction ClearCrashPos" : "CallPageFunction");
    }
    void ExecScript(const std::u16string&) override { Note("ExecScript"); }
    // Answers what SetConnected last set, true at first, so a test can take the connection away.
    bool ConnectTest() override
    {
        Note("ConnectTest");
        return m_connected;
    }
    void SetConnected(bool connected) { m_connected = connected; }
    // Loading is noted but always reports failure, in keeping with the other queries, which answer
    // that there is no track.
    bool LoadGpsData(int recording, bool) override
    {
        Note("LoadGpsData", recording);
        return false;
    }
    bool HasGpsData() const override { return false; }
    bool IsGpsReached(int) const override { return false; }
    bool IsInBlankArea(int) const override { return false; }
    // Returns false without writing to the entry, so a caller must not use it after this answer.
    bool GetGpsAt(int frame, _GpsValEntry*) const override
    {
        Note("GetGpsAt", frame);
        return false;
    }
    bool FirstGpsSample(_GpsValEntry*) const override { return false; }
    // The two flags are written without a space between them: reset without freePos gives
    // CreateGridLine 10.
    void CreateGridLine(bool reset, bool freePos) override
    {
        Note("CreateGridLine " + std::to_string(reset) + std::to_string(freePos));
    }
    void BuildFrameIndex(int frames) override { Note("BuildFrameIndex", frames); }
    bool OnSeek(int frame) override
    {
        Note("OnSeek", frame);
        return false;
    }
    void DeleteTrack() override { Note("DeleteTrack"); }
    void OnFileChange() override { Note("OnFileChange"); }

private:
    // Const, so that const queries such as GetGpsAt can be noted too; the list is a reference, and
    // adding to it does not change the map itself.
    void Note(const std::string& call) const { m_calls.push_back("map." + call); }
    void Note(const std::string& call, int value) const { Note(call + " " + std::to_string(value)); }

    ViewCalls& m_calls;
    MapSwitches m_switches;
    bool m_connected = true;
};

// Whether a recording graph opens a window: none, a child of the window that asks, or a floating
// window with a caption and a sizing frame, owned by it.
enum class GraphWindow { None, Child, Floating };

// A graph that opens whenever asked. Its window counts its paints; the calls list does not see
// them.
class RecordingGSensor final : public GSensorView {
public:
    explicit RecordingGSensor(ViewCalls& calls, GraphWindow window = GraphWindow::None) : m_calls(calls), m_kind(window)
    {
    }
    ~RecordingGSensor() override
    {
        // A window still open when the graph goes is destroyed here, since its procedure holds a
        // pointer to this object.
        if (m_window)
            platform::DestroyWindow(m_window);
    }
    // A copy would destroy the same window a second time, and the window procedure would still
    // point at the first object.
    RecordingGSensor(const RecordingGSensor&) = delete;
    RecordingGSensor& operator=(const RecordingGSensor&) = delete;

    bool Open(void* parent) override
    {
        Note("Open");
        // The graph counts as open even with GraphWindow::None, where no window is made and
        // Window() stays null.
        m_open = true;
        if (m_kind != GraphWindow::None)
            m_window = MakeWindow(static_cast<platform::HWND>(parent));
        return true;
    }
    void Close() override
    {
        Note("Close");
        m_open = false;
        if (m_window)
            platform::DestroyWindow(m_window);
        // Cleared so that neither the destructor nor a second Close destroys the window again.
        m_window = nullptr;
    }
    bool IsOpen() const override { return m_open; }
    // Where the window last put the graph's cursor, in the graph's pixels.
    int CursorPixel() const { return m_cursorPixel; }
    platform::HWND Window() const override { return m_window; }
    int Paints() const { return m_paints; }
    void EnableWindow(bool enable) override { Note("EnableWindow " + std::to_string(enable)); }
    bool Dock() override { return false; }
    void OnNewInfo() override { Note("OnNewInfo"); }
    void OnGSensorInfo(const GSensorInfo&) override { Note("OnGSensorInfo"); }
    void SetGSensorData(const std::vector<uint8_t>&) override { Note("SetGSensorData"); }
    void UpdateGraph() override { Note("UpdateGraph"); }
    void OnFileChange() override { Note("OnFileChange"); }
    void ResetGSensorReady() override { Note("ResetGSensorReady"); }
    // Data set as ready does not show while the graph is closed.
    bool IsGSensorReady() const override { return m_open && m_ready; }
    // Whether the graph holds the current recording's data once open; it does unless told not.
    void SetReady(bool ready) { m_ready = ready; }
    void SetFiveFpsMode(bool five) override { Note("SetFiveFpsMode " + std::to_string(five)); }
    void OnPlayFrame(int frame) override { Note("OnPlayFrame " + std::to_string(frame)); }
    void SetPosition(int thumbPixel, int frame) override
    {
        // The pixel is kept aside for CursorPixel, and the line names only the frame.
        m_cursorPixel = thumbPixel;
        Note("SetPosition " + std::to_string(frame));
    }
    // Only x is noted, with its fraction cut, so 1.7 reads as 1.
    void ShowGValues(double x, double, double) override { Note("ShowGValues " + std::to_string(static_cast<int>(x))); }
    // Noted, but answered with false, as there are no values to show.
    bool ShowValuesAt(int frame, int) override
    {
        Note("ShowValuesAt " + std::to_string(frame));
        return false;
    }
    void SetViewType(int mode) override { Note("SetViewType " + std::to_string(mode)); }
    void SetAxisShown(GSensorAxis axis, bool shown) override
    {
        // Indexed by the axis value, so the names have to stay in the order of GSensorAxis and
        // cover each of its values.
        static constexpr const char* kNames[] = {"X", "Y", "Z"};
        Note(std::string("SetAxisShown ") + kNames[static_cast<int>(axis)] + " " + std::to_string(shown));
    }
    void SetGThresholds(const GThresholds&) override { Note("SetGThresholds"); }
    void SetGp2(bool) override { Note("SetGp2"); }
    void SetEventSwitches(const GEventKinds&, const GEventDisplay& display) override
    {
        // Of the switches only the speed-over setting is written down; changes to the others do
        // not show in the list.
        Note("SetEventSwitches speed over " + std::to_string(display.speedOver));
    }
    int CurrentEntryRo1() const override { return 1; }
    void CreateCrashPosList(int recording, bool gps) override
    {
        Note("CreateCrashPosList " + std::to_string(recording) + " " + std::to_string(gps));
    }

private:
    void Note(const std::string& call) { m_calls.push_back("gs." + call); }
    platform::HWND MakeWindow(platform::HWND parent)
    {
        // A local static, so the class is registered once, before the first window needs it,
        // however many graphs a test opens.
        static const bool registered = platform::RegisterClass({u"RecordingGraph", platform::DefWindowProc});
        platform::WindowCreate create;
        create.className = registered ? u"RecordingGraph" : u"";
        const bool floating = m_kind == GraphWindow::Floating;
        // A floating graph is a popup with a caption and a sizing frame, while the other kind is a
        // plain child. In both cases the window that asked is passed as the parent.
        create.style =
            platform::WS_VISIBLE |
            (floating ? platform::WS_POPUP | platform::WS_CAPTION | platform::WS_THICKFRAME : platform::WS_CHILD);
        create.rect = floating ? platform::Rect{300, 300, 500, 400} : platform::Rect{0, 0, 100, 64};
        create.parent = parent;
        // The procedure captures this, which is why the graph must stay at one address and destroy
        // its window before it goes.
        create.proc = [this](platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
            if (message != platform::WM_PAINT)
                return platform::DefWindowProc(hwnd, message, wParam, lParam);
            // Each paint message counts once. Nothing is drawn: the paint DC is only opened and
            // closed again. Messages other than paints go to the default procedure.
            ++m_paints;
            platform::PaintDC paint(hwnd);
            return platform::LRESULT{0};
        };
        return platform::CreateWindowEx(create);
    }

    ViewCalls& m_calls;
    GraphWindow m_kind;
    bool m_open = false;
    bool m_ready = true;
    // Stays at -1 until the first SetPosition, so a test can tell a cursor never placed from one
    // at pixel 0.
    int m_cursorPixel = -1;
    // Owned by the graph: set in Open, destroyed in Close or in the destructor.
    platform::HWND m_window = nullptr;
    int m_paints = 0;
};

// The two recording views, writing into one list of calls.
inline CWZPLAYDlg::ViewSet RecordingViews(ViewCalls& calls, RecordingMap** map = nullptr,
                                          RecordingGSensor** graph = nullptr,
                                          GraphWindow graphWindow = GraphWindow::None)
{
    // The plain pointer is taken before the move. Moving a unique_ptr hands over the object
    // without relocating it, so the pointer stays good for as long as the returned set, or whoever
    // takes the view from it, keeps the view alive. A caller that needs no access passes null.
    auto recordingMap = std::make_unique<RecordingMap>(calls);
    if (map)
        *map = recordingMap.get();
    auto recordingGraph = std::make_unique<RecordingGSensor>(calls, graphWindow);
    if (graph)
        *graph = recordingGraph.get();
    return {std::move(recordingMap), std::move(recordingGraph)};
}

}  // namespace viewermain
