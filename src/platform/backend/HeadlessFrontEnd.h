#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/FrontEnd.h"
#include "platform/backend/SdlDrawer.h"

namespace tess {

// No window and no video subsystem: SDL's software renderer draws into an off-screen surface,
// and only when a screenshot is asked for.
class HeadlessFrontEnd : public FrontEnd {
  public:
    static std::unique_ptr<FrontEnd> Create(int width, int height, std::string& error);
    ~HeadlessFrontEnd() override;

    bool PumpEvents() override { return true; }
    void Present(const DrawList&) override {}
    void Draw(const DrawList& list) override;
    bool Screenshot(const DrawList& list, const std::string& path) override;
    float DisplayDpi() const override { return 160; }
    void Resize(int width, int height) override;
    bool IsHeadless() const override { return true; }

  private:
    HeadlessFrontEnd() = default;
    bool Open(int width, int height, std::string& error);
    void Close();

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

} // namespace tess
