#pragma once
// SDL's stand-in video driver for the length of a test: a real window front end with nothing on
// screen. Puts back whatever SDL_VIDEODRIVER was, and leaves the pointer state clean.
#include <cstdlib>
#include <string>

#include "platform/Input.h"

namespace tess::testing {

class DummyVideo {
  public:
    DummyVideo() {
        const char* was = std::getenv("SDL_VIDEODRIVER");
        saved_ = was ? was : "";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
    }
    ~DummyVideo() {
        if (saved_.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
        Input::Reset();
    }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;

  private:
    std::string saved_;
};

} // namespace tess::testing
