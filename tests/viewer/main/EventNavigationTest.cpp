#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"
#include "RecordingViews.h"

#include "controls/BitmapSlider/BitmapSlider.h"

#include <jsc/jsc.h>

#include <fstream>
#include <sstream>

// The graph's left and right buttons step through the recording's event points: the map page
// picks the neighbouring point and hands it to the main window, which moves the slider, the
// graph's cursor and the player there. The page's own script runs here in a script engine
// without a map: the map library is a stand-in that draws nothing, and the page's host only
// notes the point the page hands over.

namespace viewermain {
namespace {

constexpr int kFps = 30;
constexpr int kSeconds = 31;
// The graph's mouse buttons, as the page's direction: left for the point before, right after.
constexpr int kLeft = 1;
constexpr int kRight = 0;

constexpr char kStandIns[] = R"(
function pictureBase() { return "ondra://map/pictures/"; }
var handedOver = [];
var pageHost = {
    JS2C_GetMarkName: function (kind) { return "event " + kind; },
    JS2C_GetRcString: function (id) { return "coordinates"; },
    JS2C_ConnectTest: function () { return false; },
    JS2C_OnClickCrashPoint: function (row, recording, frame) { handedOver.push([row, recording, frame]); }
};
function host() { return pageHost; }
function Nothing() { this.setMap = function () {}; }
var google = { maps: { Marker: Nothing, LatLng: Nothing, MarkerImage: Nothing, Size: Nothing, Point: Nothing,
                       event: { addListener: function () {} } } };
)";

// The script engine's machine lives as long as the program: the engine's own teardown of a
// machine calls into library code that the sanitized build instruments with type checks the
// engine's objects do not pass.
JSCVirtualMachine* ScriptMachine()
{
    static JSCVirtualMachine* const machine = jsc_virtual_machine_new();
    return machine;
}

// The map page's script in a context of its own.
class PageScript {
public:
    PageScript() : m_context(jsc_context_new_with_virtual_machine(ScriptMachine())) {}
    ~PageScript() { g_object_unref(m_context); }
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // Runs the code; its result as a number, or the exception's text in `error`.
    double Run(const std::string& code, std::string* error = nullptr)
    {
        JSCValue* value = jsc_context_evaluate(m_context, code.c_str(), static_cast<gssize>(code.size()));
        if (JSCException* exception = jsc_context_get_exception(m_context)) {
            if (error)
                *error = jsc_exception_report(exception);
            jsc_context_clear_exception(m_context);
        }
        const double number = jsc_value_is_number(value) ? jsc_value_to_double(value) : -1;
        g_object_unref(value);
        return number;
    }

private:
    JSCContext* m_context;
};

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class EventNavigationTest : public MainWindowTest {
protected:
    void LoadPage()
    {
        const std::string script = FileText(MAP_PAGE_SCRIPT);
        ASSERT_FALSE(script.empty()) << MAP_PAGE_SCRIPT;
        std::string error;
        m_page.Run(kStandIns, &error);
        m_page.Run(script, &error);
        m_page.Run("InitFncArr();", &error);
        ASSERT_TRUE(error.empty()) << error;
    }
    // The graph adds the recording's event points last to first, as AddCrashPos calls.
    void AddEventPoints(const std::vector<int>& frames)
    {
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
            std::string error;
            m_page.Run("AddCrashPos(7, 0.1, 0.2, 0.3, 0, 1, " + std::to_string(*frame) +
                           ", 50.08, 14.42, 0, 50.0, 90.0, 1);",
                       &error);
            ASSERT_TRUE(error.empty()) << error;
        }
    }
    // A graph button at the frame: the point the page hands over, moved to as the page's host
    // moves the window; false when the page handed none over.
    bool StepFrom(CWZPLAYDlg& window, int frame, int button)
    {
        m_page.Run("handedOver = []; GetCrashPos(" + std::to_string(frame) + ", " + std::to_string(button) + ");");
        if (m_page.Run("handedOver.length") != 1)
            return false;
        return MainWindowSteps::GoToCrashPoint(window, static_cast<int>(m_page.Run("handedOver[0][0]")),
                                               static_cast<int>(m_page.Run("handedOver[0][1]")),
                                               static_cast<int>(m_page.Run("handedOver[0][2]")));
    }

    PageScript m_page;
    ViewCalls m_calls;
};

TEST_F(EventNavigationTest, TheGraphsButtonsStepToTheNeighbouringEventPointAndWrapAtTheEnds)
{
    LoadPage();
    CWZPLAYDlg& window = CreateMainWindow(RecordingViews(m_calls));
    ShowGraph(window, true);
    const std::string folder = FolderOfRecordings({RecordingAt(kSeconds, kFps)});
    window.Source().ChooseFiles({platform::ToUtf16(folder + "/100.avi")});
    MainWindowSteps::OpenSource(window, true);
    ASSERT_TRUE(PumpUntil([&window] { return window.Lists().CurFile() == 1 && window.Playback().SliderMax() > 900; }));
    Pump();
    EXPECT_FALSE(StepFrom(window, 700, kLeft)) << "no event points: the page hands nothing over";
    AddEventPoints({300, 600, 900});
    struct Case {
        int frame;
        int button;
        int expected;
    };
    const Case cases[] = {
        {700, kLeft, 600}, {700, kRight, 900}, {200, kLeft, 900}, {1000, kRight, 300}, {600, kRight, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.frame << (c.button == kLeft ? " left" : " right"));
        m_calls.clear();
        ASSERT_TRUE(StepFrom(window, c.frame, c.button));
        EXPECT_EQ(window.Playback().PlayPos(), c.expected);
        EXPECT_EQ(window.PositionSlider()->GetPos(), c.expected);
        EXPECT_NE(std::find(m_calls.begin(), m_calls.end(), "gs.SetPosition " + std::to_string(c.expected)),
                  m_calls.end());
    }
}

}  // namespace
}  // namespace viewermain
