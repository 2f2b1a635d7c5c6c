#include "content/Registry.h"

namespace tess::content {

void RegisterBoardTemplates() {}

} // namespace tess::content
