// The tests' side of the window seam: these definitions take the place of the window system's.
#include "FakePlatformWindow.h"

namespace orvel_test {

FakeWindowLog& FakeWindowLog::Get() {
  static FakeWindowLog log;
  return log;
}

FakeWindow::FakeWindow(const iplug::igraphics::WindowPlacement& p, iplug::igraphics::IWindowClient& c)
    : placement(p), client(c), parent(static_cast<const FakeParent*>(p.parent)), x(p.x), y(p.y),
      pixelWidth(p.pixelWidth), pixelHeight(p.pixelHeight) {
  FakeWindowLog::Get().opened.push_back(p);
  FakeWindowLog::Get().current = this;
}

FakeWindow::~FakeWindow() {
  FakeWindowLog& log = FakeWindowLog::Get();
  ++log.closed;
  if (log.current == this)
    log.current = nullptr;
}

void FakeWindow::Resize(int w, int h) {
  pixelWidth = w;
  pixelHeight = h;
  resizes.emplace_back(w, h);
}

} // namespace orvel_test

namespace iplug::igraphics {

// A null parent is no window.
std::unique_ptr<IPlatformWindow> OpenPlatformWindow(const WindowPlacement& placement, IWindowClient& client) {
  if (!placement.parent)
    return nullptr;
  return std::make_unique<orvel_test::FakeWindow>(placement, client);
}

int ParentWindowDpi(void* parent) {
  return parent ? static_cast<const orvel_test::FakeParent*>(parent)->dpi : 96;
}

} // namespace iplug::igraphics
