#include "platform/Input.h"

namespace tess {
namespace {
struct PointerState {
    Vec3 pos;
    bool held = false, down = false, up = false;
};
PointerState g;
} // namespace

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
    g.down = false;
    g.up = false;
}
void Input::Reset() {
    g = PointerState{};
}

} // namespace tess
