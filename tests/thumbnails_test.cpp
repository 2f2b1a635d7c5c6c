// The menus' thumbnails: made once from the picture's file, kept in the data folder, read back in
// the next run without decoding the picture, and made again when the file changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/Pictures.h"
#include "picture_files.h"
#include "platform/Assets.h"
#include "platform/FrontEnd.h"
#include "platform/Texture.h"
#include "util/Thumbnails.h"

using namespace tess;
namespace fs = std::filesystem;

namespace {

struct ThumbnailsTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(InstallBackendServices(error)) << error;
        dir = fs::temp_directory_path() / ("tessera-thumbs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        saved = Assets::DataDir();
        Assets::SetDataDir((dir / "data").string());
    }
    void TearDown() override {
        Thumbnails::ForgetForTests();
        Assets::SetDataDir(saved);
        fs::remove_all(dir);
    }
    // A thumbnail as a new run makes it: the picture's header read, the thumbnail made.
    std::unique_ptr<Texture> picture;
    Texture* Thumb(const fs::path& file) {
        Thumbnails::ForgetForTests();
        picture.reset(content::LoadFittedLater(file.string(), "p"));
        if (!picture) return nullptr;
        Texture* thumb = Thumbnails::Of(picture.get());
        thumb->MakeReady();
        return thumb;
    }
    static fs::path KeptFile(const fs::path& folder) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".thumb") return entry.path();
        return {};
    }
    fs::path dir;
    std::string saved;
};

uint32_t Red(int, int) {
    return 0xffff0000u;
}
uint32_t Blue(int, int) {
    return 0xff0000ffu;
}

} // namespace

TEST_F(ThumbnailsTest, MadeOnceKeptAndMadeAgainWhenThePictureChanges) {
    const fs::path file = dir / "p.png";
    ASSERT_TRUE(WritePicture(file.string(), 960, 720, Red));

    Texture* thumb = Thumb(file);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), Thumbnails::kWidth);
    EXPECT_EQ(thumb->height(), Thumbnails::kHeight);
    EXPECT_EQ(thumb->name, "p");
    EXPECT_EQ(thumb->GetPixel(10, 10), 0xffff0000u);
    EXPECT_FALSE(picture->Ready()) << "the picture itself is not decoded for its thumbnail";
    const fs::path kept = KeptFile(dir / "data" / "thumbs");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(fs::file_size(kept), 32 + 4u * Thumbnails::kWidth * Thumbnails::kHeight);

    // The next run reads the kept one: marked green here, it comes back green.
    {
        std::fstream f(kept, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(32);
        const uint32_t green = 0xff00ff00u;
        f.write(reinterpret_cast<const char*>(&green), 4);
    }
    thumb = Thumb(file);
    EXPECT_EQ(thumb->GetPixel(0, 0), 0xff00ff00u);

    // A kept file cut short, or the picture changed, is made again from the picture.
    fs::resize_file(kept, 100);
    EXPECT_EQ(Thumb(file)->GetPixel(0, 0), 0xffff0000u);
    ASSERT_TRUE(WritePicture(file.string(), 960, 720, Blue));
    EXPECT_EQ(Thumb(file)->GetPixel(0, 0), 0xff0000ffu);
}

// Without a data folder, or with one that cannot hold them, thumbnails are made in every run and
// the game goes on.
TEST_F(ThumbnailsTest, WithoutAPlaceToKeepThemTheyAreStillMade) {
    const fs::path file = dir / "p.png";
    ASSERT_TRUE(WritePicture(file.string(), 400, 300, Red));
    for (const std::string& data : {std::string(), (dir / "blocked").string()}) {
        SCOPED_TRACE(data);
        std::ofstream(dir / "blocked") << "a file where the folder would be";
        Assets::SetDataDir(data);
        Texture* thumb = Thumb(file);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->GetPixel(5, 5), 0xffff0000u);
    }
}
