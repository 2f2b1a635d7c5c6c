#include "platform/Input.h"

namespace tess {
namespace {
struct PointerState {
    Vec3 pos;
    bool held = false, down = false, up = false;
    uint32_t keysDown = 0; // one bit per Key, this frame only
};
uint32_t Bit(Key k) {
    return 1u << static_cast<uint32_t>(k);
}
PointerState g;
std::vector<std::string> g_dropped;
std::string g_typed;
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
Vec3 Input::mousePosition() {
    return g.pos;
}
bool Input::GetKeyDown(Key k) {
    return (g.keysDown & Bit(k)) != 0;
}
void Input::PressKey(Key k) {
    g.keysDown |= Bit(k);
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
void Input::EndFrame() {
    g_dropped.clear();
    g_typed.clear();
    g.down = false;
    g.up = false;
    g.keysDown = 0;
}
void Input::Reset() {
    g_dropped.clear();
    g_typed.clear();
    g = PointerState{};
}

} // namespace tess
