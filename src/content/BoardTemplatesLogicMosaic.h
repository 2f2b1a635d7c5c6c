#pragma once

namespace tess {
class Object;
}

namespace tess::content {

// The logic and mosaic board templates ("Store/Board_PuzzleLogic", "Store/Board_Mosaic").
Object* BuildLogicBoard();
Object* BuildMosaicBoard();

} // namespace tess::content
