#pragma once

namespace tess {
class Object;
}

namespace tess::content {

// The full-screen button, "Btn_FullScreen", in the window's top right corner: finger-sized on a
// phone in either shape, drawn as four corner marks.
void AddFullScreenButton(Object* window);

} // namespace tess::content
