#pragma once

namespace tess {
class Object;
class Scene;
} // namespace tess

namespace tess::content {

// Builders of the authored scenes and store templates; the registry binds them to their names.
void BuildStartScene(Scene& scene);
void BuildFirstoneScene(Scene& scene);

Object* BuildMainMenu();
Object* BuildGameMenu();
Object* BuildBoardOverlay();
Object* BuildGameOver();
Object* BuildPause();
Object* BuildThumbnail();
// The game menu's "My pictures" pages, cloned into its picture panel when the player has some.
Object* BuildMyPictures();
// "In progress": the games under way, and one entry of its list.
Object* BuildInProgress();
Object* BuildInProgressEntry();
// A question with two answers over the screen (Win_Confirm).
Object* BuildConfirm();
// A field to type the path of a picture in (Win_AddPicture).
Object* BuildAddPicture();
// A short line on screen (Notice), over the active scene's canvas.
Object* BuildNotice();
// A board template holding nothing but the marker, for a kind whose board is not authored.
Object* BuildShellBoard();

// The game kinds of the catalogue, in main-menu order.
struct KindInfo {
    int id;
    const char* title;
    const char* pictures; // prefix of the kind's picture files
    const char* board;    // board template path
    const char* button;   // main-menu button name
    const char* blurb;    // one line under the title on the main menu
    int maxPieces;        // the largest count across (and down) its game menu offers
};
inline constexpr KindInfo kKinds[] = {
    {1, "Jigsaw", "jigsaw", "Store/Board_Puzzle", "Btn_Jigsaw", "Classic pieces", 50},
    {2, "Logic", "logic", "Store/Board_PuzzleLogic", "Btn_Logic", "One piece at a time", 18},
    {3, "Mosaic", "mosaic", "Store/Board_Mosaic", "Btn_Mosaic", "Swap the tiles", 18},
};

} // namespace tess::content
