#include "content/Pictures.h"

#include "content/OwnPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/Texture.h"
#include "util/TextureScale.h"
#include "util/Thumbnails.h"

namespace tess::content {
namespace {

struct KindFiles {
    const char* kind;
    std::vector<const char*> files;
};

const std::vector<KindFiles>& Files() {
    static const std::vector<KindFiles> files{
        {"jigsaw",
         {"jigsaw_lake", "jigsaw_mountains", "jigsaw_sunset", "jigsaw_forest", "jigsaw_harbour",
          "jigsaw_aurora"}},
        {"logic",
         {"logic_tiles", "logic_glass", "logic_quilt", "logic_waves", "logic_mandala",
          "logic_circuit"}},
        {"mosaic",
         {"mosaic_meadow", "mosaic_desert", "mosaic_reef", "mosaic_city", "mosaic_garden",
          "mosaic_islands"}},
    };
    return files;
}

// The scaler shares its state between the slices of one call: one scaling at a time.
std::mutex& ScaleLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

void FitSize(int width, int height, int& fitWidth, int& fitHeight) {
    const double scale = std::min(double(kPictureWidth) / std::max(width, 1),
                                  double(kPictureHeight) / std::max(height, 1));
    fitWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, kPictureWidth);
    fitHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, kPictureHeight);
}

namespace {

struct Source {
    std::string path;
    std::string name; // the picture's name when it was noted: a reused address is not a match
};

std::map<const Texture*, Source>& Sources() {
    static auto& sources = *new std::map<const Texture*, Source>;
    return sources;
}

std::mutex& SourcesLock() {
    static std::mutex lock;
    return lock;
}

Texture* LoadAt(const std::string& path, const std::string& name, int fw, int fh,
                Assets::PictureFault* fault) {
    Texture* tex = Assets::LoadPicture(path, fw, fh, fault);
    if (!tex) return nullptr;
    tex->name = name;
    if (tex->width() != fw || tex->height() != fh) {
        std::lock_guard<std::mutex> hold(ScaleLock());
        TextureScale::Bilinear(*tex, fw, fh);
    }
    return tex;
}

} // namespace

Texture* LoadFitted(const std::string& path, const std::string& name, Assets::PictureFault* fault) {
    int w = 0, h = 0;
    if (!Assets::ProbePicture(path, w, h, fault)) return nullptr;
    int fw = 0, fh = 0;
    FitSize(w, h, fw, fh);
    return LoadAt(path, name, fw, fh, fault);
}

Texture* LoadFittedLater(const std::string& path, const std::string& name) {
    int w = 0, h = 0;
    if (!Assets::ProbePicture(path, w, h)) return nullptr;
    int fw = 0, fh = 0;
    FitSize(w, h, fw, fh);
    Texture* picture = Texture::CreateLater(
        fw, fh, name, [path, name, fw, fh] { return LoadAt(path, name, fw, fh, nullptr); });
    if (picture) {
        Thumbnails::Register(picture, path);
        NoteSource(*picture, path);
    }
    return picture;
}

void NoteSource(const Texture& picture, const std::string& path) {
    std::lock_guard<std::mutex> hold(SourcesLock());
    Sources()[&picture] = Source{path, picture.name};
}

bool SourceSize(const Texture& picture, int& width, int& height) {
    std::string path;
    {
        std::lock_guard<std::mutex> hold(SourcesLock());
        auto it = Sources().find(&picture);
        if (it == Sources().end() || it->second.name != picture.name) return false;
        path = it->second.path;
    }
    return Assets::ProbePicture(path, width, height);
}

namespace {

std::string SourcePath(const Texture& picture) {
    std::lock_guard<std::mutex> hold(SourcesLock());
    auto it = Sources().find(&picture);
    return it != Sources().end() && it->second.name == picture.name ? it->second.path
                                                                    : std::string();
}

} // namespace

std::string LargeCopy(const Texture& picture) {
    const std::string path = SourcePath(picture);
    if (path.empty()) return {};
    // Only the catalogue's own pictures (assets/pictures/NAME.png, or .jpg as the browser packs
    // them) have a larger copy rendered beside them; a player's picture is its own file.
    const std::filesystem::path file(path);
    if (file.parent_path() != std::filesystem::path(Assets::Path("pictures"))) return {};
    if (file.extension() != ".png" && file.extension() != ".jpg") return {};
    return "pictures/large/" + file.stem().string() + ".jpg";
}

Texture* LoadFiner(const Texture& picture, int width, int height) {
    std::string path = SourcePath(picture);
    if (const std::string large = LargeCopy(picture); !large.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(Assets::Path(large), ec)) path = Assets::Path(large);
    }
    // The file again, decoded as close to the size as it has pixels for: a photo keeps the
    // detail the fitted picture dropped.
    Texture* finer = nullptr;
    if (!path.empty()) {
        int w = 0, h = 0;
        if (Assets::ProbePicture(path, w, h) && (w > picture.width() || h > picture.height()))
            finer = Assets::LoadPicture(path, width, height);
    }
    if (!finer) {
        const uint32_t* from = picture.Data();
        PixelStore copy(from, from + size_t(picture.width()) * size_t(picture.height()));
        finer = new Texture(picture.width(), picture.height(), std::move(copy), picture.name);
    }
    finer->name = picture.name;
    if (finer->width() != width || finer->height() != height) {
        std::lock_guard<std::mutex> hold(ScaleLock());
        TextureScale::Bilinear(*finer, width, height);
    }
    return finer;
}

const std::vector<Texture*>& KindPictures(const std::string& kind) {
    // The catalogue owns the pictures for the life of the process. The tables are never
    // destroyed, so the pictures stay reachable to the end and nothing that still points at one
    // outlives them. A file that failed is not tried again: its line is in the log once.
    struct Entry {
        Texture* picture = nullptr;
        bool tried = false;
    };
    static auto& loaded = *new std::map<std::string, Entry>;
    static auto& lists = *new std::map<std::string, std::vector<Texture*>>;
    std::vector<Texture*>& pictures = lists[kind];
    pictures.clear();
    for (const KindFiles& entry : Files()) {
        if (kind != entry.kind) continue;
        for (const char* file : entry.files) {
            std::string path = Assets::Path(std::string("pictures/") + file + ".png");
            // The browser's packed data carries them as JPEG, a third of the bytes to fetch.
            if (std::error_code ec; !std::filesystem::exists(path, ec)) {
                const std::string jpeg = Assets::Path(std::string("pictures/") + file + ".jpg");
                if (std::filesystem::exists(jpeg, ec)) path = jpeg;
            }
            Entry& e = loaded[path];
            if (!e.tried) {
                e.picture = LoadFittedLater(path, file);
                // Without a loader nothing was really tried: a loader installed later gets its
                // chance.
                e.tried = e.picture || Assets::HasPictureLoader();
            }
            if (e.picture) pictures.push_back(e.picture);
        }
    }
    // The player's own pictures follow, the same for every kind.
    const std::vector<Texture*>& own = OwnPictures::All();
    pictures.insert(pictures.end(), own.begin(), own.end());
    return pictures;
}

} // namespace tess::content
