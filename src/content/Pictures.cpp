#include "content/Pictures.h"

#include "content/OwnPictures.h"

#include <algorithm>
#include <cmath>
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
    if (picture) Thumbnails::Register(picture, path);
    return picture;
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
            const std::string path = Assets::Path(std::string("pictures/") + file + ".png");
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
