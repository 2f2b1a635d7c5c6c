/*
 * Lays the active children that have a RectNode into equal cells, left to right and then
 * downwards, and sets its own height to fit the rows.
 */
#include <algorithm>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace tess {

void GridLayout::LateUpdate() {
    // At least one column, since the row and column below divide by it.
    const int perRow = std::max(1, columns);
    int placed = 0;
    for (Object* child : object()->Children()) {
        if (!child->activeSelf()) continue;
        RectNode* node = child->GetComponent<RectNode>();
        if (!node) continue;
        int row = placed / perRow, col = placed % perRow;
        node->anchorMin = {0, 1};
        node->anchorMax = {0, 1};
        node->pivot = {0, 1};
        node->sizeDelta = cellSize;
        // Offsets run from the parent's top-left corner with y up, so lower rows go negative.
        node->anchoredPosition = {col * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y),
                                  node->anchoredPosition.z};
        ++placed;
    }
    // Tall enough for every row, so a scrolling parent can reach the last one.
    if (RectNode* own = object()->GetComponent<RectNode>()) {
        // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        int rows = (placed + perRow - 1) / perRow;
        own->sizeDelta.y = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    }
}

void GridLayout::Fields(FieldVisitor& v) {
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("columns", columns);
}

} // namespace tess
