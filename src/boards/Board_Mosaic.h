#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "boards/BoardSetup.h"
#include "boards/Solvable.h"
#include "pieces/CellGroup.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Task.h"

namespace tess {

class RenderTarget;
class Texture;

// The mosaic board: rectangular tiles stand shuffled in the slots of the picture's grid. A tile
// dropped on another tile swaps places with it; dropped anywhere else it glides back to its slot.
class Board_Mosaic : public ComponentOf<Board_Mosaic>, public Solvable {
  public:
    static constexpr const char* kTypeName = "Board_Mosaic";

    Ref<Object> rootCells;
    Ref<Object> pictBack;
    Ref<Object> pictOver;
    Ref<CellGroup> prefGroup;
    Ref<Camera> camDraw;
    BoardSetup::Groups groups;
    int32_t sizeBoardX = 0;
    int32_t sizeBoardY = 0;
    bool guiOver = false;
    Ref<CellGroup> curGroup;
    Vec3 mousePos;
    int32_t sizeCellX = 0;
    int32_t sizeCellY = 0;
    Owned<RenderTarget> rTex;
    Owned<Texture> texPuzzle;
    float dockValue = 0;
    Ref<CellGroup> curGroup2;
    Vec3 targetPos;
    Vec3 targetPos2;
    bool moveMouse = false;
    bool moveFree = false;
    bool gameover = false;

    Board_Mosaic() = default;
    ~Board_Mosaic() override;

    void SetData();
    // The slot of column k, row j (row 0 at the bottom) in the space of rootCells, z 0.
    Vec3 SlotPosition(int32_t k, int32_t j) const;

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
    void CheckGameOver();
    Task GameOver();
    void Release();
};

} // namespace tess
