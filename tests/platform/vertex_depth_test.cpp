// Ports keep no depth buffer, which is exact only while every vertex lies at depth 0: a vertex
// buffer write with any other depth is refused (and the buffer keeps what it held), in both formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/headless/headless_platform.h"

namespace vk {
namespace {

using platform::ColoredVertex;
using platform::TexturedVertex;
using platform::VertexFormat;

struct DepthCase {
  float z;
  bool accepted;
};

const DepthCase kCases[] = {
    {0.0f, true},
    {-0.0f, true},
    {1.0f, false},
    {0.5f, false},
    {-0.25f, false},
    {std::numeric_limits<float>::denorm_min(), false},
    {std::numeric_limits<float>::quiet_NaN(), false},
    {std::numeric_limits<float>::infinity(), false},
};

TEST(VertexDepthTest, OnlyDepthZeroIsWrittenInEitherFormat) {
  platform::HeadlessPlatform os;
  platform::install(&os);
  ASSERT_EQ(os.videoPort.createDevice({}), platform::DeviceResult::Ok);
  const platform::VertexBufferId textured = os.videoPort.createVertexBuffer(VertexFormat::Textured, 3);
  const platform::VertexBufferId colored = os.videoPort.createVertexBuffer(VertexFormat::Colored, 3);
  for (const DepthCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "z = " << c.z);
    // The odd depth on the last vertex only: every vertex is looked at.
    TexturedVertex t[3] = {{1, 2, 0, 1, 0xFFFFFFFFu, 0, 0}, {3, 4, 0, 1, 0xFFFFFFFFu, 1, 0},
                           {5, 6, c.z, 1, 0xFFFFFFFFu, 1, 1}};
    ColoredVertex k[3] = {{1, 2, 0, 1, 0xFF00FF00u}, {3, 4, 0, 1, 0xFF00FF00u},
                          {5, 6, c.z, 1, 0xFF00FF00u}};
    EXPECT_EQ(platform::verticesAtDepthZero(VertexFormat::Textured, t, 3), c.accepted);
    EXPECT_EQ(platform::verticesAtDepthZero(VertexFormat::Colored, k, 3), c.accepted);
    EXPECT_EQ(os.videoPort.writeVertices(textured, t, 3), c.accepted);
    EXPECT_EQ(os.videoPort.writeVertices(colored, k, 3), c.accepted);
  }
  os.videoPort.releaseDevice();
  platform::install(nullptr);
}

}  // namespace
}  // namespace vk
