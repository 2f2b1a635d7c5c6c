#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "boards/BoardSetup.h"
#include "boards/Solvable.h"
#include "pieces/CellGroup.h"
#include "pieces/DC_CellDraw.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Task.h"

namespace tess {

class RenderTarget;
class Texture;

// The jigsaw board: pieces with tabs and blanks lie scattered beside the picture's place; a group
// dropped near its right position snaps there, one dropped next to a true neighbour joins it.
class Board_Puzzle : public ComponentOf<Board_Puzzle>, public Solvable {
  public:
    static constexpr const char* kTypeName = "Board_Puzzle";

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
    Owned<RenderTarget> rTex;
    Owned<Texture> texPuzzle;
    float dockValue = 0;
    bool gameover = false;
    int32_t sizeBoardX = 0;
    int32_t sizeBoardY = 0;
    Rect rectScreen;

    Board_Puzzle() = default;
    ~Board_Puzzle() override;

    void SetData();
    DC_CellDraw SetJoints(int posX, int posY);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

    bool SolveFinished() const override { return gameover; }
    std::optional<SolveMove> NextSolveMove() override;

  private:
    void BoardCreate();
    Task DrawingCells();
    void SortGroupsUp();
    void SortgroupsDown();
    void CheckGameOver();
    Task GameOver();
    void Release();

    bool playing_ = false; // the capture is done and the pieces are scattered
};

} // namespace tess
