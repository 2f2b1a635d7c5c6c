#pragma once
#include "platform/Math.h"
#include "platform/Texture.h"

namespace tess {

// An off-screen 32-bit ARGB target without depth buffer. Cameras draw into it; the active target
// is the one that ReadPixels reads from.
class RenderTarget : public Texture {
  public:
    // Refuses a size of zero or less with a log line and gives nullptr.
    static RenderTarget* Create(int width, int height, const std::string& name = "");
    RenderTarget(int width, int height, std::string name = "");
    ~RenderTarget() override;

    static RenderTarget* active; // none: the screen
    void Clear(uint32_t argb = 0);
};

// Copies the rectangle src (pixels, origin bottom-left) of the active target into dst at
// (dstX, dstY). Parts outside either texture are skipped. Call dst.Apply() afterwards.
void ReadPixels(Texture& dst, Rect src, int dstX, int dstY);

} // namespace tess
