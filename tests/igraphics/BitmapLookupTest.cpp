/*
 * Tests how IGraphics finds, decodes and caches bitmaps and fonts stored as module resources or as
 * files. A lookup turns a target scale into a search order. At each scale it tries the scaled name
 * as a resource of this module, matched ignoring quotes and case, and as a file on disk, and takes
 * the first one found. A found image keeps its size in points and its unscaled name. Resources
 * exist only while a ResourceTableRegistration lives, and decoded images are cached per process
 * and shared between editors. Failures give an invalid bitmap and a line on stderr.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Support.h"
#include "platform/igraphics/BitmapLookup.h"
#include "platform/igraphics/ModuleHandle.h"
#include "platform/igraphics/ResourceTable.h"

namespace orvel_test {
namespace {

using namespace iplug::igraphics;

// The target comes first, then 3, 2 and 1 without the target, so target 1 tries 1, 3, 2 and target
// 4 tries 4, 3, 2, 1.
TEST(BitmapLookup, ScaleOrderTriesTheTargetThenThreeTwoOne) {
  EXPECT_EQ(BitmapScaleSearchOrder(1), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(BitmapScaleSearchOrder(2), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(BitmapScaleSearchOrder(3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(BitmapScaleSearchOrder(4), (std::vector<int>{4, 3, 2, 1}));
}

// A target of zero or below takes the screen scale rounded up, so 1.25 gives 2 and -3 at screen
// scale 2 gives 2. A positive target ignores the screen.
TEST(BitmapLookup, TargetZeroIsTheScreenScaleRaisedToAWholeNumber) {
  EXPECT_EQ(ResolveTargetScale(0, 1.f), 1);
  EXPECT_EQ(ResolveTargetScale(0, 2.f), 2);
  EXPECT_EQ(ResolveTargetScale(0, 1.25f), 2);
  EXPECT_EQ(ResolveTargetScale(-3, 2.f), 2);
  EXPECT_EQ(ResolveTargetScale(3, 1.f), 3);
}

// The @Nx suffix goes before the last dot of the final path part. A dot in a directory is skipped,
// a name without an extension gets the suffix at the end, and scale 1 leaves the name as is.
TEST(BitmapLookup, ScaledNamesPutTheScaleBeforeTheExtension) {
  EXPECT_EQ(ScaledResourceName("KNOB.png", 1), "KNOB.png");
  EXPECT_EQ(ScaledResourceName("KNOB.png", 2), "KNOB@2x.png");
  EXPECT_EQ(ScaledResourceName("dir.v2/knob.a.png", 3), "dir.v2/knob.a@3x.png");
  EXPECT_EQ(ScaledResourceName("dir.v2/KNOB", 2), "dir.v2/KNOB@2x");
}

// Each scale's image is 10 points square and 10 x scale pixels, so the scale found shows.
std::vector<unsigned char> ImageAtScale(int scale) {
  return MakePng(10 * scale, 10 * scale, [](int, int) { return 0xFF808080u; });
}

struct LookupCase {
  const char* name;
  int target;
  std::vector<int> stored;
  int expectedScale; // 0: nothing found
};

class BitmapLookupOrder : public testing::TestWithParam<LookupCase> {};

// Stores the case's scales as resources, loads at its target and expects the first stored scale in
// the search order. For Target2Without2, the order 2, 3, 1 finds 3 before 1.
TEST_P(BitmapLookupOrder, TheFirstScaleOfTheOrderThatIsStoredWins) {
  const LookupCase& c = GetParam();
  // Names of their own per case: the cache is shared by every editor of the process.
  const std::string file = std::string("LOOKUP_") + c.name + ".png";
  std::vector<std::vector<unsigned char>> images;
  std::vector<std::string> names;
  for (const int scale : c.stored) {
    images.push_back(ImageAtScale(scale));
    // Stored names are quoted and upper-cased like the embedded resource table's, so the lookup
    // must match across quotes and case.
    std::string upper = "\"" + ScaledResourceName(file, scale) + "\"";
    for (char& ch : upper)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    names.push_back(upper);
  }
  std::vector<ResourceEntry> entries;
  // Entries are built only after both vectors are complete, since a later push_back could
  // reallocate and leave their string and byte pointers dangling.
  for (std::size_t i = 0; i < images.size(); ++i)
    entries.push_back({"PNG", names[i].c_str(), kResourceLanguage, images[i].data(), images[i].size()});
  // The resources can be found only while this registration lives, i.e. to the end of the test.
  const ResourceTableRegistration registration(ThisModuleHandle(), entries.data(), entries.size());

  TestDelegate delegate;
  // Opened at 96 the screen scale is 1, which the Target0 case relies on.
  IGraphics* g = delegate.OpenHeadless(96);
  // Stderr is captured to check that a miss is traced and a hit is silent.
  testing::internal::CaptureStderr();
  const IBitmap bitmap = g->LoadBitmap(file.c_str(), 1, false, c.target);
  const std::string trace = testing::internal::GetCapturedStderr();
  if (c.expectedScale == 0) {
    EXPECT_FALSE(bitmap.IsValid());
    EXPECT_EQ(bitmap.W(), 0);
    EXPECT_NE(trace.find("not found"), std::string::npos);
    return;
  }
  ASSERT_TRUE(bitmap.IsValid());
  // Whatever scale is found, the bitmap measures 10 by 10 points and keeps the unscaled name.
  EXPECT_EQ(bitmap.GetScale(), c.expectedScale);
  EXPECT_EQ(bitmap.W(), 10);
  EXPECT_EQ(bitmap.H(), 10);
  EXPECT_EQ(bitmap.GetResourceName(), file);
  EXPECT_TRUE(trace.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapLookupOrder,
    testing::Values(LookupCase{"Target1All", 1, {1, 2, 3}, 1}, LookupCase{"Target1Without1", 1, {2, 3}, 3},
                    LookupCase{"Target1Only2", 1, {2}, 2}, LookupCase{"Target2All", 2, {1, 2, 3}, 2},
                    LookupCase{"Target2Without2", 2, {1, 3}, 3}, LookupCase{"Target2Only1", 2, {1}, 1},
                    LookupCase{"Target3All", 3, {1, 2, 3}, 3}, LookupCase{"Target3Without3", 3, {1, 2}, 2},
                    LookupCase{"Target3Only1", 3, {1}, 1}, LookupCase{"Target0AtScreenScale1", 0, {1, 2}, 1},
                    LookupCase{"NothingStored", 2, {}, 0}),
    [](const testing::TestParamInfo<LookupCase>& param) { return param.param.name; });

// Default loads take target zero: at 96 the 1x image is picked, at 192 the 2x one. The name is
// unique to this test because the cache outlives each editor.
TEST(BitmapLookup, TargetZeroFollowsTheOpenedScreen) {
  const std::vector<unsigned char> one = ImageAtScale(1);
  const std::vector<unsigned char> two = ImageAtScale(2);
  const ResourceEntry entries[] = {{"PNG", "\"SCREEN.PNG\"", kResourceLanguage, one.data(), one.size()},
                                   {"PNG", "\"SCREEN@2X.PNG\"", kResourceLanguage, two.data(), two.size()}};
  const ResourceTableRegistration registration(ThisModuleHandle(), entries, 2);
  TestDelegate delegate;
  EXPECT_EQ(delegate.OpenHeadless(96)->LoadBitmap("screen.png").GetScale(), 1);
  EXPECT_EQ(delegate.OpenHeadless(192)->LoadBitmap("screen.png").GetScale(), 2);
}

// Lookups strip the stored quotes and ignore case, but a quoted query matches nothing. A name
// stored under another type is not found, and neither is anything asked with a null module handle
// or a null type.
TEST(BitmapLookup, StoredNamesMatchWithoutQuotesAndCaseButOnlyTheirType) {
  const std::vector<unsigned char> png = ImageAtScale(1);
  const ResourceEntry entries[] = {{"PNG", "\"MIXED@2X.PNG\"", kResourceLanguage, png.data(), png.size()},
                                   {"TTF", "\"FONTLIKE.PNG\"", kResourceLanguage, png.data(), png.size()}};
  const ResourceTableRegistration registration(ThisModuleHandle(), entries, 2);
  EXPECT_EQ(FindResource(ThisModuleHandle(), "PNG", "mixed@2x.png"), &entries[0]);
  EXPECT_EQ(FindResource(ThisModuleHandle(), "PNG", "\"MIXED@2X.PNG\""), nullptr);
  EXPECT_EQ(FindResource(ThisModuleHandle(), "PNG", "FONTLIKE.PNG"), nullptr);
  EXPECT_EQ(FindResource(nullptr, "PNG", "MIXED@2X.PNG"), nullptr) << "another module's resources are apart";
  EXPECT_EQ(FindResource(ThisModuleHandle(), nullptr, "MIXED@2X.PNG"), nullptr);
}

// Once the registration leaves scope, its entries can no longer be found.
TEST(BitmapLookup, ResourcesLeaveWithTheirRegistration) {
  const std::vector<unsigned char> png = ImageAtScale(1);
  const ResourceEntry entry{"PNG", "\"GONE.PNG\"", kResourceLanguage, png.data(), png.size()};
  {
    const ResourceTableRegistration registration(ThisModuleHandle(), &entry, 1);
    EXPECT_NE(FindResource(ThisModuleHandle(), "PNG", "GONE.PNG"), nullptr);
  }
  EXPECT_EQ(FindResource(ThisModuleHandle(), "PNG", "GONE.PNG"), nullptr);
}

class BitmapFiles : public testing::Test {
protected:
  // Each test gets its own directory, named after it, created before the test and removed after,
  // so runs never see each other's files.
  void SetUp() override {
    mDir = std::filesystem::temp_directory_path() /
           ("orvel_igraphics_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(mDir);
  }
  void TearDown() override { std::filesystem::remove_all(mDir); }
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::filesystem::path path = mDir / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::filesystem::path mDir;
};

TEST_F(BitmapFiles, AFileIsFoundWhenNoResourceHasTheNameAndScaleOrderBeatsResourceOverFile) {
  const std::vector<unsigned char> two = ImageAtScale(2);
  const std::string file1 = Write("disk.png", ImageAtScale(1));
  Write("disk@3x.png", ImageAtScale(3));
  // The 2x image exists only as a resource named by the full upper-cased path; the 1x and 3x
  // images exist only as files.
  std::string stored = "\"" + (mDir / "DISK@2X.PNG").string() + "\"";
  const ResourceEntry entry{"PNG", stored.c_str(), kResourceLanguage, two.data(), two.size()};
  const ResourceTableRegistration registration(ThisModuleHandle(), &entry, 1);

  TestDelegate delegate;
  IGraphics* g = delegate.OpenHeadless(96);
  // Resource and file are both tried at one scale before the next. Target 1 (order 1, 3, 2) finds
  // the 1x file, target 2 the 2x resource, and target 3 the 3x file.
  EXPECT_EQ(g->LoadBitmap(file1.c_str(), 1, false, 1).GetScale(), 1) << "the 1x file before the 2x resource";
  EXPECT_EQ(g->LoadBitmap(file1.c_str(), 1, false, 2).GetScale(), 2) << "the 2x resource";
  EXPECT_EQ(g->LoadBitmap(file1.c_str(), 1, false, 3).GetScale(), 3) << "the 3x file";
}

TEST_F(BitmapFiles, AnUndecodableImageGivesAnEmptyBitmapAndATraceLine) {
  // The bytes begin like a PNG but stop short, so decoding fails.
  const std::string path = Write("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  TestDelegate delegate;
  IGraphics* g = delegate.OpenHeadless(96);
  testing::internal::CaptureStderr();
  const IBitmap bitmap = g->LoadBitmap(path.c_str(), 3, false, 1);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bitmap.IsValid());
  // The failed bitmap has one frame although three were asked for.
  EXPECT_EQ(bitmap.N(), 1);
  EXPECT_NE(trace.find("cannot be decoded"), std::string::npos) << trace;
}

TEST_F(BitmapFiles, TheCacheGivesTheSameImageForTheSameNameAndScale) {
  const std::string path = Write("cached.png", ImageAtScale(1));
  TestDelegate delegate;
  IGraphics* g = delegate.OpenHeadless(96);
  const IBitmap first = g->LoadBitmap(path.c_str(), 1, false, 1);
  // Replaced on disk: a cached image is not read again.
  Write("cached.png", MakePng(20, 20, [](int, int) { return 0xFF000000u; }));
  // Loaded again with 2 horizontal frames, the cached image is reused: it is still 10 points wide,
  // split into two 5-point frames.
  const IBitmap again = g->LoadBitmap(path.c_str(), 2, true, 1);
  ASSERT_TRUE(first.IsValid());
  EXPECT_EQ(again.GetAPIBitmap(), first.GetAPIBitmap());
  EXPECT_EQ(again.W(), 10);
  EXPECT_EQ(again.N(), 2) << "frames belong to the bitmap, not to the cached image";
  EXPECT_TRUE(again.GetFramesAreHorizontal());
  EXPECT_EQ(again.FrameWidth(), 5);

  // An editor from a second delegate gets the same cached image object.
  TestDelegate other;
  EXPECT_EQ(other.OpenHeadless(96)->LoadBitmap(path.c_str(), 1, false, 1).GetAPIBitmap(),
            first.GetAPIBitmap())
      << "shared by every editor";
}

TEST_F(BitmapFiles, FontsLoadFromFilesAndRefuseWhatIsNoFont) {
  const std::string notAFont = Write("fake.ttf", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  TestDelegate delegate;
  IGraphics* g = delegate.OpenHeadless(96);
  testing::internal::CaptureStderr();
  // An existing file that holds no font is refused with "cannot be read" and a missing one with
  // "not found"; neither name is registered.
  EXPECT_FALSE(g->LoadFont("Fake", notAFont.c_str()));
  EXPECT_FALSE(g->LoadFont("Missing", (mDir / "missing.ttf").string().c_str()));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("cannot be read"), std::string::npos) << trace;
  EXPECT_NE(trace.find("not found"), std::string::npos) << trace;
  EXPECT_EQ(g->FindFont("Fake"), nullptr);
  // kRobotoPath must name a real font file for the font checks below to run.
  ASSERT_TRUE(g->LoadFont("Roboto-Regular", kRobotoPath));
  EXPECT_NE(g->FindFont("Roboto-Regular"), nullptr);
  EXPECT_EQ(g->FindFont(""), g->FindFont("Roboto-Regular")) << "the empty identifier names the first font";
  EXPECT_GT(g->MeasureText(IText("Roboto-Regular", 14.f), "60Hz").W(), 20.f);
}

// The build's table of data/'s two files, generated as the plug-in module's own is.
TEST(EmbeddedResourceTable, HoldsQuotedUpperCaseNamesWithTheirTypeAndLanguage) {
  // Found by its lower-case, unquoted scaled name although the table stores it quoted and
  // upper-cased.
  const ResourceEntry* entry = FindResource(ThisModuleHandle(), "PNG", "embedded@2x.png");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->type, "PNG");
  EXPECT_STREQ(entry->name, "\"EMBEDDED@2X.PNG\"");
  EXPECT_EQ(entry->language, 2057);
}

TEST(EmbeddedResourceTable, IsDecodedByLoadBitmap) {
  TestDelegate delegate;
  IGraphics* g = delegate.OpenHeadless(96);
  // Target zero at screen scale 1 gives the order 1, 3, 2, and the search ends at the 2x image.
  const IBitmap bitmap = g->LoadBitmap("embedded.png", 2, false, 0);
  ASSERT_TRUE(bitmap.IsValid());
  EXPECT_EQ(bitmap.GetScale(), 2);
  // The image is 2 by 4 points, holding two vertical frames of height 2.
  EXPECT_EQ(bitmap.W(), 2);
  EXPECT_EQ(bitmap.H(), 4);
  EXPECT_EQ(bitmap.FrameHeight(), 2);
  testing::internal::CaptureStderr();
  // The empty resource is found but cannot be decoded.
  EXPECT_FALSE(g->LoadBitmap("empty.png").IsValid()) << "an empty resource decodes to nothing";
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be decoded"), std::string::npos);
}

} // namespace
} // namespace orvel_test
