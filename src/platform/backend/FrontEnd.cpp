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
#include "platform/backend/WindowFrontEnd.h"

namespace tess {
namespace {

// The shipped font first, then the system's copy of the same family.
std::string FindFont(const std::string& file) {
    std::error_code ec;
    for (const std::string& path :
         {Assets::Path("fonts/" + file), "/usr/share/fonts/truetype/dejavu/" + file})
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return "";
}

} // namespace

std::unique_ptr<FrontEnd> FrontEnd::CreateWindowed(int width, int height, std::string& error) {
    return WindowFrontEnd::Create(width, height, error);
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
        const int want = IMG_INIT_PNG | IMG_INIT_JPG;
        const int got = IMG_Init(want);
        if (!(got & IMG_INIT_PNG)) {
            error = std::string("PNG support not available: ") + IMG_GetError();
            return false;
        }
        if (!(got & IMG_INIT_JPG))
            Log::Write(std::string("JPEG pictures cannot be read: ") + IMG_GetError());
        imageReady = true;
    }
    Assets::SetPictureLoader(&PictureLoader::Load);

    if (!fontsReady) {
        if (TTF_Init() != 0) {
            // Pictures still load; labels just draw nothing.
            Log::Write(std::string("Text not available: ") + TTF_GetError());
            return true;
        }
        fontsReady = true;
    }
    if (!TextRasterizer::Get()) {
        const std::string regular = FindFont("DejaVuSans.ttf");
        if (regular.empty()) {
            Log::Write("Text not available: font DejaVuSans.ttf found neither in '" +
                       Assets::Path("fonts") + "' nor among the system fonts");
            return true;
        }
        TextRasterizer::Install(
            std::make_unique<SdlTextRasterizer>(regular, FindFont("DejaVuSans-Bold.ttf")));
    }
    return true;
}

} // namespace tess
