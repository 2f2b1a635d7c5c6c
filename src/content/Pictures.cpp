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
    // The catalogue owns these for the life of the process. The table is never destroyed, so the
    // pictures stay reachable to the end and nothing that still points at one outlives it.
    static auto& table = *new std::map<std::string, std::vector<Texture*>>;
    auto found = table.find(kind);
    if (found != table.end()) return found->second;
    std::vector<Texture*>& pictures = table[kind];
    for (const KindFiles& entry : Files()) {
        if (kind != entry.kind) continue;
        for (const char* file : entry.files) {
            Texture* picture =
                Assets::LoadPicture(Assets::Path(std::string("pictures/") + file + ".png"));
            if (!picture) continue;
            if (picture->name.empty()) picture->name = file;
            pictures.push_back(picture);
        }
    }
    return pictures;
}

} // namespace tess::content
