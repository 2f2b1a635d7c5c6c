#pragma once

namespace tess {
class Object;
}

namespace tess::content {

// The logic and mosaic board templates ("Store/Board_PuzzleLogic", "Store/Board_Mosaic"); they
// take their group from "Store/Group".
Object* BuildLogicBoard();
Object* BuildMosaicBoard();
void RegisterLogicAndMosaicTemplates();

} // namespace tess::content
