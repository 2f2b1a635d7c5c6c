// What a player sees and hears around play: the cues of a snap and a join, the sounds and the
// mute switch, the celebration of a finished picture, the "show picture" control, and the
// game-over panel that keeps clear of the picture at every screen shape.
#include <memory>

#include "boards/Solvable.h"
#include "flow/PlayStats.h"
#include "flow_fixture.h"
#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "ui/screens/Celebration.h"
#include "ui/screens/PictureHint.h"
#include "ui/screens/PieceCues.h"
#include "ui/screens/Win_Board.h"
#include "ui/screens/Win_GameOver.h"

using namespace tess;
using flowtest::FlowFixture;

namespace {

using Names = std::vector<std::string>;

// Notes every sound asked for.
class RecordingPlayer : public SoundPlayer {
  public:
    // The player writes straight into the caller's list, so a test can read it while the player
    // stays installed. The list has to outlive the player, and TearDown uninstalls the player
    // while the fixture's list still exists.
    explicit RecordingPlayer(std::vector<std::string>& out) : out_(out) {}
    void Play(const std::string& name) override { out_.push_back(name); }

  private:
    std::vector<std::string>& out_;
};

// A board that is finished when told.
class FakePlay : public ComponentOf<FakePlay>, public Solvable {
  public:
    static constexpr const char* kTypeName = "FakePlay";
    bool finished = false;
    // A test sets the flag on the board's component and the next frame finds the play finished,
    // with no pieces laid. NextSolveMove offers no move whether the flag is set or not.
    bool SolveFinished() const override { return finished; }
    std::optional<SolveMove> NextSolveMove() override { return std::nullopt; }
};

// Drives the menus to an open board with a recorded sound player behind it. The fixture owns the
// two materials, while quads in the scene hold them as raw pointers, so the scene has to be torn
// down before the materials.
struct PlayFeelTest : FlowFixture {
    std::vector<std::string> played;
    std::unique_ptr<Material> pictureMat, pieceMat;
    // Read once, when the fixture object is made. ToBoardAt runs TearDown and SetUp again within
    // one test, and these still hold the size from before the test, not the size of the previous
    // case.
    int savedW = Screen::width, savedH = Screen::height;
    float savedDpi = Screen::dpi;

    void SetUp() override {
        FlowFixture::SetUp();
        UIRoot::screenWidth = UIRoot::screenHeight = 0; // fit the canvas again at the first frame
        UI::Install();                                  // buttons answer the pointer
        pictureMat = std::make_unique<Material>(PlainTexturedShader(), "Picture");
        pieceMat = std::make_unique<Material>(PlainTexturedShader(), "Piece");
        // The template captures this pointer by value. Each SetUp makes a new material, so the
        // template is registered anew each time; one left from an earlier round would point at a
        // destroyed material.
        Material* mat = pictureMat.get();
        // The test board also has the picture's over plane, 480 x 360 units at the centre.
        Engine::RegisterTemplate("Store/Test_Board", [mat] {
            Object* o = Object::Create("TestBoard");
            o->AddComponent<Board>();
            o->AddComponent<flowtest::RecordingBoard>();
            o->AddComponent<FakePlay>();
            Object* over = Object::Create("PictOver", o);
            over->localScale = {480, 360, 1};
            over->AddComponent<QuadRenderer>()->material = mat;
            return o;
        });
        Sound::Install(std::make_unique<RecordingPlayer>(played));
        // The mute switch is global, so both SetUp and TearDown put it back; a test that ends
        // muted would otherwise silence the next one.
        Sound::SetMuted(false);
    }
    // The order matters: the base TearDown runs while the materials still exist, because the quads
    // point at them, and only then are they freed. The screen values go back last.
    void TearDown() override {
        Sound::Install(nullptr);
        Sound::SetMuted(false);
        Input::Reset();
        FlowFixture::TearDown();
        pictureMat.reset();
        pieceMat.reset();
        Screen::width = savedW;
        Screen::height = savedH;
        Screen::dpi = savedDpi;
    }
    // Walks the real path to a board: main menu, jigsaw entry, first thumbnail, with two frames
    // after each click for the windows to change. The camera is made before Start and shows 680
    // units of height, twice its orthographic size. The final ASSERT leaves only this helper, not
    // the calling test.
    void ToBoard() {
        Object* cam = Object::Create("Main Camera");
        cam->localPosition = {0, 0, -10};
        auto* c = cam->AddComponent<Camera>();
        c->isMain = true;
        c->orthographicSize = 340;
        Start();
        Click("Win_MainMenu", "Btn_Jigsaw");
        Frames(2);
        Click("Win_GameMenu", "Thumb_A");
        Frames(2);
        ASSERT_EQ(Windows(), Names{"Win_Board"});
    }
    // A fresh game (again, after an earlier case of the same test) on a board at w x h.
    void ToBoardAt(int w, int h, float dpi, bool again) {
        // The first case uses the SetUp the test framework has already run; later cases close that
        // round and open a new one, so the framework's own TearDown still finds exactly one round
        // open.
        if (again) {
            TearDown();
            SetUp();
        }
        // Set after TearDown, which restores the saved size, and before ToBoard, whose first frame
        // fits the canvas to the screen.
        Screen::width = w;
        Screen::height = h;
        Screen::dpi = dpi;
        ToBoard();
    }
    Win_Board* Overlay() const { return Window("Win_Board")->GetComponent<Win_Board>(); }
    // A group of two pieces, each with its play mesh.
    CellGroup* MakeGroup() {
        // The group hangs under the open board. Both pieces draw with the same pieceMat, so a test
        // can read the glow from that one material, and 80 x 60 is the pose a pulse has to return
        // to.
        Object* g = Object::Create("Group", Boards().at(0));
        auto* group = g->AddComponent<CellGroup>();
        for (int i = 0; i < 2; ++i) {
            Object* piece = Object::Create("Piece", g);
            auto* cell = piece->AddComponent<Cell>();
            Object* mesh = Object::Create("CellMesh", piece);
            mesh->localScale = {80, 60, 1};
            cell->mesh = mesh->AddComponent<QuadRenderer>();
            cell->mesh->material = pieceMat.get();
            group->cells.emplace_back(cell);
        }
        return group;
    }
};

// Sends the board's events by hand and follows one piece mesh through the pulse: swollen and
// tinted midway, restarted once, then back at its starting scale and colour.
TEST_F(PlayFeelTest, SnapsAndJoinsPulseTheirGroupWithASoundAndEndInTheExactPose) {
    ToBoard();
    CellGroup* group = MakeGroup();
    Object* mesh = group->cells[0]->mesh->object();
    auto* cues = Window("Win_Board")->GetComponent<PieceCues>();
    ASSERT_NE(cues, nullptr);

    struct Case {
        EventName event;
        const char* sound;
    } cases[] = {{EventName::BoardPieceSnapped, "snap"}, {EventName::BoardGroupsJoined, "join"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        played.clear();
        EventDispatcher::SendEvent(c.event, Args{Ref<Component>(group)});
        EXPECT_EQ(played, Names{c.sound});
        // One pulse for each of the group's two pieces.
        EXPECT_EQ(cues->Pulsing(), 2u);
        Frames(10); // about half the pulse
        EXPECT_GT(mesh->localScale.x, 80.0f);
        EXPECT_LT(pieceMat->color.b, 0.9f) << "it glows warm";
        // A second cue mid-pulse starts over from the true pose, not the swollen one.
        EventDispatcher::SendEvent(c.event, Args{Ref<Component>(group)});
        // Counted from the second cue. With half a pulse at about 10 frames, 40 frames are well
        // past its end.
        Frames(40);
        EXPECT_EQ(cues->Pulsing(), 0u);
        // Had the restart taken the swollen scale as its base, the mesh would settle above 80 x 60
        // here, and every further cue would make it grow.
        EXPECT_EQ(mesh->localScale, Vec3(80, 60, 1));
        EXPECT_EQ(pieceMat->color.b, 1.0f);
    }

    // A notice naming no group still sounds, and fails nothing; muted, nothing sounds.
    played.clear();
    // The first argument is a number instead of a component, and the next event has no arguments
    // at all. The handler has to cope with both and still play the sound.
    EventDispatcher::SendEvent(EventName::BoardPieceSnapped, Args{int32_t{3}});
    EventDispatcher::SendEvent(EventName::BoardGroupsJoined, Args{});
    EXPECT_EQ(played, (Names{"snap", "join"}));
    EXPECT_EQ(cues->Pulsing(), 0u);
    Sound::SetMuted(true);
    EventDispatcher::SendEvent(EventName::BoardPieceSnapped, Args{Ref<Component>(group)});
    // The count stays at the two sounds from before, so the muted cue never reached the player.
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(PlayFeelTest, TheMuteSwitchSilencesEverySoundAndSaysSo) {
    ToBoard();
    Win_Board* overlay = Overlay();
    EXPECT_EQ(overlay->labelSound->text, "\xE2\x99\xAA On");
    Click("Win_Board", "Btn_Sound");
    EXPECT_TRUE(Sound::Muted());
    EXPECT_EQ(overlay->labelSound->text, "\xE2\x99\xAA Off");
    Sound::Play("snap");
    // The list starts empty with the fixture, so this also shows that neither the menu clicks nor
    // the switch itself played anything.
    EXPECT_TRUE(played.empty());
    Click("Win_Board", "Btn_Sound");
    EXPECT_FALSE(Sound::Muted());
    Sound::Play("snap");
    // Only the sound asked for after switching back on is there: the one asked for while muted was
    // dropped, not kept for later.
    EXPECT_EQ(played, Names{"snap"});
}

TEST_F(PlayFeelTest, AFinishedPictureIsCelebratedOnceAndTheControlsMakeWay) {
    ToBoard();
    Win_Board* overlay = Overlay();
    ASSERT_TRUE(overlay->controls->activeSelf());
    // Nothing is sent to announce the end; the finished state is noticed during the next frame.
    Boards().at(0)->GetComponent<FakePlay>()->finished = true;
    Frames(1);
    EXPECT_EQ(played, Names{"win"});
    EXPECT_TRUE(overlay->celebration->Running());
    EXPECT_FALSE(overlay->controls->activeSelf());
    // Taken after the frame that noticed the end, then compared once 120 more frames have run. The
    // flag stays true all that time, so the same frames also show that the win sound is not
    // repeated.
    const double clock = PlayStats::seconds;
    Frames(120);
    EXPECT_EQ(played, Names{"win"}) << "once";
    EXPECT_FALSE(overlay->celebration->Running()) << "the confetti are gone";
    EXPECT_EQ(overlay->celebration->object()->ChildCount(), 0u);
    EXPECT_EQ(PlayStats::seconds, clock) << "the clock stops with the last piece";
}

TEST_F(PlayFeelTest, ThePictureShowsFaintlyOnlyWhileItsControlIsHeld) {
    ToBoard();
    Win_Board* overlay = Overlay();
    Object* hintObj = Boards().at(0)->Find("PictHint");
    ASSERT_NE(hintObj, nullptr);
    auto* hint = hintObj->GetComponent<PictureHint>();
    EXPECT_FALSE(hint->Shown());
    // The same size as the PictOver plane that SetUp's template gives the board.
    EXPECT_EQ(hintObj->localScale, Vec3(480, 360, 1));
    EXPECT_LT(hintObj->localPosition.z, -1000.0f) << "in front of every piece";

    Rect r = overlay->btnPicture->object()->GetComponent<RectNode>()->ScreenRect();
    // ScreenRect counts y down from the top, the pointer counts it up from the bottom. On a screen
    // 720 high, a button centred 30 below the top is pressed at y 690.
    Input::SetPointer(r.x + r.width / 2, static_cast<float>(Screen::height) - (r.y + r.height / 2));
    Input::Press();
    // The second frame comes after EndFrame, so the control has to stay pressed through a hold and
    // not just in the frame of the press.
    Frames(1);
    Input::EndFrame();
    Frames(1);
    EXPECT_TRUE(overlay->btnPicture->pressed);
    EXPECT_TRUE(hint->Shown());
    EXPECT_FLOAT_EQ(hintObj->GetComponent<QuadRenderer>()->material->color.a, hint->opacity);
    Input::Release();
    Frames(1);
    Input::EndFrame();
    Frames(1);
    EXPECT_FALSE(hint->Shown());
    // The hint's alpha must not be written to the material that PictOver draws with.
    EXPECT_EQ(pictureMat->color.a, 1.0f) << "the board's own plane is untouched";
}

TEST_F(PlayFeelTest, TheGameOverPanelKeepsClearOfThePictureAtEveryScreenShape) {
    struct Case {
        int w, h;
        Rect picture; // canvas units from the centre
    } cases[] = {
        {1280, 720, {-140, -105, 280, 210}}, {800, 600, {-250, -100, 340, 260}},
        {2400, 1080, {-130, -95, 260, 190}}, {1080, 1920, {-175, -130, 350, 260}},
        {1280, 720, {-300, -120, 400, 300}}, // a logic board's picture, left of the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The address equals the array's start only for the first case, so each later case gets a
        // fresh game.
        ToBoardAt(c.w, c.h, 160, &c != cases);
        PlayStats::seconds = 75;
        PlayStats::moves = 12;
        EventDispatcher::SendEvent(EventName::GameOver);
        Frames(30);
        auto* over = Window("Win_GameOver")->GetComponent<Win_GameOver>();
        EXPECT_EQ(over->labelStats->text, "1:15  \xC2\xB7  12 moves");
        Object* record = Below(over->object(), "Record");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetComponent<Label>()->text, "");

        // Places the panel against the case's picture instead of the open board's. The layout has
        // to run afterwards, or ScreenRect would give the panel's earlier place.
        over->Place(&c.picture);
        UI::Layout();
        const Rect panel = over->panel->GetComponent<RectNode>()->ScreenRect();
        const float s = UIRoot::size;
        // From canvas units about the centre, y up, to pixels from the top left, y down. At one
        // pixel per unit on 1280 x 720, the first picture's left edge is 640 - 140 = 500 and its
        // top is 360 - 105 = 255.
        const Rect pic{c.picture.x * s + c.w / 2.0f, c.h / 2.0f - c.picture.yMax() * s,
                       c.picture.width * s, c.picture.height * s};
        // Two rectangles are apart if one lies wholly beyond any single side of the other; one
        // pixel is allowed for rounding.
        const bool apart = panel.xMax() <= pic.xMin() + 1 || panel.xMin() >= pic.xMax() - 1 ||
                           panel.yMax() <= pic.yMin() + 1 || panel.yMin() >= pic.yMax() - 1;
        EXPECT_TRUE(apart) << "panel " << panel.x << "," << panel.y << " " << panel.width << "x"
                           << panel.height;
        const float banner = static_cast<float>(ads::AdSize::AnchoredAdaptiveLandscape(c.w).height);
        EXPECT_GE(panel.xMin(), 0);
        EXPECT_LE(panel.xMax(), c.w);
        EXPECT_GE(panel.yMin(), 0);
        EXPECT_LE(panel.yMax(), c.h - banner + 1) << "above the banner";
        EXPECT_LE(over->panel->localScale.x, 1.0f) << "never larger than the canvas";
        EXPECT_GE(over->panel->localScale.x, 0.6f) << "still readable";
    }
}

} // namespace

TEST_F(PlayFeelTest, TheTopControlsNeverOverlapOnANarrowScreen) {
    struct Case {
        int w, h;
        // The last two screens have the same size in density-independent units: 1170 x 2532 at 480
        // dpi is three times 390 x 844 at 160 dpi.
        float dpi;
    } cases[] = {{1280, 720, 160}, {1080, 1920, 160}, {1170, 2532, 480}, {390, 844, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ToBoardAt(c.w, c.h, c.dpi, &c != cases);
        Frames(2);
        Object* overlay = Overlay()->object();
        // A missing control gives an empty rectangle, so the width checks on the two buttons
        // report it instead of the lookup crashing.
        auto rect = [&](const char* name) {
            Object* o = Below(overlay, name);
            return o ? o->GetComponent<RectNode>()->ScreenRect() : Rect{};
        };
        const Rect picture = rect("Btn_Picture"), sound = rect("Btn_Sound");
        ASSERT_GT(picture.width, 0);
        ASSERT_GT(sound.width, 0);
        EXPECT_LE(picture.xMax(), sound.xMin()) << "the Picture control runs into the sound switch";
        EXPECT_GE(rect("Btn_Menu").xMin(), 0);
        EXPECT_LE(rect("Clock").xMax(), float(c.w));
    }
}
