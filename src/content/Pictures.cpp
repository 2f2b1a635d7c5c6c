#include "content/Pictures.h"

#include <map>

#include "platform/Assets.h"
#include "platform/Texture.h"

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

} // namespace

const std::vector<Texture*>& KindPictures(const std::string& kind) {
    // The catalogue owns the pictures for the life of the process. The tables are never
    // destroyed, so the pictures stay reachable to the end and nothing that still points at one
    // outlives them. A picture that failed is tried again at the next call (the scene is seldom
    // built twice; a picture loader installed late still gets its chance).
    static auto& loaded = *new std::map<std::string, Texture*>;
    static auto& lists = *new std::map<std::string, std::vector<Texture*>>;
    std::vector<Texture*>& pictures = lists[kind];
    pictures.clear();
    for (const KindFiles& entry : Files()) {
        if (kind != entry.kind) continue;
        for (const char* file : entry.files) {
            Texture*& picture = loaded[file];
            if (!picture) {
                picture =
                    Assets::LoadPicture(Assets::Path(std::string("pictures/") + file + ".png"));
                if (picture && picture->name.empty()) picture->name = file;
            }
            if (picture) pictures.push_back(picture);
        }
    }
    return pictures;
}

} // namespace tess::content
