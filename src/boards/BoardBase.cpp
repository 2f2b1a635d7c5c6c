#include "boards/BoardBase.h"

#include <algorithm>
#include <new>
#include <string>

#include "boards/Board.h"
#include "boards/PlayView.h"
#include "pieces/Cell.h"
#include "platform/AssetFetch.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace tess {

BoardBase::~BoardBase() {
    Release();
}

void BoardBase::Awake() {
    pictOver->SetActive(false);
    prefGroup->object()->SetActive(false);
}

bool BoardBase::OnMessage(std::string_view op, const Args*) {
    if (op != "SetData") return false;
    SetData();
    return true;
}

void BoardBase::SetData() {
    portrait_ = PortraitScreen();
    BeforeBuild();
    const BoardSetup::Choice choice = BoardSetup::CurrentChoice();
    sizeBoardX = choice.piecesX;
    sizeBoardY = choice.piecesY;
    if (!choice.image || sizeBoardX < 1 || sizeBoardY < 1) {
        Log::Write(std::string(TypeName()) + ": no picture or piece count to build the board from");
        return;
    }
    BoardSetup::SizeFromPicture(*choice.image, *pictBack, *pictOver, sizeBoardX, sizeBoardY,
                                sizeCellX, sizeCellY);
    dockValue = BoardSetup::DockValue(sizeCellX, sizeCellY, DockDivisor());
    Sized();
    const int32_t pw = int32_t(pictBack->localScale.x), ph = int32_t(pictBack->localScale.y);
    texelScale = BoardSetup::TexelScale(pw, ph, sizeCellX, sizeCellY, FreeScreen(), PagedCapture());
    if (BoardSetup::CaptureBytes(pw, ph, texelScale) > BoardSetup::captureBudget) {
        Refuse("it needs more memory than the game may take");
        return;
    }
    // A finer picture whose file is not here yet (the browser's first download leaves the large
    // copies out) is fetched first; without it the build goes on with what there is.
    if (texelScale > 1 && BoardSetup::finerFile) {
        std::string file = BoardSetup::finerFile(*choice.image);
        if (!file.empty() && AssetFetch::Want(file) == AssetFetch::State::Fetching) {
            StartTask(FetchingPicture(std::move(file), choice.image));
            return;
        }
    }
    Build(choice.image);
}

float BoardBase::FetchProgress() const {
    if (!fetchShown_) return -1;
    return std::max(0.0f, AssetFetch::Progress(fetching_));
}

Task BoardBase::FetchingPicture(std::string file, Texture* picture) {
    // A wait under kShowWaitAfter seconds goes by unseen; a longer one shows how far it has come
    // (the board's overlay asks FetchProgress).
    constexpr double kShowWaitAfter = 0.3;
    const double began = Time::time;
    fetching_ = file;
    while (AssetFetch::Want(file) == AssetFetch::State::Fetching) {
        fetchShown_ = Time::time - began >= kShowWaitAfter;
        co_await Wait(0);
    }
    fetching_.clear();
    fetchShown_ = false;
    Build(picture);
}

void BoardBase::Build(Texture* picture) {
    // An earlier build's capture goes before this one's is made.
    Release();
    if (!camHomeKnown_) {
        camHome_ = camDraw->object()->localPosition;
        camHomeKnown_ = true;
    }
    Texture* image = picture;
    try {
        if (texelScale > 1) {
            picture_ = BoardSetup::FinerPicture(*picture, texelScale);
            if (picture_)
                image = picture_;
            else
                texelScale = 1;
        }
        captureLayout = BoardSetup::Pages(sizeBoardX, sizeBoardY, sizeCellX, sizeCellY, texelScale,
                                          PagedCapture());
        rTex = BoardSetup::PrepareCapture(*prefGroup, *camDraw, image, captureLayout);
        capturePages.emplace_back();
        capturePages.back() = rTex;
        BoardSetup::AimAtPage(*camDraw, camHome_, captureLayout, 0, rTex);
    } catch (const std::bad_alloc&) {
        Refuse("the memory for its picture was refused");
        return;
    }
    BoardSetup::SetPlaneTexture(*pictBack, PictureOnBack() ? image : nullptr);
    BoardSetup::SetPlaneTexture(*pictOver, image);
    if (PlayView* view = PlayView::Main()) {
        // A new board starts with its whole table in view.
        view->pieceSize = Vec2(float(sizeCellX), float(sizeCellY));
        FeedTable();
        view->ShowWhole();
    }
    BoardCreate();
}

Vec2 BoardBase::PlayArea(bool portrait) const {
    if (!portrait) return PlayView::kScatterArea;
    // Upright: the picture's place nearly as wide as the screen, the pieces above and below it.
    // The table takes the screen's own shape, so the pieces get all the height there is.
    const float halfW = pictBack->localScale.x * 0.5f / kPortraitPictureShare;
    const Rect free = FreeScreen();
    const float shape = free.width > 0 ? free.height / free.width : 1.0f;
    return Vec2(halfW,
                std::max(halfW * shape, pictBack->localScale.y * 0.5f + 2.0f * float(sizeCellY)));
}

void BoardBase::FeedTable() const {
    if (PlayView* view = PlayView::Main()) {
        const Vec2 h = TableHalf();
        const Rect table{-h.x, -h.y, 2 * h.x, 2 * h.y};
        if (!(view->table == table)) view->SetTable(table);
    }
}

Rect BoardBase::FreeScreen() {
    float topReserve = 0;
    if (const Camera* cam = Camera::main())
        if (const auto* view = cam->object()->GetComponent<PlayView>())
            topReserve = view->topReserve;
    return PlayView::FreeScreen(topReserve);
}

bool BoardBase::PortraitScreen() {
    const Rect free = FreeScreen();
    return free.height > free.width;
}

int32_t BoardBase::PiecesPlaced() const {
    int32_t n = 0;
    for (const Ref<CellGroup>& g : groups)
        if (g->setted) n += int32_t(g->cells.size());
    return n;
}

void BoardBase::BoardCreate() {
    groups = BoardSetup::CreateGroups(*rootCells, *prefGroup, sizeBoardX, sizeBoardY, sizeCellX,
                                      sizeCellY, pictBack->localScale);
    // Without joints each piece keeps the sides its template's drawing materials carry.
    if (WithJoints())
        BoardSetup::AssignJoints(groups, sizeBoardX, sizeBoardY,
                                 BoardSetup::JointCount(*prefGroup));
    StartTask(DrawingCells());
}

Task BoardBase::DrawingCells() {
    BoardSetup::BeginCapture(*camDraw, camHome_, groups);
    capturing_ = true;
    pagesDrawn_ = 0;
    // A frame's off-screen pass draws the page the camera looks at; nothing moves before the
    // capture is done, so one drawing of each page is enough, and every further one would cost as
    // much again. A page a frame also lets the screen show how far the build is.
    const double began = Time::time, ready = began + 0.1;
    for (int32_t p = 0; p < captureLayout.Count(); ++p) {
        if (p > 0) {
            try {
                rTex =
                    RenderTarget::Create(captureLayout.Width(p), captureLayout.Height(p), "rTex");
            } catch (const std::bad_alloc&) {
                rTex = nullptr;
                Refuse("the memory for its pieces was refused");
                co_return;
            }
            if (!rTex) break; // the log says why
            capturePages.emplace_back();
            capturePages.back() = rTex;
            BoardSetup::AimAtPage(*camDraw, camHome_, captureLayout, p, rTex);
        }
        if (!rTex) break;
        const uint64_t drawn = camDraw->drawCount;
        const double until = std::max(ready, Time::time + 0.1);
        while (camDraw->drawCount == drawn && Time::time + 1e-6 < until)
            co_await Wait(0);
        pagesDrawn_ = p + 1;
    }
    camDraw->enabled = false;
    if (Time::time + 1e-6 < ready) co_await Wait(static_cast<float>(ready - Time::time));
    if (!rTex || int32_t(capturePages.size()) != captureLayout.Count()) {
        capturing_ = false;
        co_return; // a target could not be made; the log says why
    }
    rTex = nullptr;
    texPuzzle = capturePages.front();
    BoardSetup::FinishCapture(capturePages, captureLayout, *camDraw, groups);
    camDraw->object()->localPosition = camHome_;
    try {
        if (PortraitScreen() != portrait_) {
            portrait_ = !portrait_;
            Turned();
            FeedTable();
        }
        LayOut();
    } catch (const std::bad_alloc&) {
        capturing_ = false;
        Refuse("the memory for its pieces was refused");
        co_return;
    }
    capturing_ = false;
    playing_ = true;
    ++builtCount;
}

float BoardBase::BuildProgress() const {
    if (!capturing_ || captureLayout.Count() <= 0) return -1;
    return float(pagesDrawn_) / float(captureLayout.Count());
}

std::vector<PieceLook::Page> BoardBase::LookPages() const {
    std::vector<PieceLook::Page> pages;
    for (int32_t p = 0; p < captureLayout.Count() && size_t(p) < capturePages.size(); ++p)
        pages.push_back(PieceLook::Page{capturePages[size_t(p)].Get(), captureLayout.FirstX(p),
                                        captureLayout.FirstY(p), captureLayout.TilesAcross(p),
                                        captureLayout.TilesDown(p)});
    return pages;
}

void BoardBase::Update() {
    if (Board::paused) return;
    guiOver = UI::IsPointerOverControl();
    if (playing_) {
        if (PortraitScreen() != portrait_) {
            portrait_ = !portrait_;
            Turned();
        }
        FeedTable();
        // The pieces are kept on the table, whatever part of it the view shows.
        Rect view = PlayView::TableWorld();
        const Vec3 origin = rootCells->WorldPosition();
        view.x -= origin.x;
        view.y -= origin.y;
        if (!(view == view_) && view.width > 0 && view.height > 0) {
            view_ = view;
            // A piece in hand stays where it is; only the pointer's movement from here on moves it.
            if (Holding()) Grab(Input::mousePosition());
            ViewChanged(view);
        }
        if (PlayView* v = PlayView::Main(); v && !gameover) {
            ViewGestures::Frame f;
            f.holding = Holding();
            f.pressOnTable = Pressed() && !GroupUnder(Input::mousePosition());
            gestures_.Update(*v, f);
        }
    }
    // Over a control no piece is taken, but one already in hand still follows the pointer and is
    // let go there: a release that the board did not see would leave it held with the button up.
    if (guiOver && !Holding()) return;
    Play();
}

bool BoardBase::Pressed() const {
    return Input::GetMouseButtonDown(0) && !guiOver && !gameover;
}

bool BoardBase::LetGo() {
    return !Input::GetMouseButton(0);
}

namespace {

// Whether the piece's play mesh shows an opaque pixel at the screen point.
bool OpaqueAt(const BoxCollider& box, Vec3 screenPoint) {
    const auto* quad = box.object()->GetComponent<QuadRenderer>();
    const Camera* cam = Camera::main();
    if (!quad || !quad->material || !cam) return true;
    const Vec3 world = cam->ScreenToWorld(Vec3(screenPoint.x, screenPoint.y, 0));
    const Vec3 local = box.object()->WorldMatrix().Inverse().Apply(Vec3(world.x, world.y, 0));
    const Vec2 uv(std::clamp(local.x + 0.5f, 0.0f, 0.9999f),
                  std::clamp(local.y + 0.5f, 0.0f, 0.9999f));
    return SampleSlot(*quad->material, "_MainTex", uv).a >= 0.5f;
}

} // namespace

CellGroup* BoardBase::GroupUnder(Vec3 screenPoint) const {
    for (const RaycastHit& hit : RaycastAll(screenPoint)) {
        // Only a piece's own play mesh counts, whatever else under it may take a hit.
        Object* hitObject = hit.collider->object();
        Object* pieceNode = hitObject->parent();
        const Cell* cell = pieceNode ? pieceNode->GetComponent<Cell>() : nullptr;
        if (!cell || !cell->mesh || cell->mesh->object() != hitObject) continue;
        Object* groupNode = pieceNode->parent();
        // Another board's pieces, or a group that belongs to no board, are not ours to take.
        if (!groupNode || groupNode->parent() != rootCells.Get()) continue;
        if (PickByPixel() && !OpaqueAt(*hit.collider, screenPoint)) continue;
        if (CellGroup* g = groupNode->GetComponent<CellGroup>(); g && Takeable(*g)) return g;
    }
    return nullptr;
}

float BoardBase::PixelsPerUnit() {
    const Camera* cam = Camera::main();
    if (!cam || !(cam->orthographicSize > 0)) return 0;
    return float(cam->PixelHeight()) / (2 * cam->orthographicSize);
}

namespace {

Vec3 PointerWorld(Vec3 pointer) {
    const Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorld(Vec3(pointer.x, pointer.y, 0)) : Vec3();
}

} // namespace

void BoardBase::Grab(Vec3 pointer) {
    mousePos = pointer;
    grabbedAt_ = PointerWorld(pointer);
    grabKnown_ = true;
}

Vec3 BoardBase::TakePointerMovement() {
    // Through the view as it is now: a piece in hand stays under the pointer while the view
    // zooms or scrolls.
    if (!grabKnown_) grabbedAt_ = PointerWorld(mousePos);
    grabKnown_ = true;
    const Vec3 pointer = Input::mousePosition();
    const Vec3 world = PointerWorld(pointer);
    const Vec3 d = world - grabbedAt_;
    mousePos = pointer;
    grabbedAt_ = world;
    return Vec3(d.x, d.y, 0);
}

void BoardBase::SortGroupsUp() {
    BoardSetup::SortGroupsUp(groups, *curGroup);
}

void BoardBase::SortgroupsDown() {
    BoardSetup::SortGroupsDown(groups, *curGroup);
}

void BoardBase::Finish() {
    gameover = true;
    // The finished picture shows whole.
    if (PlayView* view = PlayView::Main()) view->ShowWhole();
    pictOver->SetActive(true);
    StartTask(GameOver());
}

Task BoardBase::GameOver() {
    co_await Wait(0.5f);
    EventDispatcher::SendEvent(EventName::GameOver, Args{});
}

std::optional<SolveMove> BoardBase::StepAside() const {
    if (!UI::IsPointerOverControl() || Holding()) return std::nullopt;
    const float w = float(Screen::width), h = float(Screen::height);
    const Vec3 pointer = Input::mousePosition();
    for (const Vec2 f : {Vec2(0.5f, 0.5f), Vec2(0.02f, 0.5f), Vec2(0.98f, 0.5f), Vec2(0.5f, 0.25f),
                         Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f), Vec2(0.5f, 0.75f)}) {
        const Vec3 p(f.x * w, f.y * h, 0);
        Input::SetPointer(p.x, p.y);
        const bool free = !UI::IsPointerOverControl() && !GroupUnder(p);
        Input::SetPointer(pointer.x, pointer.y);
        if (free) return SolveMove{p, p};
    }
    return std::nullopt;
}

void BoardBase::Notify(EventName name, CellGroup& g) {
    EventDispatcher::SendEvent(name, Args{Ref<Component>(&g)});
}

std::vector<BoardBase::GroupState> BoardBase::GroupStates() const {
    std::vector<GroupState> states;
    if (!playing_) return states;
    for (const Ref<CellGroup>& g : groups) {
        GroupState s;
        for (const Ref<Cell>& c : g->cells)
            s.pieces.push_back(c->data->posX + c->data->posY * sizeBoardX);
        s.position = g->object()->localPosition;
        s.setted = g->setted;
        states.push_back(std::move(s));
    }
    return states;
}

bool BoardBase::SetGroupStates(const std::vector<GroupState>& states, std::string& why) {
    const size_t n = size_t(sizeBoardX) * size_t(sizeBoardY);
    if (!playing_ || groups.size() != n) {
        why = "the board is not in play";
        return false;
    }
    if (states.size() != n) {
        why = "the saved board has " + std::to_string(states.size()) + " groups, this one " +
              std::to_string(n);
        return false;
    }
    // Every piece by its place in the grid.
    std::vector<Cell*> pieces(n, nullptr);
    for (const Ref<CellGroup>& g : groups)
        for (const Ref<Cell>& c : g->cells)
            pieces[size_t(c->data->posX + c->data->posY * sizeBoardX)] = c.Get();
    std::vector<bool> seen(n, false);
    for (const GroupState& s : states) {
        for (const int32_t p : s.pieces) {
            if (p < 0 || size_t(p) >= n || seen[size_t(p)]) {
                why = "a saved group names piece " + std::to_string(p) + " twice or out of range";
                return false;
            }
            seen[size_t(p)] = true;
        }
        const Vec3 right =
            s.pieces.empty() ? s.position : pieces[size_t(s.pieces.front())]->rightPos;
        if (s.setted && Vec3(s.position.x - right.x, s.position.y - right.y, 0).Length() > 0.5f) {
            why = "a placed group lies outside its place";
            return false;
        }
    }
    for (const bool s : seen)
        if (!s) {
            why = "a piece is missing from the saved groups";
            return false;
        }

    curGroup = nullptr;
    // The group objects are interchangeable: the one under key k takes the k-th saved group.
    for (size_t k = 0; k < n; ++k) {
        CellGroup& g = *groups[k];
        const GroupState& s = states[k];
        g.cells.clear();
        g.index = int32_t(k);
        g.setted = s.setted;
        Object* node = g.object();
        node->localPosition = Vec3(s.position.x, s.position.y, 0);
        if (s.pieces.empty()) continue;
        const Vec3 first = pieces[size_t(s.pieces.front())]->rightPos;
        for (const int32_t p : s.pieces) {
            Cell& c = *pieces[size_t(p)];
            g.cells.emplace_back(&c);
            Object* pieceNode = c.object();
            pieceNode->SetParent(node, false);
            // The pieces of a group keep the offsets of their right positions.
            pieceNode->localPosition = Vec3(c.rightPos.x - first.x, c.rightPos.y - first.y, 0);
            if (auto* box = c.mesh->object()->GetComponent<BoxCollider>()) box->enabled = !s.setted;
        }
    }
    for (const Ref<CellGroup>& g : groups) {
        g->UpdateIndex();
        g->UpdateCellPos();
    }
    // Saved on another screen shape, perhaps: the next frame keeps the pieces in today's view.
    view_ = Rect{};
    Restored();
    return true;
}

void BoardBase::OnDestroy() {
    Release();
}

void BoardBase::Release() {
    BoardSetup::ReleaseCapture(capturePages, camDraw.Get());
    rTex = nullptr;
    texPuzzle = nullptr;
    capturing_ = false;
    if (camDraw && camHomeKnown_) camDraw->object()->localPosition = camHome_;
    picture_.Reset();
}

void BoardBase::Refuse(const std::string& why) {
    Log::Write("Board: a " + std::to_string(sizeBoardX) + " x " + std::to_string(sizeBoardY) +
               " board was not built: " + why);
    Release();
    EventDispatcher::SendEvent(EventName::BoardRefused);
}

void BoardBase::Fields(FieldVisitor& v) {
    v.Field("rootCells", rootCells);
    v.Field("pictBack", pictBack);
    v.Field("pictOver", pictOver);
    v.Field("prefGroup", prefGroup);
    v.Field("camDraw", camDraw);
    v.Field("groups", groups);
    v.Field("guiOver", guiOver);
    v.Field("curGroup", curGroup);
    v.Field("mousePos", mousePos);
    v.Field("sizeCellX", sizeCellX);
    v.Field("sizeCellY", sizeCellY);
    Texture* target = rTex;
    v.Field("rTex", target);
    Texture* capture = texPuzzle;
    v.Field("texPuzzle", capture);
    v.Field("dockValue", dockValue);
    v.Field("gameover", gameover);
    v.Field("sizeBoardX", sizeBoardX);
    v.Field("sizeBoardY", sizeBoardY);
    v.Field("texelScale", texelScale);
    int32_t pages = int32_t(capturePages.size());
    v.Field("capturePages", pages);
    KindFields(v);
}

} // namespace tess
