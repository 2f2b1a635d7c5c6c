#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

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

// The logic board: the picture lies dimmed on the board and its pieces, shaped as on the jigsaw
// board, are offered one at a time beside it. The piece on offer locks when it is dropped near its
// own place and otherwise glides back to the offer point.
class Board_PuzzleLogic : public ComponentOf<Board_PuzzleLogic>, public Solvable {
  public:
    static constexpr const char* kTypeName = "Board_PuzzleLogic";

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
    Vec3 startPos;
    Ref<CellGroup> nextGroup;
    bool gameover = false;
    int32_t sizeBoardX = 0;
    int32_t sizeBoardY = 0;

    Board_PuzzleLogic() = default;
    ~Board_PuzzleLogic() override;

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
    void SortgroupsUp();
    void SortgroupsDown();
    void CheckGameOver();
    Task GameOver();
    void Release();
};

} // namespace tess
