#include "content/Registry.h"

namespace tess::content {

void RegisterAll() {
    RegisterWindowTemplates();
    RegisterBoardTemplates();
    RegisterScenes();
}

void RegisterScenes() {}
void RegisterWindowTemplates() {}

} // namespace tess::content
