#include "ui/screens/Win_Board.h"

#include "ui/UIRoot.h"

namespace tess {

void Win_Board::Start() {
    UIRoot::Show(object(), 0, {});
}

} // namespace tess
