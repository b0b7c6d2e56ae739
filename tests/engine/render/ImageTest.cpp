#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace kv::render {
namespace {

// A picture whose every pixel says where it is: red = x, green = y, blue = the row from the
// top, so a flip or a swap shows in the values.
Image gradient(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<uint8_t>(x * 10);
      pixel[1] = static_cast<uint8_t>(y * 10);
      pixel[2] = static_cast<uint8_t>((height - 1 - y) * 10);
      pixel[3] = 255;
    }
  }
  return image;
}

TEST(ImageTest, PngBytesReadBackAsTheSamePicture) {
  const Image original = gradient(5, 3);
  const std::vector<uint8_t> png = original.encodePng();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');

  Image read;
  ASSERT_TRUE(Image::decodePng(png, read));
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.rgba, original.rgba) << "rows stay bottom up, as the frame's own";

  EXPECT_TRUE(Image{}.encodePng().empty());
}

TEST(ImageTest, OnlyWholePngsAreRead) {
  const std::vector<uint8_t> png = gradient(4, 4).encodePng();
  const std::vector<uint8_t> truncated(png.begin(),
                                       png.begin() + static_cast<long>(png.size() / 2));
  // The start of a picture in another format (a GIF).
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,   0, 0, ',', 0,
                                    0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 'D', 1, 0, ';'};
  const std::vector<uint8_t> signatureOnly(png.begin(), png.begin() + 8);
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, signatureOnly, truncated, gif}) {
    Image read = gradient(2, 2);
    EXPECT_FALSE(Image::decodePng(bytes, read)) << bytes.size() << " bytes";
    EXPECT_TRUE(read.empty()) << "nothing half read is left behind";
  }
}

TEST(ImageTest, HalvingFitsTheBoxAndKeepsTheProportions) {
  struct Case {
    int width, height, maxWidth, maxHeight;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {2048, 1536, 1024, 1024, 1024, 768},  // once
      {1280, 720, 1024, 1024, 640, 360},    // once, by the width
      {720, 1280, 1024, 1024, 360, 640},    // portrait, by the height
      {2048, 512, 512, 512, 512, 128},      // twice
      {800, 600, 1024, 1024, 800, 600},     // already fits: unchanged
      {5, 3, 0, 0, 1, 1},                   // never below a pixel
  };
  for (const Case& c : cases) {
    const Image halved = gradient(c.width, c.height).halvedToFit(c.maxWidth, c.maxHeight);
    EXPECT_EQ(halved.width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(halved.height, c.expectedHeight) << c.width << "x" << c.height;
    EXPECT_FALSE(halved.empty());
  }
}

TEST(ImageTest, AHalvedPixelIsTheMeanOfItsFour) {
  const Image halved = gradient(4, 2).halvedToFit(2, 1);
  ASSERT_EQ(halved.width, 2);
  ASSERT_EQ(halved.height, 1);
  // Pixels (2,0) (3,0) (2,1) (3,1): red 20, 30, 20, 30 → 25; green 0, 0, 10, 10 → 5.
  EXPECT_EQ(halved.pixel(1, 0)[0], 25);
  EXPECT_EQ(halved.pixel(1, 0)[1], 5);
  EXPECT_EQ(halved.pixel(1, 0)[3], 255);
}

}  // namespace
}  // namespace kv::render
