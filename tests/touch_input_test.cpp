// Fingers as Input reads them: the first one drives the pointer; one that lands beside another
// finger or the mouse's press ends that press (a cancel, not a release the controls take for a
// click) and nothing presses again until every finger is up.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Input.h"

namespace tess {
namespace {

struct Frame {
    const char* what;
    std::function<void()> events;
    bool held, down, up, cancelled;
    size_t touches;
};

void Play(const std::vector<Frame>& frames) {
    Input::Reset();
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        f.events();
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        EXPECT_EQ(Input::PointerCancelled(), f.cancelled);
        EXPECT_EQ(Input::Touches().size(), f.touches);
        Input::EndFrame();
    }
    Input::Reset();
}

TEST(TouchInput, ASecondFingerEndsThePressAndNothingPressesUntilAllAreUp) {
    Play({
        {"first finger", [] { Input::TouchDown(1, 10, 20); }, true, true, false, false, 1},
        {"it drags", [] { Input::TouchMove(1, 30, 20); }, true, false, false, false, 1},
        {"second finger", [] { Input::TouchDown(2, 200, 20); }, false, false, true, true, 2},
        {"both move",
         [] {
             Input::TouchMove(1, 0, 20);
             Input::TouchMove(2, 250, 20);
         },
         false, false, false, false, 2},
        {"one lifts", [] { Input::TouchUp(2, 250, 20); }, false, false, false, false, 1},
        {"the other moves on", [] { Input::TouchMove(1, 5, 5); }, false, false, false, false, 1},
        {"it lifts", [] { Input::TouchUp(1, 5, 5); }, false, false, false, false, 0},
        {"a new finger presses", [] { Input::TouchDown(3, 40, 40); }, true, true, false, false, 1},
        {"and lets go", [] { Input::TouchUp(3, 40, 40); }, false, false, true, false, 0},
    });
    EXPECT_EQ(Input::Touches().size(), 0u);
}

TEST(TouchInput, FingersLandingTogetherOrBesideTheMousePressNothing) {
    // Two fingers in one frame: the first one's press is taken back whole.
    Play({
        {"two land",
         [] {
             Input::TouchDown(1, 10, 20);
             Input::TouchDown(2, 90, 20);
         },
         false, false, false, false, 2},
        {"and lift in the next",
         [] {
             Input::TouchUp(1, 10, 20);
             Input::TouchUp(2, 90, 20);
         },
         false, false, false, false, 0},
    });
    // Two fingers that land and lift between two frames leave nothing behind.
    Play({
        {"land and lift",
         [] {
             Input::TouchDown(1, 10, 20);
             Input::TouchDown(2, 90, 20);
             Input::TouchUp(1, 10, 20);
             Input::TouchUp(2, 90, 20);
         },
         false, false, false, false, 0},
        {"a finger after them presses", [] { Input::TouchDown(4, 1, 1); }, true, true, false, false,
         1},
    });
    // The mouse holds a piece; a finger lands: the mouse's press ends as a cancel.
    Play({
        {"mouse press", [] { Input::Press(); }, true, true, false, false, 0},
        {"a finger", [] { Input::TouchDown(1, 10, 20); }, false, false, true, true, 1},
        {"the mouse lets go", [] { Input::Release(); }, false, false, false, false, 1},
        {"the finger lifts", [] { Input::TouchUp(1, 10, 20); }, false, false, false, false, 0},
    });
    // The window forgets its fingers: a press they drove ends, none are left.
    Play({
        {"finger", [] { Input::TouchDown(1, 10, 20); }, true, true, false, false, 1},
        {"forgotten", [] { Input::ForgetTouches(); }, false, false, true, false, 0},
        {"its late lift is ignored", [] { Input::TouchUp(1, 10, 20); }, false, false, false, false,
         0},
    });
}

} // namespace
} // namespace tess
