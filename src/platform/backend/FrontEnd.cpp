#include "platform/FrontEnd.h"

#include <filesystem>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/backend/HeadlessFrontEnd.h"
#include "platform/backend/PictureLoader.h"
#include "platform/backend/SdlKeys.h"
#include "platform/backend/SdlSound.h"
#include "platform/backend/SdlTextRasterizer.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/WebFrontEnd.h"
#else
#include "platform/backend/WindowFrontEnd.h"
#endif

namespace tess {
namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

// The shipped font first, then the system's copy of the same family. A file that is there but
// cannot draw is passed over with one line. "" when no copy can be used; problem then says why
// when a copy was there but damaged.
std::string FindFont(const std::string& file, std::string& problem) {
    std::error_code ec;
    std::string damaged, why;
    for (const std::string& path : {Assets::Path("fonts/" + file), kSystemFonts + file}) {
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string reason;
        if (SdlTextRasterizer::CanDraw(path, reason)) {
            if (!damaged.empty())
                Log::Write("Font '" + damaged + "' cannot be used (" + why + "); using '" + path +
                           "' instead");
            return path;
        }
        if (damaged.empty()) {
            damaged = path;
            why = reason;
        }
    }
    if (!damaged.empty())
        problem = "font '" + damaged + "' cannot be used (" + why + ") and there is no other copy";
    return "";
}

} // namespace

std::unique_ptr<FrontEnd> FrontEnd::CreateWindowed(int width, int height, std::string& error) {
#ifdef __EMSCRIPTEN__
    // In the browser the window is the page's canvas, whose size the page's layout gives.
    (void)width;
    (void)height;
    return WebFrontEnd::Create(error);
#else
    return WindowFrontEnd::Create(width, height, error);
#endif
}

std::unique_ptr<FrontEnd> FrontEnd::CreateHeadless(int width, int height, std::string& error) {
    return HeadlessFrontEnd::Create(width, height, error);
}

std::optional<Key> KeyFromName(const std::string& name) {
    return SdlKeys::FromName(name);
}

void InstallSound(bool headless) {
    if (Sound::Installed()) return;
    if (headless) {
        Log::Write("Sound: silent (headless)");
        return;
    }
    std::string error;
    std::unique_ptr<SdlSound> player = SdlSound::Open(error);
    if (!player) {
        Log::Write("Sound: no audio device (" + error + "); the game runs silent");
        return;
    }
    Sound::Install(std::move(player));
}

bool InstallBackendServices(std::string& error) {
    static bool imageReady = false, fontsReady = false;
    if (!imageReady) {
#ifdef __EMSCRIPTEN__
        const int want = IMG_INIT_PNG | IMG_INIT_JPG;
#else
        const int want = IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP;
#endif
        const int got = IMG_Init(want);
        if (!(got & IMG_INIT_PNG)) {
            error = std::string("PNG support not available: ") + IMG_GetError();
            return false;
        }
        if (!(got & IMG_INIT_JPG))
            Log::Write(std::string("JPEG pictures cannot be read: ") + IMG_GetError());
        if ((want & IMG_INIT_WEBP) && !(got & IMG_INIT_WEBP))
            Log::Write(std::string("WebP pictures cannot be read: ") + IMG_GetError());
        imageReady = true;
    }
    Assets::SetPictureLoader({&PictureLoader::Load, &PictureLoader::Probe});

    if (!fontsReady) {
        if (TTF_Init() != 0) {
            // Pictures still load; labels just draw nothing.
            Log::Write(std::string("Text not available: ") + TTF_GetError());
            return true;
        }
        fontsReady = true;
    }
    if (!TextRasterizer::Get()) {
        std::string problem;
        const std::string regular = FindFont("DejaVuSans.ttf", problem);
        if (regular.empty()) {
            Log::Write("Text not available: " +
                       (problem.empty()
                            ? "font DejaVuSans.ttf found neither in '" + Assets::Path("fonts") +
                                  "' nor in '" + kSystemFonts + "'"
                            : problem));
            return true;
        }
        // Without a bold face the regular one draws bold text too; only a damaged one is said.
        std::string boldProblem;
        const std::string bold = FindFont("DejaVuSans-Bold.ttf", boldProblem);
        if (!boldProblem.empty())
            Log::Write("Bold text drawn with the regular face: " + boldProblem);
        TextRasterizer::Install(std::make_unique<SdlTextRasterizer>(regular, bold));
    }
    return true;
}

} // namespace tess
