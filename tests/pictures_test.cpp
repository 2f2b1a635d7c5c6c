/*
 * Checks the way from a picture file to a texture: limits read from the header, damaged files,
 * reduction during decoding, fitting to the board, decoding later or on a worker, and photo
 * formats. Most tests write a small file into a folder of their own, load it through Assets or
 * content, and compare the size, a few sampled pixels and the log. The log and the assets folder
 * are shared by the whole process, so the fixture clears the log before each test, tests that
 * count lines per case clear it again, and a changed assets folder is put back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on
#ifdef TESSERA_TEST_WEBP
#include <webp/encode.h>
#endif

#include "content/Pictures.h"
#include "picture_files.h"
#include "platform/Assets.h"
#include "platform/FrontEnd.h"
#include "platform/Log.h"
#include "platform/Texture.h"

using namespace tess;

namespace {

std::string Data(const std::string& file) {
    return std::string(TESSERA_TEST_DATA) + "/" + file;
}

// The folder name joins the process id and the test name, so test programs running side by side do
// not write over each other's files.
struct PicturesTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its backend.
        ASSERT_TRUE(InstallBackendServices(error)) << error;
        Log::Clear();
        dir = std::filesystem::temp_directory_path() /
              ("tessera-pictures-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids come round again, so
        // leftovers under the same name are removed before the folder is made.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Builds the path and creates nothing; asking twice for one name gives one path, so loops
    // overwrite the file of the previous case.
    std::string Temp(const std::string& file) const { return (dir / file).string(); }
    std::filesystem::path dir;
};

// Pixels are 0xAARRGGBB: shift 24 picks alpha, 16 red, 8 green and 0 blue. Channel(0xff8000ff, 16)
// is 0x80.
uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xff;
}

} // namespace

TEST_F(PicturesTest, ADamagedPictureIsOneLogLineWithTheDecodersWordsAndNothingElseOnStderr) {
    const std::string path = Data("damaged.png");
    ::testing::internal::CaptureStderr();
    std::unique_ptr<Texture> tex(Assets::LoadPicture(path));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tex, nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    const std::string& line = Log::Lines()[0];
    // The open parenthesis at the end matters: what follows it in the line is the decoder's own
    // message, looked for separately below.
    EXPECT_NE(line.find("'" + path + "' not loaded: cannot be decoded ("), std::string::npos)
        << line;
    EXPECT_NE(line.find("Error reading the PNG file"), std::string::npos) << line;
    // Equality rather than a search: a decoder that printed a message of its own to stderr would
    // add text here and fail the test.
    EXPECT_EQ(err, line + "\n");
}

// 8192 x 8192 lies exactly on the side limit, so it can fail only by its 67,108,864 pixels, and
// 6001 x 4000 is just over the cap with 24,004,000. 8193 x 20 has few pixels but one side too
// long. 20000 x 20000 breaks both limits and has to name the side, which pins the order in which
// the two are reported.
TEST_F(PicturesTest, SizeLimitsAreCheckedFromTheHeaderBeforeDecoding) {
    struct Case {
        uint32_t w, h;
        const char* reason;
    } cases[] = {
        {8192, 8192, "has more than 24000000 pixels"},
        {6001, 4000, "has more than 24000000 pixels"},
        {8193, 20, "larger than 8192 pixels on a side"},
        {20000, 20000, "larger than 8192 pixels on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string path = Temp("header.png");
        ASSERT_TRUE(WriteBytes(path, PngHeaderOnly(c.w, c.h)));
        Log::Clear();
        Assets::PictureFault fault = Assets::PictureFault::None;
        int w = 0, h = 0;
        EXPECT_FALSE(Assets::ProbePicture(path, w, h, &fault));
        EXPECT_EQ(fault, Assets::PictureFault::TooLarge);
        EXPECT_EQ(Assets::LoadPicture(path), nullptr);
        // One line comes from the probe and one from the load, so the log is cleared for each
        // case. The assertion is fatal because the next check indexes the second line, the load's.
        ASSERT_EQ(Log::Lines().size(), 2u);
        EXPECT_NE(Log::Lines()[1].find(c.reason), std::string::npos) << Log::Lines()[1];
    }
}

TEST_F(PicturesTest, SixteenBitPicturesLoadAtEightBits) {
    std::unique_ptr<Texture> tex(Assets::LoadPicture(Data("deep16.png")));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    // Rows count from the bottom, so in a picture two pixels high row 1 is the top one.
    EXPECT_EQ(tex->GetPixel(0, 1), 0xffff0000u); // the file's top row is red
    EXPECT_EQ(Channel(tex->GetPixel(2, 0), 0), 0xffu);
    // Narrowing 16 bits to 8 may round or truncate, so the alpha is allowed one step either side
    // of 0x80.
    EXPECT_NEAR(static_cast<int>(Channel(tex->GetPixel(2, 0), 24)), 0x80, 1);
}

// Large pictures are reduced by a whole factor while they are decoded, each pixel the mean of its
// block, so the full size never reaches a texture.
TEST_F(PicturesTest, LargePicturesAreReducedWhileDecodedByBlockMeans) {
    // The wanted sizes follow from the largest whole factor that leaves both sides at least as
    // large as the cover size: 2000 x 1500 over 480 x 360 gives 4, hence 500 x 375. 963 x 724
    // gives 2, and the odd width rounds up to 482. 700 x 300 is already lower than 360 and stays
    // as it is, and a cover of 0 x 0 asks for no reduction.
    struct Case {
        int w, h, coverW, coverH, wantW, wantH;
        bool jpeg;
    } cases[] = {
        {2000, 1500, 480, 360, 500, 375, false}, {1000, 1000, 480, 360, 500, 500, false},
        {963, 724, 480, 360, 482, 362, false},   {700, 300, 480, 360, 700, 300, false},
        {64, 48, 0, 0, 64, 48, false},           {1920, 1440, 480, 360, 480, 360, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Columns alternate black and white on the left half; the right half is blue.
        const std::string path = Temp(c.jpeg ? "big.jpg" : "big.png");
        ASSERT_TRUE(WritePicture(
            path, c.w, c.h,
            [&](int x, int) {
                // The stripes are one pixel wide, so picking single source pixels instead of
                // averaging would give pure black or white on the left half.
                return x >= c.w / 2 ? 0xff0000ffu : (x % 2 ? 0xffffffffu : 0xff000000u);
            },
            c.jpeg));
        const int live = Texture::LiveCount();
        std::unique_ptr<Texture> tex(Assets::LoadPicture(path, c.coverW, c.coverH));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width(), c.wantW);
        EXPECT_EQ(tex->height(), c.wantH);
        // The texture of the previous case is gone by the time the count is taken, so exactly one
        // more may exist now; a helper texture left alive by the load would show here.
        EXPECT_EQ(Texture::LiveCount(), live + 1);
        // Exact colours hold just for reduced PNGs: an unreduced picture still has its stripes,
        // and JPEG coding is lossy.
        if (c.wantW < c.w && !c.jpeg) {
            // At factor 4 this pixel covers source columns 4 to 7, at factor 2 columns 2 and 3.
            // Either way half are black and half white, so the mean is 127.5 and has to round up
            // to 0x80.
            EXPECT_EQ(tex->GetPixel(1, 1), 0xff808080u);
            EXPECT_EQ(tex->GetPixel(c.wantW - 2, c.wantH - 2), 0xff0000ffu);
        }
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PicturesTest, EveryPictureIsFittedToTheBoardsPictureSizeKeepingItsAspect) {
    // The scale is the smaller of 480 / w and 360 / h, and small pictures grow by it too. 1500 x
    // 2000 gives 0.32 and 0.18, hence 270 x 360. The thin shapes guard against a side of zero: 20
    // x 8000 scales by 0.045, and the width of 0.9 has to become 1.
    struct Case {
        int w, h, fitW, fitH;
    } cases[] = {
        {480, 360, 480, 360},   {1, 1, 360, 360},   {48, 36, 480, 360}, {1500, 2000, 270, 360},
        {4000, 3000, 480, 360}, {8000, 20, 480, 1}, {20, 8000, 1, 360}, {640, 200, 480, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        int fw = 0, fh = 0;
        content::FitSize(c.w, c.h, fw, fh);
        EXPECT_EQ(fw, c.fitW);
        EXPECT_EQ(fh, c.fitH);
        // Just the 4000 x 3000 case (12 million pixels) stops here; 1500 x 2000, at 3 million,
        // still goes through a file and a texture.
        if (int64_t{c.w} * c.h > 4'000'000) continue; // the arithmetic alone is enough there
        const std::string path = Temp("fit.png");
        ASSERT_TRUE(WritePicture(path, c.w, c.h, [](int x, int y) {
            return 0xff000000u | uint32_t((x * 7) & 0xff) << 16 | uint32_t((y * 5) & 0xff) << 8;
        }));
        std::unique_ptr<Texture> tex(content::LoadFitted(path, "fit"));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->name, "fit");
        EXPECT_EQ(tex->width(), c.fitW);
        EXPECT_EQ(tex->height(), c.fitH);
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PicturesTest, APictureAlreadyAtTheBoardSizeIsLoadedUntouched) {
    const std::string path = std::string(TESSERA_SOURCE_ASSETS) + "/pictures/jigsaw_lake.png";
    std::unique_ptr<Texture> plain(Assets::LoadPicture(path));
    std::unique_ptr<Texture> fitted(content::LoadFitted(path, "jigsaw_lake"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(fitted, nullptr);
    // The whole pixel buffers are compared, so a resampling pass at scale 1 that blended or
    // shifted pixels would be noticed.
    EXPECT_EQ(fitted->Pixels(), plain->Pixels());
}

TEST_F(PicturesTest, ABadPictureOfTheCatalogueIsLoggedOncePerRun) {
    // An assets folder whose first jigsaw picture is damaged and whose second is missing.
    std::filesystem::create_directories(dir / "pictures");
    // jigsaw_mountains is not among the copied names, which makes it the missing picture that the
    // log has to name.
    for (const char* name : {"jigsaw_sunset", "jigsaw_forest", "jigsaw_harbour", "jigsaw_aurora"})
        std::filesystem::copy_file(std::string(TESSERA_SOURCE_ASSETS) + "/pictures/" + name +
                                       ".png",
                                   dir / "pictures" / (std::string(name) + ".png"));
    std::filesystem::copy_file(Data("damaged.png"), dir / "pictures/jigsaw_lake.png");
    const std::string saved = Assets::Dir();
    Assets::SetDir(dir.string());
    ::testing::internal::CaptureStderr();
    // The missing one is known from the catalogue at once; the damaged one's header is sound, so
    // it is found out when its pixels are first needed.
    std::vector<Texture*> pictures;
    // The list is fetched anew and its pixels asked for in each round; the second and third rounds
    // must add no log line.
    for (int i = 0; i < 3; ++i) {
        pictures = content::KindPictures("jigsaw");
        for (Texture* p : pictures)
            p->MakeReady();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Restored before the assertions, since a fatal one returns at once and would leave later
    // tests reading from a folder that TearDown removes.
    Assets::SetDir(saved);
    // The four good pictures and the damaged one. The missing picture gets no entry, while the
    // damaged one keeps its place because its failure shows only on decoding.
    EXPECT_EQ(pictures.size(), 5u);
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_NE(Log::Lines()[0].find("jigsaw_mountains.png' not loaded: the file is missing"),
              std::string::npos);
    EXPECT_NE(Log::Lines()[1].find("jigsaw_lake.png' not loaded: cannot be decoded"),
              std::string::npos);
    EXPECT_EQ(err, Log::Lines()[0] + "\n" + Log::Lines()[1] + "\n");
}

// Pictures are decoded when first needed, or on a worker once prefetched; either way the pixels
// are those of a plain load, and a prefetch leaves no second texture behind.
TEST_F(PicturesTest, PicturesAreDecodedWhenFirstNeededOrOnAWorker) {
    const std::string path = std::string(TESSERA_SOURCE_ASSETS) + "/pictures/logic_glass.png";
    std::unique_ptr<Texture> plain(content::LoadFitted(path, "logic_glass"));
    ASSERT_NE(plain, nullptr);
    // Taken while plain is held, so live already counts it and the loop expects one more for the
    // picture under test.
    const int live = Texture::LiveCount();
    for (bool prefetch : {false, true}) {
        SCOPED_TRACE(prefetch ? "prefetched" : "on first use");
        std::unique_ptr<Texture> later(content::LoadFittedLater(path, "logic_glass"));
        ASSERT_NE(later, nullptr);
        // The size has to be known before the pixels are: the texture is not ready, yet the next
        // two checks expect the fitted 480 x 360.
        EXPECT_FALSE(later->Ready());
        EXPECT_EQ(later->width(), 480);
        EXPECT_EQ(later->height(), 360);
        if (prefetch) {
            later->Prefetch();
            // The worker runs at its own pace, so the count below is steady only after waiting for
            // it; otherwise the result would depend on timing.
            Texture::FinishPrefetches();
            EXPECT_EQ(Texture::LiveCount(), live + 1);
        }
        // In the round without a prefetch this read is what triggers the decoding, so it has to
        // come before the check that the texture is ready.
        EXPECT_EQ(later->Pixels(), plain->Pixels());
        EXPECT_TRUE(later->Ready());
    }
    // Dropped while its worker still runs.
    delete content::LoadFittedLater(path, "logic_glass");
    // Here a worker is started first and nothing waits for it, so the deletion has to cope with a
    // decode still under way, and the live count must be back at once.
    Texture* gone = content::LoadFittedLater(path, "logic_glass");
    gone->Prefetch();
    delete gone;
    EXPECT_EQ(Texture::LiveCount(), live);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PicturesTest, APictureThatFailsLateIsGreyWithItsOneLine) {
    for (bool prefetch : {false, true}) {
        Log::Clear();
        std::unique_ptr<Texture> later(content::LoadFittedLater(Data("damaged.png"), "damaged"));
        // Damage in the pixel data is not known yet at this point, so a texture is returned even
        // for this file.
        ASSERT_NE(later, nullptr);
        if (prefetch) later->Prefetch();
        // Reading a pixel brings the failure out: without a prefetch the decode happens here, and
        // with one the worker's result has to be taken in first. Either way the log line exists by
        // the next check.
        EXPECT_EQ(later->GetPixel(3, 3), Texture::kMissingPixel);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("cannot be decoded"), std::string::npos);
    }
}

namespace {

// A JPEG written row by row (no picture of its size is ever held), each pixel from fn (0, 0 at
// the top-left), with an EXIF orientation when it is not 1.
bool WriteJpeg(const std::string& path, int w, int h, int orientation,
               const std::function<uint32_t(int, int)>& fn) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error, so the calls below
    // return no status to test.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // A null buffer of size zero makes jpeg_mem_dest allocate one and enlarge it as needed. It
    // belongs to the caller, hence the std::free at the end.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults are derived from the input colour space, so that is set before this call, and
    // the quality after it, or the defaults would replace it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    jpeg_start_compress(&c, TRUE);
    if (orientation != 1) {
        // "Exif\0\0", then a little-endian TIFF with one IFD entry: 0x0112, SHORT, 1, value.
        const unsigned char exif[] = {'E', 'x',  'i',  'f', 0,
                                      0,   'I',  'I',  42,  0,
                                      8,   0,    0,    0,   1,
                                      0,   0x12, 0x01, 3,   0,
                                      1,   0,    0,    0,   static_cast<unsigned char>(orientation),
                                      0,   0,    0,    0,   0,
                                      0,   0};
        // libjpeg takes extra markers only between jpeg_start_compress and the first scanline, so
        // this block cannot move below the loop.
        jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
    }
    std::vector<unsigned char> row(size_t(w) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = fn(x, y);
            row[size_t(x) * 3] = (p >> 16) & 0xff;
            row[size_t(x) * 3 + 1] = (p >> 8) & 0xff;
            row[size_t(x) * 3 + 2] = p & 0xff;
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&c, &line, 1);
    }
    jpeg_finish_compress(&c);
    // mem and size are final only after jpeg_finish_compress. The bytes are copied into a string
    // here, and the result is kept in ok so that the buffer is freed whether or not the write
    // succeeded.
    const bool ok = WriteBytes(path, std::string(reinterpret_cast<char*>(mem), size));
    jpeg_destroy_compress(&c);
    std::free(mem);
    return ok;
}

// Left half red, right half blue, as stored.
uint32_t Halves(int x, int w) {
    return x < w / 2 ? 0xffe02020u : 0xff2020e0u;
}
// Halves stores 224 in the strong channel and 32 in the weak one, so the bounds leave room for
// lossy coding and resampling. An even blend of the two halves has 128 in both channels and counts
// as neither colour.
bool Reddish(uint32_t p) {
    return Channel(p, 16) > 150 && Channel(p, 0) < 100;
}
bool Bluish(uint32_t p) {
    return Channel(p, 0) > 150 && Channel(p, 16) < 100;
}

} // namespace

// A phone's 48-megapixel photo is shrunk while it is decoded (at 1/8 by the decoder), not
// refused; past the cap from the header it still is.
TEST_F(PicturesTest, AFortyEightMegapixelPhotoIsShrunkWhileDecoded) {
    // 48,000,000 pixels, twice the cap that refuses the PNG headers above, so a JPEG has to be
    // judged by a larger one.
    const int w = 8000, h = 6000;
    const std::string path = Temp("phone.jpg");
    ASSERT_TRUE(WriteJpeg(path, w, h, 1, [&](int x, int) { return Halves(x, w); }));
    int pw = 0, ph = 0;
    ASSERT_TRUE(Assets::ProbePicture(path, pw, ph));
    EXPECT_EQ(pw, w);
    std::unique_ptr<Texture> tex(content::LoadFitted(path, "phone"));
    ASSERT_TRUE(tex) << ::testing::PrintToString(Log::Lines());
    EXPECT_EQ(tex->width(), content::kPictureWidth);
    EXPECT_EQ(tex->height(), content::kPictureHeight);
    EXPECT_TRUE(Reddish(tex->GetPixel(10, 100)));
    EXPECT_TRUE(Bluish(tex->GetPixel(tex->width() - 10, 100)));

    // The cap: 16384 x 12800 (210 million pixels) is refused from its header alone.
    std::string big = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x32\x00\x40\x00\x03", 12) +
                      std::string(9, '\x01') + "\xFF\xDA" + std::string("\x00\x02", 2) + "\xFF\xD9";
    // The string pieces above are built with explicit lengths because some literals contain zero
    // bytes, which would otherwise cut them short.
    ASSERT_TRUE(WriteBytes(Temp("huge.jpg"), big));
    Log::Clear();
    Assets::PictureFault fault = Assets::PictureFault::None;
    EXPECT_FALSE(Assets::ProbePicture(Temp("huge.jpg"), pw, ph, &fault));
    EXPECT_EQ(fault, Assets::PictureFault::TooLarge);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("has more than 200000000 pixels"), std::string::npos)
        << Log::Lines()[0];
}

// A photo's EXIF orientation is honoured: a portrait photo taken with the phone turned (6) shows
// upright, and its size is the size shown.
TEST_F(PicturesTest, APhotosExifOrientationIsHonoured) {
    // Where the stored left (red) half shows: left, right, top or bottom.
    const struct {
        // The stored halves are plain from top to bottom, so 2 and 3 give the same picture here,
        // as do 5 and 6; each pair differs by a mirroring that two plain halves cannot show.
        int orientation;
        bool portrait;
        const char* red;
    } cases[] = {{1, false, "left"},  {3, false, "right"}, {6, true, "top"},
                 {8, true, "bottom"}, {2, false, "right"}, {5, true, "top"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::string path = Temp("turned.jpg");
        ASSERT_TRUE(
            WriteJpeg(path, 640, 480, c.orientation, [](int x, int) { return Halves(x, 640); }));
        int w = 0, h = 0;
        ASSERT_TRUE(Assets::ProbePicture(path, w, h));
        // The probe reports the size as shown, so for the turned cases the stored 640 x 480 comes
        // back as 480 x 640.
        EXPECT_EQ(w, c.portrait ? 480 : 640);
        EXPECT_EQ(h, c.portrait ? 640 : 480);
        std::unique_ptr<Texture> tex(content::LoadFitted(path, "turned"));
        ASSERT_TRUE(tex);
        // Turned, 480 x 640 fits as 270 x 360; unturned, 640 x 480 fits as 480 x 360.
        EXPECT_EQ(tex->width() < tex->height(), c.portrait);
        const int tw = tex->width(), th = tex->height();
        // Row 0 is the bottom row.
        const uint32_t left = tex->GetPixel(5, th / 2), right = tex->GetPixel(tw - 5, th / 2);
        const uint32_t top = tex->GetPixel(tw / 2, th - 5), bottom = tex->GetPixel(tw / 2, 5);
        const std::string red = c.red;
        // Both the red side and the blue side opposite must match. The two samples on the other
        // axis lie on the seam between the halves, so they are not looked at.
        const bool shown = red == "left"    ? Reddish(left) && Bluish(right)
                           : red == "right" ? Reddish(right) && Bluish(left)
                           : red == "top"   ? Reddish(top) && Bluish(bottom)
                                            : Reddish(bottom) && Bluish(top);
        EXPECT_TRUE(shown) << "red on the " << red;
    }
}

#ifdef TESSERA_TEST_WEBP
// A WebP picture (what many phones save) is read like the others: its size from its header,
// fitted to the board, its colours kept; a cut-off one is refused as damaged.
TEST_F(PicturesTest, AWebpPictureIsReadLikeTheOthers) {
    const int w = 320, h = 240;
    // Rows are packed without padding, which is why the encoders are given a stride of w * 3.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = Halves(x, w);
            uint8_t* px = &rgb[(size_t(y) * w + x) * 3];
            px[0] = (p >> 16) & 0xff;
            px[1] = (p >> 8) & 0xff;
            px[2] = p & 0xff;
        }
    for (const bool lossless : {false, true}) {
        SCOPED_TRACE(lossless ? "lossless" : "lossy");
        uint8_t* out = nullptr;
        const size_t size = lossless ? WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &out)
                                     : WebPEncodeRGB(rgb.data(), w, h, w * 3, 80, &out);
        // The encoders report failure by returning 0, and the buffer is not read in that case.
        ASSERT_GT(size, 0u);
        const std::string bytes(reinterpret_cast<char*>(out), size);
        // The library allocated the buffer, so its own function frees it; bytes already holds a
        // copy, used again below for the cut-off file.
        WebPFree(out);
        const std::string path = Temp("phone.webp");
        ASSERT_TRUE(WriteBytes(path, bytes));
        int pw = 0, ph = 0;
        ASSERT_TRUE(Assets::ProbePicture(path, pw, ph));
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        std::unique_ptr<Texture> tex(content::LoadFitted(path, "phone"));
        ASSERT_TRUE(tex) << ::testing::PrintToString(Log::Lines());
        EXPECT_EQ(tex->width(), content::kPictureWidth);
        EXPECT_TRUE(Reddish(tex->GetPixel(10, 100)));
        EXPECT_TRUE(Bluish(tex->GetPixel(tex->width() - 10, 100)));

        // The first half still begins with the intact header, so the probe must notice that the
        // data stops short instead of reporting 320 x 240.
        ASSERT_TRUE(WriteBytes(path, bytes.substr(0, bytes.size() / 2)));
        Log::Clear();
        Assets::PictureFault fault = Assets::PictureFault::None;
        EXPECT_FALSE(Assets::ProbePicture(path, pw, ph, &fault));
        EXPECT_EQ(fault, Assets::PictureFault::Damaged);
    }
}
#endif
