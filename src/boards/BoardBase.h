#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boards/BoardSetup.h"
#include "boards/Solvable.h"
#include "boards/ViewGestures.h"
#include "events/EventDispatcher.h"
#include "pieces/CellGroup.h"
#include "pieces/PieceLook.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Owned.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Task.h"
#include "platform/Texture.h"

namespace tess {

// What the three boards share: the fields they all have under the same names, their listing,
// the build from the game's choice, the capture, the stacking by key, the pick of one of the
// board's own pieces, the end of the game and the release of the capture's textures. Each board
// says only how it lays its pieces out and how it plays.
class BoardBase : public Component, public Solvable {
  public:
    Ref<Object> rootCells;
    Ref<Object> pictBack;
    Ref<Object> pictOver;
    Ref<CellGroup> prefGroup;
    Ref<Camera> camDraw;
    BoardSetup::Groups groups;
    bool guiOver = false;
    Ref<CellGroup> curGroup;
    Vec3 mousePos;
    int32_t sizeCellX = 0;
    int32_t sizeCellY = 0;
    RenderTarget* rTex = nullptr; // the capture's page being drawn (one of capturePages)
    Texture* texPuzzle = nullptr; // the capture's first page, once every page is drawn
    // The capture, page by page (BoardSetup::PageLayout), and how its tiles lie in them.
    std::vector<Owned<Texture>> capturePages;
    BoardSetup::PageLayout captureLayout;
    float dockValue = 0;
    bool gameover = false;
    int32_t sizeBoardX = 0;
    int32_t sizeBoardY = 0;
    // Texels of the board's picture and capture per world unit (BoardSetup::TexelScale).
    int32_t texelScale = 1;

    BoardBase() = default;
    BoardBase(const BoardBase&) = default;
    ~BoardBase() override;

    void SetData();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) final;

    bool SolveFinished() const override { return gameover; }
    // The capture is done and the pieces are laid out: the board takes input.
    bool Playing() const { return playing_; }
    // Boards built to play in this run (the page reports it, so a build's end can be timed).
    static inline uint32_t builtCount = 0;
    // While the capture is drawn, the share of its pages done (0 to 1); else -1.
    float BuildProgress() const;
    // While the build has waited 0.3 s or more for its finer picture's file: how much of the
    // file has come (0 to 1; 0 while its size is not known); else -1.
    float FetchProgress() const;

    // A group as a saved game keeps it: its pieces (each as posX + posY * sizeBoardX, in the
    // order of its cells), where it lies in the space of rootCells, and whether it is placed.
    // The key is its place in the list.
    struct GroupState {
        std::vector<int32_t> pieces;
        Vec3 position;
        bool setted = false;
    };
    // Every group by key, once the board plays.
    std::vector<GroupState> GroupStates() const;
    // Puts every group back as listed (one entry per key, every piece exactly once, a placed
    // group in its right place): false, with the reason and nothing changed, when the list does
    // not fit this board. No piece is held afterwards.
    bool SetGroupStates(const std::vector<GroupState>& states, std::string& why);

    // How far along the game is: the pieces standing in their own places, out of all of them.
    virtual int32_t PiecesPlaced() const;
    int32_t PieceCount() const { return sizeBoardX * sizeBoardY; }
    // Whether the board is laid out for a screen taller than it is wide.
    bool Portrait() const { return portrait_; }
    // Whether the part of the screen that shows the board is taller than it is wide.
    static bool PortraitScreen();
    // The part of the screen that shows the board (pixels, origin bottom-left).
    static Rect FreeScreen();

  protected:
    // On a portrait screen the picture's place spans this share of the table's width.
    static constexpr float kPortraitPictureShare = 0.88f;
    // The divisor of the smaller piece side that gives the drop radius.
    virtual int32_t DockDivisor() const = 0;
    // Whether the back plane shows the picture (the logic board's) or nothing.
    virtual bool PictureOnBack() const = 0;
    // Whether the pieces get tabs and blanks.
    virtual bool WithJoints() const = 0;
    // Whether the capture may take several pages (and the picture its finer scale); else it
    // stays one texture.
    virtual bool PagedCapture() const { return false; }
    // The capture's pages as the look sheets read them.
    std::vector<PieceLook::Page> LookPages() const;
    // Steps of SetData before the sizes are taken (the logic board shifts itself).
    virtual void BeforeBuild() {}
    // Steps of SetData once the sizes and the drop radius are known.
    virtual void Sized() {}
    // Once the pieces are captured: puts them where play begins.
    virtual void LayOut() = 0;
    // One frame of play, once the pause and the controls let it run.
    virtual void Play() = 0;
    // Whether a piece is in the player's hand (pressed and not let go).
    virtual bool Holding() const { return bool(curGroup); }
    // Half the width and height of what the camera must show of this board (in the space of
    // rootCells, centred on its origin): the picture's place and the bands the pieces lie in.
    virtual Vec2 PlayArea(bool portrait) const;
    // The half size of the table the camera fits at the start, centred on rootCells' origin: the
    // play area, unless the board grew it.
    virtual Vec2 TableHalf() const { return PlayArea(portrait_); }
    // The screen turned between landscape and portrait (Portrait() tells which it is now).
    virtual void Turned() {}
    // Whether the player may take the group now.
    virtual bool Takeable(const CellGroup&) const { return true; }
    // Gives the main camera the table to fit (after TableHalf changed).
    void FeedTable() const;
    // The part of the world that the screen shows (above the banner, below the controls) changed,
    // in the space of rootCells; called once play begins and after every change.
    virtual void ViewChanged(const Rect& /*visible*/) {}
    // After SetGroupStates: the board's own play state made to match.
    virtual void Restored() {}
    // The fields a board has beyond the shared ones.
    virtual void KindFields(FieldVisitor&) {}

    // The button went down this frame, away from the controls, and the game goes on.
    bool Pressed() const;
    // The button is up: let go this frame, or earlier while the board took no input (paused).
    static bool LetGo();
    // The group of the board's own frontmost piece under the screen point, or none. With
    // PickByPixel the piece's drawn pixel there must be opaque: a press on its tab takes it, one
    // on a blank or the empty margin of its quad goes through to what lies behind.
    CellGroup* GroupUnder(Vec3 screenPoint) const;
    virtual bool PickByPixel() const { return true; }
    // Screen pixels per world unit of the main camera (0 without one).
    static float PixelsPerUnit();
    // A piece is taken with the pointer there (screen pixels): mousePos takes it.
    void Grab(Vec3 pointer);
    // The pointer's movement in the world since the last Grab or call, through the view as it is
    // now (x and y); mousePos takes the pointer.
    Vec3 TakePointerMovement();
    // Raises curGroup to the highest key (the groups above it move down one key).
    void SortGroupsUp();
    // The same step under the name the logic and mosaic boards give it.
    void SortgroupsUp() { SortGroupsUp(); }
    // Swaps curGroup (normally under the highest key) with the group under key 0.
    void SortgroupsDown();
    // The board is finished: the whole picture shows and GameOver follows half a second later.
    void Finish();
    // For the solvers: while the pointer rests over a control with nothing in hand the board
    // stands still (no glide runs), so the first move is a tap on a free spot of the screen,
    // where no control and none of the board's pieces lie.
    std::optional<SolveMove> StepAside() const;
    // Sends a play notice about g.
    static void Notify(EventName name, CellGroup& g);

  private:
    // The build's second half, from the picture on: its finer copy, the capture, the pieces.
    void Build(Texture* picture);
    // Waits for the finer picture's file, showing the wait when it is long, then builds.
    Task FetchingPicture(std::string file, Texture* picture);
    std::string fetching_;    // the file the build waits for
    bool fetchShown_ = false; // the wait has lasted long enough to be shown
    void BoardCreate();
    Task DrawingCells();
    Task GameOver();
    void Release();

    // The build could not get the memory it needs: one log line, and the game menu again.
    void Refuse(const std::string& why);

    Owned<Texture> picture_; // the finer copy of the picture, when texelScale > 1
    bool playing_ = false;
    bool capturing_ = false;
    int32_t pagesDrawn_ = 0;
    Vec3 camHome_; // where camDraw stands for the whole drawing layout
    bool camHomeKnown_ = false;
    bool portrait_ = false;
    ViewGestures gestures_;
    Vec3 grabbedAt_;         // the world point under the pointer at the last Grab or movement
    bool grabKnown_ = false; // else mousePos through today's view stands for it
    Rect view_; // the visible part of the world at the last ViewChanged, rootCells' space
};

} // namespace tess
