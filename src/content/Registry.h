#pragma once

namespace tess::content {

// Registers the authored data: scenes "Start" and "Firstone", every store template, and the
// game's statics for the scene dump. The app and the tests call it once before loading a scene;
// calling it again is harmless.
void RegisterAll();

void RegisterScenes();
void RegisterWindowTemplates();
// "Store/Group", "Store/Board_Puzzle", "Store/Board_PuzzleLogic", "Store/Board_Mosaic".
void RegisterBoardTemplates();

} // namespace tess::content
