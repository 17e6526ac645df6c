/*
 * Runs use_gpu_compositing over a table of GL renderer names, expecting false for software
 * renderers and for an empty or absent name.
 */
#include "gtk/web_content/gpu_compositing.h"

#include <gtest/gtest.h>

namespace tavix::gtk {
namespace {

TEST(GpuCompositingTest, OnlyAHardwareRendererComposites) {
  // A mention of LLVM can't decide the answer: the llvmpipe and Radeon rows both contain "LLVM
  // 15.0.6", yet expect false and true.
  const struct {
    std::optional<std::string> renderer;
    bool composite;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"softpipe", false},
      {"Software Rasterizer", false},
      {"zink (llvmpipe)", false},
      {"D3D12 (Microsoft Basic Render Driver)", false},
      {"Google SwiftShader", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", true},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", true},
      {"virgl (AMD Radeon Pro 5500M)", true},
      {"", false},
      {std::nullopt, false},  // no GL context could be made
  };
  for (const auto& c : cases) {
    EXPECT_EQ(use_gpu_compositing(c.renderer), c.composite) << c.renderer.value_or("(none)");
  }
}

}  // namespace
}  // namespace tavix::gtk
