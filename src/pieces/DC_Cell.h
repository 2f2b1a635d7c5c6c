#pragma once
#include <cstdint>

#include "platform/Fields.h"

namespace tess {

// Where a piece belongs in the grid and how large the board, the picture and one piece are.
// Filled in once by the board and shared by the piece and its drawing.
struct DC_Cell {
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t sizeBoardX = 0;
    int32_t sizeBoardY = 0;
    float sizePictX = 0;
    float sizePictY = 0;
    int32_t sizeCellX = 0;
    int32_t sizeCellY = 0;

    void Fields(FieldVisitor& v) {
        v.Field("posX", posX);
        v.Field("posY", posY);
        v.Field("sizeBoardX", sizeBoardX);
        v.Field("sizeBoardY", sizeBoardY);
        v.Field("sizePictX", sizePictX);
        v.Field("sizePictY", sizePictY);
        v.Field("sizeCellX", sizeCellX);
        v.Field("sizeCellY", sizeCellY);
    }
};

} // namespace tess
