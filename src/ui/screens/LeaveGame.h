#pragma once

namespace tess {

class Object;
class Texture;

// The ways out of a game in play or a finished one, shared by the game-over and pause windows so
// that both start boards and open menus through the same bus events.
class LeaveGame {
  public:
    // Closes window, then starts the current picture again.
    static void Replay(Object* window);
    // Closes window, then starts the kind's next picture (wrapping to the first).
    static void NextPic(Object* window);
    // Starts a new game of picture in the current kind. When that puzzle is under way, the player
    // is asked first: start it again (its save goes), or continue it; window closes with either.
    static void StartNew(Texture* picture, Object* window = nullptr);
    // Opens the game menu of the current kind over the open windows.
    static void BackGameMenu();
    // Closes every window and opens the main menu.
    static void BackMainMenu();
};

} // namespace tess
