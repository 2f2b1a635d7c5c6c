#include "platform/Input.h"

#include <algorithm>

namespace tess {
namespace {
constexpr int64_t kNoFinger = -1;

struct PointerState {
    Vec3 pos;
    bool held = false, down = false, up = false, cancelled = false;
    uint32_t keysDown = 0; // one bit per Key, this frame only
    float wheel = 0;
    std::vector<Input::Touch> touches;
    int64_t finger = kNoFinger; // the finger that drives the pointer, if one does
    bool gesture = false;       // several fingers (or a finger and the mouse) were down together
};
uint32_t Bit(Key k) {
    return 1u << static_cast<uint32_t>(k);
}
PointerState g;
std::vector<std::string> g_dropped;
std::string g_typed;

std::vector<Input::Touch>::iterator FindTouch(int64_t id) {
    return std::find_if(g.touches.begin(), g.touches.end(),
                        [id](const Input::Touch& t) { return t.id == id; });
}

// The press ends because a gesture took over: the board drops what it holds, no control clicks.
// A press that went down in this very frame is taken back whole, so nothing sees it at all.
void CancelPress() {
    if (!g.held) return;
    if (g.down) {
        g.down = false;
    } else {
        g.up = true;
        g.cancelled = true;
    }
    g.held = false;
}
} // namespace

const std::string& Input::TypedText() {
    return g_typed;
}
void Input::TypeText(const std::string& utf8) {
    g_typed += utf8;
}

const std::vector<std::string>& Input::DroppedFiles() {
    return g_dropped;
}
void Input::DropFile(const std::string& path) {
    g_dropped.push_back(path);
}

bool Input::GetMouseButtonDown(int b) {
    return b == 0 && g.down;
}
bool Input::GetMouseButton(int b) {
    return b == 0 && g.held;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && g.up;
}
bool Input::PointerCancelled() {
    return g.up && g.cancelled;
}
Vec3 Input::mousePosition() {
    return g.pos;
}
bool Input::GetKeyDown(Key k) {
    return (g.keysDown & Bit(k)) != 0;
}
float Input::WheelSteps() {
    return g.wheel;
}
const std::vector<Input::Touch>& Input::Touches() {
    return g.touches;
}
void Input::PressKey(Key k) {
    g.keysDown |= Bit(k);
}
void Input::Wheel(float steps) {
    g.wheel += steps;
}
void Input::SetPointer(float x, float yUp) {
    g.pos = {x, yUp, 0};
}
void Input::Press() {
    if (!g.held) g.down = true;
    g.held = true;
}
void Input::Release() {
    if (g.held) g.up = true;
    g.held = false;
}

void Input::TouchDown(int64_t id, float x, float yUp) {
    if (FindTouch(id) != g.touches.end()) {
        TouchMove(id, x, yUp);
        return;
    }
    g.touches.push_back(Touch{id, Vec3(x, yUp, 0)});
    if (g.touches.size() == 1 && !g.held && !g.gesture) {
        g.finger = id;
        SetPointer(x, yUp);
        Press();
        return;
    }
    // Another finger, or a finger beside the mouse's press: a gesture, not a drag.
    g.gesture = true;
    CancelPress();
}

void Input::TouchMove(int64_t id, float x, float yUp) {
    const auto it = FindTouch(id);
    if (it == g.touches.end()) return;
    it->pos = Vec3(x, yUp, 0);
    if (id == g.finger) SetPointer(x, yUp);
}

void Input::TouchUp(int64_t id, float x, float yUp) {
    const auto it = FindTouch(id);
    if (it == g.touches.end()) return;
    g.touches.erase(it);
    if (id == g.finger) {
        SetPointer(x, yUp);
        Release();
        g.finger = kNoFinger;
    }
    if (g.touches.empty()) g.gesture = false;
}

void Input::ForgetTouches() {
    if (g.finger != kNoFinger) Release();
    g.touches.clear();
    g.finger = kNoFinger;
    g.gesture = false;
}

void Input::EndFrame() {
    g_dropped.clear();
    g_typed.clear();
    g.down = false;
    g.up = false;
    g.cancelled = false;
    g.keysDown = 0;
    g.wheel = 0;
}
void Input::Reset() {
    g_dropped.clear();
    g_typed.clear();
    g = PointerState{};
}

} // namespace tess
